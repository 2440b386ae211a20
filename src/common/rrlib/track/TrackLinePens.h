// The centre lines of the pieces while the network draws them one after
// the other. Straight lines of one opaque pen in a row are gathered and
// stroked together as one path of separate lines (one opaque colour laid
// over itself looks the same in either order); any other pen, arc or
// dashed line first strokes what was gathered, so the order of drawing
// between pens is kept. The pen is set on the context only when it
// differs from the one it has; the context's own pen is put back at the
// end. Pieces drawn outside such a scope set the pen and put it back
// themselves.
#pragma once

#include <vector>

#include <wx/geometry.h>
#include <wx/pen.h>

#include "Geometry.h"

class wxDC;

class TrackLinePens {
public:
    explicit TrackLinePens(wxDC& dc);
    TrackLinePens(const TrackLinePens&) = delete;
    TrackLinePens& operator=(const TrackLinePens&) = delete;
    // Strokes what is gathered and puts the context's pen back.
    ~TrackLinePens();

    // The scope open on the context by this thread, or null.
    static TrackLinePens* Open(const wxDC& dc);
    // The pen for what is drawn next, after what was gathered is stroked.
    void Use(const wxPen& pen);
    // The straight line with the pen, gathered when it can be.
    void AddLine(const wxPen& pen, const CPoint& a, const CPoint& b);
    // Strokes the gathered lines.
    void Flush();

private:
    wxDC& m_dc;
    wxPen m_saved;
    bool m_changed = false;
    std::vector<wxPoint2DDouble> m_begins;
    std::vector<wxPoint2DDouble> m_ends;
    TrackLinePens* m_outer;
};
