#include <gtest/gtest.h>

#include "track/TrackFixtures.h"
#include "scenery/PolyObj.h"
#include "scenery/ScnObj.h"
#include "track/Ctr.h"
#include "track/Curve.h"
#include "track/Station.h"
#include "track/Xfertable.h"

namespace {

constexpr uint32_t kAllKinds = 0x3BF;

// A line of straight pieces j1 - j2 - j3 with two legs leaving the switch j3,
// a quarter curve c1 - c2 on its own, a circle, a station and two
// overlapping scenery rectangles.
class HitTestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        j1 = AddJxn(t, 0, 0);
        j2 = AddJxn(t, 1000, 0);
        j3 = AddJxn(t, 2000, 0);
        j4 = AddJxn(t, 3000, 600);
        j5 = AddJxn(t, 3000, -600);
        t1 = AddTrack(t, j1, j2);
        t2 = AddTrack(t, j2, j3);
        t3 = AddTrack(t, j3, j4);
        t4 = AddTrack(t, j3, j5);
        c1 = AddJxn(t, 1000, 3000);
        c2 = AddJxn(t, 0, 2000);
        curve = t.GetTrackList().GetAt(t.NewCurve(c1, c2, CPoint(0, 3000), 1000, true, false))->id;
        ctr = t.GetCtrList().GetAt(t.NewCtr(5000, 5000, 500))->id;
        station = t.GetStationList().GetAt(t.NewStation(CRect(6000, 0, 6400, 400), "Mill"))->id;
        lower = t.GetScenery().GetAt(t.NewScnObj(CRect(7000, 0, 7400, 400), SCN_RECT))->id;
        upper = t.GetScenery().GetAt(t.NewScnObj(CRect(7200, 0, 7600, 400), SCN_RECT))->id;
        t.RebuildAllJxnLinks();
        t.ResolveAllLinks();
    }

    struct Result {
        bool hit;
        int code;
        int number;
    };

    Result Run(bool lists, CPoint pt, uint32_t mask, int tol = 4, bool switches = false)
    {
        HitRequest req;
        req.pt = pt;
        req.kindMask = mask;
        req.tolerance = tol;
        req.switchesOnly = switches;
        const bool hit = lists ? t.HitTestLists(req) : t.HitTest(req);
        if (hit) {
            EXPECT_NE(req.object, nullptr);
            EXPECT_EQ(req.object->id, req.number);
        }
        return {hit, req.code, req.number};
    }

    Layout layout;
    Tracks& t = layout.GetTracks();
    int j1 = 0, j2 = 0, j3 = 0, j4 = 0, j5 = 0, t1 = 0, t2 = 0, t3 = 0, t4 = 0;
    int c1 = 0, c2 = 0, curve = 0, ctr = 0, station = 0, lower = 0, upper = 0;
};

} // namespace

TEST_F(HitTestTest, BothHitTestsGiveTheResultCodes)
{
    struct Case {
        CPoint pt;
        uint32_t mask;
        bool switches;
        int code;
        int number;
    } cases[] = {
        // Junctions: strictly inside the tolerance on both axes.
        {{3, -3}, kAllKinds, false, HIT_JXN, j1},
        {{3003, 603}, kAllKinds, false, HIT_JXN, j4},
        {{3004, 604}, kAllKinds, false, HIT_NONE, 0},
        // Pieces: inside the span grown by the tolerance.
        {{500, 3}, kAllKinds, false, HIT_TRACK, t1},
        {{500, 4}, kAllKinds, false, HIT_NONE, 0},
        {{500, 2}, KIND_JXN, false, HIT_NONE, 0},
        // Near the end of a straight piece the junction wins.
        {{1002, 1}, KIND_TRACK, false, HIT_NONE, 0},
        {{1002, 1}, kAllKinds, false, HIT_JXN, j2},
        // Switches only: a two-link junction is passed over, a switch is not.
        {{1000, 0}, kAllKinds, true, HIT_NONE, 0},
        {{2001, 1}, kAllKinds, true, HIT_JXN, j3},
        // Circles: on the line, and at the centre.
        {{5500, 5003}, kAllKinds, false, HIT_CIRCLE, ctr},
        {{5000, 5506}, kAllKinds, false, HIT_NONE, 0},
        {{5002, 4999}, kAllKinds, false, HIT_CENTRE, ctr},
        {{5002, 4999}, KIND_CTR, false, HIT_CENTRE, ctr},
        {{6200, 200}, kAllKinds, false, HIT_STATION, station},
        {{6200, 200}, KIND_TRACK, false, HIT_NONE, 0},
        // Scenery alone: the topmost of two.
        {{7300, 200}, KIND_SCENERY, false, HIT_SCENERY, upper},
        {{7100, 200}, KIND_SCENERY, false, HIT_SCENERY, lower},
    };
    for (bool lists : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (lists ? "lists " : "scan ") << c.pt.x << ","
                                            << c.pt.y << " mask " << c.mask);
            const Result r = Run(lists, c.pt, c.mask, 4, c.switches);
            EXPECT_EQ(r.hit, c.code != HIT_NONE);
            EXPECT_EQ(r.code, c.code);
            if (c.code != HIT_NONE) {
                EXPECT_EQ(r.number, c.number);
            }
        }
}

