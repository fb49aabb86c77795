#pragma once
#include "shell/ui/panel.h"

#include <QGroupBox>

class ImageViewerPane;
class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class Tmodule;
class ViewedVolume;

// The box "출력" of the reading windows: "출력" (and F9) prints the open volume's shown page;
// replotting plans print certified copies, of the shown page or of a page range ("범위 :");
// change resolutions print the page with the drawing print. The page printed is the one the
// volume has chosen; the range follows the volume, the whole of each volume as it opens. The fee ("수수료") is kept for the print log.
class VolumePrintPanel : public QGroupBox, public Panel {
    Q_OBJECT
public:
    VolumePrintPanel(Tmodule& module, const ViewedVolume& volume, ImageViewerPane* viewer, QWidget* parent);

    QAction* printAction() const { return m_printAction; }

    void PrintVolumePages();   // suiButton13 "출력"
    // A print made with the fee left blank is logged as free.
    void fillBlankFeeWithZero();
    QString caption() const override { return title(); }
    // No range, and the viewer's edited page not printed.
    void clear() override;
signals:
    // How far a range print has gone.
    void progressed(int percent);

private:
    // The range of a newly opened volume: all its pages.
    void showWholeRange();
    void PrintPageCertifiedCopy(int row);
    // The print's name in the printer's queue: the kind, the print, the volume and the page.
    QString printTitle(int row, const QString& print) const;

    Tmodule& m_module;
    const ViewedVolume& m_volume;
    ImageViewerPane* m_viewer;
    QAction* m_printAction = nullptr;
    QCheckBox* psel = nullptr;
    QLineEdit* pn1 = nullptr;
    QLineEdit* pn2 = nullptr;
    QComboBox* coms = nullptr;
};
