// While a layout opens, the heartbeat may run (a message of the opening
// waits for the user): the opening layout's trains, already given their
// stored speeds, neither couple nor crash, and a recording made on another
// layout takes nothing of the opening.
#include <gtest/gtest.h>

#include <filesystem>

#include "MessageBox.h"
#include "doc/DocTestFixture.h"
#include "doc/TrainOfKinds.h"
#include "script/ScriptRecorder.h"
#include "track/LayoutUnits.h"
#include "track/TrackFixtures.h"
#include "trains/Car.h"
#include "trains/SpeedController.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace doctest {

namespace {

constexpr int kRecordCommand = 33022;
constexpr int kDiesel = 0;
constexpr int kBoxcar = 8;

// Answers every box; while the opening's warning about its missing picture
// waits, the heartbeat ticks as it would under a real box.
struct TickingBoxes : IMessageBoxService {
    explicit TickingBoxes(ManualTrainClock& clock) : clock(clock), previous(GetMessageBoxService())
    {
        SetMessageBoxService(this);
    }
    ~TickingBoxes() override { SetMessageBoxService(previous); }
    MessageBoxAnswer Show(const MessageBoxRequest& request) override
    {
        shown.push_back(request.text);
        if (request.text.Find("Failed to load background file") == 0)
            for (int i = 0; i < 200; ++i) {
                clock.Advance(50);
                GetKZMApp()->OnTick();
            }
        return {DefaultButton(request.type), false};
    }
    ManualTrainClock& clock;
    IMessageBoxService* previous;
    std::vector<CString> shown;
};

class LayoutOpeningTrainsTest : public DocTest {
protected:
    // A layout whose engine runs at the speed into a cut of cars standing
    // ahead of it, with a picture that is not there; saved at p.
    void MakeCollidingLayout(const fs::path& p, double mph)
    {
        Layout layout;
        layout.SetName("Colliding");
        layout.SetWidth(6000);
        layout.SetHeight(1200);
        Tracks& t = layout.GetTracks();
        const int track = AddTrack(t, AddJxn(t, 100, 600), AddJxn(t, 5100, 600));
        t.RebuildAllJxnLinks();
        Train* runner = AddTrainOfKinds(layout, track, 1, {kDiesel}, 600);
        AddTrainOfKinds(layout, track, 2, {kBoxcar, kBoxcar}, 1000);
        runner->SetDesiredSpeed(MphToRRUPerSec(mph));
        layout.SetBackgroundPath((p.parent_path() / "gone.jpg").string().c_str());
        ASSERT_TRUE(SaveLayoutFile(layout, p.string().c_str()));
    }

    ManualTrainClock clock;
    ScopedTrainClock clockScope{clock};
    SettingGuard accel{SettingNo::AccelFactor};
    SettingGuard opMode{SettingNo::OpMode};
    SettingGuard couplingSpeed{SettingNo::CouplingSpeed};
    ScopedHandTick handTick;
};

} // namespace

TEST_F(LayoutOpeningTrainsTest, AnOpeningLayoutsTrainsNeitherCoupleNorCrashNorAreRecorded)
{
    // The user records a script of the sample's train.
    const fs::path sample = dir.Path() / "Sample.kzm";
    fs::copy_file(fs::path(VM_SOURCE_DIR) / "data/Layouts/Sample.kzm", sample);
    CKZMDoc* recorded = Open(sample);
    ASSERT_NE(recorded, nullptr);
    ASSERT_NE(recorded->GetSelectedTrain(), nullptr);
    RunCommand(*recorded, kRecordCommand);
    CScriptRecorder& recorder = GetScriptRecorder();
    ASSERT_TRUE(recorder.IsRecording());
    const size_t written = recorder.GetHistory().size();

    GetSettings().SetInt(SettingNo::CouplingSpeed, 15);
    const struct {
        const char* name;
        int opMode;
        double mph;
    } cases[] = {{"slow enough to couple", 0, 5}, {"fast enough to crash", 1, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GetSettings().SetInt(SettingNo::OpMode, c.opMode);
        const fs::path p = dir.Path() / (std::string(c.name) + ".kzm");
        MakeCollidingLayout(p, c.mph);
        CKZMDoc* doc = nullptr;
        {
            TickingBoxes boxes(clock);
            doc = Open(p);
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(boxes.shown[0].Find("Failed to load background file"), 0) << boxes.shown[0].c_str();
        }
        ASSERT_NE(doc, nullptr);
        Trains& trains = doc->GetLayout().GetTrains();
        EXPECT_EQ(trains.GetCount(), 2);
        const Train* runner = trains.FindTrain(1);
        ASSERT_NE(runner, nullptr);
        // A crash would have stopped it; it ran on (bouncing off the cut).
        EXPECT_GT(runner->GetDesiredSpeed(), 0.0);
        EXPECT_EQ(recorder.GetHistory().size(), written);
        EXPECT_FALSE(recorder.HasPending());
        doc->Modify(false);
        Manager().CloseDocument(doc, true);
        Pump();
    }
    // The recording runs on; it is ended with nothing written, so that the
    // program's one recorder is left as it was found.
    EXPECT_TRUE(recorder.IsRecording());
    RunCommand(*recorded, kRecordCommand);
    EXPECT_FALSE(recorder.IsRecording());
}

} // namespace doctest
