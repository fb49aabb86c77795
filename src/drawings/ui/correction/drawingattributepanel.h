#pragma once
#include "drawings/drawingsearch.h"
#include "shell/ui/panel.h"

#include <QGroupBox>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
struct CorrectionView;

// "… 정보 수정" of the correction windows: the open drawing's year, survey kind, sheet number,
// scale, volume number, corners and remark, shown while a drawing is open and rewritten by "수정".
class DrawingAttributePanel : public QGroupBox, public Panel {
    Q_OBJECT
public:
    DrawingAttributePanel(CorrectionView& view, QWidget* parent);

    QString caption() const override { return title(); }
    // Back to the attributes of a new drawing: this year, sheet "0", the first scale.
    void clear() override;

    void fillKinds(const QList<DrawingSearch::SurveyKind>& kinds);
    void ModifyBundle();   // suiButton15

private:
    void build();
    void showOpenDrawing();

    CorrectionView& m_view;
    QLineEdit* mdate = nullptr;
    QComboBox* mxkind = nullptr;
    QLineEdit* mdoho = nullptr;
    QComboBox* mscale = nullptr;
    QLineEdit* mxno = nullptr;
    QList<QLineEdit*> m_corners;   // mltx mlty mrtx mrty mrbx mrby mlbx mlby
    QPlainTextEdit* remark = nullptr;
};
