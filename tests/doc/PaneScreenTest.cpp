// The junction close-up and overview map panes of the main window on the
// display, driven by the mouse as a user drives them: hovering a switch in
// the layout view shows it in the Switch pane and a click there throws it;
// dragging the view box in the Map pane scrolls the view. Each step is
// compared with a stored picture of the pane.
// VM_WRITE_VIEW_PICTURES=<folder> writes the pictures anew.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include <wx/aui/framemanager.h>
#include <wx/uiaction.h>

#include "app/MainFrame.h"
#include "doc/FrameTestSupport.h"
#include "doc/ViewTestFixture.h"
#include "track/Jxn.h"
#include "track/Tracks.h"
#include "ui/PictureCompare.h"
#include "ui/ScreenGrab.h"
#include "view/JxnBar.h"
#include "view/MapViewBar.h"

namespace doctest {
namespace {

// Floats the pane at a place of the display away from the main window for
// its lifetime; then the pane is hidden where it was before (the frame
// outlives the test).
class FloatedPane {
public:
    FloatedPane(CMainFrame& frame, wxWindow& pane, const wxPoint& at, const wxSize& size)
        : m_aui(frame.GetAuiManager()), m_pane(pane),
          m_wasFloating(m_aui.GetPane(&pane).IsFloating())
    {
        m_aui.GetPane(&pane).Float().FloatingPosition(at).FloatingSize(size).Show();
        m_aui.Update();
    }
    ~FloatedPane()
    {
        wxAuiPaneInfo& info = m_aui.GetPane(&m_pane);
        info.Hide();
        if (!m_wasFloating)
            info.Dock();
        m_aui.Update();
    }
    FloatedPane(const FloatedPane&) = delete;
    FloatedPane& operator=(const FloatedPane&) = delete;

private:
    wxAuiManager& m_aui;
    wxWindow& m_pane;
    bool m_wasFloating;
};

// Turns the show bits of the commands off for its lifetime.
class HiddenMapBits {
public:
    HiddenMapBits(MapViewBar& map, std::initializer_list<int> commands)
        : m_map(map), m_shown(map.GetShowBits()), m_commands(commands)
    {
        for (int id : m_commands)
            if (m_shown & MapShowBitOfCommand(id))
                m_map.RunCommand(id);
    }
    ~HiddenMapBits()
    {
        for (int id : m_commands)
            if ((m_shown ^ m_map.GetShowBits()) & MapShowBitOfCommand(id))
                m_map.RunCommand(id);
    }
    HiddenMapBits(const HiddenMapBits&) = delete;
    HiddenMapBits& operator=(const HiddenMapBits&) = delete;

private:
    MapViewBar& m_map;
    uint32_t m_shown;
    std::vector<int> m_commands;
};

// The first switch of the layout inside the rectangle; null when none.
Jxn* SwitchInside(Layout& layout, const CRect& area)
{
    for (CObj* obj : layout.GetTracks().GetJxnList().Items())
        if (auto* j = dynamic_cast<Jxn*>(obj); j && j->GetLinkCount() >= 3 && area.PtInRect(j->GetPoint()))
            return j;
    return nullptr;
}

// The pointer far from every window, so that no tooltip or hover mark
// comes into a picture.
void PointerAway(wxUIActionSimulator& sim)
{
    sim.MouseMove(wxPoint(1270, 1015));
    uitest::Settle(100);
}

} // namespace

TEST_F(ViewTest, SwitchAndMapPanesFollowTheMouse)
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    CMainFrame* frame = GetKZMApp()->MainFrame();
    ASSERT_TRUE(frame);
    MapViewBar* map = frame->GetMapViewBar();
    JxnBar* switches = frame->GetJxnBar();
    ASSERT_TRUE(map && switches);
    // The pictures hold neither tooltips nor destination arrows.
    const HiddenMapBits plain(*map, {ID_MAP_TOOLTIPS, ID_MAP_DEST_ARROWS});

    CKZMView* view = OpenSample();
    ASSERT_TRUE(view);
    PlaceOnScreen(*view);
    view->noDeferredStart = true; // the view box is drawn once the layout has started
    const FloatedPane floatedMap(*frame, *map, wxPoint(760, 0), wxSize(420, 330));
    const FloatedPane floatedSwitches(*frame, *switches, wxPoint(760, 420), wxSize(260, 220));
    wxUIActionSimulator sim;
    PointerAway(sim);

