/*
 * Keeps a polyline or polygon as an ordered list of segments, one segment's p2 normally being the
 * next one's p1, and reshapes, hit tests and draws it. Vertices are derived from that list: plain
 * ones feed the bounds and the renderer, copies turned through the rotation chain serve hit
 * testing and end lookup. A chain starts with AppendSegment, then AttachSegment grows it at either
 * end until a segment meeting both ends closes it; the arc and band builders go through these two.
 * MoveVertex, SetFromPoints and AddSegmentPairs leave rect unchanged until RecalcBounds runs,
 * directly or through SegmentsChanged.
 */
#include "scenery/PolyObj.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "foundation/RectMapping.h"
#include "scenery/Arc.h"
#include "scenery/GeomUtil.h"
#include "scenery/Renderer.h"
#include "scenery/ScnObjStyle.h"

VM_IMPLEMENT_RUNTIME_CLASS(PolyObj, ScnObj)

namespace {

// Chords that stray at most this far from the circle make a flattened arc.
constexpr double kFlatness = 0.5;
// A thinned arc keeps no chord of this length or shorter.
constexpr int kMinChord = 15;

// The points of a circle from the angle, turning against the angle's sense
// (counter-clockwise on the screen) by the sweep, or with it when
// clockwise. Both ends are included.
void AddArcPath(std::vector<CPoint>& path, const CPoint& centre, int radius, double from,
                double sweep, bool clockwise)
{
    double step = sweep;
    // A chord over angle s strays radius * (1 - cos(s / 2)) from the circle; solved for kFlatness
    // this gives the widest step. Radius 100 gives about 0.2 radians, so a quarter turn takes 8
    // chords. At radius 0 the formula would divide by zero, so one chord takes the whole sweep.
    if (radius > kFlatness)
        step = 2 * std::acos(1 - kFlatness / radius);
    // The lower bound on step avoids dividing by zero when the sweep is 0, and at least one chord
    // keeps i / n defined below.
    const int n = std::max(1, static_cast<int>(std::ceil(sweep / std::max(step, 1e-6))));
    for (int i = 0; i <= n; ++i) {
        const double turn = sweep * i / n;
        path.push_back(centre + PolarToPoint(radius, clockwise ? from + turn : from - turn));
    }
}

// The angle the path of an arc starts at: its start for direction 1, else
// its end, so that it always runs counter-clockwise.
double FirstAngle(const CArc& arc)
{
    return arc.sense == 1 ? arc.rads : arc.radn;
}

bool Meets(const CPoint& a, const CPoint& b, int tolerance)
{
    // Tolerance 0 demands identical points; the builders below pass 0 because they hand back
    // points the chain already holds.
    return tolerance == 0 ? a == b : PointsWithinBox(a, b, tolerance);
}

// A polyline closed while it still has the style it was drawn with
// becomes a scenery area of the default style.
void TakeDefaultStyleIfNew(PolyObj& poly)
{
    if (poly.GetStyle().IsNewPolylineStyle())
        ApplyDefaultScnStyle(poly, false);
}

} // namespace

PolyObj::PolyObj(Tracks* tracks) : ScnObj(tracks)
{
    type = RRT_PLY;
    m_kind = SCN_POLYGON;
}

PolyObj::PolyObj(Tracks* tracks, const CPoint& a, const CPoint& b) : PolyObj(tracks)
{
    AppendSegment(a, b);
}

PolyObj::PolyObj(Tracks* tracks, const CRect& r) : PolyObj(tracks)
{
    const CPoint lt(r.left, r.top), rt(r.right, r.top), rb(r.right, r.bottom), lb(r.left, r.bottom);
    // The last segment returns to the first corner, as m_closed requires: GetVertexPoints then
    // reports the four p1 points and leaves out the final p2.
    m_segments = {{lt, rt}, {rt, rb}, {rb, lb}, {lb, lt}};
    m_closed = true;
    m_style.fill.kind = PAINT_SOLID;
    m_style.lineWidth = 2;
    SegmentsChanged();
}

PolyObj::PolyObj(const PolyObj& other) : ScnObj(other)
{
    CopyPolyPart(other);
}

