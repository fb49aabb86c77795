#pragma once
#include <QWidget>

class ImageViewerPane;
class QCheckBox;
class ViewFormOutput;
struct DrawingDescription;

// "출력" of the registration windows, also asked for by the view's menu. Where the kind marks its
// lots, the page is printed as the view shows it, fitted to the sheet, unless " 캡쳐출력" is
// ticked; otherwise, and for a kind without markers, the captured view. Either way in black and
// white.
class RegistrationPrint : public QWidget {
    Q_OBJECT
public:
    RegistrationPrint(const DrawingDescription& kind, ViewFormOutput* output, ImageViewerPane* viewer,
                      QWidget* parent);

    void print();

private:
    ViewFormOutput* m_output;
    ImageViewerPane* m_viewer;
    QCheckBox* capck = nullptr;
};
