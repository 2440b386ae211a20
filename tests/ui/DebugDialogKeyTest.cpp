// The Debug Dialog reached as a developer reaches it: the program started
// with --developer, Ctrl+Alt+Shift+D on the main window, the action chosen
// with the arrow keys and the inputs typed. Without the switch the key
// does nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <wx/combobox.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "app/KZMApp.h"
#include "app/MainFrame.h"
#include "devtools/DebugDlg.h"
#include "kit/ModalRun.h"
#include "ui/AppStartupFixture.h"
#include "ui/ScreenGrab.h"
#include "ui/UiTestSupport.h"

namespace debug_dialog_key_test {

namespace fs = std::filesystem;

constexpr int kDirListingRow = 19;

class DebugDialogKey : public AppStartup {
protected:
    bool StartWith(std::vector<std::string> args)
    {
        m_args.reset(); // the runner's own line back before the next is set
        m_args = std::make_unique<ScopedAppArgs>(std::move(args));
        StoreInt("ShowSplashScreen", 0);
        StoreInt("ShowOpenDlg", 0);
        return Start();
    }
    // The developer's key pressed over the main window.
    static void PressDeveloperKey()
    {
        CMainFrame& frame = *GetKZMApp()->MainFrame();
        frame.Raise();
        uitest::Settle(200);
        wxUIActionSimulator keys;
        ASSERT_TRUE(uitest::WaitUntilPlaced(frame));
        keys.MouseMove(frame.GetScreenRect().GetLeftTop() + wxPoint(frame.GetSize().x / 2, frame.GetSize().y / 2));
        uitest::Settle(100);
        keys.Char('D', wxMOD_CONTROL | wxMOD_ALT | wxMOD_SHIFT);
        uitest::Settle(200);
    }
    // Steps the action list down from "Default" to the row with the arrow key.
    static void ChooseWithKeys(wxDialog& d, int row)
    {
        auto* list = dynamic_cast<wxComboBox*>(d.FindWindow(IDC_DEBUG_ACTION));
        ASSERT_NE(list, nullptr);
        wxUIActionSimulator keys;
        ASSERT_TRUE(uitest::WaitUntilPlaced(*list));
        keys.MouseMove(list->GetScreenRect().GetLeftTop() + wxPoint(20, list->GetSize().y / 2));
        uitest::Settle(50);
        keys.MouseClick();
        uitest::Settle(100);
        for (int i = 0; i < row; ++i) {
            keys.Char(WXK_DOWN);
            uitest::Settle(20);
        }
        EXPECT_TRUE(uitest::SettleUntil([&] { return list->GetSelection() == row; }))
            << list->GetSelection();
    }
    // The dialog's picture matches the recorded one within a small share.
    static void ExpectLooksAsRecorded(wxDialog& d)
    {
        const wxImage shot = uitest::Shot(d);
        uitest::SaveScreenshot(shot, "debug_dialog");
        const wxString recorded = VM_FIXTURES_DIR "/ui/debug_dialog.png";
        const char* update = std::getenv("VM_UPDATE_UI_FIXTURES");
        if (update && *update == '1') {
            ASSERT_TRUE(shot.SaveFile(recorded, wxBITMAP_TYPE_PNG));
            return;
        }
        wxImage expected;
        ASSERT_TRUE(expected.LoadFile(recorded, wxBITMAP_TYPE_PNG)) << recorded;
        const double share = uitest::DifferentPixelShare(shot, expected, 64, 2);
        EXPECT_LT(share, 0.01) << share << " differ; see ui-screenshots/debug_dialog.png";
    }
    // Typed into a field as the developer types.
    static void TypeInto(wxDialog& d, int id, const std::string& text)
    {
        auto* field = dynamic_cast<wxTextCtrl*>(d.FindWindow(id));
        ASSERT_NE(field, nullptr);
        field->SetFocus();
        uitest::Settle(50);
        wxUIActionSimulator keys;
        keys.Text(text.c_str());
        EXPECT_TRUE(uitest::SettleUntil([&] { return field->GetValue().utf8_string() == text; }))
            << field->GetValue().utf8_string();
    }

    ScriptedDialogs dialogs;
};

TEST_F(DebugDialogKey, TheKeyOpensTheDialogOnlyWithTheSwitch)
{
    ASSERT_TRUE(StartWith({"velmorantis"}));
    PressDeveloperKey();
    EXPECT_TRUE(dialogs.Shown().empty());
    Stop();

    ASSERT_TRUE(StartWith({"velmorantis", "--developer"}));
    EXPECT_TRUE(GetKZMApp()->IsDeveloper());
    dialogs.Answer([](wxDialog& d) {
        ChooseWithKeys(d, kDirListingRow);
        EXPECT_EQ(dynamic_cast<CDebugDlg&>(d).GetDlgItemText(IDC_DEBUG_OUTPUT),
                  CString("Enter dir name and output file"));
        ExpectLooksAsRecorded(d);
        uitest::ClickButton(d, IDCANCEL);
    });
    PressDeveloperKey();
    ASSERT_TRUE(uitest::SettleUntil([&] { return !dialogs.Shown().empty(); }));
    EXPECT_EQ(dialogs.Shown()[0].title, "Debug Dialog");
    EXPECT_FALSE(dialogs.Shown()[0].timedOut);
}

// Runs once "Dir listing to xml" writes its listing.
TEST_F(DebugDialogKey, DirListingToXmlWritesTheFolderTyped)
{
    const fs::path folder = fs::path(VM_FIXTURES_DIR) / "devtools" / "listing";
    const fs::path out = home.Dir() / "dir_out.xml";
    ASSERT_TRUE(StartWith({"velmorantis", "--developer"}));
    dialogs.Answer([&](wxDialog& d) {
        ChooseWithKeys(d, kDirListingRow);
        ExpectLooksAsRecorded(d);
        TypeInto(d, IDC_DEBUG_FILE, folder.string());
        TypeInto(d, IDC_DEBUG_AUX, out.string());
        uitest::ClickButton(d, IDOK);
        EXPECT_TRUE(d.IsShown()); // Go runs the action and the dialog stays
        uitest::ClickButton(d, IDCANCEL);
    });
    PressDeveloperKey();
    ASSERT_TRUE(uitest::SettleUntil([&] { return !dialogs.Shown().empty(); }));
    std::ifstream in(out, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string xml = text.str();
    while (!xml.empty() && (xml.back() == '\n' || xml.back() == '\r'))
        xml.pop_back();
    // Folders before files, names in character-code order.
    EXPECT_EQ(xml, "<folder name=\"listing\">\r\n"
                   "<folder name=\"sub\">\r\n<file name=\"c.txt\"></file>\r\n</folder>\r\n"
                   "<file name=\"A.txt\"></file>\r\n"
                   "<file name=\"b.txt\"></file>\r\n"
                   "</folder>");
}

} // namespace debug_dialog_key_test
