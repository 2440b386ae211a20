// Dragging a short text out of a window, as car types travel between the
// car strips, the choosers and the layout view. The toolkit's drop source
// runs the drag; tests answer in its place, since a real drag waits for the
// mouse.
#pragma once

#include <functional>

#include "CString.h"

class wxWindow;

// Runs a copy-only drag of the text from the window; true when it was
// dropped. An empty text starts nothing.
bool RunTextDrag(wxWindow& source, const CString& text);

// Tests see the drag in place of the toolkit: the runner answers whether
// the text was dropped. Answers the runner replaced (empty for the real one).
using TextDragRunner = std::function<bool(wxWindow& source, const CString& text)>;
TextDragRunner SetTextDragRunner(TextDragRunner runner);
