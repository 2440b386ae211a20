// Scripts' notes and the output capture in the running program: NOTE and
// NOTEBOX lines typed in the command box or run by a layout's script show,
// colour and hide the program-wide note window and note box, and a capture
// set around a batch run takes everything the run writes.
#include <gtest/gtest.h>

#include <algorithm>

#include <wx/combobox.h>
#include <wx/textctrl.h>

#include "ViewTestFixture.h"
#include "app/AppPaneServices.h"
#include "app/VLToolBar.h"
#include "kit/InputDlg.h"
#include "ops/AdvOpsMgr.h"
#include "panels/SchedCtrlBar.h"
#include "scenery/ScnObj.h"
#include "script/OutputCapture.h"
#include "script/ScriptExecutor.h"
#include "script/TScriptMgr.h"
#include "track/TrackFixtures.h"
#include "ui/ScreenGrab.h"
#include "view/KZMView.h"
#include "view/NoteBox.h"
#include "view/NoteWnd.h"

namespace script_notes_test {

using namespace doctest;

constexpr int kCommandBox = 33597;

// Pixels of the picture within 40 of the colour in every channel.
int PixelsNear(const wxImage& image, COLORREF color)
{
    int n = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            n += std::abs(image.GetRed(x, y) - GetRValue(color)) < 40 &&
                 std::abs(image.GetGreen(x, y) - GetGValue(color)) < 40 &&
                 std::abs(image.GetBlue(x, y) - GetBValue(color)) < 40;
    return n;
}

class ScriptNotes : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        CloseNoteWindows(); // the windows come with the first statement that shows one
        Settings& s = GetSettings();
        for (int entry : {SettingNo::NoteWndRect, SettingNo::NoteBoxRect, SettingNo::NoteBoxStyle})
            s[entry].value = "";
        s[SettingNo::NoteWndAutoFit].value = "0";
        s[SettingNo::NoteBoxParams].value = "0,0"; // the box stays until hidden
        m_doc = OpenActive("Notes");
    }
    void TearDown() override
    {
        ViewTest::TearDown();
        CloseNoteWindows();
        Pump();
    }
    // The line as a one-off script of the layout, as Script Central runs it.
    void Run(const char* line)
    {
        ASSERT_NE(m_doc, nullptr);
        ASSERT_TRUE(m_doc->GetLayout().GetScripts().RunImmediateNow(line, ExecuteStatement))
            << line;
    }
    // The line typed in the command box and run by the heartbeat.
    void TypeInCommandBox(const char* line)
    {
        ScriptedDialogs dialogs;
        dialogs.Answer([line](wxDialog& d) {
            auto* combo = dynamic_cast<wxComboBox*>(d.FindWindow(IDC_INPUT_COMBO));
            ASSERT_NE(combo, nullptr);
            combo->SetValue(line);
            ASSERT_TRUE(uitest::ClickButton(d, IDOK));
        });
        FrameCommand(kCommandBox);
        ASSERT_EQ(dialogs.Shown().size(), 1u);
    }

    CKZMDoc* m_doc = nullptr;

private:
    SettingGuard m_noteRect{SettingNo::NoteWndRect};
    SettingGuard m_boxRect{SettingNo::NoteBoxRect};
    SettingGuard m_boxStyle{SettingNo::NoteBoxStyle};
    SettingGuard m_autoFit{SettingNo::NoteWndAutoFit};
    SettingGuard m_boxParams{SettingNo::NoteBoxParams};
};

