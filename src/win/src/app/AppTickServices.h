// The program's one answer to the heartbeat's requests: the train panels'
// calls, the scripts' stepping and station reports, and the end of the
// operations' CarX mark. Each part defines its calls beside its own
// services (AppPanelServices.cpp, AppScriptServices.cpp).
#pragma once

#include "doc/Heartbeat.h"

class CAppTickServices : public TickServices {
public:
    // The train panels.
    void UpdatePanel() override;
    void RefreshPanels() override;
    void SetCurrentTrain(Train* train) override;
    void UpdateButtons() override;
    void InvalidateTrainTree() override;
    void FreezePanels(bool freeze) override;

    // The scripts.
    StatementExecutor* GetStatementExecutor() override;
    void StartPendingDrive(CKZMDoc& doc) override;
    bool TakeScriptEndedNote(CKZMDoc& doc) override;
    void StepScripts(CKZMDoc& doc, Train* selected) override;
    // The departure, then the arrival, of the train at its stations.
    void ReportStationEvents(CKZMDoc& doc, Train& train) override;

    // The mark is gone already: the document's trains are drawn again.
    void ClearCarXMark(CKZMDoc& doc) override;

    // The Clock pane (AppPaneServices.cpp).
    bool IsClockBarVisible() override;
    void UpdateClockBar(CKZMDoc& doc) override;
};

// The program's one instance, registered at start-up.
CAppTickServices& AppTickServices();
