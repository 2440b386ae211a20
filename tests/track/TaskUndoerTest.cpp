#include <gtest/gtest.h>

#include <memory>

#include "scenery/GroupObj.h"
#include "scenery/ScnObj.h"
#include "track/TrackFixtures.h"
#include "undo/RRTaskUndoer.h"

namespace {

// Counts its deletions, so that ownership shows.
int g_deleted = 0;

class CountedJxn : public Jxn {
public:
    CountedJxn(const CPoint& pt, Tracks* t) : Jxn(pt, t, 0, true) {}
    CountedJxn(const CountedJxn& o) : Jxn(o) {}
    ~CountedJxn() override { ++g_deleted; }
    CObj* Clone() override { return new CountedJxn(*this); }
};

class TaskUndoerTest : public ::testing::Test {
protected:
    void SetUp() override { g_deleted = 0; }
    Layout layout;
    Tracks& t = layout.GetTracks();
};

} // namespace

TEST_F(TaskUndoerTest, UndoAndRedoMoveObjectsBetweenListAndRecord)
{
    const int a = AddJxn(t, 0, 0), b = AddJxn(t, 1000, 0);
    const int old = AddTrack(t, a, b);
    t.RebuildAllJxnLinks();
    Jxn* moved = t.FindJxn(b);

    CRRTaskUndoer undo(&layout);
    // Added: a new junction and track; removed: the old track; modified: b.
    auto* added = new CountedJxn(CPoint(0, 800), &t);
    t.GetJxnList().Add(added);
    undo.AddOp(added, UNDO_ADDED);
    const int fresh = AddTrack(t, a, added->id);
    undo.AddOp(t.FindTrack(fresh), UNDO_ADDED);
    Track* removed = t.FindTrack(old);
    t.GetTrackList().Remove(removed);
    undo.AddOp(removed, UNDO_REMOVED);
    undo.AddOp(moved, UNDO_MODIFIED);
    moved->SetPoint(CPoint(1000, 500));
    undo.RelinkJunctions(true);
    EXPECT_EQ(t.FindJxn(a)->GetLinkCount(), 1);

    undo.Undo();
    EXPECT_TRUE(undo.IsUndone());
    EXPECT_EQ(t.FindJxn(added->id), nullptr);
    EXPECT_EQ(t.FindTrack(fresh), nullptr);
    EXPECT_EQ(t.FindTrack(old), removed);
    EXPECT_EQ(moved->GetPoint(), CPoint(1000, 0));
    ASSERT_EQ(t.FindJxn(a)->GetLinkCount(), 1);
    EXPECT_EQ(t.FindJxn(a)->GetLinks()[0].track, old);

    undo.Redo();
    EXPECT_FALSE(undo.IsUndone());
    EXPECT_EQ(t.FindJxn(added->id), added);
    EXPECT_EQ(t.FindTrack(old), nullptr);
    EXPECT_EQ(moved->GetPoint(), CPoint(1000, 500));
    EXPECT_TRUE(undo.GetBounds().PtInRect(CPoint(0, 800)));
    // The removed track belongs to the record while it stands done.
}

TEST_F(TaskUndoerTest, TheRecordDeletesOnlyWhatItOwns)
{
    auto* kept = new CountedJxn(CPoint(0, 0), &t);
    t.GetJxnList().Add(kept);
    {
        CRRTaskUndoer done(&layout);
        done.AddOp(kept, UNDO_ADDED);
    }
    EXPECT_EQ(g_deleted, 0); // added and never undone: the list keeps it
    EXPECT_EQ(t.FindJxn(kept->id), kept);

    {
        CRRTaskUndoer undone(&layout);
        undone.AddOp(kept, UNDO_MODIFIED); // one copy
        auto* extra = new CountedJxn(CPoint(5, 5), &t);
        t.GetJxnList().Add(extra);
        undone.AddOp(extra, UNDO_ADDED);
        undone.Undo(); // takes the after copy of kept; extra leaves the list
    }
    EXPECT_EQ(g_deleted, 3); // both copies of kept, and extra
    EXPECT_EQ(t.FindJxn(kept->id), kept);
}

