// The station tracker of a train: the labels its cars' track changes
// passed, and the location rows they name.
#include "trains/StationTracker.h"

#include "ops/TrackLocn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "trains/Car.h"

namespace {

// An empty label and "~" mean that the track has none.
CString TrackLabel(const Tracks* tracks, int trackNumber)
{
    // Without tracks, or for a number that names no track, the label comes out empty, like that of
    // an unlabelled track.
    const Track* t = tracks ? tracks->FindTrack(trackNumber) : nullptr;
    CString label = t ? t->GetTag() : CString();
    if (label == "~")
        label.Empty();
    return label;
}

} // namespace

void StationTracker::Reset()
{
    m_previous.Empty();
    m_current.Empty();
    m_arrived = false;
    m_departed = false;
}

bool StationTracker::OnTrackChanged(int previousTrack, const Car& car, bool noteArrival,
                                    bool noteDeparture)
{
    const TrkPos& pos = car.GetPos();
    if (pos.GetTrackNumber() == previousTrack)
        return false;
    const CString before = TrackLabel(pos.GetTracks(), previousTrack);
    const CString now = TrackLabel(pos.GetTracks(), pos.GetTrackNumber());
    // Neighbouring tracks with the same label count as one station: rolling from one "Depot" track
    // to another is neither arrival nor departure.
    if (before == now)
        return false;
    bool noted = false;
    if (noteArrival && !now.IsEmpty()) {
        m_arrived = true;
        noted = true;
    }
    if (noteDeparture && !before.IsEmpty()) {
        m_departed = true;
        noted = true;
    }
    // The flags add up over the calls until Reset, while both labels are those of the last change
    // noted. Moving from an unlabelled track to "Depot" sets only m_arrived and leaves m_previous
    // empty, so FindStationIndex answers -1 for the previous station.
    if (noted) {
        m_previous = before;
        m_current = now;
    }
    return noted;
}

bool StationTracker::OnRearTrackChanged(int previousTrack, const Car& car)
{
    return OnTrackChanged(previousTrack, car, false, true);
}

int StationTracker::FindStationIndex(bool previous, const Tracks& tracks) const
{
    // An unlabelled side must end the search here, before any row is compared with an empty name.
    const CString& label = previous ? m_previous : m_current;
    if (label.IsEmpty())
        return -1;
    const Layout* layout = tracks.GetLayout();
    const TrackLocnMgr* table = layout ? layout->GetTrackLocnMgr() : nullptr;
    return table ? table->FindIndexByName(label) : -1;
}
