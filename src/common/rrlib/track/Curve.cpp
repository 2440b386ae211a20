/*
 * Gives a track piece the shape of a circular arc. ResolveLinks is the centre of it: it reads the
 * two junction points, refits m_arc to them and refreshes the rectangle, end points and length
 * held by the base class. The geometry queries then read m_arc alone, so after a junction moves
 * they answer for the old place until ResolveLinks runs again.
 */
#include "track/Curve.h"

#include <cmath>

#include "foundation/QXElement.h"
#include "foundation/StringHelpers.h"
#include "scenery/GeomUtil.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/TrackStrings.h"
#include "track/Tracks.h"

VM_IMPLEMENT_RUNTIME_CLASS(Curve, Track)

Curve::Curve(Tracks* tracks, int startJxn, int endJxn, const CPoint& centre, int radius, bool ccw,
             bool hidden)
    : Track(tracks, startJxn, endJxn, hidden), m_ccw(ccw ? 1 : 0)
{
    type = RRT_CUR;
    if (startJxn > 0 && endJxn > 0) {
        // ResolveLinks reads centre and radius back out of m_arc, so the arc must be set before
        // the call.
        m_arc.SetFromPoints(centre, radius, GetEndPoint(0), GetEndPoint(1), m_ccw);
        ResolveLinks();
    }
}

void Curve::ResolveLinks()
{
    const Jxn* s = GetJxnAtEnd(0);
    const Jxn* e = GetJxnAtEnd(1);
    // A piece missing a junction keeps its geometry rather than bending to (0,0).
    if (!s || !e)
        return;
    // Taken before any field changes, because NoteShape needs the old shape at the end.
    const ShapeKey before = GetShapeKey();
    const int r = m_arc.RoundedRadius();
    const CPoint c = m_arc.ctr;
    // This is the square of the full circle; GetBounds gives the tighter box of the arc itself.
    rect.SetRect(c.x - r, c.y - r, c.x + r, c.y + r);
    m_startPt = s->GetPoint();
    m_endPt = e->GetPoint();
    m_arc.SetFromPoints(c, r, m_startPt, m_endPt, m_ccw);
    m_length = m_arc.len;
    NoteShape(before);
}

void Curve::GetBounds(CRect& bounds) const
{
    bounds = m_arc.GetBounds();
    // Whole-number division: a width of 7 adds 3 on each side.
    const int half = ShownElementWidth() / 2;
    bounds.InflateRect(half, half);
}

void Curve::MoveBy(int dx, int dy)
{
    Track::MoveBy(dx, dy);
    m_arc.MoveBy(dx, dy);
}

CPoint Curve::GetPointAt(double distance) const
{
    return m_arc.PointAtArcLength(distance);
}

void Curve::GetPointsAt(double first, double second, CPoint& atFirst, CPoint& atSecond) const
{
    atFirst = m_arc.PointAtArcLength(first);
    atSecond = m_arc.PointAtArcLength(second);
}

CSize Curve::GetDirectionVector(double distance) const
{
    return m_arc.TangentVectorAt(distance);
}

bool Curve::HitTestAndSnap(CPoint& pt, int tolerance) const
{
    if (IsUntouchable())
        return false;
    return m_arc.HitTest(pt, tolerance);
}

std::vector<CPoint> Curve::GetOutlinePolygon() const
{
    const int w = GetOutlineWidth() / 2;
    const int r = m_arc.RoundedRadius();
    // One step per 5 degrees or part of it: a 92 degree arc takes 19 steps and so 40 points.
    const int steps = std::max(2, static_cast<int>(std::ceil(m_arc.alen / (kPi / 36))));
    std::vector<CPoint> out;
    out.reserve(2 * (steps + 1));
    auto at = [&](int i, double radius) {
        const double turn = m_arc.alen * i / steps;
        const double a = m_ccw ? m_arc.rads - turn : m_arc.rads + turn;
        const CPoint off = PolarToPoint(radius, a);
        return CPoint(m_arc.ctr.x + off.x, m_arc.ctr.y + off.y);
    };
    for (int i = 0; i <= steps; ++i)
        out.push_back(at(i, r + w));
    // The inner edge runs backwards so that the outline closes without crossing itself. With a
    // radius of 3 and a half width of 5 it shrinks to the centre.
    for (int i = steps; i >= 0; --i)
        out.push_back(at(i, std::max(0, r - w)));
    return out;
}

CObj* Curve::Clone()
{
    auto* copy = new Curve(*this);
    copy->source = this;
    return copy;
}

void Curve::CopyFrom(const CObj* other)
{
    Track::CopyFrom(other);
    // Another kind of piece passes on its base part only.
    if (auto* o = dynamic_cast<const Curve*>(other)) {
        m_ccw = o->m_ccw;
        m_arc = o->m_arc;
    }
}

void Curve::ExchangeXml(QXElement& elem, bool load)
{
    Track::ExchangeXml(elem, load);
    if (!load) {
        if (m_ccw)
            elem.AddAttr("ccw", "1");
    } else {
        m_ccw = elem.GetAttr("ccw") == "1" ? 1 : 0;
    }
    m_arc.ExchangeXml(elem, load);
}

CString Curve::GetDescription() const
{
    // A length below 1 counts as not yet fitted.
    if (m_length < 1)
        const_cast<Curve*>(this)->ResolveLinks();
    const Layout* layout = GetLayout();
    const int r = m_arc.RoundedRadius();
    const CString len = layout ? layout->FormatLength(m_length, true) : IntToStr(m_length);
    const CString rad = layout ? layout->FormatLength(r, false) : IntToStr(r);
    CString text;
    text.Format(TrackResText(IDS_CURVE_DESCR), static_cast<int>(id), len.c_str(), rad.c_str());
    AppendStateLines(text, false);
    return text;
}
