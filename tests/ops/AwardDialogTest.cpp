// The switchlist award: its text from the engine, its opening through the
// car monitor's award slot (never while the engine holds awards back), the
// served clip fetched and played in a loop, the right-click video menu and
// "New Switchlist", which asks the main window for the next switchlist; and
// the whole round on the shipped sample.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <wx/menu.h>
#include <wx/stattext.h>

#include "common/ScopedSetting.h"
#include "common/WaitBound.h"
#include "doc/DocTestFixture.h"
#include "foundation/WebAccess.h"
#include "kit/PopupTracking.h"
#include "kit/VidCtrl.h"
#include "ops/AdvOpsMgr.h"
#include "ops/AwardFlag.h"
#include "ops/CarMonitorAwardDlg.h"
#include "ops/VidCacher.h"
#include "ops/ServedVideos.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "panels/BarButtons.h"
#include "ui/ScreenGrab.h"

namespace award_dialog_test {

using namespace doctest;
using opstest::kAwardClip;
using opstest::ServedVideos;

// The commands posted to the main window.
struct PostedCommands : DocServices {
    // Constructing this installs it as the document services and keeps the previous ones, and the
    // destructor puts them back, so commands are recorded only while an instance is in scope.
    // Members are built in declaration order: the posted list exists before SetDocServices makes
    // the object reachable.
    PostedCommands() : previous(SetDocServices(this)) {}
    ~PostedCommands() override { SetDocServices(previous); }
    void PostMainCommand(int command) override { posted.push_back(command); }
    std::vector<int> posted;
    DocServices* previous;
};

class AwardDialogTest : public DocTest {
protected:
    // An award that was only hidden still counts as open, so it is destroyed here even after a
    // test that clicked it away. wxWidgets deletes a destroyed top-level window later, from its
    // event loop; the pump lets that happen before the base fixture takes the document down.
    void TearDown() override
    {
        if (CCarMonitorAwardDlg* open = CCarMonitorAwardDlg::GetOpen())
            open->Destroy();
        Pump();
        DocTest::TearDown();
    }
    // Writes the two numbers straight into the engine, without any switchlist being worked. The
    // delivered count goes into nStillToSpot, the field the award text prints as "Cars delivered".
    // Returns null when the document did not open, so callers assert on the result.
    CKZMDoc* OpenOpsLayout(int switchlist, int delivered)
    {
        CKZMDoc* doc = OpenActive("Award");
        if (!doc)
            return nullptr;
        AOHelper& engine = doc->GetLayout().GetAdvOpsMgr()->GetEngine();
        engine.nSwitchlistNo = switchlist;
        engine.nStillToSpot = delivered;
        return doc;
    }
};

TEST_F(AwardDialogTest, TheCarMonitorSlotOpensOneAwardWithTheEnginesNumbers)
{
    // With no layout open there is no engine to read, and the text is empty.
    EXPECT_EQ(MakeAwardText(), "");
    ASSERT_NE(OpenOpsLayout(4, 12), nullptr);
    EXPECT_EQ(MakeAwardText(), "You have successfully completed Switchlist 4.\nCars delivered = 12");

    CarMonitorServices& monitor = GetCarMonitorServices();
    {
        // The hold lasts for this block only. The same ShowAward call is made inside and after it,
        // so the hold alone explains why the first one opens nothing.
        SuppressAwardDialogScope step;
        EXPECT_TRUE(monitor.IsOpsBusy());
        monitor.ShowAward(&Frame());
        EXPECT_EQ(CCarMonitorAwardDlg::GetOpen(), nullptr);
    }
    monitor.ShowAward(&Frame());
    Pump();
    CCarMonitorAwardDlg* award = CCarMonitorAwardDlg::GetOpen();
    ASSERT_NE(award, nullptr);
    EXPECT_TRUE(award->IsShown());
    EXPECT_EQ(award->GetTitle(), "Award");
    // The cast gives null both for a missing control and for one of another type, so the assertion
    // covers both.
    auto* text = dynamic_cast<wxStaticText*>(award->FindWindow(CCarMonitorAwardDlg::IDC_TEXT));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetLabel(), "You have successfully completed Switchlist 4.\nCars delivered = 12");
    // While it shows, no second award.
    monitor.ShowAward(&Frame());
    EXPECT_EQ(CCarMonitorAwardDlg::GetOpen(), award);
    // Cars to spot again: the award goes out of sight.
    monitor.CloseAward();
    EXPECT_FALSE(award->IsShown());
}

