// Popup menus tracked for a window: the chosen item's command goes to the
// window that owns the menu, and tests answer the menus in place of a person.
#pragma once

#include <functional>

#include <wx/gdicmn.h>

class wxMenu;
class wxWindow;

// Tracks the menu at the screen point and sends the chosen command (its
// program id) to the owner; nothing is sent when the menu is dismissed.
void TrackPopupAndSend(wxMenu& menu, int x, int y, wxWindow* owner);
// The menu at the owner's client point; the chosen item's id, or wxID_NONE
// when it was dismissed. Tests answer it as they answer TrackPopupAndSend.
int ChoosePopupItem(wxMenu& menu, wxWindow& owner, const wxPoint& clientPoint);
// Closes the popup menu that TrackPopupAndSend is tracking, if any.
void CloseActivePopupMenu();
// Tests answer popup menus: the tracker returns the chosen menu item id, or
// a negative value for none. Answers the tracker replaced (empty for the
// real one).
using PopupTracker = std::function<int(wxMenu& menu, wxWindow& owner, const wxPoint& clientPoint)>;
PopupTracker SetPopupTracker(PopupTracker tracker);
