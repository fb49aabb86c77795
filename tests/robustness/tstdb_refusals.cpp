// Refusals that must leave the archive and the rows exactly as they were: bad pictures, names no
// desktop could open again, stale rows, a wrong password; and the copies and names that must
// never collide.
#include "drawings/drawingcorrection.h"
#include "drawings/drawingrecords.h"
#include "drawings/mapsheets.h"
#include "land_registers/cardpages.h"
#include "platform/dberror.h"
#include "resolutions_plans/volumes.h"
#include "shell/login.h"
#include "shell/p8_lib.h"
#include "shell/tmodule.h"

#include "archivefixture.h"
#include "badfiles.h"
#include "refusalof.h"
#include "testdb.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {

const QDateTime kNoon(QDate(2012, 3, 4), QTime(12, 5, 6));
const auto kClock = [] { return kNoon; };

} // namespace

class TestRefusals : public QObject {
    Q_OBJECT

    std::unique_ptr<ArchiveDbFixture> m_dir;

    Tmodule& m() { return m_dir->module(); }
    QString archive() const { return m_dir->archive(); }

    qint64 count(const QString& table)
    {
        DbQuery q(m(), "FuncQuery");
        q.setSql({"select count(*) as n from " + table});
        q.open();
        return q.integer("n");
    }

    CardPages::Fields lot(const QString& xcode, const QString& main)
    {
        return CardPages::Fields{xcode, 3, main, "0", QString(), 0};
    }

    DrawingRecords::Record drawing()
    {
        DrawingRecords::Record r;
        r.xdate = "1985";
        r.xkind = 2;
        r.xscale = 3;
        r.xno = 12;
        r.corners = {"1", "2", "3", "4", "5", "6", "7", "8"};
        return r;
    }

    QList<DrawingRecords::Lot> oneLot() { return {DrawingRecords::Lot{"41001", false, "12", "0", "08", 1200, 850}}; }

private slots:
    void init()
    {
        m_dir = std::make_unique<ArchiveDbFixture>();
        QDir().mkpath(m_dir->restore());
        P8_Lib::RestartRandom();
    }

    void cleanup() { m_dir.reset(); }

