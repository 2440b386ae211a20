// The train panels as the application plugs them in: the windows around
// the control panel manager (the main frame's bars, the control panels,
// the panes that follow the train) and the tick's calls to the panels.
// Registered at start-up: the program's one answer to the tick, which also
// ends the operations' CarX mark; the script slots of the tick stay the
// defaults until the script engine's own part fills them.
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
};

class CAppTickServices : public TickServices {
public:
    void UpdatePanel() override;
    void RefreshPanels() override;
    void SetCurrentTrain(Train* train) override;
    void UpdateButtons() override;
    void InvalidateTrainTree() override;
    void FreezePanels(bool freeze) override;
    // The mark is gone already: the document's trains are drawn again.
    void ClearCarXMark(CKZMDoc& doc) override;
};

// The Control Bar shows its "Car Monitor" button, or hides it.
void ShowPanelBarCarMonitor(bool on);

// Registers the host with the manager and the tick services; Release
// takes both back.
void RegisterPanelServices();
void ReleasePanelServices();
