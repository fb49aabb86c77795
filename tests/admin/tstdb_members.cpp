// Users: the role rules of the officer in charge and of everyone else, in the checks and in the
// writes; passwords kept as hashes and never shown; the users window as each role sees it.
#include "admin/members.h"
#include "admin/ui/memberu.h"
#include "platform/inifile.h"
#include "platform/passwordhash.h"
#include "platform/dberror.h"
#include "shell/login.h"
#include "shell/settings.h"
#include "shell/tmodule.h"
#include "shell/ui/codegrid.h"
#include "app/mainu.h"

#include "appfixture.h"
#include "formdriving.h"

#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

// Lets CheckResult be a data column type and a QFETCH target.
Q_DECLARE_METATYPE(CheckResult)

namespace {

const QString kOneOfficer = "담당관리자는 한명 이상 등록할 수 없습니다! 확인하십시오.";
const QString kIdTaken = "이미 등록된 아이디입니다! 확인하십시오.";
const QString kOfficerOnly = "담당관리자만 할 수 있는 작업입니다! 담당자와 상의하십시오.";

// Refusal converts to CheckResult here. select defaults to false because most of these refusals do
// not select the field's text.
CheckResult refused(const QString& message, const QString& field, bool select = false)
{
    return Refusal{message, field, select};
}

// Only the id, role and password vary between entries. An empty password is the default, and the
// writes treat it as none.
Members::Entry entry(const QString& id, int power, const QString& password = QString())
{
    return {"홍길동", id, password, "지적과", "031-580-2000", power};
}

} // namespace

// Roles by number: 0 is the officer in charge (담당관리자), 1 is an administrator (일반관리자) and 2 is a
// general user (일반사용자). init adds kim as 2 and lee as 1 beside the fixture's officer admin.
class TestMembers : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> m_app;

    Tmodule& m() { return m_app->module(); }

    // Returns 0 for an unknown id instead of failing.
    int codeOf(const QString& id)
    {
        DbQuery q(m(), "FuncQuery");
        q.setSql({"select xcode from c_member", " where xid = :aa"});
        q.bind(":aa", id);
        q.open();
        return q.eof() ? 0 : int(q.integer("xcode"));
    }

    // Reads the stored column directly, bypassing Members, to see exactly what was written.
    QString storedPassword(int code)
    {
        DbQuery q(m(), "FuncQuery");
        q.setSql({"select xpass from c_member", " where xcode = :aa"});
        q.bind(":aa", code);
        q.open();
        return q.text("xpass");
    }

    // Every row as "id:role", by code.
    QStringList table()
    {
        DbQuery q(m(), "TempQuery");
        q.setSql({"select xid, xpower from c_member order by xcode"});
        q.open();
        QStringList out;
        for (; !q.eof(); q.next())
            out << q.text("xid") + ":" + QString::number(q.integer("xpower"));
        return out;
    }

    // Held so the main window outlives openAs. cleanup resets it before the fixture it was started
    // from.
    std::unique_ptr<Tmain> m_main;

    // qFatal aborts the whole run because a pointer must be returned. The dialog log is cleared so
    // each test sees only the messages of its own actions.
    Tmember* openAs(const QString& id, const QString& password)
    {
        m_main = m_app->startAs(id, password);
        m_main->show();
        auto* w = qobject_cast<Tmember*>(m_main->openChild("N26Click"));
        if (!w || !showActive(w))
            qFatal("the users window did not open");
        m_app->dialogs()->shown.clear();   // the login
        return w;
    }

