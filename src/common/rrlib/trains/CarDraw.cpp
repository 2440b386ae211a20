// Drawing a car on the layout view and in car panels: its turned top
// picture or its outline, clipped where it runs into a tunnel, under
// scenery drawn over the trains or under an elevated track, split where it
// spans a change of display, with load marks, the selection cross, end
// highlights and the text on its top. Clips are taken out of the
// context's clip in layout units and given back when the drawing ends;
// each is also recorded as a hiding shape of the car for the cab view.
#include <cmath>
#include <vector>

#include <wx/dc.h>

#include "foundation/FontText.h"
#include "foundation/RectMapping.h"
#include "foundation/Settings.h"
#include "scenery/DCState.h"
#include "scenery/DrawSurface.h"
#include "scenery/GeomUtil.h"
#include "scenery/Renderer.h"
#include "scenery/ScnObj.h"
#include "scenery/ScnObjList.h"
#include "scenery/ScnText.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "trains/Car.h"
#include "trains/CarClipShapes.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace {

constexpr COLORREF kHighlightColour = RGB(255, 0, 0);
constexpr COLORREF kWagonFrameColour = RGB(0, 0, 255);
constexpr COLORREF kMarkShadowColour = RGB(192, 192, 192);
constexpr int kHighlightGrowth = 6;
constexpr int kHighlightWidth = 20;
constexpr int kBoundaryReach = 100;
// The label box is this much longer than its text.
constexpr int kLabelBoxMargin = 40;

ShapeOutline Polygon(const CPoint* pts, int n, bool closed)
{
    ShapeOutline o;
    if (n <= 0)
        return o;
    o.MoveTo(pts[0].x, pts[0].y);
    for (int i = 1; i < n; ++i)
        o.LineTo(pts[i].x, pts[i].y);
    if (closed)
        o.Close();
    return o;
}

// A pen of the colour and width, with the round ends and joins of a
// Windows pen.
void StrokePath(DrawSurface& surface, const ShapeOutline& path, COLORREF colour, double width)
{
    surface.Stroke(path, AreaPaint::Solid(colour), {width, false, false});
}

void StrokeLine(DrawSurface& surface, const CPoint& a, const CPoint& b, COLORREF colour,
                double width)
{
    const CPoint pts[2] = {a, b};
    StrokePath(surface, Polygon(pts, 2, false), colour, width);
}

std::array<CPoint, 4> CornersOf(const CarOutline& o)
{
    std::array<CPoint, 4> c;
    for (int i = 0; i < 4; ++i)
        c[i] = CPoint(o.corner[i].x + o.centre.x, o.corner[i].y + o.centre.y);
    return c;
}

bool SettingOn(int n)
{
    return GetSettings()[n].value == "1";
}

bool BoxesMeet(const CRect& a, const CRect& b)
{
    return a.left <= b.right && a.right >= b.left && a.top <= b.bottom && a.bottom >= b.top;
}

