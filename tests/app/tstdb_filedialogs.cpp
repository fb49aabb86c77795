// The windows' file and folder dialogs used as staff use them: a click on the window's button
// opens the program's real dialog, which starts in the folder the settings name (else in the
// user's home, never in the folder the program was started from), lists the scans whatever the
// case of their extensions, shows the picture of the clicked file when the kind's preview setting
// asks for it, and hands the chosen file to the window. The source browsers offer only the
// places files are kept on.
#include "app/mainu.h"
#include "drawings/ui/correction/ck_selectu.h"
#include "land_registers/ui/card_insertu.h"
#include "platform/inifile.h"
#include "resolutions_plans/ui/input/idn_selectu.h"
#include "shell/settings.h"
#include "shell/setup.h"
#include "shell/ui/sourcebrowser.h"
#include "viewer/ui/imageviewerpane.h"

#include "appfixture.h"
#include "archivefixture.h"
#include "../drawings/drawingfixture.h"
#include "filedialogdriving.h"
#include "formdriving.h"
#include "testrows.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QTabWidget>
#include <QtTest>

namespace {

// What a person sees in a file dialog the window opened.
struct SeenDialog {
    QString start;
    QStringList listed;
    bool preview = false;
    QRgb previewCentre = 0;
};

} // namespace

class TestFileDialogs : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> m_app;
    std::unique_ptr<Tmain> m_main;
    QString m_home;    // the user's home folder for the test, holding the scans folder
    QString m_scans;
    QByteArray m_realHome;

    QString archive() const { return m_app->appDir() + "archive/"; }

    QWidget* open(const QString& handler)
    {
        m_main = m_app->startAs("admin", "s3cret!");
        m_main->show();
        QWidget* w = m_main->openChild(handler);
        if (!w || !showActive(w))
            qFatal("%s opened no window", qPrintable(handler));
        return w;
    }

    void writeKey(const QString& section, const QString& key, const QString& value)
    {
        IniFile ini(m_app->iniPath());
        ini.writeString(section, key, value);
    }

    // Clicks the button, looks at the dialog it opens, opens the folder into (when one is named),
    // clicks the file (when one is named) and opens it, else cancels.
    SeenDialog clickToPick(QWidget* window, const QString& button, const QString& file = QString(),
                           const QString& into = QString())
    {
        SeenDialog seen;
        const bool shown = whileFileDialogShows(
            [&] { QTest::mouseClick(window->findChild<QPushButton*>(button), Qt::LeftButton); },
            [&](QFileDialog* d) {
                seen.start = d->directory().absolutePath();
                if (d->fileMode() == QFileDialog::Directory)
                    return;
                if (!into.isEmpty()) {
                    listedNames(d);
                    if (!openListedFolder(d, into))
                        return;
                    QTRY_COMPARE(QDir(d->directory()).dirName(), into);
                }
                seen.listed = listedNames(d);
                auto* preview = d->findChild<QLabel*>("picturePreview");
                seen.preview = preview != nullptr;
                if (file.isEmpty())
                    return;
                if (!clickListedName(d, file))
                    return;
                if (preview) {
                    QTRY_VERIFY(!preview->pixmap().isNull());
                    const QImage shown = preview->pixmap().toImage();
                    seen.previewCentre = shown.pixel(shown.width() / 2, shown.height() / 2);
                }
                clickAccept(d);
            });
        if (!shown)
            qFatal("%s opened no file dialog", qPrintable(button));
        return seen;
    }

    static bool isRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; }

