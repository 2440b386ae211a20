/*
 * Tests a layout's tracks, junctions, centres, stations and trains for contradictions, and turns
 * the findings into a text or into list rows. CheckLayout runs the checks in a fixed order; each
 * hands its findings to AddProblem, which stores them in m_problems. BuildReport and
 * GetReportLines read that shared list later and follow its object pointers, so the objects must
 * still exist then. The position tests sort junctions and pieces into grid cells first, so that
 * only near candidates are measured. The two listing methods at the end read the layout directly
 * and need no check beforehand.
 */
#include "track/TrackFixer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>

#include "foundation/ModelServices.h"
#include "foundation/ResourceStrings.h"
#include "foundation/StringHelpers.h"
#include "scenery/GeomUtil.h"
#include "track/Ctr.h"
#include "track/Curve.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Station.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "track/Turntable.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace {

// Indexed by TrackProblemKind, so the order must match the enum. A kind added there without a text
// here leaves a null pointer at the end of the table, which BuildReport would pass to a %s.
const char* const kProblemTexts[TPK_COUNT] = {
    "Unspecified error",
    "Object flagged for delete",
    "Invalid object ID",
    "Unretrievable object",
    "Invalid junction number on track",
    "Same junction number on both ends of track",
    "Bad track length",
    "Invalid station number",
    "Object has zero space",
    "Jxn has no tracks",
    "Invalid track number on junction",
    "Superimposed junctions",
    "Invalid radius",
    "Station is missing name",
    "Tracks superimposed",
    "Endpoint on track but no junction",
    "Duplicate ID",
    "Station has no tracks",
};

// Junctions closer than this (rounded) are superimposed; a dead end this
// close to a piece lies on it.
constexpr int kNearDistance = 25;
// The report is cut once it grows past this many characters.
constexpr int kReportLimit = 500;

// Lists are walked up to their first null entry.
int LiveCount(const CObjList& list)
{
    // Entries behind the first null are not counted, so the checks don't see them. The loops can
    // therefore use every entry below the count without a null test of their own.
    const int n = list.GetCount();
    for (int i = 0; i < n; ++i)
        if (!list.GetAt(i))
            return i;
    return n;
}

bool LooksUp(const CObjList& list, int number)
{
    // Relies on GetAt giving null for whatever LookupIndex returns on a miss. It passes when any
    // entry is found under the number, not necessarily the one being checked; doubles are left to
    // the duplicate test.
    return list.GetAt(list.LookupIndex(number)) != nullptr;
}

bool HasEmptyBounds(const CObj& obj)
{
    CRect r;
    obj.GetBounds(r);
    return r.IsRectEmpty();
}

// The indexes of the entries whose number occurs more than once, so that
// the duplicate test runs only where it can succeed.
std::unordered_set<int> RepeatedNumbers(const CObjList& list, int count)
{
    // count must not exceed LiveCount of the list, as the entries are dereferenced untested. A
    // number goes into the result when its tally reaches exactly 2, so a third occurrence adds
    // nothing.
    std::unordered_map<int, int> seen;
    std::unordered_set<int> repeated;
    for (int i = 0; i < count; ++i)
        if (++seen[list.GetAt(i)->id] == 2)
            repeated.insert(list.GetAt(i)->id);
    return repeated;
}

int64_t PairKey(int a, int b)
{
    // Ordering the pair makes direction irrelevant: a track from 7 to 3 and one from 3 to 7 both
    // get 3 in the upper half and 7 in the lower.
    if (a > b)
        std::swap(a, b);
    // The unsigned cast keeps a negative b from extending its sign bits into the half that holds
    // a.
    return (static_cast<int64_t>(a) << 32) ^ static_cast<uint32_t>(b);
}

// Grid cells of the superimposed-junction test: junctions closer than the
// test distance lie in the same or a neighbouring cell.
int64_t CellOf(int v)
{
    // floor, not integer division, keeps the cells equally wide across zero: -1 falls in cell -1
    // and 24 in cell 0, whereas -1 / 25 would give 0 and make cell 0 nearly twice as wide.
    return static_cast<int64_t>(std::floor(static_cast<double>(v) / kNearDistance));
}

