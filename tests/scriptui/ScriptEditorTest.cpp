// The script editor window over the started program: its captions, the
// highlight of the running statement, "Set Next Command Here" with its
// Undo, Apply, the command-box Return, and closing, through the window's
// controls and simulated input.
#include "doc/DocTestFixture.h"

#include <gmock/gmock.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include "ui/ReadableCheck.h"
#include "ui/ScreenGrab.h"
#include "ui/UiTestSupport.h"
#include "scriptui/SimulatedTyping.h"

#include "app/AppLayoutCommandServices.h"
#include "app/AppTrainOpsServices.h"
#include "app/AppViewServices.h"
#include "doc/LayoutCommands.h"
#include "doc/TrainOpsServices.h"
#include "script/ScriptDlg.h"
#include "script/ScriptRecorder.h"
#include "script/ScriptTextEdit.h"
#include "script/TScript.h"
#include "script/TScriptMgr.h"
#include "track/TrackFixtures.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace doctest {

namespace script_editor_test {

// A long script whose lines differ in length, with a line longer than the
// highlight and a line of non-ASCII text early on, so that an offset taken
// as it is, without the table, lands lines or characters away.
CString LongScript(int lines)
{
    CString text;
    for (int i = 0; i < lines; ++i) {
        CString line;
        if (i == 3)
            line = "NOTE caf\xC3\xA9 na\xC3\xAFve \xE2\x80\x94 dash";
        else if (i == 5)
            line = "NOTE a line that runs on well past the forty-eight characters shown";
        else
            line.Format("NOTE line %d%s", i, CString('x', i % 7).c_str());
        if (i)
            text += "\r\n";
        text += line;
    }
    return text;
}

class ScriptEditorTest : public DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        doc = OpenActive("edited");
        ASSERT_NE(doc, nullptr);
        CScriptDlg::LastEditorRect() = CRect();
    }
    void TearDown() override
    {
        for (CScriptDlg* dialog : dialogs)
            dialog->DestroyEditor();
        Pump();
        DocTest::TearDown();
    }
    TScriptMgr& Scripts() { return doc->GetLayout().GetScripts(); }
    TScript& AddScript(const CString& text)
    {
        TScript script(&Scripts(), text);
        TScript* added = Scripts().FindById(Scripts().AddScript(script));
        added->CompileText(false);
        return *added;
    }
    CScriptDlg& OpenEditor(int number)
    {
        auto* dialog = new CScriptDlg(number, &Frame());
        EXPECT_TRUE(dialog->Create(&Frame()));
        dialogs.push_back(dialog);
        dialog->Show();
        Pump();
        return *dialog;
    }
    static wxString Selected(CScriptDlg& dialog) { return dialog.GetEdit()->GetStringSelection(); }
    // The control's position of a column on a line.
    static long PositionAt(CScriptDlg& dialog, int line, int column)
    {
        return dialog.GetEdit()->XYToPosition(column, line);
    }
    static void Menu(CScriptTextEdit& edit, int id)
    {
        wxCommandEvent command(wxEVT_MENU, id);
        command.SetEventObject(&edit);
        edit.GetEventHandler()->ProcessEvent(command);
    }
    static int StatementOfLine(const TScript& script, int line)
    {
        for (size_t i = 0; i < script.statements.size(); ++i)
            if (script.statements[i].lineIndex == line)
                return static_cast<int>(i);
        return -1;
    }

    CKZMDoc* doc = nullptr;
    std::vector<CScriptDlg*> dialogs;
};

TEST_F(ScriptEditorTest, CaptionsStarAndTheNoteShowsWithTwoOrMoreScripts)
{
    const struct {
        int scripts;
        const char* play;
        const char* record;
        bool note;
    } cases[] = {{1, "Play", "Record", false}, {2, "Play*", "Record*", true}};
    for (const auto& c : cases) {
        while (Scripts().GetCount() < c.scripts)
            AddScript("NOTE one");
        CScriptDlg& dialog = OpenEditor(Scripts().GetAt(0)->number);
        auto label = [&](int id) { return dialog.FindWindow(id)->GetLabel(); };
        EXPECT_EQ(dialog.GetTitle(), "Script Editor");
        EXPECT_EQ(label(IDC_SCRIPT_PLAY_CAPTION), c.play);
        EXPECT_EQ(label(IDC_SCRIPT_STOP_CAPTION), c.note ? "Stop*" : "Stop");
        EXPECT_EQ(label(IDC_SCRIPT_RECORD_CAPTION), c.record);
        EXPECT_EQ(label(IDC_SCRIPT_REWIND_CAPTION), "Rewind");
        EXPECT_EQ(label(IDC_SCRIPT_NOTE).StartsWith("* This script only."), c.note) << c.scripts;
    }
}

