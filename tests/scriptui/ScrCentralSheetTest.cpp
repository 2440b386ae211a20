// The Script Central sheet over a layout: opened and hidden by its command,
// its tabs, the back and forward history driven by clicks, the page
// commands reaching the active page, and the tab remembered by OK.
#include <gtest/gtest.h>

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/uiaction.h>

#include "Profile.h"
#include "app/KZMApp.h"
#include "common/ScopedSetting.h"
#include "common/TempDir.h"
#include "doc/ViewTestFixture.h"
#include "kit/BrowseStack.h"
#include "kit/CommandIds.h"
#include "foundation/Settings.h"
#include "kit/ModelessMgr.h"
#include "script/ScrCentralSheet.h"
#include "view/ViewCommandServices.h"
#include "ScrCentralTestFixture.h"

namespace scr_central_sheet_test {

using namespace doctest;

class ScrCentralSheetTest : public ScrCentralTest {
protected:
    static CScrCentralSheet* OpenSheet()
    {
        FrameCommand(ID_SCRIPT_CENTRAL);
        return dynamic_cast<CScrCentralSheet*>(GetKZMApp()->ShowScriptCentral());
    }
    static void ClickAt(wxWindow& target, const wxPoint& client)
    {
        EXPECT_TRUE(uitest::WaitUntilPlaced(target)) << "the window never settled on the screen";
        wxUIActionSimulator sim;
        sim.MouseMove(target.ClientToScreen(client));
        uitest::Settle(100);
        sim.MouseClick();
        uitest::Settle(200);
    }
    static void ClickButton(wxButton& button)
    {
        ClickAt(button, wxPoint(button.GetSize().x / 2, button.GetSize().y / 2));
    }
    // Clicks the tab's label: the tab is found by hit-testing along the strip.
    static void ClickTab(CScrCentralSheet& sheet, int tab)
    {
        wxBookCtrlBase& book = *sheet.GetBook();
        for (int y = 4; y < 40; y += 4)
            for (int x = 2; x < book.GetSize().x; x += 3)
                if (book.HitTest(wxPoint(x, y)) == tab) {
                    ClickAt(book, wxPoint(x + 6, y));
                    uitest::SettleUntil([&] { return sheet.GetActiveIndex() == tab; });
                    return;
                }
        ADD_FAILURE() << "no tab " << tab << " on the strip";
    }
};

TEST_F(ScrCentralSheetTest, CommandShowsHidesAndShowsTheSameSheet)
{
    ASSERT_NE(OpenView(), nullptr);
    CScrCentralSheet* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->IsShown());
    EXPECT_EQ(sheet->GetTitle(), "Script Central");
    EXPECT_EQ(sheet->GetPositionKey(), "Script_Central");
    EXPECT_TRUE(sheet->HasFlag(wxRESIZE_BORDER));
    EXPECT_TRUE(UpdateCommand(Frame(), ID_SCRIPT_CENTRAL).checked);
    EXPECT_EQ(sheet->GetActiveIndex(), 0) << "a last page of -1 opens the first tab";
    const char* const captions[] = {"Scripts", "Junction Actions", "Subroutines", "Reference", "Settings",
                                    "Variables"};
    ASSERT_EQ(sheet->GetBook()->GetPageCount(), 6u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(sheet->GetBook()->GetPageText(i), captions[i]);
    ASSERT_NE(sheet->GetBackButton(), nullptr);
    EXPECT_EQ(sheet->GetBackButton()->GetLabel(), "<<");
    EXPECT_EQ(sheet->GetForwardButton()->GetLabel(), ">>");
    EXPECT_FALSE(sheet->GetBackButton()->IsEnabled());
    EXPECT_FALSE(sheet->GetForwardButton()->IsEnabled());
    EXPECT_TRUE(TheBrowseStack().GetEntries().empty()) << "the opening page is no visit";

    FrameCommand(ID_SCRIPT_CENTRAL);
    EXPECT_FALSE(sheet->IsShown());
    EXPECT_FALSE(UpdateCommand(Frame(), ID_SCRIPT_CENTRAL).checked);
    EXPECT_EQ(OpenSheet(), sheet);
    EXPECT_TRUE(sheet->IsShown());
}

TEST_F(ScrCentralSheetTest, BackAndForwardFollowTheVisitedTabs)
{
    ASSERT_NE(OpenView(), nullptr);
    CScrCentralSheet* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    uitest::Settle(300);
    wxButton& back = *sheet->GetBackButton();
    wxButton& forward = *sheet->GetForwardButton();
    // The buttons sit at the left under the tabs, level with OK.
    EXPECT_EQ(back.GetPosition().x, sheet->GetBook()->GetPosition().x);
    EXPECT_EQ(back.GetPosition().y, sheet->FindWindow(IDOK)->GetPosition().y);
    EXPECT_EQ(forward.GetPosition().x, back.GetPosition().x + back.GetSize().x + 6);

    for (int tab : {1, 2, 3})
        ClickTab(*sheet, tab);
    ASSERT_EQ(sheet->GetActiveIndex(), 3);
    EXPECT_TRUE(back.IsEnabled());
    EXPECT_FALSE(forward.IsEnabled());
    ClickButton(back);
    ClickButton(back);
    EXPECT_EQ(sheet->GetActiveIndex(), 1);
    EXPECT_FALSE(back.IsEnabled());
    EXPECT_TRUE(forward.IsEnabled());
    ClickButton(forward);
    EXPECT_EQ(sheet->GetActiveIndex(), 2);
    ClickButton(back);
    // A new visit drops the forward part; back leads to the first visit.
    ClickTab(*sheet, 4);
    EXPECT_FALSE(forward.IsEnabled());
    EXPECT_TRUE(back.IsEnabled());
    ClickButton(back);
    EXPECT_EQ(sheet->GetActiveIndex(), 1);
    ASSERT_EQ(TheBrowseStack().GetEntries().size(), 2u);
    EXPECT_EQ(TheBrowseStack().GetEntries()[1], (BrowseContext{4, -1}));
}

TEST_F(ScrCentralSheetTest, PageCommandsReachTheActivePage)
{
    ASSERT_NE(OpenView(), nullptr);
    // Without the sheet every page command is off.
    EXPECT_FALSE(UpdateCommand(Frame(), ID_SCRIPT_PAGE_FIRST + 4).enabled);
    CScrCentralSheet* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    struct Case {
        int tab;
        bool refresh; // 33554 and Select All 33558
        bool usable;  // a picked layout text may go into the page
    };
    const Case cases[] = {{0, true, true}, {3, true, false}, {4, false, false}, {5, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        sheet->SetActivePage(c.tab);
        for (int id = ID_SCRIPT_PAGE_FIRST; id <= ID_SCRIPT_PAGE_LAST; ++id) {
            const CommandUi ui = UpdateCommand(Frame(), id);
            const int index = id - ID_SCRIPT_PAGE_FIRST;
            // A layout without master script and command box may add them.
            const bool adds = index == 5 || index == 11 || (c.tab == 0 && index == 6);
            EXPECT_EQ(ui.enabled, c.refresh && (index == 4 || index == 8 || adds)) << id;
            EXPECT_FALSE(ui.checked) << id;
        }
        EXPECT_EQ(sheet->IsActivePageUsable(), c.usable);
        EXPECT_EQ(GetViewCommandServices().IsScriptCentralPageUsable(), c.usable);
        // Routed commands on any page, Settings too, leave the sheet as it was.
        FrameCommand(ID_SCRIPT_PAGE_FIRST + 4);
        FrameCommand(ID_SCRIPT_PAGE_FIRST + 1);
        EXPECT_EQ(sheet->GetActiveIndex(), c.tab);
    }
    // The document's refresh command finds the sheet.
    RunCommand(Frame(), 33024);
    EXPECT_TRUE(sheet->IsShown());
    // Hidden, it takes no picked text.
    sheet->SetActivePage(0);
    FrameCommand(ID_SCRIPT_CENTRAL);
    EXPECT_FALSE(GetViewCommandServices().IsScriptCentralPageUsable());
}

TEST_F(ScrCentralSheetTest, OkRemembersTheTabAndCancelDoesNot)
{
    // No subroutine rows: a row chosen on tab 2 would be a visit of its own.
    ScopedTempDir emptyData{"scsheet"};
    ScopedSetting dataFolder{SettingNo::DataDirectory6, emptyData.Path().c_str()};
    CKZMView* view = OpenView();
    ASSERT_NE(view, nullptr);
    CKZMApp& app = *GetKZMApp();
    CScrCentralSheet* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    uitest::Settle(200);
    ClickTab(*sheet, 2);
    // A junction the pages highlighted is cleared when the sheet goes.
    RRObjList& jxns = view->GetKZMDoc()->GetLayout().GetTracks().GetJxnList();
    ASSERT_GT(jxns.GetCount(), 0);
    RRObj* jxn = jxns.GetObjAt(0);
    ASSERT_TRUE(view->GetKZMDoc()->HighlightObject(false, jxn->GetId(), false, false));
    ASSERT_TRUE(jxn->HasFlags(RRF_HILITE));
    ClickButton(*dynamic_cast<wxButton*>(sheet->FindWindow(IDOK)));
    ASSERT_TRUE(uitest::SettleUntil([&] { return app.ShowScriptCentral() == nullptr; }));
    EXPECT_FALSE(jxn->HasFlags(RRF_HILITE));
    EXPECT_EQ(app.ScriptCentralLastPage, 2);
    EXPECT_EQ(app.ScriptCentralLastItem, -1);
    EXPECT_FALSE(GetProfileString("WindowPos", "Script_Central", "").IsEmpty());

    sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetActiveIndex(), 2);
    // The earlier history goes on in the new sheet.
    const std::vector<BrowseContext> kept = {{2, -1}};
    EXPECT_EQ(TheBrowseStack().GetEntries(), kept);
    sheet->SetActivePage(5);
    ClickButton(*dynamic_cast<wxButton*>(sheet->FindWindow(IDCANCEL)));
    ASSERT_TRUE(uitest::SettleUntil([&] { return app.ShowScriptCentral() == nullptr; }));
    EXPECT_EQ(app.ScriptCentralLastPage, 2);
}

TEST_F(ScrCentralSheetTest, StoredPlacementNamesTheTab)
{
    ASSERT_NE(OpenView(), nullptr);
    WriteProfileString("WindowPos", "Script_Central", "40,40,560,760,3");
    CScrCentralSheet* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetActiveIndex(), 3);
}

TEST(ScrCentralSheetModel, StartTabOutsideTheSheetIsRefused)
{
    for (int tab : {-1, 6})
        EXPECT_THROW(CScrCentralSheet(nullptr, tab), std::invalid_argument) << tab;
}

} // namespace scr_central_sheet_test
