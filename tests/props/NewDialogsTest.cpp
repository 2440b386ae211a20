// The New Layout and New Location dialogs, run modally as the program runs
// them and driven through their controls.
#include <gtest/gtest.h>

#include <set>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/AppWindowServices.h"
#include "common/ScopedSetting.h"
#include "doc/DocServices.h"
#include "doc/KZMDoc.h"
#include "foundation/Settings.h"
#include "kit/ModalRun.h"
#include "kit/WxText.h"
#include "ops/TrackLocn.h"
#include "props/ControlEvents.h"
#include "props/NewLayoutDlg.h"
#include "props/NewLocDlg.h"
#include "props/ValueExchange.h"
#include "track/LayoutUnits.h"
#include "ui/UiTestSupport.h"
#include "view/ViewCommandServices.h"

namespace newdialogstest {

// Gives null both when no control has the id and when the control is of another type than asked
// for.
template <class T>
T* Item(wxWindow& dialog, int id)
{
    return dynamic_cast<T*>(dialog.FindWindow(id));
}

using propstest::Enabled;
using propstest::Text;

// --- New Layout

class NewLayoutTest : public ::testing::Test {
protected:
    // Runs the dialog the New command gets; the result code.
    int Run(DialogResponder respond)
    {
        wxDialog* dialog = GetAppWindowServices().NewNewLayoutDialog(nullptr);
        EXPECT_NE(dialog, nullptr);
        if (!dialog)
            return -1;
        // The script must be in place before RunModal, which would otherwise wait for a user. The
        // responder works the dialog's controls and has to end it with a button.
        ScriptedDialogs script;
        script.Answer(std::move(respond));
        const int result = RunModal(*dialog);
        // wxWidgets puts off deleting a top-level window, so the events are pumped to let the
        // dialog go before the next run.
        dialog->Destroy();
        uitest::Pump();
        return result;
    }
    CString Setting(int n) { return GetSettings()[n].value; }