TEST_F(ScriptEditorTest, TheRunningStatementIsHighlightedOnItsOwnLineAnywhereInALongScript)
{
    TScript& script = AddScript(LongScript(400));
    CScriptDlg& dialog = OpenEditor(script.number);
    for (const int line : {0, 3, 5, 6, 250, 399}) {
        const int index = StatementOfLine(script, line);
        ASSERT_GE(index, 0) << line;
        // As the engine reaches it while the script runs.
        script.current = index;
        script.NotifyEditor(&script.statements[static_cast<size_t>(index)]);
        const wxString shown = dialog.GetEdit()->GetLineText(line);
        EXPECT_EQ(Selected(dialog), shown.Left(kScriptHighlightChars)) << line;
        long from = 0;
        long to = 0;
        dialog.GetEdit()->GetSelection(&from, &to);
        EXPECT_EQ(from, PositionAt(dialog, line, 0)) << line;
    }
    // Past the end the caret stands at the end; before the start nothing is marked.
    script.NotifyEditor(&ScrEndStatement);
    EXPECT_EQ(dialog.GetEdit()->GetInsertionPoint(), dialog.GetEdit()->GetLastPosition());
    script.NotifyEditor(&ScrNoStatement);
    EXPECT_TRUE(Selected(dialog).empty());
}

TEST_F(ScriptEditorTest, SetNextCommandHereThenUndoFlipsBetweenTheTwoStatements)
{
    TScript& script = AddScript(LongScript(300));
    CScriptDlg& dialog = OpenEditor(script.number);
    CScriptTextEdit& edit = *dialog.GetEdit();
    const int before = StatementOfLine(script, 7);
    script.current = before;
    const int chosen = StatementOfLine(script, 260);
    edit.SetClickPosition(PositionAt(dialog, 260, 4));
    // The menu offers the command once a click position is known.
    std::unique_ptr<wxMenu> menu = edit.BuildContextMenu();
    const int item = UiIdForCommand(ID_SCRIPT_SET_NEXT);
    ASSERT_NE(menu->FindItem(item), nullptr);
    EXPECT_TRUE(menu->IsEnabled(item));
    Menu(edit, ID_SCRIPT_SET_NEXT);
    EXPECT_EQ(script.current, chosen);
    EXPECT_EQ(Selected(dialog), edit.GetLineText(260));
    for (const int expected : {before, chosen, before}) {
        Menu(edit, ID_SCRIPT_EDIT_UNDO);
        EXPECT_EQ(script.current, expected);
    }
    EXPECT_EQ(Selected(dialog), edit.GetLineText(7));
}

TEST_F(ScriptEditorTest, ApplyLeavesAnUnchangedTextAloneCompilesAChangedOneAndAnEmptyOneRemovesTheScript)
{
    // Stored with CR LF, or with the bare line feeds of a file that has them.
    for (const char* stored : {"NOTE a\nNOTE b", "NOTE a\r\nNOTE b"}) {
        TScript& unchanged = AddScript(stored);
        CScriptDlg& shown = OpenEditor(unchanged.number);
        doc->Modify(false);
        // A mark that a compile would wipe out.
        unchanged.statements[0].lineIndex = 77;
        uitest::ClickButton(shown, IDC_SCRIPT_APPLY);
        EXPECT_FALSE(doc->IsModified()) << stored;
        EXPECT_EQ(unchanged.statements[0].lineIndex, 77) << stored;
        EXPECT_EQ(unchanged.text, stored);
    }
    TScript& script = *Scripts().GetAt(Scripts().GetCount() - 1);
    const int number = script.number;
    CScriptDlg& dialog = *dialogs.back();

    dialog.GetEdit()->SetValue("NOTE a\nNOTE b\nNOTE c");
    uitest::ClickButton(dialog, IDC_SCRIPT_APPLY);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(script.text, "NOTE a\r\nNOTE b\r\nNOTE c");
    EXPECT_EQ(script.statements.size(), 3u);
    EXPECT_EQ(script.editor, &dialog);

    dialog.GetEdit()->SetValue("");
    uitest::ClickButton(dialog, IDC_SCRIPT_APPLY);
    EXPECT_EQ(Scripts().FindById(number), nullptr);
}

