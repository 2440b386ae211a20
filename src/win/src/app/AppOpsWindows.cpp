#include "app/AppOpsWindows.h"

#include "app/AppStartupServices.h"
#include "doc/KZMDoc.h"
#include "doc/OpsUiServices.h"
#include "ops/AOWaybillDlg.h"
#include "ops/AdvOpsMgr.h"
#include "ops/CarMonitorAwardDlg.h"
#include "ops/VidCacher.h"
#include "panels/BarButtons.h"
#include "track/Layout.h"

namespace {

class CAppOpsUiServices : public OpsUiServices {
public:
    bool IsWaybillWindowVisible() override
    {
        const CAOWaybillDlg* open = CAOWaybillDlg::GetOpen();
        return open && open->IsShown();
    }
    void ShowWaybill() override
    {
        if (CAOWaybillDlg* open = CAOWaybillDlg::GetOpen(); open && open->IsShown())
            open->OnShowWaybill();
    }
};

class CAppCarMonitorServices : public CarMonitorServices {
public:
    void AdvanceRoutedCars(CKZMDoc& doc) override { AdvanceRoutedCarsOf(doc); }
    void ShowAward(wxWindow* parent) override { CCarMonitorAwardDlg::OpenAward(parent); }
    void CloseAward() override { CCarMonitorAwardDlg::HideOpen(); }
};

CAppOpsUiServices g_opsUiServices;
CAppCarMonitorServices g_carMonitorServices;
OpsUiServices* g_previousOpsUi = nullptr;
CarMonitorServices* g_previousCarMonitor = nullptr;
bool g_opsWindowsRegistered = false;

} // namespace

void RegisterOpsWindowServices()
{
    if (g_opsWindowsRegistered)
        return;
    g_previousOpsUi = SetOpsUiServices(&g_opsUiServices);
    g_previousCarMonitor = SetCarMonitorServices(&g_carMonitorServices);
    g_opsWindowsRegistered = true;
}

void ReleaseOpsWindowServices()
{
    if (!g_opsWindowsRegistered)
        return;
    SetOpsUiServices(g_previousOpsUi);
    SetCarMonitorServices(g_previousCarMonitor);
    g_opsWindowsRegistered = false;
}

void AdvanceRoutedCarsOf(CKZMDoc& doc)
{
    if (AdvOpsMgr* ops = doc.GetLayout().GetAdvOpsMgr(); ops && doc.GetLayout().HasAdvOps())
        ops->GetEngine().AdvanceRoutedCars();
}

wxWindow* MakeWaybillWindow(wxWindow* parent)
{
    auto* waybill = new CAOWaybillDlg(parent);
    if (!waybill->CreateWindow()) {
        delete waybill;
        return nullptr;
    }
    return waybill;
}

void AppStartupServices::ShuffleVideos()
{
    GetVidCacher().ShuffleOrder();
}
