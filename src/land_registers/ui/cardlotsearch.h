#pragma once
#include "land_registers/cardpages.h"

#include <QObject>
#include <Qt>

#include <functional>

class CodeGrid;
class EnterOrder;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;
class RegionPicker;
struct Refusal;

// The panel "지번 검색" of the land-register windows that list the pages of one lot: region
// picker (xjuso1, xjuso2), main and sub-number (xjuso3, xjuso4), name prefix (xjuso5), the
// arrows to the next higher and lower lot and "검색" (suiButton18). The window keeps its own
// search; "검색" and an arrow that reached another lot run it.
class CardLotSearch : public QObject {
    Q_OBJECT
public:
    CardLotSearch(QWidget* window, std::function<void()> search);

    QGroupBox* panel() const { return m_panel; }
    RegionPicker* region() const { return m_region; }
    QLineEdit* main() const { return xjuso3; }
    QLineEdit* sub() const { return xjuso4; }
    QLineEdit* name() const { return xjuso5; }
    QPushButton* searchButton() const { return m_searchButton; }
    // Enter: main number to sub-number to "검색", name prefix to "검색".
    void addEnterOrder(EnterOrder* enter) const;

    // The check before a search: a sub-number "0" is emptied; a refused entry shows its
    // message and gets the focus back, and false is returned.
    bool acceptSearch();
    // The pages of the lot the fields name, with the name prefix when one is typed.
    QList<CardPages::Row> pages() const;
    // Lists the found pages: the name column (4) shown, 200 wide, only for a name prefix; the
    // panel captioned "검색된 토지대장 (n건)"; the first row selected (as a click would).
    void listPages(CodeGrid* grid, QGroupBox* panel, const QList<QStringList>& rows) const;

    void StepToHigherLot();
    void StepToLowerLot();

private:
    void stepLot(bool higher);

    QWidget* m_window;
    std::function<void()> m_search;
    QGroupBox* m_panel = nullptr;
    RegionPicker* m_region = nullptr;
    QLineEdit* xjuso3 = nullptr;
    QLineEdit* xjuso4 = nullptr;
    QLineEdit* xjuso5 = nullptr;
    QPushButton* m_searchButton = nullptr;
};

// A main or sub-number field of a lot search: at most 4 characters, hint "최대 숫자 4자리".
QLineEdit* lotNumberEdit(const QString& name, const QString& caption, QWidget* parent);

// An arrow to the next higher or lower lot ("전 지번 빠른 검색", "후 지번 빠른 검색").
QToolButton* lotArrowButton(const QString& name, Qt::ArrowType type, const QString& hint, QWidget* parent);

// Shows a refused entry's message and gives its field (found by name in the window) the focus.
void refuseEntry(QWidget* window, const Refusal& refusal);
