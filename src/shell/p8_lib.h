#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class Tmodule;

// The small answers every window shares: code-to-name lookups on the reference tables, the
// stored and shown forms of dates, resident numbers, scales and roles, entry checks, the random
// numbers of stored names, and a file's size.
//
// Each lookup runs on a DbQuery of its own, so it may be called while another select's rows are
// being walked. A lookup that finds no row returns its fixed default text or 0, never an error.
// Names are matched exactly: a typed "%" or "_" is an ordinary character.
namespace P8_Lib {

// --- Regions: townships (c_umgu) and villages with their five-digit code (c_zipcode) ---

// mode 1: the township name of the village code; any other mode: the village name. "미등록" if unknown.
QString RegionName(Tmodule& m, const QString& regionCode, int mode);
// The five-digit code of a village in a township, or "00000".
QString RegionCode(Tmodule& m, const QString& umguName, const QString& ridongName);
int UmguCodeOfName(Tmodule& m, const QString& umguName);

// --- Users (c_member) ---
QString MemberNameOfId(Tmodule& m, const QString& id);   // "자료없음"
QString MemberTelOfId(Tmodule& m, const QString& id);    // "000-0000"
int MemberCodeOfId(Tmodule& m, const QString& id);
int MemberCodeOfName(Tmodule& m, const QString& name);

// --- Survey kinds (c_ckkind) and land categories (c_zimok) ---
QString CkKindName(Tmodule& m, int code);                // "자료없음"
int CkKindCode(Tmodule& m, const QString& name);
QStringList CkKindNames(Tmodule& m);                      // by code, as the choosers offer them
QString ZimokCodeOfName(Tmodule& m, const QString& name); // "00"
QString ZimokNameOfCode(Tmodule& m, const QString& code); // "자료없슴"
struct Zimok {
    QString code;
    QString name;
};
QList<Zimok> Zimoks(Tmodule& m);                          // by code, as the choosers offer them
QStringList ZimokCodes(Tmodule& m);                       // the codes that stand today

// --- Land-register classification (c_gubun1 > c_gubun2 > c_gubun3) ---
QString Gubun1Name(Tmodule& m, int code1);               // "자료없슴"
int Gubun1Code(Tmodule& m, const QString& name1);
// level 1: the level-2 code's own name; level 2: the name of its level-1 parent; else "".
QString Gubun2Name(Tmodule& m, int code2, int level);
int Gubun2Code(Tmodule& m, const QString& name1, const QString& name2);
int Gubun3Code(Tmodule& m, const QString& name1, const QString& name2, const QString& name3);
// The name at level 1, 2 or 3 on the way up from a level-3 code; any other level: "".
QString GubunNameOfLevel(Tmodule& m, int code3, int level);
// The names the choosers offer, by code: level 1; the children of a level-1 name; the children of
// a level-2 name under its level-1 name (none when the names lead to no entry).
QStringList Gubun1Names(Tmodule& m);
QStringList Gubun2Names(Tmodule& m, const QString& name1);
QStringList Gubun3Names(Tmodule& m, const QString& name1, const QString& name2);

// --- Document kinds and change types of the volume kinds ---
QString HzKindName(Tmodule& m, int code);                // "자료없음"
int HzKindCode(Tmodule& m, const QString& name);
QString IdnKindName(Tmodule& m, int code);               // "자료없음"
int IdnKindCode(Tmodule& m, const QString& name);
QString IdnGubunName(Tmodule& m, int code);              // "자료없음"
int IdnGubunCode(Tmodule& m, const QString& name);

// --- Number of lots of a survey drawing or area book ---
int CkParcelCount(Tmodule& m, int xbun);
int MzParcelCount(Tmodule& m, int xbun);

// --- Conversions: a text of the wrong length gives an empty text ---
QString DateToKoreanText(const QString& yyyymmdd);       // "2012년 1월 5일"
QString CompactDateToDashed(const QString& yyyymmdd);    // "2012-01-05"
QString DashedDateToCompact(const QString& dashed);      // "20120105"
QString FormatResidentNo(const QString& digits13);
QString UnformatResidentNo(const QString& formatted14);
QString ScaleText(int xscale);                           // 0 "0", 1 "1/500" ... 7 "1/6000"
int ScaleIndex(const QString& text);
QString RoleName(int xpower);                            // "자료없음" for an unknown role
int RoleOfName(const QString& name);                     // 100 for an unknown name
QString StripCommas(const QString& text);
QString AddTrailingBackslash(const QString& path);

// --- Entry checks: true when the input is bad ---
// The year and date checks throw AppError for a non-digit piece they have to read as a number.
bool HasNonDigit(const QString& text);
bool IsBadYear4(const QString& year);
bool IsBadYear4(const QString& year, int currentYear);
bool IsBadYear(const QString& year);
bool IsBadYear(const QString& year, int currentYear);
bool IsBadDashedDate(const QString& dashed);
bool IsBadDashedDate(const QString& dashed, int currentYear);

// --- Random numbers: one generator for the whole program, started from a state of the process's
// own (time, pid, host), so that desktops storing in the same second draw different names ---
int RandomPositive(int n);           // 1 .. n-1; throws AppError for n below 2
int RandomOfDigits(int n, int d);    // a number below n of exactly d digits; AppError if none exists
void RestartRandom();                // to state 0, the same sequence every time (tests)

// --- Files ---
qint64 FileSizeOf(const QString& path);   // AppError when there is no such file

} // namespace P8_Lib
