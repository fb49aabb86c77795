#include "drawings/opendrawing.h"
#include "drawings/ui/attachmentlistpanel.h"
#include "drawings/ui/correctionlotpanel.h"
#include "drawings/ui/correctionview.h"
#include "drawings/ui/drawingattributepanel.h"
#include "drawings/ui/drawingviewsearch.h"
#include "lots/ui/regionpicker.h"
#include "shell/p8_lib.h"
#include "shell/setup.h"
#include "shell/ui/codegrid.h"
#include "viewer/ui/imageviewerpane.h"
#include "viewer/viewerhost.h"

#include "archivefixture.h"
#include "drawingfixture.h"
#include "formdriving.h"
#include "scripteddialogs.h"
#include "testdb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

// The panels of the drawing windows made on their own (the correction panels around an open
// drawing), as a window makes them, and driven as a clerk drives them.
class TestDrawingPanels : public QObject {
    Q_OBJECT

    std::unique_ptr<ArchiveDbFixture> m_dir;
    std::unique_ptr<DrawingFixture> m_data;
    ScriptedDialogs* m_dialogs = nullptr;

    Tmodule& module() { return m_dir->module(); }

    // The drawing opened and shown, as the window's result row opens it.
    struct Opened {
        OpenDrawing drawing;
        ImageViewerPane viewer;
        CorrectionView view{drawing, &viewer, nullptr};

        Opened(Tmodule& m, DrawingKind kind, const QString& archive, const QString& restore, qint64 xbun)
            : drawing(m, kind, archive, restore), viewer(viewerHostConfig(DrawingDescription::of(kind).selectHost))
        {
            const DrawingRecords::Record stored = drawing.store().record(xbun);
            viewer.LoadFile(drawing.store().imageFile(stored));
            drawing.open(stored, 0);
        }
    };

    std::unique_ptr<Opened> open(DrawingKind kind, qint64 xbun)
    {
        auto opened = std::make_unique<Opened>(module(), kind, m_dir->archive(), m_dir->restore(), xbun);
        [&] { QTRY_VERIFY(!opened->viewer.isEmpty()); }();
        return opened;
    }

