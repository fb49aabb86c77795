/*
 * Answers the small questions every window shares: lookups on the reference tables, text
 * conversions, entry checks, random numbers and a file's size. Every lookup goes through found,
 * which sets the SQL lines, binds the named values and opens the query. textOr and intOr0 turn a
 * missing row into a fixed default, and column collects one column of every row. The gubun
 * functions climb from c_gubun3 to c_gubun2 to c_gubun1 by the parent codes read from each row.
 * Random numbers come from one 32-bit state, seeded on first use from the time, the pid and the
 * host, and advanced by each draw.
 */
#include "shell/p8_lib.h"

#include "platform/dberror.h"
#include "shell/tmodule.h"

#include <QDate>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <QSysInfo>
#include <QVariant>

#include <array>
#include <initializer_list>
#include <limits>
#include <time.h>
#include <unistd.h>

namespace P8_Lib {

namespace {

const QString kNoData = QStringLiteral("자료없음");
const QString kNoDataOld = QStringLiteral("자료없슴");   // the older spelling some lookups keep
const QString kUnregistered = QStringLiteral("미등록");

// A placeholder and its value.
using Bound = std::initializer_list<std::pair<const char*, QVariant>>;

// Runs one select with its values bound; true when it found a row, which is then current.
bool found(DbQuery& q, const QStringList& lines, Bound values)
{
    q.setSql(lines);
    // Values are bound by placeholder name, so their order in the list does not matter.
    for (const auto& [name, value] : values)
        q.bind(name, value);
    q.open();
    return !q.eof();
}

QString textOr(Tmodule& m, const QStringList& lines, Bound values,
               const QString& column, const QString& fallback)
{
    // Only the first matching row is read when several rows match.
    DbQuery q(m, "FuncQuery");
    return found(q, lines, values) ? q.text(column) : fallback;
}

int intOr0(Tmodule& m, const QStringList& lines, Bound values, const QString& column)
{
    // The 64-bit value is narrowed to int. Because 0 is also the not-found answer, a stored code 0
    // and a missing row look alike to the caller.
    DbQuery q(m, "FuncQuery");
    return found(q, lines, values) ? int(q.integer(column)) : 0;
}

// The values of one column of a select's rows, in order.
QStringList column(Tmodule& m, const QStringList& lines, Bound values, const QString& name)
{
    DbQuery q(m, "TempQuery");
    // The result of found is not needed here: with no rows the loop body never runs and the list
    // stays empty.
    found(q, lines, values);
    QStringList out;
    for (; !q.eof(); q.next())
        out << q.text(name);
    return out;
}

int currentYear()
{
    // Read on every check from the local system date, so the year checks follow the clock at the
    // moment of entry.
    return QDate::currentDate().year();
}

// The value of a piece of digits. A piece holding anything else cannot be checked and ends the
// handler; a piece too long for a number is larger than any year.
qint64 digitValue(const QString& piece)
{
    // Empty text and any character outside ASCII 0-9, a sign or a space included, throw instead of
    // being judged.
    if (piece.isEmpty() || HasNonDigit(piece))
        throw AppError(QString("'%1'은(는) 숫자가 아닙니다.").arg(piece));
    bool ok = false;
    const qint64 v = piece.toLongLong(&ok);
    // Once the digits are checked, toLongLong fails only on overflow, for example with twenty
    // digits. The max value then makes the piece larger than any year or month.
    return ok ? v : std::numeric_limits<qint64>::max();
}

bool isGoodYear(const QString& piece, int thisYear)
{
    const qint64 y = digitValue(piece);
    // With thisYear 2012, "2012" passes, while "2013" and "0999" fail.
    return y >= 1000 && y <= thisYear;
}

QString withoutLeadingZero(const QString& two)
{
    // Strips one zero only: "05" gives "5", "00" gives "0", and "12" stays as it is.
    return two.startsWith('0') ? two.mid(1) : two;
}

// The index is the stored xscale. Entry 0 is also what ScaleIndex answers for text it does not
// know.
const std::array<QString, 8> kScales{"0", "1/500", "1/600", "1/1000", "1/1200", "1/2400", "1/3000", "1/6000"};
// The index is the stored xpower, the same numbering MainState gives LoginPower.
const std::array<QString, 3> kRoles{"담당관리자", "일반관리자", "일반사용자"};

// A state of this process's own: desktops that start storing in the same second must not draw
// the same names and race for every claim. The host, the pid and the time in nanoseconds, mixed so
// that close values give far-apart states.
quint32 startState()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // Nanoseconds of CLOCK_REALTIME, so two starts in the same second still differ. The pid is
    // shifted up 40 bits, away from the low bits the nanoseconds fill, and the host name hash is
    // xored over the result.
    quint64 x = quint64(now.tv_sec) * 1000000000u + quint64(now.tv_nsec);
    x ^= quint64(::getpid()) << 40;
    x ^= qHash(QSysInfo::machineHostName(), 0);
    // Two xor-shift-multiply rounds spread every input bit over the whole word. The final fold
    // keeps the low 32 bits.
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return quint32(x ^ (x >> 31));
}

// The one generator of the program.
quint32& randomState()
{
    // Seeded once, at the first draw or RestartRandom in the process. Every later draw advances
    // this same state.
    static quint32 state = startState();
    return state;
}

int drawBelow(int n)
{
    quint32& state = randomState();
    // The unsigned arithmetic wraps, so this is a linear congruential step modulo 2^32.
    state = state * 134775813u + 1u;
    // Takes the high 32 bits of n times state, which gives 0..n-1. For example, n 10 and state
    // 2^31 give (10*2^31)>>32 = 5. Both factors are below 2^32, so the product fits in 64 bits.
    return int((quint64(quint32(n)) * state) >> 32);
}

} // namespace