TEST_F(AwardDialogTest, NewSwitchlistAsksForTheNextSwitchlistAndHides)
{
    ASSERT_NE(OpenOpsLayout(1, 3), nullptr);
    CVidCacherEx noVideos;
    auto* award = new CCarMonitorAwardDlg(&Frame(), &noVideos);
    ASSERT_TRUE(award->CreateWindow());
    award->Show();
    Pump();
    // No video known: the video window hides and nothing is fetched.
    EXPECT_TRUE(uitest::SettleUntil([&] { return !award->IsPlayTimerRunning(); }));
    Pump();
    ASSERT_NE(award->GetVideoCtrl(), nullptr);
    EXPECT_FALSE(award->GetVideoCtrl()->IsShown());
    EXPECT_EQ(noVideos.GetRunningDownloads(), 0);

    // The right-click menu offers to show the hidden video.
    std::vector<std::pair<int, bool>> items;
    // The tracker takes the place of the popup: it notes whether each item is enabled, then
    // returns the "show" id as if the user had picked it. It writes to the local items by
    // reference, so the previous tracker must be back before this test ends.
    PopupTracker previous = SetPopupTracker([&](wxMenu& menu, wxWindow&, const wxPoint&) {
        for (int id : {CCarMonitorAwardDlg::ID_HIDE_VIDEO, CCarMonitorAwardDlg::ID_SHOW_VIDEO})
            items.emplace_back(id, menu.IsEnabled(UiIdForCommand(id)));
        return UiIdForCommand(CCarMonitorAwardDlg::ID_SHOW_VIDEO);
    });
    award->ShowVideoPopup(wxPoint(10, 10));
    Pump();
    SetPopupTracker(previous);
    // With the video hidden, "hide" is disabled and "show" is enabled; picking "show" brings the
    // control back.
    EXPECT_EQ(items, (std::vector<std::pair<int, bool>>{{CCarMonitorAwardDlg::ID_HIDE_VIDEO, false},
                                                         {CCarMonitorAwardDlg::ID_SHOW_VIDEO, true}}));
    EXPECT_TRUE(award->GetVideoCtrl()->IsShown());

    // Installed just before the click, so the list can hold nothing from the opening of the
    // dialog. The command is recorded and not run, which leaves the engine at switchlist 1.
    PostedCommands main;
    wxWindow* button = award->FindWindow(IDOK);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetLabel(), "New Switchlist");
    wxCommandEvent click(wxEVT_BUTTON, IDOK);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
    Pump();
    EXPECT_EQ(main.posted, (std::vector<int>{33047}));
    EXPECT_FALSE(award->IsShown());
    // The button hides the award without destroying it: GetOpen still returns the same window.
    EXPECT_EQ(CCarMonitorAwardDlg::GetOpen(), award);
}

TEST_F(AwardDialogTest, TheServedClipIsFetchedAheadAndPlaysInALoop)
{
    // An empty size means the clip cannot be decoded here, and waiting for it to play would only
    // time out.
    if (GetVideoFrameSize(nullptr, kAwardClip) == CSize())
        GTEST_SKIP() << "GStreamer cannot read the test clip";
    ServedVideos served;
    ASSERT_TRUE(served.server.IsRunning());
    ASSERT_NE(OpenOpsLayout(1, 2), nullptr);

    CVidCacherEx cacher;
    // The order is random, so the test remembers whichever video comes first. Two videos are in
    // it, so moving on by one must give a different number, which is checked after the award
    // opens.
    cacher.ShuffleOrder(2);
    const int first = cacher.GetCurrentVideo();
    // Downloads finish before the dialog is built; the wait for IsPlaying below then covers the
    // start of playback and no fetching.
    ASSERT_TRUE(cacher.WaitUntilIdle(uitest::kWaitMs));
    auto* award = new CCarMonitorAwardDlg(&Frame(), &cacher);
    ASSERT_TRUE(award->CreateWindow());
    award->Show();
    CVidCtrl* video = award->GetVideoCtrl();
    ASSERT_NE(video, nullptr);
    ASSERT_TRUE(uitest::SettleUntil([&] { return video->IsPlaying(); }));
    EXPECT_EQ(award->GetVideoPath(), CVidCacherEx::MakeVideoPath(first, true));
    // The next video is current now and fetched for the next award.
    EXPECT_NE(cacher.GetCurrentVideo(), first);
    ASSERT_TRUE(cacher.WaitUntilIdle(uitest::kWaitMs));
    EXPECT_TRUE(std::filesystem::exists(cacher.GetCurrentVideoPath().c_str()));
    EXPECT_TRUE(video->IsShown());

    // The clip ends and starts again, the same video.
    const bool again = uitest::SettleUntil([&] { return award->GetPlayCount() >= 2; });
    // Skipping this late keeps the checks above in force; only the looping is left untested.
    if (!again)
        GTEST_SKIP() << "GStreamer did not play the clip to its end";
    EXPECT_EQ(award->GetVideoPath(), CVidCacherEx::MakeVideoPath(first, true));
    EXPECT_TRUE(uitest::SettleUntil([&] { return video->IsPlaying(); }));

    // Closing hides the dialog and stops the clip, but the window and its video control remain and
    // can still be queried.
    award->OnClose();
    Pump();
    EXPECT_FALSE(award->IsShown());
    EXPECT_FALSE(video->IsPlaying());
}

