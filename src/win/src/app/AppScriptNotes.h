// The NOTE and NOTEBOX statements of the scripts: the program-wide note
// window and note box, made under the main window the first time a script
// shows one and kept (hidden, never destroyed) until the program ends.
#pragma once

#include "CString.h"

class NoteBoxWnd;
class NoteWndEx;

// NOTE (asBox false) and NOTEBOX (asBox true) with their expanded text.
// NOTE: "COLOR r,g,b" colours the note window, an empty text hides it, any
// other text is shown in it, fitted and placed; the layout keeps the keys.
void ExecNoteStatement(const CString& text, bool asBox);
// NOTEBOX: an empty text hides the box; else the box is made when there is
// none, "COLOR r,g,b" colours it, any other text is shown in it, the box
// sized to the whole text.
void ExecNoteBoxStatement(const CString& text);
// "COLOR r,g,b" (or "r.g.b") as the fill of the note box (box) or the note
// window; nothing for another text or a window not made yet. A shown
// window repaints at once.
void ApplyNoteColor(const CString& text, bool box);
// The window object made when there is none, and its window under the
// main window when it has none.
NoteWndEx& CreateNoteWindow();
NoteBoxWnd& CreateNoteBoxWindow();
