#pragma once
#include "shell/ui/panel.h"

#include <QGroupBox>

class OpenDrawing;
class QLineEdit;
class QProgressBar;

// "권 일괄 삭제 (복구)" of the drawing correction window: every drawing of a volume, found by its
// number, restored out of the archive at once, the bar showing how far it has come.
class VolumeRestorePanel : public QGroupBox, public Panel {
    Q_OBJECT
public:
    VolumeRestorePanel(OpenDrawing& drawing, QWidget* parent);

    QString caption() const override { return "일괄"; }
    // A new search: the bar back at the start.
    void clear() override;
    void RestoreBundlesOfVolume();   // suiButton16

private:
    OpenDrawing& m_drawing;
    QLineEdit* batxno = nullptr;
    QProgressBar* suiProgressBar1 = nullptr;
};
