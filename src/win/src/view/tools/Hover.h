// What the drawing tools hand their drag tasks: the callback that keeps the
// hover highlight alive while the cache recomposes, the rubber-band marking
// of the edit tool, and the overlay of junctions and trains drawn over the
// feedback. The hover update itself is Tool::UpdateHover (Hover.cpp).
#pragma once

#include <cstdint>

#include "Geometry.h"

class CKZMView;
class Layout;
class wxDC;

// A FeedbackAreaFn: draws the view's highlight into the context (when one is
// given) and answers the rectangle it received.
CRect RedrawHighlight(wxDC* dc, CKZMView& view, const CRect& rect, int mode);

// A FeedbackAreaFn, the edit tool's rubber band. FEEDBACK_BEFORE: the bounds
// of the objects carrying the band mark; FEEDBACK_UPDATE: marks what lies in
// the rectangle and answers it grown by the marked objects; FEEDBACK_DRAW:
// draws every marked object as a highlight and moves the band mark onto
// exactly those.
CRect MarkObjectsInBand(wxDC* dc, CKZMView& view, const CRect& rect, int mode);

// A DragOverlayFn: the junctions and trains of the visible area.
void DrawOverlayObjects(wxDC& dc, CKZMView& view, const CRect& rect);

// The trains (not emptied) meeting the rectangle, while the flags show trains.
void DrawTrainsInRect(wxDC& dc, uint32_t displayFlags, Layout& layout, const CRect& rect);
