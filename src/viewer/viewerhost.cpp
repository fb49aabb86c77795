#include "viewer/viewerhost.h"

#include <initializer_list>

namespace {

using H = ViewerHost;

bool oneOf(H host, std::initializer_list<H> hosts)
{
    for (H h : hosts)
        if (h == host)
            return true;
    return false;
}

QList<ViewerMenuItem> menuOf(H host)
{
    using C = ViewerCommand;
    if (oneOf(host, {H::Tcard_view, H::Tidn_view, H::Thz_view}))
        return {{"90˚ 회전", C::Rotate90}, {"180˚ 회전", C::Rotate180}, {"돋보기 실행", C::StartMagnifier},
                {"기능 적용", C::ApplyLayers}, {"기능 취소", C::CancelTool}, {"마커 실행", C::CapturePrint}};
    if (oneOf(host, {H::Tcard_insert, H::Tidn_insert, H::Thz_insert, H::Tfconv}))
        return {{"돋보기 실행", C::StartMagnifier}, {"돋보기 취소", C::CancelTool}, {"90˚ 회전", C::Rotate90},
                {"180˚ 회전", C::Rotate180}};
    if (oneOf(host, {H::Tmz_view, H::Twd_view, H::Tpd_view, H::Torgwd_view, H::Twd_select, H::Tpd_select}))
        return {{"돋보기", C::StartMagnifier}, {"돋보기 취소", C::CancelTool}};
    if (oneOf(host, {H::Tmz_insert, H::Tck_insert, H::Twd_insert, H::Tpd_insert}))
        return {{"돋보기", C::StartMagnifier}, {"돋보기 취소", C::CancelTool}, {"화면 출력", C::CapturePrint}};
    if (oneOf(host, {H::Ttotal_view, H::Tck_view})) {
        QList<ViewerMenuItem> items{{"전체화면", C::FitToWidth}, {"90도 회전", C::Rotate90},
                                    {"180도 회전", C::Rotate180}, {"이미지 조정", C::ToggleImagePanel}};
        if (host == H::Ttotal_view)
            items += {{"마커", C::ToggleMarkerPanel}, {"출력", C::ToggleOutputPanel}};
        items += {{"명도15 + 보정", C::BrightPreset15}, {"돋보기", C::StartMagnifier}, {"기능 취소", C::CancelTool},
                  {"레이어 삭제", C::ClearImage}, {"파일열기", C::OpenImageFile}};
        return items;
    }
    return {};
}

} // namespace

ViewerHostConfig viewerHostConfig(ViewerHost host)
{
    ViewerHostConfig c;
    c.host = host;
    const bool viewing = oneOf(host, {H::Tcard_view, H::Ttotal_view, H::Tidn_view, H::Thz_view, H::Tmz_view,
                                      H::Tck_view, H::Twd_view, H::Tpd_view, H::Torgwd_view});
    c.background = viewing || oneOf(host, {H::Tck_insert, H::Tck_select}) ? QColor(Qt::black) : QColor(0x58, 0x58, 0x67);
    c.crossCursor = oneOf(host, {H::Tcard_insert, H::Tcard_select, H::Tcard_sm});
    c.fifteenPercent = !oneOf(host, {H::Thz_view, H::Thz_insert, H::Thz_select, H::Tfconv});

    if (oneOf(host, {H::Tmz_insert, H::Tmz_select, H::Tck_insert, H::Tck_select, H::Twd_insert, H::Tpd_insert})) {
        c.zoomUpKey = Qt::Key_F10;
        c.zoomDownKey = Qt::Key_F11;
    } else if (host == H::Tidn_select) {
        c.zoomUpKey = Qt::Key_F5;
        c.zoomDownKey = Qt::Key_F6;
    } else if (host != H::Tfconv) {
        c.zoomUpKey = Qt::Key_F7;
        c.zoomDownKey = Qt::Key_F8;
    }
    if (oneOf(host, {H::Tcard_view, H::Tidn_view, H::Tmz_view, H::Tck_view, H::Thz_view, H::Twd_view, H::Tpd_view,
                     H::Torgwd_view, H::Twd_select, H::Tpd_select})) {
        c.startMagnifierKey = Qt::Key_F5;
        c.cancelToolKey = Qt::Key_F6;
    }
    c.interpolateFocusesZoom = oneOf(host, {H::Tmz_insert, H::Tck_insert, H::Twd_insert, H::Tpd_insert});
    c.zoomSwallowsKeys = oneOf(host, {H::Twd_insert, H::Tpd_insert});

    if (oneOf(host, {H::Tcard_view, H::Ttotal_view, H::Tidn_view, H::Thz_view, H::Tmz_view, H::Tck_view}))
        c.magnifierPanel = MagnifierPanel::Toggled;
    else if (oneOf(host, {H::Tcard_insert, H::Tcard_select, H::Tcard_sm, H::Tfconv}))
        c.magnifierPanel = MagnifierPanel::Never;
    else if (oneOf(host, {H::Tmz_insert, H::Tmz_select, H::Tck_insert, H::Tck_select, H::Twd_insert, H::Tpd_insert}))
        c.magnifierPanel = MagnifierPanel::OnForm;
    else
        c.magnifierPanel = MagnifierPanel::Side;
    if (c.magnifierPanel == MagnifierPanel::OnForm) {
        c.startMagnifierName = "suiButton14";
        c.cancelToolName = "suiButton13";
    } else if (host == H::Ttotal_view) {
        c.startMagnifierName = "suiButton12";
        c.cancelToolName = "suiButton14";
    }
    c.onlyMagnificationRepaints = oneOf(host, {H::Tmz_select, H::Tck_select});
    c.cancelHidesMagnifierPanel = host == H::Tmz_view;
    c.extraRotateButtons = host == H::Tidn_select;
    c.menu = menuOf(host);

    const bool classicView = oneOf(host, {H::Tcard_view, H::Tidn_view, H::Thz_view, H::Tmz_view});
    c.modifiedOutputBox = classicView || host == H::Ttotal_view;
    c.applyAndStamp = classicView || host == H::Ttotal_view;
    c.brightness = classicView || oneOf(host, {H::Ttotal_view, H::Tck_view, H::Tck_insert});
    c.brightnessTicksModified = classicView;
    if (classicView)
        c.magnifierToggle = MagnifierToggle::Button;
    else if (oneOf(host, {H::Ttotal_view, H::Tck_view}))
        c.magnifierToggle = MagnifierToggle::CheckBox;
    c.fitToWidthButton = oneOf(host, {H::Ttotal_view, H::Tck_view});
    c.imagePanel = oneOf(host, {H::Ttotal_view, H::Tck_view});
    c.markerPanel = c.outputPanel = host == H::Ttotal_view;
    c.progressBar = c.overlay = host == H::Tck_view;
    c.flattenResetsPanMode = oneOf(host, {H::Tck_insert, H::Tck_select});
    return c;
}
