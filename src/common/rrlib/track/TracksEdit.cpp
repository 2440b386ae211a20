// Editing the track network as a whole: laying and splitting track, making
// tables, turning, mirroring, shifting and rescaling everything.
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include <wx/image.h>

#include "foundation/Filename.h"
#include "foundation/ReadChecks.h"
#include "foundation/RectMapping.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "scenery/GeomUtil.h"
#include "scenery/PolyObj.h"
#include "scenery/ScnItemInfo.h"
#include "scenery/ScnObj.h"
#include "track/Ctr.h"
#include "track/Curve.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/LayoutDrawLock.h"
#include "track/Station.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "track/TrkPos.h"
#include "track/Turntable.h"
#include "track/Xfertable.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "undo/RRTaskUndoer.h"

// The geometry a rescale drag maps from, by object number.
struct RescaleSnapshot {
    // The end points are left out on purpose: RescaleToRect asks the curve for them once its
    // junctions have moved. The radius stays a double, so scaling starts from the unrounded value.
    struct ArcShot {
        CPoint centre;
        double radius = 0;
        int sense = 0;
    };
    // Objects are kept by number and looked up again at each step, so one that has gone in the
    // meantime is skipped.
    std::map<int, CPoint> jxns;
    std::map<int, CRect> tables;
    std::map<int, CPoint> centres;
    std::map<int, ArcShot> curves;
    std::map<int, CRect> stations;
    std::map<int, CRect> scenery;
};

namespace {

// Decides how a centre is moved: a table is carried by its whole rectangle, a plain centre by its
// point alone through MoveCtrTo.
bool IsTable(const Ctr& c)
{
    return c.IsTurntable() || c.type == RRT_XFT;
}

// A plain centre's square follows its point.
void MoveCtrTo(Ctr& c, const CPoint& pt)
{
    c.SetPoint(pt);
    c.SetRadius(c.GetRadius());
}

// Moves a junction for the edit. One that was there before the edit is
// recorded as modified before its first move, so that undo puts it back.
void MoveJxnRecorded(Jxn& j, const CPoint& pt, bool created, CRRTaskUndoer* undo)
{
    // A junction already in place gets neither a move nor an undo record.
    if (j.GetPoint() == pt)
        return;
    // A junction created by this edit already has an added record, so taking it back removes it
    // and its old position doesn't matter.
    if (!created && undo)
        undo->AddOp(&j, UNDO_MODIFIED);
    j.SetPoint(pt);
}

// A copy of a junction that a following step may move without recording it;
// null when no record is kept or the junction is new to the edit.
std::unique_ptr<RRObj> CopyBeforeUnrecordedStep(Jxn& j, bool created, CRRTaskUndoer* undo)
{
    // If the junction is already recorded, its earlier state is with the undoer and a second copy
    // would hold a later one.
    if (created || !undo || undo->IsRecorded(&j))
        return nullptr;
    return std::unique_ptr<RRObj>(dynamic_cast<RRObj*>(j.Clone()));
}

// After that step: a junction that moved is recorded with its earlier state.
void RecordMovedJxn(Jxn& j, std::unique_ptr<RRObj> before, CRRTaskUndoer* undo)
{
    // A null copy gives a null cast here, so callers can pass on whatever CopyBeforeUnrecordedStep
    // returned without testing it.
    const auto* was = dynamic_cast<const Jxn*>(before.get());
    // Only a change of position counts. The copy then passes to the undoer; otherwise it is freed
    // on return.
    if (undo && was && was->GetPoint() != j.GetPoint())
        undo->AddOp(&j, std::move(before));
}

} // namespace

// --- pieces

void Curve::MirrorAbout(const CPoint& centre, bool horizontal)
{
    // All three points are worked out before the arc is overwritten, since each is read from it.
    const CPoint c = MirrorPoint(m_arc.ctr, horizontal, centre);
    const CPoint s = MirrorPoint(m_arc.ps, horizontal, centre);
    const CPoint e = MirrorPoint(m_arc.pn, horizontal, centre);
    // Start and end keep their roles, so the sense must flip. Take a quarter arc about (0, 0) from
    // (10, 0) to (0, 10): mirrored left to right it runs from (-10, 0) to (0, 10), and with the
    // old sense it would sweep the other three quarters of the circle.
    m_ccw = m_ccw ? 0 : 1;
    m_arc.SetFromPoints(c, m_arc.RoundedRadius(), s, e, m_ccw);
}

