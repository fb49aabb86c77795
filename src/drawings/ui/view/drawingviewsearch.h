#pragma once
#include "drawings/drawingsearch.h"

#include <QObject>

class LotSearchFields;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;
class RegionPicker;
class SearchedLotMark;
class Tmodule;

// "지번 검색" of the viewing windows: the lot the drawings are searched by, the survey kind and the
// range of years that narrow it, the arrows to the next lot, and (where the kind has markers)
// whether the searched lot is marked on the drawing.
class DrawingViewSearch : public QObject {
    Q_OBJECT
public:
    DrawingViewSearch(const DrawingDescription& kind, Tmodule& module, QWidget* window);

    QWidget* widget() const;
    RegionPicker* region() const;
    QLineEdit* mainNumber() const { return xjuso3; }
    QLineEdit* subNumber() const { return xjuso4; }
    QPushButton* searchButton() const { return m_searchButton; }
    SearchedLotMark* mark() const { return m_mark; }

    void fillChoosers();
    DrawingSearch::Query query() const;
    // The checks of "검색", the refused field given the focus; a sub-number "0" counts as none
    // once the lot itself has passed.
    bool refused();

signals:
    // "검색", and a lot reached by an arrow.
    void searchAsked();

private:
    const DrawingDescription& m_kind;
    Tmodule& m_module;
    QWidget* m_window;
    LotSearchFields* m_lot = nullptr;
    QCheckBox* san = nullptr;
    QLineEdit* xjuso3 = nullptr;
    QLineEdit* xjuso4 = nullptr;
    QCheckBox* dhck = nullptr;
    QComboBox* xkind = nullptr;
    QCheckBox* extck = nullptr;
    QLineEdit* fdate = nullptr;
    QLineEdit* rdate = nullptr;
    SearchedLotMark* m_mark = nullptr;
    QPushButton* m_searchButton = nullptr;
};
