/*
 * Places and moves a bridge that slides across a rectangular pit. The pit rectangle, its angle and
 * a position in thousandths of the pit's width are the state; corner points, bridge ends and the
 * outline are worked out from them on demand, and LayoutBridgeTracks writes the result into the
 * end junctions of the bridge tracks. A move starts with BeginRotation, which checks for cars and
 * settles the direction, and goes on with repeated MoveStep calls until one returns false.
 * MoveStep joins the tracks through ConnectBridge when it stops at a junction. The main bridge
 * track is left to Turntable, and the extra tracks beside it are handled here.
 */
#include "track/Xfertable.h"

#include <cmath>
#include <locale>
#include <sstream>

#include "foundation/QXElement.h"
#include "foundation/ReadChecks.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "foundation/StringSets.h"
#include "foundation/TextForms.h"
#include "scenery/GeomUtil.h"
#include "scenery/ScnObj.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"

namespace {

constexpr int IDS_XFERTABLE_DESCR = 40128;
constexpr int kXferConnectTolerance = 16;
constexpr int kStopTolerance = 10;
// Thousandths of the width per degree: 360 degrees cross the whole pit.
constexpr double kPerMillePerDegree = 2.7777777777777777;

} // namespace

// The base class sees a circle: the pit's centre and half its width. The type code is set after
// the base constructor has run, so it replaces the turntable's. The layout comes last because it
// needs the rectangle, the angle and the default position of 500, the middle of the pit.
Xfertable::Xfertable(const CRect& pit, Tracks* tracks, double rotation, int bridgeTrack)
    : Turntable(pit.CenterPoint(), tracks, pit.Width() / 2, bridgeTrack), m_rotation(rotation)
{
    type = RRT_XFT;
    rect = pit;
    m_bridgeWidth = GetSettings().GetInt(SettingNo::RoadbedWidth);
    LayoutBridgeTracks();
}

// The pit is a square of twice the radius, so half its width gives the same radius back to the
// base class.
Xfertable::Xfertable(const CPoint& centre, Tracks* tracks, int radius, int bridgeTrack)
    : Xfertable(CRect(centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius),
                tracks, 0, bridgeTrack)
{
}

// The offset between bridge and picture is not carried over; BeginRotation measures it again
// before a move.
Xfertable::Xfertable(const Xfertable& other) : Turntable(other)
{
    m_rotation = other.m_rotation;
    m_position = other.m_position;
    m_scnNumber = other.m_scnNumber;
    m_bridgeWidth = other.m_bridgeWidth;
    m_rails = other.m_rails;
    m_extraTracks = other.m_extraTracks;
}

// The copy remembers the object it was made from through a plain pointer, which is good only as
// long as this object lives. The caller owns the copy.
CObj* Xfertable::Clone()
{
    auto* copy = new Xfertable(*this);
    copy->source = this;
    return copy;
}

// If the other object is not a transfer table, only the base part is taken and the pit's own
// fields keep their values.
void Xfertable::CopyFrom(const CObj* other)
{
    Turntable::CopyFrom(other);
    if (auto* o = dynamic_cast<const Xfertable*>(other)) {
        m_rotation = o->m_rotation;
        m_position = o->m_position;
        m_scnNumber = o->m_scnNumber;
        m_bridgeWidth = o->m_bridgeWidth;
        m_rails = o->m_rails;
        m_extraTracks = o->m_extraTracks;
    }
}

// Without a map only the table's own number changes. A number that the map does not hold stays as
// it is.
void Xfertable::SetId(int newId, const IdRemap* oldToNew, const IdRemap* secondMap)
{
    Turntable::SetId(newId, oldToNew, secondMap);
    if (!oldToNew)
        return;
    // Zero means no scenery object, so it is not looked up.
    if (auto it = oldToNew->find(m_scnNumber); m_scnNumber > 0 && it != oldToNew->end())
        m_scnNumber = it->second;
    // The extra bridge tracks are renumbered like the main one.
    for (int32_t& n : m_extraTracks)
        if (auto it = oldToNew->find(n); it != oldToNew->end())
            n = it->second;
}

