// The refresh, view, run and panel commands driven as menu commands
// through the document's own event handling: the order of the refresh and
// selection steps, the zoom presets, pausing and the setting switches.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <wx/event.h>

#include "app/SoundMgr.h"
#include "doc/DocTestFixture.h"
#include "doc/OpsUiServices.h"
#include "doc/RunCommands.h"
#include "doc/TrainOpsServices.h"
#include "foundation/Settings.h"
#include "ops/AdvOpsMgr.h"
#include "track/RRClock.h"
#include "track/TrackFixtures.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "view/KZMView.h"

using namespace doctest;

namespace {

// Writes down what the commands ask of the windows that are not there.
struct RecordingServices : RunCommandServices, OpsUiServices {
    // Each setter's return value is kept so that the destructor can hand it back. The two pointers
    // are declared after the log and the answer fields, so those are already built when the first
    // setter makes this object reachable.
    RecordingServices()
        : m_prevRun(SetRunCommandServices(this)), m_prevOps(SetOpsUiServices(this))
    {
    }
    // Runs before the DocTest base is destroyed, as the recorder is a member of the derived
    // fixture. Without it the program would go on calling an object that is gone.
    ~RecordingServices() override
    {
        SetRunCommandServices(m_prevRun);
        SetOpsUiServices(m_prevOps);
    }
    void StopHeartbeat() override { log.push_back("stop heartbeat"); }
    void StartHeartbeat() override { log.push_back("start heartbeat"); }
    // The number is part of the entry, so a wrong unit shows up as well: a setting of 3 seconds
    // has to arrive here as "car mark 3000".
    void RestartCarMarkTimer(int ms) override { log.push_back("car mark " + std::to_string(ms)); }
    // Writes down whether a train was given, not which one.
    void SetPanelsTrain(Train* train) override
    {
        log.push_back(train ? "panels train" : "panels none");
    }
    void RedrawControlPanels() override { log.push_back("panels"); }
    void RedrawJunctionBar() override { log.push_back("junction bar"); }
    void NotifyMapViewBar() override { log.push_back("map bar"); }
    void NotifyMainWindowSelection() override { log.push_back("main selection"); }
    void UpdateCarMonitor() override { log.push_back("car monitor"); }
    void RedrawClockBar() override { log.push_back("clock bar"); }
    // A question, so it leaves nothing in the log. The answer decides whether a refresh goes on to
    // RebuildTrainTree.
    bool IsTrainTreeVisible() override { return treeVisible; }
    void RebuildTrainTree(bool forget) override { log.push_back(forget ? "tree forget" : "tree"); }
    void ShowScriptEditorStatements(Layout&) override { log.push_back("editors"); }
    void RefreshPropertiesSheet(bool) override { log.push_back("props sheet"); }
    void SelectCarBarType(const CString& name) override
    {
        log.push_back("car bar type " + std::string(name.c_str()));
    }
    void RedrawCarBar() override { log.push_back("car bar"); }
    void ShowLoadsChooserCarType(CKZMDoc&) override { log.push_back("loads"); }
    // The answer comes from a field that the calls below do not change. Showing or hiding the
    // paint shop here leaves the state alone, so a test sets it before each command.
    WindowState GetPaintShopState() override { return paintShop; }
    void SetPaintShopCar(Car* car) override { log.push_back(car ? "paint car" : "paint none"); }
    void ShowPaintShop(bool show) override { log.push_back(show ? "paint show" : "paint hide"); }
    void CreatePaintShop(CKZMView&, Car*) override { log.push_back("paint create"); }
    // Fixed at true, which is why "waybill" stands in both expected lists of the selection test.
    bool IsWaybillWindowVisible() override { return true; }
    void ShowWaybill() override { log.push_back("waybill"); }
    CString GetActiveEngineLabel(Layout&) override { return engineLabel; }

