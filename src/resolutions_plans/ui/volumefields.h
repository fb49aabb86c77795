#pragma once
#include "lots/ui/lotsearchfields.h"
#include "resolutions_plans/documentkinds.h"
#include "resolutions_plans/volumes.h"
#include "resolutions_plans/volumesearch.h"
#include "shell/ui/gridrows.h"

#include "lots/ui/regionpicker.h"
#include "shell/ui/formkit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>

class CodeGrid;
class QComboBox;
class QFormLayout;
class QPushButton;
class QRadioButton;

class ImageViewerPane;
class ViewedVolume;

// The masked date ("YYYY-MM-DD") and resident number boxes of the volume windows (the year box
// is the form kit's): a blank counts as "0", so "0000-00-00" is no date. Leaving a date box with
// a bad value shows the message and takes the focus back, its text selected.
class DigitsMaskBox : public CheckedLeaveEdit {
    Q_OBJECT
public:
    enum class Kind { Date, ResidentNo };
    DigitsMaskBox(Kind kind, const QString& objectName, QWidget* parent = nullptr);

    QString value() const;   // blanks as "0"
    void setValue(const QString& text);
    QString badValueMessage() const override;

protected:
    void settle() override { setText(value()); }

private:
    Kind m_kind;
};

// Shows a page file, the wait picture first when the file is larger than 1 MiB.
void showPageFile(ImageViewerPane* viewer, const QString& path);


// The fields of a volume after the year, named prefix + the column ("kname", "bname" for change
// resolutions; "edate", "zname", "xarea", "jbct", "jact", "obct", "oact" for replotting plans),
// with their rows added to the form in that order. A kind's fields that it has not stay null.
struct VolumeFields {
    QLineEdit* kname = nullptr;
    QLineEdit* bname = nullptr;
    DigitsMaskBox* edate = nullptr;
    QLineEdit* zname = nullptr;
    QLineEdit* xarea = nullptr;
    QLineEdit* jbct = nullptr;
    QLineEdit* jact = nullptr;
    QLineEdit* obct = nullptr;
    QLineEdit* oact = nullptr;

    static VolumeFields addTo(const VolumeKind& t, QFormLayout* form, const QString& prefix, QWidget* parent);
    QList<QWidget*> order() const;
    // The fields as typed; a completion date as stored ("0000-00-00" gives none).
    void readInto(Volume& v) const;
    void show(const Volume& v);
    // Empty texts, zero area and counts; the completion date stays.
    void clear();
};

// The year box of the volume windows ("시행연도"): masked to four digits, checked on leaving.
YearBox* volumeYearBox(const QString& name, QWidget* parent);

// Fills a chooser with names, each holding its code, the first one chosen.
void fillKindChooser(QComboBox* box, const QList<DocumentKinds::Kind>& kinds);

// The tab that finds volumes by year ("djck0", "f_sdate") or by the kind's second attribute
// ("djck1" and its field), the year chosen and the second field off until its radio is chosen;
// choosing a radio turns its field on and the other off.
struct AttributeSearch {
    QWidget* tab = nullptr;
    QButtonGroup* choice = nullptr;
    YearBox* year = nullptr;
    QLineEdit* second = nullptr;

    static AttributeSearch build(const VolumeKind& t, QWidget* tabs, QObject* owner);
};

// Enabling one field of a radio pair disables the other and takes the focus, its text selected.
void chooseField(QWidget* on, QWidget* off);

// The attribute tab as it stands, into a query of either volume search: the year, or the
// second attribute where its radio is chosen.
template <class Query>
void readAttributeQuery(Query& q, const QButtonGroup* choice, const YearBox* year, const QLineEdit* second)
{
    using By = decltype(q.by);
    q.by = choice->checkedId() == 1 ? By::SecondAttribute : By::Year;
    q.year = year->value();
    q.second = second->text();
}

// The lot tab as it stands, into a query of either volume search; no region while no village
// is chosen, so that the search refuses it.
template <class Query>
void readLotQuery(Query& q, const LotSearchFields& lot)
{
    using By = decltype(q.by);
    q.by = By::Lot;
    q.regionCode = lot.region()->villageText().isEmpty() ? QString() : lot.region()->regionCode();
    q.san = lot.san()->isChecked();
    q.main = lot.main()->text().toInt();
    q.sub = lot.sub()->text().toInt();
    q.after = lot.sides()->checkedId() == 1;
}

// The list "fgrid" ("검색된 서류") of a volume's pages, laid out as its columns describe.
std::unique_ptr<GridRows<VolumeSearch::ListedPage>> pageList(const QList<VolumeSearch::PageColumn>& columns,
                                                             QWidget* parent);

// However short the screen, a list shows this many rows at once; the panels around it scroll.
void keepRowsInSight(CodeGrid* grid, int rows);

// Selects a grid row from code so that its click handling runs even when it is selected already.
void selectAndOpen(CodeGrid* grid, int row);
// A selection moved off a volume's page list (onto its empty last line) leaves no page chosen.
void unchooseOffRows(CodeGrid* grid, ViewedVolume& volume);

// A radio button joined to its group under an id.
QRadioButton* groupRadio(QButtonGroup* group, int id, const QString& text, const QString& name, QWidget* parent);

// The lot tab of the volume windows: the side radios sideGroupName + "0" / "1", the fields
// prefix + "juso1" .. "juso4", "산" and whole-number boxes, the arrows hinted "전 부번" and
// "후 부번". The window adds the rules, the source and its search.
LotSearchConfig volumeLotPanel(const QString& prefix, const QString& sanName, const QString& sideGroupName,
                              const QString& beforeText, const QString& afterText);