TEST_F(HitTestTest, TheTwoHitTestsDifferWhereTheirOrderDiffers)
{
    // At a curve's end the scan meets the curve before its junction; the
    // lists search junctions first.
    EXPECT_EQ(Run(false, {1001, 3000}, KIND_JXN | KIND_TRACK).code, HIT_TRACK);
    EXPECT_EQ(Run(true, {1001, 3000}, KIND_JXN | KIND_TRACK).code, HIT_JXN);
    // A junction bit with the scenery bit keeps list order in the scan.
    EXPECT_EQ(Run(false, {7300, 200}, KIND_SCENERY | KIND_JXN).number, lower);
    EXPECT_EQ(Run(true, {7300, 200}, KIND_SCENERY | KIND_JXN).number, upper);
}

TEST_F(HitTestTest, UntouchableAndDefunctObjectsAreNeverHit)
{
    t.FindTrack(t1)->flags |= RRF_UNTOUCHABLE;
    t.FindTrack(curve)->flags |= RRF_UNTOUCHABLE;
    t.FindJxn(j4)->flags |= RRF_DEFUNCT;
    t.FindJxn(j5)->flags |= RRF_UNTOUCHABLE;
    for (bool lists : {false, true}) {
        EXPECT_FALSE(Run(lists, {500, 2}, kAllKinds).hit);
        EXPECT_FALSE(Run(lists, {707, 2294}, kAllKinds).hit) << "curve";
        EXPECT_FALSE(Run(lists, {3000, 600}, KIND_JXN).hit);
        EXPECT_FALSE(Run(lists, {3000, -600}, KIND_JXN).hit);
    }
}

TEST_F(HitTestTest, EmptyLayoutFailsAndListsClearTheNumber)
{
    Layout empty;
    HitRequest req;
    req.kindMask = kAllKinds;
    req.number = 77;
    EXPECT_FALSE(empty.GetTracks().HitTest(req));
    EXPECT_EQ(req.number, 77);
    EXPECT_FALSE(empty.GetTracks().HitTestLists(req));
    EXPECT_EQ(req.number, 0);
    // A miss on a full layout: the scan keeps the number, the lists clear it.
    req.pt = CPoint(-5000, -5000);
    req.number = 77;
    EXPECT_FALSE(t.HitTest(req));
    EXPECT_EQ(req.number, 77);
    EXPECT_FALSE(t.HitTestLists(req));
    EXPECT_EQ(req.number, 0);
}

TEST_F(HitTestTest, ListIndexFollowsChangesOfTheLists)
{
    ASSERT_EQ(Run(true, {3000, -600}, KIND_JXN).number, j5);
    // A deleted object must not be touched through the old index.
    t.DeleteJxn(j5);
    EXPECT_FALSE(Run(true, {3000, -600}, KIND_JXN).hit);
    // Moved objects are found again once the lists are marked changed.
    t.FindJxn(j4)->SetPoint(CPoint(9000, 9000));
    t.MarkListsChanged();
    EXPECT_EQ(Run(true, {9000, 9001}, KIND_JXN).number, j4);
    // Objects added to a list are found, also in a fresh cell.
    const int far = AddJxn(t, -20000, -20000);
    EXPECT_EQ(Run(true, {-20000, -20000}, KIND_JXN).number, far);
}

