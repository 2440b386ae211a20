#include "app/AppPaneServices.h"

#include "app/AppPanelServices.h"
#include "app/AppRunServices.h"
#include "app/AppTickServices.h"
#include "app/AppTrainOpsServices.h"
#include "app/AppViewServices.h"
#include "app/AppWindowServices.h"
#include "app/CommandImages.h"
#include "app/KZMApp.h"
#include "app/MainFrame.h"
#include "app/ToolbarImages.h"
#include "doc/KZMDoc.h"
#include "kit/CommandIds.h"
#include "panels/ClockBar.h"
#include "panels/SchedCtrlBar.h"
#include "panels/TrainTreeBar.h"
#include "track/Layout.h"
#include "view/KZMView.h"

namespace {

// The first car-kind command; the kinds' pictures follow in kind order.
constexpr int kFirstCarKindCommand = 502;
constexpr int kCarKindCount = 12;
constexpr int kTrainTreeCommand = 32938;

template <class T>
T* FramePaneOf(int id)
{
    CKZMApp* app = GetKZMApp();
    CMainFrame* frame = app ? app->MainFrame() : nullptr;
    return frame ? dynamic_cast<T*>(frame->GetPaneWindow(id)) : nullptr;
}

bool IsFramePaneShown(wxWindow* pane)
{
    CKZMApp* app = GetKZMApp();
    CMainFrame* frame = app ? app->MainFrame() : nullptr;
    return pane && frame && frame->IsPaneShown(pane);
}

wxBitmap PaneCommandBitmap(int command)
{
    const wxSize size(16, 16);
    const char* name = FindCommandImage(command);
    const wxBitmapBundle bundle = name ? ToolbarImage(name, size) : wxBitmapBundle();
    return bundle.IsOk() ? bundle.GetBitmap(size) : wxBitmap();
}

TrainTreeHooks MakeTrainTreeHooks(CMainFrame& frame)
{
    TrainTreeHooks hooks;
    for (int kind = 0; kind < kCarKindCount; ++kind)
        hooks.kindImages.push_back(PaneCommandBitmap(kFirstCarKindCommand + kind));
    hooks.rootImage = PaneCommandBitmap(kTrainTreeCommand);
    hooks.showPopup = [&frame](int popup, const wxPoint& screen) { frame.ShowPopupAt(popup, screen); };
    return hooks;
}

} // namespace

wxWindow* MakeRunningPane(CMainFrame& frame, int id)
{
    switch (id) {
    case ID_PANE_CLOCK: return new ClockBar(&frame, id);
    case ID_PANE_SCHEDULE: return new SchedCtrlBar(&frame, id);
    case ID_PANE_TRAINS: return new TrainTreeBar(&frame, id, MakeTrainTreeHooks(frame));
    default: return nullptr;
    }
}

ClockBar* GetFrameClockBar()
{
    return FramePaneOf<ClockBar>(ID_PANE_CLOCK);
}

SchedCtrlBar* GetFrameScheduleBar()
{
    return FramePaneOf<SchedCtrlBar>(ID_PANE_SCHEDULE);
}

TrainTreeBar* GetFrameTrainTree()
{
    return FramePaneOf<TrainTreeBar>(ID_PANE_TRAINS);
}

// --- the Clock pane

bool CAppTickServices::IsClockBarVisible()
{
    return IsFramePaneShown(GetFrameClockBar());
}

void CAppTickServices::UpdateClockBar(CKZMDoc&)
{
    if (ClockBar* clock = GetFrameClockBar())
        clock->UpdateTime();
}

void CAppRunServices::RedrawClockBar()
{
    // After the clock's settings: the font size may be new as well.
    if (ClockBar* clock = GetFrameClockBar())
        clock->OnClockSettingsChanged();
}

void ShowClockOfView(CKZMView& view)
{
    ClockBar* clock = GetFrameClockBar();
    CKZMDoc* doc = view.GetKZMDoc();
    if (clock && doc)
        clock->SetLayout(&doc->GetLayout().GetClock(), &doc->GetLayout());
}

// --- the Trains pane

bool CAppRunServices::IsTrainTreeVisible()
{
    return IsFramePaneShown(GetFrameTrainTree());
}

void CAppRunServices::RebuildTrainTree(bool)
{
    if (TrainTreeBar* tree = GetFrameTrainTree()) {
        tree->GetTree()->requestedRebuild = true;
        tree->RefreshIfDirty();
    }
}

void CAppTrainOpsServices::MarkTrainTreeDirty(bool rebuild)
{
    TrainTreeBar* tree = GetFrameTrainTree();
    if (!tree)
        return;
    if (rebuild) {
        tree->GetTree()->requestedRebuild = true;
        tree->RefreshIfDirty();
    }
    tree->SyncSelection();
}

void CAppPanelHost::SyncTrainTree()
{
    if (TrainTreeBar* tree = GetFrameTrainTree())
        tree->SyncSelection();
}

void CAppPanelHost::InvalidateTrainTree()
{
    if (TrainTreeBar* tree = GetFrameTrainTree())
        tree->GetTree()->requestedRebuild = true;
}

void AppWindowServices::RefreshTrainTreeIfDirty()
{
    if (TrainTreeBar* tree = GetFrameTrainTree()) {
        tree->RefreshIfDirty();
        tree->SyncSelection();
    }
}

void FollowTrainInClockAndTree(Layout* layout, Train*)
{
    if (ClockBar* clock = GetFrameClockBar(); clock && layout)
        clock->SetLayout(&layout->GetClock(), layout);
    if (TrainTreeBar* tree = GetFrameTrainTree()) {
        tree->RefreshIfDirty();
        tree->SyncSelection();
    }
}
