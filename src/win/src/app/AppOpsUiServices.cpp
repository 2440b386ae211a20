#include "app/AppOpsUiServices.h"

#include "app/AppPaneServices.h"
#include "app/KZMApp.h"
#include "app/MainFrame.h"
#include "ops/AOWaybillDlg.h"
#include "ops/ClockSettgsDlg.h"
#include "ops/LoadNamesDlg.h"

namespace {

CAppOpsUiServices g_appOpsUiServices;

wxWindow* OpsDialogParent()
{
    CKZMApp* app = GetKZMApp();
    return app ? app->MainFrame() : nullptr;
}

} // namespace

bool CAppOpsUiServices::IsWaybillWindowVisible()
{
    const CAOWaybillDlg* open = CAOWaybillDlg::GetOpen();
    return open && open->IsShown();
}

void CAppOpsUiServices::ShowWaybill()
{
    if (CAOWaybillDlg* open = CAOWaybillDlg::GetOpen(); open && open->IsShown())
        open->OnShowWaybill();
}

void CAppOpsUiServices::RunClockSettings(RRClock& clock)
{
    ClockSettgsDlg dialog(clock, OpsDialogParent(), GetFrameClockBar());
    dialog.DoModal();
    if (wxWindow* frame = OpsDialogParent())
        frame->Refresh();
}

bool CAppOpsUiServices::ChooseLoadName(const std::vector<CString>& names, const CString& current,
                                       const CString& caption, CString& chosen)
{
    CLoadNamesDlg dialog(names, current, caption, OpsDialogParent());
    if (dialog.DoModal() != IDOK)
        return false;
    chosen = dialog.name;
    return true;
}

void RegisterOpsUiServices()
{
    SetOpsUiServices(&g_appOpsUiServices);
}

void UnregisterOpsUiServices()
{
    if (&GetOpsUiServices() == &g_appOpsUiServices)
        SetOpsUiServices(nullptr);
}