// ---------------------------------------------------------------------------- regions

QString RegionName(Tmodule& m, const QString& regionCode, int mode)
{
    // The code is matched as the stored text, so "01234" finds "01234".
    QString result = kUnregistered;
    qint64 umguCode = 0;
    DbQuery q(m, "FuncQuery");
    // The umgucode of the village row is kept for the township lookup below.
    if (found(q, {"select * from c_zipcode ", " where xcode = :xcode"}, {{":xcode", regionCode}})) {
        umguCode = q.integer("umgucode");
        result = q.text("ridongname");
    }
    // Any mode but 1 stops here with the village name.
    if (mode != 1)
        return result;
    // When the village was not found, umguCode stays 0 and the township query runs with 0. A
    // missing township also gives "미등록".
    return textOr(m, {"select * from c_umgu ", " where xcode = :xcode"}, {{":xcode", umguCode}}, "umguname", kUnregistered);
}

QString RegionCode(Tmodule& m, const QString& umguName, const QString& ridongName)
{
    const QString none = "00000";
    DbQuery q(m, "FuncQuery");
    // An unknown township returns "00000" without querying c_zipcode.
    if (!found(q, {"select * from c_umgu ", " where umguname = :umguname"}, {{":umguname", umguName}}))
        return none;
    const qint64 umguCode = q.integer("xcode");
    return textOr(m, {"select * from c_zipcode ", " where umgucode = :umgucode and ridongname = :ridongname"},
                  {{":umgucode", umguCode}, {":ridongname", ridongName}}, "xcode", none);
}

int UmguCodeOfName(Tmodule& m, const QString& umguName)
{
    return intOr0(m, {"select * from c_umgu ", " where umguname = :umguname"}, {{":umguname", umguName}}, "xcode");
}

// ---------------------------------------------------------------------------- users

QString MemberNameOfId(Tmodule& m, const QString& id)
{
    return textOr(m, {"select xname from c_member ", " where xid = :xid"}, {{":xid", id}}, "xname", kNoData);
}

QString MemberTelOfId(Tmodule& m, const QString& id)
{
    return textOr(m, {"select xtel from c_member ", " where xid = :xid"}, {{":xid", id}}, "xtel", "000-0000");
}

int MemberCodeOfId(Tmodule& m, const QString& id)
{
    return intOr0(m, {"select * from c_member ", " where xid = :xid"}, {{":xid", id}}, "xcode");
}

int MemberCodeOfName(Tmodule& m, const QString& name)
{
    return intOr0(m, {"select * from c_member ", " where xname = :xname"}, {{":xname", name}}, "xcode");
}

// ---------------------------------------------------------------------------- survey kinds, land categories

