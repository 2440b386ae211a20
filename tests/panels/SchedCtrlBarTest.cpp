// The Schedule pane: the output the application writes into it, its
// context menu's states and toggles, typing that changes nothing, and keys
// released there reaching a script that waits for a key.
#include <gtest/gtest.h>

#include <memory>

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include "app/AppPaneServices.h"
#include "app/AppScriptServices.h"
#include "app/AppWindowServices.h"
#include "common/ScopedSetting.h"
#include "doc/ViewTestFixture.h"
#include "foundation/Settings.h"
#include "kit/CommandIds.h"
#include "kit/PopupTracking.h"
#include "panels/SchedCtrlBar.h"
#include "script/ScriptExecutor.h"
#include "script/TScript.h"
#include "script/TScriptMgr.h"
#include "panels/PaneTestSupport.h"

namespace schedctrlbartest {

using namespace doctest;

// The menu as the right button opens it: item states by command, and the
// command the "user" picks (0: none).
struct MenuAnswer {
    // Takes the place of the popup tracker, so no menu opens on screen and waits for a user. The
    // lambda keeps this object's address, so the object must not be copied or moved while
    // installed. It reads picked only when a menu is tracked, by which time the constructor has
    // set it.
    explicit MenuAnswer(int pick = 0)
        : previous(SetPopupTracker([this](wxMenu& menu, wxWindow&, const wxPoint&) {
              // The walk relies on the Schedule commands being numbered without a break from
              // ID_SCHED_COPY to ID_SCHED_SELECT_ALL, and on there being no more than the eight
              // the arrays hold. A command that is not in the menu keeps false in both arrays.
              for (int id = ID_SCHED_COPY; id <= ID_SCHED_SELECT_ALL; ++id)
                  if (wxMenuItem* item = menu.FindItem(UiIdForCommand(id))) {
                      enabled[id - ID_SCHED_COPY] = item->IsEnabled();
                      checked[id - ID_SCHED_COPY] = item->IsCheckable() && item->IsChecked();
                  }
              ++shown;
              // The pane expects the id wxWidgets uses for the item, not the command number; -1
              // stands for a menu closed without a choice.
              return picked ? UiIdForCommand(picked) : -1;
          })),
          picked(pick)
    {
    }
    // Puts the former tracker back, so objects of this type must end in the reverse order of their
    // creation. The tests give each its own block for that.
    ~MenuAnswer() { SetPopupTracker(previous); }
    bool Enabled(int id) const { return enabled[id - ID_SCHED_COPY]; }
    bool Checked(int id) const { return checked[id - ID_SCHED_COPY]; }

    PopupTracker previous;
    int picked;
    int shown = 0;
    bool enabled[8] = {};
    bool checked[8] = {};
};

// The event goes straight to the window's handler, so the menu has been answered and the chosen
// command carried out by the time this returns.
void RightClick(SchedTextEdit& edit)
{
    wxMouseEvent down(wxEVT_RIGHT_DOWN);
    down.m_x = 5;
    down.m_y = 5;
    down.SetEventObject(&edit);
    edit.GetEventHandler()->ProcessEvent(down);
}

class SchedCtrlBarTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // The pane belongs to the application's frame and outlives the test, so its text is
        // cleared both before and after, and it is hidden again at the end.
        bar = GetFrameScheduleBar();
        ASSERT_NE(bar, nullptr);
        Frame().ShowPane(bar, true);
        Frame().GetAuiManager().Update();
        bar->GetEdit()->Clear();
        uitest::Pump(10);
    }
    void TearDown() override
    {
        bar->GetEdit()->Clear();
        Frame().ShowPane(bar, false);
        ViewTest::TearDown();
    }
    // Sends only the release, without a press before it and without needing the focus, because the
    // pane's shortcuts and the hand-over to the view act on release.
    static void KeyUp(wxWindow& window, int key, bool control = false)
    {
        wxKeyEvent up(wxEVT_KEY_UP);
        up.m_keyCode = key;
        up.SetControlDown(control);
        up.SetEventObject(&window);
        window.GetEventHandler()->ProcessEvent(up);
    }

    SchedCtrlBar* bar = nullptr;
};

