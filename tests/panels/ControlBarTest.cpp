// The Control Bar over the shipped sample in the started program: the
// buttons ControlBarOpts chooses, driving the selected train from the
// rocker, the slider and the typed speed, the horn, the uncouple and load
// buttons, cars dropped on the strip, and the car monitor's counts.
#include <gtest/gtest.h>

#include "app/KZMApp.h"
#include "app/MainFrame.h"
#include "app/SoundMgr.h"
#include "common/ScopedSetting.h"
#include "doc/ViewTestFixture.h"
#include "panels/ControlBarFixture.h"
#include "ui/ScreenGrab.h"
#include "foundation/ModelServices.h"
#include "foundation/Settings.h"
#include <wx/aui/framemanager.h>
#include <wx/textctrl.h>

#include "kit/CommandIds.h"
#include "kit/PopupTracking.h"
#include "kit/WinUtils.h"
#include "ops/AdvOpsMgr.h"
#include "panels/BarButtons.h"
#include "panels/CtlPanelMgr.h"
#include "panels/PanelBar.h"
#include "panels/PanelBitmaps.h"
#include "kit/BitmapResources.h"
#include "panels/PanelMath.h"
#include "track/Track.h"
#include "trains/Car.h"
#include "panels/TrainBarCtrl.h"
#include "panels/TrainMenu.h"
#include "track/LayoutUnits.h"
#include "trains/Car.h"
#include "trains/CartypeEx.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "undo/TaskMgr.h"