// Takes out of the clip what lies over the car: tunnel frames the car's
// track does not lead into, then scenery drawn over the trains and elevated
// tracks that cross it. A car on an elevated track is never hidden.
// What is taken out is recorded under the car's number.
void ClipOutCovers(DrawSurface& surface, Tracks& tracks, const Track& track, const CRect& bounds,
                   int32_t carNumber)
{
    ClipDataList& hiding = GetCarClipShapes();
    if (track.flags & RRF_OVERPASS)
        return;
    if (Layout* layout = tracks.GetLayout()) {
        const std::vector<TrackGroup>& groups = layout->GetTrackGroups();
        for (int i = layout->FindGroupAt(bounds, -1); i >= 0; i = layout->FindGroupAt(bounds, i)) {
            const TrackGroup& g = groups[static_cast<size_t>(i)];
            bool leadsIn = false;
            if (!g.boundaryJxns.empty())
                for (int n : g.innerTracks)
                    if (n == track.id || track.SharesJxnWith(n)) {
                        leadsIn = true;
                        break;
                    }
            if (leadsIn)
                continue;
            const std::array<CPoint, 4> quad = g.GetQuad(tracks);
            ShapeOutline frame = Polygon(quad.data(), 4, true);
            frame.rule = ShapeOutline::Rule::EvenOdd;
            surface.ClipOut(frame);
            hiding.AddPolygon(quad.data(), 4, carNumber);
        }
    }
    if (!SettingOn(SettingNo::UseForegrScnClip))
        return;
    for (ScnObj* s : tracks.GetScenery().CollectOnTopInRect(bounds)) {
        RotationList chain;
        if (s->IsObjectRotated())
            s->GetRotationChain(chain);
        const RotationList* turns = chain.empty() ? nullptr : &chain;
        const Renderer* r = s->Render(turns, nullptr);
        const ShapeRegion region = r->MakeRotatedRegion(surface, false, turns, false);
        surface.ClipOut(region);
        hiding.AddRegion(region, carNumber);
    }
    // Only elevated pieces matter; their flag is tested before their bounds.
    for (CObj* obj : tracks.GetTrackList().Items()) {
        if (!obj || !(obj->flags & RRF_OVERPASS) || obj == &track)
            continue;
        auto* t = dynamic_cast<Track*>(obj);
        if (!t || t->IsConcealed() || track.SharesJxnWith(t->id))
            continue;
        CRect tb;
        t->GetBounds(tb);
        tb.NormalizeRect();
        if (!BoxesMeet(tb, bounds))
            continue;
        const std::vector<CPoint> band = t->GetOutlinePolygon();
        ShapeRegion region;
        region.figures.push_back(Polygon(band.data(), static_cast<int>(band.size()), true));
        surface.ClipOut(region);
        hiding.AddRegion(region, carNumber);
    }
}

// The text of a car's top label; empty when it shows none.
CString TopLabelText(Car& car)
{
    CString text = car.GetDest();
    if (text.IsEmpty()) {
        if (SettingOn(SettingNo::CarIDsOnTops) && car.GetTrain())
            text.Format("%d.%d", car.GetTrain()->id, car.id);
        else
            text = car.GetLabel(true);
    }
    return text == "~" ? CString() : text;
}

} // namespace

std::array<CPoint, 4> Car::GetOutlineCorners() const
{
    return CornersOf(m_outlineShape);
}

std::array<CPoint, 6> Car::GetOutlinePolygon() const
{
    const std::array<CPoint, 4> c = GetOutlineCorners();
    const int k = m_outlineShape.wid / 3;
    return {PointAlongLine(c[1], c[0], k), PointAlongLine(c[1], c[2], k), c[2], c[3],
            PointAlongLine(c[0], c[3], k), PointAlongLine(c[0], c[1], k)};
}

void Car::Draw(wxDC& dc, bool noLabel)
{
    if (flags & CARF_CROSSING_LINK)
        return;
    if (m_crashed) {
        UpdateOutline();
    } else {
        if (!IsOnTrack())
            return;
        m_outlineShape.SetCentre(m_outlineShape.centre);
    }
    rect = m_outlineShape.bounds;
    Track* track = GetTrack();
    Tracks* tracks = GetTracks();
    if (!m_train || (track && (track->flags & RRF_TUNNEL)))
        return;

    DrawSurface surface(dc); // gives the clip back at the end
    if (!surface.IsOk())
        return;
    if (track && tracks)
        ClipOutCovers(surface, *tracks, *track, rect, id);
    DrawBody(dc, noLabel);

    if (flags & (CARF_HILITE | CARF_BACK_POINTED | CARF_FRONT_POINTED)) {
        CarOutline grown = m_outlineShape;
        grown.SetShape(grown.dir.x, grown.dir.y, grown.len + kHighlightGrowth,
                       grown.wid + kHighlightGrowth, IsFlipped());
        grown.SetCentre(m_outlineShape.centre);
        DrawHighlight(dc, CornersOf(grown), kHighlightColour);
    }
}

