// Drawing one track piece (track line, roadbed, rails), a piece's link label
// and the marks of a junction.

#include <algorithm>
#include <cmath>

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/pen.h>

#include "foundation/Settings.h"
#include "scenery/DrawUtil.h"
#include "scenery/GeomUtil.h"
#include "scenery/RoadStyle.h"
#include "scenery/StrokeBatch.h"
#include "scenery/TieMaker.h"
#include "track/Curve.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/TrackLinePens.h"
#include "track/Tracks.h"

namespace {

// What the network's open scope gathered, stroked before other drawing.
void FlushTrackLines(wxDC& dc)
{
    // Gathered lines have to reach the context before a piece is drawn on it directly, or they
    // would be stroked later and cover it.
    if (TrackLinePens* pens = TrackLinePens::Open(dc))
        pens->Flush();
}

// A centre line drawn with the pen: through the network's open scope, else
// with the context's pen put back after.
template <class Draw>
void DrawTrackLineWith(wxDC& dc, const wxPen& pen, Draw draw)
{
    if (TrackLinePens* pens = TrackLinePens::Open(dc)) {
        pens->Use(pen);
        // draw() strokes on the context at once and is not gathered, so the lines gathered earlier
        // go out first to keep the order of drawing.
        pens->Flush();
        draw();
        return;
    }
    wxDCPenChanger changer(dc, pen);
    draw();
}

// A COLORREF holds blue in its high byte and red in its low one, so this is blue and not red.
constexpr COLORREF kSelectedColor = 0xFF0000;
constexpr COLORREF kRubberBandColor = 0xFF00;
constexpr COLORREF kTunnelColor = 0xC0C0C0;
constexpr COLORREF kHilite1Color = 0xFF00FF;
constexpr COLORREF kHilite2Color = 0xC000;
// Counted in device pixels, so a thick line looks equally thick at each zoom; GetPenWidth converts
// it and also scales it for selected pieces.
constexpr int kThickTrackPixels = 3;
constexpr uint32_t kJxnBarFlag = 0x800000;

// The style a drawing uses: the piece's own, or the preference style.
const RoadStyle& DrawStyle(const Track& t, bool defaultStyle)
{
    // Without a container there is no style manager to ask, so the preference style falls back to
    // the piece's own lookup.
    if (defaultStyle && t.GetTracks())
        return t.GetTracks()->GetRoadStyles().GetPlainStyle();
    return t.GetRoadStyle();
}

double DrawScale(const Track& t)
{
    const Layout* layout = t.GetLayout();
    return layout ? layout->GetDrawScaleFactor() : 1.0;
}

// The dash pattern scaled by the layout, never below one unit.
int ScaledDash(int length, double scale)
{
    // The product is cut to a whole number: 8 at a scale of 0.1 would become 0 and is raised to 1.
    return std::max(1, static_cast<int>(length * scale));
}

// What DrawTrack settles before it draws the line or the arc.
struct TrackLine {
    COLORREF color = 0;
    int width = 1;
    // Used only while dashes is false; otherwise dash and gap, in logical units, describe the
    // pattern.
    wxPenStyle style = wxPENSTYLE_SOLID;
    bool dashes = false; // drawn as separate dashes of dash and gap
    int dash = 0;
    int gap = 0;
};

// Steps 3 to 8 of choosing how a piece's line is drawn, after its colour.
TrackLine FinishTrackLine(const Track& t, const wxDC& dc, const RoadStyle& style, COLORREF color,
                          bool thick, bool defaultStyle, COLORREF callerColor)
{
    TrackLine line;
    // With this setting, any colour other than the style's track colour counts as a highlight, be
    // it from selection, traversal, a tunnel or the piece's own colour. The test uses the colour
    // the piece chose, before the caller's replaces it below.
    if (GetSettings().GetBool(SettingNo::DoThickHilites) && color != style.trkcol)
        thick = true;
    line.width = t.GetPenWidth(dc, thick, defaultStyle);
    if (callerColor != kNoDrawColor) {
        color = callerColor;
        // A caller's colour normally means a line one pixel wide, whatever the style or selection
        // asked for. It keeps the wider line if thick was passed in or set by the test above.
        if (!thick)
            line.width = std::max(1, PixelsToLogical(dc, 1));
    }
    line.color = color;
    // Hidden wins over tunnel when a piece is both, here and in the dash lengths below.
    if (t.IsHidden())
        line.style = wxPENSTYLE_SHORT_DASH;
    else if (t.IsTunnel())
        line.style = wxPENSTYLE_DOT;
    // Styles with a track width above 1 get dashes drawn one by one, in lengths that follow the
    // layout's scale. At scale 0.5 a hidden piece has dashes of 10 with gaps of 5, a tunnel 4 and
    // 2.
    if (style.trkwid > 1.0 && line.style != wxPENSTYLE_SOLID) {
        const double scale = DrawScale(t);
        line.dashes = true;
        line.dash = ScaledDash(t.IsHidden() ? 20 : 8, scale);
        line.gap = ScaledDash(t.IsHidden() ? 10 : 4, scale);
    }
    return line;
}

COLORREF TraversedOr(const Track& t, COLORREF color)
{
    const Settings& s = GetSettings();
    // The traversed colour replaces the one from GetDrawColor, selection included. Callers apply
    // rubber band, tunnel and highlight colours afterwards, so those still win.
    if (s.GetBool(SettingNo::RecolorIfTraversed) && t.IsTraversed())
        return s.GetColor(SettingNo::TraversedColor);
    return color;
}

// A piece whose junction is missing has no place to be drawn: its end
// would fall on the origin.
bool HasBothJxns(const Track& t)
{
    return t.GetJxnAtEnd(0) && t.GetJxnAtEnd(1);
}

// The roadbed of a neighbour is drawn (not hidden, tunnel, forced off or concealed).
bool RoadbedDrawn(const Track& t)
{
    return !t.IsHidden() && !t.IsTunnel() && !t.StyleForcesOff(SettingNo::ShowRoadbed) &&
           !t.IsConcealed();
}

// The look of a roadbed pen from the road-style pen cache, with its picture
// when it has one (GTK pens carry none: the batch strokes with it).
StrokeLook RoadbedLook(const Track& t, const wxPen& pen)
{
    const wxColour c = pen.GetColour();
    StrokeLook look{.colour = RGB(c.Red(), c.Green(), c.Blue()),
                    .width = static_cast<double>(std::max(1, pen.GetWidth())),
                    .flatCaps = pen.GetCap() == wxCAP_BUTT};
    if (t.GetTracks())
        look.picture = t.GetTracks()->GetPenMgr().GetPicture(&pen);
    return look;
}

// Rails closer together than this many pixels beyond their width merge into one line.
constexpr double kRailsMergePixels = 1.0;

// With the batch's level of detail, the width of the one line both rails
// make at the zoom (logical units), or 0 while they stay apart.
double MergedRailsWidth(const StrokeBatch& batch, double separation, int railWidth)
{
    if (!batch.LevelOfDetail())
        return 0;
    const double gapPixels = separation * batch.PixelsPerUnit() - railWidth * batch.PixelsPerUnit();
    return gapPixels < kRailsMergePixels ? separation + railWidth : 0;
}

StrokeLook RailLook(const RoadStyle& style, const wxDC& dc)
{
    // railwid is in pixels, so rails keep their thickness on the screen while their separation
    // shrinks with the zoom.
    return {.colour = style.railcol,
            .width = static_cast<double>(std::max(1, PixelsToLogical(dc, style.railwid)))};
}

// Both ends in the same direction from the centre on a piece turning
// counter-clockwise: a sweep of nothing, which an arc call would draw as the
// whole circle. (Clockwise, the same ends make the whole circle.)
bool HasNoSweep(const Curve& c)
{
    if (!c.IsCcw())
        return false;
    const CPoint& ctr = c.GetArc().ctr;
    const CPoint p0 = c.GetEndPoint(0);
    const CPoint p1 = c.GetEndPoint(1);
    // Compares directions and not points: seen from a centre at (0,0), ends at (100,0) and (101,0)
    // still make no sweep.
    return VectorAngle(p0.x - ctr.x, p0.y - ctr.y) == VectorAngle(p1.x - ctr.x, p1.y - ctr.y);
}

} // namespace

