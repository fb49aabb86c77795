#pragma once
// What a clerk can see and reach of a window on a small screen, for the screen-fit tests with
// and without a window manager.
#include "app/mainu.h"
#include "resolutions_plans/ui/view/idn_viewu.h"
#include "shell/settings.h"
#include "shell/tmodule.h"
#include "shell/ui/codegrid.h"
#include "shell/ui/ownctrls.h"

#include "appfixture.h"
#include "archivefixture.h"
#include "testrows.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QtTest>

namespace ScreenChecks {

inline bool isControl(const QWidget* w)
{
    if (qobject_cast<const QScrollBar*>(w) || qobject_cast<const QHeaderView*>(w))
        return false;
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
           qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const TGradRoundBtn*>(w);
}

// A control's own parts (a combo's edit, a grid's cell widgets) count with the control.
inline bool isOutermostControl(const QWidget* w, const QWidget* window)
{
    if (!isControl(w))
        return false;
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (isControl(p))
            return false;
    return true;
}

inline QRect rectIn(const QWidget* w, const QWidget* window)
{
    return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

// The part of a rectangle of the widget (in its own coordinates) the window shows as it stands.
inline QRect shownOf(const QWidget* w, QRect part, const QWidget* window)
{
    QRect shown(w->mapTo(window, part.topLeft()), part.size());
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        shown &= rectIn(p, window);
        if (p == window)
            break;
    }
    return shown;
}

// The part of the control the window shows; with scrollTo, once every scrolled panel around it
// has scrolled to it.
inline QRect shownPart(QWidget* control, QWidget* window, bool scrollTo)
{
    if (scrollTo)
        for (QWidget* p = control->parentWidget(); p && p != window; p = p->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(p))
                area->ensureWidgetVisible(control, 0, 0);
    return shownOf(control, control->rect(), window);
}

inline QString nameOf(const QWidget* control)
{
    QString text;
    if (const auto* b = qobject_cast<const QAbstractButton*>(control))
        text = b->text();
    else if (const auto* g = qobject_cast<const TGraphicControl*>(control))
        text = g->caption();
    return QString("%1 %2 \"%3\"").arg(control->metaObject()->className(), control->objectName(), text);
}

inline QString describe(QRect r)
{
    return QString("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// What a clerk could not use in the window: its frame beyond the screen's area, controls cut
// off, beyond the screen or squeezed to nothing (with scrollTo: even once scrolled to), sliders too short to drag.
inline QStringList faultsOf(QWidget* window, QRect area, bool scrollTo = true)
{
    QStringList faults;
    if (!area.contains(window->frameGeometry()))
        faults << QString("frame %1 beyond the screen's area %2").arg(describe(window->frameGeometry()), describe(area));
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || !isOutermostControl(w, window))
            continue;
        const QRect shown = shownPart(w, window, scrollTo);
        if (shown.isEmpty())
            faults << QString("%1 squeezed to nothing").arg(nameOf(w));
        else if (shown != rectIn(w, window))
            faults << QString("%1 at %2 shows only %3").arg(nameOf(w), describe(rectIn(w, window)), describe(shown));
        else if (const QRect onScreen = shown.translated(window->mapToGlobal(QPoint(0, 0))); !area.contains(onScreen))
            faults << QString("%1 at %2 beyond the screen's area").arg(nameOf(w), describe(onScreen));
        if (const auto* slider = qobject_cast<const QSlider*>(w)) {
            const int length = slider->orientation() == Qt::Horizontal ? slider->width() : slider->height();
            if (length < 80)
                faults << QString("%1 only %2 px long").arg(nameOf(w)).arg(length);
        }
    }
    return faults;
}

// The first rows of a list the window does not show whole as it stands.
inline QStringList rowsOutOfSight(const CodeGrid* grid, QWidget* window, int rows)
{
    QStringList faults;
    int column = 0;
    while (grid->isColumnHidden(column))
        ++column;
    for (int r = 0; r < rows; ++r) {
        const QRect cell = grid->visualRect(grid->model()->index(r, column));
        const QRect shown = shownOf(grid->viewport(), cell, window);
        if (r >= grid->dataRowCount() || shown != QRect(grid->viewport()->mapTo(window, cell.topLeft()), cell.size()))
            faults << QString("%1 row %2 at %3 shows only %4")
                          .arg(grid->objectName())
                          .arg(r + 1)
                          .arg(describe(QRect(grid->viewport()->mapTo(window, cell.topLeft()), cell.size())),
                               describe(shown));
    }
    return faults;
}

// A volume of this year with pages 1..pages, each scan told apart by its width (700 + page), in
// the kind's tables and under the archive root; the attribute search by year finds it alone.
inline void addVolume(Tmodule& m, DocKind kind, const QString& archive, int pages)
{
    const bool plan = kind == DocKind::Hz;
    const QString year = QDate::currentDate().toString("yyyy");
    if (plan)
        runSql(m, "insert into c_hzbook (xcode, sdate, edate, zname, xarea, jbct, jact, obct, oact, regcode) "
                  "values (1, :aa, '', '동부지구', 0, 0, 0, 0, 0, '')", {year});
    else
        runSql(m, "insert into c_idnbook (xcode, sdate, kname, bname, regcode) values (1, :aa, 'A-1', '결의서', '')",
               {year});
    for (int p = 1; p <= pages; ++p) {
        const QString name = QString("p%1.jpg").arg(p);
        Scans::write(archive + year + "/1/" + name, QSize(700 + p, 500));
        runSql(m, QString("insert into %1 (xcode, fcode, xkind, path, name) values (1, :aa, 0, :bb, :cc)")
                      .arg(plan ? "c_hzfile" : "c_idnfile"),
               {p, year + "\\1\\", name});
    }
}

// Every document kind filed under the fixture's folders, so that each window of the table opens.
inline void fileEveryKind(const AppFixture& app)
{
    const QString root = app.appDir();
    fileKinds(app.iniPath(),
              {DocKind::Card, DocKind::Idn, DocKind::Hz, DocKind::Ck, DocKind::Mz, DocKind::Wd, DocKind::Pd,
               DocKind::Orgwd},
              {root + "archive/", root + "restore/", root + "scans/"});
}

// The two volume views, by their menu handler and kind.
inline void volumeViewRows()
{
    QTest::addColumn<QString>("handler");
    QTest::addColumn<int>("kind");
    QTest::newRow("이동결의서 조회") << "N44Click" << int(DocKind::Idn);
    QTest::newRow("환지계획서 조회") << "N35Click" << int(DocKind::Hz);
}

// Finds the volume addVolume made by its year, which opens it and its first page, and answers what
// a clerk could not use as the window stands: a control out of sight or one of the first five
// rows of "검색된 서류".
inline QStringList faultsWithVolumeOpen(VolumeViewForm* window, QRect area)
{
    QTabBar* tabs = window->searchTabs()->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(VolumeViewForm::VolumeTab).center());
    QTest::mouseClick(window->part<QPushButton>("suiButton18"), Qt::LeftButton);
    if (window->pages()->dataRowCount() != 7)
        return {QString("the volume opened with %1 pages").arg(window->pages()->dataRowCount())};
    return faultsOf(window, area, false) + rowsOutOfSight(window->pages(), window, 5);
}

// The window the main window has open, if any.
inline QWidget* openChildWindow(const Tmain* main)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != main && w->isVisible() && w->isWindow() && w->inherits("ChildWindow"))
            return w;
    return nullptr;
}

// Opens a window from the main window's menu as a clerk does: a click on the menu's title, a
// click on its entry; answers the window opened.
inline QWidget* openFromMenu(Tmain* main, const QString& handler)
{
    QAction* entry = main->entry(QString(handler).remove("Click"));
    if (!entry)
        return nullptr;
    QMenuBar* bar = main->menuBar();
    QMenu* menu = nullptr;
    for (QObject* o : entry->associatedObjects())
        if (auto* m = qobject_cast<QMenu*>(o); m && bar->actions().contains(m->menuAction()))
            menu = m;
    if (!menu)
        return nullptr;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }))
        return nullptr;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    QWidget* opened = nullptr;
    if (!QTest::qWaitFor([&] { return (opened = openChildWindow(main)) != nullptr; }))
        return nullptr;
    return opened;
}

} // namespace ScreenChecks
