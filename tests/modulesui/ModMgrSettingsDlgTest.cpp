// The Module Manager Settings dialog over a table of display items: what it
// offers for each item, live edits that Cancel puts back, the resets, OK's
// stored text, and the assembly's Load and Save handed to the manager.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/uiaction.h>

#include "common/ScopedSetting.h"
#include "doc/DocTestFixture.h"
#include "kit/ArrowSpin.h"
#include "kit/ColorButton.h"
#include "kit/JColorDlg.h"
#include "modules/ModMgrSettings.h"
#include "modules/ModMgrSettingsDlg.h"

namespace doctest {
namespace modmgrsettingsdlgtest {

// The Module Manager's side: how often it redrew and which files it was given.
struct HostRecorder : ModMgrSettingsHost {
    // A count rather than a flag lets a test take the number before an action and expect more
    // after it, however many redraws the action causes.
    void RefreshDisplay() override { ++refreshes; }
    void LoadModuleDefinition(const CString& path) override { loaded.push_back(path); }
    void SaveModuleDefinition(const CString& path) override { saved.push_back(path); }
    int refreshes = 0;
    std::vector<CString> loaded;
    std::vector<CString> saved;
};

// A control that does not exist counts as disabled, so an expected false proves little alone. In
// the table test each id is also expected enabled for at least one item, which shows that it
// exists.
bool Enabled(wxDialog& d, int id)
{
    return d.FindWindow(id) && d.FindWindow(id)->IsEnabled();
}

// wxChoice sends no event when its selection is set by code, so the event a user's choice would
// send is built here and handed over. ProcessEvent runs the handlers before it returns, so the
// other controls can be checked at once. A failed ASSERT leaves this helper but not the calling
// test.
void Select(wxDialog& d, int index)
{
    auto* choice = dynamic_cast<wxChoice*>(d.FindWindow(IDC_MMS_ITEM));
    ASSERT_NE(choice, nullptr);
    choice->SetSelection(index);
    wxCommandEvent event(wxEVT_CHOICE, IDC_MMS_ITEM);
    event.SetEventObject(choice);
    event.SetInt(index);
    choice->GetEventHandler()->ProcessEvent(event);
}

// A mouse click in the middle of the control, as the user gives it.
void ClickWithMouse(wxDialog& d, int id, const std::function<bool()>& done)
{
    wxWindow* w = d.FindWindow(id);
    ASSERT_NE(w, nullptr);
    // The simulator moves the real pointer and clicks whatever window lies there, so the dialog
    // has to be on top and in its final place first.
    d.Raise();
    uitest::Pump(5);
    wxUIActionSimulator mouse;
    ASSERT_TRUE(uitest::WaitUntilPlaced(*w));
    const wxSize size = w->GetClientSize();
    // The point is at most 8 pixels from the left edge and halfway down: a control 120 wide is
    // clicked at x = 8, one 10 wide at x = 5.
    mouse.MouseMove(w->ClientToScreen(wxPoint(std::min(size.x / 2, 8), size.y / 2)));
    uitest::Pump(5);
    mouse.MouseClick();
    // The click comes back through the event queue, so its effect is waited for. The id is printed
    // if it never shows.
    EXPECT_TRUE(uitest::PumpUntil(done)) << id;
}

// Queues the answer for the next colour dialog, so it must be called before the click that opens
// it. The colour is captured by value because the answer runs after this function has returned.
void AnswerColour(ScriptedDialogs& chooser, COLORREF colour)
{
    chooser.Answer([colour](wxDialog& c) {
        dynamic_cast<CJColorDlg&>(c).SetCurrentColor(colour);
        uitest::ClickButton(c, IDOK);
    });
}

// The items start at their defaults and are not read from the stored text. The seed "mfw=7" is
// there to show whether an ending wrote the setting: Cancel must leave it, OK must replace it.
class ModMgrSettingsDlgTest : public DocTest {
protected:
    ModMgrSettings items;
    HostRecorder host;
    ScriptedDialogs dialogs;
    Recorder files;
    ScopedSetting stored{SettingNo::ModMgrSettings, "mfw=7"};
};

TEST_F(ModMgrSettingsDlgTest, EachItemOffersOnlyTheValuesItHas)
{
    // An item made F1F1F1 by the user offers no colour the next time.
    items.Find("tl")->colour = RGB(241, 241, 241);
    // The rows stand in the order of the choice, as the row's index is also the selection. One
    // width flag covers the edit and its arrows, one font flag the button and the sample text.
    struct Case {
        const char* name;
        bool width, colour, font, shown;
    };
    const Case cases[] = {
        {"Module Background", false, true, false, true},
        {"Module Frame", true, true, false, true},
        {"Module Label", false, true, true, true},
        {"Module Highlight", true, true, false, true},
        {"Track Line", false, false, false, true},
        {"Floor", false, true, false, false},
        {"Frame in Assembly", true, true, false, true},
        {"Label in Assembly", false, true, true, true},
        {"Background in Assembly", false, false, false, true},
    };
    dialogs.Answer([&](wxDialog& d) {
        EXPECT_EQ(d.GetTitle(), "Module Manager Settings");
        auto* choice = dynamic_cast<wxChoice*>(d.FindWindow(IDC_MMS_ITEM));
        ASSERT_NE(choice, nullptr);
        // Checked before the loop, which uses the table's indices to read the choice's strings.
        ASSERT_EQ(choice->GetCount(), std::size(cases));
        EXPECT_EQ(choice->GetSelection(), 0);
        auto* spin = dynamic_cast<CArrowSpin*>(d.FindWindow(IDC_MMS_SPIN));
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(spin->GetMin(), 0);
        EXPECT_EQ(spin->GetMax(), 8);
        for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
            const Case& c = cases[i];
            Select(d, i);
            EXPECT_EQ(choice->GetString(i), c.name);
            EXPECT_EQ(Enabled(d, IDC_MMS_WIDTH), c.width) << c.name;
            EXPECT_EQ(Enabled(d, IDC_MMS_SPIN), c.width) << c.name;
            EXPECT_EQ(Enabled(d, IDC_MMS_COLOR), c.colour) << c.name;
            EXPECT_EQ(Enabled(d, IDC_MMS_CHOOSE_FONT), c.font) << c.name;
            EXPECT_EQ(Enabled(d, IDC_MMS_FONT_TEXT), c.font) << c.name;
            EXPECT_EQ(Enabled(d, IDC_MMS_SHOW), c.shown) << c.name;
        }
        // The label's font reads as the user knows it.
        Select(d, 2);
        // The default font text is "90,700,0,0,Arial Bold": 90 tenths of a point read as 9 and
        // weight 700 as Bold. The face name has its own Bold, so the word stands twice, and the
        // trailing space belongs to the text.
        EXPECT_EQ(d.FindWindow(IDC_MMS_FONT_TEXT)->GetLabel(), "Arial Bold 9 Bold ");
        Select(d, 1);
        EXPECT_EQ(static_cast<CDialogItems&>(dynamic_cast<CModMgrSettingsDlg&>(d)).GetDlgItemText(IDC_MMS_WIDTH),
                  CString("1"));
        EXPECT_EQ(spin->GetValue(), 1);
        Select(d, 2);
        uitest::Pump(60); // the toolkit fades state changes in
        EXPECT_TRUE(uitest::SaveScreenshot(uitest::Snapshot(d), "modmgr_settings"));
        uitest::ClickButton(d, IDCANCEL);
    });
    // The dialog runs inside this call and the queued answer with it, so the answer must be set
    // before.
    EXPECT_EQ(RunModuleDisplaySettings(&Frame(), items, &host), IDCANCEL);
}

TEST_F(ModMgrSettingsDlgTest, EditsAreLiveAndCancelPutsEveryItemBack)
{
    // Held across the whole run, so that the end of the test can tell an item put back in place
    // from one replaced by a new object.
    const ModMgrDisplayItem* frame = items.Find("mf");
    dialogs.Answer([&](wxDialog& d) {
        auto& dlg = dynamic_cast<CModMgrSettingsDlg&>(d);
        // Frame: a colour chosen, the width stepped by the arrows and typed.
        Select(d, 1);
        // A second script, for the colour dialogs that open while the answer to the settings
        // dialog is still running.
        ScriptedDialogs chooser;
        AnswerColour(chooser, RGB(10, 20, 30));
        int before = host.refreshes;
        uitest::ClickButton(d, IDC_MMS_COLOR);
        EXPECT_EQ(frame->colour, RGB(10, 20, 30));
        EXPECT_GT(host.refreshes, before);
        dynamic_cast<CArrowSpin*>(d.FindWindow(IDC_MMS_SPIN))->Step(1);
        EXPECT_EQ(frame->width, 2);
        EXPECT_EQ(dlg.GetDlgItemText(IDC_MMS_WIDTH), CString("2"));
        dlg.SetDlgItemText(IDC_MMS_WIDTH, "5");
        EXPECT_EQ(frame->width, 5);
        // A text that is no number leaves the width alone while typing.
        dlg.SetDlgItemText(IDC_MMS_WIDTH, "");
        EXPECT_EQ(frame->width, 5);
        // Typing 4 also takes the width off 5, so the wait for 5 below cannot be met by the old
        // value. A step from the 2 the arrows last set would give 3.
        dlg.SetDlgItemText(IDC_MMS_WIDTH, "4");
        // The up arrow key in the edit steps on from the width typed.
        d.FindWindow(IDC_MMS_WIDTH)->SetFocus();
        uitest::Pump(5);
        wxUIActionSimulator keys;
        keys.Char(WXK_UP);
        EXPECT_TRUE(uitest::PumpUntil([&] { return frame->width == 5; }));
        EXPECT_EQ(dlg.GetDlgItemText(IDC_MMS_WIDTH), CString("5"));
        // Label: hidden by a click on "Show this".
        Select(d, 2);
        before = host.refreshes;
        ClickWithMouse(d, IDC_MMS_SHOW, [&] { return items.Find("ml")->shown == 0; });
        EXPECT_GT(host.refreshes, before);
        // Floor: only its colour.
        Select(d, 5);
        AnswerColour(chooser, RGB(1, 2, 3));
        uitest::ClickButton(d, IDC_MMS_COLOR);
        // Differences from the defaults are written, in an order of the text's own: the frame's
        // colour was edited before its width, yet the width comes first.
        EXPECT_EQ(items.ToText(), CString("mfw=5|mfc=10,20,30|mlb=0|flc=1,2,3"));
        // Taken anew, so that the redraw counted below is the one Escape causes.
        before = host.refreshes;
        PressEscape(d);
        EXPECT_GT(host.refreshes, before);
    });
    EXPECT_EQ(RunModuleDisplaySettings(&Frame(), items, &host), IDCANCEL);
    EXPECT_EQ(items.ToText(), CString());
    // Put back in place: whoever holds an item sees the old values.
    EXPECT_EQ(items.Find("mf"), frame);
    EXPECT_EQ(GetSettings()[SettingNo::ModMgrSettings].value, CString("mfw=7"));
}

TEST_F(ModMgrSettingsDlgTest, ThisResetsAllButTheShownFlagAndAllResetsEverything)
{
    // The reference is used after both resets, which works because they change the item in place.
    ModMgrDisplayItem& label = *items.Find("ml");
    label.colour = RGB(9, 9, 9);
    label.font = "120,400,0,0,Courier";
    label.shown = 0;
    items.Find("mf")->width = 6;
    // The floor's flag cannot be changed in the dialog, but it is still written to the text, as
    // flb=1.
    items.Find("fl")->shown = 1;
    dialogs.Answer([&](wxDialog& d) {
        auto& dlg = dynamic_cast<CModMgrSettingsDlg&>(d);
        Select(d, 2);
        EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_MMS_SHOW), 0);
        uitest::ClickButton(d, IDC_MMS_RESET_THIS);
        EXPECT_EQ(label.colour, RGB(0, 0, 128));
        EXPECT_EQ(label.font, CString("90,700,0,0,Arial Bold"));
        EXPECT_EQ(label.shown, 0);
        EXPECT_EQ(dlg.GetDlgItemAs<CColorButton>(IDC_MMS_COLOR)->GetColor(), RGB(0, 0, 128));
        // The label had three differences and keeps one, its hidden flag. The other items are
        // untouched by this reset.
        EXPECT_EQ(items.ToText(), CString("mfw=6|mlb=0|flb=1"));
        uitest::ClickButton(d, IDC_MMS_RESET_ALL);
        EXPECT_EQ(items.ToText(), CString());
        // The label is still the selected item, so its check box has to follow the reset.
        EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_MMS_SHOW), 1);
        uitest::ClickButton(d, IDOK);
    });
    EXPECT_EQ(RunModuleDisplaySettings(&Frame(), items, &host), IDOK);
    // Every item at its default: an empty text is stored.
    EXPECT_EQ(GetSettings()[SettingNo::ModMgrSettings].value, CString());
}

