// A tip over a whole window, shown whenever the mouse rests on it.
#pragma once

#include <wx/string.h>

class wxToolTip;
class wxWindow;

// Sets a tip of the text (its first 99 characters) on the window and
// returns it; the window owns it, and the caller may change its text
// later. Null without a window.
wxToolTip* CreateToolTipWindow(wxWindow* window, const wxString& text);