    // The starting values for each test. At scale 3 a foot is 1200 layout units, so 9600 by 4800
    // reads as 8' by 4'.
    ScopedSetting width{SettingNo::SizeTotalX, "9600"};
    ScopedSetting height{SettingNo::SizeTotalY, "4800"};
    ScopedSetting scale{SettingNo::Scale, "3"};
    ScopedSetting units{SettingNo::Units, "1"};
    ScopedSetting state{SettingNo::NLDlgSettings, "0"};
};

TEST_F(NewLayoutTest, ShowsTheStoredSizeInFeetAndInches)
{
    CString w, h;
    // Both flags start opposite to what is expected, so a responder that did not run fails the
    // test.
    bool presetOn = true, sizeOn = false;
    Run([&](wxDialog& d) {
        w = Text(d, IDC_NEWLAYOUT_WIDTH);
        h = Text(d, IDC_NEWLAYOUT_HEIGHT);
        // One enabled control of the two is enough to fail here, while the line below needs both
        // enabled.
        presetOn = Enabled(d, IDC_NEWLAYOUT_PRESET) || Enabled(d, IDC_NEWLAYOUT_CONNECTORS);
        sizeOn = Enabled(d, IDC_NEWLAYOUT_WIDTH) && Enabled(d, IDC_NEWLAYOUT_SCALE);
        EXPECT_EQ(Text(d, IDC_NEWLAYOUT_SCALE), "HO");
        EXPECT_EQ(Text(d, IDC_NEWLAYOUT_UNITS), "Layout: inches");
        uitest::ClickButton(d, IDCANCEL);
    });
    EXPECT_EQ(w, "8' 0\"");
    EXPECT_EQ(h, "4' 0\"");
    EXPECT_FALSE(presetOn);
    EXPECT_TRUE(sizeOn);
}

TEST_F(NewLayoutTest, AModulePresetWithConnectorsIsStoredOnOK)
{
    // Unit 4 shows plain layout units, so the boxes below read "4414" rather than feet and inches.
    GetSettings()[SettingNo::Units].value = "4";
    // This flag is shared by the whole program. It is cleared first so that finding it set after
    // OK is this dialog's doing, and cleared again afterwards for later tests.
    GetDocOpenFlags().starterTracks = false;
    const int result = Run([&](wxDialog& d) {
        // Ticking the box picks preset 0 by itself: 2' at scale 1 is 4414 units, or 2207 to the
        // foot.
        propstest::TickBox(d, IDC_NEWLAYOUT_MODULE, true);
        // The first preset at once, with the size and scale off.
        EXPECT_EQ(Text(d, IDC_NEWLAYOUT_PRESET), "N module 2'");
        EXPECT_EQ(Text(d, IDC_NEWLAYOUT_WIDTH), "4414");
        EXPECT_EQ(Text(d, IDC_NEWLAYOUT_HEIGHT), "4414");
        EXPECT_EQ(Text(d, IDC_NEWLAYOUT_SCALE), GetScaleName(1));
        EXPECT_FALSE(Enabled(d, IDC_NEWLAYOUT_WIDTH));
        EXPECT_FALSE(Enabled(d, IDC_NEWLAYOUT_HEIGHT));
        EXPECT_FALSE(Enabled(d, IDC_NEWLAYOUT_SCALE));
        EXPECT_TRUE(Enabled(d, IDC_NEWLAYOUT_PRESET));
        auto* presets = Item<wxChoice>(d, IDC_NEWLAYOUT_PRESET);
        ASSERT_EQ(presets->GetCount(), 4u);
        EXPECT_EQ(presets->GetString(3), "N module 8'");
        // Position 2 is the 6' module: 6 * 2207 = 13242. Only the width grows with the preset; the
        // height stays at 4414.
        propstest::ChooseItem(d, IDC_NEWLAYOUT_PRESET, 2);
        EXPECT_EQ(Text(d, IDC_NEWLAYOUT_WIDTH), "13242");
        propstest::TickBox(d, IDC_NEWLAYOUT_CONNECTORS, true);
        uitest::ClickButton(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    // The text starts with the preset's position, 2. The second run below gets the preset and both
    // ticks back from it.
    EXPECT_EQ(Setting(SettingNo::NLDlgSettings), "2MC");
    EXPECT_EQ(Setting(SettingNo::SizeTotalX), "13242");
    EXPECT_EQ(Setting(SettingNo::SizeTotalY), "4414");
    EXPECT_EQ(Setting(SettingNo::Scale), "1");
    EXPECT_TRUE(GetDocOpenFlags().starterTracks);
    GetDocOpenFlags().starterTracks = false;

    // The next run starts from the stored state.
    Run([&](wxDialog& d) {
        EXPECT_EQ(Item<wxCheckBox>(d, IDC_NEWLAYOUT_MODULE)->GetValue(), true);
        EXPECT_EQ(Item<wxCheckBox>(d, IDC_NEWLAYOUT_CONNECTORS)->GetValue(), true);
        EXPECT_EQ(Text(d, IDC_NEWLAYOUT_PRESET), "N module 6'");
        uitest::ClickButton(d, IDCANCEL);
    });
}

TEST_F(NewLayoutTest, AnotherScaleKeepsTheSizeInLayoutUnits)
{
    // The scale index and its place in the list are different numbers, so the index is converted.
    const int n = ListPosFromScaleIndex(1);
    Run([&](wxDialog& d) {
        // A typed width is read in the scale it was typed in.
        Item<wxTextCtrl>(d, IDC_NEWLAYOUT_WIDTH)->ChangeValue("10' 0\"");
        // ChangeValue sent no event, so the dialog has to read the typed width when the scale
        // changes. It reads it at the old scale: 10 * 1200 = 12000 units, which are then shown at
        // scale 1.
        propstest::ChooseItem(d, IDC_NEWLAYOUT_SCALE, n);
        EXPECT_EQ(Text(d, IDC_NEWLAYOUT_WIDTH), FormatLengthText(12000, 1, 1));
        EXPECT_EQ(Text(d, IDC_NEWLAYOUT_HEIGHT), FormatLengthText(4800, 1, 1));
        uitest::ClickButton(d, IDOK);
    });
    // Read back from the text shown at N, to a tenth of a model inch.
    EXPECT_NEAR(GetSettings().GetInt(SettingNo::SizeTotalX), 12000, 20);
    // At scale 1 a tenth of an inch is about 18 units (2207 / 12 / 10), so rounding the text stays
    // within 20.
    EXPECT_NEAR(GetSettings().GetInt(SettingNo::SizeTotalY), 4800, 20);
    EXPECT_EQ(Setting(SettingNo::Scale), "1");
    EXPECT_EQ(Setting(SettingNo::NLDlgSettings), "0");
}

TEST_F(NewLayoutTest, CancelKeepsEverythingButTheUnit)
{
    Run([&](wxDialog& d) {
        // The position in the units list is the value stored: entry 4 gives "4", and the width
        // turns into plain layout units at once.
        propstest::ChooseItem(d, IDC_NEWLAYOUT_UNITS, 4);
        EXPECT_EQ(Text(d, IDC_NEWLAYOUT_WIDTH), "9600");
        propstest::TickBox(d, IDC_NEWLAYOUT_MODULE, true);
        uitest::ClickButton(d, IDCANCEL);
    });
    // The unit is stored even on Cancel. The size, scale and module state are not, although the
    // tick had already put a preset in the dialog.
    EXPECT_EQ(Setting(SettingNo::Units), "4");
    EXPECT_EQ(Setting(SettingNo::SizeTotalX), "9600");
    EXPECT_EQ(Setting(SettingNo::Scale), "3");
    EXPECT_EQ(Setting(SettingNo::NLDlgSettings), "0");
}

// --- New Location

// The sound picker's answers.
struct StandInSoundPicker : ViewCommandServices {
    // SetViewCommandServices hands back the services it replaces, and the destructor installs them
    // again.
    StandInSoundPicker() : previous(SetViewCommandServices(this)) {}
    ~StandInSoundPicker() override { SetViewCommandServices(previous); }
    bool ChooseSound(const CString& title, const CString& start, CString& chosen) override
    {
        titles.push_back(title);
        starts.push_back(start);
        // The pick is handed over even on a cancel, so the caller has to go by the result and not
        // by the text.
        chosen = pick;
        return !cancel;
    }
    ViewCommandServices* previous;
    bool cancel = false;
    CString pick;
    std::vector<CString> titles, starts;
};

class NewLocationTest : public ::testing::Test {
protected:
    // The program's dialog over `count` tracks; true on OK.
    bool Ask(int count, bool editMode, DialogResponder respond)
    {
        // The tracks are made-up addresses, 16, 32 and so on: distinct and not null, so the set
        // holds exactly `count` entries. They point at no objects and must not be followed; the
        // dialog may only count them.
        std::set<RRObj*> tracks;
        for (int i = 0; i < count; ++i)
            tracks.insert(reinterpret_cast<RRObj*>(static_cast<intptr_t>(i + 1) * 16));
        ScriptedDialogs script;
        script.Answer(std::move(respond));
        // On OK the dialog's values come back in row, which the tests then check.
        const bool ok = GetDocServices().AskNewLocation(row, tracks, editMode);
        EXPECT_EQ(script.Shown().size(), 1u);
        return ok;
    }
    void SetUp() override
    {
        // Runs before each test, so edits to row do not carry over. The first argument is the name
        // and the second the label, as the dialog's boxes show.
        row = TrackLocn::MakeFromValues("L7", "Loc 7", 7);
        row.sound = "bell.wav";
    }

    TrackLocn row;
    // With the setting at 1 the label box starts ticked, which the edit mode test relies on.
    ScopedSetting autoLabel{SettingNo::LocNameAutoCreate, "1"};
};

TEST_F(NewLocationTest, ShowsTheIdAndTrackCountAndTakesTheEdits)
{
    // One track and several, for the singular and plural wording. The text is copied by name into
    // the lambda because C++17 does not let a structured binding be captured directly.
    for (const auto& [count, text] : {std::pair{1, "ID 7 (1 track)"}, std::pair{6, "ID 7 (6 tracks)"}})
        Ask(count, false, [&, text = text](wxDialog& d) {
            EXPECT_EQ(d.GetTitle(), "New Location");
            EXPECT_EQ(Text(d, IDC_NEWLOC_IDTEXT), text);
            uitest::ClickButton(d, IDCANCEL);
        });

    // The last of the six kinds, so the list must open at position 5 rather than at its first
    // entry.
    row.kind = TLK_SOUND_ONLY;
    const bool ok = Ask(2, false, [&](wxDialog& d) {
        EXPECT_EQ(Text(d, IDC_NEWLOC_LABEL), "Loc 7");
        EXPECT_EQ(Text(d, IDC_NEWLOC_NAME), "L7");
        auto* kinds = Item<wxChoice>(d, IDC_NEWLOC_KIND);
        ASSERT_EQ(kinds->GetCount(), 6u);
        EXPECT_EQ(kinds->GetSelection(), 5);
        EXPECT_EQ(FromWx(kinds->GetString(5)), GetTrackLocnKindName(TLK_SOUND_ONLY));
        auto* icon = Item<wxStaticBitmap>(d, IDC_NEWLOC_ICON);
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(icon->GetBitmap().IsOk());
        EXPECT_EQ(icon->GetBitmap().GetSize(), wxSize(40, 40));
        // Lets the dialog finish painting before the picture of it is taken.
        uitest::Pump();
        uitest::SaveScreenshot(uitest::Snapshot(d), "new-location");
        Item<wxTextCtrl>(d, IDC_NEWLOC_LABEL)->SetValue("Mill");
        Item<wxTextCtrl>(d, IDC_NEWLOC_NAME)->SetValue("Smith's Mill");
        // Position 2 in the list must come back as TLK_STAGING.
        propstest::ChooseItem(d, IDC_NEWLOC_KIND, 2);
        uitest::ClickButton(d, IDOK);
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(row.id, 7);
    EXPECT_EQ(row.label, "Mill");
    EXPECT_EQ(row.location, "Smith's Mill");
    EXPECT_EQ(row.kind, TLK_STAGING);
    // The sound was not touched, so OK must hand it back unchanged, like the id.
    EXPECT_EQ(row.sound, "bell.wav");
}

TEST_F(NewLocationTest, TheSoundChooserPicksAndItsCancelKeepsTheSound)
{
    StandInSoundPicker picker;
    // SetSelection sends no event, so the one a user's pick would send is built by hand. The
    // shared SendControlEvent does not fit: it sets a selection only for a wxChoice.
    auto chooseFirst = [](wxDialog& d) {
        auto* sounds = Item<wxComboBox>(d, IDC_NEWLOC_SOUND);
        ASSERT_NE(sounds, nullptr);
        ASSERT_GE(sounds->GetCount(), 1u);
        EXPECT_EQ(sounds->GetString(0), "Sound Chooser...");
        sounds->SetSelection(0);
        wxCommandEvent event(wxEVT_COMBOBOX, IDC_NEWLOC_SOUND);
        event.SetEventObject(sounds);
        event.SetInt(0);
        sounds->GetEventHandler()->ProcessEvent(event);
    };
    // The pick is still empty here, so a dialog that ignored the cancel would lose "bell.wav".
    picker.cancel = true;
    CString shown;
    ASSERT_TRUE(Ask(1, false, [&](wxDialog& d) {
        chooseFirst(d);
        shown = Text(d, IDC_NEWLOC_SOUND);
        uitest::ClickButton(d, IDOK);
    }));
    // The box must go back to the sound too, and not stay on the chooser entry that was picked.
    EXPECT_EQ(shown, "bell.wav");
    EXPECT_EQ(row.sound, "bell.wav");
    ASSERT_EQ(picker.titles.size(), 1u);
    EXPECT_EQ(picker.titles[0], "Layout");
    // The picker opens at the row's present sound, as a full path in the Layout sound folder.
    EXPECT_EQ(picker.starts[0], GetAppDataFolder() + "/Sounds/Layout/bell.wav");

    picker.cancel = false;
    // A full path with a space in the file name. The row keeps only the last part, "horn 2.wav".
    picker.pick = "/somewhere/Sounds/Layout/horn 2.wav";
    ASSERT_TRUE(Ask(1, false, [&](wxDialog& d) {
        chooseFirst(d);
        shown = Text(d, IDC_NEWLOC_SOUND);
        uitest::ClickButton(d, IDOK);
    }));
    EXPECT_EQ(shown, "horn 2.wav");
    EXPECT_EQ(row.sound, "horn 2.wav");
}

TEST_F(NewLocationTest, EditModeDisablesTheLabelBoxButStoresIt)
{
    CString title;
    bool boxOn = true, styleOn = true;
    ASSERT_TRUE(Ask(3, true, [&](wxDialog& d) {
        title = FromWx(d.GetTitle());
        boxOn = Enabled(d, IDC_NEWLOC_ADDLABEL);
        styleOn = Enabled(d, IDC_NEWLOC_STYLE);
        EXPECT_TRUE(Item<wxCheckBox>(d, IDC_NEWLOC_ADDLABEL)->GetValue());
        // Disabling a control stops the user, not the code, so the tick can still be cleared here.
        // OK then stores "0" for it.
        Item<wxCheckBox>(d, IDC_NEWLOC_ADDLABEL)->SetValue(false);
        uitest::ClickButton(d, IDOK);
    }));
    EXPECT_EQ(title, "Location Properties");
    EXPECT_FALSE(boxOn);
    EXPECT_TRUE(styleOn) << "the label style is edited in edit mode too";
    EXPECT_EQ(GetSettings()[SettingNo::LocNameAutoCreate].value, "0");
}

TEST_F(NewLocationTest, StyleOpensTheEditorWithTheName)
{
    std::set<RRObj*> tracks;
    // Built directly rather than through Ask, because the style editor has to be set before the
    // dialog runs.
    CNewLocDlg dialog(row, tracks, nullptr, false);
    std::vector<CString> samples;
    // The recorder takes the place of the editor, so no second dialog opens inside this one.
    dialog.SetStyleEditor([&](wxWindow*, const CString& sample) { samples.push_back(sample); });
    ScriptedDialogs script;
    script.Answer([&](wxDialog& d) {
        EXPECT_TRUE(Enabled(d, IDC_NEWLOC_STYLE));
        Item<wxTextCtrl>(d, IDC_NEWLOC_NAME)->SetValue("Yard East");
        // The sample is the name as typed at this moment, before any OK. The button leaves the
        // dialog open, so Cancel has to end it.
        uitest::ClickButton(d, IDC_NEWLOC_STYLE);
        uitest::ClickButton(d, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_EQ(samples[0], "Yard East");
}

} // namespace newdialogstest
