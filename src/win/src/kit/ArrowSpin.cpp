/*
 * Keeps a number inside a range and lets the user step it by clicking the upper or lower half of
 * the control. A click goes through Step, which clamps the value and reports a change by events,
 * while SetRange and SetValue clamp without sending any. The arrows are painted in the same two
 * halves that the click test uses.
 */
#include "kit/ArrowSpin.h"

#include <algorithm>

#include <wx/dcbuffer.h>
#include <wx/renderer.h>

wxIMPLEMENT_DYNAMIC_CLASS(CArrowSpin, wxPanel);

CArrowSpin::CArrowSpin()
{
    // wxAutoBufferedPaintDC needs this style, and OnPaint then fills the whole background itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CArrowSpin::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CArrowSpin::OnLeftDown, this);
    // The second press of a quick pair arrives as a double click, so without this fast clicking
    // would lose steps.
    Bind(wxEVT_LEFT_DCLICK, &CArrowSpin::OnLeftDown, this);
}

void CArrowSpin::SetRange(int minimum, int maximum)
{
    m_min = minimum;
    // std::clamp needs ordered bounds, so a maximum below the minimum is raised to it: (5, 2)
    // gives the range 5 to 5.
    m_max = std::max(minimum, maximum);
    m_value = std::clamp(m_value, m_min, m_max);
}

void CArrowSpin::SetValue(int value)
{
    m_value = std::clamp(value, m_min, m_max);
}

void CArrowSpin::Step(int delta)
{
    const int next = std::clamp(m_value + delta, m_min, m_max);
    if (next == m_value)
        return;
    m_value = next;
    // The direction event goes first, then the same event again as wxEVT_SPIN; both carry the
    // value already stored.
    wxSpinEvent event(delta > 0 ? wxEVT_SPIN_UP : wxEVT_SPIN_DOWN, GetId());
    event.SetEventObject(this);
    event.SetPosition(m_value);
    ProcessWindowEvent(event);
    event.SetEventType(wxEVT_SPIN);
    ProcessWindowEvent(event);
}

void CArrowSpin::OnLeftDown(wxMouseEvent& event)
{
    Step(event.GetY() < GetClientSize().y / 2 ? 1 : -1);
}

void CArrowSpin::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize sz = GetClientSize();
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();
    wxRendererNative& renderer = wxRendererNative::Get();
    const wxRect up(0, 0, sz.x, sz.y / 2);
    const wxRect down(0, sz.y / 2, sz.x, sz.y - sz.y / 2);
    renderer.DrawPushButton(this, dc, up, IsEnabled() ? 0 : int(wxCONTROL_DISABLED));
    renderer.DrawPushButton(this, dc, down, IsEnabled() ? 0 : int(wxCONTROL_DISABLED));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(GetForegroundColour()));
    const int w = std::max(2, sz.x / 4);
    const int h = std::max(1, std::min(w, sz.y / 6));
    const int cx = sz.x / 2;
    const wxPoint upArrow[3] = {{cx - w, up.y + up.height / 2 + h / 2},
                                {cx + w, up.y + up.height / 2 + h / 2},
                                {cx, up.y + up.height / 2 - h / 2 - 1}};
    const wxPoint downArrow[3] = {{cx - w, down.y + down.height / 2 - h / 2},
                                  {cx + w, down.y + down.height / 2 - h / 2},
                                  {cx, down.y + down.height / 2 + h / 2 + 1}};
    dc.DrawPolygon(3, upArrow);
    dc.DrawPolygon(3, downArrow);
}
