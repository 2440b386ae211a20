// Fitting the ends of new track to drawing circles, turntable rims and
// transfer-table edges.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "foundation/Settings.h"
#include "scenery/Arc.h"
#include "scenery/GeomUtil.h"
#include "track/Ctr.h"
#include "track/Curve.h"
#include "track/Jxn.h"
#include "track/LayoutDrawLock.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "track/Turntable.h"
#include "track/Xfertable.h"
#include "undo/RRTaskUndoer.h"

namespace {

// Fits the two ends of a new piece of track to what lies under them: a transfer table's bridge or
// edge, a turntable's rim, or a drawing circle. ConnectJxns walks the centres and slides the end
// near a rim onto it; for a drawing circle AddCurveAlongCircle then looks for a free straight end
// on the same circle and lays a curve between the two, with CurveFitsCircle judging each
// candidate. Where an end meets a bridge, or a turntable rim while it must stay put,
// FitTrackEndToTable can give the piece a junction of its own before the table connects.
int64_t Cross(const CSize& u, const CSize& v)
{
    // Widened before multiplying: two sides of 100000 units give 10000000000, beyond a 32-bit int.
    return static_cast<int64_t>(u.cx) * v.cy - static_cast<int64_t>(u.cy) * v.cx;
}

// How far the point lies off the circle line.
double OffCircle(const CPoint& pt, const Ctr& c)
{
    // Inside and outside count alike: with radius 100, distances of 90 and 110 from the centre
    // both give 10.
    return std::fabs(PointDistance(pt, c.GetPoint()) - c.GetRadius());
}

} // namespace

// Stops at the first transfer table that takes either end. Within a table both bridge ends are
// tried before the edges, and end A before end B. Only a bridge hit goes on to FitTrackEndToTable;
// an edge hit just moves the junction.
bool Tracks::FitJxnsToXfertable(int jxnA, int jxnB, int tolerance, int pieceNumber)
{
    Jxn* a = FindJxn(jxnA);
    Jxn* b = FindJxn(jxnB);
    if (!a || !b || m_ctrs.IsEmpty())
        return false;
    LayoutDrawLock lock;
    CPoint pa = a->GetPoint();
    CPoint pb = b->GetPoint();
    for (int i = 0; i < m_ctrs.GetCount(); ++i) {
        auto* x = dynamic_cast<Xfertable*>(m_ctrs.GetAt(i));
        if (!x || x->type != RRT_XFT)
            continue;
        x->ResolveLinks();
        if (x->SnapToBridgeEnd(pa, tolerance)) {
            a->SetPoint(pa);
            FitTrackEndToTable(jxnA, x, pieceNumber, true);
            return true;
        }
        if (x->SnapToBridgeEnd(pb, tolerance)) {
            b->SetPoint(pb);
            FitTrackEndToTable(jxnB, x, pieceNumber, false);
            return true;
        }
        bool edgeA = false;
        CPoint foot;
        // The foot of the perpendicular from the other end: the piece meets
        // the edge square.
        if (x->HitTestEdges(pa, tolerance, edgeA)) {
            x->NearestEdgePoint(foot, pb, tolerance, edgeA);
            a->SetPoint(foot);
            return true;
        }
        if (x->HitTestEdges(pb, tolerance, edgeA)) {
            x->NearestEdgePoint(foot, pa, tolerance, edgeA);
            b->SetPoint(foot);
            return true;
        }
    }
    return false;
}

