/*
 * Keeps a document's logical size, its pixel size at zoom 1 and its zoomed pixel size, and derives
 * scaling, scrolling and centring from them. Canvas events go to the view, which answers with zoom
 * and scroll calls. A zoom change first notes the logical point to keep, then sets the zoomed
 * size, the scroll steps and range, and last the scroll position, since each step reads what the
 * one before it stored. View and canvas point at each other, and whichever is destroyed first
 * clears the other's pointer, so most view methods also cope with having no canvas.
 */
#include "view/ZoomView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <wx/dcclient.h>

#include "kit/FocusMark.h"
#include "kit/ListCtrlUtils.h"

// Compares width-to-height ratios and shortens the side of size that is too long. Content 200 ×
// 100 in a size of 300 × 300 has ratios 2 and 1, so the height becomes 150 and leftover (0, 150).
// A side of zero or less returns early with both outputs untouched.
void FitAspect(const CSize& content, CSize& size, CSize& leftover)
{
    if (content.cx <= 0 || content.cy <= 0 || size.cx <= 0 || size.cy <= 0)
        return;
    const float a = static_cast<float>(content.cx) / static_cast<float>(content.cy);
    const float c = static_cast<float>(size.cx) / static_cast<float>(size.cy);
    if (a > c) {
        const int h = static_cast<int>(static_cast<float>(size.cx) / a);
        leftover = CSize(0, size.cy - h);
        size.cy = h;
    } else if (c > a) {
        const int w = static_cast<int>(static_cast<float>(size.cy) * a);
        leftover = CSize(size.cx - w, 0);
        size.cx = w;
    }
}

// --- canvas

ZoomCanvas::ZoomCanvas(wxWindow* parent, CZoomView* view)
    : wxScrolledCanvas(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxHSCROLL | wxVSCROLL | wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE),
      m_view(view)
{
    // Painting covers every pixel; nothing is erased first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // One pixel per scroll unit makes GetViewStart and Scroll work in pixels, which
    // GetScrollPixels and ScrollToPixels rely on.
    SetScrollRate(1, 1);
    // The view maps the whole client area itself.
    EnableScrolling(true, true);
    // A layout larger than its window shows its bars beside it, not only
    // under the mouse as the toolkit's overlay bars do.
    KeepScrollBarsShown(this);
    // An event type has to be listed here to reach OnCanvasEvent.
    const wxEventType forwarded[] = {wxEVT_PAINT,
                                     wxEVT_SIZE,
                                     wxEVT_LEFT_DOWN,
                                     wxEVT_LEFT_UP,
                                     wxEVT_LEFT_DCLICK,
                                     wxEVT_MOTION,
                                     wxEVT_RIGHT_DOWN,
                                     wxEVT_MOUSEWHEEL,
                                     wxEVT_SET_CURSOR,
                                     wxEVT_MOUSE_CAPTURE_LOST,
                                     wxEVT_MOUSE_CAPTURE_CHANGED,
                                     wxEVT_KEY_DOWN,
                                     wxEVT_KEY_UP,
                                     wxEVT_SCROLLWIN_TOP,
                                     wxEVT_SCROLLWIN_BOTTOM,
                                     wxEVT_SCROLLWIN_LINEUP,
                                     wxEVT_SCROLLWIN_LINEDOWN,
                                     wxEVT_SCROLLWIN_PAGEUP,
                                     wxEVT_SCROLLWIN_PAGEDOWN,
                                     wxEVT_SCROLLWIN_THUMBTRACK,
                                     wxEVT_SCROLLWIN_THUMBRELEASE};
    for (wxEventType type : forwarded)
        Connect(type, wxEventHandler(ZoomCanvas::OnEvent));
    // The view draws the focus mark along its edges.
    RepaintEdgesOnFocusChange(*this);
}

// The frame may take the canvas with it before the view goes.
ZoomCanvas::~ZoomCanvas()
{
    // A window destroyed while it holds the mouse leaves the capture dangling.
    if (HasCapture())
        ReleaseMouse();
    // Without this the view's destructor would call DetachView on a destroyed canvas.
    if (m_view)
        m_view->m_canvas = nullptr;
}

void ZoomCanvas::OnEvent(wxEvent& event)
{
    if (m_view) {
        // Nothing is skipped here: the view decides whether the toolkit goes on handling the
        // event.
        m_view->OnCanvasEvent(event);
        return;
    }
    if (event.GetEventType() == wxEVT_PAINT)
        wxPaintDC dc(this); // a paint must always be answered
    event.Skip();
}

// --- view

