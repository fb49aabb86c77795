#pragma once
#include <QWidget>

// The start picture: splash while the program starts, and the about box.
// A click on the picture, Esc or Enter closes it; closing it tells the window it covers, which
// then takes input again.
class Tstart : public QWidget {
    Q_OBJECT
public:
    explicit Tstart(QWidget* parent = nullptr);
    ~Tstart() override;

    // The open splash or about box, or null.
    static Tstart* current();

signals:
    void closed();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent*) override;
};