double MergedRailsPixels(const RoadStyle& style, const StrokeBatch& batch, const wxDC& dc)
{
    // Halved and cut as in DrawRails, so the answer matches what is drawn there: a railsep of 57
    // counts as 56 in both.
    const int s = static_cast<int>(style.railsep / 2);
    return MergedRailsWidth(batch, 2.0 * s, static_cast<int>(RailLook(style, dc).width)) *
           batch.PixelsPerUnit();
}

// --- Track

void Track::Draw(wxDC& dc)
{
    DrawTrack(dc, false, false, kNoDrawColor);
}

void Track::DrawInDefaultStyle(wxDC& dc)
{
    DrawTrack(dc, false, true, kNoDrawColor);
}

void Track::DrawWithPen(wxDC& dc, bool thick, COLORREF color)
{
    // A caller that passes kNoDrawColor gets the piece's own colour and width instead.
    DrawTrack(dc, thick, false, color);
}

COLORREF Track::GetDrawColor(const RoadStyle& style) const
{
    COLORREF c = IsSelected() ? kSelectedColor : style.trkcol;
    // The own colour counts only with style 0; an unselected piece with another style shows that
    // style's track colour whatever m_ownColor holds.
    if (m_roadStyle == 0 && HasOwnColor())
        c = m_ownColor;
    return c;
}

