// The zooming child control: content fitted and centred with its margins,
// the bars measured again when a fitted control changes size, the scrolled
// place kept when a zoomed one grows, and the wheel and bar events.
#include <gtest/gtest.h>

#include "draw/RenderTestUtil.h"
#include "view/OffScreenFrame.h"
#include "view/ZoomCtrl.h"

namespace zoom_ctrl_test {

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);

// Paints its whole content red.
class RedCtrl : public CZoomCtrl {
public:
    using CZoomCtrl::CZoomCtrl;
    using CZoomCtrl::SetRefit;
    using CZoomCtrl::SetScale;
    void Draw(wxDC& dc) override
    {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(*wxRED_BRUSH);
        const CRect& c = GetContentRect();
        dc.DrawRectangle(c.left, c.top, c.Width(), c.Height());
    }
};

class ZoomCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.Create(wxSize(600, 400));
        ctrl = new RedCtrl(window.panel, wxID_ANY, wxPoint(0, 0), wxSize(400, 200));
        window.Show();
    }
    void TearDown() override { window.Destroy(); }

    void Resize(int w, int h)
    {
        ctrl->SetSize(0, 0, w, h);
        EXPECT_TRUE(uitest::SettleUntil([&] { return ctrl->GetSize() == wxSize(w, h); }));
        uitest::Settle(100);
    }

    // What the paint handler would show, drawn off the screen.
    wxImage Picture()
    {
        const wxSize s = ctrl->GetClientSize();
        return DrawOnDc(s.x, s.y, [&](wxDC& dc) {
            ctrl->PrepareDC(dc);
            ctrl->Draw(dc);
        });
    }

    OffScreenFrame window;
    RedCtrl* ctrl = nullptr;
};

} // namespace

// Content smaller than the window on an axis sits in its middle, inside the
// margins of 12 and 8 pixels.
TEST_F(ZoomCtrlTest, FittedContentIsCentred)
{
    ASSERT_EQ(ctrl->GetClientSize(), wxSize(400, 200));
    struct Case {
        CRect content;
        double scale;
        CRect shown;
    } cases[] = {
        // 1000 square at 5 a pixel: 200 square, less the margins, centred across.
        {CRect(0, 0, 1000, 1000), 5.0, CRect(112, 8, 288, 192)},
        // Wide and flat: the width fills, the strip sits halfway down.
        {CRect(0, 0, 2000, 100), 5.0, CRect(12, 98, 388, 102)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content.right);
        ctrl->SetContentRect(c.content, true);
        EXPECT_DOUBLE_EQ(ctrl->GetFitScale(), c.scale);
        const wxImage img = Picture();
        const CRect red = BoxOfColour(img, kRed, 10);
        EXPECT_NEAR(red.left, c.shown.left, 1);
        EXPECT_NEAR(red.top, c.shown.top, 1);
        EXPECT_NEAR(red.right, c.shown.right, 1);
        EXPECT_NEAR(red.bottom, c.shown.bottom, 1);
        // Fitted content needs no bars.
        EXPECT_FALSE(ctrl->GetScrollBars().IsContentLarger(true));
        EXPECT_FALSE(ctrl->GetScrollBars().IsContentLarger(false));
    }
}

// Shrinking a fitted control fits the content again: no bars appear for
// the size the content had in the larger window.
TEST_F(ZoomCtrlTest, FittedControlShrinksWithoutBars)
{
    ctrl->SetContentRect(CRect(0, 0, 1000, 1000), true);
    Resize(200, 100);
    EXPECT_FALSE(ctrl->GetScrollBars().IsContentLarger(true));
    EXPECT_FALSE(ctrl->GetScrollBars().IsContentLarger(false));
    EXPECT_DOUBLE_EQ(ctrl->GetFitScale(), 10.0);
    const CRect red = BoxOfColour(Picture(), kRed, 10);
    EXPECT_NEAR(red.Height(), 100 - 16, 1);
}

