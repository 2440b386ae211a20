// The one transient highlight a view or panel shows: a point mark, line,
// rectangle, circle, arc, closed outline or a set of lines and arcs. The
// highlighter remembers its shape so that the owner can draw it again
// after a repaint and knows which area to repaint when it goes away;
// erasing is the owner's (it repaints GetBounds grown by GrowByPenMargin).
#pragma once

#include <vector>

#include "Geometry.h"
#include "scenery/Arc.h"

class wxDC;

// Kinds of highlight.
enum class HiliteKind : int32_t {
    None = 0,
    PointSquare = 1,
    Line = 2,
    Rect = 3,
    Circle = 4,
    PointCross = 5,
    Arc = 6,
    Outline = 7,
    Set = 8,
};

class Hiliter;

// Lines and arcs shown together, with a rectangle when asked.
struct HiliteSet {
    std::vector<std::pair<CPoint, CPoint>> lines;
    std::vector<CArc> arcs;
    CRect rect;
    bool showRect = false;

    void AddLine(const CPoint& p, const CPoint& q) { lines.emplace_back(p, q); }
    void AddArc(const CArc& arc) { arcs.push_back(arc); }
    // The four sides as lines: top, right, bottom, left.
    void AddRectSides(const CRect& r);
    CRect GetBounds() const;
    void Draw(wxDC& dc, Hiliter& hiliter) const;
};

class Hiliter {
public:
    Hiliter() = default;
    virtual ~Hiliter() = default;

    void ShowPointMark(wxDC& dc, const CPoint& pt, bool filled);
    void ShowLine(wxDC& dc, const CPoint& p, const CPoint& q);
    void ShowRect(wxDC& dc, const CRect& r);
    void ShowCircle(wxDC& dc, const Circle& c);
    void ShowArc(wxDC& dc, const CArc& arc);
    void ShowPoints(wxDC& dc, const std::vector<CPoint>& pts);
    void ShowSet(wxDC& dc, const HiliteSet& set);
    // The same shapes kept without drawing them, for an owner that draws the
    // highlight in its own paint (Redraw) after repainting its bounds.
    void SetLine(const CPoint& p, const CPoint& q);
    void SetCircle(const Circle& c);
    void SetArc(const CArc& arc);
    void SetPoints(const std::vector<CPoint>& pts);
    void SetSet(const HiliteSet& set);
    // Forgets the highlight (nothing is erased); whether one was shown.
    bool Clear();
    // Shows the current highlight again, after the owner repainted.
    void Redraw(wxDC& dc);
    // The area of the highlight, without the pen; false when there is none.
    bool GetBounds(CRect& r) const;
    // Grows by the pen margin: 3 scaled pixels with thick highlights, else 1.
    void GrowByPenMargin(CRect& r) const;
    void Draw(wxDC& dc, HiliteKind kind);
    // Pixels as layout units at the view's scale (n × scale + 0.5, truncated).
    int ScaledPixels(int n) const { return static_cast<int>(n * scale + 0.5); }

    HiliteKind GetKind() const { return kind; }

    HiliteKind kind = HiliteKind::None;
    CPoint point1;
    CPoint point2;
    CRect rect;
    Circle circle;
    CArc arc;
    std::vector<CPoint> points;
    HiliteSet set;
    COLORREF colour = RGB(0, 0, 255);
    // Layout units per screen pixel, kept up to date by the view.
    double scale = 1.0;

private:
    // Sets the kind of the shape just stored and draws it.
    void ShowKind(wxDC& dc, HiliteKind k);
};

// Setting "DoThickHilites" is "1".
bool IsThickHilites();
// 3 device pixels as layout units of the DC.
int MarkSizeInLayout(const wxDC& dc);
// The outline with a pen of the mark size when thick, else 1 unit.
void DrawRectFrame(wxDC& dc, const CRect& r, COLORREF colour, bool thick);
// Light grey above-left, grey below-right and green in place.
void DrawSelectionFrame(wxDC& dc, const CRect& r);
// Two short strokes at height y (−1: the middle) across the left and right edges.
void DrawEdgeTicks(wxDC& dc, const CRect& r, COLORREF colour, bool thick, int y);
// Rectangle highlights drawn as selection frames, for the whole process
// (the paint-shop panel turns it on).
void SetThreeFrameHilites(bool on);
bool IsThreeFrameHilites();