// Only the height is free of the radius: a pit 400 wide and 1000 high gets radius 200. The bridge
// tracks are not moved here; SetRectAndAngle does that through ResolveLinks.
void Xfertable::SetRect(const CRect& r)
{
    rect = r;
    m_pt = r.CenterPoint();
    m_radius = r.Width() / 2;
}

// Both values are set before the links are resolved, so the tracks are laid out once, on the final
// pit.
void Xfertable::SetRectAndAngle(const CRect& r, double rotation)
{
    SetRect(r);
    m_rotation = rotation;
    ResolveLinks();
}

// The base part goes first in both directions. Reading sets fields only; the bridge junctions
// follow at the next LayoutBridgeTracks or ResolveLinks.
void Xfertable::ExchangeXml(QXElement& elem, bool load)
{
    Turntable::ExchangeXml(elem, load);
    if (!load) {
        elem.AddAttr("rotang", DoubleToStr(m_rotation));
        elem.AddAttr("pos", IntToStr(m_position));
        elem.AddAttr("scnid", IntToStr(m_scnNumber));
        elem.AddAttr("nrails", IntToStr(m_rails));
        elem.AddAttr("bridgewid", IntToStr(m_bridgeWidth));
        if (!m_extraTracks.empty())
            elem.AddAttr("nbridgeextra",
                         IntVectorToCommaList(IntVector(m_extraTracks.begin(), m_extraTracks.end())));
        return;
    }
    // A centre's rectangle is rebuilt as the circle's square on reading; the
    // pit keeps its stored rectangle, or it would lose its height.
    int l = 0, t = 0, r = 0, b = 0;
    ParseIntQuad(elem.GetAttr("rect"), l, t, r, b, true);
    const CRect pit = CheckedRect(CRect(l, t, r, b), "rect");
    // With an empty rectangle the one set by the base class stays.
    if (!pit.IsRectEmpty())
        SetRect(pit);
    m_rotation = CheckedAngle(StrToDouble(elem.GetAttr("rotang")), "rotang");
    m_position = CheckedCoord(StrToInt(elem.GetAttr("pos")), "pos");
    m_scnNumber = CheckedNumber(StrToInt(elem.GetAttr("scnid")), "scnid");
    m_rails = CheckedRange(StrToInt(elem.GetAttr("nrails")), 0, kMaxFileCount, "nrails");
    m_bridgeWidth = CheckedSize(StrToInt(elem.GetAttr("bridgewid")), "bridgewid");
    const IntVector extra = CommaListToIntVector(elem.GetAttr("nbridgeextra"));
    // The result is not used; the call is made for its check alone, before the numbers are stored.
    for (int n : extra)
        CheckedNumber(n, "nbridgeextra");
    m_extraTracks.assign(extra.begin(), extra.end());
}

CString Xfertable::GetDescription() const
{
    // The size shown is that of the scenery object if there is one, otherwise that of the
    // unrotated pit. Without a layout the lengths appear as plain layout units.
    const ScnObj* scn = GetScnObj();
    CRect box = rect;
    if (scn)
        scn->GetBounds(box);
    const Layout* layout = m_tracks ? m_tracks->GetLayout() : nullptr;
    auto fmt = [layout](int v) { return layout ? layout->FormatLength(v, true) : IntToStr(v); };
    const CString name = scn ? scn->GetDisplayName(true) : CString();
    CString text;
    text.Format(LoadResString(IDS_XFERTABLE_DESCR, "Transfer Table %d\nScenery object %s\n%s x %s"),
                static_cast<int>(id), name.c_str(), fmt(box.Height()).c_str(),
                fmt(box.Width()).c_str());
    if (HasTag())
        text += CString("\n") + tag;
    return text;
}

ScnObj* Xfertable::GetScnObj() const
{
    return (m_scnNumber > 0 && m_tracks) ? m_tracks->FindScnObj(m_scnNumber) : nullptr;
}

// --- geometry

