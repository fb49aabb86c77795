#pragma once
#include "land_registers/cardpages.h"
#include "land_registers/cardview.h"
#include "shell/ui/gridrows.h"
#include "shell/ui/panel.h"

#include <QGroupBox>
#include <QList>
#include <QStringList>

// A page found by the lot search, with what it is listed as. What a window opens, prints or
// changes is the page; the listed names only show it and decide the print pairing.
struct FoundPage {
    CardPages::Row page;
    CardView::Listed shown;
};
// The texts of a found page's row: 구분1, 구분2, 구분3, 면, 집합건물명, path + name.
QStringList foundPageTexts(const FoundPage& found);

// The box of a land-register window that lists the pages a lot search found (the grid "ygrid",
// captioned as the box until the first search). Row i of the grid is found page i.
class FoundPagesPanel : public QGroupBox, public Panel {
    Q_OBJECT
public:
    FoundPagesPanel(const QString& caption, const QStringList& headings, GridRows<FoundPage>::Texts texts,
                    QWidget* parent);

    CodeGrid* grid() const { return m_rows.grid(); }
    const QList<FoundPage>& rows() const { return m_rows.rows(); }
    bool contains(int row) const { return m_rows.contains(row); }
    const FoundPage& at(int row) const { return m_rows.at(row); }

    // Shows found pages: the name column (4) shown, 200 wide, only when they were found by a name
    // prefix; the box captioned "검색된 토지대장 (n건)"; the first row selected (as a click would).
    void show(const QList<FoundPage>& found, bool byName);

    QString caption() const override { return title(); }
    void clear() override { m_rows.clear(); }

private:
    GridRows<FoundPage> m_rows;
};
