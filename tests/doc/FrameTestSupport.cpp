/*
 * Sends mouse and key events to the X server through XTest, over a connection opened for each
 * call, with an XSync before each pause so that the events are out before the program gets time to
 * handle them.
 */
#include "FrameTestSupport.h"

#include <wx/window.h>

#include "ui/ScreenGrab.h"

// Last: the X headers define names the toolkit's headers use.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace doctest {

bool ClickAt(wxWindow& target, const wxPoint& client)
{
    if (!uitest::WaitUntilPlaced(target))
        return false;
    // Taken only after the window is placed, since its screen position may change until then.
    const wxPoint p = target.ClientToScreen(client);
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XTestFakeMotionEvent(display, -1, p.x, p.y, CurrentTime);
    XSync(display, False);
    uitest::Settle(50);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XSync(display, False);
    uitest::Settle(50);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}

void PressKeys(std::initializer_list<unsigned long> keys)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    // A modifier named first, as in {XK_Alt_L, XK_v}, is still down when the later key arrives.
    for (unsigned long k : keys)
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, k), True, CurrentTime);
    XSync(display, False);
    uitest::Settle(50);
    for (auto k = std::rbegin(keys); k != std::rend(keys); ++k)
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, *k), False, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
}

} // namespace doctest
