// The shipped sample driven from the keyboard, as run.sh starts it: the keys
// the Train menu shows and what one press of them does over the layout.
#include <gtest/gtest.h>

#include <wx/menu.h>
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

} // namespace sample_keys_test
