#include "app/AppDevCommands.h"

#include "app/AppPaneServices.h"
#include "app/AppZorSheet.h"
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

void CAppDevCommandHost::MarkPagesStale(void* page, const CString& codes)
{
    MarkZorPagesStale(page, codes);
}

void CAppDevCommandHost::ReloadSheet(void* page)
{
    ReloadZorSheetOf(page);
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