private slots:
    void init()
    {
        m_app = std::make_unique<AppFixture>();
        Setup::addDemoReferenceData(m_app->module());
        m_app->dialogs()->realPickers = true;
        m_home = m_app->appDir() + "home/";
        m_scans = m_home + "scans/";
        QDir().mkpath(m_home);
        m_realHome = qgetenv("HOME");
        qputenv("HOME", m_home.toUtf8());
    }

    void cleanup()
    {
        qputenv("HOME", m_realHome);
        m_main.reset();
        m_app.reset();
    }

    // The drawing registration windows: the dialog starts in the source folder, lists every case
    // of the scans' extensions, previews when [ck] view is set, and the window takes the file.
    void drawingPickersListScansOfEveryCase_data()
    {
        QTest::addColumn<QString>("handler");
        QTest::addColumn<bool>("preview");
        QTest::newRow("측량결과도 등록") << "N12Click" << false;
        QTest::newRow("측량결과도 등록, preview") << "N12Click" << true;
        QTest::newRow("세부측량원도 등록, preview") << "N66Click" << true;
    }

    void drawingPickersListScansOfEveryCase()
    {
        QFETCH(QString, handler);
        QFETCH(bool, preview);
        const QStringList scans = writeScansOfEveryCase(m_scans);
        fileKinds(m_app->iniPath(), {DocKind::Ck, DocKind::Wd}, {archive(), {}, m_scans});
        writeKey("ck", "view", preview ? "1" : "0");
        QWidget* w = open(handler);

        const SeenDialog seen = clickToPick(w, "suiButton7", "SCAN01.JPG");
        QCOMPARE(seen.start, QDir::cleanPath(m_scans));
        QCOMPARE(seen.listed, scans);
        QCOMPARE(seen.preview, preview);
        QVERIFY(!preview || isRed(seen.previewCentre));
        QCOMPARE(w->findChild<QLineEdit*>("imgname")->text(), QString("SCAN01.JPG"));
    }

    // The page picker of the volume repair window: the preview dialog starts in the source
    // folder, the plain one in the user's home; either lists the scans of every case and the
    // picked page is shown.
    void volumePagePickerListsScansOfEveryCase_data()
    {
        QTest::addColumn<bool>("preview");
        QTest::newRow("plain") << false;
        QTest::newRow("preview") << true;
    }

    void volumePagePickerListsScansOfEveryCase()
    {
        QFETCH(bool, preview);
        const QStringList scans = writeScansOfEveryCase(m_scans);
        fileKinds(m_app->iniPath(), {DocKind::Idn}, {archive(), m_app->appDir() + "restore/", m_scans});
        writeKey("idn", "view", preview ? "1" : "0");
        insertRow(m_app->module(), "c_idnkind", {"xcode", "xname"}, {1, "신청서"});
        insertRow(m_app->module(), "c_idnbook", {"xcode", "sdate", "kname", "bname", "regcode"},
                  {57, "2005", "A-1", "결의서", ""});
        Scans::write(archive() + "2005/57/p1.jpg", QSize(20, 11), qRgb(255, 255, 255), "JPG");
        insertRow(m_app->module(), "c_idnfile", {"xcode", "fcode", "xkind", "gkind", "path", "name"},
                  {57, 1, 1, 0, "2005\\57\\", "p1.jpg"});
        auto* w = qobject_cast<Tidn_select*>(open("N42Click"));
        w->findChild<QLineEdit*>("f_sdate")->setText("2005");
        QTest::mouseClick(w->findChild<QPushButton*>("suiButton18"), Qt::LeftButton);
        w->workTabs()->setCurrentIndex(0);

        // The plain dialog opens in the home folder, where the clerk opens the scans folder.
        const SeenDialog seen = clickToPick(w, "suiButton13", "SCAN01.JPG", preview ? QString() : "scans");
        QCOMPARE(seen.start, QDir::cleanPath(preview ? m_scans : m_home));
        QCOMPARE(seen.listed, scans);
        QCOMPARE(seen.preview, preview);
        QVERIFY(!preview || isRed(seen.previewCentre));
        QCOMPARE(w->findChild<QLineEdit*>("imgname")->text(), QString("SCAN01.JPG"));
        QCOMPARE(w->viewer()->page().size(), QSize(40, 20));
    }

    // Folder dialogs open in the folder their box names, else in the user's home.
    void folderDialogsStartAtTheirFolderElseHome_data()
    {
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("folderSet");
        QTest::newRow("토지대장 지역 일괄 수정: copy folder") << "N52Click" << "redvBrowse" << false;
        QTest::newRow("환경설정: archive folder set") << "N10Click" << "suiButton17" << true;
        QTest::newRow("환경설정: restore folder unset") << "N10Click" << "suiButton16" << false;
    }

    void folderDialogsStartAtTheirFolderElseHome()
    {
        QFETCH(QString, handler);
        QFETCH(QString, button);
        QFETCH(bool, folderSet);
        fileKinds(m_app->iniPath(), {DocKind::Card, DocKind::Ck}, {archive(), {}, {}});
        QWidget* w = open(handler);
        QCOMPARE(clickToPick(w, button).start, folderSet ? QDir::cleanPath(archive()) : QDir::cleanPath(m_home));
    }

    // The attachment picker of the drawing correction window starts in [ck] opendir, else in the
    // user's home (the older default "C:\" names no folder here).
    void attachmentPickerStartsAtTheSourceFolderElseHome_data()
    {
        QTest::addColumn<bool>("sourceSet");
        QTest::newRow("source folder set") << true;
        QTest::newRow("source folder unset") << false;
    }

    void attachmentPickerStartsAtTheSourceFolderElseHome()
    {
        QFETCH(bool, sourceSet);
        const QStringList scans = writeScansOfEveryCase(m_scans);
        fileKinds(m_app->iniPath(), {DocKind::Ck},
                  {archive(), m_app->appDir() + "restore/", sourceSet ? m_scans : QString()});
        DrawingFixture data(m_app->module(), DrawingKind::Ck, archive(), m_app->appDir() + "fixture/");
        auto* w = qobject_cast<Tck_select*>(open("N15Click"));
        w->findChild<QLineEdit*>("xjuso3")->setText("11");
        QTest::mouseClick(w->findChild<QPushButton*>("suiButton18"), Qt::LeftButton);
        QVERIFY(w->documentOpen());
        w->findChild<QTabWidget*>("xsel")->setCurrentIndex(2);

        const SeenDialog seen = clickToPick(w, "suiButton11", sourceSet ? "SCAN01.JPG" : QString());
        QCOMPARE(seen.start, sourceSet ? QDir::cleanPath(m_scans) : QDir::cleanPath(m_home));
        if (sourceSet) {
            QCOMPARE(seen.listed, scans);
            QCOMPARE(w->findChild<QLineEdit*>("imgname2")->text(), QString("SCAN01.JPG"));
        }
    }

    // The source browser of a registration window: its drive list is the user's home and the
    // volumes files are kept on, none of the system's virtual file systems this machine mounts;
    // without a source folder it shows the home folder's tree.
    void sourceBrowserOffersOnlyPlacesFilesAreKeptOn()
    {
        fileKinds(m_app->iniPath(), {DocKind::Card}, {archive(), {}, {}});
        auto* w = qobject_cast<Tcard_insert*>(open("N1Click"));
        auto* drives = w->findChild<QComboBox*>("DriveComboBox1");
        QStringList offered;
        for (int i = 0; i < drives->count(); ++i)
            offered << drives->itemText(i);
        QCOMPARE(offered.value(0), QDir::cleanPath(m_home));
        QCOMPARE(drives->currentText(), QDir::cleanPath(m_home));
        QCOMPARE(w->browser()->treeRoot(), QDir::cleanPath(m_home));
        QCOMPARE(w->browser()->folder(), QDir::cleanPath(m_home));

        const QStringList virtualTypes{"proc", "sysfs", "tmpfs", "devtmpfs", "overlay", "squashfs", "cgroup",
                                       "cgroup2"};
        for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
            const bool isVirtual = virtualTypes.contains(QString::fromUtf8(volume.fileSystemType()));
            if (isVirtual && volume.rootPath() != QDir::cleanPath(m_home))
                QVERIFY2(!offered.contains(volume.rootPath()), qPrintable(volume.rootPath() + " offered"));
        }
        for (const QString& place : offered.mid(1))
            QVERIFY2(!virtualTypes.contains(QString::fromUtf8(QStorageInfo(place).fileSystemType())),
                     qPrintable(place + " is virtual"));
    }

    // The source browser of the registration windows never shows the file system from its
    // root: the drive list holds home, the share's folder and the volumes, none of "/" or the
    // folder home lies in, and a source folder outside them all is offered as a place of its own.
    void sourceBrowserNeverStartsAtTheRoot_data()
    {
        QTest::addColumn<QString>("handler");
        QTest::addColumn<int>("kind");
        QTest::newRow("토지대장 등록") << "N1Click" << int(DocKind::Card);
        QTest::newRow("이동결의서 등록 및 대기") << "N40Click" << int(DocKind::Idn);
    }

    void sourceBrowserNeverStartsAtTheRoot()
    {
        QFETCH(QString, handler);
        QFETCH(int, kind);
        const QString outside = QDir::cleanPath(m_app->appDir() + "scanner/out");
        const QString share = QDir::cleanPath(m_app->appDir() + "share");
        QVERIFY(QDir().mkpath(outside) && QDir().mkpath(share));
        writeScansOfEveryCase(outside + "/");
        fileKinds(m_app->iniPath(), {DocKind(kind)}, {archive(), {}, outside + "/"});
        writeKey("public", "net_drive", share);
        QWidget* w = open(handler);
        auto* browser = w->findChild<SourceBrowser*>();
        QVERIFY(browser);
        auto* drives = w->findChild<QComboBox*>("DriveComboBox1");
        QStringList offered;
        for (int i = 0; i < drives->count(); ++i)
            offered << drives->itemText(i);
        QCOMPARE(offered.value(0), QDir::cleanPath(m_home));
        QVERIFY2(offered.contains(share), qPrintable(offered.join(", ")));
        QVERIFY2(!offered.contains("/"), qPrintable(offered.join(", ")));
        QVERIFY2(!offered.contains(QDir::cleanPath(m_app->appDir())), qPrintable(offered.join(", ")));
        QCOMPARE(browser->folder(), outside);
        QCOMPARE(browser->treeRoot(), outside);
        QCOMPARE(drives->currentText(), outside);
        QVERIFY(browser->files()->count() > 0);

        // Home chosen from the list: the tree goes there, never above it.
        drives->setFocus();
        QTest::keyClick(drives, Qt::Key_Home);
        QCOMPARE(browser->treeRoot(), QDir::cleanPath(m_home));
        QCOMPARE(browser->folder(), QDir::cleanPath(m_home));
    }
};

QTEST_MAIN(TestFileDialogs)
#include "tstdb_filedialogs.moc"
