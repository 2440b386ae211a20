// The main frame's timers: the heartbeat (id 1) that runs the tick and
// rests while the tick finds nothing to do, the horn's one-shot (id 2) and
// the CarX mark's one-shot (id 3).
#include <wx/docview.h>

#include "app/KZMApp.h"
#include "app/MainFrame.h"
#include "doc/Heartbeat.h"
#include "doc/KZMDoc.h"
#include "kit/CommandIds.h"
#include "panels/LocoViewCtrl.h"
#include "panels/LocoViewPane.h"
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
    m_timerEvents.Bind(wxEVT_TIMER, &CMainFrame::OnTimerEvent, this, kHeartbeatTimerId, kCarXTimerId);
}

void CMainFrame::StartHeartbeat()
{
    BindTimers();
    SetResting(false);
    m_heartbeatTimer.Start(GetHeartbeatPeriod());
}

void CMainFrame::StopHeartbeat()
{
    SetResting(false);
    m_heartbeatTimer.Stop();
}

void CMainFrame::SetResting(bool resting)
{
    m_heartbeatResting = resting;
    m_quietTicks = 0;
    SetHeartbeatResting(resting);
}

void CMainFrame::RestHeartbeat()
{
    SetResting(true);
    m_heartbeatTimer.Start(kHeartbeatRestMs);
}

void CMainFrame::WakeHeartbeat()
{
    // Cheap when awake: the trains call it whenever they are given speed.
    if (!m_heartbeatResting)
        return;
    SetResting(false);
    if (m_heartbeatTimer.IsRunning())
        m_heartbeatTimer.Start(GetHeartbeatPeriod());
    WakeLocoView();
}

void CMainFrame::OnUserInput()
{
    if (m_heartbeatResting)
        WakeHeartbeat();
    else
        WakeLocoView();
}

void CMainFrame::WakeLocoView()
{
    if (auto* bar = dynamic_cast<LVBar*>(GetPaneWindow(ID_PANE_LOCO_VIEW)))
        bar->GetCtrl().Wake();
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
    if (IsBeingDeleted())
        return;
    OnTimer(event.GetId());
    // What the tick changes in menus and tool bars is asked for at the idle
    // pass's slow pace; the heartbeat's every event needs none of its own.
    if (event.GetId() == kHeartbeatTimerId)
        if (CKZMApp* app = GetKZMApp())
            app->LeaveIdleToPace();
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
                // The trains' redraw is the next tick's.
                WakeHeartbeat();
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
    // Only the frame's own running heartbeat rests; a tick run by hand
    // leaves it alone.
    if (id != kHeartbeatTimerId || !m_heartbeatTimer.IsRunning())
        return;
    if (app->TickHasWork()) {
        if (m_heartbeatResting)
            WakeHeartbeat();
        m_quietTicks = 0;
    } else if (!m_heartbeatResting && ++m_quietTicks > GetTickPaceLimit()) {
        // The quiet ticks ran the paced work at least once.
        RestHeartbeat();
    }
}
