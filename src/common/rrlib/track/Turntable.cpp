/*
 * Turns a bridge track inside a circle and joins its ends to the junctions standing around that
 * circle. The bridge is held by track number and looked up on each use, so a removed track shows
 * up as null rather than as a stale pointer. BeginRotation takes the starting angle from the
 * bridge's end junction. Each RotateStep then advances the angle, puts both bridge junctions back
 * on the circle and looks for a junction to stop at. Stopping goes through ConnectBridge, which
 * pairs junction numbers on both sides and snaps the bridge onto the ray.
 */
#include "track/Turntable.h"

#include <cmath>

#include "foundation/QXElement.h"
#include "foundation/ReadChecks.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "scenery/GeomUtil.h"
#include "scenery/ScnObj.h"
#include "scenery/ScnObjList.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/TrackStrings.h"
#include "track/Tracks.h"
#include "track/TrkPos.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"

VM_IMPLEMENT_RUNTIME_CLASS(Turntable, Ctr)

namespace {

// Cars are this long when the layout has none to measure.
constexpr int kDefaultCarLength = 600;

// The search radius for the junctions a stopped bridge is joined to.
constexpr int kTurntableConnectTolerance = 16;

// Sums in 64 bits and divides once, so long trains cannot overflow the total. Emptied trains are
// skipped, and with no car left to count the default stands in, which also keeps the division away
// from zero.
int AverageCarLength(Layout* layout)
{
    if (!layout)
        return kDefaultCarLength;
    int64_t total = 0;
    int count = 0;
    for (CObj* obj : layout->GetTrains().GetTrainList().Items()) {
        auto* train = dynamic_cast<Train*>(obj);
        if (!train || (train->flags & TRNF_EMPTIED))
            continue;
        for (const Car& car : train->GetCars()) {
            total += car.GetLength();
            ++count;
        }
    }
    return count > 0 ? static_cast<int>(total / count) : kDefaultCarLength;
}

} // namespace

Turntable::Turntable(const CPoint& centre, Tracks* tracks, int radius, int bridgeTrack)
    : Ctr(centre, tracks, radius), m_bridgeTrack(bridgeTrack)
{
    type = RRT_TTB;
}

// Copies what identifies the table's parts, but not a rotation in progress: the target stays -1
// and the ray list stays empty, so the copy collects its own rays on first use. The scenery
// pointer is shared, not owned.
Turntable::Turntable(const Turntable& other) : Ctr(other)
{
    m_bridgeTrack = other.m_bridgeTrack;
    m_direction = other.m_direction;
    m_scnName = other.m_scnName;
    m_scnObj = other.m_scnObj;
}

void Turntable::GetBounds(CRect& bounds) const
{
    Ctr::GetBounds(bounds);
    // The 16 units of margin also widen the search in CollectRays, which drops tracks whose bounds
    // miss this rectangle before it tests their ends against the circle.
    bounds.InflateRect(16, 16);
}

CObj* Turntable::Clone()
{
    auto* copy = new Turntable(*this);
    copy->source = this;
    return copy;
}

// Unlike the copy constructor this writes into a table that already exists, so its angle, target
// and collected rays keep their present values. A source of another type changes nothing beyond
// the base part.
void Turntable::CopyFrom(const CObj* other)
{
    Ctr::CopyFrom(other);
    if (auto* o = dynamic_cast<const Turntable*>(other)) {
        m_bridgeTrack = o->m_bridgeTrack;
        m_direction = o->m_direction;
        m_scnName = o->m_scnName;
        m_scnObj = o->m_scnObj;
    }
}

