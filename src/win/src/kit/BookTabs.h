// The width a tab control needs to show every tab at once, without the
// scroll arrows the toolkit adds when the tabs do not fit.
#pragma once

class wxBookCtrlBase;

// The book's smallest width with all its tabs in view; 0 for a book
// without tabs.
int TabStripWidth(wxBookCtrlBase& book);
// Whether the page's tab shows in the strip (not behind its arrows).
bool IsTabInView(wxBookCtrlBase& book, int page);