int Track::GetPenWidth(const wxDC& dc, bool thick, bool defaultStyle) const
{
    const RoadStyle& style = DrawStyle(*this, defaultStyle);
    // The default style ignores both thick and the selection, so the overview map keeps its plain
    // widths.
    int w = (!thick || defaultStyle) ? PixelsToLogical(dc, style.trkwid)
                                     : PixelsToLogical(dc, kThickTrackPixels);
    if (IsSelected() && !defaultStyle)
        w = PixelsToLogical(dc, GetSettings().GetDouble(SettingNo::SelWidMultiplier) * kThickTrackPixels);
    // Zoomed in, a width of a pixel or so can convert to 0 logical units.
    return w <= 0 ? 1 : w;
}

void Track::DrawTrack(wxDC& dc, bool thick, bool defaultStyle, COLORREF color)
{
    if ((flags & RRF_BRIDGE_HIDDEN) || !HasBothJxns(*this))
        return;
    const RoadStyle& style = DrawStyle(*this, defaultStyle);
    // The assignments from here on run from weak to strong, each replacing the one before: rubber
    // band, then tunnel unless selected, then highlight. Changing their order changes which state
    // the user sees.
    COLORREF c = TraversedOr(*this, GetDrawColor(style));
    if (flags & RRF_RUBBERBAND)
        c = kRubberBandColor;
    if (IsTunnel() && !IsSelected())
        c = kTunnelColor;
    if (IsHighlighted()) {
        c = (flags & RRF_HILITE) ? kHilite1Color : kHilite2Color;
        thick = true;
    }
    // The caller's colour goes in separately, because the thickness depends on the colour chosen
    // here.
    const TrackLine line = FinishTrackLine(*this, dc, style, c, thick, defaultStyle, color);
    const CPoint p0 = GetEndPoint(0);
    const CPoint p1 = GetEndPoint(1);
    if (line.dashes) {
        FlushTrackLines(dc);
        DrawDashedLine(dc, p0, p1, line.dash, line.gap, line.color, line.width);
        return;
    }
    const wxPen pen(ToWxColour(line.color), line.width, line.style);
    if (TrackLinePens* pens = TrackLinePens::Open(dc)) {
        // Inside an open scope the line is only gathered and is stroked at a later flush.
        pens->AddLine(pen, p0, p1);
        return;
    }
    wxDCPenChanger changer(dc, pen);
    dc.DrawLine(p0.x, p0.y, p1.x, p1.y);
}

