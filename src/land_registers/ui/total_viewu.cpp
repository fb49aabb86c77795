/*
 * Builds the integrated lot-search window: the viewer on the left and, on the right, the lot
 * fields, the hit list, the print controls and the capture buttons. SearchAllKinds checks the
 * typed lot, fills m_hits from TotalSearch::search and records the lot title that print jobs are
 * named by. OpenSearchHit loads a hit's stored file into the viewer. PrintSearchHit sends the
 * selected hit to a certified-copy print for land-register pages or to a plain print for the other
 * kinds. m_searched is set only by a search that passed its check and is cleared by
 * ResetSearchView; it gates opening a hit.
 */
#include "land_registers/ui/total_viewu.h"

#include "land_registers/cardentry.h"
#include "lots/lotnumbers.h"
#include "lots/ui/lotnumberkeys.h"
#include "lots/ui/lotsearchfields.h"
#include "lots/ui/regionpicker.h"
#include "platform/inifile.h"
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
#include "shell/ui/listchooser.h"
#include "shell/ui/printoutput.h"
#include "shell/ui/refuseentry.h"
#include "viewer/printpicture.h"
#include "viewer/scratchimage.h"
#include "viewer/ui/imageviewerpane.h"
#include "viewer/ui/viewformoutput.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Path and Name are hit-list columns 3 and 4; they are kept hidden but still carried in each row.
enum Column { Path = 3, Name };

// The caption also serves as the tool tip and the accessible name.
QToolButton* textButton(const QString& name, const QString& caption, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setText(caption);
    b->setToolTip(caption);
    b->setAccessibleName(caption);
    return b;
}

ViewFormOutput::Config outputConfig()
{
    using Op = ViewFormOutput::Op;
    ViewFormOutput::Config c;
    // Only these three outputs get operations; buildWindow places them among the two inert
    // buttons.
    c.buttons = {{Op::CaptureSave, "suiButton10"}, {Op::SaveImageAs, "suiButton6"}, {Op::ChangePrinter, "suiButton15"}};
    return c;
}

} // namespace

Ttotal_view::Ttotal_view(const WindowContext& context) : ChildWindow(context, "total_view", "지번 통합 검색")
{
    buildWindow();
    ygrid->setColumnHidden(Path, true);
    ygrid->setColumnHidden(Name, true);
    // Applies the viewer's configured scale to the zoom list before any file is shown.
    m_viewer->SelectZoomItem(m_viewer->viewerScale());
    // Starts with empty lot fields and an empty hit list, so m_searched is false until a search
    // passes its check.
    ClearSearchFields();
    // The township list is filled once here; firstShow selects a township and gives it the focus.
    guarded([this] { m_region->fillTownships(); });

    addFunctionKey(Qt::Key_F1, [this] { LotNumberKeys::countUp(xjuso3); });
    addFunctionKey(Qt::Key_F2, [this] { LotNumberKeys::countUp(xjuso4); });
    addFunctionKey(Qt::Key_F3, [this] { xjuso4->clear(); });
    addFunctionKey(Qt::Key_F5, [this] { m_output->SaveImageAs(); });
    // F6 is taken with no action.
    addFunctionKey(Qt::Key_F6, [] {});
    // key is captured by value, so each handler passes its own key to the viewer.
    for (int key : {Qt::Key_F7, Qt::Key_F8})
        addFunctionKey(key, [this, key] { m_viewer->HandleFunctionKey(key); });
}

QGroupBox* Ttotal_view::buildSearchPanel()
{
    // The lot arrows of the other views stand here too, hidden.
    LotSearchConfig config;
    config.caption = "지번 검색";
    config.sanName = "san";
    config.upHint.clear();
    config.downHint.clear();
    config.steps = false;
    m_lot = new LotSearchFields(module(), this, this, config);
    // Any arrow press ends in StepToHigherLot, which only shows that stepping is not available in
    // this window.
    connect(m_lot, &LotSearchFields::arrowPressed, this, guard([this] { StepToHigherLot(); }));
    // The cast relies on widget() being a QGroupBox.
    auto* panel = static_cast<QGroupBox*>(m_lot->widget());
    m_region = m_lot->region();
    san = m_lot->san();
    xjuso3 = m_lot->main();
    xjuso4 = m_lot->sub();
    m_searchButton = new QPushButton("검색", panel);
    m_searchButton->setObjectName("suiButton18");
    connect(m_searchButton, &QPushButton::clicked, this, guard([this] { SearchAllKinds(); }));
    m_lot->addToLotRow(m_searchButton);

    auto* enter = new EnterOrder(this);
    // Enter moves from the main number to the sub-number and then to the search button.
    enter->add({xjuso3, xjuso4, m_searchButton});
    return panel;
}

