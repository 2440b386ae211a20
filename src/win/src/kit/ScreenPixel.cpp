/*
 * Reads colours straight from the root window of the X server the toolkit is connected to, one
 * pixel or one rectangle at a time. Both readers get the display from the same helper, hold the
 * coordinates to the default screen before asking for an image, and free that image before they
 * return. The override changes only what the readability query answers; the readers still go by
 * the real display.
 */
#include "kit/ScreenPixel.h"

#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/utils.h>
#include <wx/window.h>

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
    // The top-left pixel itself is thus read only while the pointer rests on it.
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
    // X colour channels have 16 bits; the shift keeps the high byte, so 0xFFFF becomes 0xFF.
    return RGB(color.red >> 8, color.green >> 8, color.blue >> 8);
}

wxImage GrabScreenRect(const wxRect& rect)
{
    Display* dpy = X11Display();
    if (!dpy)
        return wxImage();
    const int screen = DefaultScreen(dpy);
    // Cutting first keeps the request inside the root window: x = -10 with width 50 becomes x = 0
    // with width 40.
    const wxRect r =
        rect.Intersect(wxRect(0, 0, DisplayWidth(dpy, screen), DisplayHeight(dpy, screen)));
    if (r.IsEmpty())
        return wxImage();
    XImage* image =
        XGetImage(dpy, RootWindow(dpy, screen), r.x, r.y, r.width, r.height, AllPlanes, ZPixmap);
    if (!image)
        return wxImage();
    wxImage out(r.width, r.height);
    Visual* visual = DefaultVisual(dpy, screen);
    // With these masks the channels can be cut out of the pixel value, 0x336699 giving 0x33, 0x66
    // and 0x99. Any other layout needs a query to the server for each pixel, which is far slower.
    const bool trueColor =
        visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00 && visual->blue_mask == 0xFF;
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            XColor color;
            color.pixel = XGetPixel(image, x, y);
            if (trueColor) {
                out.SetRGB(x, y, (color.pixel >> 16) & 0xFF, (color.pixel >> 8) & 0xFF,
                           color.pixel & 0xFF);
            } else {
                XQueryColor(dpy, DefaultColormap(dpy, screen), &color);
                out.SetRGB(x, y, color.red >> 8, color.green >> 8, color.blue >> 8);
            }
        }
    XDestroyImage(image);
    return out;
}