std::array<CPoint, 4> Xfertable::GetEdgePoints() const
{
    // The order of the corners is relied on all over this class: 0 to 1 and 3 to 2 run the same
    // way, so an equal distance along both gives two points facing each other. Turning the pit
    // keeps that order.
    std::array<CPoint, 4> c = {CPoint(rect.left, rect.top), CPoint(rect.right, rect.top),
                               CPoint(rect.right, rect.bottom), CPoint(rect.left, rect.bottom)};
    if (m_rotation != 0) {
        const CPoint centre = rect.CenterPoint();
        for (CPoint& p : c)
            p = RotatePoint(p, m_rotation, centre);
    }
    return c;
}

// A length of 100 in a pit 400 wide gives 100 * 1000 / 400 = 250. The product is formed in 64 bits
// so that it cannot overflow, the division drops the fraction, and a pit without width gives 0.
int Xfertable::ToPerMille(int length) const
{
    const int w = rect.Width();
    if (w == 0)
        return 0;
    return static_cast<int>(static_cast<int64_t>(length) * 1000 / w);
}

void Xfertable::GetBridgeEndPoints(CPoint& onA, CPoint& onB) const
{
    const std::array<CPoint, 4> c = GetEdgePoints();
    // In a pit 400 wide, position 250 lies 100 from the left corner. The same distance is used on
    // both edges, which keeps the bridge square to them.
    const int x = RoundHalfAway(rect.Width() * static_cast<double>(m_position) / 1000.0);
    onA = PointAlongLine(c[0], c[1], x);
    onB = PointAlongLine(c[3], c[2], x);
}

void Xfertable::GetBridgeTrackPoints(int count, std::vector<CPoint>& onA,
                                     std::vector<CPoint>& onB) const
{
    onA.clear();
    onB.clear();
    const std::array<CPoint, 4> c = GetEdgePoints();
    const int x = RoundHalfAway(rect.Width() * static_cast<double>(m_position) / 1000.0);
    const int spacing = GetSettings().GetInt(SettingNo::SnapParallelDist);
    // Extra tracks lie on the far side of the main one only. With the main track at 200 and a
    // spacing of 30, two extra tracks come to 230 and 260.
    for (int k = 1; k <= count; ++k) {
        onA.push_back(PointAlongLine(c[0], c[1], x + k * spacing));
        onB.push_back(PointAlongLine(c[3], c[2], x + k * spacing));
    }
}

std::array<CPoint, 4> Xfertable::GetBridgeOutline() const
{
    const std::array<CPoint, 4> c = GetEdgePoints();
    CPoint a, b;
    GetBridgeEndPoints(a, b);
    const int n = static_cast<int>(m_extraTracks.size());
    double nearSide = m_bridgeWidth / 2.0;
    double farSide = nearSide;
    // With extra tracks the bridge reaches one spacing beyond its outermost tracks. For two extras
    // 30 apart that is 30 on the near side and 90 on the far side, as the last track lies at 60.
    // The stored bridge width does not count then.
    if (n > 0) {
        const int spacing = GetSettings().GetInt(SettingNo::SnapParallelDist);
        nearSide = spacing;
        farSide = static_cast<double>(spacing) * (n + 1);
    }
    // The corners go round the outline: near and far on edge A, then far and near on edge B.
    return {PointAlongLine(a, c[0], nearSide), PointAlongLine(a, c[1], farSide),
            PointAlongLine(b, c[2], farSide), PointAlongLine(b, c[3], nearSide)};
}

void Xfertable::GetBounds(CRect& bounds) const
{
    const std::array<CPoint, 4> c = GetEdgePoints();
    bounds = PointsBoundingRect(std::vector<CPoint>(c.begin(), c.end()));
    bounds.InflateRect(1, 1);
}