void Ttotal_view::buildWindow()
{
    resize(1280, 900);
    ViewerHostConfig config = viewerBehaviour();
    config.markerFile = RunSettings(this).settings.marker();
    m_viewer = new ImageViewerPane(config, this);
    // A reload from the viewer reopens whichever row is selected at that moment.
    connect(m_viewer, &ImageViewerPane::reloadRequested, this,
            [this] { guarded([this] { OpenSearchHit(ygrid->selectedRow()); }); });

    QGroupBox* searchPanel = buildSearchPanel();

    auto* resultPanel = new QGroupBox("검색된 서류 및 도면", this);
    ygrid = new CodeGrid("ygrid", "검색된 서류 및 도면", {"종류", "구분", "면", "path", "name"}, resultPanel);
    // The row texts follow the grid's heading order: kind, description, side, path, name.
    m_hits.emplace(ygrid, [](const TotalSearch::Hit& h) { return QStringList{h.kind, h.description, h.side, h.path, h.name}; });
    m_hits->setColour(CodeGrid::lighterRow());
    // Opening a row loads that row's hit; OpenSearchHit ignores rows before a search.
    connect(ygrid, &CodeGrid::rowOpened, this, [this](int r) { guarded([&] { OpenSearchHit(r); }); });
    (new QVBoxLayout(resultPanel))->addWidget(ygrid);

    // The print controls live on the viewer's "출력" panel, beside "수정 출력".
    QGroupBox* printPanel = m_viewer->prnpan ? m_viewer->prnpan : new QGroupBox("출력", this);
    // A panel without a box layout gets a new horizontal one.
    auto* printRow = qobject_cast<QBoxLayout*>(printPanel->layout());
    if (!printRow)
        printRow = new QHBoxLayout(printPanel);
    m_printAction = new QAction("출력", this);
    m_printAction->setObjectName("N12");
    m_printAction->setToolTip("프린터 출력");
    m_printAction->setShortcut(Qt::Key_F9);
    connect(m_printAction, &QAction::triggered, this, guard([this] { PrintSearchHit(); }));
    addAction(m_printAction);
    auto* print = new QToolButton(printPanel);
    print->setObjectName("suiButton13");
    print->setToolButtonStyle(Qt::ToolButtonTextOnly);
    print->setDefaultAction(m_printAction);
    scprnck = new QCheckBox("□출력", printPanel);
    scprnck->setObjectName("scprnck");
    scprnck->setToolTip("화면비율에 맞게 출력");
    // The print button goes first in the row and the fit check box last, so any widgets the viewer
    // already put in its panel sit between them.
    printRow->insertWidget(0, print);
    printRow->addWidget(scprnck);

    // Capture and file outputs; the capture print and the capture to Word are buttons without
    // an operation in this window.
    m_output = new ViewFormOutput(this, m_viewer, outputConfig());
    auto* outputBox = new QGroupBox("화면", this);
    auto* outputGrid = new QGridLayout(outputBox);
    QList<QToolButton*> buttons = m_output->buttons();
    m_inertButtons = {textButton("suiButton11", "화면 캡쳐 출력", outputBox),
                      textButton("suiButton7", "화면 캡쳐 MicroSoft Word로 보내기", outputBox)};
    // Interleaved as: capture print, capture save, Word, save-as, change printer. This relies on
    // buttons() returning the three outputs in outputConfig's order.
    buttons = {m_inertButtons[0], buttons[0], m_inertButtons[1], buttons[1], buttons[2]};
    // Two per row: i = 0..4 gives the cells (0,0), (0,1), (1,0), (1,1), (2,0).
    for (int i = 0; i < buttons.size(); ++i)
        outputGrid->addWidget(buttons[i], i / 2, i % 2);

    auto* right = new QWidget(this);
    auto* column = new QVBoxLayout(right);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(searchPanel);
    // Stretch 1 gives the hit list the spare height.
    column->addWidget(resultPanel, 1);
    // The print panel is placed here only when it was created here; the viewer's own panel stays
    // where the viewer put it.
    if (printPanel != m_viewer->prnpan)
        column->addWidget(printPanel);
    column->addWidget(outputBox);

    auto* split = new QSplitter(this);
    split->addWidget(m_viewer);
    split->addWidget(right);
    // The viewer takes the spare width when the window grows.
    split->setStretchFactor(0, 1);
    (new QVBoxLayout(this))->addWidget(split);
}

