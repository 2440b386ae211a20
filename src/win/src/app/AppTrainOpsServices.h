// The application's answers to the document's train operations: the
// panels through the control panel manager, the horn through the sound
// manager and the run of every layout through the application's Stop All,
// Start All and Rewind All. The train tree, the property sheet and the
// recorder keep their do-nothing defaults until their parts exist.
#pragma once

#include "doc/TrainOpsServices.h"

class CAppTrainOpsServices : public TrainOpsServices {
public:
    // --- the panels, through the control panel manager
    void SetPanelsTrain(Train* train) override;
    void UpdatePanelButtons(bool now) override;
    void UpdatePanel() override;
    void RefreshPanels() override;
    void InvalidatePanels() override;
    void PanelsGo() override;
    void ShowControlPanel() override;
    void SetYardMode(bool on) override;
    void ShowPanelBarTrain(Train* train) override;
    bool ShowTrainMenu(CKZMDoc& doc, wxWindow& window, const wxPoint& at) override;

    // The "Layout Properties" sheet of the document's first view.
    void OpenPropertySheet(CKZMDoc& doc, int page) override;

    void PlayTrainSound(int hornType, const CString& hornPath) override;
    void HoldTrainSound(int hornType, const CString& hornPath, bool on) override;
    void StopAll() override;
    void StartAll() override;
    void RewindAll() override;
    void UpdateRecordButton() override;
    // The program's recorder: its target script, and a recording started on it.
    TScript* GetRecordingScript() override;
    void StartRecording(TScript* script) override;
    // The layout's rewind point before a new script; false when the user cancelled.
    bool SaveRewindForNewScript(CKZMDoc& doc) override;
    // The train's own script, else a new one; null for a train without engine.
    TScript* BeginNewScript(CKZMDoc& doc, Train& train) override;

    // The Trains pane (AppPaneServices.cpp).
    void MarkTrainTreeDirty(bool rebuild) override;
};

// The one object the application registers.
CAppTrainOpsServices& AppTrainOpsServices();
