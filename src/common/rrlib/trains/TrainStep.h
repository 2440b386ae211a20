// What one tick of the trains hands back and hands through: the event code
// the application acts on and the statement executor for the trains'
// scripts.
#pragma once

#include <cstdint>

#include "CString.h"
#include "Geometry.h"
#include "foundation/CObjList.h"
#include "scenery/GeomUtil.h"
#include "track/TrkPos.h"
#include "trains/StationTracker.h"

class Car;
class TrkPos;
class TScript;
class Track;
class Tracks;
class Train;

// The one event a train step reports; the numbers are what the application
// tick and the scripts know them by.
enum class TrainStepEvent : int {
    None = 0,
    BlockedReversed = 1, // bounced back: the train was reversed
    BlockedStopped = 2,  // "Op Mode" 2: stopped at once
    Crashed = 3,
    Coupled = 4,
    StationEvent = 6, // the lead car arrived or the rear car departed
    LinkEntered = 9,  // the lead car reached a layout link
    LinkLeft = 10,    // the rear car passed a layout link
};

// The application's statement executor as the tick hands it to a train's
// script; the script engine carries out one step of the script with it.
class StatementExecutor {
public:
    virtual ~StatementExecutor() = default;
    virtual void StepScript(TScript& script, Train& train) = 0;
};

// The settings a tick of the trains reads for every train and car, taken
// from their stored text once per tick: a change takes effect on the next
// tick (or after the script step that made it).
struct TrainTickSettings {
    int32_t opMode = 0;
    int32_t couplingSpeed = 0;
    int32_t minCouplingDist = 0;
    int32_t accelFactor = 0;
    int32_t carDirectionSample = 0; // as stored: the reader puts it in range

    static TrainTickSettings Read();
};

namespace train_tick_detail {
extern const TrainTickSettings* running;
}

// The snapshot of the tick now running; null outside Trains::Step, where
// every reader takes its setting afresh. Inline: every moving car asks.
inline const TrainTickSettings* GetRunningTickSettings()
{
    return train_tick_detail::running;
}

// Publishes a snapshot for the length of a scope; nests.
class ScopedTrainTick {
public:
    ScopedTrainTick();
    ~ScopedTrainTick();
    ScopedTrainTick(const ScopedTrainTick&) = delete;
    ScopedTrainTick& operator=(const ScopedTrainTick&) = delete;
    // Takes the settings again (a script statement may have changed one).
    void Refresh() { m_values = TrainTickSettings::Read(); }

private:
    TrainTickSettings m_values;
    const TrainTickSettings* m_previous;
};

// While a train step walks the cars behind the lead car, the piece the last
// of them stands on, with what every car on it reads: its number and length
// in its container, whether cars move on it without a look-up (seen, of
// known length), for a straight piece its end points, and, found when a car
// first needs them, whether its junctions are open ends and where a walk
// across them leads. Nothing but a car's crossing of a junction can move a
// junction, throw one or change the track list during the walk; a crossing
// forgets the piece.
struct CarStepSpan {
    Track* track = nullptr; // null: nothing kept
    Tracks* tracks = nullptr;
    const CObjList* trackList = nullptr; // the container's
    uint64_t generation = 0;             // of the track list when kept
    int32_t trackNumber = 0;
    int32_t trackLength = 0;
    int32_t directionSample = -1; // -1 until a car of the walk asks
    bool quick = false;
    bool straight = false;
    CPoint start, end;
    double length = 0;
    // Straight, and every point of the piece far inside the integer range:
    // the line taken apart once for the points of every car on it.
    bool roomy = false;
    LineAlong line;

    // For a new walk: nothing kept, and the settings read afresh. The rest
    // is only read once a piece is kept, which sets it.
    void Start()
    {
        track = nullptr;
        quick = false;
        directionSample = -1;
    }
    // Keeps the piece the position stands on, found as track.
    void Keep(Track& found, const TrkPos& pos);
    // The position stands on the kept piece, and the track list is unchanged.
    bool Holds(const TrkPos& pos) const
    {
        return track && pos.GetTrackNumber() == trackNumber && pos.GetTracks() == tracks &&
               trackList->GetGeneration() == generation;
    }
    // The direction sample setting, read once for the walk.
    int DirectionSample();
    // For a position on the piece: its junction ahead is an open end.
    bool IsDeadEndAhead(const TrkPos& pos);
    // The point a plain walk of distance (above 0) from the position on the
    // piece, facing toStart, reaches, and the distance it gets: when the
    // walk ends on the piece, at a junction ahead that refuses it, or on
    // the piece beyond. False when the walk has to be made.
    [[gnu::always_inline]] bool WalkPoint(const TrkPos& pos, int distance, bool toStart,
                                          CPoint& point, int& got);

private:
    // WalkPoint for a walk that reaches the junction ahead.
    [[gnu::noinline]] bool WalkAcross(const TrkPos& pos, int distance, bool toStart, CPoint& point,
                                      int& got);
    // A piece's length and, for a straight one, its end points, as Keep
    // finds them.
    struct Shape {
        Track* track = nullptr;
        int32_t number = 0;
        int32_t length = 0;
        bool straight = false;
        CPoint start, end;
        double span = 0;
    };
    // Where a plain walk goes at the junction at either end (index: toward
    // the start).
    struct Crossing {
        int8_t known = 0; // 0 not yet found, 1 crossed, -1 refused
        bool headingToStart = false;
        Shape next; // when crossed
    };
    const Crossing& CrossingAhead(const TrkPos& pos, bool toStart);
    // The shape of a piece met already in this walk; null when none is known.
    // Cars walk from one piece onto the next: the piece the walk crosses to
    // and the one it left are those a car asks for next.
    const Shape* KnownShape(const Track* piece) const;

    int8_t m_deadEnd[2] = {-1, -1}; // -1 not yet found
    Crossing m_crossing[2];
    Shape m_left; // the piece kept before this one, while the walk goes on
};

// The direction sample setting, an out-of-range value put right in the
// catalogue.
int ReadCarDirectionSample();

// The sound the application gives an event: a crash, and a coupling when
// setting "Other Sounds" is on.
void PlayTrainStepSound(TrainStepEvent event);