void Car::DrawBody(wxDC& dc, bool noLabel)
{
    const Trains* owner = m_train ? m_train->GetOwner() : nullptr;
    const bool marks = owner && owner->AreMarksOn() && !(flags & (CARF_NO_MARKS | CARF_HILITE));
    bool ahead = false;
    if (const int jxn = FindStraddledJunction(ahead)) {
        DrawSplit(dc, jxn, ahead, marks, noLabel);
        return;
    }
    const Track* track = GetTrack();
    switch (track ? track->GetDisplayMode() : 0) {
    case 0:
        if (SettingOn(SettingNo::CarTopImages))
            DrawImage(dc, marks, noLabel);
        else
            DrawOutline(dc, marks, false, nullptr, noLabel);
        break;
    case 1: DrawOutline(dc, marks, true, nullptr, noLabel); break;
    default: break;
    }
}

int Car::FindStraddledJunction(bool& ahead) const
{
    // The junctions at the track's ends are looked at directly: a probe
    // walked along the track would cross them, and crossing a trailing
    // switch may throw it, which a drawing must never do.
    const int half = m_length / 2;
    const Track* track = m_pos.GetTrack();
    Tracks* tracks = m_pos.GetTracks();
    if (!track || !tracks)
        return 0;
    const int toEnd = m_pos.DistanceToEnd(), fromStart = m_pos.GetDistFromStart();
    if (half < toEnd && half < fromStart)
        return 0;
    const bool toStart = m_pos.IsHeadingToStart();
    const int aheadDist = toStart ? fromStart : toEnd;
    const int behindDist = toStart ? toEnd : fromStart;
    auto boundaryAt = [&](int jxnNumber) {
        const Jxn* j = tracks->FindJxn(jxnNumber);
        return j && (j->flags & RRF_DISPLAY_BOUNDARY) ? jxnNumber : 0;
    };
    if (aheadDist < half)
        if (const int j = boundaryAt(toStart ? track->GetStartJxn() : track->GetEndJxn())) {
            ahead = true;
            return j;
        }
    if (behindDist < half)
        if (const int j = boundaryAt(toStart ? track->GetEndJxn() : track->GetStartJxn())) {
            ahead = false;
            return j;
        }
    return 0;
}

