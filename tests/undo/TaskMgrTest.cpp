#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "foundation/StringHelpers.h"
#include "track/TrackFixtures.h"
#include "undo/TaskMgr.h"

namespace {

// A task that only notes what happens to it.
struct TaskLog {
    std::vector<CString> deleted;
    int undos = 0;
    int redos = 0;
};

class NoteTask : public CTask {
public:
    NoteTask(TaskLog& log, const char* name) : m_log(log), m_name(name) {}
    ~NoteTask() override { m_log.deleted.push_back(m_name); }
    bool IsUndoable() const override { return true; }
    CString GetName() const override { return m_name; }
    void Undo() override { ++m_log.undos; }
    void Redo() override { ++m_log.redos; }

private:
    TaskLog& m_log;
    CString m_name;
};

std::unique_ptr<CTask> Note(TaskLog& log, int n)
{
    CString name;
    name.Format("T%d", n);
    return std::make_unique<NoteTask>(log, name.c_str());
}

} // namespace

TEST(TaskMgrTest, KeepsTheLastTwentyTasksAndDeletesTheRest)
{
    TaskLog log;
    {
        CTaskMgr mgr;
        EXPECT_FALSE(mgr.CanUndo());
        EXPECT_FALSE(mgr.CanRedo());
        mgr.AddTask(nullptr);
        EXPECT_EQ(mgr.GetCount(), 0);

        for (int n = 1; n <= 25; ++n)
            mgr.AddTask(Note(log, n));
        EXPECT_EQ(mgr.GetCount(), 20);
        EXPECT_EQ(log.deleted, (std::vector<CString>{"T1", "T2", "T3", "T4", "T5"}));
        EXPECT_EQ(mgr.GetUndoName(), "T25");

        for (int i = 0; i < 20; ++i) {
            ASSERT_TRUE(mgr.CanUndo()) << i;
            ASSERT_NE(mgr.Undo(nullptr), nullptr);
        }
        EXPECT_FALSE(mgr.CanUndo());
        EXPECT_EQ(mgr.Undo(nullptr), nullptr); // nothing moves
        EXPECT_EQ(mgr.GetPosition(), -1);
        EXPECT_EQ(log.undos, 20);
        EXPECT_EQ(mgr.GetRedoName(), "T6");
        EXPECT_EQ(mgr.Redo(nullptr)->GetName(), "T6");
        EXPECT_EQ(log.redos, 1);
    }
    EXPECT_EQ(log.deleted.size(), 25u); // the stack took the rest with it
}

TEST(TaskMgrTest, APushDropsTheRedoTailAtOnce)
{
    TaskLog log;
    CTaskMgr mgr;
    for (int n = 1; n <= 3; ++n)
        mgr.AddTask(Note(log, n));
    mgr.Undo(nullptr);
    mgr.Undo(nullptr);
    ASSERT_TRUE(mgr.CanRedo());
    EXPECT_EQ(mgr.GetRedoName(), "T2");

    mgr.AddTask(Note(log, 4));
    EXPECT_EQ(log.deleted, (std::vector<CString>{"T3", "T2"}));
    EXPECT_FALSE(mgr.CanRedo());
    EXPECT_EQ(mgr.GetCount(), 2);
    EXPECT_EQ(mgr.GetUndoName(), "T4");

    // A full stack whose oldest tasks stand undone keeps the newest push.
    CTaskMgr full;
    for (int n = 1; n <= 20; ++n)
        full.AddTask(Note(log, n));
    for (int i = 0; i < 20; ++i)
        full.Undo(nullptr);
    full.AddTask(Note(log, 21));
    EXPECT_EQ(full.GetCount(), 1);
    EXPECT_EQ(full.GetUndoName(), "T21");
}

TEST(TaskMgrTest, UndoAndDropWithdrawsTheTaskJustPushed)
{
    TaskLog log;
    CTaskMgr mgr;
    mgr.UndoAndDrop(); // empty: nothing happens
    mgr.AddTask(Note(log, 1));
    mgr.AddTask(Note(log, 2));
    mgr.UndoAndDrop();
    EXPECT_EQ(log.undos, 1);
    EXPECT_EQ(log.deleted, (std::vector<CString>{"T2"}));
    EXPECT_EQ(mgr.GetUndoName(), "T1");
    EXPECT_FALSE(mgr.CanRedo());

    // Below a redo tail the task undone is the one deleted, and the tail
    // that depended on it goes too.
    mgr.AddTask(Note(log, 3));
    mgr.Undo(nullptr);
    mgr.UndoAndDrop();
    EXPECT_EQ(log.deleted, (std::vector<CString>{"T2", "T3", "T1"}));
    EXPECT_EQ(mgr.GetCount(), 0);
    EXPECT_FALSE(mgr.CanUndo());
    EXPECT_FALSE(mgr.CanRedo());
}

