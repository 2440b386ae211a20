// Copying the work on an older import (the rear layout) into a fresh one
// of the same network (the front layout), tracks matched by midpoint.
#include <gtest/gtest.h>

#include <set>

#include "common/TestHome.h"
#include "ops/AdvOpsMgr.h"
#include "ops/TrackLocn.h"
#include "scenery/GroupObj.h"
#include "scenery/ScnObj.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/TrackFixtures.h"
#include "trains/Car.h"
#include "trains/Train.h"

namespace {

struct Segment {
    CPoint a, b;
};

// The junction at exactly the point, made when there is none.
int JxnAt(Tracks& t, const CPoint& p)
{
    for (CObj* o : t.GetJxnList().Items())
        if (auto* j = dynamic_cast<Jxn*>(o); j && j->GetPoint() == p)
            return j->id;
    return AddJxn(t, p.x, p.y);
}

// The tracks in the given order; answers their numbers.
std::vector<int> AddSegments(Layout& layout, const std::vector<Segment>& segs)
{
    Tracks& t = layout.GetTracks();
    std::vector<int> out;
    for (const Segment& s : segs)
        out.push_back(AddTrack(t, JxnAt(t, s.a), JxnAt(t, s.b)));
    t.RebuildAllJxnLinks();
    return out;
}

ScnObj* AddScenery(Layout& layout, const CRect& r)
{
    Tracks& t = layout.GetTracks();
    auto* s = ScnObj::ScnObjInRect(&t, r, SCN_RECT);
    t.GetScenery().Add(s);
    return s;
}

} // namespace

TEST(CopyFeatures, TrackKeysPackTheMidpoint)
{
    ScopedTestHome home;
    Layout layout;
    const std::vector<int> n =
        AddSegments(layout, {{{0, 0}, {200, 100}}, {{65536, 65536}, {65736, 65636}}, {{-2, 0}, {-1, 3}}});
    Tracks& t = layout.GetTracks();
    EXPECT_EQ(TrackMidpointKey(*t.FindTrack(n[0])), (100 << 16) | 50);
    // Beyond the 16-bit range the key wraps onto the first one.
    EXPECT_EQ(TrackMidpointKey(*t.FindTrack(n[1])), TrackMidpointKey(*t.FindTrack(n[0])));
    // (-1, 1): x as 16 bits, y unsigned.
    EXPECT_EQ(TrackMidpointKey(*t.FindTrack(n[2])), static_cast<int32_t>(0xFFFF0001u));

    TrackKeyMap map;
    BuildTrackKeyMap(map, t);
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(TrackNumberOfKey(map, (100 << 16) | 50), n[0]);
    EXPECT_EQ(TrackNumberOfKey(map, 12345), -1);
    EXPECT_EQ(TrackKeyOfNumber(map, n[2]), static_cast<int32_t>(0xFFFF0001u));
    EXPECT_EQ(TrackKeyOfNumber(map, n[1]), 0);
}

class CopyFeaturesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The rear's tracks in another order, so numbers differ between them.
        rearTracks = AddSegments(rear, {{{0, 0}, {1000, 0}}, {{1000, 0}, {2000, 0}},
                                        {{5000, 5000}, {6000, 5000}}, {{2000, 0}, {1000, 0}}});
        frontTracks = AddSegments(front, {{{1000, 0}, {2000, 0}}, {{0, 0}, {1000, 0}}});
    }

    ScopedTestHome home;
    Layout rear, front;
    std::vector<int> rearTracks, frontTracks;
};

TEST_F(CopyFeaturesTest, LabelsAndFlagsGoToTheTrackWithTheSameMidpoint)
{
    Tracks& r = rear.GetTracks();
    Tracks& f = front.GetTracks();
    r.FindTrack(rearTracks[0])->SetTag("Yard");
    r.FindTrack(rearTracks[0])->flags |= RRF_HIDE_LABEL | RRF_TUNNEL | RRF_SELECTED;
    r.FindTrack(rearTracks[2])->SetTag("Nowhere"); // no such midpoint in front
    r.FindTrack(rearTracks[3])->SetTag("Reverse"); // same midpoint as rearTracks[1]
    f.FindTrack(frontTracks[0])->SetTag("Old");
    f.FindTrack(frontTracks[1])->flags |= RRF_HIDE_LABEL;
    // A front track whose key is 0 is no match for a rear track without a key.
    const int origin = AddSegments(front, {{{-100, 0}, {100, 0}}})[0];

    EXPECT_TRUE(front.CopyFeaturesFrom(rear));
    const Track* yard = f.FindTrack(frontTracks[1]);
    EXPECT_EQ(yard->GetTag(), "Yard");
    EXPECT_TRUE(yard->flags & RRF_TUNNEL);
    EXPECT_FALSE(yard->flags & RRF_HIDE_LABEL);
    EXPECT_FALSE(yard->flags & RRF_SELECTED);
    // The second of two rear tracks on one midpoint has no key of its own.
    EXPECT_EQ(f.FindTrack(frontTracks[0])->GetTag(), "");
    EXPECT_EQ(f.FindTrack(origin)->GetTag(), "");
}

