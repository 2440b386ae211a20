// The "Double Track" edit: parallel pairs, the Y at the ends of the
// selection, what is removed, and undo with the cars.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "scenery/DoubleTrack.h"
#include "scenery/GeomUtil.h"
#include "scenery/ScnObj.h"
#include "track/Curve.h"
#include "track/Station.h"
#include "track/TrackFixtures.h"
#include "undo/RRTaskUndoer.h"

namespace {

// Runs CDoubleTrackTask on small networks built by hand and checks the tracks, junctions, links
// and cars that result. A test adds junctions and tracks, calls RebuildAllJxnLinks, marks objects
// with Select and then constructs the task. The constructor already performs the edit, so
// selection and road style must be set before it; Undo and Redo then go back and forth. The tests
// share the fixture's layout through t, which is bound to it and so must be declared after it.
// Objects are mostly looked up again by number, because the edit removes some and undo brings them
// back.
class DoubleTrackTest : public ::testing::Test {
protected:
    // The spacing is the roadbed width: the new centre lines lie 120 either side.
    DoubleTrackTest() { t.GetRoadStyles().GetStyle(0).rwid = 240; }

    // Only adds the flag and clears none, so a second selection in the same test needs DeselectAll
    // first.
    void Select(std::initializer_list<RRObj*> objects)
    {
        for (RRObj* o : objects)
            o->flags |= RRF_SELECTED;
    }
    // Searches afresh on each call, so a null result tells that the junction is gone after an
    // edit.
    Jxn* J(int n) { return t.FindJxn(n); }
    Track* T(int n) { return t.FindTrack(n); }

    // A set leaves out the order in the list, so a network compares equal even if undo puts
    // objects back in other places.
    std::set<int> Numbers(const RRObjList& list) const
    {
        std::set<int> out;
        for (CObj* o : list.Items())
            out.insert(o->id);
        return out;
    }
    // The pieces that run between two points (either way round).
    int CountTracksBetween(const CPoint& p, const CPoint& q, int tolerance = 1)
    {
        int n = 0;
        for (CObj* o : t.GetTrackList().Items()) {
            Track* tr = AsTrack(o);
            const CPoint s = tr->GetEndPoint(0), e = tr->GetEndPoint(1);
            // The two ends have to match different points, so a piece with both ends near p does
            // not count. The tolerance of 1 leaves room for rounding to whole coordinates.
            if ((PointsNear(s, p, tolerance) && PointsNear(e, q, tolerance)) ||
                (PointsNear(s, q, tolerance) && PointsNear(e, p, tolerance)))
                ++n;
        }
        return n;
    }

    Layout layout;
    Tracks& t = layout.GetTracks();
};

} // namespace

// a ======== b, both ends dead: two pieces at y -120 and +120, nothing else.
TEST_F(DoubleTrackTest, TrackBetweenDeadEndsBecomesTwoParallelTracks)
{
    const int a = AddJxn(t, 0, 0), b = AddJxn(t, 1000, 0);
    const int ab = AddTrack(t, a, b);
    t.RebuildAllJxnLinks();
    Select({J(a), J(b), T(ab)});
    const std::set<int> tracksBefore = Numbers(t.GetTrackList()),
                        jxnsBefore = Numbers(t.GetJxnList());

    CDoubleTrackTask task(&layout);
    ASSERT_EQ(task.GetPairs().size(), 1u);
    EXPECT_EQ(task.GetPairs()[0].oldTrack, ab);
    EXPECT_EQ(t.GetTrackList().GetCount(), 2);
    EXPECT_EQ(T(ab), nullptr);
    // Nothing but the doubled track used this junction, so it goes too. In the next test the
    // neighbouring tracks keep a and b alive.
    EXPECT_EQ(J(a), nullptr);
    EXPECT_EQ(J(b), nullptr);
    EXPECT_EQ(CountTracksBetween(CPoint(0, -120), CPoint(1000, -120)), 1);
    EXPECT_EQ(CountTracksBetween(CPoint(0, 120), CPoint(1000, 120)), 1);
    EXPECT_EQ(T(task.GetPairs()[0].newTrack)->GetLength(), 1000);
    // a and b are gone, and each of the two new tracks has a junction of its own at either end.
    EXPECT_EQ(t.GetJxnList().GetCount(), 4);

    task.Undo();
    EXPECT_EQ(Numbers(t.GetTrackList()), tracksBefore);
    EXPECT_EQ(Numbers(t.GetJxnList()), jxnsBefore);
    EXPECT_EQ(T(ab)->GetEndPoint(1), CPoint(1000, 0));
    // The test does not rebuild the links after Undo, so undo itself has to restore them.
    EXPECT_EQ(J(a)->GetLinkCount(), 1);
    task.Redo();
    EXPECT_EQ(t.GetTrackList().GetCount(), 2);
    EXPECT_EQ(T(ab), nullptr);
}

