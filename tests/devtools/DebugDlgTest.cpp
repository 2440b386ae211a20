// The Debug Dialog as the developer drives it: the action list and what
// choosing a row puts in the fields, Go on the rows the dialog answers
// itself, typed list text, the timer, browsing, resizing, and how an
// action's result and failure reach the dialog.
#include <gtest/gtest.h>

#include <stdexcept>

#include <wx/combobox.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "Profile.h"
#include "doc/DocTestFixture.h"
#include "devtools/DebugDlg.h"
#include "devtools/DevActionTable.h"
#include "foundation/Stopwatch.h"

namespace doctest {
namespace debugdlgtest {

// The dialog must hold a wxComboBox under this id, since the cast result is dereferenced at once.
wxComboBox& ActionList(wxDialog& d)
{
    return *dynamic_cast<wxComboBox*>(d.FindWindow(IDC_DEBUG_ACTION));
}

// The reference cast throws std::bad_cast for any dialog that is not a CDebugDlg, so a test that
// meets the wrong dialog fails instead of reading an empty text.
CString Field(wxDialog& d, int id)
{
    return dynamic_cast<CDebugDlg&>(d).GetDlgItemText(id);
}

// A row chosen from the drop-down list, as the list reports it.
void Choose(wxDialog& d, int row)
{
    wxComboBox& list = ActionList(d);
    // SetSelection sends no event of its own in wxWidgets, so the row is set first and the event a
    // user's choice would cause is then sent by hand. Without the event the dialog would not learn
    // of the choice.
    list.SetSelection(row);
    wxCommandEvent event(wxEVT_COMBOBOX, IDC_DEBUG_ACTION);
    event.SetEventObject(&list);
    // Carries the row in the event too, so a handler gets the same number from the event as from
    // the list.
    event.SetInt(row);
    list.GetEventHandler()->ProcessEvent(event);
}

// Puts a row's action in place of the real one for the test's length.
class ScopedRunner {
public:
    // DebugActionRunner gives a reference to the row's entry. The initializer list saves the old
    // function before the body overwrites it, and the destructor writes it back even when an
    // ASSERT leaves the test early.
    ScopedRunner(int row, DevActionFn fn) : m_row(row), m_old(DebugActionRunner(row))
    {
        DebugActionRunner(row) = fn;
    }
    ~ScopedRunner() { DebugActionRunner(m_row) = m_old; }

private:
    int m_row;
    DevActionFn m_old;
};

// The replacement actions receive nothing but a DevActionIO, so what they saw is kept at namespace
// scope. SetUp resets both values for each test.
int g_runs = 0;
CString g_seenFile;
void CountingAction(DevActionIO& io)
{
    ++g_runs;
    g_seenFile = io.file;
    io.output = "line one\r\nline two";
}
// Counts its run but leaves the output text untouched, the counterpart of CountingAction.
void QuietAction(DevActionIO&)
{
    ++g_runs;
}
void ThrowingAction(DevActionIO&)
{
    throw std::runtime_error("disk gone");
}

class DebugDlgTest : public DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        g_runs = 0;
        g_seenFile.Empty();
        // TearDown makes the same call. Rows without a setting are expected to show empty fields,
        // which holds only while no developer entries remain from elsewhere.
        DeleteProfileEntry(kDeveloperSection, nullptr);
    }
    void TearDown() override
    {
        DeleteProfileEntry(kDeveloperSection, nullptr);
        DocTest::TearDown();
    }
    // Runs the dialog with the responder and answers its end code.
    int RunWith(DialogResponder responder)
    {
        // The answer has to be queued before the dialog runs, because RunDebugDialog returns only
        // the end code. Responders therefore do their checks while the dialog is open and finish
        // by closing it, with Cancel or with Go on the Default row.
        dialogs.Answer(std::move(responder));
        return RunDebugDialog(&Frame());
    }
    ScriptedDialogs dialogs;
    // Supplies the paths that browsing returns, in order, and records the path each browse started
    // from.
    Recorder files;
};

