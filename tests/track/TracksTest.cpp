/*
 * Checks the container that owns a layout's tracks, junctions, stations and scenery: how it
 * numbers and finds objects, removes and clones them, and answers questions about selection,
 * connection and placement. Tests build a small network in the fixture's layout and then query it
 * by number, label or position. The container's own creators answer a list index, while the AddJxn
 * and AddTrack helpers answer an object number, and the two must not be mixed up. Queries that go
 * from a junction to its tracks come after RebuildAllJxnLinks.
 */
#include <gtest/gtest.h>

#include "track/TrackFixtures.h"
#include "scenery/ScnObj.h"
#include "track/Ctr.h"
#include "track/Curve.h"
#include "track/Station.h"
#include "track/TrkPos.h"
#include "trains/Car.h"

namespace {

class TracksTest : public ::testing::Test {
protected:
    Layout layout;
    // Refers into layout and so must stay declared after it, as members are initialised in order
    // of declaration.
    Tracks& t = layout.GetTracks();
};

} // namespace

TEST_F(TracksTest, NumbersStartAtOneAndGapsAreReused)
{
    // Tracks, junctions and centres are numbered separately, so the first of each gets 1.
    EXPECT_EQ(t.GetTrackList().GetAt(t.NewTrack(0, 0, false))->id, 1);
    EXPECT_EQ(AddJxn(t, 0, 0), 1);
    EXPECT_EQ(t.GetCtrList().GetAt(t.NewCtr(0, 0, 500))->id, 1);
    EXPECT_EQ(AddJxn(t, 10, 0), 2);
    EXPECT_EQ(AddJxn(t, 20, 0), 3);

    // Deleting 2 leaves 1 and 3. Junction 3 keeps its number although its place in the list has
    // moved, and the next new junction fills the gap.
    t.DeleteJxn(2);
    EXPECT_EQ(t.FindJxn(2), nullptr);
    EXPECT_NE(t.FindJxn(3), nullptr);
    EXPECT_EQ(AddJxn(t, 30, 0), 2);

    // Creators answer the index, not the number.
    EXPECT_EQ(t.NewJxn(40, 0, 0), 3);
    EXPECT_EQ(t.GetHighestNumber(false), 4);
}

namespace {

// A class the lookups have no shortcut for.
struct MarkedCurve : Curve {
    explicit MarkedCurve(Tracks* t) : Curve(t, 0, 0, CPoint(), 100, false, false) {}
};

} // namespace

// A file may put any class in any list; lookups answer only objects of the
// class asked for, derived classes included.
TEST_F(TracksTest, LookupsByNumberCheckTheClassInMixedLists)
{
    auto* curve = new MarkedCurve(&t);
    curve->id = 7;
    t.GetTrackList().Add(curve);
    auto* strayJxn = new Jxn(CPoint(), &t, 0, false);
    strayJxn->id = 8;
    t.GetTrackList().Add(strayJxn);
    auto* ctr = new Ctr(CPoint(), &t, 0);
    ctr->id = 9;
    t.GetJxnList().Add(ctr);
    const int straight = AddTrack(t, AddJxn(t, 0, 0), AddJxn(t, 100, 0));

    EXPECT_EQ(t.FindTrack(7), curve);
    EXPECT_EQ(t.FindTrack(8), nullptr);
    // The list's own search answers whatever object has the number; the class check is made in
    // FindTrack, which answered null for the same number.
    EXPECT_EQ(t.GetTrackList().FindById(8), strayJxn);
    // A Ctr is a kind of Jxn, so the junction lookup may answer it.
    EXPECT_EQ(t.FindJxn(9), ctr);
    EXPECT_EQ(t.FindTrack(straight), t.GetTrackList().GetObjAt(t.GetTrackList().GetCount() - 1));
    EXPECT_EQ(t.FindJxn(12345), nullptr);
    EXPECT_EQ(AsTrack(nullptr), nullptr);
    EXPECT_EQ(AsJxn(curve), nullptr);
}

