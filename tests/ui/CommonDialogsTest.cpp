// The common dialogs: the input prompt and its history variant, the
// in-place edit, the progress window with RunWithProgress, and the
// remove-or-delete question. Each is opened from its template, driven by
// events sent to its controls by id, and drawn into a screenshot.
#include <gtest/gtest.h>

#include <cstdlib>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include "MessageBox.h"
#include "Profile.h"
#include "foundation/Settings.h"
#include "kit/DialogFont.h"
#include "kit/InplaceEdit.h"
#include "kit/InputDlg.h"
#include "kit/KitEvents.h"
#include "kit/ModalRun.h"
#include "kit/ProgressDlg.h"
#include "kit/RemoveDeleteDlg.h"
#include "kit/ScriptFont.h"
#include "kit/WindowPos.h"
#include "ui/UiTestSupport.h"
#include "ui/WidgetRender.h"

namespace common_dialogs_test {

using uitest::Pump;

namespace {

class CommonDialogs : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Screenshots and the recorded picture are PNG files. The handler list is shared by the
        // whole program, so one is added only if no other suite has done so.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
    }
    void SetUp() override
    {
        // Removes the remembered window places. Dialogs then do not open where an earlier test
        // left them, and an entry found later must have been written by the test itself.
        DeleteProfileEntry(kWindowPosSection, nullptr);
        SetDialogFontSize(0);
        GetSettings().SetInt(SettingNo::ScriptCmdBoxMRUSize, 10);
    }
    void TearDown() override
    {
        // Some tests lower the limit to 2 or 0, and the setting would outlive them.
        GetSettings().SetInt(SettingNo::ScriptCmdBoxMRUSize, 10);
        Pump();
    }
};

// Presses a button as a click does: the event starts at the button.
void Click(wxWindow& dialog, int id)
{
    wxWindow* button = dialog.FindWindow(id);
    ASSERT_NE(button, nullptr) << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

wxString Label(wxWindow& dialog, int id)
{
    wxWindow* control = dialog.FindWindow(id);
    return control ? control->GetLabel() : wxString("<none>");
}

// Null when the id is missing and also when the control is of another class.
template <class T>
T* Item(wxWindow& dialog, int id)
{
    return dynamic_cast<T*>(dialog.FindWindow(id));
}

// Draws the shown dialog off the screen, away from the pointer, and saves it.
wxImage Capture(wxDialog& dialog, const wxString& name)
{
    // Moving and layout need some events to take effect, so they are pumped before drawing. The
    // image comes from the window and not from the screen, so it does not matter that the place is
    // outside every monitor. It is returned too, for the test that compares pictures.
    dialog.Move(-3000, -3000);
    Pump(10);
    wxImage image = uitest::RenderWindow(dialog);
    EXPECT_TRUE(uitest::SaveScreenshot(image, name)) << name;
    return image;
}

// Lists every row, so the "[clear list]" row at the end is included where the list has one.
std::vector<CString> Entries(wxComboBox& combo)
{
    std::vector<CString> out;
    for (unsigned i = 0; i < combo.GetCount(); ++i)
        out.emplace_back(combo.GetString(i).ToStdString());
    return out;
}

// Chooses an entry as a click in the drop-down list does: through the
// toolkit's own combo box, which sets the text and announces the choice.
void Choose(wxComboBox& combo, int index)
{
    // wxWidgets' own SetSelection sends no event, while the GTK call makes the toolkit report the
    // change as it does for a user. The index counts all rows, the clearing row included, and the
    // pumping lets work that the handler put off run.
    gtk_combo_box_set_active(GTK_COMBO_BOX(combo.GetHandle()), index);
    Pump(3);
}

void OpenDropDown(wxComboBox& combo)
{
    // Only announces that the list is about to open, which is when the dialog brings its rows up
    // to date. No list pops up.
    wxCommandEvent event(wxEVT_COMBOBOX_DROPDOWN, combo.GetId());
    event.SetEventObject(&combo);
    combo.GetEventHandler()->ProcessEvent(event);
}

using Strings = std::vector<CString>;

} // namespace

// --- CInput

