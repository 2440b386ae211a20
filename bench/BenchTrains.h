// Rings of straight track with running trains spaced evenly round them, for
// the benchmarks of the train step and the tick.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "trains/Train.h"
#include "trains/Trains.h"

struct TrainRings {
    int loops = 1;
    int trains = 200;      // shared evenly by the rings
    int carsPerTrain = 50; // 100 long, 120 a car with the gap
    int sides = 24;
    double speed = 200; // layout units a second
};

// Each ring has room for its trains with a gap of one train length between
// them; the first car of every train is an engine.
inline void BuildTrainRings(Layout& layout, const TrainRings& r)
{
    Tracks& t = layout.GetTracks();
    const int trainsPerLoop = r.trains / r.loops;
    const double perimeter = trainsPerLoop * r.carsPerTrain * 120.0 * 2;
    const double radius = perimeter / (2 * 3.14159265358979 * std::cos(3.14159265 / r.sides));
    const int margin = static_cast<int>(radius) + 500;
    std::vector<int> firstTracks;
    for (int l = 0; l < r.loops; ++l) {
        const int ox = margin + (l % 10) * static_cast<int>(radius * 2.5);
        const int oy = margin + (l / 10) * static_cast<int>(radius * 2.5);
        std::vector<int> ring;
        for (int i = 0; i < r.sides; ++i) {
            const double a = 6.283185307 * i / r.sides;
            ring.push_back(t.GetJxnList()
                               .GetAt(t.NewJxn(ox + static_cast<int>(radius * std::cos(a)),
                                               oy + static_cast<int>(radius * std::sin(a)), 0))
                               ->id);
        }
        for (int i = 0; i < r.sides; ++i) {
            const int n =
                t.GetTrackList().GetAt(t.NewTrack(ring[i], ring[(i + 1) % r.sides], false))->id;
            t.FindTrack(n)->ResolveLinks();
            if (i == 0)
                firstTracks.push_back(n);
        }
    }
    layout.SetWidth(2 * margin + std::min(r.loops - 1, 9) * static_cast<int>(radius * 2.5));
    layout.SetHeight(2 * margin + ((r.loops - 1) / 10) * static_cast<int>(radius * 2.5));
    t.RebuildAllJxnLinks();
    int carNumber = 0;
    for (int n = 0; n < r.trains; ++n) {
        const int loop = n % r.loops;
        const int slot = n / r.loops;
        auto* train = new Train(&layout.GetTrains());
        train->id = n + 1;
        TrkPos front;
        front.TrkPosOnTrack(&t, firstTracks[loop], 0, false);
        front.Move(static_cast<int>(slot * perimeter / trainsPerLoop) + r.carsPerTrain * 120,
                   TRK_CROSS_PLAIN);
        for (int c = 0; c < r.carsPerTrain; ++c) {
            Car car;
            car.id = ++carNumber;
            car.SetKind(c == 0 ? 0 : 8);
            car.SetLength(100);
            car.SetWidth(40);
            train->AddCar(car).SetPosition(front, true);
        }
        layout.GetTrains().AddTrain(train);
        train->ArrangeCars(false);
        train->SetDesiredSpeed(r.speed);
        train->ApplySpeed();
    }
}