void Car::DrawSplit(wxDC& dc, int jxnNumber, bool foundAhead, bool marks, bool noLabel)
{
    Tracks* tracks = GetTracks();
    Track* own = GetTrack();
    Jxn* jxn = tracks ? tracks->FindJxn(jxnNumber) : nullptr;
    if (!tracks || !own || !jxn)
        return;
    const bool ahead = (flags & CARF_BACKWARDS) ? !foundAhead : foundAhead;
    // The way a train would leave, asked without throwing the switch or
    // marking a run-through, as a train trailing in would.
    const int route = jxn->GetCurrentRoute();
    const bool runThrough = jxn->HasRunThroughMark();
    int exitEnd = 0;
    const int exitNumber = jxn->GetExitTrack(own->id, exitEnd);
    jxn->SetCurrentRoute(route);
    jxn->SetRunThroughMark(runThrough);
    Track* exit = exitNumber > 0 ? tracks->FindTrack(exitNumber) : nullptr;
    const bool frontOnExit = ahead != m_train->IsReversed();
    const Track* front = frontOnExit ? exit : own;
    const Track* back = frontOnExit ? own : exit;
    const int frontMode = front ? front->GetDisplayMode() : 2;
    const int backMode = back ? back->GetDisplayMode() : 2;

    // The boundary: a portal piece beside the junction, else square to the
    // first normally shown track there, else square to the car.
    const CPoint jp = jxn->GetPoint();
    CPoint a, b;
    bool found = false;
    const CRect near(jp.x, jp.y, jp.x + kBoundaryReach, jp.y + kBoundaryReach);
    for (CObj* obj : tracks->GetTrackList().Items()) {
        auto* t = dynamic_cast<Track*>(obj);
        if (!t || !(t->flags & RRF_TUNNEL) || t->IsConnectedAtBothEnds())
            continue;
        CRect tb;
        t->GetBounds(tb);
        tb.NormalizeRect();
        if (BoxesMeet(tb, near)) {
            a = t->GetEndPoint(0);
            b = t->GetEndPoint(1);
            found = true;
            break;
        }
    }
    for (int i = 0; !found && i < jxn->GetLinkCount(); ++i)
        if (Track* t = jxn->GetLinkTrack(i); t && t->GetDisplayMode() == 0) {
            const CPoint from = t->GetPointFromJxn(std::min(t->GetLength(), 20), jxnNumber);
            if (from == jp)
                continue;
            GetPerpendicularPoints(from, jp, kBoundaryReach, a, b);
            found = true;
        }
    if (!found) {
        const CPoint& d = m_outlineShape.dir;
        a = jp;
        b = CPoint(jp.x - d.y, jp.y + d.x);
    }

    // The outline grown by a device pixel, cut along the boundary.
    DrawSurface surface(dc);
    CarOutline grown = m_outlineShape;
    const int pixel = RoundHalfAway(surface.DeviceToLogical(1.0));
    if (pixel > 0) {
        grown.SetShape(grown.dir.x, grown.dir.y, grown.len + 2 * pixel, grown.wid + 2 * pixel,
                       IsFlipped());
        grown.SetCentre(m_outlineShape.centre);
    }
    const std::array<CPoint, 4> c = CornersOf(grown);
    const CPoint x1 = LineIntersection(a, b, c[1], c[2]);
    const CPoint x0 = LineIntersection(a, b, c[0], c[3]);
    if (x1 == kNoPoint || x0 == kNoPoint) {
        // No cut across the car: it shows as the track under its centre does.
        DrawClipped(dc, own->GetDisplayMode(), ShapeOutline(), marks, noLabel);
        return;
    }
    // The cab view cuts its picture along the same line.
    GetCarClipShapes().AddTwoPoints(x0, x1, id, frontMode, backMode);
    const CPoint frontPart[4] = {c[0], c[1], x1, x0};
    const CPoint backPart[4] = {x0, x1, c[2], c[3]};
    DrawClipped(dc, frontMode, Polygon(backPart, 4, true), marks, noLabel);
    DrawClipped(dc, backMode, Polygon(frontPart, 4, true), marks, noLabel);
}

void Car::DrawClipped(wxDC& dc, int mode, const ShapeOutline& excluded, bool marks, bool noLabel)
{
    if (mode == 2)
        return;
    DrawSurface surface(dc);
    surface.ClipOut(excluded);
    if (mode == 0)
        DrawImage(dc, marks, noLabel);
    else
        DrawOutline(dc, marks, true, nullptr, noLabel);
}

void Car::DrawOutline(wxDC& dc, bool marks, bool faint, const COLORREF* colour, bool noLabel)
{
    {
        DrawSurface surface(dc);
        COLORREF pen = kWagonFrameColour;
        if (IsEngine())
            pen = colour ? *colour : faint ? RGB(0, 0, 0) : m_outline;
        const std::array<CPoint, 6> pts = GetOutlinePolygon();
        const ShapeOutline shape = Polygon(pts.data(), 6, true);
        if (!faint)
            surface.Fill(shape, AreaPaint::Solid(m_fill));
        StrokePath(surface, shape, pen, 1);
    }
    const std::array<CPoint, 4> c = GetOutlineCorners();
    DrawLoadMarks(dc, c);
    if (marks && IsSelected())
        DrawSelectionMarks(dc, c);
    if ((flags & CARF_LABEL_ON_TOP) && !noLabel)
        DrawTopLabel(dc, c);
}