private slots:
    void init()
    {
        m_app = std::make_unique<AppFixture>();
        m_app->addUser("kim", "pw-kim", 2);
        m_app->addUser("lee", "pw-lee", 1);
    }
    // The main window goes first, then the fixture.
    void cleanup()
    {
        m_main.reset();
        m_app.reset();
    }

    // A second officer is refused before the id check, even though kim is also taken. Ids are
    // trimmed, and "%" matches only itself. Only role 0 may register, and any other acting role,
    // including an unknown 7, is refused on mname.
    void registerChecks_data()
    {
        QTest::addColumn<int>("actingPower");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("power");
        QTest::addColumn<CheckResult>("want");
        QTest::newRow("a second officer, before the id") << 0 << "kim" << 0 << refused(kOneOfficer, "mpower");
        QTest::newRow("id taken") << 0 << "kim" << 2 << refused(kIdTaken, "mid", true);
        QTest::newRow("id taken, blanks around it") << 0 << " lee " << 1 << refused(kIdTaken, "mid", true);
        QTest::newRow("a wildcard matches only itself") << 0 << "k%" << 2 << CheckResult();
        QTest::newRow("new administrator") << 0 << "park" << 1 << CheckResult();
        QTest::newRow("by an administrator") << 1 << "park" << 2 << refused(kOfficerOnly, "mname");
        QTest::newRow("by an unknown role") << 7 << "park" << 2 << refused(kOfficerOnly, "mname");
    }

    void registerChecks()
    {
        QFETCH(int, actingPower);
        QFETCH(QString, id);
        QFETCH(int, power);
        QFETCH(CheckResult, want);
        // Role 0 acts as admin; any other role acts as lee, whatever his stored role.
        const QString acting = actingPower == 0 ? "admin" : "lee";
        QCOMPARE(describe(Members(m(), acting, actingPower).checkRegister(entry(id, power))), describe(want));
    }

    // The officer's own row must keep role 0 and the id admin, and no other row may become officer
    // or take the officer's id. When the id and role both change, the role is reported first. A
    // general user may edit only his own row, without changing id or role. An unknown role 9 may
    // still edit its own row.
    void modifyChecks_data()
    {
        QTest::addColumn<QString>("acting");
        QTest::addColumn<int>("actingPower");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("power");
        QTest::addColumn<CheckResult>("want");
        const auto officerAs = [](const QString& role) {
            return refused("담당관리자는 " + role + "로 수정할 수 없습니다! 담당자와 상의하십시오.", "mpower");
        };
        QTest::newRow("officer: own row") << "admin" << 0 << "admin" << "admin" << 0 << CheckResult();
        QTest::newRow("officer: own row, another role") << "admin" << 0 << "admin" << "admin" << 2 << officerAs("일반사용자");
        QTest::newRow("officer: own id changed") << "admin" << 0 << "admin" << "boss" << 0 << refused(kOneOfficer, "mpower");
        QTest::newRow("officer: own row under another id and role") << "admin" << 0 << "admin" << "park" << 1 << officerAs("일반관리자");
        QTest::newRow("officer: a user made officer") << "admin" << 0 << "kim" << "kim" << 0 << refused(kOneOfficer, "mpower");
        QTest::newRow("officer: a user given the officer's id and role") << "admin" << 0 << "kim" << "admin" << 0 << refused(kOneOfficer, "mpower");
        QTest::newRow("officer: a user given the officer's id") << "admin" << 0 << "kim" << "admin" << 2 << officerAs("일반사용자");
        QTest::newRow("officer: a user given another's id") << "admin" << 0 << "kim" << "lee" << 2 << refused(kIdTaken, "mid", true);
        QTest::newRow("officer: a user's role and id") << "admin" << 0 << "kim" << "kim2" << 1 << CheckResult();
        QTest::newRow("user: made officer") << "kim" << 2 << "kim" << "kim" << 0 << refused("담당관리자로 수정할 수 없습니다! 담당자와 상의하십시오.", "mpower");
        QTest::newRow("user: another id") << "kim" << 2 << "kim" << "kim2" << 2 << refused(Members::kIdFixed, "mid");
        QTest::newRow("user: own role raised") << "kim" << 2 << "kim" << "kim" << 1 << refused(kOfficerOnly, "mname");
        QTest::newRow("user: another's row") << "kim" << 2 << "lee" << "kim" << 1 << refused(kOfficerOnly, "mname");
        QTest::newRow("user: own row") << "kim" << 2 << "kim" << "kim" << 2 << CheckResult();
        QTest::newRow("unknown role: own row") << "lee" << 9 << "lee" << "lee" << 1 << CheckResult();
        QTest::newRow("unknown role: another's row") << "lee" << 9 << "kim" << "lee" << 2 << refused(kOfficerOnly, "mname");
    }

    void modifyChecks()
    {
        QFETCH(QString, acting);
        QFETCH(int, actingPower);
        QFETCH(QString, row);
        QFETCH(QString, id);
        QFETCH(int, power);
        QFETCH(CheckResult, want);
        // codeOf(row) supplies the code of the row being modified.
        QCOMPARE(describe(Members(m(), acting, actingPower).checkModify(codeOf(row), entry(id, power))), describe(want));
    }

    // The officer's row cannot be deleted even by the officer; any other row may be deleted by the
    // officer only.
    void deleteChecks()
    {
        const QString officerRow = "관리자의 계정은 삭제할 수 없습니다! 담당자와 상의하십시오.";
        QCOMPARE(describe(Members(m(), "admin", 0).checkDelete(m_app->officerCode())), describe(refused(officerRow, "mname")));
        QCOMPARE(describe(Members(m(), "admin", 0).checkDelete(codeOf("kim"))), describe(CheckResult()));
        QCOMPARE(describe(Members(m(), "lee", 1).checkDelete(codeOf("kim"))), describe(refused(kOfficerOnly, "mname")));
    }

    // The writes refuse on their own what the checks refuse, whoever calls them.
    void writesKeepTheRoleRules()
    {
        // The snapshot proves that each refused call wrote nothing.
        const QStringList before = table();
        QVERIFY_THROWS_EXCEPTION(AppError, Members(m(), "admin", 0).update(m_app->officerCode(), entry("admin", 1)));
        QVERIFY_THROWS_EXCEPTION(AppError, Members(m(), "admin", 0).remove(m_app->officerCode()));
        QVERIFY_THROWS_EXCEPTION(AppError, Members(m(), "kim", 2).update(codeOf("lee"), entry("kim", 2)));
        QVERIFY_THROWS_EXCEPTION(AppError, Members(m(), "kim", 2).remove(codeOf("lee")));
        QVERIFY_THROWS_EXCEPTION(AppError, Members(m(), "lee", 1).insert(entry("park", 2, "pw")));
        // Even the officer cannot insert without a password.
        QVERIFY_THROWS_EXCEPTION(AppError, Members(m(), "admin", 0).insert(entry("park", 2)));   // no password
        QCOMPARE(table(), before);
    }

    // The officer sees every row, while each non-zero role, including 5, sees only its own row.
    void listsByRole()
    {
        QStringList officerSees;
        for (const Members::Member& r : Members(m(), "admin", 0).members())
            officerSees << r.name + "/" + r.id;
        QCOMPARE(officerSees, (QStringList{"담당자/admin", "사용자/kim", "사용자/lee"}));
        for (int power : {1, 2, 5}) {
            const QList<Members::Member> own = Members(m(), "kim", power).members();
            QCOMPARE(own.size(), 1);
            QCOMPARE(own[0].id, QString("kim"));
        }
    }

    // A password is stored as a hash; an empty one on a modification keeps what is stored.
    void passwordsAreHashedAndKept()
    {
        // insert returns the new code, and the id " park " is stored trimmed, since the login as
        // "park" succeeds.
        Members officer(m(), "admin", 0);
        const int park = officer.insert(entry(" park ", 2, "pw-park"));
        const QString hash = storedPassword(park);
        QVERIFY(PasswordHash::isHash(hash));
        QVERIFY(!hash.contains("pw-park"));
        QVERIFY(checkLogin(m(), "park", "pw-park").accepted);

        // An empty password leaves the stored hash as it is.
        officer.update(park, entry("park", 1));
        QCOMPARE(storedPassword(park), hash);
        // kim's password, stored by the fixture as plain text, is left untouched by an update
        // without a password.
        officer.update(codeOf("kim"), entry("kim", 2));
        QCOMPARE(storedPassword(codeOf("kim")), QString("pw-kim"));   // re-hashed at its next login

        // park, now role 1, changes his own password; the new one verifies and the old one no
        // longer logs in.
        Members(m(), "park", 1).update(park, entry("park", 1, "new-pw"));
        QVERIFY(PasswordHash::verify(storedPassword(park), "new-pw"));
        QVERIFY(!checkLogin(m(), "park", "pw-park").accepted);
    }

    // Updating a removed code throws instead of reporting success on zero rows.
    void modifyingAUserDeletedMeanwhileIsNoSuccess()
    {
        Members officer(m(), "admin", 0);
        const int park = officer.insert(entry("park", 2, "pw-park"));
        officer.remove(park);
        QVERIFY_THROWS_EXCEPTION(AppError, officer.update(park, entry("park", 2)));
    }

    // The officer sees every row with add and delete visible. Only the visible columns count as
    // headings.
    void officerWindow()
    {
        Tmember* w = openAs("admin", "s3cret!");
        auto* sgrid = child<CodeGrid>(w, "sgrid");
        auto* mname = child<QLineEdit>(w, "mname");
        auto* mid = child<QLineEdit>(w, "mid");
        auto* mpass = child<QLineEdit>(w, "mpass");
        auto* mpower = child<ListChooser>(w, "mpower");
        QCOMPARE(w->windowTitle(), QString("사용자 관리"));
        QStringList headings;
        for (int c = 0; c < sgrid->columnCount(); ++c)
            if (!sgrid->isColumnHidden(c))
                headings << sgrid->horizontalHeaderItem(c)->text();
        QCOMPARE(headings, (QStringList{"성명", "아이디", "소속", "연락처", "권한"}));
        QCOMPARE(sgrid->dataRowCount(), 3);
        QCOMPARE(mpass->echoMode(), QLineEdit::Password);
        QCOMPARE(mpower->currentText(), QString("일반사용자"));
        QCOMPARE(QApplication::focusWidget(), mname);
        QVERIFY(child<QPushButton>(w, "suiButton14")->isVisible() && child<QPushButton>(w, "suiButton3")->isVisible());

        // A new user needs a password.
        mname->setText("박지적");
        mid->setText("park");
        // Without a password the click does nothing and shows no message.
        child<QPushButton>(w, "suiButton14")->click();
        QVERIFY(m_app->dialogs()->shown.isEmpty());
        mpass->setText("pw-park");
        pick(mpower, "일반관리자");
        m_app->dialogs()->answers = {true};
        child<QPushButton>(w, "suiButton14")->click();
        QCOMPARE(m_app->dialogs()->texts(), (QStringList{"입력한 사용자들 등록하겠습니까?", "등록이 완료되었습니다."}));
        // Rows sort by name, so 박지적 falls between 담당자 and 사용자 at row 1.
        QCOMPARE(sgrid->cell(1, 1) + sgrid->cell(1, 2) + sgrid->cell(1, 5), QString("박지적park일반관리자"));   // by name
        QVERIFY(mid->text().isEmpty() && mpower->currentText() == "일반사용자");

        // The row fills every field but the password; left empty, the password stays.
        m_app->dialogs()->shown.clear();
        const QString hash = storedPassword(codeOf("park"));
        mpass->setText("typed");
        // Selecting a row clears the password field, even of text typed before.
        sgrid->setCurrentCell(1, 1);
        QVERIFY(mpass->text().isEmpty());
        QCOMPARE(mpower->currentText(), QString("일반관리자"));
        mname->setText("박측량");
        m_app->dialogs()->answers = {true};
        child<QPushButton>(w, "suiButton15")->click();
        QCOMPARE(m_app->dialogs()->texts(), (QStringList{"선택한 사용자들 수정하겠습니까?", "수정이 완료되었습니다."}));
        QCOMPARE(storedPassword(codeOf("park")), hash);

        // The officer's own row cannot go.
        m_app->dialogs()->shown.clear();
        sgrid->setCurrentCell(0, 1);
        QCOMPARE(mid->text(), QString("admin"));
        QCOMPARE(mpower->currentText(), QString("담당관리자"));
        child<QPushButton>(w, "suiButton3")->click();
        QCOMPARE(m_app->dialogs()->texts(), QStringList{"관리자의 계정은 삭제할 수 없습니다! 담당자와 상의하십시오."});

        m_app->dialogs()->shown.clear();
        m_app->dialogs()->answers = {true};
        // After the rename the rows read 담당자, 박측량, 사용자 (kim), 사용자 (lee), so row 2 is kim.
        sgrid->setCurrentCell(2, 1);
        QCOMPARE(mid->text(), QString("kim"));
        child<QPushButton>(w, "suiButton3")->click();
        QCOMPARE(m_app->dialogs()->texts(), (QStringList{"선택한 사용자들 삭제하겠습니까?", "삭제가 완료되었습니다."}));
        QCOMPARE(table(), (QStringList{"admin:0", "lee:1", "park:1"}));
        w->close();
    }

    // kim sees only his own row, already selected. Add and delete are hidden, and the role chooser
    // is disabled.
    void generalUserWindow()
    {
        Tmember* w = openAs("kim", "pw-kim");
        auto* sgrid = child<CodeGrid>(w, "sgrid");
        auto* mname = child<QLineEdit>(w, "mname");
        auto* mid = child<QLineEdit>(w, "mid");
        QCOMPARE(sgrid->dataRowCount(), 1);
        QVERIFY(!child<QPushButton>(w, "suiButton14")->isVisible());
        QVERIFY(!child<QPushButton>(w, "suiButton3")->isVisible());
        QVERIFY(!child<ListChooser>(w, "mpower")->isEnabled());
        QCOMPARE(sgrid->selectedRow(), 0);
        QCOMPARE(mid->text(), QString("kim"));
        QCOMPARE(mname->text(), QString("사용자"));

        // A changed id is refused, and the fields are restored from the stored row with focus on
        // mid.
        mid->setText("lee");
        mname->setText("김민원");
        child<QPushButton>(w, "suiButton15")->click();
        QCOMPARE(m_app->dialogs()->texts(), QStringList{Members::kIdFixed});
        QCOMPARE(mid->text(), QString("kim"));
        QCOMPARE(mname->text(), QString("사용자"));
        QCOMPARE(QApplication::focusWidget(), mid);

        m_app->dialogs()->shown.clear();
        m_app->dialogs()->answers = {true};
        mname->setText("김민원");
        child<QLineEdit>(w, "mpass")->setText("new-pw");
        child<QPushButton>(w, "suiButton15")->click();
        QCOMPARE(m_app->dialogs()->texts(), (QStringList{"선택한 사용자들 수정하겠습니까?", "수정이 완료되었습니다."}));
        QCOMPARE(mname->text(), QString("김민원"));   // his row is shown again
        QCOMPARE(sgrid->selectedRow(), 0);
        QVERIFY(checkLogin(m(), "kim", "new-pw").accepted);
        QCOMPARE(table(), (QStringList{"admin:0", "kim:2", "lee:1"}));
        w->close();
    }

    // An administrator's first visit: he sets his own telephone and closes with "닫기", and the
    // main window takes an archive folder set up meanwhile.
    void firstUseFromTheMainWindow()
    {
        const QString ckRoot = m_app->appDir() + "ck/";
        {
            IniFile ini(m_app->iniPath());
            Settings(ini).setSaveDir(DocKind::Ck, ckRoot);
        }
        // A QPointer lets the test see the window's deferred deletion.
        QPointer<Tmember> w = openAs("lee", "pw-lee");
        // The main window stays disabled while the users window is open, and the folder does not
        // exist yet.
        QVERIFY(!m_main->isEnabled());
        QVERIFY(!m_main->state().kindDirOk(DocKind::Ck));
        child<QLineEdit>(w, "mtel")->setText("031-580-2111");
        m_app->dialogs()->answers = {true};
        child<QPushButton>(w, "suiButton15")->click();
        // lee sees only his own row, so value(0) is his.
        QCOMPARE(Members(m(), "lee", 1).members().value(0).tel, QString("031-580-2111"));

        // The folder is created before closing, so closing makes the main window take it up.
        QVERIFY(QDir().mkpath(ckRoot));
        child<QPushButton>(w, "suiButton4")->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(w.isNull());
        QVERIFY(m_main->isEnabled());
        QVERIFY(m_main->state().kindDirOk(DocKind::Ck));
    }
};

NURI_DB_TEST_MAIN(TestMembers)
#include "tstdb_members.moc"
