#pragma once
#include "drawings/ui/sheet_view/wd_viewu.h"

// 최초지적원도 조회: the sheet view over c_orgwd, with date ranges, opened by double click.
class Torgwd_view : public Twd_view {
    Q_OBJECT
public:
    explicit Torgwd_view(const WindowContext& context) : Twd_view(context, Sheets::Orgwd) {}
};
