/*
 * Performs the edits on selected straights and curves: setting marks, growing roadbed, turning
 * track into scenery lines, rotating, and keeping the old state for the properties window. The
 * edits look the selection up in the layout's lists, and what they modify has to be in the task's
 * undo record before the change, while new objects are entered once they exist. Track becomes
 * scenery by way of point chains, merged piece by piece and then built into polylines. Where the
 * undo record alone is not enough, Undo and Redo are extended: they test IsUndone first and then
 * do their extra work around the base call.
 */
#include "undo/TrackModTasks.h"

#include <algorithm>
#include <set>
#include <vector>

#include "foundation/Filename.h"
#include "foundation/FileRefs.h"
#include "foundation/ModelServices.h"
#include "foundation/Settings.h"
#include "ops/TrackLocn.h"
#include "scenery/GeomUtil.h"
#include "scenery/PolyObj.h"
#include "track/Curve.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "trains/Trains.h"
#include "undo/TrackTasks.h"

namespace {

// Flags of the mode changes (the tunnel and untouchable marks are the
// network's own flags).
constexpr uint32_t kTrackDisplayFlags = RRF_CARS_INVISIBLE | RRF_CARS_VISIBLE | RRF_TUNNEL;
// Junctions being moved carry this one; the rotation resolves them too.
constexpr uint32_t kMovingFlag = 0x4;

bool IsPieceType(const RRObj* obj)
{
    return obj && (obj->type == RRT_STR || obj->type == RRT_CUR);
}

// The result is a copy of the pointers in track list order, so a caller may change flags or add
// objects while walking it. That order also decides how the scenery chains grow together.
std::vector<Track*> SelectedPieces(Tracks& tracks)
{
    std::vector<Track*> out;
    for (CObj* obj : tracks.GetTrackList().Items())
        if (Track* t = AsTrack(obj); t && IsPieceType(t) && t->IsSelected())
            out.push_back(t);
    return out;
}

// A piece the scenery edits leave alone: under ground, hidden or fixed.
bool IsOrdinaryVisible(const Track& t)
{
    return !t.IsTunnel() && !t.IsHidden() && !t.IsUntouchable();
}

} // namespace

// --- the base

CModTrackSelTask::CModTrackSelTask(Layout* layout) : CRRTask(layout) {}

CModTrackSelTask::~CModTrackSelTask() = default;

// The clicked object is kept even when nothing gets recorded, because CTrackTypeTask reads its
// state later. Clicking a junction that was not selected leaves no piece selected, so the answer
// is false.
bool CModTrackSelTask::SaveSelectedTracks(RRObj* clicked)
{
    m_clicked = clicked;
    if (!m_layout)
        return false;
    Tracks& tracks = m_layout->GetTracks();
    // A clicked object that is already selected leaves the whole selection standing, so the edit
    // applies to all of it.
    if (clicked && !clicked->IsSelected()) {
        tracks.DeselectAll();
        clicked->Select();
    }
    bool any = false;
    for (Track* t : SelectedPieces(tracks)) {
        Record(t, UNDO_MODIFIED);
        any = true;
    }
    return any;
}

// --- hide, tunnel and untouchable

CTrackTypeTask::CTrackTypeTask(Layout* layout, int mode) : CModTrackSelTask(layout), m_mode(mode)
{}

