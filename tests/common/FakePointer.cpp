/*
 * Each call opens its own display connection, sends one XTest event, syncs and closes, so calls
 * share no state here and a press lands wherever the pointer was last left.
 */
#include "common/FakePointer.h"

// Last: the X headers define names the toolkit's headers use.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace uitest {

namespace {

template <class Send>
bool SendAndSync(Send send)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const bool sent = send(display) != 0;
    // Returns only once the server has processed the event.
    XSync(display, False);
    XCloseDisplay(display);
    return sent;
}

} // namespace

bool FakePointerMove(int x, int y)
{
    return SendAndSync([&](Display* d) { return XTestFakeMotionEvent(d, -1, x, y, CurrentTime); });
}

bool FakeLeftButton(bool down)
{
    return SendAndSync([&](Display* d) { return XTestFakeButtonEvent(d, 1, down ? True : False, CurrentTime); });
}

} // namespace uitest