// A zoomed-in control that grows shows the same part of its content: the
// scroll position grows with the page.
TEST_F(ZoomCtrlTest, GrowingKeepsTheRelativeScrollPosition)
{
    ctrl->SetRefit(false);
    ctrl->SetScale(0.25); // 1000 units show as 4000 pixels
    ctrl->SetContentRect(CRect(0, 0, 1000, 1000), true);
    Resize(200, 100);
    ScrollBarManager& bars = ctrl->GetScrollBars();
    ASSERT_TRUE(bars.IsContentLarger(false));
    bars.ScrollTo(0, 300);
    const int oldPage = bars.GetPage(false);
    ASSERT_GT(oldPage, 0);

    Resize(400, 200);
    const int newPage = bars.GetPage(false);
    EXPECT_EQ(newPage, ctrl->GetClientSize().y);
    EXPECT_EQ(bars.GetPosition(false), 300 * newPage / oldPage);
    EXPECT_EQ(ctrl->GetScrollPos(wxVERTICAL), bars.GetPosition(false));
    // The drawing follows the bar.
    wxMemoryDC dc;
    ctrl->PrepareDC(dc);
    EXPECT_EQ(dc.GetDeviceOrigin().y, -bars.GetPosition(false));
}

// The wheel and the bar's requests reach the scroll-bar manager.
TEST_F(ZoomCtrlTest, WheelAndBarEventsScroll)
{
    ctrl->SetRefit(false);
    ctrl->SetScale(0.25);
    ctrl->SetContentRect(CRect(0, 0, 1000, 1000), true);
    ScrollBarManager& bars = ctrl->GetScrollBars();

    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.m_wheelRotation = -120;
    wheel.m_wheelDelta = 120;
    wheel.m_linesPerAction = 3;
    wheel.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
    ctrl->ProcessWindowEvent(wheel);
    EXPECT_EQ(bars.GetPosition(false), 60);

    wxScrollWinEvent line(wxEVT_SCROLLWIN_LINEDOWN, 0, wxHORIZONTAL);
    ctrl->ProcessWindowEvent(line);
    EXPECT_EQ(bars.GetPosition(true), 60);

    // Dragged past the end: it stops where the last page shows.
    wxScrollWinEvent drag(wxEVT_SCROLLWIN_THUMBTRACK, 100000, wxVERTICAL);
    ctrl->ProcessWindowEvent(drag);
    EXPECT_EQ(bars.GetPosition(false), 4000 - bars.GetPage(false));
}

// Whether the content shows at a useful size.
TEST_F(ZoomCtrlTest, CheckDisplaySize)
{
    struct Case {
        CRect content;
        bool zoomedOutTest;
        bool result;
    } cases[] = {
        {CRect(), false, false},                 // nothing to show
        {CRect(0, 0, 1000, 1000), false, false}, // 200 square: no side over 240
        {CRect(0, 0, 1000, 400), false, true},   // 400 × 160
        {CRect(0, 0, 4000, 100), false, false},  // 400 × 10: too flat
        {CRect(0, 0, 10000, 10000), true, true}, // 50 units a pixel
        {CRect(0, 0, 1000, 1000), true, false},  // 5 units a pixel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.content.right << "x" << c.content.bottom << " "
                                        << c.zoomedOutTest);
        ctrl->SetContentRect(c.content, true);
        EXPECT_EQ(ctrl->CheckDisplaySize(c.zoomedOutTest), c.result);
    }
}

// The zoom buttons' enabling: in while more than 15 units fall on a pixel,
// out while the content, less its margins, is still large.
TEST_F(ZoomCtrlTest, CanZoomInAndOut)
{
    struct Case {
        CRect content;
        double scale; // 0: fitted
        bool in, out;
    } cases[] = {
        {CRect(), 0, false, false},
        {CRect(0, 0, 10000, 10000), 0, true, false},  // 50 a pixel, 176 × 184 shown
        {CRect(0, 0, 8000, 4000), 0, true, true},     // 20 a pixel, 376 × 184
        {CRect(0, 0, 8000, 4000), 15, false, true},   // 15 a pixel: no further in
        {CRect(0, 0, 8000, 4000), 160, true, false},  // 26 × 1 left after the margins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.content.right << " at " << c.scale);
        ctrl->SetRefit(c.scale == 0);
        if (c.scale > 0)
            ctrl->SetScale(c.scale);
        ctrl->SetContentRect(c.content, true);
        EXPECT_EQ(ctrl->CanZoom(true), c.in);
        EXPECT_EQ(ctrl->CanZoom(false), c.out);
        EXPECT_EQ(ctrl->IsFitMode(), c.scale == 0);
    }
}

} // namespace zoom_ctrl_test
