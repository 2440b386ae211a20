/*
 * Implements a straight piece of the track network: its geometry, hit testing, saving, style
 * choices and layout link. Positions come from the two junctions, found by number through the
 * container, while m_startPt, m_endPt and m_length are copies that ResolveLinks refreshes. GetSpan
 * and GetEndPoint read the live junctions, so their answers can differ from the copies until the
 * next ResolveLinks. ResolveLinks and CopyFrom take a ShapeKey before they write and hand it to
 * NoteShape after, so the container is told only of a real change of shape.
 */
#include "track/Track.h"

#include <filesystem>

#include <wx/dc.h>
#include <wx/region.h>

#include "foundation/FileRefs.h"
#include "foundation/QXElement.h"
#include "foundation/ReadChecks.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "scenery/GeomUtil.h"
#include "scenery/RoadStyle.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/TrackStrings.h"
#include "track/Tracks.h"

VM_IMPLEMENT_RUNTIME_CLASS(Track, RRObj)

namespace fs = std::filesystem;

namespace {

// std::filesystem does not split at a backslash on every platform. With slashes,
// "Layouts\Yard.kzm" yields the title "Yard" everywhere.
CString ToSlashes(const CString& path)
{
    CString p = path;
    p.Replace('\\', '/');
    return p;
}

} // namespace

const char* GetSelfLinkText()
{
    // This text has to keep passing IsSelfLinkName, which is how the link code knows that there is
    // no path to store or locate.
    return "Self Link";
}

bool IsSelfLinkName(const CString& text)
{
    // Whatever stands between the two words is accepted, so "self-link" and "SelfLink" count as
    // well.
    return StrStartsWith(text, "Self", true) && StrEndsWith(text, "Link", true);
}

Track::Track(Tracks* tracks, int startJxn, int endJxn, bool hidden)
    : m_tracks(tracks), m_startJxn(startJxn), m_endJxn(endJxn), m_hidden(hidden ? 1 : 0)
{
    // m_length stays 0 until ResolveLinks runs; GetDescription and GetPointFromJxn test for that
    // and resolve first.
    type = RRT_STR;
    if (tracks)
        id = tracks->GetTrackList().NextFreeId();
}

Track::Track(const Track& other) = default;

Layout* Track::GetLayout() const
{
    return m_tracks ? m_tracks->GetLayout() : nullptr;
}

Jxn* Track::GetJxnAtEnd(int end) const
{
    if (!m_tracks)
        return nullptr;
    const Tracks* tracks = m_tracks;
    // Any end other than 0 means end 1. The lambda does the search by number in the container when
    // the kept answer cannot serve.
    return m_jxnLookups[end ? 1 : 0].Get(tracks->GetJxnList(), end ? m_endJxn : m_startJxn,
                                         [tracks](int n) { return tracks->FindJxn(n); });
}

CPoint Track::GetEndPoint(int end) const
{
    const Jxn* j = GetJxnAtEnd(end);
    return j ? j->GetPoint() : CPoint();
}

const RoadStyle& Track::GetRoadStyle() const
{
    // Static because the method returns a reference: a piece without a container still needs a
    // style that outlives the call.
    static const RoadStyleMgr kNoStyles;
    return m_tracks ? m_tracks->GetRoadStyles().GetStyle(m_roadStyle) : kNoStyles.GetStyle(0);
}

int Track::ShownElementWidth() const
{
    // The result is the full width in layout units, cut to a whole number, and 0 without a layout.
    // With a roadbed of 300 and ties of 200 both shown it is 300; with the ties alone it is 200.
    const Layout* layout = GetLayout();
    const uint32_t shown = layout ? layout->GetDisplayFlags() : 0;
    const RoadStyle& style = GetRoadStyle();
    double w = 0;
    if (shown & LDF_ROADBED)
        w = std::max(w, style.rwid);
    if (shown & LDF_TIES)
        w = std::max(w, style.tlen);
    if (shown & LDF_RAILS)
        w = std::max(w, style.railsep);
    return static_cast<int>(w);
}

