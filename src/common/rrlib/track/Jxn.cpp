/*
 * Keeps one node of the track network and answers which way a train leaves it. AddLink collects
 * the track ends, then BuildRoutes compares their directions and lists the passable pairs. Routes
 * hold indexes into m_links, so the links must be complete before routes are built, and a change
 * of links calls for a rebuild. Tracks are held by number and looked up in the container when
 * needed, so a number that finds no track is passed over. m_currentRoute survives a rebuild and
 * can lie outside the new list, which is why its readers check the range.
 */
#include "track/Jxn.h"

#include <cmath>
#include <cstdlib>
#include <typeinfo>

#include "foundation/ModelServices.h"
#include "foundation/QXElement.h"
#include "foundation/ReadChecks.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "foundation/TextForms.h"
#include "scenery/GeomUtil.h"
#include "track/Curve.h"
#include "track/Track.h"
#include "track/TrackStrings.h"
#include "track/Tracks.h"

VM_IMPLEMENT_RUNTIME_CLASS(Jxn, RRObj)

namespace {

// The cast for a piece known to exist; a plain straight needs no walk of the
// class tree to be told apart from a curve.
const Curve* AsCurve(const Track* t)
{
    // The exact types are compared first, and the slower cast serves only further derived classes.
    // The piece must not be null, as typeid would throw.
    const std::type_info* type = &typeid(*t);
    if (type == &typeid(Curve))
        return static_cast<const Curve*>(t);
    if (type == &typeid(Track))
        return nullptr;
    return dynamic_cast<const Curve*>(t);
}

} // namespace

Jxn::Jxn(const CPoint& pt, Tracks* tracks, int currentRoute, bool takeNumber)
    : m_tracks(tracks), m_pt(pt), m_currentRoute(currentRoute)
{
    type = RRT_JXN;
    if (takeNumber && tracks)
        id = tracks->GetJxnList().NextFreeId();
}

Jxn::Jxn(const Jxn& other) : RRObj(other)
{
    m_links.clear();
    m_routes.clear();
    // CopyFrom leaves out the saved point and the import key, so a copy starts with their
    // defaults.
    CopyFrom(&other);
}

int Jxn::HiliteHalfSize()
{
    const Settings& s = GetSettings();
    const int h = s.GetIntMemo(SettingNo::DistFromSwitch) + s.GetIntMemo(SettingNo::HiliteSize);
    // The two settings are added, so 4 and 3 give 7; a sum of 0 would leave an empty square, hence
    // the 6.
    return h == 0 ? 6 : h;
}

void Jxn::GetBounds(CRect& bounds) const
{
    bounds = RectAroundPoint(m_pt, HiliteHalfSize());
}

CRect Jxn::GetHiliteRect()
{
    m_runThrough = 0;
    return RectAroundPoint(m_pt, HiliteHalfSize());
}

bool Jxn::HitTestPoint(CPoint pt, int tolerance) const
{
    // The point is a copy here, so the snap does not reach the caller.
    return HitTestAndSnap(pt, tolerance);
}

bool Jxn::HitTestAndSnap(CPoint& pt, int tolerance) const
{
    if (flags & (RRF_DEFUNCT | RRF_UNTOUCHABLE))
        return false;
    // The comparison is strict: with a tolerance of 5, an offset of 4 hits and 5 misses. A
    // tolerance of 0 never hits.
    if (std::abs(pt.x - m_pt.x) < tolerance && std::abs(pt.y - m_pt.y) < tolerance) {
        pt = m_pt;
        return true;
    }
    return false;
}

void Jxn::MoveBy(int dx, int dy)
{
    rect.OffsetRect(dx, dy);
    m_pt.Offset(dx, dy);
    // A move by nothing leaves the shapes unmarked.
    if (m_tracks && (dx || dy))
        m_tracks->MarkShapesChanged();
}

void Jxn::SetPoint(const CPoint& pt)
{
    // Compared before the assignment, while the old point is still known.
    if (m_tracks && pt != m_pt)
        m_tracks->MarkShapesChanged();
    m_pt = pt;
}

CObj* Jxn::Clone()
{
    auto* copy = new Jxn(*this);
    copy->source = this;
    return copy;
}

