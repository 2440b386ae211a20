// The Settings page of Script Central driven by clicks and typing: Trigger
// on Drag, the font size reaching the script windows, the recent-commands
// length, the rewind buttons after their warnings and the situation file
// commands.
#include <gtest/gtest.h>

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "MessageBox.h"
#include "app/KZMApp.h"
#include "doc/ViewTestFixture.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "kit/ArrowSpin.h"
#include "kit/BrowseStack.h"
#include "kit/CommandIds.h"
#include "kit/ScriptFont.h"
#include "script/ScrCentralSheet.h"
#include "script/ScriptDlg.h"
#include "script/ScriptTextEdit.h"
#include "script/TScriptMgr.h"

namespace scr_central_settings_page_test {

using namespace doctest;

// Keeps the commands the page sends to the main window.
struct SentCommands : DocServices {
    // The members are initialised in the order they are declared, so ids is ready before
    // SetDocServices installs this object. The services it displaces are kept in m_prev, and the
    // destructor puts them back.
    SentCommands() : m_prev(SetDocServices(this)) {}
    ~SentCommands() override { SetDocServices(m_prev); }
    // The id is only recorded and not passed on to m_prev, so a click on a file button has no
    // further effect through these services.
    void SendMainCommand(int id) override { ids.push_back(id); }
    std::vector<int> ids;
    DocServices* m_prev;
};

// Each test starts and ends with the same settings, no remembered message answers and no sheet
// left open. Both ends are needed because settings and answers outlive a single test.
class ScrCentralSettingsPageTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        TheBrowseStack().Clear();
        ClearRememberedMessageAnswers();
        SetDefaults();
    }
    void TearDown() override
    {
        // Stays null in tests that open no script window. The window goes before
        // ViewTest::TearDown because its parent is the main frame.
        if (editor)
            editor->DestroyEditor();
        if (wxDialog* open = GetKZMApp()->ShowScriptCentral())
            open->Destroy();
        // Destroy on a dialog only queues its deletion, so events are pumped here to let it go
        // before the base class tears down.
        Pump();
        ClearRememberedMessageAnswers();
        SetDefaults();
        ViewTest::TearDown();
    }
    // Call it once per test: the command toggles the sheet, and a second call would hide it. The
    // returned page belongs to the sheet, so the reference lasts only as long as the sheet does.
    CSCSettingsPage& OpenPage()
    {
        FrameCommand(ID_SCRIPT_CENTRAL);
        auto* sheet = dynamic_cast<CScrCentralSheet*>(GetKZMApp()->ShowScriptCentral());
        EXPECT_NE(sheet, nullptr);
        sheet->SetActivePage(CScrCentralSheet::TabSettings);
        uitest::Settle(200);
        return sheet->m_settingsPage;
    }
    // Clicks at the middle of the window's width. A negative y means the middle of the height as
    // well; otherwise y counts down from the top of the window.
    static void ClickOn(wxWindow& window, int y = -1)
    {
        wxUIActionSimulator sim;
        // The screen position is worked out only after the window has settled, or the mouse would
        // go to where it stood before.
        ASSERT_TRUE(uitest::WaitUntilPlaced(window));
        const wxSize size = window.GetSize();
        sim.MouseMove(window.ClientToScreen(wxPoint(size.x / 2, y < 0 ? size.y / 2 : y)));
        uitest::Settle(100);
        sim.MouseClick();
        uitest::Settle(200);
    }
    // Replaces the edit's text by typing.
    static void TypeInto(wxTextCtrl& edit, const char* text)
    {
        ClickOn(edit);
        // The click gives the edit the keyboard, which simulated keys need. With the whole text
        // selected, the first character typed replaces it.
        edit.SelectAll();
        wxUIActionSimulator sim;
        sim.Text(text);
        uitest::Settle(200);
    }
    // The catalogue's defaults of the three settings.
    static void SetDefaults()
    {
        // 255 has the low eight bits set, bit value 8 among them, so Trigger on Drag starts out
        // unchecked.
        GetSettings().SetInt(SettingNo::JunctionActions, 255);
        GetSettings().SetInt(SettingNo::SCTextFontSize, 16);
        GetSettings().SetInt(SettingNo::ScriptCmdBoxMRUSize, 10);
    }
    static int Setting(int n) { return GetSettings().GetInt(n); }

    CScriptDlg* editor = nullptr;
};

