// The track network edits: what each adds, removes and changes, and that
// undo and redo give back the network with its numbers, links and cars.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "foundation/ReadChecks.h"
#include "scenery/ScnObj.h"
#include "track/Ctr.h"
#include "track/TrackFixtures.h"
#include "track/Turntable.h"
#include "track/Xfertable.h"
#include "trains/Car.h"
#include "undo/TrackTasks.h"

namespace {

// The layout under test belongs to the fixture, so each test starts with a fresh network. Objects
// are addressed by number and looked up again at each use, because a task can take them out and
// put them back between two checks.
class TrackTasksTest : public ::testing::Test {
protected:
    // Gives null for a number that is not in the network; the delete tests rely on that to see
    // that a junction is gone.
    Jxn* J(int n) { return t.FindJxn(n); }
    Track* T(int n) { return t.FindTrack(n); }

    // Collecting into a set leaves the order of the list out of the comparison, so an undo may put
    // objects back at another position.
    static std::set<int> Numbers(const RRObjList& list)
    {
        std::set<int> out;
        for (CObj* o : list.Items())
            out.insert(o->id);
        return out;
    }
    // Every junction's links as (track, end) pairs, by junction number.
    std::map<int, std::set<std::pair<int, int>>> Links()
    {
        // A junction without links gets no entry here, since the map is touched only inside the
        // inner loop. Such a junction still shows up in the snapshot through its number.
        std::map<int, std::set<std::pair<int, int>>> out;
        for (CObj* o : t.GetJxnList().Items())
            for (const JxnLink& l : AsJxn(o)->GetLinks())
                out[o->id].insert({l.track, l.end});
        return out;
    }
    // A copy of numbers and links without any pointer, so it stays comparable after objects have
    // left the network. Lengths, end points, tags, selection and car positions are not part of it;
    // tests that care about those check them separately.
    struct State {
        std::set<int> tracks, jxns, ctrs, scenery;
        std::map<int, std::set<std::pair<int, int>>> links;
        // Compares member by member, so a field added to the struct takes part without further
        // code.
        bool operator==(const State&) const = default;
    };
    // The values fill the struct in the order its fields are declared. The first four have the
    // same type, so swapping two of them would still compile and mix up the lists.
    State Snapshot()
    {
        return {Numbers(t.GetTrackList()), Numbers(t.GetJxnList()), Numbers(t.GetCtrList()),
                Numbers(t.GetScenery()), Links()};
    }
    // Renumbers the object through its list.
    static void SetNumber(RRObjList& list, CObj* obj, int n) { list.Renumber(obj, n); }

    Layout layout;
    // Must stay declared after the layout: members are initialised in declaration order, and this
    // reference is bound to the layout's own network.
    Tracks& t = layout.GetTracks();
};

} // namespace

// --- new track, circle, turntable