// Compares the direction from the bridge's middle to the pit's far side with the direction to the
// point. With the bridge at (200, 50), the far side at (400, 50) and the point at (300, 80), the
// product is 200 * 100 + 0 * 30, so the answer is true. A point level with the bridge gives 0 and
// false. It uses the stored bridge ends, which must be up to date.
bool Xfertable::IsTowardFarSide(const CPoint& pt) const
{
    const std::array<CPoint, 4> c = GetEdgePoints();
    const CPoint m = MidPoint(c[1], c[2]);
    const CPoint b = MidPoint(m_bridgeEnd1, m_bridgeEnd0);
    const int64_t dot = static_cast<int64_t>(m.x - b.x) * (pt.x - b.x) +
                        static_cast<int64_t>(m.y - b.y) * (pt.y - b.y);
    return dot > 0;
}

// End 0 of a bridge track belongs on edge A and end 1 on edge B. Both junctions are moved before
// the track resolves its links, so that it sees its final ends.
void Xfertable::LayoutBridgeTracks()
{
    if (!m_tracks)
        return;
    if (Track* main = GetTableTrack()) {
        Jxn* s = main->GetJxnAtEnd(0);
        Jxn* e = main->GetJxnAtEnd(1);
        if (s && e) {
            CPoint a, b;
            GetBridgeEndPoints(a, b);
            s->SetPoint(a);
            e->SetPoint(b);
            main->ResolveLinks();
            m_bridgeEnd0 = a;
            m_bridgeEnd1 = b;
        }
    }
    std::vector<CPoint> onA, onB;
    GetBridgeTrackPoints(static_cast<int>(m_extraTracks.size()), onA, onB);
    for (size_t k = 0; k < m_extraTracks.size(); ++k) {
        Track* t = m_tracks->FindTrack(m_extraTracks[k]);
        Jxn* s = t ? t->GetJxnAtEnd(0) : nullptr;
        Jxn* e = t ? t->GetJxnAtEnd(1) : nullptr;
        // A track that cannot be found is skipped but keeps its place: the third extra still lies
        // three spacings from the main track.
        if (!s || !e)
            continue;
        s->SetPoint(onA[k]);
        e->SetPoint(onB[k]);
        t->ResolveLinks();
    }
}

void Xfertable::ResolveLinks()
{
    LayoutBridgeTracks();
    // Each end is read back by itself, so one existing junction is enough to refresh its stored
    // point.
    if (const Jxn* e = GetBridgeJxn(1))
        m_bridgeEnd1 = e->GetPoint();
    if (const Jxn* s = GetBridgeJxn(0))
        m_bridgeEnd0 = s->GetPoint();
}

// The position is taken as given; the limits that keep the bridge inside the pit are applied in
// MoveStep.
void Xfertable::SetPosition(int perMille)
{
    m_position = perMille;
    LayoutBridgeTracks();
}

// --- bridge tracks

std::set<int> Xfertable::GetTableTracks() const
{
    // The set is sorted by track number and so does not show the order of the tracks on the
    // bridge.
    std::set<int> out = Turntable::GetTableTracks();
    out.insert(m_extraTracks.begin(), m_extraTracks.end());
    return out;
}

bool Xfertable::IsBridgeTrack(int trackNumber) const
{
    if (Turntable::IsBridgeTrack(trackNumber))
        return true;
    for (int32_t n : m_extraTracks)
        if (n == trackNumber)
            return true;
    return false;
}

void Xfertable::SetBridgeHidden(bool hidden)
{
    Turntable::SetBridgeHidden(hidden);
    if (!m_tracks)
        return;
    for (int32_t n : m_extraTracks)
        if (Track* t = m_tracks->FindTrack(n)) {
            if (hidden)
                t->flags |= RRF_BRIDGE_HIDDEN;
            else
                t->flags &= ~RRF_BRIDGE_HIDDEN;
        }
}

