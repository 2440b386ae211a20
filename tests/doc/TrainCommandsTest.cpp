// The Train menu's commands sent through the main window as its menus send
// them: the new small train, the speed steps with and without yard mode,
// go, stop and reverse, the uncoupling pin and Uncouple, Stop All Trains
// over every open layout, the "Active Car" popup, the horn and Flip Train.
#include <gtest/gtest.h>

#include <wx/menu.h>
#include <wx/textctrl.h>

#include "app/MainFrame.h"
#include "doc/DocCommands.h"
#include "doc/DocTestFixture.h"
#include "doc/TrainOpsServices.h"
#include "foundation/ModelServices.h"
#include "foundation/Settings.h"
#include "kit/CommandIds.h"
#include "kit/InputDlg.h"
#include "kit/ModalRun.h"
#include "track/LayoutUnits.h"
#include "track/TrackFixtures.h"
#include "trains/AarCodes.h"
#include "trains/SpeedController.h"
#include "trains/TrainFixtures.h"
#include "undo/TaskMgr.h"

using namespace doctest;

namespace {

enum : int {
    kNewTrain = 33501,
    kGo = 32772,
    kStop = 32773,
    kReverse = 32774,
    kStopLayoutTrains = 33455,
    kSlower = 32827,
    kFaster = 32828,
    kHalf = 32829,
    kDouble = 32830,
    kYardMode = 32939,
    kUncouple = 32831,
    kPinRight = 33536,
    kPinLeft = 33537,
    kPinFront = 33538,
    kPinRear = 33539,
    kHorn = 32832,
    kFlip = 253,
};

double Mph(double mph)
{
    return MphToRRUPerSec(mph);
}

class TrainCommandsTest : public DocTest {
protected:
    static CMainFrame& Frame() { return *GetKZMApp()->MainFrame(); }
    static void Command(int id) { FrameCommand(id); }
    static wxUpdateUIEvent Update(CKZMDoc& doc, int id) { return UpdateEvent(doc, id); }
    static bool Enabled(CKZMDoc& doc, int id) { return CommandEnabled(doc, id); }
    // A selected train of a diesel and two plain cars on the first track.
    Train* OpenWithTrain(const char* name)
    {
        doc = OpenActive(name);
        if (!doc)
            return nullptr;
        Layout& layout = doc->GetLayout();
        const int track = layout.GetTracks().GetTrackList().GetObjAt(0)->id;
        Train* train = AddTrainOfCars(layout, 60, {61, 62, 63}, track, 600);
        train->GetCars()[0].SetKind(CARKIND_DIESEL);
        train->InvalidateEngineCache();
        layout.GetTrains().SelectTrain(train);
        return train;
    }
    CKZMDoc* doc = nullptr;
    SettingGuard yard{SettingNo::AllowYardMode};
};

} // namespace

TEST_F(TrainCommandsTest, NewTrainMenuCommandIsOneUndoStep)
{
    FakeCatalog catalog;
    catalog.Offer(CARKIND_STEAM, "ES", 100);
    for (int kind : {CARKIND_TENDER, CARKIND_HOPPER, CARKIND_GONDOLA, CARKIND_BOXCAR,
                     CARKIND_CABOOSE})
        catalog.Offer(kind, AarCodeOfKind(kind), 80);
    ScopedModelServices scope(catalog);
    doc = OpenActive("NewTrainCommand");
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(Enabled(*doc, kNewTrain));
    Command(kNewTrain);
    ASSERT_EQ(doc->GetLayout().GetTrains().GetCount(), 1);
    EXPECT_EQ(doc->GetSelectedTrain()->GetCarCount(), 6);
    EXPECT_EQ(doc->GetTaskMgr().GetCount(), 1);
    ASSERT_TRUE(doc->UndoTask());
    EXPECT_EQ(doc->GetLayout().GetTrains().GetCount(), 0);
}