// a ---------- b, a car at 700: a new track from (400, 0) down to (400, 800)
// splits a–b at 400; the car goes onto the far piece and back on undo.
TEST_F(TrackTasksTest, NewTrackSplitsTheTrackItsEndFallsOnAndUndoPutsCarsBack)
{
    const int a = AddJxn(t, 0, 0), b = AddJxn(t, 1000, 0);
    const int ab = AddTrack(t, a, b);
    T(ab)->SetRoadStyle(2);
    // Done before the snapshot so that the links recorded there are the ones the finished network
    // has.
    t.RebuildAllJxnLinks();
    Train* train = AddTrainOfCars(layout, 1, {11}, ab, 700);
    const State before = Snapshot();

    // The constructor already carries out the edit; Redo is needed only after an Undo. The results
    // are therefore checked right away.
    CNewTrackTask task(&layout, CPoint(400, 0), CPoint(400, 800), 4);
    ASSERT_NE(task.GetTrack(), nullptr);
    EXPECT_EQ(task.GetName(), "New Track");
    Track* fresh = task.GetTrack();
    EXPECT_EQ(fresh->GetEndPoint(0), CPoint(400, 0));
    EXPECT_EQ(fresh->GetEndPoint(1), CPoint(400, 800));
    EXPECT_EQ(fresh->GetRoadStyleNumber(), 2); // from the track it meets
    // The two pieces of a–b and the new track make three.
    EXPECT_EQ(t.GetTrackList().GetCount(), 3);
    // The junction at the split joins the near piece, the far piece and the new track.
    EXPECT_EQ(J(fresh->GetStartJxn())->GetLinkCount(), 3);
    // Held by reference and read again after Undo and Redo, so the checks see the position each
    // step leaves in the train's own car.
    const Car& car = train->GetCars()[0];
    EXPECT_NE(car.GetPos().GetTrackNumber(), ab);
    // The far piece starts at the split, so the distance is 700 - 400 = 300.
    EXPECT_EQ(car.GetPos().GetDistFromStart(), 300);

    task.Undo();
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(T(ab)->GetEndPoint(1), CPoint(1000, 0));
    EXPECT_EQ(car.GetPos().GetTrackNumber(), ab);
    EXPECT_EQ(car.GetPos().GetDistFromStart(), 700);
    task.Redo();
    EXPECT_EQ(t.GetTrackList().GetCount(), 3);
    EXPECT_NE(car.GetPos().GetTrackNumber(), ab);
    // The car must name a track that is in the network after the redo; a number left over from a
    // removed piece would find nothing.
    EXPECT_NE(T(car.GetPos().GetTrackNumber()), nullptr);
}

TEST_F(TrackTasksTest, NewTrackUsesAJunctionWithinTheTolerance)
{
    const int a = AddJxn(t, 0, 0);
    // The start is 2 across and 1 down from junction a, within the tolerance of 4, so a is used as
    // it stands. Only the end at (500, 0) needs a new junction, which makes two in all.
    CNewTrackTask task(&layout, CPoint(2, 1), CPoint(500, 0), 4);
    EXPECT_EQ(task.GetTrack()->GetStartJxn(), a);
    EXPECT_EQ(t.GetJxnList().GetCount(), 2);
    task.Undo();
    // Undo removes the junction the task made but not the one it merely used, which just loses its
    // link again.
    EXPECT_EQ(Numbers(t.GetJxnList()), std::set<int>{a});
    EXPECT_EQ(J(a)->GetLinkCount(), 0);
}

TEST_F(TrackTasksTest, CircleAndTurntableAreAddedAndTakenBack)
{
    {
        // The task goes out of scope in its redone state, and its circle has to stay in the
        // network: the count of 2 at the end of the test includes it.
        CNewCircleTask circle(&layout, CPoint(500, 500), 300);
        EXPECT_EQ(circle.GetName(), "New Circle");
        ASSERT_EQ(t.GetCtrList().GetCount(), 1);
        auto* c = dynamic_cast<Ctr*>(t.GetCtrList().GetAt(0));
        EXPECT_EQ(c->GetRadius(), 300);
        circle.Undo();
        EXPECT_EQ(t.GetCtrList().GetCount(), 0);
        circle.Redo();
        EXPECT_EQ(t.GetCtrList().GetCount(), 1);
    }
    // With the last argument true the task records nothing and adds no circle. The final count of
    // 2 is made up of the first circle and the turntable.
    CNewCircleTask skipped(&layout, CPoint(0, 0), 100, true);
    EXPECT_TRUE(skipped.GetUndoer().GetEntries().empty());

    const State before = Snapshot();
    CNewTurntableTask table(&layout, CPoint(5000, 5000), 400);
    EXPECT_EQ(table.GetName(), "New Turntable");
    Turntable* tt = nullptr;
    // The first circle is in the same list, so the turntable is picked out by type, not by
    // position.
    for (CObj* o : t.GetCtrList().Items())
        if (auto* x = dynamic_cast<Turntable*>(o))
            tt = x;
    ASSERT_NE(tt, nullptr);
    ASSERT_NE(tt->GetTableTrack(), nullptr);
    // No junctions existed before, so both came with the turntable, as did the single track
    // counted after the redo.
    EXPECT_EQ(t.GetJxnList().GetCount(), 2);
    table.Undo();
    EXPECT_EQ(Snapshot(), before);
    table.Redo();
    EXPECT_EQ(t.GetCtrList().GetCount(), 2);
    EXPECT_EQ(t.GetTrackList().GetCount(), 1);
}

