// The "엑셀" button of a list window on a desktop without a spreadsheet program: the workbook it
// wrote stays in the program folder's Tools/ and the warning names it.
#include "admin/landcategories.h"
#include "app/mainu.h"

#include "appfixture.h"
#include "formdriving.h"
#include "zipentries.h"

#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

class TestGridExportWindow : public QObject {
    Q_OBJECT

private slots:
    void workbookStaysWhenNoProgramOpensIt()
    {
        AppFixture app;
        LandCategories(app.module()).insert("05", "전", "밭");
        auto main = app.startAs("admin", "s3cret!");
        main->show();
        QPointer<QWidget> zimok = main->openChild("N29Click");
        QVERIFY(zimok && showActive(zimok));

        // The desktop's own opener, on a PATH that holds no program at all.
        const QTemporaryDir noPrograms;
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(noPrograms.path()));
        QTest::mouseClick(child<QPushButton>(zimok, "suiButton27"), Qt::LeftButton);
        qputenv("PATH", path);

        const QStringList written = QDir(app.appDir() + "Tools").entryList({"*.xlsx"}, QDir::Files);
        QCOMPARE(written.size(), 1);
        const QString workbook = app.appDir() + "Tools/" + written[0];
        QCOMPARE(app.dialogs()->texts("message"), QStringList{"MicroSoft Exel이 설치되어 있지 않습니다!\n" + workbook});
        const ZipEntries zip = ZipEntries::read(workbook);
        QVERIFY(zip.data.value("xl/sharedStrings.xml").contains(">05<"));   // the code, kept as text
        zimok->close();
        main->close();
    }
};

QTEST_MAIN(TestGridExportWindow)
#include "tstdb_gridexport_window.moc"
