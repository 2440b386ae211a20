// The main frame's docking manager and its art: see FrameDockArt.h.
#include "app/FrameDockArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <cairo.h>

namespace {

// The rectangles a paint of the window covers; empty outside a paint. The
// toolkit's update region is only their bounding box: a paint asked for by
// two children far apart would span all between.
std::vector<wxRect> PaintedAreas(const wxWindow& window)
{
    // An empty answer means that no paint is under way, and both callers take it as leave to draw
    // everything.
    std::vector<wxRect> areas;
    const wxRect box = window.GetUpdateRegion().GetBox();
    if (box.IsEmpty())
        return areas;
    cairo_t* cr = window.GTKPaintContext();
    cairo_rectangle_list_t* list = cr ? cairo_copy_clip_rectangle_list(cr) : nullptr;
    if (list && list->status == CAIRO_STATUS_SUCCESS)
        for (int i = 0; i < list->num_rectangles; ++i) {
            const cairo_rectangle_t& r = list->rectangles[i];
            // Edges are rounded outwards so that no partly covered pixel is lost: x 10.4 with
            // width 5.2 ends at 15.6 and becomes x 10 with width 6.
            const int x = static_cast<int>(std::floor(r.x)), y = static_cast<int>(std::floor(r.y));
            areas.emplace_back(x, y, static_cast<int>(std::ceil(r.x + r.width)) - x,
                               static_cast<int>(std::ceil(r.y + r.height)) - y);
        }
    // Cairo also hands back a list when it reports an error, so the list is freed whatever its
    // status.
    if (list)
        cairo_rectangle_list_destroy(list);
    // Without usable clip rectangles the bounding box stands in: it may draw too much but leaves
    // no part undrawn.
    if (areas.empty())
        areas.push_back(box);
    return areas;
}

bool IsAsked(const wxWindow* window, const wxRect& rect)
{
    // With no window there is no paint area to compare with, so the part is drawn.
    if (!window)
        return true;
    const std::vector<wxRect> areas = PaintedAreas(*window);
    return areas.empty() || std::any_of(areas.begin(), areas.end(),
                                        [&rect](const wxRect& a) { return a.Intersects(rect); });
}

} // namespace

// This and the overrides below share one pattern: a part whose rectangle misses the paint is
// skipped, any other goes unchanged to the default art. An override for a further part needs the
// same test, or that part is drawn on each paint.
void CFrameDockArt::DrawSash(wxDC& dc, wxWindow* window, int orientation, const wxRect& rect)
{
    if (IsAsked(window, rect))
        wxAuiDefaultDockArt::DrawSash(dc, window, orientation, rect);
}

void CFrameDockArt::DrawBackground(wxDC& dc, wxWindow* window, int orientation, const wxRect& rect)
{
    if (IsAsked(window, rect))
        wxAuiDefaultDockArt::DrawBackground(dc, window, orientation, rect);
}

void CFrameDockArt::DrawCaption(wxDC& dc, wxWindow* window, const wxString& text, const wxRect& rect,
                                wxAuiPaneInfo& pane)
{
    if (IsAsked(window, rect))
        wxAuiDefaultDockArt::DrawCaption(dc, window, text, rect, pane);
}

void CFrameDockArt::DrawGripper(wxDC& dc, wxWindow* window, const wxRect& rect, wxAuiPaneInfo& pane)
{
    if (IsAsked(window, rect))
        wxAuiDefaultDockArt::DrawGripper(dc, window, rect, pane);
}

void CFrameDockArt::DrawBorder(wxDC& dc, wxWindow* window, const wxRect& rect, wxAuiPaneInfo& pane)
{
    if (IsAsked(window, rect))
        wxAuiDefaultDockArt::DrawBorder(dc, window, rect, pane);
}

void CFrameDockArt::DrawPaneButton(wxDC& dc, wxWindow* window, int button, int state,
                                   const wxRect& rect, wxAuiPaneInfo& pane)
{
    if (IsAsked(window, rect))
        wxAuiDefaultDockArt::DrawPaneButton(dc, window, button, state, rect, pane);
}

CFrameDockManager::CFrameDockManager()
{
    // The manager takes ownership of the art and deletes it.
    SetArtProvider(new CFrameDockArt);
    // Ahead of the manager's own paint handler.
    Bind(wxEVT_PAINT, &CFrameDockManager::OnFramePaint, this);
}

bool CFrameDockManager::DrawsIn(const wxRect& area) const
{
    const int border = m_art ? m_art->GetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE) : 1;
    for (size_t i = 0; i < m_uiParts.GetCount(); ++i) {
        const wxAuiDockUIPart& part = m_uiParts.Item(i);
        if (!part.rect.Intersects(area))
            continue;
        switch (part.type) {
        // Deflate changes the rectangle it is called on, hence the copy. With a border of 1, a
        // pane at (0,0) sized 100 by 50 has the inside (1,1) sized 98 by 48: an area of 20 by 20
        // at (10,10) lies within it and draws nothing, the same area at (0,10) touches the
        // outline.
        case wxAuiDockUIPart::typePaneBorder:
            // Only its outline is drawn: the pane lies inside.
            if (!wxRect(part.rect).Deflate(border).Contains(area))
                return true;
            break;
        case wxAuiDockUIPart::typeDockSizer:
        case wxAuiDockUIPart::typePaneSizer:
        case wxAuiDockUIPart::typeBackground:
        case wxAuiDockUIPart::typeCaption:
        case wxAuiDockUIPart::typeGripper:
        case wxAuiDockUIPart::typePaneButton:
            return true;
        // Part types not listed count as nothing to draw, so a paint that reaches only those can
        // be dropped.
        default:
            break;
        }
    }
    return false;
}

void CFrameDockManager::OnFramePaint(wxPaintEvent& event)
{
    ++m_framePaints;
    const wxWindow* frame = GetManagedWindow();
    const std::vector<wxRect> areas = frame ? PaintedAreas(*frame) : std::vector<wxRect>();
    if (areas.empty() || std::any_of(areas.begin(), areas.end(),
                                     [this](const wxRect& a) { return DrawsIn(a); })) {
        ++m_paintsDrawn;
        // Skip passes the event on to the manager's own paint handler, which does the drawing;
        // without it the event ends here.
        event.Skip();
    }
}