// --- delete

//   a ---- b ---- c ---- d
//          |
//          e
class DeleteTest : public TrackTasksTest {
protected:
    void SetUp() override
    {
        // Junction b carries three tracks and c two, while a, d and e are open ends with one track
        // each. The delete tests depend on this difference between shared and free junctions.
        a = AddJxn(t, 0, 0), b = AddJxn(t, 1000, 0), c = AddJxn(t, 2000, 0),
        d = AddJxn(t, 3000, 0), e = AddJxn(t, 1000, 1000);
        ab = AddTrack(t, a, b), bc = AddTrack(t, b, c), cd = AddTrack(t, c, d),
        be = AddTrack(t, b, e);
        t.RebuildAllJxnLinks();
    }
    // Numbers, not pointers, so they can still be looked up once a task has removed the objects.
    int a, b, c, d, e, ab, bc, cd, be;
};

TEST_F(DeleteTest, LoneJunctionTakesItsTracksAndTheirFreeEnds)
{
    J(b)->Select();
    const State before = Snapshot();
    // These pointers are used again after the delete and the undo, so the task has to keep the
    // removed junctions alive in between. Comparing numbers alone could not tell the old objects
    // from copies.
    std::map<int, Jxn*> jxns;
    for (CObj* o : t.GetJxnList().Items())
        jxns[o->id] = AsJxn(o);

    // Junction b takes a–b, b–c and b–e with it. That leaves a and e without a track, so they go
    // too, while c and d still hold c–d.
    CDelTrackSelTask task(&layout, true);
    EXPECT_EQ(Numbers(t.GetTrackList()), std::set<int>{cd});
    // c also serves c–d, which was not selected.
    EXPECT_EQ(Numbers(t.GetJxnList()), (std::set<int>{c, d}));
    ASSERT_EQ(J(c)->GetLinkCount(), 1);
    EXPECT_EQ(J(c)->GetLinks()[0].track, cd);

    task.Undo();
    EXPECT_EQ(Snapshot(), before);
    // The very same objects come back, deselected.
    for (const auto& [n, j] : jxns) {
        EXPECT_EQ(J(n), j) << n;
        EXPECT_FALSE(j->IsSelected()) << n;
    }
    // End points are not in the snapshot, so the geometry is checked on its own.
    EXPECT_EQ(T(ab)->GetEndPoint(1), CPoint(1000, 0));
    task.Redo();
    EXPECT_EQ(Numbers(t.GetTrackList()), std::set<int>{cd});
    EXPECT_EQ(J(c)->GetLinkCount(), 1);
}

// Track a–b selected with both junctions: b still serves b–c and b–e and
// stays, and so does its selection unless the command asks to deselect.
TEST_F(DeleteTest, JunctionSharedWithAnUnselectedTrackIsKept)
{
    // Both passes run on the same network. This works because each one ends with an Undo, which
    // gives the next its track a–b back, and begins by clearing the selection.
    for (bool deselect : {false, true}) {
        t.DeselectAll();
        T(ab)->Select();
        T(ab)->SelectEndJxns();
        CDelTrackSelTask task(&layout, deselect);
        EXPECT_EQ(T(ab), nullptr);
        EXPECT_EQ(J(a), nullptr);
        ASSERT_NE(J(b), nullptr);
        // Of b's three links the one to a–b goes, and those to b–c and b–e remain.
        EXPECT_EQ(J(b)->GetLinkCount(), 2);
        EXPECT_EQ(J(b)->IsSelected(), !deselect);
        task.Undo();
        EXPECT_EQ(J(b)->GetLinkCount(), 3);
        EXPECT_NE(T(ab), nullptr);
    }
}

