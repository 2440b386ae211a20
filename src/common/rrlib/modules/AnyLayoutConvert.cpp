// Turning the read and reshaped AnyRail parts into the tracks, junctions,
// curves and tables of a layout. Ends of different parts meet through their
// endpoint numbers and the file's connections; ends without a number meet
// through the junction tolerance.
#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "modules/AnyLayoutFile.h"
#include "scenery/GeomUtil.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/LayoutUnits.h"
#include "track/Track.h"
#include "track/Tracks.h"

namespace {

// Turns a position in the track list into the track's number, which stays usable when positions
// shift; -1 when there is no object at that position.
int TrackNumberAt(Tracks& tracks, int index)
{
    CObj* obj = tracks.GetTrackList().GetAt(index);
    return obj ? obj->id : -1;
}

} // namespace

// The junctions of the layout by import key and by place, so that joining
// ends stays linear in the size of the export: the track container's own
// searches walk every junction.
class ImportJxnIndex {
public:
    ImportJxnIndex(Tracks& tracks, int tolerance) : m_tracks(tracks), m_tolerance(tolerance)
    {
        // Junctions already in the container are added in list order, so they rank before the ones
        // made during the import.
        for (CObj* obj : tracks.GetJxnList().Items())
            if (Jxn* j = AsJxn(obj))
                Add(*j);
    }

    // The junction for an end with endpoint number k (0 none) whose endpoint
    // is connected to c: the first junction keyed k or c; for k = 0 the
    // nearest within the tolerance; else a new junction keyed k.
    int FindOrMake(const CPoint& pt, int k, int c)
    {
        // The two ends of a connection carry different numbers, so the later one finds the
        // junction under its partner's. If end 7, connected to 12, comes first, a junction keyed 7
        // is made; end 12 then arrives with c = 7 and gets that junction. A numbered end is not
        // matched by place, even when another junction lies on the same point.
        if (k != 0) {
            const Keyed* a = FindKey(k);
            const Keyed* b = c != 0 ? FindKey(c) : nullptr;
            // When both keys are known, the junction added first wins, as it would in a walk
            // through the list.
            if (a && (!b || a->order < b->order))
                return a->number;
            if (b)
                return b->number;
            const int n = Make(pt, k);
            return n;
        }
        // Junctions with a key are candidates here as well, so an unnumbered end can join a
        // numbered one.
        const int found = FindNear(pt);
        return found >= 0 ? found : Make(pt, 0);
    }

    int Make(const CPoint& pt, int key)
    {
        const int n = m_tracks.NewJxnWithHeight(pt, 0);
        Jxn* j = m_tracks.FindJxn(n);
        if (j) {
            // The key must be set before Add, which reads it from the junction; otherwise the
            // partner end would not find it.
            if (key != 0)
                j->SetImportKey(key);
            Add(*j);
        }
        return n;
    }

private:
    struct Keyed {
        int number;
        int64_t order;
    };
    static constexpr int kCell = 64;

    static int64_t CellOf(int x, int y)
    {
        // Rounds down for negative values too, since plain division would put -1 and 1 in the same
        // cell. With cells of 64, -1 gives -64 / 64 = -1, -64 gives -127 / 64 = -1 and -65 gives
        // -128 / 64 = -2.
        const int64_t cx = x >= 0 ? x / kCell : (x - kCell + 1) / kCell;
        const int64_t cy = y >= 0 ? y / kCell : (y - kCell + 1) / kCell;
        // The mask keeps the sign bits of a negative cy out of the upper half, which holds cx.
        return (cx << 32) ^ (cy & 0xffffffff);
    }

    const Keyed* FindKey(int key) const
    {
        const auto it = m_keys.find(key);
        return it == m_keys.end() ? nullptr : &it->second;
    }

    void Add(const Jxn& j)
    {
        // try_emplace keeps the first junction when a key occurs twice.
        if (j.GetImportKey() != 0)
            m_keys.try_emplace(j.GetImportKey(), Keyed{j.id, m_order});
        // Counts junctions without a key as well, so the order is the rank among all those added.
        ++m_order;
        // The cell is chosen from the present position, so lookups by place rely on junctions
        // staying put while the index is in use.
        m_cells[CellOf(j.GetPoint().x, j.GetPoint().y)].push_back(j.id);
    }

