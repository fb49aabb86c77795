#pragma once
#include "resolutions_plans/ui/kinds/documentkindform.h"

// "이동결의서 문서 종류 관리": the document kinds of change-resolution pages.
class Tidn_kind : public DocumentKindForm {
    Q_OBJECT
public:
    explicit Tidn_kind(const WindowContext& context)
        : DocumentKindForm(context, DocKind::Idn, "idn_kind", "이동결의서 문서 종류 관리", "문서명", "최대 한글 50자리")
    {
    }
};
