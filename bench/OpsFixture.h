// A prepared operations layout for the switchlist benchmarks: staging
// tracks, class yards and industries, each a labelled straight track with
// its location row; an industry row for every industry; one train job per
// class yard; and the cars standing where a preparation run leaves them:
// at industries with their waybills, in the yards on their way in, and in
// staging without one. Model code only, so tests can build it too.
#pragma once

#include <algorithm>
#include <vector>

#include "CString.h"
#include "foundation/StringHelpers.h"
#include "ops/AdvOpsMgr.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"

struct OpsFixtureSize {
    int cars = 1000;      // loadable cars, engines not counted
    int industries = 100;
    int yards = 10;       // one train job each
    int stagings = 4;
    int carsPerTrain = 10;
};

// What BuildOpsFixture made, by label.
struct OpsFixtureLabels {
    std::vector<CString> stagings;   // "Staging 1" ...
    std::vector<CString> yards;      // "Yard 01" ...
    std::vector<CString> industries; // "Ind 001" ...
    std::vector<CString> engines;    // "E1" ..., one per job
};

namespace opsfixture {

constexpr int kCarLength = 600;
constexpr int kCarPitch = 620; // length and the gap to the next car
// Room in cars: industries hold a few, yards and staging many.
constexpr int kIndustrySpots = 6;
constexpr int kYardSpots = 60;
constexpr int kStagingSpots = 200;

struct AarLoad {
    const char* aar;
    int kind; // the built-in car kind whose type carries that class
    const char* load;
};
// Two-letter codes, so the industry rows match them by their first two.
inline const AarLoad kAarLoads[] = {
    {"XM", 8, "boxed goods"}, {"FM", 10, "lumber"},   {"GB", 7, "scrap"},
    {"HT", 6, "coal"},        {"TM", 9, "chemicals"}, {"RS", 5, "produce"},
};
constexpr int kAarCount = static_cast<int>(sizeof kAarLoads / sizeof kAarLoads[0]);

// A straight track of that length at (x, y) bearing the label; tracks of
// one row share their end junctions, so each row is one run of track.
class RowPlacer {
public:
    explicit RowPlacer(Tracks& tracks) : m_tracks(tracks) {}
    int Add(const CString& label, int length)
    {
        if (m_lastJxn == 0 || m_x + length > kRowWidth) {
            m_x = 500;
            m_y += 400;
            m_lastJxn = Jxn(m_x, m_y);
        }
        m_x += length;
        const int next = Jxn(m_x, m_y);
        const int index = m_tracks.NewTrack(m_lastJxn, next, false);
        auto* track = dynamic_cast<Track*>(m_tracks.GetTrackList().GetAt(index));
        track->SetTag(label);
        m_lastJxn = next;
        m_maxX = std::max(m_maxX, m_x);
        return track->id;
    }
    int Width() const { return m_maxX + 500; }
    int Height() const { return m_y + 500; }

private:
    static constexpr int kRowWidth = 200000;
    int Jxn(int x, int y) { return m_tracks.GetJxnList().GetAt(m_tracks.NewJxn(x, y, 0))->id; }

    Tracks& m_tracks;
    int m_x = 500;
    int m_y = 100;
    int m_lastJxn = 0;
    int m_maxX = 0;
};

inline CString Numbered(const char* format, int n)
{
    CString text;
    text.Format(format, n);
    return text;
}

} // namespace opsfixture

