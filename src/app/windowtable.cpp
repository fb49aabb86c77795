#include "app/windowtable.h"

#include "admin/ui/ck_guu.h"
#include "admin/ui/fchecku.h"
#include "admin/ui/fconvu.h"
#include "admin/ui/gubunu.h"
#include "admin/ui/inslistu.h"
#include "admin/ui/memberu.h"
#include "admin/ui/zimoku.h"
#include "admin/ui/zip_insertu.h"
#include "drawings/ui/ck_selectu.h"
#include "drawings/ui/ck_viewu.h"
#include "drawings/ui/drawing_insertu.h"
#include "drawings/ui/orgwd_viewu.h"
#include "drawings/ui/wd_insertu.h"
#include "drawings/ui/wd_selectu.h"
#include "drawings/ui/wd_viewu.h"
#include "land_registers/ui/card_insertu.h"
#include "land_registers/ui/card_selectu.h"
#include "land_registers/ui/card_viewu.h"
#include "land_registers/ui/total_viewu.h"
#include "resolutions_plans/ui/hz_insertu.h"
#include "resolutions_plans/ui/hz_kindu.h"
#include "resolutions_plans/ui/idn_insertu.h"
#include "resolutions_plans/ui/idn_kindu.h"
#include "resolutions_plans/ui/idn_selectu.h"
#include "resolutions_plans/ui/idn_viewu.h"
#include "shell/ui/childwindow.h"
#include "shell/ui/configu.h"

#include <QHash>
#include <QWidget>

namespace {

using Factory = std::function<QWidget*()>;

const QHash<QString, Factory>& factories()
{
    static const QHash<QString, Factory> table = {
        {"Tconfig", [] { return new Tconfig; }},
        {"Tcard_insert", [] { return new Tcard_insert; }},
        {"Tcard_select", [] { return new Tcard_select(Tcard_select::Mode::Select); }},
        {"Tcard_sm", [] { return new Tcard_select(Tcard_select::Mode::Regional); }},
        {"Tcard_view", [] { return new Tcard_view; }},
        {"Twd_insert", [] { return new Twd_insert; }},
        {"Twd_select", [] { return new Twd_select; }},
        {"Tpd_insert", [] { return new Tpd_insert; }},
        {"Tpd_select", [] { return new Tpd_select; }},
        {"Twd_view", [] { return new Twd_view; }},
        {"Tpd_view", [] { return new Tpd_view; }},
        {"Torgwd_view", [] { return new Torgwd_view; }},
        {"Ttotal_view", [] { return new Ttotal_view; }},
        {"Tck_insert", [] { return new Tck_insert; }},
        {"Tmz_insert", [] { return new Tmz_insert; }},
        {"Tck_view", [] { return new Tck_view; }},
        {"Tmz_view", [] { return new Tmz_view; }},
        {"Tck_select", [] { return new Tck_select; }},
        {"Tmz_select", [] { return new Tmz_select; }},
        {"Tzip_insert", [] { return new Tzip_insert; }},
        {"Tgubun", [] { return new Tgubun; }},
        {"Tzimok", [] { return new Tzimok; }},
        {"Tck_gu", [] { return new Tck_gu; }},
        {"Tmember", [] { return new Tmember; }},
        {"Tidn_kind", [] { return new Tidn_kind; }},
        {"Thz_kind", [] { return new Thz_kind; }},
        {"Tidn_insert", [] { return new Tidn_insert; }},
        {"Thz_insert", [] { return new Thz_insert; }},
        {"Tidn_select", [] { return new Tidn_select; }},
        {"Thz_select", [] { return new Thz_select; }},
        {"Tfcheck", [] { return new Tfcheck; }},
        {"Tinslist", [] { return new Tinslist; }},
        {"Tfconv", [] { return new Tfconv; }},
        {"Tidn_view", [] { return new Tidn_view; }},
        {"Thz_view", [] { return new Thz_view; }},
    };
    return table;
}

QHash<QString, Factory>& overrides()
{
    static QHash<QString, Factory> table;
    return table;
}

} // namespace

QWidget* createWindow(const QString& windowClass, const Session& session)
{
    const ChildWindow::SessionHanding handing(session);
    if (const auto o = overrides().find(windowClass); o != overrides().end())
        return (*o)();
    const auto it = factories().find(windowClass);
    return it == factories().end() ? nullptr : (*it)();
}

bool windowExists(const QString& windowClass)
{
    return overrides().contains(windowClass) || factories().contains(windowClass);
}

void overrideWindowFactory(const QString& windowClass, std::function<QWidget*()> factory)
{
    overrides().insert(windowClass, std::move(factory));
}

void clearWindowFactoryOverrides()
{
    overrides().clear();
}
