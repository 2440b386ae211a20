#include <gtest/gtest.h>

#include "foundation/QXElement.h"
#include "track/TrackFixtures.h"
#include "track/Curve.h"

namespace {

// A switch at S: the approach from W, the straight leg to B and the
// diverging leg to C. Routes: W-B (current) and W-C; B and C meet too
// sharply to form one.
class SwitchTest : public ::testing::Test {
protected:
    SwitchTest()
    {
        w = AddJxn(t, -1000, 0);
        s = AddJxn(t, 0, 0);
        b = AddJxn(t, 1000, 0);
        c = AddJxn(t, 1000, 300);
        approach = AddTrack(t, w, s);
        straight = AddTrack(t, s, b);
        diverging = AddTrack(t, c, s);
        t.RebuildAllJxnLinks();
        sw = t.FindJxn(s);
    }

    Layout layout;
    Tracks& t = layout.GetTracks();
    int w = 0, s = 0, b = 0, c = 0;
    int approach = 0, straight = 0, diverging = 0;
    Jxn* sw = nullptr;
    SettingGuard autoOpen{SettingNo::AutoOpenMode};
    SettingGuard barrel{SettingNo::BarrelThruMode};
};

} // namespace

TEST_F(SwitchTest, LinksAndRoutesAreBuiltFromTheTracks)
{
    ASSERT_EQ(sw->GetLinkCount(), 3);
    EXPECT_EQ(sw->FindLink(approach, 1), 0);
    EXPECT_EQ(sw->FindLink(straight, 0), 1);
    EXPECT_EQ(sw->FindLink(diverging, 1), 2);
    ASSERT_EQ(sw->GetRouteCount(), 2);
    EXPECT_EQ(sw->GetRoutes()[0].a, 0);
    EXPECT_EQ(sw->GetRoutes()[0].b, 1);
    EXPECT_EQ(sw->GetRoutes()[0].angle, 180);
    EXPECT_EQ(sw->GetRoutes()[1].b, 2);
    EXPECT_FALSE(sw->HasRoute(1, 2));
    EXPECT_TRUE(sw->HasRoute(2, 0));
    EXPECT_EQ(t.CountSwitches(), 1);
    EXPECT_EQ(sw->GetDescription(), "Switch 2\npos 0");

    // A plain joint always passes, however sharp.
    const int p = AddJxn(t, 5000, 0), q = AddJxn(t, 6000, 0), r = AddJxn(t, 6000, 100);
    AddTrack(t, p, q);
    AddTrack(t, r, p);
    t.RebuildAllJxnLinks();
    Jxn* joint = t.FindJxn(p);
    ASSERT_EQ(joint->GetRouteCount(), 1);
    EXPECT_LT(joint->GetRoutes()[0].angle, 90);
    joint->tag = "Yard throat";
    EXPECT_EQ(joint->GetDescription(), "Junction 5\nYard throat");
}

TEST_F(SwitchTest, ThrowingCyclesThroughTheRoutes)
{
    EXPECT_EQ(sw->GetNextRouteIndex(), 1);
    sw->ThrowSwitch();
    EXPECT_EQ(sw->GetCurrentRoute(), 1);
    sw->ThrowSwitch();
    EXPECT_EQ(sw->GetCurrentRoute(), 0);

    Jxn* lonely = t.FindJxn(AddJxn(t, 9000, 9000, 4));
    lonely->ThrowSwitch();
    EXPECT_EQ(lonely->GetCurrentRoute(), 0);
}

TEST_F(SwitchTest, FacingTrainsFollowTheCurrentRoute)
{
    for (bool open : {false, true})
        for (bool barrelOn : {false, true}) {
            GetSettings().SetBool(SettingNo::AutoOpenMode, open);
            GetSettings().SetBool(SettingNo::BarrelThruMode, barrelOn);
            int end = -1;
            EXPECT_EQ(sw->GetExitTrack(approach, end), straight);
            EXPECT_EQ(end, 0); // enters the straight leg at its start
            EXPECT_EQ(sw->GetExitTrack(straight, end), approach);
            EXPECT_EQ(end, 1);
            EXPECT_EQ(sw->GetCurrentRoute(), 0);
            EXPECT_FALSE(sw->HasRunThroughMark());
        }
}

