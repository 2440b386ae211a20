// Drawing and grabbing windows for the UI tests: a loop is run while the
// toolkit draws, and the picture is read from the display with Xlib (the
// toolkit's screen context gives stale pictures under Xvfb).
#pragma once

#include <cstring>
#include <memory>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "common/WaitBound.h"
#include "kit/ScreenPixel.h"

namespace uitest {

// Lets the toolkit draw: outside a running loop the tests have none, so
// one is made for the while.
inline void Settle(int milliseconds = 300)
{
    std::unique_ptr<wxEventLoop> own;
    std::unique_ptr<wxEventLoopActivator> activator;
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (!loop) {
        own = std::make_unique<wxEventLoop>();
        activator = std::make_unique<wxEventLoopActivator>(own.get());
        loop = own.get();
    }
    for (int waited = 0; waited < milliseconds; waited += 10) {
        while (loop->Pending())
            loop->Dispatch();
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        wxMilliSleep(10);
    }
}

// Lets the display's events in until the condition holds or the time is up.
template <class Condition>
bool SettleUntil(Condition done, int milliseconds = kWaitMs)
{
    for (int waited = 0; waited < milliseconds && !done(); waited += 50)
        Settle(50);
    return done();
}

// Waits until the rectangle the function gives is not empty and has stood
// still for a few rounds of drawing. False when it never does.
template <class ScreenRect>
bool WaitUntilSteady(ScreenRect rect)
{
    wxRect last;
    int still = 0;
    for (int waited = 0; waited < kWaitMs; waited += 50) {
        const wxRect now = rect();
        still = !now.IsEmpty() && now == last ? still + 1 : 0;
        if (still >= 2)
            return true;
        last = now;
        Settle(50);
    }
    return false;
}

// Waits until the window is on the screen, laid out and still: a click
// given sooner may land beside it while the toolkit still places it.
inline bool WaitUntilPlaced(const wxWindow& w)
{
    return WaitUntilSteady([&] { return w.IsShownOnScreen() ? w.GetScreenRect() : wxRect(); });
}

// How many pixels of two pictures of one size differ; -1 when the sizes differ.
inline int DifferingPixels(const wxImage& a, const wxImage& b)
{
    if (a.GetSize() != b.GetSize())
        return -1;
    int n = 0;
    const unsigned char* p = a.GetData();
    const unsigned char* q = b.GetData();
    for (int i = 0; i < a.GetWidth() * a.GetHeight(); ++i, p += 3, q += 3)
        n += std::memcmp(p, q, 3) != 0;
    return n;
}

inline wxImage Shot(wxWindow& w)
{
    // The toolkit's screen context gives a stale picture here; Xlib does not.
    w.Raise();
    w.Refresh();
    Settle();
    return GrabScreenRect(w.GetScreenRect());
}

} // namespace uitest
