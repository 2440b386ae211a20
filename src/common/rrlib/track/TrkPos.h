// A place on the track network with a facing: a track number, the distance
// from the track's start end, and whether the facing points at the start
// junction. Every car keeps one; all movement along the track goes through
// it. The value refers to the network only by number, through its Tracks.
#pragma once

#include <cstdint>

#include "CString.h"
#include "Geometry.h"
#include "foundation/CObjList.h"

class Car;
class QXElement;
class Track;
class Tracks;

// Who a crossing is made for; only kinds other than Plain notify anyone.
enum TrkCrossKind : int {
    TRK_CROSS_PLAIN = 0,    // measuring and searching
    TRK_CROSS_CAR = 1,      // a car of a longer train that is not its rear car
    TRK_CROSS_REAR = 2,     // the rear car of such a train
    TRK_CROSS_ONLY_CAR = 3, // the only car of a train
    // A car between the lead and the rear car: junction actions see it, the
    // train's script hears of the junction from the lead car only.
    TRK_CROSS_MIDDLE = 4,
};

class TrkPos {
public:
    TrkPos() = default;
    TrkPos(const TrkPos&) = default;
    TrkPos& operator=(const TrkPos&) = default;

    // With a container and track number 0, the first track of its list.
    void TrkPosOnTrack(Tracks* tracks, int trackNumber, int distFromStart, bool headingToStart);

    Tracks* GetTracks() const { return m_tracks; }
    void SetTracks(Tracks* tracks) { m_tracks = tracks; }
    int GetTrackNumber() const { return m_track; }
    void SetTrackNumber(int n) { m_track = n; }
    int GetDistFromStart() const { return m_distS; }
    void SetDistFromStart(int d) { m_distS = d; }
    bool IsHeadingToStart() const { return m_goingS != 0; }
    void SetHeadingToStart(bool on) { m_goingS = on ? 1 : 0; }
    void FlipHeading() { m_goingS = m_goingS ? 0 : 1; }
    // The last display-boundary junction crossed by the latest move; 0 when none.
    int GetLastBoundaryJxn() const { return m_lastBoundaryJxn; }

    Track* GetTrack() const;
    // (0, 0) when the track is unknown.
    CPoint GetPoint() const;
    int GetAheadJxnNumber() const;
    int GetBehindJxnNumber() const;
    // 0 when the track is unknown.
    int DistanceToEnd() const;
    int DistanceToNextJxn() const;
    // The same on a track of known length.
    int DistanceToJxnOn(int trackLength) const
    {
        return m_goingS ? m_distS : trackLength - m_distS;
    }
    // The junction ahead has one link, no partner open end, and the track no
    // layout link there: a car stops half its length before it.
    bool IsDeadEndAhead() const;
    // Along the current routes; 0 when the other position is not reached.
    int DistanceTo(const TrkPos& other) const;

    // The trigger test: other lies ahead of pos within range on pos's track;
    // a trigger at pos itself counts only when pos stands on the junction behind.
    static bool IsAheadWithin(const TrkPos& pos, const TrkPos& other, int range);

    // Through the junction ahead onto the next track; false when refused.
    bool CrossJxn(int kind, Car* car);
    // Where a plain crossing of the junction toward one end of the position's
    // own track leads: the exit track's number and the end entered. False
    // when it is refused. The position stays.
    bool FindPlainExit(Track& track, bool toStart, int& exitTrack, int& exitEnd) const;
    // Moves by distance (negative: backward) and answers the distance moved.
    int Move(int distance, int kind, bool* stopped = nullptr, Car* car = nullptr,
             const TrkPos* trigger = nullptr, bool* triggered = nullptr);
    bool MoveBy(int distance, int kind);
    // Moves forward as Move does when the move ends on this track, short of
    // the junction ahead, and the position starts more than halfCar from
    // it (no end check, no crossing); otherwise false, nothing changed.
    bool MoveWithinTrack(int distance, int halfCar);
    // The same with the position's own track at hand.
    bool MoveWithinTrack(Track& track, int distance, int halfCar);
    // The same on a track of known length: every car of a train asks each tick.
    bool MoveWithinLength(int trackLength, int distance, int halfCar)
    {
        const int toJxn = DistanceToJxnOn(trackLength);
        if (distance <= 0 || toJxn <= halfCar || distance > toJxn)
            return false;
        m_lastBoundaryJxn = 0;
        m_distS += m_goingS ? -distance : distance;
        return true;
    }
    // The next junction of three or more links ahead, or -1. Moves this position.
    int FindNextSwitch();
    // On the track at a percentage of its length from one of its junctions,
    // facing away from it; false when the track is unknown.
    bool SetAtPercent(int trackNumber, int jxnNumber, double percent);

    // "(T12 J7 25)": track, the junction behind, percent from it; "r" when reversed.
    CString Describe(bool reversed) const;
    CString Dump() const;
    // Attributes "trk", "dists" and "gs" of the owner's element.
    void ExchangeXml(QXElement& elem, bool load);

    // The track's length, computed first when not yet known.
    static int TrackLength(Track* track);

private:
    // Moves onto the exit track of a crossing.
    void EnterTrack(int trackNumber, int end);
    // Walks longer than this follow a closed circuit of current routes.
    int WalkLimit() const;

    Tracks* m_tracks = nullptr;
    int32_t m_track = 0;
    int32_t m_distS = 0;
    int32_t m_lastBoundaryJxn = 0;
    uint8_t m_goingS = 0;
    // Every car asks for its track several times a tick.
    mutable KeptLookup<Track> m_trackLookup;
};
