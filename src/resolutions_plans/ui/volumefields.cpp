/*
 * Builds, fills and reads the shared input pieces of the volume windows: masked date and
 * resident-number boxes, each kind's set of volume fields, the attribute search tab, the page-list
 * grid, and small grid and radio helpers. VolumeFields::addTo creates one of two field sets,
 * chosen by the kind's planned flag. order, readInto and show then branch on whether kname is
 * non-null, and clear skips null fields, so they depend on addTo having filled the struct.
 * AttributeSearch::build wires its radio group to chooseField so that only the chosen field is
 * enabled. pageList and unchooseOffRows tie a CodeGrid to the volume's page rows and to
 * ViewedVolume's chosen page.
 */
#include "resolutions_plans/ui/volumefields.h"

#include "resolutions_plans/viewedvolume.h"
#include "shell/dialogs.h"
#include "shell/textwidth.h"
#include "shell/p8_lib.h"
#include "shell/ui/codegrid.h"
#include "shell/ui/enterorder.h"
#include "shell/ui/guard.h"
#include "shell/ui/listchooser.h"
#include "viewer/storedread.h"
#include "viewer/ui/imageviewerpane.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QTimer>

DigitsMaskBox::DigitsMaskBox(Kind kind, const QString& objectName, QWidget* parent)
    : CheckedLeaveEdit(parent), m_kind(kind)
{
    setObjectName(objectName);
    switch (kind) {
    case Kind::Date:
        setInputMask("9999-99-99");
        setToolTip("준공 일자 8자리");
        break;
    case Kind::ResidentNo:
        setInputMask("999999-9999999");
        setToolTip("주민등록번호 13자리");
        // A resident-number box starts as all zeros, so an untouched box yields "000000-0000000"
        // rather than blanks.
        setText("000000-0000000");
        break;
    }
}

QString DigitsMaskBox::value() const
{
    // The mask shows unfilled positions as spaces, and each becomes '0'. Typing only "2023" in a
    // date box gives "2023-  -  ", which becomes "2023-00-00".
    return displayText().replace(' ', '0');
}

void DigitsMaskBox::setValue(const QString& text)
{
    setText(text);
}

QString DigitsMaskBox::badValueMessage() const
{
    const QString v = value();
    // Resident numbers are never refused on leaving; only dates are checked.
    if (m_kind == Kind::ResidentNo)
        return QString();
    // The all-zero date passes as "no date". Any other value is refused only when P8_Lib's
    // dashed-date check calls it bad.
    return v != "0000-00-00" && P8_Lib::IsBadDashedDate(v) ? "잘못된 일자 형식입니다! 확인하십시오." : QString();
}

void showPageFile(ImageViewerPane* viewer, const QString& path)
{
    // Its size is asked of the file server as every read of a page is: bounded, beside the window.
    if (StoredRead::call<qint64>(path, [path] { return P8_Lib::FileSizeOf(path); }) > 1048576)
        viewer->ShowWaitPicture();
    // The file is shown in both cases; for a file over 1048576 bytes the wait picture is only put
    // up first.
    viewer->ShowFile(path);
}

namespace {
QLineEdit* countEdit(const QString& name, QWidget* parent)
{
    auto* e = new QLineEdit("0", parent);
    e->setObjectName(name);
    // Counts start at "0" and accept 0 to 999999999, a range that fits the int that readInto gets
    // from toInt.
    e->setValidator(new QIntValidator(0, 999999999, e));
    return e;
}
}

