// Cars set out as a user works a switchlist: each car still to spot cut
// out of its train and set down on a free spot of its destination track.
#pragma once

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace doctest::setout {

// The cars of the layout's trains that are not standing at their
// destination.
inline std::vector<Car*> UnspottedCars(Layout& layout)
{
    std::vector<Car*> out;
    Trains& trains = layout.GetTrains();
    for (int i = 0; i < trains.GetCount(); ++i)
        for (Car& car : trains.GetTrainAt(i)->GetCars())
            if (!car.IsSpotted())
                out.push_back(&car);
    return out;
}

// A centre distance on the track where a car of that length stands clear
// of every other car and of both ends; -1 when there is no room.
inline int FindFreeSpot(Layout& layout, const Track& track, int length)
{
    constexpr int kClearance = 60;
    std::vector<std::pair<int, int>> taken;
    Trains& trains = layout.GetTrains();
    for (int i = 0; i < trains.GetCount(); ++i)
        for (const Car& car : trains.GetTrainAt(i)->GetCars())
            if (car.GetTrackNumber() == track.id) {
                const int at = car.GetPos().GetDistFromStart();
                taken.emplace_back(at - car.GetLength() / 2, at + car.GetLength() / 2);
            }
    for (int at = length / 2 + kClearance; at + length / 2 + kClearance <= track.GetLength();
         at += 20) {
        const int from = at - length / 2 - kClearance;
        const int to = at + length / 2 + kClearance;
        if (std::none_of(taken.begin(), taken.end(),
                         [&](const auto& span) { return span.first < to && from < span.second; }))
            return at;
    }
    return -1;
}

// Cuts the car out of its train, as the user uncouples it on either side,
// and sets the one-car cut down on a free spot of its destination track.
inline void SetOutAtDestination(Layout& layout, Car& car)
{
    const int id = car.id;
    Trains& trains = layout.GetTrains();
    // Either side of the car, found again after the first cut.
    for (int side : {1, -1}) {
        Car* at = trains.FindCarById(id);
        Train* train = at ? at->GetTrain() : nullptr;
        ASSERT_NE(train, nullptr);
        const int index = train->FindCarIndexById(id);
        const int other = index + side;
        if (other < 0 || other >= train->GetCarCount())
            continue;
        UncouplePair pair;
        pair.train = train->id;
        pair.carA = side > 0 ? id : train->GetCar(other)->id;
        pair.carB = side > 0 ? train->GetCar(other)->id : id;
        ASSERT_EQ(train->UncoupleBetweenCars(pair), 0);
    }
    Car* cut = trains.FindCarById(id);
    ASSERT_NE(cut, nullptr);
    ASSERT_EQ(cut->GetTrain()->GetCarCount(), 1) << cut->GetLabel(false).c_str();
    const std::set<Track*> tracks = layout.GetTracks().FindTracksByLabel(cut->GetDest());
    ASSERT_FALSE(tracks.empty()) << cut->GetDest().c_str();
    const Track& track = **tracks.begin();
    const int at = FindFreeSpot(layout, track, cut->GetLength());
    ASSERT_GE(at, 0) << "no room on " << cut->GetDest().c_str();
    TrkPos pos;
    pos.TrkPosOnTrack(&layout.GetTracks(), track.id, at, false);
    ASSERT_EQ(cut->SetPosition(pos, true), 0);
    ASSERT_TRUE(cut->IsSpotted()) << cut->GetLabel(false).c_str();
}

// Every car still to spot set out at its destination.
inline void SetOutUnspottedCars(Layout& layout)
{
    for (int round = 0; round < 20; ++round) {
        const std::vector<Car*> left = UnspottedCars(layout);
        if (left.empty())
            return;
        SetOutAtDestination(layout, *left.front());
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

} // namespace doctest::setout
