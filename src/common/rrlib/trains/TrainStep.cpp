// One tick of the trains: each train's script takes its step, then the
// train moves by its speed controller, meets the other trains, and its cars
// follow the lead car along the track. What happened becomes one event code.
#include <algorithm>

#include "foundation/ModelServices.h"
#include "foundation/Settings.h"
#include "ops/CarReportMgr.h"
#include "script/TScript.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace {

Layout* LayoutOf(const Train& train)
{
    return train.GetOwner() ? train.GetOwner()->GetLayout() : nullptr;
}

// Widens the bounds by the rectangle; an empty one adds nothing.
void Grow(CRect& bounds, const CRect& r)
{
    if (r.left >= r.right || r.top >= r.bottom)
        return;
    // Empty bounds are replaced, not widened: taking the minimum with an all-zero rectangle would
    // stretch the result to the origin.
    if (bounds.left >= bounds.right || bounds.top >= bounds.bottom) {
        bounds = r;
        return;
    }
    bounds.left = std::min(bounds.left, r.left);
    bounds.top = std::min(bounds.top, r.top);
    bounds.right = std::max(bounds.right, r.right);
    bounds.bottom = std::max(bounds.bottom, r.bottom);
}

void CountIncident(Layout* layout)
{
    if (layout)
        layout->AddCrash();
}

} // namespace

// Settings of the innermost running tick, null outside one. It points into a ScopedTrainTick and
// owns nothing.
const TrainTickSettings* train_tick_detail::running = nullptr;

// --- settings of a tick

int ReadCarDirectionSample()
{
    Settings& settings = GetSettings();
    const int factor = settings.GetInt(SettingNo::CarDirectionSample);
    if (factor >= 3 && factor <= 8)
        return factor;
    // The corrected value is written back to the settings: 0 is stored as 3 and 12 as 8.
    const int fixed = factor > 8 ? 8 : 3;
    settings.SetInt(SettingNo::CarDirectionSample, fixed);
    return fixed;
}

TrainTickSettings TrainTickSettings::Read()
{
    const Settings& s = GetSettings();
    TrainTickSettings t;
    t.opMode = s.GetInt(SettingNo::OpMode);
    t.couplingSpeed = s.GetInt(SettingNo::CouplingSpeed);
    t.minCouplingDist = s.GetInt(SettingNo::MinCouplingDist);
    t.accelFactor = s.GetInt(SettingNo::AccelFactor);
    t.carDirectionSample = s.GetInt(SettingNo::CarDirectionSample);
    return t;
}

// The previous pointer is kept so that ticks can nest. They must end in reverse order, and the
// object must stay where it is while its m_values is pointed to.
ScopedTrainTick::ScopedTrainTick()
    : m_values(TrainTickSettings::Read()), m_previous(train_tick_detail::running)
{
    train_tick_detail::running = &m_values;
}

ScopedTrainTick::~ScopedTrainTick()
{
    train_tick_detail::running = m_previous;
}

void PlayTrainStepSound(TrainStepEvent event)
{
    // The crash sound plays regardless of the OtherSounds setting; the coupling sound depends on
    // it.
    if (event == TrainStepEvent::Crashed)
        GetModelServices().PlayNamedSound("IDR_CRASH_WAVE");
    else if (event == TrainStepEvent::Coupled && GetSettings().GetBool(SettingNo::OtherSounds))
        GetModelServices().PlayNamedSound("IDR_COUPLE_WAVE");
}

// --- one train

bool Train::IsLinkTrain() const
{
    if (flags & TRNF_LINK_TRAIN)
        return true;
    return std::any_of(m_cars.begin(), m_cars.end(),
                       [](const Car& c) { return (c.flags & CARF_CROSSING_LINK) != 0; });
}

CRect Train::GetCarsBounds() const
{
    CRect bounds;
    for (const Car& c : m_cars)
        Grow(bounds, c.rect);
    return bounds;
}

// Ahead means towards index 0, or towards the end of the list when the train is reversed. For the
// leading car the index is -1 or the car count, so GetCar has to cope with both.
Car* Train::GetCarAhead(const Car& car)
{
    const int count = GetCarCount();
    for (int i = 0; i < count; ++i)
        if (&m_cars[i] == &car)
            return GetCar(m_rev ? i + 1 : i - 1);
    return nullptr;
}