int Track::GetOutlineWidth() const
{
    // The floor keeps a band of 80 units either side of the centre line even when no element is
    // shown.
    return std::max(ShownElementWidth(), 160);
}

void Track::GetBounds(CRect& bounds) const
{
    // rect spans just the two junction points, so half the outline width is added around it to
    // take in what lies beside the centre line.
    CRectangObj::GetBounds(bounds);
    const int half = GetOutlineWidth() / 2;
    bounds.InflateRect(half, half);
}

void Track::ResolveLinks()
{
    const Jxn* s = GetJxnAtEnd(0);
    const Jxn* e = GetJxnAtEnd(1);
    // With a junction missing, the old points, length and rect all stay as they were.
    if (!s || !e)
        return;
    // Has to be taken before the writes below, or NoteShape would compare the new shape with
    // itself and report nothing.
    const ShapeKey before = GetShapeKey();
    m_startPt = s->GetPoint();
    m_endPt = e->GetPoint();
    m_length = PointDistanceRounded(m_startPt, m_endPt);
    rect = CRect(m_startPt, m_endPt);
    // A level or upright piece would otherwise have a rect without height or width.
    EnsureRectMinSize(rect, 1);
    NoteShape(before);
}

Track::ShapeKey Track::GetShapeKey() const
{
    return {rect, m_startPt, m_endPt};
}

void Track::NoteShape(const ShapeKey& before)
{
    if (m_tracks && !(before == GetShapeKey()))
        m_tracks->MarkShapesChanged();
}

double Track::GetSpan(CPoint& start, CPoint& end) const
{
    // The live junction points, so that a piece follows junctions that move
    // (a turning table) before its next ResolveLinks.
    const Jxn* s = GetJxnAtEnd(0);
    const Jxn* e = GetJxnAtEnd(1);
    // Both points are live or both are the copies, so a span never mixes a moved junction with an
    // old point.
    start = (s && e) ? s->GetPoint() : m_startPt;
    end = (s && e) ? e->GetPoint() : m_endPt;
    // Every car on the piece asks each tick; the square root is kept for
    // as long as the two points stay where they were.
    if (start != m_spanStart || end != m_spanEnd || m_spanLength < 0) {
        // The initial length of -1 cannot be a distance, so the first call computes even when both
        // points equal the default ones.
        m_spanStart = start;
        m_spanEnd = end;
        m_spanLength = PointDistance(start, end);
    }
    return m_spanLength;
}

CPoint Track::GetPointAt(double distance) const
{
    CPoint a, b;
    const double length = GetSpan(a, b);
    return PointAlongLineOfDistance(a, b, length, distance);
}

bool Track::GetStraightSpan(CPoint& start, CPoint& end, double& length) const
{
    length = GetSpan(start, end);
    return true;
}

void Track::GetPointsAt(double first, double second, CPoint& atFirst, CPoint& atSecond) const
{
    CPoint a, b;
    const double length = GetSpan(a, b);
    PointsAlongLineOfDistance(a, b, length, first, second, atFirst, atSecond);
}

CSize Track::GetDirectionVector(double /*distance*/) const
{
    const Jxn* s = GetJxnAtEnd(0);
    const Jxn* e = GetJxnAtEnd(1);
    if (s && e)
        return e->GetPoint() - s->GetPoint();
    return m_endPt - m_startPt;
}

bool Track::HitTestPoint(CPoint pt, int tolerance) const
{
    // pt is this method's own copy, so the snapped position does not reach the caller; code that
    // needs it calls HitTestAndSnap.
    return HitTestAndSnap(pt, tolerance);
}

