// The trains of the shipped sample layout, for the tests that run them.
#pragma once

#include "common/TestHome.h"
#include "foundation/FileUtil.h"
#include "trains/RunningFixtures.h"

inline const char* const kSampleLayoutPath = VM_SOURCE_DIR "/data/Layouts/Sample.kzm";

// The shipped sample layout read afresh, with its three trains: the freight,
// the yard switcher and the standing cut; the run settings the tests assume.
class SampleTrainsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const CString text = ReadTextFile(kSampleLayoutPath, true, true);
        ASSERT_FALSE(text.IsEmpty());
        ReadLayoutText(layout, text, kSampleLayoutPath);
        ASSERT_EQ(layout.GetTrains().GetCount(), 3);
        GetSettings().SetInt(SettingNo::AccelFactor, 10);
        GetSettings().SetInt(SettingNo::OpMode, 0);
        GetSettings().SetInt(SettingNo::CouplingSpeed, 15);
    }

    void SetRoute(int jxn, int trackA, int trackB)
    {
        Jxn* j = layout.GetTracks().FindJxn(jxn);
        ASSERT_NE(j, nullptr);
        for (int r = 0; r < j->GetRouteCount(); ++r) {
            const JxnRoute& route = j->GetRoutes()[r];
            const int a = j->GetLinks()[route.a].track, b = j->GetLinks()[route.b].track;
            if ((a == trackA && b == trackB) || (a == trackB && b == trackA)) {
                j->SetCurrentRoute(r);
                return;
            }
        }
        FAIL() << "no route at " << jxn;
    }

    // A simulated stretch of 5 ms heartbeat ticks; the first event seen.
    TrainStepEvent Run(int seconds, TrainStepEvent until = TrainStepEvent::None)
    {
        return TickTrains(layout, clock, seconds * 200, 5, true, until);
    }

    ScopedTestHome home;
    FakeModelServices services;
    ManualTrainClock clock;
    ScopedTrainClock clockScope{clock};
    SettingGuard accel{SettingNo::AccelFactor};
    SettingGuard opMode{SettingNo::OpMode};
    SettingGuard coupling{SettingNo::CouplingSpeed};
    Layout layout;
};