TEST_F(HitTestTest, TransferTablePitAndEdges)
{
    GetSettings()[SettingNo::RoadbedWidth].value = "240";
    const int main = AddTrack(t, AddJxn(t, 13000, 10000), AddJxn(t, 13000, 10600));
    auto* table = new Xfertable(CRect(10000, 10000, 16000, 10600), &t, 0, main);
    t.GetCtrList().Add(table);
    t.RebuildAllJxnLinks();
    const uint32_t mask = KIND_XFT | KIND_XFT_EDGE;
    for (bool lists : {false, true}) {
        EXPECT_EQ(Run(lists, {11000, 10002}, mask).code, HIT_XFT_EDGE);
        EXPECT_EQ(Run(lists, {11000, 10300}, mask).code, HIT_XFT_PIT);
        EXPECT_EQ(Run(lists, {11000, 10300}, mask).number, table->id);
        // Without the pit bit a table is no candidate of the scan's kind filter.
        EXPECT_FALSE(Run(lists, {11000, 10300}, KIND_CTR | KIND_CIRCLE).hit);
    }
}

TEST_F(HitTestTest, FindJxnAtTakesTheNearestAndHonoursExclusionsAndHeight)
{
    const int a = AddJxn(t, 100, 8000), b = AddJxn(t, 106, 8000);
    CPoint pt(104, 8001);
    EXPECT_EQ(t.FindJxnAt(pt, 8), b);
    EXPECT_EQ(pt, CPoint(106, 8000));
    pt = CPoint(104, 8001);
    EXPECT_EQ(t.FindJxnAt(pt, 8, b), a);
    EXPECT_EQ(pt, CPoint(100, 8000));
    pt = CPoint(104, 8001);
    EXPECT_EQ(t.FindJxnAt(pt, 8, a, b), -1);
    EXPECT_EQ(pt, CPoint(104, 8001));

    const int high = AddJxn(t, 0, 9000);
    t.FindJxn(high)->SetHeight(300);
    for (auto [height, found] : {std::pair{305, high}, {310, -1}, {0, high}}) {
        pt = CPoint(0, 9000);
        EXPECT_EQ(t.FindJxnAt(pt, 6, -1, -1, false, height), found) << height;
    }
}

TEST_F(HitTestTest, SingleKindSearches)
{
    CPoint pt(500, 3);
    EXPECT_EQ(t.FindTrackAt(pt, 4), t1);
    EXPECT_EQ(pt, CPoint(500, 0));
    pt = CPoint(500, 30);
    EXPECT_EQ(t.FindTrackAt(pt, 4), -1);
    EXPECT_EQ(pt, CPoint(500, 30));

    EXPECT_EQ(t.FindCtrAt({4500, 5002}, 4), ctr);
    EXPECT_EQ(t.FindCtrAt({5000, 5000}, 4), -1);
    // Circles (type 8) are not curve centres for this search.
    t.FindCtr(ctr)->type = RRT_CIR;
    EXPECT_EQ(t.FindCtrAt({4500, 5002}, 4), -1);
}

