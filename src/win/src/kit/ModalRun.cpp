#include "kit/ModalRun.h"

#include <memory>

#include <wx/dialog.h>
#include <wx/timer.h>

#include <gtk/gtk.h>

namespace {
ScriptedDialogs* g_active = nullptr;

int CancelCode(const wxDialog& dialog)
{
    return dialog.GetEscapeId() == wxID_ANY ? wxID_CANCEL : dialog.GetEscapeId();
}
} // namespace

ScriptedDialogs::ScriptedDialogs() : m_previous(g_active)
{
    g_active = this;
}

ScriptedDialogs::~ScriptedDialogs()
{
    g_active = m_previous;
}

ScriptedDialogs* ScriptedDialogs::Active()
{
    return g_active;
}

void ScriptedDialogs::AnswerWith(int result)
{
    Answer([result](wxDialog& dialog) { dialog.EndModal(result); });
}

void PressEscape(wxDialog& dialog)
{
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = WXK_ESCAPE;
    key.SetEventObject(&dialog);
    dialog.GetEventHandler()->ProcessEvent(key);
}

int RunModal(wxDialog& dialog)
{
    ScriptedDialogs* script = g_active;
    if (!script)
        return dialog.ShowModal();

    ScriptedDialogs::Record record;
    record.title = dialog.GetTitle();
    record.id = dialog.GetId();
    DialogResponder responder;
    if (!script->m_responders.empty()) {
        responder = std::move(script->m_responders.front());
        script->m_responders.pop_front();
    }
    const int timeoutMs = script->m_timeoutMs;
    wxTimer watchdog;
    watchdog.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (dialog.IsModal()) {
            record.timedOut = true;
            dialog.EndModal(CancelCode(dialog));
        }
    });
    // The call may come after the run when the dialog ends at once; it
    // then finds the run over and does nothing.
    auto running = std::make_shared<bool>(true);
    dialog.CallAfter([&, running] {
        if (!*running || !dialog.IsModal())
            return;
        if (responder)
            responder(dialog);
        else
            PressEscape(dialog);
        if (*running && dialog.IsModal())
            watchdog.StartOnce(timeoutMs);
    });
    record.result = dialog.ShowModal();
    *running = false;
    watchdog.Stop();
    // The script may have been replaced while the dialog ran.
    if (ScriptedDialogs* now = g_active)
        now->m_shown.push_back(record);
    return record.result;
}

void TakeInputBesideModal(wxWindow& topLevel)
{
    // The grab holds only within a window group: a group of its own frees it.
    GtkWidget* widget = topLevel.GetHandle();
    if (!widget || !GTK_IS_WINDOW(widget))
        return;
    GtkWindowGroup* group = gtk_window_group_new();
    gtk_window_group_add_window(group, GTK_WINDOW(widget));
    g_object_unref(group); // the window holds it from now on
}
