// A train for the document tests: cars of the given kinds, each 100 long
// and 40 wide, numbered from the train's number times 100, the first in
// front at the distance along the track.
#pragma once

#include <initializer_list>

#include "track/Layout.h"
#include "track/TrkPos.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"

inline Train* AddTrainOfKinds(Layout& layout, int track, int number, std::initializer_list<int> kinds, int dist)
{
    auto* train = new Train(&layout.GetTrains());
    train->id = number;
    TrkPos front;
    front.TrkPosOnTrack(&layout.GetTracks(), track, dist, false);
    int carNumber = number * 100;
    for (int kind : kinds) {
        Car car;
        car.id = ++carNumber;
        car.SetKind(kind);
        car.SetLength(100);
        car.SetWidth(40);
        train->AddCar(car).SetPosition(front, true);
    }
    layout.GetTrains().AddTrain(train);
    train->ArrangeCars(false);
    return train;
}