CZoomView::~CZoomView()
{
    if (m_canvas)
        m_canvas->DetachView();
}

ZoomCanvas* CZoomView::CreateCanvas(wxWindow* parent)
{
    m_canvas = new ZoomCanvas(parent, this);
    return m_canvas;
}

// Without measure the zoomed pixel size stays as it was, so the new logical size is spread over
// the old pixel extent and the scale changes. With it, the current zoom is kept but clamped again
// for the new size.
void CZoomView::SetDocSize(int cx, int cy, const CSize& pageSize, const CSize& lineSize,
                           bool measure)
{
    m_totalLog = CSize(cx, cy);
    if (measure) {
        // The screen's own scale is one pixel per unit.
        m_baseDeviceSize = CSize(cx, cy);
        m_totalDev = m_baseDeviceSize;
        ApplyZoomFactor(m_zoomFactor);
    }
    m_pageSizeLog = pageSize;
    m_lineSizeLog = lineSize;
    UpdateScrollSizes();
    OnZoomChanged();
}

void CZoomView::UpdateScrollSizes()
{
    const ViewMapping m = GetMapping();
    m_pageDev = CSize(static_cast<int>(std::lround(m_pageSizeLog.cx * m.scaleX)),
                      std::abs(static_cast<int>(std::lround(m_pageSizeLog.cy * m.scaleY))));
    m_lineDev = CSize(static_cast<int>(std::lround(m_lineSizeLog.cx * m.scaleX)),
                      std::abs(static_cast<int>(std::lround(m_lineSizeLog.cy * m.scaleY))));
    // A step that is zero in pixels falls back to a tenth: a zoomed width of 3000 gives a page of
    // 300 and a line of 30. Pages come first because the line fallback divides them.
    if (m_pageDev.cx == 0)
        m_pageDev.cx = m_totalDev.cx / 10;
    if (m_pageDev.cy == 0)
        m_pageDev.cy = m_totalDev.cy / 10;
    if (m_lineDev.cx == 0)
        m_lineDev.cx = m_pageDev.cx / 10;
    if (m_lineDev.cy == 0)
        m_lineDev.cy = m_pageDev.cy / 10;
    UpdateScrollBars();
}

void CZoomView::UpdateScrollBars()
{
    if (!m_canvas)
        return;
    m_canvas->SetVirtualSize(m_totalDev.cx, m_totalDev.cy);
    // Scrolling to the current position looks idle, but it clamps that position to the new range
    // after the document has shrunk.
    ScrollToPixels(GetScrollPixels());
}

// The upper limit is 2^30 divided by the larger base side. For a base of 3 the nearest float is
// 357913952, and three times that is 32 over the limit; one step down gives 357913920, which fits.
// An empty base has no upper limit, only the lower one.
float CZoomView::ClampZoom(float zoom) const
{
    // Below this a whole document is far smaller than one pixel.
    constexpr float kMinZoom = 1e-6f;
    const int base = std::max(m_baseDeviceSize.cx, m_baseDeviceSize.cy);
    if (base > 0) {
        const float most = static_cast<float>(kMaxZoomedExtent) / static_cast<float>(base);
        // The float product may round up: step below the limit.
        float limit = most;
        while (limit > 0 && static_cast<double>(base) * limit > kMaxZoomedExtent)
            limit = std::nextafter(limit, 0.0f);
        zoom = std::min(zoom, limit);
    }
    return std::max(zoom, kMinZoom);
}

void CZoomView::ApplyZoomFactor(float zoom)
{
    m_zoomFactor = ClampZoom(zoom);
    // Multiplied in double, as in ClampZoom's check, so that float rounding cannot carry the
    // product past the limit; the fraction is dropped.
    m_totalDev = CSize(static_cast<int>(static_cast<double>(m_baseDeviceSize.cx) * m_zoomFactor),
                       static_cast<int>(static_cast<double>(m_baseDeviceSize.cy) * m_zoomFactor));
}

bool CZoomView::ZoomBy(const CPoint* point, float factor)
{
    // Written as a negation so that NaN is refused too; infinity passes the comparison and needs
    // the second test.
    if (!(factor > 0.0f) || !std::isfinite(factor))
        return false;
    return ZoomTo(point, m_zoomFactor * factor);
}

bool CZoomView::ZoomTo(const CPoint* point, float zoom)
{
    // Taken before the zoom changes: the client centre is worked out from the mapping still in
    // force.
    const CPoint at = point ? *point : GetClientCentre();
    ApplyZoomFactor(zoom);
    UpdateScrollSizes();
    CenterOnLogicalPoint(at);
    if (m_canvas)
        m_canvas->Refresh(false);
    OnZoomChanged();
    return true;
}

