#pragma once
#include "drawings/mapsheets.h"

#include <QObject>
#include <QStringList>

#include <functional>

class CodeGrid;
class EnterOrder;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;
class RegionPicker;
class Tmodule;

// The fields the map sheet windows share: three-digit number boxes, the scale chooser, the sheet
// search panel and the result list.

// Digits only, at most three; an empty box turns into "0" when left.
QLineEdit* sheetNumberBox(const QString& name, const QString& hint, QWidget* parent);
// The integer of a number box (empty counts as 0).
int numberOf(const QLineEdit* box);
// The eight scale texts; the item index is the stored scale; typed keys are discarded.
QComboBox* scaleChooser(const QString& name, QWidget* parent);

// 도호 / 축척 / 비고 and the hidden xbun, path, name.
CodeGrid* sheetGrid(const QString& caption, QWidget* parent);
QStringList sheetGridRow(const MapSheets::Row& row);

// The fields of a sheet search, made in a box of their own (panel()): region picker, " 도호범위 :"
// with its two bounds, and "검색" (suiButton18).
class SheetSearchFields : public QObject {
    Q_OBJECT
public:
    SheetSearchFields(Tmodule& module, QWidget* window, std::function<void()> search);

    QGroupBox* panel() const { return m_panel; }
    RegionPicker* region() const { return m_region; }
    QLineEdit* from() const { return f_doho1; }
    QPushButton* searchButton() const { return m_search; }
    // A further ticked range (the date ranges of the first master maps), above "검색".
    void addRow(QCheckBox* tick, QWidget* from, QWidget* to);
    void addEnterOrder(EnterOrder* enter) const;
    MapSheets::SheetRange range() const;

private:
    QGroupBox* m_panel = nullptr;
    RegionPicker* m_region = nullptr;
    QCheckBox* dohock = nullptr;
    QLineEdit* f_doho1 = nullptr;
    QLineEdit* f_doho2 = nullptr;
    QPushButton* m_search = nullptr;
    class QFormLayout* m_form = nullptr;
};

// The remark memo (비고): at most 100 bytes.
class QPlainTextEdit* remarkMemo(QWidget* parent);
// The registering user's member code (0 for an unknown id).
int loginMemberCode(const class ChildWindow* w);
int loginPower(const QWidget* w);

class ImageViewerPane;
// Shows a sheet at the zoom the user last chose, the wait picture standing in while it loads.
void showAtChosenZoom(ImageViewerPane* pane, const QString& file);
// The viewer on the left, the window's panels on the right.
void layOutBesideViewer(QWidget* window, ImageViewerPane* pane, QWidget* right);