QString CkKindName(Tmodule& m, int code)
{
    return textOr(m, {"select * from c_ckkind ", " where xcode = :xcode"}, {{":xcode", code}}, "xname", kNoData);
}

int CkKindCode(Tmodule& m, const QString& name)
{
    return intOr0(m, {"select * from c_ckkind ", " where xname = :xname"}, {{":xname", name}}, "xcode");
}

QString ZimokCodeOfName(Tmodule& m, const QString& name)
{
    return textOr(m, {"select * from c_zimok ", " where xname = :xname"}, {{":xname", name}}, "xcode", "00");
}

QString ZimokNameOfCode(Tmodule& m, const QString& code)
{
    return textOr(m, {"select * from c_zimok ", " where xcode = :xcode"}, {{":xcode", code}}, "xname", kNoDataOld);
}

QStringList CkKindNames(Tmodule& m)
{
    return column(m, {"select xname from c_ckkind ", " order by xcode"}, {}, "xname");
}

QList<Zimok> Zimoks(Tmodule& m)
{
    DbQuery q(m, "TempQuery");
    found(q, {"select xcode, xname from c_zimok order by xcode"}, {});
    QList<Zimok> out;
    for (; !q.eof(); q.next())
        out << Zimok{q.text("xcode"), q.text("xname")};
    return out;
}

QStringList ZimokCodes(Tmodule& m)
{
    return column(m, {"select xcode, xname from c_zimok order by xcode"}, {}, "xcode");
}

// ---------------------------------------------------------------------------- classification

QString Gubun1Name(Tmodule& m, int code1)
{
    return textOr(m, {"select * from c_gubun1 ", " where code1 = :code1"}, {{":code1", code1}}, "name1", kNoDataOld);
}

int Gubun1Code(Tmodule& m, const QString& name1)
{
    return intOr0(m, {"select * from c_gubun1 ", " where name1 = :name1"}, {{":name1", name1}}, "code1");
}

QString Gubun2Name(Tmodule& m, int code2, int level)
{
    if (level != 1 && level != 2)
        return {};
    DbQuery q(m, "FuncQuery");
    if (!found(q, {"select * from c_gubun2 ", " where code2 = :code2"}, {{":code2", code2}}))
        return kNoDataOld;
    if (level == 1)
        return q.text("name2");
    // The parent is resolved through Gubun1Name's own query, so a code1 with no c_gubun1 row also
    // gives "자료없슴".
    return Gubun1Name(m, int(q.integer("code1")));
}

int Gubun2Code(Tmodule& m, const QString& name1, const QString& name2)
{
    DbQuery q(m, "FuncQuery");
    // An unknown level-1 name returns 0 before the second query. code1 then scopes name2, so equal
    // level-2 names under different parents stay apart.
    if (!found(q, {"select * from c_gubun1 ", " where name1 = :name1"}, {{":name1", name1}}))
        return 0;
    const int code1 = int(q.integer("code1"));
    return intOr0(m, {"select * from c_gubun2 ", " where code1 = :code1 and name2 = :name2"}, {{":code1", code1}, {":name2", name2}}, "code2");
}

int Gubun3Code(Tmodule& m, const QString& name1, const QString& name2, const QString& name3)
{
    // 0 means either name was unknown, and the c_gubun3 query is skipped.
    const int code2 = Gubun2Code(m, name1, name2);
    if (code2 == 0)
        return 0;
    return intOr0(m, {"select * from c_gubun3 ", " where code2 = :code2 and name3 = :name3"}, {{":code2", code2}, {":name3", name3}}, "code3");
}

QString GubunNameOfLevel(Tmodule& m, int code3, int level)
{
    if (level < 1 || level > 3)
        return {};
    DbQuery q(m, "FuncQuery");
    if (!found(q, {"select * from c_gubun3 ", " where code3 = :code3"}, {{":code3", code3}}))
        return kNoDataOld;
    if (level == 3)
        return q.text("name3");
    // The levels are swapped for Gubun2Name. Level 2 here wants the level-2 entry's own name
    // (Gubun2Name level 1), and level 1 wants its parent (Gubun2Name level 2). For level 1, code2
    // is read from the c_gubun3 row, then code1 from c_gubun2, then name1.
    return Gubun2Name(m, int(q.integer("code2")), level == 2 ? 1 : 2);
}