    // As the container's search: strictly within the tolerance in x and y,
    // nearest first, skipping junctions that take no new track.
    int FindNear(const CPoint& pt) const
    {
        int best = -1, bestDist = 0;
        // Enough cells to cover the tolerance on each side: 5 gives a reach of 1, a block of 3 by
        // 3 cells, and 70 gives 2, a block of 5 by 5.
        const int reach = m_tolerance / kCell + 1;
        for (int dx = -reach; dx <= reach; ++dx)
            for (int dy = -reach; dy <= reach; ++dy) {
                const auto it = m_cells.find(CellOf(pt.x + dx * kCell, pt.y + dy * kCell));
                if (it == m_cells.end())
                    continue;
                for (int n : it->second) {
                    const Jxn* j = m_tracks.FindJxn(n);
                    if (!j || (j->flags & (RRF_DEFUNCT | RRF_UNTOUCHABLE | 0x4)))
                        continue;
                    const CPoint& q = j->GetPoint();
                    if (std::abs(pt.x - q.x) >= m_tolerance || std::abs(pt.y - q.y) >= m_tolerance)
                        continue;
                    const int d = PointDistanceRounded(pt, q);
                    // Equal rounded distances go to the lower junction number, so the result does
                    // not depend on the order in which cells are visited.
                    if (best < 0 || d < bestDist || (d == bestDist && n < best)) {
                        best = n;
                        bestDist = d;
                    }
                }
            }
        return best;
    }

    Tracks& m_tracks;
    int m_tolerance;
    int64_t m_order = 0;
    std::unordered_map<int, Keyed> m_keys;
    std::unordered_map<int64_t, std::vector<int>> m_cells;
};

const AnyEndpoint* AnyLayoutFile::FindEndpoint(int nr) const
{
    // The index stores positions in endpoints, so LinkEndpoints must have run and the list must
    // not be reordered afterwards.
    const auto it = m_endpointIndex.find(nr);
    return it == m_endpointIndex.end() ? nullptr : &endpoints[it->second];
}

void AnyLayoutFile::NoteUnknownEndpoint(int nr)
{
    // A number can turn up in several connections and parts; it is kept once, in the order first
    // met.
    if (std::find(m_unknownEndpoints.begin(), m_unknownEndpoints.end(), nr) == m_unknownEndpoints.end())
        m_unknownEndpoints.push_back(nr);
}

void AnyLayoutFile::NoteDroppedChild(const CString& name)
{
    for (auto& [known, count] : m_droppedChildren)
        if (known == name) {
            ++count;
            return;
        }
    m_droppedChildren.emplace_back(name, 1);
}

// Empty when there is nothing to report. The endpoint sentence depends on LinkEndpoints having
// run. A name dropped three times is followed by (3), one dropped once has no count.
CString AnyLayoutFile::GetImportNotes() const
{
    CString notes;
    if (!m_droppedChildren.empty()) {
        CString list;
        for (const auto& [name, count] : m_droppedChildren) {
            if (!list.IsEmpty())
                list += ", ";
            list += "\"" + name + "\"";
            if (count > 1)
                list += " (" + CString(std::to_string(count)) + ")";
        }
        notes = "These drawing elements are no line, arc or bezier and were left out: " + list;
    }
    if (!m_unknownEndpoints.empty()) {
        CString list;
        for (int nr : m_unknownEndpoints) {
            if (!list.IsEmpty())
                list += ", ";
            list += CString(std::to_string(nr));
        }
        if (!notes.IsEmpty())
            notes += "\n";
        notes += "The file does not list these endpoint numbers, so their ends were left unconnected: " + list;
    }
    return notes;
}

