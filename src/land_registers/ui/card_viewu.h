#pragma once
#include "land_registers/cardpages.h"
#include "land_registers/cardview.h"
#include "land_registers/ui/cardlotpanel.h"
#include "land_registers/ui/foundpages.h"
#include "shell/ui/childwindow.h"
#include "viewer/printpicture.h"

#include <QImage>

class CardLotSearch;
class CodeGrid;
class ImageViewerPane;
class PrintLayout;
class QAction;
class QCheckBox;
class QToolButton;
class ViewFormOutput;

// 토지대장 조회 (Tcard_view): the pages of one lot are listed and shown, and printed as certified
// copies: the page alone, with the other side of its card, a co-ownership roster as one bundle,
// a page's halves, or the page without footer; with the capture and export outputs of the
// viewing windows.
class Tcard_view : public ChildWindow {
    Q_OBJECT
public:
    explicit Tcard_view(const WindowContext& context);

    template <class T>
    T* part(const QString& name) const { return findChild<T*>(name); }
    CodeGrid* results() const { return ygrid; }
    ImageViewerPane* viewer() const { return m_viewer; }
    ViewFormOutput* output() const { return m_output; }
    CardLotSearch* lotSearch() const { return m_lotSearch; }
    // "출력", pop-up "바로인쇄" and F9.
    QAction* printAction() const { return m_printAction; }

    void SearchCardPages();
    void OpenCardPage(int row);
    void N7Click();

    void PrintCardPages();
    void PreviewCertifiedCopy();
    void PrintBothHalves();
    void PrintRightHalf();
    void PrintFullPage();
    // One certified copy of the selected row.
    void PrintCertifiedCopy();

protected:
    void firstShow() override;

private:
    void buildWindow();
    void buildMenu();
    void ResetSearchView();
    // The certified copy of a row: its page (the viewer's edited page when modified), black and
    // white when asked, on the layout its orientation takes, previewed or printed.
    void certifiedCopy(int row, bool modified, bool black, bool preview);
    void PrintHalfCertifiedCopy(const QImage& half);
    QList<CardView::Listed> listed() const;
    QString storedFile(int row) const;
    PrintPicture storedPicture(int row) const;
    // Fills the certified-copy footer from the settings and the login.
    void fillFooter(PrintLayout& layout, int row) const;
    // The print's name in the printer's queue: "토지대장", the print and the page of the row.
    QString printTitle(int row, const QString& print) const;

    QString m_archiveRoot;
    bool m_searched = false;
    FoundPagesPanel* m_found = nullptr;

    CardLotSearch* m_lotSearch = nullptr;
    CodeGrid* ygrid = nullptr;
    ImageViewerPane* m_viewer = nullptr;
    ViewFormOutput* m_output = nullptr;
    QAction* m_printAction = nullptr;
    QCheckBox* oneck = nullptr;
    QCheckBox* blackck = nullptr;
};
