/*
 * Runs one picker control in five kinds: a mouse press becomes a cell, or a hue, luminance or
 * saturation, which the control stores, repaints and reports to its owner as a command event.
 * Presses reach PickAt through OnMouse; PickAt changes the state first and notifies last, so a
 * handler can read the new colour at once. Cell layouts are built on first use and kept until
 * DropCache, and painting, hit testing and selection all share them. Setters repaint but send no
 * event, so an owner can update other pickers from its handler without a loop.
 */
#include "kit/ColorPicker.h"

#include <algorithm>
#include <cmath>

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>

#include "scenery/DrawUtil.h"

wxDEFINE_EVENT(VM_EVT_COLOR_PICKED, wxCommandEvent);
wxDEFINE_EVENT(VM_EVT_COLOR_DCLICK, wxCommandEvent);

wxIMPLEMENT_DYNAMIC_CLASS(CColorPickerCtrl, wxPanel);
wxIMPLEMENT_DYNAMIC_CLASS(ResizingColorPickerCtrl, CColorPickerCtrl);

namespace {

constexpr int kHexRings = 6; // rings of cells round the white middle
constexpr int kGreyCells = 16;
const double kSqrt3 = std::sqrt(3.0);

// Gives one channel from the hue in turns, with m1 the lowest and m2 the highest channel value.
// Callers shift a 0..1 hue by a third at most, so a single wrap suffices. Pure red (h 0, l 0.5, s
// 1) has m1 0 and m2 1: red is asked at 1/3 and gets m2, green at 0 gets m1.
double HueToChannel(double m1, double m2, double h)
{
    if (h < 0)
        h += 1;
    if (h > 1)
        h -= 1;
    if (h * 6 < 1)
        return m1 + (m2 - m1) * h * 6;
    if (h * 2 < 1)
        return m2;
    if (h * 3 < 2)
        return m1 + (m2 - m1) * (2.0 / 3.0 - h) * 6;
    return m1;
}

int ChannelByte(double x)
{
    return std::clamp(static_cast<int>(std::lround(x * 255.0)), 0, 255);
}

double Clamp01(double x)
{
    return std::clamp(x, 0.0, 1.0);
}

// A hexagon with a point at the top, of the radius round the centre.
void DrawHexagon(wxDC& dc, const wxPoint& c, int radius)
{
    wxPoint pts[6];
    for (int i = 0; i < 6; ++i) {
        // Starts at -90 degrees because y grows downwards, which puts the first corner at the top.
        const double a = (60.0 * i - 90.0) * M_PI / 180.0;
        pts[i] = wxPoint(c.x + static_cast<int>(std::lround(radius * std::cos(a))),
                         c.y + static_cast<int>(std::lround(radius * std::sin(a))));
    }
    dc.DrawPolygon(6, pts);
}

} // namespace

Hls ColorToHls(COLORREF color)
{
    const double r = GetRValue(color) / 255.0;
    const double g = GetGValue(color) / 255.0;
    const double b = GetBValue(color) / 255.0;
    const double mx = std::max({r, g, b});
    const double mn = std::min({r, g, b});
    Hls out;
    out.l = (mx + mn) / 2;
    // Also guards the divisions below: d would be 0, and so would a saturation divisor for black
    // or white. The exact comparison holds because equal bytes give equal quotients.
    if (mx == mn)
        return out; // grey: no hue, no saturation
    const double d = mx - mn;
    out.s = out.l <= 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
    double h;
    // The largest channel selects the sector: red spans -1..1, green 1..3 and blue 3..5, in sixths
    // of a turn. RGB(255, 0, 128) gives about -0.5, so -0.084 after the division, which wraps to
    // 0.916.
    if (r == mx)
        h = (g - b) / d;
    else if (g == mx)
        h = 2 + (b - r) / d;
    else
        h = 4 + (r - g) / d;
    h /= 6;
    if (h < 0)
        h += 1;
    out.h = h;
    return out;
}

