/*
 * Moves and measures positions on the track network, following the current routes through
 * junctions. A position is a track number, a distance from the track's start end and a facing, so
 * each walk alternates between measuring the way to the junction ahead and crossing it. Move is
 * the main walk: it takes a shortcut when the move stays on one track, and otherwise crosses
 * junctions until the distance is used up or a crossing is refused. CrossJxn also notifies the
 * layout and the train's script, unless the crossing is a plain one, as searches and measurements
 * use. Lookups need the container of tracks to be set first; without it there is no track and the
 * walks end at once.
 */
#include "track/TrkPos.h"

#include "foundation/QXElement.h"
#include "foundation/ReadChecks.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "foundation/TextRoutines.h"
#include "scenery/GeomUtil.h"
#include "script/TScript.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "trains/Car.h"
#include "trains/Train.h"

namespace {

// The junction the facing points at; through the piece's kept lookup when
// the piece belongs to the same network, which is the same answer.
Jxn* JxnAhead(const Tracks& tracks, const Track& t, bool goingS)
{
    // End 0 is the track's start and end 1 its other end, the same numbering EnterTrack uses.
    if (t.GetTracks() == &tracks)
        return t.GetJxnAtEnd(goingS ? 0 : 1);
    return tracks.FindJxn(goingS ? t.GetStartJxn() : t.GetEndJxn());
}

} // namespace

// A length of zero or less counts as not yet known and makes the track resolve its links first.
// The result can still be 0, so callers that divide by it must check, as Describe does.
int TrkPos::TrackLength(Track* track)
{
    if (!track)
        return 0;
    if (track->GetLength() <= 0)
        track->ResolveLinks();
    return track->GetLength();
}

void TrkPos::TrkPosOnTrack(Tracks* tracks, int trackNumber, int distFromStart, bool headingToStart)
{
    m_tracks = tracks;
    m_track = trackNumber;
    m_distS = distFromStart;
    m_goingS = headingToStart ? 1 : 0;
    m_lastBoundaryJxn = 0;
    // Number 0 stands for the first track of the list; with an empty list it stays 0. The distance
    // is taken as given, without a check against the track's length.
    if (tracks && trackNumber == 0)
        if (const CObj* first = tracks->GetTrackList().GetAt(0))
            m_track = first->id;
}

Track* TrkPos::GetTrack() const
{
    if (!m_tracks)
        return nullptr;
    const Tracks* tracks = m_tracks;
    return m_trackLookup.Get(tracks->GetTrackList(), m_track,
                             [tracks](int n) { return tracks->FindTrack(n); });
}

CPoint TrkPos::GetPoint() const
{
    const Track* t = GetTrack();
    return t ? t->GetPointAt(m_distS) : CPoint(0, 0);
}

int TrkPos::GetAheadJxnNumber() const
{
    const Track* t = GetTrack();
    return t ? (m_goingS ? t->GetStartJxn() : t->GetEndJxn()) : 0;
}

int TrkPos::GetBehindJxnNumber() const
{
    const Track* t = GetTrack();
    return t ? (m_goingS ? t->GetEndJxn() : t->GetStartJxn()) : 0;
}

int TrkPos::DistanceToEnd() const
{
    Track* t = GetTrack();
    return t ? TrackLength(t) - m_distS : 0;
}

// Distances count from the start end, so toward the start the way left is m_distS itself and no
// length is needed. At 30 on a track of 100 it is 30 toward the start and 70 toward the end.
int TrkPos::DistanceToNextJxn() const
{
    return m_goingS ? m_distS : DistanceToEnd();
}

// With 10 tracks the limit is 21. Without a container it is 0.
int TrkPos::WalkLimit() const
{
    // Each track can be met once in each direction before the walk repeats.
    return m_tracks ? 2 * m_tracks->GetTrackList().GetCount() + 1 : 0;
}

bool TrkPos::IsAheadWithin(const TrkPos& pos, const TrkPos& other, int range)
{
    if (pos.m_track != other.m_track)
        return false;
    // Positive when the other position lies ahead, whichever way pos faces. Facing the end at 50
    // with the other at 65, the gap is 15, which a range of 20 covers and a range of 10 does not.
    const int gap = pos.m_goingS ? pos.m_distS - other.m_distS : other.m_distS - pos.m_distS;
    if (gap > 0)
        return gap <= range;
    if (gap < 0)
        return false;
    // Only on the entry point of the track, so that it fires once.
    return pos.m_goingS ? pos.DistanceToEnd() == 0 : pos.m_distS == 0;
}

