/*
 * Builds the land-register viewing window: the lot search panel asks for a search, the found pages
 * fill a list, opening a row shows that page's archived image in the viewer, and the print actions
 * turn the viewed or stored page into certified copies. m_searched and m_found are shared by these
 * steps: a row opens only after a search, and every print reads its page, footer text and job
 * title from the found row. certifiedCopy is the common path for single, paired and bundled
 * prints, with fillFooter and printTitle filling each layout. The constructor builds the widgets
 * before ResetSearchView, because the reset uses the viewer and the found list.
 */
#include "land_registers/ui/card_viewu.h"

#include "land_registers/ui/cardlotpanel.h"
#include "lots/ui/lotnumberkeys.h"
#include "lots/ui/regionpicker.h"
#include "platform/dberror.h"
#include "platform/inifile.h"
#include "shell/archivepath.h"
#include "shell/certifiedfooter.h"
#include "shell/dialogs.h"
#include "shell/printlayout.h"
#include "shell/settings.h"
#include "shell/tmodule.h"
#include "shell/ui/childwindow.h"
#include "shell/ui/codegrid.h"
#include "shell/ui/runsettings.h"
#include "shell/ui/enterorder.h"
#include "shell/ui/formkit.h"
#include "shell/ui/guard.h"
#include "shell/ui/printoutput.h"
#include "viewer/printpicture.h"
#include "viewer/scratchimage.h"
#include "viewer/ui/imageviewerpane.h"
#include "viewer/ui/reopenitem.h"
#include "viewer/ui/viewformoutput.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Index of "파일경로", the sixth header of the found list; the constructor hides it, and the stored
// file is rebuilt from the row's page instead of read from the grid.
constexpr int kPathColumn = 5;

// Pairs each capture or export operation with the object name of its button; storedFile is set
// later in buildWindow because it needs the window's list and selection.
ViewFormOutput::Config outputConfig()
{
    using Op = ViewFormOutput::Op;
    ViewFormOutput::Config c;
    c.buttons = {{Op::CapturePrint, "suiButton7"}, {Op::CaptureSave, "suiButton12"},
                 {Op::CaptureToWord, "suiButton10"}, {Op::ImageToWord, "suiButton11"},
                 {Op::ChangePrinter, "suiButton15"}};
    c.printerCaption = "프린터 변경";
    c.notFoundMessage = "토지대장을 찾을 수 없습니다! 담당자에게 문의하십시오.";
    return c;
}

} // namespace

Tcard_view::Tcard_view(const WindowContext& context) : ChildWindow(context, "card_view", "토지대장 조회")
{
    RunSettings s(this);
    m_archiveRoot = s.settings.saveDir(DocKind::Card);
    buildWindow();
    ResetSearchView();
    ygrid->setColumnHidden(kPathColumn, true);
    // Runs under guarded like the other handlers, so a failure while the townships are read is
    // handled by the guard.
    guarded([this] { m_lotSearch->region()->fillTownships(); });

    QLineEdit* main = m_lotSearch->main();
    QLineEdit* sub = m_lotSearch->sub();
    // The fields are taken once from the search panel; F1 and F2 count the main and sub-number up,
    // and F3 empties the sub-number.
    addFunctionKey(Qt::Key_F1, [main] { LotNumberKeys::countUp(main); });
    addFunctionKey(Qt::Key_F2, [sub] { LotNumberKeys::countUp(sub); });
    addFunctionKey(Qt::Key_F3, [sub] { sub->clear(); });
    // F5 to F8 are passed to the viewer with the key itself, so the viewer decides what each one
    // does.
    for (int key : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8})
        addFunctionKey(key, [this, key] { m_viewer->HandleFunctionKey(key); });
}

