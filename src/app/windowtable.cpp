/*
 * Keeps the program's one table of the windows the main window opens, and builds those windows
 * from it. Each row joins a dispatch entry to a factory, a menu place, optional viewer-pane
 * values, a tool-bar button and a place in the registration drop-down. A catalogue holding only
 * the rows' dispatch entries is handed to Dispatch::install while this file's globals are
 * initialised. createWindow finds a class's row, builds its WindowContext from that row's help
 * topic and viewer values, and then prefers a factory registered through overrideWindowFactory
 * over the row's own. That override map is shared by the whole process until
 * clearWindowFactoryOverrides empties it.
 */
#include "app/windowtable.h"

#include "admin/ui/ck_guu.h"
#include "admin/ui/fchecku.h"
#include "admin/ui/fconvu.h"
#include "admin/ui/gubunu.h"
#include "admin/ui/inslistu.h"
#include "admin/ui/memberu.h"
#include "admin/ui/zimoku.h"
#include "admin/ui/zip_insertu.h"
#include "drawings/ui/correction/ck_selectu.h"
#include "drawings/ui/view/ck_viewu.h"
#include "drawings/ui/registration/drawing_insertu.h"
#include "drawings/ui/sheet_view/orgwd_viewu.h"
#include "drawings/ui/sheet_registration/wd_insertu.h"
#include "drawings/ui/sheet_correction/wd_selectu.h"
#include "drawings/ui/sheet_view/wd_viewu.h"
#include "land_registers/ui/card_insertu.h"
#include "land_registers/ui/card_selectu.h"
#include "land_registers/ui/card_viewu.h"
#include "land_registers/ui/total_viewu.h"
#include "resolutions_plans/ui/registration/hz_insertu.h"
#include "resolutions_plans/ui/kinds/hz_kindu.h"
#include "resolutions_plans/ui/registration/idn_insertu.h"
#include "resolutions_plans/ui/kinds/idn_kindu.h"
#include "resolutions_plans/ui/input/idn_selectu.h"
#include "resolutions_plans/ui/view/idn_viewu.h"
#include "shell/windowcontext.h"
#include "shell/ui/configu.h"

#include <QHash>
#include <QWidget>

// A row names only the viewer values in which its window differs; the rest keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

using K = DocKind;
using G = RoleGate;
using V = ViewerHostConfig;
using R = DrawingPrint::Rule;
using MP = MagnifierPanel;
using MT = MagnifierToggle;
namespace M = ViewerMenus;
// Short names for the two picture shapes, so the tool-bar rows below can write Page or Folder
// inside their ToolPicture values.
constexpr auto Page = ToolPicture::Shape::Page;
constexpr auto Folder = ToolPicture::Shape::Folder;

// The pane's background in the registering and editing windows.
const QColor kGrey(0x58, 0x58, 0x67);

// The factory for a window whose constructor takes the context alone; rows whose window also needs
// a mode, a drawing kind or a sheet kind use a lambda instead. Each call allocates a new widget.
template <class W>
QWidget* make(const WindowContext& context)
{
    return new W(context);
}