namespace controlbartest {

using namespace doctest;
using controlbarfixture::ControlBarTest;

TEST_F(ControlBarTest, TheStripShowsTheSelectedTrain)
{
    EXPECT_EQ(bar->GetTrainStrip()->GetTrainNumber(), train->id);
    EXPECT_EQ(bar->GetTrainStrip()->GetCarCount(), train->GetCarCount());
    // The sample is operated: the caption names the current job's engine
    // and the switchlist.
    EXPECT_EQ(bar->GetCaptionText(), "VM 101 -- Switchlist 0");
}

TEST_F(ControlBarTest, WithOperationsTheCaptionNamesTheSwitchlist)
{
    AdvOpsMgr* ops = doc->GetLayout().GetAdvOpsMgr();
    ASSERT_NE(ops, nullptr);
    ops->GetSwRowMgr().AddNewRow();
    ops->GetEngine().nSwitchlistNo = 3;
    EXPECT_EQ(bar->GetCaptionText(), "VM 101 -- Switchlist 3");
    ops->GetTrainSeqMgr().Clear();
    EXPECT_EQ(bar->GetCaptionText(), "<no active train> -- Switchlist 3");
    // Without industries, sequences or switchlist rows: the train's name.
    ops->GetSRDefMgr().Clear();
    ops->GetSwRowMgr().Clear();
    EXPECT_EQ(bar->GetCaptionText(), "Local Freight");
    bar->GetTrainStrip()->SetTrain(nullptr);
    EXPECT_EQ(bar->GetCaptionText(), "");
}

TEST_F(ControlBarTest, OptionLettersChooseTheButtons)
{
    Show("smR");
    ASSERT_EQ(bar->GetStrip()->GetButtonCount(), 3);
    EXPECT_EQ(bar->GetStrip()->GetButton(0)->GetButtonName(), "Reverse");
    EXPECT_EQ(bar->GetStrip()->GetButton(1)->GetButtonName(), "MPH");
    EXPECT_EQ(bar->GetStrip()->GetButton(2)->GetButtonName(), "Slider");
    // Hiding Reverse takes both R's; hiding the last button brings all back.
    Show("RRm");
    bar->OnShowButtonCommand(33517);
    EXPECT_EQ(GetSettings()[SettingNo::ControlBarOpts].value, "m");
    bar->OnShowButtonCommand(33525);
    EXPECT_EQ(GetSettings()[SettingNo::ControlBarOpts].value, "rhulcms");
    EXPECT_EQ(bar->GetStrip()->GetButtonCount(), 7);
    bool checked = false;
    EXPECT_TRUE(bar->OnUpdateButtonCommand(33524, checked));
    EXPECT_TRUE(checked);
}

TEST_F(ControlBarTest, RockerAndReadout)
{
    ASSERT_FALSE(train->IsReversed());
    auto* rocker = Button<CTBFwdRevButton>("Reverse");
    ASSERT_NE(rocker, nullptr);
    wxMouseEvent down(wxEVT_LEFT_DOWN), up(wxEVT_LEFT_UP);
    up.m_x = up.m_y = 5;
    rocker->GetEventHandler()->ProcessEvent(down);
    rocker->GetEventHandler()->ProcessEvent(up);
    Pump();
    EXPECT_TRUE(train->IsReversed());
    FrameCommand(32774);
    EXPECT_FALSE(train->IsReversed());
}

TEST_F(ControlBarTest, SliderKeysAndLamps)
{
    auto* slider = Button<CTBSliderButtonEx>("Slider");
    ASSERT_NE(slider, nullptr);
    ASSERT_EQ(train->GetDesiredSpeed(), 0);
    const wxRect control = slider->GetControlRect();
    // Green on a stopped train starts it at the click step.
    slider->PressAt(wxPoint(control.GetRight() - 22, control.y + 20));
    slider->Release();
    EXPECT_NEAR(Mph(), 5, 1e-6);
    const wxPoint plus(control.GetRight() - 55, control.y + 20);
    for (int i = 0; i < 2; ++i) {
        slider->PressAt(plus);
        slider->Release();
    }
    EXPECT_NEAR(Mph(), 15, 1e-6);
    // Red stops it.
    slider->PressAt(wxPoint(control.x + 22, control.y + 20));
    slider->Release();
    EXPECT_EQ(train->GetDesiredSpeed(), 0);
}

TEST_F(ControlBarTest, HoldingMinusRepeatsUntilStopped)
{
    auto* slider = Button<CTBSliderButtonEx>("Slider");
    ASSERT_NE(slider, nullptr);
    doc->SetSelectedTrainSpeed(MphToRRUPerSec(20), true);
    const wxRect control = slider->GetControlRect();
    slider->PressAt(wxPoint(control.x + 55, control.y + 20));
    EXPECT_NEAR(Mph(), 15, 1e-6);
    EXPECT_TRUE(uitest::SettleUntil([&] { return !slider->IsRepeatRunning(); }));
    EXPECT_EQ(train->GetDesiredSpeed(), 0);
    slider->Release();
}

TEST_F(ControlBarTest, YardModeMinusAtZeroReverses)
{
    ScopedSetting yardOn(SettingNo::AllowYardMode, "1");
    auto* slider = Button<CTBSliderButtonEx>("Slider");
    ASSERT_NE(slider, nullptr);
    slider->StepSpeed(true, false);
    EXPECT_TRUE(train->IsReversed());
    EXPECT_NEAR(Mph(), 5, 1e-6);
    FrameCommand(32774);
}

TEST_F(ControlBarTest, TypedSpeedIsHeldToTheMaximum)
{
    auto* mph = Button<CTBMPHButton>("MPH");
    ASSERT_NE(mph, nullptr);
    struct Case {
        const char* typed;
        double mph;
    } cases[] = {{"250", 100}, {"-5", 0}, {"30", 30}};
    for (const Case& c : cases) {
        ASSERT_TRUE(mph->BeginSpeedEdit()) << c.typed;
        TypeSpeed(*mph, c.typed);
        EXPECT_NEAR(Mph(), c.mph, 1e-6) << c.typed;
        EXPECT_EQ(mph->GetSpeedEdit(), nullptr);
    }
}

TEST_F(ControlBarTest, AnUnchangedKmhEntryKeepsTheSpeed)
{
    ScopedSetting metric(SettingNo::SpeedUnits, "1");
    auto* mph = Button<CTBMPHButton>("MPH");
    ASSERT_NE(mph, nullptr);
    doc->SetSelectedTrainSpeed(MphToRRUPerSec(30), true);
    train->SetSpeed(train->GetDesiredSpeed());
    const double before = train->GetDesiredSpeed();
    ASSERT_TRUE(mph->BeginSpeedEdit());
    // Enter on the value it was filled with: 48 km/h is not 48 mph.
    TypeSpeed(*mph, nullptr);
    EXPECT_DOUBLE_EQ(train->GetDesiredSpeed(), before);
    // A changed entry is read in km/h.
    ASSERT_TRUE(mph->BeginSpeedEdit());
    TypeSpeed(*mph, "80");
    EXPECT_NEAR(RRUPerSecToKmh(train->GetDesiredSpeed()), 80, 1e-6);
    Pump();
}

TEST_F(ControlBarTest, UncoupleOnlyBetweenCars)
{
    auto* uncouple = Button<CTBUncoupleButton>("Uncouple");
    ASSERT_NE(uncouple, nullptr);
    wxBitmap normal = uncouple->GetStateImage(false, false);
    struct Case {
        int marker;
        bool enabled;
    } cases[] = {{0, false}, {1, true}, {train->GetCarCount(), false}};
    for (const Case& c : cases) {
        train->SetUncoupleMarker(c.marker);
        wxBitmap drawn(34, 32);
        {
            wxMemoryDC dc(drawn);
            uncouple->DrawButton(dc);
        }
        // Disabled draws the grey picture: its centre pixel differs.
        wxImage image = drawn.ConvertToImage();
        const bool grey = image.GetRed(16, 4) == image.GetGreen(16, 4) && image.GetGreen(16, 4) == image.GetBlue(16, 4);
        EXPECT_EQ(!grey, c.enabled) << c.marker;
    }
}

TEST_F(ControlBarTest, HornSoundsWhileHeld)
{
    auto* horn = Button<CTBHornButton>("Horn");
    ASSERT_NE(horn, nullptr);
    wxMouseEvent down(wxEVT_LEFT_DOWN), up(wxEVT_LEFT_UP);
    // The built-in horn of the train's kind loops while the button is down.
    ASSERT_TRUE(train->GetHornPath().IsEmpty());
    horn->GetEventHandler()->ProcessEvent(down);
    EXPECT_GE(theSoundMgr.GetSlot(ChannelEffects), 0);
    horn->GetEventHandler()->ProcessEvent(up);
    EXPECT_LT(theSoundMgr.GetSlot(ChannelEffects), 0);
}

TEST_F(ControlBarTest, LoadMenuPicksLoaded)
{
    train->SetSelectedCar(1, true);
    Car* car = train->GetSelectedCar();
    ASSERT_NE(car, nullptr);
    ASSERT_TRUE(car->IsLoadable());
    car->SetLoad(false, CString());
    int offered = 0;
    const PopupTracker previous = SetPopupTracker([&](wxMenu& menu, wxWindow&, const wxPoint&) {
        offered = menu.GetMenuItemCount();
        EXPECT_TRUE(menu.IsChecked(UiIdForCommand(33221)));
        return UiIdForCommand(33222);
    });
    auto* load = Button<CTBLoadButton>("Load");
    ASSERT_NE(load, nullptr);
    wxMouseEvent right(wxEVT_RIGHT_DOWN);
    load->GetEventHandler()->ProcessEvent(right);
    SetPopupTracker(previous);
    Pump();
    EXPECT_EQ(offered, 11);
    EXPECT_TRUE(car->IsLoaded());
}

TEST_F(ControlBarTest, CarsDroppedBetweenCarsJoinAtTheGap)
{
    MakeRoomForCars();
    CTrainBarCtrl* strip = bar->GetTrainStrip();
    const int before = train->GetCarCount();
    ASSERT_GE(before, 3);
    // The border between cars 1 and 2 hits car 1 and fills the gap behind it.
    strip->ScrollToCar(2);
    const wxPoint gap(strip->GetCarSpan(1).left, strip->GetStripRect().bottom - 4);
    int hitGap = -1;
    ASSERT_EQ(strip->HitTestCar(gap, &hitGap), 1);
    ASSERT_EQ(hitGap, 2);
    CString text = train->GetCar(2)->GetCartype() ? train->GetCar(2)->GetCartype()->GetDragText() : CString();
    ASSERT_FALSE(text.IsEmpty());
    EXPECT_FALSE(bar->DropCarText(gap, "not a car"));
    EXPECT_EQ(train->GetCarCount(), before);
    const int undoBefore = doc->GetTaskMgr().GetCount();
    ASSERT_TRUE(bar->DropCarText(gap, text));
    EXPECT_EQ(train->GetCarCount(), before + 1);
    EXPECT_EQ(doc->GetTaskMgr().GetCount(), undoBefore + 1);
    EXPECT_EQ(train->GetCar(2)->GetCartype(), train->GetCar(3)->GetCartype());
}

TEST_F(ControlBarTest, TheCarMonitorCountsTheLayoutsCars)
{
    struct AwardCount : CarMonitorServices {
        int shown = 0;
        void ShowAward(wxWindow*) override { ++shown; }
    } award;
    CarMonitorServices* previous = SetCarMonitorServices(&award);
    Show("c");
    auto* monitor = Button<CTBCarMonButton>("Car Monitor");
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(CTBCarMonButton::GetActive(), monitor);
    monitor->Update(doc);
    CarCounts counts;
    doc->GetLayout().GetTrains().CountCars(counts);
    EXPECT_EQ(monitor->GetSpotted(), counts.spotted);
    EXPECT_EQ(monitor->GetToSpot(), counts.unspotted);
    EXPECT_GT(monitor->GetSpotted() + monitor->GetToSpot(), 0);
    // No award while cars are still to spot.
    EXPECT_EQ(award.shown, 0);
    monitor->Update(nullptr);
    EXPECT_EQ(monitor->GetSpotted() + monitor->GetToSpot(), 0);

    // Every car at its destination: the award, unless an engine step that
    // holds it back is running.
    Layout& layout = doc->GetLayout();
    for (int i = 0; i < layout.GetTrains().GetCount(); ++i)
        for (Car& car : layout.GetTrains().GetTrainAt(i)->GetCars()) {
            ASSERT_TRUE(car.GetTrack());
            if (car.GetTrack()->GetTag().IsEmpty())
                car.GetTrack()->SetTag("Spot");
            car.SetDest(car.GetTrack()->GetTag());
        }
    {
        SuppressAwardDialogScope step;
        monitor->Update(doc);
        EXPECT_EQ(monitor->GetToSpot(), 0);
        EXPECT_EQ(award.shown, 0);
    }
    // One car away and back: the award comes once the step is over.
    Car& first = layout.GetTrains().GetTrainAt(0)->GetCars().front();
    const CString dest = first.GetDest();
    first.SetDest("Elsewhere");
    monitor->Update(doc);
    first.SetDest(dest);
    monitor->Update(doc);
    EXPECT_EQ(award.shown, 1);
    SetCarMonitorServices(previous);
}

TEST_F(ControlBarTest, RemovingTheShownTrainLeavesNothingDangling)
{
    GetCtlPanelMgr().SetCurrentTrain(train);
    doc->GetLayout().GetTrains().RemoveTrain(train, true, false);
    train = nullptr;
    EXPECT_EQ(GetCtlPanelMgr().GetCurrentTrain(), nullptr);
    GetCtlPanelMgr().Refresh();
    Pump();
    EXPECT_EQ(bar->GetTrainStrip()->GetTrainNumber(), 0);
}

// The strip's copy of the train refers to the layout's car types: a closed
// layout's train must not stay shown, to be painted after its types went.
TEST_F(ControlBarTest, ClosingTheLayoutEmptiesTheStrip)
{
    GetCtlPanelMgr().SetCurrentTrain(train);
    Pump();
    ASSERT_EQ(bar->GetTrainStrip()->GetTrainNumber(), train->id);
    auto* monitor = Button<CTBCarMonButton>("Car Monitor");
    ASSERT_NE(monitor, nullptr);
    monitor->Update(doc);
    ASSERT_GT(monitor->GetSpotted() + monitor->GetToSpot(), 0);
    train = nullptr;
    doc->Modify(false);
    ASSERT_TRUE(Manager().CloseDocument(doc, true));
    doc = nullptr;
    Pump();
    EXPECT_EQ(GetCtlPanelMgr().GetCurrentTrain(), nullptr);
    EXPECT_EQ(bar->GetTrainStrip()->GetTrainNumber(), 0);
    EXPECT_EQ(bar->GetTrainStrip()->GetCarCount(), 0);
    EXPECT_EQ(bar->GetCaptionText(), "");
    // Nor are the closed layout's cars counted any longer.
    EXPECT_TRUE(uitest::PumpUntil([&] { return monitor->GetSpotted() + monitor->GetToSpot() == 0; }));
}

TEST_F(ControlBarTest, TrainMenuPicturesFitTheScreen)
{
    ScopedSetting menuOpts(SettingNo::TrainMenuOpts, "16");
    const TrainMenuModel narrow = BuildTrainMenu(doc->GetLayout().GetTrains(), 0, 100);
    ASSERT_FALSE(narrow.entries.empty());
    for (const TrainMenuEntry& e : narrow.entries)
        EXPECT_LE(e.size.x, 80);
    // Named trains only, and none has a name: this menu lists them all, and
    // the stored choice stays.
    Trains& trains = doc->GetLayout().GetTrains();
    for (int i = 0; i < trains.GetCount(); ++i)
        trains.GetTrainAt(i)->SetName(CString());
    const TrainMenuModel unfiltered = BuildTrainMenu(trains, 16, 1280);
    EXPECT_EQ(unfiltered.options, 0);
    EXPECT_EQ(static_cast<int>(unfiltered.entries.size()), trains.GetCount());
    EXPECT_EQ(GetSettings()[SettingNo::TrainMenuOpts].value, "16");
    const TrainMenuModel text = BuildTrainMenu(doc->GetLayout().GetTrains(), 8, 1280);
    EXPECT_FALSE(text.pictures);
    EXPECT_EQ(text.entries.front().size.y, 15);
}

} // namespace controlbartest

