/*
 * Restores every drawing of one volume number at once. The field starts at "0", which
 * RestoreBundlesOfVolume treats as no volume and returns on. Otherwise, after confirmation, it
 * calls the corrector's restoreVolume with a callback that moves the bar, then reports completion.
 * clear only resets the bar.
 */
#include "drawings/ui/correction/volumerestorepanel.h"

#include "drawings/opendrawing.h"
#include "shell/dialogs.h"
#include "shell/ui/formkit.h"
#include "shell/ui/guard.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

VolumeRestorePanel::VolumeRestorePanel(OpenDrawing& drawing, QWidget* parent)
    : QGroupBox("권 일괄 삭제 (복구)", parent), m_drawing(drawing)
{
    auto* form = new QFormLayout(this);
    batxno = new QLineEdit(this);
    batxno->setObjectName("batxno");
    batxno->setMaxLength(3);
    batxno->setText("0");
    batxno->setToolTip("최대 숫자3자리");
    auto* run = FormKit::button("suiButton16", "일괄복구", this);
    run->setToolTip("입력 폴더로 복구");
    connect(run, &QPushButton::clicked, this, guard([this] { RestoreBundlesOfVolume(); }));
    suiProgressBar1 = new QProgressBar(this);
    suiProgressBar1->setObjectName("suiProgressBar1");
    // The bar runs 0 to 100, matching the percent the restore callback receives.
    suiProgressBar1->setRange(0, 100);
    form->addRow("권 번호 :", FormKit::inRow({batxno, run}));
    form->addRow(suiProgressBar1);
}

void VolumeRestorePanel::clear()
{
    suiProgressBar1->setValue(0);
}

void VolumeRestorePanel::RestoreBundlesOfVolume()
{
    // Only the exact text "0" stops here; any other text is passed on as its toInt value.
    if (batxno->text() == "0")
        return;
    if (!Dialogs::current().question("입력한 권번호를 일괄 복구하겠습니까?", "확인"))
        return;
    told(m_drawing.corrector().restoreVolume(batxno->text().toInt(),
                                             [this](int percent) { suiProgressBar1->setValue(percent); }));
    // The completion message comes only after the call returns through told.
    Dialogs::current().message("한 권의 일괄복구가 완료되었습니다.");
}