// Builds the table once, on the first call, as a function-local static, so the list and its rows
// live until the program ends and the pointers that find and contextOf hand out stay valid. Fields
// a row leaves out keep their defaults: no viewer value means the window has no pane, an empty
// tool name means no button, and registration order 0 keeps it out of the drop-down. For example,
// the Tcard_view row answers N2Click, sits in menu N37, gets ToolButton1 with a blue page lettered
// 토, and has no registration place.
const QList<WindowRow>& table()
{
    // In the order of the entries in the main window's menus; the dispatch reads them in this order.
    static const QList<WindowRow> rows = {
        {{"N17Click", "Ttotal_view", "지번 통합 검색", "3_12", true, {K::Card, K::Ck}},
         &make<Ttotal_view>, {"N9", "지번 통합 검색"},
         V{.startMagnifierName = "suiButton12", .cancelToolName = "suiButton14", .menu = M::fullView(true),
           .modifiedOutputBox = true, .modifiedOutputCaption = "수정 출력", .applyAndStamp = true, .brightness = true,
           .magnifierToggle = MT::CheckBox, .fitToWidthButton = true, .imagePanel = true, .markerPanel = true,
           .outputPanel = true},
         {"ToolButton21", true, false, {}, QStyle::SP_FileDialogContentsView}},
        {{"N2Click", "Tcard_view", "토지대장 조회", "3_7", true, {K::Card}}, &make<Tcard_view>, {"N37", "토지대장 조회"},
         V{.startMagnifierKey = Qt::Key_F5, .cancelToolKey = Qt::Key_F6, .menu = M::viewing(),
           .modifiedOutputBox = true, .applyAndStamp = true, .brightness = true, .brightnessTicksModified = true,
           .magnifierToggle = MT::Button},
         {"ToolButton1", true, false, {Page, QColor(0x1f, 0x6f, 0xb5), "토"}}},
        {{"N1Click", "Tcard_insert", "토지대장 등록", "3_5", true, {K::Card}, G::Administrators},
         &make<Tcard_insert>, {"N37", "토지대장 등록", true},
         V{.background = kGrey, .crossCursor = true, .magnifierPanel = MP::Never, .menu = M::registering()},
         {}, {1, "N20"}},
        {{"N3Click", "Tcard_select", "토지대장 수정", "3_6", true, {K::Card}, G::Administrators},
         [](const WindowContext& c) -> QWidget* { return new Tcard_select(c, Tcard_select::Mode::Select); },
         {"N37", "토지대장 수정"},
         V{.background = kGrey, .crossCursor = true, .magnifierPanel = MP::Never}},
        {{"N44Click", "Tidn_view", "이동결의서 조회", "3_11", true, {K::Idn}}, &make<Tidn_view>, {"N38", "이동결의서 조회"},
         V{.startMagnifierKey = Qt::Key_F5, .cancelToolKey = Qt::Key_F6, .menu = M::viewing(),
           .modifiedOutputBox = true, .applyAndStamp = true, .brightness = true, .brightnessTicksModified = true,
           .magnifierToggle = MT::Button,
           .print = R{.needsListRows = false, .asks = false, .source = R::Source::EditedOrStored,
                      .stretch = R::Stretch::ByDocumentKind, .quality = true, .reportsPrinterFailure = true}},
         {"ToolButton6", false, false, {Page, QColor(0x2e, 0x8b, 0x3e), "이"}}},
        {{"N40Click", "Tidn_insert", "이동결의서 등록 및 대기", "3_10", true, {K::Idn}, G::Administrators},
         &make<Tidn_insert>, {"N38", "이동결의서 등록", true},
         V{.background = kGrey, .magnifierPanel = MP::Side, .menu = M::registering()},
         {}, {2, "N59"}},
        {{"N42Click", "Tidn_select", "이동결의서 입력 및 수정", "3_9", true, {K::Idn}, G::Administrators},
         &make<Tidn_select>, {"N38", "이동결의서 수정"},
         V{.background = kGrey, .zoomUpKey = Qt::Key_F5, .zoomDownKey = Qt::Key_F6, .magnifierPanel = MP::Side,
           .extraRotateButtons = true}},
        {{"N35Click", "Thz_view", "환지계획서 조회", "3_8", true, {K::Hz}}, &make<Thz_view>, {"N31", "환지계획서 조회"},
         V{.fifteenPercent = false, .startMagnifierKey = Qt::Key_F5, .cancelToolKey = Qt::Key_F6,
           .menu = M::viewing(), .modifiedOutputBox = true, .applyAndStamp = true, .brightness = true,
           .brightnessTicksModified = true, .magnifierToggle = MT::Button},
         {"ToolButton11", false, false, {Page, QColor(0xc0, 0x5a, 0x12), "환"}}},
        {{"N32Click", "Thz_insert", "환지계획서 등록 및 대기", "3_5", true, {K::Hz}, G::Administrators},
         &make<Thz_insert>, {"N31", "환지계획서 등록", true},
         V{.fifteenPercent = false, .background = kGrey, .magnifierPanel = MP::Side, .menu = M::registering()},
         {}, {3, "N60"}},
        {{"N33Click", "Thz_select", "환지계획서 입력 및 수정", "3_6", true, {K::Hz}, G::Administrators},
         &make<Thz_select>, {"N31", "환지계획서 수정"},
         V{.fifteenPercent = false, .background = kGrey, .magnifierPanel = MP::Side}},
        {{"N53Click", "Tmz_view", "면적측정부 조회", "3_16", true, {K::Mz}}, &make<Tmz_view>, {"N18", "면적측정부 조회"},
         V{.startMagnifierKey = Qt::Key_F5, .cancelToolKey = Qt::Key_F6, .cancelHidesMagnifierPanel = true,
           .menu = M::magnifier(), .modifiedOutputBox = true, .applyAndStamp = true, .brightness = true,
           .brightnessTicksModified = true, .magnifierToggle = MT::Button,
           .print = R{.needsListRows = false, .asks = false, .stretch = R::Stretch::Always}},
         {"ToolButton12", false, false, {Page, QColor(0x7b, 0x3f, 0xa0), "면"}}},
        {{"N55Click", "Tmz_insert", "면적측정부 등록", "3_14", true, {K::Mz}, G::Administrators},
         &make<Tmz_insert>, {"N18", "면적측정부 등록", true},
         V{.background = kGrey, .zoomUpKey = Qt::Key_F10, .zoomDownKey = Qt::Key_F11, .interpolateFocusesZoom = true,
           .magnifierPanel = MP::OnForm, .startMagnifierName = "suiButton14", .cancelToolName = "suiButton13",
           .menu = M::drawingRegistering()},
         {}, {4, "N61"}},
        {{"N58Click", "Tmz_select", "면적측정부 수정", "3_15", true, {K::Mz}, G::Administrators},
         &make<Tmz_select>, {"N18", "면적측정부 수정"},
         V{.background = kGrey, .zoomUpKey = Qt::Key_F10, .zoomDownKey = Qt::Key_F11, .magnifierPanel = MP::OnForm,
           .startMagnifierName = "suiButton14", .cancelToolName = "suiButton13", .onlyMagnificationRepaints = true}},
        {{"N14Click", "Tck_view", "측량결과도 조회", "3_16", true, {K::Ck}},
         [](const WindowContext& c) -> QWidget* { return new Tck_view(c, DrawingKind::Ck); }, {"N11", "측량결과도 조회"},
         V{.startMagnifierKey = Qt::Key_F5, .cancelToolKey = Qt::Key_F6, .menu = M::fullView(false),
           .brightness = true, .magnifierToggle = MT::CheckBox, .fitToWidthButton = true, .imagePanel = true,
           .progressBar = true, .overlay = true,
           .print = R{.ratioOption = true}, .cadLink = CadLink::Texts::about("측량결과도", true)},
         {"ToolButton7", true, false, {Folder, QColor(0xd9, 0xa4, 0x1e), "측"}}},
        {{"N12Click", "Tck_insert", "측량결과도 등록", "3_14", true, {K::Ck}, G::Administrators},
         &make<Tck_insert>, {"N11", "측량결과도 등록", true},
         V{.zoomUpKey = Qt::Key_F10, .zoomDownKey = Qt::Key_F11, .interpolateFocusesZoom = true,
           .magnifierPanel = MP::OnForm, .startMagnifierName = "suiButton14", .cancelToolName = "suiButton13",
           .menu = M::drawingRegistering(), .brightness = true, .flattenResetsPanMode = true,
           .print = R{.needsListRows = false, .asks = false, .readsSettings = false, .source = R::Source::ViewedPage,
                      .stretch = R::Stretch::Always}},
         {}, {5, "N21"}},
        {{"N15Click", "Tck_select", "측량결과도 수정", "3_15", true, {K::Ck}, G::Administrators},
         [](const WindowContext& c) -> QWidget* { return new Tck_select(c, DrawingKind::Ck); }, {"N11", "측량결과도 수정"},
         V{.zoomUpKey = Qt::Key_F10, .zoomDownKey = Qt::Key_F11, .magnifierPanel = MP::OnForm,
           .startMagnifierName = "suiButton14", .cancelToolName = "suiButton13", .onlyMagnificationRepaints = true,
           .flattenResetsPanMode = true}},
        {{"N76Click", "Torgwd_view", "최초지적원도 조회", "3_16", true, {K::Orgwd}}, &make<Torgwd_view>, {"N75", "최초지적원도 조회"},
         V{.startMagnifierKey = Qt::Key_F5, .cancelToolKey = Qt::Key_F6, .magnifierPanel = MP::Side,
           .menu = M::magnifier(),
           .print = R{.ratioOption = true}, .cadLink = CadLink::Texts::about("최초지적원도")},
         {"ToolButton18", false, false, {Folder, QColor(0x3a, 0x9c, 0xa8), "최"}}},
        {{"N64Click", "Twd_view", "세부측량원도 조회", "3_16", true, {K::Wd}},
         [](const WindowContext& c) -> QWidget* { return new Twd_view(c, Twd_view::Sheets::Wd); },
         {"N63", "세부측량원도 조회"},
         V{.startMagnifierKey = Qt::Key_F5, .cancelToolKey = Qt::Key_F6, .magnifierPanel = MP::Side,
           .menu = M::magnifier(),
           .print = R{.ratioOption = true}, .cadLink = CadLink::Texts::about("세부측량원도")},
         {"ToolButton14", false, false, {Folder, QColor(0xb8, 0x3b, 0x4f), "세"}}},
        {{"N66Click", "Twd_insert", "세부측량원도 등록", "3_14", true, {K::Wd}, G::Administrators},
         [](const WindowContext& c) -> QWidget* { return new Twd_insert(c, MapSheets::Kind::Wd); },
         {"N63", "세부측량원도 등록", true},
         V{.background = kGrey, .zoomUpKey = Qt::Key_F10, .zoomDownKey = Qt::Key_F11, .interpolateFocusesZoom = true,
           .zoomSwallowsKeys = true, .magnifierPanel = MP::OnForm, .startMagnifierName = "suiButton14",
           .cancelToolName = "suiButton13", .menu = M::drawingRegistering()},
         {}, {6, "N62"}},
        {{"N67Click", "Twd_select", "세부측량원도 수정", "3_16", true, {K::Wd}, G::Administrators},
         [](const WindowContext& c) -> QWidget* { return new Twd_select(c, MapSheets::Kind::Wd); },
         {"N63", "세부측량원도 수정"},
         V{.background = kGrey, .startMagnifierKey = Qt::Key_F5, .cancelToolKey = Qt::Key_F6,
           .magnifierPanel = MP::Side, .menu = M::magnifier()}},
        {{"N69Click", "Tpd_view", "지적/폐도 조회", "3_16", true, {K::Pd}}, &make<Tpd_view>, {"N51", "지적/폐도 조회"},
         V{.startMagnifierKey = Qt::Key_F5, .cancelToolKey = Qt::Key_F6, .magnifierPanel = MP::Side,
           .menu = M::magnifier(),
           .print = R{}, .cadLink = CadLink::Texts::about("지적/폐도")}},
        {{"N71Click", "Tpd_insert", "지적/폐도 등록", "3_14", true, {K::Pd}, G::Administrators},
         &make<Tpd_insert>, {"N51", "지적/폐도 등록", true},
         V{.background = kGrey, .zoomUpKey = Qt::Key_F10, .zoomDownKey = Qt::Key_F11, .interpolateFocusesZoom = true,
           .zoomSwallowsKeys = true, .magnifierPanel = MP::OnForm, .startMagnifierName = "suiButton14",
           .cancelToolName = "suiButton13", .menu = M::drawingRegistering()},
         {}, {7, "N73"}},
        {{"N72Click", "Tpd_select", "지적/폐도 수정", "3_16", true, {K::Pd}, G::Administrators},
         &make<Tpd_select>, {"N51", "지적/폐도 수정"},
         V{.background = kGrey, .startMagnifierKey = Qt::Key_F5, .cancelToolKey = Qt::Key_F6,
           .magnifierPanel = MP::Side, .menu = M::magnifier()}},
        {{"N24Click", "Tfcheck", "파일 분석", "4_3", true, {K::Card}, G::TopAdministrator},
         &make<Tfcheck>, {"N19", "파일 분석 관리"}},
        {{"N74Click", "Tinslist", "작업자 등록 현황 조회", "4_3", true, {}, G::Administrators},
         &make<Tinslist>, {"N19", "작업자 등록 현황 조회"}},
        {{"N39Click", "Tgubun", "토지대장 구분 관리", "4_5", true, {}, G::TopAdministrator},
         &make<Tgubun>, {"N19", "토지대장 구분 관리", true}, std::nullopt,
         {}, {10, "N48", "토지대장 구분 코드 등록"}},
        {{"N50Click", "Tidn_kind", "이동결의서 문서 종류 관리", "4_4", true, {}, G::TopAdministrator},
         &make<Tidn_kind>, {"N19", "이동결의서 구분 관리"}},
        {{"N45Click", "Thz_kind", "환지계획서 문서 종류 관리", "4_4", true, {}, G::TopAdministrator},
         &make<Thz_kind>, {"N19", "환지계획서 구분 관리"}},
        {{"N57Click", "Tck_gu", "측량결과도 등록종목 관리", "4_6", true, {K::Ck}, G::TopAdministrator},
         &make<Tck_gu>, {"N19", "측량결과도 종목 관리"}},
        {{"N29Click", "Tzimok", "지목 리스트 관리", "4_7", true, {}, G::TopAdministrator},
         &make<Tzimok>, {"N19", "지목 리스트 관리"}, std::nullopt,
         {}, {9, "N30", "지목 코드 등록"}},
        {{"N52Click", "Tcard_sm", "토지대장 지역 일괄 수정", "3_6", true, {K::Card}, G::Administrators},
         [](const WindowContext& c) -> QWidget* { return new Tcard_select(c, Tcard_select::Mode::Regional); },
         {"N19", "토지대장 지역 일괄 수정", true},
         V{.background = kGrey, .crossCursor = true, .magnifierPanel = MP::Never}},
        {{"N13Click", "Tzip_insert", "소관청 코드 관리", "4_4", true, {}, G::TopAdministrator},
         &make<Tzip_insert>, {"N19", "소관청 코드 관리", true}, std::nullopt,
         {}, {8, "N23", "소관청 코드 등록", true}},
        {{"N26Click", "Tmember", "사용자 관리", "4_9", true, {}}, &make<Tmember>, {"N19", "사용자 관리", true}, std::nullopt,
         {}, {11, "N28", "사용자 등록", true}},
        {{"N10Click", "Tconfig", "환경설정", "2_3", false, {}}, &make<Tconfig>, {"N5", "환경 설정"}, std::nullopt,
         {"ToolButton2", false, true, {}, QStyle::SP_FileDialogDetailedView}},
        {{"N49Click", "Tfconv", "대기 파일명 변환", "4_6", false, {}, G::Administrators},
         &make<Tfconv>, {"N5", "파일명 변환", true},
         V{.fifteenPercent = false, .background = kGrey, .zoomUpKey = 0, .zoomDownKey = 0,
           .magnifierPanel = MP::Never, .menu = M::registering()}},
    };
    // The same list backs rows(), find() and the catalogue, so the catalogue's entries come out in
    // this row order. The registration drop-down goes by the order numbers 1 to 11 instead, and
    // these do not follow the rows: Tzimok's 9 sits after Tgubun's 10.
    return rows;
}