// Builds the number index, pairs connected endpoints and gives section ends their endpoint
// numbers. Junctions are chosen from these numbers and pairs, so this has to come before the parts
// are built.
void AnyLayoutFile::LinkEndpoints()
{
    // Numbers are looked up, not used as indexes: an export with gaps or
    // stray numbers must not reach past the list.
    m_endpointIndex.clear();
    m_unknownEndpoints.clear();
    // emplace keeps the first entry when two endpoints share a number.
    for (size_t i = 0; i < endpoints.size(); ++i)
        m_endpointIndex.emplace(endpoints[i].nr, i);
    for (const auto& [first, second] : connections) {
        auto a = m_endpointIndex.find(first), b = m_endpointIndex.find(second);
        if (a == m_endpointIndex.end())
            NoteUnknownEndpoint(first);
        if (b == m_endpointIndex.end())
            NoteUnknownEndpoint(second);
        if (a == m_endpointIndex.end() || b == m_endpointIndex.end())
            continue;
        // Each side stores the other's number, so the junction is found whichever part is built
        // first. An endpoint named in several connections keeps the last partner.
        endpoints[a->second].connected = second;
        endpoints[b->second].connected = first;
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        AnyPart* part = Part(i);
        for (int k : part->endpointNrs) {
            const AnyEndpoint* ep = FindEndpoint(k);
            if (!ep) {
                NoteUnknownEndpoint(k);
                continue;
            }
            const CPoint p(ep->x, ep->y);
            // The search goes on after a match, so sections of one part that meet at this endpoint
            // get the same number and share a junction. The match is exact and uses the
            // coordinates as they are before the part's Reshape.
            for (auto& s : part->sections) {
                auto* e = static_cast<AnyDrawElt*>(s.get());
                if (PointsNear(e->GetEndPoint(true), p, 0))
                    e->startNr = k;
                else if (PointsNear(e->GetEndPoint(false), p, 0))
                    e->endNr = k;
            }
        }
    }
}

void AnyLayoutFile::BuildTracks(Tracks& tracks, const Progress& progress)
{
    SettingEntry& touch = GetSettings()[SettingNo::DisableTouchMap];
    // Remembers the setting, which is "1" only while the tracks are built and is put back at the
    // end, also when progress stops the loop.
    const bool wasOff = touch.value.CompareNoCase("1") == 0;
    touch.value = "1";
    LinkEndpoints();
    const int tolerance = IsVersion2() ? 5 : FileToRRU(1) + 2;
    // One index serves the whole loop, since ends of different parts can only meet through
    // junctions it has recorded.
    ImportJxnIndex jxns(tracks, tolerance);
    const size_t n = parts.size();
    for (size_t i = 0; i < n; ++i) {
        Part(i)->BuildTracks(tracks, jxns);
        // Reports after every eighth part, starting with the first: index 8 of 40 gives 20. An
        // answer of false stops adding parts, but those already built still go through the steps
        // below.
        if (i % 8 == 0 && progress && !progress(static_cast<int>(100 * i / n)))
            break;
    }
    tracks.RebuildIndexes();
    tracks.ResolveAllLinks();
    tracks.ConnectTableBridges();
    tracks.RebuildAllJxnLinks();
    SetLayoutSize(tracks);
    MakeTransferTables(tracks);
    // Comes after the transfer tables may have deleted tracks; the lookup by number passes over
    // those no longer found.
    ApplyClearances(tracks);
    touch.value = wasOff ? "1" : "0";
}

void AnyLayoutFile::SetLayoutSize(Tracks& tracks) const
{
    Layout* layout = tracks.GetLayout();
    if (!layout)
        return;
    const int w = FileToRRU(width), h = FileToRRU(height);
    layout->SetWidth(w);
    layout->SetHeight(h);
    layout->SetBackgroundSize(CSize(w, h));
    layout->SetGridSpacing(DefaultGridSpacing(layout->GetScale()));
}

void AnyLayoutFile::MakeTransferTables(Tracks& tracks)
{
    bool made = false;
    for (size_t i = 0; i < parts.size(); ++i) {
        const AnyPart* part = Part(i);
        if (part->type.CompareNoCase("transfertable") != 0)
            continue;
        // The two values are positions in the track list, first included and end excluded,
        // recorded when the part was built.
        tracks.ConvertTrackRunToXfertable(part->firstTableTrack, part->endTableTrack);
        made = true;
    }
    if (!made)
        return;
    // Marked tracks are removed only after the last table is converted, because a removal would
    // shift the list positions the other parts still hold.
    RRObjList& list = tracks.GetTrackList();
    // The index stays where it is after a deletion, as the next track moves into that place, and
    // the count is read anew each round.
    for (int i = 0; i < list.GetCount();) {
        CObj* obj = list.GetAt(i);
        if (obj && (obj->flags & RRF_MARK))
            tracks.DeleteTrack(obj->id);
        else
            ++i;
    }
}

