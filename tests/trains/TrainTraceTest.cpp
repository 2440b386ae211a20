// Fixed runs of many ticks whose every outcome is folded into digests, one
// for each stretch of five seconds: the events reported, the incident count
// and every train's and car's state after each tick (track, distance,
// heading, outline, bounds, flags). The expected digests were taken from the
// plain step; a quicker step must keep every one of them.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "../../bench/BenchTrains.h"
#include "Services.h"
#include "track/LayoutUnits.h"
#include "trains/RunningFixtures.h"
#include "trains/SampleTrainsFixture.h"

namespace {

class TraceDigest {
public:
    void Add(int64_t v)
    {
        for (int i = 0; i < 8; ++i) {
            m_hash ^= static_cast<uint64_t>(v >> (i * 8)) & 0xFF;
            m_hash *= 0x100000001B3ull;
        }
    }
    void Add(const CPoint& p)
    {
        Add(p.x);
        Add(p.y);
    }
    void Add(const CRect& r)
    {
        Add(r.left);
        Add(r.top);
        Add(r.right);
        Add(r.bottom);
    }
    uint64_t Value() const { return m_hash; }

private:
    uint64_t m_hash = 0xCBF29CE484222325ull;
};

void AddTick(TraceDigest& d, Layout& layout, bool moved, TrainStepEvent e, int number)
{
    d.Add(moved);
    d.Add(static_cast<int>(e));
    d.Add(number);
    d.Add(layout.GetCrashCount());
    const Trains& trains = layout.GetTrains();
    d.Add(trains.GetCount());
    d.Add(trains.GetSelectedIndex());
    for (int i = 0; i < trains.GetCount(); ++i) {
        const Train* t = trains.GetTrainAt(i);
        d.Add(t->id);
        d.Add(t->flags);
        d.Add(t->IsReversed());
        d.Add(t->GetDistanceRun());
        d.Add(t->GetPrevBounds());
        d.Add(static_cast<int64_t>(t->GetSpeed() * 1000));
        for (const Car& c : t->GetCars()) {
            const TrkPos& p = c.GetPos();
            d.Add(c.id);
            d.Add(c.flags);
            d.Add(p.GetTrackNumber());
            d.Add(p.GetDistFromStart());
            d.Add(p.IsHeadingToStart());
            d.Add(c.GetMoved());
            d.Add(c.IsCrashed());
            d.Add(c.rect);
            d.Add(c.GetPreMoveRect());
            for (const CPoint& q : c.GetCorners())
                d.Add(q);
            d.Add(c.GetCarOutline().dir);
        }
    }
}

// Ticks of 5 ms; before each tick, between(tick) may change the layout.
template <typename Between>
std::vector<uint64_t> TraceRun(Layout& layout, ManualTrainClock& clock, int seconds,
                               Between between)
{
    std::vector<uint64_t> out;
    TraceDigest d;
    for (int tick = 0; tick < seconds * 200; ++tick) {
        between(tick);
        clock.Advance(5);
        TrainStepEvent e = TrainStepEvent::None;
        int number = 0;
        const bool moved = layout.GetTrains().Step(e, nullptr, number);
        AddTick(d, layout, moved, e, number);
        if ((tick + 1) % 1000 == 0) {
            out.push_back(d.Value());
            d = TraceDigest();
        }
    }
    return out;
}

// Names the first stretch that differs and prints the whole list, ready to
// be pasted when the behaviour is meant to change.
void ExpectDigests(const std::vector<uint64_t>& actual, const std::vector<uint64_t>& expected)
{
    if (actual == expected)
        return;
    size_t first = 0;
    while (first < actual.size() && first < expected.size() && actual[first] == expected[first])
        ++first;
    std::string list;
    for (uint64_t v : actual) {
        char text[32];
        std::snprintf(text, sizeof text, "0x%016" PRIx64 "ull,\n", v);
        list += text;
    }
    ADD_FAILURE() << "the run parts from the expected one in the stretch of seconds " << first * 5
                  << " to " << first * 5 + 5 << "; its digests:\n"
                  << list;
}

} // namespace

