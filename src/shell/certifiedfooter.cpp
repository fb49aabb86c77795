/*
 * Fills the certified-copy footer of a print layout from the [print] settings. Two flags decide
 * whether the date, issuer and staff parts are filled or disabled, and the certification sentence
 * is set on every path.
 */
#include "shell/certifiedfooter.h"

#include "shell/p8_lib.h"
#include "shell/printlayout.h"
#include "shell/settings.h"

namespace {

const QString kSentence = "대장에 의하여 작성한 등본입니다.";

// The image frame and the staff box with its labels.
const QStringList kStaffParts = {"QRShape1", "QRShape2", "QRShape3", "QRShape4", "QRShape5",
                                 "QRShape6", "QRLabel1", "QRLabel2", "q_name",   "q_tel"};

// Only the enabled flag is cleared; a hidden part keeps whatever text it had.
void hide(PrintLayout& layout, const QStringList& names)
{
    for (const QString& n : names)
        layout.part(n).enabled = false;
}

} // namespace

FooterSettings FooterSettings::read(const Settings& s)
{
    return FooterSettings{s.labelCk(), s.prtLabel(), s.frame()};
}

StaffContact staffOfLogin(Tmodule& module, const QString& loginId)
{
    return StaffContact{P8_Lib::MemberNameOfId(module, loginId), P8_Lib::MemberTelOfId(module, loginId)};
}

void CertifiedCopyFooter(PrintLayout& layout, const QString& prefix, const FooterSettings& settings,
                         const std::function<StaffContact()>& staff, const QDate& today)
{
    if (settings.labelCk) {
        layout.part("DTLabel").text = P8_Lib::DateToKoreanText(today.toString("yyyyMMdd"));
        layout.part("Label2").text = settings.prtLabel;
        if (settings.frame) {
            // staff is called only on this path, so the login lookup runs only when the frame is
            // printed; an empty function leaves name and telephone blank.
            const StaffContact who = staff ? staff() : StaffContact{};
            layout.part("q_name").text = who.name;
            layout.part("q_tel").text = who.tel;
        } else {
            hide(layout, kStaffParts);
        }
    } else {
        hide(layout, kStaffParts);
        hide(layout, {"Label1", "DTLabel", "Label2"});
        // With the whole footer off, the image box is stretched from the origin over the full band
        // size.
        layout.setImageBox(QRect(QPoint(0, 0), layout.bandSize()));
    }
    // Label1 gets its text in every case, even when it was disabled just above.
    layout.part("Label1").text = prefix + kSentence;
}
