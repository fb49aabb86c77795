#pragma once
#include "land_registers/cardpages.h"
#include "land_registers/ui/cardlotpanel.h"
#include "land_registers/ui/foundpages.h"
#include "shell/ui/childwindow.h"

class CardLotSearch;
class ClassificationCascade;
class CodeGrid;
class ImageViewerPane;
class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class RegionPicker;

// 토지대장 수정 (Tcard_select) and its twin 토지대장 지역 일괄 수정 (Tcard_sm): the pages of one
// lot are listed, shown, corrected (always moving the image to a new name) or restored; the twin
// files corrected pages under three-character region folders and copies the whole archive.
class Tcard_select : public ChildWindow {
    Q_OBJECT
public:
    enum class Mode { Select, Regional };
    Tcard_select(const WindowContext& context, Mode mode);

    template <class T>
    T* part(const QString& name) const { return findChild<T*>(name); }
    CodeGrid* results() const { return ygrid; }
    ImageViewerPane* viewer() const { return m_viewer; }
    RegionPicker* searchRegion() const;
    RegionPicker* editRegion() const { return m_edit; }
    ClassificationCascade* cascade() const { return m_cascade; }

    void SearchCardPagesToEdit();
    void LoadCardPageForEdit(int row);
    void ModifyCardPage();
    void RestoreCardPage();
    void BatchCopyCardArchive();

protected:
    void firstShow() override;

private:
    void buildWindow();
    QGroupBox* buildEditBox();
    QGroupBox* buildCopyBox();
    void ResetSearchView();
    CardPages::Row selectedPage() const;
    // The stored file and key of a result row (xbun 0 for the empty last row).
    CardPages::Row pageAt(int row) const;
    void refuse(const struct Refusal& r);

    Mode m_mode;
    QString m_archiveRoot;
    QString m_restoreFolder;
    bool m_searched = false;

    CardLotSearch* m_lotSearch = nullptr;
    RegionPicker* m_edit = nullptr;
    ClassificationCascade* m_cascade = nullptr;
    QLineEdit* rejuso6 = nullptr;
    QLineEdit* rejuso7 = nullptr;
    QLineEdit* rejuso8 = nullptr;
    QButtonGroup* FRck = nullptr;
    CodeGrid* ygrid = nullptr;
    FoundPagesPanel* m_found = nullptr;
    ImageViewerPane* m_viewer = nullptr;
    QLineEdit* redv = nullptr;
    QProgressBar* ingbar = nullptr;
};