// A non-zero forcedDistance bypasses the engine check and the speed controller. False means that
// nothing happened, and the event is then None; true can also mean a train that was blocked and
// stopped, with TRNF_MOVED clear. Collisions are settled before any car moves, then the lead car
// moves and the others follow by the distance it achieved.
bool Train::Step(TrainStepEvent& event, int forcedDistance, bool allowCrash)
{
    flags &= ~TRNF_MOVED;
    event = TrainStepEvent::None;
    m_stationTracker.Reset();
    if (m_cars.empty())
        return false;

    int distance = forcedDistance;
    if (distance == 0) {
        // A train flagged as a link train may run without an engine of its own.
        if (!HasEngine() && !(flags & TRNF_LINK_TRAIN))
            return false;
        if (m_mover.GetCurrentSpeed() == 0 && m_mover.GetTargetSpeed() == 0)
            return false;
        distance = StepSpeed();
        if (distance == 0)
            return false;
    }

    // Gathered while the cars move, which touches each car only once.
    m_prevBounds = CRect();
    Layout* layout = LayoutOf(*this);
    const TrainTickSettings* tick = GetRunningTickSettings();
    const Settings& settings = GetSettings();
    // Outside a running tick the mode is read from the settings directly.
    const int opMode = tick ? tick->opMode : settings.GetInt(SettingNo::OpMode);
    const bool mayCrash = allowCrash && opMode == 1 && !GetModelServices().IsOpeningDocument();

    Train* other = nullptr;
    int hitIndex = -1;
    bool collided = false;
    // A true result is a coupling; a hit that is no coupling comes back through collided.
    if (TestCollision(other, hitIndex, collided, forcedDistance != 0)) {
        // Taken before Couple changes the cars, so the bounds show them where they stood.
        m_prevBounds = GetCarsBounds();
        m_owner->Couple(*this, *other, hitIndex);
        event = TrainStepEvent::Coupled;
        flags |= TRNF_MOVED;
        return true;
    }
    if (collided) {
        m_prevBounds = GetCarsBounds();
        if (mayCrash) {
            event = TrainStepEvent::Crashed;
            Crash(settings.GetInt(SettingNo::CrashSeverity));
            Reverse();
            flags |= TRNF_MOVED;
            CountIncident(layout);
            return true;
        }
        // Mode 2 stops the train. What is left, including mode 1 when a crash is not allowed,
        // reverses it below unless it is a link train.
        if (opMode == 2) {
            event = TrainStepEvent::BlockedStopped;
            Stop(true);
            flags &= ~TRNF_MOVED;
            CountIncident(layout);
            return true;
        }
        if (!IsLinkTrain()) {
            event = TrainStepEvent::BlockedReversed;
            Reverse();
            flags |= TRNF_MOVED;
            CountIncident(layout);
            return true;
        }
        // A train half across a layout link cannot turn back; it goes on.
    }

    // A crashed train is put back on its track before it moves again.
    if (m_cars[0].IsCrashed())
        ArrangeCars(true);

    const int front = GetFrontCarIndex();
    const int rear = GetRearCarIndex();
    const int count = GetCarCount();
    Car& lead = m_cars[front];
    const int leadTrack = lead.GetPos().GetTrackNumber();
    // Collects where the cars stood, so each rectangle has to be added before its car moves: the
    // lead car's here, the rear car's just ahead of its Follow, while FollowMiddleCars is handed
    // the bounds for the rest.
    CRect before = lead.rect;
    bool hiddenCrossed = false;
    bool leadLink = false;
    // The walk keeps the piece the lead car ends on for the cars behind it.
    struct OpenStepSpan {
        explicit OpenStepSpan(Train& t) : train(t)
        {
            train.m_stepSpan.Start();
            train.m_stepSpanOpen = true;
        }
        // Closes the span on every way out of the step, so the flag cannot stay set after a return
        // or an exception.
        ~OpenStepSpan()
        {
            train.m_stepSpanOpen = false;
            train.m_stepSpan.Start();
        }
        Train& train;
    } stepSpan(*this);
    // A lone car is both lead and rear, hence its own crossing mode; the loop below skips it as
    // the lead.
    const bool full = lead.Move(distance, count == 1 ? TRK_CROSS_ONLY_CAR : TRK_CROSS_CAR,
                                &hiddenCrossed, &leadLink);
    m_stationTracker.OnTrackChanged(leadTrack, lead, true, count == 1);
    // If the lead car was asked for 12 and got only 7, the others must follow by 7 or they would
    // run up on it. After a hidden crossing the full distance stays in force.
    if (!full && !hiddenCrossed)
        distance = lead.GetMoved();
    m_distanceRun += lead.GetMoved();

    bool rearLink = false;
    // In the order of the list; the cars between the lead and the rear car
    // go as one run.
    for (int i = 0; i < count; ++i) {
        // With six cars, front 0 and rear 5, the run is 1 up to but not including 5. Setting i to
        // 4 lets the loop's increment land on the rear car. In a reversed train the rear car 0
        // follows first, and car 5 is skipped as the lead.
        if (i != front && i != rear) {
            int end = count;
            if (front > i)
                end = std::min(end, front);
            if (rear > i)
                end = std::min(end, rear);
            Car::FollowMiddleCars(m_cars.data(), i, end, count, distance, m_stepSpan, before);
            i = end - 1;
            continue;
        }
        // Asking for the memory of a car two ahead early hides the wait.
        if (i + 2 < count)
            m_cars[i + 2].PrefetchForMove();
        if (i == front)
            continue;
        Car& car = m_cars[i];
        Grow(before, car.rect);
        // Noted before Follow, because the tracker needs the track the rear car is leaving.
        const int rearTrack = car.GetPos().GetTrackNumber();
        car.Follow(distance, TRK_CROSS_REAR, m_stepSpan, &rearLink);
        m_stationTracker.OnRearTrackChanged(rearTrack, car);
    }

    m_prevBounds = before;
    // The weakest event: a link crossing or a blocked track below overwrites it, and the rear
    // car's crossing takes precedence over the lead car's.
    if (m_stationTracker.HasArrived() || m_stationTracker.HasDeparted())
        event = TrainStepEvent::StationEvent;
    if (rearLink) {
        event = TrainStepEvent::LinkLeft;
    } else if (leadLink) {
        event = TrainStepEvent::LinkEntered;
    } else if (!full) {
        // Unlike the collision case, mode 1 without leave to crash matches no branch here, so the
        // event and the direction stay as they are.
        if (opMode == 0) {
            event = TrainStepEvent::BlockedReversed;
            Reverse();
            CountIncident(layout);
        } else if (mayCrash) {
            event = TrainStepEvent::Crashed;
            Crash(settings.GetInt(SettingNo::CrashSeverity));
            Reverse();
            CountIncident(layout);
        } else if (opMode == 2) {
            event = TrainStepEvent::BlockedStopped;
            Stop(true);
            CountIncident(layout);
        }
    }

    if (GetModelServices().IsRecordingScript())
        GetModelServices().FlushStaleRecord();
    flags |= TRNF_MOVED;
    if (layout)
        layout->GetScripts().GetRewindPoint().SetTrainsInPlace(false);
    return true;
}

