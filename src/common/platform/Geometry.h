// Point, size and rectangle with the framework's semantics: rectangles are
// half-open (right and bottom are outside), empty ones take no part in unions.
#pragma once

#include <algorithm>
#include <cstdint>

// A width and height, also used as the offset between two points, so either part may be negative.
struct CSize {
    int cx = 0, cy = 0;
    CSize() = default;
    CSize(int x, int y) : cx(x), cy(y) {}
    bool operator==(const CSize& o) const { return cx == o.cx && cy == o.cy; }
    bool operator!=(const CSize& o) const { return !(*this == o); }
    CSize operator+(const CSize& o) const { return {cx + o.cx, cy + o.cy}; }
    CSize operator-(const CSize& o) const { return {cx - o.cx, cy - o.cy}; }
    CSize operator-() const { return {-cx, -cy}; }
    CSize& operator+=(const CSize& o) { cx += o.cx; cy += o.cy; return *this; }
    CSize& operator-=(const CSize& o) { cx -= o.cx; cy -= o.cy; return *this; }
};

// A position. Adding a size or another point gives a point again, while point minus point gives a
// CSize.
struct CPoint {
    int x = 0, y = 0;
    CPoint() = default;
    CPoint(int px, int py) : x(px), y(py) {}
    // Explicit, so that a size does not silently pass for a position.
    explicit CPoint(const CSize& s) : x(s.cx), y(s.cy) {}
    void Offset(int dx, int dy) { x += dx; y += dy; }
    void Offset(const CPoint& p) { Offset(p.x, p.y); }
    void Offset(const CSize& s) { Offset(s.cx, s.cy); }
    void SetPoint(int px, int py) { x = px; y = py; }
    bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
    bool operator!=(const CPoint& o) const { return !(*this == o); }
    CPoint operator+(const CSize& s) const { return {x + s.cx, y + s.cy}; }
    CPoint operator+(const CPoint& p) const { return {x + p.x, y + p.y}; }
    CPoint operator-(const CSize& s) const { return {x - s.cx, y - s.cy}; }
    // The offset from p to this point: (7, 9) - (2, 4) is the size (5, 5). Use operator-= to
    // subtract a point and keep a CPoint.
    CSize operator-(const CPoint& p) const { return {x - p.x, y - p.y}; }
    CPoint operator-() const { return {-x, -y}; }
    CPoint& operator+=(const CSize& s) { x += s.cx; y += s.cy; return *this; }
    CPoint& operator+=(const CPoint& p) { x += p.x; y += p.y; return *this; }
    CPoint& operator-=(const CSize& s) { x -= s.cx; y -= s.cy; return *this; }
    CPoint& operator-=(const CPoint& p) { x -= p.x; y -= p.y; return *this; }
};

// Stores four edges, not a corner and a size, so a move has to shift all of them. Edges are kept
// as given: one with right below left counts as empty until NormalizeRect swaps them.
struct CRect {
    int left = 0, top = 0, right = 0, bottom = 0;

    CRect() = default;
    CRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    // The far corner is the first position outside: (10, 20) with size (5, 5) ends at (15, 25).
    CRect(const CPoint& topLeft, const CSize& size)
        : left(topLeft.x), top(topLeft.y), right(topLeft.x + size.cx), bottom(topLeft.y + size.cy) {}
    CRect(const CPoint& topLeft, const CPoint& bottomRight)
        : left(topLeft.x), top(topLeft.y), right(bottomRight.x), bottom(bottomRight.y) {}