uint64_t CellKey(int64_t cx, int64_t cy)
{
    // Both cells are cut to 32 bits before they are joined, so that a negative cy cannot overwrite
    // the half of cx.
    return (static_cast<uint64_t>(static_cast<uint32_t>(cx)) << 32) | static_cast<uint32_t>(cy);
}

// Where a piece can be hit at all, grown by the tolerance: the span of its
// end points for a straight piece, the square around its circle for a
// curve. False when it cannot be bounded (then it is always tested).
bool GetHitBox(const Track& t, int tolerance, CRect& box)
{
    // The exact type is compared, so a class derived from Curve or Track does not match and ends
    // up in the unbounded case, where no assumption is made about its shape.
    if (typeid(t) == typeid(Curve)) {
        const CArc& arc = static_cast<const Curve&>(t).GetArc();
        const int r = arc.RoundedRadius();
        // The whole circle is taken although the arc may cover just part of it. A box that is too
        // large costs some extra hit tests; one that is too small would lose hits.
        box = CRect(arc.ctr.x - r, arc.ctr.y - r, arc.ctr.x + r, arc.ctr.y + r);
    } else if (typeid(t) == typeid(Track)) {
        const Jxn* s = t.GetJxnAtEnd(0);
        const Jxn* e = t.GetJxnAtEnd(1);
        if (!s || !e) {
            box.SetRectEmpty(); // never hit
            return true;
        }
        box = CRect(s->GetPoint(), e->GetPoint());
        // The ends can lie in any order. Without this, left could exceed right and the cell loops
        // of PieceGrid would run over nothing.
        box.NormalizeRect();
    } else {
        return false;
    }
    // Growing the box also gives a level or upright piece some area: from (0,0) to (100,0) the
    // height is 0 before and 52 after, with a tolerance of 25. Otherwise PieceGrid would take the
    // piece for one that is never hit.
    box.InflateRect(tolerance + 1, tolerance + 1);
    return true;
}