TEST_F(TracksTest, FindObjectByRefTakesNumbersThenLabels)
{
    for (int i = 0; i < 12; ++i)
        AddJxn(t, i * 10, 0);
    // The tag begins like a number but is not one, so the text "12a" has to reach junction 5 by
    // label, while "12" must reach junction 12.
    t.FindJxn(5)->tag = "12a";
    const int a = AddJxn(t, 0, 500), b = AddJxn(t, 900, 500);
    AddTrack(t, a, b);
    const int yard = AddTrack(t, b, a);
    t.FindTrack(yard)->tag = "Yard";
    t.NewStation(CRect(0, 0, 10, 10), "Central");

    struct Case {
        int kind;
        const char* text;
        RRObj* expected;
    } cases[] = {
        {RRT_JXN, "12", t.FindJxn(12)},     {RRT_JXN, " 12 ", t.FindJxn(12)},
        {RRT_JXN, "12a", t.FindJxn(5)},     {RRT_JXN, "1.5", t.FindJxn(1)},
        {RRT_STR, "yard", t.FindTrack(yard)}, {RRT_STN, "Central", nullptr},
        {RRT_STN, "1", t.FindStation(1)},    {RRT_CAR, "1", nullptr},
        {RRT_JXN, "77", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(t.FindObjectByRef(c.kind, c.text), c.expected) << c.kind << " " << c.text;

    // A number is passed on without checking that such a track exists, whereas a label yields only
    // the tracks that carry it.
    EXPECT_EQ(t.FindObjectNumbersByRef(RRT_STR, "99"), (std::set<int>{99}));
    EXPECT_EQ(t.FindObjectNumbersByRef(RRT_STR, "YARD"), (std::set<int>{yard}));
    EXPECT_TRUE(t.FindObjectNumbersByRef(RRT_STN, "Central").empty());
    EXPECT_TRUE(t.FindObjectNumbersByRef(RRT_TRN, "3").empty());
}

TEST_F(TracksTest, FixDuplicateNumbersCountsAboveTheHighest)
{
    // Numbers are set by hand because the normal creators would not hand out a duplicate.
    for (int n : {4, 4, 7}) {
        auto* track = new Track(nullptr, 0, 0, false);
        track->id = n;
        t.GetTrackList().Add(track);
    }
    for (int n : {1, 1}) {
        auto* j = new Jxn(CPoint(), &t, 0, false);
        j->id = n;
        t.GetJxnList().Add(j);
    }
    // Scenery numbers run higher than the network's: a fresh number must
    // not land on one of them.
    for (int n : {3, 3, 10}) {
        auto* s = new ScnObj(nullptr);
        s->id = n;
        t.GetScenery().Add(s);
    }
    // One counter serves the lists in turn, starting above the network's highest number, 7: the
    // second track gets 8 and the second junction 9, although junctions only went up to 1. The
    // first holder of a number keeps it.
    EXPECT_TRUE(t.FixDuplicateNumbers());
    EXPECT_EQ(t.GetTrackList().GetAt(1)->id, 8);
    EXPECT_EQ(t.GetJxnList().GetAt(1)->id, 9);
    EXPECT_EQ(t.GetScenery().GetAt(0)->id, 3);
    EXPECT_EQ(t.GetScenery().GetAt(1)->id, 11); // 10 is taken
    // Each object is found by its new number at once, the first holders by
    // the old ones, and no new object is handed a number now in use.
    EXPECT_EQ(t.FindTrack(8), t.GetTrackList().GetAt(1));
    EXPECT_EQ(t.FindTrack(4), t.GetTrackList().GetAt(0));
    EXPECT_EQ(t.FindJxn(9), t.GetJxnList().GetAt(1));
    EXPECT_EQ(t.FindJxn(1), t.GetJxnList().GetAt(0));
    EXPECT_EQ(t.FindScnObj(11), t.GetScenery().GetAt(1));
    EXPECT_EQ(t.FindScnObj(3), t.GetScenery().GetAt(0));
    // The number sets are checked as well as the objects, since new objects get their numbers from
    // what is recorded as in use.
    EXPECT_TRUE(t.GetTrackList().GetNumberSet().Contains(8));
    EXPECT_TRUE(t.GetJxnList().GetNumberSet().Contains(9));
    EXPECT_TRUE(t.GetScenery().GetNumberSet().Contains(11));
    // A second run finds nothing to change, which also shows that the new numbers did not collide.
    EXPECT_FALSE(t.FixDuplicateNumbers());
}

TEST_F(TracksTest, RemovalAndClones)
{
    const int a = AddJxn(t, 0, 0), b = AddJxn(t, 100, 0), c = AddJxn(t, 200, 0);
    const int ab = AddTrack(t, a, b);
    AddTrack(t, b, c);

    t.RemoveObject(1, RRT_CAR); // no list: nothing happens
    // Fetched before the removal, because RemoveObject takes the piece out of the list without
    // destroying it. The test then owns it and deletes it below.
    Track* kept = t.FindTrack(ab); // an undo record would keep it
    t.RemoveObject(ab, RRT_STR);
    EXPECT_EQ(t.FindTrack(ab), nullptr);
    EXPECT_EQ(t.GetTrackList().GetCount(), 1);
    delete kept;

    Car car;
    EXPECT_EQ(t.AddClone(&car), nullptr);
    ScnObj scenery(nullptr);
    RRObj* sceneryClone = t.AddClone(&scenery);
    ASSERT_NE(sceneryClone, nullptr);
    // The scenery clone still has no owner, as in the original, while the junction clone below is
    // moved over to this layout's tracks.
    EXPECT_EQ(static_cast<ScnObj*>(sceneryClone)->GetTracks(), nullptr);
    Layout other;
    Jxn foreign(CPoint(5, 5), &other.GetTracks(), 0, true);
    auto* jxnClone = static_cast<Jxn*>(t.AddClone(&foreign));
    EXPECT_EQ(jxnClone->GetTracks(), &t);
    // The clone remembers the object it was copied from, here one in another layout.
    EXPECT_EQ(jxnClone->GetSource(), &foreign);

    // A track deleted with its junctions, which belonged to it alone.
    const int p = AddJxn(t, 0, 900), q = AddJxn(t, 100, 900);
    const int pq = AddTrack(t, p, q);
    // Unlike RemoveObject, this also deletes the end junctions that no other track uses.
    t.DeleteTrack(pq);
    EXPECT_EQ(t.FindTrack(pq), nullptr);
    EXPECT_EQ(t.FindJxn(p), nullptr);
    EXPECT_EQ(t.FindJxn(q), nullptr);
}

TEST_F(TracksTest, SelectionQueries)
{
    const int a = AddJxn(t, 0, 0), b = AddJxn(t, 100, 0), c = AddJxn(t, 200, 0);
    const int ab = AddTrack(t, a, b), bc = AddTrack(t, b, c);
    t.FindTrack(bc)->SetRoadStyle(2);
    t.FindJxn(c)->Select();

    // A style nobody uses selects nothing and leaves the selection alone; a match replaces it.
    EXPECT_EQ(t.SelectByRoadStyle(5), 0);
    EXPECT_TRUE(t.FindJxn(c)->IsSelected()); // the old selection stays
    EXPECT_EQ(t.SelectByRoadStyle(2), 1);
    EXPECT_FALSE(t.FindJxn(c)->IsSelected());
    EXPECT_EQ(t.GetSelectedTracks(), (std::set<Track*>{t.FindTrack(bc)}));

    t.DeselectAll();
    t.SelectAllTracks(false);
    EXPECT_EQ(t.GetSelectedJxnNumbers(), (std::set<int>{a, b, c}));
    // Selecting the tracks takes their junctions along: 2 tracks and 3 junctions make 5.
    EXPECT_EQ(t.GetSelectedTrackSet().size(), 5u);

    t.RebuildAllJxnLinks();
    t.FindTrack(ab)->Deselect();
    // Junction b still touches the deselected ab, while c touches only bc, which is selected.
    EXPECT_TRUE(t.FindJxn(b)->HasUnselectedLinkTrack());
    EXPECT_FALSE(t.FindJxn(c)->HasUnselectedLinkTrack());
    int common = 0;
    EXPECT_TRUE(t.FindTrack(ab)->GetCommonJxn(bc, common));
    EXPECT_EQ(common, b);
    // The tracks span x from 0 to 200, so the centre is at 100, where b lies.
    EXPECT_EQ(t.FindJxnNearestSetCentre({t.FindTrack(ab), t.FindTrack(bc)}), b);
}

TEST_F(TracksTest, ConnectedTracksEndOnAClosedCircuit)
{
    // A square loop of four pieces plus a zero-length piece on one corner.
    const int j[4] = {AddJxn(t, 0, 0), AddJxn(t, 1000, 0), AddJxn(t, 1000, 1000),
                      AddJxn(t, 0, 1000)};
    std::set<Track*> first;
    for (int i = 0; i < 4; ++i) {
        // The remainder brings the last piece back to the first corner, closing the loop.
        Track* piece = t.FindTrack(AddTrack(t, j[i], j[(i + 1) % 4]));
        if (i == 0)
            first.insert(piece);
    }
    // Starts and ends at the same junction, so the walk must collect it once without going round
    // it for ever.
    AddTrack(t, j[0], j[0]);
    t.RebuildAllJxnLinks();
    // With 1000 the walk ends once nothing new turns up, at four sides plus the zero-length piece.
    // With 0 only the starting piece comes back.
    EXPECT_EQ(CollectConnectedTracks(first, 1000).size(), 5u);
    EXPECT_EQ(CollectConnectedTracks(first, 0).size(), 1u);
}

TEST_F(TracksTest, FindOrCreateJxnAtHonoursHeights)
{
    const int low = t.NewJxnWithHeight(CPoint(100, 100), 300);
    // Starts as true so that the false below must have been written by the call.
    bool created = true;
    // The point is about 2.2 away, within the tolerance of 6, and a height difference of 5 is
    // accepted. At 310 the difference is 10, so a second junction is made almost on the same spot.
    EXPECT_EQ(t.FindOrCreateJxnAt(CPoint(102, 101), 6, &created, 305), low);
    EXPECT_FALSE(created);
    const int other = t.FindOrCreateJxnAt(CPoint(102, 101), 6, &created, 310);
    EXPECT_TRUE(created);
    EXPECT_NE(other, low);
    EXPECT_EQ(t.FindJxn(other)->GetHeight(), 310);

    // The key alone decides: the second call finds the junction made under 77 although the points
    // are far apart.
    EXPECT_EQ(t.FindOrCreateJxnByKey(CPoint(0, 0), 6, 77, 0, 0),
              t.FindOrCreateJxnByKey(CPoint(5000, 5000), 6, 77, 0, 0));
}

TEST_F(TracksTest, RandomPlacementTakesOnlyFreeLongTracks)
{
    TrkPos pos;
    // With no tracks there is no candidate, and the call reports failure.
    EXPECT_FALSE(t.PickRandomPlacement(pos, 2));

    const int a = AddJxn(t, 0, 0), b = AddJxn(t, 1200, 0), c = AddJxn(t, 0, 5000);
    const int shortOne = AddTrack(t, a, b);
    const int tunnel = AddTrack(t, a, c);
    // At 5000 this track is long enough, so only the tunnel mark keeps it out of the choice.
    t.FindTrack(tunnel)->flags |= RRF_TUNNEL;
    t.RebuildAllJxnLinks();
    // 1200 is long enough for a count of 2 but not for 3.
    EXPECT_FALSE(t.IsTrackFreeForPlacement(t.FindTrack(shortOne), 3));
    EXPECT_TRUE(t.IsTrackFreeForPlacement(t.FindTrack(shortOne), 2));
    EXPECT_FALSE(t.PickRandomPlacement(pos, 3));

    // The one candidate ends open, so the train starts at its far end facing back.
    ASSERT_TRUE(t.PickRandomPlacement(pos, 2));
    EXPECT_EQ(pos.GetTrackNumber(), shortOne);
    EXPECT_EQ(pos.GetDistFromStart(), 1200);
    EXPECT_TRUE(pos.IsHeadingToStart());
}
