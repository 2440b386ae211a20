#include "doc/Heartbeat.h"

#include "doc/KZMDoc.h"
#include "foundation/Settings.h"
#include "kit/ServiceSlot.h"

namespace {

bool g_tickRunning = false;
bool g_heartbeatResting = false;
int g_tickCounter = 0;
ServiceSlot<TickServices> g_tickServices;

} // namespace

int GetHeartbeatPeriod()
{
    const int period = GetSettings().GetInt(SettingNo::MFTimerMsec);
    // A negative period would mean "the last one" to the timer.
    return period > 0 ? period : 10;
}

int GetTickPaceLimit()
{
    const int n = 100 / GetHeartbeatPeriod();
    return n > 0 ? n : 1;
}

bool IsHeartbeatResting()
{
    return g_heartbeatResting;
}

void SetHeartbeatResting(bool resting)
{
    g_heartbeatResting = resting;
}

bool IsTickRunning()
{
    return g_tickRunning;
}

void SetTickRunning(bool running)
{
    g_tickRunning = running;
}

// The document part's opening flag is the one switch, so that its open
// checks and save prompts hold the heartbeat too.
bool IsTickSuspended()
{
    return GetDocOpenFlags().openChecksInProgress;
}

int GetTickCounter()
{
    return g_tickCounter;
}

void CountTick()
{
    ++g_tickCounter;
}

TickSuspender::TickSuspender() : m_previous(GetDocOpenFlags().openChecksInProgress)
{
    GetDocOpenFlags().openChecksInProgress = true;
}

TickSuspender::~TickSuspender()
{
    GetDocOpenFlags().openChecksInProgress = m_previous;
}

TickServices& GetTickServices()
{
    return g_tickServices.Get();
}

TickServices* SetTickServices(TickServices* services)
{
    return g_tickServices.Set(services);
}