// The shipped sample layout: the freight runs round the loop and through the
// passing siding, whose switch is thrown now and then; the switcher couples
// onto the standing cut and runs with it against the yard's buffer.
TEST_F(SampleTrainsTest, RunsAsTracedBefore)
{
    SettingGuard sample{SettingNo::CarDirectionSample};
    GetSettings().SetInt(SettingNo::CarDirectionSample, 6);
    Tracks& t = layout.GetTracks();
    Train* freight = layout.GetTrains().GetTrainAt(0);
    Train* switcher = layout.GetTrains().GetTrainAt(1);
    freight->SetDesiredSpeed(250);
    freight->ApplySpeed();
    switcher->SetDesiredSpeed(MphToRRUPerSec(5));
    switcher->ApplySpeed();

    const std::vector<uint64_t> digests = TraceRun(layout, clock, 60, [&](int tick) {
        if (tick % 1700 == 0)
            for (int j : {8, 9, 2})
                t.FindJxn(j)->ThrowSwitch();
    });
    ExpectDigests(digests, {
                               0x74288db913d22d36ull,
                               0x9857e7e01f020bd8ull,
                               0x574ef4e80ce1dbabull,
                               0xa96492386cc4fef4ull,
                               0xc7f9691e2fbe274bull,
                               0x7f974fbd76a0edc7ull,
                               0x7d6a7474ab131bc5ull,
                               0x9bc3d2febf91f985ull,
                               0xbf6581ddc316bebaull,
                               0x968480bf16bcfb87ull,
                               0xaa4303b8255b7aa6ull,
                               0x2d5253b086deddf7ull,
                           });
}

namespace {

// Trains round the loop of the test network at speeds that make the faster
// ones catch up, a one-car train between the spur's two dead ends and a
// train running to and fro across the hidden track; the passing siding's
// switches are thrown every few seconds and stopped trains set off again.
class TrainTraceNetwork : public TrainNetwork, public ::testing::WithParamInterface<int> {
protected:
    std::vector<uint64_t> RunAll()
    {
        GetSettings().SetInt(SettingNo::OpMode, GetParam());
        GetSettings().SetInt(SettingNo::AccelFactor, 10);
        GetSettings().SetInt(SettingNo::CouplingSpeed, 15);
        SeedRand15(1); // crashes scatter the cars at random
        struct Start {
            std::vector<int> kinds;
            TrkPos front;
            int length;
            double speed;
        };
        const std::vector<Start> starts = {
            {{kDiesel, kBoxcar, kBoxcar, kBoxcar, kBoxcar, kBoxcar, kCaboose},
             At(main, 1900),
             160,
             420},
            {{kDiesel, kBoxcar, kBoxcar, kCaboose}, At(cD, 2500), 120, 180},
            {{kDiesel, kBoxcar, kBoxcar}, At(bC, 1500), 90, 260},
            {{kDiesel}, At(spur, 1500), 100, 350},
            {{kDiesel, kBoxcar, kBoxcar}, At(beforeHidden, 700), 100, 230},
        };
        std::vector<double> speeds;
        for (const Start& s : starts) {
            Train* train = MakeTrain(s.kinds, s.front, s.length);
            Run(*train, s.speed);
            speeds.push_back(s.speed);
        }
        layout.GetTrains().SelectTrainByIndex(0, true);
        return TraceRun(layout, clock, 45, [&](int tick) {
            if (tick % 1300 == 650)
                for (int j : {s1, s2})
                    t.FindJxn(j)->ThrowSwitch();
            if (tick % 600 == 599) {
                Trains& trains = layout.GetTrains();
                for (int i = 0; i < trains.GetCount(); ++i) {
                    Train* train = trains.GetTrainAt(i);
                    if (train->GetDesiredSpeed() == 0 && train->id <= int(speeds.size()))
                        Run(*train, speeds[train->id - 1]);
                }
            }
        });
    }
};

} // namespace

