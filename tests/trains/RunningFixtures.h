// A small track network built in code for the train tests, with a clock
// the tests move by hand and trains made of cars of given kinds.
#pragma once

#include <vector>

#include "common/FakeModelServices.h"
#include "foundation/Settings.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/TrackFixtures.h"
#include "track/Tracks.h"
#include "trains/SpeedController.h"
#include "trains/Train.h"
#include "trains/Trains.h"

// Ticks of the clock, each with a step of every train of the layout. The
// answer is the last event reported, or with firstSeen the first; a tick
// that reports until ends the run there.
inline TrainStepEvent TickTrains(Layout& layout, ManualTrainClock& clock, int ticks, int ms,
                                 bool firstSeen, TrainStepEvent until = TrainStepEvent::None)
{
    TrainStepEvent answer = TrainStepEvent::None;
    for (int i = 0; i < ticks; ++i) {
        clock.Advance(ms);
        TrainStepEvent e = TrainStepEvent::None;
        int number = 0;
        layout.GetTrains().Step(e, nullptr, number);
        if (e != TrainStepEvent::None && (!firstSeen || answer == TrainStepEvent::None))
            answer = e;
        if (until != TrainStepEvent::None && e == until)
            return e;
    }
    return answer;
}

constexpr int kDiesel = 0;
constexpr int kBoxcar = 8;
constexpr int kCaboose = 11;

// The network, every piece pointing the way a train runs round:
//
//   D(0,2000) <------------------------------ C(4000,2000)
//   |                                          ^
//   v                                          |
//   A(0,0) -> S1(1000,0) ---- main ---> S2(3000,0) -> B(4000,0)
//                  \                 /
//                   P1 --- sid2 ---> P2                 (passing siding, y = 500)
//
//   E(0,4000) ------ spur (3000) ------> F(3000,4000)   (dead ends both sides)
//   G(0,6000) -> H(1000,6000) ~~hidden~~> I(2000,6000) -> K(3000,6000)
//   L(0,8000) ------ linked (2000) -----> M(2000,8000)   (a layout link at M)
class TrainNetwork : public ::testing::Test {
protected:
    TrainNetwork()
    {
        a = Jxn(0, 0);
        s1 = Jxn(1000, 0);
        s2 = Jxn(3000, 0);
        b = Jxn(4000, 0);
        c = Jxn(4000, 2000);
        d = Jxn(0, 2000);
        p1 = Jxn(1500, 500);
        p2 = Jxn(2500, 500);
        aS1 = Trk(a, s1);
        main = Trk(s1, s2);
        s2B = Trk(s2, b);
        bC = Trk(b, c);
        cD = Trk(c, d);
        dA = Trk(d, a);
        sid1 = Trk(s1, p1);
        sid2 = Trk(p1, p2);
        sid3 = Trk(p2, s2);
        spur = Trk(Jxn(0, 4000), Jxn(3000, 4000));
        const int h = Jxn(1000, 6000), i = Jxn(2000, 6000);
        beforeHidden = Trk(Jxn(0, 6000), h);
        hidden = Trk(h, i, true);
        afterHidden = Trk(i, Jxn(3000, 6000));
        linked = Trk(Jxn(0, 8000), Jxn(2000, 8000));
        t.FindTrack(linked)->SetHasLink(true);
        t.RebuildAllJxnLinks();
        SetRoute(s1, main);
        SetRoute(s2, main);
        GetSettings().SetInt(SettingNo::AccelFactor, 0);
        GetSettings().SetInt(SettingNo::OpMode, 0);
        GetSettings().SetBool(SettingNo::AutoOpenMode, true);
        GetSettings().SetBool(SettingNo::BarrelThruMode, false);
    }

    int Jxn(int x, int y) { return t.GetJxnList().GetAt(t.NewJxn(x, y, 0))->id; }
    int Trk(int from, int to, bool isHidden = false)
    {
        const int n = t.GetTrackList().GetAt(t.NewTrack(from, to, isHidden))->id;
        t.FindTrack(n)->ResolveLinks();
        return n;
    }
    // The first route through the junction that holds the track.
    void SetRoute(int jxn, int track) { t.FindJxn(jxn)->FindRouteFromTrack(track, true); }
    bool RouteHas(int jxn, int track)
    {
        ::Jxn* j = t.FindJxn(jxn);
        const JxnRoute& r = j->GetRoutes()[j->GetCurrentRoute()];
        return j->GetLinks()[r.a].track == track || j->GetLinks()[r.b].track == track;
    }
    TrkPos At(int track, int dist, bool toStart = false)
    {
        TrkPos p;
        p.TrkPosOnTrack(&t, track, dist, toStart);
        return p;
    }
    // A train of cars of those kinds, car 0 in front at the position, the
    // others spaced behind it; car numbers follow on from the last train's.
    Train* MakeTrain(const std::vector<int>& kinds, const TrkPos& front, int length = 100)
    {
        auto* train = new Train(&layout.GetTrains());
        train->id = ++m_trainNumbers;
        for (int kind : kinds) {
            Car car;
            car.id = ++m_carNumbers;
            car.SetKind(kind);
            car.SetLength(length);
            car.SetWidth(40);
            train->AddCar(car).SetPosition(front, true);
        }
        layout.GetTrains().AddTrain(train);
        train->ArrangeCars(false);
        return train;
    }
    // Sets and applies the speed, and lets the controller reach it.
    static void Run(Train& train, double speed)
    {
        train.SetDesiredSpeed(speed);
        train.ApplySpeed();
    }
    // Ticks of the clock and a step of every train each; the last event.
    TrainStepEvent Tick(int ticks = 1, int ms = 5)
    {
        return TickTrains(layout, clock, ticks, ms, false);
    }
    // Centre-to-centre distance of neighbours along the track, front first.
    static std::vector<int> Spacings(const Train& train)
    {
        std::vector<int> out;
        const int n = train.GetCarCount();
        const int step = train.IsReversed() ? -1 : 1;
        for (int i = train.GetFrontCarIndex(); i + step >= 0 && i + step < n; i += step) {
            TrkPos behind = train.GetCars()[i + step].GetPos();
            out.push_back(behind.DistanceTo(train.GetCars()[i].GetPos()));
        }
        return out;
    }

    FakeModelServices services;
    ManualTrainClock clock;
    ScopedTrainClock clockScope{clock};
    SettingGuard accel{SettingNo::AccelFactor};
    SettingGuard opMode{SettingNo::OpMode};
    SettingGuard autoOpen{SettingNo::AutoOpenMode};
    SettingGuard barrel{SettingNo::BarrelThruMode};
    SettingGuard couplingSpeed{SettingNo::CouplingSpeed};
    Layout layout;
    Tracks& t = layout.GetTracks();
    int a = 0, s1 = 0, s2 = 0, b = 0, c = 0, d = 0, p1 = 0, p2 = 0;
    int aS1 = 0, main = 0, s2B = 0, bC = 0, cD = 0, dA = 0, sid1 = 0, sid2 = 0, sid3 = 0;
    int spur = 0, beforeHidden = 0, hidden = 0, afterHidden = 0, linked = 0;

private:
    int m_trainNumbers = 0;
    int m_carNumbers = 0;
};