TEST_F(HitTestTest, FindSceneryAtPrefersASmallObjectWellInsideTheTopOne)
{
    int part = 0;
    EXPECT_EQ(t.FindSceneryAt({7300, 200}, 4, &part, nullptr), upper);
    EXPECT_EQ(part, HANDLE_INSIDE);
    EXPECT_EQ(t.FindSceneryAt({8000, 200}, 4, nullptr, nullptr), -1);

    // A small object under a large one.
    const int small = t.GetScenery().GetAt(t.NewScnObj(CRect(0, 10000, 100, 10100), SCN_RECT))->id;
    const int big = t.GetScenery().GetAt(t.NewScnObj(CRect(-500, 9500, 500, 10500), SCN_RECT))->id;
    EXPECT_EQ(t.FindSceneryAt({50, 10050}, 4, nullptr, nullptr), small);
    EXPECT_EQ(t.FindSceneryAt({300, 10300}, 4, nullptr, nullptr), big);
    // The same size is not well inside: the top one stays.
    t.NewScnObj(CRect(-500, 9500, 500, 10500), SCN_RECT);
    const int top = t.GetScenery().GetAt(t.GetScenery().GetCount() - 1)->id;
    EXPECT_EQ(t.FindSceneryAt({300, 10300}, 4, nullptr, nullptr), top);

    // The scenery tool's own object offers its handles.
    auto* obj = t.FindScnObj(big);
    int handle = 0;
    EXPECT_TRUE(obj->HitTestForTool({-500, 9500}, 4, handle, obj));
    EXPECT_EQ(handle, HANDLE_TOPLEFT);
}

TEST_F(HitTestTest, ObjectScanOrderAndFilter)
{
    const int count = t.BeginObjectScan(0, true, false);
    std::vector<int> types;
    while (RRObj* obj = t.GetNextObject())
        types.push_back(obj->type);
    EXPECT_EQ(static_cast<int>(types.size()), count);
    // Pieces, centres, stations, scenery, junctions.
    const std::vector<int> expected = {RRT_STR, RRT_STR, RRT_STR, RRT_STR, RRT_CUR, RRT_CTR,
                                       RRT_STN, RRT_SCN, RRT_SCN, RRT_JXN, RRT_JXN, RRT_JXN,
                                       RRT_JXN, RRT_JXN, RRT_JXN, RRT_JXN};
    EXPECT_EQ(types, expected);
    EXPECT_EQ(t.GetNextObject(), nullptr);

    t.FindJxn(j2)->Select();
    t.FindTrack(t3)->Select();
    EXPECT_EQ(t.BeginObjectScan(RRF_SELECTED, false, false), 2);
    EXPECT_EQ(t.GetNextObject()->id, t3);
    EXPECT_EQ(t.GetNextObject()->id, j2);
    EXPECT_EQ(t.BeginObjectScan(0, false, false), count - 2);
}

TEST(KindBits, EveryTypeMapsToItsBit)
{
    const std::pair<int, uint32_t> table[] = {
        {RRT_STR, 2}, {RRT_CUR, 2},   {RRT_JXN, 1},   {RRT_CTR, 8},    {RRT_CIR, 4},
        {RRT_TTB, 16}, {RRT_STN, 32}, {RRT_SCN, 128}, {RRT_LIN, 128},  {RRT_PLY, 128},
        {RRT_GRP, 128}, {RRT_SC21, 128}, {RRT_XFT, 256}, {RRT_CAR, 0}, {RRT_TRN, 0}};
    for (auto [type, bit] : table) {
        EXPECT_EQ(TypeToKindBit(type), bit) << type;
        EXPECT_EQ(IsTypeInKindMask(type, 0x3FF), bit != 0) << type;
    }
}

TEST_F(HitTestTest, FindPolylineEndNearLooksAtBothEnds)
{
    auto* line = dynamic_cast<PolyObj*>(t.GetScenery().GetAt(t.NewPolyObj({0, 20000}, {500, 20000})));
    ASSERT_NE(line, nullptr);
    bool nearP = false;
    EXPECT_EQ(t.FindPolylineEndNear({2000, 0}, {502, 20001}, 4, nullptr, -1, nearP), line);
    EXPECT_FALSE(nearP);
    EXPECT_EQ(t.FindPolylineEndNear({1, 20000}, {502, 20001}, 4, nullptr, -1, nearP), line);
    EXPECT_TRUE(nearP);
    EXPECT_EQ(t.FindPolylineEndNear({1, 20000}, {1, 20000}, 4, line, -1, nearP), nullptr);
    EXPECT_EQ(t.FindPolylineEndNear({1, 20000}, {1, 20000}, 4, nullptr, line->GetLayer() + 1, nearP),
              nullptr);
}
