// The shipped sample driven from the keyboard, as run.sh starts it: the keys
// the Train menu shows and what one press of them does over the layout.
#include <gtest/gtest.h>

#include <wx/aui/auibar.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/uiaction.h>

#include "app/KZMApp.h"
#include "app/MainFrame.h"
#include "doc/KZMDoc.h"
#include "kit/CommandIds.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Tracks.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "ui/ReadableCheck.h"
#include "ui/ScreenGrab.h"
#include "ui/SampleRunFixture.h"
#include "ui/UiTestSupport.h"
#include "view/KZMView.h"
#include "view/ZoomView.h"

namespace sample_keys_test {

constexpr int kThrowUpcomingSwitch = 33170;

class SampleKeys : public SampleScriptRun {
protected:
    void Open()
    {
        StartLikeRunScript(false);
        CKZMApp& app = *GetKZMApp();
        ASSERT_TRUE(uitest::SettleUntil([&] { return app.GetActiveDoc() != nullptr; }));
        doc = app.GetActiveDoc();
        ASSERT_TRUE(uitest::SettleUntil([&] { return doc->IsStarted(); }));
        frame = app.MainFrame();
        frame->Raise();
        uitest::Settle(300);
    }
    CKZMDoc* doc = nullptr;
    CMainFrame* frame = nullptr;
};

// Space, which throws the switch ahead of the train, is shown beside Throw
// Upcoming Switch; pressed over the layout it throws that switch once.
TEST_F(SampleKeys, SpaceIsShownForThrowUpcomingSwitchAndThrowsItOnce)
{
    Open();
    wxMenuItem* item = frame->GetMenuBar()->FindItem(UiIdForCommand(kThrowUpcomingSwitch));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetItemLabel().AfterFirst('\t'), "Space");

    Layout& layout = doc->GetLayout();
    Train* train = layout.GetTrains().GetSelectedTrain();
    ASSERT_NE(train, nullptr);
    const int number = layout.FindNextSwitchAhead(*train);
    Jxn* jxn = layout.GetTracks().FindJxn(number);
    ASSERT_NE(jxn, nullptr);
    const int before = jxn->GetCurrentRoute();

    ZoomCanvas* canvas = doc->GetFirstView()->GetCanvas();
    ASSERT_NE(canvas, nullptr);
    ASSERT_TRUE(uitest::WaitUntilPlaced(*canvas));
    ASSERT_TRUE(uitest::SettleUntil([&] {
        canvas->SetFocus();
        return wxWindow::FindFocus() == canvas;
    }));
    wxUIActionSimulator keys;
    keys.Char(WXK_SPACE);
    ASSERT_TRUE(uitest::SettleUntil([&] { return jxn->GetCurrentRoute() != before; }));
    // A second throw from the menu's key would set it back.
    uitest::Settle(500);
    EXPECT_NE(jxn->GetCurrentRoute(), before);
    const auto faults = uitest::ReadabilityFaults(*frame);
    EXPECT_TRUE(faults.empty()) << uitest::JoinFaults(faults);
}

// Whether the window shows the focus mark: its edges, as the screen shows
// them, are drawn in the selection colour.
bool ShowsFocusMark(wxWindow& window)
{
    const wxRect r = window.GetScreenRect();
    const wxImage top = GrabScreenRect(wxRect(r.x + r.width / 4, r.y, r.width / 2, 1));
    const wxImage left = GrabScreenRect(wxRect(r.x, r.y + r.height / 4, 1, r.height / 2));
    const wxColour mark = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    const auto all = [&](const wxImage& strip) {
        if (!strip.IsOk())
            return false;
        for (int x = 0; x < strip.GetWidth(); ++x)
            for (int y = 0; y < strip.GetHeight(); ++y)
                if (strip.GetRed(x, y) != mark.Red() || strip.GetGreen(x, y) != mark.Green() ||
                    strip.GetBlue(x, y) != mark.Blue())
                    return false;
        return true;
    };
    return all(top) && all(left);
}

bool IsInside(const wxWindow& outer, const wxWindow* window)
{
    for (; window; window = window->GetParent())
        if (window == &outer)
            return true;
    return false;
}

// Tab, F6 and Ctrl+Tab move the keys between the layout, the tool bars and
// the Control Bar, and the window that has them shows it.
TEST_F(SampleKeys, TabF6AndCtrlTabShowWhereTheKeysGo)
{
    Open();
    ZoomCanvas* canvas = doc->GetFirstView()->GetCanvas();
    ASSERT_NE(canvas, nullptr);
    ASSERT_TRUE(uitest::WaitUntilPlaced(*canvas));
    wxWindow* bar = frame->GetControlBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(uitest::SettleUntil([&] {
        canvas->SetFocus();
        return wxWindow::FindFocus() == canvas;
    }));
    EXPECT_TRUE(uitest::SettleUntil([&] { return ShowsFocusMark(*canvas); })) << "the layout";
    wxUIActionSimulator keys;

    // F6: the next pane, the Control Bar, whose first button shows it; the
    // layout's mark goes.
    keys.Char(WXK_F6);
    ASSERT_TRUE(uitest::SettleUntil([&] { return IsInside(*bar, wxWindow::FindFocus()); }));
    wxWindow* button = wxWindow::FindFocus();
    EXPECT_NE(button, bar);
    EXPECT_TRUE(uitest::SettleUntil([&] { return ShowsFocusMark(*button); })) << button->GetName();
    EXPECT_TRUE(uitest::SettleUntil([&] { return !ShowsFocusMark(*canvas); })) << "the layout";
    // Tab: the bar's next button.
    keys.Char(WXK_TAB);
    ASSERT_TRUE(uitest::SettleUntil([&] { return wxWindow::FindFocus() != button; }));
    wxWindow* second = wxWindow::FindFocus();
    ASSERT_TRUE(IsInside(*bar, second));
    EXPECT_EQ(second->GetParent(), button->GetParent()) << second->GetName();
    EXPECT_TRUE(uitest::SettleUntil([&] { return ShowsFocusMark(*second); })) << second->GetName();
    EXPECT_TRUE(uitest::SettleUntil([&] { return !ShowsFocusMark(*button); })) << button->GetName();
    button = second;

    // Ctrl+Tab: the layout again (the only one open).
    keys.Char(WXK_TAB, wxMOD_CONTROL);
    ASSERT_TRUE(uitest::SettleUntil([&] { return wxWindow::FindFocus() == canvas; }));
    EXPECT_TRUE(uitest::SettleUntil([&] { return ShowsFocusMark(*canvas); })) << "the layout";
    EXPECT_TRUE(uitest::SettleUntil([&] { return !ShowsFocusMark(*button); })) << button->GetName();

    // Tab: from the layout to the first tool bar, which shows it.
    keys.Char(WXK_TAB);
    wxAuiToolBar* tools = nullptr;
    ASSERT_TRUE(uitest::SettleUntil([&] {
        tools = dynamic_cast<wxAuiToolBar*>(wxWindow::FindFocus());
        return tools != nullptr;
    })) << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetName() : wxString("none"));
    EXPECT_TRUE(uitest::SettleUntil([&] { return ShowsFocusMark(*tools); })) << tools->GetName();
    const auto faults = uitest::ReadabilityFaults(*frame);
    EXPECT_TRUE(faults.empty()) << uitest::JoinFaults(faults);
}

} // namespace sample_keys_test
