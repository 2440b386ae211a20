/*
 * Shows a popup menu and turns the choice into a wxEVT_MENU handled by the owner before the call
 * returns. An installed tracker replaces the real menu; otherwise the open menu is remembered
 * while it is up, so that it can be cancelled meanwhile.
 */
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

int ChoosePopupItem(wxMenu& menu, wxWindow& owner, const wxPoint& clientPoint)
{
    int chosen = wxID_NONE;
    if (g_popupTracker) {
        chosen = g_popupTracker(menu, owner, clientPoint);
    } else {
        g_openPopupMenu = &menu;
        chosen = owner.GetPopupMenuSelectionFromUser(menu, clientPoint);
        // Cleared at once, since the caller owns the menu and may destroy it after this returns.
        g_openPopupMenu = nullptr;
    }
    // Every negative answer counts as dismissed, so an item needs a non-negative id to be chosen.
    return chosen < 0 ? int(wxID_NONE) : chosen;
}

void TrackPopupAndSend(wxMenu& menu, int x, int y, wxWindow* owner)
{
    if (!owner)
        return;
    const wxPoint at = owner->ScreenToClient(wxPoint(x, y));
    const int chosen = ChoosePopupItem(menu, *owner, at);
    if (chosen == wxID_NONE)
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