// Relies on SaveSelectedTracks having run: it supplies the clicked object and records the tracks,
// while this method records only junctions. Without a clicked object the mark is set, not cleared.
void CTrackTypeTask::ModifyTrack()
{
    if (!m_layout || m_mode < 1 || m_mode > 3)
        return;
    bool on = false;
    if (m_clicked) {
        const Track* clicked = AsTrack(m_clicked);
        if (m_mode == 1)
            on = clicked && clicked->IsHidden();
        else
            on = (m_clicked->flags & (m_mode == 2 ? RRF_TUNNEL : RRF_UNTOUCHABLE)) != 0;
    }
    for (Track* t : SelectedPieces(m_layout->GetTracks())) {
        // Neighbouring pieces share a junction, so IsRecorded keeps it from being entered twice.
        // The record has to precede SetUntouchable, or undo would restore the changed state.
        if (m_mode == 3) {
            // The mark reaches the end junctions, so undo must find them too.
            for (int end : {0, 1})
                if (Jxn* j = t->GetJxnAtEnd(end); j && !IsRecorded(j))
                    Record(j, UNDO_MODIFIED);
            t->SetUntouchable(!on);
            continue;
        }
        // Hidden and tunnel exclude each other, so both are cleared before one is set. Hiding a
        // tunnel track therefore takes its tunnel mark off, and when the clicked track already had
        // the mark, the pieces end up with neither.
        t->flags &= ~kTrackDisplayFlags;
        t->SetHidden(false);
        if (!on) {
            if (m_mode == 1)
                t->SetHidden(true);
            else
                t->flags |= RRF_TUNNEL;
        }
    }
}

// --- roadbed

namespace {

// The fill is text: "C$" followed by the colour setting in decimal, so a setting of 255 gives
// "C$255".
CString SolidRoadbedFill()
{
    CString fill;
    fill.Format("C$%d", GetSettings().GetInt(SettingNo::SolidRoadbedColor));
    return fill;
}

// The solid setting wins over a picture. With no picture named the fill is empty; with one named
// but not found on disk, the solid colour stands in.
CString RoadbedFill()
{
    const Settings& s = GetSettings();
    if (s.GetBool(SettingNo::ShowSolidRoadbed))
        return SolidRoadbedFill();
    const CString picture = s[SettingNo::RoadbedBmap].value;
    if (picture.IsEmpty())
        return CString();
    const CString path =
        FindExistingPath(GetAppDataFolder() + "/Scenery/" + FromStoredPath(picture));
    return path.IsEmpty() ? SolidRoadbedFill() : path;
}

} // namespace

CGrowRoadbedTask::CGrowRoadbedTask(Layout* layout) : CModTrackSelTask(layout) {}

void CGrowRoadbedTask::ModifyTrack()
{
    if (!m_layout)
        return;
    const CString fill = RoadbedFill();
    for (Track* t : SelectedPieces(m_layout->GetTracks())) {
        if (!IsOrdinaryVisible(*t))
            continue;
        CRect swept;
        if (PolyObj* poly = t->MakeRoadbedPolygon(swept, fill))
            Record(poly, UNDO_ADDED);
    }
}

// --- track to scenery