void AnyLayoutFile::ApplyClearances(Tracks& tracks) const
{
    // A part may own several tracks, so the whole map is searched for each clearance. Only the
    // tracks of part2 get the flag.
    for (const AnyClearance& c : clearances)
        for (const auto& [track, part] : trackPartMap)
            if (part == c.part2)
                if (Track* t = tracks.FindTrack(track))
                    t->flags |= RRF_OVERPASS;
}

void AnyPart::MakeBezierTracks(Tracks& tracks, const AnyDrawElt& sect, int startJxn, int endJxn,
                               ImportJxnIndex& jxns)
{
    const std::vector<CPoint>& points = sect.approximation;
    if (points.empty())
        return;
    int previous = startJxn;
    // Every fifth point of the approximation becomes a junction: 12 points use points[4] and
    // points[9] and give three tracks, while fewer than five points give a single track from start
    // to end. Make is used rather than FindOrMake so that the points between do not join junctions
    // lying nearby.
    for (size_t m = 5; m <= points.size(); m += 5) {
        const int j = jxns.Make(owner->PointToRRU(points[m - 1]), 0);
        tracks.NewTrack(previous, j, false);
        previous = j;
    }
    tracks.NewTrack(previous, endJxn, false);
}

void AnyPart::BuildTracks(Tracks& tracks, ImportJxnIndex& jxns)
{
    Reshape();
    const bool turntable = StrContains(type, "Turntable", true);
    const bool transfer = StrContains(type, "Transfertable", true);
    // The list length before and after the sections marks off this part's tracks, which relies on
    // new tracks going to the end of the list.
    const int start = tracks.GetTrackList().GetCount();
    auto junction = [&](const AnyDrawElt& e, bool atStart) {
        const int k = e.GetEndpointNr(atStart);
        const AnyEndpoint* ep = k ? owner->FindEndpoint(k) : nullptr;
        // An end without a number or a partner passes 0; with k = 0 it is matched by place.
        const int c = ep ? ep->connected : 0;
        return jxns.FindOrMake(owner->PointToRRU(e.GetEndPoint(atStart)), k, c);
    };
    for (const auto& s : sections) {
        const auto& e = static_cast<const AnyDrawElt&>(*s);
        const int j1 = junction(e, true), j2 = junction(e, false);
        if (e.kind == TrackSect::kLine) {
            // NewTrack answers a list position, while the turntable needs the track's number.
            const int number = TrackNumberAt(tracks, tracks.NewTrack(j1, j2, hidden));
            if (turntable) {
                const Jxn* a = tracks.FindJxn(j1);
                const Jxn* b = tracks.FindJxn(j2);
                if (a && b) {
                    // The line spans the full turntable: junctions at (0, 0) and (100, 0) give the
                    // centre (50, 0) and a distance of 50 from it.
                    const CPoint mid = MidPoint(a->GetPoint(), b->GetPoint());
                    tracks.NewTurntable(mid.x, mid.y, PointDistanceRounded(a->GetPoint(), mid), number);
                }
            }
        } else if (e.kind == TrackSect::kArc) {
            const int r = owner->FileToRRU(static_cast<int>(e.radius));
            tracks.NewCurve(j1, j2, owner->PointToRRU(e.GetCentre()), r, true, hidden);
        } else {
            MakeBezierTracks(tracks, e, j1, j2, jxns);
        }
    }
    const int end = tracks.GetTrackList().GetCount();
    if (transfer) {
        firstTableTrack = start;
        endTableTrack = end;
    }
    // Filed by track number, because list positions change once marked tracks are deleted;
    // ApplyClearances later finds a part's tracks through this map.
    for (int i = start; i < end; ++i)
        owner->trackPartMap.emplace(TrackNumberAt(tracks, i), id);
}