// Runs from the cheap tests to the dear ones, and changes pt only when the answer is true.
bool Track::HitTestAndSnap(CPoint& pt, int tolerance) const
{
    if (IsUntouchable())
        return false;
    const Jxn* s = GetJxnAtEnd(0);
    const Jxn* e = GetJxnAtEnd(1);
    if (!s || !e)
        return false;
    const CPoint a = s->GetPoint(), b = e->GetPoint();
    CRect span(a, b);
    // The start may lie right of or below the end. From (100,0) and (0,50) with tolerance 5 the
    // box becomes (-5,-5) to (105,55).
    span.NormalizeRect();
    span.InflateRect(tolerance, tolerance);
    if (!span.PtInRect(pt))
        return false;
    // Junctions win near the ends.
    CPoint probe = pt;
    if (s->HitTestAndSnap(probe, tolerance))
        return false;
    // Starts again from the caller's point, whatever the first junction's test did to the probe.
    probe = pt;
    if (e->HitTestAndSnap(probe, tolerance))
        return false;
    // The box of a long diagonal piece covers much ground far from the line, so the segment itself
    // is tested too.
    if (!SegmentHitsRect(a, b, RectAroundPoint(pt, tolerance)))
        return false;
    pt = PointAlongLineByRef(a, b, pt);
    return true;
}

std::vector<CPoint> Track::GetOutlinePolygon() const
{
    const CPoint a = GetEndPoint(0), b = GetEndPoint(1);
    const int w = GetOutlineWidth() / 2;
    CPoint endLeft, endRight, startRight, startLeft;
    GetPerpendicularPoints(a, b, w, endLeft, endRight);
    // Looking back from b to a swaps left and right. Taking this pair right first lets the four
    // corners run round the band without crossing.
    GetPerpendicularPoints(b, a, w, startRight, startLeft);
    return {endLeft, endRight, startRight, startLeft};
}

void Track::MakeOutlineRegion(wxRegion& region, const wxDC& dc) const
{
    // A virtual call, so a piece of another shape gets its own outline turned into a region here.
    // Fewer than three points give an empty region.
    const std::vector<CPoint> outline = GetOutlinePolygon();
    std::vector<wxPoint> pts;
    pts.reserve(outline.size());
    for (const CPoint& p : outline)
        pts.emplace_back(dc.LogicalToDeviceX(p.x), dc.LogicalToDeviceY(p.y));
    region = pts.size() >= 3 ? wxRegion(pts.size(), pts.data()) : wxRegion();
}

CObj* Track::Clone()
{
    auto* copy = new Track(*this);
    copy->source = this;
    return copy;
}

void Track::CopyFrom(const CObj* other)
{
    auto* o = dynamic_cast<const Track*>(other);
    // An object of another type leaves this piece unchanged.
    if (!o)
        return;
    const ShapeKey before = GetShapeKey();
    // The kept span is not copied below: GetSpan compares its points at each call and renews it
    // when they differ.
    RRObj::operator=(*o);
    m_tracks = o->m_tracks;
    m_startJxn = o->m_startJxn;
    m_endJxn = o->m_endJxn;
    m_length = o->m_length;
    m_startPt = o->m_startPt;
    m_endPt = o->m_endPt;
    m_stationNumber = o->m_stationNumber;
    m_traversed = o->m_traversed;
    m_hidden = o->m_hidden;
    m_linkTrackRef = o->m_linkTrackRef;
    m_linkLayout = o->m_linkLayout;
    m_hasLink = o->m_hasLink;
    m_roadStyle = o->m_roadStyle;
    m_ownColor = o->m_ownColor;
    // An undone change puts the old shape back.
    NoteShape(before);
}

void Track::SetId(int newId, const IdRemap* oldToNew, const IdRemap* secondMap)
{
    // Without a map only the piece's own number changes. With one, the references follow: a map of
    // 4 to 104 turns start junction 4 into 104 and leaves end junction 7, which it does not hold,
    // alone.
    RRObj::SetId(newId, oldToNew, secondMap);
    if (!oldToNew)
        return;
    for (int32_t* ref : {&m_startJxn, &m_endJxn, &m_stationNumber})
        if (auto it = oldToNew->find(*ref); it != oldToNew->end())
            *ref = it->second;
}

