// The help pages as a user meets them: F12 in every window opens that window's own page, the
// start page links every page, every link leads to a page, and a program folder that an older
// program filled gets the new pages, except where the office edited a page.
#include "app/mainu.h"
#include "shell/dispatch.h"
#include "shell/help.h"
#include "lots/ui/regionpicker.h"

#include "appfixture.h"
#include "formdriving.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QGroupBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// The help topic of every window the main window opens; the lot search has none.
const QMap<QString, QString> kTopics = {
    {"Tconfig", "2_3"},      {"Tcard_insert", "3_5"}, {"Thz_insert", "3_5"},   {"Tcard_select", "3_6"},
    {"Tcard_sm", "3_6"},     {"Thz_select", "3_6"},   {"Tcard_view", "3_7"},   {"Thz_view", "3_8"},
    {"Tidn_select", "3_9"},  {"Tidn_insert", "3_10"}, {"Tidn_view", "3_11"},   {"Tck_insert", "3_14"},
    {"Tmz_insert", "3_14"},  {"Twd_insert", "3_14"},  {"Tpd_insert", "3_14"},  {"Tck_select", "3_15"},
    {"Tmz_select", "3_15"},  {"Tck_view", "3_16"},    {"Tmz_view", "3_16"},    {"Twd_view", "3_16"},
    {"Tpd_view", "3_16"},    {"Torgwd_view", "3_16"}, {"Twd_select", "3_16"},  {"Tpd_select", "3_16"},
    {"Tfcheck", "4_3"},      {"Tinslist", "4_3"},     {"Tzip_insert", "4_4"},  {"Tidn_kind", "4_4"},
    {"Thz_kind", "4_4"},     {"Tgubun", "4_5"},       {"Tck_gu", "4_6"},       {"Tfconv", "4_6"},
    {"Tzimok", "4_7"},       {"Tmember", "4_9"},      {"Ttotal_view", "3_12"},
};

