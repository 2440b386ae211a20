// The label sets, the vacant-spot queue and the track space figures of the
// track locations.
#include <map>
#include <unordered_map>

#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "ops/TrackLocn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "trains/Car.h"
#include "trains/Trains.h"

namespace {

// The length is read again after ResolveLinks and not tested a second time, so a track may still
// add 0 to its label.
int TrackLengthResolved(Track& track)
{
    if (track.GetLength() <= 0)
        track.ResolveLinks();
    return track.GetLength();
}

// Whole cars: the capacity rounded down, the cars standing there rounded
// up, and what is left, never below 0. Nothing is divided by an average
// that is not positive.
struct LabelSpace {
    int capacity = 0;
    int occupied = 0;
    int freeSpace = 0;
};

// With an average of 100, a track length of 1000 and 410 of cars give capacity 10, occupied 5 and
// 5 left. A track length of 250 holding 260 of cars gives capacity 2, occupied 3 and 0 left, since
// the difference is not allowed below 0.
LabelSpace SpaceOf(int64_t trackLength, int64_t carLength, int average)
{
    LabelSpace s;
    if (average <= 0)
        return s;
    s.capacity = static_cast<int>(trackLength / average);
    // Adding one less than the average before dividing rounds up: with an average of 100, a car
    // length of 1 counts as one whole car, while 0 stays 0.
    s.occupied = static_cast<int>((carLength + average - 1) / average);
    s.freeSpace = s.capacity > s.occupied ? s.capacity - s.occupied : 0;
    return s;
}

// The summed car length on every track, from one walk of the cars.
std::unordered_map<int, int64_t> CarLengthByTrack(Layout& layout)
{
    std::set<Car*> cars;
    layout.GetTrains().CollectCars(cars);
    std::unordered_map<int, int64_t> out;
    // Cars with track number 0 are left out, so they count towards no label. The map has entries
    // only for tracks that hold cars, so a reader has to expect a missing number.
    for (const Car* car : cars)
        if (const int n = car->GetTrackNumber(); n != 0)
            out[n] += car->GetLength();
    return out;
}

// The track and car lengths of every label, from one walk of the tracks.
struct LabelLengths {
    int64_t tracks = 0;
    int64_t cars = 0;
};

// Labels that ICCompare holds equal share one entry, so several tracks with the same label are
// summed as one group.
std::map<CString, LabelLengths, ICCompare> LengthsByLabel(Layout& layout)
{
    const std::unordered_map<int, int64_t> carLengths = CarLengthByTrack(layout);
    std::map<CString, LabelLengths, ICCompare> out;
    for (CObj* obj : layout.GetTracks().GetTrackList().Items()) {
        Track* track = AsTrack(obj);
        // Entries that are not tracks, and tracks with no label or with "~", get no entry here;
        // looking up such a label finds nothing.
        if (!track || track->tag.IsEmpty() || track->tag == "~")
            continue;
        LabelLengths& l = out[track->tag];
        l.tracks += TrackLengthResolved(*track);
        if (auto it = carLengths.find(track->id); it != carLengths.end())
            l.cars += it->second;
    }
    return out;
}

} // namespace

void TrkLabelSet::SetFromQueue(const StrQueue& queue)
{
    // Old labels must go first, because insert only adds. A label that is in the queue several
    // times ends up in the set once, so spot counts are lost.
    clear();
    for (const CString& item : queue)
        insert(item);
}

TrkLabelSet TrackLocnMgr::MakeKindSet(int kind) const
{
    // The set's name and number stay at their defaults; a caller that relies on them has to fill
    // them in.
    TrkLabelSet out;
    for (const TrackLocn& row : m_rows)
        if (row.kind == kind)
            out.insert(row.label);
    return out;
}

void TrackLocnMgr::FillKindSets(TrkLabelSet& all, TrkLabelSet& staging, TrkLabelSet& industries,
                                TrkLabelSet& yards, TrkLabelSet& interchanges,
                                TrkLabelSet& xoReserved) const
{
    // The array is indexed by kind number, so its order must follow TrackLocnKind. Slot 0 is null,
    // and both uses below start at TLK_INDUSTRY to keep away from it.
    TrkLabelSet* byKind[] = {nullptr, &industries, &yards, &staging, &interchanges, &xoReserved};
    all.clear();
    for (int k = TLK_INDUSTRY; k <= TLK_XO_RESERVED; ++k)
        byKind[k]->clear();
    for (const TrackLocn& row : m_rows) {
        all.insert(row.label);
        // A row of kind 0 or 6 is entered in the full set only; without this range test it would
        // reach the null slot or run past the array.
        if (row.kind >= TLK_INDUSTRY && row.kind <= TLK_XO_RESERVED)
            byKind[row.kind]->insert(row.label);
    }
}