namespace {

// A polyline under construction: its vertices in order.
struct Chain {
    std::vector<CPoint> pts;
    bool closed = false;
};

// Yields at least two points, which PolylineOfChain depends on. A curve is flattened through a
// temporary polygon; a straight, or a curve that gives fewer than two points, becomes the line
// between its two ends.
Chain ChainOfPiece(Tracks& tracks, Track& t)
{
    Chain c;
    if (auto* curve = dynamic_cast<Curve*>(&t)) {
        PolyObj flat(&tracks);
        flat.AppendArc(curve->GetArc());
        c.pts = flat.GetVertexPoints();
    }
    if (c.pts.size() < 2)
        c.pts = {t.GetEndPoint(0), t.GetEndPoint(1)};
    return c;
}

// Which end of an open chain (0 first, 1 last) lies within the tolerance of
// the point; -1 for neither.
int EndNear(const Chain& c, const CPoint& pt, int tolerance)
{
    // A closed chain has no free end, so nothing more can be joined to a finished ring.
    if (c.closed || c.pts.empty())
        return -1;
    if (PointsWithinBox(c.pts.front(), pt, tolerance))
        return 0;
    if (PointsWithinBox(c.pts.back(), pt, tolerance))
        return 1;
    return -1;
}

// The chain of the list, other than the excluded one, with an end near an
// end of the other chain: its index, and which ends meet; -1 when none.
int FindMeeting(const std::vector<Chain>& list, const Chain& other, int tolerance,
                int excluded, int& listEnd, int& otherEnd)
{
    // The first match in list order wins, and the two end outputs are written only on success.
    // Passing -1 as the excluded index excludes nothing.
    for (size_t i = 0; i < list.size(); ++i) {
        if (static_cast<int>(i) == excluded)
            continue;
        for (int e : {0, 1}) {
            const CPoint& pt = e ? other.pts.back() : other.pts.front();
            if (const int at = EndNear(list[i], pt, tolerance); at >= 0) {
                listEnd = at;
                otherEnd = e;
                return static_cast<int>(i);
            }
        }
    }
    return -1;
}

// Appends the other chain at the end of the grown one that meets it; the
// grown chain keeps its own end point there. Answers the end that grew.
int Attach(Chain& grown, int grownEnd, Chain other, int otherEnd)
{
    // Make the other chain start at the meeting point.
    if (otherEnd == 1)
        std::reverse(other.pts.begin(), other.pts.end());
    if (grownEnd == 1) {
        // The first point of the other chain is the meeting point and is left out. Growing
        // (0,0),(10,0) by (11,0),(20,0) gives (0,0),(10,0),(20,0).
        grown.pts.insert(grown.pts.end(), other.pts.begin() + 1, other.pts.end());
    } else {
        // Growing at the front needs the other chain turned round, which puts the meeting point
        // last; end() - 1 leaves it out.
        std::reverse(other.pts.begin(), other.pts.end());
        grown.pts.insert(grown.pts.begin(), other.pts.begin(), other.pts.end() - 1);
    }
    return grownEnd;
}

// Two points are not enough for a ring: a short single line may have both its ends within the
// tolerance.
bool EndsMeet(const Chain& c, int tolerance)
{
    return c.pts.size() > 2 && PointsWithinBox(c.pts.front(), c.pts.back(), tolerance);
}

// One piece's chain merged into the list as the scenery lines grow.
void MergeChain(std::vector<Chain>& list, Chain fresh, int tolerance)
{
    int listEnd = 0, freshEnd = 0;
    const int first = FindMeeting(list, fresh, tolerance, -1, listEnd, freshEnd);
    if (first < 0) {
        list.push_back(std::move(fresh));
        return;
    }
    Chain& grown = list[static_cast<size_t>(first)];
    // The piece's far end meets the chain's other end too: a ring.
    const CPoint farEnd = freshEnd ? fresh.pts.front() : fresh.pts.back();
    // Has to be settled before Attach, which takes the new piece's points and changes the ends of
    // the grown chain.
    const bool ring = EndNear(grown, farEnd, tolerance) == 1 - listEnd;
    const int grew = Attach(grown, listEnd, std::move(fresh), freshEnd);
    if (ring && EndsMeet(grown, tolerance)) {
        // The ends may still differ by up to the tolerance, so the last point is set exactly onto
        // the first.
        grown.pts.back() = grown.pts.front();
        grown.closed = true;
        return;
    }
    // A second chain at the free end just made closes the gap between two.
    const CPoint freeEnd = grew ? grown.pts.back() : grown.pts.front();
    // Both points of the probe are the same, so only chains near the free end can match, and which
    // end of the probe matched does not matter. The grown chain is excluded, as it would match its
    // own end.
    Chain probe{{freeEnd, freeEnd}, false};
    int secondEnd = 0, unused = 0;
    const int second = FindMeeting(list, probe, tolerance, first, secondEnd, unused);
    if (second < 0)
        return;
    Chain taken = std::move(list[static_cast<size_t>(second)]);
    list.erase(list.begin() + second);
    // Erasing moves later chains down by one, so the grown chain is looked up again and the
    // earlier reference is not used any more. With first 3 and second 1, it now stands at 2.
    Chain& target = list[static_cast<size_t>(second < first ? first - 1 : first)];
    Attach(target, grew, std::move(taken), secondEnd);
    // The limit is wider here than for a ring closed by one piece: a tolerance of 5 is tested as
    // 15. The end points keep their places.
    if (EndsMeet(target, 3 * tolerance))
        target.closed = true;
}

// The constructor takes the first two points and each further point adds one segment from its
// predecessor. The caller puts the result in the scenery list.
PolyObj* PolylineOfChain(Tracks& tracks, const Chain& c, int layer)
{
    auto* poly = new PolyObj(&tracks, c.pts[0], c.pts[1]);
    for (size_t i = 2; i < c.pts.size(); ++i)
        poly->GetSegments().emplace_back(c.pts[i - 1], c.pts[i]);
    if (c.closed)
        poly->Close();
    poly->RecalcBounds();
    poly->ResolveLinks();
    poly->SetLayer(layer);
    return poly;
}

} // namespace

