#include "scenery/TextBar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <cairo.h>
#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/graphics.h>
#include <wx/pen.h>

#include "scenery/DrawSurface.h"

namespace {

// One context per thread at a time; nested drawings of another context see none.
thread_local const wxDC* t_barDC = nullptr;

// Letters cover about this share of the middle half of their line.
constexpr unsigned char kBarAlpha = 110;

// Kept per bar: its corners and colour are all its picture depends on
// besides the context's own transform.
template <typename Fill>
bool DrawKeptBar(cairo_t* cr, const wxPoint (&corners)[4], uint32_t rgba, const Fill& fill,
                 KeptHint* hint)
{
    thread_local std::string key;
    key.assign("textbar");
    key.append(reinterpret_cast<const char*>(corners), sizeof corners);
    key.append(reinterpret_cast<const char*>(&rgba), sizeof rgba);
    double box[4] = {double(corners[0].x), double(corners[0].y), double(corners[0].x),
                     double(corners[0].y)};
    for (const wxPoint& p : corners) {
        box[0] = std::min(box[0], double(p.x));
        box[1] = std::min(box[1], double(p.y));
        box[2] = std::max(box[2], double(p.x));
        box[3] = std::max(box[3], double(p.y));
    }
    return DrawKeptPicture(cr, key, box, DrawSurface::kKeptShapePixels, fill, hint);
}

} // namespace

TextBarScope::TextBarScope(const wxDC& dc, bool on) : m_on(on), m_outer(t_barDC)
{
    if (on)
        t_barDC = &dc;
}

TextBarScope::~TextBarScope()
{
    if (m_on)
        t_barDC = m_outer;
}

bool DrawsWithShortcuts(const wxDC& dc)
{
    return t_barDC == &dc;
}

bool DrawsTextAsBar(const wxDC& dc, double lineHeight)
{
    if (!DrawsWithShortcuts(dc) || lineHeight <= 0)
        return false;
    double ux = 1, uy = 1, lx = 1, ly = 1;
    dc.GetUserScale(&ux, &uy);
    dc.GetLogicalScale(&lx, &ly);
    return std::abs(lineHeight * uy * ly) < kReadableLinePixels;
}

void DrawTextBar(wxDC& dc, double left, double top, double width, double lineHeight,
                 double ccwDegrees, std::optional<wxColour> colour, KeptHint* hint)
{
    if (width <= 0 || lineHeight <= 0)
        return;
    const double a = ccwDegrees * M_PI / 180.0;
    // Along the line and down across it, on a screen whose y grows downwards.
    const double ux = std::cos(a), uy = -std::sin(a);
    const double vx = std::sin(a), vy = std::cos(a);
    const double x0 = left + vx * lineHeight * 0.25, y0 = top + vy * lineHeight * 0.25;
    const double h = lineHeight * 0.5;
    const wxPoint corners[4] = {
        wxPoint(std::lround(x0), std::lround(y0)),
        wxPoint(std::lround(x0 + ux * width), std::lround(y0 + uy * width)),
        wxPoint(std::lround(x0 + ux * width + vx * h), std::lround(y0 + uy * width + vy * h)),
        wxPoint(std::lround(x0 + vx * h), std::lround(y0 + vy * h)),
    };
    const wxColour c = colour ? *colour : dc.GetTextForeground();
    // Straight on the context's cairo when it has one: a pen and brush
    // made and put back for every bar cost more than the bar.
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    if (auto* cr = gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr) {
        auto fill = [&](cairo_t* on) {
            cairo_new_path(on);
            cairo_move_to(on, corners[0].x, corners[0].y);
            for (int i = 1; i < 4; ++i)
                cairo_line_to(on, corners[i].x, corners[i].y);
            cairo_close_path(on);
            cairo_set_source_rgba(on, c.Red() / 255.0, c.Green() / 255.0, c.Blue() / 255.0,
                                  kBarAlpha / 255.0);
            cairo_fill(on);
        };
        cairo_save(cr);
        // A far view draws the same bars again at every repaint: laying a
        // kept picture of one costs a fraction of filling it anew.
        if (!DrawsWithShortcuts(dc) || !DrawKeptBar(cr, corners, c.GetRGBA(), fill, hint))
            fill(cr);
        cairo_restore(cr);
        return;
    }
    wxDCPenChanger pen(dc, *wxTRANSPARENT_PEN);
    wxDCBrushChanger brush(dc, wxBrush(wxColour(c.Red(), c.Green(), c.Blue(), kBarAlpha)));
    dc.DrawPolygon(4, corners);
}
