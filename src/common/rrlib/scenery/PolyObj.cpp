#include "scenery/PolyObj.h"

#include <algorithm>
#include <cmath>

#include "foundation/QXElement.h"
#include "foundation/ReadChecks.h"
#include "foundation/StringHelpers.h"
#include "scenery/Arc.h"
#include "scenery/GeomUtil.h"

VM_IMPLEMENT_RUNTIME_CLASS(PolyObj, ScnObj)

namespace {

constexpr double kArcStep = kPi / 36; // 5 degrees

// The points of an arc from start to end at the radius, in its turning sense.
std::vector<CPoint> ArcPoints(const CArc& arc, double radius)
{
    const int steps = std::max(1, static_cast<int>(std::ceil(arc.alen / kArcStep)));
    std::vector<CPoint> out;
    out.reserve(steps + 1);
    for (int i = 0; i <= steps; ++i) {
        const double turn = arc.alen * i / steps;
        const double a = arc.sense ? arc.rads - turn : arc.rads + turn;
        const CPoint off = PolarToPoint(radius, a);
        out.emplace_back(arc.ctr.x + off.x, arc.ctr.y + off.y);
    }
    return out;
}

} // namespace

PolyObj::PolyObj(Tracks* tracks) : ScnObj(tracks)
{
    type = RRT_PLY;
    m_kind = SCN_POLYGON;
}

PolyObj::PolyObj(Tracks* tracks, const CRect& r) : PolyObj(tracks)
{
    CRect n = r;
    n.NormalizeRect();
    m_vertices = {{n.left, n.top}, {n.right, n.top}, {n.right, n.bottom}, {n.left, n.bottom}};
    m_closed = 1;
    RecomputeRect();
}

PolyObj* PolyObj::PolyObjFromSegment(Tracks* tracks, const CPoint& p, const CPoint& q)
{
    auto* poly = new PolyObj(tracks);
    poly->AppendSegment(p, q);
    return poly;
}

CObj* PolyObj::Clone()
{
    auto* copy = new PolyObj(*this);
    copy->source = this;
    return copy;
}

void PolyObj::CopyFrom(const CObj* other)
{
    ScnObj::CopyFrom(other);
    if (auto* o = dynamic_cast<const PolyObj*>(other)) {
        m_vertices = o->m_vertices;
        m_smooth = o->m_smooth;
        m_closed = o->m_closed;
    }
}

void PolyObj::RecomputeRect()
{
    rect = PointsBoundingRect(m_vertices);
}

void PolyObj::GetBounds(CRect& bounds) const
{
    ScnObj::GetBounds(bounds);
}

void PolyObj::MoveBy(int dx, int dy)
{
    ScnObj::MoveBy(dx, dy);
    for (CPoint& p : m_vertices)
        p.Offset(dx, dy);
}

void PolyObj::SetRect(const CRect& r)
{
    CRect to = r;
    to.NormalizeRect();
    if (to.IsRectEmpty() || m_vertices.empty())
        return;
    const CRect from = PointsBoundingRect(m_vertices);
    const double sx = from.Width() ? static_cast<double>(to.Width()) / from.Width() : 1.0;
    const double sy = from.Height() ? static_cast<double>(to.Height()) / from.Height() : 1.0;
    for (CPoint& p : m_vertices) {
        p.x = to.left + RoundHalfAway((p.x - from.left) * sx);
        p.y = to.top + RoundHalfAway((p.y - from.top) * sy);
    }
    RecomputeRect();
}

void PolyObj::AppendSegment(const CPoint& p, const CPoint& q)
{
    if (m_vertices.empty() || m_vertices.back() != p)
        m_vertices.push_back(p);
    m_vertices.push_back(q);
    RecomputeRect();
}

void PolyObj::AppendArc(const CArc& arc)
{
    const std::vector<CPoint> pts = ArcPoints(arc, arc.radius);
    for (size_t i = 1; i < pts.size(); ++i)
        AppendSegment(pts[i - 1], pts[i]);
}

void PolyObj::MakeBand(const CPoint& p, const CPoint& q, int width, const CString& fill)
{
    const double half = width / 2.0;
    // The segment lengthened by 25 units at either end.
    const double dx = q.x - p.x, dy = q.y - p.y;
    const double len = std::sqrt(dx * dx + dy * dy);
    CPoint a = p, b = q;
    if (len >= 1) {
        a = {RoundHalfAway(p.x - dx / len * 25), RoundHalfAway(p.y - dy / len * 25)};
        b = {RoundHalfAway(q.x + dx / len * 25), RoundHalfAway(q.y + dy / len * 25)};
    }
    CPoint bl, br, al, ar;
    GetPerpendicularPoints(a, b, half, bl, br);
    GetPerpendicularPoints(b, a, half, ar, al);
    m_vertices = {bl, br, ar, al};
    m_smooth.clear();
    m_closed = 1;
    RecomputeRect();
    SetFillSpec(fill);
}

void PolyObj::MakeBand(const CArc& arc, int width, const CString& fill)
{
    const double half = width / 2.0;
    std::vector<CPoint> outer = ArcPoints(arc, arc.radius + half);
    std::vector<CPoint> inner = ArcPoints(arc, std::max(0.0, arc.radius - half));
    std::reverse(inner.begin(), inner.end());
    m_vertices = outer;
    m_vertices.insert(m_vertices.end(), inner.begin(), inner.end());
    m_smooth.clear();
    m_closed = 1;
    RecomputeRect();
    SetFillSpec(fill);
}

bool PolyObj::GetEndPoints(CPoint& p, CPoint& q) const
{
    if (m_vertices.empty())
        return false;
    p = m_vertices.front();
    q = m_vertices.back();
    return true;
}
