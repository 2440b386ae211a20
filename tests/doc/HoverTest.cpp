// The hover state of the mouse tools in a real view: when the hit test
// runs, what is highlighted and described for each kind of object, the
// hover junction, the tip, and the window after the mouse moves off.
#include <gtest/gtest.h>

#include <optional>

#include <wx/dcmemory.h>
#include <wx/mdi.h>
#include <wx/tooltip.h>

#include "doc/ViewTestFixture.h"
#include "foundation/Settings.h"
#include "track/Ctr.h"
#include "track/Jxn.h"
#include "track/Tracks.h"
#include "trains/CarClipShapes.h"
#include "ui/ScreenGrab.h"
#include "view/DisplayFlags.h"
#include "view/KZMView.h"
#include "view/tools/DragTask.h"
#include "view/tools/Hover.h"
#include "view/tools/Tool.h"

using namespace doctest;

namespace {

// A tool whose hit test answers what the test sets, counting the calls.
struct HoverTool : Tool {
    // Makes itself the current tool and keeps the one it replaced for the destructor to put back.
    // Tools must therefore be destroyed in the reverse order of their making, which the inner
    // scopes in the tests ensure.
    explicit HoverTool(ToolKind kind) : Tool(kind) { previous = SetCurrentTool(this); }
    ~HoverTool() override { SetCurrentTool(previous); }
    bool IsRunTool() const override { return GetKind() == ToolKind::Run; }
    // Ignores the point and the mask when answering: the mask is only recorded, so a test can
    // report an object the caller did not ask for. With no answer set, the number and kind are
    // left untouched. The hover fields change only when the caller asks to remember.
    bool FindObjectAt(const CPoint&, int kindMask, int& number, int& kind, RRObj**,
                      bool remember) override
    {
        ++hitTests;
        masks.push_back(kindMask);
        if (!answer)
            return false;
        number = answer->first;
        kind = answer->second;
        if (remember) {
            hoverNumber = number;
            hoverKind = kind;
        }
        return true;
    }
    // Sets the layout point that UpdateHoverAt works from, with no mouse event involved.
    void MoveTo(const CPoint& p) { m_move.layout = p; }

    Tool* previous = nullptr;
    // Empty means that nothing lies under the mouse.
    std::optional<std::pair<int, int>> answer; // number, hit kind
    int hitTests = 0;
    // One entry for each hit test, in order, also when it finds nothing.
    std::vector<int> masks;
};

// Opens a view for each test with tips on and selection by location off. The tests count on its
// layout holding two tracks, at indexes 0 and 1, whose shared junction is at index 1.
class HoverTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        Settings& s = GetSettings();
        // Saved before anything is changed, tips first and location second, the order TearDown
        // reads them in. Google Test runs TearDown even when an assertion below fails, so the
        // values must already be there.
        saved = {s[SettingNo::ShowToolTips].value, s[SettingNo::SelectByLocation].value};
        s.SetBool(SettingNo::ShowToolTips, true);
        s.SetBool(SettingNo::SelectByLocation, false);
        view = OpenView();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->GetCanvas(), nullptr);
        // The tip window the view makes when tips are on.
        if (!view->GetCanvas()->GetToolTip())
            view->GetCanvas()->SetToolTip(new wxToolTip(wxEmptyString));
        tracks = &view->GetLayout()->GetTracks();
        // Starts with no highlight, so that what a test finds later comes from its own hovers.
        view->GetHiliter().Clear();
    }
    void TearDown() override
    {
        GetSettings()[SettingNo::ShowToolTips].value = saved[0];
        GetSettings()[SettingNo::SelectByLocation].value = saved[1];
        ViewTest::TearDown();
    }
    // Turns a position in the list into the object's number, which is what hit tests and FindTrack
    // use. The two need not be equal.
    int TrackNumber(int index) { return tracks->GetTrackList().GetAt(index)->id; }
    int JxnNumber(int index) { return tracks->GetJxnList().GetAt(index)->id; }
    wxString Tip() { return view->GetCanvas()->GetToolTip()->GetTip(); }
    // A straight track across the middle of the window; its number.
    int AddVisibleTrack()
    {
        const CPoint mid = view->GetVisibleRect().CenterPoint();
        // NewJxn gives an index in the list, while NewTrack wants junction numbers, hence the
        // lookups. The ends lie 300 to either side of the middle, making a level track 600 long.
        const int a = tracks->GetJxnList().GetAt(tracks->NewJxn(mid.x - 300, mid.y, 0))->id;
        const int b = tracks->GetJxnList().GetAt(tracks->NewJxn(mid.x + 300, mid.y, 0))->id;
        const int track = tracks->GetTrackList().GetAt(tracks->NewTrack(a, b, false))->id;
        // The links are resolved before the view is told to draw again, so the new track is
        // complete when it is painted.
        tracks->ResolveAllLinks();
        view->DiscardPlateSys();
        view->InvalidateAll(false);
        return track;
    }
    // Runs one hover update with a chosen answer. The point is the same each time and does not
    // matter, because the tool ignores it; UpdateHover acts on every call, unlike UpdateHoverAt,
    // which skips an unmoved point. The default mask is the one UpdateHoverAt uses without flags,
    // and the colour is the one the screen test searches for.
    void Hover(HoverTool& tool, std::optional<std::pair<int, int>> answer, int mask = 607)
    {
        tool.SetView(view);
        tool.answer = answer;
        tool.UpdateHover(CPoint(500, 100), mask, RGB(0, 255, 100));
    }

    CKZMView* view = nullptr;
    Tracks* tracks = nullptr;
    std::vector<CString> saved;
};

} // namespace

