/*
 * Deals with the time in GTK between making a widget and its first layout, when its allocation is
 * still a placeholder. One function writes a size into a top-level window that is not realized
 * yet. The others search the widget tree under a window's top-level parent for notebook pages and
 * tabs without a size, then either have the layout done at once or put the painting off. In builds
 * without GTK the sizing functions do nothing and painting is immediate.
 */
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
    // A realized widget already has its native window, and its allocation must match that, so only
    // an unrealized one is written to by hand.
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
    // This only records the numbers in the widget; it does not lay out the children.
    gtk_widget_set_allocation(widget, &allocation);
#else
    (void)window;
#endif
}

#ifdef __WXGTK__
namespace {

// A tab bar among the widgets, one of whose tabs GTK has not sized yet.
bool HasUnsizedTab(GtkWidget* widget)
{
    if (GTK_IS_NOTEBOOK(widget)) {
        GtkNotebook* book = GTK_NOTEBOOK(widget);
        // A page and its tab keep GTK's placeholder size until laid out.
        for (int i = 0; i < gtk_notebook_get_n_pages(book); ++i) {
            GtkWidget* page = gtk_notebook_get_nth_page(book, i);
            // The tab label is null for a page that was given none, hence the test inside the
            // loop.
            for (GtkWidget* part : {page, gtk_notebook_get_tab_label(book, page)}) {
                GtkAllocation allocation;
                if (!part)
                    continue;
                gtk_widget_get_allocation(part, &allocation);
                if (allocation.width <= 1 || allocation.height <= 1)
                    return true;
            }
        }
    }
    if (!GTK_IS_CONTAINER(widget))
        return false;
    // The list cells belong to the caller and the widgets to the container. The loop therefore
    // ends through the flag instead of returning, so that the list is freed on every path.
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    bool unsized = false;
    for (GList* c = children; c && !unsized; c = c->next)
        unsized = HasUnsizedTab(static_cast<GtkWidget*>(c->data));
    g_list_free(children);
    return unsized;
}

} // namespace
#endif

void SizeNewTabs(wxWindow& window)
{
#ifdef __WXGTK__
    wxWindow* top = wxGetTopLevelParent(&window);
    if (!top || !top->IsShownOnScreen())
        return;
    auto* widget = static_cast<GtkWidget*>(static_cast<void*>(top->GetHandle()));
    // The search comes first so that a window whose tabs all have sizes is not made to check its
    // layout on each call.
    if (widget && GTK_IS_CONTAINER(widget) && HasUnsizedTab(widget))
        gtk_container_check_resize(GTK_CONTAINER(widget));
#else
    (void)window;
#endif
}

bool CanPaintNow(wxWindow& window)
{
#ifdef __WXGTK__
    wxWindow* top = wxGetTopLevelParent(&window);
    auto* widget = top ? static_cast<GtkWidget*>(static_cast<void*>(top->GetHandle())) : nullptr;
    return !widget || !HasUnsizedTab(widget);
#else
    (void)window;
    return true;
#endif
}

void PaintNow(wxWindow& window)
{
    if (CanPaintNow(window))
        window.Update();
    else
        window.Refresh();
}