    // Needs no + 1, because right is already outside. The result is negative while the edges are
    // swapped.
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return {Width(), Height()}; }
    CPoint TopLeft() const { return {left, top}; }
    CPoint BottomRight() const { return {right, bottom}; }
    // Halves round towards zero: edges 0 and 5 give 2, edges -5 and 0 give -2. The sum of two
    // opposite edges must fit an int.
    CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }

    // Swapped edges count as empty too. IsRectNull is narrower: (5, 5, 5, 5) is empty but not
    // null.
    bool IsRectEmpty() const { return right <= left || bottom <= top; }
    bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // Edges 0 and 10 hold 0 to 9, so of two adjoining rectangles only one claims a point on the
    // shared edge.
    bool PtInRect(const CPoint& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    bool EqualRect(const CRect& o) const { return *this == o; }

    void SetRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    void SetRect(const CPoint& tl, const CPoint& br) { SetRect(tl.x, tl.y, br.x, br.y); }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void CopyRect(const CRect& o) { *this = o; }

    // Turns (10, 2, 3, 8) into (3, 2, 10, 8). Needed before PtInRect or a union when the corners
    // may come in any order, since a swapped rectangle holds no point and counts as empty.
    void NormalizeRect()
    {
        if (left > right) std::swap(left, right);
        if (top > bottom) std::swap(top, bottom);
    }
    // Both sides move, so the width grows by 2 * x. Negative values shrink and may carry the edges
    // past each other.
    void InflateRect(int x, int y) { left -= x; top -= y; right += x; bottom += y; }
    void InflateRect(const CSize& s) { InflateRect(s.cx, s.cy); }
    void InflateRect(int l, int t, int r, int b) { left -= l; top -= t; right += r; bottom += b; }
    // Reads r as four margins, not as an area.
    void InflateRect(const CRect& r) { InflateRect(r.left, r.top, r.right, r.bottom); }
    void DeflateRect(int x, int y) { InflateRect(-x, -y); }
    void DeflateRect(const CSize& s) { InflateRect(-s.cx, -s.cy); }
    // The right and bottom margins move inwards as well: (0, 0, 10, 10) deflated by 1, 2, 3, 4
    // becomes (1, 2, 7, 6).
    void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
    void DeflateRect(const CRect& r) { DeflateRect(r.left, r.top, r.right, r.bottom); }
    void OffsetRect(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
    void OffsetRect(const CPoint& p) { OffsetRect(p.x, p.y); }
    void OffsetRect(const CSize& s) { OffsetRect(s.cx, s.cy); }
    // Shifts by the distance from the present corner, so the size is kept.
    void MoveToXY(int x, int y) { OffsetRect(x - left, y - top); }
    void MoveToXY(const CPoint& p) { MoveToXY(p.x, p.y); }

    // Overlap of a and b; when they do not overlap the result is all zero.
    bool IntersectRect(const CRect& a, const CRect& b)
    {
        // Built in a local first, because a may be this very rectangle, as in operator&=. (0, 0,
        // 10, 10) and (5, 5, 20, 20) give (5, 5, 10, 10); rectangles that only touch give an empty
        // result.
        CRect r(std::max(a.left, b.left), std::max(a.top, b.top),
                std::min(a.right, b.right), std::min(a.bottom, b.bottom));
        if (r.IsRectEmpty()) {
            SetRectEmpty();
            return false;
        }
        *this = r;
        return true;
    }
    // Smallest rectangle holding a and b; an empty rectangle adds nothing.
    bool UnionRect(const CRect& a, const CRect& b)
    {
        const bool ea = a.IsRectEmpty(), eb = b.IsRectEmpty();
        if (ea && eb) {
            SetRectEmpty();
            return false;
        }
        // Without these two cases an empty rectangle at (0, 0) would pull the union with (50, 50,
        // 60, 60) out to the origin.
        if (ea) { *this = b; return true; }
        if (eb) { *this = a; return true; }
        // SetRect takes its edges by value, so all of them are worked out before the first is
        // overwritten, even when a is this rectangle.
        SetRect(std::min(a.left, b.left), std::min(a.top, b.top),
                std::max(a.right, b.right), std::max(a.bottom, b.bottom));
        return true;
    }

    // Compares edges, not areas: two empty rectangles in different places are unequal.
    bool operator==(const CRect& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const CRect& o) const { return !(*this == o); }
    // The bool answer is dropped here; callers who need it can ask IsRectEmpty afterwards.
    CRect& operator|=(const CRect& o) { UnionRect(*this, o); return *this; }
    CRect& operator&=(const CRect& o) { IntersectRect(*this, o); return *this; }
    CRect operator|(const CRect& o) const { CRect r; r.UnionRect(*this, o); return r; }
    CRect operator&(const CRect& o) const { CRect r; r.IntersectRect(*this, o); return r; }
    // With a point, + and - move the rectangle; joining two rectangles is the work of |.
    CRect& operator+=(const CPoint& p) { OffsetRect(p); return *this; }
    CRect& operator-=(const CPoint& p) { OffsetRect(-p.x, -p.y); return *this; }
    CRect operator+(const CPoint& p) const { CRect r(*this); r.OffsetRect(p); return r; }
    CRect operator-(const CPoint& p) const { CRect r(*this); r.OffsetRect(-p.x, -p.y); return r; }
};

// Windows colour value: 0x00BBGGRR.
using COLORREF = uint32_t;

// Each channel keeps its low 8 bits, so a value out of range wraps instead of clamping: 256
// becomes 0. RGB(255, 128, 0) is 255 + 128 * 256, or 0x000080FF.
constexpr COLORREF RGB(int r, int g, int b)
{
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
// Red sits in the lowest byte, the reverse of the RRGGBB order of web colours, so such a value
// needs its channels swapped first.
constexpr int GetRValue(COLORREF c) { return static_cast<int>(c & 0xFF); }
constexpr int GetGValue(COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF c) { return static_cast<int>((c >> 16) & 0xFF); }