// A scenery object carrying a transfer table takes the table, its bridge
// and the bridge's junctions along; undo brings them all back.
TEST_F(DeleteTest, SceneryTakesItsTableAlong)
{
    // Creating a scenery object returns its position in the list, not its number, hence the lookup
    // by position.
    auto* scn = dynamic_cast<ScnObj*>(
        t.GetScenery().GetAt(t.NewScnObj(CRect(5000, 5000, 8000, 5600), SCN_RECT)));
    CConvertToXfertableTask convert(&layout, scn);
    EXPECT_EQ(convert.GetName(), "Convert to Transfer Table");
    Turntable* table = scn->GetAttachedTable();
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->GetTableTrack(), nullptr);
    // The number is noted while the bridge is in the network, for looking it up after the delete.
    const int bridge = table->GetTableTrack()->id;
    const State before = Snapshot();

    t.DeselectAll();
    // Only the scenery object is selected, so whatever else disappears goes because it hangs on
    // that object.
    scn->Select();
    CDelTrackSelTask task(&layout, true);
    EXPECT_EQ(t.GetScenery().GetCount(), 0);
    EXPECT_EQ(t.GetCtrList().GetCount(), 0);
    EXPECT_EQ(T(bridge), nullptr);
    EXPECT_EQ(Numbers(t.GetJxnList()), (std::set<int>{a, b, c, d, e}));
    task.Undo();
    EXPECT_EQ(Snapshot(), before);
    // The snapshot covers numbers only; this checks that the object is tied to the same table as
    // before.
    EXPECT_EQ(scn->GetAttachedTable(), table);
}

TEST_F(TrackTasksTest, ConvertToXfertableUndoDetachesTheTable)
{
    auto* scn = dynamic_cast<ScnObj*>(
        t.GetScenery().GetAt(t.NewScnObj(CRect(0, 0, 3000, 600), SCN_RECT)));
    const State before = Snapshot();
    CConvertToXfertableTask task(&layout, scn);
    ASSERT_NE(dynamic_cast<Xfertable*>(scn->GetAttachedTable()), nullptr);
    // The network was empty, so this one track is the table's bridge.
    EXPECT_EQ(t.GetTrackList().GetCount(), 1);
    task.Undo();
    EXPECT_EQ(Snapshot(), before);
    // Undo has to clear the stored number as well as the table found through it; 0 stands for no
    // table.
    EXPECT_EQ(scn->GetTableNumber(), 0);
    EXPECT_EQ(scn->GetAttachedTable(), nullptr);
    task.Redo();
    EXPECT_NE(scn->GetAttachedTable(), nullptr);
}

// --- paste

// A clip of junctions 5 and 7 joined by track 6, and circle 9, copied from
// another layout.
class PasteTest : public TrackTasksTest {
protected:
    void SetUp() override
    {
        Tracks& s = source.GetTracks();
        Jxn* p = J(s, AddJxn(s, 100, 200));
        Jxn* q = J(s, AddJxn(s, 1100, 200));
        // The junctions get their numbers before the track is made, because the track names its
        // ends as 5 and 7.
        SetNumber(s.GetJxnList(), p, 5);
        SetNumber(s.GetJxnList(), q, 7);
        Track* pq = s.FindTrack(AddTrack(s, 5, 7));
        SetNumber(s.GetTrackList(), pq, 6);
        pq->ResolveLinks();
        CObj* circle = s.GetCtrList().GetAt(s.NewCtr(600, 700, 300));
        SetNumber(s.GetCtrList(), circle, 9);
        // Comes after the last renumbering, since junction links name their tracks by number.
        s.RebuildAllJxnLinks();
        // The casts give the list one element type, which the loop needs. The clip holds clones,
        // so the source network keeps its own objects.
        for (CObj* o : {static_cast<CObj*>(p), static_cast<CObj*>(pq), static_cast<CObj*>(q),
                        circle})
            clip.Add(o->Clone());

        // This layout's highest number is 40.
        const int x = AddJxn(t, 0, 0), y = AddJxn(t, 500, 0);
        SetNumber(t.GetTrackList(), T(AddTrack(t, x, y)), 40);
        t.RebuildAllJxnLinks();
    }
    void TearDown() override { clip.DeleteAll(); }
    // This overload hides the one-argument J of the base class, which the using-declaration below
    // brings back.
    static Jxn* J(Tracks& tr, int n) { return tr.FindJxn(n); }
    using TrackTasksTest::J;