TEST_F(SchedCtrlBarTest, OutputGoesIntoThePaneFilteredByKind)
{
    // With scripts off and stations on, only the script line is dropped; the general line has no
    // setting here that holds it back.
    ScopedSetting scripts(SettingNo::SchWndShowScripts, "0");
    ScopedSetting stations(SettingNo::SchWndShowStations, "1");
    ScriptServices& out = AppScriptServices();
    out.ShowOutput("script line", SCR_OUT_SCRIPT);
    out.ShowOutput("general line", SCR_OUT_GENERAL);
    out.ShowOutput("arriving", SCR_OUT_STATION);
    // The second way into the pane ends in the same text, and the carriage return is taken out:
    // "\r\n" counts as one line end.
    GetAppWindowServices().ShowOutput("two\r\nlines", SCR_OUT_GENERAL);
    EXPECT_EQ(bar->GetOutput(), "general line\narriving\ntwo\nlines\n");
}

TEST_F(SchedCtrlBarTest, MenuStatesFollowTheTextAndTheSelection)
{
    SchedTextEdit& edit = *bar->GetEdit();
    {
        MenuAnswer menu;
        RightClick(edit);
        ASSERT_EQ(menu.shown, 1);
        EXPECT_FALSE(menu.Enabled(ID_SCHED_CLEAR_ALL));
        EXPECT_FALSE(menu.Enabled(ID_SCHED_COPY));
        EXPECT_FALSE(menu.Enabled(ID_SCHED_SELECT_ALL));
    }
    bar->AppendOutput("some text", true);
    edit.SetInsertionPoint(0);
    {
        // The caret at the very start: nothing to select towards.
        MenuAnswer menu;
        RightClick(edit);
        EXPECT_TRUE(menu.Enabled(ID_SCHED_CLEAR_ALL));
        EXPECT_FALSE(menu.Enabled(ID_SCHED_SELECT_ALL));
        EXPECT_FALSE(menu.Enabled(ID_SCHED_COPY));
    }
    {
        MenuAnswer selectAll(ID_SCHED_SELECT_ALL);
        RightClick(edit);
    }
    long from = 0;
    long to = 0;
    edit.GetSelection(&from, &to);
    EXPECT_EQ(to - from, edit.GetLastPosition());
    {
        // The states are recorded as the menu opens, before the pick is carried out, so Copy still
        // shows as enabled for the selection that Clear All then removes.
        MenuAnswer clear(ID_SCHED_CLEAR_ALL);
        RightClick(edit);
        EXPECT_TRUE(clear.Enabled(ID_SCHED_COPY));
        EXPECT_TRUE(clear.Enabled(ID_SCHED_SELECT_ALL));
    }
    EXPECT_TRUE(edit.IsEmpty());
}

TEST_F(SchedCtrlBarTest, TogglesSwitchTheirSettingsAndShowTheirChecks)
{
    const std::pair<int, int> toggles[] = {
        {ID_SCHED_SHOW_STATIONS, SettingNo::SchWndShowStations},
        {ID_SCHED_SHOW_SCRIPTS, SettingNo::SchWndShowScripts},
        {ID_SCHED_ECHO_STATUS, SettingNo::SchWndShowOnStatbar},
        {ID_SCHED_SHOW_COMMANDS, SettingNo::SchWndShowScriptCmds},
        {ID_SCHED_SHOW_COMMENTS, SettingNo::SchWndShowScriptComments},
    };
    for (const auto& [command, setting] : toggles) {
        // A value other than "1" counts as off: "x" shows no check and the toggle turns it into
        // "1", just as it does "0".
        for (const char* before : {"1", "0", "x"}) {
            ScopedSetting value(setting, before);
            MenuAnswer menu(command);
            RightClick(*bar->GetEdit());
            EXPECT_EQ(menu.Checked(command), CString(before) == "1") << command << before;
            EXPECT_EQ(GetSettings()[setting].value, CString(before) == "1" ? "0" : "1")
                << command << before;
        }
    }
}

