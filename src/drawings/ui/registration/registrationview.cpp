/*
 * Implements the two viewer services the registration panels share: picking a scan with the kind's
 * folder and preview choice, and showing a file with a progress bar and a chosen zoom.
 */
#include "drawings/ui/registration/registrationview.h"

#include "drawings/ui/pageloading.h"
#include "platform/dberror.h"
#include "shell/dialogs.h"
#include "viewer/ui/imageviewerpane.h"

#include <QFileInfo>

namespace {

const QString kBadFile = "올바른 파일포맷이 아니거나 파일을 찾을 수 없습니다!";
const QString kFilter = "All (*.jpg;*.jpeg;*.bmp)|*.jpg;*.jpeg;*.bmp;|JPEG Image File (*.jpg)|*.jpg|"
                        "JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp";

} // namespace

QString RegistrationView::pickFile()
{
    const QString file = Dialogs::current().openScan(previewDialog, "등록할 측량 결과도 선택", sourceFolder, kFilter);
    if (!file.isEmpty())
        lastPickedFolder = QFileInfo(file).absolutePath() + '/';
    return file;
}

bool RegistrationView::show(const QString& file, ZoomAfter zoom, int barStep) const
{
    PageLoading loading(*viewer, bar);
    loading.step(barStep);
    bool shown = true;
    try {
        loading.load(file);
    } catch (const AppError&) {
        shown = false;
    }
    if (zoom == ZoomAfter::Kept)
        loading.restoreZoom();
    else
        loading.zoomItem(hundredPercentItem);
    loading.step(100);
    if (!shown)
        Dialogs::current().message(kBadFile);
    return shown;
}
