// Single pieces, junction marks and tables drawn into a bitmap; the pixels
// at known places show colour, width, dashes, roadbed, ties and rails.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "common/TempDir.h"
#include "draw/RenderTestUtil.h"
#include "scenery/DrawUtil.h"
#include "scenery/GeomUtil.h"
#include "scenery/RSPenMgr.h"
#include "scenery/TieMaker.h"
#include "track/Curve.h"
#include "track/TrackFixtures.h"
#include "track/Turntable.h"
#include "track/Xfertable.h"

namespace track_draw_test {

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kTrackCol = RGB(128, 64, 0);
constexpr COLORREF kRoadbedCol = RGB(150, 150, 150);
constexpr COLORREF kTieCol = RGB(100, 50, 0);
constexpr COLORREF kRailCol = RGB(0, 0, 200);

// Within a channel tolerance: arcs are antialiased at their edges.
bool Near(COLORREF a, COLORREF b, int tol = 70)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= tol && std::abs(GetGValue(a) - GetGValue(b)) <= tol &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tol;
}

// Paints on white; one logical unit is `1 / scale` ... `scale` pixels.
template <class Fn> wxImage Paint(Fn fn, double scale = 1.0, int w = 400, int h = 300)
{
    wxBitmap bmp(w, h, 24);
    {
        wxMemoryDC dc(bmp);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetUserScale(scale, scale);
        fn(dc);
    }
    return bmp.ConvertToImage();
}

// A layout whose default style has plainly told-apart colours and widths;
// one horizontal piece from (50,100) to (350,100).
class TrackDrawTest : public ::testing::Test {
protected:
    TrackDrawTest()
        : thick(SettingNo::DoThickHilites), sel(SettingNo::SelWidMultiplier),
          traversed(SettingNo::RecolorIfTraversed)
    {
        GetSettings().SetBool(SettingNo::DoThickHilites, true);
        GetSettings().SetInt(SettingNo::SelWidMultiplier, 2);
        GetSettings().SetBool(SettingNo::RecolorIfTraversed, false);
        RoadStyle& s = t.GetRoadStyles().GetStyle(0);
        Configure(s);
        a = AddJxn(t, 50, 100);
        b = AddJxn(t, 350, 100);
        piece = t.FindTrack(AddTrack(t, a, b));
        t.RebuildAllJxnLinks();
    }

    static void Configure(RoadStyle& s)
    {
        s.trkcol = kTrackCol;
        s.trkwid = 4;
        s.showrb = 1;
        s.rwid = 40;
        s.roadbed.kind = 1;
        s.roadbed.color = kRoadbedCol;
        s.showt = 1;
        s.tcolor = kTieCol;
        s.tlen = 60;
        s.twid = 10;
        s.tspc = 24;
        s.showra = 1;
        s.railcol = kRailCol;
        s.railsep = 40;
        s.railwid = 2;
    }

    // A second style like the default, with its own number.
    int AddStyle(int showt = 1)
    {
        RoadStyle s;
        Configure(s);
        s.id = 0;
        s.showt = showt;
        return t.GetRoadStyles().AddStyle(s);
    }

    SettingGuard thick, sel, traversed;
    Layout layout;
    Tracks& t = layout.GetTracks();
    int a = 0, b = 0;
    Track* piece = nullptr;
};

} // namespace

