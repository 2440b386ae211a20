/*
 * Stores a station's name, sound and track label, and resolves its links to tracks and to an
 * operations location. Tracks are held by number and looked up on each request, so no track
 * pointer is kept that could go stale. The number set is not part of ExchangeXml; it is filled
 * through SetTrack.
 */
#include "track/Station.h"

#include "foundation/Filename.h"
#include "foundation/QXElement.h"
#include "foundation/Settings.h"
#include "ops/TrackLocn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"

VM_IMPLEMENT_RUNTIME_CLASS(Station, RRObj)

Station::Station(Tracks* tracks) : m_tracks(tracks)
{
    type = RRT_STN;
    // While a list is being read the set is frozen and this yields 0; ExchangeXml then supplies
    // the stored number.
    if (tracks)
        id = tracks->GetStationList().NextFreeId();
}

Station::Station(Tracks* tracks, const CRect& r, const CString& name) : Station(tracks)
{
    rect = r;
    m_name = name;
}

CObj* Station::Clone()
{
    auto* copy = new Station(*this);
    copy->source = this;
    return copy;
}

void Station::CopyFrom(const CObj* other)
{
    auto* o = dynamic_cast<const Station*>(other);
    if (!o)
        return;
    // An object of another class has already been turned away, leaving this station unchanged.
    RRObj::operator=(*o);
    m_name = o->m_name;
    m_sound = o->m_sound;
    m_tracks = o->m_tracks;
    m_trackNumbers = o->m_trackNumbers;
    m_trackLabel = o->m_trackLabel;
}

void Station::ExchangeXml(QXElement& elem, bool load)
{
    RRObj::ExchangeXml(elem, load);
    if (!load) {
        elem.AddAttr("name", m_name);
        if (!m_sound.IsEmpty()) {
            // Relative to the data folder, the sounds folder being the base "file".
            CString rel = MakeRelativePath(GetAppDataFolder() + "/Sounds", m_sound, false);
            rel.Replace('/', '\\');
            rel.MakeLower();
            elem.AddAttr("sound", rel);
        }
        elem.AddAttr("trklabel", m_trackLabel);
        return;
    }
    m_name = elem.GetAttr("name");
    const CString sound = elem.GetAttr("sound");
    m_sound = sound.IsEmpty() ? CString() : FileNameOf(sound);
    m_trackLabel = elem.GetAttr("trklabel");
}

void Station::SetTrack(int number, bool add)
{
    // 0 is what a frozen number set hands out, so it can't identify a track.
    if (number == 0)
        return;
    if (add)
        m_trackNumbers.insert(number);
    else
        m_trackNumbers.erase(number);
}

std::set<Track*> Station::GetTracks() const
{
    std::set<Track*> out;
    if (!m_tracks)
        return out;
    // Numbers without a track are skipped but stay in the set.
    for (int n : m_trackNumbers)
        if (Track* t = m_tracks->FindTrack(n))
            out.insert(t);
    return out;
}

TrackLocn* Station::GetTrackLocn() const
{
    // Each link is tested in turn, as a station may have no container and a container no layout.
    if (m_trackLabel.IsEmpty() || !m_tracks || !m_tracks->GetLayout())
        return nullptr;
    TrackLocnMgr* mgr = m_tracks->GetLayout()->GetTrackLocnMgr();
    return mgr ? mgr->FindByName(m_trackLabel) : nullptr;
}
