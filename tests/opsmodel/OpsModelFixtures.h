// Small layouts for the operations model tests: labelled tracks, cars of
// chosen lengths standing on them, and reading a layout back with an
// operations element.
#pragma once

#include <initializer_list>
#include <utility>

#include "common/TestHome.h"
#include "foundation/QXElement.h"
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
