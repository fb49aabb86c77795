/*
 * Qt Test cases for Settings, which reads and writes the program's ini file and keeps share
 * passwords in a separate credentials file. Each test gets a fresh temporary directory and builds
 * an IniFile on app/zovizez.ini with a Settings over it. Writing tests first fill a Settings
 * inside an inner scope, then build a new IniFile and Settings to read the values back from disk.
 * The cases cover defaults when no file exists, round trips of Korean text and backslashes,
 * keeping passwords out of the ini file, reading a CP949-encoded file, parsing of flags and the
 * viewer scale, and the choice of share account.
 */
#include "platform/inifile.h"
#include "shell/settings.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

class TstSettings : public QObject {
    Q_OBJECT

private slots:
    void init();
    void missingFileGivesEachReadersDefault();
    void roundTripKeepsKoreanAndBackslashes();
    void sharePasswordsStayOutOfTheIniFile();
    void readsACp949File();
    void flagsAsTheirReadersTestThem_data();
    void flagsAsTheirReadersTestThem();
    void scaleThatIsNoZoomItemCountsAsDefault_data();
    void scaleThatIsNoZoomItemCountsAsDefault();
    void shareAccountFollowsLoginId();

private:
    QString iniPath() const { return m_dir->filePath("app/zovizez.ini"); }
    // Nothing creates config/ here, so the permission checks see the credentials folder exactly as
    // the credentials writer left it.
    QString credentialsPath() const { return m_dir->filePath("config/nuridoc/share-credentials"); }

    // Replaced in init before every test function, so each test starts in an empty directory and
    // the previous one is discarded.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TstSettings::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // Only app/ is created because the ini file lives there; the file itself is not, so every test
    // starts with no ini.
    QVERIFY(QDir().mkpath(m_dir->filePath("app")));
}

void TstSettings::missingFileGivesEachReadersDefault()
{
    IniFile ini(iniPath());
    const Settings s(ini, credentialsPath());
    // The default marker is built from the ini file's folder plus a slash, giving
    // <tmp>/app/Tools/NameMarker01.bmp.
    const QString appDir = m_dir->filePath("app") + '/';

    const QList<QPair<QString, QString>> texts = {
        {s.systemId(), "User"},
        {s.serverDir(), "0.0.0.0"},
        {s.netDrive(), "?:"},
        {s.shareLoginId(), "ik3h"},
        {s.sharePassword(), "****"},
        {s.msUrl(), "no"},
        {s.marker(), appDir + "Tools/NameMarker01.bmp"},
        {s.markerInSettingsWindow(), ""},
        {s.prtLabel(), ""},
        {s.prnQrtInSettingsWindow(), "600"},
    };
    for (const auto& [got, want] : texts)
        QCOMPARE(got, want);

    // With no stored value, the main viewer scale defaults to 0 but the settings window defaults
    // to 2, the same pair the scale test expects for any value that is not a valid item.
    QCOMPARE(s.viewerScale(), 0);
    QCOMPARE(s.viewerScaleInSettingsWindow(), 2);
    QCOMPARE(s.prnQrt(), 300);
    QCOMPARE(s.cardInsMax(), 50);
    QVERIFY(!s.msUrlSet());
    const QList<bool> offFlags = {s.memoCkTicked(), s.showStatistics(), s.fileCopyCk(), s.labelCk(), s.frame(),
                                  s.color(), s.pSize(), s.prnLog(), s.ckDmins(), s.view(DocKind::Ck),
                                  s.view(DocKind::Mz), s.view(DocKind::Idn), s.view(DocKind::Hz)};
    QVERIFY(!offFlags.contains(true));
    // ckMarked is the only flag here that defaults to on.
    QVERIFY(s.ckMarked());
    for (int k = 0; k < kDocKindCount; ++k) {
        const auto kind = static_cast<DocKind>(k);
        QCOMPARE(s.saveDir(kind), Settings::defaultFolder());
        QCOMPARE(s.reDir(kind), Settings::defaultFolder());
        QCOMPARE(s.openDir(kind), Settings::defaultFolder());
    }
    QVERIFY(!QFileInfo(Settings::defaultFolder()).isDir());   // an unset archive is no folder
    QVERIFY(!QFile::exists(iniPath()));   // reading writes nothing
}