// The box works inversely to the bit: checking it clears 8 from the setting (255 - 8 = 247) and
// clearing it adds 8 again.
TEST_F(ScrCentralSettingsPageTest, TriggerOnDragClearsAndSetsBitEight)
{
    ASSERT_NE(OpenView(), nullptr);
    ASSERT_EQ(Setting(SettingNo::JunctionActions), 255);
    CSCSettingsPage& page = OpenPage();
    auto* box = page.GetDlgItemAs<wxCheckBox>(CSCSettingsPage::IDC_SC_TRIGGER_ON_DRAG);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->IsChecked());
    EXPECT_TRUE(box->GetLabel().StartsWith("Trigger on Drag\n\ndragging train"));
    // The label runs over several lines, so the click goes near the top of the control and not to
    // its middle.
    ClickOn(*box, 6);
    EXPECT_TRUE(box->IsChecked());
    EXPECT_EQ(Setting(SettingNo::JunctionActions), 247);
    ClickOn(*box, 6);
    EXPECT_EQ(Setting(SettingNo::JunctionActions), 255);
}

TEST_F(ScrCentralSettingsPageTest, SizesAreStoredClampedAndTheFontReachesScriptWindows)
{
    CKZMView* view = OpenView();
    ASSERT_NE(view, nullptr);
    TScriptMgr& scripts = view->GetKZMDoc()->GetLayout().GetScripts();
    // The script is fetched back by the number AddScript returns, since the TScript passed in is a
    // temporary that ends with this statement.
    TScript* script = scripts.FindById(scripts.AddScript(TScript(&scripts, "NOTE font")));
    ASSERT_NE(script, nullptr);
    editor = new CScriptDlg(script->number, &Frame());
    ASSERT_TRUE(editor->Create(&Frame()));
    editor->Show();
    Pump();
    int heard = 0;
    // A plain child of the main frame that counts the font events, to show that they reach windows
    // other than the script editor.
    wxWindow listener(&Frame(), wxID_ANY);
    listener.Bind(EVT_SCRIPT_FONT_CHANGED, [&](wxCommandEvent&) { ++heard; });

    CSCSettingsPage& page = OpenPage();
    auto* font = page.GetDlgItemAs<wxTextCtrl>(CSCSettingsPage::IDC_SC_FONT_SIZE);
    auto* mru = page.GetDlgItemAs<wxTextCtrl>(CSCSettingsPage::IDC_SC_MRU_SIZE);
    auto* fontSpin = page.GetDlgItemAs<CArrowSpin>(CSCSettingsPage::IDC_SC_FONT_SPIN);
    auto* mruSpin = page.GetDlgItemAs<CArrowSpin>(CSCSettingsPage::IDC_SC_MRU_SPIN);
    ASSERT_TRUE(font && mru && fontSpin && mruSpin);
    EXPECT_EQ(font->GetValue(), "16");
    EXPECT_EQ(mru->GetValue(), "10");
    // The arrows' range differs from the limits on typed font sizes: the spin runs from 4 to 60,
    // while typed values are stored between 1 and 40.
    EXPECT_EQ(fontSpin->GetMin(), 4);
    EXPECT_EQ(fontSpin->GetMax(), 60);
    EXPECT_EQ(mruSpin->GetMin(), 1);
    EXPECT_EQ(mruSpin->GetMax(), 30);

    // Each row types a value and names what is stored: 45 stays in the edit but is stored as 40.
    // The last row for each edit matters later, as the font checks expect 22 and the arrow steps
    // start from 22 and 7.
    const struct {
        wxTextCtrl* edit;
        int setting;
        const char* typed;
        int stored;
    } cases[] = {{font, SettingNo::SCTextFontSize, "0", 1},   {font, SettingNo::SCTextFontSize, "45", 40},
                 {font, SettingNo::SCTextFontSize, "22", 22}, {mru, SettingNo::ScriptCmdBoxMRUSize, "0", 1},
                 {mru, SettingNo::ScriptCmdBoxMRUSize, "99", 30}, {mru, SettingNo::ScriptCmdBoxMRUSize, "7", 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TypeInto(*c.edit, c.typed);
        EXPECT_EQ(c.edit->GetValue(), c.typed) << "the edit keeps what was typed";
        EXPECT_EQ(Setting(c.setting), c.stored);
    }
    // Letters never reach the edit.
    TypeInto(*mru, "7x");
    EXPECT_EQ(mru->GetValue(), "7");
    EXPECT_EQ(Setting(SettingNo::ScriptCmdBoxMRUSize), 7);

    EXPECT_GT(heard, 0);
    EXPECT_EQ(editor->GetEdit()->GetFont(), GetScriptFont());
    EXPECT_EQ(ScriptFontSpec(), "22, 0, 0, 0, Courier New");

    // The arrows step from the shown value.
    ClickOn(*fontSpin, 2);
    EXPECT_EQ(font->GetValue(), "23");
    EXPECT_EQ(Setting(SettingNo::SCTextFontSize), 23);
    ClickOn(*mruSpin, mruSpin->GetSize().y - 2);
    EXPECT_EQ(mru->GetValue(), "6");
    EXPECT_EQ(Setting(SettingNo::ScriptCmdBoxMRUSize), 6);
}

// Set and Clear are enabled in turn: with no point saved only Set can be used, and once it is set
// only Clear, until the point is erased.
TEST_F(ScrCentralSettingsPageTest, RewindButtonsAskFirstAndFollowThePoint)
{
    CKZMView* view = OpenView();
    ASSERT_NE(view, nullptr);
    RewindPoint& rewind = view->GetKZMDoc()->GetLayout().GetScripts().GetRewindPoint();
    ASSERT_FALSE(rewind.HasSaved());
    CSCSettingsPage& page = OpenPage();
    auto* set = page.GetDlgItemAs<wxButton>(CSCSettingsPage::IDC_SC_SET_REWIND);
    auto* clear = page.GetDlgItemAs<wxButton>(CSCSettingsPage::IDC_SC_CLEAR_REWIND);
    ASSERT_TRUE(set && clear);
    EXPECT_TRUE(set->IsEnabled());
    EXPECT_FALSE(clear->IsEnabled());

    ScriptedMessageBoxes boxes;
    // The answer is queued before the click, because the box opens and is answered while the click
    // is being handled.
    boxes.Answer(IDCANCEL);
    ClickOn(*set);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    // Find returns 0 only when the text begins with these words.
    EXPECT_EQ(boxes.LastText().Find("This action sets"), 0);
    EXPECT_FALSE(rewind.HasSaved()) << "Cancel leaves the point";

    boxes.Answer(IDOK);
    ClickOn(*set);
    EXPECT_TRUE(rewind.HasSaved());
    EXPECT_TRUE(clear->IsEnabled());
    EXPECT_FALSE(set->IsEnabled()) << "the trains stand at the point just set";

    boxes.Answer(IDOK);
    ClickOn(*clear);
    EXPECT_EQ(boxes.LastText().Find("This action erases"), 0);
    EXPECT_FALSE(rewind.HasSaved());
    EXPECT_FALSE(clear->IsEnabled());
    EXPECT_TRUE(set->IsEnabled());
}

TEST_F(ScrCentralSettingsPageTest, SaveAndLoadSendTheirCommands)
{
    ASSERT_NE(OpenView(), nullptr);
    CSCSettingsPage& page = OpenPage();
    // Installed after the page is open, so that only the commands sent by the two clicks are
    // recorded.
    SentCommands sent;
    for (int id : {CSCSettingsPage::IDC_SC_SAVE_SITUATION, CSCSettingsPage::IDC_SC_LOAD_SITUATION}) {
        auto* button = page.GetDlgItemAs<wxButton>(id);
        ASSERT_NE(button, nullptr);
        ClickOn(*button);
    }
    // Comparing the whole list checks the order and that each click sent exactly one command: 367
    // for saving, then 366 for loading.
    EXPECT_EQ(sent.ids, (std::vector<int>{367, 366}));
}

} // namespace scr_central_settings_page_test
