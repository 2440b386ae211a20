#include "app/AppOpsWindows.h"

#include "app/AppStartupServices.h"
#include "doc/KZMDoc.h"
#include "ops/AOWaybillDlg.h"
#include "ops/AdvOpsMgr.h"
#include "ops/CarMonitorAwardDlg.h"
#include "ops/VidCacher.h"
#include "panels/BarButtons.h"
#include "track/Layout.h"

namespace {

class CAppCarMonitorServices : public CarMonitorServices {
public:
    void AdvanceRoutedCars(CKZMDoc& doc) override { AdvanceRoutedCarsOf(doc); }
    void ShowAward(wxWindow* parent) override { CCarMonitorAwardDlg::OpenAward(parent); }
    void CloseAward() override { CCarMonitorAwardDlg::HideOpen(); }
};

CAppCarMonitorServices g_carMonitorServices;
CarMonitorServices* g_previousCarMonitor = nullptr;
bool g_opsWindowsRegistered = false;

} // namespace

void RegisterOpsWindowServices()
{
    if (g_opsWindowsRegistered)
        return;
    g_previousCarMonitor = SetCarMonitorServices(&g_carMonitorServices);
    g_opsWindowsRegistered = true;
}

void ReleaseOpsWindowServices()
{
    if (!g_opsWindowsRegistered)
        return;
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