// Speeds in mph in and out; the ceiling is the default 100 mph.
TEST(TrainSpeedStep, StepsFollowTheTableWithAndWithoutYardMode)
{
    struct Case {
        int command;
        double v;
        bool yard;
        bool reversed;
        double expected;
        bool turns;
    };
    const Case cases[] = {
        {kFaster, 99.5, false, false, 100.5, false}, // tested before the step
        {kFaster, 100, false, false, 100, false},
        {kSlower, 3, false, false, 2, false},
        {kSlower, 0.5, false, false, 0, false},
        {kSlower, 0, false, false, 0, false},
        {kSlower, 0.5, true, false, 0, false},
        {kSlower, 0, true, false, 1, true}, // backs up at one step
        {kSlower, 0, true, true, 1, false}, // backing up faster
        {kFaster, 2, true, true, 1, false},
        {kFaster, 0, true, true, 1, true}, // turns forward again
        {kFaster, 0, true, false, 1, false},
        {kHalf, 1.5, false, false, 0, false},
        {kHalf, 10, false, false, 5, false},
        {kDouble, 0, false, false, 1, false},
        {kDouble, 30, false, false, 60, false},
        {kDouble, 70, false, false, 100, false},
    };
    for (const Case& c : cases) {
        bool turns = true;
        const double got = NextSpeedStep(c.command, Mph(c.v), c.yard, true, c.reversed, turns);
        EXPECT_NEAR(got, Mph(c.expected), 1e-9) << c.command << " at " << c.v;
        EXPECT_EQ(turns, c.turns) << c.command << " at " << c.v;
    }
}

TEST_F(TrainCommandsTest, GoStopAndReverseDriveTheSelectedTrain)
{
    Train* train = OpenWithTrain("Drive");
    ASSERT_NE(train, nullptr);
    GetSettings()[SettingNo::AllowYardMode].value = "0";
    EXPECT_FALSE(Enabled(*doc, kSlower));
    EXPECT_FALSE(Enabled(*doc, kHalf));
    EXPECT_TRUE(Enabled(*doc, kFaster));
    Command(kGo);
    EXPECT_DOUBLE_EQ(train->GetDesiredSpeed(), 40.0);
    EXPECT_DOUBLE_EQ(train->GetMover().GetTargetSpeed(), 40.0);
    EXPECT_TRUE(Enabled(*doc, kHalf));
    Command(kHalf);
    EXPECT_DOUBLE_EQ(train->GetDesiredSpeed(), 20.0);

    Command(kStop);
    EXPECT_EQ(train->GetDesiredSpeed(), 0);
    EXPECT_TRUE(doc->IsModified());

    EXPECT_FALSE(Update(*doc, kReverse).GetChecked());
    Command(kReverse);
    EXPECT_TRUE(train->IsReversed());
    EXPECT_TRUE(Update(*doc, kReverse).GetChecked());

    // Switching yard mode off stops a train that backs up and turns it forward.
    Command(kYardMode);
    EXPECT_TRUE(IsBoolSettingOn(SettingNo::AllowYardMode));
    EXPECT_TRUE(Update(*doc, kYardMode).GetChecked());
    Command(kSlower);
    EXPECT_NEAR(train->GetDesiredSpeed(), Mph(1), 1e-9);
    Command(kYardMode);
    EXPECT_FALSE(train->IsReversed());
    EXPECT_EQ(train->GetDesiredSpeed(), 0);
}

