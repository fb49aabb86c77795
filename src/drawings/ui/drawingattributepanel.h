#pragma once
#include "drawings/drawingsearch.h"

#include <QGroupBox>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
struct CorrectionView;

// "… 정보 수정" of the correction windows: the open drawing's year, survey kind, sheet number,
// scale, volume number, corners and remark, shown while a drawing is open and rewritten by "수정".
class DrawingAttributePanel : public QGroupBox {
    Q_OBJECT
public:
    DrawingAttributePanel(CorrectionView& view, QWidget* parent);

    void fillKinds(const QList<DrawingSearch::SurveyKind>& kinds);
    void ModifyBundle();   // suiButton15

private:
    void build();
    void clear();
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
