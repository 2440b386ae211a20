#include "common/WheelNotch.h"

#include <wx/utils.h>

// Last: the X headers define names the toolkit's headers use.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace uitest {

void WheelNotch(bool up)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    const unsigned button = up ? 4 : 5;
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XSync(display, False);
    wxMilliSleep(12);
    XTestFakeButtonEvent(display, button, False, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
}

} // namespace uitest