TEST_F(SwitchTest, TrailingTrainsObeyAutoOpenAndBarrelThru)
{
    struct Case {
        bool autoOpen;
        bool barrelThru;
        bool passes;
        int routeAfter;
    } cases[] = {
        {false, false, false, 0}, // refused, switch untouched
        {true, false, true, 1},   // the train throws the switch
        {false, true, true, 0},   // runs through, the switch keeps its route
        {true, true, true, 0},
    };
    for (const Case& k : cases) {
        GetSettings().SetBool(SettingNo::AutoOpenMode, k.autoOpen);
        GetSettings().SetBool(SettingNo::BarrelThruMode, k.barrelThru);
        sw->SetCurrentRoute(0);
        sw->GetHiliteRect(); // clears the run-through mark
        int end = -1;
        const int out = sw->GetExitTrack(diverging, end);
        EXPECT_EQ(out, k.passes ? approach : -1) << k.autoOpen << k.barrelThru;
        if (k.passes) {
            EXPECT_EQ(end, 1);
        }
        EXPECT_EQ(sw->GetCurrentRoute(), k.routeAfter) << k.autoOpen << k.barrelThru;
        EXPECT_EQ(sw->HasRunThroughMark(), k.passes) << k.autoOpen << k.barrelThru;
    }
}

TEST_F(SwitchTest, RouteIndexOutOfRangeAndOpenEnds)
{
    sw->SetCurrentRoute(7);
    int end = -1;
    // The index falls back to the last route, which this call follows.
    EXPECT_EQ(sw->GetExitTrack(approach, end), diverging);
    EXPECT_EQ(sw->GetCurrentRoute(), 1);

    Jxn* deadEnd = t.FindJxn(w);
    EXPECT_EQ(deadEnd->GetExitTrack(approach, end), -1);
    // Paired with another open end, the position continues there ...
    deadEnd->SetPairedJxn(b);
    EXPECT_EQ(deadEnd->GetExitTrack(approach, end), straight);
    EXPECT_EQ(end, 1);
    // ... but not onto a junction with more than one link.
    deadEnd->SetPairedJxn(s);
    EXPECT_EQ(deadEnd->GetExitTrack(approach, end), -1);

    // No routes at all: the index goes to -1 and nothing leaves.
    sw->flags |= RRF_DEFUNCT;
    sw->BuildRoutes();
    sw->SetCurrentRoute(0);
    EXPECT_EQ(sw->GetExitTrack(approach, end), -1);
    EXPECT_EQ(sw->GetCurrentRoute(), -1);
}

TEST_F(SwitchTest, CopiesCarryNoLinks)
{
    sw->SetHeight(300);
    sw->SetCurrentRoute(1);
    auto* copy = dynamic_cast<Jxn*>(sw->Clone());
    EXPECT_EQ(copy->GetSource(), sw);
    EXPECT_EQ(copy->GetLinkCount(), 0);
    EXPECT_EQ(copy->GetRouteCount(), 0);
    EXPECT_TRUE(copy->HasRunThroughMark());
    EXPECT_EQ(copy->GetCurrentRoute(), 1);
    EXPECT_EQ(copy->GetHeight(), 300);
    EXPECT_EQ(copy->id, sw->id);
    delete copy;

    QXElement e("jxn", "");
    sw->SetHeight(0);
    sw->SetCurrentRoute(0);
    sw->ExchangeXml(e, false);
    EXPECT_EQ(e.GetAttr("pt"), "0,0");
    EXPECT_TRUE(e.GetAttr("swp").IsEmpty());
    EXPECT_TRUE(e.GetAttr("height").IsEmpty());
}

TEST_F(SwitchTest, CurvedLegsMeasureTheirAngleAlongTheArc)
{
    // A curve leaving S eastward and bending north still runs through from W.
    const int n = AddJxn(t, 1000, -1000);
    auto* leg = dynamic_cast<Curve*>(
        t.GetTrackList().GetAt(t.NewCurve(s, n, CPoint(0, -1000), 1000, true, false)));
    t.RebuildAllJxnLinks();
    const int link = sw->FindLink(leg->id, 0);
    ASSERT_GE(link, 0);
    int angle = 0;
    EXPECT_TRUE(sw->GetRouteAngle(0, link, angle, 90));
    EXPECT_GT(angle, 170);
    EXPECT_LT(angle, 180);
    EXPECT_TRUE(sw->HasSeveralCurvedLinks() == false);
}