TEST_F(CommonDialogs, InputTextShowsCaptionAndPromptAndAnswersTheEditedText)
{
    struct Case {
        const char* caption;
        const char* prompt;
        const char* title;
        const char* label;
    };
    const Case cases[] = {
        {"Train Name", "Enter name:", "Train Name", "Enter name:"},
        {"", "", "Input", "Enter text:"}, // the template's own texts stay
    };
    for (const Case& c : cases) {
        ScriptedDialogs script;
        // Everything is copied out of the dialog while it is open and checked afterwards, when its
        // controls no longer exist.
        wxString title, label, initial;
        bool selected = false, fixedPitch = false;
        script.Answer([&](wxDialog& d) {
            title = d.GetTitle();
            label = Label(d, IDC_INPUT_PROMPT);
            auto* edit = Item<wxTextCtrl>(d, IDC_INPUT_EDIT);
            ASSERT_NE(edit, nullptr);
            initial = edit->GetValue();
            long from = 0, to = 0;
            edit->GetSelection(&from, &to);
            // A selection from 0 to the last position covers all of the text.
            selected = from == 0 && to == edit->GetLastPosition();
            fixedPitch = edit->GetFont().IsFixedWidth();
            // Only the first case has a caption, so one picture is saved and not two over each
            // other.
            if (*c.caption)
                Capture(d, "input-dialog");
            edit->SetValue("Coal Drag 7");
            Click(d, IDOK);
        });
        CString value = "Extra 12";
        // The value goes in as the starting text and comes back edited; true means that OK was
        // pressed.
        EXPECT_TRUE(InputText(value, c.caption, c.prompt)) << c.caption;
        EXPECT_EQ(value, "Coal Drag 7");
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(label, c.label);
        EXPECT_EQ(initial, "Extra 12");
        EXPECT_TRUE(selected) << "the whole text is selected for typing over";
        EXPECT_TRUE(fixedPitch) << "the edit has the script font";
    }
    // OK kept the window's place.
    EXPECT_FALSE(GetProfileString(kWindowPosSection, "Input_Dialog", "").IsEmpty());

    // Cancel leaves the value, whatever was typed.
    ScriptedDialogs script;
    script.Answer([](wxDialog& d) {
        Item<wxTextCtrl>(d, IDC_INPUT_EDIT)->SetValue("typed");
        Click(d, IDCANCEL);
    });
    CString value = "Extra 12";
    EXPECT_FALSE(InputText(value, "Train Name", "Enter name:"));
    EXPECT_EQ(value, "Extra 12");
}

TEST_F(CommonDialogs, InputDialogStretchesItsEditAndKeepsItsSmallestSize)
{
    ScriptedDialogs script;
    wxSize grownBy, editGrowth, okMove, minimum, marker;
    script.Answer([&](wxDialog& d) {
        auto* edit = Item<wxTextCtrl>(d, IDC_INPUT_EDIT);
        wxWindow* ok = d.FindWindow(IDOK);
        const wxSize client = d.GetClientSize();
        const wxSize editSize = edit->GetSize();
        const wxPoint okAt = ok->GetPosition();
        d.SetClientSize(client + wxSize(120, 40));
        // The new size may arrive only after a reply from the window system. Waiting ends at the
        // first change of any amount; the ASSERT on `grownBy` then makes sure that it was the full
        // 120 by 40 before the movements are judged.
        uitest::PumpUntil([&] { return d.GetClientSize() != client; });
        grownBy = d.GetClientSize() - client;
        editGrowth = edit->GetSize() - editSize;
        okMove = wxSize(ok->GetPosition().x - okAt.x, ok->GetPosition().y - okAt.y);
        minimum = d.GetMinClientSize();
        // A control in the template serves as a measure: its size is the smallest client size the
        // dialog may take.
        marker = d.FindWindow(IDC_INPUT_MIN_SIZE)->GetSize();
        Click(d, IDCANCEL);
    });
    CInput dialog("Rotate Track Selection", nullptr, "Angle in degrees (-180.0 to 180.0)");
    // The function given to the script above runs inside this call, so the sizes are filled in
    // once it returns.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(grownBy, wxSize(120, 40));
    EXPECT_EQ(editGrowth, wxSize(120, 0)); // left, right and top kept
    EXPECT_EQ(okMove, wxSize(120, 40));    // follows the bottom-right corner
    EXPECT_EQ(minimum, marker);
}