    std::vector<std::string> log;
    bool treeVisible = true;
    CString engineLabel;
    WindowState paintShop = WindowState::Visible;
    RunCommandServices* m_prevRun;
    OpsUiServices* m_prevOps;
};

// The trains-changed notice reaches the train panels through these.
struct PanelProbe : TrainOpsServices {
    // In log(log) the outer name is the member and the inner one the parameter. The probe borrows
    // the vector, so it must not outlive the recorder; as a local of a test body it goes before
    // the fixture's members do.
    explicit PanelProbe(std::vector<std::string>& log) : log(log), m_prev(SetTrainOpsServices(this)) {}
    ~PanelProbe() override { SetTrainOpsServices(m_prev); }
    // Goes into the same log as the other windows' entries, so one list shows the order across the
    // separate service interfaces.
    void InvalidatePanels() override { log.push_back("trains changed"); }
    std::vector<std::string>& log;
    TrainOpsServices* m_prev;
};

// A test assigns doc itself from New or OpenActive, which hide the base's functions of the same
// names and wrap them. The recorder is a member, so it is in place before a layout is opened and
// catches what the opening asks for.
class RunCommandsTest : public DocTest {
protected:
    // The layout open and active, and what its activation asked of the
    // windows let through: the log starts with the commands of the test.
    CKZMDoc* New()
    {
        CKZMDoc* opened = DocTest::New();
        // Has to come before the clear: requests still waiting in the event queue would otherwise
        // be written after it and appear as the work of the test's first command.
        Pump();
        services.log.clear();
        return opened;
    }
    CKZMDoc* OpenActive(const char* name)
    {
        CKZMDoc* opened = DocTest::OpenActive(name);
        Pump();
        services.log.clear();
        return opened;
    }
    void Run(int id)
    {
        // Dereferences doc, so a test must have opened its layout first; the ASSERT_TRUE(doc)
        // after each opening ends the test before this is reached with null.
        RunCommand(*doc, id);
    }
    CommandUi Update(int id) { return UpdateCommand(*doc, id); }
    // A train of two cars on the first track, its second car selected.
    Train* AddSelectedCar()
    {
        Layout& layout = doc->GetLayout();
        const int track = layout.GetTracks().GetTrackList().GetAt(0)->id;
        // The cars get the numbers 21 and 22, and index 1 is car 22. Its type name, Boxcar, is
        // what the selection test expects to read back in the car bar's entry.
        Train* train = AddTrainOfCars(layout, 1, {21, 22}, track, 500);
        train->GetCars()[1].SetCarTypeName("Boxcar");
        layout.GetTrains().SelectCar(layout.GetTrains().FindCarById(22));
        return train;
    }

    CKZMDoc* doc = nullptr;
    RecordingServices services;
};

} // namespace

// The whole log is compared, so an extra, missing or swapped step fails. With the tree hidden the
// second refresh must make six entries instead of seven.
TEST_F(RunCommandsTest, RefreshOfAnEmptyLayoutRunsEveryStepInOrder)
{
    doc = New();
    ASSERT_TRUE(doc);
    // Answered without a rule of its own, so the menu and bar enable it.
    EXPECT_TRUE(CommandEnabled(*doc, 174));
    Run(174);
    const std::vector<std::string> expected = {"panels none", "junction bar", "map bar",
                                               "panels",      "car monitor",  "tree",
                                               "editors"};
    EXPECT_EQ(services.log, expected);

    services.log.clear();
    services.treeVisible = false;
    doc->Refresh(); // the document's own refresh is the same one
    EXPECT_EQ(services.log.size(), expected.size() - 1);
}

// Compares the complete sequence twice, with and without a selected car. Nine entries become
// seven: the car type and the mark timer drop out, and "paint car" turns into "paint none".
TEST_F(RunCommandsTest, SelectionChangedTellsEveryWindowInOrder)
{
    SettingGuard duration{SettingNo::CarXDurationSecs};
    // Three seconds, so the timer has to be restarted with 3000 milliseconds.
    GetSettings().SetInt(SettingNo::CarXDurationSecs, 3);
    doc = OpenActive("sel");
    ASSERT_TRUE(doc);
    AddSelectedCar();
    // Installed after the car is added, so a notice caused by building the train cannot reach the
    // log through it.
    PanelProbe panels(services.log);
    Trains& trains = doc->GetLayout().GetTrains();
    // Cleared first, so that the flag found set afterwards comes from the command and not from
    // adding the train.
    trains.SetTrainsChanged(false);
    Run(32811);
    EXPECT_TRUE(trains.AreTrainsChanged());
    const std::vector<std::string> expected = {
        "trains changed", "props sheet", "car bar type Boxcar", "car bar",   "loads",
        "car mark 3000", "waybill",           "paint car", "main selection"};
    EXPECT_EQ(services.log, expected);
    EXPECT_TRUE(doc->IsCarMarkerOn());

    // Without a car no type is chosen and the mark timer stays as it was.
    services.log.clear();
    doc->GetLayout().GetTrains().SetSelectedIndex(-1);
    Run(32811);
    EXPECT_EQ(services.log, (std::vector<std::string>{"trains changed", "props sheet", "car bar", "loads",
                                                      "waybill", "paint none",
                                                      "main selection"}));
}