// Entering at end 1 puts the position at the full length facing the start; entering at end 0 puts
// it at 0 facing the end. The track number must be set first, because GetTrack looks up the length
// by it.
void TrkPos::EnterTrack(int trackNumber, int end)
{
    m_track = trackNumber;
    m_goingS = end == 1 ? 1 : 0;
    m_distS = end == 1 ? TrackLength(GetTrack()) : 0;
}

// Does not look at m_distS: the position lands on the entry point of the next track from wherever
// it stood, so the caller must account for the way to the junction. When it returns false, track,
// distance and facing are unchanged.
bool TrkPos::CrossJxn(int kind, Car* car)
{
    Track* track = GetTrack();
    if (!track)
        return false;
    Jxn* jxn = JxnAhead(*m_tracks, *track, m_goingS != 0);
    if (!jxn)
        return false;
    const int jxnNumber = jxn->id;
    // Noted before the exit is known, so a refused crossing leaves its mark too. Move clears it at
    // the start.
    if (jxn->flags & RRF_DISPLAY_BOUNDARY)
        m_lastBoundaryJxn = jxnNumber;

    int exitEnd = 0;
    int exitTrack = -1;
    // At a link end, a track with a layout link has no exit within this network; exitTrack stays
    // -1 and the crossing is refused below.
    if (!((jxn->flags & RRF_LINK_END) && track->HasLink()))
        exitTrack = jxn->GetExitTrack(m_track, exitEnd);

    if (kind != TRK_CROSS_PLAIN && exitTrack > 0 && exitTrack != m_track)
        if (Layout* layout = m_tracks->GetLayout())
            layout->OnJxnCrossed(jxn, kind, car, m_track, exitTrack);

    // The layout's handler may have started a junction action on the train,
    // so the train's script is looked up only now.
    TScript* script = nullptr;
    bool rearm = false;
    Train* train = car ? car->GetTrain() : nullptr;
    if (kind != TRK_CROSS_PLAIN && train && train->HasScript()) {
        script = train->GetScript();
        // A train's only car raises both events, the one for reaching the junction first. For a
        // longer train the second comes from the rear car, and a middle car raises neither.
        if (script && script->IsRunning()) {
            if (kind == TRK_CROSS_CAR || kind == TRK_CROSS_ONLY_CAR)
                script->OnEvent(SCR_WAIT_JXN, jxnNumber);
            if (kind == TRK_CROSS_REAR || kind == TRK_CROSS_ONLY_CAR)
                script->OnEvent(SCR_WAIT_AFTER_JXN, jxnNumber);
            rearm = (kind == TRK_CROSS_REAR || kind == TRK_CROSS_ONLY_CAR) && script->IsSatisfied();
        }
    }

    // By now the script has had its events even if there is no exit, whereas the layout was told
    // only of a real change of track.
    if (exitTrack <= 0)
        return false;
    EnterTrack(exitTrack, exitEnd);

    if (rearm) {
        // Hold the wait until the rear of the train is clear of the junction.
        TrkPos trigger = *this;
        // The copy starts at the entry point just taken, so the trigger lies the set distance plus
        // half the car beyond the junction. With a setting of 40 and a car of length 60 that is
        // 70. The plain kind keeps this trial move from raising events.
        trigger.MoveBy(GetSettings().GetInt(SettingNo::AfterJxnDist) + car->GetLength() / 2,
                       TRK_CROSS_PLAIN);
        car->GetTrigger() = trigger;
        const int waitKind = script->PeekCurrentStatement().waitKind;
        // A lone car has also reported reaching the junction, so a satisfied wait of another kind
        // stands. In the other cases the wait is made unsatisfied again and, for the two kinds
        // below, turned into a wait on the trigger.
        if (!(train->GetCarCount() == 1 && waitKind != SCR_WAIT_AFTER_JXN)) {
            script->SetSatisfied(false);
            if ((waitKind == SCR_WAIT_AFTER_JXN || waitKind == SCR_WAIT_TRACK_POS) &&
                script->HasCurrentStatement())
                script->GetCurrentStatement().waitKind = SCR_WAIT_AFTER_JXN_TRIGGER;
            else
                NoteLastText("WAIT type not as expected\n");
        }
    }
    return true;
}

// The track must be the one this position stands on, since the junction is asked for the exit from
// m_track. Nobody is notified. On false the two results are not to be used.
bool TrkPos::FindPlainExit(Track& track, bool toStart, int& exitTrack, int& exitEnd) const
{
    Jxn* jxn = JxnAhead(*m_tracks, track, toStart);
    if (!jxn || ((jxn->flags & RRF_LINK_END) && track.HasLink()))
        return false;
    exitEnd = 0;
    exitTrack = jxn->GetExitTrack(m_track, exitEnd);
    return exitTrack > 0;
}

