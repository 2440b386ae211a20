/*
 * Turns stations whose tracks are unlabelled into labelled locations and then removes the
 * stations. Run gathers the labels in use into a working set; for each station AddStationLocation
 * picks a label that is free in that set, puts it on the tracks, records it and adds the row. The
 * set carries over from one station to the next, which keeps stations with the same initials
 * apart, so AddStationLocation relies on Run having filled it first.
 */
#include "ops/StationLocationBuilder.h"

#include <cctype>

#include "foundation/StringHelpers.h"
#include "ops/TrackLocn.h"
#include "track/Layout.h"
#include "track/Station.h"
#include "track/Track.h"
#include "track/Tracks.h"

bool AnyTrackLabelled(const std::set<Track*>& tracks)
{
    for (const Track* t : tracks)
        if (t->HasTag() && t->GetTag() != "~")
            return true;
    return false;
}

// Characters that are not letters are passed over, so "4th St. Yard" gives "TH".
CString Initials(const CString& text)
{
    CString out;
    for (int i = 0; i < text.GetLength() && out.GetLength() < 2; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (std::isalpha(c))
            out += static_cast<char>(std::toupper(c));
    }
    return out;
}

CString MakeUniqueLabel(const Station& station, const LabelSet& labels)
{
    const CString base = Initials(station.GetName());
    if (!labels.count(base))
        return base;
    // Numbers are tried upwards from 1: with "ST" and "ST1" taken, the answer is "ST2".
    for (int n = 1;; ++n) {
        CString label;
        label.Format("%s%d", base.c_str(), n);
        if (!labels.count(label))
            return label;
    }
}

CString StationLocationBuilder::AddStationLocation(Layout& layout, Station& station)
{
    const std::set<Track*> tracks = station.GetTracks();
    const CString label = MakeUniqueLabel(station, labels);
    layout.GetTracks().SetTagOfObjects(std::set<RRObj*>(tracks.begin(), tracks.end()), label);
    labels.insert(label);
    station.SetTrackLabel(label);

    // The label is drawn on the middle track only.
    const int shown = FindTrackNearestSetCentre(tracks);
    for (Track* t : tracks) {
        if (t->id == shown)
            t->ClearFlags(RRF_HIDE_LABEL);
        else
            t->AddFlags(RRF_HIDE_LABEL);
    }

    TrackLocnMgr* locations = layout.GetTrackLocnMgr();
    if (!locations)
        return label;
    TrackLocn row;
    row.label = label;
    row.location = station.GetName();
    row.kind = station.IsFlagged() ? TLK_STAGING : TLK_INDUSTRY;
    // A sound outweighs the staging flag: a flagged station that has a sound becomes XO reserved.
    if (!station.GetSound().IsEmpty()) {
        row.kind = TLK_XO_RESERVED;
        row.sound = station.GetSound();
    }
    row.id = locations->GetIdSet().NextFreeId();
    locations->AddOrUpdate(row);
    return label;
}

bool StationLocationBuilder::Run(Layout& layout)
{
    stationCount = rowsMade = 0;
    if (layout.HasAdvOps())
        return false;
    RRObjList& stations = layout.GetTracks().GetStationList();
    stationCount = stations.GetCount();
    if (stationCount == 0)
        return false;
    labels = layout.GetTracks().GetTrackLabels();
    labels.erase("~");
    for (CObj* obj : stations.Items()) {
        auto* station = dynamic_cast<Station*>(obj);
        if (!station || station->GetTrackLocn())
            continue;
        const std::set<Track*> tracks = station->GetTracks();
        // Labels given earlier in this loop are seen here too, so a station sharing a track with
        // one handled before it is normally passed over.
        if (tracks.empty() || AnyTrackLabelled(tracks))
            continue;
        AddStationLocation(layout, *station);
        ++rowsMade;
    }
    // Every station goes, also those that got no location.
    stations.DeleteAll();
    return rowsMade + stationCount > 0;
}
