/*
 * Drags selected layout objects or grid lines with the mouse and turns the finished drag into an
 * undo step. A selection drag flags and records its objects at the start, moves them by the
 * difference from the last point, places junctions on their tangents and then resolves the links;
 * MoveTo ends it by joining a dropped junction to its target and clearing the flags. A grid drag
 * computes origin and spacing afresh from the line first grabbed. In both, objects are recorded
 * before they change, since undo depends on it.
 */
#include "doc/MoveTasks.h"

#include <algorithm>
#include <cstdlib>

#include <wx/dc.h>

#include "scenery/Arc.h"
#include "scenery/GeomUtil.h"
#include "track/Curve.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/LayoutDrawLock.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "undo/NudgeSelTask.h"
#include "undo/TaskMgr.h"
#include "view/tools/Tool.h"

namespace {

// What the drag draws and resolves: the selection and what it drags along.
constexpr uint32_t kDragFlags = OBJ_SELECTED | DRAGF_DRAGGED | DRAGF_LINKED;

// A curve centre, guide circle or turntable: the objects Shift resizes.
bool IsCentreLike(const RRObj& obj)
{
    const int type = obj.GetType();
    return type == RRT_CTR || type == RRT_CIR || type == RRT_TTB;
}

// Turntables are Jxn objects too, so the cast alone is not enough; they give null here and get no
// tangents.
Jxn* AsRealJxn(RRObj* obj)
{
    auto* j = dynamic_cast<Jxn*>(obj);
    return j && j->IsJunction() ? j : nullptr;
}

} // namespace

CDragSelectionTask::CDragSelectionTask(CKZMView* view, Layout* layout, int margin, CPlateSys* cache,
                                       int draggedJxn)
    : CDragTaskEx(view, margin, cache), CRRTask(layout), m_draggedJxn(draggedJxn)
{}

Tracks& CDragSelectionTask::GetTracks() const
{
    return m_layout->GetTracks();
}

void CDragSelectionTask::BeginDrag(const CPoint& point, int keyFlags)
{
    CDragTaskEx::BeginDrag(point, keyFlags);
    m_lastPoint = point;
    if (!m_layout)
        return;
    LayoutDrawLock lock;
    Tracks& tracks = GetTracks();
    // Flags left from before would pull unselected objects into this drag.
    for (RRObj* obj : CollectLayoutObjects(tracks, DRAGF_DRAGGED))
        obj->ClearFlags(DRAGF_DRAGGED);
    int count = 0;
    bool centre = false;
    bool turntable = false;
    for (RRObj* obj : CollectLayoutObjects(tracks, OBJ_SELECTED)) {
        // Recorded before the first move, so that undo finds the place the object started from.
        Record(obj, UNDO_MODIFIED);
        obj->AddFlags(DRAGF_DRAGGED);
        centre = centre || IsCentreLike(*obj);
        turntable = turntable || obj->GetType() == RRT_TTB;
        ++count;
    }
    // A table is dragged with its bridge and the bridge's two junctions.
    m_centreResize = (count == 1 && centre) || (turntable && count <= 4);
    // Runs once all dragged objects are flagged, because it tells moving ends from standing ones
    // by that flag. The loop after it flags the tracks at dragged junctions, which are then drawn
    // and resolved with the selection.
    BuildTangentList();
    for (RRObj* obj : CollectLayoutObjects(tracks, DRAGF_DRAGGED))
        if (auto* j = dynamic_cast<Jxn*>(obj))
            j->SetLinkedTrackFlags(DRAGF_LINKED);
}

// Notes that one junction must stay where the line from another touches the curve's circle. A
// point outside a circle has two such tangents, so the side is fixed now; otherwise the junction
// could jump to the other one during the drag. Ids are stored rather than pointers and are looked
// up again on each move.
void CDragSelectionTask::AddTangent(Jxn& place, const Jxn& lookAt, int curveNumber)
{
    auto* curve = dynamic_cast<Curve*>(GetTracks().FindTrack(curveNumber));
    if (!curve)
        return;
    curve->AddFlags(DRAGF_LINKED);
    TangentEntry e;
    e.place = place.id;
    e.lookAt = lookAt.id;
    e.side = IsPointLeftOfLine(curve->GetArc().ctr, place.GetPoint(), lookAt.GetPoint()) ? 1 : 0;
    e.curve = curveNumber;
    m_tangents.push_back(e);
}

