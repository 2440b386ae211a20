/*
 * Checks single track pieces, straight and curved: their derived geometry, bounds, hit tests,
 * descriptions, renumbering, XML exchange and layout links. Most tests add junctions to the
 * fixture's layout, create a piece that refers to them by number, and read back what the piece
 * worked out from their positions. A new straight has length 0 until that step has run, so the
 * order of calls matters. Lengths print in the unit chosen by a process-wide setting, which the
 * fixture sets before each test body.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "foundation/QXElement.h"
#include "track/TrackFixtures.h"
#include "scenery/GeomUtil.h"
#include "track/Curve.h"

namespace {

// In radians. On a radius of 1000 it makes an arc 1571 long, the figure that recurs below.
constexpr double kQuarter = kPi / 2;

class TrackTest : public ::testing::Test {
protected:
    // The guard is constructed in the initializer list, so it exists before the body changes the
    // setting. The body itself runs after layout has been built.
    TrackTest() : units(SettingNo::Units) { GetSettings().SetInt(SettingNo::Units, 4); }

    SettingGuard units;
    Layout layout;
    Tracks& t = layout.GetTracks();
};

} // namespace

TEST_F(TrackTest, StraightGeometryComesWithResolveLinks)
{
    const int a = AddJxn(t, 100, 100), b = AddJxn(t, 400, 500);
    // NewTrack answers a list index, so the object is fetched by index and then looked up by its
    // number to get a Track pointer.
    auto* piece = t.FindTrack(t.GetTrackList().GetAt(t.NewTrack(a, b, false))->id);
    EXPECT_EQ(piece->GetLength(), 0);
    // The description fills the length in first.
    EXPECT_EQ(piece->GetDescription(), "Track 1\nlength 500 ");
    // The junctions are 300 apart in x and 400 in y, so the length is 500.
    EXPECT_EQ(piece->GetLength(), 500);
    EXPECT_EQ(piece->GetRect(), CRect(100, 100, 400, 500));
    // 250 is half of 500, giving 100 + 150 and 100 + 200.
    EXPECT_EQ(piece->GetPointAt(250), CPoint(250, 300));
    // The two ends differ: a negative distance stops at the start, while one past the end runs on
    // along the same line.
    EXPECT_EQ(piece->GetPointAt(-5), CPoint(100, 100));
    EXPECT_EQ(piece->GetPointAt(1000), CPoint(700, 900)); // not clamped
    EXPECT_EQ(piece->GetDirectionVector(0), CSize(300, 400));

    // Two separate junctions on one point give a piece of length 0. Its rectangle is still widened
    // to at least 2 each way, and a position 30 along it is the shared point, as there is no
    // direction to follow.
    const int c = AddJxn(t, 50, 50), d = AddJxn(t, 50, 50);
    Track* stub = t.FindTrack(AddTrack(t, c, d));
    EXPECT_EQ(stub->GetLength(), 0);
    EXPECT_GE(stub->GetRect().Width(), 2);
    EXPECT_GE(stub->GetRect().Height(), 2);
    EXPECT_EQ(stub->GetPointAt(30), CPoint(50, 50));

    // A missing junction leaves the piece as it was.
    Track* orphan = t.FindTrack(AddTrack(t, a, 99));
    EXPECT_EQ(orphan->GetLength(), 0);
    // Although junction a exists, neither length nor end point is filled in, and a hit test right
    // on a's position fails.
    EXPECT_EQ(orphan->GetEndPoint(1), CPoint());
    CPoint on(100, 100);
    EXPECT_FALSE(orphan->HitTestAndSnap(on, 4));
}

TEST_F(TrackTest, OutlineWidthFollowsTheShownElements)
{
    const int a = AddJxn(t, 0, 0), b = AddJxn(t, 1000, 0);
    Track* piece = t.FindTrack(AddTrack(t, a, b));
    RoadStyle wide;
    wide.rwid = 300;
    wide.tlen = 112;
    wide.railsep = 65;
    piece->SetRoadStyle(t.GetRoadStyles().FindOrAddStyle(wide));

    struct Case {
        uint32_t shown;
        int width;
    } cases[] = {{0, 160}, {LDF_TIES | LDF_RAILS, 160}, {LDF_ROADBED, 300},
                 {LDF_ROADBED | LDF_TIES | LDF_RAILS, 300}};
    for (const Case& c : cases) {
        layout.SetDisplayFlags(c.shown);
        EXPECT_EQ(piece->GetOutlineWidth(), c.width) << c.shown;
        CRect bounds;
        piece->GetBounds(bounds);
        // Half the outline lies on either side of the line, so with the roadbed shown the top
        // moves up by 150.
        EXPECT_EQ(bounds.top, piece->GetRect().top - c.width / 2) << c.shown;
    }
}

TEST_F(TrackTest, StraightHitTestSnapsAndLetsJunctionsWin)
{
    const int a = AddJxn(t, 0, 0), b = AddJxn(t, 1000, 0);
    Track* piece = t.FindTrack(AddTrack(t, a, b));

    // 3 off the line is within the tolerance of 4, so the point is moved onto the track at the
    // same x.
    CPoint beside(10, 3);
    EXPECT_TRUE(piece->HitTestAndSnap(beside, 4));
    EXPECT_EQ(beside, CPoint(10, 0));
    EXPECT_TRUE(piece->HitTestPoint(CPoint(500, -3), 4));

    // Also just 3 off the line, but close to the junction at the origin. The piece declines and
    // leaves the point untouched, so that the junction can be picked instead.
    CPoint nearEnd(3, 3);
    EXPECT_FALSE(piece->HitTestAndSnap(nearEnd, 4));
    EXPECT_EQ(nearEnd, CPoint(3, 3));
    EXPECT_FALSE(piece->HitTestPoint(CPoint(500, 9), 4));

    piece->flags |= RRF_UNTOUCHABLE;
    EXPECT_FALSE(piece->HitTestPoint(CPoint(500, 0), 4));
}

TEST_F(TrackTest, CurveSweepFollowsItsTurningSense)
{
    // Start east of the centre, end north of it (smaller y on the screen).
    const int east = AddJxn(t, 1000, 0), north = AddJxn(t, 0, -1000);
    // The same two ends and centre give a quarter circle one way and the remaining three quarters
    // the other; 1571 and 4712 add up to the full 6283.
    struct Case {
        bool ccw;
        double sweep;
        int length;
    } cases[] = {{true, kQuarter, 1571}, {false, 3 * kQuarter, 4712}};
    for (const Case& c : cases) {
        auto* curve = dynamic_cast<Curve*>(
            t.GetTrackList().GetAt(t.NewCurve(east, north, CPoint(0, 0), 1000, c.ccw, false)));
        EXPECT_NEAR(curve->GetArc().alen, c.sweep, 1e-9) << c.ccw;
        EXPECT_EQ(curve->GetLength(), c.length) << c.ccw;
        // These angles are in degrees, unlike the sweep, and depend only on where the ends lie,
        // not on the turning sense. As y grows downwards they run clockwise on the screen: south
        // is 90 and north 270.
        EXPECT_EQ(curve->GetArc().angs, 0);
        EXPECT_EQ(curve->GetArc().angn, 270);
    }

    // Both ends in the same direction: no sweep one way, a full turn the other.
    const int e2 = AddJxn(t, 500, 0);
    auto* none = dynamic_cast<Curve*>(
        t.GetTrackList().GetAt(t.NewCurve(east, e2, CPoint(0, 0), 1000, true, false)));
    auto* full = dynamic_cast<Curve*>(
        t.GetTrackList().GetAt(t.NewCurve(east, e2, CPoint(0, 0), 1000, false, false)));
    EXPECT_EQ(none->GetArc().alen, 0.0);
    EXPECT_EQ(full->GetLength(), 6283);
}

TEST_F(TrackTest, CurvePointsTangentsAndBounds)
{
    const int east = AddJxn(t, 1000, 0), north = AddJxn(t, 0, -1000);
    auto* ccw = dynamic_cast<Curve*>(
        t.GetTrackList().GetAt(t.NewCurve(east, north, CPoint(0, 0), 1000, true, false)));
    // Half of the quarter sweep is 45 degrees, and 1000 times 0.7071 gives 707 on each axis.
    const CPoint mid = ccw->GetPointAt(ccw->GetLength() / 2.0);
    EXPECT_EQ(mid, CPoint(707, -707));
    EXPECT_EQ(ccw->GetDirectionVector(0), CSize(0, -1000)); // heading north
    EXPECT_EQ(ccw->GetArc().GetTangentPointAtEnd(0, 100), CPoint(1000, -100));
    // At the end junction (0, -1000) the tangent point lies 100 back towards the curve, whereas at
    // the start it lies 100 ahead. Both are therefore on the arc's side of their junction.
    EXPECT_EQ(ccw->GetArc().GetTangentPointAtEnd(1, 100), CPoint(100, -1000));
    CRect b;
    ccw->GetBounds(b);
    EXPECT_EQ(b, CRect(0, -1000, 1000, 0)); // nothing shown, nothing added

    auto* cw = dynamic_cast<Curve*>(
        t.GetTrackList().GetAt(t.NewCurve(east, north, CPoint(0, 0), 1000, false, false)));
    EXPECT_EQ(cw->GetDirectionVector(0), CSize(0, 1000)); // heading south
    cw->GetBounds(b);
    // The long way round passes the southern and western extremes of the circle, so the box must
    // reach beyond the two end points.
    EXPECT_EQ(b, CRect(-1000, -1000, 1000, 1000));
    layout.SetDisplayFlags(LDF_ROADBED);
    cw->GetBounds(b);
    EXPECT_EQ(b, CRect(-1120, -1120, 1120, 1120)); // half the default roadbed

    // This point is about 997 from the centre, within 10 of the radius, and its direction falls
    // inside the sweep.
    EXPECT_TRUE(ccw->HitTestPoint(CPoint(710, -700), 10));
    EXPECT_FALSE(ccw->HitTestPoint(CPoint(-710, 700), 10)); // on the circle, off the arc
    EXPECT_TRUE(cw->HitTestPoint(CPoint(-710, 700), 10));

    cw->MoveBy(10, 20);
    // The move shifts the stored centre and start point by the same offset, without a separate
    // call to work the arc out again.
    EXPECT_EQ(cw->GetArc().ctr, CPoint(10, 20));
    EXPECT_EQ(cw->GetArc().ps, CPoint(1010, 20));
}

TEST_F(TrackTest, DescriptionsListTheStateLines)
{
    GetSettings().SetInt(SettingNo::Units, 2); // scale feet
    const int a = AddJxn(t, 0, 0), b = AddJxn(t, 1380, 0);
    Track* piece = t.FindTrack(AddTrack(t, a, b, true));
    piece->tag = "Siding";
    piece->flags |= RRF_CARS_VISIBLE | RRF_TUNNEL | RRF_UNTOUCHABLE;
    EXPECT_EQ(piece->GetDescription(),
              "Track 1\nlength 100.1 ft (proto)\nSiding\nhidden (cars vis)\ntunnel\nuntouchable");
    // Assigning the flags as a whole drops the earlier marks, yet the hidden line stays in the
    // text: that state came with the piece's creation and is held apart from these flags, which
    // only refine it.
    piece->flags = RRF_CARS_INVISIBLE;
    piece->tag.Empty();
    EXPECT_EQ(piece->GetDescription(), "Track 1\nlength 100.1 ft (proto)\nhidden (cars invis)");
    piece->flags = 0;
    EXPECT_EQ(piece->GetDescription(), "Track 1\nlength 100.1 ft (proto)\nhidden");

    // Back to the setting under which the length is printed without a unit name; the space after
    // the number remains, as in "length 1571 ".
    GetSettings().SetInt(SettingNo::Units, 4);
    const int c = AddJxn(t, 1000, 0), d = AddJxn(t, 0, -1000);
    auto* curve = dynamic_cast<Curve*>(
        t.GetTrackList().GetAt(t.NewCurve(c, d, CPoint(0, 0), 1000, true, true)));
    curve->tag = "Loop";
    EXPECT_EQ(curve->GetDescription(), "Curve 2\nlength 1571 \nradius 1000\nLoop\nhidden");
}

TEST_F(TrackTest, RenumberingFollowsTheMap)
{
    const int a = AddJxn(t, 0, 0), b = AddJxn(t, 10, 0);
    Track* piece = t.FindTrack(AddTrack(t, a, b));
    piece->SetStationNumber(4);
    // Junction and station numbers are both looked up in this map. Number b has no entry and must
    // stay as it is.
    const IdRemap map{{a, 50}, {4, 60}};
    piece->SetId(9, &map, nullptr);
    EXPECT_EQ(piece->id, 9);
    EXPECT_EQ(piece->GetStartJxn(), 50);
    EXPECT_EQ(piece->GetEndJxn(), b);
    EXPECT_EQ(piece->GetStationNumber(), 60);
}

TEST_F(TrackTest, XmlRoundTripKeepsOwnColourAndCurveArc)
{
    const int a = AddJxn(t, 1000, 0), b = AddJxn(t, 0, -1000);
    auto* curve = dynamic_cast<Curve*>(
        t.GetTrackList().GetAt(t.NewCurve(a, b, CPoint(0, 0), 1000, true, true)));
    curve->SetOwnColor(RGB(10, 20, 30));
    curve->SetStationNumber(3);
    curve->SetRoadStyle(2);

    QXElement e("cur", "");
    // False writes the piece into the element; true, further down, reads it back.
    curve->ExchangeXml(e, false);
    EXPECT_EQ(e.GetAttr("color"), "R:10,G:20,B:30");
    EXPECT_EQ(e.GetAttr("hidden"), "1");
    EXPECT_EQ(e.GetAttr("ccw"), "1");
    EXPECT_EQ(e.GetAttr("stnno"), "3");
    EXPECT_EQ(e.GetAttr("rstyle"), "2");
    EXPECT_TRUE(e.GetAttr("link").IsEmpty());

    // Starts with radius 0 and neither hidden nor counter-clockwise, so the values checked below
    // cannot be left over from construction.
    Curve back(&t, 0, 0, CPoint(), 0, false, false);
    back.ExchangeXml(e, true);
    EXPECT_EQ(back.GetOwnColor(), RGB(10, 20, 30));
    EXPECT_TRUE(back.IsHidden());
    EXPECT_TRUE(back.IsCcw());
    EXPECT_EQ(back.GetArc().ctr, CPoint(0, 0));
    EXPECT_EQ(back.GetArc().len, 1571);
    EXPECT_NEAR(back.GetArc().alen, kQuarter, 1e-9);

    // Without an own colour (0 and 1 mean none) nothing is written.
    Track plain(&t, a, b, false);
    plain.SetOwnColor(1);
    QXElement p("str", "");
    plain.ExchangeXml(p, false);
    EXPECT_TRUE(p.GetAttr("color").IsEmpty());
    EXPECT_TRUE(p.GetAttr("hidden").IsEmpty());

    // The written form is "1", and the word "yes" is not taken as set.
    QXElement yes;
    ASSERT_TRUE(yes.ParseString("<str t=\"1\" hidden=\"yes\"/>"));
    plain.ExchangeXml(yes, true);
    EXPECT_FALSE(plain.IsHidden());
}

TEST_F(TrackTest, LayoutLinkText)
{
    Track piece(&t, 0, 0, false);
    // The text before the comma names the track, the rest the target. The self link is recognised
    // in mixed case and given back exactly as typed.
    piece.SetLinkFromText("T12,sELF lInK");
    EXPECT_TRUE(piece.HasLink());
    EXPECT_EQ(piece.GetLinkTrackRef(), "T12");
    EXPECT_EQ(piece.FormatLinkText(), "T12,sELF lInK");

    // An empty target clears the link, and so does a layout file that cannot be found.
    piece.SetLinkFromText("T12,");
    EXPECT_FALSE(piece.HasLink());
    piece.SetLinkFromText("T7,NoSuchLayout.kzm");
    EXPECT_FALSE(piece.HasLink());
    EXPECT_EQ(piece.GetLinkTrackRef(), "T12"); // the texts are left as they were

    // A layout file beside the current one is found and stored relative to it.
    const auto dir = std::filesystem::temp_directory_path() / "vm-h8-links";
    std::filesystem::create_directories(dir);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the link looks for it.
    std::ofstream((dir / "other.kzm").string()) << "<layout/>";
    // Must come before the link is set, because the relative name is resolved against this path.
    // The file this.kzm itself is never created.
    layout.SetFilePath(CString((dir / "this.kzm").string()));
    piece.SetLinkFromText("East,other.kzm");
    EXPECT_TRUE(piece.HasLink());
    EXPECT_EQ(piece.FormatLinkText(), "East,other.kzm");
    // The 18 characters are the line break plus "Link East > other"; the description leaves the
    // extension off.
    EXPECT_EQ(piece.GetDescription().Right(18), "\nLink East > other");
    std::filesystem::remove_all(dir);
}
