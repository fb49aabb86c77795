/*
 * Prints from the page m_volume has chosen, by one of two paths picked by the kind's
 * printsCertifiedCopies. For kinds without it, F9 and "출력" go to the drawing print. For kinds with
 * it, a certified copy is printed of the chosen page, or of each page in the range typed into pn1
 * and pn2. The range widgets exist only for certified-copy kinds, so clear and showWholeRange
 * return early when they are null. The range is reset to the whole volume on each opened signal.
 * After a print, a blank fee is set to zero when the print log is on.
 */
#include "resolutions_plans/ui/view/volumeprintpanel.h"

#include "lots/ui/lotsearchfields.h"
#include "resolutions_plans/viewedvolume.h"
#include "resolutions_plans/volumekind.h"
#include "shell/certifiedfooter.h"
#include "shell/dialogs.h"
#include "shell/printlayout.h"
#include "shell/ui/enterorder.h"
#include "shell/ui/guard.h"
#include "shell/ui/printoutput.h"
#include "shell/ui/runsettings.h"
#include "viewer/drawingprint.h"
#include "viewer/printpicture.h"
#include "viewer/scratchimage.h"
#include "viewer/ui/drawingprintui.h"
#include "viewer/ui/imageviewerpane.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace VolumeView;

VolumePrintPanel::VolumePrintPanel(Tmodule& module, const ViewedVolume& volume, ImageViewerPane* viewer,
                                   QWidget* parent)
    : QGroupBox("출력", parent), m_module(module), m_volume(volume), m_viewer(viewer)
{
    m_printAction = new QAction("출력", this);
    m_printAction->setObjectName("printAction");
    m_printAction->setToolTip("프린터 출력");
    m_printAction->setShortcut(Qt::Key_F9);
    // The action runs through guard, like the window's other handlers.
    connect(m_printAction, &QAction::triggered, this, guard([this] { PrintVolumePages(); }));
    // F9 prints wherever the focus is in the window.
    m_printAction->setShortcutContext(Qt::WindowShortcut);
    addAction(m_printAction);
    auto* print = new QToolButton(this);
    print->setObjectName("suiButton13");
    print->setToolButtonStyle(Qt::ToolButtonTextOnly);
    print->setDefaultAction(m_printAction);
    auto* row = new QHBoxLayout(this);
    row->addWidget(print);
    // The viewer's checkbox, when it has one, sits in this row. While it is checked, a certified
    // copy of the shown page prints the viewer's current page instead of the stored file.
    if (m_viewer->CheckBox1)
        row->addWidget(m_viewer->CheckBox1);
    if (m_volume.kind().printsCertifiedCopies) {
        psel = new QCheckBox("범위 :", this);
        psel->setObjectName("psel");
        psel->setToolTip("인쇄 범위 설정");
        pn1 = wholeNumberEdit("pn1", "범위", this);
        pn2 = wholeNumberEdit("pn2", "범위", this);
        // Four digits each: the panel stays narrow enough for the viewer beside it.
        for (QLineEdit* page : {pn1, pn2})
            page->setMaximumWidth(page->fontMetrics().horizontalAdvance("00000") + 16);
        row->addWidget(psel);
        row->addWidget(pn1);
        row->addWidget(new QLabel("-", this));
        row->addWidget(pn2);
        auto* enter = new EnterOrder(this);
        // Enter moves from the range start to its end, then to the print button.
        enter->add({pn1, pn2, print});
    }
    coms = new QComboBox(this);
    coms->setObjectName("coms");
    coms->setEditable(true);
    // The fee is editable text but starts disabled, at 500.
    coms->addItems({"500", "300", "0"});
    coms->setCurrentText("500");
    coms->setEnabled(false);
    row->addWidget(new QLabel("수수료 :", this));
    row->addWidget(coms);
    row->addWidget(new QLabel("원", this));
    row->addStretch(1);
    connect(&volume, &ViewedVolume::opened, this, &VolumePrintPanel::showWholeRange);
    connect(&volume, &ViewedVolume::closed, this, &VolumePrintPanel::clear);
    if (volume.isOpen())
        showWholeRange();
}

void VolumePrintPanel::clear()
{
    // Kinds without ranges return here, before the viewer's checkbox is touched.
    if (!psel)
        return;
    psel->setChecked(false);
    if (m_viewer->CheckBox1)
        m_viewer->CheckBox1->setChecked(false);
}

