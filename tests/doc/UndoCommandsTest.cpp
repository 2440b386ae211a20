/*
 * Runs the update handlers of the Undo and Redo menu items against a task manager and checks that
 * each item is enabled, and named after the task, just when there is something to undo or redo.
 * One named task that changes nothing is added and undone, and each handler's answer, read from a
 * fresh event, comes back as an ItemState.
 */
#include <gtest/gtest.h>

#include <memory>

#include <wx/event.h>

#include "doc/UndoCommands.h"
#include "undo/TaskMgr.h"

namespace {

class NamedTask : public CTask {
public:
    explicit NamedTask(const char* name) : m_name(name) {}
    bool IsUndoable() const override { return true; }
    CString GetName() const override { return m_name; }
    void Undo() override {}
    void Redo() override {}

private:
    CString m_name;
};

struct ItemState {
    bool enabled;
    bool named;
    wxString text;
};

ItemState Update(void (*handler)(wxUpdateUIEvent&, const CTaskMgr&), const CTaskMgr& tasks)
{
    // The redo handler gets this id too: the text must follow from the handler, not from the
    // event's id.
    wxUpdateUIEvent event(ID_EDIT_UNDO);
    handler(event, tasks);
    return {event.GetEnabled(), event.GetSetText(), event.GetText()};
}

} // namespace

TEST(UndoCommandsTest, ItemsFollowTheStack)
{
    CTaskMgr tasks;
    // Disabled items keep the text they have.
    for (auto handler : {&UpdateUndoItem, &UpdateRedoItem}) {
        const ItemState s = Update(handler, tasks);
        EXPECT_FALSE(s.enabled);
        EXPECT_FALSE(s.named);
    }

    tasks.AddTask(std::make_unique<NamedTask>("Move"));
    ItemState undo = Update(&UpdateUndoItem, tasks);
    EXPECT_TRUE(undo.enabled);
    EXPECT_EQ(undo.text, "Undo Move\tCtrl+Z");
    EXPECT_FALSE(Update(&UpdateRedoItem, tasks).enabled);

    tasks.Undo(nullptr);
    EXPECT_FALSE(Update(&UpdateUndoItem, tasks).enabled);
    const ItemState redo = Update(&UpdateRedoItem, tasks);
    EXPECT_TRUE(redo.enabled);
    EXPECT_EQ(redo.text, "Redo Move\tCtrl+Y");
}
