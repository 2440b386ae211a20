// The shipped sample as a user runs it, started as run.sh starts it: Start
// All after Rewind All, the Script Tools bar opened from its button, a train
// chosen in the Trains pane, and the layout clock while the freight runs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include <wx/display.h>
#include <wx/uiaction.h>

#include "MessageBox.h"
#include "app/AppPaneServices.h"
#include "app/KZMApp.h"
#include "app/MainFrame.h"
#include "app/VLToolBar.h"
#include "doc/KZMDoc.h"
#include "kit/CommandIds.h"
#include "panels/ClockBar.h"
#include "panels/CtlPanelMgr.h"
#include "panels/SchedCtrlBar.h"
#include "panels/TrainTreeBar.h"
#include "script/ScriptDlg.h"
#include "script/ScriptTextEdit.h"
#include "scriptui/SimulatedTyping.h"
#include "script/TScript.h"
#include "script/TScriptMgr.h"
#include "track/Layout.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "ui/ReadableCheck.h"
#include "ui/SampleRunFixture.h"
#include "ui/ScreenGrab.h"
#include "ui/UiTestSupport.h"

namespace sample_run_faults_test {

constexpr int kScriptToolsButton = UiIdForCommand(117);
constexpr int kStartAllButton = UiIdForCommand(ID_START_ALL);
constexpr int kRewindAllButton = UiIdForCommand(ID_REWIND_ALL);
constexpr int kEditScriptButton = UiIdForCommand(32997);

std::string Joined(const std::vector<std::string>& faults)
{
    std::string out;
    for (const std::string& f : faults)
        out += f + "\n";
    return out;
}

class SampleRunFaults : public SampleScriptRun {
protected:
    // The sample opened and started, the main window in front.
    void Open()
    {
        StartLikeRunScript(false);
        CKZMApp& app = *GetKZMApp();
        ASSERT_TRUE(uitest::SettleUntil([&] { return app.GetActiveDoc() != nullptr; }));
        doc = app.GetActiveDoc();
        ASSERT_TRUE(uitest::SettleUntil([&] { return doc->IsStarted(); }));
        frame = app.MainFrame();
        frame->Raise();
        uitest::Settle(300);
    }
    CVLToolBar& ScriptTools()
    {
        CVLToolBar& tools = *frame->GetToolBarById(ID_TB_SCRIPT);
        if (!tools.IsShownOnScreen()) {
            EXPECT_TRUE(ClickTool(*frame->GetToolBarById(ID_TB_MAIN), kScriptToolsButton));
            EXPECT_TRUE(uitest::SettleUntil([&] { return tools.IsShownOnScreen(); }));
        }
        return tools;
    }
    void ShowPane(int command, wxWindow& pane)
    {
        if (!frame->IsPaneShown(&pane)) {
            wxCommandEvent shown(wxEVT_MENU, UiIdForCommand(command));
            frame->GetEventHandler()->ProcessEvent(shown);
        }
        ASSERT_TRUE(uitest::SettleUntil([&] { return pane.IsShownOnScreen(); }));
        ASSERT_TRUE(uitest::WaitUntilPlaced(pane));
    }
    static void ClickAt(const wxPoint& screen)
    {
        wxUIActionSimulator sim;
        sim.MouseMove(screen);
        uitest::Settle(150);
        sim.MouseClick();
        uitest::Settle(150);
    }