// Finds the junctions that must slide along a curve to keep a straight track tangent to it. If
// dragged Q is joined by a straight track to a standing F at the end of a curve, F is placed on
// that curve's circle, looking at Q. If Q itself ends a curve, Q is placed, looking at F.
void CDragSelectionTask::BuildTangentList()
{
    m_tangents.clear();
    Tracks& tracks = GetTracks();
    for (RRObj* obj : CollectLayoutObjects(tracks, DRAGF_DRAGGED)) {
        Jxn* q = AsRealJxn(obj);
        if (!q)
            continue;
        int curveQ = -1;
        const bool qCurved = q->FindCurvedLink(curveQ);
        if (qCurved && !IsRecorded(q))
            Record(q, UNDO_MODIFIED);
        for (int i = 0; i < q->GetLinkCount(); ++i) {
            Track* t = q->GetLinkTrack(i);
            if (!t)
                continue;
            Jxn* f = t->GetOtherJxn(q->id);
            // An end that is dragged as well keeps its position relative to Q, so this track needs
            // no tangent.
            if (!f || f->HasFlags(DRAGF_DRAGGED | RRF_DEFUNCT))
                continue;
            int curveF = -1;
            bool fCurved = f->FindCurvedLink(curveF);
            if (qCurved) {
                if (fCurved && t->IsCurve()) {
                    // Both ends of this curve carry it: look past it along
                    // Q's other track instead.
                    f = nullptr;
                    for (int k = 0; k < q->GetLinkCount() && !f; ++k)
                        if (Track* other = q->GetLinkTrack(k); other && other != t)
                            f = other->GetOtherJxn(q->id);
                    if (!f)
                        continue;
                    // The junction now held in f is a different one, and the curve number found
                    // before does not belong to it.
                    fCurved = false;
                }
                AddTangent(*q, *f, curveQ);
            }
            if (fCurved) {
                Record(f, UNDO_MODIFIED);
                AddTangent(*f, *q, curveF);
            }
        }
    }
}

void CDragSelectionTask::SetEndPoint(const CPoint& point, int keyFlags)
{
    if (point == m_lastPoint || !m_layout)
        return;
    // Moves are relative to the last point, not to the start: from (100,50) to (103,48) everything
    // shifts by 3 and -2. The last point must therefore be brought up to date on each call that
    // moves.
    const int dx = point.x - m_lastPoint.x;
    const int dy = point.y - m_lastPoint.y;
    LayoutDrawLock lock;
    Tracks& tracks = GetTracks();
    // Shift is read on each move, so the user can change between resizing and moving within one
    // drag.
    const bool resize = m_centreResize && (keyFlags & MK_SHIFT);
    for (RRObj* obj : CollectLayoutObjects(tracks, DRAGF_DRAGGED)) {
        if (resize && IsCentreLike(*obj)) {
            // The centre stays and the distance to the mouse becomes half the side: centre
            // (100,100) and mouse (130,140) give 50, so the rectangle runs from 50 to 150 both
            // ways.
            const CPoint c = obj->GetRect().CenterPoint();
            const int half = PointDistanceRounded(c, point);
            obj->SetRect(CRect(c.x - half, c.y - half, c.x + half, c.y + half));
        } else {
            obj->MoveBy(dx, dy);
        }
    }
    m_lastPoint = point;
    // Has to wait until all dragged objects have moved, since a tangent depends on the circle's
    // centre and on the point looked from.
    ApplyTangents();
    // Tables first (they put their bridge junctions back on the circle),
    // then the tracks take their ends from their junctions.
    const std::vector<RRObj*> touched = CollectLayoutObjects(tracks, kDragFlags);
    for (RRObj* obj : touched)
        if (auto* j = dynamic_cast<Jxn*>(obj); j && !j->IsJunction())
            obj->ResolveLinks();
    for (RRObj* obj : touched)
        if (!dynamic_cast<Jxn*>(obj))
            obj->ResolveLinks();
    tracks.MarkShapesChanged();
}

