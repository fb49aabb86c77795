#pragma once
#include "drawings/mapsheets.h"
#include "shell/ui/childwindow.h"
#include "shell/ui/gridrows.h"

class CodeGrid;
class ImageViewerPane;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class SheetSearchFields;
class ViewFormOutput;

// 세부측량원도 조회 (Twd_view), 지적/폐도 조회 (Tpd_view) and 최초지적원도 조회 (Torgwd_view): the
// sheets of a region, within a sheet-number range (first master maps also within ranges of the
// dates of the drawing work), opened into the viewer and printed, captured or sent to the CAD
// program. One window configured by kind; nothing is written.
class Twd_view : public ChildWindow {
    Q_OBJECT
public:
    enum class Sheets { Wd, Pd, Orgwd };
    Twd_view(const WindowContext& context, Sheets sheets);

    template <class T>
    T* part(const QString& name) const { return findChild<T*>(name); }
    CodeGrid* results() const { return xgrid; }
    ImageViewerPane* viewer() const { return m_viewer; }
    SheetSearchFields* search() const { return m_search; }

    void SearchSheets();
    void OpenSheet(int row);
    void ReopenSelectedRow();
    void PrintDrawingClick();
    void suiButton2Click();   // "MicroStation": the drawing shown, to the CAD program

protected:
    void firstShow() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    void buildSearch();
    QGroupBox* buildResults();
    QGroupBox* buildOutputs();
    void ResetSearchView();
    void searchOrgSheets();
    void listed(int count);
    QString storedFile(int row) const;

    // A found sheet of either table: what the grid shows, and what opening it needs.
    struct ListedSheet {
        QStringList texts;
        QString path;
        QString name;
        QString remark;
    };

    Sheets m_sheets;
    QString m_archiveRoot;
    bool m_listReady = false;
    GridRows<ListedSheet> m_list{nullptr, GridRows<ListedSheet>::Texts()};

    SheetSearchFields* m_search = nullptr;
    QCheckBox* stck = nullptr;
    QCheckBox* edck = nullptr;
    QLineEdit* sdate1 = nullptr;
    QLineEdit* sdate2 = nullptr;
    QLineEdit* edate1 = nullptr;
    QLineEdit* edate2 = nullptr;
    QGroupBox* m_resultPanel = nullptr;
    CodeGrid* xgrid = nullptr;
    QProgressBar* ingbar = nullptr;
    QPlainTextEdit* remark = nullptr;
    QCheckBox* scprnck = nullptr;
    ImageViewerPane* m_viewer = nullptr;
    ViewFormOutput* m_output = nullptr;
};

class Tpd_view : public Twd_view {
    Q_OBJECT
public:
    explicit Tpd_view(const WindowContext& context) : Twd_view(context, Sheets::Pd) {}
};