void VolumePrintPanel::showWholeRange()
{
    if (!pn1)
        return;
    pn1->setText("1");
    pn2->setText(QString::number(m_volume.pageCount()));
}

void VolumePrintPanel::fillBlankFeeWithZero()
{
    // Only when the print log is on is a blank or all-space fee replaced.
    if (RunSettings(this).settings.prnLog() && coms->currentText().trimmed().isEmpty())
        coms->setCurrentText("0");
}

void VolumePrintPanel::PrintVolumePages()
{
    // The chosen row may have no page; shown records whether it does.
    const int selected = m_volume.chosenRow();
    const bool shown = m_volume.hasPage(selected);
    if (!m_volume.kind().printsCertifiedCopies) {
        // The drawing print gets the chosen page's file and kind text, or empty strings when no
        // page is chosen, and whether the volume has pages at all.
        PrintDrawingClick(m_viewer,
                          {shown ? m_volume.storedFile(selected) : QString(), m_volume.pageCount() > 0, std::nullopt,
                           shown ? kindShown(m_volume.kind(), m_volume.pages().at(selected)) : QString(), false},
                          printTitle(selected, "출력"));
        fillBlankFeeWithZero();
        return;
    }
    // With an empty viewer nothing is printed and the fee is left as it is.
    if (m_viewer->isEmpty())
        return;
    if (psel->isChecked()) {
        const int from = pn1->text().toInt();
        const int to = pn2->text().toInt();
        // A refused range shows its message and focuses the field the check names, with its text
        // selected if the check asks for that.
        if (const CheckResult r = checkRange(from, to, m_volume.pageCount())) {
            Dialogs::current().message(r->message);
            EnterOrder::focusField(findChild<QWidget*>(r->field), r->selectText);
            return;
        }
        // Each b is a page number counted from 1, so b - 1 is its row. Progress uses integer
        // division by the range's end; for a range ending at 8, page 3 emits 37, and the last page
        // always emits 100.
        for (int b : rangePages(from, to, m_volume.pageCount())) {
            PrintPageCertifiedCopy(b - 1);
            emit progressed(b * 100 / to);
        }
    } else if (shown) {
        // Without a range, only a chosen row that has a page is printed.
        PrintPageCertifiedCopy(selected);
    }
    fillBlankFeeWithZero();
}

QString VolumePrintPanel::printTitle(int row, const QString& print) const
{
    // For example, the kind's noun, the print's name, the volume's list texts and "5쪽" for row 4,
    // joined with spaces; the page part is left out when the row has no page.
    QStringList parts{m_volume.kind().noun, print};
    parts << m_volume.kind().listTexts(m_volume.found().volume);
    if (m_volume.hasPage(row))
        parts << QString("%1쪽").arg(row + 1);
    return parts.join(' ');
}

void VolumePrintPanel::PrintPageCertifiedCopy(int row)
{
    RunSettings s(this);
    // The edited page in the viewer stands for the page shown only; every other page of a range
    // prints from its own file, laid out by its own size.
    const bool shown = row == m_volume.chosenRow();
    // Kinds that open whole stretch according to the pSize setting; all other kinds always
    // stretch.
    const bool stretch = opensWhole(m_volume.pages().at(row).kindName) ? s.settings.pSize() : true;
    PrintPicture picture;
    // Only the shown page can use the viewer's edited page. That page is also saved as a bitmap
    // into the viewer's application directory.
    if (shown && m_viewer->CheckBox1 && m_viewer->CheckBox1->isChecked()) {
        picture = PrintPicture::of(m_viewer->currentPage());
        ScratchImage::saveBitmap(picture.image, m_viewer->appDir());
    } else {
        picture = PrintPicture::load(m_volume.storedFile(row), s.settings.prnQrt(), stretch);
    }
    // The layout follows the viewer's page size for the shown page, and the loaded picture's own
    // size for any other page.
    const QSize size = shown ? m_viewer->page().size() : picture.ownSize;
    PrintLayout layout(PrintLayout::forImage(size, true));
    // The footer looks up the staff member for this window's login id through a callback.
    CertifiedCopyFooter(layout, QString(), FooterSettings::read(s.settings),
                        [this] { return staffOfLogin(m_module, ChildWindow::loginIdOf(this)); });
    layout.setPicture(picture.image, picture.ownSize);
    layout.setImageBox(PageFit(size, layout.imageBox()));
    layout.stretch = stretch;
    layout.jobTitle = printTitle(row, "등본");
    printAsSet(layout, s.settings);
}