// Builds the fixture into an empty layout (its settings folder is the
// caller's). Industry i receives (even i) or ships (odd i) the AAR code
// i % 6 from staging i % stagings through yard i % yards both ways; job j
// starts and ends at staging j % stagings and visits the ten industries
// of yard j, then the yard. Cars go round the codes; the first
// 3 per industry stand there with that industry's waybill, the next ones
// stand in the yards bound for an industry of their yard, the rest wait in
// staging. Every label has its location row (industries with one vacant
// spot more than their first).
inline OpsFixtureLabels BuildOpsFixture(Layout& layout, const OpsFixtureSize& size = {})
{
    using namespace opsfixture;
    OpsFixtureLabels labels;
    Tracks& tracks = layout.GetTracks();
    AdvOpsMgr& ops = *layout.GetAdvOpsMgr();
    RowPlacer rows(tracks);
    std::vector<int> stagingTracks, yardTracks, industryTracks;
    TrackLocnMgr& locations = ops.GetTrackLocnMgr();
    auto addLocation = [&](const CString& label, int kind, const CString& place, int spots) {
        TrackLocn row = TrackLocn::MakeFromValues(place, label, locations.GetCount() + 1);
        row.kind = kind;
        row.extraSpots = spots;
        locations.Append(row);
    };
    for (int s = 0; s < size.stagings; ++s) {
        labels.stagings.push_back(Numbered("Staging %d", s + 1));
        stagingTracks.push_back(rows.Add(labels.stagings.back(), kStagingSpots * kCarPitch));
        addLocation(labels.stagings.back(), TLK_STAGING, "Staging", 0);
    }
    for (int y = 0; y < size.yards; ++y) {
        labels.yards.push_back(Numbered("Yard %02d", y + 1));
        yardTracks.push_back(rows.Add(labels.yards.back(), kYardSpots * kCarPitch));
        addLocation(labels.yards.back(), TLK_CLASS_YARD, Numbered("Town %d", y + 1), 0);
    }
    for (int i = 0; i < size.industries; ++i) {
        labels.industries.push_back(Numbered("Ind %03d", i + 1));
        industryTracks.push_back(rows.Add(labels.industries.back(), kIndustrySpots * kCarPitch));
        addLocation(labels.industries.back(), TLK_INDUSTRY,
                    Numbered("Town %d", size.yards ? i % size.yards + 1 : 0), 1);
    }
    tracks.ResolveAllLinks();
    tracks.RebuildAllJxnLinks();
    layout.SetWidth(rows.Width());
    layout.SetHeight(rows.Height());

    // Industry rows, numbered as their industries.
    SRDefMgr& industries = ops.GetSRDefMgr();
    auto stagingOf = [&](int i) { return labels.stagings[i % size.stagings]; };
    auto yardOf = [&](int i) { return labels.yards[i % size.yards]; };
    for (int i = 0; i < size.industries; ++i) {
        SRDef row;
        row.id = i + 1;
        row.industry = labels.industries[i];
        row.aar = kAarLoads[i % kAarCount].aar;
        row.shipper = i % 2 == 1;
        row.load = kAarLoads[i % kAarCount].load;
        row.staging = stagingOf(i);
        row.viaIn = yardOf(i);
        row.viaOut = yardOf(i);
        industries.Append(row);
    }

    // One job per yard; its engine waits in the job's staging.
    TrainSeqMgr& jobs = ops.GetTrainSeqMgr();
    Trains& trains = layout.GetTrains();
    int number = trains.GetMaxNumber();
    std::vector<int> used(tracks.GetTrackList().GetCount() + 1, 0); // cars on a track so far
    auto place = [&](Train& train, Car& car, int track, int slot) {
        TrkPos pos;
        pos.TrkPosOnTrack(&tracks, track, 10 + slot * kCarPitch, false);
        train.AddCar(car).SetPosition(pos, true);
    };
    auto trackIndex = [&](int trackId) -> int& {
        if (trackId >= static_cast<int>(used.size()))
            used.resize(trackId + 1, 0);
        return used[trackId];
    };
    for (int j = 0; j < size.yards; ++j) {
        labels.engines.push_back(Numbered("E%d", j + 1));
        TrainSeq job;
        job.id = j + 1;
        job.engine = labels.engines.back();
        job.trainName = Numbered("Job %d", j + 1);
        job.startAt = {stagingOf(j)};
        job.endAt = {stagingOf(j)};
        for (int i = j; i < size.industries; i += size.yards)
            job.visits.push_back(labels.industries[i]);
        job.visits.push_back(labels.yards[j]);
        jobs.Append(job);

        auto* train = new Train(&trains);
        train->id = ++number;
        Car engine;
        engine.id = ++number;
        engine.SetKind(0);
        engine.SetLength(kCarLength);
        engine.SetWidth(40);
        engine.SetLabel(labels.engines.back());
        const int track = stagingTracks[j % size.stagings];
        place(*train, engine, track, trackIndex(track)++);
        trains.AddTrain(train);
    }
    jobs.SetActiveRow(size.yards > 0 ? 1 : 0);

    // The cars, in trains of up to carsPerTrain standing on one track.
    Train* train = nullptr;
    int trainTrack = 0;
    int inTrain = 0;
    for (int c = 0; c < size.cars; ++c) {
        const int industry = size.industries ? c % size.industries : 0;
        const SRDef& row = static_cast<const SRDef&>(industries.GetAt(industry));
        int track;
        Car car;
        if (c < 3 * size.industries) {
            // At its industry with the waybill it was given there.
            track = industryTracks[industry];
            car.SetDest(row.industry);
            car.SetNote(row.viaOut + "," + row.staging);
        } else if (c < 3 * size.industries + size.yards * (kYardSpots / 2)) {
            // In its yard on the way in.
            track = yardTracks[industry % size.yards];
            car.SetDest(row.industry);
            car.SetNote(row.viaOut + "," + row.staging);
        } else {
            track = stagingTracks[c % size.stagings];
        }
        const AarLoad& code = kAarLoads[industry % kAarCount];
        car.SetKind(code.kind);
        car.SetAarOverride(code.aar);
        car.SetLength(kCarLength);
        car.SetWidth(40);
        if (!car.GetDest().IsEmpty()) {
            CString props = "IndRow=" + IntToStr(row.id);
            props += "|Route=" + row.staging + "," + row.viaIn + "," + row.industry + "," +
                     row.viaOut + "," + row.staging;
            props += "|Shipment=" + row.load;
            // Receivers' cars come loaded from staging; shippers' load here.
            const bool loaded = !row.shipper;
            props += "|Loadat=" + (row.shipper ? row.industry : row.staging);
            car.SetPropStr(props);
            car.SetLoad(loaded, loaded ? row.load : CString("mt"));
        }
        if (!train || track != trainTrack || inTrain == size.carsPerTrain) {
            // The trains take their cars' numbers as they are added.
            if (train)
                trains.AddTrain(train);
            train = new Train(&trains);
            train->id = ++number;
            trainTrack = track;
            inTrain = 0;
        }
        car.id = ++number;
        car.SetLabel(Numbered("VM %d", 10000 + c));
        place(*train, car, track, trackIndex(track)++);
        ++inTrain;
    }
    if (train)
        trains.AddTrain(train);
    industries.RebuildIdSet();
    locations.RebuildIdSet();
    jobs.RebuildIdSet();
    return labels;
}
