// Small layouts for the operations model tests: labelled tracks, cars of
// chosen lengths standing on them, and reading a layout back with an
// operations element.
#pragma once

#include <initializer_list>
#include <utility>

#include "common/TestHome.h"
#include "foundation/QXElement.h"
#include "foundation/StringHelpers.h"
#include "ops/AdvOpsMgr.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/TrackFixtures.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace opsmodel {

// A straight track of that length along y = row * 100, carrying the label.
inline int AddLabelledTrack(Layout& layout, const char* label, int length, int row)
{
    Tracks& t = layout.GetTracks();
    const int a = AddJxn(t, 0, row * 100);
    const int b = AddJxn(t, length, row * 100);
    const int n = AddTrack(t, a, b);
    t.FindTrack(n)->SetTag(label);
    return n;
}

// One train of cars of those lengths standing on the track (a kind of -1
// is a plain loadable car).
inline Train* AddCarsOnTrack(Layout& layout, int track,
                             std::initializer_list<std::pair<int, int>> kindsAndLengths)
{
    auto* train = new Train(&layout.GetTrains());
    int next = layout.GetTrains().GetMaxNumber() + 1;
    train->id = next++;
    int dist = 10;
    for (const auto& [kind, length] : kindsAndLengths) {
        Car car;
        car.id = next++;
        car.SetKind(kind);
        car.SetLength(length);
        car.SetWidth(40);
        TrkPos pos;
        pos.TrkPosOnTrack(&layout.GetTracks(), track, dist, false);
        train->AddCar(car).SetPosition(pos, true);
        dist += 1;
    }
    layout.GetTrains().AddTrain(train);
    return train;
}

// A Locations row for the label, numbered after the rows there are.
inline void AddLocation(Layout& layout, const char* label, int kind, int vacantSpots = 0)
{
    TrackLocnMgr& rows = *layout.GetTrackLocnMgr();
    TrackLocn row = TrackLocn::MakeFromValues(label, label, rows.GetCount() + 1);
    row.kind = kind;
    row.extraSpots = vacantSpots;
    rows.Append(row);
    rows.RebuildIdSet();
}

// An Industries row, numbered after the rows there are.
inline SRDef& AddIndustry(Layout& layout, const char* industry, const char* aar, bool shipper,
                          const char* load, const char* staging, const char* viaIn,
                          const char* viaOut)
{
    SRDefMgr& rows = *layout.GetSRDefMgr();
    auto& row = static_cast<SRDef&>(*rows.AddNewRow());
    row.id = rows.GetCount();
    row.industry = industry;
    row.aar = aar;
    row.shipper = shipper;
    row.load = load;
    row.staging = staging;
    row.viaIn = viaIn;
    row.viaOut = viaOut;
    rows.RebuildIdSet();
    return row;
}

// The rows the grid command tests use: locations 1 "Yard" and 3 "Mill",
// and industry 1 at Mill served from staging A by way of B in and D out.
inline void AddYardAndMillRows(Layout& layout)
{
    TrackLocnMgr& locations = *layout.GetTrackLocnMgr();
    locations.Append(TrackLocn::MakeFromValues("Yard", "Yard", 1));
    locations.Append(TrackLocn::MakeFromValues("Mill", "Mill", 3));
    locations.RebuildIdSet();
    AddIndustry(layout, "Mill", "", false, "", "A", "B", "D");
}

// A Sequence row of the job "T<id>"; the lists are comma lists.
inline TrainSeq& AddSequence(Layout& layout, int id, const char* engine, const char* start,
                             const char* visits, const char* finish, int carsToPull = 0)
{
    TrainSeqMgr& seqs = layout.GetAdvOpsMgr()->GetTrainSeqMgr();
    auto& row = static_cast<TrainSeq&>(*seqs.AddNewRow());
    row.id = id;
    row.engine = engine;
    row.trainName = "T" + IntToStr(id);
    row.startAt = SplitCommaList(start);
    row.visits = SplitCommaList(visits);
    row.endAt = SplitCommaList(finish);
    row.carsToPull = carsToPull;
    seqs.RebuildIdSet();
    return row;
}

// The layout written and read back into `back`, with `advops` (an element's
// text, or none) in place of its operations data.
inline void ReadBackWithOps(Layout& layout, Layout& back, const char* advops)
{
    QXElement root;
    layout.WriteXml(root, "/nowhere/ops.kzm");
    if (advops) {
        QXElement ops;
        if (ops.ParseString(advops))
            root.AddChildCopy(ops);
    }
    back.ReadXml(root, "/nowhere/ops.kzm");
}

} // namespace opsmodel
