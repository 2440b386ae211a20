// The main frame's timers: the heartbeat (id 1) that runs the tick, the
// horn's one-shot (id 2) and the CarX mark's one-shot (id 3).
#include <wx/docview.h>

#include "app/KZMApp.h"
#include "app/MainFrame.h"
#include "doc/Heartbeat.h"
#include "doc/KZMDoc.h"
#include "trains/TrainHorn.h"

namespace {

// Clears the running flag even when the tick throws.
class TickRunningScope {
public:
    TickRunningScope() { SetTickRunning(true); }
    ~TickRunningScope() { SetTickRunning(false); }
    TickRunningScope(const TickRunningScope&) = delete;
    TickRunningScope& operator=(const TickRunningScope&) = delete;
};

} // namespace

void CMainFrame::BindTimers()
{
    if (m_timersBound)
        return;
    m_timersBound = true;
    Bind(wxEVT_TIMER, &CMainFrame::OnTimerEvent, this, kHeartbeatTimerId, kCarXTimerId);
}

void CMainFrame::StartHeartbeat()
{
    BindTimers();
    m_heartbeatTimer.Start(GetHeartbeatPeriod());
}

void CMainFrame::StopHeartbeat()
{
    m_heartbeatTimer.Stop();
}

int CMainFrame::StartHornTimer(int milliseconds)
{
    BindTimers();
    m_hornTimer.StartOnce(milliseconds > 0 ? milliseconds : 1);
    m_hornTimerId = kHornTimerId;
    return m_hornTimerId;
}

void CMainFrame::KillHornTimer(int id)
{
    if (id != kHornTimerId)
        return;
    m_hornTimer.Stop();
    m_hornTimerId = -1;
}

void CMainFrame::StartCarXTimer(int milliseconds)
{
    BindTimers();
    m_carXTimer.StartOnce(milliseconds > 0 ? milliseconds : 1);
    m_carXTimerId = kCarXTimerId;
}

void CMainFrame::OnTimerEvent(wxTimerEvent& event)
{
    // A frame on its way out runs nothing more.
    if (!IsBeingDeleted())
        OnTimer(event.GetId());
}

void CMainFrame::OnTimer(int id)
{
    if (id == m_hornTimerId) {
        KillHornTimer(id);
        OnHornTimerElapsed();
        return;
    }
    if (id == m_carXTimerId) {
        m_carXTimer.Stop();
        m_carXTimerId = -1;
        if (CKZMApp* app = GetKZMApp())
            if (CKZMDoc* doc = app->GetActiveDoc(true)) {
                doc->SetCarMarker(false);
                GetTickServices().ClearCarXMark(*doc);
            }
        return;
    }
    // A message that comes while a tick runs (a message box of the tick
    // dispatches them) is dropped, not queued.
    if (IsTickSuspended() || IsTickRunning())
        return;
    CKZMApp* app = GetKZMApp();
    if (!app)
        return;
    TickRunningScope running;
    app->OnTick();
}
