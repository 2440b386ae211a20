// The shape of a scenery object: corners and extent derived from the
// rectangle and the angles, rotation, flipping, bounds, handles and hit tests.
#include <cmath>
#include <cstdlib>

#include "scenery/GeomUtil.h"
#include "scenery/GroupObj.h"
#include "scenery/ScnObj.h"
#include "track/Turntable.h"
#include "track/Xfertable.h"

namespace {

// Handle codes of the handle points, in the order GetHandlePoints gives them.
constexpr int kHandleRing[8] = {HANDLE_BOTTOMRIGHT, HANDLE_BOTTOM, HANDLE_BOTTOMLEFT, HANDLE_LEFT,
                                HANDLE_TOPLEFT,     HANDLE_TOP,    HANDLE_TOPRIGHT,   HANDLE_RIGHT};

// Bounds grow by this much on every side while an object is selected, for
// its handles, unless its line is wide enough to hold them.
constexpr int kSelectedMargin = 50;
constexpr int kWideLine = 100;

} // namespace

int HandleCodeForIndex(int index)
{
    return index >= 0 && index < 8 ? kHandleRing[index] : -1;
}

int HandleRingIndex(int code)
{
    for (int i = 0; i < 8; ++i)
        if (kHandleRing[i] == code)
            return i;
    return -1;
}

int HandleForAngle(int code, double degrees)
{
    const int ring = HandleRingIndex(code);
    if (code == HANDLE_INSIDE || ring < 0)
        return HANDLE_INSIDE;
    // A flipped object holds a negative angle until it is read back.
    double d = std::fmod(degrees, 360.0);
    if (d < 0)
        d += 360.0;
    int quarter = 0;
    if (d < 45)
        quarter = 0;
    else if (d < 135)
        quarter = 1;
    else if (d < 225)
        quarter = 2;
    else if (d < 315)
        quarter = 3;
    return kHandleRing[(ring + 2 * quarter) % 8];
}

// --- rotation

void ScnObj::SetRotation(double degrees)
{
    const double a = degrees >= 360 ? degrees - 360 : degrees;
    // Corners kept from the old angle would give stale bounds and hits.
    if (a != m_angle)
        DropShape();
    m_angle = a;
}

bool ScnObj::IsObjectRotated() const
{
    for (const ScnObj* s = this; s; s = s->m_parent)
        if (s->m_angle != 0)
            return true;
    return false;
}

double ScnObj::GetTotalRotation() const
{
    if (m_parent && m_parent->IsObjectRotated())
        return AddDegrees(m_angle, m_parent->GetTotalRotation());
    return m_angle;
}

void ScnObj::GetRotationChain(RotationList& out) const
{
    out.push_back({m_angle, rect.CenterPoint()});
    for (const ScnObj* g = m_parent; g; g = g->m_parent)
        if (g->IsObjectRotated())
            out.push_back({g->m_angle, g->rect.CenterPoint()});
}

void ScnObj::ResetCorners()
{
    m_corners = {CPoint(rect.right, rect.bottom), CPoint(rect.left, rect.bottom),
                 CPoint(rect.left, rect.top), CPoint(rect.right, rect.top)};
    m_hasCorners = true;
}

void ScnObj::Rotate(double degrees)
{
    SetRotation(degrees);
    RotateAbout(m_angle, rect.CenterPoint());
}

void ScnObj::RotateAbout(double degrees, const CPoint& centre)
{
    if (!m_hasCorners)
        return;
    for (CPoint& p : m_corners)
        p = RotatePoint(p, degrees, centre);
}

void ScnObj::RebuildShape() const
{
    // The caches are rebuilt the same way from const and non-const callers.
    auto* self = const_cast<ScnObj*>(this);
    self->ResetCorners();
    if (m_angle != 0)
        self->RotateAbout(m_angle, rect.CenterPoint());
    for (const ScnObj* g = m_parent; g; g = g->m_parent)
        if (g->IsObjectRotated())
            self->RotateAbout(g->m_angle, g->rect.CenterPoint());
    std::vector<CPoint> pts(m_corners.begin(), m_corners.end());
    m_extent = PointsBoundingRect(pts);
}

void ScnObj::DropShape() const
{
    m_hasCorners = false;
    m_extent = CRect();
}