namespace controlbartest {

TEST_F(ControlBarTest, ANewRowCountMovesTheSplitterToThePreferredWidth)
{
    ScopedSetting width(SettingNo::ControlBarWidth, "333");
    const wxSize docked = bar->GetSize();
    bar->SetSize(wxSize(900, 80));
    Pump();
    ASSERT_GT(bar->GetStrip()->GetRowCount(), 0);
    // The same rows at another width: the user's place stays.
    GetSettings()[SettingNo::ControlBarWidth].value = "333";
    bar->SetSize(wxSize(950, 80));
    Pump();
    EXPECT_EQ(GetSettings().GetInt(SettingNo::ControlBarWidth), 333);
    // Taller, the buttons take more rows and the splitter their width.
    const int before = bar->GetStrip()->GetRowCount();
    bar->SetSize(wxSize(950, 200));
    Pump();
    const ButtonLayout tall = bar->GetStrip()->ComputeLayout(wxRect(bar->GetClientSize()));
    ASSERT_NE(tall.rows, before);
    EXPECT_EQ(GetSettings().GetInt(SettingNo::ControlBarWidth), tall.preferredWidth);
    EXPECT_EQ(bar->GetStrip()->GetRowCount(), tall.rows);
    bar->SetSize(docked);
    Pump();
}

TEST_F(ControlBarTest, TheCaptionIsEmptyWithoutCars)
{
    wxAuiManager* manager = wxAuiManager::GetManager(bar);
    ASSERT_NE(manager, nullptr);
    bar->SetTrain(train);
    EXPECT_EQ(manager->GetPane(bar).caption, "VM 101 -- Switchlist 0");
    bar->SetTrain(nullptr);
    EXPECT_EQ(bar->GetCaptionText(), "");
    EXPECT_EQ(manager->GetPane(bar).caption, "");
}

} // namespace controlbartest

