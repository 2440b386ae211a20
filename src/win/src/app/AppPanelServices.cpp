#include "app/AppPanelServices.h"

#include "app/AppStartupServices.h"
#include "app/AppWindowServices.h"
#include "app/KZMApp.h"
#include "app/MainFrame.h"
#include "doc/KZMDoc.h"
#include "doc/RunCommands.h"
#include "foundation/ModelServices.h"
#include "kit/CommandIds.h"
#include "panels/BarButtons.h"
#include "panels/PanelBar.h"
#include "view/JxnBar.h"
#include "view/MapViewBar.h"

namespace {

CAppPanelHost& PanelHost()
{
    static CAppPanelHost host;
    return host;
}

CAppTickServices& PanelTickServices()
{
    static CAppTickServices services;
    return services;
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
    return GetModelServices().IsOpeningDocument();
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
    run.RefreshPropertiesSheet();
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

void RegisterPanelServices()
{
    GetCtlPanelMgr().SetHost(&PanelHost());
    SetTickServices(&PanelTickServices());
}

void ReleasePanelServices()
{
    if (&GetTickServices() == &PanelTickServices())
        SetTickServices(nullptr);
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