// The two presets differ by a factor of eight, and so do the expected zooms: 400% gives 1/3 and
// 50% gives 1/24, which puts 100% at 1/12 of a pixel for a layout unit.
TEST_F(RunCommandsTest, ZoomPresetHoldsTheContextPoint)
{
    doc = OpenActive("zoom");
    ASSERT_TRUE(doc);
    CKZMView* view = doc->GetFirstView();
    ASSERT_TRUE(view);
    Pump();
    // The point the preset has to bring to the middle. The tolerance of 6 layout units below
    // amounts to two pixels at a zoom of 1/3.
    view->contextPoint = CPoint(2600, 1300);
    Run(33070); // 400%: a third of a pixel for each layout unit
    Pump();
    EXPECT_NEAR(view->GetZoomFactor(), 1.0f / 3.0f, 1e-4);
    const CPoint centre = view->GetClientCentre();
    EXPECT_NEAR(centre.x, 2600, 6);
    EXPECT_NEAR(centre.y, 1300, 6);

    Run(33067); // 50%
    EXPECT_NEAR(view->GetZoomFactor(), 1.0f / 24.0f, 1e-4);
    // At level 0 the divisor follows from the zoom passed in: 1 / 0.25 is 4. Level 7 gives 1.5 and
    // level 42 gives 1 at a zoom of 1.
    EXPECT_DOUBLE_EQ(ZoomDivisorOfLevel(0, 0.25f), 4.0);
    EXPECT_DOUBLE_EQ(ZoomDivisorOfLevel(7, 1.0f), 1.5);
    EXPECT_DOUBLE_EQ(ZoomDivisorOfLevel(42, 1.0f), 1.0);
}

// The command is offered once a train has a target speed, here 20. Running it stops the heartbeat,
// shows one box and starts the heartbeat again, in that order.
TEST_F(RunCommandsTest, PauseNeedsARunAndLeavesTheClockRunning)
{
    doc = OpenActive("pause");
    ASSERT_TRUE(doc);
    EXPECT_FALSE(Update(33567).enabled);
    Train* train = AddSelectedCar();
    train->GetMover().SetTargetSpeed(20);
    EXPECT_TRUE(Update(33567).enabled);

    RRClock& clock = doc->GetLayout().GetClock();
    // Stopped beforehand, so that a clock found running after the pause was started by the
    // command.
    clock.Stop();
    Run(33567);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.LastText(), "Layout paused.  To resume, click OK or press ESC");
    EXPECT_TRUE(boxes.Shown()[0].checkText.IsEmpty());
    EXPECT_EQ(services.log, (std::vector<std::string>{"stop heartbeat", "start heartbeat"}));
    EXPECT_TRUE(clock.IsRunning());

    Run(33581);
    EXPECT_FALSE(clock.IsRunning());
    Run(33582);
    EXPECT_TRUE(clock.IsRunning());
}

