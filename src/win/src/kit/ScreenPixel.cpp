#include "kit/ScreenPixel.h"

#include <wx/utils.h>

// Xlib's macros (None, Bool, Status ...) clash with wx names: include last.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

std::optional<bool> g_readableOverride;

Display* X11Display()
{
    const wxDisplayInfo info = wxGetDisplayInfo();
    return info.type == wxDisplayX11 ? static_cast<Display*>(info.dpy) : nullptr;
}

} // namespace

bool ScreenPixelsReadable()
{
    if (g_readableOverride)
        return *g_readableOverride;
    return X11Display() != nullptr;
}

void OverrideScreenPixelsReadable(std::optional<bool> readable)
{
    g_readableOverride = readable;
}

bool IsNearWhite(COLORREF color)
{
    return GetRValue(color) >= 201 && GetGValue(color) >= 201 && GetBValue(color) >= 201;
}

COLORREF GetPixelAtCursor(CPoint point)
{
    Display* dpy = X11Display();
    if (!dpy)
        return CLR_INVALID;
    if (point.x == 0 && point.y == 0) {
        const wxPoint mouse = wxGetMousePosition();
        point = CPoint(mouse.x, mouse.y);
    }
    const int screen = DefaultScreen(dpy);
    // A point off the screen would be an X protocol error, not a colour.
    if (point.x < 0 || point.y < 0 || point.x >= DisplayWidth(dpy, screen) ||
        point.y >= DisplayHeight(dpy, screen))
        return CLR_INVALID;
    XImage* image =
        XGetImage(dpy, RootWindow(dpy, screen), point.x, point.y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return CLR_INVALID;
    XColor color;
    color.pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    XQueryColor(dpy, DefaultColormap(dpy, screen), &color);
    return RGB(color.red >> 8, color.green >> 8, color.blue >> 8);
}