// c ---- a ======== b ---- d with only a, b and a–b selected: a and b stay,
// the pair starts 480 (twice the spacing) in from each and narrows into a
// and b in a Y.
TEST_F(DoubleTrackTest, SectionJoinsTheSingleTrackBeyondItInAY)
{
    const int c = AddJxn(t, -1000, 0), a = AddJxn(t, 0, 0), b = AddJxn(t, 2000, 0),
              d = AddJxn(t, 3000, 0);
    const int ca = AddTrack(t, c, a), ab = AddTrack(t, a, b), bd = AddTrack(t, b, d);
    t.RebuildAllJxnLinks();
    Select({J(a), J(b), T(ab)});

    CDoubleTrackTask task(&layout);
    ASSERT_EQ(task.GetPairs().size(), 1u);
    EXPECT_EQ(T(ab), nullptr);
    ASSERT_NE(J(a), nullptr);
    ASSERT_NE(J(b), nullptr);
    EXPECT_NE(T(ca), nullptr);
    EXPECT_NE(T(bd), nullptr);
    // With a spacing of 240 the pair starts at 0 + 480 and ends at 2000 - 480 = 1520. On each side
    // one leg runs from (480, y) to a and one from (1520, y) to b.
    for (int y : {-120, 120}) {
        EXPECT_EQ(CountTracksBetween(CPoint(480, y), CPoint(1520, y)), 1) << y;
        EXPECT_EQ(CountTracksBetween(CPoint(480, y), CPoint(0, 0)), 1) << y;
        EXPECT_EQ(CountTracksBetween(CPoint(1520, y), CPoint(2000, 0)), 1) << y;
    }
    // 2 untouched neighbours, 2 parallel tracks and 4 legs of the Ys.
    EXPECT_EQ(t.GetTrackList().GetCount(), 2 + 2 + 4);
    // The track to c and two legs.
    EXPECT_EQ(J(a)->GetLinkCount(), 3);
    EXPECT_EQ(J(b)->GetLinkCount(), 3);

    task.Undo();
    EXPECT_EQ(t.GetTrackList().GetCount(), 3);
    EXPECT_EQ(t.GetJxnList().GetCount(), 4);
    EXPECT_EQ(J(a)->GetLinkCount(), 2);
}

// Selected stations, scenery and pieces that are not doubled stay where they
// are; so do the junctions they use.
TEST_F(DoubleTrackTest, OnlyTheDoubledTracksAreRemoved)
{
    const int a = AddJxn(t, 0, 0), b = AddJxn(t, 1000, 0), e = AddJxn(t, 1000, 1000),
              f = AddJxn(t, 5000, 0);
    const int ab = AddTrack(t, a, b);
    const int spur = AddTrack(t, b, e); // selected, but its far end is not
    const int lone = AddJxn(t, 4000, 4000);
    const int tunnel = AddTrack(t, a, f);
    // Both ends of this track are selected below, so the tunnel flag is the only thing that keeps
    // it from being doubled.
    T(tunnel)->flags |= RRF_TUNNEL;
    t.RebuildAllJxnLinks();
    Station* station =
        static_cast<Station*>(t.GetStationList().GetAt(t.NewStation(CRect(0, 0, 50, 50), "Here")));
    auto* scenery =
        dynamic_cast<RRObj*>(t.GetScenery().GetAt(t.NewScnObj(CRect(10, 10, 90, 90), SCN_RECT)));
    // e is left out on purpose: it is the unselected end that keeps the spur single.
    Select({J(a), J(b), J(lone), J(f), T(ab), T(spur), T(tunnel), station, scenery});
    const int scnNumber = scenery->id;

    CDoubleTrackTask task(&layout);
    ASSERT_EQ(task.GetPairs().size(), 1u);
    EXPECT_EQ(T(ab), nullptr);
    for (int n : {spur, tunnel})
        EXPECT_NE(T(n), nullptr) << n;
    // a and b lose their doubled track but stay, because the tunnel still starts at a and the spur
    // at b.
    for (int n : {a, b, e, f, lone})
        EXPECT_NE(J(n), nullptr) << n;
    EXPECT_EQ(t.FindStation(station->id), station);
    EXPECT_NE(t.FindScnObj(scnNumber), nullptr);
    // The spur and the tunnel still reach their junctions.
    EXPECT_EQ(T(spur)->GetEndPoint(0), CPoint(1000, 0));
    EXPECT_EQ(T(tunnel)->GetEndPoint(0), CPoint(0, 0));
}