void TstSettings::roundTripKeepsKoreanAndBackslashes()
{
    {
        IniFile ini(iniPath());
        Settings s(ini, credentialsPath());
        s.setSystemId("관리자01");
        s.setServerDir("\\\\문서서버\\지적문서");
        s.setNetDrive("/mnt/지적 문서");
        s.setMsUrl("C:\\Program Files\\Bentley\\ustation.exe");
        // The label text reads back through prtLabel, the first flag as labelCk and the second as
        // frame.
        s.setFooter("가온군수 (민원봉사과)", true, false);
        s.setPrnQrt("1200");
        s.setViewerScale(9);
        s.setSaveDir(DocKind::Idn, "/mnt/지적 문서/이동결의서/");
        s.setReDir(DocKind::Card, "/home/담당/복구\\");
        s.setOpenDir(DocKind::Ck, "/스캔/");
        s.setCkMarked(false);
        s.setMemoCk(true);
    }
    IniFile ini(iniPath());   // read back from the file, not from memory
    const Settings s(ini, credentialsPath());
    QCOMPARE(s.systemId(), "관리자01");
    QCOMPARE(s.serverDir(), "\\\\문서서버\\지적문서");
    QCOMPARE(s.netDrive(), "/mnt/지적 문서");
    QCOMPARE(s.msUrl(), "C:\\Program Files\\Bentley\\ustation.exe");
    QVERIFY(s.msUrlSet());
    QCOMPARE(s.prtLabel(), "가온군수 (민원봉사과)");
    QVERIFY(s.labelCk());
    QVERIFY(!s.frame());
    QCOMPARE(s.prnQrt(), 1200);
    QCOMPARE(s.prnQrtInSettingsWindow(), "1200");
    QCOMPARE(s.viewerScale(), 9);
    QCOMPARE(s.viewerScaleInSettingsWindow(), 9);
    QCOMPARE(s.saveDir(DocKind::Idn), "/mnt/지적 문서/이동결의서/");
    // A kind that was never set still falls back to defaultFolder after other kinds were written.
    QCOMPARE(s.saveDir(DocKind::Hz), Settings::defaultFolder());
    QCOMPARE(s.reDir(DocKind::Card), "/home/담당/복구\\");
    QCOMPARE(s.openDir(DocKind::Ck), "/스캔/");
    QVERIFY(!s.ckMarked());
    // setMemoCk(true) stored "1", and showStatistics accepts exactly that value.
    QVERIFY(s.showStatistics());
    QCOMPARE(ini.readString("ck", "marked", "?"), "0");   // flags are written "1" and "0"
    QCOMPARE(ini.readString("public", "memock", "?"), "1");
}

void TstSettings::sharePasswordsStayOutOfTheIniFile()
{
    {
        IniFile ini(iniPath());
        Settings s(ini, credentialsPath());
        s.setShareLoginId("archive");
        s.setSharePassword("비밀=번호;1");
        s.setBuiltInSharePassword("b4ck");
    }
    QFile iniFile(iniPath());
    QVERIFY(iniFile.open(QIODevice::ReadOnly));
    const QByteArray iniBytes = iniFile.readAll();
    QVERIFY(iniBytes.contains("loginid=archive"));
    QVERIFY(!iniBytes.contains("비밀"));
    QVERIFY(!iniBytes.contains("b4ck"));

    // 0x0077 covers every group and other read, write and execute bit in QFile::Permissions.
    const QFile::Permissions groupAndOthers(0x0077);
    // The credentials file must carry no group or other bits and must not be executable by its
    // owner.
    QCOMPARE(QFile::permissions(credentialsPath()) & (groupAndOthers | QFile::ExeOwner), QFile::Permissions());
    QCOMPARE(QFile::permissions(QFileInfo(credentialsPath()).absolutePath()) & groupAndOthers, QFile::Permissions());

    IniFile ini(iniPath());
    const Settings s(ini, credentialsPath());
    QCOMPARE(s.sharePassword(), "비밀=번호;1");
    // loginid is switched back to ik3h after Settings was built, so shareAccount must read the ini
    // on each call; it then returns the built-in password.
    ini.writeString("public", "loginid", "ik3h");
    QCOMPARE(s.shareAccount().password, "b4ck");
}

