/*
 * Supplies the shared machinery of the code-table windows: builders for panels, edits, choosers,
 * buttons and captioned form rows, a page control whose page changes feed selChange, and
 * runChange, which carries one register or modify action through its checks, a question, a
 * transactional write, a message, the reload and the final focus. A derived window builds its
 * pages with these helpers and hands them to setBody. On first show, FormActivate selects the
 * first page so that selChange loads it. All captions share one bullet image list that is built on
 * first use, and the Enter-to-next-field order lives in one EnterOrder owned by the window.
 */
#include "shell/ui/codetableform.h"

#include "shell/dialogs.h"
#include "shell/textwidth.h"
#include "shell/tmodule.h"
#include "shell/ui/codegrid.h"
#include "shell/ui/enterorder.h"
#include "shell/ui/formkit.h"
#include "shell/ui/gridexportui.h"
#include "shell/ui/guard.h"
#include "shell/ui/listchooser.h"
#include "shell/ui/ownctrls.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Caption of every confirmation question that runChange asks.
const QString kQuestionCaption = QStringLiteral("확인");
}

CodeTableForm::CodeTableForm(const WindowContext& context, const QString& formName, const QString& caption)
    : ChildWindow(context, formName, caption), m_enterOrder(new EnterOrder(this))
{
}

bool CodeTableForm::runChange(const Change& c)
{
    // The steps follow the order of Change's fields, and each early return leaves the database
    // untouched. The grid test uses selectedRow, so a selected row whose code is empty counts as
    // no selection.
    if (c.selectedIn && c.selectedIn->selectedRow() < 0)
        return false;
    // The text is trimmed before the test, so a field holding only blanks counts as empty.
    for (const QLineEdit* e : c.required)
        if (e->text().trimmed().isEmpty())
            return false;
    if (c.check) {
        // A CheckResult that converts to true is a refusal. Its field name is looked up among the
        // window's children, and an empty name gives a null field.
        if (const CheckResult refused = c.check()) {
            Dialogs::current().message(refused->message);
            focusField(fieldNamed(refused->field), refused->selectText);
            return false;
        }
    }
    // Declining the question returns false before anything is written.
    if (!Dialogs::current().question(c.question, kQuestionCaption))
        return false;
    {
        // The transaction is scoped so that it ends before the message. Commit is reached only
        // when write returns normally, so the done message and the reload follow a completed write
        // only.
        DbTransaction transaction(module());
        c.write();
        transaction.commit();
    }
    Dialogs::current().message(c.done);
    // reload is optional; without it the lists keep their old rows.
    if (c.reload)
        c.reload();
    focusField(c.focus);
    return true;
}

void CodeTableForm::firstShow()
{
    // firstShow runs the activation inside guarded, so a derived FormActivate gets the same
    // wrapping as page changes.
    guarded([this] { FormActivate(); });
}

void CodeTableForm::FormActivate()
{
    // A window built without pages() has nothing to select here; such a window overrides
    // FormActivate.
    if (!m_pages)
        return;
    // Changing the current widget emits currentChanged, whose handler calls selChange. When the
    // first page is already current, no signal fires, so selChange is called directly and the page
    // is loaded once either way.
    if (m_pages->currentWidget() != m_firstPage)
        m_pages->setCurrentWidget(m_firstPage);   // runs the page's activation
    else
        selChange(m_firstPage);
}

void CodeTableForm::setBody(QWidget* body, CodeGrid* exported)
{
    auto* bottom = new QHBoxLayout;
    // The stretch comes first, so the panels sit at the right edge, with the export panel before
    // the close panel.
    bottom->addStretch();
    if (exported) {
        auto* exporting = panel("내보내기");
        (new QHBoxLayout(exporting))->addWidget(exportButton(exported));
        bottom->addWidget(exporting);
    }
    auto* ending = panel("종료");
    (new QHBoxLayout(ending))->addWidget(closeButton());
    bottom->addWidget(ending);

    // The layout is installed on the window itself, and a widget keeps its first layout, so
    // setBody is meant to be called once.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(body);
    layout->addLayout(bottom);
}

QTabWidget* CodeTableForm::pages(const QList<QPair<QString, QWidget*>>& captionedPages)
{
    // An empty list leaves m_firstPage null. currentWidget() is then also null, so FormActivate
    // calls selChange(nullptr).
    m_pages = new QTabWidget(this);
    m_pages->setObjectName("sel");
    for (const auto& [caption, page] : captionedPages)
        m_pages->addTab(page, caption);
    m_firstPage = captionedPages.isEmpty() ? nullptr : captionedPages.first().second;
    // The tab index is mapped back to its page widget, so selChange receives the page itself;
    // index -1 gives a null page.
    connect(m_pages, &QTabWidget::currentChanged, this,
            [this](int index) { guarded([&] { selChange(m_pages->widget(index)); }); });
    return m_pages;
}

