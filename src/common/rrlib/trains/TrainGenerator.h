// The train generator behind "Generate Trains": it chooses tracks of the
// layout, cuts them into segments and builds on each segment a train of
// random cars from one car collection, until a target number of cars is
// reached. The choices travel as one TrainGenSettings record, kept between
// runs as a ten-field text in setting "GenerateTrainOptions"; a populator
// is made for one run, or for the car estimate the dialog shows.
#pragma once

#include <cstdint>
#include <vector>

#include "CString.h"
#include "Services.h"

class CarCollectionEx;
class Layout;
class Train;

struct TrainGenSettings {
    // Which tracks are filled (trackChoice).
    enum : int { kSelectedTracks = 0, kStraightTracks = 1, kStubTracks = 2 }; // else all

    int32_t trackChoice = kStraightTracks;
    int32_t fillPercent = 50; // share of the chosen tracks' length to fill
    bool engines = true;
    bool freight = true;
    bool passenger = true;
    uint32_t kindMask = 4095; // bit n: built-in car kind n may be used
    int32_t dieselShare = 50; // chance in percent that an engine is a diesel
    CString collectionName = "Default";
    int32_t minTrackLength = 1000; // shortest track filled, in layout units
    // Chances in percent; not stored in the settings text.
    int32_t engineChance = 50;    // an engine, when cars are wanted too
    int32_t passengerChance = 20; // passenger rather than freight cars
    int32_t cabooseChance = 40;
    int32_t pullmanChance = 70; // a new passenger type is a Pullman, not a baggage car
    int32_t repeatChance = 20;  // a car repeats the type of the one before

    // Reads the settings text; false, with nothing changed, when it does not
    // hold nine numbers and a collection name (which may hold commas).
    bool Parse(const CString& text);
    // "fill, tracks, engines, freight, passenger, kinds, diesel, 0, 0, name".
    CString Format() const;
    bool IncludesKind(int kind) const;
    void SetMaskBit(int kind, bool on);
    // One of the freight kinds 5 (reefer) to 10 (flatcar) is included.
    bool AnyFreightKindIncluded() const;
};

class TrainPopulatorEx {
public:
    // A stretch of a track that one train is built on.
    struct Segment {
        int32_t track = 0;
        int32_t start = 0; // distances along the track
        int32_t end = 0;
    };

    // The layout and collection are borrowed; a null collection makes no
    // cars. Chances and choices draw from the source (the platform's
    // generator when empty).
    TrainPopulatorEx(Layout* layout, const TrainGenSettings& settings, CarCollectionEx* collection,
                     Rand15Source random = {});
    TrainPopulatorEx(const TrainPopulatorEx&) = delete;
    TrainPopulatorEx& operator=(const TrainPopulatorEx&) = delete;
    virtual ~TrainPopulatorEx() = default;

    // A collection whose types have no length (none at all, say) gives no
    // car length to plan with; *why tells the user so.
    bool CanGenerate(CString* why = nullptr) const;
    // The number of cars a run aims at (0 when CanGenerate is false); marks
    // the chosen tracks.
    int TargetCarCount();
    // Replaces the trains on the chosen tracks with generated ones and
    // answers the number of cars made. Refused, with a message and nothing
    // changed, when CanGenerate is false: then -1.
    int Run();
    // The trains a run would take away: those with a car on a chosen
    // track, and their cars. Marks the chosen tracks.
    void CountTrainsToReplace(int& trains, int& cars);

    // Every track loses its mark; those the settings choose get it.
    void MarkEligibleTracks();
    // Cuts every marked track into 1 to 4 equal segments, from its start.
    void BuildSegments();
    const std::vector<Segment>& GetSegments() const { return m_segments; }
    // A train built on the segment and placed on its track; null, with no
    // train left behind, when no car fits.
    Train* MakeTrainForSegment(const Segment& segment);
    int GetAverageCarLength() const { return m_averageLength; }

private:
    int Percent() const { return RandomPercent(m_random); }
    int Between(int lo, int hi) const { return RandomInt(lo, hi, m_random); }
    // The number of segments a track of the length may be cut into at most.
    int SegmentLimit(int length) const;
    // Adds a car of the type (-1: none, nothing added) while it fits in the
    // available length; false once a car did not fit.
    bool AddCarIfFits(Train& train, int typeIndex);
    // A random type of the kind; -1 when the collection has none.
    int RandomTypeOfKind(int kind) const;
    // Adds the count of cars, new types drawn by newType unless a car
    // repeats the one before; false once a car did not fit.
    template <typename NewType>
    bool AddCarGroup(Train& train, int count, NewType&& newType);
    // Puts the train's first car on the segment and the others behind it.
    void PlaceTrain(Train& train, const Segment& segment);
    // The stretch of the segment a train may take: apart from the trains of
    // the segments beside it, and clear of the other tracks that meet its
    // track's ends.
    void SegmentRoom(const Segment& segment, int& from, int& to) const;

    Layout* m_layout;
    TrainGenSettings m_settings;
    CarCollectionEx* m_collection;
    Rand15Source m_random;
    std::vector<Segment> m_segments;
    int32_t m_available = 0; // length left for the train being built
    int32_t m_averageLength = 600;
    int32_t m_widestCar = 0; // of the collection's types
};
