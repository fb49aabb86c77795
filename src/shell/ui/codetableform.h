#pragma once
#include "shell/refusal.h"
#include "shell/ui/childwindow.h"

#include <QList>
#include <QPair>

#include <functional>

class CodeGrid;
class ListChooser;
class QFormLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TImageList;
class Tmodule;

// The window every code table shares: list grids, list-only choosers, Enter to the next field,
// a question before each change and a message after it, the lists reloaded after a change, an
// "엑셀" button that exports the main grid and a "닫기" button. A window derived from it builds
// its pages from the building blocks below, loads its lists in FormActivate and runs each
// register and modify button through runChange.
class CodeTableForm : public ChildWindow {
    Q_OBJECT
public:
    CodeTableForm(const WindowContext& context, const QString& formName, const QString& caption);

    // One register or modify button, in the order every code table follows.
    struct Change {
        CodeGrid* selectedIn = nullptr;      // modify: a selected data row of this grid is needed
        QList<QLineEdit*> required;          // each must hold more than blanks
        std::function<CheckResult()> check;  // the window's checks, in their order
        QString question;                    // asked before the change; No ends here
        std::function<void()> write;         // runs in one transaction
        QString done;                        // "등록이 완료되었습니다." and the like
        std::function<void()> reload;        // the lists and choosers the change affects
        QWidget* focus = nullptr;            // where the focus goes at the end
    };
    // A missing row or an empty required field ends it silently; a refusal shows its message and
    // puts the focus back on its field. True when the change was written.
    bool runChange(const Change& change);

protected:
    // Runs once, when the window is first shown. By default it selects the first page and
    // activates it; a window without pages loads its list and puts the focus here.
    virtual void FormActivate();
    // A page became the current one (sel's page change, and the first page at FormActivate):
    // load its lists and put the focus on its first field.
    virtual void selChange(QWidget* /*page*/) {}
    void firstShow() override;


    // The window's frame: body above a strip with the "내보내기" panel (when a grid is exported)
    // and the "종료" panel.
    void setBody(QWidget* body, CodeGrid* exported);
    // The page control "sel" with its pages (caption, page), as the body.
    QTabWidget* pages(const QList<QPair<QString, QWidget*>>& captionedPages);
    // A page: the list panel (captioned as its grid) at the left, the entry panel at the right.
    QWidget* listAndEntry(CodeGrid* grid, QGroupBox* entry);

    // Building blocks. Captions are the bulleted field captions (" 등록할 코드 :").
    QGroupBox* panel(const QString& caption, QWidget* parent = nullptr);
    QLineEdit* edit(const QString& name, int maxBytes, const QString& hint);
    ListChooser* chooser(const QString& name, const QString& hint = QString());
    QPushButton* button(const QString& name, const QString& caption, const QString& hint = QString());
    QPushButton* exportButton(CodeGrid* grid);   // suiButton27 "엑셀": the grid to a spreadsheet
    QPushButton* closeButton();                  // suiButton4 "닫기"
    // Adds a row of a caption and its field; the caption names the field for the screen reader
    // and gives it the focus through its accelerator. shown: what the row holds when the field
    // stands in a group of its own (a chooser with its refresh button).
    void addField(QFormLayout* form, const QString& caption, QWidget* field, QWidget* shown = nullptr);
    // The register and modify buttons under the fields.
    void addButtons(QFormLayout* form, const QList<QPushButton*>& buttons);
    // A chooser with its refresh button beside it, as one row of a form.
    QWidget* besideButton(QWidget* field, QPushButton* button);
    // Enter in each field moves the focus to the next one (the last is usually the register
    // button); a chooser moves on when a value is picked from it.
    void enterMovesFocus(const QList<QWidget*>& order);

    // The focus on a field, with its text selected when asked (an edit only).
    static void focusField(QWidget* field, bool selectText = false);

private:
    QWidget* fieldNamed(const QString& name) const;
    TImageList* captionGlyphs();

    QTabWidget* m_pages = nullptr;
    QWidget* m_firstPage = nullptr;
    TImageList* m_captionGlyphs = nullptr;
    class EnterOrder* m_enterOrder;
};
