// Drawing curve centres, turntables and transfer tables.

#include <algorithm>

#include <wx/dc.h>
#include <wx/pen.h>

#include "foundation/Settings.h"
#include "scenery/DrawUtil.h"
#include "scenery/GeomUtil.h"
#include "scenery/RoadStyle.h"
#include "track/Ctr.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "track/Turntable.h"
#include "track/Xfertable.h"

namespace {

constexpr COLORREF kCentreColor = 0xC0C0C0;
constexpr COLORREF kBridgeFill = 0xE6E6E6;
constexpr int kThickTablePixels = 3;
constexpr int kCrossHalf = 50;

// A bridge track's line is drawn unless the bridge is hidden or its style
// switches the track line off.
void DrawBridgeTrack(Track* t, wxDC& dc)
{
    if (!t || (t->flags & RRF_BRIDGE_HIDDEN) || t->StyleForcesOff(SettingNo::ShowTrackLine))
        return;
    t->DrawTrack(dc, false, false, kNoDrawColor);
}

} // namespace

// --- Ctr

void Ctr::Draw(wxDC& dc)
{
    DrawCentre(dc, false, kNoDrawColor);
}

void Ctr::DrawHighlighted(wxDC& dc)
{
    DrawCentre(dc, true, kNoDrawColor);
}

void Ctr::DrawCentre(wxDC& dc, bool highlighted, COLORREF color)
{
    COLORREF c = kCentreColor;
    // COLORREF keeps blue in the high byte, so selected is blue (0xFF0000) and highlighted is
    // magenta. The highlight is tested last and wins when both apply.
    if (IsSelected())
        c = 0xFF0000;
    if (flags & RRF_HILITE)
        c = 0xFF00FF;
    // Thick lines need a colour other than the plain grey, meaning a selected or highlighted
    // centre. This is decided before the caller's colour is applied below, so that colour alone
    // never makes the line thick.
    const bool thick =
        !highlighted && GetSettings().GetBool(SettingNo::DoThickHilites) && c != kCentreColor;
    int width = 0;
    if (thick || highlighted) {
        width = PixelsToLogical(dc, kThickTablePixels);
    } else {
        const double trkwid = m_tracks ? m_tracks->GetRoadStyles().GetStyle(0).trkwid : 1.0;
        width = PixelsToLogical(dc, trkwid);
    }
    // A colour from the caller replaces the state colour and thins the line to one pixel, even in
    // a highlighted call, where thick is false.
    if (color != kNoDrawColor) {
        c = color;
        if (!thick)
            width = PixelsToLogical(dc, 1);
    }
    // Keeps the pen at least one logical unit wide, whatever the conversion gives.
    width = std::max(width, 1);

    wxDCPenChanger pen(dc, wxPen(ToWxColour(c), width, wxPENSTYLE_SOLID));
    // The transparent brush leaves what lies inside the circle visible. Both changers restore the
    // old pen and brush when the function ends.
    wxDCBrushChanger brush(dc, *wxTRANSPARENT_BRUSH);
    // A highlighted call draws just the circle, so with a radius of 0 it draws nothing.
    if (!highlighted) {
        dc.DrawLine(m_pt.x - kCrossHalf, m_pt.y, m_pt.x + kCrossHalf, m_pt.y);
        dc.DrawLine(m_pt.x, m_pt.y - kCrossHalf, m_pt.x, m_pt.y + kCrossHalf);
    }
    if (m_radius > 0)
        dc.DrawCircle(m_pt.x, m_pt.y, m_radius);
}

// --- Turntable

void Turntable::Draw(wxDC& dc)
{
    DrawCentre(dc, false, kNoDrawColor);
    DrawBridgeTrack(GetTableTrack(), dc);
}

// --- Xfertable

void Xfertable::DrawTable(wxDC& dc)
{
    const std::array<CPoint, 4> c = GetEdgePoints();
    const int h = rect.Height();
    if (m_rails > 0 && h > 0) {
        // Integer spacing as in the pit's own units; a spacing of 0 (more
        // rails than units) would never end.
        const int a = h / (m_rails + 1);
        if (a > 0) {
            // With a height of 100 and 3 rails the spacing is 100 / 4 = 25, giving lines at 25, 50
            // and 75. The strict comparison leaves out the one at 100.
            for (int d = a; d < h; d += a) {
                const CPoint p = PointAlongLine(c[0], c[3], d);
                const CPoint q = PointAlongLine(c[1], c[2], d);
                dc.DrawLine(p.x, p.y, q.x, q.y);
            }
        }
    }
    // Without a scenery object the bridge is drawn as a filled shape. It has to come after the
    // rails, which it covers, and before the bridge tracks, which it would hide. Only the brush is
    // changed, so its outline uses the pen already set in the dc.
    if (!Turntable::GetScnObj()) {
        const std::array<CPoint, 4> o = GetBridgeOutline();
        wxPoint pts[4];
        for (int i = 0; i < 4; ++i)
            pts[i] = wxPoint(o[i].x, o[i].y);
        wxDCBrushChanger brush(dc, wxBrush(ToWxColour(kBridgeFill), wxBRUSHSTYLE_SOLID));
        dc.DrawPolygon(4, pts);
    }
    DrawBridgeTrack(GetTableTrack(), dc);
    // The extra tracks are held by number and need the container to be found; DrawBridgeTrack
    // ignores a null result.
    if (m_tracks)
        for (int n : m_extraTracks)
            DrawBridgeTrack(m_tracks->FindTrack(n), dc);
}