    Layout source;
    CObjList clip;
};

TEST_F(PasteTest, PastedObjectsAreNumberedAboveTheHighestAndKeepTheirLinks)
{
    const State before = Snapshot();
    const CPoint target(5000, 6000);
    // The shift is highest minus lowest plus one: 40 - 5 + 1 = 36. So 5, 6, 7 and 9 become 41, 42,
    // 43 and 45, and the gap at 8 stays.
    CPasteTrackTask task(&layout, clip, target, -1);
    EXPECT_EQ(task.GetName(), "Paste Track/Scenery");
    ASSERT_NE(J(41), nullptr);
    ASSERT_NE(J(43), nullptr);
    ASSERT_NE(T(42), nullptr);
    ASSERT_NE(t.FindCtr(45), nullptr);
    EXPECT_EQ(T(42)->GetStartJxn(), 41);
    EXPECT_EQ(T(42)->GetEndJxn(), 43);
    // Moved together: the spacing is that of the clip.
    EXPECT_EQ(J(43)->GetPoint() - J(41)->GetPoint(), CSize(1000, 0));
    // In the clip the circle is at (600, 700) and the first junction at (100, 200), which gives
    // (500, 500).
    EXPECT_EQ(t.FindCtr(45)->GetPoint() - J(41)->GetPoint(), CSize(500, 500));
    EXPECT_EQ(T(42)->GetEndPoint(1), J(43)->GetPoint());
    EXPECT_EQ(T(42)->GetLength(), 1000);
    ASSERT_EQ(J(41)->GetLinkCount(), 1);
    EXPECT_EQ(J(41)->GetLinks()[0].track, 42);
    // The target fixes the top left corner of the whole pasted area, so the junctions above are
    // checked against one another and not against the target.
    EXPECT_EQ(task.GetAffectedRect().TopLeft(), target);

    task.Undo();
    EXPECT_EQ(Snapshot(), before);
    task.Redo();
    EXPECT_EQ(T(42)->GetStartJxn(), 41);
    EXPECT_EQ(J(41)->GetLinkCount(), 1);
}

TEST_F(PasteTest, PastingTwiceGivesTwoIndependentCopies)
{
    CPasteTrackTask first(&layout, clip, CPoint(5000, 5000), -1);
    // The highest number is now 45, so the shift is 45 - 5 + 1 = 41 and the track becomes 6 + 41 =
    // 47.
    CPasteTrackTask second(&layout, clip, CPoint(5000, 5000), -1);
    // Above 45, the highest after the first paste: 46, 47, 48 and 50.
    ASSERT_NE(T(47), nullptr);
    EXPECT_EQ(T(47)->GetStartJxn(), 46);
    EXPECT_EQ(T(47)->GetEndJxn(), 48);
    EXPECT_NE(t.FindCtr(50), nullptr);
    EXPECT_EQ(J(46)->GetPoint(), J(41)->GetPoint());
    // Both copies lie on the same spot, yet their junctions are not joined: each keeps the single
    // link to its own track.
    EXPECT_EQ(J(41)->GetLinkCount(), 1);
    EXPECT_EQ(J(46)->GetLinkCount(), 1);
    second.Undo();
    EXPECT_EQ(T(47), nullptr);
    ASSERT_NE(T(42), nullptr);
    EXPECT_EQ(J(41)->GetLinkCount(), 1);
}