// The count leaves out the main track, and a negative one is taken as 0. On a change all extra
// tracks are deleted and made anew, even when going from one to two, so numbers kept elsewhere no
// longer hold.
void Xfertable::SetBridgeTrackCount(int count)
{
    if (count < 0)
        count = 0;
    if (!m_tracks || count == static_cast<int>(m_extraTracks.size()))
        return;
    // Unpaired first, so that no ray junction keeps the number of a deleted one.
    for (int32_t n : m_extraTracks)
        if (const Track* t = m_tracks->FindTrack(n))
            for (int end : {0, 1})
                UnpairJxn(end ? t->GetEndJxn() : t->GetStartJxn());
    m_tracks->DeleteTracks(std::vector<int>(m_extraTracks.begin(), m_extraTracks.end()));
    m_extraTracks.clear();
    std::vector<CPoint> onA, onB;
    GetBridgeTrackPoints(count, onA, onB);
    // The order must be that of the points, since LayoutBridgeTracks places entry k at k + 1
    // spacings from the main track.
    for (int n : m_tracks->AddTracksBetweenPointPairs(onA, onB))
        m_extraTracks.push_back(n);
}

// --- moving

int Xfertable::FindJxnBeside(const CPoint& pt, int tolerance, const Track& track) const
{
    // The track's own ends are left out because the point searched is usually one of them, and the
    // track would find itself.
    return FindJxnNear(pt, tolerance, track.GetStartJxn(), track.GetEndJxn());
}

// Cars are looked for even when skipChecks is set; that flag is only handed on to the base class.
// Nothing has moved when this returns false for a fouled bridge.
bool Xfertable::BeginRotation(int direction, bool skipChecks, const CPoint* targetPt, int tolerance,
                              bool& fouled, bool setDirection)
{
    fouled = false;
    // Any car over any bridge end fouls a transfer table; there is no overhang allowance.
    if (Layout* layout = m_tracks ? m_tracks->GetLayout() : nullptr) {
        for (int n : GetTableTracks()) {
            const Track* t = m_tracks->FindTrack(n);
            if (t && (layout->IsJxnOccupied(t->GetStartJxn(), 0) ||
                      layout->IsJxnOccupied(t->GetEndJxn(), 0))) {
                fouled = true;
                return false;
            }
        }
    }
    // The stored ends must be current before IsTowardFarSide measures from them.
    ResolveLinks();
    // Direction 0 raises the position, toward the far side, and 1 lowers it. A target point
    // overrides the direction asked for.
    int dir = direction ? 1 : 0;
    if (targetPt)
        dir = IsTowardFarSide(*targetPt) ? 0 : 1;
    m_direction = static_cast<uint8_t>(dir);
    if (!Turntable::BeginRotation(dir, skipChecks, targetPt, tolerance, fouled, setDirection))
        return false;
    // The qualified call gets the turntable's scenery object, the one that travels with the
    // bridge, not the pit's. Its offset is measured before the first step: with the bridge's
    // middle at (200, 50) and the picture's at (210, 50) it is (-10, 0), and a bridge moved to
    // (240, 50) puts the picture at (250, 50).
    if (ScnObj* picture = Turntable::GetScnObj()) {
        CRect b;
        picture->GetBounds(b);
        m_scnOffset = MidPoint(m_bridgeEnd1, m_bridgeEnd0) - b.CenterPoint();
    }
    return true;
}