bool Track::IsRoadbedEndFlat(int end) const
{
    const Jxn* j = GetJxnAtEnd(end);
    // An open end has nothing to join, so the roadbed stops square at the junction.
    if (!j || j->GetLinkCount() <= 1)
        return true;
    if (j->GetLinkCount() == 2) {
        if (flags & RRF_OVERPASS)
            return true;
        const Track* other = j->GetOtherLinkTrack(id);
        // A junction whose second link is this piece again or a missing one
        // has nothing to join.
        if (!other || other == this)
            return true;
        // Rounded ends overlap and fill the wedge at a bend, which only suits a neighbour whose
        // roadbed is visible and of the same style.
        return other->GetRoadStyleNumber() != m_roadStyle || !RoadbedDrawn(*other);
    }
    int table = 0;
    // With three links or more the ends are rounded unless the junction belongs to a turntable.
    // The table number is required by the call but not used.
    return j->IsAtTurntable(table);
}

const wxPen* Track::GetRoadbedPen(bool flatCaps) const
{
    if (!m_tracks)
        return nullptr;
    const RoadStyle& style = GetRoadStyle();
    RSPenMgr& pens = m_tracks->GetPenMgr();
    // Roadbeds of kind 1 are drawn in their colour alone; for the other kinds a picture is looked
    // up.
    const CString picture = style.roadbed.kind != 1 ? pens.FindPicture(style.roadbed) : CString();
    return pens.GetPen(static_cast<int>(style.rwid), style.roadbed.color, flatCaps, picture);
}

const wxPen* Track::GetTiePen() const
{
    if (!m_tracks)
        return nullptr;
    const RoadStyle& style = GetRoadStyle();
    return m_tracks->GetPenMgr().GetPen(GetTiePenWidth(style), style.tcolor, true, CString());
}

void Track::DrawRoadbedEndCap(wxDC& dc, int end)
{
    const wxPen* pen = GetRoadbedPen(false);
    if (!pen)
        return;
    OpenOrOwnBatch batch(dc);
    // A line two units long, drawn with the round-capped pen, so that little more than the cap
    // shows. At length 500 the stub for end 1 starts at 498.
    batch->AddLine(RoadbedLook(*this, *pen), GetPointAt(end ? m_length - 2 : 2), GetEndPoint(end));
}

void Track::DrawRoadbed(wxDC& dc)
{
    if (!HasBothJxns(*this))
        return;
    const bool flat0 = IsRoadbedEndFlat(0);
    const bool flat1 = IsRoadbedEndFlat(1);
    // A pen has one cap style for both its ends, so a single flat end makes the whole line flat
    // and the rounded end is added below.
    const wxPen* pen = GetRoadbedPen(flat0 || flat1);
    if (!pen)
        return;
    {
        // The braces end this batch before DrawRoadbedEndCap sets up its own.
        OpenOrOwnBatch batch(dc);
        batch->AddLine(RoadbedLook(*this, *pen), GetEndPoint(0), GetEndPoint(1));
    }
    // When both ends agree, the pen's caps already suit them and no stub is needed.
    if (flat0 != flat1)
        DrawRoadbedEndCap(dc, flat0 ? 1 : 0);
}

