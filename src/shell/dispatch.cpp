#include "shell/dispatch.h"

namespace {
using K = DocKind;
}

namespace Dispatch {

const QList<DispatchEntry>& entries()
{
    static const QList<DispatchEntry> table = {
        {"N17Click", "Ttotal_view", "지번 통합 검색", true, {K::Card, K::Ck}},
        {"N2Click", "Tcard_view", "토지대장 조회", true, {K::Card}},
        {"N1Click", "Tcard_insert", "토지대장 등록", true, {K::Card}},
        {"N3Click", "Tcard_select", "토지대장 수정", true, {K::Card}},
        {"N52Click", "Tcard_sm", "토지대장 지역 일괄 수정", true, {K::Card}},
        {"N24Click", "Tfcheck", "파일 분석", true, {K::Card}},
        {"N44Click", "Tidn_view", "이동결의서 조회", true, {K::Idn}},
        {"N40Click", "Tidn_insert", "이동결의서 등록 및 대기", true, {K::Idn}},
        {"N42Click", "Tidn_select", "이동결의서 입력 및 수정", true, {K::Idn}},
        {"N35Click", "Thz_view", "환지계획서 조회", true, {K::Hz}},
        {"N32Click", "Thz_insert", "환지계획서 등록 및 대기", true, {K::Hz}},
        {"N33Click", "Thz_select", "환지계획서 입력 및 수정", true, {K::Hz}},
        {"N14Click", "Tck_view", "측량결과도 조회", true, {K::Ck}},
        {"N12Click", "Tck_insert", "측량결과도 등록", true, {K::Ck}},
        {"N15Click", "Tck_select", "측량결과도 수정", true, {K::Ck}},
        {"N57Click", "Tck_gu", "측량결과도 등록종목 관리", true, {K::Ck}},
        {"N53Click", "Tmz_view", "면적측정부 조회", true, {K::Mz}},
        {"N55Click", "Tmz_insert", "면적측정부 등록", true, {K::Mz}},
        {"N58Click", "Tmz_select", "면적측정부 수정", true, {K::Mz}},
        {"N64Click", "Twd_view", "세부측량원도 조회", true, {K::Wd}},
        {"N66Click", "Twd_insert", "세부측량원도 등록", true, {K::Wd}},
        {"N67Click", "Twd_select", "세부측량원도 수정", true, {K::Wd}},
        {"N69Click", "Tpd_view", "지적/폐도 조회", true, {K::Pd}},
        {"N71Click", "Tpd_insert", "지적/폐도 등록", true, {K::Pd}},
        {"N72Click", "Tpd_select", "지적/폐도 수정", true, {K::Pd}},
        {"N76Click", "Torgwd_view", "최초지적원도 조회", true, {K::Orgwd}},
        {"N13Click", "Tzip_insert", "소관청 코드 관리", true, {}},
        {"N29Click", "Tzimok", "지목 리스트 관리", true, {}},
        {"N39Click", "Tgubun", "토지대장 구분 관리", true, {}},
        {"N26Click", "Tmember", "사용자 관리", true, {}},
        {"N74Click", "Tinslist", "작업자 등록 현황 조회", true, {}},
        {"N50Click", "Tidn_kind", "이동결의서 문서 종류 관리", true, {}},
        {"N45Click", "Thz_kind", "환지계획서 문서 종류 관리", true, {}},
        {"N10Click", "Tconfig", "환경설정", false, {}},
        {"N49Click", "Tfconv", "대기 파일명 변환", false, {}},
    };
    return table;
}

const DispatchEntry* find(const QString& handler)
{
    for (const DispatchEntry& e : entries())
        if (e.handler == handler)
            return &e;
    return nullptr;
}

bool guardHolds(const MainState& state, const DispatchEntry& entry)
{
    if (entry.needsDb && !state.DbConnected)
        return false;
    for (DocKind k : entry.kinds)
        if (!state.kindDirOk(k))
            return false;
    return true;
}

} // namespace Dispatch

namespace RoleGating {

QStringList disabledEntries(int power)
{
    static const QStringList administrator = {"N13", "N24", "N29", "N39", "N45", "N50", "N57"};
    static const QStringList user = {"N1",  "N3",  "N12", "N13", "N15", "N24", "N29", "N32",
                                     "N33", "N39", "N40", "N42", "N45", "N49", "N50", "N52",
                                     "N55", "N57", "N58", "N66", "N67", "N71", "N72", "N74"};
    switch (power) {
    case 0:
        return {};
    case 1:
        return administrator;
    default:
        return user;
    }
}

bool registrationDropDownHidden(int power)
{
    return power != 0;
}

bool mayRun(int power, const QString& entryObjectName)
{
    return !disabledEntries(power).contains(entryObjectName);
}

} // namespace RoleGating