// Returns the index in m_tracks of the last curve laid, or -1 when there was none, even if an end
// was moved onto a turntable. Without an undo record nothing is logged.
int Tracks::ConnectJxns(int jxnA, int jxnB, CRRTaskUndoer* undo, bool aMayMove, bool bMayMove,
                        int tolerance, int pieceNumber)
{
    Jxn* a = FindJxn(jxnA);
    Jxn* b = FindJxn(jxnB);
    if (!a || !b)
        return -1;
    LayoutDrawLock lock;
    CPoint pa = a->GetPoint();
    CPoint pb = b->GetPoint();
    int result = -1;
    const bool autoDelete = GetSettings()[SettingNo::AutoDeleteCircles].value == "1";
    // An index is examined again after its circle was removed; each pass
    // either moves on or shortens the list, so the walk ends.
    for (int i = 0; i < m_ctrs.GetCount();) {
        auto* c = dynamic_cast<Ctr*>(m_ctrs.GetAt(i));
        if (!c || c->type == RRT_XFT) {
            ++i;
            continue;
        }
        // IsOnCircle takes the points by reference and may shift them, so the originals are kept
        // for comparing distances and for putting back the end that is not chosen.
        const CPoint unmovedA = pa, unmovedB = pb;
        const bool onA = c->IsOnCircle(pa, tolerance);
        const bool onB = c->IsOnCircle(pb, tolerance);
        if (!onA && !onB) {
            ++i;
            continue;
        }
        bool nearIsA = onA && !onB;
        if (onA && onB) {
            // With A 2 units off the line and B 5, A is the near end and pb gets its old place
            // back; a tie goes to B.
            nearIsA = OffCircle(unmovedA, *c) < OffCircle(unmovedB, *c);
            if (nearIsA)
                pb = unmovedB;
            else
                pa = unmovedA;
        }
        Jxn* nearJ = nearIsA ? a : b;
        // A reference into pa or pb, so later circles in the walk are tested against the moved
        // position.
        CPoint& nearPt = nearIsA ? pa : pb;
        const CPoint farPt = nearIsA ? pb : pa;
        const int farNumber = nearIsA ? jxnB : jxnA;
        if (!(nearIsA ? aMayMove : bMayMove)) {
            if (c->type == RRT_TTB)
                if (auto* table = dynamic_cast<Turntable*>(c))
                    FitTrackEndToTable(nearJ->id, table, pieceNumber, nearIsA);
            ++i;
            continue;
        }
        const CPoint centre = c->GetPoint();
        const int r = c->GetRadius();
        if (c->type == RRT_TTB) {
            // On the rim in line with the far end; from inside the table the
            // rim point beyond the centre.
            const double d = PointDistance(farPt, centre);
            // With the centre at (0,0) and radius 100, a far end at (300,0) gives (100,0). A far
            // end at (30,0) is inside, so the point lies 30 + 100 = 130 from it through the
            // centre, at (-100,0). Below one unit there is no usable direction and the point stays
            // as it is.
            if (d > r)
                nearPt = PointAlongLine(centre, farPt, r);
            else if (d >= 1.0)
                nearPt = PointAlongLine(farPt, centre, d + r);
            nearJ->SetPoint(nearPt);
            if (auto* table = dynamic_cast<Turntable*>(c))
                table->ClearRays();
            break;
        }
        const CPoint t0 = CircleTangent(centre, r, farPt, true).GetTangentPoint();
        const CPoint t1 = CircleTangent(centre, r, farPt, false).GetTangentPoint();
        // Of the two touch points of the tangents from the far end, the one closer to the present
        // position wins, t0 on a tie, so the end moves as little as possible.
        nearPt = PointDistance(t0, nearPt) <= PointDistance(t1, nearPt) ? t0 : t1;
        nearJ->SetPoint(nearPt);
        const int curve = AddCurveAlongCircle(nearJ->id, c->id, farNumber, tolerance);
        if (curve < 0) {
            ++i;
            continue;
        }
        result = curve;
        if (undo)
            undo->AddOp(dynamic_cast<RRObj*>(m_tracks.GetAt(curve)), UNDO_ADDED);
        // AddCurveAlongCircle sets this flag on the circle it has used.
        if (autoDelete && (c->flags & RRF_DEFUNCT)) {
            // The record owns the circle from here on.
            if (undo)
                undo->AddOp(c, UNDO_REMOVED);
            m_ctrs.Remove(c);
            if (!undo)
                delete c;
            continue;
        }
        ++i;
    }
    RebuildJxnLinks(jxnA);
    RebuildJxnLinks(jxnB);
    return result;
}

// Takes the first junction in list order that CurveFitsCircle accepts and returns the new curve's
// index in m_tracks. On -1 no curve was added and the circle is not flagged.
int Tracks::AddCurveAlongCircle(int nearJxn, int ctrNumber, int farJxn, int tolerance)
{
    Jxn* nearJ = FindJxn(nearJxn);
    Ctr* c = FindCtr(ctrNumber);
    if (!nearJ || !c)
        return -1;
    for (CObj* obj : m_jxns.Items()) {
        auto* k = dynamic_cast<Jxn*>(obj);
        if (!k || k->id == nearJxn || (k->flags & (RRF_DEFUNCT | RRF_UNTOUCHABLE)))
            continue;
        bool turning = false;
        if (!CurveFitsCircle(nearJxn, ctrNumber, farJxn, tolerance, k->id, turning))
            continue;
        const int index = NewCurve(nearJxn, k->id, c->GetPoint(), c->GetRadius(), turning, false);
        c->flags |= RRF_DEFUNCT;
        RebuildJxnLinks(nearJxn);
        RebuildJxnLinks(k->id);
        return index;
    }
    return -1;
}