TEST_F(ModMgrSettingsDlgTest, OkStoresTheDifferencesAndRefusesAWidthThatIsNoNumber)
{
    dialogs.Answer([&](wxDialog& d) {
        auto& dlg = dynamic_cast<CModMgrSettingsDlg&>(d);
        Select(d, 3);
        dlg.SetDlgItemText(IDC_MMS_WIDTH, "x");
        // Emptied so that the text found after the click can come from this OK alone.
        boxes.Clear();
        uitest::ClickButton(d, IDOK);
        EXPECT_FALSE(boxes.LastText().IsEmpty());
        // The refused OK leaves the default width 2 and keeps the dialog open, so the script can
        // type a number and press OK again.
        EXPECT_EQ(items.Find("mh")->width, 2);
        dlg.SetDlgItemText(IDC_MMS_WIDTH, "4");
        uitest::ClickButton(d, IDOK);
    });
    EXPECT_EQ(RunModuleDisplaySettings(&Frame(), items, &host), IDOK);
    // The new text replaces the stored one as a whole: nothing of the seed "mfw=7" is left.
    EXPECT_EQ(GetSettings()[SettingNo::ModMgrSettings].value, CString("mhw=4"));
}

TEST_F(ModMgrSettingsDlgTest, LoadAndSaveHandTheChosenFileToTheManager)
{
    // One answer for each file dialog, in the order they open; the empty one stands for a
    // cancelled dialog.
    files.answers = {"/m/three.mdef", "", "/m/out.mdef"};
    dialogs.Answer([&](wxDialog& d) {
        uitest::ClickButton(d, IDC_MMS_LOAD);
        uitest::ClickButton(d, IDC_MMS_SAVE); // cancelled
        uitest::ClickButton(d, IDC_MMS_SAVE);
        uitest::ClickButton(d, IDCANCEL);
    });
    // Ended with Cancel on purpose: Load and Save reach the manager at once and do not wait for
    // OK.
    RunModuleDisplaySettings(&Frame(), items, &host);
    EXPECT_EQ(host.loaded, std::vector<CString>{"/m/three.mdef"});
    EXPECT_EQ(host.saved, std::vector<CString>{"/m/out.mdef"});
    // The cancelled save also proposed its name, hence three entries. The parentheses keep the
    // macro from splitting the list at its commas.
    EXPECT_EQ(files.proposed, (std::vector<CString>{"*.mdef", "saved.mdef", "saved.mdef"}));

    // Without a manager there is no assembly to load or save.
    dialogs.Answer([&](wxDialog& d) {
        EXPECT_FALSE(Enabled(d, IDC_MMS_LOAD));
        EXPECT_FALSE(Enabled(d, IDC_MMS_SAVE));
        uitest::ClickButton(d, IDCANCEL);
    });
    RunModuleDisplaySettings(&Frame(), items);
}