// The pieces by grid cell of their hit boxes, so that a dead end is tested
// only against the pieces that can lie under it.
class PieceGrid {
public:
    PieceGrid(const CObjList& tracks, int count, int tolerance)
    {
        // The grid stores list indexes, so it is valid only while the track list stays as it was
        // here.
        for (int i = 0; i < count; ++i) {
            const auto* t = dynamic_cast<const Track*>(tracks.GetAt(i));
            CRect box;
            if (!t)
                continue;
            if (!GetHitBox(*t, tolerance, box)) {
                m_always.push_back(i);
                continue;
            }
            if (box.IsRectEmpty())
                continue;
            // The piece from (0,0) to (100,0) has a box from -26 to 126 across and -26 to 26 down,
            // so it goes into cells -1 and 0 each way, four in all.
            const int64_t x0 = Cell(box.left), x1 = Cell(box.right);
            const int64_t y0 = Cell(box.top), y1 = Cell(box.bottom);
            // Limits the memory one huge piece can take. A box of 64 by 64 cells is just within
            // the limit; 65 by 64 makes 4160, and the piece is then a candidate for every point
            // instead.
            if ((x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCells) {
                m_always.push_back(i);
                continue;
            }
            for (int64_t x = x0; x <= x1; ++x)
                for (int64_t y = y0; y <= y1; ++y)
                    m_cells[CellKey(x, y)].push_back(i);
        }
    }

    // The pieces that may be hit at the point, in list order.
    std::vector<int> At(const CPoint& pt) const
    {
        std::vector<int> out = m_always;
        // One cell is enough, since the boxes were already grown by the tolerance when they were
        // entered.
        auto it = m_cells.find(CellKey(Cell(pt.x), Cell(pt.y)));
        if (it != m_cells.end())
            out.insert(out.end(), it->second.begin(), it->second.end());
        // Restores list order across the two sources. No index comes twice, because a piece is
        // either in m_always or at most once in a given cell.
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    static constexpr int kCellSize = 1024;
    static constexpr int64_t kMaxCells = 4096;
    static int64_t Cell(int v) { return static_cast<int64_t>(std::floor(static_cast<double>(v) / kCellSize)); }

    std::unordered_map<uint64_t, std::vector<int>> m_cells;
    std::vector<int> m_always;
};

// Two junctions share a track when a track at one and a track at the other
// have an end junction in common: one track between them, or two tracks
// meeting at a third junction.
bool ShareTrack(const Tracks& tracks, const Jxn& a, const Jxn& b)
{
    for (const JxnLink& la : a.GetLinks()) {
        const Track* ta = tracks.FindTrack(la.track);
        if (!ta)
            continue;
        for (const JxnLink& lb : b.GetLinks()) {
            const Track* tb = tracks.FindTrack(lb.track);
            if (!tb)
                continue;
            // Compares junction numbers, so a single track that joins a and b matches itself. With
            // tracks 1-2 and 2-3, junctions 1 and 3 count as sharing through junction 2 and may
            // lie close together.
            if (ta->GetEndJxn() == tb->GetEndJxn() || ta->GetStartJxn() == tb->GetEndJxn() ||
                tb->GetStartJxn() == ta->GetEndJxn() || ta->GetStartJxn() == tb->GetStartJxn())
                return true;
        }
    }
    return false;
}

} // namespace

// A null layout leaves both pointers null; CheckLayout then finds nothing wrong and the listing
// methods add no rows.
TrackFixer::TrackFixer(Layout* layout)
    : m_layout(layout), m_tracks(layout ? &layout->GetTracks() : nullptr),
      m_trains(layout ? &layout->GetTrains() : nullptr)
{
}

const char* TrackFixer::GetProblemText(int kind)
{
    // Kinds outside the table, negative ones included, get the first text instead of an index out
    // of range.
    return (kind >= 0 && kind < TPK_COUNT) ? kProblemTexts[kind] : kProblemTexts[0];
}

CString TrackFixer::GetErrorText(int category)
{
    switch (category) {
    case TCC_TRACK_ERROR: return LoadResString(40129, "Track error");
    case TCC_DUPLICATE_TRAIN: return LoadResString(40130, "Duplicate train ID");
    case TCC_LINKED_TRACK: return LoadResString(40132, "Linked track");
    case TCC_LINKED_WINDOW: return LoadResString(40133, "Linked window");
    case TCC_CARS_REQUIRED: return LoadResString(40134, "Cars required");
    case TCC_DUPLICATE_CAR: return LoadResString(40131, "Duplicate car ID");
    case TCC_JXN_ERROR: return "Junction error";
    default: return CString();
    }
}

void TrackFixer::AddProblem(RRObj* obj, int index, int kind, const CString& detail)
{
    // The raw pointer is kept until ClearProblems. For a car it points into its train's vector, so
    // adding or removing cars in between can leave it dangling.
    m_problems.push_back({obj, index, kind, detail});
    if (kind == TPK_DUPLICATE_ID)
        m_duplicateFound = true;
}

bool TrackFixer::CheckLayout(CString* report)
{
    // The flag speaks for the latest check alone, while m_problems carries over: a second check
    // without ClearProblems records the same faults again.
    m_duplicateFound = false;
    if (!m_tracks || !m_trains)
        return true;
    CheckTracks();
    CheckJxns();
    CheckCtrs();
    CheckStations();
    CheckTrains();
    // Problems of an earlier check that was not cleared count as well.
    if (m_problems.empty())
        return true;

    // The report is built even when it goes to the message box, because this call also highlights
    // the objects and fills m_area for GetReportArea.
    const CString text = BuildReport(m_area);
    if (report)
        *report = text;
    else
        AppMessageBox(text.c_str(), MB_DONT_SHOW_AGAIN);
    return false;
}

void TrackFixer::CheckTracks()
{
    const RRObjList& trackList = m_tracks->GetTrackList();
    const RRObjList& jxnList = m_tracks->GetJxnList();
    const int n = LiveCount(trackList);
    const std::unordered_set<int> repeated = RepeatedNumbers(trackList, n);

    // The tracks by their unordered pair of end junctions, for the
    // superimposed-track test.
    std::unordered_map<int64_t, std::vector<int>> byEnds;
    // Needs its own pass before the checks, as a track can coincide with one further down the
    // list.
    for (int i = 0; i < n; ++i)
        if (const auto* t = dynamic_cast<const Track*>(trackList.GetAt(i)))
            byEnds[PairKey(t->GetStartJxn(), t->GetEndJxn())].push_back(i);

    for (int i = 0; i < n; ++i) {
        auto* t = dynamic_cast<Track*>(trackList.GetAt(i));
        if (!t)
            continue;
        // A defunct track is recorded and still goes through the remaining tests, unlike a defunct
        // junction, which CheckJxns skips.
        if (t->flags & RRF_DEFUNCT)
            AddProblem(t, i, TPK_DEFUNCT);
        if (t->id < 1)
            AddProblem(t, i, TPK_INVALID_ID);
        if (!LooksUp(trackList, t->id))
            AddProblem(t, i, TPK_UNRETRIEVABLE);

        const int a = t->GetStartJxn(), b = t->GetEndJxn();
        for (int jn : {a, b})
            if (!LooksUp(jxnList, jn))
                AddProblem(t, i, TPK_BAD_TRACK_JXN, IntToStr(jn));
        if (a == b)
            AddProblem(t, i, TPK_SAME_JXN_BOTH_ENDS, IntToStr(a));

        // ResolveLinks gets one chance to bring the length up, so the check can alter the track.
        // Only a length still below 1 afterwards is recorded.
        if (t->GetLength() < 1) {
            t->ResolveLinks();
            if (t->GetLength() < 1)
                AddProblem(t, i, TPK_BAD_LENGTH);
        }
        if (HasEmptyBounds(*t))
            AddProblem(t, i, TPK_ZERO_SPACE);

        // Every other track whose two ends are both among this one's ends.
        std::vector<int> others;
        // For ends 3 and 7 this collects the tracks 3-7, 7-3, 3-3 and 7-7. When both ends are
        // equal the three keys are the same, and the loop stops after the first.
        for (int64_t key : {PairKey(a, b), PairKey(a, a), PairKey(b, b)}) {
            auto it = byEnds.find(key);
            if (it != byEnds.end())
                others.insert(others.end(), it->second.begin(), it->second.end());
            if (a == b)
                break;
        }
        // Sorting makes the problems come out in list order, whatever order the keys were looked
        // up in.
        std::sort(others.begin(), others.end());
        others.erase(std::unique(others.begin(), others.end()), others.end());
        for (int j : others)
            if (j != i)
                AddProblem(t, i, TPK_SUPERIMPOSED_TRACKS, IntToStr(trackList.GetAt(j)->id));

        int other = -1;
        // The set is only a quick filter; IsDuplicateAt decides and supplies the number for the
        // detail.
        if (repeated.count(t->id) && trackList.IsDuplicateAt(i, other))
            AddProblem(t, i, TPK_DUPLICATE_ID, IntToStr(other));
    }
}

void TrackFixer::CheckJxns()
{
    const RRObjList& trackList = m_tracks->GetTrackList();
    const RRObjList& jxnList = m_tracks->GetJxnList();
    const RRObjList& ctrList = m_tracks->GetCtrList();
    const int n = LiveCount(jxnList);
    const int trackCount = LiveCount(trackList);
    const std::unordered_set<int> repeated = RepeatedNumbers(jxnList, n);

    // The end junctions of every table bridge.
    std::unordered_set<int> bridgeEnds;
    for (int i = 0, nc = LiveCount(ctrList); i < nc; ++i)
        if (const auto* table = dynamic_cast<const Turntable*>(ctrList.GetAt(i))) {
            // Bridge ends may have no tracks and may lie close to other junctions as the table
            // turns, so they are exempt from those tests below.
            bridgeEnds.insert(table->GetBridgeJxnNumber(0));
            bridgeEnds.insert(table->GetBridgeJxnNumber(1));
        }

    // The junctions that the superimposed test may pair with, by grid cell
    // of the test distance, so that only neighbours are measured.
    const auto pairable = [&](const Jxn* g) {
        return g && !(g->flags & (RRF_DEFUNCT | RRF_UNTOUCHABLE));
    };
    // Filled completely before the main loop, so that a junction is also compared with those after
    // it in the list.
    std::unordered_map<uint64_t, std::vector<int>> cells;
    std::unique_ptr<PieceGrid> pieces; // made for the first dead end
    for (int i = 0; i < n; ++i) {
        const auto* g = dynamic_cast<const Jxn*>(jxnList.GetAt(i));
        if (pairable(g))
            cells[CellKey(CellOf(g->GetPoint().x), CellOf(g->GetPoint().y))].push_back(i);
    }

    for (int i = 0; i < n; ++i) {
        auto* j = dynamic_cast<Jxn*>(jxnList.GetAt(i));
        if (!j || (j->flags & RRF_DEFUNCT))
            continue;
        const bool bridge = bridgeEnds.count(j->id) != 0;
        if (j->id < 1)
            AddProblem(j, i, TPK_INVALID_ID);
        if (!LooksUp(jxnList, j->id))
            AddProblem(j, i, TPK_UNRETRIEVABLE);
        if (j->GetLinkCount() == 0 && !bridge)
            AddProblem(j, i, TPK_JXN_NO_TRACKS);

        // Stays true for a junction without links or with links to missing tracks only, so the
        // position tests below are skipped for it. One track outside a tunnel is enough to run
        // them.
        bool allTunnel = true;
        for (const JxnLink& link : j->GetLinks()) {
            const CObj* t = trackList.GetAt(trackList.LookupIndex(link.track));
            if (!t)
                AddProblem(j, i, TPK_BAD_JXN_TRACK, IntToStr(link.track));
            else if (!(t->flags & RRF_TUNNEL))
                allTunnel = false;
        }

        if (!bridge && !(j->flags & RRF_UNTOUCHABLE) && !allTunnel) {
            const CPoint pt = j->GetPoint();
            const int64_t cx = CellOf(pt.x), cy = CellOf(pt.y);
            std::vector<int> near;
            // Nine cells cover the test distance in every direction: points at x 24 and 26 lie in
            // cells 0 and 1 though they are only 2 apart.
            for (int64_t dx = -1; dx <= 1; ++dx)
                for (int64_t dy = -1; dy <= 1; ++dy) {
                    auto it = cells.find(CellKey(cx + dx, cy + dy));
                    if (it != cells.end())
                        near.insert(near.end(), it->second.begin(), it->second.end());
                }
            std::sort(near.begin(), near.end());
            for (int k : near) {
                if (k == i)
                    continue;
                // The static cast holds because cells contains only indexes that passed the
                // dynamic cast to Jxn; the same goes for the tracks from PieceGrid.
                const auto* g = static_cast<const Jxn*>(jxnList.GetAt(k));
                // The cheap distance test comes first, as ShareTrack compares every link of one
                // junction with every link of the other.
                if (PointDistanceRounded(pt, g->GetPoint()) < kNearDistance &&
                    !bridgeEnds.count(g->id) && !ShareTrack(*m_tracks, *j, *g))
                    AddProblem(j, i, TPK_SUPERIMPOSED_JXNS, IntToStr(g->id));
            }

            // A dead end that lies on a piece without a junction there.
            if (j->GetLinkCount() == 1) {
                if (!pieces)
                    pieces = std::make_unique<PieceGrid>(trackList, trackCount, kNearDistance);
                for (int k : pieces->At(pt)) {
                    auto* t = static_cast<Track*>(trackList.GetAt(k));
                    // A curve's hit test does not leave out its end junctions
                    // as a straight piece's does; a piece's own end is no fault.
                    if (t->GetStartJxn() == j->id || t->GetEndJxn() == j->id)
                        continue;
                    // Recorded against the piece that is hit, with its own list index k; the dead
                    // end appears as the detail.
                    if (t->HitTestPoint(pt, kNearDistance))
                        AddProblem(t, k, TPK_ENDPOINT_ON_TRACK, IntToStr(j->id));
                }
            }
        }

        int other = -1;
        if (repeated.count(j->id) && jxnList.IsDuplicateAt(i, other))
            AddProblem(j, i, TPK_DUPLICATE_ID, IntToStr(other));
    }
}

void TrackFixer::CheckCtrs()
{
    const RRObjList& list = m_tracks->GetCtrList();
    const int n = LiveCount(list);
    const std::unordered_set<int> repeated = RepeatedNumbers(list, n);
    for (int i = 0; i < n; ++i) {
        auto* c = dynamic_cast<Ctr*>(list.GetAt(i));
        if (!c)
            continue;
        if (c->id < 1)
            AddProblem(c, i, TPK_INVALID_ID);
        if (!LooksUp(list, c->id))
            AddProblem(c, i, TPK_UNRETRIEVABLE);
        if (HasEmptyBounds(*c))
            AddProblem(c, i, TPK_ZERO_SPACE);
        // A radius below 1 is reported apart from empty bounds, so one centre can yield both
        // problems.
        if (c->GetRadius() < 1)
            AddProblem(c, i, TPK_BAD_RADIUS);
        int other = -1;
        if (repeated.count(c->id) && list.IsDuplicateAt(i, other))
            AddProblem(c, i, TPK_DUPLICATE_ID, IntToStr(other));
    }
}

void TrackFixer::CheckStations()
{
    const RRObjList& list = m_tracks->GetStationList();
    const int n = LiveCount(list);
    const std::unordered_set<int> repeated = RepeatedNumbers(list, n);
    for (int i = 0; i < n; ++i) {
        auto* s = dynamic_cast<Station*>(list.GetAt(i));
        if (!s)
            continue;
        if (s->id < 1)
            AddProblem(s, i, TPK_INVALID_ID);
        if (!LooksUp(list, s->id))
            AddProblem(s, i, TPK_UNRETRIEVABLE);
        if (HasEmptyBounds(*s))
            AddProblem(s, i, TPK_ZERO_SPACE);
        if (s->GetName().IsEmpty())
            AddProblem(s, i, TPK_STATION_NO_NAME);
        int other = -1;
        if (repeated.count(s->id) && list.IsDuplicateAt(i, other))
            AddProblem(s, i, TPK_DUPLICATE_ID, IntToStr(other));
    }
}

void TrackFixer::CheckTrains()
{
    const RRObjList& list = m_trains->GetTrainList();
    const int n = LiveCount(list);
    const std::unordered_set<int> repeated = RepeatedNumbers(list, n);
    // Shared by all trains, so a car number must be unique across the whole layout and not just
    // within its train.
    std::unordered_set<int> seenCars;
    for (int i = 0; i < n; ++i) {
        auto* train = dynamic_cast<Train*>(list.GetAt(i));
        if (!train)
            continue;
        if (train->id < 1)
            AddProblem(train, i, TPK_INVALID_ID);
        int other = -1;
        if (repeated.count(train->id) && list.IsDuplicateAt(i, other))
            AddProblem(train, i, TPK_DUPLICATE_ID, IntToStr(other));

        // Taken by reference, so that the recorded pointers name the real cars and BuildReport can
        // highlight them.
        std::vector<Car>& cars = train->GetCars();
        for (int j = 0; j < static_cast<int>(cars.size()); ++j) {
            Car& car = cars[j];
            if (car.id < 1)
                AddProblem(&car, j, TPK_INVALID_ID);
            // The first car with a number passes and each later one is recorded. The detail names
            // the train where the repeat was found, not the one with the first car.
            if (!seenCars.insert(car.id).second)
                AddProblem(&car, j, TPK_DUPLICATE_ID, IntToStr(train->id));
        }
    }
}

CString TrackFixer::BuildReport(CRect& area)
{
    CString text;
    area.SetRectEmpty();
    for (const TrackFixProblem& p : m_problems) {
        CString line;
        if (!p.obj) {
            line = "null obj";
        } else {
            line.Format("%s %d: %s", p.obj->GetTypeName().c_str(), p.obj->id,
                        GetProblemText(p.kind));
            if (!p.detail.IsEmpty())
                line += CString(" [") + p.detail + "]";
            CRect bounds;
            p.obj->GetBounds(bounds);
            area.UnionRect(area, bounds);
            // Nothing in this class takes the highlight off again.
            p.obj->flags |= RRF_HILITE;
        }
        if (!text.IsEmpty())
            text += "\n";
        text += line;
        // Tested after a whole line is added, so no line is split: 490 characters plus a break and
        // a line of 40 make 531, and the report ends there. Problems beyond the cut are neither
        // highlighted nor counted in the area, though GetReportLines still lists them.
        if (text.GetLength() > kReportLimit) {
            text += "\n...\n";
            break;
        }
    }
    return text;
}

void TrackFixer::GetReportLines(std::vector<TrackCheckRow>& rows) const
{
    for (const TrackFixProblem& p : m_problems) {
        TrackCheckRow row;
        row.category = TCC_TRACK_ERROR;
        if (p.obj) {
            // The category follows the type of the object, not the kind of problem. Tracks,
            // centres and stations keep the general track category, and a problem without an
            // object keeps number 0 as well.
            switch (p.obj->type) {
            case RRT_CAR: row.category = TCC_DUPLICATE_CAR; break;
            case RRT_TRN: row.category = TCC_DUPLICATE_TRAIN; break;
            case RRT_JXN: row.category = TCC_JXN_ERROR; break;
            default: break;
            }
            row.number = p.obj->id;
        }
        row.textA = p.detail;
        row.textB = GetProblemText(p.kind);
        rows.push_back(row);
    }
}

void TrackFixer::ListLinkedTracks(std::vector<TrackCheckRow>& rows) const
{
    if (!m_tracks)
        return;
    const RRObjList& list = m_tracks->GetTrackList();
    for (int i = 0, n = LiveCount(list); i < n; ++i) {
        const auto* t = dynamic_cast<const Track*>(list.GetAt(i));
        CString layoutPath, trackRef;
        if (!t || !t->GetLinkLayout(layoutPath, trackRef, true))
            continue;
        // The upper-case form goes into the row as textA, with the path of the linked layout as
        // textB.
        CString ref = trackRef;
        ref.MakeUpper();
        rows.push_back({TCC_LINKED_TRACK, t->id, ref, layoutPath});
    }
}

void TrackFixer::ListRequiredCollections(std::vector<TrackCheckRow>& rows) const
{
    std::vector<CString> names;
    if (!m_trains || !m_trains->ListUsedCollections(names))
        return;
    // The check list shows a loaded collection by its own name; an unknown
    // one keeps the name the cars give.
    for (const CString& name : names) {
        // These two names stand for the stock cars, which need no collection of their own.
        if (StrEqual(name, "standard", true) || StrEqual(name, "default", true))
            continue;
        const CString known = GetModelServices().FindCarCollection(name);
        // textB always keeps the name the cars give, so the row can be traced back to them even
        // when textA shows a different one.
        rows.push_back({TCC_CARS_REQUIRED, 0, known.IsEmpty() ? name : known, name});
    }
}
