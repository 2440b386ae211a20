// Trains meeting trains: the contact test of a train's front car against
// the end cars of the others, coupling two trains into one, crashing, and
// removing the trains that coupling emptied.
#include <algorithm>
#include <cmath>

#include "Services.h"
#include "foundation/ModelServices.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "ops/CarReportMgr.h"
#include "scenery/GeomUtil.h"
#include "script/ScrStatement.h"
#include "script/TScript.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/LayoutLinks.h"
#include "track/LayoutUnits.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/TrainStep.h"
#include "trains/Trains.h"

namespace {

bool TrackHasJxn(const Track& track, int jxn)
{
    return jxn > 0 && (track.GetStartJxn() == jxn || track.GetEndJxn() == jxn);
}

// The exit a train from the track would take at the junction, asked without
// throwing the switch the way a real crossing may.
int ExitTrackWithoutThrowing(Jxn& jxn, int fromTrack)
{
    const int route = jxn.GetCurrentRoute();
    const bool runThrough = jxn.HasRunThroughMark();
    int end = 0;
    const int exit = jxn.GetExitTrack(fromTrack, end);
    jxn.SetCurrentRoute(route);
    jxn.SetRunThroughMark(runThrough);
    return exit;
}

// Whether car D lies ahead of car C along C's heading.
bool LiesAhead(const TrkPos& c, const Track& cTrack, const TrkPos& d, Tracks& tracks)
{
    if (d.GetTrackNumber() == c.GetTrackNumber())
        return c.IsHeadingToStart() == (c.GetDistFromStart() >= d.GetDistFromStart());
    const Track* dTrack = d.GetTrack();
    if (!dTrack)
        return false;
    int shared = 0;
    if (TrackHasJxn(*dTrack, cTrack.GetEndJxn()))
        shared = cTrack.GetEndJxn();
    else if (TrackHasJxn(*dTrack, cTrack.GetStartJxn()))
        shared = cTrack.GetStartJxn();
    if (shared == 0)
        return false;
    // The shared junction must be the one C is heading for.
    if ((shared == cTrack.GetStartJxn()) != c.IsHeadingToStart())
        return false;
    Jxn* jxn = tracks.FindJxn(shared);
    return jxn && ExitTrackWithoutThrowing(*jxn, c.GetTrackNumber()) == d.GetTrackNumber();
}

// A car heads toward the junction when it is its track's end it runs to.
bool HeadsToward(const TrkPos& pos, const Track& track, int jxn)
{
    return (track.GetStartJxn() == jxn && pos.IsHeadingToStart()) ||
           (track.GetEndJxn() == jxn && !pos.IsHeadingToStart());
}

// The two cars run the same way; cars on tracks that share no junction are
// taken to, so that nothing turns.
bool RunSameWay(const TrkPos& c, const TrkPos& d)
{
    if (c.GetTrackNumber() == d.GetTrackNumber())
        return c.IsHeadingToStart() == d.IsHeadingToStart();
    const Track* ct = c.GetTrack();
    const Track* dt = d.GetTrack();
    if (!ct || !dt)
        return true;
    for (int jxn : {ct->GetEndJxn(), ct->GetStartJxn()})
        if (TrackHasJxn(*dt, jxn))
            return HeadsToward(c, *ct, jxn) != HeadsToward(d, *dt, jxn);
    return true;
}

} // namespace

bool Train::TestCollision(Train*& other, int& hitIndex, bool& collided, bool forced)
{
    collided = false;
    if (!m_owner || m_owner->GetCount() < 2)
        return false;
    if (!forced && m_dspeed == 0)
        return false;
    const TrainTickSettings* tick = GetRunningTickSettings();
    const double couplingSpeed =
        MphToRRUPerSec(tick ? tick->couplingSpeed : GetSettings().GetInt(SettingNo::CouplingSpeed));
    collided = m_owner->FindCollision(*this, GetFrontCarIndex(), other, hitIndex);
    if (forced)
        return collided;
    return collided && couplingSpeed > m_dspeed && couplingSpeed > other->GetDesiredSpeed() &&
           !GetModelServices().IsOpeningDocument();
}

