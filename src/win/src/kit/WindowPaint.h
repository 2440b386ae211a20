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

// Lays out now what changed in the window's top-level window since GTK
// last laid it out (a tab added, a pane shown or docked), as GTK would
// before its next paint. Anything that paints at once (wxWindow::Update, a
// status bar's new text) otherwise draws such a control before it has its
// size.
void LayOutPending(wxWindow& window);

// Paints what is waiting to be painted of the window at once, as
// wxWindow::Update does, once what is pending is laid out.
void PaintNow(wxWindow& window);