// Undo unwinds from the last record: a track removed and a new one given its
// number come back as they were, the number still taken.
TEST_F(TaskUndoerTest, UndoRunsFromTheLastRecordToTheFirst)
{
    const int a = AddJxn(t, 0, 0), b = AddJxn(t, 1000, 0);
    const int n = AddTrack(t, a, b);
    Track* old = t.FindTrack(n);

    CRRTaskUndoer undo(&layout);
    t.GetTrackList().Remove(old);
    t.GetTrackList().GetNumberSet().Remove(n);
    undo.AddOp(old, UNDO_REMOVED);
    const int reused = AddTrack(t, b, a);
    ASSERT_EQ(reused, n);
    undo.AddOp(t.FindTrack(reused), UNDO_ADDED);

    undo.Undo();
    EXPECT_EQ(t.FindTrack(n), old);
    EXPECT_EQ(t.GetTrackList().GetCount(), 1);
    EXPECT_TRUE(t.GetTrackList().GetNumberSet().Contains(n));
    EXPECT_NE(t.GetTrackList().GetNumberSet().NextFreeId(true), n);
    undo.Redo();
    EXPECT_NE(t.FindTrack(n), old);
    EXPECT_EQ(t.FindTrack(n)->GetStartJxn(), b);
}

// Callers record before each change without asking first: the first
// record of an object keeps its earliest state, and an added object needs none.
TEST_F(TaskUndoerTest, ALaterModificationOfARecordedObjectIsIgnored)
{
    auto* moved = new CountedJxn(CPoint(0, 0), &t);
    t.GetJxnList().Add(moved);
    {
        CRRTaskUndoer undo(&layout);
        undo.AddOp(moved, UNDO_MODIFIED);
        moved->SetPoint(CPoint(10, 0));
        undo.AddOp(moved, UNDO_MODIFIED);
        moved->SetPoint(CPoint(20, 0));
        auto* added = new CountedJxn(CPoint(5, 5), &t);
        t.GetJxnList().Add(added);
        undo.AddOp(added, UNDO_ADDED);
        undo.AddOp(added, UNDO_MODIFIED);
        added->SetPoint(CPoint(6, 6));
        ASSERT_EQ(undo.GetEntries().size(), 2u);
        EXPECT_EQ(g_deleted, 0);

        undo.Undo();
        EXPECT_EQ(moved->GetPoint(), CPoint(0, 0));
        EXPECT_EQ(t.FindJxn(added->id), nullptr);
        undo.Redo();
        EXPECT_EQ(moved->GetPoint(), CPoint(20, 0));
        EXPECT_EQ(added->GetPoint(), CPoint(6, 6));
    }
    EXPECT_EQ(g_deleted, 2); // the two copies of moved
}

// A copy the caller made before an unrecorded change takes the clone's place.
TEST_F(TaskUndoerTest, TheCallersBeforeCopyIsKeptOrDropped)
{
    auto* j = new CountedJxn(CPoint(0, 0), &t);
    t.GetJxnList().Add(j);
    {
        CRRTaskUndoer undo(&layout);
        std::unique_ptr<RRObj> before(static_cast<RRObj*>(j->Clone()));
        j->SetPoint(CPoint(300, 0));
        undo.AddOp(j, std::move(before));
        // A second record with a copy of its own: the record drops that copy.
        undo.AddOp(j, std::unique_ptr<RRObj>(static_cast<RRObj*>(j->Clone())));
        EXPECT_EQ(g_deleted, 1);
        ASSERT_EQ(undo.GetEntries().size(), 1u);
        EXPECT_EQ(undo.GetEntries()[0].op, UNDO_MODIFIED);

        undo.Undo();
        EXPECT_EQ(j->GetPoint(), CPoint(0, 0));
        undo.Redo();
        EXPECT_EQ(j->GetPoint(), CPoint(300, 0));
    }
    EXPECT_EQ(g_deleted, 3); // the dropped copy, the before and the after copy
    EXPECT_EQ(t.FindJxn(j->id), j);
}

// A group keeps its members through undo: they take their old places back.
TEST_F(TaskUndoerTest, UndoOfAMovedGroupPutsItsMembersBack)
{
    auto* group = new GroupObj(&t);
    auto* member = ScnObj::ScnObjInRect(&t, CRect(0, 0, 100, 100), SCN_RECT);
    group->GetMembers().Add(member);
    group->RecomputeRect();
    t.GetScenery().Add(group);

    CRRTaskUndoer undo(&layout);
    undo.AddOp(group, UNDO_MODIFIED);
    group->MoveBy(500, 0);
    ASSERT_EQ(member->rect, CRect(500, 0, 600, 100));
    undo.Undo();
    EXPECT_EQ(group->rect, CRect(0, 0, 100, 100));
    ASSERT_EQ(group->GetMembers().GetAt(0), member);
    EXPECT_EQ(member->rect, CRect(0, 0, 100, 100));
    undo.Redo();
    EXPECT_EQ(member->rect, CRect(500, 0, 600, 100));
}
