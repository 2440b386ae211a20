// The load name dialogs and the load combo: the Load Name Chooser selects
// as the user types and answers the typed text; the load combo offers the
// entries for its car's state, keeps what the chooser or the user gave and
// tells its parent each time the load changes.
#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "doc/OpsUiServices.h"
#include "kit/ModalRun.h"
#include "kit/WxText.h"
#include "ops/LoadCombo.h"
#include "ops/LoadNamesDlg.h"
#include "ui/UiTestSupport.h"

namespace load_name_dialogs_test {

// Checks the load name chooser in modal runs and the load combo in a shown frame. In the dialog a
// script types through the display or sends list events, reads the controls and closes it, after
// which the chosen name is read from the dialog or from the service's output. The combo tests
// share a fixture that records what the parent is told and what the picker is started with, and
// that supplies the picker's answer. They set a state before refilling the list, because the
// entries depend on that state.
CString ListSelection(wxDialog& d)
{
    auto* list = dynamic_cast<wxListBox*>(d.FindWindow(CLoadNamesDlg::IDC_NAMES));
    // The index is tested first, so the text is asked for only when something is selected. A
    // missing list also reads as "(none)".
    return list && list->GetSelection() != wxNOT_FOUND ? FromWx(list->GetStringSelection()) : CString("(none)");
}

CString EditText(wxDialog& d)
{
    auto* edit = dynamic_cast<wxTextCtrl*>(d.FindWindow(CLoadNamesDlg::IDC_NAME));
    return edit ? FromWx(edit->GetValue()) : CString("(missing)");
}

// The order matters to the tests: "Coal" stands before "Coke" and "Grain" before "gravel", so a
// prefix shared by two names must find the earlier one. The lower-case "gravel" shows that case is
// ignored.
const std::vector<CString> kNames{"Coal", "Coke", "Grain", "gravel"};

TEST(LoadNamesDlg, TypingSelectsTheFirstNameItBeginsAndOkAnswersTheTypedText)
{
    CLoadNamesDlg dialog(kNames, "co", CString(), nullptr);
    ScriptedDialogs script;
    std::vector<CString> seen;
    CString title;
    script.Answer([&](wxDialog& d) {
        title = FromWx(d.GetTitle());
        seen.push_back(ListSelection(d));
        auto* edit = dynamic_cast<wxTextCtrl*>(d.FindWindow(CLoadNamesDlg::IDC_NAME));
        ASSERT_NE(edit, nullptr);
        // Simulated keys go to the window that has the focus, so the edit takes it first. With
        // everything selected, the first key replaces the "co".
        edit->SetFocus();
        edit->SelectAll();
        wxUIActionSimulator keys;
        keys.Text("GRA");
        // The keys arrive through the event loop, so the text is awaited before the selection is
        // read; read at once, it could still be the one from before the typing.
        uitest::PumpUntil([&] { return EditText(d) == "GRA"; });
        seen.push_back(ListSelection(d));
        keys.Text("v");
        uitest::PumpUntil([&] { return EditText(d) == "GRAv"; });
        seen.push_back(ListSelection(d));
        keys.Text("x");
        uitest::PumpUntil([&] { return EditText(d) == "GRAvx"; });
        seen.push_back(ListSelection(d));
        uitest::ClickButton(d, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(title, "Load Name Chooser");
    // "co" begins Coal and Coke and takes the first. "GRA" finds Grain before gravel, "GRAv" fits
    // only gravel, and "GRAvx" fits nothing, which clears the selection instead of keeping the
    // last one.
    EXPECT_EQ(seen, (std::vector<CString>{"Coal", "Grain", "gravel", "(none)"}));
    // OK accepts a name that the list lacks and keeps its spelling as typed.
    EXPECT_EQ(dialog.name, "GRAvx");
}

TEST(LoadNamesDlg, ChoosingInTheListFillsTheEditAndADoubleClickIsOk)
{
    CLoadNamesDlg dialog(kNames, "", "Loads for XM", nullptr);
    ScriptedDialogs script;
    CString title, edit;
    script.Answer([&](wxDialog& d) {
        title = FromWx(d.GetTitle());
        auto* list = dynamic_cast<wxListBox*>(d.FindWindow(CLoadNamesDlg::IDC_NAMES));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetCount(), kNames.size());
        EXPECT_EQ(FromWx(list->GetString(3)), "gravel") << "kept in the caller's order";
        // Selecting from code raises no event; the list event sent below is what makes the dialog
        // copy the name into the edit.
        list->SetSelection(1);
        wxCommandEvent chosen(wxEVT_LISTBOX, CLoadNamesDlg::IDC_NAMES);
        chosen.SetEventObject(list);
        chosen.SetInt(1);
        list->GetEventHandler()->ProcessEvent(chosen);
        // Read between the two events, so the text is due to the choice and not to the double
        // click.
        edit = EditText(d);
        wxCommandEvent twice(wxEVT_LISTBOX_DCLICK, CLoadNamesDlg::IDC_NAMES);
        twice.SetEventObject(list);
        twice.SetInt(1);
        // This has to come last: it ends the dialog with OK, and the script presses no button.
        list->GetEventHandler()->ProcessEvent(twice);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(title, "Loads for XM");
    EXPECT_EQ(edit, "Coke");
    EXPECT_EQ(dialog.name, "Coke");
}

// "Choose By Name" reaches the chooser through the operations services.
TEST(LoadNamesDlg, TheApplicationAnswersTheCommandsChooser)
{
    ScriptedDialogs script;
    CString title;
    script.Answer([&](wxDialog& d) {
        title = FromWx(d.GetTitle());
        // The service makes this dialog, not the test, so the id tells that the right one was
        // opened.
        EXPECT_EQ(d.GetId(), CLoadNamesDlg::IDD);
        EXPECT_EQ(ListSelection(d), "Grain");
        uitest::ClickButton(d, IDOK);
    });
    CString chosen;
    EXPECT_TRUE(GetOpsUiServices().ChooseLoadName(kNames, "Grain", "Loads for HT", chosen));
    EXPECT_EQ(title, "Loads for HT");
    EXPECT_EQ(chosen, "Grain");
    script.Answer([](wxDialog& d) { PressEscape(d); });
    // A marker: after Escape the call answers false and must leave the caller's text as it was.
    chosen = "kept";
    EXPECT_FALSE(GetOpsUiServices().ChooseLoadName(kNames, "Grain", "", chosen));
    EXPECT_EQ(chosen, "kept");
}

// --- the load combo

class LoadComboTest : public ::testing::Test {
protected:
    LoadComboTest()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "load combo");
        panel = new wxPanel(frame);
        combo = new CLoadCombo(panel, 1203, wxPoint(10, 10), wxSize(200, -1));
        // The event carries a pointer to the new load text. The text is copied here, so nothing
        // relies on the pointer after the handler returns.
        panel->Bind(VM_EVT_LOAD_CHANGED, [this](wxCommandEvent& event) {
            told.push_back(*static_cast<const CString*>(event.GetClientData()));
        });
        // An empty answer, which is what a test starts with, acts as a cancelled chooser.
        combo->SetLoadPicker([this](const CString& current, wxWindow*) {
            pickerStarts.push_back(current);
            return pickerAnswer;
        });
        frame->Show();
        uitest::Pump();
    }
    // The panel and the combo go with the frame. The pump lets the deferred deletion run while the
    // members that the handlers capture still exist.
    ~LoadComboTest() override
    {
        frame->Destroy();
        uitest::Pump();
    }
    // Follows the selection with the event a user's pick would send. The handlers run inside the
    // call, so the outcome can be checked on the next line.
    void Select(int index)
    {
        combo->SetSelection(index);
        wxCommandEvent event(wxEVT_COMBOBOX, combo->GetId());
        event.SetEventObject(combo);
        event.SetInt(index);
        combo->GetEventHandler()->ProcessEvent(event);
    }
    // Matches the whole text and minds case, so "---" finds the lone dashes and not a section
    // line.
    int IndexOf(const char* text) { return combo->FindString(text, true); }
    std::vector<CString> Entries()
    {
        std::vector<CString> out;
        for (unsigned i = 0; i < combo->GetCount(); ++i)
            out.push_back(FromWx(combo->GetString(i)));
        return out;
    }

    wxFrame* frame;
    wxPanel* panel;
    CLoadCombo* combo;
    std::vector<CString> told;
    std::vector<CString> pickerStarts;
    CString pickerAnswer;
};

TEST_F(LoadComboTest, AnEngineShowsOnlyUnloadableInADisabledBox)
{
    EXPECT_EQ(combo->SetState(false, "EL", "Coal"), "unloadable");
    EXPECT_FALSE(combo->IsEnabled());
    combo->RefillList();
    EXPECT_EQ(Entries(), std::vector<CString>{"unloadable"});
    EXPECT_EQ(combo->SetFromCar(nullptr), "");
    EXPECT_EQ(combo->GetAar(), "EL") << "no car changes nothing";

    EXPECT_EQ(combo->SetState(true, "HT", ""), "<none>");
    EXPECT_TRUE(combo->IsEnabled());
    combo->RefillList();
    const std::vector<CString> entries = Entries();
    // More entries may follow, so only the first two are checked, and the size is asserted before
    // they are indexed.
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries[0], "<none>");
    EXPECT_EQ(entries[1], "Load Chooser...");
    EXPECT_EQ(combo->GetSelection(), 0);
    // A state set from code is no change by the user, so the parent has heard nothing throughout.
    EXPECT_TRUE(told.empty());
}

TEST_F(LoadComboTest, TheChooserEntryAppliesItsAnswerAndACancelChangesNothing)
{
    combo->SetState(true, "HT", "Coal");
    combo->RefillList();
    // The box shows "Coal" before the pick, so the check after the cancel proves that the chooser
    // entry's text did not stay.
    combo->SetValue("Coal");
    Select(IndexOf("Load Chooser..."));
    EXPECT_EQ(pickerStarts, std::vector<CString>{"Coal"});
    EXPECT_EQ(combo->GetLoad(), "Coal");
    EXPECT_EQ(FromWx(combo->GetValue()), "Coal");
    EXPECT_TRUE(told.empty()) << "a cancelled chooser tells nothing";

    pickerAnswer = "Scrap Metal";
    Select(IndexOf("Load Chooser..."));
    EXPECT_EQ(combo->GetLoad(), "Scrap Metal");
    EXPECT_EQ(FromWx(combo->GetValue()), "Scrap Metal");
    EXPECT_EQ(combo->GetSelection(), 0) << "a new name goes first";
    // Two picks of the chooser but one message, since only the second changed the load.
    EXPECT_EQ(told, std::vector<CString>{"Scrap Metal"});

    Select(IndexOf("<none>"));
    EXPECT_EQ(combo->GetLoad(), "");
    EXPECT_EQ(told.back(), "");
}

TEST_F(LoadComboTest, ASectionLineAppliesTheEntryAfterIt)
{
    combo->SetState(true, "HT", "");
    combo->RefillList();
    combo->Append("----- LOCAL -----");
    combo->Append("Gravel");
    combo->Append("---");
    // The pick moves on by one: the entry after "----- LOCAL -----" is "Gravel", which becomes
    // both the load and the shown text.
    Select(IndexOf("----- LOCAL -----"));
    EXPECT_EQ(combo->GetLoad(), "Gravel");
    EXPECT_EQ(FromWx(combo->GetValue()), "Gravel");
    // A lone "---" is an entry like any other.
    Select(IndexOf("---"));
    EXPECT_EQ(combo->GetLoad(), "---");
    EXPECT_EQ(told, (std::vector<CString>{"Gravel", "---"}));
}

TEST_F(LoadComboTest, ATypedNameSurvivesTheDropDownAndIsAppliedOnLeaving)
{
    combo->SetState(true, "HT", "Zork Ore");
    combo->RefillList();
    combo->SetValue("zork ore");
    // The load is still "Zork Ore" here, so a drop-down that showed the load again would lose the
    // typed "zork ore".
    combo->OnDropDown();
    EXPECT_EQ(FromWx(combo->GetValue()), "zork ore");
    EXPECT_EQ(combo->GetSelection(), 0);
    combo->OnKillFocus();
    EXPECT_EQ(combo->GetLoad(), "zork ore") << "a change of case counts";
    EXPECT_EQ(told, std::vector<CString>{"zork ore"});
    // Leaving with the shown text unchanged tells nothing.
    combo->OnKillFocus();
    combo->SetState(true, "HT", "");
    combo->SetValue("<none>");
    combo->OnKillFocus();
    EXPECT_EQ(told.size(), 1u);
}

} // namespace load_name_dialogs_test
