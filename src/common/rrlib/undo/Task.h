// Undo tasks: an edit that performs its change when it is built, keeps what
// it needs to play the change backwards and forwards, and names itself for
// the Undo and Redo menu items. A layout task records the objects it adds,
// removes or modifies on its own record and lets the record replay them.
#pragma once

#include "CString.h"
#include "Geometry.h"
#include "undo/RRTaskUndoer.h"

class Layout;
class RRObj;

// What the layout view has to do after a task was undone or redone, beyond
// the refresh every task gets.
enum class TaskViewFollowUp {
    None,
    ReapplyLayoutSize, // the grid and with it the layout's size changed
    ReinitExtent,      // the extent changed: the view is set up again for it
};

class CTask {
public:
    CTask() = default;
    CTask(const CTask&) = delete;
    CTask& operator=(const CTask&) = delete;
    virtual ~CTask() = default;

    virtual bool IsUndoable() const = 0;
    // The text shown after "Undo " and "Redo ", e.g. "New Track".
    virtual CString GetName() const = 0;
    // Restores the layout to its state before the task.
    virtual void Undo() = 0;
    // Performs the change again on the restored layout.
    virtual void Redo() = 0;
    // Called by the undo stack once the task is on it.
    virtual void OnAdded() {}
    virtual TaskViewFollowUp GetViewFollowUp() const { return TaskViewFollowUp::None; }
};

class CRRTask : public CTask {
public:
    explicit CRRTask(Layout* layout) : m_layout(layout), m_undo(layout) {}

    bool IsUndoable() const override { return true; }
    // A second undo without a redo between (or the reverse) does nothing,
    // so that ownership stays where the record says it is.
    void Undo() override;
    void Redo() override;
    // The spatial indexes of the lists that hold the recorded objects are
    // out of date now.
    void OnAdded() override;
    // What the task touched, in layout units; by default the record's bounds.
    virtual CRect GetAffectedRect() const { return m_undo.GetBounds(); }

    // Records an object before it is changed (see CRRTaskUndoer::AddOp).
    void Record(RRObj* object, UndoOp op) { m_undo.AddOp(object, op); }
    bool IsRecorded(const RRObj* object) const { return m_undo.IsRecorded(object); }

    Layout* GetLayout() const { return m_layout; }
    CRRTaskUndoer& GetUndoer() { return m_undo; }
    const CRRTaskUndoer& GetUndoer() const { return m_undo; }

protected:
    Layout* m_layout = nullptr;
    CRRTaskUndoer m_undo;
};
