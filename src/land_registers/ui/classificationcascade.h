#pragma once
#include <QObject>
#include <QPointer>

class ListChooser;
class QWidget;
class Tmodule;

// The three classification choosers of a land-register window: picking a level fills the level
// below with its children and shows the first; the lowest level hands the focus to the next field.
class ClassificationCascade : public QObject {
    Q_OBJECT
public:
    ClassificationCascade(Tmodule& module, QWidget* host, const QString& level1, const QString& level2,
                          const QString& level3);

    ListChooser* level(int n) const { return m_levels[n - 1]; }
    void setNextField(QWidget* next) { m_next = next; }

    // Level 1 from c_gubun1 by code, the first shown, and the levels below it.
    void fill();
    QString text(int n) const;
    // The level-3 code of the names shown: the code the level-3 item carries, or, when names
    // shown without refilling the lists sit above it, the code the three names resolve to; 0
    // when they lead nowhere.
    int code3() const;
    // Shows a loaded page's names without refilling the lists: a name a list does not hold shows
    // nothing, and the user picks the classification again.
    void showTexts(const QString& name1, const QString& name2, const QString& name3);

private:
    void level1Changed();
    void level2Changed();

    Tmodule& m_module;
    ListChooser* m_levels[3];
    QPointer<QWidget> m_next;
    QString m_level3Of[2];   // the names above whose children level 3 lists, with their codes
};