TEST_F(DebugDlgTest, OpensWithTheActionListAndDefaultChosen)
{
    // Removed beforehand so that the check after the run proves this run stored the position.
    DeleteProfileEntry("WindowPos", "Debug_Dialog");
    EXPECT_EQ(RunWith([](wxDialog& d) {
                  EXPECT_EQ(d.GetTitle(), "Debug Dialog");
                  wxComboBox& list = ActionList(d);
                  // A failed ASSERT inside the lambda returns from the lambda only, not from the
                  // test. The rows read below are the first, one in the middle and the last, 38
                  // being the highest index of 39 entries.
                  ASSERT_EQ(list.GetCount(), 39u);
                  EXPECT_EQ(list.GetString(0), "Default");
                  EXPECT_EQ(list.GetString(19), "Dir listing to xml");
                  EXPECT_EQ(list.GetString(38), "Find duplicate car colls");
                  EXPECT_EQ(list.GetSelection(), 0);
                  EXPECT_EQ(Field(d, IDC_DEBUG_OUTPUT), CString("Temporary debug code"));
                  EXPECT_EQ(Field(d, IDC_DEBUG_FILE), CString());
                  EXPECT_EQ(Field(d, IDC_DEBUG_AUX), CString());
                  EXPECT_TRUE(dynamic_cast<wxTextCtrl*>(d.FindWindow(IDC_DEBUG_OUTPUT))->IsMultiLine());
                  uitest::ClickButton(d, IDCANCEL);
              }),
              IDCANCEL);
    // The window's place is kept for the next time.
    EXPECT_TRUE(ProfileHasEntry("WindowPos", "Debug_Dialog"));
}

TEST_F(DebugDlgTest, ChoosingARowPutsItsTextsInTheFieldsOverWhatWasTyped)
{
    // The developer's own paths come from the profile, never from the table.
    WriteProfileString(kDeveloperSection, "File19", "/home/dev/data");
    // The key ends in the row number, so File19 and Aux19 belong to row 19 of the list.
    WriteProfileString(kDeveloperSection, "Aux19", "/home/dev/dir_out.xml");
    struct Case {
        int row;
        const char* output;
        const char* file;
        const char* aux;
    };
    // The order matters, since each row must also clear what the row before it left. Row 30 puts
    // "3" in Aux, row 19 replaces it with a path, and row 18 must then show it empty. Row 38 has
    // no texts at all and must wipe the description and the "5" of row 33.
    const Case cases[] = {
        {30, "a,b,c\r\nd,e,f", "Enter nCols below", "3"},
        {19, "Enter dir name and output file", "/home/dev/data", "/home/dev/dir_out.xml"},
        {18, "Saves temp sorted files to C root", "", ""}, // no setting: empty
        {23, "T=tab C=comma X=xml P=popups, +F=>formatted", "XF", ""},
        {33, "Enter tick time in ms", "5", ""},
        {38, "", "", ""},
    };
    RunWith([&](wxDialog& d) {
        for (const Case& c : cases) {
            // Typed anew before each choice, so the empty File expected for rows 18 and 38 can
            // only come from the choice overwriting it.
            dynamic_cast<wxTextCtrl*>(d.FindWindow(IDC_DEBUG_FILE))->SetValue("typed/path");
            Choose(d, c.row);
            EXPECT_EQ(Field(d, IDC_DEBUG_OUTPUT), CString(c.output)) << c.row;
            EXPECT_EQ(Field(d, IDC_DEBUG_FILE), CString(c.file)) << c.row;
            EXPECT_EQ(Field(d, IDC_DEBUG_AUX), CString(c.aux)) << c.row;
        }
        uitest::ClickButton(d, IDCANCEL);
    });
}