namespace controlbartest {

// Rounded plates drawn over the magenta key: the key is cut away and the
// smoothed edges keep no pink.
TEST(PanelPictures, TheKeyLeavesNoPinkAtRoundedEdges)
{
    for (int id : {IDB_REVERSE_NORMAL, IDB_REVERSE_PRESSED, IDB_LAMP_GREEN, IDB_LAMP_RED, IDB_SLIDER_THUMB,
                   IDB_LOAD_EMPTY}) {
        const wxImage image = GetPanelBitmap(id).ConvertToImage();
        ASSERT_TRUE(image.IsOk()) << id;
        int pink = 0, clear = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x) {
                const bool shown = image.HasAlpha() ? image.GetAlpha(x, y) > 0 : !image.IsTransparent(x, y);
                if (!shown) {
                    ++clear;
                    continue;
                }
                const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
                if (r > g + 60 && b > g + 60)
                    ++pink;
            }
        EXPECT_EQ(pink, 0) << id;
        EXPECT_GT(clear, 0) << id; // the corners are cut away
    }
}

} // namespace controlbartest

namespace controlbartest {

TEST_F(ControlBarTest, RightClickOnACarOfTheStripShowsTheCarMenu)
{
    CTrainBarCtrl* strip = bar->GetTrainStrip();
    ASSERT_GE(train->GetCarCount(), 3);
    strip->ScrollToCar(2);
    Pump();
    const CRect span = strip->GetCarSpan(2);
    const wxPoint onCar((span.left + span.right) / 2, strip->GetStripRect().bottom - 4);
    ASSERT_EQ(strip->HitTestCar(onCar), 2);
    train->SetSelectedCar(0, true);
    Car* car = train->GetCar(2);
    ASSERT_TRUE(car->IsLoadable());
    car->SetLoad(false, CString());

    int shown = 0;
    const PopupTracker previous = SetPopupTracker([&](wxMenu& menu, wxWindow& owner, const wxPoint&) {
        ++shown;
        EXPECT_EQ(&owner, strip);
        EXPECT_GE(FindMenuItemByText(&menu, "Load", false), 0);
        return menu.FindItem("Loaded");
    });
    wxMouseEvent right(wxEVT_RIGHT_DOWN);
    right.SetPosition(onCar);
    strip->GetEventHandler()->ProcessEvent(right);
    Pump();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(strip->GetRightClickedCar(), 2);
    EXPECT_EQ(train->GetSelectedCarIndex(), 2);
    EXPECT_TRUE(car->IsLoaded());

    // Beside the train no menu shows.
    right.SetPosition(wxPoint(1, 1));
    strip->GetEventHandler()->ProcessEvent(right);
    SetPopupTracker(previous);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(strip->GetRightClickedCar(), -1);
}

} // namespace controlbartest

