// File-wait benchmark: how long the window goes without serving its events while it waits for a
// file server that stopped answering (its Samba server stopped, connections open), through the
// program's real windows on a share the desktop mounts: opening a stored page in 토지대장 조회
// and registering a batch of three scans in 토지대장 등록, each until the time limit gives up.
// A timer asks for the window every 10 ms; the figure is the longest gap between its turns.
//
//   bench_filewait [--runs 5] [--limit 1500] [--busy 4]
// Ends with one line per wait: RESULT <name> <longest pause in ms> <goal> met|missed load=<load>.
#include "app/mainu.h"
#include "land_registers/cardpages.h"
#include "land_registers/ui/card_insertu.h"
#include "land_registers/ui/card_viewu.h"
#include "platform/boundedio.h"
#include "shell/archiveoperation.h"
#include "shell/ui/codegrid.h"
#include "shell/ui/listchooser.h"

#include "archivefixture.h"
#include "benchkit.h"
#include "formdriving.h"
#include "shareoffice.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr double kPauseGoalMs = 100;

// The longest gap between two turns of a 10 ms timer while wait runs (on the window's thread).
double longestPause(const std::function<void()>& wait)
{
    double longest = 0;
    QElapsedTimer sinceTick;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { longest = std::max(longest, BenchKit::msSince(sinceTick)); sinceTick.restart(); });
    sinceTick.start();
    ticker.start(10);
    wait();
    ticker.stop();
    return std::max(longest, BenchKit::msSince(sinceTick));
}

// Runs wait with the server stopped; the work given up on ends once it answers again.
double pauseWhileStopped(ShareOffice& office, const std::function<void()>& wait)
{
    office.samba().pause();
    const double pause = longestPause(wait);
    office.samba().resume();
    BoundedIo::waitForStalled(60000);
    return pause;
}

} // namespace

int main(int argc, char** argv)
{
    BenchKit::offscreenUnlessSet();
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({{"runs", "waits of each kind", "n", "5"}, {"limit", "the time limit of a file wait", "ms", "1500"}});
    BenchKit::addBusyOption(parser);
    parser.process(app);
    const int runs = std::max(1, parser.value("runs").toInt());
    const int limitMs = std::max(100, parser.value("limit").toInt());

    ShareOffice office;
    const QString failure = office.start();
    if (!failure.isEmpty()) {
        std::printf("cannot run: %s\n", qPrintable(failure));
        BenchKit::result("window_pause_opening_page_ms", std::nullopt, kPauseGoalMs);
        BenchKit::result("window_pause_registering_ms", std::nullopt, kPauseGoalMs);
        return 1;
    }
    AppFixture& fixture = office.app();
    const QString stored = Scans::write(office.scans() + "stored.jpg", QSize(400, 300), qRgb(20, 200, 7), "JPG");
    CardPages::registerPage(fixture.module(), office.archive(), {"41001", office.landCard(), "12", "", "", 0}, stored);
    BoundedIo::setTimeLimit(limitMs);
    BenchKit::Busy busy(parser.value("busy").toInt());
    std::printf("File waits on a stopped file server, %s, time limit %d ms, %d runs each\n",
                qPrintable(BenchKit::modeOf(busy.cores())), limitMs, runs);

    std::vector<double> opening;
    {
        auto* w = qobject_cast<Tcard_view*>(office.main()->openChild("N2Click"));
        showActive(w);
        w->part<QLineEdit>("xjuso3")->setText("12");
        QTest::mouseClick(w->part<QPushButton>("suiButton18"), Qt::LeftButton);
        CodeGrid* grid = w->results();
        const QPoint at = grid->visualRect(grid->model()->index(0, 0)).center();
        for (int i = 0; i < runs; ++i)
            opening.push_back(pauseWhileStopped(office, [grid, at] {
                QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
            }));
        w->close();
    }

    std::vector<double> registering;
    for (int i = 0; i < runs; ++i) {
        // The window lists the scan folder when it opens: the scans of this run (and those an
        // earlier run put back) are there by then.
        for (int s = 1; s <= 3; ++s)
            Scans::write(office.scans() + QString("%1-%2.jpg").arg(i).arg(s), QSize(400, 300), qRgb(200, 10 * s, 7), "JPG");
        auto* w = qobject_cast<Tcard_insert*>(office.main()->openChild("N1Click"));
        showActive(w);
        pick(w->part<ListChooser>("juso4"), "토지카드");
        w->part<QLineEdit>("juso5")->setText("12");
        for (int s = 0; s < 3; ++s)
            QTest::mouseClick(w->part<QPushButton>("suiButton4"), Qt::LeftButton);
        fixture.dialogs()->answers << true;
        registering.push_back(pauseWhileStopped(office, [w] {
            QTest::mouseClick(w->part<QPushButton>("suiButton18"), Qt::LeftButton);
        }));
        w->close();
        ArchiveRecovery::run(fixture.module());   // what the next start does
    }
    const int gaveUp = fixture.dialogs()->texts("error").size();
    std::printf("  %d of %d waits given up on with the server's message\n", gaveUp, 2 * runs);
    std::printf("  opening a page:  longest pause %.1f ms (median of runs %.1f ms)\n", BenchKit::largest(opening),
                BenchKit::median(opening));
    std::printf("  registering:     longest pause %.1f ms (median of runs %.1f ms)\n", BenchKit::largest(registering),
                BenchKit::median(registering));
    BenchKit::printLoad("after");
    BenchKit::result("window_pause_opening_page_ms", BenchKit::largest(opening), kPauseGoalMs);
    BenchKit::result("window_pause_registering_ms", BenchKit::largest(registering), kPauseGoalMs);
    return 0;
}
