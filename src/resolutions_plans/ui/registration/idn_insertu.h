#pragma once
#include "resolutions_plans/ui/volumefields.h"
#include "resolutions_plans/volumes.h"
#include "shell/ui/childwindow.h"
#include "shell/ui/gridrows.h"
#include "viewer/viewerhost.h"

#include <memory>

class CodeGrid;
class DigitsMaskBox;
class YearBox;
class EnterOrder;
class FileExplorerPanel;
class ImageViewerPane;
class QLineEdit;
class QProgressBar;
class QPushButton;
class SourceBrowser;

// Registration into standby of one volume: the folder the scanner filled is staged as the
// volume's pages, the volume is described and registered. Tidn_insert (change resolutions) and
// Thz_insert (replotting plans) are this window for their kind.
class VolumeInsertForm : public ChildWindow {
    Q_OBJECT
public:
    template <class T>
    T* part(const QString& name) const { return findChild<T*>(name); }
    SourceBrowser* browser() const { return m_browser; }
    CodeGrid* staging() const { return fgrid; }
    ImageViewerPane* viewer() const { return m_viewer; }

    void StageFolderImages();        // suiButton3 "추가"
    void RemoveStagedFile();         // suiButton2 "취소"
    void RegisterVolume();           // suiButton18 "등록"
    void suiButton26Click();         // "신규"
    void ShellListView1Click();
    void ShellTreeView1Click();
    void fgridClick(int row);

protected:
    VolumeInsertForm(const WindowContext& context, DocKind kind, const QString& formName,
                     const QString& caption);
    void firstShow() override;
    void closeEvent(QCloseEvent* event) override;

private:
    // A file staged as a page of the volume to register.
    struct StagedFile {
        QString folder;   // native, with a trailing separator
        QString name;
    };

    void buildWindow();
    QWidget* buildVolumeFields();
    void ResetVolumeRegistration();
    void ClearVolumeStaging();
    Volume typedVolume() const;

    const VolumeKind& m_kind;
    QString m_archiveRoot;
    bool m_staging = false;

    FileExplorerPanel* m_files = nullptr;
    SourceBrowser* m_browser = nullptr;
    CodeGrid* fgrid = nullptr;
    std::unique_ptr<GridRows<StagedFile>> m_staged;
    ImageViewerPane* m_viewer = nullptr;
    QPushButton* suiButton3 = nullptr;
    QProgressBar* suiProgressBar1 = nullptr;
    EnterOrder* m_enter = nullptr;

    YearBox* f_sdate = nullptr;
    VolumeFields m_fields;
};

// "이동결의서 등록 및 대기"
class Tidn_insert : public VolumeInsertForm {
    Q_OBJECT
public:
    explicit Tidn_insert(const WindowContext& context)
        : VolumeInsertForm(context, DocKind::Idn, "idn_insert", "이동결의서 등록 및 대기")
    {
    }
};

// "환지계획서 등록 및 대기"
class Thz_insert : public VolumeInsertForm {
    Q_OBJECT
public:
    explicit Thz_insert(const WindowContext& context)
        : VolumeInsertForm(context, DocKind::Hz, "hz_insert", "환지계획서 등록 및 대기")
    {
    }
};