    // Each bad file, offered to each kind of registration, gets its message; no row is written
    // and no file moves (the good pages offered with it stay in the scan folder too).
    void badFilesWriteNothing_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < BadFiles::all().size(); ++i)
            QTest::newRow(BadFiles::all()[i].label) << i;
    }

    void badFilesWriteNothing()
    {
        QFETCH(int, index);
        const BadFiles::Case& c = BadFiles::all()[index];
        const QString bad = BadFiles::write(m_dir->filePath("scans/bad.jpg"), c.bytes());
        const QString good = m_dir->scan("good.jpg");
        const QByteArray badBytes = Scans::bytes(bad);
        const QString expected = QString::fromUtf8(c.message);

        const QList<QPair<QString, std::function<void()>>> registrations = {
            {"land register page", [&] { CardPages::registerPage(m(), archive(), lot("41001", "12"), bad, kClock); }},
            {"volume", [&] {
                 Volume v;
                 v.sdate = "2006";
                 v.kname = "A-1";
                 v.bname = "결의서";
                 Volumes::registerVolume(m(), VolumeKind::of(DocKind::Idn), archive(), v, {good, bad}, kClock);
             }},
            {"volume page insert", [&] {
                 Volumes::insertPageAt(m(), VolumeKind::of(DocKind::Idn), archive(), 1, 1, bad, 0, kClock);
             }},
            {"survey drawing", [&] {
                 DrawingRecords::Store(m(), DrawingKind::Ck, archive(), kClock).registerBundle(drawing(), oneLot(), good, {{1, bad}}, 1);
             }},
            {"index sheet", [&] { DrawingRecords::Store(m(), DrawingKind::Ck, archive(), kClock).registerIndexSheet(3, bad, 1); }},
            {"map sheet", [&] {
                 MapSheets::registerSheet(m(), MapSheets::Kind::Wd, archive(), MapSheets::Fields{"41001", "12", 3, ""}, bad, 7, kClock);
             }},
        };
        for (const auto& [what, work] : registrations) {
            const QString message = refusalOf(work);
            QVERIFY2(message.startsWith(expected), qPrintable(what + ": " + message));
        }
        for (const char* table : {"c_cardfile", "c_idnbook", "c_idnfile", "c_ckfile", "c_ckextfile", "c_ckidx", "c_wdfile"})
            QCOMPARE(count(table), 0);
        QCOMPARE(m_dir->filesUnder("archive"), QStringList());
        QCOMPARE(Scans::bytes(bad), badBytes);
        QVERIFY(QFile::exists(good));
    }

    // A survey drawing and an index sheet keep the picked name: one no desktop could open or
    // restore is refused before anything moves; an unusual but sound one goes in and comes back
    // out. The longest name kept is the one whose longest form stays within 255 bytes: taken
    // names get "YYMMDDHHMMSS_", index sheets their volume and "_", restored ones "re_", and a
    // copy across file systems is written under its private name first (36 bytes more).
    void keptNamesCanBeRestored_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("indexVolume");   // 0: the drawing itself
        QTest::addColumn<QString>("refusal");   // how the message starts; empty when kept
        const QString badCharacters = "파일 이름에 쓸 수 없는 글자가 있습니다";
        // 66 syllables of three bytes each, and ".jpg": 202 bytes.
        const QString long202 = QString("측량결과도").repeated(13) + "도" + ".jpg";
        QCOMPARE(QFile::encodeName(long202).size(), 202);
        QTest::newRow("backslash") << "2012\\도면.jpg" << 0 << badCharacters;
        QTest::newRow("leading dot") << ".도면.jpg" << 0 << badCharacters;
        QTest::newRow("tab") << "도면\t1.jpg" << 0 << badCharacters;
        QTest::newRow("new line") << "도면\n1.jpg" << 0 << badCharacters;
        QTest::newRow("spaces, marks and hangul") << "측량 결과 #1 (최종) 'b'.jpg" << 0 << QString();
        QTest::newRow("longest drawing name, 203 bytes") << "a" + long202 << 0 << QString();
        QTest::newRow("drawing name of 204 bytes") << "ab" + long202 << 0
                                                   << "파일 이름이 너무 깁니다 (204바이트): 보관하고 복구할 때 붙는 이름까지 "
                                                      "255바이트를 넘지 않도록 203바이트 이하로 줄인 뒤 다시 선택하십시오";
        QTest::newRow("drawing name of 255 bytes") << QString(53, 'x') + long202 << 0
                                                   << "파일 이름이 너무 깁니다 (255바이트)";
        QTest::newRow("longest index sheet name of volume 12") << "a" + long202.mid(1) << 12 << QString();
        QTest::newRow("index sheet name one byte longer") << "ab" + long202.mid(1) << 12
                                                          << "파일 이름이 너무 깁니다 (201바이트): 보관하고 복구할 때 붙는 "
                                                             "이름까지 255바이트를 넘지 않도록 200바이트 이하로";
    }

    void keptNamesCanBeRestored()
    {
        QFETCH(QString, name);
        QFETCH(int, indexVolume);
        QFETCH(QString, refusal);
        const QString source = m_dir->scan(name);
        QVERIFY(QFile::exists(source));
        DrawingRecords::Store store(m(), DrawingKind::Ck, archive(), kClock);
        DrawingRecords::Record stored;
        DrawingRecords::IndexSheet sheet;
        const QString message = refusalOf([&] {
            if (indexVolume > 0)
                sheet = store.registerIndexSheet(indexVolume, source, 1).value;
            else
                stored = store.registerBundle(drawing(), oneLot(), source, {}, 1).value;
        });
        if (!refusal.isEmpty()) {
            QVERIFY2(message.startsWith(refusal), qPrintable(message));
            QVERIFY(message.endsWith(name));
            QVERIFY(QFile::exists(source));
            QCOMPARE(count("c_ckfile"), 0);
            QCOMPARE(count("c_ckidx"), 0);
            QCOMPARE(m_dir->filesUnder("archive"), QStringList());
            return;
        }
        QCOMPARE(message, QString());
        DrawingCorrection::Corrector corrector(m(), DrawingKind::Ck, archive(), m_dir->restore(), kClock);
        if (indexVolume > 0) {
            QCOMPARE(sheet.name, QString::number(indexVolume) + "_" + name);
            QVERIFY(QFile::exists(store.indexSheetFile(sheet)));
            const QString restored = corrector.restoreIndexSheet(sheet).value;
            QVERIFY(QFile::exists(restored));
            QCOMPARE(QFileInfo(restored).fileName(), "re_" + sheet.name);
            QCOMPARE(count("c_ckidx"), 0);
            return;
        }
        QCOMPARE(stored.name, name);
        QVERIFY(QFile::exists(store.imageFile(stored)));
        const QStringList restored = corrector.restoreBundle(stored.xbun).value;
        QCOMPARE(restored.size(), 1);
        QVERIFY(QFile::exists(restored[0]));
        QCOMPARE(QFileInfo(restored[0]).fileName(), "re_" + name);
        QCOMPARE(count("c_ckfile"), 0);
    }

    // A page whose row another desktop deleted meanwhile: the correction and the restore fail,
    // and the image goes back to where its row said it was.
    void staleRowMovesImageBack()
    {
        const CardPages::Row row = CardPages::registerPage(m(), archive(), lot("41001", "12"), m_dir->scan("a.jpg"), kClock).value;
        const QString stored = archive() + "41001/3/" + row.name;
        const QByteArray bytes = Scans::bytes(stored);
        DbQuery del(m(), "ExeQuery");
        del.setSql({"delete from c_cardfile where xbun = :aa"});
        del.bind(":aa", row.xbun);
        QCOMPARE(del.execute(), 1);

        const QString corrected = refusalOf([&] {
            CardPages::modifyPage(m(), archive(), row, lot("41012", "7"), CardPages::Layout::ByRegion, kClock);
        });
        QCOMPARE(corrected, QString("수정할 서류가 더 이상 없습니다. 다시 검색하십시오."));
        const QString restored = refusalOf([&] { CardPages::restorePage(m(), archive(), m_dir->restore(), row, kClock); });
        QCOMPARE(restored, QString("복구할 서류가 더 이상 없습니다. 다시 검색하십시오."));
        QCOMPARE(m_dir->filesUnder("archive"), QStringList{"41001/3/" + row.name});
        QCOMPARE(Scans::bytes(stored), bytes);
        QCOMPARE(m_dir->filesUnder("restore"), QStringList());
    }

    // Two pages whose copies would share one name in the copy folder: the first copy stays, the
    // second is reported, never written over it.
    void batchCopyNeverReplacesSameName()
    {
        P8_Lib::RestartRandom();
        const CardPages::Row first = CardPages::registerPage(m(), archive(), lot("41001", "1"), m_dir->scan("a.jpg", QSize(8, 6), qRgb(1, 2, 3)), kClock).value;
        P8_Lib::RestartRandom();
        const CardPages::Row second = CardPages::registerPage(m(), archive(), lot("41012", "2"), m_dir->scan("b.jpg", QSize(8, 6), qRgb(250, 250, 9)), kClock).value;
        QCOMPARE(second.name, first.name);   // same clock, same draws, two region folders
        const QString target = m_dir->filePath("usb");
        QDir().mkpath(target);

        const CardPages::CopyReport r = CardPages::batchCopy(m(), archive(), target, nullptr);
        QCOMPARE(r.copied, 1);
        QCOMPARE(r.sharedNames.size(), 1);
        const QString copy = target + "/복사데이터/410/3/" + first.name;
        const QString winner = Scans::checksum(archive() + "41001/3/" + first.name) == Scans::checksum(copy)
            ? archive() + "41001/3/" + first.name : archive() + "41012/3/" + second.name;
        QCOMPARE(Scans::checksum(copy), Scans::checksum(winner));
        QCOMPARE(Scans::filesUnder(target), QStringList{"복사데이터/410/3/" + first.name});
    }

    // A row that still holds its password in clear text: a wrong password is refused and leaves
    // the stored value as it was; the right one is let in.
    void wrongPasswordKeepsClearValue()
    {
        DbQuery q(m(), "ExeQuery");
        q.setSql({"insert into c_member (xname, xid, xpass, xmark, xtel, xpower)",
                  " values (:aa, :bb, :cc, :dd, :ee, :ff)"});
        q.bind(":aa", QString("김주무관"));
        q.bind(":bb", QString("kim"));
        q.bind(":cc", QString("1234"));
        q.bind(":dd", QString());
        q.bind(":ee", QString());
        q.bind(":ff", 1);
        q.execute();
        auto storedPassword = [&] {
            DbQuery s(m(), "TempQuery");
            s.setSql({"select xpass from c_member", " where xid = :aa"});
            s.bind(":aa", QString("kim"));
            s.open();
            return s.text("xpass");
        };
        for (const QString& wrong : {QString("12345"), QString("123"), QString(), QString("1234 ")}) {
            QVERIFY(!checkLogin(m(), "kim", wrong).accepted);
            QCOMPARE(storedPassword(), QString("1234"));
        }
        QVERIFY(checkLogin(m(), "kim", "1234").accepted);
    }

    // The random part of a volume page's stored name is always two numbers of two digits each,
    // so every name has the same length and form.
    void volumePageNamesKeepTheirDigits()
    {
        const QRegularExpression form("^57_3_120304120506[1-9][0-9][1-9][0-9]\\.jpg$");
        for (int i = 0; i < 2000; ++i) {
            const QString name = Volumes::drawStoredName(57, 3, kNoon);
            QVERIFY2(form.match(name).hasMatch(), qPrintable(name));
        }
    }
};

NURI_DB_TEST_MAIN(TestRefusals)
#include "tstdb_refusals.moc"
