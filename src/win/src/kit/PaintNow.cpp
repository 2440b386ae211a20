/*
 * Has GTK carry out the size changes still queued on the window's toplevel before repainting, so
 * that the paint uses the new layout.
 */
#include "kit/PaintNow.h"

#include <gtk/gtk.h>

#include <wx/window.h>

void GiveWaitingSizes(wxWindow& window)
{
    GtkWidget* widget = window.GetHandle();
    GtkWidget* top = widget ? gtk_widget_get_toplevel(widget) : nullptr;
    if (top && gtk_widget_is_toplevel(top) && gtk_widget_get_realized(top))
        gtk_container_check_resize(GTK_CONTAINER(top));
}

void PaintWindowNow(wxWindow& window)
{
    GiveWaitingSizes(window);
    window.Update();
}