CGrowSceneryTask::CGrowSceneryTask(Layout* layout, int layer)
    : CModTrackSelTask(layout), m_layer(layer)
{}

void CGrowSceneryTask::ModifyTrack()
{
    if (!m_layout)
        return;
    Tracks& tracks = m_layout->GetTracks();
    const int tolerance = GetSettings().GetInt(SettingNo::TrkToScnTolerance);

    const std::vector<Track*> selected = SelectedPieces(tracks);
    // Holds just the pieces that were turned into lines, so selected tunnel, hidden or untouchable
    // tracks are not removed with them.
    std::vector<RRObj*> pieces;
    std::vector<Chain> chains;
    for (Track* t : selected) {
        if (!IsOrdinaryVisible(*t))
            continue;
        pieces.push_back(t);
        MergeChain(chains, ChainOfPiece(tracks, *t), tolerance);
    }
    m_several = chains.size() > 1;

    // Old scenery is deselected first so that the new polylines are the only scenery selected when
    // the follow-up command is posted.
    for (CObj* obj : tracks.GetScenery().Items())
        if (obj && obj->IsSelected())
            obj->Deselect();
    for (const Chain& c : chains) {
        PolyObj* poly = PolylineOfChain(tracks, c, m_layer);
        tracks.GetScenery().Add(poly);
        poly->Select();
        Record(poly, UNDO_ADDED);
    }
    if (m_afterDo)
        GetModelServices().PostMainCommand(m_afterDo);

    // A train standing on them keeps the tracks.
    std::set<int32_t> numbers;
    // All selected tracks count here, also those left out of the chains: a train in a selected
    // tunnel keeps every track.
    for (const Track* t : selected)
        numbers.insert(t->id);
    std::set<Train*> trains;
    m_layout->GetTrains().CollectTrainsOnTracks(trains, numbers);
    // The removals go into the same task as the added polylines, so one undo brings the tracks
    // back and takes the lines away.
    if (trains.empty())
        RemoveWithFreeJxns(*this, pieces, {}, false);
}

// A repeated call does nothing, so the follow-up command is not posted again either. A command of
// 0 means none.
void CGrowSceneryTask::Undo()
{
    if (m_undo.IsUndone())
        return;
    CModTrackSelTask::Undo();
    if (m_afterUndo)
        GetModelServices().PostMainCommand(m_afterUndo);
}

void CGrowSceneryTask::Redo()
{
    if (!m_undo.IsUndone())
        return;
    CModTrackSelTask::Redo();
    if (m_afterDo)
        GetModelServices().PostMainCommand(m_afterDo);
}

// --- rotate and flip

CRotateTrackTask::CRotateTrackTask(Layout* layout, bool flip, bool horizontal, double degrees)
    : CModTrackSelTask(layout), m_flip(flip), m_horizontal(horizontal), m_degrees(degrees)
{
    // Recording is done here and not in ModifyTrack, so the old positions are held before anything
    // turns.
    if (!layout)
        return;
    Tracks& tracks = layout->GetTracks();
    for (CObj* obj : tracks.GetTrackList().Items())
        if (auto* curve = dynamic_cast<Curve*>(obj); curve && curve->IsSelected())
            Record(curve, UNDO_MODIFIED);
    // The end junctions of selected pieces move with them, selected or not,
    // and a curve at a moved junction is refitted: undo needs them all.
    std::set<int> moving = tracks.JxnNumbersOfTrackSet(tracks.GetSelectedTrackSet());
    for (CObj* obj : tracks.GetJxnList().Items())
        if (Jxn* j = AsJxn(obj); j && j->IsSelected())
            moving.insert(j->id);
    for (int n : moving) {
        Jxn* j = tracks.FindJxn(n);
        if (!j)
            continue;
        Record(j, UNDO_MODIFIED);
        for (Track* t : j->GetLinkedTracks()) {
            // All tracks at a selected junction are noted for ResolveMarked, but only curves are
            // recorded; IsRecorded skips those the first loop has already taken.
            if (j->IsSelected())
                m_linked.insert(t->id);
            if (t->IsCurve() && !IsRecorded(t))
                Record(t, UNDO_MODIFIED);
        }
    }
    for (CObj* obj : tracks.GetCtrList().Items()) {
        auto* rr = dynamic_cast<RRObj*>(obj);
        if (rr && rr->IsSelected() &&
            (rr->type == RRT_CTR || rr->type == RRT_CIR || rr->type == RRT_TTB))
            Record(rr, UNDO_MODIFIED);
    }
}

