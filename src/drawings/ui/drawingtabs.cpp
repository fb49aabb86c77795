/*
 * Builds the tabs and search pages that a drawing kind's parts add to the correction, registration
 * and viewing windows. Each window type has its own static map from part to factory. tabsOf walks
 * the kind's panels in order and calls the factory of each part found in that map, silently
 * skipping the rest, so the map decides which parts ever get a tab in that window. place then adds
 * the made tabs to a QTabWidget, hides administrator-only tabs from other users, and ties the run
 * panel's visibility to the current tab. bringForward selects a page in whichever enclosing tab
 * widget holds it.
 */
#include "drawings/ui/drawingtabs.h"

#include "drawings/opendrawing.h"
#include "drawings/vieweddrawing.h"
#include "drawings/ui/registration/attachmentlistpanel.h"
#include "drawings/ui/correction/correctionattachmentpanel.h"
#include "drawings/ui/correction/correctionview.h"
#include "drawings/ui/registration/indexsheetentrypanel.h"
#include "drawings/ui/correction/indexsheetpanel.h"
#include "drawings/ui/registration/registrationview.h"
#include "drawings/ui/view/viewedpartpanels.h"
#include "drawings/ui/correction/volumerestorepanel.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QSet>
#include <QTabWidget>

#include <map>

QString SearchPage::text() const
{
    // Pages without a typed field answer an empty text, so callers need not test typed first.
    return typed ? typed->text() : QString();
}

namespace {

using CorrectionFactory = std::function<DrawingTab(CorrectionView&, QWidget*)>;
using RegistrationFactory = std::function<DrawingTab(RegistrationView&, const QString&, QWidget*)>;

const std::map<DrawingPanel, CorrectionFactory>& correctionFactories()
{
    // A function-local static, built on the first call and shared by every later call. Only these
    // three parts get a tab in the correction window; any other part the kind lists adds nothing
    // there.
    static const std::map<DrawingPanel, CorrectionFactory> factories{
        {DrawingPanel::Attachments,
         [](CorrectionView& view, QWidget* parent) {
             return DrawingTab::of(new CorrectionAttachmentPanel(view, parent));
         }},
        {DrawingPanel::VolumeNumber,
         [](CorrectionView& view, QWidget* parent) {
             // This panel takes only the open drawing, not the whole view. Its tab hides the run
             // panel (withRun false) and is shown only to the administrator (administratorOnly
             // true).
             return DrawingTab::of(new VolumeRestorePanel(view.drawing, parent), false, true);
         }},
        {DrawingPanel::IndexSheets,
         [](CorrectionView& view, QWidget* parent) {
             return DrawingTab::of(new IndexSheetPanel(view, parent), false);
         }},
    };
    return factories;
}

const std::map<DrawingPanel, RegistrationFactory>& registrationFactories()
{
    // There is no VolumeNumber entry here, so that part adds no registration tab even when the
    // kind lists it. archiveRoot reaches only the index-sheet page; the attachments factory
    // ignores it.
    static const std::map<DrawingPanel, RegistrationFactory> factories{
        {DrawingPanel::Attachments,
         [](RegistrationView& view, const QString&, QWidget* parent) {
             return DrawingTab::of(new AttachmentListPanel(view, parent));
         }},
        {DrawingPanel::IndexSheets,
         [](RegistrationView& view, const QString& archiveRoot, QWidget* parent) {
             return DrawingTab::of(new IndexSheetEntryPanel(view, archiveRoot, parent), false);
         }},
    };
    return factories;
}

using SearchFactory = std::function<SearchPage(QWidget*)>;

const std::map<DrawingPanel, SearchFactory>& searchFactories()
{
    // FileNameSearch is the only part that adds a search page. Its single line edit serves as both
    // the focus target and the typed field, so SearchPage::text answers what was typed in it.
    static const std::map<DrawingPanel, SearchFactory> factories{
        {DrawingPanel::FileNameSearch,
         [](QWidget* parent) {
             auto* page = new QWidget(parent);
             auto* name = new QLineEdit(page);
             name->setObjectName("finddate");
             (new QFormLayout(page))->addRow("파일명 :", name);
             return SearchPage{page, "파일명", DrawingCorrection::SearchTab::FileName, name, name};
         }},
    };
    return factories;
}

using ViewFactory = std::function<DrawingTab(ViewedDrawing&, QWidget*)>;

template <class P>
ViewFactory viewPanel()
{
    // Wraps any panel type constructible from (ViewedDrawing&, QWidget*) as a factory. Every view
    // tab keeps the defaults of DrawingTab::of: run buttons shown and visible to everyone.
    return [](ViewedDrawing& drawing, QWidget* parent) { return DrawingTab::of(new P(drawing, parent)); };
}

const std::map<DrawingPanel, ViewFactory>& viewFactories()
{
    static const std::map<DrawingPanel, ViewFactory> factories{
        {DrawingPanel::Attachments, viewPanel<ViewedAttachmentPanel>()},
        {DrawingPanel::VolumeNumber, viewPanel<ViewedRemarkPanel>()},
        {DrawingPanel::IndexSheets, viewPanel<ViewedIndexPanel>()},
    };
    return factories;
}

// The tabs of the parts that have a factory, in the kind's order.
template <class Factories, class Make>
auto tabsOf(const DrawingDescription& kind, const Factories& factories, Make make)
{
    // The element type is whatever make returns, so one walk yields either DrawingTab or
    // SearchPage lists. factories.begin() appears only inside decltype and is never evaluated, so
    // an empty map is still fine.
    QList<decltype(make(factories.begin()->second))> tabs;
    // The order follows kind.panels, not the map's key order. A part listed twice in the kind
    // would get two tabs.
    for (DrawingPanel part : kind.panels)
        if (const auto factory = factories.find(part); factory != factories.end())
            tabs << make(factory->second);
    return tabs;
}

} // namespace