// With scenery in the clip the shift clears the scenery numbers and the
// network's alike, and the layer argument reaches every scenery object.
TEST_F(PasteTest, SceneryInTheClipShiftsAboveBothRanges)
{
    auto* scn = dynamic_cast<ScnObj*>(source.GetTracks().GetScenery().GetAt(
        source.GetTracks().NewScnObj(CRect(0, 0, 100, 100), SCN_RECT))->Clone());
    // The clone is in no network list yet, so its number can be set directly. At 2 it becomes the
    // lowest in the clip and thereby sets the shift.
    scn->id = 2;
    scn->SetLayer(0);
    clip.Add(scn);
    const int mine = t.GetScenery().GetAt(t.NewScnObj(CRect(0, 0, 50, 50), SCN_RECT))->id;

    CPasteTrackTask task(&layout, clip, CPoint(0, 0), 1);
    // Lowest 2, highest 40: everything moves up by 39.
    ASSERT_NE(T(45), nullptr);
    // One shift serves both kinds: 5 and 6 become 44 and 45, and scenery object 2 becomes 41.
    EXPECT_EQ(T(45)->GetStartJxn(), 44);
    ScnObj* pasted = t.FindScnObj(41);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->GetLayer(), 1);
    EXPECT_NE(t.FindScnObj(mine), nullptr);
    EXPECT_NE(T(40), nullptr);
}

// Numbers that would pass the top of the number range: nothing is pasted
// and the selection stays.
TEST_F(PasteTest, NothingIsPastedPastTheTopNumber)
{
    // The highest number is now the top less 2, so the shift is the top less 6. Junction 5 and
    // track 6 would still fit, at the top less 1 and the top itself, but 7 and 9 would pass it.
    // The paste is all or nothing.
    SetNumber(t.GetTrackList(), T(40), kMaxObjectNumber - 2);
    T(kMaxObjectNumber - 2)->Select();
    const State before = Snapshot();
    CPasteTrackTask task(&layout, clip, CPoint(0, 0), -1);
    EXPECT_TRUE(task.IsEmpty());
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(T(kMaxObjectNumber - 2)->IsSelected());
}

// A transfer table and the scenery object it is drawn with keep naming each
// other when pasted, not the originals' numbers.
TEST_F(PasteTest, PastedTableAndItsSceneryNameEachOther)
{
    // Replaces the clip made in SetUp, using the same list so that TearDown still disposes of the
    // new clones.
    clip.DeleteAll();
    clip.ClearPointers();
    Tracks& s = source.GetTracks();
    auto* scn = dynamic_cast<ScnObj*>(
        s.GetScenery().GetAt(s.NewScnObj(CRect(0, 0, 3000, 600), SCN_RECT)));
    CConvertToXfertableTask convert(&source, scn);
    auto* table = dynamic_cast<Xfertable*>(scn->GetAttachedTable());
    ASSERT_NE(table, nullptr);
    Track* bridge = table->GetTableTrack();
    ASSERT_NE(bridge, nullptr);
    for (CObj* o : {static_cast<CObj*>(scn), static_cast<CObj*>(table),
                    static_cast<CObj*>(bridge), static_cast<CObj*>(bridge->GetJxnAtEnd(0)),
                    static_cast<CObj*>(bridge->GetJxnAtEnd(1))})
        clip.Add(o->Clone());
    // Objects here hold the numbers the originals have.
    t.NewCtr(9000, 9000, 100);
    t.NewScnObj(CRect(0, 0, 10, 10), SCN_RECT);

    // A reference left with its old number could find one of the objects just made, so the checks
    // below compare the objects themselves as well as their numbers.
    CPasteTrackTask task(&layout, clip, CPoint(20000, 0), -1);
    // The pasted scenery object is appended after the one this layout already had, so it is the
    // last in the list.
    auto* pastedScn = dynamic_cast<ScnObj*>(t.GetScenery().GetAt(t.GetScenery().GetCount() - 1));
    ASSERT_NE(pastedScn, nullptr);
    auto* pastedTable = dynamic_cast<Xfertable*>(pastedScn->GetAttachedTable());
    ASSERT_NE(pastedTable, nullptr);
    EXPECT_NE(pastedTable->id, table->id);
    EXPECT_EQ(pastedTable->GetScnObj(), pastedScn);
    ASSERT_NE(pastedTable->GetTableTrack(), nullptr);
    EXPECT_NE(pastedTable->GetTableTrack()->id, bridge->id);
    // The scenery object is 3000 wide, so the bridge starts at its middle. Measuring from its left
    // edge keeps the check independent of where the paste lands.
    EXPECT_EQ(pastedTable->GetTableTrack()->GetEndPoint(0).x - pastedScn->GetRect().left, 1500);
}