void Turntable::SetId(int newId, const IdRemap* oldToNew, const IdRemap* secondMap)
{
    Jxn::SetId(newId, oldToNew, secondMap);
    // The cached object may belong to the old numbering's surroundings; clearing it makes
    // GetScnObj look it up again by name.
    m_scnObj = nullptr;
    if (!oldToNew)
        return;
    // A number absent from the map is kept as it is, so a bridge track that was not renumbered
    // stays attached.
    if (auto it = oldToNew->find(m_bridgeTrack); it != oldToNew->end())
        m_bridgeTrack = it->second;
    // Values of 0 or below mean no target and are not looked up.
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
    // Loading stores the scenery name alone; the object itself is found later, when GetScnObj is
    // first called.
    m_bridgeTrack = CheckedNumber(StrToInt(elem.GetAttr("ttrk")), "ttrk");
    m_scnName = elem.GetAttr("scnobj");
    m_scnObj = nullptr;
    const int n0 = CheckedNumber(StrToInt(elem.GetAttr("n0")), "n0");
    const int s0 = CheckedNumber(StrToInt(elem.GetAttr("s0")), "s0");
    // n0 goes to the bridge's end junction and s0 to its start junction. They are applied as a
    // pair or not at all, and only if the bridge track can already be found, so tracks have to be
    // loaded before the table for this to take effect. Saving does not write them.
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
    // Without a layout there are no units to format with, so the bare radius is shown.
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

void Turntable::SelectLinkedTracks()
{
    Track* bridge = GetTableTrack();
    if (!bridge)
        return;
    bridge->Select();
    for (int end : {0, 1})
        if (Jxn* j = bridge->GetJxnAtEnd(end))
            j->Select();
}

void Turntable::SetLinkedTrackFlags(uint32_t bits)
{
    if (Track* bridge = GetTableTrack())
        bridge->flags |= bits;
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

Jxn* Turntable::GetBridgeJxn(int end) const
{
    Track* bridge = GetTableTrack();
    return bridge ? bridge->GetJxnAtEnd(end ? 1 : 0) : nullptr;
}

int Turntable::GetBridgeJxnNumber(int end) const
{
    Track* bridge = GetTableTrack();
    if (!bridge)
        return -1;
    return end ? bridge->GetEndJxn() : bridge->GetStartJxn();
}

bool Turntable::IsBridgeHidden() const
{
    const Track* bridge = GetTableTrack();
    return bridge && (bridge->flags & RRF_BRIDGE_HIDDEN) != 0;
}

// The hidden state is a flag on the bridge track, not a field of the table, so it does nothing
// while the track cannot be found.
void Turntable::SetBridgeHidden(bool hidden)
{
    if (Track* bridge = GetTableTrack()) {
        if (hidden)
            bridge->flags |= RRF_BRIDGE_HIDDEN;
        else
            bridge->flags &= ~RRF_BRIDGE_HIDDEN;
    }
}

// --- rays and stops

int Turntable::FindJxnNear(const CPoint& pt, int tolerance, int exclude1, int exclude2) const
{
    if (!m_tracks)
        return -1;
    CPoint probe = pt;
    return m_tracks->FindJxnAt(probe, tolerance, exclude1, exclude2);
}

// Rebuilds the list from straight tracks with an end on the circle. The bridge itself is left out,
// since both its ends lie there too.
void Turntable::CollectRays(int tolerance)
{
    m_rays.clear();
    if (!m_tracks)
        return;
    CRect tableBounds;
    GetBounds(tableBounds);
    for (CObj* obj : m_tracks->GetTrackList().Items()) {
        auto* t = dynamic_cast<Track*>(obj);
        if (!t || t->type != RRT_STR || t->IsCurve() || IsBridgeTrack(t->id))
            continue;
        CRect b;
        t->GetBounds(b);
        if (!RectsOverlap(b, tableBounds))
            continue;
        const Jxn* s = t->GetJxnAtEnd(0);
        const Jxn* e = t->GetJxnAtEnd(1);
        if (!s || !e)
            continue;
        CPoint p = s->GetPoint();
        // The start junction is tested first and ends the search for this track, so a track with
        // both ends on the circle is listed once, by its start.
        if (IsOnCircle(p, tolerance)) {
            m_rays.push_back({t->id, 0});
            continue;
        }
        p = e->GetPoint();
        if (IsOnCircle(p, tolerance))
            m_rays.push_back({t->id, 1});
    }
}

// The list is kept until ClearRays empties it, so tracks laid or moved near the table show up only
// after that call. The tolerance matters only while collecting. A table without rays scans the
// track list on each call.
const std::vector<TableRay>& Turntable::GetRays()
{
    if (m_rays.empty())
        CollectRays(m_rayTolerance);
    return m_rays;
}

int Turntable::GetArcToRay(const CPoint& bridgeEnd, const CPoint& rayPt, int direction) const
{
    // Measured here rather than with an arc object: a bridge end standing at
    // the ray must give 0 in both directions, not a full circle one way.
    const double from = VectorAngle(bridgeEnd - m_pt);
    const double to = VectorAngle(rayPt - m_pt);
    // Direction 0 measures towards growing angles. With the bridge end at 350 degrees and the ray
    // at 10, direction 0 gives -340, which wraps to 20; direction 1 gives 340. At radius 1000 that
    // is 349 or 5934 units of arc.
    double sweep = direction == 0 ? to - from : from - to;
    sweep = std::fmod(sweep, kTwoPi);
    if (sweep < 0)
        sweep += kTwoPi;
    return RoundHalfAway(sweep * m_radius);
}

int Turntable::FindStopForPoint(const CPoint& pt, int tolerance) const
{
    return FindJxnNear(pt, tolerance, GetBridgeJxnNumber(0), GetBridgeJxnNumber(1));
}

// With a point given, the direction plays no part and the junction near that point is the answer.
// Otherwise the ray with the shortest arc from either bridge end wins, because the bridge may stop
// with either end.
int Turntable::FindNextStop(int direction, const CPoint* pt, int tolerance)
{
    if (pt)
        return FindStopForPoint(*pt, tolerance);
    m_rayTolerance = tolerance;
    const std::vector<TableRay>& rays = GetRays();
    const Jxn* s = GetBridgeJxn(0);
    const Jxn* e = GetBridgeJxn(1);
    if (rays.empty() || !s || !e || !m_tracks)
        return -1;
    int best = -1;
    int bestLen = 0;
    for (const TableRay& ray : rays) {
        const Track* t = m_tracks->FindTrack(ray.track);
        const Jxn* rj = t ? t->GetJxnAtEnd(ray.end) : nullptr;
        if (!rj)
            continue;
        const int fromStart = GetArcToRay(s->GetPoint(), rj->GetPoint(), direction);
        const int fromEnd = GetArcToRay(e->GetPoint(), rj->GetPoint(), direction);
        // A ray at which a bridge end already stands is not the next stop.
        if (fromStart == 0 || fromEnd == 0)
            continue;
        // With the ends at 0 and 180 degrees, turning up to a ray at 200 takes 200 degrees from
        // one end but 20 from the other, so 20 is what competes with the other rays.
        for (int len : {fromStart, fromEnd})
            if (best < 0 || len < bestLen) {
                best = rj->id;
                bestLen = len;
            }
    }
    return best;
}

int Turntable::SetTargetFromPoint(const CPoint& pt, int tolerance, bool setDirection)
{
    // Where nothing lies near the point the target becomes -1, and RotateStep then stops at the
    // first junction it meets.
    m_target = FindStopForPoint(pt, tolerance);
    if (setDirection && m_target >= 0 && m_tracks) {
        if (const Jxn* target = m_tracks->FindJxn(m_target)) {
            const CPoint tp = target->GetPoint();
            // Uses the ends as last stored by PlaceBridgeAtAngle or AlignBridgeTo; on equal
            // distance end 1 is taken.
            const CPoint& nearer = PointDistance(tp, m_bridgeEnd1) <= PointDistance(tp, m_bridgeEnd0)
                                       ? m_bridgeEnd1
                                       : m_bridgeEnd0;
            // Left of centre -> bridge end is the side of decreasing angle:
            // the short way round.
            m_direction = IsPointLeftOfLine(tp, m_pt, nearer) ? 1 : 0;
        }
    }
    return m_target;
}

void Turntable::FindBridgeEndJxns(int& atEnd1, int& atEnd0, int tolerance)
{
    const int s = GetBridgeJxnNumber(0);
    const int e = GetBridgeJxnNumber(1);
    // The bridge's own junctions stand exactly on these points and would be found first, so both
    // are excluded.
    atEnd1 = FindJxnNear(m_bridgeEnd1, tolerance, s, e);
    atEnd0 = FindJxnNear(m_bridgeEnd0, tolerance, s, e);
}

// --- rotation

bool TableBridgeCarFits(Layout* layout, int jxnA, int jxnB)
{
    if (!layout)
        return false;
    Tracks& tracks = layout->GetTracks();
    // The caller has established that one of the two is occupied; if it is not jxnA it must be
    // jxnB.
    const int occupied = layout->IsJxnOccupied(jxnA, 0) ? jxnA : jxnB;
    const Jxn* j = tracks.FindJxn(occupied);
    if (!j)
        return false;
    int carIndex = -1;
    const int trainIndex = layout->GetTrains().HitTest(j->GetPoint(), 0, carIndex);
    const Train* train = layout->GetTrains().GetTrainAt(trainIndex);
    const Car* car = train ? train->GetCar(carIndex) : nullptr;
    // A car that cannot be identified counts as not fitting, so BeginRotation refuses to turn.
    if (!car)
        return false;
    int div = GetSettings().GetInt(SettingNo::TableOverhangDiv);
    if (div < 1)
        div = 8;
    const int len = car->GetLength();
    const int dist = PointDistanceRounded(car->GetPos().GetPoint(), j->GetPoint());
    // Half the length less the distance from the car's position to the junction is what hangs
    // over. With length 600 and divisor 8 the test is 300 < 75 + dist, so a distance of 225 fails
    // and 226 passes.
    return len / 2 < len / div + dist;
}

bool Turntable::BeginRotation(int direction, bool skipChecks, const CPoint* targetPt, int tolerance,
                              bool& fouled, bool setDirection)
{
    if (!GetTableTrack())
        return false;
    fouled = false;
    // With skipChecks the stored direction stays, cars are not tested and the pairings survive.
    // ResolveLinks relies on this to rebuild the geometry without disconnecting the bridge.
    if (!skipChecks) {
        m_direction = direction ? 1 : 0;
        Layout* layout = m_tracks ? m_tracks->GetLayout() : nullptr;
        const int e = GetBridgeJxnNumber(1);
        const int s = GetBridgeJxnNumber(0);
        if (layout && (layout->IsJxnOccupied(e, 0) || layout->IsJxnOccupied(s, 0)))
            fouled = !TableBridgeCarFits(layout, e, s);
        if (fouled)
            return false;
    }
    const Jxn* end1 = GetBridgeJxn(1);
    if (!end1)
        return false;
    // The angle is read from the junction's actual place, since AlignBridgeTo moves the bridge
    // without updating the stored angle.
    m_bridgeAngle = VectorAngle(end1->GetPoint() - m_pt);
    m_turned = 0;
    // Cleared first, so that a target left from an earlier rotation cannot hold when no point is
    // given.
    m_target = -1;
    if (targetPt)
        SetTargetFromPoint(*targetPt, tolerance, setDirection);
    if (ScnObj* scn = GetScnObj())
        scn->SetPivot(m_pt);
    // Comes after the last check that can refuse, so a refused rotation leaves the bridge
    // connected.
    if (!skipChecks)
        DisconnectBridge();
    return true;
}

void Turntable::PlaceBridgeAtAngle()
{
    const CPoint off = PolarToPoint(m_radius, m_bridgeAngle);
    m_bridgeEnd1 = CPoint(m_pt.x + off.x, m_pt.y + off.y);
    // Runs from end 1 through the centre for a full diameter. With centre (1000, 1000), radius 500
    // and end 1 at (1500, 1000), end 0 lands on (500, 1000).
    m_bridgeEnd0 = PointAlongLine(m_bridgeEnd1, m_pt, 2.0 * m_radius);
    Jxn* e = GetBridgeJxn(1);
    Jxn* s = GetBridgeJxn(0);
    if (e)
        e->SetPoint(m_bridgeEnd1);
    if (s)
        s->SetPoint(m_bridgeEnd0);
    // Keeps the bridge's bounds and length in step for hit tests and cars.
    if (Track* bridge = GetTableTrack())
        bridge->ResolveLinks();
}

bool Turntable::RotateStep(double degrees)
{
    // Also ends the rotation, here without connecting, when a bridge junction is gone.
    if (!GetBridgeJxn(0) || !GetBridgeJxn(1))
        return false;
    const double step = degrees * kPi / 180.0;
    m_bridgeAngle += m_direction == 0 ? step : -step;
    PlaceBridgeAtAngle();
    m_turned += std::fabs(degrees);
    if (ScnObj* scn = GetScnObj()) {
        scn->SetRotation(m_bridgeAngle * 180.0 / kPi);
        scn->ResolveLinks();
    }
    // First leave the stop the bridge stands at.
    if (m_turned < GetSettings().GetDouble(SettingNo::MinRotationDegrees))
        return true;
    const Track* bridge = GetTableTrack();
    // The tolerance has to cover what one step moves the ends, or a ray could be passed unseen. At
    // radius 1500 one degree is about 26 units, within the 20 either side used for long bridges.
    const int tolerance = (bridge && bridge->GetLength() > 2000) ? 20 : 10;
    int at1 = -1, at0 = -1;
    FindBridgeEndJxns(at1, at0, tolerance);
    bool stop;
    if (m_target < 0)
        stop = at1 > 0 || at0 > 0;
    else
        stop = at1 == m_target || at0 == m_target;
    if (!stop)
        return true;
    ConnectBridge();
    m_target = -1;
    return false;
}

void Turntable::ResolveLinks()
{
    m_pt = rect.CenterPoint();
    m_radius = rect.Width() / 2;
    bool fouled = false;
    // The qualified call keeps an override in a derived class from running here. It also clears
    // the target and the degrees turned.
    if (Turntable::BeginRotation(m_direction, true, nullptr, 0, fouled, false))
        PlaceBridgeAtAngle();
}

CRect Turntable::GetRepaintRect()
{
    CRect r;
    GetBounds(r);
    if (ScnObj* scn = GetScnObj()) {
        CRect b;
        scn->GetBounds(b);
        UnionRects(r, r, b);
    }
    int div = GetSettings().GetInt(SettingNo::TableOverhangDiv);
    // A divisor below 2 gives a margin of one whole average car; 8 gives 75 units for the default
    // length of 600.
    if (div < 2)
        div = 1;
    const int margin = AverageCarLength(m_tracks ? m_tracks->GetLayout() : nullptr) / div;
    r.InflateRect(margin, margin);
    return r;
}

// --- connecting

void Turntable::PairJxns(int a, int b, bool set)
{
    if (!m_tracks)
        return;
    Jxn* ja = m_tracks->FindJxn(a);
    Jxn* jb = m_tracks->FindJxn(b);
    if (!ja || !jb)
        return;
    // Both sides are written together, so that each junction names the other; 0 stands for no
    // partner.
    ja->SetPairedJxn(set ? b : 0);
    jb->SetPairedJxn(set ? a : 0);
}

void Turntable::UnpairJxn(int jxnNumber)
{
    Jxn* j = m_tracks ? m_tracks->FindJxn(jxnNumber) : nullptr;
    if (!j || j->GetPairedJxn() == 0)
        return;
    PairJxns(jxnNumber, j->GetPairedJxn(), false);
    // A partner that no longer exists must not be reached once its number is reused.
    j->SetPairedJxn(0);
}

void Turntable::DisconnectBridge()
{
    for (int end : {1, 0})
        UnpairJxn(GetBridgeJxnNumber(end));
}

void Turntable::ConnectBridge()
{
    DisconnectBridge();
    const Jxn* e = GetBridgeJxn(1);
    const Jxn* s = GetBridgeJxn(0);
    if (!e || !s || !m_tracks)
        return;
    // Both searches run before either alignment, because AlignBridgeTo moves both ends. If both
    // find a junction, the start end is aligned last and its ray decides the final angle.
    const int atEnd = FindJxnNear(e->GetPoint(), kTurntableConnectTolerance, s->id, e->id);
    const int atStart = FindJxnNear(s->GetPoint(), kTurntableConnectTolerance, s->id, e->id);
    if (atEnd > 0)
        if (const Jxn* found = m_tracks->FindJxn(atEnd)) {
            PairJxns(e->id, atEnd, true);
            AlignBridgeTo(1, *found);
        }
    if (atStart > 0)
        if (const Jxn* found = m_tracks->FindJxn(atStart)) {
            PairJxns(s->id, atStart, true);
            AlignBridgeTo(0, *found);
        }
}

void Turntable::AlignBridgeTo(int end, const Jxn& jxn)
{
    Jxn* a = GetBridgeJxn(end);
    Jxn* b = GetBridgeJxn(end ? 0 : 1);
    // A junction at the centre gives no direction to align to.
    if (!a || !b || PointDistance(m_pt, jxn.GetPoint()) < 1.0)
        return;
    // The junction may stand slightly off the circle, so only its direction is used. With centre
    // (0, 0), radius 500 and a junction at (0, 510), this end goes to (0, 500) and the other to
    // (0, -500).
    const CPoint pa = PointAlongLine(m_pt, jxn.GetPoint(), m_radius);
    const CPoint pb = PointAlongLine(pa, m_pt, 2.0 * m_radius);
    a->SetPoint(pa);
    b->SetPoint(pb);
    m_bridgeEnd1 = end ? pa : pb;
    m_bridgeEnd0 = end ? pb : pa;
    if (Track* bridge = GetTableTrack())
        bridge->ResolveLinks();
}

void Turntable::TurnToJxn(int jxnNumber)
{
    const Jxn* j = m_tracks ? m_tracks->FindJxn(jxnNumber) : nullptr;
    if (!j)
        return;
    DisconnectBridge();
    PairJxns(jxnNumber, GetBridgeJxnNumber(0), true);
    // Must precede ConnectBridge, which drops the pairings and makes them anew from where the ends
    // now stand, so the junction opposite is picked up as well.
    AlignBridgeTo(0, *j);
    ConnectBridge();
}

// The start end is asked first. None is reported as 0, unlike the junction searches, which give
// -1.
int Turntable::GetConnectedJxn() const
{
    for (int end : {0, 1})
        if (const Jxn* j = GetBridgeJxn(end); j && j->GetPairedJxn() != 0)
            return j->GetPairedJxn();
    return 0;
}

int Turntable::GetAlignedTracks(int& a, int& b) const
{
    Track* bridge = GetTableTrack();
    if (!bridge)
        return 0;
    const int half = TrkPos::TrackLength(bridge) / 2;
    int beyond[2] = {0, 0};
    for (int i : {0, 1}) {
        TrkPos pos;
        // Starts from the middle of the bridge, once facing each way, and crosses the junction
        // ahead; a crossing that fails leaves 0 for that side.
        pos.TrkPosOnTrack(m_tracks, bridge->id, half, i == 0);
        if (pos.CrossJxn(TRK_CROSS_PLAIN, nullptr))
            beyond[i] = pos.GetTrackNumber();
    }
    if (beyond[0] > 0 && beyond[1] > 0) {
        a = beyond[0];
        b = beyond[1];
        return 2;
    }
    if (beyond[0] > 0 || beyond[1] > 0) {
        // A single track found is returned in a whichever end it lies beyond, and b is left
        // untouched. With none, neither is written.
        a = beyond[0] > 0 ? beyond[0] : beyond[1];
        return 1;
    }
    return 0;
}

CString Turntable::GetAlignmentText() const
{
    int a = 0, b = 0;
    switch (GetAlignedTracks(a, b)) {
    case 1:
        return IntToStr(a);
    case 2: {
        CString text;
        text.Format("%d %d", a, b);
        return text;
    }
    default:
        return CString();
    }
}

void Turntable::DetachTracksAtBridgeEnd(int end)
{
    Jxn* bj = GetBridgeJxn(end);
    if (!bj || !m_tracks)
        return;
    const int bridgeJxn = bj->id;
    const CPoint pt = bj->GetPoint();
    std::vector<Track*> others;
    for (CObj* obj : m_tracks->GetTrackList().Items())
        if (auto* t = dynamic_cast<Track*>(obj);
            t && t->id != m_bridgeTrack &&
            (t->GetStartJxn() == bridgeJxn || t->GetEndJxn() == bridgeJxn))
            others.push_back(t);
    for (Track* t : others) {
        // NewJxn gives a position in the junction list, not a number, so the number is read from
        // the entry there.
        const int own = m_tracks->GetJxnList().GetAt(m_tracks->NewJxn(pt.x, pt.y, 0))->id;
        if (t->GetStartJxn() == bridgeJxn)
            t->SetStartJxn(own);
        else
            t->SetEndJxn(own);
        // The track no longer shares the bridge's junction, and the pairing keeps the way between
        // them open while letting the bridge turn away.
        PairJxns(bridgeJxn, own, true);
        m_tracks->RebuildJxnLinks(own);
    }
    // Done last, once the tracks have moved to their own junctions, so the bridge junction's links
    // no longer list those ends.
    m_tracks->RebuildJxnLinks(bridgeJxn);
}

void Turntable::DetachTracksAtBridge()
{
    DetachTracksAtBridgeEnd(1);
    DetachTracksAtBridgeEnd(0);
}

// --- scenery

ScnObj* Turntable::GetScnObj()
{
    if (m_scnName.IsEmpty() || !m_tracks)
        return nullptr;
    // A failed lookup is not remembered, so the name is tried again on the next call. A found
    // object stays cached; ForgetScnObj must be called before that object is destroyed.
    if (!m_scnObj)
        m_scnObj = m_tracks->GetScenery().FindByDisplayName(m_scnName);
    return m_scnObj;
}

void Turntable::SetScnObj(ScnObj* obj)
{
    m_scnObj = obj;
    // The name is what ExchangeXml saves, so it has to follow the pointer; null clears both.
    m_scnName = obj ? obj->GetDisplayName(true) : CString();
}

void Turntable::SetScnObjName(const CString& name)
{
    m_scnName = name;
    m_scnObj = nullptr;
}