    // Zoomed in on a switch, which lies in the middle of the view.
    view->FitToWindow();
    Layout& layout = view->GetKZMDoc()->GetLayout();
    CRect inner(0, 0, layout.GetWidth(), layout.GetHeight());
    inner.DeflateRect(layout.GetWidth() / 4, layout.GetHeight() / 4);
    Jxn* jxn = SwitchInside(layout, inner);
    ASSERT_TRUE(jxn);
    CPoint at = jxn->GetPoint();
    view->SetZoomAtPoint(&at, 3.0f);
    uitest::Settle(300);
    ASSERT_TRUE(view->GetVisibleRect().PtInRect(at));
    uitest::ComparePictureWithFixture(uitest::Shot(*map), "pane_map_start");

    // Hovering the switch in the view brings it into the Switch pane.
    ZoomCanvas* canvas = view->GetCanvas();
    ASSERT_TRUE(uitest::WaitUntilPlaced(*canvas));
    sim.MouseMove(canvas->ClientToScreen(view->GetMapping().ToDevice(at)));
    ASSERT_TRUE(uitest::SettleUntil([&] { return switches->GetJunction() == jxn->id; }))
        << switches->GetJunction();
    PointerAway(sim);
    uitest::ComparePictureWithFixture(uitest::Shot(*switches), "pane_switch_hovered");

    // A click on it in the pane throws it.
    const int route = jxn->GetCurrentRoute();
    const wxSize middle = switches->GetClientSize() / 2;
    ASSERT_TRUE(ClickAt(*switches, wxPoint(middle.x, middle.y)));
    ASSERT_TRUE(uitest::SettleUntil([&] { return jxn->GetCurrentRoute() != route; }));
    PointerAway(sim);
    uitest::ComparePictureWithFixture(uitest::Shot(*switches), "pane_switch_thrown");

    // The view box dragged right and down: the view follows.
    const CRect before = view->GetVisibleRect();
    ASSERT_TRUE(uitest::WaitUntilPlaced(*map));
    const wxPoint press = map->ClientToScreen(map->GetMapping().ToDevice(before.CenterPoint()));
    sim.MouseMove(press);
    uitest::Settle(100);
    sim.MouseDown();
    uitest::Settle(100);
    for (const wxPoint step : {wxPoint(5, 3), wxPoint(12, 6), wxPoint(20, 10)}) {
        sim.MouseMove(press + step);
        uitest::Settle(100);
    }
    sim.MouseUp();
    EXPECT_TRUE(uitest::SettleUntil([&] { return !map->IsDragging(); }));
    const CRect after = view->GetVisibleRect();
    const double scale = map->GetMapping().scaleX;
    const double slack = 1 / scale + 1 / view->GetZoom() + 1;
    EXPECT_NEAR(after.left - before.left, 20 / scale, slack);
    EXPECT_NEAR(after.top - before.top, 10 / scale, slack);
    PointerAway(sim);
    uitest::ComparePictureWithFixture(uitest::Shot(*map), "pane_map_panned");
}

} // namespace doctest

namespace doctest {
namespace {

bool IsViewBoxBlue(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) < 60 && image.GetGreen(x, y) < 60 && image.GetBlue(x, y) > 200;
}

// Zooms the view out until the view box's far edge (the right one when the
// legend stands beside the map, the bottom one when below) would run
// through the middle of the legend.
void PutViewBoxEdgeInLegend(CKZMView& view, const MapViewBar& map)
{
    const MapPaneLayout& pane = map.GetPaneLayout();
    const ViewMapping m = map.GetMapping();
    const wxSize client = view.GetClientPixels();
    const bool beside = pane.legend.x > 0;
    const double edge = beside ? (pane.legend.x + pane.legend.width / 2 - m.origin.x) / m.scaleX
                               : (pane.legend.y + pane.legend.height / 2 - m.origin.y) / m.scaleY;
    view.SetZoom(static_cast<float>((beside ? client.x : client.y) / edge));
    view.InvalidateAll(false);
    uitest::Settle(100);
}

} // namespace