// The clip outlives the layout it was copied from: the paste reaches only
// the target, and afterwards the clip points into no layout at all.
TEST_F(PasteTest, PasteFromAClosedLayoutKeepsNoPointerIntoEitherLayout)
{
    // Tries the three kinds in turn, types derived from them included, and gives null for an
    // object that matches none or has no network.
    auto tracksOf = [](const CObj* o) -> const Tracks* {
        if (auto* s = dynamic_cast<const ScnObj*>(o))
            return s->GetTracks();
        if (auto* j = dynamic_cast<const Jxn*>(o))
            return j->GetTracks();
        if (auto* k = dynamic_cast<const Track*>(o))
            return k->GetTracks();
        return nullptr;
    };
    clip.DeleteAll();
    clip.ClearPointers();
    {
        Layout gone;
        Tracks& g = gone.GetTracks();
        auto* scn = dynamic_cast<ScnObj*>(
            g.GetScenery().GetAt(g.NewScnObj(CRect(0, 0, 3000, 600), SCN_RECT)));
        CConvertToXfertableTask convert(&gone, scn);
        auto* table = dynamic_cast<Xfertable*>(scn->GetAttachedTable());
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->GetScnObj(), scn);
        for (CObj* o : {static_cast<CObj*>(scn), static_cast<CObj*>(table)})
            clip.Add(o->Clone());
        // Has to happen while the layout still exists: at the closing brace it is destroyed, and
        // the clones live on without it.
        DetachClipFromLayout(clip);
    }
    CPasteTrackTask task(&layout, clip, CPoint(0, 0), -1);
    ASSERT_FALSE(task.IsEmpty());
    // The entries hold the objects the paste put in. Each must belong to the target network and
    // keep no tie to the clip object it was made from.
    for (const UndoEntry& e : task.GetUndoer().GetEntries()) {
        EXPECT_EQ(tracksOf(e.object), &t);
        EXPECT_EQ(e.object->GetSource(), nullptr);
    }
    // The paste works on copies, so the clip's own objects must still be attached to nothing
    // afterwards.
    for (CObj* o : clip.Items()) {
        EXPECT_EQ(tracksOf(o), nullptr);
        EXPECT_EQ(o->GetSource(), nullptr);
    }
}

// --- split

