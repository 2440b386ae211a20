/*
 * Supplies the shared behaviour of drawable layout objects: CObj answers hit, intersection and
 * draw requests by calling virtual operations of the derived class, and CRectangObj implements
 * those for a plain rectangle. HitTest turns a point into a handle code, DragHandle takes such a
 * code and moves the matching edges, and DrawHandles marks the corners of a selected object. A
 * clone remembers the object it came from in source, which SwapWithSource uses to exchange flags
 * and id.
 */
#include "foundation/CObj.h"

#include <algorithm>
#include <cstdlib>

#include <wx/dc.h>

#include "foundation/ReadChecks.h"

const CRuntimeClass g_runtimeCObject = {"CObject", 0, 0xFFFF, nullptr, nullptr};
const CRuntimeClass g_runtimeCObArray = {"CObArray", 0, 0xFFFF, nullptr, &g_runtimeCObject};

const CRuntimeClass CObj::runtimeClass = {"CObj", static_cast<int>(sizeof(CObj)), 0xFFFF,
                                          nullptr, &g_runtimeCObject};

const CRuntimeClass* CObj::GetRuntimeClass() const
{
    return &CObj::runtimeClass;
}

bool CObj::HitTestPoint(CPoint pt, int tolerance) const
{
    // A slop of 0 makes HitTest use its own default, 6 in CRectangObj; tolerance only gives it
    // somewhere to write the distance.
    return HitTest(pt, &tolerance, 0) != HANDLE_NONE;
}

bool CObj::IntersectsRect(const CRect& rect) const
{
    CRect bounds;
    GetBounds(bounds);
    CRect common;
    return common.IntersectRect(bounds, rect);
}

void CObj::Draw(wxDC& dc)
{
    DrawShape(dc);
    if (IsSelected())
        DrawHandles(dc);
}

// Only flags and id change hands. Derived constructors may reserve numbers
// and some classes clone to null, so the exchange goes through locals
// rather than a temporary clone.
void CObj::SwapWithSource()
{
    if (!source)
        return;
    const uint32_t myFlags = flags;
    const int32_t myId = id;
    flags = source->flags;
    id = source->id;
    source->flags = myFlags;
    source->id = myId;
}

bool CObj::CanShiftId(int delta) const
{
    int32_t shifted = 0;
    return AddToNumber(id, delta, shifted);
}

void CObj::CopyFrom(const CObj* other)
{
    // Assign is not virtual, so only flags and id are copied here, even between two CRectangObj.
    if (other)
        Assign(*other);
}

void CObj::SetId(int newId, const IdRemap*, const IdRemap*)
{
    id = newId;
}

// --- CRectangObj

VM_IMPLEMENT_RUNTIME_CLASS(CRectangObj, CObj)

void CRectangObj::GetBounds(CRect& bounds) const
{
    bounds = rect;
    // Makes room for the handles, which reach 2 units beyond each corner.
    if (IsSelected())
        bounds.InflateRect(2, 2);
}

void CRectangObj::GetHandlePoint(CPoint& pt, int handle) const
{
    // Meant for corner codes: a missing left bit means right and a missing top bit means bottom,
    // so HANDLE_TOP alone gives the top right corner.
    pt.x = (handle & HANDLE_LEFT) ? rect.left : rect.right;
    pt.y = (handle & HANDLE_TOP) ? rect.top : rect.bottom;
}

namespace {

CRect BoxAround(int x, int y, int half)
{
    return CRect(x - half, y - half, x + half, y + half);
}

// Bounding union that keeps degenerate boxes, unlike CRect::UnionRect.
CRect Bounding(const CRect& a, const CRect& b)
{
    return CRect(std::min(a.left, b.left), std::min(a.top, b.top),
                 std::max(a.right, b.right), std::max(a.bottom, b.bottom));
}

} // namespace

