// The grid export: the workbook read back from its zip (text cells, Korean intact, leading zeros
// kept, widths, heading fill, row height), the grid adapter and the warning when no program opens it.
#include "shell/gridexport.h"
#include "shell/ui/gridexportui.h"

#include "scripteddialogs.h"

#include <QDir>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <minizip/unzip.h>

namespace {

// One member of a zip file, or an empty array when it is missing.
QByteArray zipMember(const QString& zipPath, const char* member)
{
    unzFile zip = unzOpen64(QFile::encodeName(zipPath).constData());
    if (!zip)
        return {};
    QByteArray out;
    if (unzLocateFile(zip, member, 0) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        char buf[4096];
        int n;
        while ((n = unzReadCurrentFile(zip, buf, sizeof buf)) > 0)
            out.append(buf, n);
        unzCloseCurrentFile(zip);
    }
    unzClose(zip);
    return out;
}

// The shared strings in their order.
QStringList sharedStrings(const QByteArray& xml)
{
    QStringList out;
    static const QRegularExpression si("<si><t[^>]*>([^<]*)</t></si>");
    for (auto it = si.globalMatch(QString::fromUtf8(xml)); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

// The sheet as a grid of texts: a string cell resolved through the shared strings, a blank cell
// as an empty text; any other kind of cell (a number) is reported as "#number".
QList<QStringList> sheetCells(const QByteArray& sheet, const QStringList& strings)
{
    QList<QStringList> rows;
    static const QRegularExpression row("<row [^>]*>(.*?)</row>");
    static const QRegularExpression cell("<c r=\"[A-Z]+\\d+\"([^>]*?)(?:/>|>(?:<v>(\\d+)</v>)?</c>)");
    for (auto r = row.globalMatch(QString::fromUtf8(sheet)); r.hasNext();) {
        QStringList cells;
        const QString body = r.next().captured(1);
        for (auto c = cell.globalMatch(body); c.hasNext();) {
            const auto m = c.next();
            if (m.captured(1).contains("t=\"s\""))
                cells << strings.value(m.captured(2).toInt());
            else if (m.captured(2).isEmpty())
                cells << QString();
            else
                cells << "#number";
        }
        rows << cells;
    }
    return rows;
}

} // namespace

class TestGridExport : public QObject {
    Q_OBJECT

    QTemporaryDir m_appDir;
    ScriptedDialogs* m_dialogs = nullptr;
    QStringList m_opened;
    bool m_openWorks = true;

    QStringList toolsFiles() const
    {
        return QDir(m_appDir.filePath("Tools")).entryList(QDir::Files);
    }

private slots:
    void init()
    {
        m_dialogs = ScriptedDialogs::install();
        m_opened.clear();
        m_openWorks = true;
        GridExport::setOpener([this](const QString& path) {
            m_opened << path;
            return m_openWorks;
        });
        QDir(m_appDir.filePath("Tools")).removeRecursively();
    }

    void cleanup() { GridExport::setOpener({}); }

    void aGridWithoutDataExportsNothing()
    {
        QCOMPARE(ExportGridToExcel({{"코드", "구읍면", "동리"}, {"", "", ""}}, m_appDir.path() + '/'), QString());
        QVERIFY(m_opened.isEmpty());
        QVERIFY(m_dialogs->shown.isEmpty());
        QVERIFY(toolsFiles().isEmpty());
    }

    void workbookReadBack()
    {
        const GridExport::Rows rows = {{"코드", "구읍면", "동리"},
                                       {"00123", "가평읍", "읍내리"},
                                       {"41820", "가평읍", "대곡리 산골짜기마을"},
                                       {"", "", ""}};
        const QString path = ExportGridToExcel(rows, m_appDir.path() + '/');
        QCOMPARE(m_opened, QStringList{path});
        QVERIFY(path.startsWith(m_appDir.filePath("Tools/")));
        QVERIFY(path.endsWith(".xlsx"));
        QVERIFY(m_dialogs->shown.isEmpty());

        const QByteArray sheet = zipMember(path, "xl/worksheets/sheet1.xml");
        const QByteArray strings = zipMember(path, "xl/sharedStrings.xml");
        QVERIFY(!sheet.isEmpty() && !strings.isEmpty());
        const QList<QStringList> cells = sheetCells(sheet, sharedStrings(strings));
        QCOMPARE(cells, rows);   // every cell a text cell, 00123 kept, Hangul intact, the empty row too
        QCOMPARE(QString::fromUtf8(sheet).count("ht=\"20\""), 4);

        // Columns fitted to their widest text: a Hangul syllable counts two.
        static const QRegularExpression col("<col min=\"(\\d)\" max=\"\\d\" width=\"([0-9.]+)\"");
        QList<double> widths;
        for (auto it = col.globalMatch(QString::fromUtf8(sheet)); it.hasNext();)
            widths << it.next().captured(2).toDouble();
        QCOMPARE(widths.size(), 3);
        QVERIFY(widths[2] > widths[1] && widths[1] > widths[0]);
        QVERIFY(widths[2] >= 19);   // "대곡리 산골짜기마을": 19 bytes

        // The heading row alone has its own style, the one with the light yellow fill.
        const QByteArray styles = zipMember(path, "xl/styles.xml");
        QVERIFY(styles.contains("FFFFFF99"));
        static const QRegularExpression style("<c r=\"[A-Z]+(\\d+)\" s=\"(\\d+)\"");
        QSet<QString> headingStyles, otherStyles;
        for (auto it = style.globalMatch(QString::fromUtf8(sheet)); it.hasNext();) {
            const auto m = it.next();
            (m.captured(1) == "1" ? headingStyles : otherStyles) << m.captured(2);
        }
        QCOMPARE(headingStyles.size(), 1);
        QCOMPARE(otherStyles.size(), 1);
        QVERIFY(headingStyles != otherStyles);
    }

    // The workbook stays when no program opens it, and the warning says where it is.
    void warningWhenNoProgramOpensIt()
    {
        m_openWorks = false;
        const QString path = ExportGridToExcel({{"코드"}, {"1"}, {""}}, m_appDir.path() + '/');
        QCOMPARE(toolsFiles(), QStringList{QFileInfo(path).fileName()});
        QCOMPARE(m_dialogs->texts(), QStringList{"MicroSoft Exel이 설치되어 있지 않습니다!\n" + path});
        QVERIFY(!zipMember(path, "xl/worksheets/sheet1.xml").isEmpty());
    }

    void eachExportGetsItsOwnFile()
    {
        const GridExport::Rows rows = {{"코드"}, {"1"}, {""}};
        const QString first = ExportGridToExcel(rows, m_appDir.path() + '/');
        const QString second = ExportGridToExcel(rows, m_appDir.path() + '/');
        QVERIFY(first != second);
        QCOMPARE(toolsFiles().size(), 2);
    }

    void gridAdapterReadsHeadingAndEveryRow()
    {
        QTableWidget grid(2, 2);
        grid.setHorizontalHeaderLabels({"코드", "지목"});
        grid.setItem(0, 0, new QTableWidgetItem("01"));
        grid.setItem(0, 1, new QTableWidgetItem("전"));
        QCOMPARE(gridRows(&grid), (GridExport::Rows{{"코드", "지목"}, {"01", "전"}, {"", ""}}));
    }
};

QTEST_MAIN(TestGridExport)
#include "tst_gridexport.moc"