// --- all trains of the layout

bool Trains::Step(TrainStepEvent& event, StatementExecutor* executor, int& trainNumber)
{
    event = TrainStepEvent::None;
    TrainStepEvent seen = TrainStepEvent::None;
    bool movedAny = false;
    ScopedTrainTick tick;
    BuildEndCars();
    for (int i = 0; i < GetCount(); ++i) {
        Train* train = GetTrainAt(i);
        if (!train)
            break;
        if (train->flags & TRNF_EMPTIED)
            continue;
        if (executor && train->HasScript()) {
            TScript* script = train->GetScript();
            if (script && script->IsRunning() && script->GetKind() != 4) {
                executor->StepScript(*script, *train);
                // The statement may have changed the list, the cars and the
                // settings.
                tick.Refresh();
                BuildEndCars();
                // Fetched again by index, since the old pointer may no longer be valid after the
                // script's statement.
                train = GetTrainAt(i);
                if (!train)
                    break;
                if (train->flags & TRNF_EMPTIED)
                    continue;
            }
        }

        TrainStepEvent code = TrainStepEvent::None;
        const bool moved = train->Step(code, 0, true);
        if (moved)
            RefreshEndCars(i, *train);
        // With a redraw requested, an unmoved train goes on as well; if it is the selected one, it
        // still passes on a code seen earlier in the list.
        if (!moved && !m_redrawRequest)
            continue;
        // The first code other than None is kept, and only a coupling may replace it.
        if (code == TrainStepEvent::Coupled || seen == TrainStepEvent::None)
            seen = code;
        movedAny = movedAny || moved;

        if (i == m_selNo)
            event = seen;
        // A coupling is always reported too: the purge below deletes a train
        // that the application's train tree still shows.
        else if (seen == TrainStepEvent::Crashed || seen == TrainStepEvent::Coupled)
            event = seen;
        // Only here is trainNumber set, so it means something to the caller only with a link
        // event. The trains further down the list wait for the next tick.
        if (seen == TrainStepEvent::LinkEntered || seen == TrainStepEvent::LinkLeft) {
            event = seen;
            trainNumber = train->id;
            break;
        }
        if (seen == TrainStepEvent::Crashed || seen == TrainStepEvent::Coupled)
            break;
    }
    m_endCarsValid = false;
    // Done after the loop, as deleting trains inside it would upset the index and the train
    // pointer in use.
    if (movedAny && seen == TrainStepEvent::Coupled)
        PurgeDeadTrains();
    m_redrawRequest = false;
    return movedAny;
}