COLORREF HlsToColor(double h, double l, double s)
{
    if (s <= 0) {
        const int v = ChannelByte(l);
        return RGB(v, v, v);
    }
    // m2 and m1 lie evenly about l, since their sum is 2 * l. With l 0.75 and s 1 they are 1 and
    // 0.5.
    const double m2 = l <= 0.5 ? l * (1 + s) : l + s - l * s;
    const double m1 = 2 * l - m2;
    return RGB(ChannelByte(HueToChannel(m1, m2, h + 1.0 / 3.0)),
               ChannelByte(HueToChannel(m1, m2, h)),
               ChannelByte(HueToChannel(m1, m2, h - 1.0 / 3.0)));
}

int UnitToByte(double x)
{
    // Expects x to be at least 0, as only the upper end is bounded. 0.5 gives 128.0 and so 128;
    // 1.0 gives 255.5 and is held at 255.
    const double v = x * 255.0 + 0.5;
    return v >= 255.0 ? 255 : static_cast<int>(v);
}

double ByteToUnit(int b)
{
    return std::min(1.0, (b + 0.5) / 255.0);
}

CColorPickerCtrl::CColorPickerCtrl()
{
    // The auto-buffered paint DC used in OnPaint requires this style, and it must be set before
    // the first paint.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CColorPickerCtrl::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CColorPickerCtrl::OnMouse, this);
    Bind(wxEVT_LEFT_DCLICK, &CColorPickerCtrl::OnMouse, this);
    Bind(wxEVT_LEFT_UP, &CColorPickerCtrl::OnMouse, this);
    Bind(wxEVT_MOTION, &CColorPickerCtrl::OnMouse, this);
    // The toolkit asserts when a window that captures the mouse leaves this event unhandled.
    // Nothing needs undoing, because a drag is recognised by HasCapture alone.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [](wxMouseCaptureLostEvent&) {});
}

void CColorPickerCtrl::SetType(ColorPickerKind kind)
{
    // An index from the former kind means nothing in the new layout, and BuildCells would keep the
    // old cells if the cache stayed. The colour and HLS values carry over.
    m_kind = kind;
    m_selected = -1;
    DropCache();
    Refresh();
}

COLORREF CColorPickerCtrl::GetColor() const
{
    switch (m_kind) {
    case ColorPickerKind::Hexagon:
    case ColorPickerKind::Grey:
        // m_color answers while no cell is selected, for instance after SelectCellHexagon found no
        // match.
        return m_selected >= 0 ? GetCells()[static_cast<size_t>(m_selected)].color : m_color;
    case ColorPickerKind::ColorField:
    case ColorPickerKind::LuminanceBar: return HlsToColor(m_hls);
    default: return m_color;
    }
}

void CColorPickerCtrl::SetColor(COLORREF color)
{
    // Leaves m_hls and m_selected alone, so a field or bar still reports its HLS colour and a cell
    // kind its selected cell.
    m_color = color;
    Refresh();
}

void CColorPickerCtrl::SetOriginalColor(COLORREF color)
{
    m_original = color;
    Refresh();
}

void CColorPickerCtrl::SelectCellHexagon(int r, int g, int b)
{
    const COLORREF wanted = RGB(r, g, b);
    const auto& cells = GetCells();
    m_selected = -1;
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i].color == wanted) {
            m_selected = static_cast<int>(i);
            break;
        }
    // Kept even without a match, so GetColor returns the wanted colour; m_hls changes only when a
    // cell was found.
    m_color = wanted;
    if (m_selected >= 0)
        m_hls = cells[static_cast<size_t>(m_selected)].hls;
    Refresh();
}

void CColorPickerCtrl::SetHue(double h)
{
    m_hls.h = Clamp01(h);
    Refresh();
}

void CColorPickerCtrl::SetLuminance(double l)
{
    m_hls.l = Clamp01(l);
    Refresh();
}

void CColorPickerCtrl::SetSaturation(double s)
{
    m_hls.s = Clamp01(s);
    Refresh();
}

void CColorPickerCtrl::SetHls(const Hls& hls)
{
    m_hls = {Clamp01(hls.h), Clamp01(hls.l), Clamp01(hls.s)};
    Refresh();
}

void CColorPickerCtrl::SetLuminanceBarWidth(int pixels)
{
    m_markerWidth = std::max(0, pixels);
    Refresh();
}

