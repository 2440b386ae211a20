// Menu, key, number, shell and message-pump helpers.
#include <gtest/gtest.h>

#include <filesystem>

#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "MessageBox.h"
#include "common/TempDir.h"
#include "Services.h"
#include "kit/NumberUtils.h"
#include "kit/WinUtils.h"
#include "ui/UiTestSupport.h"

namespace win_utils_test {

namespace {

// Lists the menu's items in order, with "-" for a separator. Labels come without mnemonic marks
// and shortcut texts, so expected lists can be written plainly.
std::vector<wxString> Labels(wxMenu& menu)
{
    std::vector<wxString> out;
    for (wxMenuItem* item : menu.GetMenuItems())
        out.push_back(item->IsSeparator() ? wxString("-") : item->GetItemLabelText());
    return out;
}

} // namespace

TEST(NumberUtils, StepRoundingBitsAndSpeedCurve)
{
    struct Case {
        int value, step;
        bool strict;
        int down, up;
    };
    // Rounding goes towards lower or higher numbers, not towards zero: -13 with step 4 goes down
    // to -16 and up to -12. Strict matters for a value already on a step, which then moves a whole
    // step: 12 gives 8 and 16 instead of staying.
    const Case cases[] = {
        {12, 4, false, 12, 12}, {12, 4, true, 8, 16}, {13, 4, false, 12, 16},
        {-13, 4, false, -16, -12}, {-12, 4, true, -16, -8}, {0, 5, false, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundDownToStep(c.value, c.step, c.strict), c.down) << c.value;
        EXPECT_EQ(RoundUpToStep(c.value, c.step, c.strict), c.up) << c.value;
    }

    uint32_t bits = 0;
    SetBitFlag(bits, 31, true);
    SetBitFlag(bits, 3, true);
    EXPECT_EQ(bits, 0x80000008u);
    EXPECT_TRUE(TestBit(bits, 31));
    SetBitFlag(bits, 3, false);
    EXPECT_FALSE(TestBit(bits, 3));
    // Bit 32 lies outside the 32-bit word and must read as unset. Shifting a 32-bit value by 32
    // would be undefined in C++.
    EXPECT_FALSE(TestBit(bits, 32));

    // Every position must survive the trip to a speed and back exactly, or a control set from its
    // own speed would drift.
    for (int p = 0; p <= 100; ++p)
        EXPECT_EQ(SpeedToPosition(PositionToSpeed(p, 60.0, 100), 60.0, 100), p);
    // A position beyond the range of 100 is held at the end, giving the full speed of 60.
    EXPECT_DOUBLE_EQ(PositionToSpeed(200, 60.0, 100), 60.0);
    // A top speed of 0 gives position 0, not a division by zero.
    EXPECT_EQ(SpeedToPosition(10, 0, 100), 0);
    EXPECT_EQ(SpeedToPosition(-5, 60.0, 100), 0);
    for (int i = 0; i < 200; ++i) {
        const int percent = RandomPercent();
        EXPECT_GE(percent, 0);
        EXPECT_LE(percent, 100);
    }
}

TEST(WinUtils, MenusAreSearchedAndTidied)
{
    wxMenu menu;
    menu.AppendSeparator();
    menu.Append(101, "A");
    menu.AppendSeparator();
    menu.AppendSeparator();
    menu.Append(102, "B");
    menu.AppendSeparator();
    // Separators at both ends go and a run shrinks to one: "- A - - B -" becomes "A - B".
    TidyMenuSeparators(&menu);
    EXPECT_EQ(Labels(menu), (std::vector<wxString>{"A", "-", "B"}));
    EXPECT_TRUE(IsMenuSeparator(&menu, 1));
    // The menu has three items left, so position 7 is past the end and the answer is simply false.
    EXPECT_FALSE(IsMenuSeparator(&menu, 7));

    wxMenu files;
    files.Append(201, "&Reopen");
    files.Append(202, "&Open...\tCtrl+O");
    EXPECT_EQ(FindMenuItemByText(&files, "open", false), 0); // Reopen comes first
    // With the last argument true the whole label must match, still ignoring case, the mnemonic
    // mark and the shortcut text. That is why "Open" alone fails below: the dots belong to the
    // label.
    EXPECT_EQ(FindMenuItemByText(&files, "Open...", true), 1);
    EXPECT_EQ(FindMenuItemByText(&files, "&open...\tCtrl+O", true), 1);
    EXPECT_EQ(FindMenuItemByText(&files, "Open", true), -1);
    EXPECT_EQ(FindMenuItemByText(nullptr, "Open", false), -1);
}

TEST(WinUtils, ComboSelectionEditsAndEscape)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "utils");
    auto* choice = new wxChoice(frame, wxID_ANY);
    for (const char* s : {"alpha", "Beta", "gamma", "beta"})
        choice->Append(s);
    choice->SetSelection(0);
    // The start index is the item before the first one tried, so -1 searches from the top. Items 1
    // and 3 differ only in case, which lets the next calls step between them.
    EXPECT_EQ(SelectComboItemExact(choice, -1, "BETA"), 1);
    EXPECT_EQ(SelectComboItemExact(choice, 1, "beta"), 3); // after the start
    EXPECT_EQ(SelectComboItemExact(choice, 3, "beta"), 1); // and round to it
    EXPECT_EQ(SelectComboItemExact(choice, -1, "bet"), -1);
    // The failed search for "bet" leaves the earlier selection in place.
    EXPECT_EQ(choice->GetSelection(), 1);

    auto* edit = new wxTextCtrl(frame, wxID_ANY);
    EXPECT_TRUE(IsEditControl(edit));
    EXPECT_FALSE(IsEditControl(choice));
    EXPECT_FALSE(IsEditControl(nullptr));

    // Keys waiting before the Escape are dropped; those after it still arrive.
    frame->Show();
    frame->Raise();
    edit->SetFocus();
    // Focus arrives through events, and typed keys reach the edit only once it has it.
    uitest::PumpUntil([&] { return wxWindow::FindFocus() == edit; });
    wxUIActionSimulator sim;
    ASSERT_TRUE(uitest::WaitUntilPlaced(*edit));
    sim.MouseMove(edit->GetScreenRect().GetPosition() + wxPoint(5, 5));
    sim.Text("ab");
    wxMilliSleep(150); // the display delivers them; nothing handles them yet
    EXPECT_FALSE(EscapePressed());
    uitest::Pump();
    // The call returned false, yet it still took "ab" off the queue: pumping afterwards brings
    // nothing to the edit.
    EXPECT_EQ(edit->GetValue(), "");
    sim.Text("c");
    sim.Char(WXK_ESCAPE);
    sim.Text("d");
    bool escaped = false;
    // The loop sleeps and does not pump, since pumping would hand the waiting keys to the edit
    // before EscapePressed could look at them. It ends at the first true result.
    for (int waited = 0; waited < uitest::kWaitMs && !(escaped = EscapePressed()); waited += 10)
        wxMilliSleep(10);
    EXPECT_TRUE(escaped);
    uitest::PumpUntil([&] { return !edit->GetValue().empty(); });
    // The "c" typed before the Escape was dropped, and the "d" typed after it came through.
    EXPECT_EQ(edit->GetValue(), "d");
    frame->Destroy();
    uitest::Pump();
}

