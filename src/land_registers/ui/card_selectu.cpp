/*
 * Finds archived land-register card pages by lot and shows a chosen page in the viewer, with its
 * classification, building and side loaded into edit boxes. Changes and restores to the restore
 * folder go through CardPages. After each one the search runs again, so the found list and edit
 * boxes reflect the archive as it now stands. In Regional mode the window also copies the whole
 * card archive to another folder, shows progress and names the pages it could not copy, and the
 * same mode selects the ByRegionPrefix layout for changes. m_searched gates row loading: rows load
 * only between a search and the next reset.
 */
#include "land_registers/ui/card_selectu.h"

#include "lots/ui/lotnumberkeys.h"
#include "lots/ui/regionpicker.h"
#include "land_registers/cardentry.h"
#include "land_registers/cardpages.h"
#include "land_registers/cardview.h"
#include "land_registers/ui/cardlotpanel.h"
#include "shell/ui/refuseentry.h"
#include "land_registers/ui/classificationcascade.h"
#include "platform/dberror.h"
#include "platform/inifile.h"
#include "shell/archivepath.h"
#include "shell/dialogs.h"
#include "shell/settings.h"
#include "shell/textwidth.h"
#include "shell/tmodule.h"
#include "shell/ui/childwindow.h"
#include "shell/ui/codegrid.h"
#include "shell/ui/runsettings.h"
#include "shell/ui/enterorder.h"
#include "shell/ui/formkit.h"
#include "shell/ui/guard.h"
#include "shell/ui/listchooser.h"
#include "viewer/ui/imageviewerpane.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// Indices of the hidden found-grid columns, counting from 0 over its seven headers: 5 is "path"
// and 6 is "xbun".
enum Column { Path = 5, Xbun };
using CardView::kBack;
using CardView::kFront;
// This message is shown both when the window opens and when "복구" is pressed without a usable
// restore folder.
const QString kNoRestoreFolder = "복구할 디렉토리가 존재하지 않습니다! 환경설정을 확인하십시오.";

// A maxLength of 0 or less leaves Qt's default length limit in place.
QLineEdit* edit(const QString& name, int maxLength, const QString& hint, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    e->setToolTip(hint);
    return e;
}

} // namespace

Tcard_select::Tcard_select(const WindowContext& context, Mode mode)
    : ChildWindow(context, mode == Mode::Regional ? "card_sm" : "card_select",
                  mode == Mode::Regional ? "토지대장 지역 일괄 수정" : "토지대장 수정"),
      m_mode(mode)
{
    const RunSettings run(this);
    m_restoreFolder = run.settings.reDir(DocKind::Card);
    m_archiveRoot = run.settings.saveDir(DocKind::Card);
    buildWindow();
    // A missing restore folder is reported once and then emptied, so RestoreCardPage refuses every
    // restore until the window is reopened with a valid setting.
    if (!QFileInfo(m_restoreFolder).isDir()) {
        Dialogs::current().message(kNoRestoreFolder);
        m_restoreFolder.clear();
    }
    ygrid->setColumnHidden(Path, true);
    ygrid->setColumnHidden(Xbun, true);
    ResetSearchView();
    guarded([this] {
        RegionPicker* search = m_lotSearch->region();
        search->fillTownships();
        // The edit picker's townships are filled from the search picker rather than looked up
        // separately.
        m_edit->fillTownships(*search);
        m_cascade->fill();
    });

    // These keys act on the edit boxes' lot numbers, not on the search panel's.
    addFunctionKey(Qt::Key_F1, [this] { LotNumberKeys::countUp(rejuso6); });
    addFunctionKey(Qt::Key_F2, [this] { LotNumberKeys::countUp(rejuso7); });
    addFunctionKey(Qt::Key_F3, [this] { rejuso7->clear(); });
    for (int key : {Qt::Key_F7, Qt::Key_F8})
        addFunctionKey(key, [this, key] { m_viewer->HandleFunctionKey(key); });
}