void Ttotal_view::firstShow()
{
    m_output->HideOutputButtons();
    // The two inert buttons stay visible only for a login whose power permits view-form output.
    if (!ViewFormOutput::permitted(m_output->loginPower()))
        for (QToolButton* b : m_inertButtons)
            b->hide();
    guarded([this] {
        m_region->townshipSelect();
        m_region->township()->setFocus();
    });
}

// --- Search and view ----------------------------------------------------------------------

void Ttotal_view::ClearSearchFields()
{
    xjuso3->clear();
    xjuso4->clear();
    ResetSearchView();
}

void Ttotal_view::ResetSearchView()
{
    m_viewer->CancelTool();
    m_searched = false;
    m_viewer->ClearImage();
    m_hits->clear();
    if (m_viewer->CheckBox1)
        m_viewer->CheckBox1->setChecked(false);
}

void Ttotal_view::SearchAllKinds()
{
    // A sub-number typed as "0" is cleared before the check and the search, so it is read as none.
    if (xjuso4->text() == "0")
        xjuso4->clear();
    if (const CheckResult r =
            CardEntry::searchCheck(m_region->villageText(), xjuso3->text(), xjuso4->text(), "xjuso3", "xjuso4")) {
        refuseEntry(this, *r);
        return;
    }
    // The old view is reset only after the check passes.
    ResetSearchView();
    const TotalSearch::Lot lot{m_region->regionCode(), san->isChecked(), xjuso3->text(), xjuso4->text()};
    m_hits->show(TotalSearch::search(module(), lot));
    // The title is taken from the lot as searched, so later edits to the fields do not change the
    // print job names.
    m_searchedLot = LotNumbers::lotTitle(module(), lot.region, lot.forest, lot.main, lot.sub);
    // The last hit added is the current row, as the list was filled row by row.
    if (!m_hits->isEmpty())
        ygrid->selectRow(int(m_hits->size()) - 1);
    m_searched = true;
    // Found hits: the list takes the keys, so that Enter opens a hit as a double click does.
    if (!ygrid->focusFoundRows() && m_viewer->ScaleCombo)
        m_viewer->ScaleCombo->setFocus();
}

TotalSearch::Hit Ttotal_view::hitOf(int row) const
{
    // An out-of-range row, such as -1 for no selection, yields a default Hit; callers treat its
    // empty kind as no hit.
    return m_hits->contains(row) ? m_hits->at(row) : TotalSearch::Hit{};
}

void Ttotal_view::OpenSearchHit(int row)
{
    // A hit opens only after a completed search and only for a row that lists one.
    if (!m_searched || hitOf(row).kind.isEmpty())
        return;
    const QString file = TotalSearch::storedFile(RunSettings(this).settings, hitOf(row));
    QComboBox* zoom = m_viewer->ScaleCombo;
    // The zoom choice is saved before the load and restored after it; index -1 means there is no
    // current list item, only the edit text.
    const int item = zoom ? zoom->currentIndex() : -1;
    const QString typed = zoom ? zoom->currentText() : QString();
    m_viewer->ShowWaitPicture();
    m_viewer->LoadFile(file);
    if (m_viewer->bright)
        m_viewer->bright->setText("0");
    if (!zoom)
        return;
    // The hit is shown at the zoom the user last chose, also a typed one.
    if (item >= 0) {
        m_viewer->SelectZoomItem(item);
    } else {
        zoom->setEditText(typed);
        // A typed scale is put back as edit text and applied through the combo's change handler.
        m_viewer->ScaleComboChange();
    }
}

void Ttotal_view::StepToHigherLot()
{
    Dialogs::current().message("지번 통합 검색에서는 사용할 수 없습니다.");
}

