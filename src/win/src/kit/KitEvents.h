// The kit's private notifications between windows. Each is sent, not
// posted: the receiver has acted on it before the sender goes on.
#pragma once

#include <wx/event.h>

#include "CString.h"

// A modeless dialog or sheet is closing; GetClientData() is the closing
// window (a wxWindow*). Sent to its owner, whose modeless manager forgets it.
inline constexpr int WM_MODELESS_CLOSED = 474;
wxDECLARE_EVENT(VM_EVT_MODELESS_CLOSED, wxCommandEvent);

// An in-place edit hands its text to its host; GetString() is the text.
inline constexpr int WM_INPLACE_EDIT_TEXT = 0x1DB;
wxDECLARE_EVENT(VM_EVT_INPLACE_EDIT_TEXT, wxCommandEvent);

// Sends the closing notice to owner (nothing when owner is null).
void NotifyModelessClosed(wxWindow* owner, wxWindow* closing);