// --- CInputWithCombo

TEST(InputHistory, SplitsAndJoinsEntriesWithoutLosingAny)
{
    struct Case {
        const char* text;
        Strings entries;
    };
    // Both '|' and line breaks part the entries, and empty ones between or after them are dropped.
    // Quotes around a whole entry protect a '|' in it, and a doubled quote inside stands for one:
    // "say ""hi""" loses its outer pair and becomes say "hi".
    const Case cases[] = {
        {"a|b|c", {"a", "b", "c"}},
        {"a\r\nb\n\nc|", {"a", "b", "c"}},
        {"\"x|y\"|z", {"x|y", "z"}},
        {"\"say \"\"hi\"\"\"|z", {"say \"hi\"", "z"}},
        // Quotes that do not enclose a whole entry are part of it.
        {"\"ready\" now|z", {"\"ready\" now", "z"}},
        {"$Msg \"hi|z", {"$Msg \"hi", "z"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CInputWithCombo::SplitHistory(c.text), c.entries) << c.text;

    // Entries that would be misread if written plainly, such as one with a '|' or one already
    // enclosed in quotes, have to be quoted when joined. Without that, splitting "quoted" would
    // take away quotes that belong to the entry.
    const Strings kept = {"x|y", "\"quoted\"", "$Msg \"hi\"", "plain", "\"a|b\""};
    EXPECT_EQ(CInputWithCombo::SplitHistory(CInputWithCombo::JoinHistory(kept)), kept);
    // The empty entry leaves no separator behind, and only the entry with a '|' gets quotes.
    EXPECT_EQ(CInputWithCombo::JoinHistory({"a", "", "b|c"}), "a|\"b|c\"");
}

TEST_F(CommonDialogs, CommandHistoryFillsTheListAndFollowsChoicesAndTyping)
{
    // With room for two, the "c" of the history text is dropped as soon as the dialog object is
    // made, before any window exists. The first entry becomes the value.
    GetSettings().SetInt(SettingNo::ScriptCmdBoxMRUSize, 2);
    CInputWithCombo dialog("Script Command Prompt", nullptr, "Enter a script command:", "a|b|c");
    EXPECT_EQ(dialog.GetHistory(), (Strings{"a", "b"}));
    EXPECT_EQ(dialog.m_value, "a");

    ScriptedDialogs script;
    Strings shown, afterTyping, afterChoice;
    wxString text;
    script.Answer([&](wxDialog& d) {
        auto* combo = Item<wxComboBox>(d, IDC_INPUT_COMBO);
        ASSERT_NE(combo, nullptr);
        shown = Entries(*combo);
        text = combo->GetValue();
        Capture(d, "input-with-history");
        // Setting the text alone does not touch the list. When the list is about to open, the
        // typed "d" goes to the front, and with a limit of 2 the "b" at the end falls out.
        combo->SetValue("d");
        OpenDropDown(*combo);
        afterTyping = Entries(*combo);
        // Row 1 is "a" at this point. Choosing an entry that is already there moves it to the
        // front instead of adding it twice, so "d", "a" becomes "a", "d".
        Choose(*combo, 1); // "a" again
        afterChoice = Entries(*combo);
        Click(d, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The clearing row comes on top of the limit: two entries and one more row.
    EXPECT_EQ(shown, (Strings{"a", "b", "[clear list]"}));
    EXPECT_EQ(text, "a");
    EXPECT_EQ(afterTyping, (Strings{"d", "a", "[clear list]"}));
    EXPECT_EQ(afterChoice, (Strings{"a", "d", "[clear list]"}));
    EXPECT_EQ(dialog.m_value, "a");
    // Already at the front, "a" leaves the history as it is. The dialog's window is closed by now;
    // value and history live on in the object.
    EXPECT_EQ(dialog.TakeValueIntoHistory(), "a");
    EXPECT_EQ(dialog.GetHistoryText(), "a|d");

    // A new command goes first and the oldest falls out.
    dialog.m_value = "e";
    EXPECT_EQ(dialog.TakeValueIntoHistory(), "e");
    // From "a", "d" the new command makes "e", "a", "d", which is cut to two.
    EXPECT_EQ(dialog.GetHistory(), (Strings{"e", "a"}));
}

TEST_F(CommonDialogs, ClearListEmptiesHistoryListAndValue)
{
    CInputWithCombo dialog("Script Command Prompt", nullptr, "Enter a script command:", "a|b");
    ScriptedDialogs script;
    Strings left;
    wxString text;
    script.Answer([&](wxDialog& d) {
        auto* combo = Item<wxComboBox>(d, IDC_INPUT_COMBO);
        // With the entries at rows 0 and 1, row 2 is "[clear list]". Choosing it must not leave
        // its own label behind as the text.
        Choose(*combo, 2);
        Pump(5);
        left = Entries(*combo);
        text = combo->GetValue();
        Click(d, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // With no entries left the clearing row is gone too, so the list has no rows at all.
    EXPECT_TRUE(left.empty());
    EXPECT_EQ(text, "");
    EXPECT_EQ(dialog.m_value, "");
    EXPECT_TRUE(dialog.GetHistory().empty());
    // A limit below 1 still keeps the command that is run.
    GetSettings().SetInt(SettingNo::ScriptCmdBoxMRUSize, 0);
    dialog.m_value = "Horn";
    // Although the limit leaves no room for history, the command itself must come back so that it
    // can be run.
    EXPECT_EQ(dialog.TakeValueIntoHistory(), "Horn");
}

TEST(ScriptFont, FollowsItsSettingInFixedPitch)
{
    struct Case {
        const char* setting;
        const char* spec;
    };
    // A setting that is not a number is written as size 0 in the font text, and that must still
    // give a usable font of fixed pitch.
    const Case cases[] = {
        {"16", "16, 0, 0, 0, Courier New"},
        {"24", "24, 0, 0, 0, Courier New"},
        {"big", "0, 0, 0, 0, Courier New"},
    };
    int lastHeight = 0;
    for (const Case& c : cases) {
        GetSettings()[SettingNo::SCTextFontSize].value = c.setting;
        EXPECT_EQ(ScriptFontSpec(), c.spec);
        const wxFont font = GetScriptFont();
        ASSERT_TRUE(font.IsOk()) << c.setting;
        EXPECT_TRUE(font.IsFixedWidth()) << c.setting;
        // Neighbouring cases must differ in pixel height, which would fail if a font made for the
        // former setting were handed out again. The first case has nothing to be compared with.
        if (lastHeight) {
            EXPECT_NE(font.GetPixelSize().y, lastHeight) << "made again for " << c.setting;
        }
        lastHeight = font.GetPixelSize().y;
    }
    // This test does not use the fixture, so it puts the setting back itself.
    GetSettings()[SettingNo::SCTextFontSize].value = "16";
}

// --- CInplaceEdit

TEST_F(CommonDialogs, InplaceEditHandsItsTextOnOnceAndCloses)
{
    // The frame lives on the stack and deletes its child panel with it, so neither needs a
    // Destroy.
    wxFrame host(nullptr, wxID_ANY, "host", wxPoint(20, 20), wxSize(300, 200));
    auto* panel = new wxPanel(&host);
    host.Show();
    Pump(5);

    struct Case {
        const char* name;
        const char* text;
        std::vector<int> keys; // key-downs sent to the edit
        bool loseFocus;        // a focus loss after the keys
        int notices;
        bool closed;
    };
    // The rules in the table: Enter and a focus loss both hand the text on and close the edit, but
    // an empty text does neither and leaves it open. Escape closes without a notice.
    const Case cases[] = {
        {"focus loss", "12", {}, true, 1, true},
        {"enter", "12", {WXK_RETURN}, true, 1, true}, // the focus loss after it sends nothing
        {"enter on empty", "", {WXK_RETURN}, false, 0, false},
        {"empty focus loss", "", {}, true, 0, false},
        {"escape", "12", {WXK_ESCAPE}, true, 0, true},
        // '&' and '(' share their numbers with the arrow keys' virtual keys.
        {"& and (", "a&(", {'&', '('}, false, 0, false},
    };
    for (const Case& c : cases) {
        int notices = 0;
        wxString received;
        int forwarded = 0;
        auto onText = [&](wxCommandEvent& e) {
            ++notices;
            received = e.GetString();
        };
        auto onKey = [&](wxKeyEvent& e) {
            ++forwarded;
            e.Skip();
        };
        // The handlers are named objects because Unbind must be given the same object that was
        // bound. They refer to variables of this round, so they have to be taken off the panel
        // before the round ends.
        panel->Bind(VM_EVT_INPLACE_EDIT_TEXT, onText);
        panel->Bind(wxEVT_KEY_DOWN, onKey);
        auto* edit = new CInplaceEdit;
        ASSERT_TRUE(edit->Create(wxBORDER_SIMPLE, wxRect(10, 10, 120, 24), panel, 309));
        // The edit deletes itself when it closes. The weak reference turns to null at that moment,
        // so it tells whether the edit is gone without touching it.
        wxWeakRef<wxWindow> alive(edit);
        // ChangeValue sets the text without sending a text event.
        edit->ChangeValue(c.text);
        for (int key : c.keys) {
            wxKeyEvent down(wxEVT_KEY_DOWN);
            down.m_keyCode = key;
            // Codes from WXK_START on are special keys without a character. '&' is 38 and '(' is
            // 40, below that limit, so they arrive with their character, and an edit that took
            // them for arrows would pass them on and raise `forwarded`.
            down.m_uniChar = key < WXK_START ? key : WXK_NONE;
            down.SetEventObject(edit);
            edit->GetEventHandler()->ProcessEvent(down);
        }
        if (c.loseFocus) {
            // After Enter the edit has already handed on its text but must still exist to receive
            // this event, so it may not delete itself until events are pumped. The second ending
            // must be silent, or `notices` would be 2.
            wxFocusEvent loss(wxEVT_KILL_FOCUS, edit->GetId());
            loss.SetEventObject(edit);
            edit->GetEventHandler()->ProcessEvent(loss);
        }
        Pump(5);
        EXPECT_EQ(notices, c.notices) << c.name;
        if (c.notices) {
            EXPECT_EQ(received, c.text) << c.name;
            // The last text is kept outside the edit, so it can still be read after the edit is
            // gone.
            EXPECT_EQ(CInplaceEdit::LastText(), c.text) << c.name;
        }
        EXPECT_EQ(alive == nullptr, c.closed) << c.name;
        EXPECT_EQ(forwarded, 0) << c.name;
        // Edits that stayed open are removed here, so that the next round starts with an empty
        // panel.
        if (alive)
            alive->Destroy();
        Pump(2);
        panel->Unbind(VM_EVT_INPLACE_EDIT_TEXT, onText);
        panel->Unbind(wxEVT_KEY_DOWN, onKey);
    }
}

TEST_F(CommonDialogs, InplaceEditPassesArrowsToItsOwnerAndTalksToTheChosenWindow)
{
    wxFrame host(nullptr, wxID_ANY, "host", wxPoint(20, 20), wxSize(300, 200));
    auto* panel = new wxPanel(&host);
    auto* other = new wxPanel(&host, wxID_ANY, wxPoint(0, 100), wxSize(10, 10));
    host.Show();
    Pump(5);
    int forwarded = 0, toPanel = 0, toOther = 0;
    panel->Bind(wxEVT_KEY_DOWN, [&](wxKeyEvent& e) {
        // Other keys are not counted, so the 1 expected below is the Down key sent to the edit and
        // passed on to its parent.
        if (e.GetKeyCode() == WXK_DOWN)
            ++forwarded;
    });
    panel->Bind(VM_EVT_INPLACE_EDIT_TEXT, [&](wxCommandEvent&) { ++toPanel; });
    other->Bind(VM_EVT_INPLACE_EDIT_TEXT, [&](wxCommandEvent&) { ++toOther; });

    auto* edit = new CInplaceEdit;
    // The last argument names the window that gets the text. The parent still gets the arrow keys,
    // but the notice must go to `other` alone.
    ASSERT_TRUE(edit->Create(wxBORDER_SIMPLE, wxRect(10, 10, 120, 24), panel, 269, other));
    edit->ChangeValue("35");
    wxKeyEvent down(wxEVT_KEY_DOWN);
    down.m_keyCode = WXK_DOWN;
    down.SetEventObject(edit);
    edit->GetEventHandler()->ProcessEvent(down);
    EXPECT_EQ(forwarded, 1);
    wxFocusEvent loss(wxEVT_KILL_FOCUS, edit->GetId());
    loss.SetEventObject(edit);
    edit->GetEventHandler()->ProcessEvent(loss);
    Pump(5);
    EXPECT_EQ(toOther, 1);
    EXPECT_EQ(toPanel, 0);
}

// --- CProgressDlg

TEST_F(CommonDialogs, ProgressWindowStopOnlyAsksAndStaysOpen)
{
    // Made on the heap and ended by Destroy, because this part checks that nothing but its owner
    // takes the window away.
    auto* dialog = new CProgressDlg;
    wxWeakRef<wxWindow> alive(dialog);
    ASSERT_TRUE(dialog->Create());
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(dialog->GetParent(), nullptr);
    EXPECT_EQ(dialog->GetTitle(), "Progress");
    // Until they are set, caption and message are those of the template.
    EXPECT_EQ(Label(*dialog, IDC_PROGRESS_MESSAGE), "Downloading files...");
    EXPECT_EQ(Label(*dialog, IDCANCEL), "Stop");

    dialog->SetCaption("Downloading Car Collections");
    dialog->SetMessage("Coal Hoppers.xml");
    // The range is set before the position, as a gauge's value has to lie within its range.
    dialog->SetRange(8);
    dialog->SetPos(3);
    EXPECT_EQ(dialog->GetTitle(), "Downloading Car Collections");
    EXPECT_EQ(Label(*dialog, IDC_PROGRESS_MESSAGE), "Coal Hoppers.xml");
    ASSERT_NE(dialog->GetProgressCtrl(), nullptr);
    EXPECT_EQ(dialog->GetProgressCtrl()->GetRange(), 8);
    EXPECT_EQ(dialog->GetProgressCtrl()->GetValue(), 3);
    Capture(*dialog, "progress-dialog");

    // StepTo answers whether the work should go on: true before Stop is pressed, false for every
    // step after it in this test.
    EXPECT_TRUE(dialog->StepTo(4));
    Click(*dialog, IDCANCEL);
    EXPECT_TRUE(dialog->IsStopRequested());
    EXPECT_FALSE(dialog->StepTo(5));
    // Neither Stop, nor the close box, nor Escape takes the window away
    // from the owner that still points at it.
    dialog->Close();
    PressEscape(*dialog);
    Pump(5);
    ASSERT_TRUE(alive);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_TRUE(dialog->IsStopRequested());
    dialog->Destroy();
    Pump(5);
    EXPECT_FALSE(alive);

    // Escape and the close box ask for the stop too.
    for (bool escape : {true, false}) {
        // A new dialog for each way of stopping, because a request once made stays set and would
        // hide that the second way does nothing.
        CProgressDlg fresh;
        ASSERT_TRUE(fresh.Create());
        if (escape)
            PressEscape(fresh);
        else
            fresh.Close();
        EXPECT_TRUE(fresh.IsStopRequested()) << escape;
    }
}

TEST_F(CommonDialogs, RunWithProgressStopsTheWorkAndSaysWhy)
{
    // A window of its own, not passed to RunWithProgress; it still has to be disabled during the
    // run and usable again afterwards.
    wxFrame owner(nullptr, wxID_ANY, "owner", wxPoint(0, 0), wxSize(200, 100));
    owner.Show();
    Pump(5);
    struct Case {
        const char* name;
        int stopAt;   // the unit during which Stop is pressed
        int failAt;   // the unit that fails
        int giveUpAt; // the unit that sees the stop itself and gives up
        ProgressEnd end;
        int ran;
    };
    // Units count from 0, so a stop during unit 2 means that three ran. A stop during the last
    // unit comes too late to cut anything off and the run counts as completed. A failure in unit 1
    // ends it after two.
    const Case cases[] = {
        {"all", -1, -1, -1, ProgressEnd::Completed, 5},
        {"stop", 2, -1, -1, ProgressEnd::Stopped, 3},
        {"stop in last", 4, -1, -1, ProgressEnd::Completed, 5},
        {"failure", -1, 1, -1, ProgressEnd::Failed, 2},
        {"unit gives up", 3, -1, 3, ProgressEnd::Stopped, 4},
    };
    for (const Case& c : cases) {
        int ran = 0;
        bool ownerDisabled = true;
        wxString message;
        ProgressRun run;
        run.caption = "Loading";
        run.message = "Loading directories";
        run.units = 5;
        const ProgressEnd end = RunWithProgress(run, [&](int i, CProgressDlg& dialog) {
            ++ran;
            // Stays true only if the owner was disabled in every unit that ran, not just in the
            // last.
            ownerDisabled = ownerDisabled && !owner.IsEnabled();
            message = Label(dialog, IDC_PROGRESS_MESSAGE);
            if (i == c.stopAt) {
                // A click waiting in the queue, as one made during the unit.
                wxWindow* stop = dialog.FindWindow(IDCANCEL);
                wxCommandEvent click(wxEVT_BUTTON, IDCANCEL);
                click.SetEventObject(stop);
                // The click is queued, not handled here, so the unit finishes first and the run
                // finds the request before starting the next one.
                stop->GetEventHandler()->AddPendingEvent(click);
            }
            // Pumping inside the unit handles the queued click early, so the unit sees the request
            // and returns false. Though false otherwise means failure, the end must be Stopped
            // here because a stop had been asked for.
            if (i == c.giveUpAt) {
                Pump(2);
                return !dialog.IsStopRequested();
            }
            return i != c.failAt;
        });
        EXPECT_EQ(end, c.end) << c.name;
        EXPECT_EQ(ran, c.ran) << c.name;
        EXPECT_TRUE(ownerDisabled) << c.name;
        EXPECT_TRUE(owner.IsEnabled()) << c.name;
        EXPECT_EQ(message, "Loading directories") << c.name;
        Pump(5);
        // The progress window may be deleted only when events are pumped, which is why that comes
        // first; after it no window with this id may be left.
        EXPECT_EQ(wxWindow::FindWindowById(IDD_PROGRESS), nullptr) << c.name;
    }
}

// --- CRemoveDeleteDlg

TEST_F(CommonDialogs, RemoveOrDeleteAnswersTheButtonPressed)
{
    struct Case {
        bool disableDelete;
        int press;
        int answer;
    };
    // The last column is what DoModal answers. With deleting disabled the dialog still opens, and
    // Remove works as before.
    const Case cases[] = {
        {false, CRemoveDeleteDlg::IDDELETE, 3},
        {false, CRemoveDeleteDlg::IDREMOVE, 1},
        {false, IDCANCEL, 2},
        {true, CRemoveDeleteDlg::IDREMOVE, 1},
    };
    for (const Case& c : cases) {
        ScriptedDialogs script;
        wxString title, first, second;
        bool deleteEnabled = false;
        script.Answer([&](wxDialog& d) {
            title = d.GetTitle();
            first = Label(d, IDC_REMOVE_TEXT);
            second = Label(d, IDC_DELETE_TEXT);
            deleteEnabled = d.FindWindow(CRemoveDeleteDlg::IDDELETE)->IsEnabled();
            // One picture is enough, so it is taken only in the case that presses Delete.
            if (c.press == CRemoveDeleteDlg::IDDELETE)
                Capture(d, "remove-delete-dialog");
            Click(d, c.press);
        });
        CRemoveDeleteDlg dialog("Coal Hopper", "/data/Cartypes/coal_side.png",
                                "/data/Cartypes/coal_top.png", c.disableDelete);
        EXPECT_EQ(dialog.DoModal(), c.answer) << c.press;
        EXPECT_EQ(title, "Remove or Delete Type");
        // The texts are built from the constructor's arguments: the name goes between the single
        // quotes, and each image path gets a line of its own.
        EXPECT_EQ(first, "Choose Remove to remove 'Coal Hopper' from the collection.");
        EXPECT_EQ(second, "Choose Delete to remove and permanently delete image files\n"
                          "/data/Cartypes/coal_side.png\n/data/Cartypes/coal_top.png");
        EXPECT_EQ(deleteEnabled, !c.disableDelete);
    }
}

// --- how they look

// The input dialog and the remove-or-delete dialog drawn side by side are
// compared with a recorded picture. The windows are drawn off the screen
// in the unfocused state (WidgetRender.h), so neither other tests' windows
// nor the display's focus and pointer change the picture; what remains is
// the font and the toolkit's theme. The font must be DejaVu Sans (the
// package fonts-dejavu-core); another desktop font would make another
// picture, so the comparison is skipped then. VM_UPDATE_UI_FIXTURES=1
// records the picture anew.
TEST_F(CommonDialogs, InputAndRemoveDialogsLookAsRecorded)
{
    const wxString face = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetFaceName();
    // The desktop may name its font by an alias, so the family it really resolves to is what
    // counts.
    const wxString family = uitest::ResolvedFontFamily(face);
    if (family != "DejaVu Sans")
        GTEST_SKIP() << "the desktop font " << face << " is " << family << ", not DejaVu Sans";

    wxImage input, remove;
    {
        ScriptedDialogs script;
        script.Answer([&](wxDialog& d) {
            // An edit draws its selection only while its window has the
            // display's focus, which another test may hold.
            Item<wxTextCtrl>(d, IDC_INPUT_EDIT)->SetInsertionPointEnd();
            input = Capture(d, "two-dialogs-input");
            Click(d, IDCANCEL);
        });
        CInput dialog("Train Name", nullptr, "Enter name:");
        // The value has to be set before DoModal, which shows it in the edit.
        dialog.m_value = "Coal Drag 7";
        dialog.DoModal();
        // The first dialog has closed, so the same script can be given the function for the
        // second.
        script.Answer([&](wxDialog& d) {
            remove = Capture(d, "two-dialogs-remove");
            Click(d, IDCANCEL);
        });
        CRemoveDeleteDlg question("Coal Hopper", "Cartypes/coal_side.png", "Cartypes/coal_top.png",
                                  false);
        question.DoModal();
    }
    // The images are empty if a dialog never ran its function, and joining them would then make no
    // sense.
    ASSERT_TRUE(input.IsOk());
    ASSERT_TRUE(remove.IsOk());
    const wxImage both = uitest::SideBySide(input, remove);
    // Saved before any comparison, so that the picture is there to look at when the test fails.
    uitest::SaveScreenshot(both, "two-dialogs");

    const wxString recorded = VM_FIXTURES_DIR "/ui/two-dialogs.png";
    const char* update = std::getenv("VM_UPDATE_UI_FIXTURES");
    // Any value that does not start with '1' leaves the comparison on. After recording, the test
    // is reported as skipped and not as passed, since nothing was compared.
    if (update && *update == '1') {
        ASSERT_TRUE(both.SaveFile(recorded, wxBITMAP_TYPE_PNG));
        GTEST_SKIP() << "recorded " << recorded;
    }
    wxImage expected;
    ASSERT_TRUE(expected.LoadFile(recorded, wxBITMAP_TYPE_PNG)) << recorded;
    // The two pictures may differ by up to 2 pixels in each direction, as text measures can vary
    // slightly.
    EXPECT_NEAR(both.GetWidth(), expected.GetWidth(), 2);
    EXPECT_NEAR(both.GetHeight(), expected.GetHeight(), 2);
    // A pixel counts as different past 64 levels in a channel (the edges of
    // letters smoothed another way stay below); at most 1% may differ.
    const double share = uitest::DifferentPixelShare(both, expected, 64, 2);
    EXPECT_LT(share, 0.01) << share << " differ; see ui-screenshots/two-dialogs.png";
}

} // namespace common_dialogs_test
