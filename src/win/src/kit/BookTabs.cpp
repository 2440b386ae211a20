#include "kit/BookTabs.h"

#include <algorithm>

#include <wx/bookctrl.h>
#include <wx/notebook.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

int TabStripWidth(wxBookCtrlBase& book)
{
    auto* notebook = dynamic_cast<wxNotebook*>(&book);
    if (!notebook || notebook->GetPageCount() == 0)
        return 0;
#ifdef __WXGTK__
    // A scrolling tab strip asks for room for one tab only; for a moment
    // it does not scroll, and asks for them all.
    if (auto* widget = static_cast<GtkWidget*>(static_cast<void*>(notebook->GetHandle()));
        widget && GTK_IS_NOTEBOOK(widget)) {
        GtkNotebook* gtkBook = GTK_NOTEBOOK(widget);
        const gboolean scrollable = gtk_notebook_get_scrollable(gtkBook);
        gtk_notebook_set_scrollable(gtkBook, FALSE);
        int minimum = 0;
        int natural = 0;
        gtk_widget_get_preferred_width(widget, &minimum, &natural);
        gtk_notebook_set_scrollable(gtkBook, scrollable);
        return minimum;
    }
#endif
    // Elsewhere: each caption with a margin on both sides.
    int width = 0;
    const int margin = notebook->FromDIP(12);
    for (size_t i = 0; i < notebook->GetPageCount(); ++i)
        width += notebook->GetTextExtent(notebook->GetPageText(i)).x + 2 * margin;
    return width;
}

bool IsTabInView(wxBookCtrlBase& book, int page)
{
    if (page < 0 || page >= static_cast<int>(book.GetPageCount()))
        return false;
#ifdef __WXGTK__
    auto* widget = static_cast<GtkWidget*>(static_cast<void*>(book.GetHandle()));
    wxWindow* pageWindow = book.GetPage(page);
    if (widget && GTK_IS_NOTEBOOK(widget) && pageWindow) {
        // The strip hides the tabs that do not fit from drawing.
        GtkWidget* tab = gtk_notebook_get_tab_label(
            GTK_NOTEBOOK(widget), static_cast<GtkWidget*>(static_cast<void*>(pageWindow->GetHandle())));
        return tab && gtk_widget_get_child_visible(tab) && gtk_widget_get_mapped(tab);
    }
#endif
    return true;
}