void Track::DrawRails(wxDC& dc)
{
    if ((flags & RRF_CONCEALED) || IsTunnel() || IsHidden())
        return;
    if (!GetJxnAtEnd(0) || !GetJxnAtEnd(1))
        return;
    const RoadStyle& style = GetRoadStyle();
    const int s = static_cast<int>(style.railsep / 2);
    OpenOrOwnBatch batch(dc);
    StrokeLook look = RailLook(style, dc);
    if (const double merged = MergedRailsWidth(*batch, 2.0 * s, static_cast<int>(look.width))) {
        look.width = merged;
        batch->AddLine(look, GetEndPoint(0), GetEndPoint(1));
        return;
    }
    CPoint a0, b0, a1, b1;
    GetSidePoints(0, a0, b0, s);
    GetSidePoints(1, a1, b1, s);
    // GetSidePoints puts the left side first, looking toward the end asked for, so the left at one
    // end is the right at the other. Joining a0 to a1 would cross the rails.
    batch->AddLine(look, a0, b1);
    batch->AddLine(look, b0, a1);
}

void Track::DrawLinkLabel(wxDC& dc, const wxFont* font, COLORREF color)
{
    if (!font || !font->IsOk() || m_linkTrackRef.IsEmpty())
        return;
    wxDCFontChanger fontChanger(dc, *font);
    wxDCTextColourChanger textChanger(dc, ToWxColour(color));
    // Put back by hand at the bottom, unlike the font and colour; a return added in between would
    // leave the mode changed.
    const int oldMode = dc.GetBackgroundMode();
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);

    const int p = std::max(1, PixelsToLogical(dc, 1));
    const wxString text = wxString::FromUTF8(static_cast<const char*>(m_linkTrackRef));
    wxCoord cx = 0, cy = 0;
    dc.GetTextExtent(text, &cx, &cy);
    // Half the larger text dimension plus a margin of 8 pixels keeps the label off the junction
    // whichever way the piece runs. A text of 60 by 20 with p at 1 gives 38, so on a length of 500
    // the label sits at 38 or at 462.
    const int d = std::max(cx, cy) / 2 + 8 * p;
    if (m_length < 1)
        ResolveLinks();
    // Near the open start when it is one; otherwise (the start missing too)
    // near the far end.
    const Jxn* start = GetJxnAtEnd(0);
    const int at = (start && start->GetLinkCount() == 1) ? d : m_length - d;
    const CPoint c = GetPointAt(at);
    // A sixth of the text width is added on either side: text 60 wide gets a box 80 wide, still
    // centred on c.
    const wxRect box(c.x - cx / 2 - cx / 6, c.y - cy / 2, cx + 2 * (cx / 6), cy);
    {
        wxDCPenChanger pen(dc, wxPen(*wxBLACK, 2 * p, wxPENSTYLE_SOLID));
        wxDCBrushChanger brush(dc, *wxWHITE_BRUSH);
        dc.DrawRectangle(box);
    }
    dc.DrawLabel(text, box, wxALIGN_CENTRE);
    dc.SetBackgroundMode(oldMode);
}

// --- Curve

CRect Curve::GetCircleSquare() const
{
    // Rounded once and used on all four sides, so the square stays centred exactly on the arc's
    // centre.
    const int r = RoundHalfAway(m_arc.radius);
    return CRect(m_arc.ctr.x - r, m_arc.ctr.y - r, m_arc.ctr.x + r, m_arc.ctr.y + r);
}