void Car::DrawImage(wxDC& dc, bool marks, bool noLabel)
{
    if (!m_topImage.Get())
        m_topImage.Set(std::make_unique<CarTopImage>(*this));
    CarTopImage* image = m_topImage.Get();
    if (!image->HasPicture()) {
        // Not even the generic picture: the outline rather than nothing.
        DrawOutline(dc, marks, false, nullptr, noLabel);
        return;
    }
    const std::array<CPoint, 4> c = GetOutlineCorners();
    {
        DrawSurface surface(dc);
        image->Draw(surface, c, *this);
    }
    if (marks && IsSelected())
        DrawSelectionMarks(dc, c);
    if ((flags & CARF_LABEL_ON_TOP) && !noLabel)
        DrawTopLabel(dc, c);
}

void Car::DrawLoadMarks(wxDC& dc, const std::array<CPoint, 4>& c) const
{
    if (!m_loaded || IsEngine())
        return;
    DrawSurface surface(dc);
    const COLORREF colour = GetSettings().GetColor(SettingNo::CarLoadColor);
    const int k = m_outlineShape.wid * 2 / 5;
    StrokeLine(surface, PointAlongLine(c[0], c[1], k), PointAlongLine(c[3], c[2], k), colour, 2);
    StrokeLine(surface, PointAlongLine(c[2], c[3], k), PointAlongLine(c[1], c[0], k), colour, 2);
}

void Car::DrawSelectionMarks(wxDC& dc, const std::array<CPoint, 4>& c) const
{
    DrawSurface surface(dc);
    const int q = PointDistanceRounded(c[0], c[2]) / 4;
    const CPoint a = PointAlongLine(c[0], c[2], q), b = PointAlongLine(c[2], c[0], q);
    const CPoint cc = PointAlongLine(c[1], c[3], q), d = PointAlongLine(c[3], c[1], q);
    struct Pass {
        int dy;
        COLORREF colour;
        int width;
    };
    const Pass passes[3] = {{-6, kMarkShadowColour, 1},
                            {7, RGB(0, 0, 0), 2},
                            {0, GetSettings().GetColor(SettingNo::ClrSelected), 8}};
    for (const Pass& p : passes) {
        const CSize off(0, p.dy);
        StrokeLine(surface, a + off, b + off, p.colour, p.width);
        StrokeLine(surface, cc + off, d + off, p.colour, p.width);
    }
}

void Car::DrawHighlight(wxDC& dc, const std::array<CPoint, 4>& corners, COLORREF colour) const
{
    std::array<CPoint, 4> c = corners;
    const int k = PointDistanceRounded(c[1], c[0]) / 3;
    if (flags & CARF_FRONT_POINTED) {
        c[1] = PointAlongLine(c[1], c[0], k);
        c[0] = PointAlongLine(c[0], c[1], k);
        c[2] = MidPoint(c[1], c[2]);
        c[3] = MidPoint(c[0], c[3]);
    }
    if (flags & CARF_BACK_POINTED) {
        const CPoint oldC1 = c[1], oldC0 = c[0];
        c[2] = PointAlongLine(c[2], c[3], k);
        c[3] = PointAlongLine(c[3], c[2], k);
        c[1] = MidPoint(oldC1, c[2]);
        c[0] = MidPoint(oldC0, c[3]);
    }
    const CPoint path[5] = {c[0], c[1], c[2], c[3], c[0]};
    DrawSurface surface(dc);
    StrokePath(surface, Polygon(path, 5, false), colour, kHighlightWidth);
}

