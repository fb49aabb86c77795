#pragma once
#include "resolutions_plans/volumeview.h"
#include "shell/ui/panel.h"

#include <QGroupBox>

class DigitsMaskBox;
class LotSearchFields;
class QButtonGroup;
class QLineEdit;
class QProgressBar;
class QTabWidget;
class RegionPicker;
class Tmodule;
class YearBox;

// The search of the reading windows: the tabs "대장검색" (year or the kind's second attribute),
// "지번검색" (a lot on either side, with the arrows) and the owner search (name or resident
// number), "검색" and the search's progress. The panel is captioned by the search its tab makes
// ("대장 검색", "지번 검색", "소유자 검색"); the window runs the search the panel asks for.
class VolumeSearchPanel : public QGroupBox, public Panel {
    Q_OBJECT
public:
    enum SearchTab { VolumeTab, LotTab, OwnerTab };

    VolumeSearchPanel(Tmodule& module, const VolumeKind& t, QWidget* parent);

    QTabWidget* tabs() const { return f_sel; }
    LotSearchFields* lot() const { return m_lot; }
    RegionPicker* lotRegion() const;
    QProgressBar* progress() const { return suiProgressBar1; }

    QString caption() const override { return title(); }
    // The progress of the last search gone; the fields keep what the clerk typed.
    void clear() override;

    VolumeView::Query query() const;
    QWidget* activeSearchField() const;
    // A refused search: its message, and the focus on the field it names.
    void refuse(const Refusal& r);

signals:
    // "검색", Enter after a field, or an arrow that reached a lot.
    void searchRequested();
    // Another tab was chosen.
    void tabChosen(int tab);

private:
    const VolumeKind& m_kind;
    QTabWidget* f_sel = nullptr;
    QButtonGroup* djck = nullptr;
    YearBox* f_sdate = nullptr;
    QLineEdit* f_second = nullptr;   // f_zname or f_kname
    LotSearchFields* m_lot = nullptr;
    QButtonGroup* ock = nullptr;
    QLineEdit* f_pname = nullptr;
    DigitsMaskBox* f_pid = nullptr;
    QProgressBar* suiProgressBar1 = nullptr;
};