// False means only an unusable factor. A zoom out refused for size still answers true: with a
// larger base side of 1000, going from 0.08 to 0.04 would leave 40 pixels, so nothing changes.
bool CZoomView::ZoomOutBy(const CPoint* point, float factor)
{
    if (!(factor > 0.0f) || !std::isfinite(factor))
        return false;
    const float zoom = m_zoomFactor / factor;
    if (!BigEnough(zoom))
        return true;
    return ZoomTo(point, zoom);
}

bool CZoomView::BigEnough(float zoom) const
{
    return std::max(static_cast<float>(m_baseDeviceSize.cx) * zoom,
                    static_cast<float>(m_baseDeviceSize.cy) * zoom) >= 50.0f;
}

// Scrolls to the point's new place in the zoomed document less its place in the window. At scale
// 1, unscrolled, pixel 100 lies over logical 100; doubled, that point is at 200, so the scroll
// becomes 100. At the document's edges, or where it is centred, clamping may let the point move.
bool CZoomView::ZoomAboutPixel(const wxPoint& pixel, float factor)
{
    if (!(factor > 0.0f) || !std::isfinite(factor))
        return false;
    // Only zooming out is tested, so a document already under the smallest size can still be
    // enlarged.
    if (factor < 1.0f && !BigEnough(m_zoomFactor * factor))
        return true;
    const CPoint at = GetMapping().ToLogical(pixel);
    ApplyZoomFactor(m_zoomFactor * factor);
    UpdateScrollSizes();
    // Where the point lies in the whole zoomed document, less its pixel.
    const ViewMapping m = GetMapping();
    ScrollToPixels(wxPoint(static_cast<int>(std::lround(at.x * m.scaleX)) - pixel.x,
                           static_cast<int>(std::lround(at.y * m.scaleY)) - pixel.y));
    if (m_canvas)
        m_canvas->Refresh(false);
    OnZoomChanged();
    return true;
}

bool CZoomView::ZoomToFit()
{
    // Measured without bars because the fitted document needs none; the client size would still be
    // reduced by bars now showing.
    CSize size(GetSizeWithoutBars().x, GetSizeWithoutBars().y);
    if (m_baseDeviceSize.cx <= 0 || size.cx <= 0 || size.cy <= 0)
        return false;
    CSize leftover;
    FitAspect(m_totalLog, size, leftover);
    m_totalDev = size;
    // The width alone gives the factor, as the aspect is kept: 2000 × 1000 in a canvas of 800 ×
    // 600 becomes 800 × 400, a zoom of 0.4.
    m_zoomFactor = static_cast<float>(size.cx) / static_cast<float>(m_baseDeviceSize.cx);
    UpdateScrollBars();
    if (m_canvas)
        m_canvas->Refresh(true);
    OnZoomChanged();
    return true;
}

wxSize CZoomView::GetClientPixels() const
{
    return m_canvas ? m_canvas->GetClientSize() : wxSize(0, 0);
}

wxSize CZoomView::GetSizeWithoutBars() const
{
    // The canvas has no border: its whole size is the client area without bars.
    return m_canvas ? m_canvas->GetSize() : wxSize(0, 0);
}

CPoint CZoomView::GetClientCentre() const
{
    const wxSize client = GetClientPixels();
    return GetMapping().ToLogical(wxPoint(client.x / 2, client.y / 2));
}

// With a scale of 2 and a client 400 wide, logical x 500 lies at 1000 and the scroll goes to 800.
// Near an edge the clamping leaves the point off the middle.
void CZoomView::CenterOnLogicalPoint(const CPoint& point)
{
    const ViewMapping m = GetMapping();
    const wxSize client = GetClientPixels();
    ScrollToPixels(wxPoint(static_cast<int>(std::lround(point.x * m.scaleX)) - client.x / 2,
                           static_cast<int>(std::lround(point.y * m.scaleY)) - client.y / 2));
}

void CZoomView::DeviceToLogical(CPoint* points, int count) const
{
    const ViewMapping m = GetMapping();
    for (int i = 0; i < count; ++i)
        points[i] = m.ToLogical(wxPoint(points[i].x, points[i].y));
}

void CZoomView::LogicalToDevice(CPoint* points, int count) const
{
    const ViewMapping m = GetMapping();
    for (int i = 0; i < count; ++i) {
        const wxPoint p = m.ToDevice(points[i]);
        points[i] = CPoint(p.x, p.y);
    }
}

