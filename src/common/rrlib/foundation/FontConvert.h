// Turns the model's font descriptions into toolkit fonts and back. The
// height of a description holds tenths of a point; face names the program
// uses ("Arial", "Courier New" ...) are left to fontconfig's substitution.
#pragma once

#include <wx/font.h>

#include "foundation/FontText.h"

// A height or weight of 0 takes the default GUI font's size or normal weight.
wxFont MakeWxFont(const LOGFONT& font);
// The description of a toolkit font (height positive, in tenths of a point).
LOGFONT LogFontFromWxFont(const wxFont& font);
