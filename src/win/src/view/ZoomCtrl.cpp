#include "view/ZoomCtrl.h"

#include <algorithm>

#include <wx/dcclient.h>

#include "scenery/GeomUtil.h"

namespace {

// Below this the scale has not been worked out yet.
constexpr double kMinScale = 0.0001;
constexpr int kMarginX = 12, kMarginY = 8;

int Orient(bool horizontal)
{
    return horizontal ? wxHORIZONTAL : wxVERTICAL;
}

} // namespace

CZoomCtrl::CZoomCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxWindow(parent, id, pos, size, wxHSCROLL | wxVSCROLL | wxFULL_REPAINT_ON_RESIZE)
{
    m_bars.SetTarget(this);
    // The paint handler covers the whole client: erasing first would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CZoomCtrl::OnPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, &CZoomCtrl::OnEraseBackground, this);
    Bind(wxEVT_LEFT_DOWN, &CZoomCtrl::OnMouseDown, this);
    Bind(wxEVT_RIGHT_DOWN, &CZoomCtrl::OnMouseDown, this);
    Bind(wxEVT_MIDDLE_DOWN, &CZoomCtrl::OnMouseDown, this);
    Bind(wxEVT_MOUSEWHEEL, &CZoomCtrl::OnMouseWheel, this);
    Bind(wxEVT_SIZE, &CZoomCtrl::OnSize, this);
    for (const wxEventTypeTag<wxScrollWinEvent>& t :
         {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP,
          wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
          wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
        Bind(t, &CZoomCtrl::OnScroll, this);
}

void CZoomCtrl::SetContentRect(const CRect& rect, bool update)
{
    m_content = rect;
    if (update && !m_content.IsRectEmpty())
        OnContentChanged();
}

void CZoomCtrl::OnContentChanged()
{
    const CRect d = GetDisplayRect(false);
    m_bars.SetPageSize(d.Width() / 5, d.Height() / 5);
    m_bars.SetContentSize(d.Width(), d.Height());
}

double CZoomCtrl::GetFitScale() const
{
    // A window not laid out yet counts as one pixel, not as a division by zero.
    const int w = std::max(1, ClientWidth()), h = std::max(1, ClientHeight());
    return std::max(double(m_content.Width()) / w, double(m_content.Height()) / h);
}

void CZoomCtrl::RefreshScale()
{
    if (m_scale < kMinScale || m_refit)
        m_scale = GetFitScale();
}

CRect CZoomCtrl::GetDisplayRect(bool shrink)
{
    // Asked before the first paint the scale would still be 0.
    RefreshScale();
    if (m_scale < kMinScale)
        return CRect();
    CRect r(0, 0, RoundHalfAway(m_content.Width() / m_scale),
            RoundHalfAway(m_content.Height() / m_scale));
    if (shrink)
        r.DeflateRect(kMarginX, kMarginY);
    return r;
}

void CZoomCtrl::PrepareDC(wxDC& dc)
{
    if (m_content.IsRectEmpty())
        return;
    const CRect d = GetDisplayRect(true); // refreshes the scale
    // A window narrower than its margins still maps to a pixel, never to
    // nothing or mirrored.
    const int vw = std::max(1, d.Width()), vh = std::max(1, d.Height());
    dc.SetUserScale(double(vw) / m_content.Width(), double(vh) / m_content.Height());
    const int cw = ClientWidth(), ch = ClientHeight();
    const int ox = vw < cw ? (cw + d.left - d.right) / 2 : -m_bars.GetPosition(true);
    const int oy = vh < ch ? (ch + d.top - d.bottom) / 2 : -m_bars.GetPosition(false);
    dc.SetDeviceOrigin(ox, oy);
}

bool CZoomCtrl::CheckDisplaySize(bool zoomedOutTest)
{
    if (m_content.IsRectEmpty())
        return false;
    const CRect d = GetDisplayRect(false); // refreshes the scale
    if (d.IsRectEmpty())
        return false;
    if (zoomedOutTest)
        return m_scale > 15;
    return d.Width() >= 40 && d.Height() >= 40 && (d.Width() > 240 || d.Height() > 240);
}

bool CZoomCtrl::CanZoom(bool zoomIn)
{
    if (m_content.IsRectEmpty())
        return false;
    const CRect d = GetDisplayRect(true); // refreshes the scale
    if (zoomIn)
        return m_scale > 15;
    return d.Width() > 39 && d.Height() > 39 && (d.Width() > 240 || d.Height() > 240);
}

void CZoomCtrl::Draw(wxDC& /*dc*/) {}

int CZoomCtrl::ClientWidth() const
{
    return GetClientSize().x;
}

int CZoomCtrl::ClientHeight() const
{
    return GetClientSize().y;
}

void CZoomCtrl::SetBar(bool horizontal, int maximum, int page, int position)
{
    // The bar's range runs 0 … maximum; the toolkit counts its units.
    const int range = page > 0 ? maximum + 1 : 0;
    SetScrollbar(Orient(horizontal), position, page, range);
}

int CZoomCtrl::GetBarPosition(bool horizontal) const
{
    return GetScrollPos(Orient(horizontal));
}

int CZoomCtrl::GetTrackPosition(bool /*horizontal*/) const
{
    return m_trackPos;
}

void CZoomCtrl::ScrollContentBy(int dx, int dy)
{
    if (dx || dy)
        ScrollWindow(dx, dy);
}

void CZoomCtrl::OnPaint(wxPaintEvent& /*event*/)
{
    wxPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    PrepareDC(dc);
    Draw(dc);
}

void CZoomCtrl::OnEraseBackground(wxEraseEvent& /*event*/) {}

void CZoomCtrl::OnMouseDown(wxMouseEvent& event)
{
    event.Skip();
    SetFocus();
}

void CZoomCtrl::OnMouseWheel(wxMouseEvent& event)
{
    if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL) {
        event.Skip();
        return;
    }
    m_wheelLines = event.GetLinesPerAction();
    // Content that does not scroll leaves the wheel to the parent.
    if (!m_bars.OnMouseWheel(event.GetWheelRotation()))
        event.Skip();
}

void CZoomCtrl::OnScroll(wxScrollWinEvent& event)
{
    const wxEventType t = event.GetEventType();
    int code = -1; // the top and bottom requests move nothing
    if (t == wxEVT_SCROLLWIN_LINEUP)
        code = ScrollBarManager::LineUp;
    else if (t == wxEVT_SCROLLWIN_LINEDOWN)
        code = ScrollBarManager::LineDown;
    else if (t == wxEVT_SCROLLWIN_PAGEUP)
        code = ScrollBarManager::PageUp;
    else if (t == wxEVT_SCROLLWIN_PAGEDOWN)
        code = ScrollBarManager::PageDown;
    else if (t == wxEVT_SCROLLWIN_THUMBRELEASE)
        code = ScrollBarManager::ThumbPosition;
    else if (t == wxEVT_SCROLLWIN_THUMBTRACK)
        code = ScrollBarManager::ThumbTrack;
    m_trackPos = event.GetPosition();
    if (code >= 0)
        m_bars.OnScroll(event.GetOrientation() == wxHORIZONTAL, code);
    Refresh();
}

void CZoomCtrl::OnSize(wxSizeEvent& event)
{
    event.Skip();
    // Fitted content is measured again for the new size, or bars would
    // stay for the size it had; otherwise the bars keep the part in view.
    if (m_refit && !m_content.IsRectEmpty())
        OnContentChanged();
    else
        m_bars.UpdateBars();
}
