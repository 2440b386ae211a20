// What a view showed of its layers (no overlay) before its zoom changed,
// shown scaled to the new zoom until the tiles of that zoom are drawn.
#pragma once

#include <wx/bitmap.h>

#include "view/ViewMapping.h"

struct KeptPicture {
    wxBitmap pixels;
    ViewMapping mapping; // where the layout lay on its pixels
};
