/*
 * Runs the list-and-entry window for one volume kind's document kinds: a grid of code and name
 * rows, a code box and a name box, and add, rename and delete buttons. Each action builds a fresh
 * DocumentKinds for m_kind and hands runChange a check, a question, a write, a reload and a field
 * to focus. After each change, LoadKindList refills the grid and resets the boxes to "0" and
 * empty. A grid click copies the row into the boxes, but rename and delete write against the
 * selected row's code.
 */
#include "resolutions_plans/ui/kinds/documentkindform.h"

#include "shell/tmodule.h"
#include "shell/ui/codegrid.h"
#include "shell/ui/guard.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

DocumentKindForm::DocumentKindForm(const WindowContext& context, DocKind kind, const QString& formName,
                                   const QString& caption, const QString& word, const QString& nameHint)
    : CodeTableForm(context, formName, caption), m_kind(kind), m_word(word)
{
    pgrid = new CodeGrid("pgrid", "등록된 문서 리스트", {"코드", "등록문서명"});
    pgrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    pgrid->setColumnWidth(0, 55);
    pgrid->setColumnWidth(1, 195);
    // GridRows keeps the Kind behind each grid row and shows each one as its code and name texts.
    m_kinds = std::make_unique<GridRows<DocumentKinds::Kind>>(
        pgrid, [](const DocumentKinds::Kind& k) { return QStringList{QString::number(k.code), k.name}; });
    connect(pgrid, &CodeGrid::rowChosen, this, [this](int row) { guarded([&] { pgridClick(row); }); });

    // A number box: digits only (nine, so that every code fits an integer), empty counts as 0.
    zcode = new QLineEdit("0", this);
    zcode->setObjectName("zcode");
    zcode->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,9}"), zcode));
    connect(zcode, &QLineEdit::editingFinished, this, [this] {
        if (zcode->text().isEmpty())
            zcode->setText("0");
    });
    // The name box takes its limit from the kind list's nameBytes and its hint from the concrete
    // window.
    zname = edit("zname", kinds().nameBytes(), nameHint);
    QPushButton* add = button("suiButton14", "추가");
    QPushButton* rename = button("suiButton15", "수정");
    QPushButton* remove = button("suiButton3", "삭제");
    // Delete is enabled only when this kind's list allows deletion.
    remove->setEnabled(kinds().deletes());
    connect(add, &QPushButton::clicked, this, guard([this] { AddDocumentKind(); }));
    connect(rename, &QPushButton::clicked, this, guard([this] { RenameDocumentKind(); }));
    connect(remove, &QPushButton::clicked, this, guard([this] { DeleteDocumentKind(); }));

    auto* entry = panel("문서 등록");
    auto* form = new QFormLayout(entry);
    addField(form, " 고유 코드 :", zcode);
    addField(form, " 등록할 문서명 :", zname);
    addButtons(form, {add, rename, remove});
    // Enter moves from code to name to the add button.
    enterMovesFocus({zcode, zname, add});
    setBody(listAndEntry(pgrid, entry), pgrid);
    resize(560, 460);

    guarded([this] { LoadKindList(); });
}

DocumentKinds DocumentKindForm::kinds() const
{
    // A new DocumentKinds over the module and m_kind on each call; each action keeps its own copy
    // for the length of its change.
    return DocumentKinds(module(), m_kind);
}

void DocumentKindForm::FormActivate()
{
    focusField(zname);
}

QString DocumentKindForm::question(const QString& verb) const
{
    // For example, with m_word "문서명", question("등록") gives "입력한 문서명을 등록하겠습니까?"; any other verb is
    // preceded by "선택한".
    return QString("%1 %2을 %3하겠습니까?").arg(verb == "등록" ? "입력한" : "선택한", m_word, verb);
}

void DocumentKindForm::LoadKindList()
{
    m_kinds->show(kinds().kinds());
    zcode->setText("0");
    zname->clear();
}

void DocumentKindForm::pgridClick(int row)
{
    // A row outside the listed kinds, such as a blank line, leaves the boxes unchanged.
    if (!m_kinds->contains(row))
        return;
    zcode->setText(QString::number(m_kinds->at(row).code));
    zname->setText(m_kinds->at(row).name);
}

QString DocumentKindForm::selectedCode() const
{
    const DocumentKinds::Kind* k = m_kinds->selected();
    return k ? QString::number(k->code) : QString();
}

// Add takes both the code and the name from the boxes; toInt of the code box gives 0 when it reads
// "0".
void DocumentKindForm::AddDocumentKind()
{
    // A name of blanks only is not ignored: the check refuses it with its message.
    if (zname->text().isEmpty())
        return;
    DocumentKinds list = kinds();
    runChange({.required = {},
               .check = [&] { return list.checkAdd(zcode->text().toInt(), zname->text()); },
               .question = question("등록"),
               .write = [&] { list.add(zcode->text().toInt(), zname->text()); },
               .done = "등록이 완료되었습니다.",
               .reload = [this] { LoadKindList(); },
               .focus = zname});
}

void DocumentKindForm::RenameDocumentKind()
{
    if (zcode->text().isEmpty() || zname->text().isEmpty())
        return;
    DocumentKinds list = kinds();
    // The selected row's code is read once, before the question. checkRename receives both it and
    // the typed code, but rename writes only the new name under the row's code, so the typed code
    // is never stored.
    const QString rowCode = selectedCode();
    runChange({.selectedIn = pgrid,
               .required = {},
               .check = [&] { return list.checkRename(rowCode, zcode->text(), zname->text()); },
               .question = question("수정"),
               .write = [&] { list.rename(rowCode.toInt(), zname->text()); },
               .done = "수정이 완료되었습니다.",
               .reload = [this] { LoadKindList(); },
               .focus = zname});
}

void DocumentKindForm::DeleteDocumentKind()
{
    // The selected row is what the question names, whatever the code box shows meanwhile.
    DocumentKinds list = kinds();
    // With no row selected, selectedCode() is "" and this yields 0.
    const int rowCode = selectedCode().toInt();
    runChange({.selectedIn = pgrid,
               .required = {},
               .check = {},
               .question = question("삭제"),
               .write = [&] { list.remove(rowCode); },
               .done = "삭제가 완료되었습니다.",
               .reload = [this] { LoadKindList(); },
               .focus = zname});
}
