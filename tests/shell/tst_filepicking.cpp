/*
 * Tests the shared file-picking code in two ways. Some tests feed data rows to static FilePicking
 * functions and compare the result. Others drive a real QFileDialog through whileFileDialogShows:
 * its first lambda opens the dialog through QtDialogs and waits for the answer, and its second
 * acts on the dialog while it is shown. Every test writes into the one temporary folder the object
 * owns, so files from earlier tests stay there.
 */
#include "shell/filepicking.h"
#include "shell/ui/qtdialogs.h"

#include "filedialogdriving.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// The file and folder pickers every window shares: the older filter form turned into Qt's, the
// folder a picker opens in, the drive list of the source browsers, and Qt's real open dialog over
// a folder of scans named in every case.
class TestFilePicking : public QObject {
    Q_OBJECT

    // The filter the registration and correction windows give their scan pickers.
    const QString kScanFilter = "All (*.jpg;*.jpeg;*.bmp)|*.jpg;*.jpeg;*.bmp;|JPEG Image File (*.jpg)|*.jpg|"
                                "JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp";

    // One folder for the whole test object, removed when the object goes; startFolder_data and
    // scans() both write into it.
    QTemporaryDir m_dir;

    // The returned path keeps its trailing slash, so callers can append a file name straight to
    // it; comparisons with the dialog's own folder go through QDir::cleanPath, which drops the
    // slash.
    QString scans()
    {
        const QString folder = m_dir.filePath("scans/");
        writeScansOfEveryCase(folder);
        return folder;
    }

private slots:
    void qtNameFilters_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("qt");
        // The older form alternates a name and its patterns, separated by "|"; Qt's form writes
        // each name with its patterns in brackets, joined by ";;". In the scan filter the trailing
        // ";" after "*.bmp" adds no empty pattern, and each pattern pair collapses into one Qt
        // entry.
        QTest::newRow("scan filter") << kScanFilter
                                     << "All (*.jpg *.jpeg *.bmp);;JPEG Image File (*.jpg);;"
                                        "JPEG Image File (*.jpeg);;Bitmaps (*.bmp)";
        QTest::newRow("one pair") << "Execution File (*.exe)|*.exe" << "Execution File (*.exe)";
        // A name with no brackets gets its patterns appended, with the "; " separators turned into
        // single blanks: "*.jpg; *.bmp" becomes "(*.jpg *.bmp)".
        QTest::newRow("name without patterns") << "스캔 파일|*.jpg; *.bmp" << "스캔 파일 (*.jpg *.bmp)";
        QTest::newRow("name only") << "(*.hwp)|*.hwp" << "*.hwp";
        QTest::newRow("pair without patterns left out") << "Empty||Bitmaps|*.bmp" << "Bitmaps (*.bmp)";
        QTest::newRow("Qt's form unchanged") << "Bitmaps (*.bmp);;JPEG (*.jpg)" << "Bitmaps (*.bmp);;JPEG (*.jpg)";
        QTest::newRow("none") << QString() << QString();
    }

    void qtNameFilters()
    {
        QFETCH(QString, given);
        QFETCH(QString, qt);
        QCOMPARE(FilePicking::qtNameFilters(given), qt);
    }

    // The folder and file are made here and not in the test because the rows need paths that
    // already exist when they are built.
    void startFolder_data()
    {
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<bool>("kept");
        QDir().mkpath(m_dir.filePath("source"));
        Scans::write(m_dir.filePath("source/a.jpg"));
        QTest::newRow("existing folder") << m_dir.filePath("source") << true;
        QTest::newRow("existing folder, trailing slash") << m_dir.filePath("source/") << true;
        QTest::newRow("missing folder") << m_dir.filePath("gone/") << false;
        QTest::newRow("a file") << m_dir.filePath("source/a.jpg") << false;
        QTest::newRow("Windows default") << "C:\\" << false;
        QTest::newRow("drive unset") << "?:" << false;
        QTest::newRow("relative") << "." << false;
        QTest::newRow("none") << QString() << false;
    }

    void startFolder()
    {
        QFETCH(QString, wanted);
        QFETCH(bool, kept);
        // A kept path comes back cleaned ("source/" loses its slash); every refused one falls back
        // to the home folder.
        QCOMPARE(FilePicking::startFolder(wanted), kept ? QDir::cleanPath(wanted) : QDir::homePath());
    }

    void places()
    {
        // Only the list's order and types matter here: pseudo and system volumes (proc, cgroup2,
        // tmpfs, overlay, squashfs, /boot/efi, a single file like /etc/hosts) never appear in the
        // expected results, and "/mnt/archive/" and "/mnt/archive" become one entry.
        const QList<FilePicking::Volume> mounted{
            {"/", "ext4"},
            {"/proc", "proc"},
            {"/sys/fs/cgroup", "cgroup2"},
            {"/run", "tmpfs"},
            {"/dev/shm", "tmpfs"},
            {"/mnt/sandbox/tools", "tmpfs"},
            {"/var/lib/docker/overlay2/x/merged", "overlay"},
            {"/", "overlay"},
            {"/etc/hosts", "ext4"},
            {"/boot/efi", "vfat"},
            {"/snap/core22/1380", "squashfs"},
            {"/home", "ext4"},
            {"/media/kim/USB", "vfat"},
            {"/run/media/kim/SCANS", "exfat"},
            {"/run/user/1000/gvfs", "fuse.gvfsd-fuse"},
            {"/mnt/archive/", "cifs"},
            {"/mnt/archive", "cifs"},
        };
        // The volumes home lies on ("/", "/home") would show the whole system and other users'
        // homes: home stands for them.
        QCOMPARE(FilePicking::places(mounted, "/home/kim/"),
                 (QStringList{"/home/kim", "/media/kim/USB", "/run/media/kim/SCANS", "/run/user/1000/gvfs",
                              "/mnt/archive"}));
        // The share's folder follows home, once.
        QCOMPARE(FilePicking::places(mounted, "/home/kim", "/home/kim/지적문서/"),
                 (QStringList{"/home/kim", "/home/kim/지적문서", "/media/kim/USB", "/run/media/kim/SCANS",
                              "/run/user/1000/gvfs", "/mnt/archive"}));
        // A share that is already mounted moves up behind home and is not listed again further
        // down; only the first three entries are compared.
        QCOMPARE(FilePicking::places(mounted, "/home/kim", "/mnt/archive").mid(0, 3),
                 (QStringList{"/home/kim", "/mnt/archive", "/media/kim/USB"}));
    }

    void placeOf_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("place");
        // "/home/kim/scans/2024" lies under both "/home/kim" and "/", and "/mnt/archive/ck" lies
        // under "/" listed before "/mnt/archive"; the expected results show the deepest place
        // wins, not the first one listed.
        QTest::newRow("in home") << "/home/kim/scans/2024" << "/home/kim";
        QTest::newRow("home itself") << "/home/kim/" << "/home/kim";
        // A match must end at a path separator, so "/home/kimchi" is not inside "/home/kim" and
        // falls to "/".
        QTest::newRow("a name that only starts alike") << "/home/kimchi" << "/";
        QTest::newRow("on the share") << "/mnt/archive/ck" << "/mnt/archive";
        QTest::newRow("nowhere listed") << "relative/path" << QString();
    }

    void placeOf()
    {
        QFETCH(QString, folder);
        QFETCH(QString, place);
        QCOMPARE(FilePicking::placeOf(folder, {"/home/kim", "/", "/mnt/archive"}), place);
    }

    // The windows' scan filter, each of its choices over real files: every case of an extension
    // matches, other files never show, folders always do.
    void openDialogListsTheScansOfEveryCase_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("All") << "All (*.jpg *.jpeg *.bmp)"
                             << QStringList{"SCAN01.JPG", "Scan03.Jpeg", "map.BMP", "scan02.jpg", "sub"};
        QTest::newRow("jpg") << "JPEG Image File (*.jpg)" << QStringList{"SCAN01.JPG", "scan02.jpg", "sub"};
        QTest::newRow("jpeg") << "JPEG Image File (*.jpeg)" << QStringList{"Scan03.Jpeg", "sub"};
        QTest::newRow("bmp") << "Bitmaps (*.bmp)" << QStringList{"map.BMP", "sub"};
    }

    void openDialogListsTheScansOfEveryCase()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, listed);
        const QString folder = scans();
        QString start;
        QStringList shown;
        QString picked;
        // If the filter cannot be chosen or the name clicked, the handler returns early; shown or
        // picked then keeps its empty value and the comparisons below fail.
        QVERIFY(whileFileDialogShows(
            [&] { picked = QtDialogs().openFile("등록할 서류 선택", folder, kScanFilter); },
            [&](QFileDialog* d) {
                start = d->directory().absolutePath();
                if (!chooseDialogFilter(d, filter))
                    return;
                shown = listedNames(d);
                if (clickListedName(d, listed.first()))
                    clickAccept(d);
            }));
        // absolutePath has no trailing slash, so the folder is cleaned before the comparison.
        QCOMPARE(start, QDir::cleanPath(folder));
        QCOMPARE(shown, listed);
        // The first listed name is the one clicked and accepted, so it is the path openFile
        // returns.
        QCOMPARE(picked, folder + listed.first());
    }

    // The picture dialog shows the picture of each file the user clicks, with its size.
    void pictureDialogPreviewsTheClickedScan()
    {
        const QString folder = scans();
        QList<QRgb> colours;
        QStringList sizes;
        QString picked;
        QVERIFY(whileFileDialogShows(
            [&] { picked = QtDialogs().openPicture("등록할 서류 선택", folder, kScanFilter); },
            [&](QFileDialog* d) {
                listedNames(d);
                auto* preview = d->findChild<QLabel*>("picturePreview");
                auto* size = d->findChild<QLabel*>("pictureSize");
                for (const QString& name : QStringList{"SCAN01.JPG", "map.BMP"}) {
                    if (!clickListedName(d, name))
                        return;
                    // The wait gives the preview time to follow the click before its pixmap is
                    // read.
                    QTest::qWait(50);
                    const QImage shown = preview->pixmap().toImage();
                    // A missing picture is recorded as 0, so the list still has two entries and
                    // the colour checks below are the ones that fail.
                    colours << (shown.isNull() ? 0 : shown.pixel(shown.width() / 2, shown.height() / 2));
                    sizes << size->text();
                }
                clickAccept(d);
            }));
        QCOMPARE(sizes, (QStringList{"(40 x 20)", "(30 x 60)"}));
        QCOMPARE(colours.size(), 2);
        QVERIFY2(qRed(colours[0]) > 200 && qGreen(colours[0]) < 60, "SCAN01.JPG shows red");
        QVERIFY2(qBlue(colours[1]) > 200 && qRed(colours[1]) < 60, "map.BMP shows blue");
        // map.BMP was clicked last, so it is the file accepted.
        QCOMPARE(picked, folder + "map.BMP");
    }
};

QTEST_MAIN(TestFilePicking)
#include "tst_filepicking.moc"