// A turn, unlike a mirror, keeps the direction of travel, so the sense is passed on unchanged.
void Curve::RotateAbout(const CPoint& centre, double degrees)
{
    const CPoint c = RotatePoint(m_arc.ctr, degrees, centre);
    const CPoint s = RotatePoint(m_arc.ps, degrees, centre);
    const CPoint e = RotatePoint(m_arc.pn, degrees, centre);
    m_arc.SetFromPoints(c, m_arc.RoundedRadius(), s, e, m_ccw);
}

void Jxn::UpdateLinkedTracks()
{
    // Call this after the junction has moved, so that the tracks joined to it take up the new
    // position. A link slot without a track is passed over.
    for (int i = 0; i < GetLinkCount(); ++i)
        if (Track* t = GetLinkTrack(i))
            t->ResolveLinks();
}

// --- laying and splitting track

int Tracks::AddTrackBetweenPoints(const CPoint& p, const CPoint& q, int tolerance,
                                  CRRTaskUndoer* undo)
{
    LayoutDrawLock lock;
    bool createdA = false, createdB = false;
    // The results are junction numbers. When p and q are close together the second call may find
    // the junction the first one gave, so the code below allows for a and b being the same.
    const int a = FindOrCreateJxnAt(p, tolerance, &createdA, 0);
    const int b = FindOrCreateJxnAt(q, tolerance, &createdB, 0);
    // NewTrack returns a place in the list. The number is taken from the object straight away,
    // because the later steps look tracks up by number.
    auto* track = dynamic_cast<Track*>(m_tracks.GetAt(NewTrack(a, b, false)));
    const int n = track->id;
    Jxn* ja = FindJxn(a);
    Jxn* jb = FindJxn(b);
    if (undo) {
        if (createdA)
            undo->AddOp(ja, UNDO_ADDED);
        if (createdB)
            undo->AddOp(jb, UNDO_ADDED);
        undo->AddOp(track, UNDO_ADDED);
    }

    std::unique_ptr<RRObj> beforeA = CopyBeforeUnrecordedStep(*ja, createdA, undo);
    // With one junction at both ends a single copy is enough; the second stays null and
    // RecordMovedJxn then does nothing for it.
    std::unique_ptr<RRObj> beforeB =
        jb != ja ? CopyBeforeUnrecordedStep(*jb, createdB, undo) : nullptr;
    // This holds the number of the piece ConnectJxns reports, or -1 if there is none. The walk
    // below leaves that piece alone, just as it does the new track. A successful table fit skips
    // the connecting curve altogether.
    int m = -1;
    if (!FitJxnsToXfertable(a, b, tolerance, n)) {
        const int curve = ConnectJxns(a, b, undo, createdA, createdB, tolerance, n);
        if (const CObj* c = curve >= 0 ? m_tracks.GetAt(curve) : nullptr)
            m = c->id;
    }
    // Fitting moves an existing junction onto a table bridge end or edge
    // without a record of its own; undo must still put it back.
    RecordMovedJxn(*ja, std::move(beforeA), undo);
    RecordMovedJxn(*jb, std::move(beforeB), undo);
    // A table junction that keeps its own links hands the piece a new one.
    if (undo)
        for (int end : {0, 1}) {
            // If the track's end no longer carries the number it was laid with, the fit has put
            // another junction there, and that one needs its own record.
            const int now = end ? track->GetEndJxn() : track->GetStartJxn();
            if (now != (end ? b : a))
                if (Jxn* own = FindJxn(now); own && !undo->IsRecorded(own))
                    undo->AddOp(own, UNDO_ADDED);
        }

    // Every piece an end falls on is split there. Split pieces are appended
    // and tested too; each split moves an end onto a piece end, so the walk
    // is bounded by a few passes over the list.
    const int limit = 3 * m_tracks.GetCount() + 4;
    // The count is read afresh on each pass so that appended halves are reached, while the limit
    // is fixed beforehand: 10 pieces at the start allow at most 34 steps.
    for (int i = 0; i < m_tracks.GetCount() && i < limit; ++i) {
        auto* t = dynamic_cast<Track*>(m_tracks.GetAt(i));
        if (!t || t->id == n || t->id == m)
            continue;
        for (const int j : {a, b}) {
            Jxn* jx = FindJxn(j);
            // A piece that already ends at the junction has nothing to split
            // there (a curve's end would give a piece of no length).
            if (!jx || t->GetStartJxn() == j || t->GetEndJxn() == j)
                continue;
            // This is a copy because HitTestAndSnap may change it to the place on the piece; the
            // junction itself moves only after a hit.
            CPoint pt = jx->GetPoint();
            if (!t->HitTestAndSnap(pt, tolerance))
                continue;
            // The record has to come before the split, which shortens this piece.
            if (undo)
                undo->AddOp(t, UNDO_MODIFIED);
            // The junction goes onto the piece before the split, because SplitTrackAtJxn takes the
            // cut of a curve from the junction's position.
            MoveJxnRecorded(*jx, pt, j == a ? createdA : createdB, undo);
            const int piece = SplitTrackAtJxn(j, t->id);
            if (undo && piece >= 0)
                undo->AddOp(dynamic_cast<RRObj*>(m_tracks.GetAt(piece)), UNDO_ADDED);
            break;
        }
    }
    // Links are rebuilt once the walk is over, since the splits may have changed which pieces end
    // at the two junctions.
    RebuildJxnLinks(a);
    RebuildJxnLinks(b);
    // Snapping during the walk may have moved the ends after the track was laid, so it is brought
    // up to date last.
    if (Track* t = FindTrack(n))
        t->ResolveLinks();
    // The result is the track's number, whereas SplitTrackAtJxn returns a list index.
    return n;
}

