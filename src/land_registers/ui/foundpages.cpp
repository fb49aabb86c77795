/*
 * Lays out the lot-search results box: one CodeGrid wrapped in GridRows, which keeps the found
 * pages beside their row texts. show() refills the grid and re-captions the box with the count.
 */
#include "land_registers/ui/foundpages.h"

#include "shell/ui/codegrid.h"

#include <QVBoxLayout>

QStringList foundPageTexts(const FoundPage& f)
{
    return {f.shown.gubun1, f.shown.gubun2, f.shown.gubun3, f.shown.side, f.shown.name, f.page.path + f.page.name};
}

FoundPagesPanel::FoundPagesPanel(const QString& caption, const QStringList& headings,
                                 GridRows<FoundPage>::Texts texts, QWidget* parent)
    : QGroupBox(caption, parent), m_rows(new CodeGrid("ygrid", caption, headings, this), std::move(texts))
{
    m_rows.setColour(CodeGrid::lighterRow());
    (new QVBoxLayout(this))->addWidget(grid());
}

void FoundPagesPanel::show(const QList<FoundPage>& found, bool byName)
{
    constexpr int kNameColumn = 4;
    // A search that is not by name hides the column again, so the name column of an earlier name
    // search does not linger.
    grid()->setColumnHidden(kNameColumn, !byName);
    if (byName)
        grid()->setColumnWidth(kNameColumn, 200);
    m_rows.show(found);
    setTitle(QString("검색된 토지대장 (%1건)").arg(m_rows.size()));
    if (!m_rows.isEmpty())
        grid()->selectRow(0);
}
