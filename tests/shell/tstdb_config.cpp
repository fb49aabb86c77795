/*
 * Drives the settings window (Tconfig) of a running main window through an application fixture and
 * checks what each action does to the settings file and to the running program. Each test gets a
 * fresh temporary config home and a main window started as admin, which cleanup tears down again.
 * The helpers read the settings file into a flat "section/key" map before and after a click and
 * diff the two maps, so a test sees only the keys that action added, changed or removed. File and
 * yes/no dialogs are answered from the fixture's queued picked paths and answers, and the texts
 * shown are read back by dialog kind.
 */
#include "platform/archiveroot.h"
#include "platform/inifile.h"
#include "shell/settings.h"
#include "shell/ui/configu.h"
#include "app/connectionpicture.h"
#include "app/mainu.h"

#include "appfixture.h"
#include "scriptedsharemount.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QtTest>

namespace {

// Every "section/key=value" of the settings file.
QMap<QString, QString> keysOf(const QString& iniPath)
{
    // Returns an empty map when the file cannot be opened, so a missing file reads as "no keys"
    // and every key written later shows up in the diff as added.
    QMap<QString, QString> out;
    QFile f(iniPath);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    QString section;
    // The whole file is split on '\n' only; trimmed() also drops a trailing '\r'.
    for (const QString& raw : QString::fromUtf8(f.readAll()).split('\n')) {
        const QString line = raw.trimmed();
        // Section names are lowercased, and so are key names further down, so case never makes a
        // diff. Values keep everything after the first '=' untrimmed. For example, "Scale=5" under
        // "[Viewer]" becomes "viewer/scale" → "5". Lines before any header get an empty section
        // ("/key"), and a repeated key keeps its last value.
        if (line.startsWith('['))
            section = line.mid(1, line.indexOf(']') - 1).toLower();
        else if (line.contains('='))
            out[section + '/' + line.section('=', 0, 0).trimmed().toLower()] = line.section('=', 1);
    }
    return out;
}

// Lists "key=value" for each key that is new or has a different value in after, in QMap key order,
// then "key removed" for each key missing from after. Example: before {a=1, b=2}, after {a=1, c=4}
// gives ["c=4", "b removed"]. Keys that did not change never appear.
QStringList changed(const QMap<QString, QString>& before, const QMap<QString, QString>& after)
{
    QStringList out;
    for (auto it = after.begin(); it != after.end(); ++it)
        if (!before.contains(it.key()) || before[it.key()] != it.value())
            out << it.key() + '=' + it.value();
    for (auto it = before.begin(); it != before.end(); ++it)
        if (!after.contains(it.key()))
            out << it.key() + " removed";
    return out;
}

} // namespace

// Each private slot is one Qt Test case. init and cleanup rebuild all three members around every
// test and data row, so no settings leak between rows.
class TestConfig : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;
    // Owns the fixture that supplies the settings-file path, the scripted dialogs and the database
    // module.
    std::unique_ptr<AppFixture> m_app;
    // The main window started by the fixture; the settings window is opened as its child.
    std::unique_ptr<Tmain> m_main;

    // Opens the settings window through the main window's N10Click handler and returns it as a
    // Tconfig.
    Tconfig* open()
    {
        auto* config = qobject_cast<Tconfig*>(m_main->openChild("N10Click"));
        Q_ASSERT(config);
        return config;
    }

    // "name=value": an edit's text, a check box ("1"/"0") or the zoom list's index.
    static void set(Tconfig* w, const QString& assignment)
    {
        // The name is everything before the first '=' and the value everything after it, so a
        // value may itself contain '='. A line edit is tried first, then a check box, then a combo
        // box, and the first control found with that name is the one set.
        const QString name = assignment.section('=', 0, 0), value = assignment.section('=', 1);
        if (auto* e = w->part<QLineEdit>(name))
            e->setText(value);
        else if (auto* c = w->part<QCheckBox>(name))
            c->setChecked(value == "1");
        else if (auto* combo = w->part<QComboBox>(name))
            combo->setCurrentIndex(value.toInt());
        else
            QFAIL(qPrintable("no control " + name));
    }