// The old track keeps its number and its start and is cut short at the junction; a new piece runs
// from there to the old end. Returns the new piece's list index, or -1 if the track or junction is
// not found. The junction must already stand at the cut, and recording for undo is left to the
// caller.
int Tracks::SplitTrackAtJxn(int jxnNumber, int trackNumber)
{
    Track* t = FindTrack(trackNumber);
    Jxn* j = FindJxn(jxnNumber);
    if (!t || !j)
        return -1;
    LayoutDrawLock lock;
    // Both ends are read first, because SetEndJxn below replaces the old end that the new piece
    // needs.
    const int s = t->GetStartJxn();
    const int e = t->GetEndJxn();
    TrkPos::TrackLength(t);
    const CString label = t->tag;
    t->SetEndJxn(jxnNumber);
    int index = -1;
    if (auto* c = dynamic_cast<Curve*>(t)) {
        // Both halves lie on the same circle, so the new curve takes over centre, radius and
        // sense, and only the old curve's end moves to the cut.
        const CPoint centre = c->GetArc().ctr;
        const int radius = c->GetArc().RoundedRadius();
        c->SetArcEnd(j->GetPoint(), 1);
        index = NewCurve(jxnNumber, e, centre, radius, c->IsCcw(), c->IsHidden());
    } else {
        t->ResolveLinks();
        // The second half stays hidden with the first: a split must not
        // bring half of a hidden track into view.
        index = NewTrack(jxnNumber, e, t->IsHidden());
        dynamic_cast<Track*>(m_tracks.GetAt(index))->ResolveLinks();
    }
    auto* piece = dynamic_cast<Track*>(m_tracks.GetAt(index));
    piece->InheritRoadStyle();
    piece->tag = label;

    // Cars beyond the cut stand on the new piece now, as far from its start
    // as they were beyond the cut.
    const int kept = t->GetLength();
    if (Layout* layout = GetLayout())
        for (CObj* obj : layout->GetTrains().GetTrainList().Items()) {
            auto* train = dynamic_cast<Train*>(obj);
            if (!train || !train->HasCarOnTrack(trackNumber))
                continue;
            // Cars are tested one by one, so a train standing across the cut ends up with some
            // cars on each piece.
            for (Car& car : train->GetCars()) {
                TrkPos& pos = car.GetPos();
                if (pos.GetTrackNumber() == trackNumber && pos.GetDistFromStart() > kept) {
                    pos.SetTrackNumber(piece->id);
                    pos.SetDistFromStart(pos.GetDistFromStart() - kept);
                }
            }
        }

    RebuildJxnLinks(s);
    RebuildJxnLinks(e);
    // For a curve the links at the cut are not rebuilt here; AddTrackBetweenPoints does that for
    // both its ends after its walk.
    if (!t->IsCurve())
        RebuildJxnLinks(jxnNumber);
    return index;
}

