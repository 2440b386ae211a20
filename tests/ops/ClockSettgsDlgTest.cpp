// The "Clock" dialog over a clock of the test's own: the start-time spin
// steps half hours across midnight without applying, "24-hour" follows
// "Digital", Cancel puts back only the clock, and a start time that cannot
// be read keeps the reset time with a message.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "MessageBox.h"
#include "common/ScopedSetting.h"
#include "doc/DocServices.h"
#include "doc/OpsUiServices.h"
#include "foundation/Settings.h"
#include "kit/ModalRun.h"
#include "kit/WxText.h"
#include "ops/ClockSettgsDlg.h"
#include "track/RRClock.h"
#include "ui/UiTestSupport.h"

namespace clock_settgs_dlg_test {

// The main window's clock commands, as the layout runs them.
struct ClockCommands : DocServices {
    // The dialog's clock buttons go out as main-window commands. Each id is recorded first and
    // then run on the clock, so the dialog sees the clock really start or stop and a test can also
    // tell which commands were sent.
    explicit ClockCommands(RRClock& clock) : clock(clock), previous(SetDocServices(this)) {}
    ~ClockCommands() override { SetDocServices(previous); }
    void SendMainCommand(int id) override
    {
        sent.push_back(id);
        if (id == ClockSettgsDlg::ID_CLOCK_START)
            clock.Start();
        else if (id == ClockSettgsDlg::ID_CLOCK_STOP)
            clock.Stop();
        else if (id == ClockSettgsDlg::ID_CLOCK_RESET)
            clock.Reset();
    }
    RRClock& clock;
    DocServices* previous;
    std::vector<int> sent;
};

// Each test gets a fresh clock and a known set of clock settings. The dialog is driven from a
// responder that runs while it is modal; what the responder reads is copied to locals and checked
// once the dialog has ended.
class ClockDialogTest : public ::testing::Test {
protected:
    // Runs the dialog on the clock with the responder; the end code.
    int Run(DialogResponder respond)
    {
        ClockSettgsDlg dialog(clock, nullptr);
        ScriptedDialogs script;
        script.Answer(std::move(respond));
        // DoModal returns only when the responder has ended the dialog, so each responder finishes
        // with Escape or with OK.
        const int result = dialog.DoModal();
        uitest::Pump();
        return result;
    }
    static CString Text(wxDialog& d, int id)
    {
        auto* edit = dynamic_cast<wxTextCtrl*>(d.FindWindow(id));
        // A missing control yields a text that matches no expectation, so the test fails on the
        // comparison and not on a null pointer.
        return edit ? FromWx(edit->GetValue()) : CString("(missing)");
    }
    // Typing: the text changes with its change notice.
    static void Type(wxDialog& d, int id, const char* text)
    {
        if (auto* edit = dynamic_cast<wxTextCtrl*>(d.FindWindow(id)))
            edit->SetValue(text);
    }
    // A click on the upper or lower arrow of the start-time spin; waits
    // until the dialog has had the arrow's step.
    static void Spin(wxDialog& d, bool up)
    {
        wxWindow* spin = d.FindWindow(ClockSettgsDlg::IDC_START_SPIN);
        ASSERT_NE(spin, nullptr);
        bool stepped = false;
        // Bound on the spin itself, this handler sees the step first. Without Skip the event would
        // end here and the dialog would never change the time.
        const auto seen = [&stepped](wxSpinEvent& event) {
            stepped = true;
            event.Skip(); // on to the dialog
        };
        spin->Bind(wxEVT_SPIN_UP, seen);
        spin->Bind(wxEVT_SPIN_DOWN, seen);
        // The click is a real mouse click at screen coordinates, so the window must have its final
        // position first.
        ASSERT_TRUE(uitest::WaitUntilPlaced(*spin));
        const wxSize size = spin->GetClientSize();
        wxUIActionSimulator mouse;
        // The points lie in the middle of each arrow's half: in a spin 40 pixels high, up clicks
        // at 10 and down at 30.
        mouse.MouseMove(spin->ClientToScreen(wxPoint(size.x / 2, up ? size.y / 4 : size.y * 3 / 4)));
        uitest::Pump(5);
        mouse.MouseClick();
        EXPECT_TRUE(uitest::PumpUntil([&] { return stepped; }));
        // The handlers refer to the local stepped and must be gone before it is. Unbinding needs
        // the same functor object that was bound, which is why it has a name.
        spin->Unbind(wxEVT_SPIN_UP, seen);
        spin->Unbind(wxEVT_SPIN_DOWN, seen);
    }
    static void Click(wxDialog& d, int id, bool checked)
    {
        auto* box = dynamic_cast<wxCheckBox*>(d.FindWindow(id));
        ASSERT_NE(box, nullptr);
        // Setting a checkbox from code sends no event, so the click's event is built by hand,
        // carrying the new state as a real one would.
        box->SetValue(checked);
        wxCommandEvent event(wxEVT_CHECKBOX, id);
        event.SetEventObject(box);
        event.SetInt(checked ? 1 : 0);
        box->GetEventHandler()->ProcessEvent(event);
    }
    // False for a missing control as well as for a disabled one.
    static bool Enabled(wxDialog& d, int id) { return d.FindWindow(id) && d.FindWindow(id)->IsEnabled(); }
    static CString ResetTime() { return FormatClockTime(RRClock::GetDefaultTime()); }