void Tcard_view::buildWindow()
{
    resize(1280, 900);
    // The marker file is set on the config before the viewer is created, since the config goes to
    // the viewer's constructor.
    ViewerHostConfig config = viewerBehaviour();
    config.markerFile = RunSettings(this).settings.marker();
    m_viewer = new ImageViewerPane(config, this);

    m_lotSearch = new CardLotSearch(module(), this);
    // searchAsked comes from "검색" and from an arrow that reached another lot; both run the same
    // SearchCardPages.
    connect(m_lotSearch, &CardLotSearch::searchAsked, this, guard([this] { SearchCardPages(); }));

    m_found = new FoundPagesPanel("검색된 토지대장", {"구분1", "구분2", "구분3", "면", "집합건물명", "파일경로"},
                                  foundPageTexts, this);
    ygrid = m_found->grid();
    // A double click or Enter on a row opens that row's page.
    connect(ygrid, &CodeGrid::rowOpened, this, [this](int r) { guarded([&] { OpenCardPage(r); }); });

    // Printing.
    auto* printBox = new QGroupBox("출력", this);
    // One action serves the tool button, the pop-up item added in buildMenu and F9, so all three
    // print the same way; it must exist before buildMenu runs.
    m_printAction = new QAction("바로인쇄", this);
    m_printAction->setObjectName("N12");
    m_printAction->setIconText("출력");
    m_printAction->setToolTip("프린터 출력");
    m_printAction->setShortcut(Qt::Key_F9);
    connect(m_printAction, &QAction::triggered, this, guard([this] { PrintCardPages(); }));
    addAction(m_printAction);
    auto* print = new QToolButton(printBox);
    print->setObjectName("suiButton13");
    print->setToolButtonStyle(Qt::ToolButtonTextOnly);
    print->setDefaultAction(m_printAction);
    oneck = new QCheckBox("낱장 출력", printBox);
    oneck->setObjectName("oneck");
    blackck = new QCheckBox("흑백출력", printBox);
    blackck->setObjectName("blackck");
    // Black-and-white printing starts checked.
    blackck->setChecked(true);
    auto* fullPage = new QPushButton("전체화면 낱장 출력", printBox);
    fullPage->setObjectName("suiButton4");
    fullPage->setToolTip("전체화면 낱장 출력");
    connect(fullPage, &QPushButton::clicked, this, guard([this] { PrintFullPage(); }));
    // The buttons above their options, so that the side column stays narrow enough for the
    // viewer beside it on a laptop's screen.
    auto* printGrid = new QGridLayout(printBox);
    printGrid->addWidget(print, 0, 0);
    printGrid->addWidget(fullPage, 0, 1, 1, 2);
    int place = 0;
    // The viewer's CheckBox1 may be null; only the options present are placed, so place counts
    // added ones and leaves no gap in row 1.
    for (QCheckBox* option : {m_viewer->CheckBox1, oneck, blackck})
        if (option)
            printGrid->addWidget(option, 1, place++);

    // Capture and export outputs.
    ViewFormOutput::Config outputs = outputConfig();
    // Read when an output runs, so the outputs take the stored file of whichever row is selected
    // at that moment (empty when none).
    outputs.storedFile = [this] { return storedFile(ygrid->selectedRow()); };
    m_output = new ViewFormOutput(this, m_viewer, outputs);
    auto* outputBox = new QGroupBox("화면", this);
    auto* outputGrid = new QGridLayout(outputBox);
    const QList<QToolButton*> buttons = m_output->buttons();
    // Two buttons per row: the fourth button (index 3) goes to row 1, column 1.
    for (int i = 0; i < buttons.size(); ++i)
        outputGrid->addWidget(buttons[i], i / 2, i % 2);

    buildMenu();

    auto* enter = new EnterOrder(this);
    m_lotSearch->addEnterOrder(enter);

    auto* closeButton = FormKit::closeButton("suiButton1", this);

    auto* right = new QWidget(this);
    auto* column = new QVBoxLayout(right);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_lotSearch->panel());
    column->addWidget(m_found, 1);
    column->addWidget(printBox);
    column->addWidget(outputBox);
    column->addWidget(closeButton, 0, Qt::AlignRight);

    auto* split = new QSplitter(this);
    split->addWidget(m_viewer);
    split->addWidget(right);
    // The viewer takes the width the splitter gains; the side column keeps its own.
    split->setStretchFactor(0, 1);
    (new QVBoxLayout(this))->addWidget(split);
}

void Tcard_view::buildMenu()
{
    // Without a pop-up menu in the viewer, no menu items are added.
    QMenu* menu = m_viewer->PopupMenu;
    if (!menu)
        return;
    addReopenItem(m_viewer, this, [this] { N7Click(); }, ReopenPlace::First);
    menu->addSeparator();
    // Adds a named pop-up item whose handler runs under guard.
    const auto item = [this, menu](const char* name, const QString& text, void (Tcard_view::*handler)()) {
        auto* a = menu->addAction(text);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, guard([this, handler] { (this->*handler)(); }));
    };
    item("N11", "인쇄 미리보기", &Tcard_view::PreviewCertifiedCopy);
    item("N13", "양쪽분할출력", &Tcard_view::PrintBothHalves);
    item("N14", "우측분할출력", &Tcard_view::PrintRightHalf);
    menu->addAction(m_printAction);
}

void Tcard_view::firstShow()
{
    // The output buttons are hidden and focus goes to the township picker once, on first show.
    m_output->HideOutputButtons();
    guarded([this] {
        m_lotSearch->region()->townshipSelect();
        m_lotSearch->region()->township()->setFocus();
    });
}

// --- Search and view ----------------------------------------------------------------------