TEST_F(HoverTest, HitTestRunsOnlyWhenThePointMovesOrWhenForced)
{
    HoverTool tool(ToolKind::Edit);
    tool.SetView(view);
    tool.MoveTo(CPoint(321, 123));
    tool.UpdateHoverAt(0, true);
    EXPECT_EQ(tool.hitTests, 1);
    tool.UpdateHoverAt(0, false);
    EXPECT_EQ(tool.hitTests, 1) << "the same point again";
    tool.UpdateHoverAt(0, true);
    EXPECT_EQ(tool.hitTests, 2) << "forced";
    tool.MoveTo(CPoint(322, 123));
    // The point has moved and the update is forced, so only the flag can keep the count at 2.
    tool.UpdateHoverAt(MK_NO_HOVER, true);
    EXPECT_EQ(tool.hitTests, 2) << "a drawing tool's move skips the hover";

    // The key flags choose what is looked for.
    const struct {
        int flags;
        int mask;
    } cases[] = {{0, 607}, {MK_HOVER_PIECES, 35}, {MK_TRAINS_HIDDEN, 543},
                 {MK_HOVER_PIECES | MK_TRAINS_HIDDEN, 35}};
    // Hiding the trains takes 64 out of the mask: 607 - 64 = 543. The pieces mask, 35 = 32 + 2 +
    // 1, has no 64 in it, so both flags together still give 35.
    for (const auto& c : cases) {
        tool.masks.clear();
        tool.UpdateHoverAt(c.flags, true);
        ASSERT_EQ(tool.masks.size(), 1u);
        EXPECT_EQ(tool.masks[0], c.mask) << "flags " << c.flags;
    }
}