void Tcard_select::buildWindow()
{
    resize(1280, 900);
    m_viewer = new ImageViewerPane(
        viewerBehaviour(), this);

    m_lotSearch = new CardLotSearch(module(), this);
    connect(m_lotSearch, &CardLotSearch::searchAsked, this, guard([this] { SearchCardPagesToEdit(); }));
    auto* searchBox = m_lotSearch->panel();

    // Results.
    m_found = new FoundPagesPanel("검색된 서류", {"구분1", "구분2", "구분3", "면", "집합건물명", "path", "xbun"},
                                  [](const FoundPage& f) { return foundPageTexts(f) << QString::number(f.page.xbun); },
                                  this);
    ygrid = m_found->grid();
    connect(ygrid, &CodeGrid::rowChosen, this, [this](int r) { guarded([&] { LoadCardPageForEdit(r); }); });

    QGroupBox* editBox = buildEditBox();

    auto* right = new QWidget(this);
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->addWidget(searchBox);
    rightColumn->addWidget(m_found, 1);
    rightColumn->addWidget(editBox);

    // The copy box exists only in Regional mode. Otherwise redv and ingbar stay null, which
    // ResetSearchView and BatchCopyCardArchive both check.
    if (m_mode == Mode::Regional)
        rightColumn->addWidget(buildCopyBox());

    auto* closeButton = FormKit::closeButton("suiButton1", this);
    rightColumn->addWidget(closeButton, 0, Qt::AlignRight);

    auto* split = new QSplitter(this);
    split->addWidget(m_viewer);
    split->addWidget(right);
    split->setStretchFactor(0, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split);
}

// The chosen page's new values, with "수정" and "복구", and the Enter order through them.
QGroupBox* Tcard_select::buildEditBox()
{
    auto* editBox = new QGroupBox("선택한 서류 수정", this);
    auto* editForm = new QFormLayout(editBox);
    m_edit = new RegionPicker(module(), this, "rejuso1", "rejuso2");
    m_edit->setTypedLimit(0);
    m_cascade = new ClassificationCascade(module(), this, "rejuso3", "rejuso4", "rejuso5");
    m_edit->setNextField(m_cascade->level(1));
    rejuso6 = edit("rejuso6", 4, "최대 숫자 4자리", editBox);
    rejuso6->setAccessibleName("본번");
    rejuso7 = edit("rejuso7", 4, "최대 숫자 4자리", editBox);
    rejuso7->setAccessibleName("부번");
    rejuso8 = FormKit::byteLimitedEdit("rejuso8", 100, editBox, "최대 한글 20자리");
    rejuso8->setAccessibleName("건물명");
    m_cascade->setNextField(rejuso6);
    FRck = new QButtonGroup(this);
    auto* front = new QRadioButton(kFront, editBox);
    front->setObjectName("FRck0");
    auto* back = new QRadioButton(kBack, editBox);
    back->setObjectName("FRck1");
    FRck->addButton(front, 0);
    FRck->addButton(back, 1);
    auto* editRegionLabel = FormKit::captionFor("지역 :", m_edit->township());
    editForm->addRow(editRegionLabel, FormKit::inRow({m_edit->township(), m_edit->village()}));
    const char* levelCaptions[3] = {"구분1 :", "구분2 :", "구분3 :"};
    for (int i = 1; i <= 3; ++i) {
        auto* l = FormKit::captionFor(levelCaptions[i - 1], m_cascade->level(i));
        editForm->addRow(l, m_cascade->level(i));
    }
    auto* editLotLabel = FormKit::captionFor("지번 :", rejuso6);
    editForm->addRow(editLotLabel, FormKit::inRow({rejuso6, new QLabel("-", editBox), rejuso7}));
    auto* editNameLabel = FormKit::captionFor("건물 :", rejuso8);
    editForm->addRow(editNameLabel, rejuso8);
    editForm->addRow(new QLabel("면 :", editBox), FormKit::inRow({front, back}));
    auto* modify = new QPushButton("수정", editBox);
    modify->setObjectName("suiButton2");
    connect(modify, &QPushButton::clicked, this, guard([this] { ModifyCardPage(); }));
    auto* restore = new QPushButton("복구", editBox);
    restore->setObjectName("suiButton26");
    restore->setToolTip("입력 폴더로 복구");
    connect(restore, &QPushButton::clicked, this, guard([this] { RestoreCardPage(); }));
    editForm->addRow(FormKit::inRow({modify, restore}));

    auto* enter = new EnterOrder(this);
    // Enter runs through the search panel's fields, then from the levels to the main number, and
    // from the main number on to the sub-number, the building and the front side. The two chains
    // meet at rejuso6.
    m_lotSearch->addEnterOrder(enter);
    enter->add({m_cascade->level(1), m_cascade->level(2), m_cascade->level(3), rejuso6});
    enter->add({rejuso6, rejuso7, rejuso8, front});
    return editBox;
}

