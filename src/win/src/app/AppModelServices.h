// The application's answers to the model's requests. Only what the shell
// can do so far is answered; the rest keeps the do-nothing defaults.
#pragma once

#include "foundation/ModelServices.h"

class CKZMApp;

class CAppModelServices : public ModelServices {
public:
    explicit CAppModelServices(CKZMApp& app) : m_app(app) {}

    // Queued to the user-interface thread; nothing happens once the main
    // window is gone.
    void CloseMainWindow() override;
    void PostMainCommand(int commandId) override;
    void SendMainCommand(int commandId) override;
    // Command 271 to the main window: the panels show the switch crossed.
    void OnSwitchCrossed(int jxnNumber) override;
    // The collection manager's collection of that name, by its own name.
    CString FindCarCollection(const CString& name) override;
    // The main frame's one-shot horn timer (id 2); its end stops the horn.
    int StartHornTimer(int milliseconds) override;
    void KillHornTimer(int id) override;
    // The main frame's one-shot CarX timer (id 3).
    void StartCarXTimer(int milliseconds) override;
    // Every view of the layout's document repaints the rectangle.
    void InvalidateLayoutRect(const Layout* layout, const CRect& layoutRect) override;
    // Sent to the main window at once, which routes it to the active
    // document: its control panel buttons follow the train's speed.
    void OnTrainNotice(TrainNotice notice) override;
    // The main frame's heartbeat, when it rests.
    void WakeHeartbeat() override;
    // A train reached a layout link: the partner layout is opened or found.
    bool OpenPartnerLayout(LayoutLink& link, int flag) override;
    // Through the sound manager: a train's file and the built-in train
    // sounds loop on the train's channels until StopSound; event sounds
    // play once at full volume; layout sounds loop on the layout channel.
    void PlaySoundFile(const CString& path) override;
    void StopSound() override;
    void PlayNamedSound(const CString& name) override;
    void PlayLayoutSoundFile(const CString& path) override;
    void StopLayoutSound() override;

    // The operations notices, sent to the main window at once: the layout
    // change (0x823E), the refresh (0x8240), command 188 and the operations
    // output (0x823F).
    void OnCarReportChange(Car* car, int kind) override;
    void OnLayoutChange(int kind, CObj* object) override;
    void OnOpsRefresh(int kind) override;
    void OnDocumentChanged() override;
    // The control panels let go of a train that is about to be deleted.
    void OnTrainRemoving(Train& train) override;
    void SendOpsText(const CString& text) override;
    // Posted as the layout change of kind 29; the event keeps its own copy
    // of the name.
    void ShowOpsWindow(const CString& gridName) override;

    // A layout document is read and prepared, or opened out of sight.
    bool IsOpeningDocument() override;
    // The program's script recorder.
    bool IsRecordingScript() override;
    void RecordTrainAction(Train& train, const RecorderAction& action) override;
    void QueueTrainAction(Train& train, const RecorderAction& action) override;
    void ClearPendingRecords() override;
    int GetLastRecordedType() override;
    void FlushStaleRecord() override;
    // The record button follows.
    void StopScriptRecorder() override;
    // The selected train's script becomes the program's current script.
    void SetCurrentScript(TScript* script) override;

private:
    CKZMApp& m_app;
};
