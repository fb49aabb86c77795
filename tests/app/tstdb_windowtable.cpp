// The one table of windows against what the program really makes: each window opened from the
// main window carries the viewer pane its row names, and the README's window index leads from
// each title to the class, its file and its help topic.
#include "app/mainu.h"
#include "app/windowtable.h"
#include "viewer/ui/imageviewerpane.h"

#include "appfixture.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QtTest>

namespace {

QString sourceRoot()
{
    return QDir::cleanPath(QStringLiteral(NURI_FIXTURES) + "/../..") + "/";
}

} // namespace

class TestWindowTable : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> m_app;

private slots:
    void init() { m_app = std::make_unique<AppFixture>(); }
    void cleanup() { m_app.reset(); }

    void everyWindowCarriesTheViewerItsRowNames()
    {
        auto main = m_app->startAs("admin", "s3cret!");
        main->state().KindDirOk.fill(true);
        main->show();
        for (const WindowRow& row : WindowTable::rows()) {
            QPointer<QWidget> w = main->openChild(row.entry.handler);
            QVERIFY2(w, qPrintable(row.entry.window));
            const QList<ImageViewerPane*> panes = w->findChildren<ImageViewerPane*>();
            if (!row.viewer) {
                QVERIFY2(panes.isEmpty(), qPrintable(row.entry.window));
            } else {
                QCOMPARE(panes.size(), 1);
                // What the window fills in at run time (the program folder, the zoom, the stamp)
                // is no part of the row.
                ViewerHostConfig shown = panes[0]->config();
                shown.appDir = row.viewer->appDir;
                shown.viewerScale = row.viewer->viewerScale;
                shown.markerFile = row.viewer->markerFile;
                QVERIFY2(shown == *row.viewer, qPrintable(row.entry.window));
            }
            w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        main->close();
    }

    void readmeIndexLeadsFromTitleToCode()
    {
        QFile readme(sourceRoot() + "README.md");
        QVERIFY(readme.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(readme.readAll()).split('\n');
        for (const WindowRow& row : WindowTable::rows()) {
            const DispatchEntry& e = row.entry;
            QString found;
            for (const QString& line : lines)
                if (line.startsWith("| " + e.caption + " | `" + e.window + "` |"))
                    found = line;
            QVERIFY2(!found.isEmpty(), qPrintable(e.window));
            const QStringList cells = found.split('|');
            QCOMPARE(cells.value(4).trimmed(), e.helpTopic);
            const QString file = cells.value(3).trimmed().remove('`');
            QVERIFY2(QFile::exists(sourceRoot() + file), qPrintable(file));
        }
    }
};

QTEST_MAIN(TestWindowTable)
#include "tstdb_windowtable.moc"