// The pin moves between the gaps 0..count; only 1..count-1 are cuts, and
// past the last car nothing is selected.
TEST_F(TrainCommandsTest, UncouplingPinEdgesAndUncouple)
{
    Train* train = OpenWithTrain("Pin");
    ASSERT_NE(train, nullptr);
    Trains& trains = doc->GetLayout().GetTrains();
    Command(kPinRear);
    EXPECT_EQ(train->GetUncoupleMarker(), 2);
    EXPECT_EQ(train->GetSelectedCarIndex(), 2);
    EXPECT_TRUE(Enabled(*doc, kUncouple));
    EXPECT_TRUE(Enabled(*doc, kPinLeft));

    Command(kPinLeft);
    EXPECT_EQ(train->GetUncoupleMarker(), 3);
    EXPECT_EQ(train->GetSelectedCar(), nullptr);
    EXPECT_FALSE(Enabled(*doc, kUncouple));
    EXPECT_FALSE(Enabled(*doc, kPinLeft));
    EXPECT_FALSE(Enabled(*doc, kPinRear));

    Command(kPinFront);
    EXPECT_EQ(train->GetUncoupleMarker(), 0);
    EXPECT_FALSE(Enabled(*doc, kUncouple));
    EXPECT_FALSE(Enabled(*doc, kPinRight));
    EXPECT_FALSE(Enabled(*doc, kPinFront));

    Command(kPinLeft);
    ASSERT_EQ(train->GetUncoupleMarker(), 1);
    ASSERT_TRUE(Enabled(*doc, kUncouple));
    Command(kUncouple);
    ASSERT_EQ(trains.GetCount(), 2);
    EXPECT_EQ(trains.GetTrainAt(0)->GetCarCount() + trains.GetTrainAt(1)->GetCarCount(), 3);
    EXPECT_EQ(train->GetCarCount(), 1);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(TrainCommandsTest, StopAllTrainsStopsTheTrainsOfEveryOpenLayout)
{
    Train* first = OpenWithTrain("StopA");
    ASSERT_NE(first, nullptr);
    CKZMDoc* firstDoc = doc;
    Train* second = OpenWithTrain("StopB");
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(Enabled(*firstDoc, kStopLayoutTrains));
    for (Train* t : {first, second}) {
        t->SetDesiredSpeed(30);
        t->ApplySpeed();
        t->SetSpeed(30);
    }
    EXPECT_TRUE(Enabled(*firstDoc, kStopLayoutTrains));
    Command(185);
    EXPECT_EQ(first->GetDesiredSpeed(), 0);
    EXPECT_EQ(second->GetDesiredSpeed(), 0);
    EXPECT_EQ(first->GetMover().GetTargetSpeed(), 0);
}

TEST_F(TrainCommandsTest, ActiveCarPopupListsTheCarsOfTheSelectedTrain)
{
    Train* train = OpenWithTrain("ActiveCar");
    ASSERT_NE(train, nullptr);
    train->SetSelectedCar(1, true);
    wxMenu menu;
    menu.AppendCheckItem(700, "Cars");
    menu.UpdateUI(doc);
    ASSERT_EQ(menu.GetMenuItemCount(), 3u);
    EXPECT_TRUE(menu.FindItem(700)->IsEnabled());
    EXPECT_EQ(menu.FindItem(701)->GetItemLabelText(),
              wxString(train->GetCars()[1].GetLabelOrDefault().c_str()));
    EXPECT_TRUE(menu.FindItem(701)->IsChecked());

    doc->GetLayout().GetTrains().SetSelectedIndex(-1);
    menu.UpdateUI(doc);
    ASSERT_EQ(menu.GetMenuItemCount(), 1u);
    EXPECT_FALSE(menu.FindItem(700)->IsEnabled());
    EXPECT_EQ(menu.FindItem(700)->GetItemLabelText(), "Cars");
}

// The box asks for a train's name ("Cut" for a train without an engine),
// starts with the name it has, and Cancel keeps it.
TEST_F(TrainCommandsTest, NameAsksWithTheCurrentNameAndCancelKeepsIt)
{
    Train* train = OpenWithTrain("Name");
    ASSERT_NE(train, nullptr);
    train->SetName("Local");
    ScriptedDialogs script;
    wxString title, shown;
    script.Answer([&](wxDialog& d) {
        title = d.GetTitle();
        auto* edit = dynamic_cast<wxTextCtrl*>(d.FindWindow(IDC_INPUT_EDIT));
        ASSERT_NE(edit, nullptr);
        shown = edit->GetValue();
        edit->SetValue("Way Freight");
        ASSERT_TRUE(uitest::ClickButton(d, IDOK));
    });
    Command(33388);
    EXPECT_EQ(title, "Train Name");
    EXPECT_EQ(shown, "Local");
    EXPECT_EQ(train->GetName(), "Way Freight");

    script.Answer([&](wxDialog& d) { ASSERT_TRUE(uitest::ClickButton(d, IDCANCEL)); });
    Command(33388);
    EXPECT_EQ(train->GetName(), "Way Freight");
}

// The horn plays the train's own horn; a second horn restarts the one horn
// timer of the program instead of adding one.
TEST_F(TrainCommandsTest, HornPlaysTheTrainsHornAndRestartsItsTimer)
{
    struct Horns : ModelServices, TrainOpsServices {
        Horns() : model(SetModelServices(this)), ops(SetTrainOpsServices(this)) {}
        ~Horns() override
        {
            SetModelServices(model);
            SetTrainOpsServices(ops);
        }
        int StartHornTimer(int ms) override
        {
            started.push_back(ms);
            return 40 + static_cast<int>(started.size());
        }
        void KillHornTimer(int id) override { killed.push_back(id); }
        void PlayTrainSound(int type, const CString& path) override
        {
            played.push_back(CString(std::to_string(type)) + " " + path);
        }
        ModelServices* model;
        TrainOpsServices* ops;
        std::vector<int> started, killed;
        std::vector<CString> played;
    } horns;
    Train* train = OpenWithTrain("Horn");
    ASSERT_NE(train, nullptr);
    train->SetHornType(3);
    train->SetHornPath("horns/long.wav");
    Command(kHorn);
    Command(kHorn);
    EXPECT_EQ(horns.started, std::vector<int>({3000, 3000}));
    ASSERT_FALSE(horns.killed.empty());
    EXPECT_EQ(horns.killed.back(), 41);
    EXPECT_EQ(horns.played, std::vector<CString>({"3 horns/long.wav", "3 horns/long.wav"}));
}

// The speed controller's notices, sent while a train steps, reach the
// active layout: its control panel's buttons follow at once.
TEST_F(TrainCommandsTest, SpeedNoticesRefreshThePanelButtonsOfTheActiveLayout)
{
    struct Buttons : TrainOpsServices {
        Buttons() : previous(SetTrainOpsServices(this)) {}
        ~Buttons() override { SetTrainOpsServices(previous); }
        void UpdatePanelButtons(bool now) override { updates.push_back(now); }
        TrainOpsServices* previous;
        std::vector<bool> updates;
    };
    doc = OpenActive("Notices");
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(GetKZMApp()->GetActiveDoc(true), doc);
    ManualTrainClock clock;
    ScopedTrainClock useClock(clock);
    Mover mover;
    Buttons buttons;
    mover.SetTargetSpeed(40);
    clock.Advance(100);
    mover.Step(); // the speed changed
    EXPECT_EQ(buttons.updates, std::vector<bool>{true});
    mover.SetTargetSpeed(0);
    mover.SetCurrentSpeed(0.001);
    clock.Advance(20);
    bool rest = false;
    mover.Step(&rest); // the train stopped
    EXPECT_TRUE(rest);
    EXPECT_EQ(buttons.updates, (std::vector<bool>{true, true}));
}

// Flip Train turns the train about on its stretch and marks the layout
// changed; a train handed over from a linked layout is not flipped.
TEST_F(TrainCommandsTest, FlipTurnsTheTrainButNotALinkTrain)
{
    Train* train = OpenWithTrain("Flip");
    ASSERT_NE(train, nullptr);
    const int front = train->GetCar(0)->GetPos().GetDistFromStart();
    doc->Modify(false);
    ASSERT_TRUE(Enabled(*doc, kFlip));
    Command(kFlip);
    // The rear car stands where the front car stood, all of them turned.
    EXPECT_EQ(train->GetCar(2)->GetPos().GetDistFromStart(), front);
    EXPECT_TRUE(train->GetCar(0)->GetPos().IsHeadingToStart());
    EXPECT_TRUE(doc->IsModified());
    train->flags |= TRNF_LINK_TRAIN;
    EXPECT_FALSE(Enabled(*doc, kFlip));
}