QString text(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QStringList links(const QString& page)
{
    QStringList out;
    static const QRegularExpression href("href=\"([^\"#]*)");
    for (auto it = href.globalMatch(page); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

} // namespace

class TestHelpPages : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> m_app;
    QStringList m_opened;

    QString helpDir() const { return m_app->appDir() + "Help/"; }

    // F12 where the focus is, as the user presses it.
    static void pressF12(QWidget* window)
    {
        QApplication::setActiveWindow(window);
        QWidget* focus = window->focusWidget() ? window->focusWidget() : window;
        QTest::keyClick(focus, Qt::Key_F12);
    }

private slots:
    void init()
    {
        m_app = std::make_unique<AppFixture>();
        m_opened.clear();
        Help::setOpener([this](const QString& page) {
            m_opened << page;
            return true;
        });
    }

    void cleanup()
    {
        Help::setOpener(nullptr);
        m_app.reset();
    }

    // Each window's page carries a heading with the window's caption: the page is about it. A
    // window with a region picker says how its township box takes Enter; so does the start page,
    // which says that Enter moves to the next field. One row for each window, one for the main
    // window's own page.
    void f12OpensEachWindowsOwnPage_data()
    {
        QTest::addColumn<QString>("handler");
        for (const DispatchEntry& e : Dispatch::entries())
            QTest::newRow(qPrintable(e.window)) << e.handler;
        QTest::newRow("Tmain") << QString();
    }

    void f12OpensEachWindowsOwnPage()
    {
        QFETCH(QString, handler);
        auto main = m_app->startAs("admin", "s3cret!");
        main->state().KindDirOk.fill(true);
        main->show();
        m_app->dialogs()->answers.clear();
        const DispatchEntry* e = handler.isEmpty() ? nullptr : Dispatch::find(handler);
        QPointer<QWidget> w = e ? main->openChild(handler) : main.get();
        QVERIFY(w);
        m_opened.clear();
        pressF12(w);
        const QString topic = e ? kTopics.value(e->window) : QString("index");
        if (topic.isEmpty()) {
            QVERIFY(m_opened.isEmpty());
            return;
        }
        QCOMPARE(m_opened, QStringList{helpDir() + (e ? topic + "_h.htm" : topic + ".htm")});
        const QString page = text(m_opened[0]);
        if (e)
            QVERIFY(page.contains("<h1>" + e->caption + "</h1>") || page.contains("<h2>" + e->caption + "</h2>"));
        if (!e || !w->findChildren<RegionPicker*>().isEmpty()) {
            const QString flat = QString(page).replace('\n', ' ');
            QVERIFY2(flat.contains("구·읍·면 이름에서 Enter를 누르면 동·리가 비워지니")
                         && flat.contains("구·읍·면 칸에 5자리 지역 코드를 치고 Enter를 누르면 구·읍·면과 동·리가 함께 채워지고"),
                     qPrintable(m_opened[0]));
        }
    }

    // One row for each page: it is linked from the start page, leads back to it, and each of its
    // links leads to a page.
    void startPageLinksEveryPageAndEveryLinkLeadsToOne_data()
    {
        QTest::addColumn<QString>("page");
        const QStringList pages = QDir(":/help").entryList({"*.htm"}, QDir::Files);
        QVERIFY(pages.size() > 17);
        for (const QString& page : pages)
            QTest::newRow(qPrintable(page)) << page;
    }

    void startPageLinksEveryPageAndEveryLinkLeadsToOne()
    {
        QFETCH(QString, page);
        Help::installPages(m_app->appDir());
        if (page != "index.htm") {
            QVERIFY(links(text(helpDir() + "index.htm")).contains(page));
            QVERIFY(links(text(helpDir() + page)).contains("index.htm"));
        }
        for (const QString& target : links(text(helpDir() + page)))
            QVERIFY2(QFile::exists(helpDir() + target), qPrintable(target));
    }

    // A folder an older program filled (its pages read-only, as it copied them) gets the new
    // pages at the next F12; a page the office changed stays as the office left it.
    void olderPagesAreReplacedEditedOnesKept()
    {
        QDir().mkpath(helpDir());
        for (const char* name : {"2_3_h.htm", "index.htm"}) {
            QVERIFY(QFile::copy(QString(NURI_FIXTURES) + "/help-old/" + name, helpDir() + name));
            QFile::setPermissions(helpDir() + name, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        }
        const QString edited = "<html><body>우리 군 안내: 토지대장 조회는 민원실에서.</body></html>";
        QFile office(helpDir() + "3_7_h.htm");
        QVERIFY(office.open(QIODevice::WriteOnly));
        office.write(edited.toUtf8());
        office.close();

        auto main = m_app->startAs("admin", "s3cret!");
        main->show();
        pressF12(main.get());
        QCOMPARE(m_opened, QStringList{helpDir() + "index.htm"});
        for (const char* name : {"2_3_h.htm", "index.htm"}) {
            QCOMPARE(text(helpDir() + name), text(QString(":/help/") + name));
            QVERIFY(QFileInfo(helpDir() + name).isWritable());
        }
        QCOMPARE(text(helpDir() + "3_7_h.htm"), edited);
        QVERIFY(text(helpDir() + "index.htm").contains("3_7_h.htm"));
        main->close();
    }

    // A viewing window's page names the output buttons by the captions the window shows them
    // with ("프린터 변경" in 토지대장 조회, "설정" elsewhere).
    void pagesNameTheOutputButtonsAsShown_data()
    {
        QTest::addColumn<QString>("handler");
        QTest::newRow("토지대장 조회") << "N2Click";
        QTest::newRow("지번 통합 검색") << "N17Click";
    }
    void pagesNameTheOutputButtonsAsShown()
    {
        QFETCH(QString, handler);
        auto main = m_app->startAs("admin", "s3cret!");
        main->state().KindDirOk.fill(true);
        main->show();
        QPointer<QWidget> w = main->openChild(handler);
        QVERIFY(w);
        pressF12(w);
        QCOMPARE(m_opened.size(), 1);
        const QString page = text(m_opened[0]);
        QStringList missing;
        for (QGroupBox* box : w->findChildren<QGroupBox*>()) {
            if (box->title() != "화면")
                continue;
            for (QToolButton* b : box->findChildren<QToolButton*>())
                if (!page.contains(b->text()))
                    missing << b->text();
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ")));
        QVERIFY(!page.contains("[설정]") || handler != "N2Click");
        w->close();
        main->close();
    }

    // Every page as this program writes it is listed among the versions it may later replace,
    // so a page changed in a later program still replaces this one.
    void everyPageVersionIsListed_data()
    {
        startPageLinksEveryPageAndEveryLinkLeadsToOne_data();
    }

    void everyPageVersionIsListed()
    {
        QFETCH(QString, page);
        QFile f(":/help/" + page);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString hash = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
        QVERIFY(text(":/help-versions/shipped.sha256").contains(hash + " " + page));
    }
};

QTEST_MAIN(TestHelpPages)
#include "tstdb_helppages.moc"