TEST_F(HoverTest, RunToolMarksOnlySwitchesButDescribesEveryJunction)
{
    // The middle junction joins two tracks; a third one makes it a switch.
    const int middle = JxnNumber(1);
    const CString description = tracks->FindJxn(middle)->GetDescription();
    ASSERT_FALSE(description.IsEmpty());
    {
        // With two links the junction is no switch, so the Run tool leaves the hover junction at
        // -1 yet still shows the description as the tip.
        HoverTool run(ToolKind::Run);
        Hover(run, std::make_pair(middle, int(KIND_JXN)));
        EXPECT_EQ(tracks->GetHoverJxn(), -1);
        EXPECT_EQ(Tip(), wxString::FromUTF8(description));
    }
    {
        HoverTool edit(ToolKind::Edit);
        Hover(edit, std::make_pair(middle, int(KIND_JXN)));
        EXPECT_EQ(tracks->GetHoverJxn(), middle);
        Hover(edit, std::nullopt);
        EXPECT_EQ(tracks->GetHoverJxn(), -1) << "nothing under the mouse";
    }
    // The third track runs from the middle junction to a new one at (900, 900). The junction's
    // links have to be rebuilt before its count reads 3, and the count is asserted so that the
    // last check really concerns a switch.
    const int far = tracks->GetJxnList().GetAt(tracks->NewJxn(900, 900, 0))->id;
    tracks->NewTrack(middle, far, false);
    tracks->ResolveAllLinks();
    tracks->RebuildAllJxnLinks();
    ASSERT_EQ(tracks->FindJxn(middle)->GetLinkCount(), 3);
    HoverTool run(ToolKind::Run);
    Hover(run, std::make_pair(middle, int(KIND_JXN)));
    EXPECT_EQ(tracks->GetHoverJxn(), middle);
}

TEST_F(HoverTest, TipsOffEmptiesTheTipOnEveryUpdate)
{
    HoverTool tool(ToolKind::Edit);
    Hover(tool, std::make_pair(TrackNumber(0), int(KIND_TRACK)));
    EXPECT_FALSE(Tip().empty());
    GetSettings().SetBool(SettingNo::ShowToolTips, false);
    // The same track again: the tip must be emptied although the object under the mouse has not
    // changed.
    Hover(tool, std::make_pair(TrackNumber(0), int(KIND_TRACK)));
    EXPECT_TRUE(Tip().empty());
    EXPECT_EQ(view->GetHiliter().GetKind(), HiliteKind::Line) << "the highlight stays";
    // A direct call obeys the setting too, not only the path through UpdateHover.
    Tool::ShowHoverTip("text", *view);
    EXPECT_TRUE(Tip().empty());
}

TEST_F(HoverTest, EachKindIsHighlightedOnlyWhenTheMaskAsksForIt)
{
    Ctr* circle = dynamic_cast<Ctr*>(tracks->GetCtrList().GetAt(tracks->NewCtr(2500, 1200, 300)));
    ASSERT_NE(circle, nullptr);
    circle->SetType(RRT_CIR);
    const int track = TrackNumber(0);
    const struct {
        int number;
        int kind;
        int mask;
        HiliteKind shown;
        bool tip;
    } cases[] = {
        {track, KIND_TRACK, 607, HiliteKind::Line, true},
        {circle->id, KIND_CIRCLE, 607, HiliteKind::Circle, true},
        // A guide circle reported by the hit test, but not asked for.
        {circle->id, KIND_CIRCLE, 35, HiliteKind::None, false},
        // A guide circle is not a curve centre.
        {circle->id, KIND_CTR, 607 & ~int(KIND_CIRCLE), HiliteKind::None, false},
        {JxnNumber(0), KIND_JXN, 607, HiliteKind::None, true},
    };
    HoverTool tool(ToolKind::Edit);
    for (const auto& c : cases) {
        // Leaves a line highlight and a tip behind, so the cases expecting none also show that the
        // old ones are cleared, not merely that nothing new was set.
        Hover(tool, std::make_pair(track, int(KIND_TRACK))); // something shown before
        Hover(tool, std::make_pair(c.number, c.kind), c.mask);
        EXPECT_EQ(view->GetHiliter().GetKind(), c.shown) << "kind " << c.kind << " mask " << c.mask;
        EXPECT_EQ(!Tip().empty(), c.tip) << "kind " << c.kind << " mask " << c.mask;
    }
    // The bounds follow from the centre (2500, 1200) and the radius 300: 2500 - 300 = 2200 and
    // 1200 - 300 = 900, up to 2800 and 1500.
    Hover(tool, std::make_pair(circle->id, int(KIND_CIRCLE)));
    CRect r;
    ASSERT_TRUE(view->GetHiliter().GetBounds(r));
    EXPECT_EQ(r, CRect(2200, 900, 2800, 1500));
}