TEST_F(CopyFeaturesTest, TrainsMoveOverOntoTheFrontNetwork)
{
    Train* train = AddTrainOfCars(rear, 2, {1, 2}, rearTracks[0], 600);
    train->GetCar(1)->GetPos().SetTrackNumber(rearTracks[2]);
    front.CopyFeaturesFrom(rear);
    ASSERT_EQ(front.GetTrains().GetCount(), 1);
    EXPECT_EQ(front.GetTrains().GetLayout(), &front);
    Train* copy = front.GetTrains().GetTrainAt(0);
    EXPECT_EQ(copy->GetOwner(), &front.GetTrains());
    // The front car's track is matched; the others keep their numbers.
    EXPECT_EQ(copy->GetCar(0)->GetPos().GetTrackNumber(), frontTracks[1]);
    EXPECT_EQ(copy->GetCar(1)->GetPos().GetTrackNumber(), rearTracks[2]);
    for (const Car& c : copy->GetCars())
        EXPECT_EQ(c.GetPos().GetTracks(), &front.GetTracks());
    EXPECT_EQ(rear.GetTrains().GetCount(), 1);
}

TEST_F(CopyFeaturesTest, CopiedSceneryIsNumberedAndOwnedByTheFront)
{
    AddScenery(front, CRect(0, 0, 10, 10));      // front's own, number 1
    AddScenery(rear, CRect(20, 20, 40, 40));     // rear's number 1 too
    auto* group = new GroupObj(&rear.GetTracks());
    group->GetMembers().Add(ScnObj::ScnObjInRect(&rear.GetTracks(), CRect(0, 0, 5, 5), SCN_RECT));
    group->GetMembers().Add(ScnObj::ScnObjInRect(&rear.GetTracks(), CRect(5, 5, 9, 9), SCN_RECT));
    rear.GetTracks().GetScenery().Add(group);

    front.CopyFeaturesFrom(rear);
    ScnObjList& scenery = front.GetTracks().GetScenery();
    ASSERT_EQ(scenery.GetCount(), 3);
    std::set<int> numbers;
    for (ScnObj* s : scenery.GetFlatList()) {
        EXPECT_TRUE(numbers.insert(s->id).second) << "number " << s->id << " twice";
        EXPECT_EQ(s->GetTracks(), &front.GetTracks());
        EXPECT_EQ(s->GetSource(), nullptr);
    }
    EXPECT_EQ(numbers.size(), 5u);
    // Each copy is found by its own number.
    for (int n : {2, 3})
        EXPECT_NE(front.GetTracks().FindScnObj(n), nullptr);
    // The rear keeps its own.
    EXPECT_EQ(rear.GetTracks().GetScenery().GetCount(), 2);
}

TEST_F(CopyFeaturesTest, TrackLocationsAndOperationTextsAreCopied)
{
    rear.GetTrackLocnMgr()->Append(TrackLocn::MakeFromValues("Mill", "Yard", 1));
    rear.GetAdvOpsMgr()->GetTextList(0) = {"a", "b"};
    front.GetAdvOpsMgr()->GetTextList(1) = {"old"};
    front.CopyFeaturesFrom(rear);
    ASSERT_EQ(front.GetTrackLocnMgr()->GetCount(), 1);
    EXPECT_NE(front.GetTrackLocnMgr()->FindByName("Yard"), nullptr);
    EXPECT_EQ(front.GetAdvOpsMgr()->GetTextList(0).size(), 2u);
    EXPECT_TRUE(front.GetAdvOpsMgr()->GetTextList(1).empty());
}
