#include "viewer/ui/cadlinkui.h"

#include "platform/inifile.h"
#include "shell/settings.h"
#include "viewer/ui/drawingprintui.h"
#include "viewer/ui/imageviewerpane.h"

void CadLinkClick(ImageViewerPane* pane, CadLink::Click click)
{
    click.pageEmpty = pane->isEmpty();
    IniFile ini(viewerSettingsFile(pane));
    CadLink::CadLinkClick(click, Settings(ini), pane->appDir());
}