void Track::ExchangeXml(QXElement& elem, bool load)
{
    RRObj::ExchangeXml(elem, load);
    // Saving leaves out attributes at their default, such as style 0 or a station number of 0.
    // Loading sets numbers and link but no end points; those wait for ResolveLinks.
    if (!load) {
        elem.AddAttr("js", IntToStr(m_startJxn));
        elem.AddAttr("jn", IntToStr(m_endJxn));
        if (m_hidden)
            elem.AddAttr("hidden", "1");
        if (m_stationNumber > 0)
            elem.AddAttr("stnno", IntToStr(m_stationNumber));
        if (HasLink()) {
            const CString link = FormatLinkText();
            if (!link.IsEmpty())
                elem.AddAttr("link", link);
        }
        if (m_roadStyle != 0)
            elem.AddAttr("rstyle", IntToStr(m_roadStyle));
        // Written back so that a colour read from a file survives a save.
        if (HasOwnColor())
            elem.AddAttr("color", FormatRgbText(m_ownColor));
        return;
    }
    m_startJxn = CheckedNumber(StrToInt(elem.GetAttr("js")), "js");
    m_endJxn = CheckedNumber(StrToInt(elem.GetAttr("jn")), "jn");
    m_hidden = elem.GetAttr("hidden") == "1" ? 1 : 0;
    m_stationNumber = CheckedNumber(StrToInt(elem.GetAttr("stnno")), "stnno");
    const XmlStr link = elem.GetAttr("link");
    if (link.IsEmpty())
        ClearLink();
    else
        SetLinkFromText(link);
    m_roadStyle = CheckedNumber(StrToInt(elem.GetAttr("rstyle")), "rstyle");
    const XmlStr color = elem.GetAttr("color");
    if (!color.IsEmpty())
        m_ownColor = ParseRgbText(color);
}

int Track::GetDisplayMode() const
{
    // For a hidden piece the car flags decide, and invisible wins when both are set; the tunnel
    // flag is not looked at. Hidden without either flag gives 1.
    if (m_hidden) {
        if (flags & RRF_CARS_INVISIBLE)
            return 2;
        return (flags & RRF_CARS_VISIBLE) ? 0 : 1;
    }
    return IsTunnel() ? 2 : 0;
}

bool Track::StyleForcesOn(int settingNumber) const
{
    // Styles 0 and 1 force nothing. For the others 1 forces an element on and 0 forces it off;
    // with any other value neither this method nor StyleForcesOff answers true, and the choice is
    // left to the setting.
    if (m_roadStyle <= 1)
        return false;
    const RoadStyle& s = GetRoadStyle();
    switch (settingNumber) {
    case SettingNo::ShowTies: return s.showt == 1;
    case SettingNo::ShowRoadbed: return s.showrb == 1;
    case SettingNo::ShowRails: return s.showra == 1;
    case SettingNo::ShowTrackLine: return s.showtr == 1;
    default: return false;
    }
}

bool Track::StyleForcesOff(int settingNumber) const
{
    if (m_roadStyle <= 1)
        return false;
    const RoadStyle& s = GetRoadStyle();
    switch (settingNumber) {
    case SettingNo::ShowTies: return s.showt == 0;
    case SettingNo::ShowRoadbed: return s.showrb == 0;
    case SettingNo::ShowRails: return s.showra == 0;
    case SettingNo::ShowTrackLine: return s.showtr == 0;
    default: return false;
    }
}

void Track::AppendStateLines(CString& text, bool withCarDisplay) const
{
    if (HasTag())
        text += CString("\n") + tag;
    if (m_hidden) {
        text += TrackResText(IDS_TRACK_HIDDEN);
        if (withCarDisplay) {
            // Mode 1 adds no words, so the line then says only that the track is hidden.
            const int mode = GetDisplayMode();
            if (mode == 0)
                text += " (cars vis)";
            else if (mode == 2)
                text += " (cars invis)";
        }
    }
    if (IsTunnel())
        text += TrackResText(IDS_TRACK_TUNNEL);
    if (IsUntouchable())
        text += TrackResText(IDS_TRACK_UNTOUCHABLE);
}