TEST_F(HoverTest, LocationHighlightCoversEveryTrackOfTheLabel)
{
    GetSettings().SetBool(SettingNo::SelectByLocation, true);
    // The shared tag is what joins the tracks into one location; the hover below names only the
    // first, yet the highlight must hold a line for both.
    for (int i = 0; i < 2; ++i)
        tracks->FindTrack(TrackNumber(i))->SetTag("Yard");
    HoverTool tool(ToolKind::Edit);
    Hover(tool, std::make_pair(TrackNumber(0), int(KIND_TRACK)));
    const Hiliter& h = view->GetHiliter();
    ASSERT_EQ(h.GetKind(), HiliteKind::Set);
    EXPECT_EQ(h.set.lines.size(), 2u);
    CRect r;
    ASSERT_TRUE(h.GetBounds(r));
    // Both tracks, (100,100) to (1700,500), and the margin of the location.
    EXPECT_LE(r.left, 0);
    // The limits ask for a margin of at least 100 on each side: 100 - 100 = 0 at the left and top,
    // 1700 + 100 = 1800 and 500 + 100 = 600 at the right and bottom.
    EXPECT_LE(r.top, 0);
    EXPECT_GE(r.right, 1800);
    EXPECT_GE(r.bottom, 600);
    EXPECT_EQ(Tip(), wxString::FromUTF8(tracks->FindTrack(TrackNumber(0))->DescribeLocation()));
}

TEST_F(HoverTest, BandMarkFollowsTheObjectsDrawn)
{
    // The band reaches the first track only.
    const CRect band(50, 50, 500, 150);
    HoverTool tool(ToolKind::Edit);
    // Puts up a highlight on the other track first, so that the check for None below shows the
    // band removing it.
    Hover(tool, std::make_pair(TrackNumber(1), int(KIND_TRACK)));
    // The update step needs no device context and returns the area to repaint. The band ends at
    // 500, so a right edge of 900 or more can only come from the track it touches.
    const CRect grown = MarkObjectsInBand(nullptr, *view, band, FEEDBACK_UPDATE);
    EXPECT_LE(grown.left, 50);
    EXPECT_GE(grown.right, 900) << "grown by the whole first track";
    wxBitmap bmp(64, 64);
    wxMemoryDC dc(bmp);
    // Drawing sets the mark on the objects within the band, and FEEDBACK_BEFORE then reports the
    // bounds of those marked.
    MarkObjectsInBand(&dc, *view, band, FEEDBACK_DRAW);
    EXPECT_TRUE(tracks->FindTrack(TrackNumber(0))->flags & RRF_RUBBERBAND);
    EXPECT_FALSE(tracks->FindTrack(TrackNumber(1))->flags & RRF_RUBBERBAND);
    EXPECT_EQ(view->GetHiliter().GetKind(), HiliteKind::None) << "the band leaves no shape behind";
    CRect first;
    tracks->FindTrack(TrackNumber(0))->GetBounds(first);
    EXPECT_EQ(MarkObjectsInBand(nullptr, *view, band, FEEDBACK_BEFORE), first);

    // The band moved off: the mark goes with it.
    MarkObjectsInBand(nullptr, *view, CRect(3000, 2000, 3100, 2100), FEEDBACK_UPDATE);
    MarkObjectsInBand(&dc, *view, CRect(3000, 2000, 3100, 2100), FEEDBACK_DRAW);
    // The band passed here is the old one, which still reaches the first track. An empty result
    // therefore shows that this step goes by the marks the last drawing left, not by the band it
    // is given.
    EXPECT_TRUE(MarkObjectsInBand(nullptr, *view, band, FEEDBACK_BEFORE).IsRectEmpty());
}

