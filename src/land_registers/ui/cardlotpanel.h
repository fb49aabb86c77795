#pragma once
#include "land_registers/ui/foundpages.h"

#include <QObject>

class EnterOrder;
class LotSearchFields;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;
class RegionPicker;
class Tmodule;

// The panel "지번 검색" of the land-register windows that list the pages of one lot: the lot
// search panel (xjuso1 to xjuso4 and the arrows) with the name prefix (xjuso5) and "검색"
// (suiButton18). The window keeps its own search; "검색" and an arrow that reached another lot
// ask for it.
class CardLotSearch : public QObject {
    Q_OBJECT
public:
    CardLotSearch(Tmodule& module, QWidget* window);

    QGroupBox* panel() const;
    RegionPicker* region() const;
    QLineEdit* main() const;
    QLineEdit* sub() const;
    QLineEdit* name() const { return xjuso5; }
    QPushButton* searchButton() const { return m_searchButton; }
    // Enter: main number to sub-number to "검색", name prefix to "검색".
    void addEnterOrder(EnterOrder* enter) const;

    // The check before a search: a sub-number "0" is emptied; a refused entry shows its
    // message and gets the focus back, and false is returned.
    bool acceptSearch();
    // The pages of the lot the fields name, with the name prefix when one is typed.
    QList<FoundPage> findPages() const;

signals:
    void searchAsked();

private:
    Tmodule& m_module;
    QWidget* m_window;
    LotSearchFields* m_lot = nullptr;
    QLineEdit* xjuso5 = nullptr;
    QPushButton* m_searchButton = nullptr;
};
