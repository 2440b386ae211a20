// The zooming view under the layout view: fitting to an aspect, the
// smallest size a zoom out may reach, the largest a zoom in may reach, the
// centring of a small document, scroll steps and the printed page.
#include <gtest/gtest.h>

#include <cmath>

#include "doc/ViewTestFixture.h"
#include "view/KZMView.h"
#include "view/ZoomView.h"

using namespace doctest;

TEST(FitAspect, ShrinksToTheContentAspectAndReportsTheRest)
{
    struct Case {
        CSize content, size, fitted, leftover;
    };
    const Case cases[] = {
        // wider content: the height is cut
        {{200, 100}, {400, 400}, {400, 200}, {0, 200}},
        // higher content: the width is cut
        {{100, 200}, {400, 400}, {200, 400}, {200, 0}},
        // truncated toward zero
        {{300, 100}, {100, 100}, {100, 33}, {0, 67}},
        // equal aspects: neither is written
        {{200, 100}, {400, 200}, {400, 200}, {-7, -7}},
    };
    for (const Case& c : cases) {
        CSize size = c.size;
        CSize leftover(-7, -7);
        FitAspect(c.content, size, leftover);
        EXPECT_EQ(size, c.fitted) << c.content.cx << "x" << c.content.cy;
        EXPECT_EQ(leftover, c.leftover) << c.content.cx << "x" << c.content.cy;
    }
}

using ZoomViewTest = ViewTest;

TEST_F(ZoomViewTest, ZoomOutStopsAtFiftyPixels)
{
    CKZMView* view = OpenView(6400, 3200);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetBaseDeviceSize(), CSize(6400, 3200));
    // 6400 / 128.26 is 49.9 pixels: refused, and still a success.
    EXPECT_TRUE(view->ZoomOutBy(nullptr, 6400.0f / 49.9f));
    EXPECT_FLOAT_EQ(view->GetZoomFactor(), 1.0f);
    // 6400 / 128 is 50 pixels exactly.
    EXPECT_TRUE(view->ZoomOutBy(nullptr, 128.0f));
    EXPECT_FLOAT_EQ(view->GetZoomFactor(), 1.0f / 128.0f);
    EXPECT_EQ(view->GetTotalDevSize(), CSize(50, 25));
    // A factor below 1 zooms in.
    EXPECT_TRUE(view->ZoomOutBy(nullptr, 0.5f));
    EXPECT_FLOAT_EQ(view->GetZoomFactor(), 1.0f / 64.0f);
}

TEST_F(ZoomViewTest, EveryZoomInStaysWithin32Bits)
{
    CKZMView* view = OpenView(6400, 3200);
    ASSERT_NE(view, nullptr);
    const CPoint corner(6400, 3200);
    auto check = [&](const char* how) {
        const CSize total = view->GetTotalDevSize();
        EXPECT_GT(total.cx, 0) << how;
        EXPECT_LE(total.cx, kMaxZoomedExtent) << how;
        EXPECT_LE(total.cy, kMaxZoomedExtent) << how;
        EXPECT_TRUE(std::isfinite(view->GetZoomFactor())) << how;
        // The far corner still lands on a pixel the window can address.
        const wxPoint p = view->GetMapping().ToDevice(corner);
        EXPECT_LE(p.x, kMaxZoomedExtent) << how;
        EXPECT_GE(p.x, -kMaxZoomedExtent) << how;
    };
    view->ZoomBy(nullptr, 1e9f);
    check("ZoomBy");
    view->ZoomBy(nullptr, 1e9f);
    check("ZoomBy twice");
    view->SetZoom(1.0f);
    view->ZoomOutBy(nullptr, 1e-9f);
    check("ZoomOutBy below 1");
    view->SetZoom(1e12f);
    check("SetZoom");
    view->SetZoom(1.0f);
    for (int i = 0; i < 200; ++i)
        view->ZoomIn();
    check("Zoom In command");
    view->SetZoom(1.0f);
    for (int i = 0; i < 200; ++i)
        view->ZoomAtPixel(wxPoint(10, 10), true);
    check("wheel");
    // Out again from the limit works as from anywhere.
    const float before = view->GetZoomFactor();
    view->ZoomOut();
    EXPECT_FLOAT_EQ(view->GetZoomFactor(), before / kZoomStep);
    // A layout grown ten times at the limit is measured again, clamped.
    for (int i = 0; i < 200; ++i)
        view->ZoomIn();
    view->GetLayout()->SetWidth(64000);
    view->GetLayout()->SetHeight(32000);
    view->ApplyLayoutSize(false);
    check("layout grown at the limit");
}