// The Map pane floated wide and tall, over a view that shows more than the
// whole layout (the view box runs round the pane): the legend keeps a part
// of its own, inside the pane, and nothing of the map is drawn over it.
TEST_F(ViewTest, MapLegendHasItsOwnPartOfThePane)
{
    CMainFrame* frame = GetKZMApp()->MainFrame();
    ASSERT_TRUE(frame);
    MapViewBar* map = frame->GetMapViewBar();
    ASSERT_TRUE(map);
    const HiddenMapBits plain(*map, {ID_MAP_TOOLTIPS, ID_MAP_DEST_ARROWS});
    CKZMView* view = OpenSample();
    ASSERT_TRUE(view);
    PlaceOnScreen(*view);
    view->noDeferredStart = true;
    ASSERT_EQ(map->GetMapSettings().viewBoxColor, RGB(0, 0, 255));
    wxUIActionSimulator sim;
    PointerAway(sim);

    for (const wxSize size : {wxSize(420, 330), wxSize(240, 560), wxSize(300, 200)}) {
        SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
        const FloatedPane floated(*frame, *map, wxPoint(760, 0), size);
        uitest::Shot(*map);
        PutViewBoxEdgeInLegend(*view, *map);
        const wxImage shot = uitest::Shot(*map);
        uitest::SaveScreenshot(shot, wxString::Format("pane_map_legend_%dx%d", size.x, size.y));
        const MapPaneLayout& pane = map->GetPaneLayout();
        const wxRect client(wxPoint(0, 0), map->GetClientSize());
        ASSERT_FALSE(pane.entries.empty());
        EXPECT_TRUE(client.Contains(pane.legend));
        EXPECT_TRUE(client.Contains(pane.map));
        EXPECT_FALSE(pane.legend.Intersects(pane.map));
        const CRect whole(0, 0, map->GetLayout()->GetWidth(), map->GetLayout()->GetHeight());
        EXPECT_TRUE(pane.map.Contains(map->GetMapping().ToDevice(whole)));
        const int countRight = pane.entries.front().countRect.GetRight();
        for (size_t i = 0; i < pane.entries.size(); ++i) {
            const MapLegendEntry& e = pane.entries[i];
            SCOPED_TRACE(e.label.c_str());
            for (const wxRect& r : {e.swatchRect, e.labelRect, e.countRect})
                EXPECT_TRUE(pane.legend.Contains(r));
            EXPECT_FALSE(e.labelRect.Intersects(e.countRect));
            // One column of counts, ending at one edge.
            EXPECT_EQ(e.countRect.GetRight(), countRight);
            if (i > 0)
                EXPECT_LE(e.labelRect.GetBottom(), pane.entries[i - 1].labelRect.y);
            // Black text in the label and the count, nothing of the view box.
            for (const wxRect& r : {e.labelRect, e.countRect}) {
                int dark = 0;
                for (int y = r.y; y <= r.GetBottom(); ++y)
                    for (int x = r.x; x <= r.GetRight(); ++x) {
                        dark += shot.GetRed(x, y) < 90 && shot.GetBlue(x, y) < 90;
                        ASSERT_FALSE(IsViewBoxBlue(shot, x, y)) << x << "," << y;
                    }
                EXPECT_GT(dark, 3);
            }
        }
    }
}

// Docked beside the layouts, the Switch pane is as wide as it asks to be:
// the framed junction with the tracks around it.
TEST_F(ViewTest, SwitchPaneDocksWideEnoughForItsFrame)
{
    CMainFrame* frame = GetKZMApp()->MainFrame();
    ASSERT_TRUE(frame);
    JxnBar* switches = frame->GetJxnBar();
    ASSERT_TRUE(switches);
    CKZMView* view = OpenSample();
    ASSERT_TRUE(view);
    PlaceOnScreen(*view);
    wxAuiManager& aui = frame->GetAuiManager();
    ASSERT_TRUE(aui.GetPane(switches).IsDocked());
    frame->ShowPane(switches, true);
    uitest::Settle(300);
    const wxSize client = switches->GetClientSize();
    EXPECT_GE(client.x, switches->GetBestSize().x);
    EXPECT_GE(client.y, switches->GetFrameSidePixels());
    uitest::SaveScreenshot(uitest::Shot(*frame), "pane_switch_docked");
    frame->ShowPane(switches, false);
}

} // namespace doctest
