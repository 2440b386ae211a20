// The application's side of the Loco View pane: see AppLocoView.h.
#include "app/AppLocoView.h"

#include "app/AppRunServices.h"
#include "app/AppViewServices.h"
#include "app/KZMApp.h"
#include "app/MainFrame.h"
#include "kit/CommandIds.h"
#include "panels/LocoViewCtrl.h"
#include "panels/LocoViewPane.h"

// Null when the application, the frame or the pane is missing, or when the pane's window is not an
// LVBar, so callers must allow for null.
LVBar* GetLocoViewBar()
{
    CKZMApp* app = GetKZMApp();
    CMainFrame* frame = app ? app->MainFrame() : nullptr;
    return frame ? dynamic_cast<LVBar*>(frame->GetPaneWindow(ID_PANE_LOCO_VIEW)) : nullptr;
}

void AttachLocoViewPane(CKZMDoc* doc)
{
    LVBar* bar = GetLocoViewBar();
    if (!bar)
        return;
    // A hidden pane follows no document: showing it attaches the active one.
    CMainFrame* frame = GetKZMApp()->MainFrame();
    // A null document gets past this test even when the pane is hidden, so a document can be
    // detached at any time and the control does not hold on to one that is closing.
    if (doc && !frame->IsPaneShown(bar))
        return;
    bar->GetCtrl().AttachDoc(doc);
}

void CAppRunServices::ToggleLocoViewControls()
{
    CKZMApp* app = GetKZMApp();
    ::ToggleLocoViewControls(GetLocoViewBar(), app ? app->GetActiveDoc() : nullptr);
}

void CAppRunServices::AttachLocoView(CKZMDoc* doc)
{
    AttachLocoViewPane(doc);
}

bool CAppRunServices::ResetLocoViewControls(CString& formatted)
{
    return ::ResetLocoViewControls(GetLocoViewBar(), formatted);
}

void CAppRunServices::RereadLocoViewControls()
{
    // Without an application the document passed on is null.
    CKZMApp* app = GetKZMApp();
    ::RereadLocoViewControls(app ? app->GetActiveDoc() : nullptr);
}

void CAppViewServices::RefreshLocoView()
{
    // The -1 takes the place of a junction number, where NotifyJxnChanged passes the one that
    // changed.
    if (LVBar* bar = GetLocoViewBar())
        bar->NotifyChange(-1, 0);
}

void CAppViewServices::NotifyJxnChanged(int jxnNumber, CKZMDoc& /*doc*/)
{
    if (LVBar* bar = GetLocoViewBar())
        bar->NotifyChange(jxnNumber, 0);
}