// A curve gives two curves around its centre, at the radius ± 120.
TEST_F(DoubleTrackTest, CurveBecomesTwoConcentricCurves)
{
    const int a = AddJxn(t, 1000, 0), b = AddJxn(t, 0, 1000);
    Track* arc =
        AsTrack(t.GetTrackList().GetAt(t.NewCurve(a, b, CPoint(0, 0), 1000, false, false)));
    // The curve comes straight from NewCurve, so the test resolves its links itself, before the
    // junction links are rebuilt.
    arc->ResolveLinks();
    t.RebuildAllJxnLinks();
    Select({J(a), J(b), arc});

    CDoubleTrackTask task(&layout);
    ASSERT_EQ(task.GetPairs().size(), 1u);
    std::vector<int> radii;
    for (CObj* o : t.GetTrackList().Items()) {
        auto* c = dynamic_cast<Curve*>(o);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->GetArc().ctr, CPoint(0, 0));
        // End points are whole numbers. Rounding both coordinates to the nearest moves a point by
        // up to about 0.71, and the rounded radius adds up to 0.5, so the tolerance of 1.5 below
        // covers both.
        radii.push_back(c->GetArc().RoundedRadius());
        // Both ends lie on its own circle.
        for (int end : {0, 1})
            EXPECT_NEAR(PointDistance(CPoint(0, 0), c->GetEndPoint(end)), radii.back(), 1.5);
    }
    // Sorted because the test does not rely on which curve is made first. Exactly these two radii,
    // 1000 - 120 and 1000 + 120, also show that the old curve is gone.
    std::sort(radii.begin(), radii.end());
    EXPECT_EQ(radii, (std::vector<int>{880, 1120}));
}

TEST_F(DoubleTrackTest, CarsMoveToTheNewTrackAndBackOnUndo)
{
    const int a = AddJxn(t, 0, 0), b = AddJxn(t, 1000, 0), c = AddJxn(t, 2000, 0),
              d = AddJxn(t, 3000, 0);
    const int ab = AddTrack(t, a, b), bc = AddTrack(t, b, c), cd = AddTrack(t, c, d);
    t.RebuildAllJxnLinks();
    Train* doubled = AddTrainOfCars(layout, 1, {11, 12}, ab, 700);
    Train* beyond = AddTrainOfCars(layout, 2, {21}, cd, 500);
    // c is selected but cd is not, so the second train stands on a track that is not doubled and
    // must keep its number.
    Select({J(a), J(b), J(c), T(ab), T(bc)});

    CDoubleTrackTask task(&layout);
    ASSERT_EQ(task.GetPairs().size(), 2u);
    // The order of the pairs is not assumed. With exactly two of them, ab is in the second if it
    // is not in the first.
    const int newAb = task.GetPairs()[0].oldTrack == ab ? task.GetPairs()[0].newTrack
                                                        : task.GetPairs()[1].newTrack;
    for (Car& car : doubled->GetCars())
        EXPECT_EQ(car.GetPos().GetTrackNumber(), newAb);
    EXPECT_EQ(beyond->GetCars()[0].GetPos().GetTrackNumber(), cd);

    task.Undo();
    for (Car& car : doubled->GetCars())
        EXPECT_EQ(car.GetPos().GetTrackNumber(), ab);
    EXPECT_EQ(beyond->GetCars()[0].GetPos().GetTrackNumber(), cd);
    task.Redo();
    // Redo has to bring the new track back under the same number, or the cars would point at
    // another one.
    EXPECT_EQ(doubled->GetCars()[0].GetPos().GetTrackNumber(), newAb);
}

// Each car moves once, by the track it stood on before the call.
TEST_F(DoubleTrackTest, RemapMatchesEachCarOnce)
{
    const int a = AddJxn(t, 0, 0), b = AddJxn(t, 1000, 0);
    const int ab = AddTrack(t, a, b);
    Train* train = AddTrainOfCars(layout, 1, {1, 2, 3}, ab, 900);
    // The pairs form a chain on purpose. A car on 1 goes to 5 and must not be carried on to 9 by
    // the second pair; backwards, a car on 9 goes to 5 and not on to 1. The layout has a single
    // track, so at least two of these numbers name no track: the remap goes by number alone.
    const std::vector<DoubledTrackPair> pairs = {{1, 5}, {5, 9}};
    struct Case {
        int from;
        bool forward;
        int to;
    };
    for (const Case& c : {Case{1, true, 5}, Case{5, true, 9}, Case{9, true, 9}, Case{5, false, 1},
                          Case{9, false, 5}, Case{1, false, 1}}) {
        // Sets the starting track anew, as the previous case has moved this car.
        train->GetCars()[0].GetPos().SetTrackNumber(c.from);
        RemapCarTracks(layout.GetTrains(), pairs, c.forward);
        EXPECT_EQ(train->GetCars()[0].GetPos().GetTrackNumber(), c.to)
            << c.from << " " << c.forward;
    }
}

