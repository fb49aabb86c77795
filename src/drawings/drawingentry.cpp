/*
 * Refusal checks and small conversions for the registration windows. Each check returns a Refusal
 * that carries the message, the component to focus and whether to select its text, or std::nullopt
 * when the input passes. The first failing test wins, so the order of tests is the order of the
 * messages. registerCheck chooses the drawing or book check by whether the kind has lot markers.
 * Both checks run the shared file, lot-count and year tests before the code tests.
 */
#include "drawings/drawingentry.h"

#include "lots/lotnumbers.h"
#include "platform/dberror.h"
#include "shell/p8_lib.h"

namespace DrawingEntry {

namespace {

const QString kPickButton = "suiButton7";
const QString kTownship = "xjuso1";
const QString kMain = "xjuso3";
const QString kSub = "xjuso4";
const QString kYear = "mdate";

CheckResult refuse(const QString& message, const QString& field, bool select = false)
{
    return Refusal{message, field, select};
}

// The checks both kinds make before their own: a file, at least one lot, a usable year.
CheckResult commonRegisterCheck(const Bundle& b, int currentYear, const QString& noLotMessage)
{
    if (!b.filePicked)
        return refuse("도면을 선택하십시오!", kPickButton);
    if (b.lotCount == 0)
        return refuse(noLotMessage, kMain);
    // The year refusal selects the field's text so that typing replaces it.
    if (!isGoodYear(b.year, currentYear))
        return refuse("도면 연도의 형식이 잘못 입력되었습니다! 확인하십시오.", kYear, true);
    return std::nullopt;
}

// The kind and the land categories are chosen from lists; a name that resolves to no code (a code
// table changed while the window was open) would store a row no search finds.
CheckResult codesCheck(const Bundle& b)
{
    if (b.kindCode == 0)
        return refuse("종목을 선택하십시오!", "mxkind");
    if (b.unknownCategory)
        return refuse("지목을 선택하십시오!", "zimok");
    return std::nullopt;
}

} // namespace

CheckResult pickDrawingCheck(bool rowsListed)
{
    if (rowsListed)
        return refuse("이미 등록 중입니다! 신규 버튼을 누르고 이미지를 선택하십시오.", kMain);
    return std::nullopt;
}

CheckResult pickAttachmentCheck(bool lotsListed)
{
    if (!lotsListed)
        return refuse("지번 마킹을 종료 후 추가하십시오!", "suiButton11");
    return std::nullopt;
}

CheckResult addLotCheck(bool filePicked, const QString& village, const QString& main, const QString& sub,
                        bool listed)
{
    if (!filePicked)
        return refuse("도면을 선택하십시오!", kPickButton);
    // Presence is tested before digits, so an empty main number gets the address message rather
    // than a digit error; the duplicate test comes last.
    if (village.isEmpty() || main.isEmpty())
        return refuse("주소를 입력하십시오!", kTownship);
    if (CheckResult r = LotNumbers::digitsCheck(main, sub, kMain, kSub))
        return r;
    if (listed)
        return refuse("이미 추가된 지번입니다! 확인하십시오.", kMain);
    return std::nullopt;
}

QString lotListKey(const QString& township, const QString& village, const QString& gubun, const QString& main,
                   const QString& sub, const QString& category)
{
    // Only main, sub and category are separated by ";", so main "12" with sub "3" gives "…12;3;…"
    // and does not collide with main "1" and sub "23".
    return township + village + gubun + main + ";" + sub + ";" + category;
}

CheckResult registerDrawingCheck(const Bundle& b, int currentYear)
{
    if (CheckResult r = commonRegisterCheck(b, currentYear, "하나 이상의 지번이 마킹되어야 합니다! 확인하십시오."))
        return r;
    if (b.unmarkedLot)
        return refuse("마킹되지 않은 지번이 존재합니다! 확인하십시오.", kMain);
    return codesCheck(b);
}

CheckResult registerBookCheck(const Bundle& b, int currentYear)
{
    if (CheckResult r = commonRegisterCheck(b, currentYear, "하나 이상의 지번을 추가하십시오! 확인하십시오."))
        return r;
    return codesCheck(b);
}

CheckResult registerCheck(const DrawingDescription& kind, const Bundle& b, int currentYear)
{
    return kind.has(DrawingPanel::Markers) ? registerDrawingCheck(b, currentYear) : registerBookCheck(b, currentYear);
}

CheckResult indexSheetCheck(bool filePicked, const QString& volume)
{
    if (!filePicked)
        return refuse("도면을 선택하십시오!", "suiButton17");
    // toInt yields 0 for text that is not a number, so "abc" is refused just like "0".
    if (volume.isEmpty() || volume.toInt() == 0)
        return refuse("권 번호가 입력되지 않았습니다.! 확인하십시오.", "idxno", true);
    return std::nullopt;
}

bool isGoodYear(const QString& year, int currentYear)
{
    // Length and digits are tested first, so "12a4" fails before conversion; "0999" passes them
    // but falls below 1000.
    if (year.size() != 4 || P8_Lib::HasNonDigit(year))
        return false;
    const int y = year.toInt();
    return y >= 1000 && y <= currentYear;
}

QString ParseStandbyFileName(const QString& fileName, NamePart part)
{
    const int at = fileName.indexOf('_');
    if (at < 0)
        return QString();
    // For "12_1985_7.jpg" the first "_" is at 2, so the volume is left(2) = "12" and the year is
    // the four characters from index 3, "1985", whether or not they are digits.
    return part == NamePart::Volume ? fileName.left(at) : fileName.mid(at + 1, 4);
}

QStringList eraNames()
{
    return {"개국(開國)", "명치(明治)", "융희(隆熙)", "광무(光武)", "대정(大正)", "소화(昭和)", "단기(檀記)"};
}

int ConvertEraYear(int eraIndex, int eraYear)
{
    // 융희 1 = 1907, 대정 1 = 1912, 소화 1 = 1926.
    static const int offsets[] = {1391, 1867, 1906, 1896, 1911, 1925, -2333};
    // The index must fall within the seven offsets, which match eraNames one to one in the same
    // order; otherwise the error is thrown. Index 1 with era year 10 gives 10 + 1867 = 1877.
    if (eraIndex < 0 || eraIndex >= int(std::size(offsets)))
        throw AppError("연호를 선택하십시오!");
    return eraYear + offsets[eraIndex];
}

} // namespace DrawingEntry