TEST_P(TrainTraceNetwork, RunsAsBefore)
{
    const std::vector<uint64_t> expected[] = {
        {
            0x978b0696d01453e5ull,
            0x1ca9ec8698bef734ull,
            0x4505bb4b5c3cd160ull,
            0x4da0c8bcbcee5cf4ull,
            0x85452139ca9a2047ull,
            0x6e6d8570843e9312ull,
            0x7a82e059c5e6aabeull,
            0x325e09e50a5f540aull,
            0x4ea48eb9698b4069ull,
        },
        {
            0x978b0696d01453e5ull,
            0x7eebf0d34c1fb107ull,
            0x50524270c8222891ull,
            0x859466fc191ef96dull,
            0x6df15a2ef9a142f3ull,
            0x1f081084a5bbae26ull,
            0xb43fb6dd74cfdb04ull,
            0x400e8a7920de8f1eull,
            0xde15e9c48159c0ebull,
        },
        {
            0x978b0696d01453e5ull,
            0x091dd346f6e52567ull,
            0x4e48a88dcf90a536ull,
            0x8e31199ea1322b8aull,
            0x0a9a6b1f7149872eull,
            0x1d32d293bca5bcc8ull,
            0xbf97a57461202208ull,
            0x7b052abaa7e0b763ull,
            0x6e4d6bbea9b141c5ull,
        },
    };
    ExpectDigests(RunAll(), expected[GetParam()]);
}

INSTANTIATE_TEST_SUITE_P(OpModes, TrainTraceNetwork, ::testing::Values(0, 1, 2));

// The benchmark's rings of long trains over a thousand steps, on a hundred
// rings of two trains and on one ring of them all: every car's state after
// every seventh step, one digest for each hundred steps.
TEST(TrainRingsTrace, RunAsBefore)
{
    SettingGuard accel{SettingNo::AccelFactor};
    GetSettings().SetInt(SettingNo::AccelFactor, 0);
    const std::pair<int, std::vector<uint64_t>> cases[] = {
        {100,
         {0xc3614b8f440c9149ull, 0x546d86a51223a989ull, 0xb1803009ecf07121ull,
          0xdb5013200c417418ull, 0xd31d86e32b4db481ull, 0xb8785e6ea05ee7e5ull,
          0x3230af92a9763cd9ull, 0xf39bf799370c38e5ull, 0xfc0dca23aa66fa48ull,
          0xde9723f44dddd6d8ull}},
        {1,
         {0x448b13bdbbeaec4aull, 0xe6399e77ab1b5acbull, 0x9be787cd9a9921c0ull,
          0xe983bbc333262a07ull, 0x9d30023fd4a3201aull, 0xacb88201a9c79fd1ull,
          0x50ee4573ad9c682eull, 0x6f725177ba0f318eull, 0x33ca3aebb3aa0beaull,
          0xa77196c41e38a572ull}},
    };
    for (const auto& [loops, expected] : cases) {
        ManualTrainClock clock;
        ScopedTrainClock scope{clock};
        Layout layout;
        TrainRings rings;
        rings.loops = loops;
        BuildTrainRings(layout, rings);
        std::vector<uint64_t> digests;
        TraceDigest d;
        for (int step = 1; step <= 1000; ++step) {
            clock.Advance(5);
            TrainStepEvent e = TrainStepEvent::None;
            int number = 0;
            const bool moved = layout.GetTrains().Step(e, nullptr, number);
            if (step % 7 == 0)
                AddTick(d, layout, moved, e, number);
            if (step % 100 == 0)
                digests.push_back(d.Value());
        }
        SCOPED_TRACE(loops);
        ExpectDigests(digests, expected);
    }
}