TEST_F(ScriptNotes, NoteShowsTheTextInTheNoteWindowAndColourAndEmptyNoteFollow)
{
    // A colour before any note has no window to go to, and makes none.
    Run("NOTE COLOR 255,0,0");
    EXPECT_EQ(GetNoteWindow(false), nullptr);

    TypeInCommandBox("NOTE Freight 12 waits at Yard 1");
    ASSERT_TRUE(uitest::SettleUntil(
        [] { return GetNoteWindow(false) && GetNoteWindow(false)->IsVisible(); }));
    NoteWndEx& note = *GetNoteWindow(false);
    EXPECT_EQ(note.GetNoteText(true), "Freight 12 waits at Yard 1");
    EXPECT_EQ(note.GetWindow()->GetParent(), GetKZMApp()->MainFrame());
    // The layout keeps the keyboard.
    EXPECT_NE(wxWindow::FindFocus() ? wxGetTopLevelParent(wxWindow::FindFocus()) : nullptr,
              note.GetWindow());

    Run("NOTE color 0,0,255");
    EXPECT_EQ(note.GetNoteStyle().fill.color, RGB(0, 0, 255));
    EXPECT_EQ(note.GetNoteText(true), "Freight 12 waits at Yard 1");
    const wxImage blue = uitest::Shot(*note.GetWindow());
    uitest::SaveScreenshot(blue, "script_note_blue");
    EXPECT_GT(PixelsNear(blue, RGB(0, 0, 255)), blue.GetWidth() * blue.GetHeight() / 2);

    // The message's escapes make lines; the window is the same one.
    Run("NOTE Line one\\nLine two");
    EXPECT_EQ(GetNoteWindow(false), &note);
    EXPECT_EQ(note.GetNoteText(true), "Line one\nLine two");

    Run("NOTE");
    EXPECT_FALSE(note.IsVisible());
    EXPECT_EQ(GetNoteWindow(false), &note); // hidden, not destroyed
    Run("NOTE Back again");
    EXPECT_TRUE(note.IsVisible());
}

TEST_F(ScriptNotes, ANoteWithoutAStoredPlaceOpensOverTheLayoutClearOfTheScriptTools)
{
    CMainFrame& frame = *GetKZMApp()->MainFrame();
    frame.Raise();
    // The script tools as the main tools' button opens them, floating.
    FrameCommand(117);
    CVLToolBar* tools = frame.GetToolBarById(ID_TB_SCRIPT);
    ASSERT_NE(tools, nullptr);
    ASSERT_TRUE(uitest::SettleUntil([&] { return tools->IsShownOnScreen(); }));
    const wxRect toolsRect = wxGetTopLevelParent(tools)->GetScreenRect();

    TypeInCommandBox("NOTE Freight 12 waits at Yard 1");
    ASSERT_TRUE(uitest::SettleUntil(
        [] { return GetNoteWindow(false) && GetNoteWindow(false)->IsVisible(); }));
    NoteWndEx& note = *GetNoteWindow(false);
    const wxRect shown = note.GetWindow()->GetScreenRect();
    uitest::SaveScreenshot(uitest::Shot(frame), "script_note_default_place");
    EXPECT_FALSE(shown.Intersects(toolsRect));
    wxWindow* canvas = m_doc->GetFirstView()->GetCanvas();
    const wxRect view(canvas->GetScreenPosition(), canvas->GetClientSize());
    EXPECT_TRUE(view.Contains(shown));
    // In the top-right corner, or just below the tools where they lie
    // over the view's top.
    EXPECT_LT(view.GetRight() - shown.GetRight(), 20);
    const bool toolsOverTop = toolsRect.GetRight() >= shown.GetLeft() && toolsRect.GetBottom() >= view.y;
    EXPECT_LT(shown.y - (toolsOverTop ? std::max(view.y, toolsRect.GetBottom() + 1) : view.y), 20);

    // A stored place is kept ("top,left,bottom,right").
    CloseNoteWindows();
    GetSettings()[SettingNo::NoteWndRect].value = "140,160,340,460";
    Run("NOTE Again");
    ASSERT_NE(GetNoteWindow(false), nullptr);
    EXPECT_EQ(GetNoteWindow(false)->GetWindowRect(), CRect(160, 140, 460, 340));
}

