/*
 * Lists the shared pop-up menus as text and command pairs, each in the order its menu shows them.
 * fullView inserts the marker and output panel toggles after the image adjustment item only when
 * asked.
 */
#include "viewer/viewerhost.h"

namespace ViewerMenus {

using C = ViewerCommand;

QList<ViewerMenuItem> viewing()
{
    // The "마커 실행" item carries CapturePrint, which ViewFormOutput looks for before connecting the
    // view's capture print.
    return {{"90˚ 회전", C::Rotate90}, {"180˚ 회전", C::Rotate180}, {"돋보기 실행", C::StartMagnifier},
            {"기능 적용", C::ApplyLayers}, {"기능 취소", C::CancelTool}, {"마커 실행", C::CapturePrint}};
}

QList<ViewerMenuItem> registering()
{
    return {{"돋보기 실행", C::StartMagnifier}, {"돋보기 취소", C::CancelTool}, {"90˚ 회전", C::Rotate90},
            {"180˚ 회전", C::Rotate180}};
}

QList<ViewerMenuItem> magnifier()
{
    return {{"돋보기", C::StartMagnifier}, {"돋보기 취소", C::CancelTool}};
}

QList<ViewerMenuItem> drawingRegistering()
{
    return {{"돋보기", C::StartMagnifier}, {"돋보기 취소", C::CancelTool}, {"화면 출력", C::CapturePrint}};
}

QList<ViewerMenuItem> fullView(bool markerAndOutput)
{
    QList<ViewerMenuItem> items{{"전체화면", C::FitToWidth}, {"90도 회전", C::Rotate90},
                                {"180도 회전", C::Rotate180}, {"이미지 조정", C::ToggleImagePanel}};
    if (markerAndOutput)
        items += {{"마커", C::ToggleMarkerPanel}, {"출력", C::ToggleOutputPanel}};
    items += {{"명도15 + 보정", C::BrightPreset15}, {"돋보기", C::StartMagnifier}, {"기능 취소", C::CancelTool},
              {"레이어 삭제", C::ClearImage}, {"파일열기", C::OpenImageFile}};
    return items;
}

} // namespace ViewerMenus