QStringList Gubun1Names(Tmodule& m)
{
    return column(m, {"select code1, name1 from c_gubun1 order by code1"}, {}, "name1");
}

QStringList Gubun2Names(Tmodule& m, const QString& name1)
{
    // An unknown name1 binds 0, Gubun1Code's not-found answer.
    return column(m, {"select code2, name2 from c_gubun2 ", " where code1 = :code1 order by code2"},
                  {{":code1", Gubun1Code(m, name1)}}, "name2");
}

QStringList Gubun3Names(Tmodule& m, const QString& name1, const QString& name2)
{
    return column(m, {"select code3, name3 from c_gubun3 ", " where code2 = :code2 order by code3"},
                  {{":code2", Gubun2Code(m, name1, name2)}}, "name3");
}

// ---------------------------------------------------------------------------- volume kinds

QString HzKindName(Tmodule& m, int code)
{
    return textOr(m, {"select * from c_hzkind ", " where xcode = :xcode"}, {{":xcode", code}}, "xname", kNoData);
}

int HzKindCode(Tmodule& m, const QString& name)
{
    return intOr0(m, {"select * from c_hzkind ", " where xname = :xname"}, {{":xname", name}}, "xcode");
}

QString IdnKindName(Tmodule& m, int code)
{
    return textOr(m, {"select * from c_idnkind ", " where xcode = :xcode"}, {{":xcode", code}}, "xname", kNoData);
}

int IdnKindCode(Tmodule& m, const QString& name)
{
    return intOr0(m, {"select * from c_idnkind ", " where xname = :xname"}, {{":xname", name}}, "xcode");
}

QString IdnGubunName(Tmodule& m, int code)
{
    return textOr(m, {"select * from c_idngubun ", " where xcode = :xcode"}, {{":xcode", code}}, "xname", kNoData);
}

int IdnGubunCode(Tmodule& m, const QString& name)
{
    return intOr0(m, {"select * from c_idngubun ", " where xname = :xname"}, {{":xname", name}}, "xcode");
}

// ---------------------------------------------------------------------------- lot counts

int CkParcelCount(Tmodule& m, int xbun)
{
    // Grouping by xbun gives one row holding the count for a known xbun. When nothing matches
    // there is no row, and the answer is 0.
    return intOr0(m, {"select xbun, count(xbun) as xtotal from c_ckjuso ", " where xbun = :xbun ", " group by xbun"},
                  {{":xbun", xbun}}, "xtotal");
}

int MzParcelCount(Tmodule& m, int xbun)
{
    return intOr0(m, {"select xbun, count(xbun) as xtotal from c_mzjuso ", " where xbun = :xbun ", " group by xbun"},
                  {{":xbun", xbun}}, "xtotal");
}

// ---------------------------------------------------------------------------- conversions

QString DateToKoreanText(const QString& yyyymmdd)
{
    // "00000000" counts as no date and gives empty text, as a wrong length does. "20121231" gives
    // "2012년 12월 31일".
    if (yyyymmdd.size() != 8 || yyyymmdd == "00000000")
        return {};
    return yyyymmdd.left(4) + "년 " + withoutLeadingZero(yyyymmdd.mid(4, 2)) + "월 "
           + withoutLeadingZero(yyyymmdd.mid(6, 2)) + "일";
}

QString CompactDateToDashed(const QString& yyyymmdd)
{
    if (yyyymmdd.size() != 8 || yyyymmdd == "00000000")
        return {};
    return yyyymmdd.left(4) + '-' + yyyymmdd.mid(4, 2) + '-' + yyyymmdd.mid(6, 2);
}

QString DashedDateToCompact(const QString& dashed)
{
    if (dashed.size() != 10)
        return {};
    // Characters 0-3, 5-6 and 8-9 are kept, so "2012-01-05" gives "20120105". The characters at 4
    // and 7 are skipped unread.
    return dashed.left(4) + dashed.mid(5, 2) + dashed.mid(8, 2);
}

QString FormatResidentNo(const QString& digits13)
{
    // The 13 characters become the first 6, a dash, then the other 7.
    return digits13.size() == 13 ? digits13.left(6) + '-' + digits13.mid(6) : QString();
}

QString UnformatResidentNo(const QString& formatted14)
{
    // The character at index 6 is dropped, whatever it is.
    return formatted14.size() == 14 ? formatted14.left(6) + formatted14.mid(7) : QString();
}

