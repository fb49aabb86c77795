#pragma once
#include "admin/standbynames.h"
#include "shell/ui/childwindow.h"
#include "shell/ui/gridrows.h"

#include <optional>

class CodeGrid;
class FileExplorerPanel;
class ImageViewerPane;
class QLineEdit;
class QProgressBar;
class QPushButton;
class SourceBrowser;

// "대기 파일명 변환": the scanned pages of one standby folder are taken into a list (one volume)
// and renamed at once with a front number and "_" before their names, in the same folder.
class Tfconv : public ChildWindow {
    Q_OBJECT
public:
    explicit Tfconv(const WindowContext& context);

    SourceBrowser* browser() const { return m_browser; }
    CodeGrid* staged() const { return fgrid; }
    ImageViewerPane* viewer() const { return m_viewer; }

    void ShellTreeView1Click();
    void ShellListView1Click();
    void fgridClick(int row);
    void suiButton3Click();    // 추가
    void suiButton2Click();    // 취소: remove the selected staged row
    void suiButton26Click();   // 신규
    void suiButton18Click();   // 변환

private:
    void buildWindow();
    void Reset();
    QString frontNumber() const;

    bool Staging = false;
    std::optional<GridRows<StandbyNames::Staged>> m_staged;   // one volume, in the order it is renamed

    FileExplorerPanel* m_files = nullptr;
    SourceBrowser* m_browser = nullptr;
    ImageViewerPane* m_viewer = nullptr;
    QPushButton* suiButton3 = nullptr;
    CodeGrid* fgrid = nullptr;
    QLineEdit* f_num = nullptr;
    QPushButton* suiButton18 = nullptr;
    QProgressBar* suiProgressBar1 = nullptr;
};