TEST(TaskMgrTest, RemoveRangeRefusesPositionsOutsideTheStack)
{
    TaskLog log;
    CTaskMgr mgr;
    mgr.AddTask(Note(log, 1));
    EXPECT_THROW(mgr.RemoveRange(0, 1), std::out_of_range);
    EXPECT_THROW(mgr.RemoveRange(-1, 0), std::out_of_range);
    EXPECT_TRUE(log.deleted.empty());
}

TEST(TaskMgrTest, TheSavedStateIsFoundAgainUntilItsTasksAreGone)
{
    TaskLog log;
    CTaskMgr mgr;
    EXPECT_TRUE(mgr.IsAtSavedState()); // a fresh stack: the file as opened
    mgr.AddTask(Note(log, 1));
    mgr.AddTask(Note(log, 2));
    EXPECT_FALSE(mgr.IsAtSavedState());
    mgr.Undo(nullptr);
    mgr.Undo(nullptr);
    EXPECT_TRUE(mgr.IsAtSavedState());
    mgr.Redo(nullptr);
    mgr.MarkSaved(); // saved after T1
    mgr.Redo(nullptr);
    EXPECT_FALSE(mgr.IsAtSavedState());
    mgr.Undo(nullptr);
    EXPECT_TRUE(mgr.IsAtSavedState());

    // Undone below the saved state, then a push: the way back is deleted.
    mgr.Undo(nullptr);
    mgr.AddTask(Note(log, 3));
    mgr.Undo(nullptr);
    EXPECT_FALSE(mgr.IsAtSavedState());

    // The oldest task dropped from a full stack: the state after it stays
    // reachable, the state before it not.
    const struct {
        int savedAfter; // pushes before the save
        bool reachable;
    } cases[] = {{0, false}, {1, true}, {5, true}};
    for (const auto& c : cases) {
        CTaskMgr full;
        for (int n = 1; n <= c.savedAfter; ++n)
            full.AddTask(Note(log, n));
        full.MarkSaved();
        for (int n = c.savedAfter + 1; n <= CTaskMgr::MaxTasks + 1; ++n)
            full.AddTask(Note(log, n));
        while (full.CanUndo() && !full.IsAtSavedState())
            full.Undo(nullptr);
        EXPECT_EQ(full.IsAtSavedState(), c.reachable) << c.savedAfter;
    }
}

TEST(TaskMgrTest, MenuTextsCarryTheTaskName)
{
    EXPECT_EQ(MakeUndoMenuText("Move"), "Undo Move\tCtrl+Z");
    EXPECT_EQ(MakeRedoMenuText("New Track"), "Redo New Track\tCtrl+Y");
    // A name is text, never a format.
    EXPECT_EQ(MakeUndoMenuText("50% %s"), "Undo 50% %s\tCtrl+Z");
}

namespace {

// Deletes a track, and moves a junction, as one edit.
class DeleteTrackTask : public CRRTask {
public:
    DeleteTrackTask(Layout* layout, int track, int jxn) : CRRTask(layout)
    {
        Tracks& t = layout->GetTracks();
        Jxn* j = t.FindJxn(jxn);
        Record(j, UNDO_MODIFIED);
        j->SetPoint(CPoint(j->GetPoint().x, 700));
        Track* gone = t.FindTrack(track);
        t.GetTrackList().Remove(gone);
        t.GetTrackList().GetNumberSet().Remove(track);
        Record(gone, UNDO_REMOVED);
        m_undo.RelinkJunctions(true);
    }
    CString GetName() const override { return "Delete"; }
};

class UndoStackLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        a = AddJxn(t, 0, 0);
        b = AddJxn(t, 1000, 0);
        track = AddTrack(t, a, b);
        t.RebuildAllJxnLinks();
    }
    Layout layout;
    Tracks& t = layout.GetTracks();
    int a = 0, b = 0, track = 0;
};

} // namespace

