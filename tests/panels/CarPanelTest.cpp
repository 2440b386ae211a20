// Car image panels: the extended panel's first column width from setting
// CarPanelLeftWidth, the splitter's drag rules and the stored width, and a
// panel without a car.
#include <gtest/gtest.h>

#include <wx/frame.h>

#include "common/ScopedSetting.h"
#include "foundation/Settings.h"
#include "panels/CarPanel.h"
#include "ui/UiTestSupport.h"

namespace car_panel_test {

TEST(CarPanelExTest, SplitterDragRules)
{
    const struct {
        int x, client, expected;
    } cases[] = {{90, 500, -1}, {119, 500, -1}, {120, 500, 120}, {200, 500, 200},
                 {380, 500, 380}, {381, 500, -1}, {10, 200, 10}, {190, 239, 190}};
    for (const auto& c : cases)
        EXPECT_EQ(CarPanelEx::SplitterWidthFor(c.x, c.client), c.expected) << c.x << " " << c.client;
}

TEST(CarPanelExTest, ColumnFromTheSettingAndTheSplitterStoresIt)
{
    ScopedSetting width(SettingNo::CarPanelLeftWidth, "wide");
    auto* frame = new wxFrame(nullptr, wxID_ANY, "car panel");
    auto* panel = new CarPanelEx(frame, wxID_ANY, wxPoint(0, 0), wxSize(300, 80));
    frame->SetClientSize(300, 80);
    frame->Show();
    panel->SetSize(300, 80);
    EXPECT_FALSE(panel->HasCar());
    // Not a number: half of a panel under 400 pixels.
    EXPECT_EQ(panel->GetLeftWidth(), 0);
    EXPECT_EQ(panel->EnsureLeftWidth(), 150);
    EXPECT_TRUE(panel->IsOnSplitter(wxPoint(154, 10)));
    EXPECT_FALSE(panel->IsOnSplitter(wxPoint(155, 10)));

    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetPosition(wxPoint(151, 10));
    panel->GetEventHandler()->ProcessEvent(down);
    wxMouseEvent drag(wxEVT_MOTION);
    drag.SetPosition(wxPoint(170, 10));
    drag.SetLeftDown(true);
    panel->GetEventHandler()->ProcessEvent(drag);
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.SetPosition(wxPoint(170, 10));
    panel->GetEventHandler()->ProcessEvent(up);
    EXPECT_EQ(panel->GetLeftWidth(), 170);
    EXPECT_EQ(GetSettings()[SettingNo::CarPanelLeftWidth].value, CString("170"));
    frame->Destroy();
    uitest::Pump(5);
}

} // namespace car_panel_test