TEST_F(ScriptNotes, NoteBoxIsMadeByItsColourAndSizedToItsText)
{
    constexpr COLORREF kYellow = RGB(255, 255, 0);
    Run("NOTEBOX COLOR 255,255,0");
    NoteBoxWnd* box = GetNoteBoxWindow(false);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->GetWindow(), nullptr);
    EXPECT_FALSE(box->IsVisible());
    EXPECT_EQ(box->GetNoteStyle().fill.color, kYellow);
    EXPECT_EQ(box->GetNoteText(false), "");

    // Word-wrapped and fitted: every line of a long text fits in the box.
    box->SetAutoFit(true);
    box->Hide();
    const CString text = "The eastbound local sets out two boxcars at the feed mill, then "
                         "picks up the empty hoppers on the team track before it runs "
                         "on to the interchange";
    Run(("NOTEBOX " + text).c_str());
    ASSERT_TRUE(uitest::SettleUntil([box] { return box->IsVisible(); }));
    EXPECT_EQ(box->GetNoteText(true), text);
    EXPECT_EQ(box->GetNoteStyle().fill.color, kYellow);
    const CRect fitted = box->CalcAutoFitRect(false);
    const wxRect shown = box->GetWindow()->GetScreenRect();
    EXPECT_EQ(shown.height, fitted.Height());
    const wxImage picture = uitest::Shot(*box->GetWindow());
    uitest::SaveScreenshot(picture, "script_notebox");
    EXPECT_GT(PixelsNear(picture, kYellow), picture.GetWidth() * picture.GetHeight() / 2);

    // A short text makes the box shorter.
    Run("NOTEBOX Done");
    EXPECT_LT(box->GetWindow()->GetScreenRect().height, shown.height);

    Run("NOTEBOX");
    EXPECT_FALSE(box->IsVisible());
    EXPECT_EQ(GetNoteBoxWindow(false), box);
}

TEST_F(ScriptNotes, CaptureTakesEverythingABatchRunWritesWhateverTheSettings)
{
    SettingGuard scripts(SettingNo::SchWndShowScripts);
    GetSettings().SetBool(SettingNo::SchWndShowScripts, false);
    SchedCtrlBar* schedule = GetFrameScheduleBar();
    ASSERT_NE(schedule, nullptr);
    const CString before = schedule->GetOutput();

    auto* edit = new wxTextCtrl(GetKZMApp()->MainFrame(), wxID_ANY, "Report:\n", wxDefaultPosition,
                                wxDefaultSize, wxTE_MULTILINE);
    CString captured;
    {
        COutputCapture capture(captured, edit);
        EXPECT_TRUE(IsOutputCaptured());
        Run("ECHO switchlist 3 ready");
        Run("GOTO nowhere");
        SendOpsText("2 cars to pull");
        EXPECT_EQ(captured,
                  "switchlist 3 ready\n"
                  "SCRIPT ERROR at line 1: GOTO nowhere\r\nGOTO target label not found\r\n\n"
                  "2 cars to pull\n");
        EXPECT_EQ(CString(edit->GetValue().utf8_string()),
                  "Report:\nswitchlist 3 ready\n"
                  "SCRIPT ERROR at line 1: GOTO nowhere\nGOTO target label not found\n\n"
                  "2 cars to pull\n");

        // A window closed during the run takes nothing more; the buffer goes on.
        edit->Destroy();
        Pump();
        Run("ECHO last");
        EXPECT_EQ(captured.Right(5), "last\n");
    }
    EXPECT_FALSE(IsOutputCaptured());
    EXPECT_EQ(schedule->GetOutput(), before);

    // Afterwards the schedule window has the output again.
    GetSettings().SetBool(SettingNo::SchWndShowScripts, true);
    Run("ECHO after the run");
    EXPECT_GE(schedule->GetOutput().Find("after the run"), 0);
    EXPECT_EQ(captured.Find("after the run"), -1);
}

} // namespace script_notes_test