void Tcard_view::ResetSearchView()
{
    // Clears the viewer's tool, the search flag, the image and the list, so no page of an earlier
    // lot stays open.
    m_viewer->CancelTool();
    m_searched = false;
    m_viewer->ClearImage();
    m_found->clear();
}

void Tcard_view::SearchCardPages()
{
    // A refused entry returns before the reset, so the previous list and image stay as they were.
    if (!m_lotSearch->acceptSearch())
        return;
    ResetSearchView();
    m_searched = true;
    // The second argument tells whether a name prefix was typed.
    m_found->show(m_lotSearch->findPages(), !m_lotSearch->name()->text().isEmpty());
    // Found pages: the list takes the keys, so that Enter opens the page as a double click does.
    if (!ygrid->focusFoundRows() && m_viewer->ScaleCombo)
        m_viewer->ScaleCombo->setFocus();
}

void Tcard_view::OpenCardPage(int row)
{
    // Opens only after a search, for a row in the list whose first classification is not empty;
    // any other row leaves the viewer as it is.
    if (!m_searched || !m_found->contains(row) || m_found->at(row).shown.gubun1.isEmpty())
        return;
    m_viewer->ShowFile(storedFile(row));
}

void Tcard_view::N7Click()
{
    // Reopens the page: with nothing shown, nothing happens; with no data or no selection the
    // image is cleared; otherwise the selected row's file is shown again.
    if (m_viewer->isEmpty())
        return;
    if (!ygrid->hasData() || ygrid->selectedRow() < 0)
        m_viewer->ClearImage();
    else
        OpenCardPage(ygrid->selectedRow());
    if (m_viewer->ScaleCombo)
        m_viewer->ScaleCombo->setFocus();
}

QString Tcard_view::storedFile(int row) const
{
    // A row outside the list gives an empty path.
    if (!m_found->contains(row))
        return {};
    const CardPages::Row& page = m_found->at(row).page;
    return ArchivePath::fileIn(m_archiveRoot, page.path, page.name);
}

PrintPicture Tcard_view::storedPicture(int row) const
{
    // The same prnQrt setting is given to the layout as pictureDpi in fillFooter.
    return PrintPicture::load(storedFile(row), RunSettings(this).settings.prnQrt());
}

QList<CardView::Listed> Tcard_view::listed() const
{
    QList<CardView::Listed> out;
    // Keeps list order, so an index here is the same row in the grid, as otherSide and bundle
    // need.
    for (const FoundPage& f : m_found->rows())
        out << f.shown;
    return out;
}

// --- Certified copies ---------------------------------------------------------------------

void Tcard_view::fillFooter(PrintLayout& layout, int row) const
{
    RunSettings s(this);
    // The footer takes the row's first classification (empty for a row outside the list), and the
    // staff name is looked up through the login by the lambda.
    CertifiedCopyFooter(layout, m_found->contains(row) ? m_found->at(row).shown.gubun1 : QString(), FooterSettings::read(s.settings),
                        [this] { return staffOfLogin(module(), ChildWindow::loginIdOf(this)); });
    layout.colorOption = s.settings.color() ? PrintLayout::kColour : PrintLayout::kMonochrome;
    layout.pictureDpi = s.settings.prnQrt();
    // For example printTitle(row, "등본") gives "토지대장 등본" followed by the page's title.
    layout.jobTitle = printTitle(row, "등본");
}

QString Tcard_view::printTitle(int row, const QString& print) const
{
    const QString kind = "토지대장 " + print;
    // A row outside the list gives only the kind, e.g. printTitle(-1, "출력") is "토지대장 출력".
    return m_found->contains(row) ? kind + ' ' + CardPages::pageTitle(module(), m_found->at(row).page) : kind;
}

void Tcard_view::certifiedCopy(int row, bool modified, bool black, bool preview)
{
    // No selection (row -1) prints nothing.
    if (row < 0)
        return;
    // The edited page is taken from the viewer; otherwise the row's own file is loaded.
    PrintPicture page = modified ? PrintPicture::of(m_viewer->currentPage()) : storedPicture(row);
    // A black print is converted and saved as a scratch bitmap, and so is an edited colour page;
    // an unedited colour page is printed from its loaded file without saving.
    if (black) {
        page.image = CardView::monochrome(page.image);
        ScratchImage::saveBitmap(page.image, m_viewer->appDir());
    } else if (modified) {
        ScratchImage::saveBitmap(page.image, m_viewer->appDir());
    }
    // Orientation and fit follow the page printed, which for the other pages of a pair or
    // bundle is not the one in the viewer.
    PrintLayout layout(PrintLayout::forImage(page.ownSize, true));
    fillFooter(layout, row);
    layout.setPicture(page.image, page.ownSize);
    // The image box is fitted to the page's own size inside the layout's box.
    layout.setImageBox(PageFit(page.ownSize, layout.imageBox()));
    if (preview)
        PrintOutput::current().preview(layout, this);
    else
        PrintOutput::current().print(layout);
}