TEST_F(TrackTasksTest, SplitTrackAndUndo)
{
    const int a = AddJxn(t, 0, 0), b = AddJxn(t, 1000, 0);
    const int ab = AddTrack(t, a, b);
    T(ab)->tag = "Yard";
    t.RebuildAllJxnLinks();
    Train* train = AddTrainOfCars(layout, 1, {11, 12}, ab, 700); // cars at 700 and 580
    const State before = Snapshot();

    // The split at 600 falls between the cars: the one at 700 moves to the far piece, the one at
    // 580 stays.
    CSplitTrackTask task(&layout, ab, CPoint(600, 0));
    EXPECT_FALSE(task.IsEmpty());
    // The near piece keeps the old number and is shortened; the far piece is a new track that ends
    // at b.
    EXPECT_EQ(T(ab)->GetEndPoint(1), CPoint(600, 0));
    EXPECT_EQ(T(ab)->GetLength(), 600);
    const int mid = T(ab)->GetEndJxn();
    EXPECT_EQ(J(mid)->GetLinkCount(), 2);
    Track* piece = J(mid)->GetOtherLinkTrack(ab);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->GetEndJxn(), b);
    EXPECT_EQ(piece->tag, "Yard");
    Car& front = train->GetCars()[0];
    Car& back = train->GetCars()[1];
    EXPECT_EQ(front.GetPos().GetTrackNumber(), piece->id);
    // Distances on the far piece count from the split: 700 - 600 = 100.
    EXPECT_EQ(front.GetPos().GetDistFromStart(), 100);
    EXPECT_EQ(back.GetPos().GetTrackNumber(), ab);

    task.Undo();
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(T(ab)->GetEndJxn(), b);
    EXPECT_EQ(T(ab)->GetLength(), 1000);
    EXPECT_EQ(front.GetPos().GetTrackNumber(), ab);
    EXPECT_EQ(front.GetPos().GetDistFromStart(), 700);
    task.Redo();
    // Redo must bring back the same junction number and the same piece, whose pointer is still
    // used here after the undo took it out.
    EXPECT_EQ(T(ab)->GetEndJxn(), mid);
    EXPECT_EQ(front.GetPos().GetTrackNumber(), piece->id);
}

// c ---- a ---------- b, the link at b's open end: split, it goes with the
// far piece; linked at the start side instead (b joined on), it stays.
TEST_F(TrackTasksTest, SplitMovesTheLayoutLinkWithItsOpenEnd)
{
    struct Case {
        bool openAtB;
        bool linkMoves;
    };
    for (const Case k : {Case{true, true}, Case{false, false}}) {
        // Each case needs its own layout, because the neighbouring track is added at a different
        // end.
        Layout l;
        Tracks& tr = l.GetTracks();
        const int a = AddJxn(tr, 0, 0), b = AddJxn(tr, 1000, 0);
        const int ab = AddTrack(tr, a, b);
        // The neighbour closes one end of a–b and leaves the other open: joined at a, the open end
        // is b; joined at b, it is a, on the near piece.
        if (k.openAtB)
            AddTrack(tr, AddJxn(tr, -1000, 0), a);
        else
            AddTrack(tr, b, AddJxn(tr, 2000, 0));
        tr.RebuildAllJxnLinks();
        tr.FindTrack(ab)->SetLink("12", "Other.kzm");

        CSplitTrackTask task(&l, ab, CPoint(500, 0));
        Track* piece = tr.FindJxn(tr.FindTrack(ab)->GetEndJxn())->GetOtherLinkTrack(ab);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->HasLink(), k.linkMoves) << k.openAtB;
        // The link ends up on exactly one of the two pieces, so the near one has it just when the
        // far one does not.
        EXPECT_EQ(tr.FindTrack(ab)->HasLink(), !k.linkMoves) << k.openAtB;
        if (k.linkMoves) {
            EXPECT_EQ(piece->GetLinkTrackRef(), "12");
        }
        // Whichever piece held the link, undo has to leave it on the whole track again.
        task.Undo();
        EXPECT_TRUE(tr.FindTrack(ab)->HasLink());
        EXPECT_EQ(tr.FindTrack(ab)->GetLinkLayoutName(), "Other.kzm");
    }
}

TEST_F(TrackTasksTest, SplitOfAStaleNumberChangesNothing)
{
    const int a = AddJxn(t, 0, 0), b = AddJxn(t, 1000, 0);
    AddTrack(t, a, b);
    t.RebuildAllJxnLinks();
    const State before = Snapshot();
    // No track has this number, so the task stays empty, and Undo and Redo on it must leave the
    // network as it is.
    CSplitTrackTask task(&layout, 999, CPoint(500, 0));
    EXPECT_TRUE(task.IsEmpty());
    EXPECT_EQ(Snapshot(), before);
    task.Undo();
    EXPECT_EQ(Snapshot(), before);
    task.Redo();
    EXPECT_EQ(Snapshot(), before);
}