StrQueue TrackLocnMgr::MakeVacantSpotQueue() const
{
    StrQueue out;
    for (const TrackLocn& row : m_rows)
        if (row.kind == TLK_INDUSTRY)
            for (int i = 0; i <= row.extraSpots; ++i)
                out.push_back(row.label);
    std::stable_sort(out.begin(), out.end(), ICCompare());
    return out;
}

StrSet TrackLocnMgr::GetLocationNames() const
{
    return CollectRowTexts(m_rows, [](const TrackLocn& row) { return row.location; });
}

CString TrackLocnMgr::FormatTrackOccupancyTable(Layout& layout)
{
    CString text = "  \tType\tTotal\tOccup\tAvail\n";
    const int average = GetAverageCarLength(layout);
    // The lengths are gathered once before the loop, so the tracks and cars are not walked again
    // for each label.
    const auto lengths = LengthsByLabel(layout);
    for (const CString& lbl : GetAllTrackLabels(layout)) {
        if (lbl == "~")
            continue;
        const TrackLocn* row = FindByName(lbl);
        if (!row)
            continue;
        // The label list may come from the cache and name a label that no track carries any more;
        // such a line shows zeros.
        const auto it = lengths.find(lbl);
        const LabelSpace s = it == lengths.end() ? LabelSpace()
                                                 : SpaceOf(it->second.tracks, it->second.cars, average);
        CString line;
        line.Format("%s\t%s\t%3d\t%3d\t%3d\n", lbl.c_str(), row->GetKindCode().c_str(), s.capacity,
                    s.occupied, s.freeSpace);
        text += line;
    }
    return text;
}

int GetAverageCarLength(Layout& layout)
{
    std::set<Car*> cars;
    layout.GetTrains().CollectCars(cars, {.loadable = true});
    // This test also keeps the division below from dividing by zero.
    if (cars.empty())
        return GetSettingInt(SettingNo::StdCarLen);
    double sum = 0;
    for (const Car* car : cars)
        sum += car->GetLength();
    // The fraction is cut off: cars of 40 and 45 average 42.
    return static_cast<int>(sum / static_cast<double>(cars.size()));
}

int GetCarLengthOnTracks(Layout& layout, const std::set<Track*>& tracks)
{
    // Cars are found by track number, so the pointers are read here and none may be null. The set
    // of cars counts each car once.
    std::set<int32_t> numbers;
    for (const Track* t : tracks)
        numbers.insert(t->id);
    std::set<Car*> cars;
    layout.GetTrains().CollectCarsOnTracks(cars, numbers);
    int total = 0;
    for (const Car* car : cars)
        total += car->GetLength();
    return total;
}

// All three results are set on every path, so callers need not clear them first. Each call walks
// the trains for the average and again for the cars on the tracks, which matters when it is used
// in a loop.
void GetTrackLabelFigures(Layout& layout, const CString& label, int& capacity, int& freeSpace,
                          int& occupied)
{
    const std::set<Track*> tracks = layout.GetTracks().FindTracksByLabel(label);
    int64_t length = 0;
    for (Track* t : tracks)
        length += TrackLengthResolved(*t);
    const int average = GetAverageCarLength(layout);
    const LabelSpace s =
        tracks.empty() ? LabelSpace() : SpaceOf(length, GetCarLengthOnTracks(layout, tracks), average);
    capacity = s.capacity;
    occupied = s.occupied;
    freeSpace = s.freeSpace;
}

int GetTrackLabelSpace(Layout& layout, const CString& label, const CString& selector)
{
    int capacity = 0, freeSpace = 0, occupied = 0;
    GetTrackLabelFigures(layout, label, capacity, freeSpace, occupied);
    if (StrStartsWith(selector, "A", true))
        return capacity;
    if (StrStartsWith(selector, "O", true))
        return occupied;
    return freeSpace;
}

int GetTrackSetCapacity(Layout& layout, const TrkLabelSet& labels)
{
    int total = 0;
    for (const CString& lbl : labels) {
        int capacity = 0, freeSpace = 0, occupied = 0;
        GetTrackLabelFigures(layout, lbl, capacity, freeSpace, occupied);
        // Each label is rounded down by itself before it is added: two labels of length 150 with
        // an average of 100 give 2, not 3.
        total += capacity;
    }
    return total;
}