namespace {

bool Overlap(const CRect& a, const CRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

struct Tester {
    const Car& car;
    const TrkPos& pos;
    const Track& track;
    Tracks& tracks;
    CPoint centre;
    int minDist;

    // D is the end car of another train, its outline already found to meet C's.
    bool Touches(const Car& d) const
    {
        if ((d.flags & CARF_CROSSING_LINK) || !d.IsOnTrack())
            return false;
        if (!LiesAhead(pos, track, d.GetPos(), tracks))
            return false;
        const int reach = minDist + (car.GetLength() + d.GetLength()) / 2;
        return PointDistanceRounded(centre, d.rect.CenterPoint()) <= reach;
    }
};

bool IsLiveTrain(const Train* t)
{
    return t && !(t->flags & TRNF_EMPTIED) && t->GetCarCount() > 0;
}

} // namespace

void Trains::BuildEndCars()
{
    // The grid always holds each slot at the outline its entry names. The
    // slots of the last build are moved to the outlines of this one, which
    // leaves most of them in their cells; only a shorter list is built anew.
    const size_t held = m_endCars.size();
    size_t slot = 0;
    m_endCarsOfTrain.assign(static_cast<size_t>(GetCount()), -1);
    for (int i = 0; i < GetCount(); ++i) {
        Train* t = GetTrainAt(i);
        if (!IsLiveTrain(t))
            continue;
        m_endCarsOfTrain[static_cast<size_t>(i)] = static_cast<int32_t>(slot);
        const int count = t->GetCarCount();
        for (int j = 0; j < count; j += std::max(1, count - 1), ++slot) {
            Car& d = t->GetCars()[j];
            // Cars read from a file have no outline until they first move.
            if (d.rect.IsRectNull())
                d.UpdateBounds();
            if (slot < held) {
                EndCar& e = m_endCars[slot];
                if (e.rect != d.rect)
                    m_endCarGrid.Move(static_cast<int>(slot), e.rect, d.rect);
                e = {d.rect, t, j};
            } else {
                m_endCarGrid.Insert(static_cast<int>(slot), d.rect);
                m_endCars.push_back({d.rect, t, j});
            }
        }
    }
    if (slot < held) {
        m_endCars.resize(slot);
        m_endCarGrid.Clear();
        for (size_t k = 0; k < slot; ++k)
            m_endCarGrid.Insert(static_cast<int>(k), m_endCars[k].rect);
    }
    m_endCarsValid = true;
}

void Trains::RefreshEndCars(int trainIndex, const Train& train)
{
    auto refresh = [&](size_t slot) {
        EndCar& e = m_endCars[slot];
        if (e.index >= train.GetCarCount())
            return;
        const CRect& now = train.GetCars()[e.index].rect;
        m_endCarGrid.Move(static_cast<int>(slot), e.rect, now);
        e.rect = now;
    };
    // A train's entries follow one another from its first.
    const int32_t first = trainIndex >= 0 && trainIndex < static_cast<int>(m_endCarsOfTrain.size())
                              ? m_endCarsOfTrain[static_cast<size_t>(trainIndex)]
                              : -1;
    if (first >= 0 && static_cast<size_t>(first) < m_endCars.size() &&
        m_endCars[static_cast<size_t>(first)].train == &train) {
        for (size_t slot = static_cast<size_t>(first);
             slot < m_endCars.size() && m_endCars[slot].train == &train; ++slot)
            refresh(slot);
        return;
    }
    // The list changed under the tick: find the train's entries the long way.
    for (size_t slot = 0; slot < m_endCars.size(); ++slot)
        if (m_endCars[slot].train == &train)
            refresh(slot);
}

bool Trains::FindCollision(Train& train, int carIndex, Train*& other, int& otherIndex)
{
    Car* c = train.GetCar(carIndex);
    if (!c || (c->flags & CARF_CROSSING_LINK) || (train.flags & TRNF_EMPTIED))
        return false;
    if (c->rect.IsRectNull())
        c->UpdateBounds();
    const TrkPos& cPos = c->GetPos();
    const Track* cTrack = cPos.GetTrack();
    if (!cTrack || !cPos.GetTracks() || c->rect.IsRectNull())
        return false;
    const TrainTickSettings* tick = GetRunningTickSettings();
    const Tester tester{*c,
                        cPos,
                        *cTrack,
                        *cPos.GetTracks(),
                        c->rect.CenterPoint(),
                        tick ? tick->minCouplingDist
                             : GetSettings().GetInt(SettingNo::MinCouplingDist)};
    if (m_endCarsValid) {
        // The grid leaves out only end cars whose outline cannot meet this
        // one; the rest are tested in list order, so the first contact wins.
        m_endCarGrid.Collect(c->rect, m_endCarCandidates);
        for (int slot : m_endCarCandidates) {
            const EndCar& e = m_endCars[static_cast<size_t>(slot)];
            if (e.train == &train || !Overlap(c->rect, e.rect) || !IsLiveTrain(e.train) ||
                e.index >= e.train->GetCarCount())
                continue;
            if (tester.Touches(e.train->GetCars()[e.index])) {
                other = e.train;
                otherIndex = e.index;
                return true;
            }
        }
        return false;
    }
    for (int i = 0; i < GetCount(); ++i) {
        Train* u = GetTrainAt(i);
        if (u == &train || !IsLiveTrain(u))
            continue;
        const int count = u->GetCarCount();
        for (int j = 0; j < count; j += std::max(1, count - 1)) {
            Car& d = u->GetCars()[j];
            if (d.rect.IsRectNull())
                d.UpdateBounds();
            if (!d.rect.IsRectNull() && Overlap(c->rect, d.rect) && tester.Touches(d)) {
                other = u;
                otherIndex = j;
                return true;
            }
        }
    }
    return false;
}

EngineSoundRecord Train::CaptureEngineSounds() const
{
    EngineSoundRecord r;
    r.hornType = m_hornType;
    r.hornPath = m_hornPath;
    r.chuff = m_chuff;
    r.engineId = GetLeadEngineId();
    return r;
}

void Train::AppendCarsFrom(Train& other, int hitIndex)
{
    const Car* c = GetCar(GetFrontCarIndex());
    const Car* d = other.GetCar(hitIndex);
    if (!c || !d)
        return;
    const bool turn = (m_rev == other.m_rev) != RunSameWay(c->GetPos(), d->GetPos());
    if (turn)
        for (Car& car : other.m_cars)
            car.flags ^= CARF_BACKWARDS;

    // The shorter train's name is kept out of sight until they part again.
    bool mineFromEngine = false, theirsFromEngine = false;
    const CString mine = GetName(&mineFromEngine);
    const CString theirs = other.GetName(&theirsFromEngine);
    if (!mine.IsEmpty() && !theirs.IsEmpty() && mineFromEngine && theirsFromEngine) {
        const bool hideTheirs = other.GetCarCount() <= GetCarCount();
        (hideTheirs ? other : *this).SetName("__" + (hideTheirs ? theirs : mine));
    }

    KeepEngineSounds(other);

    // Car hitIndex ends up next to this train's front car.
    const int count = other.GetCarCount();
    std::vector<Car> incoming;
    incoming.reserve(count);
    if (hitIndex != 0)
        for (int i = count - 1; i >= 0; --i)
            incoming.push_back(other.m_cars[i]);
    else
        incoming = other.m_cars;
    for (Car& car : incoming) {
        if (m_rev)
            m_cars.push_back(car);
        else
            m_cars.insert(m_cars.begin(), car);
    }
    for (Car& car : m_cars)
        car.SetTrain(this);
    InvalidateEngineCache();
    ShareCoupledCarsWithTwin(*this, other, hitIndex);
}

void Train::KeepEngineSounds(const Train& other)
{
    m_engineSounds = {CaptureEngineSounds(), other.CaptureEngineSounds()};
}

void Trains::Couple(Train& train, Train& other, int hitIndex)
{
    const Train* selected = GetSelectedTrain();
    const Car* selectedCar = selected ? selected->GetCar(selected->GetSelectedCarIndex()) : nullptr;
    const int selectedCarNumber = selectedCar ? selectedCar->id : 0;
    const bool trainWasSelected = selected == &train;
    const bool otherWasSelected = selected == &other;

    train.AppendCarsFrom(other, hitIndex);
    if (train.IsLinkTrain())
        train.flags |= TRNF_LINK_TRAIN;
    train.NormalizeEngineFacing();
    train.ArrangeCars(true);

    if (m_owner)
        m_owner->GetScripts().GetLinks().RelinkCoupled(train, other);
    if (train.HasScript())
        if (TScript* script = train.GetScript(); script && script->IsRunning())
            script->OnEvent(SCR_WAIT_COUPLE, 0);

    other.flags |= TRNF_EMPTIED;
    if (trainWasSelected || !selected || (selected->flags & TRNF_EMPTIED) || otherWasSelected)
        SelectTrain(&train);
    train.SetSelectedCarIndex(-1);
    if (selectedCarNumber > 0)
        if (const int index = train.FindCarIndexById(selectedCarNumber); index >= 0)
            train.SetSelectedCar(index, true);

    train.NotifyRecorder(12);
    ReportChange(CRC_COUPLED, &train);
}

void Trains::PurgeDeadTrains()
{
    Train* keep = GetSelectedTrain();
    for (;;) {
        Train* dead = nullptr;
        for (int i = 0; i < GetCount() && !dead; ++i)
            if (Train* t = GetTrainAt(i); t && (t->flags & TRNF_EMPTIED))
                dead = t;
        if (!dead)
            break;
        if (dead == keep)
            keep = nullptr;
        // Its cars live on in the train that took them: keep their numbers.
        dead->GetCars().clear();
        RemoveTrain(dead, true, false);
    }
    SelectTrain(keep);
}

void Train::Crash(int severity)
{
    const double max = GetMaxSpeedRRU();
    const int amount = max > 0 ? static_cast<int>(severity * m_dspeed / max) : 0;
    for (Car& car : m_cars)
        car.CrashScatter(amount);
    Stop(true);
}

void Car::CrashScatter(int amount)
{
    if (!IsOnTrack())
        return;
    const Track* track = m_pos.GetTrack();
    CSize dir = track->GetDirectionVector(m_pos.GetDistFromStart());
    if (dir.cx == 0 && dir.cy == 0)
        dir = CSize(1, 1);
    const CPoint p = m_pos.GetPoint();

    const int r1 = Rand15();
    int turn = r1 * amount * 150 / 3276700;
    if (r1 & 1)
        turn = -turn;
    const int heading = RoundHalfAway(VectorAngle(dir) * 180 / kPi);
    m_crashDir = PolarToPoint(1000, (heading + turn) * kPi / 180);

    const int r2 = Rand15();
    const CPoint side =
        (r2 & 1) == 0 ? CPoint(p.x + dir.cy, p.y - dir.cx) : CPoint(p.x - dir.cy, p.y + dir.cx);
    const int crashDistMax = GetSettings().GetInt(SettingNo::CrashDistMax);
    const int offset = r2 * ((crashDistMax * m_length * amount) / 100) / RAND15_MAX;
    m_crashCentre = PointAlongLine(p, side, offset);
    m_crashed = true;
    UpdateOutline();
}

void Train::NormalizeEngineFacing()
{
    int backwards = 0, forwards = 0;
    for (const Car& c : m_cars) {
        if (!c.IsEngine())
            continue;
        if (c.flags & CARF_BACKWARDS)
            ++backwards;
        else
            ++forwards;
    }
    if (backwards > 0 && forwards == 0)
        ReverseCarOrder();
}

void Train::ReverseCarOrder()
{
    std::vector<Car> reversed(m_cars.rbegin(), m_cars.rend());
    for (Car& c : reversed)
        c.flags ^= CARF_BACKWARDS;
    m_cars = std::move(reversed);
    for (Car& c : m_cars)
        c.SetTrain(this);
    if (m_selCarNo >= 0 && m_selCarNo < GetCarCount())
        m_selCarNo = GetCarCount() - 1 - m_selCarNo;
    m_rev = !m_rev;
}
