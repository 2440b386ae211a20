#include "kit/PopupTracking.h"

#include <utility>

#include <wx/menu.h>
#include <wx/window.h>

// GTK's own: a menu of the toolkit is closed through its GTK widget.
#include <gtk/gtk.h>

#include "kit/CommandIds.h"

namespace {

PopupTracker g_popupTracker;
wxMenu* g_openPopupMenu = nullptr;

} // namespace

PopupTracker SetPopupTracker(PopupTracker tracker)
{
    return std::exchange(g_popupTracker, std::move(tracker));
}

void TrackPopupAndSend(wxMenu& menu, int x, int y, wxWindow* owner)
{
    if (!owner)
        return;
    const wxPoint at = owner->ScreenToClient(wxPoint(x, y));
    int chosen = wxID_NONE;
    if (g_popupTracker) {
        chosen = g_popupTracker(menu, *owner, at);
    } else {
        g_openPopupMenu = &menu;
        chosen = owner->GetPopupMenuSelectionFromUser(menu, at);
        g_openPopupMenu = nullptr;
    }
    if (chosen < 0 || chosen == wxID_NONE)
        return;
    wxCommandEvent command(wxEVT_MENU, CommandForUiId(chosen));
    command.SetEventObject(owner);
    owner->GetEventHandler()->ProcessEvent(command);
}

void CloseActivePopupMenu()
{
    if (g_openPopupMenu && g_openPopupMenu->m_menu)
        gtk_menu_shell_cancel(GTK_MENU_SHELL(g_openPopupMenu->m_menu));
}