void Curve::DrawTrack(wxDC& dc, bool thick, bool defaultStyle, COLORREF color)
{
    if ((flags & RRF_BRIDGE_HIDDEN) || !HasBothJxns(*this) || HasNoSweep(*this))
        return;
    const RoadStyle& style = DrawStyle(*this, defaultStyle);
    COLORREF c = TraversedOr(*this, GetDrawColor(style));
    // The first state that holds decides here: highlight before tunnel before rubber band, the
    // same ranking that the straight piece reaches by overwriting.
    if (IsHighlighted()) {
        c = (flags & RRF_HILITE) ? kHilite1Color : kHilite2Color;
        thick = true;
    } else if (IsTunnel()) {
        c = kTunnelColor;
    } else if (flags & RRF_RUBBERBAND) {
        c = kRubberBandColor;
    }
    const TrackLine line = FinishTrackLine(*this, dc, style, c, thick, defaultStyle, color);
    // Arcs run counter-clockwise on the screen: from end 0 when the piece
    // turns that way, else from end 1.
    const CPoint from = GetEndPoint(m_ccw ? 0 : 1);
    const CPoint to = GetEndPoint(m_ccw ? 1 : 0);
    const CRect square = GetCircleSquare();
    if (line.dashes) {
        // DrawArcPiece draws on the context directly, so the gathered lines have to come out
        // first.
        FlushTrackLines(dc);
        DrawArcPiece(dc, square, from, to, line.dash, line.gap, 1, line.color, line.width);
        return;
    }
    DrawTrackLineWith(dc, wxPen(ToWxColour(line.color), line.width, line.style),
                      [&] { DrawPlainArc(dc, square, from, to); });
}

void Curve::DrawRoadbed(wxDC& dc)
{
    if (!HasBothJxns(*this) || HasNoSweep(*this))
        return;
    // One flat end makes both ends of the arc flat; a curve adds no stub for the other.
    const wxPen* pen = GetRoadbedPen(IsRoadbedEndFlat(0) || IsRoadbedEndFlat(1));
    if (!pen)
        return;
    OpenOrOwnBatch batch(dc);
    batch->AddArc(RoadbedLook(*this, *pen), GetCircleSquare(), GetEndPoint(m_ccw ? 0 : 1),
                  GetEndPoint(m_ccw ? 1 : 0));
}

void Curve::DrawRails(wxDC& dc)
{
    if ((flags & RRF_CONCEALED) || IsTunnel() || IsHidden() || !HasBothJxns(*this) ||
        HasNoSweep(*this))
        return;
    const RoadStyle& style = GetRoadStyle();
    // The radii use the exact half and the side points the cut one. With railsep 57 and radius
    // 1000, the points are offset by 28 and the radii round to 972 and 1029.
    const double s = style.railsep / 2;
    const int offset = static_cast<int>(s);
    OpenOrOwnBatch batch(dc);
    StrokeLook look = RailLook(style, dc);
    if (const double merged = MergedRailsWidth(*batch, 2.0 * offset, static_cast<int>(look.width))) {
        look.width = merged;
        batch->AddArc(look, GetCircleSquare(), GetEndPoint(m_ccw ? 0 : 1), GetEndPoint(m_ccw ? 1 : 0));
        return;
    }
    // The end where the counter-clockwise arc begins, as in DrawTrack.
    const int first = m_ccw ? 0 : 1;
    CPoint f1, f2, o1, o2;
    GetSidePoints(first, f1, f2, offset);
    GetSidePoints(1 - first, o1, o2, offset);
    const int r = RoundHalfAway(m_arc.radius);
    const CPoint& c = m_arc.ctr;
    // Which side point is the inner one depends on the way the piece bends, so it is settled by
    // distance from the centre.
    const bool f1Inner = PointDistanceRounded(f1, c) <= PointDistanceRounded(f2, c);
    const int inner = RoundHalfAway(r - s);
    const int outer = RoundHalfAway(r + s);
    const CRect innerSq(c.x - inner, c.y - inner, c.x + inner, c.y + inner);
    const CRect outerSq(c.x - outer, c.y - outer, c.x + outer, c.y + outer);
    // Each rail ends at the other end's point of the opposite order.
    batch->AddArc(look, innerSq, f1Inner ? f1 : f2, f1Inner ? o2 : o1);
    batch->AddArc(look, outerSq, f1Inner ? f2 : f1, f1Inner ? o1 : o2);
}

// --- junction marks