void Jxn::CopyFrom(const CObj* other)
{
    auto* o = dynamic_cast<const Jxn*>(other);
    if (!o)
        return;
    RRObj::operator=(*o);
    // The container changes first, so it is the new one that hears of the moved point.
    m_tracks = o->m_tracks;
    if (m_tracks && m_pt != o->m_pt)
        m_tracks->MarkShapesChanged();
    m_pt = o->m_pt;
    m_pairedJxn = o->m_pairedJxn;
    m_currentRoute = o->m_currentRoute;
    m_height = o->m_height;
    m_runThrough = 1;
}

void Jxn::SetId(int newId, const IdRemap* oldToNew, const IdRemap* secondMap)
{
    RRObj::SetId(newId, oldToNew, secondMap);
    // The pairing follows the renumbering of the other junction. A number absent from the map
    // stays as it is, and 0 means no pair.
    if (oldToNew && m_pairedJxn != 0)
        if (auto it = oldToNew->find(m_pairedJxn); it != oldToNew->end())
            m_pairedJxn = it->second;
}

void Jxn::ExchangeXml(QXElement& elem, bool load)
{
    RRObj::ExchangeXml(elem, load);
    if (!load) {
        // The paired junction, links and routes are not written here, so loading does not bring
        // them back.
        elem.AddAttr("pt", FormatIntPair(m_pt.x, m_pt.y));
        if (m_currentRoute != 0)
            elem.AddAttr("swp", IntToStr(m_currentRoute));
        if (m_height != 0)
            elem.AddAttr("height", IntToStr(m_height));
        return;
    }
    const XmlStr ptText = elem.GetAttr("pt");
    int v[2] = {0, 0};
    // The plain form is tried first, and ParseIntPair takes the text only when that fails.
    if (!ParsePlainIntList(ptText, v, 2))
        ParseIntPair(ptText, v[0], v[1]);
    m_pt = CheckedPoint(CPoint(v[0], v[1]), "pt");
    m_currentRoute = CheckedNumber(StrToInt(elem.GetAttr("swp")), "swp");
    m_height = CheckedCoord(StrToInt(elem.GetAttr("height")), "height");
}

CString Jxn::GetDescription() const
{
    CString text;
    if (GetLinkCount() >= 3)
        text.Format(TrackResText(IDS_SWITCH_DESCR), static_cast<int>(id),
                    static_cast<int>(m_currentRoute));
    else
        text.Format(TrackResText(IDS_JXN_DESCR), static_cast<int>(id));
    if (HasTag())
        text += CString("\n") + tag;
    return text;
}

void Jxn::SelectLinkedTracks()
{
    // This junction is selected only as an end of one of its tracks, so one without links selects
    // nothing.
    for (const JxnLink& l : m_links) {
        Track* t = m_tracks ? m_tracks->FindTrack(l.track) : nullptr;
        if (!t)
            continue;
        t->Select();
        for (int end : {0, 1})
            if (Jxn* j = t->GetJxnAtEnd(end))
                j->Select();
    }
}

void Jxn::SetLinkedTrackFlags(uint32_t bits)
{
    for (const JxnLink& l : m_links)
        if (Track* t = m_tracks ? m_tracks->FindTrack(l.track) : nullptr)
            t->flags |= bits;
}

// --- links and routes

void Jxn::AddLink(int trackNumber, int end)
{
    // A track that loops back here has two links, one for each end, so number and end together
    // must be unique.
    if (FindLink(trackNumber, end) >= 0)
        return;
    // Most junctions join two tracks: room for both at once.
    if (m_links.capacity() == 0)
        m_links.reserve(2);
    m_links.push_back({trackNumber, end});
}

int Jxn::FindLink(int trackNumber, int end) const
{
    for (int i = 0; i < GetLinkCount(); ++i)
        if (m_links[i].track == trackNumber && m_links[i].end == end)
            return i;
    return -1;
}

void Jxn::ClearLinksAndRoutes()
{
    m_links.clear();
    m_routes.clear();
}

