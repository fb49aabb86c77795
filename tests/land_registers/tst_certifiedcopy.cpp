/*
 * Tests the certified-copy helpers. They cover the footer CertifiedCopyFooter writes into a
 * PrintLayout, checked on the layout and in text read back from a printed PDF, and CardView's
 * pairing of a card's front and back among listed rows. They also cover CardView's gathering of
 * rows into a bundle and two image helpers, monochrome conversion and halving. Inputs are built in
 * memory, and only the footer test writes files, one PDF per data row into m_dir.
 */
#include "land_registers/cardview.h"
#include "shell/certifiedfooter.h"
#include "shell/printlayout.h"

#include "pdfprints.h"

#include <QTemporaryDir>
#include <QtTest>

using CardView::Listed;

class TestCertifiedCopy : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Only classification, side, key and name vary; the key is what lets otherSide tell two cards
    // of one classification apart.
    static Listed row(const QString& gubun3, const QString& side, qint64 key, const QString& name = QString())
    {
        return Listed{"토지", "카드", gubun3, side, name, key};
    }

private slots:
    // What each footer setting prints, read back from the page.
    void footer_data()
    {
        QTest::addColumn<bool>("labelCk");
        QTest::addColumn<bool>("frame");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("absent");
        QTest::addColumn<bool>("wholeBand");
        const QStringList staff{"담당자", "연락처", "홍길동", "031-123-4567"};
        const QStringList certificate{"토지대장에 의하여 작성한 등본입니다.", "2024년 3월 5일", "한울도 나래군수"};
        // The image fills the whole band only in the plain copy, where no certificate or staff
        // text is printed.
        QTest::newRow("footer and staff") << true << true << certificate + staff << QStringList() << false;
        QTest::newRow("footer without staff") << true << false << certificate << staff << false;
        QTest::newRow("plain copy") << false << true << QStringList() << certificate + staff << true;
    }

    void footer()
    {
        QFETCH(bool, labelCk);
        QFETCH(bool, frame);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, absent);
        QFETCH(bool, wholeBand);
        PrintLayout layout(PrintLayout::Kind::Tprint_lh);
        // Counts calls of the staff callback, so the test can prove who is in charge is asked for
        // only when it will be printed.
        int asked = 0;
        CertifiedCopyFooter(layout, "토지", FooterSettings{labelCk, "한울도 나래군수", frame},
                            [&] {
                                ++asked;
                                return StaffContact{"홍길동", "031-123-4567"};
                            },
                            QDate(2024, 3, 5));
        // Asked exactly once when both the label and the frame are on, and never otherwise.
        QCOMPARE(asked, labelCk && frame ? 1 : 0);
        QCOMPARE(layout.findPart("QRShape1")->enabled, labelCk && frame);
        QCOMPARE(layout.imageBox() == QRect(QPoint(0, 0), layout.bandSize()), wholeBand);

        QImage page(300, 400, QImage::Format_RGB32);
        page.fill(Qt::gray);
        layout.setPicture(page);
        // Naming the file after the data tag keeps each row's PDF apart in the shared folder.
        const QString pdf = m_dir.filePath(QString(QTest::currentDataTag()) + ".pdf");
        printToPdf(layout, pdf);
        // Each shown string must appear and each absent one must not, so a row checks both halves
        // of its setting.
        const QString text = PdfCheck::text(pdf);
        for (const QString& s : shown)
            QVERIFY2(text.contains(s), qPrintable(s + " missing in: " + text));
        for (const QString& s : absent)
            QVERIFY2(!text.contains(s), qPrintable(s + " printed in: " + text));
    }

    // The sentence always starts from the layout's own text, never from an earlier prefix.
    void sentenceNamesTheRegister()
    {
        PrintLayout layout(PrintLayout::Kind::Tprint_lw);
        CertifiedCopyFooter(layout, "임야", FooterSettings{true, "", false}, nullptr, QDate(2024, 1, 1));
        // The second call overwrites the first: Label1 ends with the 토지 sentence, not one built on
        // the earlier 임야 text.
        CertifiedCopyFooter(layout, "토지", FooterSettings{true, "", false}, nullptr, QDate(2024, 1, 1));
        QCOMPARE(layout.findPart("Label1")->text, QString("토지대장에 의하여 작성한 등본입니다."));
        QCOMPARE(layout.findPart("DTLabel")->text, QString("2024년 1월 1일"));
    }

    void otherSide_data()
    {
        QTest::addColumn<QList<Listed>>("rows");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("other");
        const QList<Listed> two{row("토지카드", "앞면", 1), row("토지카드", "뒷면", 2), row("임야카드", "앞면", 3),
                                row("임야카드", "뒷면", 4)};
        QTest::newRow("front takes its back") << two << 0 << 1;
        QTest::newRow("back takes its front") << two << 1 << 0;
        // Index 3 is the 임야카드 back, and its front stands at index 2.
        QTest::newRow("second card") << two << 3 << 2;
        // Listed by classification and side, two cards of one classification stand F F B B; the
        // row keys keep each card's sides together.
        const QList<Listed> same{row("토지카드", "앞면", 1), row("토지카드", "앞면", 3), row("토지카드", "뒷면", 2),
                                 row("토지카드", "뒷면", 4)};
        // The front with key 1 pairs with the back with key 2 at index 2, and the front with key 3
        // with the back with key 4 at index 3.
        QTest::newRow("first front of two") << same << 0 << 2;
        QTest::newRow("second front of two") << same << 1 << 3;
        QTest::newRow("second back of two") << same << 3 << 1;
        // A neighbour of another classification is another card.
        const QList<Listed> lone{row("토지카드", "앞면", 1), row("임야카드", "뒷면", 2)};
        QTest::newRow("front beside another's back") << lone << 0 << -1;
        QTest::newRow("back beside another's front") << lone << 1 << -1;
        const QList<Listed> fronts{row("토지카드", "앞면", 1), row("임야카드", "앞면", 2)};
        QTest::newRow("front beside a front") << fronts << 0 << -1;
        // A lone back has no front before it and gets -1.
        QTest::newRow("back first") << QList<Listed>{row("토지카드", "뒷면", 1)} << 0 << -1;
        const QList<Listed> buildings{row("집합건물", "앞면", 1, "가동"), row("집합건물", "뒷면", 2, "나동")};
        // Same classification but different names, 가동 and 나동, so the two sides are not one card.
        QTest::newRow("another building") << buildings << 0 << -1;
    }

    void otherSide()
    {
        QFETCH(QList<Listed>, rows);
        QFETCH(int, selected);
        QFETCH(int, other);
        QCOMPARE(CardView::otherSide(rows, selected), other);
    }

    void bundleTakesTheRosterInListOrder()
    {
        const QList<Listed> rows{row("토지카드", "앞면", 1), row("공유지연명부", "앞면", 5, "갑"),
                                 row("공유지연명부", "앞면", 2, "을"), row("임야카드", "앞면", 3),
                                 row("공유지연명부", "뒷면", 4, "갑")};
        // Every 공유지연명부 row is taken, front and back, in list order rather than key order (keys 5,
        // 2, 4 give indices 1, 2, 4).
        QCOMPARE(CardView::bundle(rows, 2), QList<int>({1, 2, 4}));
    }

    void monochromeTakesTheNearerColour()
    {
        QImage page(3, 1, QImage::Format_RGB32);
        page.setPixel(0, 0, qRgb(127, 127, 127));
        page.setPixel(1, 0, qRgb(128, 128, 128));
        // Grey 127 turns black and 128 white; the red pixel also turns black despite its bright
        // red channel.
        page.setPixel(2, 0, qRgb(250, 10, 10));
        const QImage mono = CardView::monochrome(page);
        QCOMPARE(mono.format(), QImage::Format_Mono);
        QCOMPARE(mono.size(), page.size());
        QCOMPARE(QColor(mono.pixel(0, 0)), QColor(Qt::black));
        QCOMPARE(QColor(mono.pixel(1, 0)), QColor(Qt::white));
        QCOMPARE(QColor(mono.pixel(2, 0)), QColor(Qt::black));
    }

    // 5001 columns: both halves are 2500 wide; the right one is columns 2500..5000 scaled.
    void halvesOfAnOddWidth()
    {
        QImage page(5001, 4, QImage::Format_RGB32);
        page.fill(Qt::white);
        // Only the last column, 5000, is dark, so a dark pixel in the right half shows that column
        // was not dropped when the right half was scaled.
        for (int y = 0; y < 4; ++y)
            page.setPixel(5000, y, qRgb(0, 0, 0));
        const QImage left = CardView::leftHalf(page);
        const QImage right = CardView::rightHalf(page);
        QCOMPARE(left.size(), QSize(2500, 4));
        QCOMPARE(right.size(), QSize(2500, 4));
        QVERIFY(qGray(right.pixel(2499, 0)) < 200);
    }
};

QTEST_MAIN(TestCertifiedCopy)
#include "tst_certifiedcopy.moc"
