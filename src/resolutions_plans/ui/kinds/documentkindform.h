#pragma once
#include "resolutions_plans/documentkinds.h"
#include "shell/ui/codetableform.h"
#include "shell/ui/gridrows.h"

#include <memory>

class QLineEdit;
class QPushButton;

// The document-kind list of one volume kind: add a kind with its code, rename it, and (change
// resolutions only) delete it. Tidn_kind and Thz_kind are this window for their tables.
class DocumentKindForm : public CodeTableForm {
    Q_OBJECT
public:
    void AddDocumentKind();      // suiButton14 "추가"
    void RenameDocumentKind();   // suiButton15 "수정"
    void DeleteDocumentKind();   // suiButton3 "삭제"

protected:
    // word: how the questions name a kind ("문서명", "종목").
    DocumentKindForm(const WindowContext& context, DocKind kind, const QString& formName, const QString& caption,
                     const QString& word, const QString& nameHint);
    void FormActivate() override;

private:
    void pgridClick(int row);
    void LoadKindList();
    QString question(const QString& verb) const;

    DocumentKinds kinds() const;

    // The selected kind's code as the grid shows it, or "" when none is selected.
    QString selectedCode() const;

    DocKind m_kind;
    QString m_word;
    CodeGrid* pgrid = nullptr;
    std::unique_ptr<GridRows<DocumentKinds::Kind>> m_kinds;
    QLineEdit* zcode = nullptr;
    QLineEdit* zname = nullptr;
};
