/*
 * Checks a land-register card description before staging, modifying or searching. Each check
 * returns the first Refusal found, with its message and the field to focus, or nullopt when all
 * checks pass. The order of the tests decides which field is named when several are wrong.
 */
#include "land_registers/cardentry.h"

#include "land_registers/cardpages.h"
#include "lots/lotnumbers.h"

namespace CardEntry {

namespace {

// The checks "registration" and "modify" share, with their own words.
CheckResult describedCheck(const Description& d, const QString& nameField, const QString& notCollective,
                           const QString& collective)
{
    // A name where allowsName forbids one is refused, and so is a missing name for a collective
    // building; both are reported in nameField.
    if (!CardPages::allowsName(d.level3Name) && !d.name.isEmpty())
        return Refusal{notCollective, nameField};
    if (CardPages::isCollectiveBuilding(d.level3Name) && d.name.isEmpty())
        return Refusal{collective, nameField};
    return std::nullopt;
}

} // namespace

CheckResult stageCheck(bool filePicked, bool fileAlreadyStaged, const Description& d)
{
    if (!filePicked)
        return Refusal{"등록할 서류를 선택하십시오!", "FileListBox1"};
    if (d.village.isEmpty() || d.main.isEmpty())
        return Refusal{"등록할 주소를 입력하십시오!", "xjuso1"};
    if (auto r = describedCheck(d, "juso7", "집합건물 등록이 아닙니다! 확인하십시오.",
                                "집합건물 등록입니다! 건물명을 입력하십시오."))
        return r;
    // A duplicate file is reported only after the address and building name have passed.
    if (fileAlreadyStaged)
        return Refusal{"이미 추가된 파일 중복입니다! 확인하십시오.", "juso5", true};
    if (auto r = LotNumbers::digitsCheck(d.main, d.sub, "juso5", "juso6"))
        return r;
    // A page filed under a classification that does not exist could be found by no one.
    if (d.level3Code == 0)
        return Refusal{"토지대장 구분을 선택하십시오!", "juso2"};
    return std::nullopt;
}

CheckResult modifyCheck(const Description& d)
{
    if (d.village.isEmpty() || d.level3Name.isEmpty() || d.main.isEmpty())
        return Refusal{"수정할 항목을 입력하십시오!", "rejuso1"};
    if (auto r = describedCheck(d, "rejuso8", "집합건물 수정이 아닙니다! 확인하십시오.",
                                "집합건물 수정입니다! 건물명을 입력하십시오."))
        return r;
    if (auto r = LotNumbers::digitsCheck(d.main, d.sub, "rejuso6", "rejuso7"))
        return r;
    // As in staging, the classification is checked last, after the number digits.
    if (d.level3Code == 0)
        return Refusal{"토지대장 구분을 선택하십시오!", "rejuso3"};
    return std::nullopt;
}

CheckResult searchCheck(const QString& village, const QString& main, const QString& sub, const QString& mainField,
                        const QString& subField)
{
    if (village.isEmpty() || main.isEmpty())
        return Refusal{"주소를 선택하십시오!", "xjuso1"};
    // Only village and main are required. The sub-number is normalised before its digits are
    // checked, while the message still names subField.
    return LotNumbers::digitsCheck(main, LotNumbers::normalisedSub(sub), mainField, subField);
}

} // namespace CardEntry
