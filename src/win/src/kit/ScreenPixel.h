// Reading a pixel of the screen for the eyedropper. Works under X11; a
// Wayland session does not let a program read the screen, so there the
// eyedropper is switched off.
#pragma once

#include <optional>

#include "Geometry.h"

// Answered where the screen cannot be read.
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// The screen's colour at a point in screen coordinates; (0, 0) stands for
// the pointer's position. CLR_INVALID when the screen cannot be read.
COLORREF GetPixelAtCursor(CPoint point);

// Red, green and blue are each at least 201.
bool IsNearWhite(COLORREF color);

// The screen can be read here (an X11 display).
bool ScreenPixelsReadable();
// Tests pretend another session kind; nullopt goes back to the real one.
void OverrideScreenPixelsReadable(std::optional<bool> readable);

// The screen's picture of a rectangle in screen coordinates, cut to the
// screen; an invalid image when the screen cannot be read.
class wxImage;
class wxRect;
wxImage GrabScreenRect(const wxRect& rect);