TEST_F(ZoomViewTest, SmallDocumentIsCentredAndDoesNotScroll)
{
    CKZMView* view = OpenView(6400, 3200);
    ASSERT_NE(view, nullptr);
    view->SetZoom(0.0625f); // 400 × 200 pixels
    const wxSize client = view->GetClientPixels();
    ASSERT_GT(client.x, 400);
    ASSERT_GT(client.y, 200);
    const wxPoint origin((client.x - 400) / 2, (client.y - 200) / 2);
    EXPECT_EQ(view->GetMapping().origin, origin);
    view->ScrollToPixels(wxPoint(100, 100));
    EXPECT_EQ(view->GetMapping().origin, origin);
    EXPECT_EQ(view->GetScrollableAxes(), 0);
    // Wide but low: centred up and down, scrolled left and right.
    view->SetZoom(0.15f); // 960 × 480
    ASSERT_LT(client.x, 960);
    ASSERT_GT(client.y, 480);
    view->ScrollToPixels(wxPoint(100, 0));
    const int low = view->GetClientPixels().y; // under a horizontal bar now
    EXPECT_EQ(view->GetMapping().origin, wxPoint(-100, (low - 480) / 2));
    EXPECT_EQ(view->GetScrollableAxes(), 1);
}

TEST_F(ZoomViewTest, PageAndLineStepsDeriveFromTheDocument)
{
    CKZMView* view = OpenView(6400, 3200);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetPageSize(), CSize(640, 320));
    EXPECT_EQ(view->GetLineSize(), CSize(64, 32));
    // Given sizes are converted; a negative height counts by its size.
    view->SetDocSize(6400, 3200, CSize(1000, -500), CSize(0, 0), false);
    EXPECT_EQ(view->GetPageSize(), CSize(1000, 500));
    EXPECT_EQ(view->GetLineSize(), CSize(100, 50));

    view->SetDocSize(6400, 3200, CSize(0, 0), CSize(0, 0), false);
    view->SetZoom(1.0f);
    view->ScrollToPixels(wxPoint(1000, 1000));
    view->RunCommand(33732); // line up
    EXPECT_EQ(view->GetScrollPixels(), wxPoint(1000, 1000 - 32));
    view->RunCommand(33737); // page right
    EXPECT_EQ(view->GetScrollPixels(), wxPoint(1640, 968));
    view->RunCommand(33728); // top
    EXPECT_EQ(view->GetScrollPixels().y, 0);
}

TEST_F(ZoomViewTest, FitAndPrintKeepTheAspect)
{
    CKZMView* view = OpenView(6400, 3200);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->ZoomToFit());
    const wxSize room = view->GetSizeWithoutBars();
    const CSize total = view->GetTotalDevSize();
    CSize expected(room.x, room.y);
    CSize leftover;
    FitAspect(CSize(6400, 3200), expected, leftover);
    EXPECT_EQ(total, expected);
    EXPECT_FLOAT_EQ(view->GetZoomFactor(), static_cast<float>(total.cx) / 6400.0f);

    // The page takes the whole document, pushed by the whole leftover.
    const ViewMapping page = view->GetPrintMapping(wxSize(1000, 1000));
    EXPECT_DOUBLE_EQ(page.scaleX, 1000.0 / 6400.0);
    EXPECT_DOUBLE_EQ(page.scaleY, 500.0 / 3200.0);
    EXPECT_EQ(page.origin, wxPoint(0, 500));
}