void Tcard_view::PrintCertifiedCopy()
{
    certifiedCopy(ygrid->selectedRow(), m_viewer->modifiedOutput(), blackck->isChecked(), false);
}

void Tcard_view::PrintCardPages()
{
    const int selected = ygrid->selectedRow();
    // Nothing happens when the viewer is empty or no row is selected.
    if (m_viewer->isEmpty() || selected < 0)
        return;
    // "낱장 출력" prints the selected page alone, without its other side or bundle.
    if (oneck->isChecked()) {
        PrintCertifiedCopy();
        return;
    }
    // The other pages of a pair or bundle are printed by their rows, not by selecting them: the
    // selection stays on the page the viewer shows, so an export after the print takes that page.
    if (m_found->at(selected).shown.gubun3 != CardView::kRoster) {
        PrintCertifiedCopy();
        const int other = CardView::otherSide(listed(), selected);
        if (other < 0)
            return;
        // CheckBox1 is unchecked before the other side prints, and modifiedOutput is read again
        // for that page.
        if (m_viewer->CheckBox1)
            m_viewer->CheckBox1->setChecked(false);
        certifiedCopy(other, m_viewer->modifiedOutput(), blackck->isChecked(), false);
        return;
    }
    // For a roster page the bundle is asked for; "no" prints the selected page alone.
    if (!Dialogs::current().question("선택한 공유지연명부를 한 묶음 출력하겠습니까?", "확인")) {
        PrintCertifiedCopy();
        return;
    }
    // The edited page in the viewer stands for the selected page only; every other page of the
    // bundle prints from its own file.
    const bool modified = m_viewer->modifiedOutput();
    for (int row : CardView::bundle(listed(), selected))
        certifiedCopy(row, modified && row == selected, blackck->isChecked(), false);
}

void Tcard_view::PreviewCertifiedCopy()
{
    if (m_viewer->isEmpty())
        return;
    certifiedCopy(ygrid->selectedRow(), m_viewer->modifiedOutput(), false, true);
}

void Tcard_view::PrintHalfCertifiedCopy(const QImage& half)
{
    ScratchImage::saveBitmap(half, m_viewer->appDir());
    // Halves print on the Tprint_lh layout with the footer of the selected row.
    PrintLayout layout(PrintLayout::Kind::Tprint_lh);
    fillFooter(layout, ygrid->selectedRow());
    layout.setPicture(half);
    const QSize viewed = m_viewer->page().size();
    // The box is fitted to half the viewed page's width: a 2000 by 1400 page gives a 1000 by 1400
    // box.
    layout.setImageBox(PageFit(QSize(viewed.width() / 2, viewed.height()), layout.imageBox()));
    PrintOutput::current().print(layout);
}

void Tcard_view::PrintBothHalves()
{
    if (m_viewer->isEmpty())
        return;
    const QImage page = m_viewer->currentPage();
    // Left half then right half, as two print jobs.
    PrintHalfCertifiedCopy(CardView::leftHalf(page));
    PrintHalfCertifiedCopy(CardView::rightHalf(page));
}

void Tcard_view::PrintRightHalf()
{
    if (m_viewer->isEmpty())
        return;
    PrintHalfCertifiedCopy(CardView::rightHalf(m_viewer->currentPage()));
}

void Tcard_view::PrintFullPage()
{
    if (m_viewer->isEmpty())
        return;
    RunSettings s(this);
    const bool modified = m_viewer->modifiedOutput();
    PrintPicture page;
    // With an edit or black-and-white checked, the viewer's page is printed and saved as a scratch
    // bitmap; otherwise the selected row's stored file is needed, and with no selection nothing
    // prints.
    if (modified || blackck->isChecked()) {
        page = PrintPicture::of(m_viewer->currentPage());
        if (blackck->isChecked())
            page.image = CardView::monochrome(page.image);
        ScratchImage::saveBitmap(page.image, m_viewer->appDir());
    } else {
        const int row = ygrid->selectedRow();
        if (row < 0)
            return;
        page = storedPicture(row);
    }
    PrintLayout layout(PrintLayout::forImage(page.ownSize, false));
    layout.setPicture(page.image, page.ownSize);
    layout.setImageBox(PageFit(page.ownSize, layout.imageBox()));
    // No footer is filled here; the title and the layout go to printAsSet with the settings.
    layout.jobTitle = printTitle(ygrid->selectedRow(), "출력");
    printAsSet(layout, s.settings);
}