void ScnObj::ResolveLinks()
{
    RebuildShape();
    ReleaseFont();
    // Only a table that names this object as its own follows it: a number
    // read from a scenery file may name an unrelated table of the layout.
    if (!IsGroup())
        if (auto* table = dynamic_cast<Xfertable*>(GetAttachedTable());
            table && table->GetSceneryNumber() == id)
            table->SetRectAndAngle(rect, GetTotalRotation());
}

const std::array<CPoint, 4>& ScnObj::GetCorners() const
{
    if (!m_hasCorners)
        RebuildShape();
    return m_corners;
}

const CRect& ScnObj::GetExtent() const
{
    if (m_extent.IsRectNull() || !m_hasCorners)
        RebuildShape();
    return m_extent;
}

void ScnObj::MoveBy(int dx, int dy)
{
    rect.OffsetRect(dx, dy);
    ResolveLinks();
}

void ScnObj::MoveCentreTo(const CPoint& pt)
{
    CPoint target = pt;
    for (const ScnObj* g = m_parent; g; g = g->m_parent)
        if (g->IsObjectRotated())
            target = RotatePoint(target, -g->m_angle, g->rect.CenterPoint());
    const CPoint c = rect.CenterPoint();
    MoveBy(target.x - c.x, target.y - c.y);
}

void ScnObj::TurnQuarter(const CPoint& pivot, bool ccw)
{
    CPoint c = rect.CenterPoint();
    RotatePointRightAngle(c, pivot, ccw);
    MoveCentreTo(c);
    Rotate(AddDegrees(m_angle, ccw ? -90.0 : 90.0));
    ResolveLinks();
}

void ScnObj::Flip(bool horizontal)
{
    int32_t& state = m_style.fill.flip;
    if (state < 0 || state > 3)
        state = 0;
    state ^= horizontal ? 1 : 2;
    SetRotation(-m_angle);
    ResolveLinks();
}

// --- bounds, handles and hits

void ScnObj::ShapeBounds(CRect& b) const
{
    b = GetExtent();
}

void ScnObj::GetBounds(CRect& bounds) const
{
    ShapeBounds(bounds);
    int grow = m_style.lineWidth / 2;
    if (IsSelected() && m_style.lineWidth < kWideLine)
        grow += kSelectedMargin;
    bounds.InflateRect(grow, grow);
}

void ScnObj::GetHandlePoints(std::vector<CPoint>& out) const
{
    const std::array<CPoint, 4>& c = GetCorners();
    out.clear();
    for (size_t i = 0; i < 4; ++i) {
        out.push_back(c[i]);
        out.push_back(MidPoint(c[i], c[(i + 1) % 4]));
    }
}

bool ScnObj::HitTestScenery(const CPoint& pt, int slop, int& code, int layerFilter) const
{
    CRect b;
    GetBounds(b);
    NormalizeRect(b);
    b.InflateRect(slop, slop);
    if (pt.x < b.left || pt.x > b.right || pt.y < b.top || pt.y > b.bottom)
        return false;
    if (layerFilter != -1 && layerFilter != m_layer)
        return false;
    if (b.Height() < 6 * slop || b.Width() < 6 * slop) {
        code = HANDLE_INSIDE;
        return true;
    }
    const int half = slop == 0 ? kDefaultTolerance : slop;
    std::vector<CPoint> handles;
    GetHandlePoints(handles);
    for (size_t i = 0; i < handles.size(); ++i)
        if (std::abs(handles[i].x - pt.x) <= half && std::abs(handles[i].y - pt.y) <= half) {
            code = HandleCodeForIndex(static_cast<int>(i));
            return true;
        }
    if (m_kind == SCN_ELLIPSE &&
        PointDistanceRounded(b.CenterPoint(), pt) > (b.Width() + b.Height()) / 4)
        return false;
    if (IsObjectRotated()) {
        const std::array<CPoint, 4>& c = GetCorners();
        // The outline runs c0 → c1 → c2 → c3.
        if (!PointInQuad(pt, c[0], c[1], c[3], c[2]))
            return false;
    }
    code = HANDLE_INSIDE;
    return true;
}

bool ScnObj::HitTestForTool(const CPoint& pt, int tolerance, int& part, const ScnObj* toolObj) const
{
    int code = HANDLE_INSIDE;
    if (!HitTestScenery(pt, tolerance, code, -1))
        return false;
    // Only the object the scenery tool works on offers its handles.
    part = toolObj == this ? code : HANDLE_INSIDE;
    return true;
}
