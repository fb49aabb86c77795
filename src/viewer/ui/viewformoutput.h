#pragma once
#include <QMap>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

class ImageViewerPane;
class QAction;
class QToolButton;
class QWidget;

// The output tool bar of the viewing windows, less the drawing print: a capture of the view
// printed, saved or put into a Word document; the shown page put into a Word or HWP document or
// saved as a JPEG; the printer choice.
//
// Each operation is one QAction, shared by its button and its key, so hiding an operation hides
// both. Users whose role is above 1 get every operation but the printer choice hidden and
// disabled (HideOutputButtons), and the handlers refuse them too. The view's own pop-up item of
// the capture print ("마커 실행") is no button: it stays, and prints, for every role.
//
// A host names the outputs it carries and their buttons' component names, lays out buttons(),
// and calls HideOutputButtons in its show handler.
class ViewFormOutput : public QObject {
    Q_OBJECT
public:
    enum class Op { CapturePrint, CaptureSave, CaptureToWord, ImageToWord, ImageToHwp, CaptureToHwp, SaveImageAs,
                    ChangePrinter };

    struct Config {
        // The outputs of the window, in button order, with the buttons' component names.
        QList<QPair<Op, QString>> buttons;
        // The caption of the printer choice ("설정", "프린터 변경" or "기본 프린터 변경").
        QString printerCaption = "설정";
        // A window's own caption of an output's button (the map sheet windows' "출력").
        QMap<Op, QString> captions;
        // The stored file of the selected row (archive root + its folder and name), empty when
        // no row is selected; the page exports take it.
        std::function<QString()> storedFile;
        // The message of the Word export when that file is missing.
        QString notFoundMessage = "내보낼 서류를 찾을 수 없습니다! 담당자에게 문의하십시오.";
        // The windows that catch a failed capture preview and say so.
        bool reportPreviewFailure = false;
        // The login's role; by default the main window's LoginPower.
        std::optional<int> loginPower;
    };

    ViewFormOutput(QWidget* window, ImageViewerPane* pane, Config config);

    QAction* action(Op op) const { return m_actions.value(op); }
    QToolButton* button(Op op) const { return m_buttons.value(op); }
    QList<QToolButton*> buttons() const;

    // The operations a role above 1 may not use: all but the printer choice.
    static bool gated(Op op) { return op != Op::ChangePrinter; }
    // Roles 0 ("담당관리자") and 1 ("일반관리자"); any other value counts as the most restricted.
    static bool permitted(int loginPower) { return loginPower == 0 || loginPower == 1; }
    int loginPower() const { return m_loginPower; }

    // Hides and disables the gated operations for a role above 1 (the windows' show handler).
    void HideOutputButtons();

    // The capture: what the view shows, as a picture of the capture rectangle (the view less
    // 17 pixels each way, where its scroll bars stood), saved to ScratchImage.
    QImage Capture();

    void CapturePrint();
    // The capture print in colour or black and white (a registration window prints in black and
    // white whatever the settings say), for the view's pop-up item and the registration windows,
    // which answer to no role.
    void printCapture(bool colour);
    void CaptureSave();
    void CaptureToWord();
    void ImageToWord();
    void ImageToHwp();
    void CaptureToHwp();
    void SaveImageAs();
    void ChangeDefaultPrinter();

signals:
    // A capture print's preview has closed.
    void capturePrinted();

private:
    QAction* addOperation(Op op, const QString& objectName, const QString& caption, std::function<void()> run);
    bool allowed(Op op) const;
    // The Word step shared by both Word exports: a new document holding ScratchImage, opened
    // with the desktop's program.
    void sendScratchToWord();
    QString storedFileOrSay(const QString& message) const;
    void saveOdt(const QString& picture, QSizeF sizeMm);

    QWidget* m_window;
    ImageViewerPane* m_pane;
    Config m_config;
    int m_loginPower = 2;
    QMap<Op, QAction*> m_actions;
    QMap<Op, QToolButton*> m_buttons;
};

// The [print] colour flag as the printing windows read it at each print.
bool printInColour(const QWidget* window);