// Points are paired by position and surplus ones ignored, so 3 starts and 2 ends give 2 tracks.
// Each end gets a new junction without a search for one nearby, so tracks that share a point are
// not joined. Returns track numbers, and nothing is recorded for undo.
std::vector<int> Tracks::AddTracksBetweenPointPairs(const std::vector<CPoint>& starts,
                                                    const std::vector<CPoint>& ends)
{
    LayoutDrawLock lock;
    std::vector<int> out;
    const size_t count = std::min(starts.size(), ends.size());
    for (size_t i = 0; i < count; ++i) {
        const int s = dynamic_cast<Jxn*>(m_jxns.GetAt(NewJxn(starts[i].x, starts[i].y, 0)))->id;
        const int e = dynamic_cast<Jxn*>(m_jxns.GetAt(NewJxn(ends[i].x, ends[i].y, 0)))->id;
        auto* t = dynamic_cast<Track*>(m_tracks.GetAt(NewTrack(s, e, false)));
        t->ResolveLinks();
        RebuildJxnLinks(s);
        RebuildJxnLinks(e);
        out.push_back(t->id);
    }
    return out;
}

// These are track numbers rather than list positions, so one deletion does not change what the
// remaining entries refer to.
void Tracks::DeleteTracks(const std::vector<int>& numbers)
{
    LayoutDrawLock lock;
    for (int n : numbers)
        DeleteTrack(n);
}

// --- tables

int Tracks::AddTurntable(int x, int y, int radius, CRRTaskUndoer* undo)
{
    LayoutDrawLock lock;
    const CPoint c(x, y);
    // The far points only set the direction of a diagonal through the centre. With centre (500,
    // 500) and radius 100 the bridge runs from about (429, 429) to (571, 571).
    const CPoint p1 = PointAlongLine(c, CPoint(x - 5000, y - 5000), radius);
    const CPoint p2 = PointAlongLine(c, CPoint(x + 5000, y + 5000), radius);
    // The bridge comes first because the table is built with its track number.
    const int bridge = AddTrackBetweenPoints(p1, p2, 1, undo);
    return NewTurntable(x, y, radius, bridge);
}

int Tracks::AddTransferTable(const CRect& rect, double angle, CRRTaskUndoer* undo)
{
    LayoutDrawLock lock;
    const CPoint c = rect.CenterPoint();
    // Half the height is rounded down: a pit 101 high gets a bridge reaching 50 each way from the
    // centre.
    const int h = rect.Height() / 2;
    // The bridge is laid upright whatever the angle; the angle is handed to the table alone.
    const int bridge = AddTrackBetweenPoints(CPoint(c.x, c.y - h), CPoint(c.x, c.y + h), 1, undo);
    return m_ctrs.Add(new Xfertable(rect, this, angle, bridge));
}

void Tracks::SplitTableRayJxns()
{
    LayoutDrawLock lock;
    // The list does not change here: detaching only adds junctions.
    for (CObj* obj : m_ctrs.Items())
        if (auto* table = dynamic_cast<Turntable*>(obj); table && table->IsTurntable())
            table->DetachTracksAtBridge();
}