void Jxn::BuildRoutes()
{
    m_routes.clear();
    const int n = GetLinkCount();
    // An open end or a defunct junction keeps an empty route list.
    if (n < 2 || (flags & RRF_DEFUNCT))
        return;
    int angle = 0;
    if (n == 2) {
        // A plain joint always passes, however sharp the angle.
        GetRouteAngle(0, 1, angle, 90);
        m_routes.push_back({0, 1, angle});
        return;
    }
    // With tracks leading away at 0, 180 and 170 degrees, the pairs measure 180, 170 and 10. The
    // first two become routes, while the 10 degree pair would need a train to double back.
    for (int i = 0; i < n - 1; ++i)
        for (int j = i + 1; j < n; ++j)
            if (GetRouteAngle(i, j, angle, 90))
                m_routes.push_back({i, j, angle});
}

bool Jxn::GetLinkFarPoint(int index, double curveDistance, CPoint& far) const
{
    if (index < 0 || index >= GetLinkCount() || !m_tracks)
        return false;
    const JxnLink& l = m_links[index];
    const Track* t = m_tracks->FindTrack(l.track);
    if (!t)
        return false;
    if (const auto* c = AsCurve(t)) {
        // A curve is measured at a distance along its arc from the end lying here, because its far
        // junction may point somewhere quite different.
        far = c->GetArc().GetPointAt(curveDistance, l.end == 1);
        return true;
    }
    // A straight shows its direction by its opposite end, so the distance is not used.
    far = t->GetEndPoint(l.end == 1 ? 0 : 1);
    return true;
}

bool Jxn::GetRouteAngle(int i, int j, int& angle, int threshold) const
{
    // On failure the angle stays 0, which callers that ignore the result must allow for.
    angle = 0;
    CPoint fi, fj;
    if (!GetLinkFarPoint(i, 200, fi) || !GetLinkFarPoint(j, 200, fj))
        return false;
    const double ax = fi.x - m_pt.x, ay = fi.y - m_pt.y;
    const double bx = fj.x - m_pt.x, by = fj.y - m_pt.y;
    const double lengths = std::sqrt(ax * ax + ay * ay) * std::sqrt(bx * bx + by * by);
    double radians = 0;
    // A far point lying on the junction has no direction; the angle stays 0 and the division by
    // zero is avoided. The clamp keeps rounding from pushing the cosine past 1, where acos gives
    // NaN.
    if (lengths >= 1e-6)
        radians = std::acos(std::clamp((ax * bx + ay * by) / lengths, -1.0, 1.0));
    // Rounded to whole degrees before the test, so 89.6 becomes 90 and passes a threshold of 90.
    angle = static_cast<int>(radians * 57.29578 + 0.5);
    return std::abs(angle) >= threshold;
}

void Jxn::ThrowSwitch()
{
    m_currentRoute = GetNextRouteIndex();
}

int Jxn::GetNextRouteIndex() const
{
    const int next = m_currentRoute + 1;
    // Three routes cycle 0, 1, 2, 0. Without routes the answer is 0.
    return next < GetRouteCount() ? next : 0;
}

bool Jxn::HasRoute(int a, int b) const
{
    for (const JxnRoute& r : m_routes)
        if ((r.a == a && r.b == b) || (r.a == b && r.b == a))
            return true;
    return false;
}

std::pair<int, int> Jxn::FindLinkPair(int jxnX, int jxnY) const
{
    std::pair<int, int> found(-1, -1);
    for (int i = 0; i < GetLinkCount(); ++i) {
        const Track* t = m_tracks ? m_tracks->FindTrack(m_links[i].track) : nullptr;
        if (!t)
            continue;
        const int far = m_links[i].end == 1 ? t->GetStartJxn() : t->GetEndJxn();
        // The later of several matches wins. If both numbers are the same, only the first index is
        // filled and the second stays -1.
        if (far == jxnX)
            found.first = i;
        else if (far == jxnY)
            found.second = i;
    }
    return found;
}

