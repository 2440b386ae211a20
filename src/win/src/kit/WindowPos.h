// Window rectangles kept in the profile section "WindowPos", one entry per
// window class: "top,left,bottom,right" in screen pixels, optionally
// followed by "," and a text of the window's own (list-column widths,
// splitter positions, a page number).
#pragma once

#include "CString.h"
#include "Geometry.h"

class wxTopLevelWindow;

inline constexpr const char* kWindowPosSection = "WindowPos";

// The stored text of a rectangle and an extra text.
CString FormatWindowPos(const CRect& rect, const CString& extra);
// Reads four numbers top, left, bottom, right (missing ones are 0) and
// gives the text after the comma that follows them as extra.
CRect ParseWindowPos(const CString& text, CString* extra);
// The rectangle moved, keeping its size, so that it lies on the screen
// (0, 0, width, height): one that does not lie wholly inside is centred.
CRect KeepOnScreen(const CRect& rect, const CSize& screen);
// The rectangle made to lie wholly inside the area: no larger than the
// area, and moved by the least that brings it inside.
CRect FitRectInArea(const CRect& rect, const CRect& area);

// Moves the window, and makes it smaller where it must, so that the whole
// of it lies on its display.
void KeepWholeOnDisplay(wxTopLevelWindow& window);
// The same each time the window is shown, once whoever shows it has placed
// it (a frame centred over its parent may reach past the screen's edge).
void KeepWholeOnDisplayWhenShown(wxTopLevelWindow& window);

// Stores the window's rectangle under key; nothing for a missing window or
// one minimised or maximised (the previous entry stays).
void SaveWindowPos(wxTopLevelWindow* window, const char* key, const CString& extra);
// Puts the window where the entry says, kept on the primary screen: a
// window with a sizing border takes the whole rectangle, another only its
// top-left corner. Nothing without an entry (extra is then untouched).
void RestoreWindowPos(wxTopLevelWindow* window, const char* key, CString* extra);
// Moves the window once more to the top-left corner of its entry, kept on
// the primary screen. For a window the desktop has just framed: a place
// given before the frame can be lost although the window believes it.
void MoveToStoredPlaceAgain(wxTopLevelWindow* window, const char* key);
// Moves the window to its stored place when it stands elsewhere; false when
// it is there already or nothing is stored.
bool MoveBackToStoredPlace(wxTopLevelWindow* window, const char* key);
