#include "app/AppDevCommands.h"

#include "app/AppPaneServices.h"
#include "panels/SchedCtrlBar.h"

namespace {

CAppDevCommandHost& AppDevCommandHost()
{
    static CAppDevCommandHost host;
    return host;
}

} // namespace

bool CAppDevCommandHost::EchoToScheduleBar(const CString& text)
{
    SchedCtrlBar* bar = GetFrameScheduleBar();
    if (!bar || !bar->IsShownOnScreen())
        return false;
    bar->AppendOutput(text, false);
    return true;
}

void RegisterDevCommandHost()
{
    SetDevCommandHost(&AppDevCommandHost());
}

void ReleaseDevCommandHost()
{
    if (&GetDevCommandHost() == &AppDevCommandHost())
        SetDevCommandHost(nullptr);
}
