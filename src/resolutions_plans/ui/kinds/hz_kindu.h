#pragma once
#include "resolutions_plans/ui/kinds/documentkindform.h"

// "환지계획서 문서 종류 관리": the document kinds of replotting-plan pages, which are added and
// renamed but never deleted.
class Thz_kind : public DocumentKindForm {
    Q_OBJECT
public:
    explicit Thz_kind(const WindowContext& context)
        : DocumentKindForm(context, DocKind::Hz, "hz_kind", "환지계획서 문서 종류 관리", "종목", "최대 한글 25자리")
    {
    }
};
