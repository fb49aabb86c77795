/*
 * Defines the two volume kinds as static values and the column tables through which volume and
 * page rows are bound to queries and read back. Each Column pairs a column name with a getter that
 * yields a QVariant and a reader that sets the field from the query column of that name. Binding
 * and reading are therefore both driven by name lists, such as those volumeRowColumns and
 * pageRowColumns build. An unknown name throws AppError. VolumeKind::of returns one of two
 * function-local statics, so the references it hands out stay valid for the program's life.
 */
#include "resolutions_plans/volumekind.h"

#include "platform/dberror.h"
#include "resolutions_plans/volumes.h"
#include "shell/dialect.h"
#include "shell/p8_lib.h"
#include "shell/tmodule.h"

#include <functional>

namespace {

template <typename Row>
struct Column {
    const char* name;
    std::function<QVariant(const Row&)> value;
    std::function<void(Row&, const DbQuery&)> read;
};

// The field type is deduced from the member pointer, and the reader picks text, real or integer
// for it at compile time.
template <typename Row, typename Field>
Column<Row> column(const char* name, Field Row::*field)
{
    return {name, [field](const Row& r) { return QVariant::fromValue(r.*field); },
            [name, field](Row& r, const DbQuery& q) {
                // QString fields read text and double fields read real; any other field type is
                // cast from q.integer(name).
                if constexpr (std::is_same_v<Field, QString>)
                    r.*field = q.text(name);
                else if constexpr (std::is_same_v<Field, double>)
                    r.*field = q.real(name);
                else
                    r.*field = Field(q.integer(name));
            }};
}

const QList<Column<Volume>>& volumeTable()
{
    // The table is built once, on first use. Its names are those the kinds' column lists use.
    static const QList<Column<Volume>> table = {
        column("xcode", &Volume::xcode), column("sdate", &Volume::sdate),   column("kname", &Volume::kname),
        column("bname", &Volume::bname), column("edate", &Volume::edate),   column("zname", &Volume::zname),
        column("xarea", &Volume::xarea), column("jbct", &Volume::jbct),     column("jact", &Volume::jact),
        column("obct", &Volume::obct),   column("oact", &Volume::oact),     column("regcode", &Volume::regcode)};
    return table;
}

const QList<Column<VolumePage>>& pageTable()
{
    static const QList<Column<VolumePage>> table = {
        column("xcode", &VolumePage::xcode),   column("fcode", &VolumePage::fcode), column("xkind", &VolumePage::xkind),
        column("gkind", &VolumePage::gkind),   column("zcode1", &VolumePage::zcode1),
        column("zcode2", &VolumePage::zcode2), column("ct1", &VolumePage::ct1),     column("ct2", &VolumePage::ct2),
        column("path", &VolumePage::path),     column("name", &VolumePage::name)};
    return table;
}

template <typename Row>
const Column<Row>& columnNamed(const QList<Column<Row>>& table, const QString& name)
{
    // The search is linear, per bound or read column, over tables of 12 and 10 entries.
    for (const Column<Row>& c : table)
        if (name == QLatin1String(c.name))
            return c;
    // A name missing from the table throws, so a misspelt column fails at its first bind or read
    // instead of being skipped.
    throw AppError("알 수 없는 열입니다: " + name);
}

template <typename Row>
void bindColumns(DbQuery& q, const QList<Column<Row>>& table, const Row& row, const QStringList& columns)
{
    for (const QString& name : columns)
        q.bind(":" + name, columnNamed(table, name).value(row));
}

template <typename Row>
void readColumns(const DbQuery& q, const QList<Column<Row>>& table, Row& row, const QStringList& columns)
{
    for (const QString& name : columns)
        columnNamed(table, name).read(row, q);
}

// Replotting lot boxes take digits only and an empty box counts as 0.
StepRules planLotRules()
{
    StepRules r;
    r.showsNumbers = true;
    r.noRegionMessage = "주소를 선택하십시오!";
    r.writesZeros = false;
    r.checksDigits = false;
    return r;
}

// Only showsNumbers is set; every other rule keeps StepRules' defaults.
StepRules resolutionLotRules()
{
    StepRules r;
    r.showsNumbers = true;
    return r;
}

} // namespace