void Ttotal_view::StepToLowerLot()
{
    Dialogs::current().message("지번 통합 검색에서는 사용할 수 없습니다.");
}

// --- Printing -----------------------------------------------------------------------------

void Ttotal_view::PrintSearchHit()
{
    const TotalSearch::Hit hit = hitOf(ygrid->selectedRow());
    // Nothing prints without a selected hit or while the viewer holds no image.
    if (hit.kind.isEmpty() || m_viewer->isEmpty())
        return;
    const QString file = TotalSearch::storedFile(RunSettings(this).settings, hit);
    // kCard hits are land-register pages and print as certified copies.
    if (hit.kind == TotalSearch::kCard)
        PrintLandRegisterHit(file);
    else
        PrintDocumentHit(file);
}

PrintPicture Ttotal_view::printedPicture(const QString& file, int dpi, bool stretched, int scalePercent) const
{
    // Without modified output, the stored file is read again at the print's dpi, stretch and
    // scale. With it, the viewer's current page prints as shown, and a copy is also saved as a
    // scratch bitmap in the app directory.
    if (!m_viewer->modifiedOutput())
        return PrintPicture::load(file, dpi, stretched, scalePercent);
    const QImage page = m_viewer->currentPage();
    ScratchImage::saveBitmap(page, m_viewer->appDir());
    return PrintPicture::of(page);
}

void Ttotal_view::PrintLandRegisterHit(const QString& file)
{
    RunSettings s(this);
    // Land-register pages always print stretched at 100 percent, at the configured print dpi.
    const PrintPicture page = printedPicture(file, s.settings.prnQrt(), true, 100);
    // Orientation and fit follow the page printed: the selected row need not be the page shown.
    PrintLayout layout(PrintLayout::forImage(page.ownSize, true));
    const QString loginId = ChildWindow::loginIdOf(this);
    // The footer reads 임야 or 토지 according to the selected hit's forest flag; the staff name comes
    // through a callback from the login id.
    CertifiedCopyFooter(layout, hitOf(ygrid->selectedRow()).forest ? "임야" : "토지", FooterSettings::read(s.settings),
                        [this, &loginId] { return staffOfLogin(module(), loginId); });
    layout.colorOption = s.settings.color() ? PrintLayout::kColour : PrintLayout::kMonochrome;
    layout.pictureDpi = s.settings.prnQrt();
    layout.setPicture(page.image, page.ownSize);
    // The image box is refitted to the picture's own size.
    layout.setImageBox(PageFit(page.ownSize, layout.imageBox()));
    layout.jobTitle = TotalSearch::kCard + " 등본 " + m_searchedLot;
    PrintOutput::current().print(layout);
}

void Ttotal_view::PrintDocumentHit(const QString& file)
{
    RunSettings s(this);
    const TotalSearch::Hit hit = hitOf(ygrid->selectedRow());
    int scale = 100;
    // With the fit box ticked, the scale comes from the zoom combo's text; a text that
    // printScalePercent cannot turn into a percent ends the print without a message.
    if (scprnck->isChecked()) {
        const std::optional<int> zoom =
            TotalSearch::printScalePercent(m_viewer->ScaleCombo ? m_viewer->ScaleCombo->currentText() : QString());
        if (!zoom)
            return;
        scale = *zoom;
    }
    // A drawing or its back side keeps its own size unless the paper-size option says otherwise.
    const bool stretch = !(hit.kind == TotalSearch::kCk && !hit.side.startsWith("첨부") && !s.settings.pSize());
    const PrintPicture page = printedPicture(file, s.settings.prnQrt(), stretch, scale);
    PrintLayout layout(PrintLayout::forImage(page.ownSize, false));
    layout.setPicture(page.image, page.ownSize);
    layout.setImageBox(PageFit(page.ownSize, layout.imageBox()));
    // scale stays 100 unless the fit box supplied a zoom percent.
    layout.scalePercent = scale;
    layout.colorOption = s.settings.color() ? PrintLayout::kColour : PrintLayout::kMonochrome;
    layout.pictureDpi = s.settings.prnQrt();
    layout.stretch = stretch;
    layout.jobTitle = hit.kind + " 출력 " + m_searchedLot;
    PrintOutput::current().print(layout);
}