QString ScaleText(int xscale)
{
    return xscale >= 0 && xscale < int(kScales.size()) ? kScales[size_t(xscale)] : QString();
}

int ScaleIndex(const QString& text)
{
    // The search starts at 1, so "0" and any unknown text both give 0.
    for (size_t i = 1; i < kScales.size(); ++i)
        if (kScales[i] == text)
            return int(i);
    return 0;
}

QString RoleName(int xpower)
{
    return xpower >= 0 && xpower < int(kRoles.size()) ? kRoles[size_t(xpower)] : kNoData;
}

int RoleOfName(const QString& name)
{
    for (size_t i = 0; i < kRoles.size(); ++i)
        if (kRoles[i] == name)
            return int(i);
    return 100;
}

QString StripCommas(const QString& text)
{
    return QString(text).remove(',');
}

QString AddTrailingBackslash(const QString& path)
{
    return path.endsWith('\\') ? path : path + '\\';
}

// ---------------------------------------------------------------------------- checks

bool HasNonDigit(const QString& text)
{
    // Code units are compared with ASCII '0'..'9' only, so other digit characters count as
    // non-digits. Empty text gives false.
    for (const QChar c : text)
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return true;
    return false;
}

bool IsBadYear4(const QString& year)
{
    return IsBadYear4(year, currentYear());
}

bool IsBadYear4(const QString& year, int thisYear)
{
    // The length is tested first, so text of the wrong length never reaches digitValue and never
    // throws. "12ab" has four characters and throws.
    return year.size() != 4 || !isGoodYear(year, thisYear);
}

bool IsBadYear(const QString& year)
{
    return IsBadYear(year, currentYear());
}

bool IsBadYear(const QString& year, int thisYear)
{
    // Four characters or more: "02012" passes with the value 2012.
    return year.size() < 4 || !isGoodYear(year, thisYear);
}

bool IsBadDashedDate(const QString& dashed)
{
    return IsBadDashedDate(dashed, currentYear());
}

bool IsBadDashedDate(const QString& dashed, int thisYear)
{
    if (dashed.size() != 10)
        return true;
    // Every piece is read before any is judged, so a non-digit piece always ends the handler.
    const bool goodYear = isGoodYear(dashed.left(4), thisYear);
    const qint64 month = digitValue(dashed.mid(5, 2));
    const qint64 day = digitValue(dashed.mid(8, 2));
    return !goodYear || month < 1 || month > 12 || day < 1 || day > 31;
}

// ---------------------------------------------------------------------------- random numbers

int RandomPositive(int n)
{
    // Below 2, there is no value in 1..n-1. The loop discards draws of 0, so results run from 1 to
    // n-1.
    if (n < 2)
        throw AppError(QString("난수의 범위가 잘못되었습니다 (%1).").arg(n));
    int v = 0;
    while ((v = drawBelow(n)) <= 0) {
    }
    return v;
}

int RandomOfDigits(int n, int d)
{
    // The smallest number of d digits is 10^(d-1); without one below n the draws would never end.
    qint64 smallest = 1;
    // The loop stops once smallest reaches n, so a large d cannot overflow. With n 50 and d 20, it
    // stops at 100 and the call throws. With n 500 and d 3, smallest is 100 and results run
    // 100..499.
    for (int i = 1; i < d && smallest < n; ++i)
        smallest *= 10;
    if (d < 1 || n <= smallest)
        throw AppError(QString("%1 미만에는 %2자리 난수가 없습니다.").arg(n).arg(d));
    int v = 0;
    // Draws are rejected until v is at least 1 and its decimal text has exactly d characters.
    while ((v = drawBelow(n)) < 1 || QString::number(v).size() != d) {
    }
    return v;
}

void RestartRandom()
{
    // The following states are then 1, then 134775814, and so on, the same in every run.
    randomState() = 0;
}

// ---------------------------------------------------------------------------- files

qint64 FileSizeOf(const QString& path)
{
    const QFileInfo info(path);
    // A directory and a path that does not exist both fail isFile and throw.
    if (!info.isFile())
        throw AppError(QString("파일을 찾을 수 없습니다.\n%1").arg(path));
    return info.size();
}

} // namespace P8_Lib