TEST_F(ModMgrSettingsDlgTest, AFontChooserNotConfirmedLeavesTheFont)
{
    for (const int answer : {wxID_CANCEL, wxID_OK}) {
        // A font other than the default, so that falling back to the default would show as well.
        items.Find("ml")->font = "120,400,1,0,Courier";
        dialogs.Answer([&](wxDialog& d) {
            Select(d, 2);
            ScriptedDialogs chooser;
            // Ended without the chooser's own answer: no font was chosen.
            chooser.AnswerWith(answer);
            const int before = host.refreshes;
            uitest::ClickButton(d, IDC_MMS_CHOOSE_FONT);
            EXPECT_EQ(chooser.Shown().size(), 1u);
            EXPECT_GT(host.refreshes, before);
            // 120 tenths read as 12, weight 400 adds no word and the 1 after it gives Italic.
            EXPECT_EQ(d.FindWindow(IDC_MMS_FONT_TEXT)->GetLabel(), "Courier 12 Italic ");
            // Ended with OK, because Cancel would put the old font back and hide a change.
            uitest::ClickButton(d, IDOK);
        });
        RunModuleDisplaySettings(&Frame(), items, &host);
        EXPECT_EQ(items.GetFont("ml"), CString("120,400,1,0,Courier")) << answer;
    }
}

} // namespace modmgrsettingsdlgtest
} // namespace doctest