void CDragSelectionTask::ApplyTangents()
{
    Tracks& tracks = GetTracks();
    // Entries are worked off in list order, so a later one sees the junctions already placed by
    // earlier ones. An entry whose objects are not found is skipped.
    for (const TangentEntry& e : m_tangents) {
        Jxn* place = tracks.FindJxn(e.place);
        const Jxn* lookAt = tracks.FindJxn(e.lookAt);
        const auto* curve = dynamic_cast<const Curve*>(tracks.FindTrack(e.curve));
        if (!place || !lookAt || !curve)
            continue;
        const CArc& arc = curve->GetArc();
        // Adding 0.5 before the cast rounds the radius to the nearest whole unit: 49.6 becomes 50.
        const CircleTangent tangent(arc.ctr, static_cast<int>(arc.radius + 0.5), lookAt->GetPoint(),
                                    e.side != 0);
        const CPoint to = tangent.GetTangentPoint();
        place->MoveBy(to.x - place->GetPoint().x, to.y - place->GetPoint().y);
    }
}

bool CDragSelectionTask::MoveTo(const CPoint& point, int keyFlags)
{
    const bool moved = CDragTaskEx::MoveTo(point, keyFlags);
    // A drag that did not move is not pushed: it must leave the model as it was.
    if (moved && m_draggedJxn != -1 && m_layout)
        DropDraggedJxn();
    // Reset so that one drag joins its junction at most once; the flags below are cleared whether
    // or not the drag moved.
    m_draggedJxn = -1;
    if (m_layout)
        for (RRObj* obj :
             CollectLayoutObjects(GetTracks(), OBJ_MARK | DRAGF_DRAGGED | DRAGF_LINKED))
            obj->ClearFlags(OBJ_MARK | DRAGF_DRAGGED | DRAGF_LINKED);
    return moved;
}

void CDragSelectionTask::DropDraggedJxn()
{
    Tracks& tracks = GetTracks();
    Jxn* dragged = tracks.FindJxn(m_draggedJxn);
    if (!dragged)
        return;
    // Dropped on neither a track nor a junction, the junction stays where it is and needs just its
    // own links rebuilt.
    if (m_dropNumber < 0 || (m_dropType != DROP_TRACK && m_dropType != DROP_JXN)) {
        tracks.RebuildJxnLinks(dragged->id);
        return;
    }
    LayoutDrawLock lock;
    if (m_dropType == DROP_TRACK)
        DropOnTrack(*dragged, m_dropNumber);
    else
        DropOnJxn(*dragged, m_dropNumber);
    // The drop may have changed track ends, so the links are rebuilt before the check runs on
    // them.
    tracks.RebuildAllJxnLinks();
    RunAutoTrackCheck(m_layout);
}

void CDragSelectionTask::DropOnTrack(Jxn& dragged, int trackNumber)
{
    Tracks& tracks = GetTracks();
    Track* track = tracks.FindTrack(trackNumber);
    // A track that ends at the junction already would be cut into a piece
    // of no length.
    if (!track || track->GetStartJxn() == dragged.id || track->GetEndJxn() == dragged.id)
        return;
    // The track is recorded whole before the cut, and the cars are noted on both sides of it,
    // because undo and redo must put them back on matching tracks.
    Record(track, UNDO_MODIFIED);
    m_cars.TakeBefore(m_layout);
    const int index = tracks.SplitTrackAtJxn(dragged.id, trackNumber);
    m_cars.TakeAfter(m_layout);
    tracks.RebuildJxnLinks(dragged.id);
    // The split answers the list index of the new piece, which is recorded as added so that undo
    // takes it out again.
    if (auto* piece = dynamic_cast<RRObj*>(tracks.GetTrackList().GetAt(index))) {
        Record(piece, UNDO_ADDED);
        piece->ResolveLinks();
    }
}

