#pragma once
#include <QList>
#include <QObject>
#include <QProgressBar>

#include <utility>

// What a window's loading bar showed: the values it stepped through (0 left out) and whether it
// stood visible at each.
class LoadingBar : public QObject {
public:
    explicit LoadingBar(QProgressBar* bar) : m_bar(bar)
    {
        connect(bar, &QProgressBar::valueChanged, this, [this](int value) {
            if (value == 0)
                return;
            m_steps << value;
            m_shown = m_shown && m_bar->isVisible();
        });
    }

    // The bar ran through these values since the last call, shown at each, and is hidden now.
    bool ran(const QList<int>& expected)
    {
        const bool shown = std::exchange(m_shown, true);
        return std::exchange(m_steps, {}) == expected && shown && m_bar->isHidden();
    }

private:
    QProgressBar* m_bar;
    QList<int> m_steps;
    bool m_shown = true;
};