// Gives Dispatch the rows' dispatch entries and nothing else, copied once in table order so that
// entries() can hand back a reference to a list the catalogue owns.
class Catalogue : public WindowCatalogue {
public:
    Catalogue()
    {
        // Calling table() here also builds the table, if nothing has built it yet, before the
        // catalogue is installed.
        for (const WindowRow& row : table())
            m_entries.append(row.entry);
    }
    // The reference stays valid for as long as the catalogue object does.
    const QList<DispatchEntry>& entries() const override { return m_entries; }

private:
    QList<DispatchEntry> m_entries;
};

// The initialiser of this namespace-scope bool runs while the file's globals are initialised,
// which is how the catalogue reaches Dispatch::install without any call from main; the bool only
// carries that lambda.
const bool g_installed = [] {
    // A static object, so the catalogue passed to install outlives the lambda and stays alive for
    // any later read of its entries.
    static const Catalogue catalogue;
    Dispatch::install(catalogue);
    return true;
}();

// The map of test factories, built on first use as a function-local static so it exists whenever
// createWindow, windowExists or an override call first reaches it, whatever order the program's
// globals are initialised in. Keys are class names compared exactly.
QHash<QString, std::function<QWidget*(const WindowContext&)>>& overrides()
{
    static QHash<QString, std::function<QWidget*(const WindowContext&)>> table;
    return table;
}

} // namespace