void PolyObj::CopyPolyPart(const PolyObj& o)
{
    m_segments = o.m_segments;
    m_closed = o.m_closed;
    m_editPoints = o.m_editPoints;
    m_smooth = o.m_smooth;
}

CObj* PolyObj::Clone()
{
    auto* copy = new PolyObj(*this);
    copy->source = this;
    return copy;
}

void PolyObj::CopyFrom(const CObj* other)
{
    ScnObj::CopyFrom(other);
    // An object of another type contributes only its base part; the segments here then stay as
    // they are.
    if (auto* o = dynamic_cast<const PolyObj*>(other); o && o != this)
        CopyPolyPart(*o);
}

void PolyObj::SegmentsChanged()
{
    RecalcBounds();
    ResolveLinks();
}

void PolyObj::RecalcBounds()
{
    // rect covers the unrotated vertices only; GetBounds adds the room for the outline.
    rect = PointsBoundingRect(GetVertexPoints());
    DropShape();
}

void PolyObj::GetBounds(CRect& bounds) const
{
    ScnObj::GetBounds(bounds);
    if (bounds.IsRectEmpty())
        EnsureRectMinSize(bounds, 1);
    // A thick outline is stroked about the vertices: half of it lies outside.
    const int half = m_style.lineWidth / 2;
    bounds.InflateRect(half, half);
}

void PolyObj::MoveBy(int dx, int dy)
{
    for (LineObj& s : m_segments)
        s.MoveBy(dx, dy);
    ScnObj::MoveBy(dx, dy);
}

void PolyObj::SetRect(const CRect& r)
{
    if (r.IsRectEmpty())
        return;
    // The old frame must be kept before the base class takes the new one, because the vertices are
    // mapped from the old rectangle to the new.
    const CRect old = rect;
    ScnObj::SetRect(r);
    if (old.IsRectEmpty())
        return;
    for (LineObj& s : m_segments) {
        s.p1 = MapPointBetween(s.p1, old, r);
        s.p2 = MapPointBetween(s.p2, old, r);
    }
}

void PolyObj::Flip(bool horizontal)
{
    // Both ends of the segments are mirrored about one centre, taken before the base class flips,
    // so joined ends stay joined.
    const CPoint c = rect.CenterPoint();
    for (LineObj& s : m_segments) {
        s.p1 = MirrorPoint(s.p1, horizontal, c);
        s.p2 = MirrorPoint(s.p2, horizontal, c);
    }
    ScnObj::Flip(horizontal);
}

// --- vertices

std::vector<CPoint> PolyObj::GetVertexPoints() const
{
    std::vector<CPoint> out;
    out.reserve(m_segments.size() + 1);
    for (const LineObj& s : m_segments)
        out.push_back(s.p1);
    // An open chain has one vertex more than it has segments: 4 segments give 5 points, but a
    // closed shape of 4 gives 4.
    if (!m_closed && !m_segments.empty())
        out.push_back(m_segments.back().p2);
    return out;
}

std::vector<CPoint> PolyObj::GetWorldVertexPoints() const
{
    std::vector<CPoint> pts = GetVertexPoints();
    if (!IsObjectRotated())
        return pts;
    RotationList chain;
    GetRotationChain(chain);
    // The turns are applied in chain order, each one to the result of the turn before; another
    // order would give other points when the centres differ.
    for (CPoint& p : pts)
        for (const RotationEntry& turn : chain)
            p = RotatePoint(p, turn.angle, turn.centre);
    return pts;
}

bool PolyObj::GetEndPoints(CPoint& first, CPoint& last) const
{
    // On failure first and last are left untouched. Past this check there are at least two
    // vertices, so front and back are valid.
    if (m_segments.empty() || m_closed)
        return false;
    const std::vector<CPoint> pts = GetWorldVertexPoints();
    first = pts.front();
    last = pts.back();
    return true;
}

int PolyObj::FindVertexAt(const CPoint& pt, int slop) const
{
    const std::vector<CPoint> pts = GetWorldVertexPoints();
    for (size_t i = 0; i < pts.size(); ++i)
        if (PointsNear(pts[i], pt, slop))
            return static_cast<int>(i);
    return -1;
}

