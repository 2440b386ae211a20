// Small networks built in code for the track tests.
#pragma once

#include <initializer_list>

#include "foundation/Settings.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "trains/Train.h"
#include "trains/Trains.h"

// Adds a junction and answers its number.
inline int AddJxn(Tracks& t, int x, int y, int route = 0)
{
    return t.GetJxnList().GetAt(t.NewJxn(x, y, route))->id;
}

inline int AddTrack(Tracks& t, int from, int to, bool hidden = false)
{
    const int n = t.GetTrackList().GetAt(t.NewTrack(from, to, hidden))->id;
    t.FindTrack(n)->ResolveLinks();
    return n;
}

// --- trains on the network
// A train of 100-long cars with those numbers on the track, the front car
// at the distance and heading to the track's end, the others behind it.
inline Train* AddTrainOfCars(Layout& layout, int trainNumber, std::initializer_list<int> cars,
                             int track, int frontDist)
{
    auto* train = new Train(&layout.GetTrains());
    train->id = trainNumber;
    int dist = frontDist;
    for (int n : cars) {
        Car car;
        car.id = n;
        car.SetLength(100);
        car.SetWidth(40);
        TrkPos pos;
        pos.TrkPosOnTrack(&layout.GetTracks(), track, dist, false);
        train->AddCar(car).SetPosition(pos, true);
        dist -= 120;
    }
    layout.GetTrains().AddTrain(train);
    return train;
}
// --- end of trains on the network

// Puts a setting back to what it was when the test is over.
class SettingGuard {
public:
    explicit SettingGuard(int n) : m_n(n), m_value(GetSettings()[n].value) {}
    ~SettingGuard() { GetSettings()[m_n].value = m_value; }
    SettingGuard(const SettingGuard&) = delete;
    SettingGuard& operator=(const SettingGuard&) = delete;

private:
    int m_n;
    CString m_value;
};