namespace WindowTable {

// Hands out the static table itself; the reference is valid for the whole run.
const QList<WindowRow>& rows()
{
    return table();
}

// Walks the rows in table order and returns the first whose dispatch entry names the class,
// compared case-sensitively; null when none does. The pointer points into the static table, so it
// stays valid for the run.
const WindowRow* find(const QString& windowClass)
{
    for (const WindowRow& row : table())
        if (row.entry.window == windowClass)
            return &row;
    return nullptr;
}

WindowContext contextOf(const QString& windowClass, Tmodule& module, const Session& session)
{
    const WindowRow* row = find(windowClass);
    // A class without a row gets an empty help topic and a null viewer pointer, and so does a row
    // with an empty viewer. Otherwise the pointer refers to the value inside the row's optional,
    // which lives as long as the table.
    return {module, session, row ? row->entry.helpTopic : QString(), row && row->viewer ? &*row->viewer : nullptr};
}

} // namespace WindowTable

QWidget* createWindow(const QString& windowClass, Tmodule& module, const Session& session)
{
    const WindowRow* row = WindowTable::find(windowClass);
    const WindowContext context = WindowTable::contextOf(windowClass, module, session);
    if (const auto o = overrides().find(windowClass); o != overrides().end())
        return (*o)(context);
    return row ? row->make(context) : nullptr;
}

// True for a class that has either an override or a row, so a test can make a class exist that the
// table does not list.
bool windowExists(const QString& windowClass)
{
    return overrides().contains(windowClass) || WindowTable::find(windowClass);
}

// QHash::insert replaces any factory already registered for the same class, so the last call for a
// class decides what createWindow builds.
void overrideWindowFactory(const QString& windowClass, std::function<QWidget*(const WindowContext&)> factory)
{
    overrides().insert(windowClass, std::move(factory));
}

// The map is static, so overrides stay in force across tests until this runs; emptying it hands
// every class back to its row's factory.
void clearWindowFactoryOverrides()
{
    overrides().clear();
}
