#pragma once
#include "drawings/drawingcorrection.h"
#include "drawings/drawingkind.h"
#include "shell/ui/panel.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QLineEdit;
class QTabWidget;
class QWidget;
struct CorrectionView;
struct RegistrationView;
class ViewedDrawing;

// A tab a part of the drawing kind adds to a window behind the tabs every kind has. Each part
// with a tab has one factory; a window makes the tabs of its kind's parts in the kind's order and
// never asks which part it made.
// The page is a panel: its caption is the tab's label and its clear() is what a new search empties.
struct DrawingTab {
    QWidget* page = nullptr;
    Panel* panel = nullptr;            // the page itself
    bool withRun = true;               // the window's run buttons stay in sight under it
    bool administratorOnly = false;    // shown to the managing administrator only

    template <class P>
    static DrawingTab of(P* page, bool withRun = true, bool administratorOnly = false)
    {
        return DrawingTab{page, page, withRun, administratorOnly};
    }
};

// A page of the correction window's search: what it searches by, the field the focus goes to
// when it is chosen and, where it searches by a typed text, that text.
struct SearchPage {
    QWidget* page = nullptr;
    QString caption;
    DrawingCorrection::SearchTab tab = DrawingCorrection::SearchTab::Lot;
    QWidget* focus = nullptr;
    QLineEdit* typed = nullptr;
    QString text() const;
};

namespace DrawingTabs {

// The search pages the kind's parts add behind the lot and survey-kind pages every kind has.
QList<SearchPage> correctionSearchPages(const DrawingDescription& kind, QWidget* parent);

// The correction window's tabs of the kind's parts, over its open drawing.
QList<DrawingTab> correctionTabs(CorrectionView& view, QWidget* parent);
// The registration window's tabs of the kind's parts, over its draft; archiveRoot receives what
// a tab registers on its own.
QList<DrawingTab> registrationTabs(RegistrationView& view, const QString& archiveRoot, QWidget* parent);

// The viewing window's tabs of the kind's parts beside its lots, following the viewed drawing.
QList<DrawingTab> viewTabs(ViewedDrawing& drawing, QWidget* parent);

// The tabs added; a tab for the administrator only is hidden from anyone else, and runPanel is
// hidden while a tab without the run buttons is chosen.
void place(QTabWidget* tabs, const QList<DrawingTab>& added, QWidget* runPanel, bool administrator);

// The page chosen in the tabs it is placed in, if it is placed in any.
void bringForward(QWidget* page);

} // namespace DrawingTabs
