// A slider moved as a user moves it, through the window system: pressed on
// its track (the knob jumps under the pointer), then dragged a pixel at a
// time until it reads the value, and let go.
#pragma once

#include <algorithm>

#include <wx/slider.h>
#include <wx/uiaction.h>

#include "ui/ScreenGrab.h"

namespace uitest {

// True when the slider reads the value once the button is up.
inline bool DragSliderTo(wxUIActionSimulator& sim, wxSlider& slider, int value)
{
    if (!WaitUntilPlaced(slider))
        return false;
    const wxRect track = slider.GetScreenRect();
    const int span = std::max(1, slider.GetMax() - slider.GetMin());
    int x = track.x + track.width * (value - slider.GetMin()) / span;
    const int y = track.y + track.height / 2;
    sim.MouseMove(wxPoint(x, y));
    Settle(150);
    sim.MouseDown();
    Settle(100);
    for (int step = 0; step < 2 * track.width && slider.GetValue() != value; ++step) {
        x += slider.GetValue() < value ? 1 : -1;
        sim.MouseMove(wxPoint(x, y));
        Settle(20);
    }
    sim.MouseUp();
    Settle(100);
    return slider.GetValue() == value;
}

} // namespace uitest