namespace DrawingTabs {

QList<DrawingTab> correctionTabs(CorrectionView& view, QWidget* parent)
{
    // Correction tabs follow the open drawing's kind, whereas registration takes view.kind
    // directly.
    return tabsOf(view.drawing.kind(), correctionFactories(),
                  [&](const CorrectionFactory& make) { return make(view, parent); });
}

QList<DrawingTab> registrationTabs(RegistrationView& view, const QString& archiveRoot, QWidget* parent)
{
    return tabsOf(view.kind, registrationFactories(),
                  [&](const RegistrationFactory& make) { return make(view, archiveRoot, parent); });
}

QList<DrawingTab> viewTabs(ViewedDrawing& drawing, QWidget* parent)
{
    return tabsOf(drawing.kind(), viewFactories(), [&](const ViewFactory& make) { return make(drawing, parent); });
}

QList<SearchPage> correctionSearchPages(const DrawingDescription& kind, QWidget* parent)
{
    return tabsOf(kind, searchFactories(), [&](const SearchFactory& make) { return make(parent); });
}

void place(QTabWidget* tabs, const QList<DrawingTab>& added, QWidget* runPanel, bool administrator)
{
    // Collects the pages under which runPanel must hide. It is captured by value, so the lambda
    // still holds it after this call returns.
    QSet<QWidget*> withoutRun;
    for (const DrawingTab& tab : added) {
        // The label comes from the panel, which DrawingTab::of sets to the page itself.
        const int index = tabs->addTab(tab.page, tab.panel->caption());
        // The tab is hidden rather than left out, so tab indexes are the same for every user.
        tabs->setTabVisible(index, administrator || !tab.administratorOnly);
        if (!tab.withRun)
            withoutRun << tab.page;
    }
    // runPanel changes only when the current tab changes. An index of -1 (no tabs left) yields a
    // null widget, which is not in the set, so runPanel is shown. The connection uses runPanel as
    // its context, so it ends when runPanel is destroyed.
    QObject::connect(tabs, &QTabWidget::currentChanged, runPanel, [tabs, runPanel, withoutRun](int index) {
        runPanel->setVisible(!withoutRun.contains(tabs->widget(index)));
    });
}

void bringForward(QWidget* page)
{
    // A page placed in a QTabWidget is parented to the widget's internal stack, so the page's
    // direct parent is not the tab widget and the walk must climb further. It stops at the first
    // tab widget that holds the page; tab widgets further up are left as they are.
    for (QWidget* up = page->parentWidget(); up; up = up->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(up); tabs && tabs->indexOf(page) >= 0) {
            tabs->setCurrentWidget(page);
            return;
        }
}

} // namespace DrawingTabs
