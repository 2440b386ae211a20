#include "app/AppPanelServices.h"

#include "app/AppStartupServices.h"
#include "app/AppTickServices.h"
#include "app/AppWindowServices.h"
#include "app/KZMApp.h"
#include "app/MainFrame.h"
#include "doc/KZMDoc.h"
#include "doc/RunCommands.h"
#include "foundation/ModelServices.h"
#include "kit/CommandIds.h"
#include "panels/BarButtons.h"
#include "panels/CtlPanelDlg.h"
#include "panels/PanelBar.h"
#include "view/JxnBar.h"
#include "view/MapViewBar.h"

namespace {

CAppPanelHost& PanelHost()
{
    static CAppPanelHost host;
    return host;
}


CMainFrame* Frame()
{
    CKZMApp* app = GetKZMApp();
    return app ? app->MainFrame() : nullptr;
}

} // namespace

CKZMDoc* CAppPanelHost::GetActiveDoc()
{
    CKZMApp* app = GetKZMApp();
    return app ? app->GetActiveDoc() : nullptr;
}

ICtlPanel* CAppPanelHost::GetCtlPanel()
{
    CKZMApp* app = GetKZMApp();
    return app ? dynamic_cast<ICtlPanel*>(app->GetCtlPanel()) : nullptr;
}

IPanelBar* CAppPanelHost::GetPanelBar()
{
    CPanelBar* bar = GetPanelBarWindow();
    return bar && bar->GetHandle() ? bar : nullptr;
}

bool CAppPanelHost::IsOpeningDocument()
{
    // The panels follow a layout the user opens; one opened out of sight
    // does not take them over.
    return IsOpeningInBackground();
}

void CAppPanelHost::FollowTrainInPanes(Layout* layout, Train* train)
{
    CMainFrame* frame = Frame();
    if (!frame)
        return;
    JxnBar* jxn = frame->GetJxnBar();
    if (jxn && frame->IsPaneShown(jxn)) {
        if (train)
            jxn->SetLayout(layout);
        jxn->FollowSelectedTrain();
        jxn->Refresh(false);
    }
    MapViewBar* map = frame->GetMapViewBar();
    if (map && frame->IsPaneShown(map))
        map->SetLayout(train ? layout : nullptr);
    RunCommandServices& run = GetRunCommandServices();
    run.AttachLocoView(train ? GetActiveDoc() : nullptr);
    run.RefreshPropertiesSheet(false);
    FollowTrainInClockAndTree(layout, train);
}

void CAppTickServices::UpdatePanel()
{
    GetCtlPanelMgr().UpdatePanel();
}

void CAppTickServices::RefreshPanels()
{
    GetCtlPanelMgr().Refresh();
}

void CAppTickServices::SetCurrentTrain(Train* train)
{
    GetCtlPanelMgr().SetCurrentTrain(train);
}

void CAppTickServices::UpdateButtons()
{
    GetCtlPanelMgr().UpdateButtons(true);
}

void CAppTickServices::InvalidateTrainTree()
{
    GetCtlPanelMgr().InvalidateTrainTree();
}

void CAppTickServices::FreezePanels(bool freeze)
{
    GetCtlPanelMgr().Freeze(freeze);
}

// --- what the control panels ask of the application

namespace {

class CAppCtlPanelServices : public CtlPanelServices {
public:
    void RunTick() override
    {
        CKZMApp* app = GetKZMApp();
        // A tick asked for from inside a tick waits for the next one.
        if (app && !app->IsTicking())
            app->OnTick();
    }
    void ToggleMinimal() override
    {
        if (CKZMApp* app = GetKZMApp())
            app->ToggleMinimalCtlPanel();
    }
    bool IsMinimalShown() override
    {
        CKZMApp* app = GetKZMApp();
        wxWindow* minimal = app ? app->GetMinCtlPanel() : nullptr;
        return minimal && minimal->IsShown();
    }
};

CAppCtlPanelServices& AppCtlPanelServices()
{
    static CAppCtlPanelServices services;
    return services;
}

} // namespace

void RegisterPanelServices()
{
    SetCtlPanelServices(&AppCtlPanelServices());
    GetCtlPanelMgr().SetHost(&PanelHost());
}

void ReleasePanelServices()
{
    SetCtlPanelServices(nullptr);
    GetCtlPanelMgr().SetHost(nullptr);
}

void ShowPanelBarCarMonitor(bool on)
{
    CPanelBar* bar = GetPanelBarWindow();
    if (bar && bar->HasButtonNamed("Car Monitor") != on)
        bar->OnShowButtonCommand(ID_SHOW_BAR_BUTTON_FIRST + 6);
}

// --- the panels' share of the window services

void AppWindowServices::SetYardMode(bool on)
{
    GetCtlPanelMgr().SetYardMode(on);
}

void AppWindowServices::EnableBarTooltips(bool on)
{
    if (CPanelBar* bar = GetPanelBarWindow())
        bar->GetStrip()->EnableTooltips(on);
}

bool AppWindowServices::UpdateCarMonitor(CKZMDoc* doc, int& spotted, int& toSpot)
{
    CTBCarMonButton* monitor = CTBCarMonButton::GetActive();
    if (!monitor)
        return false;
    monitor->Update(doc);
    spotted = monitor->GetSpotted();
    toSpot = monitor->GetToSpot();
    return true;
}

void AppWindowServices::ShowBarButtonCommand(int id)
{
    if (CPanelBar* bar = GetPanelBarWindow())
        bar->OnShowButtonCommand(id);
}

bool AppWindowServices::UpdateShowBarButton(int id, bool& checked)
{
    CPanelBar* bar = GetPanelBarWindow();
    return bar && bar->OnUpdateButtonCommand(id, checked);
}

void AppStartupServices::ResetControlPanels()
{
    GetCtlPanelMgr().SetCurrentTrain(nullptr);
}

wxWindow* AppWindowServices::NewCtlPanel(bool minimal, wxWindow* parent)
{
    CtlPanel2Dlg* panel = minimal ? new CtlPanelMinDlg(parent) : new CtlPanel2Dlg(parent);
    if (!panel->Create(panel->GetTemplateId(), parent)) {
        delete panel;
        return nullptr;
    }
    panel->SetTrain(GetCtlPanelMgr().GetCurrentTrain());
    return panel;
}

void AppWindowServices::GiveCtlPanelTrain(wxWindow& to, wxWindow& from)
{
    auto* target = dynamic_cast<CtlPanel2Dlg*>(&to);
    auto* source = dynamic_cast<CtlPanel2Dlg*>(&from);
    if (target && source) {
        target->SetTrain(source->GetTrain());
        source->SetTrain(nullptr);
    }
}

void AppWindowServices::ToggleCtlPanelLock(wxWindow& panel)
{
    if (auto* p = dynamic_cast<CtlPanel2Dlg*>(&panel))
        p->ToggleMovable();
}

