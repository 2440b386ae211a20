/*
 * Sorts events by type and sender, and counts the quiet handlers now running so that whatever they
 * send counts as quiet too.
 */
#include "app/IdlePace.h"

#include <wx/aui/framemanager.h>
#include <wx/event.h>
#include <wx/toplevel.h>

namespace {

// A depth, not a flag, since quiet handlers can nest.
int g_quietHandlers = 0;

bool IsQuietKind(const wxEvent& event)
{
    const wxEventType type = event.GetEventType();
    return type == wxEVT_TIMER || type == wxEVT_PAINT || type == wxEVT_NC_PAINT ||
           type == wxEVT_ERASE_BACKGROUND || type == wxEVT_AUI_RENDER ||
           type == wxEVT_AUI_FIND_MANAGER || type == wxEVT_IDLE || type == wxEVT_UPDATE_UI;
}

} // namespace

bool IsProgramCommand(const wxEvent& event)
{
    if (event.GetEventType() != wxEVT_MENU)
        return false;
    // PostMainCommand leaves the sender null and SendMainCommand names the frame; both pass.
    wxObject* from = event.GetEventObject();
    return !from || dynamic_cast<wxTopLevelWindow*>(from);
}

bool LeavesIdleAlone(const wxEvent& event)
{
    return g_quietHandlers > 0 || IsQuietKind(event) || IsProgramCommand(event);
}

QuietHandlerScope::QuietHandlerScope(const wxEvent& event) : m_quiet(IsQuietKind(event))
{
    if (m_quiet)
        ++g_quietHandlers;
}

QuietHandlerScope::~QuietHandlerScope()
{
    // Lowers only what this scope raised, keeping the count balanced.
    if (m_quiet)
        --g_quietHandlers;
}
