// The undo stack of one document: the most recent tasks, oldest first, with
// a position that splits the done tasks from the undone ones that can be
// redone. The stack owns its tasks; a task leaves it only to be deleted.
#pragma once

#include <memory>
#include <vector>

#include "CString.h"
#include "undo/Task.h"

class Layout;

// Texts of the Undo and Redo menu items, with the task's name for "%s".
enum : int {
    IDS_UNDO_MENU = 40512,
    IDS_REDO_MENU = 40513,
};

class CTaskMgr {
public:
    static constexpr int MaxTasks = 20;

    CTaskMgr() = default;
    CTaskMgr(const CTaskMgr&) = delete;
    CTaskMgr& operator=(const CTaskMgr&) = delete;
    virtual ~CTaskMgr();

    // Takes a task that has performed its change: the redo tail goes, then
    // the oldest task when the stack is full. Null is ignored.
    void AddTask(std::unique_ptr<CTask> task);

    bool CanUndo() const;
    bool CanRedo() const;
    // Empty when there is nothing to undo / redo.
    CString GetUndoName() const;
    CString GetRedoName() const;

    // The task to undo, the position moved below it; null, and nothing
    // moved, when there is none. The caller then calls its Undo.
    CTask* StepUndo();
    // The task to redo, the position moved onto it; null when none. The
    // caller then calls its Redo.
    CTask* StepRedo();

    // The Undo and Redo commands: step, play the task, then the automatic
    // track check of the layout. The task played (null when none), for the
    // caller's own follow-ups.
    CTask* Undo(Layout* layout);
    CTask* Redo(Layout* layout);

    // Withdraws the task just pushed: it is undone and deleted, together
    // with anything above it.
    void UndoAndDrop();

    // Deletes the tasks at positions first to last; throws
    // std::out_of_range for a position outside the stack.
    void RemoveRange(int first, int last);
    void DropRedoTail();
    void DropOldest();
    // Deletes the tasks from the oldest to position last; the position and
    // the saved state move down with the tasks that stay, and a position
    // inside the deleted ones means nothing is left to undo.
    void DropOldestThrough(int last);

    // The saved state: where the stack stood when the document was last
    // saved (or opened). It is lost once the tasks that lead back to it are
    // deleted; a fresh stack stands on it.
    void MarkSaved() { m_savedPos = m_pos; }
    bool IsAtSavedState() const { return m_savedPos != kNoSavedState && m_savedPos == m_pos; }

    int GetCount() const { return static_cast<int>(m_tasks.size()); }
    // -1 when nothing is done.
    int GetPosition() const { return m_pos; }
    CTask* GetAt(int index) const;

private:
    static constexpr int kNoSavedState = -2;

    std::vector<std::unique_ptr<CTask>> m_tasks;
    int m_pos = -1;
    int m_savedPos = -1;
};

// The menu texts, "Undo %s\tCtrl+Z" and "Redo %s\tCtrl+Y", for a task name.
CString MakeUndoMenuText(const CString& taskName);
CString MakeRedoMenuText(const CString& taskName);

// Checks the layout's tracks when setting AutoTrackCheck is "1"; the checker
// reports what it finds. Does nothing otherwise.
void RunAutoTrackCheck(Layout* layout);