const VolumeKind& VolumeKind::of(DocKind kind)
{
    // The positional initialisers must follow VolumeKind's member order exactly; the inline
    // comments name the unlabelled values.
    static const VolumeKind idn{DocKind::Idn, "c_idnbook", "c_idnfile", "c_idnbefor", "c_idnafter", "c_idnown",
                                "c_idnkind",
                                /*planned*/ false, /*foldersByDistrict*/ false,
                                {"kname", "bname"}, {"gkind"}, {"분류번호", "서류명칭"}, &P8_Lib::IdnKindName,
                                resolutionLotRules(),
                                "kname", "f_kname", "분류번호", "검색할 분류번호를 입력하십시오!", /*secondContains*/ true,
                                "이동결의서", "이동전", "이동후", "신청인", "f_oname", "f_oreg", QString(),
                                /*fullSizeZoomItem*/ 9, /*inputResetsSide*/ true,
                                {"신청서", "토지이동지조서"}, "서류속성입력 및 수정", /*insertPromptsEveryKind*/ false,
                                /*lotsBySan*/ true, /*imagesEditable*/ true, /*insertChoosesKind*/ true,
                                "문서순번 :", "속성검색", "코드검색", /*inputSearchesByLot*/ true,
                                {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, {}, /*sideAndLotOpenTab*/ true,
                                 {{Qt::Key_F7, "서류표지"}, {Qt::Key_F8, "신청서"}, {Qt::Key_F9, "토지이동지조서"},
                                  {Qt::Key_F10, "결의서"}, {Qt::Key_F11, "기타공문"}}},
                                /*printsCertifiedCopies*/ false, "중복 서류", QString(),
                                /*stagingOpensFirstPage*/ true,
                                /*kindsDelete*/ true, /*kindNameBytes*/ 100};
    static const VolumeKind hz{DocKind::Hz, "c_hzbook", "c_hzfile", "c_hzbefor", "c_hzafter", "c_hzown", "c_hzkind",
                               /*planned*/ true, /*foldersByDistrict*/ true,
                               {"edate", "zname", "xarea", "jbct", "jact", "obct", "oact"},
                               {"zcode1", "zcode2", "ct1", "ct2"}, {"준공일자", "지구명칭"}, &P8_Lib::HzKindName,
                               planLotRules(),
                               "zname", "f_zname", "지구명칭", "검색할 지구명칭을 입력하십시오!", /*secondContains*/ false,
                               "환지계획서", "종전", "환지", "소유자", "f_pname", "f_pid", "환지계획서 정보 입력/수정",
                               /*fullSizeZoomItem*/ 8, /*inputResetsSide*/ false,
                               {"환지계획서"}, "환지계획서 등록(입력)", /*insertPromptsEveryKind*/ true,
                               /*lotsBySan*/ false, /*imagesEditable*/ false, /*insertChoosesKind*/ false,
                               "문서연번 :", "속성으로 검색", "등록코드로 검색", /*inputSearchesByLot*/ false,
                               {Qt::Key_F1, Qt::Key_F5, Qt::Key_F9, {Qt::Key_F2, Qt::Key_F3}, /*sideAndLotOpenTab*/ false,
                                {{Qt::Key_F10, "표지"}, {Qt::Key_F11, "환지계획서"}}},
                               /*printsCertifiedCopies*/ true, "중복 지번", "소유자 서류",
                               /*stagingOpensFirstPage*/ false,
                               /*kindsDelete*/ false, /*kindNameBytes*/ 50};
    if (kind == DocKind::Idn)
        return idn;
    if (kind == DocKind::Hz)
        return hz;
    // Any DocKind other than Idn and Hz is refused.
    throw AppError("권 단위 서류가 아닙니다.");
}

QString VolumeKind::requiredName(const Volume& v) const
{
    // A plan must have a district name; a change resolution must have a title.
    return planned ? v.zname : v.bname;
}

QString VolumeKind::secondPattern(const QString& typed) const
{
    const QString prefix = Dialect::prefixPattern(typed.trimmed());
    // The typed text is trimmed before it becomes a prefix pattern. A kind that matches anywhere
    // in the field also gets a leading "%".
    return secondContains ? "%" + prefix : prefix;
}

QStringList VolumeKind::listTexts(const Volume& v) const
{
    // The stored compact completion date is shown dashed.
    if (planned)
        return {P8_Lib::CompactDateToDashed(v.edate), v.zname};
    return {v.kname, v.bname};
}

QString VolumeKind::folderOf(const Volume& v) const
{
    // For a change resolution with sdate "2001" and xcode 57, this gives "2001\57\". A plan uses
    // the trimmed district name in place of the code.
    const QString second = foldersByDistrict ? v.zname.trimmed() : QString::number(v.xcode);
    return v.sdate + "\\" + second + "\\";
}

QStringList VolumeKind::volumeRowColumns() const
{
    // For change resolutions this gives sdate, kname, bname, regcode.
    return QStringList{"sdate"} + volumeColumns + QStringList{"regcode"};
}

QStringList VolumeKind::pageRowColumns() const
{
    // For replotting plans this gives xcode, fcode, xkind, zcode1, zcode2, ct1, ct2, path, name.
    return QStringList{"xcode", "fcode", "xkind"} + pageColumns + QStringList{"path", "name"};
}

void VolumeKind::bindVolume(DbQuery& q, const Volume& v, const QStringList& columns)
{
    bindColumns(q, volumeTable(), v, columns);
}

Volume VolumeKind::readVolume(const DbQuery& q) const
{
    Volume v;
    // The key is added because volumeRowColumns leaves it out, so the select must return xcode and
    // all these columns.
    readColumns(q, volumeTable(), v, QStringList{"xcode"} + volumeRowColumns());
    return v;
}

void VolumeKind::bindPage(DbQuery& q, const VolumePage& p, const QStringList& columns)
{
    bindColumns(q, pageTable(), p, columns);
}

VolumePage VolumeKind::readPage(const DbQuery& q) const
{
    VolumePage p;
    // The page column list already starts with xcode, so nothing is added here.
    readColumns(q, pageTable(), p, pageRowColumns());
    return p;
}

QStringList insertLines(const QString& table, const QStringList& columns)
{
    // Forwards to ColumnList unchanged; assignments below does the same.
    return ColumnList::insertLines(table, columns);
}

QString assignments(const QStringList& columns)
{
    return ColumnList::assignments(columns);
}