void Car::DrawTopLabel(wxDC& dc, const std::array<CPoint, 4>& /*c*/)
{
    if (SettingOn(SettingNo::CarIDsOffIfMoving) && m_train && m_train->GetDesiredSpeed() > 0.5)
        return;
    const CString text = TopLabelText(*this);
    if (text.IsEmpty())
        return;

    CString fontText = GetSettings()[SettingNo::CarLabelFont].value;
    LOGFONT lf;
    COLORREF textColour = 0;
    ParseFontSpec(fontText, lf, textColour);
    const int height = std::abs(lf.lfHeight) * 1200 / 144;

    // Along the car, never upside down; near-vertical text stands exactly so.
    double dx = m_outlineShape.dir.x, dy = -m_outlineShape.dir.y;
    if (dx < 0) {
        dx = -dx;
        dy = -dy;
    }
    int angle = RoundHalfAway(VectorAngle(dx, dy) * 1800.0 / kPi);
    bool vertical = false;
    if ((angle > 2680 && angle < 2720) || (angle >= 881 && angle <= 919)) {
        angle = 2700;
        vertical = true;
    }
    CString withHeight;
    withHeight.Format("%s,RRU=%d", fontText.c_str(), height);
    ScnFontOptions options;
    options.degrees = -angle / 10.0;
    const std::unique_ptr<ScnTextFont> font = MakeScnTextFont(dc, withHeight, options);
    if (!font)
        return;

    DCStateSaver state(dc);
    dc.SetFont(font->font);
    const wxString s = wxString::FromUTF8(text.c_str(), text.GetLength());
    wxCoord tw = 0, th = 0, descent = 0;
    dc.GetTextExtent(s, &tw, &th, &descent);

    CarOutline box;
    box.SetShape(m_outlineShape.dir.x, m_outlineShape.dir.y, tw + kLabelBoxMargin, height,
                 IsFlipped());
    box.SetCentre(m_outlineShape.centre);
    const std::array<CPoint, 4> bc = CornersOf(box);
    {
        DrawSurface surface(dc);
        const COLORREF back = GetSettings().GetColor(
            (flags & CARF_NO_OPS) ? SettingNo::CarLabelsExclOpsColor : SettingNo::CarLabelsBkColor);
        const ShapeOutline shape = Polygon(bc.data(), 4, true);
        surface.Fill(shape, AreaPaint::Solid(back));
        StrokePath(surface, shape, back, 1);
    }

    // The baseline's centre, moved from the box's centre toward one long side.
    const CPoint mid((bc[0].x + bc[1].x + bc[2].x + bc[3].x) / 4,
                     (bc[0].y + bc[1].y + bc[2].y + bc[3].y) / 4);
    const bool firstSide = vertical ? bc[1].x < bc[0].x : bc[0].y < bc[1].y;
    const CPoint side = firstSide ? MidPoint(bc[1], bc[2]) : MidPoint(bc[0], bc[3]);
    const CPoint origin =
        PointAlongLine(mid, side, (height < 25 ? height : height - 24) / 2);

    // wx places a text by its top-left corner: back from the baseline's
    // centre by half the width along the text and by the ascent upward.
    const double rad = angle / 10.0 * kPi / 180.0;
    const double ux = std::cos(rad), uy = -std::sin(rad);
    const double upx = -std::sin(rad), upy = -std::cos(rad);
    const double ascent = th - descent;
    const double x = origin.x - ux * tw / 2.0 + upx * ascent;
    const double y = origin.y - uy * tw / 2.0 + upy * ascent;
    dc.SetBackgroundMode(wxTRANSPARENT);
    dc.SetTextForeground(wxColour(GetRValue(textColour), GetGValue(textColour),
                                  GetBValue(textColour)));
    dc.DrawRotatedText(s, RoundHalfAway(x), RoundHalfAway(y), angle / 10.0);
}

void Car::DrawInRect(wxDC& dc, const CRect& r, bool fit)
{
    const CPoint centre = r.CenterPoint();
    CRect box = r;
    box.DeflateRect(5, 5);
    if (fit)
        box = FitRectKeepAspect(CRect(0, 0, m_length, m_width), box);
    else
        box = CRect(0, 0, m_length, m_width);
    m_outlineShape.SetShape(1, 0, box.Width(), box.Height(), false);
    m_outlineShape.SetCentre(centre);
    if (SettingOn(SettingNo::CarTopImages))
        DrawImage(dc, false, false);
    else
        DrawOutline(dc, false, false, nullptr, false);
}
