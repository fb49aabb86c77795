/*
 * Sets the click's empty-page flag from the pane and hands it to CadLink::CadLinkClick with the
 * pane's texts, settings and program folder.
 */
#include "viewer/ui/cadlinkui.h"

#include "shell/ui/runsettings.h"
#include "viewer/ui/drawingprintui.h"
#include "viewer/ui/imageviewerpane.h"

void CadLinkClick(ImageViewerPane* pane, CadLink::Click click)
{
    click.pageEmpty = pane->isEmpty();
    CadLink::CadLinkClick(CadLink::Texts::of(pane->config()), click, RunSettings(viewerSettingsFile(pane)).settings,
                          pane->appDir());
}