bool TrkPos::IsDeadEndAhead() const
{
    const Track* t = GetTrack();
    const int ahead = t ? (m_goingS ? t->GetStartJxn() : t->GetEndJxn()) : 0;
    const Jxn* j = ahead > 0 ? JxnAhead(*m_tracks, *t, m_goingS != 0) : nullptr;
    return j && j->GetLinkCount() == 1 && j->GetPairedJxn() <= 0 && !t->HasLink();
}

// Most moves of a tick stay on the track, short of the junction and clear
// of the end check: the walk of Move would come to the same at once.
bool TrkPos::MoveWithinTrack(int distance, int halfCar)
{
    Track* t = distance > 0 ? GetTrack() : nullptr;
    return t && MoveWithinTrack(*t, distance, halfCar);
}

bool TrkPos::MoveWithinTrack(Track& track, int distance, int halfCar)
{
    // The length only when a move is asked for: finding it may resolve the track.
    return distance > 0 && MoveWithinLength(m_goingS ? 0 : TrackLength(&track), distance, halfCar);
}

// Returns the distance covered, never negative, even for a backward move. With 20 left to the
// junction and a distance of 50, it crosses after 20, goes 30 along the next track and returns 50;
// if the crossing is refused it stops at the junction and returns 20.
int TrkPos::Move(int distance, int kind, bool* stopped, Car* car, const TrkPos* trigger,
                 bool* triggered)
{
    const int halfCar = car ? car->GetLength() / 2 : 0;
    // The shortcut does not test triggers, so a move that asks for one always takes the full walk.
    if (!(trigger && triggered) && MoveWithinTrack(distance, halfCar)) {
        if (stopped)
            *stopped = false;
        if (triggered)
            *triggered = false;
        return distance;
    }
    m_lastBoundaryJxn = 0;
    const bool backward = distance < 0;
    // A backward move is walked forward with the facing turned and turned back at the end.
    // Restoring the old facing instead would be wrong, as a crossing may enter a track whose start
    // lies the other way round.
    if (backward) {
        FlipHeading();
        distance = -distance;
    }
    if (stopped)
        *stopped = false;
    if (triggered)
        *triggered = false;

    // Whether the junction ahead of the starting track is an open end; asked
    // only when the car comes that close, since a crossing never leaves one.
    int deadEnd = -1;
    bool onStartTrack = true;
    int moved = 0;
    // Crossings that consumed no distance; a cycle of zero-length pieces
    // would otherwise never end.
    int idleCrossings = 0;
    const int idleLimit = WalkLimit();
    for (;;) {
        const int toJxn = DistanceToNextJxn();
        // Tested once per track with the distance still left, because a trigger counts only on the
        // track the position is on.
        if (trigger && triggered && IsAheadWithin(*this, *trigger, distance))
            *triggered = true;
        if (onStartTrack && toJxn <= halfCar) {
            if (deadEnd < 0)
                deadEnd = IsDeadEndAhead() ? 1 : 0;
            if (deadEnd) {
                if (stopped)
                    *stopped = true;
                distance = 0;
                break;
            }
        }
        // A move that ends exactly on the junction stays on this track; the crossing is left to
        // the next move.
        if (distance <= toJxn)
            break;
        moved += toJxn;
        const bool idle = toJxn == 0;
        if ((!idle || ++idleCrossings <= idleLimit) && CrossJxn(kind, car)) {
            distance -= toJxn;
            onStartTrack = false;
            if (!idle)
                idleCrossings = 0;
            continue;
        }
        // Refused, or too many idle crossings in a row: the position goes up to the junction. That
        // stretch is already in moved, so distance becomes 0 to keep it from being added twice.
        m_distS += m_goingS ? -toJxn : toJxn;
        if (stopped)
            *stopped = true;
        distance = 0;
        break;
    }
    m_distS += m_goingS ? -distance : distance;
    if (backward)
        FlipHeading();
    return moved + distance;
}

// True for a move cut short as well; false only when no distance was covered, which includes a
// distance of 0.
bool TrkPos::MoveBy(int distance, int kind)
{
    return Move(distance, kind) > 0;
}