void Tracks::ConvertTrackRunToXfertable(int first, int last)
{
    // The index last is one past the run: with first 10 and last 19, k is 8 and the tracks used
    // lie between 10 and 18.
    const int k = last - first - 1;
    auto trackAt = [this](int i) { return dynamic_cast<Track*>(m_tracks.GetAt(i)); };
    Track* t0 = trackAt(first);
    // The run needs the first track and at least two after it; every index
    // used is looked up safely below.
    if (!t0 || k < 2)
        return;
    LayoutDrawLock lock;
    t0->flags |= RRF_MARK;
    TrkPos::TrackLength(t0);
    if (Track* next = trackAt(first + 1))
        TrkPos::TrackLength(next);

    const CPoint s0 = t0->GetEndPoint(0), e0 = t0->GetEndPoint(1);
    // The first track sets the direction of the whole table; the factor turns radians into
    // degrees.
    const double angle = VectorAngle(e0 - s0) * 180.0 / kPi;

    // A run whose next two tracks can't both be read is treated as skewed.
    bool skewed = true;
    Track* t1 = trackAt(first + 1);
    Track* t2 = trackAt(first + 2);
    if (t1 && t2) {
        const CPoint at = t1->GetEndPoint(0);
        // This compares two directions seen from the start of the second track: to its own other
        // end, and to the start of the third.
        double between = (VectorAngle(t1->GetEndPoint(1) - at) - VectorAngle(t2->GetEndPoint(0) - at)) *
                         180.0 / kPi;
        between = std::fabs(between);
        // Folds the difference into 0 to 180, so 350 degrees counts as 10.
        if (between > 180.0)
            between = 360.0 - between;
        const int whole = RoundHalfAway(between);
        // Anything from 88 to 92 whole degrees passes as a right angle, which leaves room for
        // rounded coordinates.
        skewed = whole < 88 || whole > 92;
    }
    // Picks the tracks that give the corners. With k = 8 a square run uses offsets 1, 5, 4 and 8
    // from the first track, the outer ones of two rows of four; a skewed run uses 1, 2, 7 and 8,
    // the first and last pairs.
    const int s = skewed ? 1 : k / 2;
    const int u = skewed ? k - 2 : s - 1;
    Track* c1 = trackAt(first + 1);
    Track* c2 = trackAt(first + 1 + s);
    Track* c3 = trackAt(first + 1 + u);
    Track* c4 = trackAt(first + k);
    if (!c1 || !c2 || !c3 || !c4)
        return;
    CPoint corners[4] = {c1->GetEndPoint(1), c2->GetEndPoint(0), c3->GetEndPoint(1),
                         c4->GetEndPoint(0)};
    CPoint mid(0, 0);
    for (const CPoint& p : corners) {
        mid.x += p.x;
        mid.y += p.y;
    }
    mid = CPoint(mid.x / 4, mid.y / 4);
    CRect box;
    for (CPoint& p : corners) {
        // The corners are turned back by the track's angle about their middle, so that an upright
        // box can enclose them; SetRotation turns the finished object again.
        p = RotatePoint(p, -angle, mid);
        UnionRects(box, box, RectAroundPoint(p, 1));
    }
    const int half = GetSettings().GetInt(SettingNo::RoadbedWidth) / 2;
    box.top -= half;
    box.bottom += half;
    // This quarter turn of the box belongs with the 90 degrees added to the rotation below;
    // changing one without the other would leave the pit lying crosswise.
    RotateRectQuarter(box);

    double rotation = angle + 90.0;
    // Brings the sum back below a full turn: 300 + 90 becomes 30.
    if (rotation >= 360.0)
        rotation -= 360.0;
    auto* scn = dynamic_cast<ScnObj*>(m_scenery.GetAt(NewScnObj(box, SCN_RECT)));
    if (!scn)
        return;
    scn->SetRotation(rotation);
    // The scenery object becomes the pit of a table; the import keeps no
    // undo history.
    CRRTaskUndoer discarded(GetLayout());
    scn->ConvertToXfertable(&discarded);
}

// --- scenery items

int Tracks::AddSceneryItemAt(const CString& file, const CPoint& pt, bool snap, CRRTaskUndoer* undo)
{
    // Returns the list index of the object placed, the last one for a scenery file, or -1 if
    // nothing was placed.
    const CSize size = ScnItemInfo(file).GetLayoutSize();
    const CRect target(pt.x - size.cx / 2, pt.y - size.cy / 2, pt.x + size.cx / 2,
                       pt.y + size.cy / 2);
    auto snapped = [snap](CRect r) {
        if (snap) {
            // Only the top left corner is snapped; the rectangle is shifted as a whole and keeps
            // its size.
            const CPoint tl = SnapToSceneryGrid(r.TopLeft());
            r.OffsetRect(tl.x - r.left, tl.y - r.top);
        }
        return r;
    };
    LayoutDrawLock lock;

    if (file.Right(4).CompareNoCase(".scn") == 0) {
        ScnObjList loaded;
        if (!loaded.LoadScnFile(GetLayout(), file))
            return -1;
        int last = -1;
        // The file's numbers move past this layout's highest; when that
        // would leave the number range nothing is placed.
        const int64_t shift = static_cast<int64_t>(GetHighestNumber(true)) - loaded.GetMinId() + 1;
        int32_t top = 0;
        if (!loaded.IsEmpty() && !AddToNumber(loaded.GetMaxId(), shift, top)) {
            loaded.DeleteAll();
            return -1;
        }
        if (!loaded.IsEmpty()) {
            const int offset = static_cast<int>(shift);
            CRect extent;
            loaded.GetExtent(extent);
            // One common shift brings the centre of the whole group to the target and keeps the
            // objects' arrangement. Snapping is then done object by object, so it can change the
            // gaps between them slightly.
            const CPoint from = extent.CenterPoint(), to = target.CenterPoint();
            const int dx = to.x - from.x, dy = to.y - from.y;
            // The file holds no tables: a table number in it would name an
            // unrelated table of this layout.
            for (ScnObj* s : loaded.GetFlatList())
                s->SetTableNumber(0);
            for (CObj* obj : loaded.Items()) {
                auto* s = dynamic_cast<ScnObj*>(obj);
                if (!s)
                    continue;
                s->SetTracks(this);
                RRObj* clone = AddClone(s);
                if (!clone)
                    continue;
                // The clone carries the file's number until this shift, so it must come before
                // links are resolved and undo is recorded.
                m_scenery.ShiftNumber(clone, offset);
                CRect bounds;
                s->GetBounds(bounds);
                CRect place = bounds;
                place.OffsetRect(dx, dy);
                place = snapped(place);
                clone->MoveBy(place.left - bounds.left, place.top - bounds.top);
                clone->ResolveLinks();
                last = m_scenery.IndexOf(clone);
                if (undo)
                    undo->AddOp(clone, UNDO_ADDED);
            }
        }
        // The layout holds clones, so the loaded originals can go.
        loaded.DeleteAll();
        ScnObjList::SetLastScnFile(file);
        return last;
    }

    // A picture that cannot be measured has no size to be placed at.
    if (target.IsRectEmpty())
        return -1;
    const int index = NewScnObj(target, SCN_RECT);
    auto* obj = dynamic_cast<ScnObj*>(m_scenery.GetAt(index));
    if (!obj)
        return -1;
    // The full path as spelled on disk: a relative name would otherwise be
    // looked for among the shipped scenery pictures.
    const CString found = FindExistingPath(ToInternalSeparators(file));
    obj->SetFillPicture(found.IsEmpty() ? ToInternalSeparators(file) : FullPath(found));
    // If the picture can't be loaded, the object keeps the target rectangle as it is, without
    // snapping.
    if (const wxImage* image = obj->LoadFillImage()) {
        const CRect fit =
            FitRectKeepAspect(CRect(0, 0, image->GetWidth(), image->GetHeight()), target);
        obj->SetRect(snapped(fit));
    }
    obj->ResolveLinks();
    if (undo)
        undo->AddOp(obj, UNDO_ADDED);
    return index;
}

