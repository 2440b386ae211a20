/*
 * Models a circle as a centre point and a radius, from which the bounding square in rect is
 * derived. Changing the radius, setting a rectangle and loading from XML all finish by rebuilding
 * that square, because the bounds are read from rect and not from the radius.
 */
#include "track/Ctr.h"

#include "foundation/QXElement.h"
#include "foundation/ReadChecks.h"
#include "foundation/StringHelpers.h"
#include "scenery/GeomUtil.h"
#include "track/Layout.h"
#include "track/TrackStrings.h"
#include "track/Tracks.h"

VM_IMPLEMENT_RUNTIME_CLASS(Ctr, Jxn)

Ctr::Ctr(const CPoint& centre, Tracks* tracks, int radius)
    : Jxn(centre, tracks, 0, false), m_radius(radius)
{
    type = RRT_CTR;
    if (tracks)
        id = tracks->GetCtrList().NextFreeId();
    UpdateSquare();
}

Ctr::Ctr(const Ctr& other) : Jxn(other)
{
    m_radius = other.m_radius;
}

void Ctr::UpdateSquare()
{
    rect.SetRect(m_pt.x - m_radius, m_pt.y - m_radius, m_pt.x + m_radius, m_pt.y + m_radius);
}

void Ctr::SetRadius(int r)
{
    m_radius = r;
    UpdateSquare();
}

void Ctr::GetBounds(CRect& bounds) const
{
    bounds = rect;
    bounds.InflateRect(1, 1);
}

CObj* Ctr::Clone()
{
    auto* copy = new Ctr(*this);
    copy->source = this;
    return copy;
}

void Ctr::CopyFrom(const CObj* other)
{
    Jxn::CopyFrom(other);
    if (auto* o = dynamic_cast<const Ctr*>(other))
        m_radius = o->m_radius;
}

void Ctr::SetRect(const CRect& r)
{
    // Only the width sets the radius, so a non-square input becomes a square around its middle:
    // (10, 20, 50, 40) gives centre (30, 30), radius 20 and rect (10, 10, 50, 50).
    m_pt = CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    m_radius = (r.right - r.left) / 2;
    UpdateSquare();
}

void Ctr::ExchangeXml(QXElement& elem, bool load)
{
    Jxn::ExchangeXml(elem, load);
    if (!load) {
        elem.AddAttr("radius", IntToStr(m_radius));
        return;
    }
    m_radius = static_cast<int>(CheckedRadius(StrToInt(elem.GetAttr("radius")), "radius"));
    // Has to follow the radius, or rect would keep the size from before the load.
    UpdateSquare();
}

CString Ctr::GetDescription() const
{
    CString radius;
    // Without a layout there is nothing to format lengths with, so the plain number is shown.
    if (m_tracks && m_tracks->GetLayout())
        radius = m_tracks->GetLayout()->FormatLength(m_radius, true);
    else
        radius = IntToStr(m_radius);
    CString text;
    text.Format(TrackResText(IDS_CIRCLE_DESCR), static_cast<int>(id), radius.c_str());
    if (HasTag())
        text += CString("\n") + tag;
    return text;
}

bool Ctr::IsOnCircle(CPoint& pt, int tolerance) const
{
    return IsNearCircle(pt, m_pt, m_radius, tolerance);
}