// Lines that do not compile, and lines that ask for what cannot be, are
// shown where the user works: every one in a box with its line number, the
// first chosen in the text; the script does not start on Play and the
// window stays open on OK, so the user can put the lines right.
TEST_F(ScriptEditorTest, LinesThatDoNotCompileAreListedWithTheirNumbersAndTheFirstIsChosen)
{
    TScript& script = AddScript("FORWARD\r\nSTOP");
    CScriptDlg& dialog = OpenEditor(script.number);
    CScriptTextEdit& edit = *dialog.GetEdit();
    boxes.Clear();
    // Line by line, with Return between, as the user types them.
    uitest::ClickAndType(dialog, edit, "FORWARD", true);
    for (const char* line : {"SPEED abc", "BOGUS 3", "THROW 999 1", "FORWRD"}) {
        wxUIActionSimulator sim;
        sim.Char(WXK_RETURN);
        sim.Text(line);
        uitest::Settle(100);
    }
    uitest::Settle(200);
    ASSERT_EQ(edit.GetValue(), "FORWARD\nSPEED abc\nBOGUS 3\nTHROW 999 1\nFORWRD");
    const auto click = [&](int id) {
        wxWindow& button = *dialog.FindWindow(id);
        ASSERT_TRUE(uitest::WaitUntilPlaced(button));
        wxUIActionSimulator sim;
        const wxRect r = button.GetScreenRect();
        sim.MouseMove(r.GetPosition() + wxPoint(r.width / 2, r.height / 2));
        uitest::Settle(100);
        sim.MouseClick();
        ASSERT_TRUE(uitest::SettleUntil([&] { return !boxes.Shown().empty(); }));
    };

    click(IDC_SCRIPT_APPLY);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    const CString listed = boxes.LastText();
    const char* const expected[] = {"Line 2: SPEED needs a number: abc",
                                    "Line 3: Unrecognized command: BOGUS 3",
                                    "Line 4: No switch 999 on this layout",
                                    "Line 5: Unrecognized command: FORWRD"};
    int at = -1;
    for (const char* line : expected) {
        EXPECT_GT(listed.Find(line), at) << line << "\n" << listed.c_str();
        at = listed.Find(line);
    }
    EXPECT_EQ(Selected(dialog), "SPEED abc");
    uitest::SaveScreenshot(uitest::Shot(dialog), "script_editor_bad_line_chosen");
    EXPECT_THAT(uitest::ReadabilityFaults(dialog), ::testing::IsEmpty());

    boxes.Clear();
    click(IDC_SCRIPT_PLAY);
    EXPECT_FALSE(script.IsRunning());
    EXPECT_GE(boxes.LastText().Find("Line 3: Unrecognized command: BOGUS 3"), 0);

    boxes.Clear();
    click(IDOK);
    Pump();
    EXPECT_TRUE(dialog.IsShown());
    EXPECT_EQ(Selected(dialog), "SPEED abc");
}

TEST_F(ScriptEditorTest, CancelDropsTheEditsAndClosingHidesTheWindow)
{
    TScript& script = AddScript("NOTE kept");
    CScriptDlg& dialog = OpenEditor(script.number);
    dialog.GetEdit()->SetValue("NOTE dropped");
    uitest::ClickButton(dialog, IDCANCEL);
    Pump();
    EXPECT_FALSE(dialog.IsShown());
    EXPECT_EQ(dialog.GetEdit()->GetValue(), "NOTE kept");
    EXPECT_EQ(script.text, "NOTE kept");
    dialog.Show();
    Pump();
    dialog.Close(true);
    Pump();
    EXPECT_FALSE(dialog.IsShown());
    EXPECT_FALSE(CScriptDlg::LastEditorRect().IsRectEmpty());
    // Still the script's editor, shown again by the next opening.
    EXPECT_EQ(script.editor, &dialog);
    dialog.Show();
    Pump();
    EXPECT_TRUE(dialog.IsShown());
}

TEST_F(ScriptEditorTest, TheEditorGoesWithItsDocument)
{
    TScript& script = AddScript("NOTE a");
    CScriptDlg& dialog = OpenEditor(script.number);
    dialogs.clear();
    wxWeakRef<CScriptDlg> editor(&dialog);
    doc->Modify(false);
    Manager().CloseDocuments(true);
    doc = nullptr;
    ASSERT_TRUE(uitest::PumpUntil([&] { return !editor; }));
}