CString Track::GetDescription() const
{
    // The length is a cache that a new piece has not filled yet.
    if (m_length < 1)
        const_cast<Track*>(this)->ResolveLinks();
    const Layout* layout = GetLayout();
    const CString len = layout ? layout->FormatLength(m_length, true) : IntToStr(m_length);
    CString text;
    text.Format(TrackResText(IDS_TRACK_DESCR), static_cast<int>(id), len.c_str());
    AppendStateLines(text, true);
    if (HasLink()) {
        // Shows the bare file name without folder or extension; a self link has neither and
        // appears as it is.
        const CString title(fs::path(ToSlashes(m_linkLayout).str()).stem().string());
        CString line;
        line.Format("\nLink %s > %s", m_linkTrackRef.c_str(), title.c_str());
        text += line;
    }
    return text;
}

void Track::ClearLink()
{
    m_hasLink = 0;
    m_linkTrackRef.Empty();
    m_linkLayout.Empty();
}

CString Track::FormatLinkText() const
{
    // Looks at the texts and not at m_hasLink. An empty result means that nothing can be stored,
    // and ExchangeXml then writes no attribute.
    if (m_linkTrackRef.IsEmpty() || m_linkLayout.IsEmpty())
        return CString();
    CString where = m_linkLayout;
    if (!IsSelfLinkName(where)) {
        const Layout* layout = GetLayout();
        const CString base = layout ? layout->GetFilePath() : CString();
        where = MakeStoredPath(m_linkLayout, base, "Layouts");
        if (where.IsEmpty())
            return CString();
    }
    return m_linkTrackRef + "," + where;
}

void Track::SetLinkFromText(const CString& text)
{
    // The first comma splits the text, so a path may contain commas but a track reference may not:
    // "12,Yard, north.kzm" gives reference "12" and file "Yard, north.kzm".
    const int comma = text.Find(',');
    if (text.IsEmpty() || comma < 0) {
        m_hasLink = 0;
        return;
    }
    const CString ref = text.Left(comma);
    const CString rest = text.Mid(comma + 1);
    if (rest.IsEmpty()) {
        m_hasLink = 0;
        return;
    }
    CString located = rest;
    if (!IsSelfLinkName(rest)) {
        const Layout* layout = GetLayout();
        const CString base = layout ? layout->GetFilePath() : CString();
        located = LocateFile(rest, base, "Layouts", true);
    }
    if (located.IsEmpty()) {
        m_hasLink = 0;
        return;
    }
    // Written only once the target is known. The failures above drop just the flag and leave both
    // old texts in place, unlike ClearLink.
    m_linkLayout = located;
    m_linkTrackRef = ref;
    m_hasLink = 1;
}

bool Track::SharesJxnWith(int trackNumber) const
{
    const Track* other = m_tracks ? m_tracks->FindTrack(trackNumber) : nullptr;
    if (!other)
        return false;
    for (int j : {other->m_startJxn, other->m_endJxn})
        if (j == m_startJxn || j == m_endJxn)
            return true;
    return false;
}

bool Track::GetCommonJxn(int trackNumber, int& jxnNumber) const
{
    const Track* other = m_tracks ? m_tracks->FindTrack(trackNumber) : nullptr;
    if (!other)
        return false;
    // The order decides when two pieces share both junctions. For a piece from 5 to 8 and another
    // from 8 to 5, the second pair matches first and the answer is 8. Without a match jxnNumber is
    // left untouched.
    const std::pair<int, int> order[4] = {{m_startJxn, other->m_startJxn},
                                          {m_endJxn, other->m_startJxn},
                                          {m_startJxn, other->m_endJxn},
                                          {m_endJxn, other->m_endJxn}};
    for (const auto& [mine, theirs] : order) {
        if (mine == theirs) {
            jxnNumber = mine;
            return true;
        }
    }
    return false;
}

CPoint Track::GetPointFromJxn(double distance, int jxnNumber)
{
    if (m_length <= 0)
        ResolveLinks();
    // Any number other than the start junction's is taken as the end. At length 300, a distance of
    // 50 from the end is the point at 250.
    return jxnNumber == m_startJxn ? GetPointAt(distance) : GetPointAt(m_length - distance);
}
