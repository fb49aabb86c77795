// The keyboard walk through every window of the window table, opened from the main window on a
// laptop's screen: Tab, pressed on whatever has the focus as a person presses it, leaves every
// control and comes round to the close button "닫기" (where the window has one) and back to
// where it started. A window where Tab stays put, or goes round without the close button, is
// named with its control.
#include "app/mainu.h"
#include "shell/dispatch.h"
#include "shell/settings.h"
#include "shell/setup.h"

#include "appfixture.h"
#include "archivefixture.h"
#include "formdriving.h"
#include "offscreenscreens.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QtTest>

#include <algorithm>

namespace {

QString describe(const QWidget* w)
{
    if (!w)
        return "(none)";
    QString text = w->accessibleName();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        text = button->text();
    return QString("%1 %2 \"%3\"").arg(w->metaObject()->className(), w->objectName(), text);
}

bool isCloseButton(const QWidget* w)
{
    const auto* button = qobject_cast<const QAbstractButton*>(w);
    return button && button->text() == "닫기";
}

// Some windows are closed by their frame only.
bool hasCloseButton(const QWidget* window)
{
    const QList<QAbstractButton*> buttons = window->findChildren<QAbstractButton*>();
    return std::any_of(buttons.begin(), buttons.end(),
                       [](const QAbstractButton* b) { return isCloseButton(b) && b->isVisible(); });
}

// Presses Tab until the focus has come back to where it started; returns what went wrong, or
// nothing when the round passed the window's close button.
QString walkOneRound(QWidget* window, int bound)
{
    if (!QApplication::focusWidget() || QApplication::focusWidget()->window() != window)
        QTest::keyClick(window, Qt::Key_Tab);
    QWidget* start = QApplication::focusWidget();
    if (!start || start->window() != window)
        return "no control takes the focus";
    bool closeSeen = isCloseButton(start) || !hasCloseButton(window);
    QStringList path;
    QWidget* at = start;
    for (int press = 0; press < bound; ++press) {
        path << describe(at);
        QTest::keyClick(at, Qt::Key_Tab);
        QWidget* next = QApplication::focusWidget();
        if (next == at)
            return "Tab stays in " + describe(at);
        if (!next || next->window() != window)
            return "Tab leaves the window from " + describe(at) + " to " + describe(next);
        if (next == start)
            return closeSeen ? QString() : "the round misses 닫기, it ends: " + path.mid(path.size() - 4).join(" > ");
        closeSeen = closeSeen || isCloseButton(next);
        at = next;
    }
    return QString("no round within %1 presses, the last: ").arg(bound) + path.mid(path.size() - 4).join(" > ");
}

} // namespace

class TestTabWalk : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> m_app;
    std::unique_ptr<Tmain> m_main;

private slots:
    void init()
    {
        m_app = std::make_unique<AppFixture>();
        Setup::addDemoReferenceData(m_app->module());
        const QString archive = m_app->appDir() + "archive/";
        fileKinds(m_app->iniPath(),
                  {DocKind::Card, DocKind::Idn, DocKind::Hz, DocKind::Ck, DocKind::Mz, DocKind::Wd, DocKind::Pd,
                   DocKind::Orgwd},
                  {archive, m_app->appDir() + "restore/", m_app->appDir() + "scans/"});
    }

    void cleanup()
    {
        m_main.reset();
        m_app.reset();
    }

    void tabComesRoundToClose_data()
    {
        QTest::addColumn<QString>("handler");
        for (const DispatchEntry& e : Dispatch::entries())
            QTest::newRow(qPrintable(e.window + " " + e.caption)) << e.handler;
    }

    void tabComesRoundToClose()
    {
        QFETCH(QString, handler);
        m_main = m_app->startAs("admin", "s3cret!");
        m_main->show();
        QWidget* window = m_main->openChild(handler);
        QVERIFY(window);
        QVERIFY(showActive(window));
        const QString fault = walkOneRound(window, 300);
        QVERIFY2(fault.isEmpty(), qPrintable(QString(QTest::currentDataTag()) + ": " + fault));
        QCOMPARE(m_app->dialogs()->texts("error"), QStringList());
        window->close();
    }

    // Enter on the focused "닫기", reached by Tab as above, presses it as Space does: the window
    // closes in every window that has the button.
    void enterPressesTheFocusedClose_data() { tabComesRoundToClose_data(); }
    void enterPressesTheFocusedClose()
    {
        QFETCH(QString, handler);
        m_main = m_app->startAs("admin", "s3cret!");
        m_main->show();
        QPointer<QWidget> window = m_main->openChild(handler);
        QVERIFY(window);
        QVERIFY(showActive(window));
        if (!hasCloseButton(window))
            QSKIP("closed by its frame only");
        for (int press = 0; press < 300 && !isCloseButton(QApplication::focusWidget()); ++press)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.data(), Qt::Key_Tab);
        QVERIFY(isCloseButton(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(window.isNull(), qPrintable(QString(QTest::currentDataTag()) + " stays open"));
        QVERIFY(m_main->isEnabled());
    }
};

// The walk runs on a laptop's screen, so that every window lays its controls out as there.
NURI_DB_TEST_MAIN_ON_SCREENS(TestTabWalk, QList<QSize>{QSize(1280, 720)})
#include "tstdb_tabwalk.moc"
