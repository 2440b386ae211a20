// A car's move along the track: dead ends and closed junctions, hidden
// tracks crossed in one jump, layout links, and the spot a script waits for.
#include <algorithm>
#include <cstdlib>

#include "foundation/ModelServices.h"
#include "foundation/Settings.h"
#include "script/TScript.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "trains/Car.h"
#include "trains/CarCollectionEx.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace {

// A car read or built without its track container takes its train's.
void AdoptTrainTracks(Car& car)
{
    if (car.GetPos().GetTracks())
        return;
    Train* train = car.GetTrain();
    Layout* layout = train && train->GetOwner() ? train->GetOwner()->GetLayout() : nullptr;
    if (layout)
        car.GetPos().SetTracks(&layout->GetTracks());
}

} // namespace

int Car::GetGap() const
{
    if (const CarCollectionEx* coll = GetCollection())
        return coll->GetCarGap();
    return GetSettings().GetInt(SettingNo::CarGap);
}

bool Car::CanMoveOnLink(int& distance)
{
    const int fromStart = m_pos.GetDistFromStart();
    const int toEnd = m_pos.DistanceToEnd();
    if (fromStart != 0 && toEnd != 0)
        return true;
    if (!GetModelServices().IsOpeningDocument()) {
        // Facing the link itself: the car waits for the hand-over.
        const bool toStart = m_pos.IsHeadingToStart();
        if ((fromStart == 0 && toStart) || (toEnd == 0 && !toStart))
            return false;
    }
    Car* ahead = m_train ? m_train->GetCarAhead(*this) : nullptr;
    if (!ahead)
        return true;
    if (ahead->flags & CARF_CROSSING_LINK)
        return false;
    const int spacing = ahead->GetGap() + (ahead->GetLength() + GetLength()) / 2;
    const int measured = m_pos.DistanceTo(ahead->GetPos());
    if (measured <= spacing)
        return false;
    distance = measured - spacing;
    return true;
}

bool Car::Move(int distance, int mode, bool* hiddenCrossed, bool* linkReached)
{
    AdoptTrainTracks(*this);
    if (hiddenCrossed)
        *hiddenCrossed = false;
    if (linkReached)
        *linkReached = false;
    Track* startTrack = m_pos.GetTrack();
    if (!startTrack)
        return false;
    m_crashed = false;
    m_preMoveRect = rect;

    // Most cars of a tick: on a seen track, watching for nothing, not on a
    // layout link, and the move stays on the track.
    if (!(flags & CARF_CROSSING_LINK) && m_trigger.GetTrackNumber() <= 0 &&
        !startTrack->IsHidden() && m_pos.MoveWithinTrack(*startTrack, distance, GetLength() / 2))
        [[likely]] {
        m_moved = distance;
        startTrack->SetTraversed(true);
        PlaceOutline(*startTrack, false);
        return true;
    }
    return MoveAlong(*startTrack, distance, mode, hiddenCrossed, linkReached);
}

bool Car::MoveAlong(Track& startTrack, int distance, int mode, bool* hiddenCrossed,
                    bool* linkReached)
{
    const int startTrackNumber = m_pos.GetTrackNumber();
    const bool wasCrossing = (flags & CARF_CROSSING_LINK) != 0;

    // Crossing a junction may set off actions that move junctions.
    if (m_train)
        m_train->ForgetStepSpan();
    if (wasCrossing && !CanMoveOnLink(distance))
        return true;

    bool blocked = false;
    bool watchReached = false;
    const bool watching = m_trigger.GetTrackNumber() > 0;
    if (watching && !m_trigger.GetTracks())
        m_trigger.SetTracks(m_pos.GetTracks());
    m_moved =
        m_pos.Move(distance, mode, &blocked, this, watching ? &m_trigger : nullptr, &watchReached);

    if (watchReached) {
        TScript* script = m_train ? m_train->GetScript() : nullptr;
        if (script && script->IsRunning() && script->IsWaitingForTrackPos()) {
            Track* watched = m_trigger.GetTrack();
            script->OnTrackPosReached(m_trigger.GetTrackNumber(), m_trigger.GetDistFromStart(),
                                      m_trigger.IsHeadingToStart(), TrkPos::TrackLength(watched),
                                      watched ? watched->GetStartJxn() : 0,
                                      watched ? watched->GetEndJxn() : 0);
        }
        m_trigger.SetTrackNumber(0);
    }

    if (wasCrossing) {
        flags &= ~CARF_CROSSING_LINK;
        blocked = false;
        if (linkReached && IsRearCar()) {
            *linkReached = true;
            return true;
        }
    }

    Track* track = m_pos.GetTrackNumber() == startTrackNumber ? &startTrack : m_pos.GetTrack();
    if (!track)
        return false;
    track->SetTraversed(true);
    if (blocked && track->HasLink()) {
        if (linkReached)
            *linkReached = true;
        flags |= CARF_CROSSING_LINK;
        return true;
    }

    if (!track->IsHidden()) {
        if (m_moved <= 0)
            return false;
        PlaceOutline(*track, false);
        return m_moved == std::abs(distance);
    }
    // Nothing of a hidden track is seen: the car is over it in one move.
    m_moved += m_pos.Move(TrkPos::TrackLength(track), mode, nullptr, this);
    if (hiddenCrossed)
        *hiddenCrossed = true;
    return true;
}
