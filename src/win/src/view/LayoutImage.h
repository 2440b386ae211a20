// Pictures of the whole layout without a window: the drawing of a view for
// a given display-flags word, the layout rendered into an image of a given
// size (image export, thumbnails, scenery drawn into the background) and a
// plain picture of the layout saved to a file. They draw straight into the
// target, without the view's tile cache.
#pragma once

#include <cstdint>

#include <wx/image.h>

#include "CString.h"
#include "Geometry.h"

class CObjList;
class Layout;
class wxDC;
class wxRect;

// The view's layout drawing for the flags word: the word is copied into the
// layout first, as the view does. Junction marks are drawn when exporting
// unless the word has 0x100.
void DrawLayoutWithFlags(Layout& layout, uint32_t flags, wxDC& dc, const CRect* clip,
                         bool junctionPane, const CString& caption, bool exporting);

// The trains (not emptied) whose bounds meet the rectangle, with car numbers
// on their tops when the word has 0x200.
void DrawTrainsInRect(Layout& layout, wxDC& dc, const CRect& rect, uint32_t flags);

// The whole layout in a new picture of about width x height pixels: the
// size shrinks to 3/4 up to three times when the picture cannot be had,
// then "Cannot create export image" is shown and the result is false. The
// background picture (or null) is drawn when the word has 0x4, the trains
// when it has 0x10. The cab view's picture (`cabView`) carries the route
// marks whatever the word says, and neither action rings nor the
// turntables' full drawing.
bool RenderLayoutToImage(int width, int height, Layout& layout, const wxImage* background,
                         uint32_t flags, wxImage& out, bool cabView = false);

// A picture of the whole layout at percent of two thirds of a pixel per
// layout unit, saved in the format of the path's extension. With `plain`
// the first road style, TrackLabelParams and the view's flags are set to
// their plain-picture values for the length of the call and then restored;
// without it the view's flags are used as they are. False after "Failed to
// save export image file".
bool SaveLayoutImage(const CString& path, int percent, Layout& layout, const wxImage* background,
                     uint32_t& viewFlags, bool plain = true);
// The objects (scenery or track) drawn scaled to fit the rectangle, keeping
// their proportions and centred, on white; with margins 12 x 10 pixels stay
// free at the sides. The context's scale and origins are given back.
void DrawObjListPreview(wxDC& dc, CObjList& objects, const wxRect& rect, bool margins);

// The picture size SaveLayoutImage uses for a layout extent.
CSize LayoutImageSize(int layoutWidth, int layoutHeight, int percent);

// The largest picture, in pixels, that export images and their stretched
// backgrounds may take; bigger ones count as failed allocations. Returns
// the previous limit (tests lower it to drive the retries).
int64_t SetExportPixelLimit(int64_t pixels);