namespace controlbartest {

TEST_F(ControlBarTest, RollMovesTheTrainRightUntilItsLeftEndShows)
{
    CTrainBarCtrl* strip = bar->GetTrainStrip();
    ASSERT_GT(strip->GetScrollPos(), 0); // shown from its right end
    const int start = strip->GetScrollPos();
    const int step = std::min(strip->GetClientSize().y / 80 + 1, 4);
    // The menu's command starts it with one step made at once.
    wxCommandEvent roll(wxEVT_MENU, CTrainBarCtrl::kRollCommand);
    strip->GetEventHandler()->ProcessEvent(roll);
    EXPECT_TRUE(strip->IsRolling());
    EXPECT_EQ(strip->GetScrollPos(), start - step);
    // A second Roll stops it.
    strip->GetEventHandler()->ProcessEvent(roll);
    EXPECT_FALSE(strip->IsRolling());
    // Started again, its timer rolls on by itself.
    const int stopped = strip->GetScrollPos();
    strip->GetEventHandler()->ProcessEvent(roll);
    EXPECT_TRUE(uitest::SettleUntil([&] { return strip->GetScrollPos() < stopped - 3 * step; }));
    strip->GetEventHandler()->ProcessEvent(roll);
    // At the left end no step is made, and the position never goes below 0.
    int steps = 0;
    while (strip->RollStep() && steps < 100000)
        ++steps;
    EXPECT_GE(strip->GetScrollPos(), 0);
    EXPECT_LT(strip->GetScrollPos(), step);
    strip->GetEventHandler()->ProcessEvent(roll);
    EXPECT_FALSE(strip->IsRolling()); // started at the end, it stops at once
}

// A speed report (they come many times a second while a train speeds up)
// paints the read-out and the slider only when what they show changed.
TEST_F(ControlBarTest, SpeedReportsPaintOnlyWhatChanged)
{
    const auto [slider, mph, horn, load] = FindDrivingButtons();
    ASSERT_TRUE(slider && mph);
    struct PaintCounter : wxEvtHandler {
        PaintCounter()
        {
            Bind(wxEVT_PAINT, [this](wxPaintEvent& e) {
                ++paints;
                e.Skip();
            });
        }
        int paints = 0;
    } mphPaints, sliderPaints;
    mph->PushEventHandler(&mphPaints);
    slider->PushEventHandler(&sliderPaints);
    mph->Refresh(false);
    slider->Refresh(false);
    EXPECT_TRUE(uitest::SettleUntil([&] { return mphPaints.paints > 0 && sliderPaints.paints > 0; }));
    uitest::Settle(100);
    mphPaints.paints = sliderPaints.paints = 0;
    for (int i = 0; i < 5; ++i)
        GetCtlPanelMgr().UpdateButtons(true);
    uitest::Settle(300);
    EXPECT_EQ(mphPaints.paints, 0);
    EXPECT_EQ(sliderPaints.paints, 0);

    // Standing still in the other unit: the same number, another text.
    {
        ScopedSetting metric(SettingNo::SpeedUnits, "1");
        GetCtlPanelMgr().UpdateButtons(true);
        EXPECT_TRUE(uitest::SettleUntil([&] { return mphPaints.paints > 0; }));
    }
    GetCtlPanelMgr().UpdateButtons(true);

    ScopedSetting accel(SettingNo::AccelFactor, "0");
    train->SetDesiredSpeed(MphToRRUPerSec(20));
    train->ApplySpeed();
    GetCtlPanelMgr().UpdateButtons(true);
    EXPECT_TRUE(uitest::SettleUntil([&] { return mphPaints.paints > 0 && sliderPaints.paints > 0; }));
    train->Stop(true);
    train->SetSpeed(0);
    mph->PopEventHandler();
    slider->PopEventHandler();
}

// While a train speeds up every step tells of the new speed (many times a
// second): the read-out shows it at once, and no command goes through the
// frame, its views and documents for each notice.
TEST_F(ControlBarTest, SpeedNoticesReachTheReadOutWithoutACommandEach)
{
    auto* mph = Button<CTBMPHButton>("MPH");
    ASSERT_NE(mph, nullptr);
    struct Counter : wxEvtHandler, wxEventFilter {
        Counter()
        {
            Bind(wxEVT_PAINT, [this](wxPaintEvent& e) {
                ++paints;
                e.Skip();
            });
        }
        int FilterEvent(wxEvent& e) override
        {
            commands += e.GetEventType() == wxEVT_MENU &&
                        e.GetId() == static_cast<int>(TrainNotice::SpeedChanged);
            return Event_Skip;
        }
        int paints = 0;
        int commands = 0;
    } counter;
    mph->PushEventHandler(&counter);
    mph->Refresh(false);
    EXPECT_TRUE(uitest::SettleUntil([&] { return counter.paints > 0; }));
    uitest::Settle(100);
    counter.paints = 0;
    wxEvtHandler::AddFilter(&counter);

    ScopedSetting accel(SettingNo::AccelFactor, "10");
    const double target = MphToRRUPerSec(40);
    train->SetDesiredSpeed(target);
    train->ApplySpeed();
    const CString before = mph->GetReadoutText();
    // Ticks by hand, as the heartbeat gives them, while the train speeds up.
    const bool shown = uitest::SettleUntil([&] {
        GetKZMApp()->OnTick();
        return counter.paints > 0 && mph->GetReadoutText() != before;
    });
    const double speed = train->GetMover().GetCurrentSpeed();
    wxEvtHandler::RemoveFilter(&counter);
    mph->PopEventHandler();
    train->Stop(true);
    train->SetSpeed(0);
    EXPECT_TRUE(shown);
    EXPECT_LT(speed, target); // still speeding up: the notices came
    EXPECT_EQ(counter.commands, 0);
}

} // namespace controlbartest