TEST_F(DoubleTrackTest, NothingSelectedOrNoSpacingChangesNothing)
{
    const int a = AddJxn(t, 0, 0), b = AddJxn(t, 1000, 0);
    const int ab = AddTrack(t, a, b);
    t.RebuildAllJxnLinks();
    {
        CDoubleTrackTask task(&layout);
        EXPECT_TRUE(task.IsEmpty());
        EXPECT_TRUE(task.GetUndoer().GetEntries().empty());
    }
    Select({J(a), J(b), T(ab)});
    // The selection is now one that would be doubled, so the missing width is the only reason left
    // for an empty task.
    t.GetRoadStyles().GetStyle(0).rwid = 0;
    CDoubleTrackTask task(&layout);
    EXPECT_TRUE(task.IsEmpty());
    EXPECT_NE(T(ab), nullptr);
    EXPECT_EQ(t.GetJxnList().GetCount(), 2);
}

// Over several selections: no track is left without its junctions, and undo
// gives back the network as it was, links included.
TEST_F(DoubleTrackTest, NetworkStaysWholeAndUndoRestoresIt)
{
    //        e
    //       /
    // a --- b --- c --- d      (b a turnout; c–d a curve)
    const int a = AddJxn(t, 0, 0), b = AddJxn(t, 1000, 0), c = AddJxn(t, 2000, 0),
              d = AddJxn(t, 2600, 600);
    const int e = AddJxn(t, 1900, -500);
    const int ab = AddTrack(t, a, b), bc = AddTrack(t, b, c), be = AddTrack(t, b, e);
    Track* cd =
        AsTrack(t.GetTrackList().GetAt(t.NewCurve(c, d, CPoint(2000, 600), 600, false, false)));
    cd->ResolveLinks();
    t.RebuildAllJxnLinks();

    struct Case {
        const char* what;
        std::vector<int> jxns;
        std::vector<int> tracks;
    };
    // Holds numbers and not pointers, since every case removes objects and restores them. The
    // number of cd is read here, while the curve is still untouched. In the last case c is not
    // selected, so bc stays single and ab alone is left to double.
    const Case cases[] = {
        {"whole turnout", {a, b, c, e}, {ab, bc, be}},
        {"main line, branch left out", {a, b, c, d}, {ab, bc, cd->id}},
        {"through the curve", {b, c, d}, {bc, cd->id}},
        {"track with an unselected end", {a, b}, {ab, bc}},
    };
    for (const Case& k : cases) {
        // Clears what the previous case selected; otherwise the selections would add up.
        t.DeselectAll();
        for (int n : k.jxns)
            J(n)->flags |= RRF_SELECTED;
        for (int n : k.tracks)
            T(n)->flags |= RRF_SELECTED;
        std::map<int, int> linksBefore;
        for (CObj* o : t.GetJxnList().Items())
            linksBefore[o->id] = AsJxn(o)->GetLinkCount();
        const std::set<int> tracksBefore = Numbers(t.GetTrackList());

        CDoubleTrackTask task(&layout);
        EXPECT_FALSE(task.IsEmpty()) << k.what;
        // Goes over old and new tracks alike: a junction removed while a remaining track still
        // names it would show here.
        for (CObj* o : t.GetTrackList().Items()) {
            Track* tr = AsTrack(o);
            EXPECT_NE(J(tr->GetStartJxn()), nullptr) << k.what << " track " << tr->id;
            EXPECT_NE(J(tr->GetEndJxn()), nullptr) << k.what << " track " << tr->id;
        }
        // The next case starts from the network this leaves behind, so the cases depend on a
        // complete undo.
        task.Undo();
        EXPECT_EQ(Numbers(t.GetTrackList()), tracksBefore) << k.what;
        std::map<int, int> linksAfter;
        for (CObj* o : t.GetJxnList().Items())
            linksAfter[o->id] = AsJxn(o)->GetLinkCount();
        // The keys are junction numbers, so a missing or extra junction fails the comparison as
        // well as a wrong link count.
        EXPECT_EQ(linksAfter, linksBefore) << k.what;
    }
}
