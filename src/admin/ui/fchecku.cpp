/*
 * Builds the file-analysis window: a chooser listing the FileStatistics layouts, a search button,
 * a progress bar and a result grid with export and close. A search first reshapes the grid from
 * the chosen layout (headings, column widths, total width). It then calls FileStatistics::run with
 * a callback that moves the bar, and finally shows the returned rows.
 */
#include "admin/ui/fchecku.h"

#include "admin/filestatistics.h"
#include "admin/ui/reportgrid.h"
#include "shell/tmodule.h"
#include "shell/ui/codegrid.h"
#include "shell/ui/formkit.h"
#include "shell/ui/guard.h"
#include "shell/ui/listchooser.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

Tfcheck::Tfcheck(const WindowContext& context) : ChildWindow(context, "fcheck", "파일 분석")
{
    auto* conditions = new QGroupBox("전산화 현황 분석", this);
    gubun = new ListChooser("gubun", conditions);
    QStringList items;
    // The chooser lists the layouts in the order of layouts(), so a chooser index is also the
    // index given to layouts().at() and to run.
    for (const FileStatistics::Layout& l : FileStatistics::layouts())
        items << l.item;
    gubun->fill(items);
    auto* label = FormKit::captionFor("산출 조건 :", gubun);
    auto* search = new QPushButton("검색", conditions);
    search->setObjectName("suiButton18");
    connect(search, &QPushButton::clicked, this, guard([this] { suiButton18Click(); }));
    suiProgressBar = percentBar("suiProgressBar", conditions);
    auto* conditionRow = new QHBoxLayout(conditions);
    conditionRow->addWidget(label);
    conditionRow->addWidget(gubun, 1);
    conditionRow->addWidget(search);
    conditionRow->addWidget(suiProgressBar);

    auto* resultPanel = new QGroupBox("분석된 파일 갯수", this);
    ygrid = new CodeGrid("ygrid", "분석된 파일 갯수", {"구분", "갯수"}, resultPanel);
    // Interactive sections with no stretched last section keep the per-column widths that a search
    // sets from the layout.
    ygrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    ygrid->horizontalHeader()->setStretchLastSection(false);
    auto* resultColumn = new QVBoxLayout(resultPanel);
    resultColumn->addWidget(ygrid, 1, Qt::AlignLeft);


    auto* layout = new QVBoxLayout(this);
    layout->addWidget(conditions);
    layout->addWidget(resultPanel, 1);
    layout->addLayout(exportAndCloseStrip(this, ygrid));
    resize(680, 600);
}

void Tfcheck::suiButton18Click()
{
    const int report = gubun->currentIndex();
    // currentIndex is -1 when nothing is chosen, and then no report runs.
    if (report < 0)
        return;
    const FileStatistics::Layout& layout = FileStatistics::layouts().at(report);
    suiProgressBar->setValue(0);
    // The old rows are cleared before the columns change, so the previous report never shows under
    // the new headings while the new one runs.
    showReportRows(ygrid, {});
    ygrid->setColumnCount(int(layout.columns.size()));
    QStringList headings;
    for (const FileStatistics::Column& c : layout.columns)
        headings << c.heading;
    ygrid->setHorizontalHeaderLabels(headings);
    for (int c = 0; c < layout.columns.size(); ++c)
        ygrid->setColumnWidth(c, layout.columns[c].width);
    // The grid sits left-aligned in its panel, so a fixed width makes it exactly as wide as the
    // layout asks instead of filling the panel.
    ygrid->setFixedWidth(layout.gridWidth);

    const QList<ReportRow> rows = FileStatistics::run(module(), report,
                                                      [this](int percent) { suiProgressBar->setValue(percent); });
    // Only layouts with paintedRows get the light row colour; the others pass an invalid QColor.
    showReportRows(ygrid, rows, layout.paintedRows ? CodeGrid::lightRow() : QColor());
    // The bar is set to 100 at the end, whatever the last percent the callback reported.
    suiProgressBar->setValue(100);
}
