/*
 * Creates the marker buttons and boxes for its owner and tracks whether a marker is pending. The
 * marker painter writes the marker's centre into vx and vy, burnIn reads that centre back, and a
 * cancelled viewer tool runs end.
 */
#include "drawings/ui/lotmarkertool.h"

#include "drawings/lotmarkers.h"
#include "shell/ui/formkit.h"
#include "viewer/ui/imageviewerpane.h"

#include <QLineEdit>
#include <QPushButton>

LotMarkerTool::LotMarkerTool(ImageViewerPane* viewer, const Names& names, QWidget* parent)
    : QObject(parent), m_viewer(viewer)
{
    m_start = FormKit::button(names.start, "마커", parent);
    m_apply = FormKit::button(names.apply, "적용", parent);
    vx = FormKit::shownText("vx", "마커 X", parent);
    vy = FormKit::shownText("vy", "마커 Y", parent);
    // The tool itself is the connection's context, so the link is dropped when the tool is
    // destroyed.
    connect(m_viewer, &ImageViewerPane::toolCancelled, this, [this] { end(); });
}

bool LotMarkerTool::isPlaced() const
{
    // Being pending is not enough on its own: the boxes stay empty until the painter first reports
    // a position.
    return m_pending && !vx->text().isEmpty() && !vy->text().isEmpty();
}

void LotMarkerTool::start(const QString& label)
{
    m_viewer->PanMode = 0;
    m_pending = true;
    PositionedLayer* layer = m_viewer->CreateCenteredLayer();
    // The marker's location is derived from the centre of the freshly centred layer.
    layer->setLocation(LotMarkers::markerLocation(layer->location().center()));
    // Each time the painter reports the marker's position, it overwrites both boxes.
    layer->setPainter(LotMarkers::pendingLotMarkerPainter([label] { return label; }, [this](int x, int y) {
        vx->setText(QString::number(x));
        vy->setText(QString::number(y));
    }));
    m_viewer->SelectLayer(layer);
}

QPoint LotMarkerTool::burnIn()
{
    m_pending = false;
    m_viewer->FlattenLayers();   // leaves the marker's image-pixel centre in the boxes
    return QPoint(vx->text().toInt(), vy->text().toInt());
}

void LotMarkerTool::end()
{
    // Ending clears the pending flag and both boxes, whether or not burnIn ran before.
    m_pending = false;
    vx->clear();
    vy->clear();
}
