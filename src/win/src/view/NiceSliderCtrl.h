// A slider whose thumb jumps straight to where the channel is clicked and
// follows the mouse while the button is held, telling its parent as it
// goes: a thumb-track event at each change, then on release a thumb-release
// event when the position changed and always a changed event (the end of
// tracking), each carrying the slider's position.
#pragma once

#include <wx/slider.h>

#include "Geometry.h"

class CNiceSliderCtrl : public wxSlider {
public:
    CNiceSliderCtrl(wxWindow* parent, wxWindowID id, int value, int minValue, int maxValue,
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                    long style = wxSL_HORIZONTAL);

    // The span the thumb's centre travels, in client pixels.
    CRect GetChannelRect() const;
    // Moves the thumb to the point's place along the channel; true when the
    // position changed.
    bool SetPosFromPoint(const wxPoint& point);
    bool IsTracking() const { return m_tracking; }

private:
    void Notify(wxEventType type);
    // The thumb to the point; the parent hears of a change.
    void TrackTo(const wxPoint& point);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void EndTracking();

    bool m_tracking = false;
    bool m_changed = false;
};
