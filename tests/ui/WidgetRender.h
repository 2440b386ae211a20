// Drawing a window into a picture through the toolkit itself, off the
// screen: unlike a copy from the display, the picture cannot hold other
// windows that lie over it (tests run side by side on one display), and
// the window is drawn unfocused, with no focused control, whatever the
// display's focus is doing. Keep the window away from the pointer.
#pragma once

#include <fontconfig/fontconfig.h>
#include <gtk/gtk.h>

#include <wx/image.h>
#include <wx/window.h>

#include "ui/UiTestSupport.h"

namespace uitest {

// The family that fontconfig gives for a face name ("Sans" -> "DejaVu Sans").
inline wxString ResolvedFontFamily(const wxString& face)
{
    wxString family;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(face.utf8_str().data()));
    if (!pattern)
        return family;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* name = nullptr;
        if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch)
            family = wxString::FromUTF8(reinterpret_cast<const char*>(name));
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return family;
}

// The window as the toolkit draws it, in the unfocused ("backdrop") state
// and with no focused control (the focus is given back afterwards). The
// window must be shown.
inline wxImage RenderWindow(wxWindow& window)
{
    GtkWidget* widget = window.GetHandle();
    if (!widget)
        return wxImage();
    // Whether an edit draws its caret and selection depends on the display's
    // focus: drawn with no focused control, the window looks the same
    // either way. The state is set before the styles are worked out for the
    // next frame, and that frame is let come.
    GtkWindow* top = GTK_IS_WINDOW(widget) ? GTK_WINDOW(widget) : nullptr;
    GtkWidget* focus = top ? gtk_window_get_focus(top) : nullptr;
    if (focus)
        g_object_ref(focus);
    if (top)
        gtk_window_set_focus(top, nullptr);
    gtk_widget_set_state_flags(widget, GTK_STATE_FLAG_BACKDROP, FALSE);
    Pump(10);
    gtk_widget_set_state_flags(widget, GTK_STATE_FLAG_BACKDROP, FALSE);
    // Sizes changed since the last frame are given out now.
    if (GTK_IS_CONTAINER(widget))
        gtk_container_check_resize(GTK_CONTAINER(widget));
    GtkAllocation area;
    gtk_widget_get_allocation(widget, &area);
    if (area.width <= 0 || area.height <= 0)
        return wxImage();
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, area.width, area.height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    gtk_widget_draw(widget, cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    wxImage image(area.width, area.height);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < area.height; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < area.width; ++x) {
            const uint32_t p = row[x];
            image.SetRGB(x, y, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
        }
    }
    cairo_surface_destroy(surface);
    if (focus) {
        gtk_window_set_focus(top, focus);
        g_object_unref(focus);
    }
    return image;
}

// Pictures side by side on white, tops aligned, `gap` pixels apart.
inline wxImage SideBySide(const wxImage& left, const wxImage& right, int gap = 10)
{
    const int w = left.GetWidth() + gap + right.GetWidth();
    const int h = std::max(left.GetHeight(), right.GetHeight());
    wxImage out(w, h);
    out.SetRGB(wxRect(0, 0, w, h), 255, 255, 255);
    out.Paste(left, 0, 0);
    out.Paste(right, left.GetWidth() + gap, 0);
    return out;
}

} // namespace uitest