int PolyObj::FindEdgeAt(const CPoint& pt, int slop) const
{
    const std::vector<CPoint> pts = GetWorldVertexPoints();
    const size_t n = pts.size();
    for (size_t i = 0; i < n; ++i)
        if (HitTestSegment(pts[i], pts[(i + 1) % n], pt, true, slop))
            return static_cast<int>(i);
    return -1;
}

bool PolyObj::IsEndVertexCode(int code) const
{
    // Vertex v is coded as -2 - v, so -2 is the first vertex. In an open chain of 3 segments the
    // last vertex is 3, code -5, and -2 - (-5) = 3 reaches the segment count.
    return code == -2 || (code < -2 && -2 - code >= GetSegmentCount());
}

void PolyObj::MoveVertex(int n, const CPoint& pt)
{
    if (n < 0 || n > GetSegmentCount())
        return;
    // An inner vertex is stored twice, as p1 of segment n and p2 of segment n - 1; both must
    // change or the chain comes apart there.
    if (n < GetSegmentCount())
        m_segments[n].p1 = pt;
    if (n >= 1)
        m_segments[n - 1].p2 = pt;
}

void PolyObj::SetFromPoints(const std::vector<CPoint>& vertices)
{
    // Segments are added to those already held, and m_closed must be set beforehand to get the
    // closing one. Four points give 3 segments, or 4 when closed. Writing i + 1 < size keeps an
    // empty list from wrapping the unsigned count.
    for (size_t i = 0; i + 1 < vertices.size(); ++i)
        m_segments.emplace_back(vertices[i], vertices[i + 1]);
    if (m_closed && vertices.size() >= 2)
        m_segments.emplace_back(vertices.back(), vertices.front());
}

void PolyObj::AddSegmentPairs(const std::vector<CPoint>& points)
{
    // Points are taken in twos, (0, 1) then (2, 3), and an odd last one is dropped. Segments join
    // up only where the caller repeats a point.
    for (size_t i = 0; i + 1 < points.size(); i += 2)
        m_segments.emplace_back(points[i], points[i + 1]);
}

void PolyObj::SetVertexSmooth(int index, bool on)
{
    if (on)
        m_smooth.insert(index);
    else
        m_smooth.erase(index);
}

void PolyObj::SetAllVerticesSmooth(bool on)
{
    m_smooth.clear();
    if (!on)
        return;
    // The two ends of an open line are not marked: with 3 segments, vertices 1 and 2 are; a closed
    // shape of 3 gets 0, 1 and 2.
    for (int i = m_closed ? 0 : 1; i < GetSegmentCount(); ++i)
        m_smooth.insert(i);
}

// --- building

bool PolyObj::AttachSegment(const CPoint& p, const CPoint& q, int tolerance, bool& atFront)
{
    CPoint first, last;
    // An empty or closed chain takes no segment, so the first one has to come from elsewhere, such
    // as AppendSegment.
    if (!GetEndPoints(first, last))
        return false;
    bool front = false;
    // The test for both ends must come first, or a closing segment would match a single end and
    // leave the chain open. The new segment uses the stored end points, not p and q, so the joints
    // are exact even with a tolerance.
    if ((Meets(p, first, tolerance) && Meets(q, last, tolerance)) ||
        (Meets(q, first, tolerance) && Meets(p, last, tolerance))) {
        m_segments.emplace_back(last, first);
        m_closed = true;
    } else if (Meets(p, first, tolerance)) {
        // The new segment is turned to run into the old first vertex, keeping the chain's
        // direction: A-B-C with segment (A, D) becomes D-A-B-C.
        m_segments.insert(m_segments.begin(), LineObj(q, first));
        front = true;
    } else if (Meets(p, last, tolerance)) {
        m_segments.emplace_back(last, q);
    } else if (Meets(q, first, tolerance)) {
        m_segments.insert(m_segments.begin(), LineObj(p, first));
        front = true;
    } else if (Meets(q, last, tolerance)) {
        m_segments.emplace_back(last, p);
    } else {
        return false;
    }
    atFront = front;
    if (front) {
        // The vertices move one place on; their smooth marks go with them.
        std::set<int> shifted;
        for (int v : m_smooth)
            shifted.insert(v + 1);
        m_smooth = std::move(shifted);
    }
    SegmentsChanged();
    if (m_closed)
        TakeDefaultStyleIfNew(*this);
    return true;
}