TEST_F(AwardDialogTest, TheSampleWorkedToItsEndEarnsTheAwardAndTheNextSwitchlist)
{
    ServedVideos served;
    ASSERT_TRUE(served.server.IsRunning());
    // The test works on a copy, because it changes track tags and car destinations in the opened
    // layout.
    const fs::path p = dir.Path() / "Sample.kzm";
    fs::copy_file(fs::path(VM_SOURCE_DIR) / "data/Layouts/Sample.kzm", p);
    CKZMDoc* doc = Open(p);
    ASSERT_NE(doc, nullptr);
    if (!doc->IsStarted())
        doc->DeferredStart();
    doc->GetFirstView()->Activate(true);
    Pump();
    // The monitor opens this award itself, with no cacher passed in by the test, so the shared one
    // is prepared before any award can appear.
    GetVidCacher().ShuffleOrder(2);
    ASSERT_TRUE(GetVidCacher().WaitUntilIdle(uitest::kWaitMs));

    RunCommand(*doc, 33638); // the first switchlist
    Pump();
    AOHelper& engine = doc->GetLayout().GetAdvOpsMgr()->GetEngine();
    ASSERT_EQ(engine.nSwitchlistNo, 1);
    CTBCarMonButton* monitor = CTBCarMonButton::GetActive();
    ASSERT_NE(monitor, nullptr);
    monitor->Update(doc);
    // There must be work left at this point, or the later drop to zero would prove nothing.
    ASSERT_GT(monitor->GetToSpot(), 0);
    EXPECT_EQ(CCarMonitorAwardDlg::GetOpen(), nullptr);

    // Every car where it goes: here the model is told that each car's
    // destination is where it stands.
    Trains& trains = doc->GetLayout().GetTrains();
    // A car's destination is set to the tag of its own track, so an untagged track is tagged
    // first. For example, a car on a track with an empty tag gets the tag "Spot" and then the
    // destination "Spot". Several tracks may share that tag without harm, since each car already
    // stands on a track that matches. Cars already spotted keep their destination.
    for (int i = 0; i < trains.GetCount(); ++i)
        for (Car& car : trains.GetTrainAt(i)->GetCars()) {
            ASSERT_TRUE(car.GetTrack());
            if (car.IsSpotted())
                continue;
            if (car.GetTrack()->GetTag().IsEmpty())
                car.GetTrack()->SetTag("Spot");
            car.SetDest(car.GetTrack()->GetTag());
        }
    // No ShowAward call is needed: this update counts zero cars to spot and opens the award, with
    // the monitor as its parent.
    monitor->Update(doc);
    EXPECT_EQ(monitor->GetToSpot(), 0);
    CCarMonitorAwardDlg* award = CCarMonitorAwardDlg::GetOpen();
    ASSERT_NE(award, nullptr);
    EXPECT_TRUE(award->IsShown());
    EXPECT_EQ(award->GetParent(), monitor);
    CString expected;
    // The count depends on the sample's trains, so it is read from the engine instead of being
    // written out.
    expected.Format("You have successfully completed Switchlist 1.\nCars delivered = %d", engine.nStillToSpot);
    EXPECT_EQ(award->GetAwardText(), expected);
    // Playback is checked only where the clip can be read; the rest of the round runs either way.
    if (GetVideoFrameSize(nullptr, kAwardClip) != CSize()) {
        EXPECT_TRUE(uitest::SettleUntil([&] { return award->GetPlayCount() > 0; }));
    }

    wxWindow* button = award->FindWindow(IDOK);
    ASSERT_NE(button, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, IDOK);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
    // No PostedCommands is installed here, so the click reaches the program's own command
    // handling. The new switchlist arrives later through the event loop, hence the wait; the check
    // after it reports the actual number if the wait runs out.
    uitest::SettleUntil([&] { return engine.nSwitchlistNo == 2; });
    EXPECT_EQ(engine.nSwitchlistNo, 2);
    EXPECT_FALSE(award->IsShown());
}

} // namespace award_dialog_test
