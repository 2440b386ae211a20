// What the docking panes of the train panels share: text handed to the
// toolkit without a line vanishing, and the one child that fills a pane.
#pragma once

#include <wx/string.h>
#include <wx/window.h>

#include "CString.h"

// The text as the toolkit shows it; bytes that are not UTF-8 still show,
// one character each, rather than the whole text going empty.
inline wxString PaneText(const CString& text)
{
    wxString shown = wxString::FromUTF8(text.c_str());
    if (shown.empty() && !text.IsEmpty())
        shown = wxString::From8BitData(text.c_str());
    return shown;
}

// The child fills the pane's client area; a pane shrunk below 10 pixels
// either way leaves it as it was.
inline void FillPaneWithChild(wxWindow& pane, wxWindow& child)
{
    const wxSize client = pane.GetClientSize();
    if (client.x >= 10 && client.y >= 10)
        child.SetSize(client);
}