// Merges the dragged junction into the one it was dropped on by giving its tracks the target as
// their end. With 7 dropped on 12, a track from 7 to 3 then runs from 12 to 3, and a track from 7
// to 12 is removed. A target at a turntable is refused.
void CDragSelectionTask::DropOnJxn(Jxn& dragged, int jxnNumber)
{
    Tracks& tracks = GetTracks();
    Jxn* target = tracks.FindJxn(jxnNumber);
    int table = -1;
    if (!target || target == &dragged || target->IsAtTurntable(table))
        return;
    if (!IsRecorded(target))
        Record(target, UNDO_MODIFIED);
    // Works on a copy, so changes to the junction's links cannot disturb the loop.
    const std::vector<JxnLink> links = dragged.GetLinks();
    for (const JxnLink& link : links) {
        Track* t = tracks.FindTrack(link.track);
        if (!t)
            continue;
        if (t->GetOtherJxn(dragged.id) == target) {
            // It would join the target to itself with no length.
            RRObjList& list = tracks.GetTrackList();
            if (list.Remove(t) >= 0) {
                list.GetNumberSet().Remove(t->id);
                Record(t, UNDO_REMOVED);
            }
            continue;
        }
        Record(t, UNDO_MODIFIED);
        // The ends are tested separately, so a track with both at the dragged junction gets both
        // changed.
        if (t->GetStartJxn() == dragged.id)
            t->SetStartJxn(target->id);
        if (t->GetEndJxn() == dragged.id)
            t->SetEndJxn(target->id);
        t->ResolveLinks();
    }
    dragged.ClearLinksAndRoutes();
    // The junction is marked defunct instead of being taken out of the list; BuildTangentList
    // skips such junctions.
    dragged.AddFlags(RRF_DEFUNCT);
    tracks.RebuildJxnLinks(target->id);
}

void CDragSelectionTask::DrawFeedback(wxDC& dc)
{
    if (!m_layout)
        return;
    for (RRObj* obj : CollectLayoutObjects(GetTracks(), kDragFlags))
        obj->Draw(dc);
}

CRect CDragSelectionTask::GetFeedbackRect() const
{
    CRect total;
    if (!m_layout)
        return total;
    for (RRObj* obj : CollectLayoutObjects(GetTracks(), kDragFlags)) {
        CRect b;
        obj->GetBounds(b);
        total.UnionRect(total, b);
    }
    // An empty rectangle stays empty; inflating it would report a small area around the origin as
    // drawn.
    if (!total.IsRectEmpty())
        total.InflateRect(m_margin, m_margin);
    return total;
}

void CDragSelectionTask::Undo()
{
    // The objects come back first, then the links are rebuilt from them, and the cars go last
    // because they need the restored tracks to stand on. Redo keeps the same order.
    CRRTask::Undo();
    if (m_layout) {
        GetTracks().RebuildAllJxnLinks();
        m_cars.ApplyBefore(m_layout);
    }
}

void CDragSelectionTask::Redo()
{
    CRRTask::Redo();
    if (m_layout) {
        GetTracks().RebuildAllJxnLinks();
        m_cars.ApplyAfter(m_layout);
    }
}

// --- CDragGridTask

namespace {

// The line of the grid nearest to v, counted from the origin.
int GridLineIndex(int v, int origin, int spacing)
{
    // Adding half the spacing rounds to the nearest line: v 240, origin 10 and spacing 100 give
    // (230 + 50) / 100 = 2. Lines on either side of the origin count alike, and a spacing of 0 or
    // less gives 0 instead of a division by zero.
    return spacing > 0 ? (std::abs(v - origin) + spacing / 2) / spacing : 0;
}

// One axis of the drag. The fixed line is the one through the origin.
void DragGridAxis(int point, int heldIndex, bool move, int& origin, int& spacing)
{
    if (move) {
        origin = point - heldIndex * spacing;
        return;
    }
    // The origin line itself has nothing to stretch against.
    if (heldIndex <= 0)
        return;
    spacing = std::max(CDragGridTask::kMinSpacing, std::abs(point - origin) / heldIndex);
}

// Puts the picture where dims had it; size and network stay.
void SetBackgroundPlacement(Layout& layout, const LayoutDimensions& dims)
{
    LayoutDimensions now;
    layout.GetDimensions(now);
    now.bgOriginX = dims.bgOriginX;
    now.bgOriginY = dims.bgOriginY;
    now.bgWidth = dims.bgWidth;
    now.bgHeight = dims.bgHeight;
    layout.SetDimensions(now);
}

} // namespace

