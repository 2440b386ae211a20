/*
 * Paints a focus frame as four filled strips, and has just the window's borders repainted when the
 * focus comes or goes. DrawFocusMark does not ask who has the focus, so its caller decides when to
 * draw.
 */
#include "kit/FocusMark.h"

#include <wx/dc.h>
#include <wx/settings.h>
#include <wx/window.h>

void DrawFocusMark(wxDC& dc, const wxRect& area)
{
    const int w = kFocusMarkWidth;
    // At 4 by 4 pixels or less the strips would cover everything, leaving no inside.
    if (area.width <= 2 * w || area.height <= 2 * w)
        return;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
    dc.DrawRectangle(area.x, area.y, area.width, w);
    // GetBottom is the last row inside: for y 0 and height 10 the strip starts at 9 + 1 - 2 = 8.
    dc.DrawRectangle(area.x, area.GetBottom() + 1 - w, area.width, w);
    dc.DrawRectangle(area.x, area.y, w, area.height);
    dc.DrawRectangle(area.GetRight() + 1 - w, area.y, w, area.height);
}

namespace {

void RepaintEdges(wxWindow& window)
{
    const wxSize size = window.GetClientSize();
    const int w = kFocusMarkWidth + 1;
    window.RefreshRect(wxRect(0, 0, size.x, w), false);
    window.RefreshRect(wxRect(0, size.y - w, size.x, w), false);
    window.RefreshRect(wxRect(0, 0, w, size.y), false);
    window.RefreshRect(wxRect(size.x - w, 0, w, size.y), false);
}

} // namespace

void RepaintEdgesOnFocusChange(wxWindow& window)
{
    const auto repaint = [&window](wxFocusEvent& event) {
        event.Skip();
        RepaintEdges(window);
    };
    window.Bind(wxEVT_SET_FOCUS, repaint);
    window.Bind(wxEVT_KILL_FOCUS, repaint);
}
