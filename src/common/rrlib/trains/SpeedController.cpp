/*
 * Lets a train's running speed follow the speed wanted for it and turns elapsed clock time into
 * whole layout units to move. Train::ApplySpeed limits the wanted speed m_dspeed and hands it to
 * the Mover as target; StepSpeed then has Mover::Step close the gap and answers the distance. Step
 * measures from m_mark, so its result depends on when the clock was last restarted.
 */
#include "trains/SpeedController.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "Services.h"
#include "foundation/ModelServices.h"
#include "foundation/Settings.h"
#include "ops/CarReportMgr.h"
#include "script/ScrStatement.h"
#include "script/TScript.h"
#include "track/Layout.h"
#include "track/LayoutUnits.h"
#include "trains/Train.h"
#include "trains/TrainStep.h"
#include "trains/Trains.h"

namespace {

class PlatformTrainClock : public TrainClock {
public:
    uint32_t NowMs() const override { return GetTickCount(); }
};

PlatformTrainClock g_platformClock;
TrainClock* g_clock = nullptr;

// The acceleration step is given per 20 ms.
constexpr double kStepPeriodMs = 20.0;
// A speed gap below this is closed at once, and a change must exceed it to be reported.
constexpr double kSnap = 0.005;

} // namespace

TrainClock& GetTrainClock()
{
    return g_clock ? *g_clock : g_platformClock;
}

TrainClock* SetTrainClock(TrainClock* clock)
{
    TrainClock* previous = g_clock;
    g_clock = clock;
    return previous;
}

Mover::Mover() : m_mark(GetTrainClock().NowMs()) {}

void Mover::RestartClock()
{
    m_mark = GetTrainClock().NowMs();
}

void Mover::SetTargetSpeed(double speed)
{
    // A moving train is stepped every tick, so its mark is fresh; restarting
    // it would drop the time since the last step.
    if (speed != 0 && m_current < 0.01)
        RestartClock();
    m_target = speed;
    if (speed != 0)
        GetModelServices().WakeHeartbeat();
}

int Mover::Step(bool* cameToRest)
{
    const TrainTickSettings* tick = GetRunningTickSettings();
    int factor = tick ? tick->accelFactor : GetSettings().GetInt(SettingNo::AccelFactor);
    bool timeScaled = true;
    // Above 100 the excess is the factor and the step ignores the tick's length: 110 gives factor
    // 10, not scaled by time.
    if (factor > 100) {
        factor -= 100;
        timeScaled = false;
    }
    // Past 20 the step would turn negative and drive the speed away from
    // its target.
    factor = std::clamp(factor, 0, 20);
    const uint32_t now = GetTrainClock().NowMs();
    const uint32_t elapsed = now - m_mark;
    m_mark = now;

    const double before = m_current;
    const double difference = m_target - m_current;
    // Factor 0 means no curve at all; it must be caught here because the step below divides by the
    // factor.
    if (factor == 0 || (difference >= 0 && difference < kSnap) ||
        (difference <= 0 && difference > -kSnap)) {
        m_current = m_target;
    } else {
        // The step grows with the speed and shrinks as the factor rises. Factor 10 at speed 70:
        // (70 / 350 + 1) * 2.75 = 3.3, doubled to 6.6 for a 40 ms tick.
        double step = (m_current / (factor * 35.0) + 1.0) * ((21 - factor) * 0.25);
        if (timeScaled)
            step = step * elapsed / kStepPeriodMs;
        if (difference > 0)
            m_current = std::min(m_current + step, m_target);
        else
            m_current = std::max(m_current - step, m_target);
    }
    if (m_current < 0)
        m_current = 0;

    // Rounding to the nearest unit can move slightly too much, so the carry may be negative: 20 ms
    // at speed 130 make 2.6, moved as 3 with -0.4 carried; the next 2.2 moves 2.
    const double due = elapsed * m_current / 1000.0 + m_carry;
    const int distance = static_cast<int>(std::lround(due));
    m_carry = due - distance;
    if (m_current == 0)
        m_carry = 0;

    if (std::fabs(m_current - before) > kSnap)
        GetModelServices().OnTrainNotice(TrainNotice::SpeedChanged);
    if (cameToRest)
        *cameToRest = false;
    // Tests the state, not a change, so stepping a train that already stands reports it again.
    if (m_target == 0 && m_current < 0.01) {
        if (cameToRest)
            *cameToRest = true;
        GetModelServices().OnTrainNotice(TrainNotice::Stopped);
    }
    return distance;
}

// --- the train's speed

namespace {

void ReportTrainChange(Train& train, int kind)
{
    if (Trains* owner = train.GetOwner())
        owner->ReportChange(kind, &train);
}

} // namespace

int Train::StepSpeed()
{
    bool cameToRest = false;
    const int distance = m_mover.Step(&cameToRest);
    if (cameToRest) {
        if (HasScript())
            if (TScript* script = GetScript(); script && script->IsRunning())
                script->OnEvent(SCR_WAIT_STOP, 0);
        ReportTrainChange(*this, CRC_TRAIN_STOPPED);
    }
    return distance;
}

void Train::ApplySpeed()
{
    const double old = m_mover.GetCurrentSpeed();
    if (old != 0 && m_dspeed == 0)
        m_stopTime = static_cast<int64_t>(std::time(nullptr));
    if (m_dspeed < 0.1)
        m_dspeed = 0;
    if (!HasEngine() && !(flags & TRNF_LINK_TRAIN))
        m_dspeed = 0;
    m_dspeed = std::min(m_dspeed, GetMaxSpeedRRU());
    m_mover.SetTargetSpeed(m_dspeed);
    if (std::fabs(old - m_dspeed) > 0.5)
        NotifyRecorder(3, static_cast<int>(std::lround(m_dspeed)));
}

void Train::Stop(bool immediate)
{
    m_resumeSpeed = m_dspeed;
    if (m_mover.GetCurrentSpeed() != 0)
        m_stopTime = static_cast<int64_t>(std::time(nullptr));
    m_dspeed = 0;
    if (immediate) {
        m_mover.SetTargetSpeed(0);
        m_mover.SetCurrentSpeed(0);
    } else {
        // Only the target drops here, so the train brakes over the following steps; the stop is
        // reported below at once and again by StepSpeed at rest.
        ApplySpeed();
    }
    NotifyRecorder(4);
    ReportTrainChange(*this, CRC_TRAIN_STOPPED);
}

void Train::Resume()
{
    m_dspeed = m_resumeSpeed;
    ApplySpeed();
}

bool Trains::IsAnyTrainRunning() const
{
    // Goes by the wanted speed, so a train still braking to 0 does not count.
    for (int i = 0; i < GetCount(); ++i)
        if (const Train* t = GetTrainAt(i); t && t->GetDesiredSpeed() != 0)
            return true;
    return false;
}

bool Trains::IsSelectedTrainRunning() const
{
    const Train* t = GetSelectedTrain();
    return t && t->GetDesiredSpeed() != 0;
}

void Trains::ApplySpeeds()
{
    for (int i = 0; i < GetCount(); ++i)
        if (Train* t = GetTrainAt(i))
            t->ApplySpeed();
}

void Trains::StopAll(bool immediate)
{
    for (int i = 0; i < GetCount(); ++i)
        if (Train* t = GetTrainAt(i))
            t->Stop(immediate);
}

// Drops the time since each train's last step, so that a pause is not made up as one long move;
// speeds and carried fractions stay.
void Trains::RestartSpeedClocks()
{
    for (int i = 0; i < GetCount(); ++i)
        if (Train* t = GetTrainAt(i))
            t->GetMover().RestartClock();
}