CDragGridTask::CDragGridTask(CKZMView* view, Layout* layout, int heldLines)
    : CDragTask(view, 0), CRRTask(layout), m_held(heldLines)
{
    if (!m_layout)
        return;
    // Both states start out equal, so an axis that is not held keeps its old values when the grid
    // is set.
    m_before = m_after = m_layout->GetGridState();
    m_layout->GetDimensions(m_beforeDims);
    for (RRObj* obj : CollectLayoutObjects(m_layout->GetTracks(), 0))
        Record(obj, UNDO_MODIFIED);
}

void CDragGridTask::BeginDrag(const CPoint& point, int keyFlags)
{
    CDragTask::BeginDrag(point, keyFlags);
    // Taken once from the grid as it was at the start; counted again during the drag, the held
    // line could change as the spacing does.
    m_heldIndex = CPoint(GridLineIndex(point.x, m_before.originX, m_before.spacingX),
                         GridLineIndex(point.y, m_before.originY, m_before.spacingY));
}

void CDragGridTask::SetEndPoint(const CPoint& point, int keyFlags)
{
    if (!m_layout)
        return;
    const bool move = (keyFlags & MK_SHIFT) != 0;
    // Bit 1 of the held lines stands for the x axis and bit 2 for the y axis; 3 is a crossing.
    if (m_held & 1)
        DragGridAxis(point.x, m_heldIndex.x, move, m_after.originX, m_after.spacingX);
    if (m_held & 2)
        DragGridAxis(point.y, m_heldIndex.y, move, m_after.originY, m_after.spacingY);
    // A crossing stretches both axes alike: the cells stay square.
    if ((m_held & 3) == 3 && !move && m_heldIndex.x > 0)
        m_after.spacingY = m_after.spacingX;
    // Starts from the layout's present state so that only origin and spacing are replaced.
    GridState now = m_layout->GetGridState();
    now.originX = m_after.originX;
    now.originY = m_after.originY;
    now.spacingX = m_after.spacingX;
    now.spacingY = m_after.spacingY;
    m_layout->SetGridState(now);
}

void CDragGridTask::Undo()
{
    if (!m_layout)
        return;
    // The dimensions after the drag are read here, while they still stand, because Redo needs them
    // for the background picture.
    m_layout->GetDimensions(m_afterDims);
    // The grid goes back before the recorded objects do, so their recorded state has the last word
    // over anything the grid change did to them.
    m_layout->SetGridState(m_before);
    CRRTask::Undo();
    SetBackgroundPlacement(*m_layout, m_beforeDims);
    // Redo sets the grid from this state, so it gets the size the layout has after the undo.
    m_after.width = m_layout->GetWidth();
    m_after.height = m_layout->GetHeight();
}

void CDragGridTask::Redo()
{
    if (!m_layout)
        return;
    m_layout->SetGridState(m_after);
    CRRTask::Redo();
    SetBackgroundPlacement(*m_layout, m_afterDims);
}

std::unique_ptr<CTask> ReleaseAsUndoTask(std::unique_ptr<CDragTask>& drag)
{
    // The drag and the undo task are separate bases of one object, so the cast crosses between
    // them. When it fails, the caller's pointer keeps the drag.
    auto* task = dynamic_cast<CTask*>(drag.get());
    if (!task)
        return nullptr;
    // Ownership is given up only after the cast succeeded, and the next line takes it over.
    drag.release();
    return std::unique_ptr<CTask>(task);
}