bool PolyObj::JoinSegments(const PolyObj& other, int tolerance)
{
    const std::vector<LineObj>& segs = other.m_segments;
    if (segs.empty())
        return false;
    bool atFront = false;
    // Whichever end segment of the other line attaches first decides the order of the rest:
    // forwards from its front, or backwards from its back, so that neighbours follow one another.
    if (AttachSegment(segs.front().p1, segs.front().p2, tolerance, atFront)) {
        for (size_t i = 1; i < segs.size(); ++i)
            AttachSegment(segs[i].p1, segs[i].p2, tolerance, atFront);
        return true;
    }
    if (!AttachSegment(segs.back().p1, segs.back().p2, tolerance, atFront))
        return false;
    // The test comes before the decrement, so with 3 segments the body sees 1, then 0, and the
    // unsigned index never wraps.
    for (size_t i = segs.size() - 1; i-- > 0;)
        AttachSegment(segs[i].p1, segs[i].p2, tolerance, atFront);
    return true;
}

void PolyObj::Close()
{
    if (GetSegmentCount() < 2 || m_closed)
        return;
    CPoint first, last;
    GetEndPoints(first, last);
    // Ends already close together get no extra segment; only the flag is set, and the last p2
    // stops counting as a vertex. Otherwise AttachSegment adds the joining segment, which meets
    // both ends exactly.
    if (std::abs(last.x - first.x) > kDefaultTolerance ||
        std::abs(last.y - first.y) > kDefaultTolerance) {
        bool atFront = false;
        AttachSegment(last, first, 0, atFront);
    }
    m_closed = true;
}

void PolyObj::AppendSegment(const CPoint& a, const CPoint& b)
{
    m_segments.emplace_back(a, b);
    m_style.lineWidth = 2;
    SegmentsChanged();
}

bool PolyObj::AppendThinned(const std::vector<CPoint>& path)
{
    if (path.size() < 2)
        return false;
    const CPoint p0 = path.front();
    size_t second = 1;
    // Points up to 15 from the start are passed over, so the first chord is at least 16 long; a
    // path that never gets that far adds nothing.
    while (second < path.size() && PointDistanceRounded(path[second], p0) < kMinChord + 1)
        ++second;
    if (second == path.size())
        return false;
    AppendSegment(p0, path[second]);
    CPoint prev = path[second];
    bool atFront = false;
    for (size_t i = second + 1; i < path.size(); ++i) {
        // Only odd indexes and the final point are candidates: with 9 points and the first chord
        // ending at 1, these are 3, 5, 7 and 8. Those within 15 of the last kept point are dropped
        // too, even the final one.
        if (i % 2 == 0 && i + 1 != path.size())
            continue;
        if (PointDistanceRounded(path[i], prev) <= kMinChord)
            continue;
        // prev is the chain's last point, so this extends it; a point equal to the chain's first
        // vertex closes it instead.
        AttachSegment(prev, path[i], 0, atFront);
        prev = path[i];
    }
    return true;
}

void PolyObj::AppendArc(const CArc& arc)
{
    std::vector<CPoint> path;
    AddArcPath(path, arc.ctr, arc.RoundedRadius(), FirstAngle(arc), arc.alen, false);
    AppendThinned(path);
    m_style.lineWidth = 2;
}