TEST_F(UndoStackLayoutTest, UndoAndRedoKeepTheSameObjects)
{
    Track* original = t.FindTrack(track);
    Jxn* moved = t.FindJxn(b);
    auto mgr = std::make_unique<CTaskMgr>();
    t.GetTrackList().GetQuadMapper().SetStale(false);
    mgr->AddTask(std::make_unique<DeleteTrackTask>(&layout, track, b));
    EXPECT_TRUE(t.GetTrackList().GetQuadMapper().IsStale()); // the hit index is out of date
    EXPECT_EQ(t.FindTrack(track), nullptr);

    auto* task = dynamic_cast<CRRTask*>(mgr->Undo(&layout));
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(t.FindTrack(track), original);
    EXPECT_EQ(moved->GetPoint(), CPoint(1000, 0));
    EXPECT_EQ(t.FindJxn(a)->GetLinkCount(), 1);
    const UndoEntry* entry = nullptr;
    for (const UndoEntry& e : task->GetUndoer().GetEntries())
        if (e.op == UNDO_MODIFIED)
            entry = &e;
    ASSERT_NE(entry, nullptr);
    const RRObj* after = entry->after.get();
    ASSERT_NE(after, nullptr);

    mgr->Redo(&layout);
    EXPECT_EQ(t.FindJxn(b), moved);
    EXPECT_EQ(moved->GetPoint(), CPoint(1000, 700));
    EXPECT_EQ(t.FindTrack(track), nullptr);
    // A second undo uses the after copy of the first.
    mgr->Undo(&layout);
    EXPECT_EQ(entry->after.get(), after);
    EXPECT_EQ(t.FindTrack(track), original);
    // A task played twice the same way changes nothing more.
    task->Undo();
    EXPECT_EQ(t.FindTrack(track), original);

    // The stack goes first, then the layout: each object is freed once
    // (the sanitizer build checks).
    mgr.reset();
    EXPECT_EQ(t.FindTrack(track), original);
}

TEST_F(UndoStackLayoutTest, DroppedTasksFreeWhatTheyOwn)
{
    // Deleted and never undone: the record owns the track until the stack
    // drops the task; undone and dropped as a redo tail: the layout has it.
    CTaskMgr mgr;
    mgr.AddTask(std::make_unique<DeleteTrackTask>(&layout, track, b));
    for (int n = 0; n < CTaskMgr::MaxTasks; ++n) {
        mgr.AddTask(std::make_unique<DeleteTrackTask>(&layout, AddTrack(t, a, b), a));
    }
    EXPECT_EQ(mgr.GetCount(), CTaskMgr::MaxTasks);
    mgr.Undo(&layout);
    const int back = t.GetTrackList().GetCount();
    mgr.AddTask(std::make_unique<DeleteTrackTask>(&layout, AddTrack(t, b, a), b));
    EXPECT_EQ(t.GetTrackList().GetCount(), back);
}

TEST_F(UndoStackLayoutTest, TheTrackCheckFollowsTheSetting)
{
    SettingGuard guard(SettingNo::AutoTrackCheck);
    ScriptedMessageBoxes boxes;
    ClearRememberedMessageAnswers();
    AddJxn(t, 5000, 5000); // a junction without tracks: the check reports it
    CTaskMgr mgr;
    mgr.AddTask(std::make_unique<DeleteTrackTask>(&layout, track, b));

    GetSettings()[SettingNo::AutoTrackCheck].value = "0";
    mgr.Undo(&layout);
    mgr.Redo(&layout);
    EXPECT_TRUE(boxes.Shown().empty());

    GetSettings()[SettingNo::AutoTrackCheck].value = "1";
    mgr.Undo(&layout);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    mgr.Redo(&layout);
    EXPECT_EQ(boxes.Shown().size(), 2u);
}

TEST(TaskMgrTest, DroppingTheOldestTasksKeepsPositionAndSavedStateInStep)
{
    TaskLog log;
    CTaskMgr mgr;
    for (int n = 1; n <= 5; ++n)
        mgr.AddTask(Note(log, n));
    mgr.MarkSaved();
    mgr.StepUndo(); // T5 undone: position on T4
    mgr.DropOldestThrough(1);
    EXPECT_EQ(log.deleted, (std::vector<CString>{"T2", "T1"}));
    EXPECT_EQ(mgr.GetCount(), 3);
    EXPECT_EQ(mgr.GetUndoName(), "T4");
    EXPECT_EQ(mgr.GetRedoName(), "T5");
    mgr.StepRedo();
    EXPECT_TRUE(mgr.IsAtSavedState());

    // Through an undone task: what lies above it cannot be redone any more.
    mgr.StepUndo();
    mgr.StepUndo(); // position on T3, T4 and T5 undone
    mgr.DropOldestThrough(1);
    EXPECT_EQ(mgr.GetCount(), 0);
    EXPECT_FALSE(mgr.CanUndo());
    EXPECT_FALSE(mgr.CanRedo());
    EXPECT_FALSE(mgr.IsAtSavedState());
}