    // Time comes from now, which no test changes, so a running clock does not depend on real time.
    RRClock clock{[this] { return now; }};
    int64_t now = 1000;
    ClockCommands commands{clock};
    // The setting holds hours and minutes as one number: 500 is 05:00.
    ScopedSetting resetTime{SettingNo::ClockResetTime, "500"};
    ScopedSetting digital{SettingNo::ClockDigital, "1"};
    ScopedSetting twentyFour{SettingNo::Clock24Hour, "0"};
    ScopedSetting fontSize{SettingNo::ClockFontSize, "32"};
    ScriptedMessageBoxes boxes;
};

TEST_F(ClockDialogTest, TheStartTimeSpinStepsHalfHoursAcrossMidnightWithoutApplying)
{
    struct Case {
        const char* start;
        bool up;
        const char* shown;
    };
    // A step adds or takes 30 minutes and does not round to a half hour. 23:45 plus 30 passes
    // midnight to 00:15, and 00:00 minus 30 gives 23:30. "7:10 PM" is read as 19:10 and comes back
    // as 18:40, in 24-hour form even though the 24-hour setting is off.
    for (const Case& c : {Case{"05:00", true, "05:30"}, {"00:00", false, "23:30"}, {"23:45", true, "00:15"},
                          {"7:10 PM", false, "18:40"}}) {
        RRClock::SaveDefaultTime(HhmmToClockTime(500));
        CString shown;
        Run([&](wxDialog& d) {
            Type(d, ClockSettgsDlg::IDC_START_TIME, c.start);
            Spin(d, c.up);
            shown = Text(d, ClockSettgsDlg::IDC_START_TIME);
            PressEscape(d);
        });
        EXPECT_EQ(shown, c.shown) << c.start;
        EXPECT_EQ(ResetTime(), "05:00") << "the spin applies nothing";
    }
    // An unreadable text is left as it is.
    CString shown;
    Run([&](wxDialog& d) {
        Type(d, ClockSettgsDlg::IDC_START_TIME, "soon");
        Spin(d, true);
        shown = Text(d, ClockSettgsDlg::IDC_START_TIME);
        PressEscape(d);
    });
    EXPECT_EQ(shown, "soon");
    // The spin passes over an unreadable text silently; the message comes only with OK.
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(ClockDialogTest, TwentyFourHourIsOfferedOnlyWithADigitalFace)
{
    // Each flag starts as the opposite of what is expected, so a responder that never ran would
    // fail the test.
    bool withDigital = false, withoutDigital = true, again = false;
    CString digitalSetting;
    Run([&](wxDialog& d) {
        withDigital = Enabled(d, ClockSettgsDlg::IDC_24HOUR);
        Click(d, ClockSettgsDlg::IDC_DIGITAL, false);
        withoutDigital = Enabled(d, ClockSettgsDlg::IDC_24HOUR);
        // Read while the dialog is still open, to show that the setting does not wait for OK.
        digitalSetting = GetSettings()[SettingNo::ClockDigital].value;
        Click(d, ClockSettgsDlg::IDC_DIGITAL, true);
        Click(d, ClockSettgsDlg::IDC_24HOUR, true);
        again = Enabled(d, ClockSettgsDlg::IDC_24HOUR);
        PressEscape(d);
    });
    EXPECT_TRUE(withDigital);
    EXPECT_FALSE(withoutDigital);
    EXPECT_EQ(digitalSetting, "0") << "applied at once";
    EXPECT_TRUE(again);
    // Cancel keeps the look.
    EXPECT_EQ(GetSettings()[SettingNo::ClockDigital].value, "1");
    EXPECT_EQ(GetSettings()[SettingNo::Clock24Hour].value, "1");
}

TEST_F(ClockDialogTest, CancelPutsBackTheClockButNotTheLook)
{
    bool running = false, startOn = true, stopOn = false;
    int rateWhileOpen = 0;
    Run([&](wxDialog& d) {
        Type(d, ClockSettgsDlg::IDC_SPEED, "12");
        // The multiplier already follows the typed text, before any button is pressed.
        rateWhileOpen = clock.GetMultiplier();
        Type(d, ClockSettgsDlg::IDC_FONT_SIZE, "20");
        uitest::ClickButton(d, ClockSettgsDlg::IDC_START);
        running = clock.IsRunning();
        startOn = Enabled(d, ClockSettgsDlg::IDC_START);
        stopOn = Enabled(d, ClockSettgsDlg::IDC_STOP);
        PressEscape(d);
    });
    EXPECT_EQ(rateWhileOpen, 12);
    EXPECT_TRUE(running);
    EXPECT_FALSE(startOn);
    EXPECT_TRUE(stopOn);
    // Cancel leaves the clock stopped, yet Start is the only command sent: the dialog puts the
    // clock back itself and sends no stop command.
    EXPECT_EQ(commands.sent, std::vector<int>{ClockSettgsDlg::ID_CLOCK_START});
    EXPECT_FALSE(clock.IsRunning());
    EXPECT_EQ(clock.GetMultiplier(), RRClock::kDefaultMultiplier);
    EXPECT_EQ(GetSettings()[SettingNo::ClockFontSize].value, "20");
}

TEST_F(ClockDialogTest, AnUnreadableStartTimeKeepsTheResetTimeWithAMessage)
{
    // One text for each way to fail: no number at all, an hour past 23, a minute past 59, nothing
    // entered, and a negative hour.
    for (const char* bad : {"abc", "25:00", "10:60", "", "-1:30"}) {
        // Cleared on each round, so the count of one message below belongs to this text alone.
        boxes.Clear();
        bool stayedOpen = false;
        const int result = Run([&](wxDialog& d) {
            Type(d, ClockSettgsDlg::IDC_START_TIME, bad);
            EXPECT_NO_THROW(uitest::ClickButton(d, IDOK));
            // OK must leave the dialog modal after the message; the Escape that follows is what
            // ends it, hence IDCANCEL.
            stayedOpen = d.IsModal();
            PressEscape(d);
        });
        EXPECT_EQ(result, IDCANCEL) << bad;
        EXPECT_TRUE(stayedOpen) << bad;
        EXPECT_EQ(ResetTime(), "05:00") << bad;
        ASSERT_EQ(boxes.Shown().size(), 1u) << bad;
        EXPECT_NE(boxes.LastText().Find("is not a time of day"), -1) << bad;
    }
    const int result = Run([&](wxDialog& d) {
        // A readable time is accepted and saved in the same way: 7:15 PM is 12 + 7 hours, so
        // 19:15.
        Type(d, ClockSettgsDlg::IDC_START_TIME, "7:15 PM");
        uitest::ClickButton(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(ResetTime(), "19:15");
}

// The layout's "Clock settings" command reaches the dialog through the
// operations services the application registers.
TEST_F(ClockDialogTest, TheApplicationRunsTheDialogOnTheClock)
{
    ScriptedDialogs script;
    script.Answer([](wxDialog& d) {
        EXPECT_EQ(d.GetTitle(), "Clock");
        Type(d, ClockSettgsDlg::IDC_SPEED, "20");
        uitest::ClickButton(d, IDOK);
    });
    // No dialog is built here as in Run; the registered service makes it, and the script answers
    // whichever modal dialog appears.
    GetOpsUiServices().RunClockSettings(clock);
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].id, ClockSettgsDlg::IDD);
    EXPECT_EQ(clock.GetMultiplier(), 20);
}

} // namespace clock_settgs_dlg_test