TEST_F(DebugDlgTest, GoOnDefaultClosesAndOnTheAarRowNamesIt)
{
    const int result = RunWith([&](wxDialog& d) {
        // Go on row 1 shows the row's own name in a message box and keeps the dialog open, while
        // Go on row 0 ends it with IDOK.
        Choose(d, 1);
        uitest::ClickButton(d, IDOK);
        EXPECT_EQ(boxes.LastText(), CString("List industry aarcodes"));
        EXPECT_TRUE(d.IsShown()); // still open for the next action
        Choose(d, 0);
        uitest::ClickButton(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    // Counts the whole run: the one box came from row 1, so Go on Default showed none.
    EXPECT_EQ(boxes.Shown().size(), 1u);
}

TEST_F(DebugDlgTest, AnActionGetsTheFieldsAndWhatItLeavesInTheOutputIsShown)
{
    ScopedRunner counting(2, CountingAction);
    ScopedRunner quiet(5, QuietAction);
    // Rows 4 and 6 share one action. Neither is replaced here, so this compares the real entries.
    EXPECT_EQ(DebugActionRunner(4), DebugActionRunner(6));
    RunWith([&](wxDialog& d) {
        Choose(d, 2);
        // Must follow Choose, which overwrites the File field with the row's own text.
        dynamic_cast<wxTextCtrl*>(d.FindWindow(IDC_DEBUG_FILE))->SetValue("in.txt");
        uitest::ClickButton(d, IDOK);
        EXPECT_EQ(g_runs, 1);
        EXPECT_EQ(g_seenFile, CString("in.txt"));
        EXPECT_EQ(Field(d, IDC_DEBUG_OUTPUT), CString("line one\r\nline two"));
        // An action that leaves the output alone leaves the description shown.
        Choose(d, 5);
        uitest::ClickButton(d, IDOK);
        // The count goes from 1 to 2, which shows that the second action did run and that the
        // unchanged output is not due to Go doing nothing.
        EXPECT_EQ(g_runs, 2);
        EXPECT_EQ(Field(d, IDC_DEBUG_OUTPUT), CString(g_debugActions[5].description));
        uitest::ClickButton(d, IDCANCEL);
    });
}

TEST_F(DebugDlgTest, TextTypedIntoTheListRunsNothing)
{
    ScopedRunner counting(2, CountingAction);
    RunWith([&](wxDialog& d) {
        Choose(d, 2);
        // Row 2 was chosen just before, so its action is the one that would run if Go still used
        // the earlier choice. The count of 0 shows that typed text cancels it.
        ActionList(d).SetValue("List carcoll");
        uitest::ClickButton(d, IDOK);
        EXPECT_EQ(g_runs, 0);
        EXPECT_TRUE(boxes.Shown().empty());
        EXPECT_EQ(ActionList(d).GetValue(), "List carcoll"); // nothing rewrote the list
        // CountingAction would have put "line one" here, so the description still standing is a
        // second sign that nothing ran.
        EXPECT_EQ(Field(d, IDC_DEBUG_OUTPUT), CString(g_debugActions[2].description));
        uitest::ClickButton(d, IDCANCEL);
    });
}

TEST_F(DebugDlgTest, AFailingActionRestoresTheCursorAndTheDialogStays)
{
    ScopedRunner throwing(2, ThrowingAction);
    RunWith([&](wxDialog& d) {
        Choose(d, 2);
        uitest::ClickButton(d, IDOK);
        // wxIsBusy stays true until each wxBeginBusyCursor is matched by an end call, so this
        // fails if the exception skipped the one that restores the cursor.
        EXPECT_FALSE(wxIsBusy());
        // Find gives the position of the match or -1, so 0 or more means the exception's own text
        // reached the box.
        EXPECT_GE(boxes.LastText().Find("disk gone"), 0) << boxes.LastText().c_str();
        EXPECT_TRUE(d.IsShown());
        uitest::ClickButton(d, IDCANCEL);
    });
}

TEST_F(DebugDlgTest, StartTimerTicksTimer12AtThePeriodTyped)
{
    RunWith([&](wxDialog& d) {
        auto& dlg = dynamic_cast<CDebugDlg&>(d);
        Choose(d, 33);
        // Choosing the row only fills in the fields; the timer starts on Go.
        EXPECT_FALSE(dlg.IsTimerRunning());
        // Replaces the row's preset of 5, so the period used is the typed one.
        dynamic_cast<wxTextCtrl*>(d.FindWindow(IDC_DEBUG_FILE))->SetValue("20");
        uitest::ClickButton(d, IDOK);
        EXPECT_TRUE(dlg.IsTimerRunning());
        // Timer events arrive through the event loop, so the test has to pump it while waiting.
        // Two ticks at 20 ms take about 40 ms.
        EXPECT_TRUE(uitest::PumpUntil([&] { return dlg.GetTimerTicks() >= 2; }));
        EXPECT_LT(DebugStopwatch().Elapsed(), 1000u);
        uitest::ClickButton(d, IDCANCEL);
    });
}

TEST_F(DebugDlgTest, BrowsingPutsTheChosenPathInAndCancelKeepsTheText)
{
    // The answers are used in order: the empty one stands for a cancelled file dialog, the second
    // for a chosen path.
    files.answers = {"", "/data/chosen.xml"};
    RunWith([&](wxDialog& d) {
        Choose(d, 30);
        uitest::ClickButton(d, IDC_DEBUG_BROWSE_FILE); // cancelled
        EXPECT_EQ(Field(d, IDC_DEBUG_FILE), CString("Enter nCols below"));
        uitest::ClickButton(d, IDC_DEBUG_BROWSE_AUX);
        EXPECT_EQ(Field(d, IDC_DEBUG_AUX), CString("/data/chosen.xml"));
        uitest::ClickButton(d, IDCANCEL);
    });
    ASSERT_EQ(files.proposed.size(), 2u);
    // Each browse starts from the text its own field held at that moment, here the File and Aux
    // texts that row 30 put in.
    EXPECT_EQ(files.proposed[0], CString("Enter nCols below"));
    EXPECT_EQ(files.proposed[1], CString("3"));
}

TEST_F(DebugDlgTest, ResizingStretchesTheFieldsAndMovesTheButtons)
{
    RunWith([&](wxDialog& d) {
        // Asks for less than the dialog allows, and the size stops at the minimum of 250 by 225.
        d.SetSize(100, 100);
        EXPECT_EQ(d.GetSize(), wxSize(250, 225));
        // Starts the measurement from a size above the minimum, and the pump lets the layout
        // settle before positions are read.
        d.SetSize(400, 300);
        uitest::Pump();
        struct Anchor {
            int id;
            int dx, dy, dw, dh; // multiples of the growth
        };
        // Each factor is multiplied by the growth. With 120 by 90 more, IDOK {1, 1, 0, 0} moves
        // 120 right and 90 down at the same size, while the output box {0, 0, 1, 1} stays put and
        // becomes 120 wider and 90 taller.
        const Anchor anchors[] = {
            {IDC_DEBUG_ACTION, 0, 0, 1, 0},      {IDC_DEBUG_FILE, 0, 0, 1, 0},
            {IDC_DEBUG_AUX, 0, 0, 1, 0},         {IDC_DEBUG_BROWSE_FILE, 1, 0, 0, 0},
            {IDC_DEBUG_BROWSE_AUX, 1, 0, 0, 0},  {IDC_DEBUG_OUTPUT, 0, 0, 1, 1},
            {IDOK, 1, 1, 0, 0},                  {IDCANCEL, 1, 1, 0, 0},
        };
        std::vector<wxRect> before;
        for (const Anchor& a : anchors)
            before.push_back(d.FindWindow(a.id)->GetRect());
        const wxSize client = d.GetClientSize();
        d.SetClientSize(client + wxSize(120, 90));
        // The new size may arrive only with later events. If it never does, the wait ends and the
        // ASSERT below reports the growth as wrong.
        uitest::PumpUntil([&] { return d.GetClientSize() != client; });
        const wxSize grown = d.GetClientSize() - client;
        ASSERT_EQ(grown, wxSize(120, 90));
        // Entry i of before was taken from anchors[i], so the two must be walked by the same
        // index.
        for (size_t i = 0; i < std::size(anchors); ++i) {
            const Anchor& a = anchors[i];
            const wxRect now = d.FindWindow(a.id)->GetRect();
            EXPECT_EQ(now.x - before[i].x, a.dx * grown.x) << a.id;
            EXPECT_EQ(now.y - before[i].y, a.dy * grown.y) << a.id;
            EXPECT_EQ(now.width - before[i].width, a.dw * grown.x) << a.id;
            EXPECT_EQ(now.height - before[i].height, a.dh * grown.y) << a.id;
        }
        uitest::ClickButton(d, IDCANCEL);
    });
}

} // namespace debugdlgtest
} // namespace doctest