int CColorPickerCtrl::GetLuminanceBarWidth() const
{
    // The limit is applied on reading, so it follows the current size: a stored 40 in a control 32
    // wide gives 24 and leaves 8 for the bar.
    return std::min(m_markerWidth, GetClientSize().x * 3 / 4);
}

void CColorPickerCtrl::DropCache()
{
    // An empty list is the mark for "not built". References obtained from GetCells must not be
    // used after this.
    m_cells.clear();
    m_cellRadius = 0;
    m_field = wxImage();
}

int CColorPickerCtrl::CellRadius() const
{
    BuildCells();
    return m_cellRadius;
}

const std::vector<CColorPickerCtrl::Cell>& CColorPickerCtrl::GetCells() const
{
    BuildCells();
    return m_cells;
}

void CColorPickerCtrl::BuildCells() const
{
    // Tests only for cells, not for a changed size, so a new layout needs DropCache first. Kinds
    // without cells come through here each time and stay empty.
    if (!m_cells.empty())
        return;
    const wxSize sz = GetClientSize();
    if (m_kind == ColorPickerKind::Hexagon) {
        // Pointy-top cells on axial coordinates; the hexagon is 2n+1 cells wide.
        const int across = 2 * kHexRings + 1;
        // Rows are 1.5 radii apart, so 13 rows need 12 * 1.5 + 2 = 20 radii in height, and 13
        // cells need 13 * sqrt(3) radii in width. In 200 by 200 the width decides: about 8.88. The
        // minimum of 2 keeps a layout even at size zero.
        const double r =
            std::max(2.0, std::min(sz.x / (across * kSqrt3), sz.y / (1.5 * (across - 1) + 2)));
        m_cellRadius = static_cast<int>(r);
        const wxPoint mid(sz.x / 2, sz.y / 2);
        for (int q = -kHexRings; q <= kHexRings; ++q)
            for (int s = -kHexRings; s <= kHexRings; ++s) {
                // The ring is the number of steps from the middle. It trims the 13 by 13 grid to a
                // hexagon of 127 cells: q 6, s 6 is twelve steps away and dropped, q 6, s -6 is
                // six and kept.
                const int ring = std::max({std::abs(q), std::abs(s), std::abs(q + s)});
                if (ring > kHexRings)
                    continue;
                Cell cell;
                const double x = r * kSqrt3 * (q + s / 2.0);
                const double y = r * 1.5 * s;
                cell.centre = wxPoint(mid.x + static_cast<int>(std::lround(x)),
                                      mid.y + static_cast<int>(std::lround(y)));
                // Hue round the middle, white in the middle to full colour outside.
                double hue = ring == 0 ? 0 : std::atan2(-y, x) / (2 * M_PI);
                // atan2 returns negative angles for the lower half. Straight down is -0.25 and
                // becomes 0.75, so hue runs anticlockwise from red at the right.
                if (hue < 0)
                    hue += 1;
                const double t = static_cast<double>(ring) / kHexRings;
                cell.color = HlsToColor(hue, 1.0 - 0.5 * t, ring == 0 ? 0 : 1.0);
                // Taken back from the rounded colour, so that a cell's two values agree.
                cell.hls = ColorToHls(cell.color);
                m_cells.push_back(cell);
            }
    } else if (m_kind == ColorPickerKind::Grey) {
        const double r = std::max(2.0, std::min(sz.x / (kGreyCells * kSqrt3), sz.y / 2.0));
        m_cellRadius = static_cast<int>(r);
        const double left = (sz.x - kGreyCells * r * kSqrt3) / 2;
        for (int i = 0; i < kGreyCells; ++i) {
            Cell cell;
            cell.centre =
                wxPoint(static_cast<int>(std::lround(left + r * kSqrt3 * (i + 0.5))), sz.y / 2);
            // The steps are exactly 17, from 255 through 238 down to 0.
            const int v = 255 - i * 255 / (kGreyCells - 1);
            cell.color = RGB(v, v, v);
            cell.hls = ColorToHls(cell.color);
            m_cells.push_back(cell);
        }
    }
}