void PolyObj::AppendArcBand(const CArc& arc, int width, const CString& fill)
{
    const int r = static_cast<int>(arc.radius + 0.5);
    const int h = width / 2;
    const double from = FirstAngle(arc);
    std::vector<CPoint> path;
    AddArcPath(path, arc.ctr, r + h, from, arc.alen, false);
    // The inner edge starts at the angle where the outer one ended and runs back, so the path goes
    // round the band. Radius 100 and width 30 give edges at 115 and 85; a band wider than the
    // circle has its inner edge shrink to the centre.
    AddArcPath(path, arc.ctr, std::max(0, r - h), from - arc.alen, arc.alen, true);
    if (AppendThinned(path)) {
        const std::vector<CPoint> pts = GetVertexPoints();
        bool atFront = false;
        AttachSegment(pts.back(), pts.front(), 0, atFront);
    }
    // The fill goes in last because closing the shape may have applied the default style.
    SetFillSpec(fill);
}

void PolyObj::AppendStraightBand(const CPoint& a, const CPoint& b, int width, const CString& fill)
{
    // The length is measured from the opposite end, so the band reaches 25 past both a and b.
    const double len = PointDistanceRounded(a, b) + 25;
    const CPoint a2 = PointAlongLine(b, a, len);
    const CPoint b2 = PointAlongLine(a, b, len);
    const double half = width / 2.0;
    CPoint s, r, t, u;
    GetPerpendicularPoints(a2, b2, half, s, r);
    GetPerpendicularPoints(b2, a2, half, t, u);
    AppendSegment(s, r);
    bool atFront = false;
    AttachSegment(r, t, 0, atFront);
    AttachSegment(t, u, 0, atFront);
    // This segment meets both ends of the chain, so it closes the band.
    AttachSegment(u, s, 0, atFront);
    SetFillSpec(fill);
}

// --- hit testing and drawing

void PolyObj::GetHandlePoints(std::vector<CPoint>& out) const
{
    if (m_editPoints) {
        // While points are edited the vertices replace whatever out held; otherwise the base
        // handles are appended to it.
        out = GetWorldVertexPoints();
        return;
    }
    std::vector<CPoint> handles;
    ScnObj::GetHandlePoints(handles);
    out.insert(out.end(), handles.begin(), handles.end());
}

bool PolyObj::HitTestScenery(const CPoint& pt, int slop, int& code, int layerFilter) const
{
    if (layerFilter != -1 && layerFilter != m_layer)
        return false;
    // The scenery object's own test: bounds and handles.
    auto objectHit = [&](int& c) { return ScnObj::HitTestScenery(pt, slop, c, layerFilter); };
    const bool selected = IsSelected();
    int c = 0;
    if (m_editPoints && selected) {
        if (const int v = FindVertexAt(pt, slop); v >= 0) {
            code = -2 - v;
            return true;
        }
        if (objectHit(c)) {
            code = HANDLE_INSIDE;
            return true;
        }
        return false;
    }
    if (selected && objectHit(c)) {
        // A hit on a closed shape's inside is not settled yet and goes on to the outline test
        // below; a handle, or the inside of an open line, is accepted at once.
        if (c != HANDLE_INSIDE || !m_closed) {
            code = c;
            return true;
        }
    } else if (!selected && !m_closed) {
        if (const int v = FindVertexAt(pt, slop); v >= 0) {
            code = -2 - v;
            return true;
        }
    }
    // The object's own test comes first; a hit there still has to be near an edge or inside the
    // closed polygon, unless there are fewer than 3 vertices.
    if (!objectHit(c))
        return false;
    const std::vector<CPoint> pts = GetWorldVertexPoints();
    if (pts.size() < 3 || FindEdgeAt(pt, slop) >= 0 || (m_closed && PointInPolygon(pt, pts))) {
        code = c;
        return true;
    }
    return false;
}

Renderer* PolyObj::Render(const RotationList* chain, Renderer* renderer)
{
    Renderer* r = ScnObj::Render(chain, renderer);
    // The base class may return no renderer or one of another kind, so the cast depends on this
    // check. The points go in unrotated, since the rotation chain was already given to the base
    // call.
    if (r && r->IsPoly())
        static_cast<PolyRenderer*>(r)->SetPoints(GetVertexPoints(), m_closed,
                                                 m_smooth.empty() ? nullptr : &m_smooth,
                                                 IsSelected(), nullptr);
    return r;
}