bool Tracks::CurveFitsCircle(int nearJxn, int ctrNumber, int farJxn, int tolerance, int candidate,
                             bool& turning) const
{
    const Jxn* n = FindJxn(nearJxn);
    const Jxn* f = FindJxn(farJxn);
    const Jxn* k = FindJxn(candidate);
    const Ctr* c = FindCtr(ctrNumber);
    if (!n || !f || !k || !c)
        return false;
    // A copy, since IsOnCircle may move its argument; the side test below needs the junction's
    // real position.
    CPoint probe = k->GetPoint();
    if (!c->IsOnCircle(probe, tolerance))
        return false;
    // Exactly one link means a free end, so the new curve becomes its second piece.
    if (k->GetLinkCount() != 1)
        return false;
    const Track* piece = k->GetLinkTrack(0);
    if (!piece || piece->IsCurve())
        return false;
    const Jxn* s = piece->GetOtherJxn(k->id);
    if (!s)
        return false;
    const CPoint np = n->GetPoint(), kp = k->GetPoint(), cp = c->GetPoint();
    // Example: n (0,0), centre (0,100), far end (-200,0) gives -20000, so false. A candidate at
    // (100,100) whose straight runs to (100,300) gives 20000, so true. The values differ, and the
    // path bends smoothly from one straight into the other.
    turning = Cross(f->GetPoint() - np, cp - np) > 0;
    const bool other = Cross(s->GetPoint() - kp, cp - kp) > 0;
    // From opposite sides of their radius lines the two straights continue
    // into one curve.
    return turning != other;
}

void Tracks::FitTrackEndToTable(int jxnNumber, Turntable* table, int pieceNumber, bool startEnd)
{
    if (pieceNumber < 0 || !table)
        return;
    Jxn* j = FindJxn(jxnNumber);
    Track* piece = FindTrack(pieceNumber);
    if (!j || !piece)
        return;
    RebuildJxnLinks(jxnNumber);
    // With no second piece at the junction there is nothing to separate, so the piece keeps it.
    if (j->GetLinkCount() <= 1)
        return;
    const CPoint pt = j->GetPoint();
    // NewJxn yields a list index, while pieces refer to junctions by id, hence the look-up.
    const int own = dynamic_cast<Jxn*>(m_jxns.GetAt(NewJxn(pt.x, pt.y, 0)))->id;
    if (startEnd)
        piece->SetStartJxn(own);
    else
        piece->SetEndJxn(own);
    RebuildJxnLinks(own);
    table->ConnectBridge();
    table->ClearRays();
}

// Sets or clears the bits on a table, its bridge and the bridge's two end junctions together. It
// accepts the table or a straight lying on it; for other objects, or a table without a bridge,
// nothing changes. A given rect is only grown, so the caller must have initialised it.
void Tracks::SetTablePartFlags(RRObj* obj, uint32_t bits, CRect* rect, bool set)
{
    if (!obj)
        return;
    Turntable* table = nullptr;
    if (obj->type == RRT_TTB || obj->type == RRT_XFT) {
        table = dynamic_cast<Turntable*>(obj);
    } else if (obj->type == RRT_STR) {
        int number = 0;
        if (auto* t = dynamic_cast<Track*>(obj); t && t->IsOnTurntable(number))
            table = dynamic_cast<Turntable*>(FindCtr(number));
    }
    Track* bridge = table ? table->GetTableTrack() : nullptr;
    if (!bridge)
        return;
    auto apply = [&](RRObj* o) {
        if (!o)
            return;
        if (set)
            o->flags |= bits;
        else
            o->flags &= ~bits;
    };
    apply(table);
    apply(bridge);
    apply(bridge->GetJxnAtEnd(0));
    apply(bridge->GetJxnAtEnd(1));
    if (rect) {
        CRect b;
        table->GetBounds(b);
        rect->UnionRect(*rect, b);
        bridge->GetBounds(b);
        rect->UnionRect(*rect, b);
    }
}
