// The pictures of the Control Bar and the control panels, drawn by the
// program at the sizes the controls are made for and registered by number.
// Magenta (255, 0, 255) is their transparent colour.
#pragma once

#include <wx/bitmap.h>

// Registers every panel picture's maker once; later calls do nothing.
void RegisterPanelBitmaps();
// The registered picture with magenta as its mask; an invalid bitmap for
// an unknown number.
wxBitmap GetPanelBitmap(int id);
