// What the model asks of the shell reaches the running program: the
// switch-crossing notice, the car-collection finder, and the names of new
// layouts.
#include "DocTestFixture.h"

#include "foundation/ModelServices.h"

namespace doctest {

TEST_F(DocTest, ModelRequestsReachTheRunningProgram)
{
    CMainFrame* frame = GetKZMApp()->MainFrame();
    // With the Switch pane shown and no layout, the notice goes on to the
    // command handlers, carrying the junction.
    frame->ShowPane(frame->GetPaneWindow(ID_PANE_SWITCH), true);
    std::vector<int> crossings;
    auto count = [&](wxCommandEvent& e) { crossings.push_back(e.GetInt()); };
    frame->Bind(wxEVT_MENU, count, ID_SWITCH_CROSSED);
    GetModelServices().OnSwitchCrossed(4);
    EXPECT_TRUE(crossings.empty()); // posted, not sent from inside the train step
    Pump();
    EXPECT_EQ(crossings, std::vector<int>{4});
    // With the pane hidden nothing shows the junction: the notice stops at the frame.
    frame->ShowPane(frame->GetPaneWindow(ID_PANE_SWITCH), false);
    GetModelServices().OnSwitchCrossed(5);
    Pump();
    EXPECT_EQ(crossings, std::vector<int>{4});
    frame->Unbind(wxEVT_MENU, count, ID_SWITCH_CROSSED);

    // A collection of the data folder is found by its name, case ignored.
    EXPECT_EQ(GetModelServices().FindCarCollection("loads"), CString("Loads"));
    EXPECT_EQ(GetModelServices().FindCarCollection("Nowhere"), CString());

    // New layouts count on from the last one made.
    CKZMDoc* a = New();
    CKZMDoc* b = New();
    ASSERT_TRUE(a && b);
    const CString first = a->GetLayout().GetName();
    ASSERT_EQ(first.Left(8), CString("Railroad"));
    EXPECT_EQ(b->GetLayout().GetName(), "Railroad" + IntToStr(StrToInt(first.Mid(8)) + 1));
}

} // namespace doctest