// --- turning, mirroring, shifting

void Tracks::RotateOrMirrorSet(const std::set<RRObj*>& objects, bool mirror, bool horizontal,
                               double degrees)
{
    LayoutDrawLock lock;
    // Being a set, this names a junction shared by several tracks once, so it is not turned twice.
    const std::set<int> jxns = JxnNumbersOfTrackSet(objects);
    // The centre is taken once, before anything moves; measured again halfway it would drift.
    const CPoint c = GetTrackSetBounds(objects, 100).CenterPoint();
    auto turn = [&](const CPoint& p) {
        return mirror ? MirrorPoint(p, horizontal, c) : RotatePoint(p, degrees, c);
    };
    // Junctions go first, because the straight tracks below are resolved from their new positions.
    for (int n : jxns)
        if (Jxn* j = FindJxn(n))
            j->SetPoint(turn(j->GetPoint()));
    for (RRObj* obj : objects) {
        if (auto* curve = dynamic_cast<Curve*>(obj)) {
            if (mirror)
                curve->MirrorAbout(c, horizontal);
            else
                curve->RotateAbout(c, degrees);
            continue;
        }
        // A straight track follows its junctions; its bounds must too, or
        // the next turn finds a stale centre.
        if (auto* track = dynamic_cast<Track*>(obj)) {
            track->ResolveLinks();
            continue;
        }
        // Other kinds of object in the set are left where they are.
        if (obj->type != RRT_CTR && obj->type != RRT_CIR && obj->type != RRT_TTB)
            continue;
        auto* ctr = dynamic_cast<Ctr*>(obj);
        if (!ctr)
            continue;
        const CPoint from = ctr->GetPoint();
        const CPoint to = turn(from);
        // The rectangle is shifted with the point, not turned, so it keeps its size and shape.
        CRect r = ctr->rect;
        r.OffsetRect(to.x - from.x, to.y - from.y);
        ctr->SetPoint(to);
        ctr->SetRect(r);
        ctr->ResolveLinks();
    }
}

