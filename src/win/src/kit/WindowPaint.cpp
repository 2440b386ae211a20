#include "kit/WindowPaint.h"

#include <wx/toplevel.h>
#include <wx/window.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

void SizeBeforeFirstShow(wxTopLevelWindow& window)
{
#ifdef __WXGTK__
    auto* widget = static_cast<GtkWidget*>(static_cast<void*>(window.GetHandle()));
    if (!widget || !GTK_IS_WINDOW(widget) || gtk_widget_get_realized(widget))
        return;
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget, &allocation);
    if (allocation.width > 1 && allocation.height > 1)
        return;
    // The size the window asks of the window manager, without its borders.
    int width = 0;
    int height = 0;
    gtk_window_get_size(GTK_WINDOW(widget), &width, &height);
    if (width <= 1 || height <= 1)
        return;
    allocation.x = 0;
    allocation.y = 0;
    allocation.width = width;
    allocation.height = height;
    gtk_widget_set_allocation(widget, &allocation);
#else
    (void)window;
#endif
}

void LayOutPending(wxWindow& window)
{
#ifdef __WXGTK__
    if (wxWindow* top = wxGetTopLevelParent(&window); top && top->IsShownOnScreen())
        if (auto* widget = static_cast<GtkWidget*>(static_cast<void*>(top->GetHandle()));
            widget && GTK_IS_CONTAINER(widget))
            gtk_container_check_resize(GTK_CONTAINER(widget));
#else
    (void)window;
#endif
}

void PaintNow(wxWindow& window)
{
    LayOutPending(window);
    window.Update();
}