// Finds the nearest centre, then rejects points further away than the cell radius. Comparing
// squares avoids a root, and -1 means no cell was hit.
int CColorPickerCtrl::HitCell(const wxPoint& pt) const
{
    const auto& cells = GetCells();
    int best = -1;
    long bestDist = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        const long dx = pt.x - cells[i].centre.x;
        const long dy = pt.y - cells[i].centre.y;
        const long d = dx * dx + dy * dy;
        if (best < 0 || d < bestDist) {
            best = static_cast<int>(i);
            bestDist = d;
        }
    }
    const long r = CellRadius();
    return best >= 0 && bestDist <= r * r ? best : -1;
}

int CColorPickerCtrl::BarRight() const
{
    return GetClientSize().x - GetLuminanceBarWidth();
}

wxPoint CColorPickerCtrl::PointOfCell(int index) const
{
    const auto& cells = GetCells();
    if (index < 0 || index >= static_cast<int>(cells.size()))
        return wxDefaultPosition;
    return cells[static_cast<size_t>(index)].centre;
}

wxPoint CColorPickerCtrl::PointOfValues() const
{
    // The inverse of PickAt, on the same scale of size minus one: hue 0.25 in a field 201 wide is
    // x 50, and a click there gives 50 / 200 again.
    const wxSize sz = GetClientSize();
    const int h = std::max(1, sz.y - 1);
    if (m_kind == ColorPickerKind::ColorField)
        return wxPoint(static_cast<int>(std::lround(m_hls.h * std::max(1, sz.x - 1))),
                       static_cast<int>(std::lround((1 - m_hls.s) * h)));
    return wxPoint(BarRight() / 2, static_cast<int>(std::lround((1 - m_hls.l) * h)));
}

void CColorPickerCtrl::PickAt(const wxPoint& pt)
{
    const wxSize sz = GetClientSize();
    switch (m_kind) {
    case ColorPickerKind::Hexagon:
    case ColorPickerKind::Grey: {
        const int hit = HitCell(pt);
        if (hit < 0)
            return;
        m_selected = hit;
        // m_cells can be read directly because HitCell has just built it.
        m_color = m_cells[static_cast<size_t>(hit)].color;
        m_hls = m_cells[static_cast<size_t>(hit)].hls;
        break;
    }
    case ColorPickerKind::ColorField:
        // A captured drag can leave the control, so the result is clamped: x -20 gives hue 0.
        // Luminance is left as it was.
        m_hls.h = Clamp01(static_cast<double>(pt.x) / std::max(1, sz.x - 1));
        m_hls.s = Clamp01(1.0 - static_cast<double>(pt.y) / std::max(1, sz.y - 1));
        break;
    case ColorPickerKind::LuminanceBar:
        m_hls.l = Clamp01(1.0 - static_cast<double>(pt.y) / std::max(1, sz.y - 1));
        break;
    default: return;
    }
    Refresh();
    Notify(VM_EVT_COLOR_PICKED);
}

void CColorPickerCtrl::Notify(const wxEventType& type)
{
    wxCommandEvent event(type, GetId());
    event.SetEventObject(this);
    ProcessWindowEvent(event);
}

void CColorPickerCtrl::OnMouse(wxMouseEvent& event)
{
    const wxEventType type = event.GetEventType();
    // The first press of the pair has already picked the colour, so this neither picks nor
    // captures. The release that follows finds no capture, which is why the release branch checks
    // for it.
    if (type == wxEVT_LEFT_DCLICK) {
        if (m_kind != ColorPickerKind::Swatch && m_kind != ColorPickerKind::LuminanceBar)
            Notify(VM_EVT_COLOR_DCLICK);
        return;
    }
    if (type == wxEVT_LEFT_DOWN) {
        PickAt(event.GetPosition());
        // Capture keeps the drag coming when the pointer leaves the control; the check avoids
        // capturing twice.
        if (!HasCapture())
            CaptureMouse();
    } else if (type == wxEVT_MOTION && event.LeftIsDown() && HasCapture()) {
        // The field and the bar follow a drag; cells take presses only.
        if (m_kind == ColorPickerKind::ColorField || m_kind == ColorPickerKind::LuminanceBar)
            PickAt(event.GetPosition());
    } else if (type == wxEVT_LEFT_UP && HasCapture()) {
        ReleaseMouse();
    }
    event.Skip();
}