// The regional copy of the whole archive to another folder.
QGroupBox* Tcard_select::buildCopyBox()
{
    auto* copyBox = new QGroupBox("지역 일괄 수정", this);
    redv = edit("redv", 0, "복사할 폴더", copyBox);
    redv->setReadOnly(true);
    redv->setAccessibleName("복사드라이브");
    auto* pick = new QPushButton("폴더변경", copyBox);
    pick->setObjectName("redvBrowse");
    connect(pick, &QPushButton::clicked, this, guard([this] {
                // Cancelling the dialog gives an empty text, and the current target is kept.
                const QString folder = Dialogs::current().folder("디렉토리를 선택하세요...", redv->text());
                if (!folder.isEmpty())
                    redv->setText(folder);
            }));
    ingbar = new QProgressBar(copyBox);
    ingbar->setObjectName("ingbar");
    // The copy callback reports whole percentages, so the bar runs from 0 to 100.
    ingbar->setRange(0, 100);
    auto* copy = new QPushButton("일괄 복사", copyBox);
    copy->setObjectName("suiButton3");
    connect(copy, &QPushButton::clicked, this, guard([this] { BatchCopyCardArchive(); }));
    auto* copyForm = new QFormLayout(copyBox);
    auto* targetLabel = FormKit::captionFor("복사드라이브 :", redv);
    copyForm->addRow(targetLabel, FormKit::inRow({redv, pick}));
    copyForm->addRow(FormKit::inRow({ingbar, copy}));
    return copyBox;
}

void Tcard_select::firstShow()
{
    guarded([this] {
        m_lotSearch->region()->townshipSelect();
        // Both pickers select their first township so that their villages are loaded before any
        // search or edit.
        m_edit->townshipSelect();
        m_lotSearch->region()->township()->setFocus();
    });
}

RegionPicker* Tcard_select::searchRegion() const
{
    return m_lotSearch->region();
}

void Tcard_select::refuse(const Refusal& r)
{
    refuseEntry(this, r);
}

void Tcard_select::ResetSearchView()
{
    m_viewer->CancelTool();
    // Clearing m_searched stops LoadCardPageForEdit until a new search fills the list.
    m_searched = false;
    m_viewer->ClearViewer();
    m_found->clear();
    rejuso6->clear();
    rejuso7->clear();
    rejuso8->clear();
    FRck->button(0)->setChecked(true);
    if (ingbar)
        ingbar->setValue(0);
}

void Tcard_select::SearchCardPagesToEdit()
{
    // A refused search changes nothing; the last results and edits stay.
    if (!m_lotSearch->acceptSearch())
        return;
    ResetSearchView();
    const RegionPicker* search = m_lotSearch->region();
    // The edit picker is set to the searched township first, and townshipSelect loads that
    // township's villages, so the searched village can then be shown. The lot numbers are copied
    // exactly as typed.
    m_edit->township()->setCurrentText(search->townshipText());
    m_edit->townshipSelect();
    m_edit->village()->showText(search->villageText());
    rejuso6->setText(m_lotSearch->main()->text());
    rejuso7->setText(m_lotSearch->sub()->text());

    // The flag is raised before the list is shown, because LoadCardPageForEdit ignores every row
    // while it is false.
    m_searched = true;
    // Row 1 is loaded as a click would, so "수정" changes exactly what is shown.
    m_found->show(m_lotSearch->findPages(), !m_lotSearch->name()->text().isEmpty());
    if (m_viewer->ScaleCombo)
        m_viewer->ScaleCombo->setFocus();
}

void Tcard_select::LoadCardPageForEdit(int r)
{
    // A row that stands for no page gives xbun 0 and loads nothing. Region and lot are not taken
    // from the row; they stay as the search set them.
    if (!m_searched || pageAt(r).xbun == 0)
        return;
    const FoundPage& found = m_found->at(r);
    m_viewer->ShowFile(ArchivePath::fileIn(m_archiveRoot, found.page.path, found.page.name));
    m_cascade->showTexts(found.shown.gubun1, found.shown.gubun2, found.shown.gubun3);
    rejuso8->setText(found.shown.name);
    FRck->button(found.page.frck ? 1 : 0)->setChecked(true);
}

CardPages::Row Tcard_select::selectedPage() const
{
    return pageAt(ygrid->selectedRow());
}

CardPages::Row Tcard_select::pageAt(int r) const
{
    // A row whose classification is no longer named stands for no page, as it cannot be chosen.
    if (!m_found->contains(r) || m_found->at(r).shown.gubun1.isEmpty())
        return {};
    return m_found->at(r).page;
}

