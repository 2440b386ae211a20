// The Loco View's detail picture of the square around the train is made in
// two halves: here, on the user-interface thread, the layout's drawing of
// the square is recorded (a cairo recording surface: the snapshot, which no
// later edit of the model reaches); the renderer's worker then plays the
// recording into its kept image surface (OverlayRenderer.h). No wx window,
// DC or bitmap is used off the user-interface thread.
#pragma once

#include <cstdint>

#include "Geometry.h"

class Layout;
class wxImage;
typedef struct _cairo_surface cairo_surface_t;

// What one detail render draws.
struct OverlayRequest {
    Layout* layout = nullptr;
    const wxImage* background = nullptr; // the document's picture; null when none
    uint32_t flags = 0;                  // the view's display flags
    CRect rect;                          // layout units
    double scale = 4.0;                  // layout units per pixel
};

// The picture size of a request: the square's sides over the scale,
// rounded half away from zero.
void OverlayPixelSize(const OverlayRequest& request, int& width, int& height);

// Records the layout's drawing of the request's square (fill colour, the
// background picture with flag 0x4, the layout without its trains) at the
// request's scale. UI thread. Null without a layout or when the size is
// not usable.
cairo_surface_t* RecordLayoutSquare(const OverlayRequest& request);