void CRotateTrackTask::ModifyTrack()
{
    if (!m_layout)
        return;
    Tracks& tracks = m_layout->GetTracks();
    const std::set<RRObj*> set = tracks.GetSelectedTrackSet();
    if (set.empty())
        return;
    tracks.RotateOrMirrorSet(set, m_flip, m_horizontal, m_degrees);
    ResolveMarked();
}

// Runs after the rotation and again after each undo and redo, since moved or restored objects need
// their links worked out for the new positions. Junctions and centres are resolved before the
// tracks.
void CRotateTrackTask::ResolveMarked()
{
    Tracks& tracks = m_layout->GetTracks();
    RRObjList* lists[] = {&tracks.GetJxnList(), &tracks.GetCtrList(), &tracks.GetTrackList()};
    for (RRObjList* list : lists)
        for (CObj* obj : list->Items())
            if (obj && (obj->IsSelected() || (obj->flags & kMovingFlag) || m_linked.count(obj->id)))
                obj->ResolveLinks();
    tracks.MarkShapesChanged();
}

void CRotateTrackTask::Undo()
{
    if (m_undo.IsUndone())
        return;
    CModTrackSelTask::Undo();
    ResolveMarked();
}

void CRotateTrackTask::Redo()
{
    if (!m_undo.IsUndone())
        return;
    CModTrackSelTask::Redo();
    ResolveMarked();
}

// --- the track properties window

CEditTrackObjsTask::CEditTrackObjsTask(Layout* layout) : CModTrackSelTask(layout)
{
    // Null leaves the selection as it is. The copy of the location table must be made now, before
    // the window writes; a layout without a table leaves it null, and Undo and Redo then skip that
    // part.
    SaveSelectedTracks(nullptr);
    if (const TrackLocnMgr* locns = layout ? layout->GetTrackLocnMgr() : nullptr) {
        m_locnsBefore = std::make_unique<TrackLocnMgr>();
        m_locnsBefore->CopyFrom(*locns);
    }
}

// Defined here because the header only declares TrackLocnMgr, and the unique_ptr members need the
// complete type to delete it.
CEditTrackObjsTask::~CEditTrackObjsTask() = default;

void CEditTrackObjsTask::Undo()
{
    if (m_undo.IsUndone())
        return;
    if (TrackLocnMgr* locns = m_layout ? m_layout->GetTrackLocnMgr() : nullptr;
        locns && m_locnsBefore) {
        // The window writes after the constructor has run, so the new table can first be saved at
        // undo time. It must be copied before the old one overwrites it, or Redo would have
        // nothing to bring back.
        if (!m_locnsAfter)
            m_locnsAfter = std::make_unique<TrackLocnMgr>();
        m_locnsAfter->CopyFrom(*locns);
        locns->CopyFrom(*m_locnsBefore);
    }
    CModTrackSelTask::Undo();
}

void CEditTrackObjsTask::Redo()
{
    if (!m_undo.IsUndone())
        return;
    if (TrackLocnMgr* locns = m_layout ? m_layout->GetTrackLocnMgr() : nullptr;
        locns && m_locnsAfter)
        locns->CopyFrom(*m_locnsAfter);
    CModTrackSelTask::Redo();
}
