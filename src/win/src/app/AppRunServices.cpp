/*
 * Passes requests from the layout's run commands on to the windows that can answer them: the main
 * frame, the control panels, the car bar, the load chooser, the Paint Shop and the open sheets.
 * The object keeps no state and looks its target up afresh on each call, so a window may come and
 * go between calls. Where a lookup tests for null, a missing window makes the request do nothing.
 */
#include "app/AppRunServices.h"

#include <wx/event.h>

#include "app/FrameMessages.h"
#include "app/KZMApp.h"
#include "app/MainFrame.h"
#include "content/ChooserSheet.h"
#include "doc/KZMDoc.h"
#include "doc/ShellServices.h"
#include "kit/ModelessMgr.h"
#include "kit/PropertySheet.h"
#include "ops/AdvOpsMgr.h"
#include "paint/PaintShopWindows.h"
#include "panels/CarBar.h"
#include "panels/CtlPanelMgr.h"
#include "panels/TrainBarCtrl.h"
#include "props/PropsSheet.h"
#include "script/ScriptDlg.h"
#include "track/Layout.h"
#include "view/KZMView.h"

namespace {

constexpr int kLayoutDataChanged = 188;

// Null while there is no application or no main frame; the timer methods test for it before each
// use.
CMainFrame* RunServicesFrame()
{
    CKZMApp* app = GetKZMApp();
    return app ? app->MainFrame() : nullptr;
}

} // namespace

void CAppRunServices::StopHeartbeat()
{
    if (CMainFrame* frame = RunServicesFrame())
        frame->StopHeartbeat();
}

void CAppRunServices::StartHeartbeat()
{
    if (CMainFrame* frame = RunServicesFrame())
        frame->StartHeartbeat();
}

void CAppRunServices::RestartCarMarkTimer(int milliseconds)
{
    if (CMainFrame* frame = RunServicesFrame())
        frame->StartCarXTimer(milliseconds);
}

void CAppRunServices::NotifyMapViewBar()
{
    SendFrameMessage(FrameMessage::MapRefresh, 2);
}

void CAppRunServices::UpdateCarMonitor()
{
    SendFrameMessage(FrameMessage::RefreshStatus, 0);
}

void CAppRunServices::ForwardLayoutDataChanged()
{
    RunCommandServices::ForwardLayoutDataChanged(); // the note windows
    CKZMApp* app = GetKZMApp();
    CPropertySheet* sheet = app ? app->OpenPreferencesSheet : nullptr;
    // Each link may be null: no application, no open sheet, no active page. The page handles the
    // command before this returns, so the event can live on the stack.
    if (CPropertyPage* page = sheet ? sheet->GetActivePage() : nullptr) {
        wxCommandEvent changed(wxEVT_MENU, kLayoutDataChanged);
        page->ProcessWindowEvent(changed);
    }
}

// Empty when the layout has no operations manager or no sequence is current.
CString CAppRunServices::GetActiveEngineLabel(Layout& layout)
{
    AdvOpsMgr* ops = layout.GetAdvOpsMgr();
    const TrainSeq* current = ops ? ops->GetTrainSeqMgr().GetCurrentSeq() : nullptr;
    return current ? current->engine : CString();
}

void CAppRunServices::SetPanelsTrain(Train* train)
{
    GetCtlPanelMgr().SetCurrentTrain(train);
}

void CAppRunServices::RedrawControlPanels()
{
    GetCtlPanelMgr().InvalidatePanels();
}

void CAppRunServices::SelectCarBarType(const CString& typeName)
{
    if (CCarBar* bar = GetCarBarWindow())
        bar->SelectCarByName(typeName);
}

void CAppRunServices::RedrawCarBar()
{
    if (CCarBar* bar = GetCarBarWindow())
        bar->GetStrip()->Refresh(false);
}

void CAppRunServices::ShowLoadsChooserCarType(CKZMDoc& doc)
{
    CKZMView* view = doc.GetFirstView();
    ModelessMgr* mgr = view ? view->GetModelessMgr() : nullptr;
    // The cast gives null for a sheet of another type found under this name, and a chooser that is
    // hidden or not choosing loads is left alone.
    auto* chooser = mgr ? dynamic_cast<CChooserSheet*>(mgr->FindSheet("Loads")) : nullptr;
    if (chooser && chooser->IsLoadChooser() && chooser->IsShown())
        chooser->ShowSelectedCarLoad(&doc);
}

RunCommandServices::WindowState CAppRunServices::GetPaintShopState()
{
    return GetPaintShopWindowState();
}

void CAppRunServices::SetPaintShopCar(Car* car)
{
    SetPaintShopWindowCar(car);
}

void CAppRunServices::ShowPaintShop(bool show)
{
    ShowPaintShopWindow(show);
}

void CAppRunServices::RefreshPropertiesSheet(bool fromDocument)
{
    // The active document is read at the time of the call, and fromDocument is passed on
    // unchanged.
    RefreshLayoutPropertiesSheet(GetShellServices().GetActiveDoc(), fromDocument);
}

void CAppRunServices::CreatePaintShop(CKZMView& view, Car* car)
{
    CreatePaintShopWindow(view, car);
}

// The leading :: picks the free function of the same name; without it the method would call itself
// without end.
void CAppRunServices::ShowScriptEditorStatements(Layout& layout)
{
    ::ShowScriptEditorStatements(layout);
}
