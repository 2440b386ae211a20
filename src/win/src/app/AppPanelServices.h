// The train panels as the application plugs them in: the windows around
// the control panel manager (the main frame's bars, the control panels,
// the panes that follow the train) and the tick's calls to the panels.
// Registered at start-up; the tick's calls to the panels are in
// AppTickServices.h.
#pragma once

#include "doc/Heartbeat.h"
#include "panels/CtlPanelMgr.h"

class CAppPanelHost : public CtlPanelHost {
public:
    CKZMDoc* GetActiveDoc() override;
    ICtlPanel* GetCtlPanel() override;
    IPanelBar* GetPanelBar() override;
    bool IsOpeningDocument() override;
    void FollowTrainInPanes(Layout* layout, Train* train) override;
    // The Trains pane (AppPaneServices.cpp).
    void SyncTrainTree() override;
    void InvalidateTrainTree() override;
};

// The Clock and Trains panes follow the current train (AppPaneServices.cpp).
void FollowTrainInClockAndTree(Layout* layout, Train* train);

// The Control Bar shows its "Car Monitor" button, or hides it.
void ShowPanelBarCarMonitor(bool on);

// Registers the host with the manager; Release takes it back.
void RegisterPanelServices();
void ReleasePanelServices();