// Scales come from the whole-pixel zoomed size rather than the zoom factor, so the document's far
// edge lands exactly on the scroll range's end. The zoom factor stands in where a size is zero,
// which also avoids dividing by zero.
ViewMapping CZoomView::GetMapping() const
{
    ViewMapping m;
    m.scaleX = m_totalLog.cx > 0 && m_totalDev.cx > 0
                   ? static_cast<double>(m_totalDev.cx) / m_totalLog.cx
                   : m_zoomFactor;
    m.scaleY = m_totalLog.cy > 0 && m_totalDev.cy > 0
                   ? static_cast<double>(m_totalDev.cy) / m_totalLog.cy
                   : m_zoomFactor;
    const wxSize client = GetClientPixels();
    const wxPoint scroll = GetScrollPixels();
    m.origin = wxPoint(-scroll.x, -scroll.y);
    // Centring replaces the scroll offset on that axis: 600 pixels of document in a client of 800
    // start at 100.
    if (m_centerWhenSmaller) {
        if (m_totalDev.cx < client.x)
            m.origin.x = (client.x - m_totalDev.cx) / 2;
        if (m_totalDev.cy < client.y)
            m.origin.y = (client.y - m_totalDev.cy) / 2;
    }
    return m;
}

// Independent of zoom and scroll position. A 2000 × 1000 document on a page of 1000 × 1400 gets
// scale 0.5 and takes 500 pixels of height; the origin's y is the remaining 900, so it ends at the
// bottom edge.
ViewMapping CZoomView::GetPrintMapping(const wxSize& page) const
{
    CSize size(page.x, page.y);
    CSize leftover;
    FitAspect(m_totalLog, size, leftover);
    ViewMapping m;
    if (m_totalLog.cx > 0 && m_totalLog.cy > 0) {
        m.scaleX = static_cast<double>(size.cx) / m_totalLog.cx;
        m.scaleY = static_cast<double>(size.cy) / m_totalLog.cy;
    }
    m.origin = wxPoint(leftover.cx, leftover.cy);
    return m;
}

wxPoint CZoomView::GetScrollPixels() const
{
    return m_canvas ? m_canvas->GetViewStart() : wxPoint(0, 0);
}

void CZoomView::ScrollToPixels(const wxPoint& pos)
{
    if (!m_canvas)
        return;
    // The toolkit learns of new scroll bars late: the range is ours.
    const wxSize client = GetClientPixels();
    // The inner max keeps the upper bound from falling below zero when the document is smaller
    // than the client, as clamp requires ordered bounds.
    const int x = std::clamp(pos.x, 0, std::max(0, m_totalDev.cx - client.x));
    const int y = std::clamp(pos.y, 0, std::max(0, m_totalDev.cy - client.y));
    if (wxPoint(x, y) != GetScrollPixels())
        m_canvas->Scroll(x, y);
}

void CZoomView::ScrollStep(wxEventType kind, bool vertical)
{
    const wxPoint now = GetScrollPixels();
    int pos = vertical ? now.y : now.x;
    const int page = vertical ? m_pageDev.cy : m_pageDev.cx;
    // At least one pixel, so a line step still moves in a very small document.
    const int line = std::max(1, vertical ? m_lineDev.cy : m_lineDev.cx);
    if (kind == wxEVT_SCROLLWIN_TOP)
        pos = 0;
    else if (kind == wxEVT_SCROLLWIN_BOTTOM)
        pos = vertical ? m_totalDev.cy : m_totalDev.cx;
    else if (kind == wxEVT_SCROLLWIN_PAGEUP)
        pos -= page;
    else if (kind == wxEVT_SCROLLWIN_PAGEDOWN)
        pos += page;
    else if (kind == wxEVT_SCROLLWIN_LINEUP)
        pos -= line;
    else if (kind == wxEVT_SCROLLWIN_LINEDOWN)
        pos += line;
    // Other kinds, such as thumb tracking, leave the position unchanged here.
    ScrollToPixels(vertical ? wxPoint(now.x, pos) : wxPoint(pos, now.y));
}

bool CZoomView::StandardCursor(wxSetCursorEvent& event)
{
    const wxSize client = GetClientPixels();
    if (event.GetX() < 0 || event.GetY() < 0 || event.GetX() >= client.x ||
        event.GetY() >= client.y) {
        // Outside the client area, over a scroll bar for instance, the toolkit chooses the cursor.
        event.Skip();
        return false;
    }
    event.SetCursor(*wxSTANDARD_CURSOR);
    return true;
}
