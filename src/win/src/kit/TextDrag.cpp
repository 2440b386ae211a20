/*
 * Starts a copy-only text drag from a window, or hands the text to a replacement runner while one
 * is set.
 */
#include "kit/TextDrag.h"

#include <utility>

#include <wx/dataobj.h>
#include <wx/dnd.h>
#include <wx/window.h>

namespace {

TextDragRunner& TextDragRunnerSlot()
{
    static TextDragRunner runner;
    return runner;
}

} // namespace

bool RunTextDrag(wxWindow& source, const CString& text)
{
    if (text.IsEmpty())
        return false;
    if (TextDragRunner& runner = TextDragRunnerSlot())
        return runner(source, text);
    wxTextDataObject data(wxString::FromUTF8(text.c_str()));
    wxDropSource drag(data, &source);
    return drag.DoDragDrop(wxDrag_CopyOnly) == wxDragCopy;
}

TextDragRunner SetTextDragRunner(TextDragRunner runner)
{
    // Answers the runner replaced, so a caller can restore it; an empty one brings back the real
    // drag.
    return std::exchange(TextDragRunnerSlot(), std::move(runner));
}
