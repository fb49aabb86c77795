#include "drawings/opendrawing.h"
#include "drawings/vieweddrawing.h"
#include "drawings/ui/registration/attachmentlistpanel.h"
#include "drawings/ui/correction/correctionattachmentpanel.h"
#include "drawings/ui/correction/correctionlotpanel.h"
#include "drawings/ui/correction/correctionview.h"
#include "drawings/ui/correction/drawingattributepanel.h"
#include "drawings/ui/registration/drawingfrontpanel.h"
#include "drawings/ui/drawingtabs.h"
#include "drawings/ui/view/drawingviewsearch.h"
#include "drawings/ui/registration/registrationview.h"
#include "drawings/ui/sheetfields.h"
#include "lots/ui/regionpicker.h"
#include "shell/p8_lib.h"
#include "shell/setup.h"
#include "shell/ui/codegrid.h"
#include "viewer/ui/imageview.h"
#include "viewer/ui/imageviewerpane.h"
#include "viewer/viewerhost.h"

#include "archivefixture.h"
#include "drawingfixture.h"
#include "formdriving.h"
#include "scripteddialogs.h"
#include "testdb.h"
#include "windowviewer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>
#include <type_traits>

// The sheet search is handed its data module: there is no form that finds one for itself.
static_assert(!std::is_constructible_v<SheetSearchFields, QWidget*, std::function<void()>>);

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
            : drawing(m, kind, archive, restore), viewer(viewerOfWindow("T" + DrawingDescription::of(kind).shortName + "_select"))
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

    // The front of a registration window on its own: the panel beside the viewer, over the
    // drawing being registered, its choosers filled from the database as the window fills them.
    struct Front {
        RegistrationView view;
        QWidget host;
        DrawingFrontPanel* panel = nullptr;

        Front(Tmodule& module, DrawingKind kind, const QString& scans) : view{module, DrawingDescription::of(kind)}
        {
            view.viewer = new ImageViewerPane(viewerOfWindow("T" + view.kind.shortName + "_insert"), &host);
            view.sourceFolder = scans;
            panel = new DrawingFrontPanel(view, &host);
            auto* row = new QHBoxLayout(&host);
            row->addWidget(view.viewer, 1);
            row->addWidget(panel);
            host.resize(1280, 900);
            panel->fillChoosers();
            panel->startNewSeries();
        }

        template <class T>
        T* part(const char* name) { return child<T>(&host, name); }

        // A lot entered as a clerk enters it: "산" ticked or not and the category picked, the
        // region code typed with Enter, the numbers typed with Enter after each, and Enter
        // pressed on until "추가" takes it. Answers the fields Enter led to.
        QStringList typeLot(const QString& code, const QString& main, const QString& sub, const QString& category,
                            bool forest = false)
        {
            if (part<QCheckBox>("san")->isChecked() != forest)
                clickCheckBox(part<QCheckBox>("san"));
            pick(part<QComboBox>("zimok"), category);
            QComboBox* township = panel->region()->township();
            township->setFocus();
            township->lineEdit()->selectAll();
            typeText(township, code);
            QTest::keyClick(township, Qt::Key_Return);
            QStringList path;
            for (const QString& number : {main, sub}) {
                QWidget* box = QApplication::focusWidget();
                path << box->objectName();
                QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(box, Qt::Key_Delete);
                QTest::keyClicks(box, number);
                QTest::keyClick(box, Qt::Key_Return);
            }
            for (int step = 0; step < 3 && path.last() != "suiButton4"; ++step) {
                path << QApplication::focusWidget()->objectName();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            }
            return path;
        }

        // "마커" on the chosen lot, the marker dragged to an image point, "적용".
        void markAt(QPointF imagePoint)
        {
            QTest::mouseClick(part<QPushButton>("suiButton6"), Qt::LeftButton);
            ViewerLayer* layer = view.viewer->SelectedLayer;
            QVERIFY(layer && panel->markerPending());
            layer->setLocation(QRectF(imagePoint.x() - 32, imagePoint.y() - 32, 64, 64));
            view.viewer->view()->viewport()->repaint();
            QTest::mouseClick(part<QPushButton>("suiButton16"), Qt::LeftButton);
        }
    };

    static QStringList rowOf(const CodeGrid* grid, int row)
    {
        QStringList cells;
        for (int c = 0; c < grid->columnCount(); ++c)
            cells << grid->cell(row, c);
        return cells;
    }

    static QString checked(const DrawingDescription& kind, const DrawingEntry::Bundle& b)
    {
        const CheckResult r = DrawingEntry::registerCheck(kind, b, QDate::currentDate().year());
        return r ? r->message : QString("accepted");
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
        panel.fillChoosers(P8_Lib::Zimoks(module()));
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
        QSignalSpy searches(&opened->drawing, &OpenDrawing::changed);
        panel.fillKinds(DrawingSearch::kinds(module()));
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
        QCOMPARE(searches.size(), 1);
    }

    // The correction panels made over a drawing not yet open follow it as it opens and closes,
    // with nothing asked of them: its attributes, lots and attachments shown while it is open,
    // and emptied again when it closes.
    void correctionPanelsFollowTheDrawingAsItOpensAndCloses()
    {
        m_data = std::make_unique<DrawingFixture>(module(), DrawingKind::Ck, m_dir->archive(), m_dir->scans());
        OpenDrawing drawing(module(), DrawingKind::Ck, m_dir->archive(), m_dir->restore());
        ImageViewerPane viewer(viewerOfWindow("T" + drawing.kind().shortName + "_select"));
        CorrectionView view{drawing, &viewer, nullptr};
        DrawingAttributePanel attributes(view, nullptr);
        CorrectionLotPanel lots(view, nullptr);
        CorrectionAttachmentPanel attachments(view, nullptr);
        auto* year = attributes.findChild<QLineEdit*>("mdate");
        auto* sheet = attributes.findChild<QLineEdit*>("mdoho");

        drawing.open(drawing.store().record(m_data->a.xbun), 0);
        QCOMPARE(QStringList({year->text(), sheet->text()}), QStringList({"1985", "7"}));
        QCOMPARE(lots.grid()->dataRowCount(), 3);
        QCOMPARE(lots.grid()->selectedRow(), 0);
        QCOMPARE(attachments.grid()->dataRowCount(), 2);

        drawing.close();
        QCOMPARE(QStringList({year->text(), sheet->text()}),
                 QStringList({QString::number(QDate::currentDate().year()), "0"}));
        QVERIFY(!lots.grid()->hasData());
        QVERIFY(!attachments.grid()->hasData());
    }

    // The correction panels ask the open drawing for what they lack, never the window: the lot
    // the drawing was found by is chosen as its lots are read, a lot chosen while another image
    // is shown asks for the drawing again, and an attachment picked with no drawing open asks
    // for one to be found first.
    void correctionPanelsAskTheDrawingForWhatTheyLack()
    {
        m_data = std::make_unique<DrawingFixture>(module(), DrawingKind::Ck, m_dir->archive(), m_dir->scans());
        OpenDrawing drawing(module(), DrawingKind::Ck, m_dir->archive(), m_dir->restore());
        ImageViewerPane viewer(viewerOfWindow("T" + drawing.kind().shortName + "_select"));
        CorrectionView view{drawing, &viewer, nullptr};
        QWidget window;
        auto* lots = new CorrectionLotPanel(view, &window);
        auto* attachments = new CorrectionAttachmentPanel(view, &window);
        auto* column = new QHBoxLayout(&window);
        column->addWidget(lots);
        column->addWidget(attachments);
        QVERIFY(showActive(&window));
        QSignalSpy drawingAsked(&drawing, &OpenDrawing::drawingAsked);
        QSignalSpy showAgainAsked(&drawing, &OpenDrawing::showAgainAsked);

        QTest::mouseClick(attachments->findChild<QPushButton*>("suiButton11"), Qt::LeftButton);
        QCOMPARE(m_dialogs->texts("message"), QStringList{"수정할 측량결과도를 먼저 선택하십시오!"});
        QCOMPARE(drawingAsked.size(), 1);

        const QList<DrawingRecords::Lot> stored = drawing.store().lots(m_data->a.xbun);
        DrawingRecords::Lot searched = stored.last();
        searched.zimok.clear();   // found by its place and numbers, whatever its category
        drawing.open(drawing.store().record(m_data->a.xbun), 0, searched);
        QCOMPARE(lots->grid()->selectedRow(), int(stored.size()) - 1);

        // Whoever answers shows the drawing again, as the window's opening does.
        QObject::connect(&drawing, &OpenDrawing::showAgainAsked, [&] { drawing.otherImageShown = false; });
        drawing.otherImageShown = true;
        clickRow(lots->grid(), 0);
        QCOMPARE(showAgainAsked.size(), 1);
        QCOMPARE(lots->grid()->selectedRow(), 0);
        QCOMPARE(drawingAsked.size(), 1);
    }

    // The lot tab of a correction window gives the window its keys: the number keys, F8 adding
    // the lot, and F7 placing a marker where the kind has markers.
    void correctionLotPanelGivesItsKeys_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("markers");
        QTest::newRow("survey drawing") << int(DrawingKind::Ck) << true;
        QTest::newRow("area book") << int(DrawingKind::Mz) << false;
    }

    void correctionLotPanelGivesItsKeys()
    {
        QFETCH(int, kind);
        QFETCH(bool, markers);
        OpenDrawing drawing(module(), DrawingKind(kind), m_dir->archive(), m_dir->restore());
        ImageViewerPane viewer(viewerOfWindow("T" + drawing.kind().shortName + "_select"));
        CorrectionView view{drawing, &viewer, nullptr};
        CorrectionLotPanel panel(view, nullptr);
        QList<int> keys;
        for (const LotNumberKeys::FunctionKey& key : panel.functionKeys())
            keys << key.first;
        std::sort(keys.begin(), keys.end());
        QList<int> expected{Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F5, Qt::Key_F8, Qt::Key_F9};
        if (markers)
            expected << Qt::Key_F7;
        std::sort(expected.begin(), expected.end());
        QCOMPARE(keys, expected);
    }

    // The tabs behind the fixed ones come from the kind's parts, one factory each, in the kind's
    // order: the volume restore hidden from anyone but the administrator, and the run buttons out
    // of sight while a tab without them is chosen.
    void partTabsComeFromTheKindsParts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("correction");
        QTest::addColumn<QStringList>("registration");
        QTest::newRow("survey drawing") << int(DrawingKind::Ck) << QStringList{"뒤/첨부", "일괄", "색인표"}
                                        << QStringList{"뒷면, 첨부서류", "색인표"};
        QTest::newRow("area book") << int(DrawingKind::Mz) << QStringList() << QStringList();
    }

    void partTabsComeFromTheKindsParts()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, correction);
        QFETCH(QStringList, registration);
        const auto captions = [](const QList<DrawingTab>& tabs) {
            QStringList texts;
            for (const DrawingTab& tab : tabs)
                texts << tab.panel->caption();
            return texts;
        };
        OpenDrawing drawing(module(), DrawingKind(kind), m_dir->archive(), m_dir->restore());
        ImageViewerPane viewer(viewerOfWindow("T" + drawing.kind().shortName + "_select"));
        CorrectionView view{drawing, &viewer, nullptr};
        QWidget window;
        auto* tabs = new QTabWidget(&window);
        auto* run = new QWidget(&window);
        auto* column = new QVBoxLayout(&window);
        column->addWidget(tabs);
        column->addWidget(run);
        tabs->addTab(new QWidget(tabs), "조회/정보수정");
        const QList<DrawingTab> added = DrawingTabs::correctionTabs(view, tabs);
        QCOMPARE(captions(added), correction);
        DrawingTabs::place(tabs, added, run, false);
        QVERIFY(showActive(&window));
        QStringList shown;
        for (int i = 1; i < tabs->count(); ++i) {
            if (!tabs->isTabVisible(i))
                continue;
            tabs->setCurrentIndex(i);
            shown << tabs->tabText(i) + (run->isVisible() ? " +run" : "");
        }
        QCOMPARE(shown, kind == int(DrawingKind::Ck) ? QStringList({"뒤/첨부 +run", "색인표"}) : QStringList());

        RegistrationView registering(module(), DrawingDescription::of(DrawingKind(kind)));
        registering.viewer = &viewer;
        QCOMPARE(captions(DrawingTabs::registrationTabs(registering, m_dir->archive(), &window)), registration);
    }

    // The viewing window's tabs beside the lots come from the kind's parts and follow the viewed
    // drawing with nothing asked of them: filled as it opens, emptied as it closes, and a row
    // opened asks the drawing for its image in the drawing's place, at the zoom its kind takes.
    void viewTabsFollowTheViewedDrawing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("survey drawing") << int(DrawingKind::Ck) << QStringList{"뒤/첨부", "비고", "색인표"};
        QTest::newRow("area book") << int(DrawingKind::Mz) << QStringList();
    }

    void viewTabsFollowTheViewedDrawing()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, captions);
        m_data = std::make_unique<DrawingFixture>(module(), DrawingKind(kind), m_dir->archive(), m_dir->scans());
        ViewedDrawing drawing(module(), DrawingKind(kind), m_dir->archive());
        QWidget window;
        auto* tabs = new QTabWidget(&window);
        (new QVBoxLayout(&window))->addWidget(tabs);
        const QList<DrawingTab> parts = DrawingTabs::viewTabs(drawing, tabs);
        QStringList shown;
        for (const DrawingTab& part : parts) {
            tabs->addTab(part.page, part.panel->caption());
            shown << part.panel->caption();
        }
        QCOMPARE(shown, captions);
        if (parts.isEmpty())
            return;
        QVERIFY(showActive(&window));

        drawing.open(m_data->a.xbun);
        auto* attachments = window.findChild<CodeGrid*>("ygrid");
        auto* remark = window.findChild<QPlainTextEdit*>("remark");
        QCOMPARE(attachments->dataRowCount(), 2);
        QCOMPARE(attachments->parentWidget()->property("title").toString(), QString("등록된 첨부 서류 (2건)"));
        QCOMPARE(remark->toPlainText(), QString("권 번호 : 12\n\n") + m_data->a.remark);
        QCOMPARE(window.findChild<CodeGrid*>("igrid")->dataRowCount(), 1);

        QSignalSpy chosen(&drawing, &ViewedDrawing::otherChosen);
        for (int row : {0, 1}) {
            tabs->setCurrentWidget(parts[0].page);
            const QPoint at = attachments->visualRect(attachments->model()->index(row, 0)).center();
            QTest::mousePress(attachments->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(attachments->viewport(), Qt::LeftButton, {}, at);
            QCOMPARE(chosen.size(), row + 1);
            QVERIFY(drawing.other());
            QCOMPARE(QFileInfo(drawing.other()->file).exists(), true);
            QCOMPARE(drawing.other()->kindText, row == 0 ? QString("뒷면") : QString("첨부 서류"));
            QCOMPARE(drawing.other()->atChosenZoom, row == 0);
        }

        drawing.close();
        QVERIFY(!drawing.other());
        QVERIFY(!attachments->hasData());
        QVERIFY(remark->toPlainText().isEmpty());
        QVERIFY(!window.findChild<CodeGrid*>("igrid")->hasData());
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
        QObject::connect(&search, &DrawingViewSearch::searchAsked, [&] {
            if (!search.refused())
                queries << search.query();
        });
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
        // The picker and the viewer the panel asks, answering from a list and noting what is shown.
        struct Watched : RegistrationView {
            using RegistrationView::RegistrationView;
            QStringList picks;
            mutable QStringList shown;
            QString pickFile() override { return picks.takeFirst(); }
            bool show(const QString& f, ZoomAfter zoom, int) const override
            {
                shown << (zoom == ZoomAfter::HundredPercent ? "listed " : "picked ") + QFileInfo(f).fileName();
                return true;
            }
        } view(module(), DrawingDescription::of(DrawingKind::Ck));
        DrawingDraft& draft = view.draft;
        draft.pickDrawing(native(front));
        draft.addLot(DrawingDraft::ListedLot{});
        AttachmentListPanel panel(view, nullptr);
        view.picks = QStringList{back, back, front};
        QStringList& shown = view.shown;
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

    // The front and the attachment list made on their own over one draft, nothing between them:
    // an attachment is picked once a lot is listed, a lot chosen shows the drawing again and lets
    // go of the picked attachment, a listed attachment alone refuses another drawing, and "신규"
    // empties the list.
    void registrationPanelsWorkTogetherThroughTheDraft()
    {
        const QString scan = m_dir->scan("12_1985_7.jpg", QSize(400, 300), qRgb(220, 220, 200), "JPG");
        const QString back = m_dir->scan("back.bmp", QSize(40, 30), qRgb(2, 2, 2), "BMP");
        Front f(module(), DrawingKind::Ck, m_dir->scans());
        auto* attachments = new AttachmentListPanel(f.view, &f.host);
        f.host.layout()->addWidget(attachments);
        QVERIFY(showActive(&f.host));
        const auto click = [&](const char* name) { QTest::mouseClick(f.part<QPushButton>(name), Qt::LeftButton); };
        auto* picked = f.part<QLineEdit>("imgname2");

        m_dialogs->pickedPaths << scan;
        click("suiButton7");
        f.typeLot("41001", "7", "", "대");
        m_dialogs->pickedPaths << back;
        click("suiButton11");
        QCOMPARE(picked->text(), QString("back.bmp"));
        QCOMPARE(f.view.viewer->page().size(), QSize(40, 30));
        clickRow(f.panel->lotList(), 0);
        QCOMPARE(f.view.viewer->page().size(), QSize(400, 300));
        QVERIFY(picked->text().isEmpty());

        m_dialogs->pickedPaths << back;
        click("suiButton11");
        click("suiButton15");
        QCOMPARE(attachments->grid()->dataRowCount(), 1);
        m_dialogs->answers = {true};
        click("suiButton5");
        QVERIFY(!f.panel->lotList()->hasData());
        m_dialogs->pickedPaths << scan;
        click("suiButton7");
        QCOMPARE(m_dialogs->texts("message"),
                 QStringList{"이미 등록 중입니다! 신규 버튼을 누르고 이미지를 선택하십시오."});
        QCOMPARE(m_dialogs->pickedPaths.size(), 1);   // no picker shown

        f.panel->startNewSeries();
        QVERIFY(!attachments->grid()->hasData());
    }

    // The front of the drawing registration window, driven on its own over the drawing being
    // registered: the picked scan's name gives year and volume, lots are typed in and listed
    // once, a lot taken off again is asked about, every lot must be marked on the drawing before
    // the bundle passes, and what the front hands over is what is stored. While lots are listed
    // no other scan is picked; "신규" empties it all.
    void frontPanelListsAndMarksTheLotsOfThePickedDrawing()
    {
        const QString archive = m_dir->archive();
        QDir().mkpath(archive);
        ArchiveRoot::adopt(archive);
        const QString scan = m_dir->scan("12_1985_7.jpg", QSize(400, 300), qRgb(220, 220, 200), "JPG");
        Front f(module(), DrawingKind::Ck, m_dir->scans());
        QVERIFY(showActive(&f.host));
        f.panel->startEntry();
        QCOMPARE(QApplication::focusWidget(), f.part<QPushButton>("suiButton7"));

        auto* xsel = f.part<QTabWidget>("xsel");
        QTest::mouseClick(xsel->tabBar(), Qt::LeftButton, {}, xsel->tabBar()->tabRect(xsel->count() - 1).center());
        QCOMPARE(xsel->tabText(xsel->currentIndex()), QString("환경설정"));
        clickCheckBox(f.part<QCheckBox>("dminsck"));
        m_dialogs->pickedPaths << scan;
        QTest::mouseClick(f.part<QPushButton>("suiButton7"), Qt::LeftButton);
        QCOMPARE(xsel->currentIndex(), 0);
        QCOMPARE(f.part<QLineEdit>("imgname")->text(), QString("12_1985_7.jpg"));
        QCOMPARE(f.view.draft.pickedDrawing(), QDir::toNativeSeparators(QFileInfo(scan).absoluteFilePath()));
        QCOMPARE(f.view.viewer->page().size(), QSize(400, 300));
        QCOMPARE(f.part<QLineEdit>("mdate")->text(), QString("1985"));
        QCOMPARE(f.part<QLineEdit>("mxno")->text(), QString("12"));
        QCOMPARE(QApplication::focusWidget(), f.part<QLineEdit>("mdate"));

        QCOMPARE(f.typeLot("41001", "105", "3", "임", true), (QStringList{"xjuso3", "xjuso4", "suiButton4"}));
        f.typeLot("41001", "7", "", "대");
        f.typeLot("41001", "7", "", "대");   // the same lot again
        QCOMPARE(m_dialogs->texts("message"), QStringList{"이미 추가된 지번입니다! 확인하십시오."});
        CodeGrid* grid = f.panel->lotList();
        QCOMPARE(grid->dataRowCount(), 2);
        QCOMPARE(rowOf(grid, 0), (QStringList{"가온읍", "중앙리", "임야", "105", "3", "임", "", "", "41001"}));
        QCOMPARE(checked(f.view.kind, f.panel->bundle()), QString("마킹되지 않은 지번이 존재합니다! 확인하십시오."));

        clickRow(grid, 0);
        f.markAt(QPointF(120, 80));
        QCOMPARE(rowOf(grid, 0).mid(6, 2), (QStringList{"120", "80"}));
        QCOMPARE(grid->selectedRow(), 1);   // on to the next lot
        QVERIFY(!f.panel->markerPending());
        QVERIFY(f.part<QLineEdit>("vx")->text().isEmpty());
        f.markAt(QPointF(300, 200));

        f.typeLot("41001", "20", "", "대");
        f.markAt(QPointF(50, 50));
        clickRow(grid, 2);
        m_dialogs->answers = {true};
        QTest::mouseClick(f.part<QPushButton>("suiButton5"), Qt::LeftButton);
        QCOMPARE(m_dialogs->texts("question"), QStringList{"지번을 취소하겠습니까?"});
        QCOMPARE(grid->dataRowCount(), 2);

        const DrawingEntry::Bundle b = f.panel->bundle();
        QCOMPARE(checked(f.view.kind, b), QString("accepted"));
        DrawingRecords::Store store(module(), DrawingKind::Ck, archive);
        const qint64 xbun = store.registerBundle(f.panel->record(b), f.panel->lots(), f.view.draft.pickedDrawing(), {}, 1).value.xbun;
        const DrawingRecords::Record stored = store.record(xbun);
        QCOMPARE(QStringList({stored.xdate, QString::number(stored.xno), stored.name}),
                 QStringList({"1985", "12", "12_1985_7.jpg"}));
        QStringList lots;
        for (const DrawingRecords::Lot& l : store.lots(xbun))
            lots << QStringList{l.xcode, QString::number(l.san), l.juso1, l.juso2, l.zimok, QString::number(l.xv),
                                QString::number(l.yv)}.join('|');
        QCOMPARE(lots, (QStringList{"41001|0|7||08|300|200", "41001|1|105|3|05|120|80"}));

        m_dialogs->pickedPaths << m_dir->scan("other.jpg", QSize(40, 30), qRgb(1, 1, 1), "JPG");
        QTest::mouseClick(f.part<QPushButton>("suiButton7"), Qt::LeftButton);
        QCOMPARE(m_dialogs->texts("message").last(), QString("이미 등록 중입니다! 신규 버튼을 누르고 이미지를 선택하십시오."));
        QCOMPARE(m_dialogs->pickedPaths.size(), 1);   // no picker shown

        f.panel->startNewSeries();
        QVERIFY(!grid->hasData() && f.view.draft.pickedDrawing().isEmpty() && f.view.viewer->isEmpty());
        QCOMPARE(QStringList({f.part<QLineEdit>("imgname")->text(), f.part<QLineEdit>("mdate")->text(),
                              f.part<QLineEdit>("mxno")->text()}),
                 QStringList({"", "0", "0"}));
    }

    // The marker part of the front is there exactly where the kind has a marker panel: its
    // buttons, boxes and key legend, the two marker columns, F7 and F8, Enter from the
    // sub-number straight to "추가" (elsewhere through the category), and a bundle of unmarked
    // lots refused. A book starts at this year and keeps the year typed over "신규"; a drawing
    // starts its series again at "0".
    void frontPanelHasTheMarkerPartWhereTheKindHasIt_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("markers");
        QTest::addColumn<QStringList>("enterPath");
        QTest::addColumn<QString>("startYear");
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("yearAfterNew");
        const QString year = QString::number(QDate::currentDate().year());
        QTest::newRow("survey drawing") << int(DrawingKind::Ck) << true << QStringList{"xjuso3", "xjuso4", "suiButton4"}
                                        << "0" << "마킹되지 않은 지번이 존재합니다! 확인하십시오." << "0";
        QTest::newRow("area book") << int(DrawingKind::Mz) << false
                                   << QStringList{"xjuso3", "xjuso4", "zimok", "suiButton4"} << year << "accepted" << "1999";
    }

    void frontPanelHasTheMarkerPartWhereTheKindHasIt()
    {
        QFETCH(int, kind);
        QFETCH(bool, markers);
        QFETCH(QStringList, enterPath);
        QFETCH(QString, startYear);
        QFETCH(QString, check);
        QFETCH(QString, yearAfterNew);
        Front f(module(), DrawingKind(kind), m_dir->scans());
        QVERIFY(showActive(&f.host));
        for (const char* name : {"suiButton6", "suiButton16", "vx", "vy", "suiMemo1"})
            QVERIFY2(bool(f.host.findChild<QWidget*>(name)) == markers, name);
        QCOMPARE(f.panel->lotList()->columnCount(), markers ? 9 : 7);
        QList<int> keys;
        for (const DrawingFrontPanel::FunctionKey& key : f.panel->functionKeys())
            keys << key.first;
        std::sort(keys.begin(), keys.end());
        QList<int> expected{Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F5, Qt::Key_F6, Qt::Key_F9};
        if (markers)
            expected << Qt::Key_F7 << Qt::Key_F8;
        std::sort(expected.begin(), expected.end());
        QCOMPARE(keys, expected);
        QCOMPARE(f.part<QLineEdit>("mdate")->text(), startYear);

        m_dialogs->pickedPaths << m_dir->scan("page.jpg", QSize(60, 40), qRgb(9, 9, 9), "JPG");
        QTest::mouseClick(f.part<QPushButton>("suiButton7"), Qt::LeftButton);
        QLineEdit* year = f.part<QLineEdit>("mdate");
        QTest::keyClick(year, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(year, "1999");
        QCOMPARE(f.typeLot("41002", "5", "", "대"), enterPath);
        QCOMPARE(f.panel->lotList()->dataRowCount(), 1);
        QCOMPARE(checked(f.view.kind, f.panel->bundle()), check);

        f.panel->startNewSeries();
        QCOMPARE(f.part<QLineEdit>("mdate")->text(), yearAfterNew);
        QCOMPARE(f.part<QLineEdit>("mdoho")->text(), QString("0"));
    }

    // The sheet search of the map sheet windows, made outside any window with the data module it
    // is handed: a typed region code names the region and leads on to the sheet range, and
    // "검색" asks for the search with the range ticked.
    void sheetSearchWorksWithTheModuleItIsHanded()
    {
        QWidget host;
        int searches = 0;
        auto* search = new SheetSearchFields(module(), &host, [&] { ++searches; });
        (new QVBoxLayout(&host))->addWidget(search->panel());
        search->region()->fillTownships();
        QVERIFY(showActive(&host));

        QComboBox* township = search->region()->township();
        township->setFocus();
        township->lineEdit()->selectAll();
        typeText(township, "41001");
        QTest::keyClick(township, Qt::Key_Return);
        QCOMPARE(search->region()->villageText(), QString("중앙리"));
        QCOMPARE(search->region()->regionCode(), QString("41001"));
        QCOMPARE(QApplication::focusWidget(), search->from());
        QTest::keyClicks(search->from(), "5");
        clickCheckBox(host.findChild<QCheckBox*>("dohock"));
        QLineEdit* to = host.findChild<QLineEdit*>("f_doho2");
        QTest::keyClick(to, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(to, "9");
        QTest::mouseClick(search->searchButton(), Qt::LeftButton);
        QCOMPARE(searches, 1);
        const MapSheets::SheetRange range = search->range();
        QVERIFY(range.ticked);
        QCOMPARE(QList<int>({range.from, range.to}), QList<int>({5, 9}));
    }
};

NURI_DB_TEST_MAIN(TestDrawingPanels)
#include "tstdb_drawingpanels.moc"
