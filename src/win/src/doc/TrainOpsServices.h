// What the document's train operations ask of parts built elsewhere: the
// train panels and train tree, the property sheet, train sounds, the script
// recorder and the run of every layout. The default object does nothing
// (the recorder never records), so the operations work without those parts;
// the application registers its own object.
#pragma once

#include "CString.h"

class CKZMDoc;
class TScript;
class wxPoint;
class wxWindow;
class Train;

class TrainOpsServices {
public:
    virtual ~TrainOpsServices() = default;

    // --- the train panels and the train tree
    // The panels show the train (null: none).
    virtual void SetPanelsTrain(Train* /*train*/) {}
    virtual void UpdatePanelButtons(bool /*now*/) {}
    virtual void UpdatePanel() {}
    virtual void RefreshPanels() {}
    virtual void InvalidatePanels() {}
    // The control panel's own Go.
    virtual void PanelsGo() {}
    virtual void ShowControlPanel() {}
    virtual void SetYardMode(bool /*on*/) {}
    // The control-panel bar shows the train and its uncoupling pin.
    virtual void ShowPanelBarTrain(Train* /*train*/) {}
    // The train tree is built again (rebuild) or refreshed when needed.
    virtual void MarkTrainTreeDirty(bool /*rebuild*/) {}

    // --- the property sheet
    // The "Layout Properties" sheet, one instance, on the page (0 car, 2 train).
    virtual void OpenPropertySheet(CKZMDoc& /*doc*/, int /*page*/) {}

    // --- sounds
    virtual void PlayTrainSound(int /*hornType*/, const CString& /*hornPath*/) {}
    // The horn sounds while a panel's button is held (on), and stops (off).
    virtual void HoldTrainSound(int /*hornType*/, const CString& /*hornPath*/, bool /*on*/) {}
    // The train menu (command 33385) of the document's trains, shown
    // right of the point on the window; false when there is none to show.
    virtual bool ShowTrainMenu(CKZMDoc& /*doc*/, wxWindow& /*window*/, const wxPoint& /*at*/)
    {
        return false;
    }

    // --- the script recorder (program-wide)
    virtual bool IsRecording();
    virtual TScript* GetRecordingScript() { return nullptr; }
    // Keeps the rewind point before a new recording; false when the user declines.
    virtual bool SaveRewindForNewScript(CKZMDoc& /*doc*/) { return true; }
    // A script for the train when it has none, else its own; null when none can be made.
    virtual TScript* BeginNewScript(CKZMDoc& /*doc*/, Train& /*train*/) { return nullptr; }
    virtual void StartRecording(TScript* /*script*/) {}
    // The main frame's record button follows the recorder.
    virtual void UpdateRecordButton() {}

    // --- every open layout
    virtual void StopAll() {}
    virtual void StartAll() {}
    virtual void RewindAll() {}
};

// The registered services, else the do-nothing default.
TrainOpsServices& GetTrainOpsServices();
// Answers the services replaced (null for the default).
TrainOpsServices* SetTrainOpsServices(TrainOpsServices* services);
