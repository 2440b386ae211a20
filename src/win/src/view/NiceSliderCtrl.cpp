#include "view/NiceSliderCtrl.h"

#include <algorithm>
#include <cmath>

namespace {

// GTK does not tell where the channel lies. The thumb's centre stops half
// a thumb from either end of the client area, and the themes in use draw
// the thumb about 20 pixels long, so the channel is taken as the client
// area less 10 pixels at each end along the slider, across its whole depth.
constexpr int kThumbHalf = 10;

} // namespace

CNiceSliderCtrl::CNiceSliderCtrl(wxWindow* parent, wxWindowID id, int value, int minValue,
                                 int maxValue, const wxPoint& pos, const wxSize& size, long style)
    : wxSlider(parent, id, value, minValue, maxValue, pos, size, style)
{
    Bind(wxEVT_LEFT_DOWN, &CNiceSliderCtrl::OnLeftDown, this);
    Bind(wxEVT_MOTION, &CNiceSliderCtrl::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &CNiceSliderCtrl::OnLeftUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CNiceSliderCtrl::OnCaptureLost, this);
}

CRect CNiceSliderCtrl::GetChannelRect() const
{
    const wxSize s = GetClientSize();
    if (HasFlag(wxSL_VERTICAL))
        return CRect(0, kThumbHalf, s.x, s.y - kThumbHalf);
    return CRect(kThumbHalf, 0, s.x - kThumbHalf, s.y);
}

bool CNiceSliderCtrl::SetPosFromPoint(const wxPoint& point)
{
    const CRect channel = GetChannelRect();
    const bool vertical = HasFlag(wxSL_VERTICAL);
    const int start = vertical ? channel.top : channel.left;
    const int end = vertical ? channel.bottom : channel.right;
    if (end <= start)
        return false;
    double f = double((vertical ? point.y : point.x) - start) / (end - start);
    if (HasFlag(wxSL_INVERSE))
        f = 1.0 - f;
    const int lo = GetMin(), hi = GetMax();
    // A press beyond either end of the channel takes that end.
    const int pos = std::clamp(static_cast<int>(std::trunc(lo + f * (hi - lo) + 0.5)), lo, hi);
    if (pos == GetValue())
        return false;
    SetValue(pos);
    return true;
}

// The codes a Windows track bar sends its parent have these wx types: 5
// (thumb track) wxEVT_SCROLL_THUMBTRACK, 4 (thumb position)
// wxEVT_SCROLL_THUMBRELEASE, 8 (end track) wxEVT_SCROLL_CHANGED.
void CNiceSliderCtrl::Notify(wxEventType type)
{
    wxScrollEvent event(type, GetId(), GetValue(),
                        HasFlag(wxSL_VERTICAL) ? wxVERTICAL : wxHORIZONTAL);
    event.SetEventObject(this);
    // A command event: it goes on from here to the parent.
    HandleWindowEvent(event);
}

void CNiceSliderCtrl::OnLeftDown(wxMouseEvent& event)
{
    m_tracking = true;
    if (!HasCapture())
        CaptureMouse();
    SetFocus();
    TrackTo(event.GetPosition());
}

void CNiceSliderCtrl::OnMotion(wxMouseEvent& event)
{
    if (m_tracking)
        TrackTo(event.GetPosition());
    else
        event.Skip();
}

void CNiceSliderCtrl::TrackTo(const wxPoint& point)
{
    if (SetPosFromPoint(point)) {
        m_changed = true;
        Notify(wxEVT_SCROLL_THUMBTRACK);
    }
}

void CNiceSliderCtrl::OnLeftUp(wxMouseEvent& event)
{
    if (!m_tracking) {
        event.Skip();
        return;
    }
    if (HasCapture())
        ReleaseMouse();
    if (SetPosFromPoint(event.GetPosition()))
        m_changed = true;
    EndTracking();
}

void CNiceSliderCtrl::OnCaptureLost(wxMouseCaptureLostEvent& /*event*/)
{
    // The button may come up elsewhere: the parent still hears the end.
    if (m_tracking)
        EndTracking();
}

void CNiceSliderCtrl::EndTracking()
{
    m_tracking = false;
    if (m_changed) {
        m_changed = false;
        Notify(wxEVT_SCROLL_THUMBRELEASE);
    }
    Notify(wxEVT_SCROLL_CHANGED);
}
