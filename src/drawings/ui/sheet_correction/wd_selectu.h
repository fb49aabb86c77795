#pragma once
#include "drawings/mapsheets.h"
#include "shell/ui/childwindow.h"
#include "shell/ui/gridrows.h"

class CodeGrid;
class ImageViewerPane;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class RegionPicker;
class SheetSearchFields;
class ViewFormOutput;

// 세부측량원도 수정 (Twd_select) and 지적/폐도 수정 (Tpd_select): the sheets of a region are
// listed, shown, corrected (a sheet given another region moves into that region's folder) or
// restored to the restore folder.
class Twd_select : public ChildWindow {
    Q_OBJECT
public:
    Twd_select(const WindowContext& context, MapSheets::Kind kind);

    template <class T>
    T* part(const QString& name) const { return findChild<T*>(name); }
    CodeGrid* results() const { return xgrid; }
    ImageViewerPane* viewer() const { return m_viewer; }
    SheetSearchFields* search() const { return m_search; }
    RegionPicker* editRegion() const { return m_edit; }

    void SearchSheets();
    void LoadSheetForEdit(int row);
    void ModifySheet();
    void RestoreSheet();
    void ReopenSelectedRow();

protected:
    void firstShow() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    void ResetSearchView();
    void ResetEditFields();
    // The listed sheet of the selected row, or nothing.
    const MapSheets::Row* selectedSheet() const;

    MapSheets::Kind m_kind;
    QString m_archiveRoot;
    QString m_restoreFolder;
    bool m_listReady = false;
    GridRows<MapSheets::Row> m_rows{nullptr, GridRows<MapSheets::Row>::Texts()};

    SheetSearchFields* m_search = nullptr;
    QGroupBox* m_resultPanel = nullptr;
    CodeGrid* xgrid = nullptr;
    QProgressBar* ingbar = nullptr;
    RegionPicker* m_edit = nullptr;
    QLineEdit* mdoho = nullptr;
    QComboBox* mscale = nullptr;
    QPlainTextEdit* remark = nullptr;
    ImageViewerPane* m_viewer = nullptr;
    ViewFormOutput* m_output = nullptr;
};

class Tpd_select : public Twd_select {
    Q_OBJECT
public:
    explicit Tpd_select(const WindowContext& context) : Twd_select(context, MapSheets::Kind::Pd) {}
};
