#pragma once
#include "drawings/drawingrecords.h"
#include "drawings/ui/registration/registrationview.h"
#include "shell/ui/childwindow.h"

class CodeGrid;
class DrawingFrontPanel;
class ImageViewerPane;
class QTabWidget;
class RegionPicker;
class RegistrationPrint;

// The registration window of survey result drawings (Tck_insert) and of area measurement books
// (Tmz_insert): one picked scan, its description and its lots on the front; for drawings also a
// marker for every lot, the back side and attachments, and the index sheets of a volume on a tab
// of their own. The panels share the drawing being registered; the window places them and runs
// the registration.
class DrawingInsert : public ChildWindow {
    Q_OBJECT
public:
    DrawingInsert(const WindowContext& context, DrawingKind kind);

    template <class T>
    T* part(const QString& name) const { return findChild<T*>(name); }
    ImageViewerPane* viewer() const { return m_view.viewer; }
    RegionPicker* region() const;
    CodeGrid* lotList() const;
    CodeGrid* attachmentList() const;
    bool markerPending() const;

    // Handlers, by the operations they run.
    void PickDrawingFile();
    void AddLotToList();
    void RemoveLotFromList();
    void StartLotMarker();
    void ApplyLotMarker();
    void RegisterBundle();
    void suiButton2Click();   // 신규
    // "출력" and "화면 출력" of the view's menu.
    void CapturePrint();

protected:
    void firstShow() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    void addFunctionKeys();
    void ResetRegistration();
    void ResetAfterRegistration();

    const DrawingDescription& m_desc;
    RegistrationView m_view{module(), m_desc};
    QString m_archiveRoot;

    QTabWidget* sel = nullptr;
    RegistrationPrint* m_print = nullptr;
    DrawingFrontPanel* m_front = nullptr;
    QWidget* m_frontPage = nullptr;   // "앞면", where every reset goes back to
    QWidget* m_runPanel = nullptr;
};

// 측량결과도 등록
class Tck_insert : public DrawingInsert {
    Q_OBJECT
public:
    explicit Tck_insert(const WindowContext& context) : DrawingInsert(context, DrawingKind::Ck) {}
};

// 면적측정부 등록
class Tmz_insert : public DrawingInsert {
    Q_OBJECT
public:
    explicit Tmz_insert(const WindowContext& context) : DrawingInsert(context, DrawingKind::Mz) {}
};
