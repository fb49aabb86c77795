#include "resolutions_plans/ui/view/volumesummarybox.h"

#include "resolutions_plans/viewedvolume.h"

#include <QBoxLayout>
#include <QScrollBar>

namespace {

const QString kSummaryDesign = "면적:\n필지:\n소유자:\n비고:";

} // namespace

void VolumeSummaryBox::place(const ViewedVolume& volume, QBoxLayout* column, QWidget* parent)
{
    if (volume.kind().planned)
        column->addWidget(new VolumeSummaryBox(volume, parent));
}

VolumeSummaryBox::VolumeSummaryBox(const ViewedVolume& volume, QWidget* parent) : QPlainTextEdit(kSummaryDesign, parent)
{
    setObjectName("memo1");
    setReadOnly(true);
    // The design's four lines, without a scroll bar, and no more: the page list takes the rest of
    // the column.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFixedHeight(4 * fontMetrics().lineSpacing() + 2 * frameWidth() + 2 * int(document()->documentMargin()) + 2);
    connect(&volume, &ViewedVolume::opened, this, [this, &volume] { setPlainText(volume.summary().join('\n')); });
}

void VolumeSummaryBox::clear()
{
    setPlainText(kSummaryDesign);
}