void CColorPickerCtrl::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize sz = GetClientSize();
    dc.SetBackground(wxBrush(GetParent() ? GetParent()->GetBackgroundColour() : *wxLIGHT_GREY));
    dc.Clear();
    // Comes after the DC is made, since a paint event needs one even when there is nothing to
    // draw.
    if (sz.x <= 0 || sz.y <= 0)
        return;
    switch (m_kind) {
    case ColorPickerKind::Swatch: {
        dc.SetPen(wxPen(ToWxColour(RGB(128, 128, 128))));
        dc.SetBrush(wxBrush(ToWxColour(m_color)));
        // One row taller than half, so both frames share a line: at height 20 this covers rows
        // 0..10 and the lower patch starts at 10.
        dc.DrawRectangle(0, 0, sz.x, sz.y / 2 + 1);
        dc.SetBrush(wxBrush(ToWxColour(m_original)));
        dc.DrawRectangle(0, sz.y / 2, sz.x, sz.y - sz.y / 2);
        break;
    }
    case ColorPickerKind::LuminanceBar: {
        const int right = BarRight();
        for (int y = 0; y < sz.y; ++y) {
            const double l = 1.0 - static_cast<double>(y) / std::max(1, sz.y - 1);
            dc.SetPen(wxPen(ToWxColour(HlsToColor(m_hls.h, l, m_hls.s))));
            dc.DrawLine(0, y, right, y);
        }
        // The marker points at the luminance from the strip beside the bar.
        const int y = PointOfValues().y;
        const int w = sz.x - right;
        const wxPoint tri[3] = {wxPoint(right + 1, y), wxPoint(sz.x - 1, y - w / 2),
                                wxPoint(sz.x - 1, y + w / 2)};
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(*wxBLACK_BRUSH);
        dc.DrawPolygon(3, tri);
        break;
    }
    case ColorPickerKind::ColorField: {
        // Depends on the size alone, because luminance is fixed at 0.5 here; moving the values
        // only moves the cross.
        if (!m_field.IsOk() || m_field.GetSize() != sz) {
            m_field.Create(sz.x, sz.y);
            for (int y = 0; y < sz.y; ++y)
                for (int x = 0; x < sz.x; ++x) {
                    const COLORREF c =
                        HlsToColor(static_cast<double>(x) / std::max(1, sz.x - 1), 0.5,
                                   1.0 - static_cast<double>(y) / std::max(1, sz.y - 1));
                    m_field.SetRGB(x, y, GetRValue(c), GetGValue(c), GetBValue(c));
                }
        }
        dc.DrawBitmap(wxBitmap(m_field), 0, 0);
        const wxPoint p = PointOfValues();
        dc.SetPen(wxPen(*wxBLACK, 2));
        // The four strokes leave a gap in the middle, so the chosen colour stays visible.
        dc.DrawLine(p.x - 7, p.y, p.x - 2, p.y);
        dc.DrawLine(p.x + 2, p.y, p.x + 7, p.y);
        dc.DrawLine(p.x, p.y - 7, p.x, p.y - 2);
        dc.DrawLine(p.x, p.y + 2, p.x, p.y + 7);
        break;
    }
    case ColorPickerKind::Hexagon:
    case ColorPickerKind::Grey: {
        const auto& cells = GetCells();
        const int r = CellRadius();
        dc.SetPen(*wxTRANSPARENT_PEN);
        for (const Cell& cell : cells) {
            dc.SetBrush(wxBrush(ToWxColour(cell.color)));
            DrawHexagon(dc, cell.centre, r);
        }
        // Drawn after all the cells so that no neighbour covers the outline; black outside white
        // shows on dark and light cells alike.
        if (m_selected >= 0) {
            const Cell& cell = cells[static_cast<size_t>(m_selected)];
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.SetPen(wxPen(*wxBLACK, 2));
            DrawHexagon(dc, cell.centre, r);
            dc.SetPen(wxPen(*wxWHITE, 1));
            DrawHexagon(dc, cell.centre, std::max(1, r - 2));
        }
        break;
    }
    }
}

ResizingColorPickerCtrl::ResizingColorPickerCtrl()
{
    // Cells are laid out the same way at every size, so a selected index
    // stays valid.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        // Must precede the repaint, which would otherwise use the cells laid out for the old size.
        DropCache();
        Refresh();
        event.Skip();
    });
}