// Works from whatever value a setting has at the start: it is read, switched once and expected to
// be the opposite, with the menu's check mark agreeing before and after.
TEST_F(RunCommandsTest, SwitchesToggleTheirSettings)
{
    doc = New();
    ASSERT_TRUE(doc);
    struct Case {
        int id;
        int setting;
        // The global flag that has to follow the setting, or null where there is none. The guard
        // is given only the setting's number, so the loop saves this flag and puts it back itself.
        bool* mirror;
    };
    const Case cases[] = {
        {235, SettingNo::LocoSounds, &LocoSoundsOn},
        {227, SettingNo::OtherSounds, &OtherSoundsOn},
        {33747, SettingNo::ClockDigital, nullptr},
        {40747, SettingNo::LVFlipOnReverse, nullptr},
        {40755, SettingNo::LVFollowSelected, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        SettingGuard guard{c.setting};
        const bool mirrorWas = c.mirror ? *c.mirror : false;
        const bool was = GetSettings().GetBool(c.setting);
        EXPECT_EQ(Update(c.id).checked, was);
        Run(c.id);
        EXPECT_EQ(GetSettings().GetBool(c.setting), !was);
        EXPECT_EQ(Update(c.id).checked, !was);
        EXPECT_TRUE(Update(c.id).enabled);
        if (c.mirror) {
            EXPECT_EQ(*c.mirror, !was);
            *c.mirror = mirrorWas;
        }
    }
}

TEST_F(RunCommandsTest, TwentyFourHourNeedsTheDigitalFace)
{
    doc = New();
    ASSERT_TRUE(doc);
    SettingGuard digital{SettingNo::ClockDigital};
    // Switched off first, since command 33747 toggles: from off it turns the digital face on, and
    // that enables 33748. The single "clock bar" entry shows that asking for the command states
    // redraws nothing.
    GetSettings().SetBool(SettingNo::ClockDigital, false);
    EXPECT_FALSE(Update(33748).enabled);
    Run(33747);
    EXPECT_TRUE(Update(33748).enabled);
    EXPECT_EQ(services.log, (std::vector<std::string>{"clock bar"}));
}

// The two commands share one number: 40750 stands for 1, 40749 for 2, and 0 means neither. The
// steps go from 1 to 0, to 2, and then straight to 1, as choosing the other command replaces the
// value without passing through 0.
TEST_F(RunCommandsTest, MouseWheelChoicesTurnOffWhenPressedAgain)
{
    doc = New();
    ASSERT_TRUE(doc);
    SettingGuard wheel{SettingNo::LVMouseWheel};
    GetSettings().SetInt(SettingNo::LVMouseWheel, 1);
    EXPECT_TRUE(Update(40750).checked);
    Run(40750);
    EXPECT_EQ(GetSettings().GetInt(SettingNo::LVMouseWheel), 0);
    Run(40749);
    EXPECT_EQ(GetSettings().GetInt(SettingNo::LVMouseWheel), 2);
    EXPECT_TRUE(Update(40749).checked);
    EXPECT_FALSE(Update(40750).checked);
    Run(40750);
    EXPECT_EQ(GetSettings().GetInt(SettingNo::LVMouseWheel), 1);
}

TEST_F(RunCommandsTest, PaintShopShowsHidesOrIsMade)
{
    doc = New();
    ASSERT_TRUE(doc);
    using State = RunCommandServices::WindowState;
    // Visible leads to a hide and Hidden to a show. Absent leads to two calls, create and then
    // show, so three runs leave four entries.
    services.paintShop = State::Visible;
    EXPECT_TRUE(Update(33798).checked);
    Run(33798);
    services.paintShop = State::Hidden;
    Run(33798);
    services.paintShop = State::Absent;
    Run(33798);
    EXPECT_EQ(services.log, (std::vector<std::string>{"paint hide", "paint show",
                                                      "paint create", "paint show"}));
    EXPECT_FALSE(Update(32775).enabled);
}

TEST_F(RunCommandsTest, LayoutDataChangedMarksTheDocumentModified)
{
    doc = OpenActive("data");
    ASSERT_TRUE(doc);
    // Opening the layout may have left the flag set, so it is cleared to make the command the one
    // that sets it.
    doc->Modify(false);
    Run(188);
    EXPECT_TRUE(doc->IsModified());
}

// To Active Engine needs operations data and the engine's car; it then
// makes the car current and brings it into the first view.
TEST_F(RunCommandsTest, ToActiveEngineShowsTheEnginesCar)
{
    doc = OpenActive("engine");
    ASSERT_TRUE(doc);
    // Leaves car 22 selected, so ending on car 21 proves that the command moved the selection.
    AddSelectedCar();
    Layout& layout = doc->GetLayout();
    services.engineLabel = "21";
    EXPECT_FALSE(Update(33013).enabled); // no operations data
    // Writing an introduction is enough to give the layout operations data. After this the label
    // alone decides: "99" matches no car and "21" does.
    layout.GetAdvOpsMgr()->SetIntro("Switch the mill.");
    services.engineLabel = "99";
    EXPECT_FALSE(Update(33013).enabled); // no such car
    services.engineLabel = "21";
    ASSERT_TRUE(Update(33013).enabled);
    Run(33013);
    ASSERT_NE(layout.GetTrains().GetSelectedCar(), nullptr);
    EXPECT_EQ(layout.GetTrains().GetSelectedCar()->id, 21);
}