// Colour and width of the line by the piece's state: rows 99/100 lie on every
// line, row 102 only on a 6-pixel line, row 106 on none.
TEST_F(TrackDrawTest, TrackLineColourAndWidthFollowTheState)
{
    struct Case {
        const char* what;
        uint32_t flags;
        COLORREF own;
        COLORREF color; // at the centre
        bool wide;      // 6 pixels (selected)
    };
    const Case cases[] = {
        {"plain", 0, 0, kTrackCol, false},
        {"selected", RRF_SELECTED, 0, 0xFF0000, true},
        {"own colour wins even selected", RRF_SELECTED, 0x0000FF, 0x0000FF, true},
        {"rubber band", RRF_RUBBERBAND, 0, 0x00FF00, false},
        {"highlight 0x20", RRF_HILITE, 0, 0xFF00FF, false},
        {"highlight 0x800", RRF_HILITE2, 0, 0x00C000, false},
        {"selected highlight", RRF_SELECTED | RRF_HILITE, 0, 0xFF00FF, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        piece->flags = c.flags;
        piece->SetOwnColor(c.own);
        const wxImage img = Paint([&](wxDC& dc) { piece->Draw(dc); });
        EXPECT_EQ(PixelAt(img, 200, 100), c.color);
        EXPECT_EQ(PixelAt(img, 200, 99), c.color);
        EXPECT_EQ(PixelAt(img, 200, 102), c.wide ? c.color : kWhite);
        EXPECT_EQ(PixelAt(img, 200, 106), kWhite);
        EXPECT_EQ(PixelAt(img, 30, 100), kWhite); // nothing beyond the ends
    }
}

// The network strokes its lines in the order of the pieces, whatever pens
// they take: a selected piece drawn between two plain ones lies over the
// first and under the last where they cross; the context keeps its pen.
TEST_F(TrackDrawTest, NetworkLinesKeepTheirOrderAcrossPens)
{
    Track* across = t.FindTrack(AddTrack(t, AddJxn(t, 200, 20), AddJxn(t, 200, 180)));
    Track* last = t.FindTrack(AddTrack(t, AddJxn(t, 100, 140), AddJxn(t, 300, 140)));
    ASSERT_TRUE(across && last);
    t.RebuildAllJxnLinks();
    across->flags |= RRF_SELECTED;
    TrackDrawOptions options;
    options.trackLines = true;
    const wxPen own(*wxCYAN, 3);
    bool penKept = false;
    const wxImage img = Paint([&](wxDC& dc) {
        dc.SetPen(own);
        t.Draw(dc, nullptr, options);
        penKept = dc.GetPen() == own;
    });
    EXPECT_EQ(PixelAt(img, 200, 100), 0xFF0000u) << "the selected piece over the first";
    EXPECT_EQ(PixelAt(img, 200, 140), kTrackCol) << "the last piece over the selected one";
    EXPECT_EQ(PixelAt(img, 120, 100), kTrackCol);
    EXPECT_TRUE(penKept);
}

TEST_F(TrackDrawTest, TraversedCallerColourAndHiddenBridge)
{
    GetSettings().SetBool(SettingNo::RecolorIfTraversed, true);
    piece->SetTraversed(true);
    const COLORREF trav = GetSettings().GetColor(SettingNo::TraversedColor);
    EXPECT_EQ(PixelAt(Paint([&](wxDC& dc) { piece->Draw(dc); }), 200, 100), trav);

    // A caller's colour replaces it, one pixel wide unless thick.
    wxImage img = Paint([&](wxDC& dc) { piece->DrawWithPen(dc, false, 0x00FFFF); });
    EXPECT_EQ(PixelAt(img, 200, 100), 0x00FFFFu);
    EXPECT_EQ(PixelAt(img, 200, 102), kWhite);

    piece->flags = RRF_BRIDGE_HIDDEN;
    img = Paint([&](wxDC& dc) { piece->Draw(dc); });
    EXPECT_EQ(PixelAt(img, 200, 100), kWhite);
}

// An end junction that is not there would put the piece's end on the origin.
TEST_F(TrackDrawTest, PieceWithAMissingJxnDrawsNothing)
{
    Track* orphan = t.FindTrack(AddTrack(t, a, 99));
    auto* arc = static_cast<Curve*>(t.GetTrackList().GetAt(t.NewCurve(a, 98, CPoint(150, 100), 100, true, false)));
    TieMaker ties(&layout);
    const wxImage img = Paint([&](wxDC& dc) {
        for (Track* p : {orphan, static_cast<Track*>(arc)}) {
            p->Draw(dc);
            p->DrawRoadbed(dc);
            p->DrawRails(dc);
            ties.DrawTrackTies(*p, dc);
        }
    });
    int marked = 0;
    for (int x = 0; x < 400; x += 2)
        for (int y = 0; y < 300; y += 2)
            marked += PixelAt(img, x, y) != kWhite ? 1 : 0;
    EXPECT_EQ(marked, 0);
}

// Widths in pixels stay pixels at every zoom; layout lengths scale.
TEST_F(TrackDrawTest, PixelWidthsKeepTheirSizeWhenZoomedOut)
{
    // Half a pixel per unit: the piece lies on row 50, from x 25 to 175.
    const wxImage img = Paint([&](wxDC& dc) { piece->Draw(dc); }, 0.5);
    EXPECT_EQ(PixelAt(img, 100, 50), kTrackCol);
    EXPECT_EQ(PixelAt(img, 100, 49), kTrackCol);
    EXPECT_EQ(PixelAt(img, 100, 54), kWhite);
    EXPECT_EQ(PixelAt(img, 15, 50), kWhite);
}

// A hidden piece with a style wider than a pixel is dashed 20 on, 10 off; a
// tunnel piece 8 on, 4 off, in grey even when the style is 1 pixel wide.
TEST_F(TrackDrawTest, HiddenAndTunnelPiecesAreDashed)
{
    t.GetRoadStyles().GetStyle(0).trkwid = 2;
    piece->SetHidden(true);
    wxImage img = Paint([&](wxDC& dc) { piece->Draw(dc); });
    for (int x : {55, 65, 85, 95, 115})
        EXPECT_EQ(PixelAt(img, x, 100), kTrackCol) << x;
    for (int x : {75, 105, 135})
        EXPECT_EQ(PixelAt(img, x, 100), kWhite) << x;

    piece->SetHidden(false);
    piece->flags = RRF_TUNNEL;
    t.GetRoadStyles().GetStyle(0).trkwid = 4;
    img = Paint([&](wxDC& dc) { piece->Draw(dc); });
    for (int x : {52, 56, 64, 68})
        EXPECT_EQ(PixelAt(img, x, 100), 0xC0C0C0u) << x;
    for (int x : {59, 71})
        EXPECT_EQ(PixelAt(img, x, 100), kWhite) << x;

    // With a 1-pixel style the pen's own dots do it: some grey, some white.
    t.GetRoadStyles().GetStyle(0).trkwid = 1;
    img = Paint([&](wxDC& dc) { piece->Draw(dc); });
    int grey = 0, white = 0;
    for (int x = 60; x < 340; ++x)
        (PixelAt(img, x, 100) == kWhite ? white : grey) += 1;
    EXPECT_GT(grey, 20);
    EXPECT_GT(white, 20);
}

TEST_F(TrackDrawTest, DefaultStyleDrawingUsesThePreferenceStyle)
{
    piece->flags = RRF_SELECTED; // selection widens only the piece's own style
    const RoadStyle& plain = t.GetRoadStyles().GetPlainStyle();
    const wxImage img = Paint([&](wxDC& dc) { piece->DrawInDefaultStyle(dc); });
    EXPECT_EQ(PixelAt(img, 200, 100), 0xFF0000u);
    EXPECT_EQ(PixelAt(img, 200, 103), kWhite);
    wxMemoryDC probe;
    EXPECT_EQ(piece->GetPenWidth(probe, false, true), std::max(1, static_cast<int>(plain.trkwid)));
    EXPECT_EQ(piece->GetPenWidth(probe, false, false), 6);
    EXPECT_EQ(piece->GetPenWidth(probe, true, false), 6);
    piece->flags = 0;
    EXPECT_EQ(piece->GetPenWidth(probe, true, false), 3);
    EXPECT_EQ(piece->GetPenWidth(probe, false, false), 4);
}

TEST_F(TrackDrawTest, RoadbedWidthAndFlatEnds)
{
    const wxImage img = Paint([&](wxDC& dc) { piece->DrawRoadbed(dc); });
    EXPECT_EQ(PixelAt(img, 200, 100), kRoadbedCol);
    EXPECT_EQ(PixelAt(img, 200, 82), kRoadbedCol);
    EXPECT_EQ(PixelAt(img, 200, 117), kRoadbedCol);
    EXPECT_EQ(PixelAt(img, 200, 76), kWhite);
    EXPECT_EQ(PixelAt(img, 200, 124), kWhite);
    // Both ends are dead ends: flat, nothing past the end points.
    EXPECT_EQ(PixelAt(img, 45, 100), kWhite);
    EXPECT_EQ(PixelAt(img, 355, 100), kWhite);
}

TEST_F(TrackDrawTest, RoundedEndWhereTheSameStyleContinues)
{
    // A second piece on from b, drawn separately: this piece's end at b is
    // rounded and reaches past b, its start stays flat.
    const int c = AddJxn(t, 350, 250);
    Track* next = t.FindTrack(AddTrack(t, b, c));
    t.RebuildAllJxnLinks();
    EXPECT_TRUE(piece->IsRoadbedEndFlat(0));
    EXPECT_FALSE(piece->IsRoadbedEndFlat(1));
    const wxImage img = Paint([&](wxDC& dc) { piece->DrawRoadbed(dc); });
    EXPECT_EQ(PixelAt(img, 45, 100), kWhite);
    EXPECT_EQ(PixelAt(img, 365, 100), kRoadbedCol);
    EXPECT_EQ(PixelAt(img, 375, 100), kWhite);

    // What makes the shared end flat.
    struct Case {
        const char* what;
        std::function<void()> set;
        std::function<void()> undo;
    };
    const int style2 = AddStyle();
    const Case cases[] = {
        {"other style", [&] { next->SetRoadStyle(style2); }, [&] { next->SetRoadStyle(0); }},
        {"overpass", [&] { piece->flags |= RRF_OVERPASS; }, [&] { piece->flags = 0; }},
        {"other hidden", [&] { next->SetHidden(true); }, [&] { next->SetHidden(false); }},
        {"other tunnel", [&] { next->flags |= RRF_TUNNEL; }, [&] { next->flags = 0; }},
        {"other concealed", [&] { next->flags |= RRF_CONCEALED; }, [&] { next->flags = 0; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        k.set();
        EXPECT_TRUE(piece->IsRoadbedEndFlat(1));
        k.undo();
        EXPECT_FALSE(piece->IsRoadbedEndFlat(1));
    }
    // Styles 2 and 3 meeting: both flat there.
    piece->SetRoadStyle(style2);
    next->SetRoadStyle(AddStyle());
    EXPECT_TRUE(piece->IsRoadbedEndFlat(1));
    EXPECT_TRUE(next->IsRoadbedEndFlat(0));
}

TEST_F(TrackDrawTest, RoadbedPictureFillsTheBand)
{
    ScopedTempDir dir("draw");
    const std::string file = (dir.Path() / "gravel.png").string();
    wxImage pic(8, 8);
    pic.SetRGB(wxRect(0, 0, 8, 8), 10, 120, 30);
    ASSERT_TRUE(pic.SaveFile(wxString::FromUTF8(file), wxBITMAP_TYPE_PNG));
    RoadStyle& s = t.GetRoadStyles().GetStyle(0);
    s.roadbed.kind = 3;
    s.roadbed.bitmap = file.c_str();
    wxImage img = Paint([&](wxDC& dc) { piece->DrawRoadbed(dc); });
    EXPECT_EQ(PixelAt(img, 200, 100), RGB(10, 120, 30));
    EXPECT_EQ(PixelAt(img, 200, 115), RGB(10, 120, 30));
    EXPECT_EQ(PixelAt(img, 200, 124), kWhite);

    // A picture that is not there falls back to the colour.
    s.roadbed.bitmap = (dir.Path() / "missing.png").string().c_str();
    img = Paint([&](wxDC& dc) { piece->DrawRoadbed(dc); });
    EXPECT_EQ(PixelAt(img, 200, 100), kRoadbedCol);
}

// Ties 60 long and 10 wide every 24 units from (24 - 10) / 2: centres at x 57, 81, ...
TEST_F(TrackDrawTest, TiesFollowTheStyle)
{
    TieMaker ties(&layout);
    wxImage img = Paint([&](wxDC& dc) { ties.DrawTrackTies(*piece, dc); });
    EXPECT_EQ(PixelAt(img, 57, 100), kTieCol);
    EXPECT_EQ(PixelAt(img, 57, 75), kTieCol);
    EXPECT_EQ(PixelAt(img, 81, 125), kTieCol);
    EXPECT_EQ(PixelAt(img, 69, 100), kWhite); // between two ties
    EXPECT_EQ(PixelAt(img, 57, 136), kWhite); // past the tie's end
    EXPECT_EQ(PixelAt(img, 50, 100), kWhite); // before the first

    // The default style leaves it to the caller's option; a style of its own decides.
    t.GetRoadStyles().GetStyle(0).showt = 0;
    img = Paint([&](wxDC& dc) { ties.DrawTrackTies(*piece, dc); });
    EXPECT_EQ(PixelAt(img, 57, 100), kTieCol);
    piece->SetRoadStyle(AddStyle(0));
    img = Paint([&](wxDC& dc) { ties.DrawTrackTies(*piece, dc); });
    EXPECT_EQ(PixelAt(img, 57, 100), kWhite);
    EXPECT_EQ(PixelAt(img, 81, 100), kWhite);

    // Without a positive length, width and spacing a style has no ties.
    RoadStyle& s = t.GetRoadStyles().GetStyle(0);
    piece->SetRoadStyle(0);
    for (double RoadStyle::*field : {&RoadStyle::tlen, &RoadStyle::twid, &RoadStyle::tspc}) {
        Configure(s);
        s.*field = 0;
        EXPECT_FALSE(HasTieGeometry(s));
        img = Paint([&](wxDC& dc) { ties.DrawTrackTies(*piece, dc); });
        EXPECT_EQ(PixelAt(img, 57, 100), kWhite);
    }
    // Ties half a unit wide are drawn a unit wide, from (24 - 0) / 2 on.
    Configure(s);
    s.twid = 0.5;
    img = Paint([&](wxDC& dc) { ties.DrawTrackTies(*piece, dc); });
    EXPECT_EQ(PixelAt(img, 62, 100), kTieCol);
    EXPECT_EQ(PixelAt(img, 86, 100), kTieCol);
    EXPECT_EQ(PixelAt(img, 57, 100), kWhite);
    // Half a unit apart, they follow one unit apart: one band.
    Configure(s);
    s.tspc = 0.5;
    img = Paint([&](wxDC& dc) { ties.DrawTrackTies(*piece, dc); });
    for (int x : {51, 69, 200, 349})
        EXPECT_EQ(PixelAt(img, x, 100), kTieCol) << x;
}

TEST(TieMaker, TiesStartHalfAGapInAndRepeatAtTheSpacing)
{
    RoadStyle factory(true);
    factory.SetFactoryDefaults();
    TieMaker ties(nullptr);
    ties.InitFromStyle(factory);
    EXPECT_EQ(ties.GetTieDistances(31), (std::vector<int>{7}));
    EXPECT_EQ(ties.GetTieDistances(32), (std::vector<int>{7, 31}));
    EXPECT_EQ(ties.GetTieDistances(7), (std::vector<int>{}));
    // Truncated toward zero, as the ties are drawn.
    factory.tspc = 24.9;
    factory.twid = 10.7;
    ties.InitFromStyle(factory);
    EXPECT_EQ(ties.GetTieSpacing(), 24);
    EXPECT_EQ(ties.GetTieWidth(), 10);
}

// Ties on a curve lie along the radius at each tie centre.
TEST_F(TrackDrawTest, CurveTiesLieAcrossTheArc)
{
    const int s = AddJxn(t, 50, 250), e = AddJxn(t, 200, 100);
    auto* arc = static_cast<Curve*>(
        t.GetTrackList().GetAt(t.NewCurve(s, e, CPoint(200, 250), 150, false, false)));
    arc->ResolveLinks();
    TieMaker ties(&layout);
    const wxImage img = Paint([&](wxDC& dc) { ties.DrawTrackTies(*arc, dc); });
    const std::vector<int> at = ties.GetTieDistances(arc->GetLength());
    ASSERT_GT(at.size(), 5u);
    for (int d : {at[2], at[5]}) {
        const CPoint c = arc->GetPointAt(d);
        for (int r : {125, 150, 175}) {
            const CPoint p = PointAlongLine(CPoint(200, 250), c, r);
            EXPECT_EQ(PixelAt(img, p.x, p.y), kTieCol) << d << " " << r;
        }
        // Half a spacing along the arc lies between two ties.
        const CPoint gap = arc->GetPointAt(d + 12);
        EXPECT_EQ(PixelAt(img, gap.x, gap.y), kWhite) << d;
    }
}

// A leg diverging at 10 degrees: the ties of the main leg stop short of the
// line between the legs; nearly straight through nothing is cut.
TEST_F(TrackDrawTest, TurnoutWedgesCutTheTiesBetweenTheLegs)
{
    const int o = AddJxn(t, 100, 150), main = AddJxn(t, 350, 150);
    const CPoint branchEnd = PointAtAngle(10, CPoint(100, 150), 250);
    const int branch = AddJxn(t, branchEnd.x, branchEnd.y);
    Track* leg = t.FindTrack(AddTrack(t, o, main));
    const int diverging = AddTrack(t, o, branch);
    t.RebuildAllJxnLinks();
    TieMaker ties(&layout);

    const auto wedges = ties.GetJunctionWedges(*leg, o);
    ASSERT_EQ(wedges.size(), 1u);
    EXPECT_EQ(wedges[0][0], CPoint(100, 150));
    EXPECT_TRUE(ties.GetJunctionWedges(*leg, main).empty()); // a dead end

    // The tie 103 units in reaches 30 either side; the branch side is cut.
    const wxImage img = Paint([&](wxDC& dc) { ties.DrawTrackTies(*leg, dc); });
    EXPECT_EQ(PixelAt(img, 203, 130), kTieCol);
    EXPECT_EQ(PixelAt(img, 203, 150), kTieCol);
    EXPECT_EQ(PixelAt(img, 203, 175), kWhite);
    EXPECT_EQ(PixelAt(img, 107, 140), kTieCol); // the side away from the branch

    // The clip of the caller comes back afterwards.
    const wxImage after = Paint([&](wxDC& dc) {
        dc.SetClippingRegion(0, 0, 300, 300);
        ties.DrawTrackTies(*leg, dc);
        dc.SetPen(wxPen(*wxBLACK, 1));
        dc.DrawLine(203, 170, 203, 180);
        dc.DrawLine(320, 170, 320, 180);
    });
    EXPECT_EQ(PixelAt(after, 203, 175), 0u);
    EXPECT_EQ(PixelAt(after, 320, 175), kWhite);

    // Nearly straight through: no cut.
    const CPoint wide = PointAtAngle(160, CPoint(100, 150), 250);
    t.FindJxn(branch)->SetPoint(wide);
    t.FindTrack(diverging)->ResolveLinks();
    EXPECT_TRUE(ties.GetJunctionWedges(*leg, o).empty());
    const wxImage straight = Paint([&](wxDC& dc) { ties.DrawTrackTies(*leg, dc); });
    EXPECT_EQ(PixelAt(straight, 203, 175), kTieCol);
}

// A curve leaving a straight piece tangentially: the cut ends where the
// straight's shifted edge meets the curve's circle widened by the half band.
TEST_F(TrackDrawTest, TurnoutWedgesWithACurvedLeg)
{
    const int o = AddJxn(t, 100, 150), main = AddJxn(t, 450, 150);
    const CPoint centre(100, 750);
    const CPoint curveEnd = PointAtAngle(300, centre, 600);
    const int end = AddJxn(t, curveEnd.x, curveEnd.y);
    Track* leg = t.FindTrack(AddTrack(t, o, main));
    Track* arc = AsTrack(t.GetTrackList().GetAt(t.NewCurve(o, end, centre, 600, false, false)));
    arc->ResolveLinks();
    t.RebuildAllJxnLinks();
    TieMaker ties(&layout);
    const int hw = 60 * 105 / 200;

    const auto straightCut = ties.GetJunctionWedges(*leg, o);
    ASSERT_EQ(straightCut.size(), 1u);
    EXPECT_EQ(straightCut[0][1], CPoint(100, 150 + hw));
    EXPECT_NEAR(PointDistance(centre, straightCut[0][2]), 600 + hw, 2);
    EXPECT_NEAR(straightCut[0][2].y, 150 + hw, 1);

    const auto curveCut = ties.GetJunctionWedges(*arc, o);
    ASSERT_EQ(curveCut.size(), 1u);
    EXPECT_EQ(curveCut[0][1], CPoint(100, 750 - 600 - 3 * hw));
    EXPECT_NEAR(PointDistance(centre, curveCut[0][2]), 600 + hw, 2);
}

TEST_F(TrackDrawTest, RailsBesideTheTrackLine)
{
    wxImage img = Paint([&](wxDC& dc) { piece->DrawRails(dc); });
    EXPECT_EQ(PixelAt(img, 200, 80), kRailCol);
    EXPECT_EQ(PixelAt(img, 200, 120), kRailCol);
    EXPECT_EQ(PixelAt(img, 200, 100), kWhite);
    EXPECT_EQ(PixelAt(img, 200, 76), kWhite);

    for (uint32_t f : {RRF_TUNNEL, RRF_CONCEALED}) {
        piece->flags = f;
        img = Paint([&](wxDC& dc) { piece->DrawRails(dc); });
        EXPECT_EQ(PixelAt(img, 200, 80), kWhite) << f;
    }
}

// A quarter circle of radius 100 about (200,200), from east (300,200) to
// north (200,100) turning counter-clockwise.
TEST_F(TrackDrawTest, CurveArcRailsAndRoadbed)
{
    const int e = AddJxn(t, 300, 200), n = AddJxn(t, 200, 100);
    auto* ccw = static_cast<Curve*>(t.GetTrackList().GetAt(t.NewCurve(e, n, CPoint(200, 200), 100, true, false)));
    auto* cw = static_cast<Curve*>(t.GetTrackList().GetAt(t.NewCurve(e, n, CPoint(200, 200), 100, false, false)));
    t.RebuildAllJxnLinks();
    const CPoint ne(271, 129);   // on the quarter
    const CPoint sw(129, 271);   // on the other three quarters
    wxImage img = Paint([&](wxDC& dc) { ccw->Draw(dc); });
    EXPECT_EQ(PixelAt(img, ne.x, ne.y), kTrackCol);
    EXPECT_EQ(PixelAt(img, sw.x, sw.y), kWhite);
    EXPECT_EQ(PixelAt(img, 200, 200), kWhite); // an arc, not a pie
    img = Paint([&](wxDC& dc) { cw->Draw(dc); });
    EXPECT_EQ(PixelAt(img, ne.x, ne.y), kWhite);
    EXPECT_EQ(PixelAt(img, sw.x, sw.y), kTrackCol);

    // Rails at radius 80 and 120 on the quarter only.
    img = Paint([&](wxDC& dc) { ccw->DrawRails(dc); });
    EXPECT_TRUE(Near(PixelAt(img, 257, 143), kRailCol));
    EXPECT_TRUE(Near(PixelAt(img, 285, 115), kRailCol));
    EXPECT_EQ(PixelAt(img, ne.x, ne.y), kWhite);
    EXPECT_EQ(PixelAt(img, 143, 257), kWhite);

    img = Paint([&](wxDC& dc) { ccw->DrawRoadbed(dc); });
    EXPECT_EQ(PixelAt(img, ne.x, ne.y), kRoadbedCol);
    EXPECT_EQ(PixelAt(img, 262, 138), kRoadbedCol);
    EXPECT_EQ(PixelAt(img, sw.x, sw.y), kWhite);

    // Dashed along the arc when hidden.
    t.GetRoadStyles().GetStyle(0).trkwid = 2;
    ccw->SetHidden(true);
    img = Paint([&](wxDC& dc) { ccw->Draw(dc); });
    int on = 0, off = 0;
    for (int deg = 5; deg < 85; ++deg) {
        const double r = deg * kPi / 180;
        const int x = RoundHalfAway(200 + 100 * std::cos(r)), y = RoundHalfAway(200 - 100 * std::sin(r));
        (PixelAt(img, x, y) == kWhite ? off : on) += 1;
    }
    EXPECT_GT(on, 30);
    EXPECT_GT(off, 15);
}

// Both ends at one point: counter-clockwise no sweep at all, clockwise the
// whole circle.
TEST_F(TrackDrawTest, CurveWithEqualEndAngles)
{
    const int e = AddJxn(t, 300, 150), f = AddJxn(t, 300, 150);
    auto* none = static_cast<Curve*>(t.GetTrackList().GetAt(t.NewCurve(e, f, CPoint(200, 150), 100, true, false)));
    auto* full = static_cast<Curve*>(t.GetTrackList().GetAt(t.NewCurve(e, f, CPoint(200, 150), 100, false, false)));
    wxImage img = Paint([&](wxDC& dc) { none->Draw(dc); });
    EXPECT_EQ(PixelAt(img, 100, 150), kWhite);
    EXPECT_EQ(PixelAt(img, 200, 50), kWhite);
    img = Paint([&](wxDC& dc) { full->Draw(dc); });
    EXPECT_TRUE(Near(PixelAt(img, 100, 150), kTrackCol));
    EXPECT_TRUE(Near(PixelAt(img, 200, 50), kTrackCol));
}

TEST_F(TrackDrawTest, CentreAndTurntablePit)
{
    Ctr* centre = t.FindCtr(t.GetCtrList().GetAt(t.NewCtr(100, 100, 60))->id);
    wxImage img = Paint([&](wxDC& dc) { centre->Draw(dc); });
    EXPECT_EQ(PixelAt(img, 160, 100), 0xC0C0C0u); // the circle
    EXPECT_EQ(PixelAt(img, 100, 60), 0xC0C0C0u);
    EXPECT_EQ(PixelAt(img, 130, 100), 0xC0C0C0u); // the cross
    EXPECT_EQ(PixelAt(img, 130, 130), kWhite);
    img = Paint([&](wxDC& dc) { centre->DrawHighlighted(dc); });
    EXPECT_EQ(PixelAt(img, 130, 100), kWhite); // no cross when highlighted

    // A turntable: the pit's circle, then the bridge across it.
    const int j0 = AddJxn(t, 200, 150), j1 = AddJxn(t, 300, 150);
    const int bridge = AddTrack(t, j0, j1);
    auto* table = static_cast<Turntable*>(t.GetCtrList().GetAt(t.NewTurntable(250, 150, 50, bridge)));
    t.RebuildAllJxnLinks();
    img = Paint([&](wxDC& dc) { table->Draw(dc); });
    EXPECT_EQ(PixelAt(img, 250, 100), 0xC0C0C0u);
    EXPECT_EQ(PixelAt(img, 275, 150), kTrackCol);
    EXPECT_EQ(PixelAt(img, 250, 180), 0xC0C0C0u); // the cross below the bridge

    table->SetBridgeHidden(true);
    img = Paint([&](wxDC& dc) { table->Draw(dc); });
    EXPECT_EQ(PixelAt(img, 275, 150), 0xC0C0C0u); // only the cross is left there
    EXPECT_EQ(PixelAt(img, 225, 152), kWhite);
}

TEST_F(TrackDrawTest, TransferTableBridgeAndGuideRails)
{
    GetSettings()[SettingNo::RoadbedWidth].value = "40";
    const int bridge = AddTrack(t, AddJxn(t, 200, 50), AddJxn(t, 200, 250));
    auto* table = new Xfertable(CRect(50, 50, 350, 250), &t, 0, bridge);
    t.GetCtrList().Add(table);
    t.RebuildAllJxnLinks();
    const wxImage img = Paint([&](wxDC& dc) {
        dc.SetPen(*wxBLACK_PEN);
        table->DrawTable(dc);
    });
    // Four guide rails every 40 across the pit, in the caller's pen.
    EXPECT_EQ(PixelAt(img, 100, 90), 0u);
    EXPECT_EQ(PixelAt(img, 100, 210), 0u);
    EXPECT_EQ(PixelAt(img, 100, 150), kWhite);
    // The bridge outline, 40 wide, filled grey, the bridge track over it.
    EXPECT_EQ(PixelAt(img, 190, 150), 0xE6E6E6u);
    EXPECT_EQ(PixelAt(img, 200, 150), kTrackCol);
    EXPECT_EQ(PixelAt(img, 230, 150), kWhite);
}

// A switch: links 0 (west), 1 (east) and 2 (south-east); route marks are
// drawn DistFromSwitch along each link's piece.
TEST_F(TrackDrawTest, SwitchRouteMarks)
{
    SettingGuard dist(SettingNo::DistFromSwitch), size(SettingNo::HiliteSize);
    GetSettings().SetInt(SettingNo::DistFromSwitch, 60);
    GetSettings().SetInt(SettingNo::HiliteSize, 8);
    const int sw = AddJxn(t, 200, 150);
    AddTrack(t, sw, AddJxn(t, 50, 150));
    AddTrack(t, sw, AddJxn(t, 350, 150));
    AddTrack(t, sw, AddJxn(t, 350, 300));
    t.RebuildAllJxnLinks();
    Jxn* j = t.FindJxn(sw);
    ASSERT_EQ(j->GetLinkCount(), 3);
    ASSERT_GE(j->GetRouteCount(), 2);
    const JxnRoute& r = j->GetRoutes()[j->GetCurrentRoute()];
    const CPoint at[3] = {CPoint(140, 150), CPoint(260, 150), PointAlongLine(CPoint(200, 150), CPoint(350, 300), 60)};
    const COLORREF open = GetSettings().GetColor(SettingNo::OpenJxnColor);
    const COLORREF closed = GetSettings().GetColor(SettingNo::ClosedJxnColor);
    const wxImage img = Paint([&](wxDC& dc) { j->DrawMarks(dc, true, false); });
    for (int i = 0; i < 3; ++i) {
        const bool isOpen = i == r.a || i == r.b;
        EXPECT_EQ(PixelAt(img, at[i].x, at[i].y), isOpen ? open : closed) << i;
    }
    EXPECT_EQ(PixelAt(img, 200, 150), kWhite);

    // Without route marks, or at a plain junction, nothing.
    EXPECT_EQ(PixelAt(Paint([&](wxDC& dc) { j->DrawMarks(dc, false, false); }), 140, 150), kWhite);
    j->flags |= RRF_HILITE;
    const wxImage lit = Paint([&](wxDC& dc) { j->DrawMarks(dc, false, false); });
    EXPECT_EQ(PixelAt(lit, 200, 150), 0xFF00FFu);
    EXPECT_EQ(PixelAt(lit, 214, 150), 0xFF00FFu);
    EXPECT_EQ(PixelAt(lit, 220, 150), kWhite);
}

TEST_F(TrackDrawTest, LinkLabelSitsAtTheOpenStart)
{
    piece->SetLinkTrackRef("W1");
    const wxFont font(wxFontInfo(12).Family(wxFONTFAMILY_SWISS));
    const wxImage img = Paint([&](wxDC& dc) { piece->DrawLinkLabel(dc, &font, 0); });
    // A white box with a black frame near the start, nothing near the far end.
    int dark = 0;
    for (int x = 50; x < 110; ++x)
        for (int y = 85; y < 115; ++y)
            dark += PixelAt(img, x, y) == 0 ? 1 : 0;
    EXPECT_GT(dark, 10);
    int far = 0;
    for (int x = 250; x < 350; ++x)
        for (int y = 85; y < 115; ++y)
            far += PixelAt(img, x, y) != kWhite ? 1 : 0;
    EXPECT_EQ(far, 0);
    // Without a font or a reference, nothing.
    piece->SetLinkTrackRef("");
    EXPECT_EQ(PixelAt(Paint([&](wxDC& dc) { piece->DrawLinkLabel(dc, &font, 0); }), 70, 100), kWhite);
}

TEST(RSPenMgr, PensAreMadeOncePerCombination)
{
    RSPenMgr mgr;
    const wxPen* p = mgr.GetPen(40, 0x112233, true, "");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(mgr.GetPen(40, 0x112233, true, ""), p);
    EXPECT_NE(mgr.GetPen(40, 0x112233, false, ""), p);
    EXPECT_EQ(p->GetCap(), wxCAP_BUTT);
    EXPECT_EQ(mgr.GetCount(), 2);
    EXPECT_EQ(mgr.GetPen(0, 0x112233, true, ""), nullptr); // nothing to draw
    // A picture that does not load gives the colour.
    const wxPen* q = mgr.GetPen(10, 0x0000FF, true, "/nonexistent/x.png");
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->GetColour(), wxColour(255, 0, 0));
    EXPECT_EQ(mgr.GetPicture(q), nullptr);
}

// Dash routines must end even for patterns without dashes.
TEST(DrawUtil, DashesWithoutLengthDrawTheWholeLine)
{
    const wxImage img = Paint([&](wxDC& dc) {
        DrawDashedLine(dc, CPoint(10, 10), CPoint(200, 10), 0, 5, 0, 2);
        DrawArcPiece(dc, CRect(100, 100, 200, 200), CPoint(200, 150), CPoint(150, 100), -3, 4, 1, 0, 2);
        DrawRectOutline(dc, CRect(300, 200, 250, 250), 0xFF, 2);
        FillSquareAt(dc, CPoint(350, 50), 5, 0xFF00);
    });
    EXPECT_EQ(PixelAt(img, 150, 10), 0u);
    EXPECT_TRUE(Near(PixelAt(img, 185, 115), 0)); // on the quarter from east to north
    EXPECT_EQ(PixelAt(img, 115, 185), kWhite);
    EXPECT_EQ(PixelAt(img, 250, 225), 0x0000FFu);
    EXPECT_EQ(PixelAt(img, 275, 225), kWhite);
    EXPECT_EQ(PixelAt(img, 353, 47), 0x00FF00u);
}

} // namespace track_draw_test