    static void clickRow(CodeGrid* grid, int row)
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, 3)).center());
    }

    static void retype(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    QStringList storedMains(qint64 xbun)
    {
        QStringList mains;
        for (const DrawingRecords::Lot& l : DrawingRecords::Store(module(), DrawingKind::Mz, m_dir->archive()).lots(xbun))
            mains << l.juso1 + (l.juso2.isEmpty() ? QString() : "-" + l.juso2);
        return mains;
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<ArchiveDbFixture>();
        Setup::addDemoReferenceData(module());
        m_dialogs = ScriptedDialogs::install();
    }

    void cleanup()
    {
        m_data.reset();
        m_dir.reset();
    }

    // The lot tab of a book: the open book's lots listed, a clicked lot taken into the entry, a
    // new lot added, the added one corrected and deleted again, the list and its count read anew
    // after each change.
    void lotPanelCorrectsTheOpenBooksLots()
    {
        m_data = std::make_unique<DrawingFixture>(module(), DrawingKind::Mz, m_dir->archive(), m_dir->scans());
        auto opened = open(DrawingKind::Mz, m_data->a.xbun);
        CorrectionLotPanel panel(opened->view, nullptr);
        panel.fillChoosers(P8_Lib::ZimokNames(module()), P8_Lib::ZimokCodes(module()));
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        panel.reload();
        CodeGrid* grid = panel.grid();
        QCOMPARE(grid->dataRowCount(), 3);
        QCOMPARE(grid->parentWidget()->property("title").toString(), QString("등록된 지번 (3건)"));

        clickRow(grid, 2);
        QCOMPARE(panel.region()->villageText(), QString("중앙리"));
        QCOMPARE(panel.mainNumber()->text(), QString("11"));

        retype(panel.mainNumber(), "30");
        m_dialogs->answers = {true};
        QTest::mouseClick(panel.findChild<QPushButton*>("suiButton4"), Qt::LeftButton);
        QCOMPARE(m_dialogs->texts("message"), QStringList{"추가되었습니다."});
        QCOMPARE(storedMains(m_data->a.xbun), (QStringList{"10", "10-10", "11", "30"}));
        QCOMPARE(grid->parentWidget()->property("title").toString(), QString("등록된 지번 (4건)"));

        clickRow(grid, 3);
        retype(panel.mainNumber(), "31");
        m_dialogs->answers = {true};
        QTest::mouseClick(panel.findChild<QPushButton*>("suiButton5"), Qt::LeftButton);
        QCOMPARE(m_dialogs->texts("message").last(), QString("수정되었습니다."));
        QCOMPARE(storedMains(m_data->a.xbun), (QStringList{"10", "10-10", "11", "31"}));

        clickRow(grid, 3);
        m_dialogs->answers = {true};
        QTest::mouseClick(panel.findChild<QPushButton*>("suiButton10"), Qt::LeftButton);
        QCOMPARE(m_dialogs->texts("message").last(), QString("삭제 되었습니다."));
        QCOMPARE(storedMains(m_data->a.xbun), (QStringList{"10", "10-10", "11"}));
        QCOMPARE(grid->dataRowCount(), 3);
    }

    // The attributes of the open drawing: its kind chosen by code, and "수정" stores the code of
    // the item picked, even where two kinds are shown by the same name.
    void attributePanelStoresThePickedKindsCode()
    {
        m_data = std::make_unique<DrawingFixture>(module(), DrawingKind::Ck, m_dir->archive(), m_dir->scans());
        DbQuery q(module(), "ExeQuery");
        q.setSql({"insert into c_ckkind (xname)", " values (:aa)"});
        q.bind(":aa", QString("분할측량"));
        const qint64 twin = q.insertReturningKey("xcode");
        auto opened = open(DrawingKind::Ck, m_data->b.xbun);
        DrawingAttributePanel panel(opened->view, nullptr);
        int searches = 0;
        panel.modified = [&] { ++searches; };
        panel.fillKinds(DrawingSearch::kinds(module()));
        panel.showOpenDrawing();
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        auto* kinds = panel.findChild<QComboBox*>("mxkind");
        QCOMPARE(kinds->currentText(), QString("분할측량"));
        QCOMPARE(kinds->currentData().toInt(), 2);

        kinds->setFocus();
        QTest::keyClick(kinds, Qt::Key_End);
        QCOMPARE(kinds->currentText(), QString("분할측량"));
        m_dialogs->answers = {true};
        QTest::mouseClick(panel.findChild<QPushButton*>("suiButton15"), Qt::LeftButton);
        QCOMPARE(m_dialogs->texts("message"), QStringList{"수정이 완료되었습니다."});
        QCOMPARE(opened->drawing.store().record(m_data->b.xbun).xkind, int(twin));
        QCOMPARE(searches, 1);
    }

    // The search box of the viewing windows: what is typed and picked becomes the query, the kind
    // by the code its item carries and a sub-number "0" as none; a lot without its main number is
    // refused with the box's message and searches nothing.
    void viewSearchTurnsTheFieldsIntoTheQuery()
    {
        QWidget window;
        DrawingViewSearch search(DrawingDescription::of(DrawingKind::Ck), module(), &window);
        (new QVBoxLayout(&window))->addWidget(search.widget());
        QList<DrawingSearch::Query> queries;
        search.search = [&] {
            if (!search.refused())
                queries << search.query();
        };
        search.fillChoosers();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QComboBox* township = search.region()->township();
        township->setFocus();
        township->lineEdit()->selectAll();
        typeText(township, "41001");
        QTest::keyClick(township, Qt::Key_Return);
        QTest::keyClicks(search.mainNumber(), "10");
        QTest::keyClicks(search.subNumber(), "0");
        QTest::mouseClick(window.findChild<QCheckBox*>("dhck"), Qt::LeftButton);
        auto* kinds = window.findChild<QComboBox*>("xkind");
        kinds->setFocus();
        QTest::keyClick(kinds, Qt::Key_End);
        QTest::mouseClick(search.searchButton(), Qt::LeftButton);
        QCOMPARE(queries.size(), 1);
        const DrawingSearch::Query q = queries[0];
        QCOMPARE(QStringList({q.regionCode, q.main, q.sub}), QStringList({"41001", "10", ""}));
        QVERIFY(q.kindFilter && !q.yearFilter);
        QCOMPARE(q.kind, 3);
        QCOMPARE(search.subNumber()->text(), QString());

        search.mainNumber()->clear();
        QTest::mouseClick(search.searchButton(), Qt::LeftButton);
        QCOMPARE(queries.size(), 1);
        QCOMPARE(m_dialogs->texts("message").size(), 1);
    }

    // The attachment list of the registration window: a picked file is listed with the kind
    // chosen (its row, chosen as it is listed, shows it at 100%), and the same file again or the
    // drawing itself is refused.
    void attachmentListTakesEachPickedFileOnce()
    {
        const QString front = m_dir->scan("front.bmp", QSize(40, 30), qRgb(1, 1, 1), "BMP");
        const QString back = m_dir->scan("x/back.bmp", QSize(40, 30), qRgb(2, 2, 2), "BMP");
        const auto native = [](const QString& f) { return QDir::toNativeSeparators(QFileInfo(f).absoluteFilePath()); };
        AttachmentListPanel panel(nullptr);
        QStringList picks{back, back, front};
        QStringList shown;
        panel.pickFile = [&] { return picks.takeFirst(); };
        panel.showFile = [&](const QString& f, bool listed) {
            shown << (listed ? "listed " : "picked ") + QFileInfo(f).fileName();
            return true;
        };
        panel.lotsListed = [] { return true; };
        panel.pickedDrawing = [&] { return native(front); };
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        const auto click = [&](const char* name) { QTest::mouseClick(panel.findChild<QPushButton*>(name), Qt::LeftButton); };

        click("suiButton11");
        QCOMPARE(panel.findChild<QLineEdit*>("imgname2")->text(), QString("back.bmp"));
        auto* kinds = panel.findChild<QComboBox*>("kindbox");
        kinds->setFocus();
        QTest::keyClick(kinds, Qt::Key_End);
        click("suiButton15");
        QCOMPARE(panel.grid()->dataRowCount(), 1);
        QCOMPARE(panel.grid()->cell(0, 0), QString("첨부 서류"));
        QCOMPARE(panel.rows()[0].file(), native(back));
        QVERIFY(panel.findChild<QLineEdit*>("imgname2")->text().isEmpty());

        for (int again = 0; again < 2; ++again) {   // the same file, then the drawing itself
            click("suiButton11");
            click("suiButton15");
        }
        QCOMPARE(m_dialogs->texts("message"), QStringList(2, "이미 추가한 도면입니다! 확인하십시오."));
        QCOMPARE(panel.grid()->dataRowCount(), 1);

        QCOMPARE(shown, (QStringList{"picked back.bmp", "listed back.bmp", "picked back.bmp", "picked front.bmp"}));
    }
};

NURI_DB_TEST_MAIN(TestDrawingPanels)
#include "tstdb_drawingpanels.moc"