TEST_F(ZoomViewTest, NewExtentKeepsOneZoomOnBothAxes)
{
    CKZMView* view = OpenView(6400, 3200);
    ASSERT_NE(view, nullptr);
    view->SetZoom(0.5f);
    Layout& layout = view->GetKZMDoc()->GetLayout();
    layout.SetWidth(12800);
    view->ApplyLayoutSize(false);
    // A wider layout must not be squeezed into the old pixel width.
    EXPECT_FLOAT_EQ(view->GetZoom(), 0.5f);
    EXPECT_EQ(view->GetTotalLogSize(), CSize(layout.GetWidth(), layout.GetHeight()));
    const ViewMapping m = view->GetMapping();
    EXPECT_NEAR(m.scaleX, 0.5, 1e-3);
    EXPECT_NEAR(m.scaleY, 0.5, 1e-3);
}

// At 1:6 a layout of 8 by 4 feet is larger than its window both ways: the
// window shows both bars beside the layout (not only under the mouse), the
// bars reach every edge of the layout, and so it stays after the layout is
// saved and opened again.
TEST_F(ZoomViewTest, ALayoutLargerThanItsWindowShowsBothBarsAndReachesEveryEdge)
{
    CKZMView* view = OpenView(9600, 4800);
    ASSERT_NE(view, nullptr);
    PlaceOnScreen(*view);
    view->SetZoom(1.0f / 6.0f);
    uitest::Settle(200);
    const fs::path saved = dir.Path() / "Larger.kzm";

    const auto check = [](CKZMView& v, const char* when) {
        SCOPED_TRACE(when);
        wxWindow& canvas = *v.GetCanvas();
        ASSERT_TRUE(uitest::SettleUntil([&] { return canvas.IsShownOnScreen(); }));
        EXPECT_NEAR(v.GetZoomFactor(), 1.0 / 6.0, 1e-4);
        const wxSize client = v.GetClientPixels();
        const wxSize whole = canvas.GetSize();
        // Each bar takes room of its own.
        EXPECT_LT(client.x, whole.x);
        EXPECT_LT(client.y, whole.y);
        // The bars' ranges are the whole layout in pixels.
        EXPECT_EQ(canvas.GetScrollRange(wxHORIZONTAL), v.GetTotalDevSize().cx);
        EXPECT_EQ(canvas.GetScrollRange(wxVERTICAL), v.GetTotalDevSize().cy);
        EXPECT_EQ(canvas.GetScrollThumb(wxVERTICAL), client.y);
        // Top left, then bottom right, come into the window.
        v.RunCommand(ID_VIEW_SCROLL_FIRST);     // top
        v.RunCommand(ID_VIEW_SCROLL_FIRST + 6); // left
        EXPECT_EQ(v.GetMapping().ToDevice(CPoint(0, 0)), wxPoint(0, 0));
        v.RunCommand(ID_VIEW_SCROLL_FIRST + 1); // bottom
        v.RunCommand(ID_VIEW_SCROLL_FIRST + 7); // right
        const wxPoint corner = v.GetMapping().ToDevice(CPoint(9600, 4800));
        EXPECT_NEAR(corner.x, client.x, 1);
        EXPECT_NEAR(corner.y, client.y, 1);
        EXPECT_EQ(canvas.GetScrollPos(wxVERTICAL), v.GetScrollPixels().y);
    };
    check(*view, "zoomed in");

    CKZMDoc* doc = view->GetKZMDoc();
    ASSERT_TRUE(doc->DoSave(CString(saved.string().c_str()), true));
    Manager().CloseDocuments(true);
    Pump();
    CKZMDoc* again = Open(saved);
    ASSERT_NE(again, nullptr);
    CKZMView* reopened = again->GetFirstView();
    ASSERT_NE(reopened, nullptr);
    PlaceOnScreen(*reopened);
    check(*reopened, "opened again");
}