void Tracks::RotateAll(bool ccw, bool keep, const CPoint& centre)
{
    LayoutDrawLock lock;
    // The old size is read now because the shift at the end needs it and the owner's width and
    // height are then swapped.
    const int w = m_owner ? m_owner->GetWidth() : 0;
    const int h = m_owner ? m_owner->GetHeight() : 0;
    auto turned = [&](CPoint p) {
        RotatePointRightAngle(p, centre, ccw);
        return p;
    };
    for (CObj* obj : m_tracks.Items())
        if (auto* c = dynamic_cast<Curve*>(obj)) {
            CArc& arc = c->GetArc();
            arc.SetFromPoints(turned(arc.ctr), arc.radius, turned(arc.ps), turned(arc.pn), arc.sense);
        }
    for (CObj* obj : m_jxns.Items())
        if (auto* j = dynamic_cast<Jxn*>(obj))
            j->SetPoint(turned(j->GetPoint()));
    for (CObj* obj : m_ctrs.Items()) {
        auto* c = dynamic_cast<Ctr*>(obj);
        if (!c)
            continue;
        if (IsTable(*c)) {
            CRect r = c->rect;
            RotateRectRightAngle(r, centre, ccw);
            c->SetRect(r);
            c->ResolveLinks();
        } else {
            MoveCtrTo(*c, turned(c->GetPoint()));
        }
    }
    for (CObj* obj : m_stations.Items())
        if (auto* s = dynamic_cast<RRObj*>(obj)) {
            CRect r = s->rect;
            RotateRectRightAngle(r, centre, ccw);
            s->SetRect(r);
        }
    for (CObj* obj : m_scenery.Items())
        if (auto* s = dynamic_cast<ScnObj*>(obj))
            s->TurnQuarter(centre, ccw);
    // The shift brings the layout back to positive coordinates after a turn about the origin. With
    // a width of 300 a counterclockwise turn takes (300, 0) to (0, -300), so 300 is added to y; a
    // clockwise turn needs the old height added to x.
    if (keep) {
        if (ccw)
            OffsetAll(0, w);
        else
            OffsetAll(h, 0);
    }
    if (m_owner) {
        m_owner->SetWidth(h);
        m_owner->SetHeight(w);
    }
    // Links are resolved last, when turning and shifting are both done.
    ResolveAllLinks();
}

void Tracks::OffsetAll(int dx, int dy)
{
    LayoutDrawLock lock;
    // Junctions must move before the curves: further down only the arc's centre gets the offset,
    // while the ends are taken from GetEndPoint as already moved.
    for (CObj* obj : m_jxns.Items())
        if (auto* j = dynamic_cast<Jxn*>(obj))
            j->SetPoint(j->GetPoint() + CPoint(dx, dy));
    for (CObj* obj : m_ctrs.Items()) {
        auto* c = dynamic_cast<Ctr*>(obj);
        if (!c)
            continue;
        if (IsTable(*c)) {
            // The table's own rectangle: a transfer table's pit is no square.
            CRect r = c->rect;
            r.OffsetRect(dx, dy);
            c->SetRect(r);
            c->ResolveLinks();
        } else {
            MoveCtrTo(*c, c->GetPoint() + CPoint(dx, dy));
        }
    }
    for (CObj* obj : m_tracks.Items())
        if (auto* c = dynamic_cast<Curve*>(obj)) {
            CArc& arc = c->GetArc();
            arc.SetFromPoints(arc.ctr + CPoint(dx, dy), arc.RoundedRadius(), c->GetEndPoint(0),
                              c->GetEndPoint(1), arc.sense);
        }
    for (const CObjList* list : {static_cast<const CObjList*>(&m_stations),
                                 static_cast<const CObjList*>(&m_scenery)})
        for (CObj* item : list->Items())
            if (auto* obj = dynamic_cast<RRObj*>(item)) {
                CRect r = obj->rect;
                r.OffsetRect(dx, dy);
                obj->SetRect(r);
            }
}

// --- rescaling

void Tracks::BeginRescale(const CRect& r)
{
    // Call this once at the start of a drag; each later rectangle is measured against this one. A
    // new call replaces the earlier snapshot.
    m_rescaleRef = r;
    auto shot = std::make_shared<RescaleSnapshot>();
    for (CObj* obj : m_jxns.Items())
        if (auto* j = dynamic_cast<Jxn*>(obj))
            shot->jxns[j->id] = j->GetPoint();
    for (CObj* obj : m_ctrs.Items())
        if (auto* c = dynamic_cast<Ctr*>(obj)) {
            if (IsTable(*c))
                shot->tables[c->id] = c->rect;
            else
                shot->centres[c->id] = c->GetPoint();
        }
    // Only curves need a shot of their own; straight tracks are resolved again from their
    // junctions.
    for (CObj* obj : m_tracks.Items())
        if (auto* c = dynamic_cast<Curve*>(obj))
            shot->curves[c->id] = {c->GetArc().ctr, c->GetArc().radius, c->GetArc().sense};
    for (CObj* obj : m_stations.Items())
        if (auto* s = dynamic_cast<RRObj*>(obj))
            shot->stations[s->id] = s->rect;
    for (CObj* obj : m_scenery.Items())
        if (auto* s = dynamic_cast<RRObj*>(obj))
            shot->scenery[s->id] = s->rect;
    m_rescaleShot = shot;
}

