// The mark a window of the main window draws while it has the keyboard
// focus, so that Tab, F6 and Ctrl+Tab show where the keys go.
#pragma once

class wxDC;
class wxRect;
class wxWindow;

// A frame just inside the area in the desktop's selection colour.
void DrawFocusMark(wxDC& dc, const wxRect& area);
// Repaints the window's edges, where the mark goes, when it gains or
// loses the focus.
void RepaintEdgesOnFocusChange(wxWindow& window);
// How wide the mark is, in pixels.
inline constexpr int kFocusMarkWidth = 2;