// Returns true while the bridge has to go on and false when the move is over.
bool Xfertable::MoveStep(double degrees)
{
    if (!GetBridgeJxn(0) || !GetBridgeJxn(1))
        return false;
    if (m_direction == 1 && degrees > 0)
        degrees = -degrees;
    // The bridge's middle stays half a bridge width away from both sides. With a width of 400 and
    // a bridge of 40 the position runs from 50 to 950.
    const int low = ToPerMille(m_bridgeWidth / 2);
    const int high = ToPerMille(rect.Width() - m_bridgeWidth / 2);
    // A step of 1.8 degrees moves the bridge by 5 thousandths, which is 2 units in a pit 400 wide.
    int increment = RoundHalfAway(degrees * kPerMillePerDegree);
    // A step too small to round still moves the bridge, and in its own
    // direction: never backwards.
    if (increment == 0)
        increment = m_direction == 1 ? -1 : 1;
    m_position += increment;
    bool atEnd = false;
    if (m_position <= low) {
        m_position = low;
        atEnd = true;
    } else if (m_position >= high) {
        m_position = high;
        atEnd = true;
    }
    // At either limit the direction turns round, so the next step leads back into the pit.
    if (atEnd)
        m_direction = m_direction ? 0 : 1;
    ResolveLinks();
    if (ScnObj* picture = Turntable::GetScnObj())
        picture->MoveCentreTo(MidPoint(m_bridgeEnd1, m_bridgeEnd0) - m_scnOffset);
    // Until the least travel is reached no junction is looked for; otherwise the bridge could stop
    // at once at the junctions it is just leaving.
    m_turned += std::fabs(degrees);
    if (m_turned < GetSettings().GetDouble(SettingNo::MinRotationDegrees))
        return true;
    int at1 = -1, at0 = -1;
    FindBridgeEndJxns(at1, at0, kStopTolerance);
    // Without a target the first junction met ends the move, and so does the end of the pit. With
    // a target other junctions are passed over.
    if (m_target < 0) {
        if (!atEnd && at1 <= 0 && at0 <= 0)
            return true;
    } else if (at1 != m_target && at0 != m_target) {
        // Reaching the end of the pit without meeting the target leaves the
        // bridge unconnected.
        return !atEnd;
    }
    // The junctions must lie at the final position before they are joined, because ConnectBridge
    // searches around their points.
    LayoutBridgeTracks();
    ConnectBridge();
    m_target = -1;
    return false;
}

// --- connecting

void Xfertable::ConnectBridge()
{
    // The base class joins the main track. Each end of an extra track is then paired by itself, so
    // one end may be joined while the other stays open.
    Turntable::ConnectBridge();
    if (!m_tracks)
        return;
    for (int32_t n : m_extraTracks) {
        const Track* t = m_tracks->FindTrack(n);
        if (!t)
            continue;
        for (int end : {0, 1})
            if (const Jxn* j = t->GetJxnAtEnd(end)) {
                const int found = FindJxnBeside(j->GetPoint(), kXferConnectTolerance, *t);
                if (found > 0)
                    PairJxns(j->id, found, true);
            }
    }
}

void Xfertable::DisconnectBridge()
{
    Turntable::DisconnectBridge();
    if (!m_tracks)
        return;
    for (int32_t n : m_extraTracks)
        if (const Track* t = m_tracks->FindTrack(n)) {
            UnpairJxn(t->GetStartJxn());
            UnpairJxn(t->GetEndJxn());
        }
}

// The distance from the left corner of the edge becomes the position: 100 along an edge of 400
// gives 250. It has no sign, so the junction has to lie on the edge named by end, where 0 is edge
// A.
void Xfertable::AlignBridgeTo(int end, const Jxn& jxn)
{
    const std::array<CPoint, 4> c = GetEdgePoints();
    m_position = ToPerMille(PointDistanceRounded(jxn.GetPoint(), end ? c[3] : c[0]));
    LayoutBridgeTracks();
}

// A target that is found always sets the direction, whatever the last argument says. With none
// found the target is negative and the direction stays.
int Xfertable::SetTargetFromPoint(const CPoint& pt, int tolerance, bool /*setDirection*/)
{
    m_target = FindStopForPoint(pt, tolerance);
    if (m_target >= 0 && m_tracks)
        if (const Jxn* j = m_tracks->FindJxn(m_target))
            m_direction = IsTowardFarSide(j->GetPoint()) ? 0 : 1;
    return m_target;
}

void Xfertable::FindBridgeEndJxns(int& atEnd1, int& atEnd0, int tolerance)
{
    Turntable::FindBridgeEndJxns(atEnd1, atEnd0, tolerance);
    // A junction at the main track settles the matter. Otherwise the first extra track that meets
    // one supplies both results, so the bridge can stop for the sake of an extra track alone.
    if (atEnd1 > 0 || atEnd0 > 0 || !m_tracks)
        return;
    for (int32_t n : m_extraTracks) {
        const Track* t = m_tracks->FindTrack(n);
        const Jxn* s = t ? t->GetJxnAtEnd(0) : nullptr;
        const Jxn* e = t ? t->GetJxnAtEnd(1) : nullptr;
        if (!s || !e)
            continue;
        atEnd1 = FindJxnBeside(e->GetPoint(), tolerance, *t);
        atEnd0 = FindJxnBeside(s->GetPoint(), tolerance, *t);
        if (atEnd1 > 0 || atEnd0 > 0)
            return;
    }
}

