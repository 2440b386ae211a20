/*
 * Installs the host for the development commands and the services that tell a grid's commands
 * which operations page they belong to. Both are function-local statics, built on first use. The
 * host itself only passes work on to the schedule bar and the operations sheet.
 */
#include "app/AppDevCommands.h"

#include "app/AppPaneServices.h"
#include "app/AppZorSheet.h"
#include "ops/ManagedGridCtrl.h"
#include "panels/SchedCtrlBar.h"

namespace {

CAppDevCommandHost& AppDevCommandHost()
{
    static CAppDevCommandHost host;
    return host;
}

// The grids hand their operations page to the commands they run.
class CAppGridServices : public GridServices {
public:
    void* FindOwnerOpsPage(wxWindow& grid) override { return FindZorPageOfGrid(grid); }
};

CAppGridServices& AppGridServices()
{
    static CAppGridServices services;
    return services;
}

GridServices* g_previousGridServices = nullptr;

} // namespace

bool CAppDevCommandHost::EchoToScheduleBar(const CString& text)
{
    SchedCtrlBar* bar = GetFrameScheduleBar();
    // IsShownOnScreen asks the parents too, so a bar inside a hidden pane takes no text and the
    // caller gets false.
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
    g_previousGridServices = SetGridServices(&AppGridServices());
}

void ReleaseDevCommandHost()
{
    // Each object is withdrawn only while it is still the current one, so a later replacement
    // stays.
    if (&GetDevCommandHost() == &AppDevCommandHost())
        SetDevCommandHost(nullptr);
    if (&GetGridServices() == &AppGridServices())
        SetGridServices(g_previousGridServices);
}