int CRectangObj::HitTest(CPoint pt, int* distance, int slop) const
{
    // With rect (0, 0, 100, 50) and no slop, s is 6 and topBand is (-6, -6, 106, 6): the point
    // (50, 3) gives HANDLE_TOP at distance 3, while (50, 25) gives HANDLE_INSIDE and leaves
    // *distance alone.
    const int s = slop ? slop : 6;
    const CRect tl = BoxAround(rect.left, rect.top, s);
    const CRect tr = BoxAround(rect.right, rect.top, s);
    const CRect br = BoxAround(rect.right, rect.bottom, s);
    const CRect bl = BoxAround(rect.left, rect.bottom, s);
    const CRect topBand = Bounding(tl, tr);
    const CRect rightBand = Bounding(tr, br);
    const CRect bottomBand = Bounding(br, bl);
    const CRect leftBand = Bounding(bl, tl);
    const CRect outer = Bounding(Bounding(topBand, rightBand), Bounding(bottomBand, leftBand));
    if (!outer.PtInRect(pt))
        return HANDLE_NONE;

    int code;
    // Corners go first because the bands cover them too; tested later, they would not be reported.
    if (tl.PtInRect(pt))
        code = HANDLE_TOPLEFT;
    else if (tr.PtInRect(pt))
        code = HANDLE_TOPRIGHT;
    else if (br.PtInRect(pt))
        code = HANDLE_BOTTOMRIGHT;
    else if (bl.PtInRect(pt))
        code = HANDLE_BOTTOMLEFT;
    else if (topBand.PtInRect(pt))
        code = HANDLE_TOP;
    else if (leftBand.PtInRect(pt))
        code = HANDLE_LEFT;
    else if (bottomBand.PtInRect(pt))
        code = HANDLE_BOTTOM;
    else if (rightBand.PtInRect(pt))
        code = HANDLE_RIGHT;
    else
        return HANDLE_INSIDE;

    if (distance) {
        int d = 1000000;
        if (code & HANDLE_LEFT)
            d = std::min(d, std::abs(pt.x - rect.left));
        if (code & HANDLE_RIGHT)
            d = std::min(d, std::abs(pt.x - rect.right));
        if (code & HANDLE_TOP)
            d = std::min(d, std::abs(pt.y - rect.top));
        if (code & HANDLE_BOTTOM)
            d = std::min(d, std::abs(pt.y - rect.bottom));
        *distance = d;
    }
    return code;
}

// The handle follows the drag: crossing the opposite edge turns it into
// that edge's handle, so the drag goes on moving the other side.
void CRectangObj::DragHandle(int& handle, CPoint pt)
{
    // With top 10 and bottom 50, dragging the top to 60 changes the handle to HANDLE_BOTTOM, and
    // NormalizeRect leaves 50 to 60, so the next call moves the edge at 60. The two axes are
    // handled apart, so a corner can flip in just one direction.
    if (handle & HANDLE_TOP) {
        rect.top = pt.y;
        if (pt.y > rect.bottom)
            handle = (handle & ~HANDLE_TOP) | HANDLE_BOTTOM;
    } else if (handle & HANDLE_BOTTOM) {
        rect.bottom = pt.y;
        if (pt.y < rect.top)
            handle = (handle & ~HANDLE_BOTTOM) | HANDLE_TOP;
    }
    if (handle & HANDLE_RIGHT) {
        rect.right = pt.x;
        if (pt.x < rect.left)
            handle = (handle & ~HANDLE_RIGHT) | HANDLE_LEFT;
    } else if (handle & HANDLE_LEFT) {
        rect.left = pt.x;
        if (pt.x > rect.right)
            handle = (handle & ~HANDLE_LEFT) | HANDLE_RIGHT;
    }
    rect.NormalizeRect();
}

void CRectangObj::DrawShape(wxDC& dc)
{
    CRect r = rect;
    r.NormalizeRect();
    dc.DrawRectangle(r.left, r.top, r.Width(), r.Height());
}

void CRectangObj::DrawHandles(wxDC& dc)
{
    // Copies, not references: SetPen and SetBrush below replace what GetPen and GetBrush refer to.
    const wxPen oldPen = dc.GetPen();
    const wxBrush oldBrush = dc.GetBrush();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxBLACK_BRUSH);
    static const int order[] = {HANDLE_TOPLEFT, HANDLE_TOPRIGHT, HANDLE_BOTTOMLEFT,
                                HANDLE_BOTTOMRIGHT};
    for (int handle : order) {
        CPoint pt;
        GetHandlePoint(pt, handle);
        dc.DrawRectangle(pt.x - 2, pt.y - 2, 4, 4);
    }
    dc.SetPen(oldPen);
    dc.SetBrush(oldBrush);
}

// A derived class that does not override this is cloned as a bare CRectangObj. The copy only
// points at this object, which must outlive any use of source.
CObj* CRectangObj::Clone()
{
    auto* copy = new CRectangObj;
    copy->flags = flags;
    copy->id = id;
    copy->rect = rect;
    copy->rect2 = rect2;
    copy->source = this;
    return copy;
}
