// The heartbeat's program-wide state and what the tick asks of subsystems
// that are built elsewhere (the script engine, the control panels, the
// clock bar, station reports and the CarX mark). The
// default services do nothing, so the tick runs without them (tests, the
// benchmark); each subsystem registers its own.
#pragma once

class CKZMDoc;
class StatementExecutor;
class Train;

// The heartbeat's period in milliseconds: setting "MFTimerMsec", 10 when it
// is not a positive number.
int GetHeartbeatPeriod();
// How many passes of a document make its work of about every 100 ms: the
// period into 100, at least 1.
int GetTickPaceLimit();

// While nothing moves and no script runs the heartbeat rests: it comes at
// this period, and each pass does the work of about every 100 ms (backups,
// the clock bar), until something wakes it.
inline constexpr int kHeartbeatRestMs = 1000;
bool IsHeartbeatResting();
void SetHeartbeatResting(bool resting);

// Set while the heartbeat is inside the tick.
bool IsTickRunning();
void SetTickRunning(bool running);
// Set while documents are opened or saved: the heartbeat does nothing.
bool IsTickSuspended();
// Ticks run since start-up.
int GetTickCounter();
void CountTick();

// Suspends the tick for the length of a scope and puts back what was there
// before, so that nested suspensions never end an outer one early.
class TickSuspender {
public:
    TickSuspender();
    ~TickSuspender();
    TickSuspender(const TickSuspender&) = delete;
    TickSuspender& operator=(const TickSuspender&) = delete;

private:
    bool m_previous;
};

class TickServices {
public:
    virtual ~TickServices() = default;

    // --- scripts
    // The executor the trains' scripts hand their statements to; null: none.
    virtual StatementExecutor* GetStatementExecutor() { return nullptr; }
    // Starts a DRIVE block the document's scripts hold pending and clears the mark.
    virtual void StartPendingDrive(CKZMDoc& /*doc*/) {}
    // True once, clearing the note, when a script of the document ran past
    // its last statement.
    virtual bool TakeScriptEndedNote(CKZMDoc& /*doc*/) { return false; }
    // The current script's step, then the immediate scripts' (selected may be null).
    virtual void StepScripts(CKZMDoc& /*doc*/, Train* /*selected*/) {}

    // --- the control panels
    virtual void UpdatePanel() {}
    virtual void RefreshPanels() {}
    virtual void SetCurrentTrain(Train* /*train*/) {}
    virtual void UpdateButtons() {}
    virtual void InvalidateTrainTree() {}
    // Freezes the train panels; the last thaw re-applies the selected train.
    virtual void FreezePanels(bool /*freeze*/) {}

    // --- station reports: the selected train's departure and arrival
    virtual void ReportStationEvents(CKZMDoc& /*doc*/, Train& /*train*/) {}

    // --- the clock bar
    virtual bool IsClockBarVisible() { return false; }
    virtual void UpdateClockBar(CKZMDoc& /*doc*/) {}

    // --- the CarX mark's timer ran out: the mark goes and the trains redraw
    virtual void ClearCarXMark(CKZMDoc& /*doc*/) {}
};

// The registered services, else the do-nothing default.
TickServices& GetTickServices();
// Answers the services replaced (null for the default).
TickServices* SetTickServices(TickServices* services);
