// The drawing of one layout: the track network, then on request the grid,
// the scenery grid, the border, a frame around the network and a caption.
// Every routine makes its own pen and puts the previous one back.
#include <cmath>
#include <cstdlib>

#include <wx/dc.h>
#include <wx/settings.h>

#include "foundation/Settings.h"
#include "scenery/DrawSurface.h"
#include "scenery/DrawUtil.h"
#include "scenery/GeomUtil.h"
#include "track/Layout.h"
#include "track/LayoutDrawLock.h"

namespace {

constexpr COLORREF kGridColor = 0;
constexpr int kGridPenWidth = 4;
constexpr COLORREF kOriginColor = 255;
constexpr int kOriginPenWidth = 24;
constexpr int kHandlePenWidth = 4;
constexpr int kHandleRadius = 200;
constexpr int kHandleInnerRadius = 140;
constexpr COLORREF kFrameColor = 0xFF0000;
constexpr COLORREF kFramedBorderColor = 0xFF00FF;
constexpr int kFramedBorderWidth = 3;
constexpr COLORREF kBorderColor = 0xC0C0C0;

// A Windows pen of width 0: one pixel on the device.
int HairlineWidth(const wxDC& dc)
{
    return PixelsToLogical(dc, 1);
}

} // namespace

void DrawGridHandle(wxDC& dc, const CPoint& pt)
{
    wxDCPenChanger pen(dc, wxPen(ToWxColour(kOriginColor), kHandlePenWidth, wxPENSTYLE_SOLID));
    wxDCBrushChanger brush(dc, *wxTRANSPARENT_BRUSH);
    dc.DrawCircle(pt.x, pt.y, kHandleRadius);
    dc.DrawCircle(pt.x, pt.y, kHandleInnerRadius);
}

void DrawGridOriginLine(wxDC& dc, const CPoint& from, const CPoint& to)
{
    wxDCPenChanger pen(dc, wxPen(ToWxColour(kOriginColor), kOriginPenWidth, wxPENSTYLE_SOLID));
    dc.DrawLine(from.x, from.y, to.x, to.y);
}

void Layout::DrawGrid(wxDC& dc, const CRect* /*clip*/)
{
    const std::vector<int> xs = GridLinePositions(m_gridOrigin.x, m_gridSpacing.cx, m_width);
    const std::vector<int> ys = GridLinePositions(m_gridOrigin.y, m_gridSpacing.cy, m_height);
    if (xs.empty() && ys.empty())
        return;
    // Vertical lines first, then horizontal ones, each origin line drawn
    // over its grid line as it comes.
    wxDCPenChanger pen(dc, wxPen(ToWxColour(kGridColor), kGridPenWidth, wxPENSTYLE_SOLID));
    for (int x : xs) {
        dc.DrawLine(x, 0, x, m_height);
        if (x == m_gridOrigin.x)
            DrawGridOriginLine(dc, CPoint(x, 0), CPoint(x, m_height));
    }
    for (int y : ys) {
        dc.DrawLine(0, y, m_width, y);
        if (y == m_gridOrigin.y)
            DrawGridOriginLine(dc, CPoint(0, y), CPoint(m_width, y));
    }
    if (m_showGridHandle)
        DrawGridHandle(dc, m_gridOrigin);
}

void Layout::DrawSceneryGrid(wxDC& dc, const CRect& rect)
{
    // A size below 1 has no grid, and doubling it would never end.
    int s = RoundHalfAway(GetSettings().GetDouble(SettingNo::SceneryGridSize));
    const double pixelsPerUnit = DevicePixelsPerUnit(dc);
    if (s < 1 || pixelsPerUnit <= 0)
        return;
    CRect area = rect;
    area.NormalizeRect();
    if (!area.IntersectRect(area, CRect(0, 0, m_width, m_height)))
        return;
    while (s * pixelsPerUnit < 4 && s < (1 << 28))
        s *= 2;
    // Every dot goes into one outline, filled once.
    const int half = PixelsToLogical(dc, 1);
    ShapeOutline dots;
    for (int y = area.top / s * s; y <= area.bottom / s * s; y += s)
        for (int x = area.left / s * s; x <= area.right / s * s; x += s)
            dots.AddRect(CRect(x - half, y - half, x + half, y + half));
    DrawSurface surface(dc);
    if (surface.IsOk())
        surface.Fill(dots, AreaPaint::Solid(GetSettings().GetColor(SettingNo::SceneryGridColor)));
}

void Layout::DrawSceneryGridOver(wxDC& dc, const CRect* clip)
{
    DrawSceneryGrid(dc, clip ? *clip : CRect(0, 0, m_width, m_height));
}

void Layout::Draw(wxDC& dc, const CRect* clip, const LayoutDrawOptions& options)
{
    // The frame and caption read the network too, so the whole drawing is
    // one turn of the lock, not only the network part.
    LayoutDrawLock lock;
    if (!lock.IsHeld())
        return;
    if (options.outlineOnly) {
        m_tracks.Draw(dc, clip,
                      {.scenery = 3, .routeMarks = true, .actionRings = true, .fullTables = true});
        return;
    }
    m_tracks.Draw(dc, clip, options.tracks);
    if (options.grid)
        DrawGrid(dc, clip);
    if (options.sceneryGrid)
        DrawSceneryGridOver(dc, clip);

    const CRect border(0, 0, m_width, m_height);
    if (options.networkFrame) {
        CRect frame = m_tracks.GetRescaleRefRect();
        if (frame.IsRectEmpty()) {
            // Computed once and kept, as every tile of the view draws it.
            m_tracks.GetTrackList().GetExtent(frame);
            m_tracks.SetRescaleRefRect(frame);
        }
        DrawRectOutline(dc, frame, kFrameColor, HairlineWidth(dc));
        DrawRectOutline(dc, border, kFramedBorderColor, kFramedBorderWidth);
    } else {
        DrawRectOutline(dc, border, kBorderColor, HairlineWidth(dc));
    }

    if (!options.caption.IsEmpty()) {
        wxDCFontChanger font(dc, wxSystemSettings::GetFont(wxSYS_ANSI_VAR_FONT));
        const wxString text = wxString::FromUTF8(options.caption.c_str());
        const wxSize ext = dc.GetTextExtent(text);
        dc.DrawText(text, 80, m_height - ext.y - 40);
    }
}
