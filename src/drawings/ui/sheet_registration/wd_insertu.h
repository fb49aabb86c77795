#pragma once
#include "drawings/mapsheets.h"
#include "shell/ui/childwindow.h"

class ImageViewerPane;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class RegionPicker;
class ViewFormOutput;

// 세부측량원도 등록 (Twd_insert) and 지적/폐도 등록 (Tpd_insert): a picked scan is filed under the
// region's folder with a generated name and its sheet number, scale and remark. Region and scale
// stay for the next sheet.
class Twd_insert : public ChildWindow {
    Q_OBJECT
public:
    Twd_insert(const WindowContext& context, MapSheets::Kind kind);

    template <class T>
    T* part(const QString& name) const { return findChild<T*>(name); }
    ImageViewerPane* viewer() const { return m_viewer; }
    RegionPicker* region() const { return m_region; }

    void PickDrawingFile();
    void RegisterSheet();

protected:
    void firstShow() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    void ResetRegistration();

    MapSheets::Kind m_kind;
    QString m_archiveRoot;
    QString m_sourceFolder;
    bool m_previewDialog = false;
    QString m_lastPickedFolder;
    QString m_picked;   // the scan to register, as picked; the two boxes only show it

    RegionPicker* m_region = nullptr;
    QLineEdit* mdoho = nullptr;
    QComboBox* mscale = nullptr;
    QPlainTextEdit* remark = nullptr;
    QLineEdit* pathname = nullptr;
    QLineEdit* imgname = nullptr;
    QProgressBar* ImgBar = nullptr;
    ImageViewerPane* m_viewer = nullptr;
    ViewFormOutput* m_output = nullptr;
};

class Tpd_insert : public Twd_insert {
    Q_OBJECT
public:
    explicit Tpd_insert(const WindowContext& context) : Twd_insert(context, MapSheets::Kind::Pd) {}
};