void Jxn::DrawLinkMark(wxDC& dc, int linkIndex, COLORREF color)
{
    if (linkIndex < 0 || linkIndex >= GetLinkCount())
        return;
    const Track* t = GetLinkTrack(linkIndex);
    if (!t)
        return;
    const Settings& s = GetSettings();
    const int dist = s.GetIntMemo(SettingNo::DistFromSwitch);
    // The end of the piece that lies at this junction. The mark is measured from there: along the
    // arc for a curve, toward the opposite end for a straight piece.
    const int end = m_links[linkIndex].end;
    CPoint at;
    if (auto* c = dynamic_cast<const Curve*>(t))
        at = c->GetArc().GetPointAt(dist, end == 1);
    else
        at = PointAlongLine(m_pt, t->GetEndPoint(end ? 0 : 1), dist);
    FillSquareAt(dc, at, s.GetIntMemo(SettingNo::HiliteSize), color);
}

void Jxn::DrawHiliteSquare(wxDC& dc) const
{
    FillSquareAt(dc, m_pt, 2 * GetSettings().GetIntMemo(SettingNo::HiliteSize), kHilite1Color);
}

void Jxn::DrawMarks(wxDC& dc, bool routeMarks, bool actionRings)
{
    if (flags & RRF_DEFUNCT)
        return;
    const Settings& s = GetSettings();
    const int h = s.GetIntMemo(SettingNo::HiliteSize);
    CRect sq = RectAroundPoint(m_pt, h);
    if (IsHighlighted()) {
        // The bar below takes its size from sq, so it grows along with the highlight.
        sq.InflateRect(h, h);
        DrawHiliteSquare(dc);
    }
    if (flags & kJxnBarFlag) {
        // Leaves a quarter free on each side: a square 40 wide gets a black bar 20 wide over its
        // full height.
        const int q = sq.Width() / 4;
        wxDCPenChanger pen(dc, *wxTRANSPARENT_PEN);
        wxDCBrushChanger brush(dc, *wxBLACK_BRUSH);
        dc.DrawRectangle(sq.left + q, sq.top, sq.Width() - 2 * q, sq.Height());
    }
    // The container and its layout are tested before the actions are asked for, since a junction
    // may have neither.
    if (actionRings && (s.GetInt(SettingNo::JunctionActions) & 1) && m_tracks &&
        m_tracks->GetLayout() && m_tracks->GetLayout()->GetJxnActions().HasActionsFor(id)) {
        // The ring follows the highlight size but does not fall below what 4 pixels give. With h
        // at 6 and 4 pixels equal to 4 units, half is 4 and the ring is 8 across.
        const int half = std::max(h - 1, PixelsToLogical(dc, 4)) - 1;
        wxDCPenChanger pen(dc, wxPen(ToWxColour(0x42FF), 20, wxPENSTYLE_SOLID));
        wxDCBrushChanger brush(dc, *wxTRANSPARENT_BRUSH);
        dc.DrawEllipse(m_pt.x - half, m_pt.y - half, 2 * half, 2 * half);
    }
    // Open and closed only mean something at a switch, so at least three links and a valid current
    // route are needed; the check also guards the index below.
    if (!routeMarks || GetLinkCount() < 3 || m_currentRoute < 0 || m_currentRoute >= GetRouteCount())
        return;
    const JxnRoute& route = m_routes[m_currentRoute];
    const bool showOpen = s.GetBool(SettingNo::ShowOpenTracks);
    const bool showClosed = s.GetBool(SettingNo::ShowClosedTracks);
    for (int i = 0; i < GetLinkCount(); ++i) {
        // A route joins two links by index. With three links and a route from 0 to 2, link 1 is
        // the closed one.
        const bool open = i == route.a || i == route.b;
        if (open && showOpen)
            DrawLinkMark(dc, i, static_cast<COLORREF>(s.GetInt(SettingNo::OpenJxnColor)));
        else if (!open && showClosed)
            DrawLinkMark(dc, i, static_cast<COLORREF>(s.GetInt(SettingNo::ClosedJxnColor)));
    }
}
