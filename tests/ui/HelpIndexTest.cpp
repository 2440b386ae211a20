// The help viewer's index over the program's own help book: a word a user
// types finds the pages of the tools it names.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpwnd.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include "MessageBox.h"
#include "app/HelpCommands.h"
#include "app/HelpTopics.h"
#include "foundation/Settings.h"
#include "ui/ReadableCheck.h"
#include "ui/UiTestSupport.h"

namespace help_index_test {

namespace fs = std::filesystem;

TEST(HelpIndex, FindsTheTurntableToolByPartOfItsName)
{
    // The book as the sources hold it, as an installation folder would.
    struct Install {
        CString& value = GetSettings()[SettingNo::InstallDirectory6].value;
        const CString old = value;
        ~Install() { value = old; }
    } install;
    install.value = (fs::path(VM_SOURCE_DIR) / "src/win/src/res").string().c_str();
    ScriptedMessageBoxes boxes;
    ASSERT_TRUE(ShowHelpFilePage(kHelpContentsPage));
    wxHtmlHelpWindow* window = GetHelpViewer()->GetHelpWindow();
    ASSERT_NE(window, nullptr);
    auto* text = wxDynamicCast(window->FindWindow(wxID_HTML_INDEXTEXT), wxTextCtrl);
    auto* find = wxDynamicCast(window->FindWindow(wxID_HTML_INDEXBUTTON), wxButton);
    auto* list = wxDynamicCast(window->FindWindow(wxID_HTML_INDEXLIST), wxListBox);
    ASSERT_TRUE(text && find && list);
    text->ChangeValue("turn");
    wxCommandEvent click(wxEVT_BUTTON, find->GetId());
    click.SetEventObject(find);
    find->ProcessWindowEvent(click);
    uitest::Pump(5);
    EXPECT_NE(list->FindString("Turntable Tool"), wxNOT_FOUND) << list->GetCount() << " found";
    if (list->FindString("Turntable Tool") != wxNOT_FOUND) {
        list->SetSelection(list->FindString("Turntable Tool"));
        wxCommandEvent chosen(wxEVT_LISTBOX, list->GetId());
        chosen.SetEventObject(list);
        chosen.SetInt(list->GetSelection());
        list->ProcessWindowEvent(chosen);
        uitest::Pump(5);
        EXPECT_EQ(window->GetHtmlWindow()->GetOpenedPageTitle(), "Turntables");
    }
    // The toolkit lays the contents side out again after the window shows;
    // the bookmarks box then still holds its text.
    uitest::PumpUntil([&] { return uitest::ReadabilityFaults(*window).empty(); });
    const std::vector<std::string> faults = uitest::ReadabilityFaults(*window);
    EXPECT_TRUE(faults.empty()) << uitest::JoinFaults(faults);
    EXPECT_TRUE(boxes.Shown().empty());
    CloseHelpViewer();
    uitest::Pump(5);
}

} // namespace help_index_test