TEST_F(SchedCtrlBarTest, TypingChangesNothingAndControlAActsOnRelease)
{
    SchedTextEdit& edit = *bar->GetEdit();
    bar->AppendOutput("kept", true);
    // The simulator types into whatever window has the focus, so the frame is raised and the focus
    // awaited before the first key.
    Frame().Raise();
    edit.SetFocus();
    edit.SetInsertionPointEnd();
    uitest::SettleUntil([&] { return wxWindow::FindFocus() == &edit; });
    // Counts the keys that arrive, ahead of the window's own handling.
    int pressed = 0;
    auto count = [&pressed](wxKeyEvent& e) {
        ++pressed;
        // Without Skip the counter would swallow the keys, and unchanged text would prove nothing
        // about the pane.
        e.Skip();
    };
    edit.Bind(wxEVT_KEY_DOWN, count);
    wxUIActionSimulator sim;
    sim.Text("xy");
    sim.Char(WXK_BACK);
    sim.Char(WXK_RETURN);
    // Four keys are sent: x, y, Backspace and Return. The text is compared only once they have
    // arrived, since the simulator does not wait for them.
    EXPECT_TRUE(uitest::SettleUntil([&] { return pressed >= 4; })) << pressed;
    // Unbind finds the handler by the address of the functor, so it needs the same named lambda as
    // Bind. It also must not outlive the local counter it refers to.
    edit.Unbind(wxEVT_KEY_DOWN, count);
    EXPECT_EQ(bar->GetOutput(), "kept\n");
    KeyUp(edit, 'A', true);
    long from = 0;
    long to = 0;
    edit.GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, edit.GetLastPosition());
}

TEST_F(SchedCtrlBarTest, KeyReleasedThereReachesARunningScript)
{
    CKZMView* view = OpenSample();
    ASSERT_NE(view, nullptr);
    TScriptMgr& scripts = view->GetKZMDoc()->GetLayout().GetScripts();
    panetest::ViewKeyRecorder recorder;
    // No script runs: the key stays in the pane.
    for (int i = 0; i < scripts.GetCount(); ++i)
        scripts.GetAt(i)->running = 0;
    KeyUp(*bar->GetEdit(), 'K');
    EXPECT_TRUE(recorder.keys.empty());
    const int id = scripts.AddMasterScript();
    TScript* waiting = scripts.FindById(id);
    ASSERT_NE(waiting, nullptr);
    // Setting the flag is enough to count as a running script; nothing is executed. It is cleared
    // again at the end so that the script is not left running.
    waiting->running = 1;
    KeyUp(*bar->GetEdit(), 'K');
    EXPECT_EQ(recorder.keys, std::vector<int>{'K'});
    waiting->running = 0;
}

TEST(SchedCtrlBar, OutputWindowFillsThePaneUnlessShrunkUnderTenPixels)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Schedule test");
    auto* bar = new SchedCtrlBar(frame, ID_PANE_SCHEDULE);
    auto resize = [bar](const wxSize& size) {
        bar->SetSize(size);
        // The size event is sent by hand so that the pane's handler has surely run before the
        // edit's size is read.
        wxSizeEvent event(size, bar->GetId());
        event.SetEventObject(bar);
        bar->GetEventHandler()->ProcessEvent(event);
        return bar->GetEdit()->GetSize();
    };
    EXPECT_EQ(resize(wxSize(200, 100)), wxSize(200, 100));
    const wxSize kept = bar->GetEdit()->GetSize();
    // A height or a width of 6 is under ten pixels, and either one alone leaves the edit at its
    // former 200 by 100.
    EXPECT_EQ(resize(wxSize(200, 6)), kept);
    EXPECT_EQ(resize(wxSize(6, 200)), kept);
    // Tabs stop every 80 dialog units: 20 average characters.
    EXPECT_EQ(bar->GetEdit()->GetTabStopPixels(), 20 * bar->GetEdit()->GetCharWidth());
    // Destroying a top-level window is put off until the event loop is idle, so events are pumped
    // for it. The bar goes with its parent frame.
    frame->Destroy();
    uitest::Pump(5);
}

} // namespace schedctrlbartest
