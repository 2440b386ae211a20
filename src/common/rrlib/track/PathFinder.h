// The route search of a layout: every route through the track network
// between two junctions, found depth first without using a track twice,
// cut short by the switch, turn, length and car limits as it walks. The
// routes of the last search stay with the layout's finder; the Route
// Finder dialog lists them, applying the overlap limit while it lists.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "CString.h"

class Jxn;
class Layout;
class PathFinder;
class Track;
class Tracks;

// The route limits; the on flags are ints as they are stored.
struct RouteFilters {
    static constexpr const char* kDefaultText = "1,20,1,4,1,80,0,1.5,0,0";

    int switchesOn = 0;
    int turnsOn = 0;
    int overlapOn = 0;
    int lengthOn = 0;
    int carsOn = 0;
    int maxSwitches = -1;
    int maxTurns = -1;
    int maxOverlap = 0; // percent
    double lengthFactor = 0.0;
    int airDistance = 0; // layout units, set by each search
    int maxCars = 0;

    RouteFilters() = default;
    // From setting RouteFinderOptions, the default text when it is empty.
    static RouteFilters FromSettings();
    // Ten comma-separated values; those missing at the end, or after one
    // that is not a number, keep what they were.
    void Parse(const CString& text);
    CString Format() const;
    // Writes Format() to RouteFinderOptions.
    void Save() const;
};

// One route of a search.
class Path {
public:
    Path(Tracks* tracks, int index) : tracks(tracks), index(index) {}
    virtual ~Path() = default;
    // Moved, not copied, when the routes grow.
    Path(const Path&) = default;
    Path(Path&&) noexcept = default;
    Path& operator=(const Path&) = default;
    Path& operator=(Path&&) noexcept = default;

    // To first, From last.
    std::vector<int> junctions;
    // The track taken between junctions[i] and junctions[i + 1]; two
    // tracks between the same junctions make two different routes.
    std::vector<int> trackNumbers;
    Tracks* tracks = nullptr;
    int length = 0;
    int turns = 0;
    int switches = 0;
    int index = 0; // in the finder's routes when recorded
    int cars = 0;

    void ComputeMetrics(const PathFinder& finder);
    // The route's tracks from the To end that still exist and still join
    // their two junctions (else the first track that does, when any).
    std::vector<int> GetTrackNumbers() const;
    // Name, From, To, Via, length, switches, turns, cars, route.
    std::vector<CString> GetRowTexts() const;
    CString GetNameText() const;
    CString GetFromText() const;
    CString GetToText() const;
    CString GetViaText() const;
    // Junction numbers from From to To separated by blanks.
    CString GetSwitchList(bool onlySwitches) const;
    // "jxn route" items from From to To; with apply each switch takes the
    // route it needs. Junctions deleted since the search are left out.
    CString GetSwitchPositions(bool apply) const;
    void Highlight() const;
    bool ExceedsOverlap(const RouteFilters& filters, const PathFinder* finder) const;

private:
    // At a switch, the route joining the links of the two tracks (one of
    // them 0 at an end of the route); -1 when none.
    int FindRouteOfTracks(const Jxn& jxn, int trackA, int trackB) const;
};

// How many junctions of a appear in b in the same order.
int CountCommonJunctions(const std::vector<int>& a, const std::vector<int>& b);
// The track exists, its label is not empty and equals the text, ignoring case.
bool TrackMatchesLabel(const Track* track, const CString& text);

struct RouteStep {
    int nextJxn = 0;
    int cars = 0;
    bool isSwitch = false;
    bool isTurn = false;
    int length = 0;
    int track = 0; // the step's track
};

class PathFinder {
public:
    using RouteFound = std::function<void(const Path&)>;
    using Progress = std::function<void()>;
    static constexpr uint32_t kMarkMask = 1;
    // The progress callback is called every this many descents.
    static constexpr int kProgressSteps = 100;

    explicit PathFinder(Tracks* tracks);
    virtual ~PathFinder();
    PathFinder(const PathFinder&) = delete;
    PathFinder& operator=(const PathFinder&) = delete;

    // One search between two existing junctions; appends to routes (call
    // ClearRoutes first) and empties the listed routes. Nothing while a
    // search runs already.
    void FindRoutes(int from, int to);
    // Nothing while a search runs: the callbacks may not take routes away.
    void ClearRoutes();
    // which 0: From, 1: To.
    void SetPlaceLabel(const CString& text, int which);
    void HighlightRoute(const Path& path) const { path.Highlight(); }
    int CountCarsOnTrack(int trackNumber) const;

    // Counting rules, shared with the route metrics.
    bool IsCountedSwitch(int jxn) const;
    // Passing the junction from one track to the other needs a change of
    // direction: no route of the junction joins their links.
    static bool IsTurn(const Jxn& jxn, int trackIn, int trackOut);
    bool IsCountedTurn(int trackIn, int trackOut) const;
    bool IsCountedTrack(int trackNumber) const;

    Tracks* GetTracks() const { return m_tracks; }
    int GetFromJxn() const { return m_from; }
    int GetToJxn() const { return m_to; }
    const CString& GetFromLabel() const { return m_fromLabel; }
    const CString& GetToLabel() const { return m_toLabel; }
    // The route recorded with that index, or null.
    const Path* FindRoute(int index) const;
    // Descents of the last search.
    int GetStepCount() const { return m_stepCounter; }

    std::vector<int> listedRoutes;
    std::vector<Path> routes;
    RouteFound routeFound;
    Progress progress;
    RouteFilters filters;
    bool running = false;

private:
    void Search(int a);
    bool StepWithinLimits(const RouteStep& step) const;
    bool HasFreeTrack(const Jxn& jxn) const;
    void RecordRoute(int to, int lastTrack);
    void ClearMarks();
    void BuildCarsOnTrack() const;
    void AddStep(const RouteStep& step, int sign);

    Tracks* m_tracks;
    std::deque<int> m_jxnPath;
    int m_from = 0;
    int m_to = 0;
    CString m_fromLabel;
    CString m_toLabel;
    std::deque<RouteStep> m_steps;
    int m_turnCount = 0;
    int m_switchCount = 0;
    int m_carCount = 0;
    int m_lengthSum = 0;
    int m_stepCounter = 0;
    // Grows with every callback: objects looked up before one are looked up again.
    unsigned m_callbackEpoch = 0;
    mutable std::map<int, int> m_carsOnTrack;
};