QWidget* CodeTableForm::listAndEntry(CodeGrid* grid, QGroupBox* entry)
{
    auto* page = new QWidget(this);
    // The panel caption comes from the grid's accessible name, which CodeGrid sets from its
    // caption.
    auto* list = panel(grid->accessibleName(), page);
    (new QVBoxLayout(list))->addWidget(grid);
    auto* layout = new QHBoxLayout(page);
    // Stretch factors 3 and 2 give the list three fifths of the width; the entry panel keeps its
    // own height at the top.
    layout->addWidget(list, 3);
    layout->addWidget(entry, 2, Qt::AlignTop);
    return page;
}

QGroupBox* CodeTableForm::panel(const QString& caption, QWidget* parent)
{
    return new QGroupBox(caption, parent ? parent : this);
}

QLineEdit* CodeTableForm::edit(const QString& name, int maxBytes, const QString& hint)
{
    return FormKit::byteLimitedEdit(name, maxBytes, this, hint);
}

ListChooser* CodeTableForm::chooser(const QString& name, const QString& hint)
{
    auto* c = new ListChooser(name, this);
    c->setToolTip(hint);
    return c;
}

QPushButton* CodeTableForm::button(const QString& name, const QString& caption, const QString& hint)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setToolTip(hint);
    if (caption.isEmpty()) {   // a picture button: the refresh arrows, named by its hint
        b->setText(QStringLiteral("↻"));
        b->setAccessibleName(hint);
        // The width is the button's hint height plus 8, which keeps the arrow button close to
        // square.
        b->setFixedWidth(b->sizeHint().height() + 8);
    }
    b->installEventFilter(this);   // Enter on a focused button presses it
    return b;
}

QPushButton* CodeTableForm::exportButton(CodeGrid* grid)
{
    QPushButton* b = button("suiButton27", "엑셀", "엑셀로 보내기");
    // The grid pointer is captured, so the export always uses the grid given here.
    connect(b, &QPushButton::clicked, this, guard([grid] { ExportGridToExcel(grid); }));
    return b;
}

QPushButton* CodeTableForm::closeButton()
{
    QPushButton* b = button("suiButton4", "닫기", "종료");
    connect(b, &QPushButton::clicked, this, &QWidget::close);
    return b;
}

TImageList* CodeTableForm::captionGlyphs()
{
    // The window's own picture list: glyph 0 is the bullet in front of every field caption.
    if (!m_captionGlyphs) {
        // Built once and reused, so every caption refers to the same glyph 0.
        m_captionGlyphs = new TImageList(QSize(12, 12), this);
        QPixmap bullet(12, 12);
        bullet.fill(Qt::transparent);
        QPainter p(&bullet);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QColor(0x1F, 0x4E, 0x79));
        p.setBrush(QColor(0x5B, 0x9B, 0xD5));
        p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
        p.end();
        m_captionGlyphs->add(bullet);
    }
    return m_captionGlyphs;
}

void CodeTableForm::addField(QFormLayout* form, const QString& caption, QWidget* field, QWidget* shown)
{
    auto* label = new TImageLabel(this);
    label->setImageList(captionGlyphs());
    label->setImageIndex(0);
    label->setTransparent(true);
    label->setTextLayout(TImageLabel::TextLayout::Center);
    label->setCaption(caption);
    label->setFocusControl(field);
    label->setFixedSize(label->size());   // the label sizes itself; the form keeps that size
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The caption " 등록할 코드 :" is trimmed to "등록할 코드 :", and then the regular expression drops the
    // final blanks and colon, leaving "등록할 코드".
    field->setAccessibleName(caption.trimmed().remove(QRegularExpression("\\s*:$")));
    form->addRow(label, shown ? shown : field);
}

void CodeTableForm::addButtons(QFormLayout* form, const QList<QPushButton*>& buttons)
{
    auto* row = new QHBoxLayout;
    for (QPushButton* b : buttons)
        row->addWidget(b);
    form->addRow(row);
}

QWidget* CodeTableForm::besideButton(QWidget* field, QPushButton* button)
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // The field takes stretch 1, so it takes the spare width and the button keeps its size.
    layout->addWidget(field, 1);
    layout->addWidget(button);
    return row;
}

void CodeTableForm::enterMovesFocus(const QList<QWidget*>& order)
{
    m_enterOrder->add(order);
}

void CodeTableForm::focusField(QWidget* field, bool selectText)
{
    EnterOrder::focusField(field, selectText);
}

QWidget* CodeTableForm::fieldNamed(const QString& name) const
{
    // An empty name returns null without a search; otherwise the result is the first child with
    // that object name, or null.
    return name.isEmpty() ? nullptr : findChild<QWidget*>(name);
}
