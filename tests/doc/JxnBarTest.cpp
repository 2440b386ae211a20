// The junction close-up pane: its mapping and magnification, its picture
// with and without a layout, switches thrown by a click, following the
// selected train, and its place in the main frame.
#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

#include "doc/FrameTestSupport.h"
#include "doc/ViewTestFixture.h"
#include "foundation/Settings.h"
#include "track/Jxn.h"
#include "view/DisplayFlags.h"
#include "track/Tracks.h"
#include "view/JxnBar.h"
#include "view/ViewServices.h"

namespace doctest {
namespace {

// Paints a JxnBar into a 200 by 150 bitmap and judges it by single pixels, after the arithmetic of
// JxnPaneMapping has been checked on plain numbers. The bar asks for its layout through a callback
// that returns the fixture's doc, so a test opens a view and sets doc before it points the bar at
// a junction with ShowJunction. Pixel (100, 75) is the middle of the pane, where the shown
// junction must land. The last test leaves this bar alone and works on the main frame's own pane.
TEST(JxnPaneMapping, ZoomStaysWithinTheCommandsRangeAndCentresThePoint)
{
    struct Case {
        int setting, zoom;
    };
    for (const Case c : {Case{-5, 2}, Case{0, 2}, Case{1, 2}, Case{8, 8}, Case{16, 16}, Case{40, 16}})
        EXPECT_EQ(JxnPaneZoomFactor(c.setting), c.zoom) << c.setting;

    // At zoom 8 a pane of 100 by 80 pixels covers 800 by 640 layout units. Half of that on each
    // side of (1000, 500) gives 600 to 1400 across and 180 to 820 down.
    const JxnPaneMapping m(CSize(100, 80), CPoint(1000, 500), 8);
    EXPECT_EQ(m.ToLayout(wxPoint(50, 40)), CPoint(1000, 500));
    EXPECT_EQ(m.Shown(), CRect(600, 180, 1400, 820));
    EXPECT_EQ(m.ToPixel(CPoint(1400, 820)), wxPoint(100, 80));
}

// Packs the pixel as a COLORREF so that it compares directly with colour settings. The grey
// 0xC0C0C0 reads the same in either byte order; other colours have to be built with RGB.
COLORREF ImagePixel(const wxImage& image, int x, int y)
{
    return RGB(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// The two settings are members, so they are in force before SetUp creates the bar.
class JxnBarTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        holder = new wxFrame(nullptr, wxID_ANY, "pane", wxPoint(-3000, -3000), wxSize(300, 300));
        // The callback reads doc anew at each call. It gives null until a test sets doc, and null
        // again once a test clears it after closing.
        bar = new JxnBar(holder, wxID_ANY, [this] { return doc; });
        bar->SetSize(0, 0, 200, 150);
    }
    void TearDown() override
    {
        // wxWidgets deletes a destroyed frame later, from its event loop. Pump lets that happen,
        // and the child bar go with it, before the base fixture is taken down.
        holder->Destroy();
        Pump();
        ViewTest::TearDown();
    }

    wxImage Picture()
    {
        wxBitmap bitmap(200, 150, 24);
        {
            // The DC has its own scope because the bitmap must be released from it before it is
            // converted to an image.
            wxMemoryDC dc(bitmap);
            bar->Draw(dc);
        }
        return bitmap.ConvertToImage();
    }
    // The middle junction of the small layout, made a switch by a third track.
    int MakeSwitch()
    {
        Tracks& t = doc->GetLayout().GetTracks();
        const int b = JxnAt(900, 100);
        const int d = t.GetJxnList().GetAt(t.NewJxn(1700, 100, 0))->id;
        t.NewTrack(b, d, false);
        // The new track makes the third link of the middle junction. The links are resolved before
        // the junctions' own link lists are rebuilt from them.
        t.ResolveAllLinks();
        t.RebuildAllJxnLinks();
        return b;
    }
    // Finds a junction by its place and returns its id, so that the tests do not depend on how the
    // layout numbers them.
    int JxnAt(int x, int y)
    {
        CPoint p(x, y);
        return doc->GetLayout().GetTracks().FindJxnAt(p, 5);
    }

    CKZMDoc* doc = nullptr;
    wxFrame* holder = nullptr;
    JxnBar* bar = nullptr;
    // One pixel is 8 layout units, so the pane shows 1600 by 1200 units. The click distances
    // further down are worked out from this value.
    ScopedSetting zoom{SettingNo::JxnWndZoomFact, "8"};
    ScopedSetting back{SettingNo::JxnWndColor, "12632256"}; // 0xC0C0C0
};

TEST_F(JxnBarTest, WithoutALayoutThePaneIsPlainBackground)
{
    const wxImage image = Picture();
    for (const wxPoint p : {wxPoint(0, 0), wxPoint(100, 75), wxPoint(199, 149)})
        EXPECT_EQ(ImagePixel(image, p.x, p.y), COLORREF(0xC0C0C0));
    EXPECT_EQ(bar->GetLayout(), nullptr);
}

TEST_F(JxnBarTest, ShowsTheJunctionMarkedAndAMissingOneAsTheMiddleWithoutMark)
{
    CKZMView* view = OpenView();
    ASSERT_TRUE(view);
    doc = view->GetKZMDoc();
    // The first paint takes the open document's layout.
    Picture();
    ASSERT_EQ(bar->GetLayout(), &doc->GetLayout());

    const COLORREF mark = GetSettings().GetColor(SettingNo::JxnHiliteColor);
    const int b = JxnAt(900, 100);
    bar->ShowJunction(&doc->GetLayout(), b);
    EXPECT_EQ(bar->GetCentre(), CPoint(900, 100));
    EXPECT_EQ(ImagePixel(Picture(), 100, 75), mark);

    // No junction has this number. The bar then centres on the middle of the layout and draws no
    // mark there.
    bar->ShowJunction(&doc->GetLayout(), 9999);
    EXPECT_FALSE(bar->HasShownJunction());
    EXPECT_EQ(bar->GetCentre(), CPoint(2400, 1200));
    EXPECT_NE(ImagePixel(Picture(), 100, 75), mark);

    // A setting of 0 would leave no mapping: the pane draws at the least zoom.
    ScopedSetting none(SettingNo::JxnWndZoomFact, "0");
    EXPECT_EQ(bar->GetMapping().zoom, 2);
    bar->ShowJunction(&doc->GetLayout(), b);
    EXPECT_EQ(ImagePixel(Picture(), 100, 75), mark);
}

TEST_F(JxnBarTest, BackgroundPictureOnlyWhileTheViewShowsIt)
{
    CKZMView* view = OpenView();
    ASSERT_TRUE(view);
    doc = view->GetKZMDoc();
    const fs::path picture = dir.Path() / "back.png";
    wxImage red(10, 10);
    red.SetRGB(wxRect(0, 0, 10, 10), 255, 0, 0);
    ASSERT_TRUE(red.SaveFile(picture.string(), wxBITMAP_TYPE_PNG));
    ASSERT_TRUE(doc->LoadBackgroundImage(picture.string().c_str()));
    Layout& layout = doc->GetLayout();
    layout.SetBackgroundOrigin(CPoint(0, 0));
    // The picture covers the whole layout, so the pane's middle pixel falls on it whenever it is
    // drawn.
    layout.SetBackgroundSize(CSize(4800, 2400));
    bar->ShowJunction(&layout, -1); // the middle of the layout, away from the tracks

    view->displayFlags |= VF_BACKGROUND;
    EXPECT_EQ(ImagePixel(Picture(), 100, 75), RGB(255, 0, 0));
    // Only the view's flag changes here; the bar is told nothing and has to read the flag at its
    // next drawing.
    view->displayFlags &= ~VF_BACKGROUND;
    EXPECT_EQ(ImagePixel(Picture(), 100, 75), COLORREF(0xC0C0C0));
}

TEST_F(JxnBarTest, ClickThrowsTheJunctionHitOnly)
{
    CKZMView* view = OpenView();
    ASSERT_TRUE(view);
    doc = view->GetKZMDoc();
    const int b = MakeSwitch();
    Jxn* jxn = doc->GetLayout().GetTracks().FindJxn(b);
    // With fewer than three links there would be no other route to throw to.
    ASSERT_GE(jxn->GetLinkCount(), 3);
    const int route = jxn->GetCurrentRoute();

    // Nothing shown that exists: clicks are ignored.
    bar->ShowJunction(&doc->GetLayout(), 9999);
    bar->OnLeftDown(wxPoint(100, 75));
    EXPECT_EQ(jxn->GetCurrentRoute(), route);

    bar->ShowJunction(&doc->GetLayout(), b);
    // 60 pixels off is 480 layout units: beyond the tolerance of 50.
    bar->OnLeftDown(wxPoint(160, 75));
    EXPECT_EQ(jxn->GetCurrentRoute(), route);
    // 5 pixels off is 40 units: within it.
    bar->OnLeftDown(wxPoint(105, 75));
    EXPECT_NE(jxn->GetCurrentRoute(), route);
}

// Takes the conditions one at a time: no layout, then the setting off, then no selected train.
// Each gives -1.
TEST_F(JxnBarTest, FollowingNeedsALayoutTheSettingAndASwitchAhead)
{
    EXPECT_EQ(bar->FollowSelectedTrain(), -1);
    CKZMView* view = OpenView();
    ASSERT_TRUE(view);
    doc = view->GetKZMDoc();
    bar->ShowJunction(&doc->GetLayout(), JxnAt(900, 100));
    const int shown = bar->GetJunction();
    {
        ScopedSetting off(SettingNo::AutoFollowJxns, "0");
        EXPECT_EQ(bar->FollowSelectedTrain(), -1);
    }
    // No train is selected: nothing ahead, the junction stays.
    ScopedSetting on(SettingNo::AutoFollowJxns, "1");
    EXPECT_EQ(bar->FollowSelectedTrain(), -1);
    // The answer -1 must also leave the junction on show as it was.
    EXPECT_EQ(bar->GetJunction(), shown);
}

TEST_F(JxnBarTest, APaneNobodyToldOfTheCloseNeverDrawsTheClosedLayout)
{
    CKZMView* view = OpenView();
    ASSERT_TRUE(view);
    doc = view->GetKZMDoc();
    bar->ShowJunction(&doc->GetLayout(), JxnAt(900, 100));
    ASSERT_TRUE(bar->HasShownJunction());

    // This pane is not the frame's, so no closing notice reaches it.
    doc->Modify(false);
    ASSERT_TRUE(Manager().CloseDocument(doc));
    // From here the callback reports no layout, while the bar still remembers the closed one.
    // Drawing has to ask the callback before it uses what it remembers.
    doc = nullptr;
    Pump();
    const wxImage image = Picture();
    EXPECT_EQ(ImagePixel(image, 100, 75), COLORREF(0xC0C0C0));
    EXPECT_EQ(bar->GetLayout(), nullptr);
    EXPECT_EQ(bar->GetJunction(), -1);
    bar->OnLeftDown(wxPoint(100, 75)); // nothing to throw, nothing touched
}

TEST_F(JxnBarTest, TheFramesSwitchPaneFollowsTheViewAndForgetsAClosedLayout)
{
    CMainFrame* frame = GetKZMApp()->MainFrame();
    auto* pane = dynamic_cast<JxnBar*>(frame->GetPaneWindow(ID_PANE_SWITCH));
    ASSERT_TRUE(pane);
    CKZMView* view = OpenView();
    ASSERT_TRUE(view);
    doc = view->GetKZMDoc();
    const int b = JxnAt(900, 100);
    // The services address the frame's pane, not the bar made by the fixture.
    GetViewServices().ShowJxnInPane(*doc, b);
    EXPECT_EQ(pane->GetLayout(), &doc->GetLayout());
    EXPECT_EQ(GetViewServices().GetJxnPaneJunction(), b);
    frame->ShowPane(pane, true);
    EXPECT_TRUE(GetViewServices().IsJxnPaneVisible());
    frame->ShowPane(pane, false);
    EXPECT_FALSE(GetViewServices().IsJxnPaneVisible());

    doc->Modify(false);
    ASSERT_TRUE(Manager().CloseDocument(doc));
    doc = nullptr;
    Pump();
    // Nothing is painted before this check: the frame's pane must have dropped the layout through
    // the closing itself.
    EXPECT_EQ(pane->GetLayout(), nullptr);
}

} // namespace
} // namespace doctest