void Tcard_select::ModifyCardPage()
{
    const CardPages::Row current = selectedPage();
    // With no chosen page, "수정" does nothing and shows no message.
    if (current.xbun == 0)
        return;
    const CardEntry::Description d{m_edit->villageText(), rejuso6->text(), rejuso7->text(), m_cascade->text(3),
                                   m_cascade->code3(), rejuso8->text()};
    if (const CheckResult r = CardEntry::modifyCheck(d)) {
        refuse(*r);
        return;
    }
    if (!Dialogs::current().question("선택한 서류를 수정하겠습니까?", "확인"))
        return;
    // Side 1 is back. With neither button checked, checkedId is -1 and front is stored.
    const CardPages::Fields changed{m_edit->regionCode(), d.level3Code, d.main, d.sub, d.name,
                                    FRck->checkedId() == 1 ? 1 : 0};
    m_viewer->ClearViewer();
    told(CardPages::modifyPage(module(), m_archiveRoot, current, changed,
                               m_mode == Mode::Regional ? CardPages::Layout::ByRegionPrefix : CardPages::Layout::ByRegion));
    Dialogs::current().message("수정이 완료되었습니다.");
    // Rerunning the search reloads the list and resets the edit boxes' region and lot from the
    // search panel.
    SearchCardPagesToEdit();
}

void Tcard_select::RestoreCardPage()
{
    const CardPages::Row current = selectedPage();
    if (current.xbun == 0)
        return;
    // The folder is checked again at the click, because it may have been removed since the window
    // opened.
    if (m_restoreFolder.isEmpty() || !QFileInfo(m_restoreFolder).isDir()) {
        Dialogs::current().message(kNoRestoreFolder);
        return;
    }
    if (!Dialogs::current().question("선택한 서류를 복구하겠습니까?", "확인"))
        return;
    m_viewer->ClearViewer();
    const QString restored = told(CardPages::restorePage(module(), m_archiveRoot, m_restoreFolder, current));
    // The restored path comes back with forward slashes and is shown with the platform's
    // separators.
    Dialogs::current().message(QDir::toNativeSeparators(restored) + " 로 복구가 완료되었습니다.");
    SearchCardPagesToEdit();
}

void Tcard_select::BatchCopyCardArchive()
{
    // redv is null outside Regional mode, so this check also refuses copying there.
    if (!redv || !QFileInfo(redv->text()).isDir() || redv->text().isEmpty()) {
        Dialogs::current().message("복사할 드라이브가 존재하지 않습니다! 확인하십시오.");
        return;
    }
    if (!Dialogs::current().question("모든 서류를 일괄 복사하겠습니까?", "확인"))
        return;
    Tmodule& m = module();
    // An archive with no pages is reported before any copying starts.
    if (CardPages::pageCount(m) == 0) {
        Dialogs::current().message("데이터가 존재하지 않습니다!");
        return;
    }
    const CardPages::CopyReport report = CardPages::batchCopy(m, m_archiveRoot, redv->text(), [this](int percent) {
        ingbar->setValue(percent);
        // Events other than user input are processed, so the bar repaints during the copy without
        // a click starting another action in the meantime.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    Dialogs::current().message("완료되었습니다.");
    // Nothing is passed over silently: the pages whose files could not be copied and the pages
    // that would have replaced another page's copy are named, each with its file.
    const auto named = [&m](const QList<CardPages::CopyProblem>& problems) {
        QStringList lines;
        // At most 20 problems of each kind are listed, while the heading gives the full count. For
        // example, 25 failed files give "복사하지 못한 파일 25건:" followed by 20 lines, each a page title
        // and its file.
        for (const CardPages::CopyProblem& p : problems.mid(0, 20))
            lines << CardPages::pageTitle(m, p.page) + " : " + p.file;
        return lines;
    };
    QStringList problems;
    // Failed files are listed first, then files skipped because of a shared name. When both lists
    // are empty, only "완료되었습니다." is shown.
    if (!report.failed.isEmpty())
        problems << QString("복사하지 못한 파일 %1건:").arg(report.failed.size()) << named(report.failed);
    if (!report.sharedNames.isEmpty())
        problems << QString("같은 이름이 있어 복사하지 않은 파일 %1건:").arg(report.sharedNames.size())
                 << named(report.sharedNames);
    if (!problems.isEmpty())
        Dialogs::current().message(problems.join('\n'));
}
