#include "track/Turntable.h"

#include "QXElement.h"
#include "StringHelpers.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/TrackStrings.h"
#include "track/Tracks.h"

VM_IMPLEMENT_RUNTIME_CLASS(Turntable, Ctr)

Turntable::Turntable(const CPoint& centre, Tracks* tracks, int radius, int bridgeTrack)
    : Ctr(centre, tracks, radius), m_bridgeTrack(bridgeTrack)
{
    type = RRT_TTB;
}

Turntable::Turntable(const Turntable& other) : Ctr(other)
{
    m_bridgeTrack = other.m_bridgeTrack;
    m_direction = other.m_direction;
    m_scnName = other.m_scnName;
}

void Turntable::GetBounds(CRect& bounds) const
{
    Ctr::GetBounds(bounds);
    bounds.InflateRect(16, 16);
}

CObj* Turntable::Clone()
{
    auto* copy = new Turntable(*this);
    copy->source = this;
    return copy;
}

void Turntable::CopyFrom(const CObj* other)
{
    Ctr::CopyFrom(other);
    if (auto* o = dynamic_cast<const Turntable*>(other)) {
        m_bridgeTrack = o->m_bridgeTrack;
        m_direction = o->m_direction;
        m_scnName = o->m_scnName;
    }
}

void Turntable::SetId(int newId, const IdRemap* oldToNew, const IdRemap* secondMap)
{
    Jxn::SetId(newId, oldToNew, secondMap);
    if (!oldToNew)
        return;
    if (auto it = oldToNew->find(m_bridgeTrack); it != oldToNew->end())
        m_bridgeTrack = it->second;
    if (m_target > 0)
        if (auto it = oldToNew->find(m_target); it != oldToNew->end())
            m_target = it->second;
}

void Turntable::ExchangeXml(QXElement& elem, bool load)
{
    Ctr::ExchangeXml(elem, load);
    if (!load) {
        elem.AddAttr("ttrk", IntToStr(m_bridgeTrack));
        if (!m_scnName.IsEmpty())
            elem.AddAttr("scnobj", m_scnName);
        return;
    }
    m_bridgeTrack = StrToInt(elem.GetAttr("ttrk"));
    m_scnName = elem.GetAttr("scnobj");
    const int n0 = StrToInt(elem.GetAttr("n0"));
    const int s0 = StrToInt(elem.GetAttr("s0"));
    if (n0 != 0 && s0 != 0 && m_tracks) {
        if (Track* bridge = m_tracks->FindTrack(m_bridgeTrack)) {
            bridge->SetEndJxn(n0);
            bridge->SetStartJxn(s0);
        }
    }
}

CString Turntable::GetDescription() const
{
    CString radius;
    if (m_tracks && m_tracks->GetLayout())
        radius = m_tracks->GetLayout()->FormatLength(m_radius, true);
    else
        radius = IntToStr(m_radius);
    CString text;
    text.Format(TrackResText(IDS_TURNTABLE_DESCR), static_cast<int>(id), radius.c_str());
    if (HasTag())
        text += CString("\n") + tag;
    return text;
}

std::set<int> Turntable::GetTableTracks() const
{
    return {m_bridgeTrack};
}

bool Turntable::IsBridgeTrack(int trackNumber) const
{
    return trackNumber == m_bridgeTrack;
}

Track* Turntable::GetTableTrack() const
{
    return m_tracks ? m_tracks->FindTrack(m_bridgeTrack) : nullptr;
}