VolumeFields VolumeFields::addTo(const VolumeKind& t, QFormLayout* form, const QString& prefix, QWidget* parent)
{
    VolumeFields f;
    // A change resolution gets only its classification number and title. The early return leaves
    // every plan field null, and the other members rely on that.
    if (!t.planned) {
        // The limit is in bytes (50), which the tooltip gives as 25 Hangul characters, two bytes
        // each.
        f.kname = FormKit::byteLimitedEdit(prefix + "kname", 50, parent, "최대 한글 25자리");
        f.bname = FormKit::byteLimitedEdit(prefix + "bname", 200, parent, "최대 한글 100자리");
        FormKit::addCaptionedRow(form, "분류번호 :", f.kname);
        FormKit::addCaptionedRow(form, "서류명칭 :", f.bname);
        return f;
    }
    f.edate = new DigitsMaskBox(DigitsMaskBox::Kind::Date, prefix + "edate", parent);
    f.zname = FormKit::byteLimitedEdit(prefix + "zname", 50, parent, "최대 한글 25자리");
    f.xarea = new QLineEdit("0.0", parent);
    f.xarea->setObjectName(prefix + "xarea");
    // The area accepts 0 to 1e12 with one decimal place. Standard notation keeps exponent forms
    // out.
    auto* area = new QDoubleValidator(0, 1e12, 1, f.xarea);
    area->setNotation(QDoubleValidator::StandardNotation);
    f.xarea->setValidator(area);
    f.jbct = countEdit(prefix + "jbct", parent);
    f.jact = countEdit(prefix + "jact", parent);
    f.obct = countEdit(prefix + "obct", parent);
    f.oact = countEdit(prefix + "oact", parent);
    // The rows follow the same sequence that order() returns, so the form and the entry order
    // agree.
    FormKit::addCaptionedRow(form, "준공일자 :", f.edate);
    FormKit::addCaptionedRow(form, "지구명칭 :", f.zname);
    FormKit::addCaptionedRow(form, "면적 :", f.xarea);
    FormKit::addCaptionedRow(form, "종전필지 :", f.jbct);
    FormKit::addCaptionedRow(form, "환지필지 :", f.jact);
    FormKit::addCaptionedRow(form, "종전소유자 :", f.obct);
    FormKit::addCaptionedRow(form, "환지소유자 :", f.oact);
    return f;
}

QList<QWidget*> VolumeFields::order() const
{
    // A non-null kname marks the change-resolution set; otherwise the plan fields exist.
    if (kname)
        return {kname, bname};
    return {edate, zname, xarea, jbct, jact, obct, oact};
}

void VolumeFields::readInto(Volume& v) const
{
    if (kname) {
        v.kname = kname->text();
        v.bname = bname->text();
        return;
    }
    // The zero-filled date value goes in, so an untouched box arrives as "0000-00-00".
    v.edate = Volumes::storedCompletionDate(edate->value());
    v.zname = zname->text();
    v.xarea = xarea->text().toDouble();
    v.jbct = jbct->text().toInt();
    v.jact = jact->text().toInt();
    v.obct = obct->text().toInt();
    v.oact = oact->text().toInt();
}

void VolumeFields::show(const Volume& v)
{
    if (kname) {
        kname->setText(v.kname);
        bname->setText(v.bname);
        return;
    }
    edate->setValue(P8_Lib::CompactDateToDashed(v.edate));
    zname->setText(v.zname);
    // The area is shown with one decimal, matching the validator: 1234.56 shows as "1234.6".
    xarea->setText(QString::number(v.xarea, 'f', 1));
    jbct->setText(QString::number(v.jbct));
    jact->setText(QString::number(v.jact));
    obct->setText(QString::number(v.obct));
    oact->setText(QString::number(v.oact));
}

void VolumeFields::clear()
{
    // Null fields of the other kind are skipped. edate is in neither list, so the completion date
    // is left as typed.
    for (QLineEdit* e : {kname, bname, zname})
        if (e)
            e->clear();
    if (xarea)
        xarea->setText("0.0");
    for (QLineEdit* e : {jbct, jact, obct, oact})
        if (e)
            e->setText("0");
}

YearBox* volumeYearBox(const QString& name, QWidget* parent)
{
    auto* year = new YearBox(name, parent, true);
    year->setMasked(true);
    year->setToolTip("시행 연도 4자리");
    return year;
}

std::unique_ptr<GridRows<VolumeSearch::ListedPage>> pageList(const QList<VolumeSearch::PageColumn>& columns,
                                                             QWidget* parent)
{
    auto* grid = new CodeGrid("fgrid", "검색된 서류", VolumeSearch::pageHeadings(columns), parent);
    // A width of 0 hides the column, and a positive width is set. A negative width leaves the
    // grid's own width.
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].width == 0)
            grid->setColumnHidden(i, true);
        else if (columns[i].width > 0)
            grid->setColumnWidth(i, columns[i].width);
    }
    auto rows = std::make_unique<GridRows<VolumeSearch::ListedPage>>(
        grid, [columns](const VolumeSearch::ListedPage& p) { return VolumeSearch::pageTexts(columns, p); });
    rows->setColour(CodeGrid::lighterRow());
    return rows;
}

