// What the model asks of the program around it: sounds, notices of
// switches crossed, car collection names for the track network, repaints
// of the layout view, opening a linked layout and closing the main window. The model
// cannot include window code, so the application registers one services
// object at start-up; until then, and after it is removed, a default object
// answers every request by doing nothing.
#pragma once

#include "CString.h"
#include "Geometry.h"

class Car;
class CObj;
class Layout;
struct RecorderAction;
class TScript;
struct LayoutLink;
class Train;

// The main window's commands that the speed controller sends while a train
// steps; the document refreshes the control panel on either.
enum class TrainNotice : int {
    Stopped = 32786,
    SpeedChanged = 32789,
};

class ModelServices {
public:
    virtual ~ModelServices() = default;

    // --- sounds
    // Plays a train's own sound file (a custom horn) at the full path.
    virtual void PlaySoundFile(const CString& /*path*/) {}
    // Ends the train's sound, a file or a built-in one.
    virtual void StopSound() {}
    // A layout sound, looping until stopped; by default the same requests
    // as a train's sound.
    virtual void PlayLayoutSoundFile(const CString& path) { PlaySoundFile(path); }
    virtual void StopLayoutSound() { StopSound(); }

    // --- running trains
    // A train crossed a switch (a junction of three or more links).
    virtual void OnSwitchCrossed(int /*jxnNumber*/) {}
    // Sent synchronously in the middle of a train step: the handler must not
    // step the trains again.
    virtual void OnTrainNotice(TrainNotice /*notice*/) {}
    // A train was given speed, a script started or the trains asked to be
    // drawn again: a resting heartbeat comes back to its own pace. Called
    // often; cheap when the heartbeat is awake.
    virtual void WakeHeartbeat() {}
    // A layout document is being opened; meanwhile trains neither couple
    // nor crash, and the recorder records nothing.
    virtual bool IsOpeningDocument() { return false; }
    // Plays one of the program's built-in sounds ("IDR_CRASH_WAVE").
    virtual void PlayNamedSound(const CString& /*name*/) {}
    // The program's one horn timer, a one-shot the main window runs: it
    // answers the timer's id (-1 when it has none) and calls
    // OnHornTimerElapsed when the time is up.
    virtual int StartHornTimer(int /*milliseconds*/) { return -1; }
    virtual void KillHornTimer(int /*id*/) {}

    // --- the script recorder
    virtual bool IsRecordingScript() { return false; }
    // Writes a user action on a train out as script text at once.
    virtual void RecordTrainAction(Train& /*train*/, const RecorderAction& /*action*/) {}
    // Adds an action to the pending queue: written once it has waited long
    // enough, so that a speed dial turned quickly writes only settled speeds.
    virtual void QueueTrainAction(Train& /*train*/, const RecorderAction& /*action*/) {}
    // Drops the pending actions unwritten.
    virtual void ClearPendingRecords() {}
    // The type of the action written last; 0 when none.
    virtual int GetLastRecordedType() { return 0; }
    // Writes out a pending record that has waited long enough.
    virtual void FlushStaleRecord() {}
    // Stop All stops the recorder before the scripts.
    virtual void StopScriptRecorder() {}
    // Lets pending paints through, so that the layout shows before a long
    // script step.
    virtual void DispatchPaintMessages() {}

    // --- car collections (for the track network, below the rolling stock)
    // The own name of the known car collection found by the name ("Default"
    // and "Standard" may mean the default one); empty when none is known.
    virtual CString FindCarCollection(const CString& /*name*/) { return CString(); }

    // --- operations
    // A car's state that the car reports show changed (8: its load).
    virtual void OnCarReportChange(Car* /*car*/, int /*kind*/) {}
    // The layout-change notice of the trains and cars (kind, object or
    // null), sent to the main window at once.
    virtual void OnLayoutChange(int /*kind*/, CObj* /*object*/) {}
    // A train is about to leave its list and be deleted: whatever shows it
    // lets go first.
    virtual void OnTrainRemoving(Train& /*train*/) {}
    // The main window refreshes its car monitor, map and counts.
    virtual void OnOpsRefresh(int /*kind*/) {}
    // The active document is marked changed (command 188).
    virtual void OnDocumentChanged() {}
    // A line of the operations output, shown at once; the text is borrowed.
    virtual void SendOpsText(const CString& /*text*/) {}
    // Posts the operations window's show notice with a copy of the name:
    // "-" hides it, an empty name shows it, another shows that grid's page.
    virtual void ShowOpsWindow(const CString& /*gridName*/) {}
    // The main window's one-shot timer that ends the CarX mark of the
    // active layout.
    virtual void StartCarXTimer(int /*milliseconds*/) {}

    // --- scripts
    // The train just selected makes its script the current one (null: none).
    virtual void SetCurrentScript(TScript* /*script*/) {}

    // --- the layout view
    // Repaint a rectangle given in layout units, without erasing, in every
    // view of that layout (null: a layout no window shows).
    virtual void InvalidateLayoutRect(const Layout* /*layout*/, const CRect& /*layoutRect*/) {}

    // --- linked layouts
    // Opens or finds the partner layout of a hand-over record and sets its
    // layoutB; a flag asks it to do nothing. False when there is no partner.
    virtual bool OpenPartnerLayout(LayoutLink& /*link*/, int /*flag*/) { return false; }

    // --- the main window
    // Asks the main window to close. Called on any thread.
    virtual void CloseMainWindow() {}
    // Posts a command to the main window (an edit switching the mouse tool).
    virtual void PostMainCommand(int /*commandId*/) {}
    // Sends it and returns once the main window has handled it.
    virtual void SendMainCommand(int /*commandId*/) {}
};

// The registered services, else the do-nothing default object. Safe to call
// from any thread.
ModelServices& GetModelServices();
// Registers services the caller keeps alive until it removes them; null
// brings back the default object. Answers the registration it replaced
// (null for the default).
ModelServices* SetModelServices(ModelServices* services);

// Registers services for the length of a scope and puts back what was
// registered before (tests).
class ScopedModelServices {
public:
    explicit ScopedModelServices(ModelServices& services) : m_previous(SetModelServices(&services))
    {}
    ~ScopedModelServices() { SetModelServices(m_previous); }
    ScopedModelServices(const ScopedModelServices&) = delete;
    ScopedModelServices& operator=(const ScopedModelServices&) = delete;

private:
    ModelServices* m_previous;
};