int Jxn::FindRouteFromTrack(int trackNumber, bool select)
{
    for (int r = 0; r < GetRouteCount(); ++r) {
        const JxnRoute& route = m_routes[r];
        int other = -1;
        // Checks the index before using it, as the routes may be older than the links.
        if (route.a >= 0 && route.a < GetLinkCount() && m_links[route.a].track == trackNumber)
            other = route.b;
        else if (route.b >= 0 && route.b < GetLinkCount() && m_links[route.b].track == trackNumber)
            other = route.a;
        if (other < 0)
            continue;
        if (select)
            m_currentRoute = r;
        // This is a link index, not a track number; GetExitTrack turns it into a track.
        return other;
    }
    return -1;
}

// On success, end tells which end of the exit track lies at the joint, and so where the train
// enters it. When -1 is returned, end is not written.
int Jxn::GetExitTrack(int arrivingTrack, int& end)
{
    const int n = GetLinkCount();
    if (n == 1) {
        // An open end continues only on a paired open end (a table's bridge).
        Jxn* paired = (m_pairedJxn > 0 && m_tracks) ? m_tracks->FindJxn(m_pairedJxn) : nullptr;
        // The partner must be an open end too, or there would be no single track to go on to.
        if (!paired || paired->GetLinkCount() != 1)
            return -1;
        end = paired->m_links[0].end;
        return paired->m_links[0].track;
    }
    if (n == 0)
        return -1;
    const int routes = GetRouteCount();
    // An outdated route number is replaced for good by the last route: 5 with two routes becomes
    // 1. Without routes it becomes -1, and the next test returns.
    if (m_currentRoute < 0 || m_currentRoute >= routes)
        m_currentRoute = routes - 1;
    if (routes == 0)
        return -1;

    int chosen = -1;
    const JxnRoute& cur = m_routes[m_currentRoute];
    const JxnLink* a = (cur.a >= 0 && cur.a < n) ? &m_links[cur.a] : nullptr;
    const JxnLink* b = (cur.b >= 0 && cur.b < n) ? &m_links[cur.b] : nullptr;
    // The current route can be entered from either side and leads out at the other.
    if (a && a->track == arrivingTrack)
        chosen = cur.b;
    else if (b && b->track == arrivingTrack)
        chosen = cur.a;
    else {
        // Trailing into a switch set for another route.
        const Settings& s = GetSettings();
        const bool autoOpen = s.GetBool(SettingNo::AutoOpenMode);
        const bool barrelThru = s.GetBool(SettingNo::BarrelThruMode);
        if (!autoOpen && !barrelThru)
            return -1;
        m_runThrough = 1;
        // Auto-open alone sets the switch to the route found. With barrel-through on, the train
        // passes and the switch stays as it was, even if both settings are on.
        chosen = FindRouteFromTrack(arrivingTrack, !barrelThru);
    }
    if (chosen < 0 || chosen >= n)
        return -1;
    end = m_links[chosen].end;
    return m_links[chosen].track;
}

bool Jxn::GetStraightLinkFarPoints(std::vector<CPoint>& points, Track** curve) const
{
    bool seenCurve = false;
    for (int i = 0; i < GetLinkCount(); ++i) {
        Track* t = GetLinkTrack(i);
        if (!t)
            continue;
        if (t->IsCurve()) {
            // A second curve ends the search with false. Points are appended without clearing the
            // list, so the caller may then hold some of them.
            if (seenCurve)
                return false;
            seenCurve = true;
            if (curve)
                *curve = t;
            continue;
        }
        CPoint far;
        if (GetLinkFarPoint(i, 0, far))
            points.push_back(far);
    }
    return true;
}

// --- queries over the links

Track* Jxn::GetLinkTrack(int index) const
{
    if (index < 0 || index >= GetLinkCount() || !m_tracks)
        return nullptr;
    return m_tracks->FindTrack(m_links[index].track);
}

Track* Jxn::GetOtherLinkTrack(int trackNumber) const
{
    if (GetLinkCount() != 2)
        return nullptr;
    // A number found at neither link yields the track of the first link.
    return GetLinkTrack(m_links[0].track == trackNumber ? 1 : 0);
}

Track* Jxn::GetOnlyLinkTrack() const
{
    return GetLinkCount() == 1 ? GetLinkTrack(0) : nullptr;
}

std::set<Track*> Jxn::GetLinkedTracks() const
{
    std::set<Track*> out;
    // The set holds a looped track once, although it has two links here.
    for (int i = 0; i < GetLinkCount(); ++i)
        if (Track* t = GetLinkTrack(i))
            out.insert(t);
    return out;
}