void keepRowsInSight(CodeGrid* grid, int rows)
{
    // Header height plus rows times the default row height plus the frame on both sides. With a
    // 24-pixel header, 5 rows of 22 and a 1-pixel frame: 24 + 110 + 2 = 136.
    grid->setMinimumHeight(grid->horizontalHeader()->height() + rows * grid->verticalHeader()->defaultSectionSize() +
                           2 * grid->frameWidth());
}

void fillKindChooser(QComboBox* box, const QList<DocumentKinds::Kind>& kinds)
{
    // The blocker lasts until the function returns, so neither the clearing, the adding nor the
    // final choice emits index-change signals.
    const QSignalBlocker quiet(box);
    box->clear();
    for (const DocumentKinds::Kind& k : kinds)
        box->addItem(k.name, k.code);
    // An empty list leaves nothing chosen (-1).
    box->setCurrentIndex(box->count() > 0 ? 0 : -1);
}

AttributeSearch AttributeSearch::build(const VolumeKind& t, QWidget* tabs, QObject* owner)
{
    AttributeSearch a;
    a.tab = new QWidget(tabs);
    // The button group belongs to owner, not to the tab.
    a.choice = new QButtonGroup(owner);
    const QString secondCaption = t.secondNoun + " :";
    auto* byYear = groupRadio(a.choice, 0, "시행연도 :", "djck0", a.tab);
    auto* bySecond = groupRadio(a.choice, 1, secondCaption, "djck1", a.tab);
    // The starting state matches the year radio: the year box on and the second field disabled
    // below.
    byYear->setChecked(true);
    a.year = volumeYearBox("f_sdate", a.tab);
    a.second = FormKit::byteLimitedEdit(t.secondField, 50, a.tab, "최대 한글 25자리");
    a.second->setAccessibleName(secondCaption);
    a.second->setEnabled(false);
    auto* form = new QFormLayout(a.tab);
    form->addRow(byYear, a.year);
    form->addRow(bySecond, a.second);
    // The widget pointers are captured by value because a is returned by copy, so capturing a
    // itself would leave a dangling reference.
    QObject::connect(a.choice, &QButtonGroup::idClicked, owner, [year = a.year, second = a.second](int id) {
        // Id 1 is the second-attribute radio, as given to groupRadio above; any other id turns the
        // year on.
        if (id == 1)
            chooseField(second, year);
        else
            chooseField(year, second);
    });
    return a;
}

void chooseField(QWidget* on, QWidget* off)
{
    // The other field is disabled before this one is enabled and focused.
    off->setEnabled(false);
    on->setEnabled(true);
    EnterOrder::focusField(on, true);
}

void selectAndOpen(CodeGrid* grid, int row)
{
    // Clearing the current cell first makes selectRow move the current cell even when the row is
    // already selected.
    if (grid->selectedRow() == row)
        grid->setCurrentCell(-1, -1);
    grid->selectRow(row);
}

void unchooseOffRows(CodeGrid* grid, ViewedVolume& volume)
{
    // The connection's context is volume, so it ends when the volume is destroyed.
    QObject::connect(grid, &QTableWidget::currentCellChanged, &volume, [grid, &volume] {
        // Only a real change is passed on, since choosePage announces every call, even a repeated
        // -1.
        if (grid->selectedIndex() < 0 && volume.chosenRow() >= 0)
            volume.choosePage(-1);
    });
}

QRadioButton* groupRadio(QButtonGroup* group, int id, const QString& text, const QString& name, QWidget* parent)
{
    auto* b = new QRadioButton(text, parent);
    b->setObjectName(name);
    group->addButton(b, id);
    return b;
}

LotSearchConfig volumeLotPanel(const QString& prefix, const QString& sanName, const QString& sideGroupName,
                              const QString& beforeText, const QString& afterText)
{
    LotSearchConfig c;
    c.prefix = prefix;
    c.sanName = sanName;
    c.sideGroupName = sideGroupName;
    c.beforeText = beforeText;
    c.afterText = afterText;
    // Lot numbers in this panel are whole numbers, and the sub-number arrows carry the given
    // hints.
    c.wholeNumbers = true;
    c.upHint = "전 부번";
    c.downHint = "후 부번";
    return c;
}
