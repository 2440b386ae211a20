// Showing and painting windows only once GTK has given them their sizes.
#pragma once

class wxTopLevelWindow;
class wxWindow;

// Gives a top-level window that was never shown its real size in GTK before
// it is first shown. Under a window manager the toolkit shows the window
// only once the manager has told it the frame's borders, and lays it out
// then at the size GTK last gave it, which is a placeholder of one pixel:
// its menu bar and panes would be laid out far smaller than they need.
void SizeBeforeFirstShow(wxTopLevelWindow& window);

// Lays the window's top-level window out now when a tab bar in it has a
// tab GTK has not sized yet (one just added), as GTK would before its next
// paint: what paints at once afterwards finds the tab bar sized.
void SizeNewTabs(wxWindow& window);

// False while a tab bar in the window's top-level window has a tab GTK has
// not sized yet (one just added): anything that paints at once
// (wxWindow::Update) would draw that tab bar from sizes it does not have.
bool CanPaintNow(wxWindow& window);

// Paints what is waiting to be painted of the window at once, as
// wxWindow::Update does; while a tab is unsized, with the next frame
// instead, once GTK has laid it out.
void PaintNow(wxWindow& window);