    CKZMDoc* doc = nullptr;
    CMainFrame* frame = nullptr;
};

// Rewound while its script waits, the freight goes back to where it stood;
// Start All then runs the script from its first line again, and the freight
// sets out, instead of the script standing on the wait it had before.
TEST_F(SampleRunFaults, StartAllAfterRewindAllRunsTheScriptFromItsStart)
{
    ScriptedMessageBoxes boxes;
    Open();
    Layout& layout = doc->GetLayout();
    const TScript& script = *layout.GetScripts().GetAt(0);
    // The rewind puts trains back as new objects: the freight is looked up
    // each time.
    const auto freightSpeed = [&] {
        const Train* freight = layout.GetTrains().FindTrain("VM 101");
        return freight ? freight->GetSpeed() : -1.0;
    };

    ASSERT_TRUE(ClickTool(ScriptTools(), kStartAllButton));
    ASSERT_TRUE(uitest::SettleUntil(
        [&] { return freightSpeed() > 0 && script.IsWaiting() && script.current > 3; }))
        << "script at " << script.current;

    // The sample holds operations: the rewind asks first.
    boxes.Answer(IDYES);
    ASSERT_TRUE(ClickTool(ScriptTools(), kRewindAllButton));
    ASSERT_TRUE(uitest::SettleUntil([&] { return script.current == 0 && freightSpeed() == 0; }))
        << "script at " << script.current << ", freight at speed " << freightSpeed();

    ASSERT_TRUE(ClickTool(ScriptTools(), kStartAllButton));
    EXPECT_TRUE(uitest::SettleUntil([&] { return script.current > 3 && freightSpeed() > 0; }))
        << "script at " << script.current << (script.IsWaiting() ? " waiting" : "") << ", freight at speed "
        << freightSpeed();
    EXPECT_TRUE(script.IsRunning());
}

// The Script Tools bar opens beside the control bar, not over it, nor over
// the main tool bar: the control bar looks the same with it open.
TEST_F(SampleRunFaults, ScriptToolsOpenWhereTheyCoverNoOtherBar)
{
    Open();
    wxWindow& controlBar = *frame->GetControlBar();
    wxWindow& mainTools = *frame->GetToolBarById(ID_TB_MAIN);
    ASSERT_TRUE(uitest::WaitUntilPlaced(controlBar));
    const wxImage before = uitest::Shot(controlBar);

    CVLToolBar& tools = ScriptTools();
    wxWindow& floating = *tools.GetParent();
    ASSERT_NE(&floating, frame);
    ASSERT_TRUE(uitest::WaitUntilSteady([&] { return floating.GetScreenRect(); }));
    const wxRect at = floating.GetScreenRect();
    EXPECT_FALSE(at.Intersects(controlBar.GetScreenRect()))
        << at.x << "," << at.y << " " << at.width << "x" << at.height;
    EXPECT_FALSE(at.Intersects(mainTools.GetScreenRect()));
    EXPECT_LT(uitest::DifferentPixelShare(before, uitest::Shot(controlBar)), 0.02);
    EXPECT_THAT(uitest::ReadabilityFaults(floating), ::testing::IsEmpty())
        << Joined(uitest::ReadabilityFaults(floating));
    uitest::SaveScreenshot(uitest::Shot(*frame), "sample_script_tools_open");
}

// While the freight's script plays, the Record button says so in a longer
// text: the floating Script Tools bar grows with it, every tool, the last
// one too, keeps its whole label, and the bar takes its width back when the
// script stops.
TEST_F(SampleRunFaults, ScriptToolsKeepEveryToolWholeWhileAScriptPlays)
{
    Open();
    CVLToolBar& tools = ScriptTools();
    wxWindow& floating = *tools.GetParent();
    ASSERT_NE(&floating, frame);
    ASSERT_TRUE(uitest::WaitUntilSteady([&] { return floating.GetScreenRect(); }));
    const int widthBefore = floating.GetSize().x;
    const wxAuiToolBarItem* record = tools.FindTool(UiIdForCommand(33022));
    ASSERT_NE(record, nullptr);
    const auto recordSays = [&](const char* text) {
        return uitest::SettleUntil([&] { return record->GetLabel() == text; }) &&
               uitest::WaitUntilSteady([&] { return floating.GetScreenRect(); });
    };
    // Each tool lies inside the bar and its window, wide enough for its label.
    const auto cutTools = [&] {
        std::vector<std::string> cut;
        for (int i = 0; i < tools.GetToolCount(); ++i) {
            const wxAuiToolBarItem* tool = tools.FindToolByIndex(i);
            if (!tool || tool->GetKind() == wxITEM_SEPARATOR || tool->GetLabel().empty())
                continue;
            const wxRect r = tools.GetToolRect(tool->GetId());
            const int shownWidth = std::min(tools.GetClientSize().x, floating.GetClientSize().x - tools.GetPosition().x);
            if (!tools.GetToolFitsByIndex(i) || r.GetRight() >= shownWidth ||
                r.width < tools.GetTextExtent(tool->GetLabel()).x)
                cut.push_back(tool->GetLabel().utf8_string() + " at " + std::to_string(r.x) + " width " +
                              std::to_string(r.width) + " of " + std::to_string(shownWidth));
        }
        return cut;
    };
    EXPECT_THAT(cutTools(), ::testing::IsEmpty()) << Joined(cutTools());

    ASSERT_TRUE(ClickTool(tools, kStartAllButton));
    ASSERT_TRUE(recordSays("Playing .. Click to stop")) << record->GetLabel();
    EXPECT_THAT(cutTools(), ::testing::IsEmpty()) << Joined(cutTools());
    EXPECT_THAT(uitest::ReadabilityFaults(floating), ::testing::IsEmpty())
        << Joined(uitest::ReadabilityFaults(floating));
    uitest::SaveScreenshot(uitest::Shot(floating), "sample_script_tools_playing");

    ASSERT_TRUE(ClickTool(tools, UiIdForCommand(ID_STOP_ALL)));
    ASSERT_TRUE(recordSays("Record")) << record->GetLabel();
    EXPECT_EQ(floating.GetSize().x, widthBefore);
    EXPECT_THAT(cutTools(), ::testing::IsEmpty()) << Joined(cutTools());
}

// Choosing a train in the Trains pane brings it up to date when the run has
// changed the trains, and leaves the rows the user unfolded as they were:
// the row clicked and the rows above it stay where they are.
TEST_F(SampleRunFaults, ChoosingATrainKeepsTheTrainsPaneRowsInPlace)
{
    Open();
    auto& pane = *dynamic_cast<TrainTreeBar*>(frame->GetPaneWindow(ID_PANE_TRAINS));
    ShowPane(ID_TRAIN_TREE, pane);
    TrainTreeCtrl& tree = *pane.GetTree();
    Trains& trains = doc->GetLayout().GetTrains();
    Train& freight = *trains.FindTrain("VM 101");
    Train* last = trains.GetTrainAt(trains.GetCount() - 1);
    ASSERT_NE(last, &freight);
    ASSERT_TRUE(uitest::SettleUntil([&] { return tree.FindItemFor(last, nullptr).IsOk(); }));
    const auto rowOf = [&](const Train* train) {
        wxRect r;
        const wxTreeItemId item = tree.FindItemFor(train, nullptr);
        return item.IsOk() && tree.GetBoundingRect(item, r, true) ? r : wxRect();
    };
    const auto click = [&](const Train* train) {
        ASSERT_TRUE(uitest::WaitUntilSteady([&] { return rowOf(train); }));
        const wxRect r = rowOf(train);
        ClickAt(tree.ClientToScreen(wxPoint(r.x + r.width / 2, r.y + r.height / 2)));
        ASSERT_TRUE(uitest::SettleUntil([&] { return trains.GetSelectedTrain() == train; }));
        uitest::Settle(300);
    };

    click(&freight);
    const wxTreeItemId freightItem = tree.FindItemFor(&freight, nullptr);
    ASSERT_TRUE(uitest::SettleUntil([&] { return tree.IsExpanded(freightItem); }));
    const wxRect lastRow = rowOf(last);
    const wxRect freightRow = rowOf(&freight);
    // The rows of the freight's cars, between its row and the last train's.
    const wxRect carRows(0, freightRow.GetBottom() + 1, tree.GetClientSize().x,
                         lastRow.GetTop() - freightRow.GetBottom() - 1);
    ASSERT_GT(carRows.height, 0);
    const wxImage before = uitest::Shot(tree).GetSubImage(carRows);

    // As a coupling in the run leaves it: the pane is to be brought up to
    // date at the next choice of a train.
    GetCtlPanelMgr().InvalidateTrainTree();
    click(last);
    EXPECT_TRUE(tree.IsExpanded(tree.FindItemFor(&freight, nullptr)));
    EXPECT_EQ(rowOf(last).GetTop(), lastRow.GetTop());
    const wxImage after = uitest::Shot(tree);
    ASSERT_TRUE(wxRect(after.GetSize()).Contains(carRows));
    EXPECT_LT(uitest::DifferentPixelShare(before, after.GetSubImage(carRows)), 0.01);
    uitest::SaveScreenshot(after, "sample_trains_pane_after_choosing");
}

// The clock tells the user it starts on the first train move: once the
// freight runs, the clock runs at the layout's rate and its face shows it.
TEST_F(SampleRunFaults, TheClockRunsOnceATrainMoves)
{
    Open();
    RRClock& clock = doc->GetLayout().GetClock();
    auto& bar = *dynamic_cast<ClockBar*>(frame->GetPaneWindow(ID_PANE_CLOCK));
    ShowPane(ID_CLOCK_WINDOW, bar);
    uitest::Settle(300);
    const CString startText = clock.GetTimeText();
    const wxImage before = uitest::Shot(bar);

    ASSERT_TRUE(ClickTool(ScriptTools(), kStartAllButton));
    Train& freight = *doc->GetLayout().GetTrains().FindTrain("VM 101");
    ASSERT_TRUE(uitest::SettleUntil([&] { return freight.GetSpeed() > 0; }));
    EXPECT_TRUE(uitest::SettleUntil([&] { return clock.IsRunning(); }));
    // A clock minute is ten seconds at the sample's rate of 6.
    EXPECT_TRUE(uitest::SettleUntil([&] { return clock.GetTimeText() != startText; }))
        << "the clock stays at " << startText.c_str();
    EXPECT_TRUE(uitest::SettleUntil([&] { return uitest::DifferingPixels(before, uitest::Shot(bar)) > 0; }));
    uitest::SaveScreenshot(uitest::Shot(bar), "sample_clock_running");
}

// The Script Editor first opens large enough for a screenful of script:
// the sample's lines show whole, sixty columns and twenty lines at least,
// all on the screen. Left at a size of the user's, it opens at that size.
TEST_F(SampleRunFaults, ScriptEditorOpensAtAReadableSizeAndKeepsTheUsersSize)
{
    CScriptDlg::LastEditorRect() = CRect();
    Open();
    TScript& script = *doc->GetLayout().GetScripts().GetAt(0);
    ASSERT_TRUE(ClickTool(ScriptTools(), kEditScriptButton));
    ASSERT_TRUE(uitest::SettleUntil([&] { return script.editor && script.editor->IsShownOnScreen(); }));
    auto& editor = *dynamic_cast<CScriptDlg*>(script.editor);
    ASSERT_TRUE(uitest::WaitUntilPlaced(editor));
    CScriptTextEdit& edit = *editor.GetEdit();
    ASSERT_TRUE(uitest::SettleUntil([&] { return !edit.GetValue().empty(); }));
    uitest::SaveScreenshot(uitest::Shot(editor), "sample_script_editor_first");
    EXPECT_THAT(uitest::ReadabilityFaults(editor), ::testing::IsEmpty())
        << Joined(uitest::ReadabilityFaults(editor));

    const wxSize room = edit.GetClientSize();
    const wxArrayString lines = wxSplit(edit.GetValue(), '\n', '\0');
    for (const wxString& line : lines)
        EXPECT_LT(edit.GetTextExtent(line).x, room.x) << "cut: " << line;
    EXPECT_LE(static_cast<int>(lines.size()) * edit.GetCharHeight(), room.y) << lines.size() << " lines";
    EXPECT_GE(room.x, edit.GetTextExtent(wxString('M', 60)).x);
    EXPECT_GE(room.y, 20 * edit.GetCharHeight());
    EXPECT_TRUE(wxDisplay(frame).GetClientArea().Contains(editor.GetScreenRect()))
        << editor.GetScreenRect().x << "," << editor.GetScreenRect().y << " "
        << editor.GetSize().x << "x" << editor.GetSize().y;

    // The user's own size, then Cancel and Edit Script again.
    const wxSize chosen = editor.GetSize() - wxSize(40, 30);
    editor.SetSize(chosen);
    ASSERT_TRUE(uitest::SettleUntil([&] { return editor.GetSize() == chosen; }));
    ASSERT_TRUE(uitest::ClickButton(editor, IDCANCEL));
    ASSERT_TRUE(uitest::SettleUntil([&] { return !editor.IsShown(); }));
    ASSERT_TRUE(ClickTool(ScriptTools(), kEditScriptButton));
    ASSERT_TRUE(uitest::SettleUntil([&] { return script.editor && script.editor->IsShownOnScreen(); }));
    EXPECT_EQ(script.editor->GetSize(), chosen);
}

// A script typed in the editor and played: its second AFTER, after an ON
// STOP and a REVERSE, stops the train again once its rear has passed the
// junction going back, and the script runs to its end.
TEST_F(SampleRunFaults, ASecondAfterJunctionStopEndsTheReversedRun)
{
    Open();
    Layout& layout = doc->GetLayout();
    TScript& script = *layout.GetScripts().GetAt(0);
    ASSERT_TRUE(ClickTool(ScriptTools(), kEditScriptButton));
    ASSERT_TRUE(uitest::SettleUntil([&] { return script.editor && script.editor->IsShownOnScreen(); }));
    auto& editor = *dynamic_cast<CScriptDlg*>(script.editor);
    ASSERT_TRUE(uitest::WaitUntilPlaced(editor));
    uitest::ClickAndType(editor, *editor.GetEdit(), "FORWARD", true);
    for (const char* line : {"SPEED 20", "AFTER 8 STOP", "ON STOP", "REVERSE", "SPEED 10", "AFTER 8 STOP",
                             "ON STOP", "ECHO done"}) {
        wxUIActionSimulator sim;
        sim.Char(WXK_RETURN);
        sim.Text(line);
        uitest::Settle(100);
    }
    wxWindow& play = *editor.FindWindow(IDC_SCRIPT_PLAY);
    ClickAt(play.GetScreenRect().GetPosition() + wxPoint(play.GetSize().x / 2, play.GetSize().y / 2));
    ASSERT_TRUE(uitest::SettleUntil([&] { return script.IsRunning(); }));
    EXPECT_EQ(script.text, "FORWARD\r\nSPEED 20\r\nAFTER 8 STOP\r\nON STOP\r\nREVERSE\r\nSPEED 10\r\n"
                           "AFTER 8 STOP\r\nON STOP\r\nECHO done");
    const auto output = [] {
        SchedCtrlBar* schedule = GetFrameScheduleBar();
        return schedule ? schedule->GetOutput() : CString();
    };
    // Each wait is for the freight to get on: a move, a statement or a line.
    bool ended = false;
    for (bool gotOn = true; gotOn && !ended;) {
        const Train* freight = layout.GetTrains().FindTrain("VM 101");
        const auto where = [&] {
            return std::make_tuple(script.current, freight ? freight->GetCar(0)->GetPos().GetDistFromStart() : 0);
        };
        const auto before = where();
        gotOn = uitest::SettleUntil([&] {
            ended = output().Find("done") >= 0 && !script.IsRunning();
            return ended || where() != before;
        });
    }
    EXPECT_TRUE(ended) << "script at " << script.current << (script.IsWaiting() ? " waiting" : "")
                       << "\noutput:\n" << output().c_str();
    const Train* freight = layout.GetTrains().FindTrain("VM 101");
    ASSERT_NE(freight, nullptr);
    EXPECT_EQ(freight->GetSpeed(), 0);
}

} // namespace sample_run_faults_test
