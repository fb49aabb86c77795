// The box "파일 탐색기": a file clicked in the browser is the picked file, kept as a path and shown
// split into the folder and name boxes.
#include "shell/ui/fileexplorerpanel.h"
#include "shell/ui/sourcebrowser.h"

#include "formdriving.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>

class TestFileExplorerPanel : public QObject {
    Q_OBJECT

private slots:
    void clickedFileIsThePickedPath()
    {
        QTemporaryDir dir;
        for (const char* name : {"2.jpg", "10.JPG", "note.txt"}) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        FileExplorerPanel panel("*.jpg", nullptr);
        panel.browser()->setFolder(dir.path());
        panel.showBrowsedFolder();
        connect(panel.browser(), &SourceBrowser::filePicked, &panel,
                [&] { panel.picked().pick(panel.browser()->selectedFile()); });
        panel.resize(500, 600);
        QVERIFY(showActive(&panel));
        QCOMPARE(panel.title(), QString("파일 탐색기"));
        const QString folder = QDir::toNativeSeparators(dir.path()) + QDir::separator();
        QCOMPARE(child<QLineEdit>(&panel, "pathname")->text(), folder);
        QVERIFY(panel.picked().file().isEmpty());

        QListWidget* files = panel.browser()->files();
        QCOMPARE(files->count(), 2);
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(files->item(1)).center());
        QCOMPARE(child<QLineEdit>(&panel, "imgname")->text(), QString("10.JPG"));
        QCOMPARE(panel.picked().file(), folder + "10.JPG");

        // What is shown is never read back: a box edited by hand does not change the pick.
        child<QLineEdit>(&panel, "imgname")->setText("other.jpg");
        QCOMPARE(panel.picked().file(), folder + "10.JPG");
        panel.picked().dropName();
        QVERIFY(panel.picked().file().isEmpty());
        QCOMPARE(panel.picked().folder(), folder);
    }
};

QTEST_MAIN(TestFileExplorerPanel)
#include "tst_fileexplorerpanel.moc"
