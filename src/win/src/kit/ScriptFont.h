// The fixed-pitch font of script text: command prompts, script editors and
// the grids that show script lines. Its size is setting `SCTextFontSize`.
#pragma once

#include <wx/event.h>
#include <wx/font.h>

class wxWindow;

#include "CString.h"

// "%d, 0, 0, 0, Courier New" with the setting read as a decimal number (0
// when it is not one).
CString ScriptFontSpec();

// The font of ScriptFontSpec: the height is in pixels, as the setting has
// always meant, and "Courier New" stands for the desktop's fixed-pitch
// family. Made again only when the setting changed since the last call; a
// height below 1 takes the default GUI font's size.
wxFont GetScriptFont();
// The font of a description: a face the desktop does not have gives its
// fixed-pitch family, never the proportional default.
wxFont MakeScriptFont(const CString& spec);

// Gives the window's control of that id the script font; nothing when
// there is no such control.
void SetDlgItemScriptFont(wxWindow* window, int controlId);

// Sent, with no parameters, to each window that shows script text once the
// font size setting changed; such windows bind it and take the new font.
wxDECLARE_EVENT(EVT_SCRIPT_FONT_CHANGED, wxCommandEvent);

// Every open window of the program, top-level ones and their children,
// handles EVT_SCRIPT_FONT_CHANGED (those that did not bind it ignore it).
void BroadcastScriptFontChange();
