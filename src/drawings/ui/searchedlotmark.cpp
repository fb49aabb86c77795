/*
 * Shows the marker checkbox only for a kind with marker panels. For any other kind, marked stays
 * null, so wanted answers false and restore and keep leave the settings untouched.
 */
#include "drawings/ui/searchedlotmark.h"

#include "drawings/drawingkind.h"
#include "shell/settings.h"

#include <QCheckBox>
#include <QHBoxLayout>

SearchedLotMark::SearchedLotMark(const DrawingDescription& kind, QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    if (!kind.has(DrawingPanel::Markers))
        return;
    marked = new QCheckBox(" 검색 지번 마커 표기", this);
    marked->setObjectName("marked");
    row->addWidget(marked);
}

bool SearchedLotMark::wanted() const
{
    // False whenever the box was never made, whatever the settings hold.
    return marked && marked->isChecked();
}

void SearchedLotMark::restore(const Settings& settings)
{
    if (marked)
        marked->setChecked(settings.ckMarked());
}

void SearchedLotMark::keep(Settings& settings) const
{
    if (marked)
        settings.setCkMarked(marked->isChecked());
}