TEST(WinUtils, PumpHandlesWaitingEvents)
{
    int calls = 0;
    // CallAfter only queues the calls, so the count stays 0 until PumpMessages runs them.
    for (int i = 0; i < 3; ++i)
        wxTheApp->CallAfter([&] { ++calls; });
    PumpMessages(static_cast<int>(PumpKind::All), true);
    EXPECT_EQ(calls, 3);
}

TEST(WinUtils, ProgramsGetTheirArgumentsUnchanged)
{
    EXPECT_STREQ(CommandLineArgument("plain").c_str(), "plain");
    EXPECT_STREQ(CommandLineArgument("two words").c_str(), "\"two words\"");
    EXPECT_STREQ(CommandLineArgument("a,b").c_str(), "\"a,b\"");
    EXPECT_STREQ(CommandLineArgument("it's").c_str(), "\"it's\"");
    // A quote inside the argument is doubled and the whole is wrapped in quotes, so say "hi"
    // becomes "say ""hi""".
    EXPECT_STREQ(CommandLineArgument("say \"hi\"").c_str(), "\"say \"\"hi\"\"\"");

    // The file name reaches the program whole: no shell splits or reads it.
    ScopedTempDir dir("launch");
    // A shell would split this name at the space and the semicolon and try to run the part in $(
    // ).
    const std::string odd = dir.Path().string() + "/a b,c'd\"e;$(x)";
    ASSERT_TRUE(LaunchProgram("touch", {CString(odd.c_str())}));
    // The file is awaited because the launched program runs on its own and may finish later.
    EXPECT_TRUE(uitest::PumpUntil([&] { return std::filesystem::exists(odd); }));

    // From here on, message boxes are answered by the script, so a failed launch does not stop the
    // test and its text can be read.
    ScriptedMessageBoxes boxes;
    EXPECT_FALSE(LaunchProgram("no-such-program-here", {}));
    EXPECT_STREQ(boxes.LastText().c_str(), "Failed to launch no-such-program-here");
    EXPECT_FALSE(ShellOpen((dir.Path().string() + "/missing.txt").c_str()));
    EXPECT_STREQ(boxes.LastText().c_str(), ("Failed to launch " + dir.Path().string() + "/missing.txt").c_str());
}

} // namespace win_utils_test
