#pragma once
#include "resolutions_plans/volumesearch.h"
#include "shell/ui/gridrows.h"
#include "shell/ui/panel.h"

#include <QGroupBox>

#include <memory>

class CodeGrid;
class ImageViewerPane;
class QProgressBar;
class ViewedVolume;

// The list "검색된 서류" of the reading windows: the pages of the open volume, each opened in the
// viewer when chosen (a large file behind the wait picture; a drawing-like kind shown whole) and
// told to the volume as its chosen page.
class VolumePagesPanel : public QGroupBox, public Panel {
    Q_OBJECT
public:
    VolumePagesPanel(ViewedVolume& volume, ImageViewerPane* viewer, QWidget* parent);

    CodeGrid* grid() const { return fgrid; }
    int selectedRow() const;

    // Lists the open volume's pages, counted in the caption (done by itself as the volume opens
    // and closes; a closed volume's count stays until the next one opens).
    void showPages();
    QString caption() const override { return title(); }
    void clear() override;
    void OpenPage(int row);
    // Selects and opens the page of that number.
    void openPageNumbered(int page);
    // "다시 열기": the selected page read again from its file.
    void ReopenSelectedRow();

private:
    ViewedVolume& m_volume;
    ImageViewerPane* m_viewer;
    bool m_ready = false;
    CodeGrid* fgrid = nullptr;
    std::unique_ptr<GridRows<VolumeSearch::ListedPage>> m_pages;
    QProgressBar* suiProgressBar2 = nullptr;
};