TEST_F(ScriptEditorTest, PlayAndStopRunTheScript)
{
    ScopedHandTick still;
    TScript& script = AddScript("NOTE a\r\nNOTE end");
    CScriptDlg& dialog = OpenEditor(script.number);
    uitest::ClickButton(dialog, IDC_SCRIPT_PLAY);
    EXPECT_TRUE(script.IsRunning());
    uitest::ClickButton(dialog, IDC_SCRIPT_STOP);
    EXPECT_FALSE(script.IsRunning());
}

TEST_F(ScriptEditorTest, ReturnInCommandBoxModeRunsTheLineBeforeTheCaretAndStepsOn)
{
    TScript& script = AddScript("ECHO one\r\nECHO two");
    CScriptDlg& dialog = OpenEditor(script.number);
    CScriptTextEdit& edit = *dialog.GetEdit();
    edit.commandBoxMode = 1;
    std::vector<wxString> ran;
    dialog.Bind(EVT_SCRIPT_COMMAND_LINE, [&](wxCommandEvent& e) { ran.push_back(e.GetString()); });
    wxUIActionSimulator sim;
    // A click gives the window the keyboard; the caret is placed after it.
    dialog.Raise();
    uitest::Settle(200);
    ASSERT_TRUE(uitest::WaitUntilPlaced(edit));
    sim.MouseMove(edit.GetScreenRect().GetPosition() + wxPoint(5, 5));
    uitest::Settle(60);
    sim.MouseClick();
    uitest::Settle(120);
    edit.SetSelection(6, 6); // "ECHO o|ne"
    sim.Char(WXK_RETURN);
    uitest::Settle(120);
    ASSERT_TRUE(uitest::PumpUntil([&] { return !ran.empty(); }));
    EXPECT_EQ(ran[0], "ECHO o");
    EXPECT_EQ(edit.GetValue(), "ECHO one\nECHO two");
    EXPECT_EQ(edit.GetInsertionPoint(), 8);
    // At the end of the text Return breaks the line as usual.
    edit.SetInsertionPointEnd();
    sim.Char(WXK_RETURN);
    uitest::Settle(120);
    ASSERT_TRUE(uitest::PumpUntil([&] { return ran.size() == 2 && edit.GetValue().EndsWith("\n"); }));
    EXPECT_EQ(ran[1], "ECHO two");
}

TEST_F(ScriptEditorTest, EditScriptOpensTheEditorAndTakesInsertedAndRecordedText)
{
    LayoutCommandServices* previous = SetLayoutCommandServices(&AppLayoutCommandServices());
    Layout& layout = doc->GetLayout();
    const int track = layout.GetTracks().GetTrackList().GetAt(0)->id;
    Train* train = AddTrainOfCars(layout, 1, {41}, track, 400);
    TScript& script = AddScript("NOTE first");
    Scripts().GetLinks().AppendLink(train, script.number);
    layout.GetTrains().SelectTrain(train, true);
    RunCommand(*doc->GetFirstView(), 32997);
    Pump();
    auto* dialog = dynamic_cast<CScriptDlg*>(script.editor);
    ASSERT_NE(dialog, nullptr);
    dialogs.push_back(dialog);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(dialog->GetEdit()->GetValue(), "NOTE first");

    CAppViewServices views;
    EXPECT_EQ(views.FindScriptWindow(), ScriptWindowKind::ScriptEditor);
    dialog->GetEdit()->SetInsertionPointEnd();
    views.InsertScriptText(ScriptWindowKind::ScriptEditor, "\r\nthrow 3 1");
    EXPECT_EQ(dialog->GetEdit()->GetValue(), "NOTE first\nthrow 3 1");

    // The recorder writes at the caret and compiles what the window shows.
    CScriptRecorder& recorder = GetScriptRecorder();
    recorder.SetTarget(&script);
    recorder.Start();
    RecorderAction stop;
    stop.type = REC_STOP;
    recorder.WriteAction(stop);
    recorder.StopRecording();
    recorder.SetTarget(nullptr);
    EXPECT_TRUE(dialog->GetEdit()->GetValue().StartsWith("NOTE first\nthrow 3 1"));
    EXPECT_TRUE(script.text.Find("on stop") > 0) << script.text.c_str();
    EXPECT_TRUE(script.text.Find("throw 3 1") > 0);
    SetLayoutCommandServices(previous);
}

} // namespace script_editor_test

} // namespace doctest