// Can be called repeatedly during a drag, as each call gives the full result. From a width of 100,
// a point at 30 goes to 60 for width 200 and then to 45 for width 150, not to a share of 60.
// Without a snapshot it does nothing.
void Tracks::RescaleToRect(const CRect& r)
{
    if (!m_rescaleShot)
        return;
    LayoutDrawLock lock;
    const RescaleSnapshot& shot = *m_rescaleShot;
    const CRect& from = m_rescaleRef;
    // Always from the snapshot: repeated steps do not pile up rounding.
    for (const auto& [n, p] : shot.jxns)
        if (Jxn* j = FindJxn(n))
            j->SetPoint(MapPointBetween(p, from, r));
    for (const auto& [n, rect] : shot.tables)
        if (Ctr* c = FindCtr(n)) {
            c->SetRect(MapRectBetween(rect, from, r));
            c->ResolveLinks();
        }
    for (const auto& [n, p] : shot.centres)
        if (Ctr* c = FindCtr(n))
            MoveCtrTo(*c, MapPointBetween(p, from, r));
    // The radius follows the horizontal scale alone, since an arc has one radius even when the
    // drag stretches the two directions differently. The junctions have moved by now, so the end
    // points are the new ones.
    for (const auto& [n, a] : shot.curves)
        if (auto* c = dynamic_cast<Curve*>(FindTrack(n)))
            c->GetArc().SetFromPoints(MapPointBetween(a.centre, from, r),
                                      ScaleXBetween(a.radius, from, r), c->GetEndPoint(0),
                                      c->GetEndPoint(1), a.sense);
    // Resolving waits until junctions, tables and arcs all have their new geometry.
    for (CObj* obj : m_tracks.Items())
        if (obj)
            obj->ResolveLinks();
    for (const auto& [n, rect] : shot.stations)
        if (Station* s = FindStation(n))
            s->SetRect(MapRectBetween(rect, from, r));
    for (const auto& [n, rect] : shot.scenery)
        if (ScnObj* s = FindScnObj(n))
            s->SetRect(MapRectBetween(rect, from, r));
}

// --- smaller operations

void Tracks::SetTagOfObjects(const std::set<RRObj*>& objects, const CString& text)
{
    for (RRObj* obj : objects)
        if (obj)
            obj->SetTag(text);
}

// Returns the grid step in whole units, or 0 for no snapping. A size of 0.5 rounds up to 1, so a
// step that passes the check is at least 1.
int GetSceneryGridSize()
{
    const double size = GetSettings().GetDouble(SettingNo::SceneryGridSize);
    // A size that no int holds snaps nothing rather than overflowing.
    if (!std::isfinite(size) || size < 0.5 || size > 1e9)
        return 0;
    return static_cast<int>(std::lround(size));
}

CPoint SnapPointToGrid(const CPoint& p, int grid)
{
    // This also keeps the remainder below from dividing by zero.
    if (grid <= 0)
        return p;
    // For coordinates from zero up this rounds to the nearest multiple, halves upward: with a grid
    // of 10, 14 becomes 10 and 15 becomes 20.
    auto snap = [grid](int c) { return (c + grid / 2) - ((c + grid / 2) % grid); };
    return CPoint(snap(p.x), snap(p.y));
}

CPoint SnapToSceneryGrid(const CPoint& p)
{
    return SnapPointToGrid(p, GetSceneryGridSize());
}

// Returns the first match in list order, not the nearest, or null. A layer of -1 accepts every
// layer. nearP is set only on a match, so callers must not read it after a null result.
PolyObj* FindPolyEndingAt(const CObjList& list, const CPoint& p, const CPoint& q, int tolerance,
                          const PolyObj* excluded, int layer, bool& nearP)
{
    for (CObj* obj : list.Items()) {
        auto* poly = dynamic_cast<PolyObj*>(obj);
        if (!poly || poly == excluded || poly->type != RRT_PLY)
            continue;
        if (layer != -1 && poly->GetLayer() != layer)
            continue;
        CPoint first, last;
        if (!poly->GetEndPoints(first, last))
            continue;
        // p is tried before q, so a shape that ends near both reports p.
        for (const bool atP : {true, false}) {
            const CPoint& target = atP ? p : q;
            if (PointsNear(first, target, tolerance) || PointsNear(last, target, tolerance)) {
                nearP = atP;
                return poly;
            }
        }
    }
    return nullptr;
}