CPoint Jxn::GetLinkDirectionPoint(int index) const
{
    const Track* t = GetLinkTrack(index);
    if (!t)
        return CPoint();
    if (const auto* c = AsCurve(t))
        return c->GetArc().GetTangentPointAtEnd(m_links[index].end, 100);
    CPoint far;
    GetLinkFarPoint(index, 0, far);
    return far;
}

bool Jxn::HasUnselectedLinkTrack() const
{
    for (int i = 0; i < GetLinkCount(); ++i)
        if (const Track* t = GetLinkTrack(i); t && !t->IsSelected())
            return true;
    return false;
}

bool Jxn::FindThroughLinkPair(int& i, int& j) const
{
    const int n = GetLinkCount();
    // Only switches are searched; a plain joint gives false however straight it runs.
    if (n < 3)
        return false;
    int angle = 0;
    // Takes the first pair within 20 degrees of a straight line, not the straightest. When false
    // is returned, i and j keep their values.
    for (int a = 0; a < n - 1; ++a)
        for (int b = a + 1; b < n; ++b)
            if (GetRouteAngle(a, b, angle, 160)) {
                i = a;
                j = b;
                return true;
            }
    return false;
}

bool Jxn::FindSharpLinkPair(int& i, int& j) const
{
    const int n = GetLinkCount();
    if (n < 3)
        return false;
    int angle = 0;
    for (int a = 0; a < n - 1; ++a)
        for (int b = a + 1; b < n; ++b) {
            CPoint fa, fb;
            // Checked beforehand because GetRouteAngle reports 0 for a missing track, which would
            // pass for a sharp pair.
            if (!GetLinkFarPoint(a, 200, fa) || !GetLinkFarPoint(b, 200, fb))
                continue;
            // Only the angle matters here. In the 0, 180 and 170 degree switch this finds the last
            // two links, 10 degrees apart.
            GetRouteAngle(a, b, angle, 90);
            if (std::abs(angle) < 90) {
                i = a;
                j = b;
                return true;
            }
        }
    return false;
}

int Jxn::GetCurrentRouteAngle() const
{
    // The result 0 can thus mean no current route as well as a measured angle of 0.
    if (m_currentRoute < 0 || m_currentRoute >= GetRouteCount())
        return 0;
    return m_routes[m_currentRoute].angle;
}

CRect Jxn::GetBoundsWithLinks() const
{
    CRect total;
    GetBounds(total);
    for (int i = 0; i < GetLinkCount(); ++i)
        if (const Track* t = GetLinkTrack(i)) {
            CRect b;
            t->GetBounds(b);
            total.UnionRect(total, b);
        }
    return total;
}

bool Jxn::HasSeveralCurvedLinks() const
{
    int curves = 0;
    // Counted by link, so one curve with both ends here counts as two.
    for (int i = 0; i < GetLinkCount(); ++i)
        if (const Track* t = GetLinkTrack(i); t && t->IsCurve())
            ++curves;
    return curves >= 2;
}

void Jxn::SetMarkWithLinks(bool on)
{
    auto apply = [on](CObj* o) {
        if (on)
            o->flags |= RRF_CONCEALED;
        else
            o->flags &= ~RRF_CONCEALED;
    };
    // Turning the mark off also clears it on tracks shared with a neighbouring junction, whichever
    // junction set it.
    apply(this);
    for (int i = 0; i < GetLinkCount(); ++i)
        if (Track* t = GetLinkTrack(i))
            apply(t);
}

bool Jxn::IsAtTurntable(int& tableNumber) const
{
    for (int i = 0; i < GetLinkCount(); ++i)
        if (const Track* t = GetLinkTrack(i); t && t->IsOnTurntable(tableNumber))
            return true;
    return false;
}

void Jxn::InvalidateInView() const
{
    // A junction without a container passes a null layout.
    GetModelServices().InvalidateLayoutRect(m_tracks ? m_tracks->GetLayout() : nullptr,
                                            RectAroundPoint(m_pt, HiliteHalfSize()));
}