TEST_F(HoverTest, HoverOverATrackShowsTheHighlightAndLeavingItRepaintsWhereItWas)
{
    ZoomCanvas* canvas = view->GetCanvas();
    wxWindow* top = wxTheApp->GetTopWindow();
    ASSERT_NE(top, nullptr);
    // The later pictures are read from the screen itself, so the window has to be in view and on
    // top, with time to get there.
    top->SetPosition(wxPoint(0, 0));
    top->Raise();
    uitest::Settle(300);
    const CPoint mid = view->GetVisibleRect().CenterPoint();
    const int track = AddVisibleTrack();
    const wxImage before = uitest::Shot(*canvas);
    ASSERT_TRUE(before.IsOk());

    // The highlight colour along the track's line.
    const wxPoint centre = view->GetMapping().ToDevice(mid);
    // Counts pixels close to RGB(0, 255, 100), the colour Hover passes, in a strip 9 rows high and
    // 500 wide about the track's middle. That stays inside the picture through the bounds test and
    // allows for blended edges through the colour ranges.
    auto highlighted = [&](const wxImage& shot) {
        int n = 0;
        for (int y = centre.y - 4; y <= centre.y + 4; ++y)
            for (int x = centre.x - 250; x < centre.x + 250; ++x)
                if (x >= 0 && y >= 0 && x < shot.GetWidth() && y < shot.GetHeight() &&
                    shot.GetGreen(x, y) > 200 && shot.GetRed(x, y) < 80 &&
                    shot.GetBlue(x, y) > 60 && shot.GetBlue(x, y) < 140)
                    ++n;
        return n;
    };
    // Without a count of zero here, the counts that follow would prove nothing about the
    // highlight.
    EXPECT_EQ(highlighted(before), 0);

    // The window as the hover left it, without repainting it first.
    auto grab = [&] {
        uitest::Settle(300);
        return GrabScreenRect(canvas->GetScreenRect());
    };
    HoverTool tool(ToolKind::Edit);
    Hover(tool, std::make_pair(track, int(KIND_TRACK)));
    const wxImage over = grab();
    EXPECT_GT(highlighted(over), 300) << "the track is outlined";

    Hover(tool, std::nullopt);
    EXPECT_EQ(view->GetHiliter().GetKind(), HiliteKind::None);
    EXPECT_TRUE(Tip().empty());
    // A highlight dropped from the Hiliter but not repainted would still be on the screen and be
    // counted here.
    const wxImage after = grab();
    EXPECT_EQ(highlighted(after), 0);
    // At most one pixel in 2000 may differ, so damage outside the counted strip shows up as well.
    EXPECT_LT(uitest::DifferentPixelShare(before, after, 24, 0), 0.0005)
        << "the window is as it was";
    if (HasFailure()) {
        uitest::SaveScreenshot(before, "hover_before");
        uitest::SaveScreenshot(over, "hover_over");
        uitest::SaveScreenshot(after, "hover_after");
    }
}

TEST_F(HoverTest, TrainsAreDrawnAfreshOnlyWhileShown)
{
    ClipDataList& clips = GetCarClipShapes();
    const CPoint square[] = {{0, 0}, {10, 0}, {10, 10}};
    wxBitmap bmp(64, 64);
    wxMemoryDC dc(bmp);
    // The one polygon serves as a witness: drawing the trains empties the list, so a count still
    // at 1 means the drawing was skipped, and 0 means it ran.
    clips.AddPolygon(square, 3, 7);
    DrawTrainsInRect(dc, 0, *view->GetLayout(), CRect(0, 0, 4800, 2400));
    EXPECT_EQ(clips.GetCount(), 1u) << "trains hidden: nothing drawn";
    DrawTrainsInRect(dc, VF_TRAINS, *view->GetLayout(), CRect(0, 0, 4800, 2400));
    EXPECT_EQ(clips.GetCount(), 0u) << "the cars' clip shapes start afresh";
}
