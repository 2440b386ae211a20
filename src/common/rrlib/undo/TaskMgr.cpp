#include "undo/TaskMgr.h"

#include <stdexcept>

#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "track/Layout.h"
#include "track/TrackFixer.h"

CTaskMgr::~CTaskMgr()
{
    // Newest first, the reverse of the order they were made in.
    while (!m_tasks.empty())
        m_tasks.pop_back();
}

void CTaskMgr::AddTask(std::unique_ptr<CTask> task)
{
    if (!task)
        return;
    DropRedoTail();
    DropOldest();
    m_tasks.push_back(std::move(task));
    m_pos = GetCount() - 1;
    m_tasks.back()->OnAdded();
}

bool CTaskMgr::CanUndo() const
{
    return !m_tasks.empty() && m_pos >= 0;
}

bool CTaskMgr::CanRedo() const
{
    return !m_tasks.empty() && m_pos >= -1 && m_pos <= GetCount() - 2;
}

CString CTaskMgr::GetUndoName() const
{
    return CanUndo() ? m_tasks[m_pos]->GetName() : CString();
}

CString CTaskMgr::GetRedoName() const
{
    return CanRedo() ? m_tasks[m_pos + 1]->GetName() : CString();
}

CTask* CTaskMgr::StepUndo()
{
    if (!CanUndo())
        return nullptr;
    return m_tasks[m_pos--].get();
}

CTask* CTaskMgr::StepRedo()
{
    if (!CanRedo())
        return nullptr;
    return m_tasks[++m_pos].get();
}

namespace {

CTask* Play(CTask* task, void (CTask::*play)(), Layout* layout)
{
    if (task) {
        (task->*play)();
        RunAutoTrackCheck(layout);
    }
    return task;
}

} // namespace

CTask* CTaskMgr::Undo(Layout* layout)
{
    return Play(StepUndo(), &CTask::Undo, layout);
}

CTask* CTaskMgr::Redo(Layout* layout)
{
    return Play(StepRedo(), &CTask::Redo, layout);
}

void CTaskMgr::UndoAndDrop()
{
    // Dropping only the topmost task while the position stood lower would
    // delete a task other than the one undone; the tail above the undone
    // one cannot be redone without it either, so it goes as well.
    if (CTask* task = StepUndo()) {
        task->Undo();
        DropRedoTail();
    }
}

void CTaskMgr::RemoveRange(int first, int last)
{
    if (first < 0 || last >= GetCount() || first > last)
        throw std::out_of_range("CTaskMgr::RemoveRange: position outside the stack");
    // Newest first, as the destructor does.
    for (int i = last; i >= first; --i)
        m_tasks[i].reset();
    m_tasks.erase(m_tasks.begin() + first, m_tasks.begin() + last + 1);
    // A saved state on or above a deleted task cannot be reached again.
    if (m_savedPos >= first)
        m_savedPos = kNoSavedState;
}

void CTaskMgr::DropRedoTail()
{
    if (m_pos + 1 < GetCount())
        RemoveRange(m_pos + 1, GetCount() - 1);
}

void CTaskMgr::DropOldest()
{
    if (GetCount() >= MaxTasks && m_pos > 0) {
        // The state after the oldest task stays reachable, the one before it not.
        const int saved = m_savedPos;
        RemoveRange(0, 0);
        --m_pos;
        m_savedPos = saved >= 0 ? saved - 1 : kNoSavedState;
    }
}

void CTaskMgr::DropOldestThrough(int last)
{
    // The state after task `last` becomes the stack's bottom.
    const int count = last + 1;
    const int saved =
        m_savedPos != kNoSavedState && m_savedPos >= last ? m_savedPos - count : kNoSavedState;
    // Undone tasks among the deleted ones take the redo tail with them.
    const bool tailLost = m_pos < last;
    RemoveRange(0, last);
    m_pos = tailLost ? -1 : m_pos - count;
    m_savedPos = saved;
    if (tailLost)
        DropRedoTail();
}

CTask* CTaskMgr::GetAt(int index) const
{
    return (index >= 0 && index < GetCount()) ? m_tasks[index].get() : nullptr;
}

namespace {

CString MenuText(int id, const char* fallback, const CString& taskName)
{
    // The table's text has one %s; anything else in it is not trusted as a format.
    CString text = LoadResString(id, fallback);
    const int at = text.Find("%s");
    if (at < 0)
        return text;
    return text.Left(at) + taskName + text.Mid(at + 2);
}

} // namespace

CString MakeUndoMenuText(const CString& taskName)
{
    return MenuText(IDS_UNDO_MENU, "Undo %s\tCtrl+Z", taskName);
}

CString MakeRedoMenuText(const CString& taskName)
{
    return MenuText(IDS_REDO_MENU, "Redo %s\tCtrl+Y", taskName);
}

void RunAutoTrackCheck(Layout* layout)
{
    if (!layout || !GetSettings().GetBool(SettingNo::AutoTrackCheck))
        return;
    TrackFixer fixer(layout);
    fixer.CheckLayout();
}