int TrkPos::DistanceTo(const TrkPos& other) const
{
    // The walk is made on a copy, with plain crossings, so neither this position nor any script is
    // touched.
    TrkPos walk = *this;
    int sum = 0;
    const int limit = WalkLimit();
    for (int crossings = 0; walk.m_track != other.m_track; ++crossings) {
        if (crossings >= limit)
            return 0; // round a closed circuit without meeting the other track
        sum += walk.DistanceToNextJxn();
        if (!walk.CrossJxn(TRK_CROSS_PLAIN, nullptr))
            return 0;
    }
    // On the shared track the gap counts without sign, so a position behind on the same track also
    // gives a positive distance. With 30 left here and the other 45 into the next track from the
    // entry end, the sum is 75. Standing at the same place gives 0, like not being reached.
    const int diff = walk.m_distS - other.m_distS;
    return sum + (diff < 0 ? -diff : diff);
}

int TrkPos::FindNextSwitch()
{
    // Standing on the junction ahead, it crosses first, so that the search begins with the one
    // after it.
    if (DistanceToNextJxn() == 0 && !CrossJxn(TRK_CROSS_PLAIN, nullptr))
        return -1;
    const int startTrack = m_track;
    const int limit = WalkLimit();
    for (int steps = 0; steps < limit; ++steps) {
        Track* t = GetTrack();
        if (!t)
            return -1;
        Jxn* j = JxnAhead(*m_tracks, *t, m_goingS != 0);
        if (!j)
            return -1;
        if (j->GetLinkCount() >= 3)
            return j->id;
        int end = 0;
        const int exitTrack = j->GetExitTrack(m_track, end);
        // No exit, or back on the first track: the circuit holds no switch.
        if (exitTrack == -1 || exitTrack == startTrack)
            return -1;
        // Only the track and the facing follow the search; m_distS keeps its value and is not read
        // again here.
        m_track = exitTrack;
        m_goingS = end == 1 ? 1 : 0;
    }
    return -1;
}

// On a track of length 200, 25 percent from the start junction gives 50 facing the end, and from
// the end junction 150 facing the start. Fractions are cut off. The track number is changed even
// when the result is false.
bool TrkPos::SetAtPercent(int trackNumber, int jxnNumber, double percent)
{
    m_track = trackNumber;
    Track* t = GetTrack();
    if (!t)
        return false;
    const int length = TrackLength(t);
    const int along = static_cast<int>(length * percent / 100.0);
    if (jxnNumber == t->GetStartJxn()) {
        m_distS = along;
        m_goingS = 0;
    } else {
        m_distS = length - along;
        m_goingS = jxnNumber == t->GetEndJxn() ? 1 : 0;
    }
    return true;
}

// Gives the place in the terms SetAtPercent takes: at 150 of 200 facing the start, the end
// junction is behind and the percentage is 25. Rounding to whole percents means the exact distance
// may not come back. Failures are returned as text.
CString TrkPos::Describe(bool reversed) const
{
    CString text;
    Track* t = GetTrack();
    if (!t) {
        text.Format("TJD ERROR - unknown track %d", static_cast<int>(m_track));
        return text;
    }
    const int length = TrackLength(t);
    if (length == 0)
        return "TJD ERROR - zero-length track";
    const int behind = m_goingS ? t->GetEndJxn() : t->GetStartJxn();
    const int fromBehind = m_goingS ? length - m_distS : m_distS;
    const int percent = RoundHalfAway(fromBehind * 100.0 / length);
    text.Format("(T%d J%d %d%s)", static_cast<int>(m_track), behind, percent, reversed ? "r" : "");
    return text;
}

// Prints the bare fields without looking up the track, so it also works for an unknown one.
CString TrkPos::Dump() const
{
    CString text;
    text.Format("TRKPOS trkno %3d  distS %4d  goingS %d", static_cast<int>(m_track),
                static_cast<int>(m_distS), static_cast<int>(m_goingS));
    return text;
}

// The container is not stored, so it has to be set separately. The facing is written only when it
// points at the start, and a missing "gs" reads as facing the end.
void TrkPos::ExchangeXml(QXElement& elem, bool load)
{
    if (load) {
        m_track = CheckedNumber(StrToInt(elem.GetAttr("trk")), "trk");
        m_distS = CheckedCoord(StrToInt(elem.GetAttr("dists")), "dists");
        m_goingS = elem.GetAttr("gs") == "1" ? 1 : 0;
        m_lastBoundaryJxn = 0;
        return;
    }
    elem.AddAttr("trk", IntToStr(m_track));
    elem.AddAttr("dists", IntToStr(m_distS));
    if (m_goingS)
        elem.AddAttr("gs", "1");
}