// --- hit tests

bool Xfertable::HitTestEdges(const CPoint& pt, int tolerance, bool& onA) const
{
    const std::array<CPoint, 4> c = GetEdgePoints();
    // The reach grows by half the bridge: a tolerance of 5 and a bridge of 40 give 25. Edge A is
    // tried first and wins where both are in reach; onA is left alone on a miss.
    const double reach = tolerance + m_bridgeWidth / 2.0;
    if (DistanceToSegment(pt, c[0], c[1]) <= reach) {
        onA = true;
        return true;
    }
    if (DistanceToSegment(pt, c[3], c[2]) <= reach) {
        onA = false;
        return true;
    }
    return false;
}

bool Xfertable::HitTestBridgeTracks(const CPoint& pt, int tolerance) const
{
    if (!m_tracks)
        return false;
    for (int n : GetTableTracks()) {
        const Track* t = m_tracks->FindTrack(n);
        const Jxn* s = t ? t->GetJxnAtEnd(0) : nullptr;
        const Jxn* e = t ? t->GetJxnAtEnd(1) : nullptr;
        if (s && e && DistanceToSegment(pt, s->GetPoint(), e->GetPoint()) <= tolerance)
            return true;
    }
    return false;
}

bool Xfertable::HitTestTable(const CPoint& pt, int tolerance) const
{
    // A point on a bridge track does not count as the table, so that the track itself can be
    // picked there.
    if (HitTestBridgeTracks(pt, tolerance))
        return false;
    const std::array<CPoint, 4> c = GetEdgePoints();
    if (PointInQuad(pt, c[0], c[1], c[3], c[2]))
        return true;
    // The cheap test on the enlarged box spares most points the four distance calculations.
    CRect box;
    GetBounds(box);
    box.InflateRect(tolerance, tolerance);
    if (!box.PtInRect(pt))
        return false;
    for (int i = 0; i < 4; ++i)
        if (DistanceToSegment(pt, c[i], c[(i + 1) % 4]) <= tolerance)
            return true;
    return false;
}

bool Xfertable::SnapToBridgeEnd(CPoint& pt, int tolerance) const
{
    if (!m_tracks)
        return false;
    // The list is built in bridge order, not taken from the sorted set, so the main track is tried
    // first and the first hit wins.
    std::vector<int> tracks = {m_bridgeTrack};
    tracks.insert(tracks.end(), m_extraTracks.begin(), m_extraTracks.end());
    for (int n : tracks) {
        const Track* t = m_tracks->FindTrack(n);
        if (!t)
            continue;
        for (int end : {0, 1})
            if (const Jxn* j = t->GetJxnAtEnd(end); j && j->HitTestAndSnap(pt, tolerance))
                return true;
    }
    return false;
}

void Xfertable::NearestEdgePoint(CPoint& out, const CPoint& pt, int tolerance, bool edgeA) const
{
    const std::array<CPoint, 4> c = GetEdgePoints();
    const CPoint& p = edgeA ? c[0] : c[3];
    const CPoint& q = edgeA ? c[1] : c[2];
    // The bridge's middle can stand only between the two points half a bridge from the corners. On
    // an edge of 400 with a bridge of 40 these are 20 and 380. With a tolerance of 5 a foot at 17
    // is kept, while one at 5 is replaced by 20.
    const double half = m_bridgeWidth / 2.0;
    const CPoint ps = PointAlongLine(p, q, half);
    const CPoint qs = PointAlongLine(q, p, half);
    CPoint foot;
    DistanceToSegment(pt, p, q, &foot);
    if (DistanceToSegment(foot, ps, qs) <= tolerance) {
        out = foot;
        return;
    }
    out = PointDistance(pt, ps) <= PointDistance(pt, qs) ? ps : qs;
}
