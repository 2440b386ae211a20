// The program's main window: the parent of the layout documents' child
// frames, with the File, Edit and Help menus, the status bar, and the
// heartbeat that runs the tick.
#pragma once

#include <wx/docmdi.h>
#include <wx/timer.h>

class wxDocManager;

class CMainFrame : public wxDocMDIParentFrame {
public:
    explicit CMainFrame(wxDocManager* manager);
    ~CMainFrame() override;

    // --- the heartbeat and the frame's other timers (MainFrameTimer.cpp)
    enum : int { kHeartbeatTimerId = 1, kHornTimerId = 2, kCarXTimerId = 3 };
    // Starts the heartbeat at the period of setting "MFTimerMsec".
    void StartHeartbeat();
    void StopHeartbeat();
    bool IsHeartbeatRunning() const { return m_heartbeatTimer.IsRunning(); }
    int GetHeartbeatInterval() const { return m_heartbeatTimer.GetInterval(); }
    // One timer message: the horn timer stops the horn, the CarX timer
    // clears the mark, any other runs the tick unless it is suspended or
    // still running.
    void OnTimer(int id);
    // The one-shot horn timer; answers its id.
    int StartHornTimer(int milliseconds);
    void KillHornTimer(int id);
    // -1 while the horn timer does not run.
    int GetHornTimer() const { return m_hornTimerId; }
    void StartCarXTimer(int milliseconds);
    // 0 before its first start, -1 once it has run out.
    int GetCarXTimer() const { return m_carXTimerId; }

private:
    void OnExit(wxCommandEvent&);
    void OnAbout(wxCommandEvent&);
    // Undo and Redo without a document to answer them.
    void OnUpdateNoDocument(wxUpdateUIEvent& event);

    void OnTimerEvent(wxTimerEvent& event);
    void BindTimers();
    wxTimer m_heartbeatTimer{this, kHeartbeatTimerId};
    wxTimer m_hornTimer{this, kHornTimerId};
    wxTimer m_carXTimer{this, kCarXTimerId};
    int m_hornTimerId = -1;
    int m_carXTimerId = 0;
    bool m_timersBound = false;

    wxDECLARE_EVENT_TABLE();
};
