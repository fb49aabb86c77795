#pragma once
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class ListChooser;
class QComboBox;
class QWidget;
class Tmodule;

// The township and village boxes with which a search, registration or correction window names a
// region. The user picks a township and then one of its villages, or types a village's five-digit
// region code into the township box and presses Enter, which fills both ("미등록" for a code no
// village has). Each village carries its region code from the list it was read with, so
// regionCode() looks nothing up while the township shown is the one the villages were listed for;
// "00000" for an unregistered pair.
//
// A host creates one picker per pair, lays out township() and village(), names its next field,
// fills the townships when it is created and calls townshipSelect() when it is shown.
class RegionPicker : public QObject {
    Q_OBJECT
public:
    // Lot windows move the focus to the main number; sheet windows also select the sheet
    // number's text whenever the picker hands the focus on.
    enum class Shape { Lot, Sheet };

    RegionPicker(Tmodule& module, QWidget* host, const QString& townshipName = QStringLiteral("xjuso1"),
                 const QString& villageName = QStringLiteral("xjuso2"), Shape shape = Shape::Lot);

    QComboBox* township() const { return m_township; }
    ListChooser* village() const { return m_village; }

    void setNextField(QWidget* next) { m_next = next; }
    // At most five typed characters (a code); 0 lets any name be typed (the edit part of the
    // land-register corrections).
    void setTypedLimit(int characters);
    // The label that shows the code of the pick whenever the village box is left (the lot entry
    // of the volume windows).
    void setCodeLabel(QLabel* label) { m_codeLabel = label; }

    // The township list from c_umgu by code, each township carrying its code, or the list
    // already read for another picker of the same window; the first township is shown.
    void fillTownships();
    void fillTownships(const RegionPicker& other);
    // The villages of the township shown, the first one shown and the focus in the village box:
    // what picking a township does, and what the host runs when it is shown.
    void townshipSelect();

    QString townshipText() const;
    QString villageText() const;
    QString regionCode() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int townshipCode() const;   // of the township shown; 0 for none
    void townshipKeyPress();   // Enter only: a typed region code fills both boxes
    void townshipExit();
    void villageChange();
    void villageKeyPress();    // Enter only; the box takes no typed keys
    void villageExit();
    void focusNextField();
    void backToTownship();

    Tmodule& m_module;
    QComboBox* m_township = nullptr;
    ListChooser* m_village = nullptr;
    QPointer<QWidget> m_next;
    QPointer<QLabel> m_codeLabel;
    Shape m_shape;
    QString m_listedTownship;   // the township whose villages the village box lists
};