void TstSettings::readsACp949File()
{
    // CRLF line ends, Korean values and a backslash check that the reader copes with a file in
    // this form.
    const QString text = "[print]\r\nprtlabel=가온군수 직인\r\n[public]\r\nserver_dir=문서서버\\원도\r\n"
                         "[card]\r\nsavedir=/자료/토지대장/\r\n";
    QStringEncoder cp949("windows-949");
    const QByteArray bytes = cp949.encode(text);
    // Fails if any character of text has no windows-949 encoding, so the bytes written are exactly
    // the text.
    QVERIFY(!cp949.hasError());
    QFile f(iniPath());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();

    IniFile ini(iniPath());
    const Settings s(ini, credentialsPath());
    QCOMPARE(s.prtLabel(), "가온군수 직인");
    QCOMPARE(s.serverDir(), "문서서버\\원도");
    QCOMPARE(s.saveDir(DocKind::Card), "/자료/토지대장/");
}

void TstSettings::flagsAsTheirReadersTestThem_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("ticked");       // the settings window: anything but "0"
    QTest::addColumn<bool>("statistics");   // the status panel: exactly "1"
    QTest::newRow("1") << "1" << true << true;
    QTest::newRow("0") << "0" << false << false;
    QTest::newRow("2") << "2" << true << false;
    QTest::newRow("yes") << "yes" << true << false;
    QTest::newRow("empty") << "" << true << false;
}

void TstSettings::flagsAsTheirReadersTestThem()
{
    QFETCH(QString, stored);
    QFETCH(bool, ticked);
    QFETCH(bool, statistics);
    IniFile ini(iniPath());
    // Both keys get the same value because memoCkTicked and color test "anything but 0", while
    // showStatistics reads the same memock key and needs exactly "1".
    ini.writeString("public", "memock", stored);
    ini.writeString("print", "color", stored);
    const Settings s(ini, credentialsPath());
    QCOMPARE(s.memoCkTicked(), ticked);
    QCOMPARE(s.color(), ticked);
    QCOMPARE(s.showStatistics(), statistics);
}

void TstSettings::scaleThatIsNoZoomItemCountsAsDefault_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("main");
    QTest::addColumn<int>("settingsWindow");
    QTest::newRow("item") << "5" << 5 << 5;
    // Blanks around the number are trimmed before parsing.
    QTest::newRow("blanks") << " 7 " << 7 << 7;
    QTest::newRow("last item") << "15" << 15 << 15;
    // Items run from 0 to 15; 16 falls outside, so each reader uses its own default, 0 and 2.
    QTest::newRow("past the list") << "16" << 0 << 2;
    QTest::newRow("negative") << "-1" << 0 << 2;
    QTest::newRow("fraction") << "2.5" << 0 << 2;
    QTest::newRow("text") << "100%" << 0 << 2;
    QTest::newRow("empty") << "" << 0 << 2;
}

void TstSettings::scaleThatIsNoZoomItemCountsAsDefault()
{
    QFETCH(QString, stored);
    QFETCH(int, main);
    QFETCH(int, settingsWindow);
    IniFile ini(iniPath());
    ini.writeString("viewer", "scale", stored);
    const Settings s(ini, credentialsPath());
    QCOMPARE(s.viewerScale(), main);
    QCOMPARE(s.viewerScaleInSettingsWindow(), settingsWindow);
}

void TstSettings::shareAccountFollowsLoginId()
{
    IniFile ini(iniPath());
    Settings s(ini, credentialsPath());
    ShareAccount builtIn = s.shareAccount();
    // With the default login ik3h, shareAccount returns the built-in user and password.
    QCOMPARE(builtIn.user, "gaon07");
    QCOMPARE(builtIn.password, "8093");

    s.setBuiltInShareUser("nuri01");
    // The password is stored but not used while the login stays ik3h.
    s.setSharePassword("ignored while ik3h");
    QCOMPARE(s.shareAccount().user, "nuri01");
    QCOMPARE(s.shareAccount().password, "8093");

    s.setShareLoginId("IK3H");   // the built-in account is named exactly
    // Any other id, even one that differs only in letter case, becomes the user with the stored
    // share password.
    QCOMPARE(s.shareAccount().user, "IK3H");
    QCOMPARE(s.shareAccount().password, "ignored while ik3h");
}

// QTEST_MAIN supplies main, and the moc include is needed because a Q_OBJECT class is declared in
// this source file.
QTEST_MAIN(TstSettings)
#include "tst_settings.moc"
