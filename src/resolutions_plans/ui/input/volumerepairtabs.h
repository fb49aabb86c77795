#pragma once
#include "resolutions_plans/ui/volumefields.h"
#include "resolutions_plans/volumes.h"

#include <QWidget>

class YearBox;
class EnterOrder;
class PickedFile;
class ImageViewerPane;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class Tmodule;
class ViewedVolume;

// The repair tabs of the page-input windows: "대장속성수정 및 서류추가" (a page inserted at a
// position, the volume's attributes corrected, the whole volume restored) and, for change
// resolutions, "이미지 수정" (the shown page saved as rotated in the viewer); also the page
// list's "복구" button, which the window places beside its list. They act on the volume open and
// its chosen page, and show each opened volume's attributes in "수정할 한 권의 정보".
class VolumeRepairTabs : public QObject {
    Q_OBJECT
public:
    VolumeRepairTabs(Tmodule& module, const ViewedVolume& volume, ImageViewerPane* viewer, QTabWidget* tabs);

    QPushButton* restorePageButton() const { return m_restorePage; }
    // Whether the clerk's choice in the volume list stands on the open volume: a click on the
    // list's blank line leaves its pages shown but no volume chosen, and the repairs then act on
    // none.
    void setVolumeChosen(bool chosen) { m_volumeChosen = chosen; }
    // The volume's own tab, the one the window opens on.
    QWidget* volumeTab() const { return m_volumeTab; }

    void ChoosePageFile();      // suiButton13 "서류선택"
    void InsertPageAt();        // suiButton12 "추가"
    bool IsPageNumberTaken(int page) const;
    void RestoreVolumePage();   // suiButton1 "복구"
    void RestoreVolume();       // suiButton26 "복구"
    void ModifyVolume();        // suiButton14 "수정"
    void SaveRotatedPageImage();   // suiButton15 "저장"

signals:
    // After a change: the volume opened again with the page row given chosen, or the search run
    // again; and how far a restore has gone.
    void reopenRequested(int pageRow);
    void searchRequested();
    void progressed(int percent);

private:
    void loadVolume(const Volume& v);
    // The number of the chosen page; 0 for none.
    int chosenPageNumber() const;
    qint64 chosenVolumeCode() const;
    QWidget* buildVolumeTab(QWidget* parent);
    QWidget* buildImageTab(QWidget* parent);
    Volume editedVolume(qint64 code) const;
    QString settingsRestoreFolder() const;

    Tmodule& m_module;
    const ViewedVolume& m_volume;
    const VolumeKind& m_kind;
    ImageViewerPane* m_viewer;
    QString m_archiveRoot;
    QString m_sourceFolder;
    bool m_previewDialog = false;
    QWidget* m_volumeTab = nullptr;
    bool m_volumeChosen = true;
    QString m_restoreFolder;
    QPushButton* m_restorePage = nullptr;

    QLineEdit* s_fcode = nullptr;
    QComboBox* s_xkind = nullptr;
    PickedFile* m_picked = nullptr;
    YearBox* s_sdate = nullptr;
    VolumeFields m_fields;
};
