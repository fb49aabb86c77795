#pragma once
#include <QDate>
#include <QString>

#include <functional>

class PrintLayout;
class Settings;
class Tmodule;

// The [print] keys of the certified-copy footer, read at each print.
struct FooterSettings {
    bool labelCk = false;   // footer on
    QString prtLabel;       // issuer text, e.g. "한울도 나래군수"
    bool frame = false;     // image frame and staff box on

    static FooterSettings read(const Settings& settings);
};

// The member of staff who prints: name and telephone of the login.
struct StaffContact {
    QString name;
    QString tel;
};
StaffContact staffOfLogin(Tmodule& module, const QString& loginId);

// The footer rule of every certified copy, on a new Tprint_lw or Tprint_lh: with the footer on,
// the issue date, the issuer text and, with the frame on, the staff name and telephone (staff is
// asked only then); with the frame off the image frame and the staff box are not printed; with
// the footer off nothing of the footer is printed and the image box takes the whole band. The
// certification sentence names the register: prefix + "대장에 의하여 작성한 등본입니다.".
void CertifiedCopyFooter(PrintLayout& layout, const QString& prefix, const FooterSettings& settings,
                         const std::function<StaffContact()>& staff, const QDate& today = QDate::currentDate());
