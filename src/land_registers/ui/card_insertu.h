#pragma once
#include "land_registers/cardpages.h"
#include "shell/ui/childwindow.h"
#include "shell/ui/gridrows.h"

#include <optional>

class ClassificationCascade;
class CodeGrid;
class EnterOrder;
class FileExplorerPanel;
class ImageViewerPane;
class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;
class RegionPicker;
class SourceBrowser;

// 토지대장 등록: the scanned sides of land-register cards are looked at one by one, described,
// staged, and then stored into the archive together.
class Tcard_insert : public ChildWindow {
    Q_OBJECT
public:
    explicit Tcard_insert(const WindowContext& context);

    // Component access for the tests.
    template <class T>
    T* part(const QString& name) const { return findChild<T*>(name); }
    SourceBrowser* browser() const { return m_browser; }
    CodeGrid* staging() const { return yjusogrid; }
    ImageViewerPane* viewer() const { return m_viewer; }
    RegionPicker* region() const { return m_region; }

    void FileListBox1Click();
    void StageCardPage();            // 추가
    void UnstageCardPage();          // 취소
    void RegisterStagedCardPages();  // 등록
    void suiButton26Click();         // 신규
    void yjusogridClick(int row);

protected:
    void firstShow() override;
    void closeEvent(QCloseEvent* event) override;

private:
    // A page staged for registration: what is stored, the file it comes from, and the names of
    // its region and classification as they were picked.
    struct StagedPage {
        QString township, village, gubun1, gubun2, gubun3;
        CardPages::Fields fields;
        QString source;
    };
    static QStringList stagedTexts(const StagedPage& page);

    void buildWindow();
    QGroupBox* buildEntry();
    QGroupBox* buildStaged();
    bool IsFileStaged(const QString& file) const;
    void ClearStaging();
    void ResetStaging();
    void refuse(const struct Refusal& r);

    QString m_archiveRoot;
    bool m_staging = false;

    FileExplorerPanel* m_files = nullptr;
    SourceBrowser* m_browser = nullptr;
    RegionPicker* m_region = nullptr;
    ClassificationCascade* m_cascade = nullptr;
    QLineEdit* juso5 = nullptr;
    QLineEdit* juso6 = nullptr;
    QLineEdit* juso7 = nullptr;
    QButtonGroup* FRck = nullptr;
    QPushButton* suiButton4 = nullptr;
    CodeGrid* yjusogrid = nullptr;
    std::optional<GridRows<StagedPage>> m_staged;
    ImageViewerPane* m_viewer = nullptr;
    EnterOrder* m_enter = nullptr;
};