private slots:
    void init()
    {
        // The temporary dir must exist before XDG_CONFIG_HOME points at it and before the fixture
        // starts the program.
        m_home = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", m_home->path().toUtf8());   // the share credentials land here
        m_app = std::make_unique<AppFixture>();
        m_main = m_app->startAs("admin", "s3cret!");
        // Shown so that focus, activation and key-navigation tests have a real visible window.
        m_main->show();
    }

    void cleanup()
    {
        // Torn down in reverse order of creation: the window goes while the fixture still exists,
        // and the config home is removed last.
        m_main.reset();
        m_app.reset();
        m_home.reset();
    }

    // Each row gives an apply button, the control assignments that set() makes before the click,
    // and the exact sorted diff the click must leave in the settings file. Control names and key
    // names often differ, e.g. "mspath" is written as "public/msurl" and "prnq" as "print/prnqrt".
    void applyWritesOnlyItsKeys_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("zoom") << "suiButton14" << QStringList{"ScaleCombo=5"} << QStringList{"viewer/scale=5"};
        QTest::newRow("marker") << "suiButton11" << QStringList{"marker=/srv/lib/마커.bmp"}
                                << QStringList{"viewer/marker=/srv/lib/마커.bmp"};
        QTest::newRow("cad program") << "suiButton23" << QStringList{"mspath=/opt/cad/bin/cad"}
                                     << QStringList{"public/msurl=/opt/cad/bin/cad"};
        QTest::newRow("desktop panel") << "suiButton2" << QStringList{"memock=1"} << QStringList{"public/memock=1"};
        QTest::newRow("preview") << "suiButton8" << QStringList{"ckview=1"} << QStringList{"ck/view=1"};
        // One button applies three controls, so three keys are expected, listed in sorted order
        // because the test sorts the diff.
        QTest::newRow("footer group") << "suiButton24" << QStringList{"prntxt=가온군수", "labelck=1", "frameck=0"}
                                      << QStringList{"print/frame=0", "print/labelck=1", "print/prtlabel=가온군수"};
        QTest::newRow("colour") << "suiButton25" << QStringList{"prncolor=1"} << QStringList{"print/color=1"};
        QTest::newRow("fit paper") << "suiButton37" << QStringList{"psize=1"} << QStringList{"print/psize=1"};
        QTest::newRow("quality") << "suiButton39" << QStringList{"prnq=300"} << QStringList{"print/prnqrt=300"};
        QTest::newRow("issue log") << "suiButton40" << QStringList{"prnlog=1"} << QStringList{"print/prnlog=1"};
        QTest::newRow("share user") << "suiButton19" << QStringList{"id=kim"} << QStringList{"public/loginid=kim"};
        // An empty list: applying the share password must leave the settings file untouched.
        QTest::newRow("share password stays out") << "suiButton20" << QStringList{"pass=very-secret"} << QStringList{};
        QTest::newRow("file copy") << "suiButton33" << QStringList{"fcopyck=1"} << QStringList{"public/fcopyck=1"};
        QTest::newRow("server folder") << "suiButton42" << QStringList{"filefolder=//nas/archive"}
                                       << QStringList{"public/server_dir=//nas/archive"};
        QTest::newRow("card archive") << "suiButton6" << QStringList{"cardsave=/srv/토지대장/"}
                                      << QStringList{"card/savedir=/srv/토지대장/"};
        QTest::newRow("card restore") << "suiButton15" << QStringList{"cardre=/srv/복구/"}
                                      << QStringList{"card/redir=/srv/복구/"};
        QTest::newRow("first master maps") << "suiButton48" << QStringList{"orgwdsave=/srv/org/"}
                                           << QStringList{"orgwd/savedir=/srv/org/"};
        QTest::newRow("parcel map restore") << "suiButton46" << QStringList{"pdre=/srv/pdre/"}
                                            << QStringList{"pd/redir=/srv/pdre/"};
    }

    void applyWritesOnlyItsKeys()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, input);
        QFETCH(QStringList, written);

        Tconfig* w = open();
        for (const QString& a : input)
            set(w, a);
        // The snapshot is taken after the controls are filled but before the click, so typing
        // alone must write nothing and only the click's writes are compared.
        const auto before = keysOf(m_app->iniPath());
        QTest::mouseClick(w->part<QPushButton>(button), Qt::LeftButton);
        QStringList diff = changed(before, keysOf(m_app->iniPath()));
        // The diff arrives in QMap order followed by removals, so it is sorted to match the rows'
        // sorted lists.
        diff.sort();
        QCOMPARE(diff, written);
        QVERIFY(m_app->dialogs()->texts("error").isEmpty());

        // Every row, not only the password row, checks that the raw file never holds the password
        // text.
        QFile ini(m_app->iniPath());
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QVERIFY(!ini.readAll().contains("very-secret"));
        w->close();
    }

    void passwordNeverShownAndKeptOnEmptyApply()
    {
        Tconfig* w = open();
        auto* pass = w->part<QLineEdit>("pass");
        // The field must mask its text before anything is typed.
        QCOMPARE(pass->echoMode(), QLineEdit::Password);
        pass->setText("first");
        QTest::mouseClick(w->part<QPushButton>("suiButton20"), Qt::LeftButton);
        // The second apply must not overwrite the stored password.
        QTest::mouseClick(w->part<QPushButton>("suiButton20"), Qt::LeftButton);   // empty: kept
        w->close();

        // The password is read back through Settings rather than through keysOf, since the raw
        // file is not expected to hold it.
        IniFile ini(m_app->iniPath());
        QCOMPARE(Settings(ini).sharePassword(), QString("first"));
        Tconfig* again = open();
        // A reopened window shows an empty field: the stored password is never loaded back into
        // the control.
        QCOMPARE(again->part<QLineEdit>("pass")->text(), QString());
        again->close();
    }

    void mountPointApplyMovesTheRootsUnderIt()
    {
        {
            // The block ends the IniFile's life before the window opens and reads the settings.
            // The roots seeded here mix values under "/mnt/n" with a value outside it.
            IniFile ini(m_app->iniPath());
            Settings s(ini);
            s.setNetDrive("/mnt/n");
            s.setSaveDir(DocKind::Card, "/mnt/n/card/");
            s.setSaveDir(DocKind::Ck, "/mnt/n");
            s.setSaveDir(DocKind::Idn, "/srv/local/idn/");
            s.setSaveDir(DocKind::Wd, "/mnt/n/wd/");
            s.setSaveDir(DocKind::Orgwd, "/mnt/n/org/");
        }
        Tconfig* w = open();
        w->part<QLineEdit>("filedrive")->setText("/mnt/n");
        w->part<QLineEdit>("filefolder")->setText("//other/share");
        const auto before = keysOf(m_app->iniPath());
        // The same mount point applied again must write no key at all, though the server-folder
        // field was changed in the window.
        w->suiButton41Click();   // the stored mount point: nothing at all, not even the share
        QCOMPARE(keysOf(m_app->iniPath()), before);

        w->part<QLineEdit>("filedrive")->setText("/mnt/k");
        w->part<QLineEdit>("orgwdsave")->setText("/typed/but/not/applied/");
        w->suiButton41Click();
        // Trace: the mount point goes from "/mnt/n" to "/mnt/k". "/mnt/n/card/" becomes
        // "/mnt/k/card/", and "/mnt/n" itself becomes "/mnt/k". "/srv/local/idn/" is not under the
        // old point and stays. The server folder typed earlier is now written too.
        const auto after = keysOf(m_app->iniPath());
        QCOMPARE(after["public/net_drive"], QString("/mnt/k"));
        QCOMPARE(after["public/server_dir"], QString("//other/share"));
        QCOMPARE(after["card/savedir"], QString("/mnt/k/card/"));
        QCOMPARE(after["ck/savedir"], QString("/mnt/k"));
        QCOMPARE(after["idn/savedir"], QString("/srv/local/idn/"));
        QCOMPARE(after["wd/savedir"], QString("/mnt/n/wd/"));       // kept, as the office's desktops did
        QCOMPARE(after["orgwd/savedir"], QString("/mnt/n/org/"));   // not written by this apply
        QCOMPARE(after["hz/savedir"], QString());                    // unset roots stay unset
        // The card storage field in the open window must show the moved root.
        QCOMPARE(w->part<QLineEdit>("cardsave")->text(), QString("/mnt/k/card/"));
        // Applying a mount point must not mark the network drive as mapped.
        QVERIFY(!m_main->state().NetDriveMapped);
        w->close();
    }

    // The officer points the land-register archive at a folder and closes with "닫기":
    // the running program takes the folder at once.
    void closeButtonReconnects()
    {
        // A real, existing folder, so the card archive can really connect. At the start, before
        // any folder is set, the card kind must not be connected.
        QTemporaryDir archive;
        QVERIFY(!m_main->state().kindDirOk(DocKind::Card));
        QPointer<Tconfig> w = open();
        // The main window stays disabled while the settings window is open, and must be enabled
        // again after closing.
        QVERIFY(!m_main->isEnabled());
        // The queued path answers the folder dialog opened by suiButton5. The field gets it with a
        // trailing '/'.
        m_app->dialogs()->pickedPaths << archive.path();
        QTest::mouseClick(w->part<QPushButton>("suiButton5"), Qt::LeftButton);
        QCOMPARE(w->part<QLineEdit>("cardsave")->text(), archive.path() + '/');
        QTest::mouseClick(w->part<QPushButton>("suiButton6"), Qt::LeftButton);
        QTest::mouseClick(w->part<QPushButton>("suiButton7"), Qt::LeftButton);
        // Deferred deletions are run so that the QPointer reads null once the closed window has
        // been deleted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QVERIFY(w.isNull());
        QVERIFY(m_main->isEnabled());
        QVERIFY(m_main->state().kindDirOk(DocKind::Card));
        // The main window's memo must report the card folder as connected and must not carry the
        // failure line.
        QVERIFY(m_main->todaymemo()->toPlainText().contains(" 토지대장 파일 폴더 연결 : 정상"));
        QVERIFY(!m_main->todaymemo()->toPlainText().contains(" 토지대장 폴더 연결 : 실패"));
    }

    // On every page, Tab and Shift+Tab pressed from the page's tab come round to "닫기", and
    // Enter on it finishes as its click does: the folder set on the page takes effect.
    void closeReachedByKeysOnEveryPage_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("keypad");   // Enter of the number pad, else the main Enter
        // Five pages times Tab and Shift+Tab give ten rows, plus one row that ends with the keypad
        // Enter.
        for (int page : {0, 1, 2, 3, 10})
            for (int key : {int(Qt::Key_Tab), int(Qt::Key_Backtab)})
                QTest::addRow("page %d, %s", page, key == Qt::Key_Tab ? "Tab" : "Shift+Tab") << page << key << false;
        QTest::addRow("page 3, Tab, keypad Enter") << 3 << int(Qt::Key_Tab) << true;
    }
    void closeReachedByKeysOnEveryPage()
    {
        QFETCH(int, page);
        QFETCH(int, key);
        QFETCH(bool, keypad);
        QTemporaryDir archive;
        QPointer<Tconfig> w = open();
        // Focus-based navigation needs the window to be the active one.
        QVERIFY(QTest::qWaitForWindowActive(w));
        auto* pages = w->part<QTabWidget>("Group1");
        QTabBar* bar = pages->tabBar();
        // The page is changed by clicking the tab's rectangle, as a user would.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
        QCOMPARE(pages->currentIndex(), page);
        // Only the page-3 rows set and apply a card folder, so the final check expects the card
        // kind to be connected for page 3 alone.
        if (page == 3) {
            m_app->dialogs()->pickedPaths << archive.path();
            QTest::mouseClick(w->part<QPushButton>("suiButton5"), Qt::LeftButton);
            QTest::mouseClick(w->part<QPushButton>("suiButton6"), Qt::LeftButton);
        }
        bar->setFocus();
        auto* close = w->part<QPushButton>("suiButton7");
        QStringList path;
        // Up to 80 presses starting from the tab bar. Each focused widget is recorded as "class
        // name" for the failure message, and when nothing has focus the key goes to the window.
        for (int press = 0; press < 80 && QApplication::focusWidget() != close; ++press) {
            QWidget* at = QApplication::focusWidget();
            path << (at ? at->metaObject()->className() + QString(" ") + at->objectName() : "(none)");
            QTest::keyClick(at ? at : static_cast<QWidget*>(w), Qt::Key(key),
                            key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        }
        // On failure, the message shows the last widgets the focus passed through before giving
        // up.
        QVERIFY2(QApplication::focusWidget() == close, qPrintable(path.mid(path.size() - 6).join(" > ")));
        if (keypad)
            QTest::keyClick(close, Qt::Key_Enter, Qt::KeypadModifier);
        else
            QTest::keyClick(close, Qt::Key_Return);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(w.isNull());
        QVERIFY(m_main->isEnabled());
        // Closing by Enter must apply like a click: the card kind is connected only where a folder
        // was set.
        QCOMPARE(m_main->state().kindDirOk(DocKind::Card), page == 3);
    }

    // Esc closes the window as "닫기" does, settings taken into the running program.
    void escapeClosesAsTheCloseButton()
    {
        QTemporaryDir archive;
        QPointer<Tconfig> w = open();
        QVERIFY(QTest::qWaitForWindowActive(w));
        m_app->dialogs()->pickedPaths << archive.path();
        QTest::mouseClick(w->part<QPushButton>("suiButton5"), Qt::LeftButton);
        QTest::mouseClick(w->part<QPushButton>("suiButton6"), Qt::LeftButton);
        // Esc is pressed inside the card line edit, not on the window, and must still close the
        // window and apply.
        QTest::keyClick(w->part<QLineEdit>("cardsave"), Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(w.isNull());
        QVERIFY(m_main->isEnabled());
        QVERIFY(m_main->state().kindDirOk(DocKind::Card));
    }

    // A storage or restore folder that does not exist is named and offered to be made; a storage
    // folder made is the kind's archive root at once. Under the share's mount point nothing is made
    // while the share is away: the folder would land on this desktop's disk.
    void missingFolderIsOfferedAndMade_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("apply");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("underAbsentShare");
        QTest::addColumn<QString>("said");
        // %1 is replaced by the typed folder. Only the message for a folder under an absent share
        // also uses %2, which is replaced by the mount point.
        const QString storage = "저장 폴더가 없습니다: %1\n이 폴더를 만들까요?\n[아니요]를 누르면 설정만 저장되고, "
                                "폴더가 생길 때까지 이 문서는 등록하거나 볼 수 없습니다.";
        const QString restore = "복구 폴더가 없습니다: %1\n이 폴더를 만들까요?\n[아니요]를 누르면 설정만 저장되고, "
                                "폴더가 생길 때까지 이 문서의 복구를 할 수 없습니다.";
        QTest::newRow("storage, made") << "cardsave" << "suiButton6" << true << false << storage;
        QTest::newRow("storage, not made") << "idnsave" << "suiButton29" << false << false << storage;
        QTest::newRow("restore, made") << "cardre" << "suiButton15" << true << false << restore;
        // Only this row types a folder under the mount point. The answer "yes" is queued but must
        // not lead to the folder being made.
        QTest::newRow("storage under an absent share")
            << "cksave" << "suiButton18" << true << true
            << "폴더가 없습니다: %1\n이 폴더는 파일 서버의 공유 폴더(%2) 아래에 있는데, 공유 폴더가 연결되어 있지 않아 "
               "만들 수 없습니다. 설정만 저장했습니다.\n'시스템' 탭의 네트워크 드라이브와 폴더를 확인하고 [닫기]로 연결한 "
               "뒤 다시 적용하십시오.";
    }

    void missingFolderIsOfferedAndMade()
    {
        QFETCH(QString, edit);
        QFETCH(QString, apply);
        QFETCH(bool, yes);
        QFETCH(bool, underAbsentShare);
        QFETCH(QString, said);
        QTemporaryDir disk;
        const QString mountPoint = disk.filePath("mnt/archive");
        // The mount point exists but is empty, which the test's own comment takes as the share
        // being away.
        QVERIFY(QDir().mkpath(mountPoint));   // the share's mount point, empty: the share is away
        {
            IniFile ini(m_app->iniPath());
            Settings(ini).setNetDrive(mountPoint);
        }
        // Every row uses the same sub-path "archive-docs/card/", either inside the mount point or
        // beside it on the temporary disk.
        const QString folder = (underAbsentShare ? mountPoint : disk.path()) + "/archive-docs/card/";

        Tconfig* w = open();
        QVERIFY(QTest::qWaitForWindowActive(w));
        auto* field = w->part<QLineEdit>(edit);
        // Cleared and typed key by key, so the field sees real key input, not setText.
        field->clear();
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClicks(field, folder);
        // Exactly one scripted answer, for the one question or message expected.
        m_app->dialogs()->answers = {yes};
        QTest::mouseClick(w->part<QPushButton>(apply), Qt::LeftButton);

        // A folder is made only when the answer is yes and the folder is outside the absent share.
        const bool made = yes && !underAbsentShare;
        // A "question" dialog is expected normally, a plain "message" under the absent share;
        // exactly one text of that kind must be shown.
        QCOMPARE(m_app->dialogs()->texts(underAbsentShare ? "message" : "question"),
                 QStringList{said.arg(folder, mountPoint)});
        QCOMPARE(QFileInfo(folder).isDir(), made);
        // Only storage fields (names ending in "save") make a folder the kind's archive root;
        // restore folders never do.
        QCOMPARE(ArchiveRoot::isConnected(folder), made && edit.endsWith("save"));
        // The section comes from the field name: "cardsave" minus 4 gives "card", "cardre" minus 2
        // gives "card", "cksave" gives "ck". The key is "/savedir" or "/redir". The path is
        // written even when no folder was made.
        const QString section = edit.chopped(edit.endsWith("save") ? 4 : 2);
        QCOMPARE(keysOf(m_app->iniPath())[section + (edit.endsWith("save") ? "/savedir" : "/redir")], folder);
        w->close();
    }

    // The mount point of the share is picked with "폴더변경" only: typing changes nothing, and the
    // field looks read-only and names the button.
    void networkDriveFieldShowsItIsPickedWithTheButton()
    {
        QPointer<Tconfig> w = open();
        QVERIFY(QTest::qWaitForWindowActive(w));
        auto* pages = w->part<QTabWidget>("Group1");
        // Switches to the third tab, where the mount-point field is.
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(2).center());
        auto* drive = w->part<QLineEdit>("filedrive");
        const QString before = drive->text();
        QTest::mouseClick(drive, Qt::LeftButton);
        QTest::keyClicks(drive, "/mnt/x");
        // Typing into the mount-point field must not change its text.
        QCOMPARE(drive->text(), before);
        auto* typed = w->part<QLineEdit>("filefolder");
        // A base colour equal to the window colour makes the field look read-only, unlike an
        // editable field next to it.
        QCOMPARE(drive->palette().color(QPalette::Base), drive->palette().color(QPalette::Window));
        QVERIFY(drive->palette().color(QPalette::Base) != typed->palette().color(QPalette::Base));
        QCOMPARE(drive->toolTip(), QString("고치려면 [폴더변경]을 누르십시오."));
        QCOMPARE(w->part<QPushButton>("filedriveBrowse")->text(), QString("폴더변경"));
        w->close();
    }

    // With the database gone the settings window still opens from its tool button and writes what
    // it applies: it is where the clerk mends the connection settings.
    void opensWhileTheDatabaseIsNotConnected()
    {
        // The module's database is closed and the state flag is cleared, so the window opens in
        // the disconnected state.
        m_app->module().closeDatabase();
        m_main->state().DbConnected = false;
        auto* bar = m_main->findChild<QToolBar*>("suiToolBar1");
        // The widget that the tool bar made for the action "ToolButton2" is clicked, as the user
        // would click it.
        QWidget* tool = bar->widgetForAction(m_main->entry("ToolButton2"));
        QVERIFY(tool);
        // Windows already open are noted, so the new settings window can be told apart afterwards.
        const QWidgetList before = QApplication::topLevelWidgets();
        QTest::mouseClick(tool, Qt::LeftButton);
        Tconfig* w = nullptr;
        // Takes the visible Tconfig that was not open before the click.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* c = qobject_cast<Tconfig*>(top); c && c->isVisible() && !before.contains(c))
                w = c;
        QVERIFY(w);
        w->part<QLineEdit>("filefolder")->setText("nas\\archive");
        QTest::mouseClick(w->part<QPushButton>("suiButton42"), Qt::LeftButton);
        // The backslash form is stored exactly as typed.
        QCOMPARE(keysOf(m_app->iniPath())["public/server_dir"], QString("nas\\archive"));
        QVERIFY(m_app->dialogs()->texts("error").isEmpty());
        w->close();
    }

    // No error picture is shipped: with archive folders missing the tool bar shows the drawn error
    // picture, and the connected one once the officer has set every folder and closed with "닫기".
    void connectionPictureFollowsTheArchive()
    {
        auto* ingicon = m_main->findChild<QLabel*>("ingicon");
        QVERIFY(ingicon);
        // No error bitmap is present in the program's Lib folder, so the error picture must come
        // from ConnectionPicture.
        QVERIFY(!QFile::exists(m_app->appDir() + "Lib/ing_off.bmp"));
        // Images are compared pixel by pixel, not as pixmap handles.
        QCOMPARE(ingicon->pixmap().toImage(), ConnectionPicture::error().toImage());
        QVERIFY(ingicon->pixmap().toImage() != ConnectionPicture::connected().toImage());
        QCOMPARE(ingicon->toolTip(), QString("서버와 연결 오류 발생"));

        // One folder serves all eight kinds; each kind is pointed at the same path.
        QTemporaryDir archive;
        // The storage group of each kind: its "폴더변경" and "적용".
        const QList<QPair<QString, QString>> storageGroups = {
            {"suiButton5", "suiButton6"},   {"suiButton28", "suiButton29"}, {"suiButton34", "suiButton35"},
            {"suiButton13", "suiButton26"}, {"suiButton17", "suiButton18"}, {"suiButton47", "suiButton48"},
            {"suiButton1", "suiButton3"},   {"suiButton43", "suiButton44"}};
        QPointer<Tconfig> w = open();
        for (const auto& [browse, apply] : storageGroups) {
            // Each loop queues one path, which is taken by that group's "폴더변경" click before its
            // apply.
            m_app->dialogs()->pickedPaths << archive.path();
            QTest::mouseClick(w->part<QPushButton>(browse), Qt::LeftButton);
            QTest::mouseClick(w->part<QPushButton>(apply), Qt::LeftButton);
        }
        // Only closing with "닫기" hands the folders to the main window, so the picture is checked
        // after it.
        QTest::mouseClick(w->part<QPushButton>("suiButton7"), Qt::LeftButton);

        QCOMPARE(ingicon->pixmap().toImage(), ConnectionPicture::connected().toImage());
        QCOMPARE(ingicon->toolTip(), QString("서버와 정상적으로 연결 됨"));
    }
};

NURI_DB_TEST_MAIN(TestConfig)
#include "tstdb_config.moc"
