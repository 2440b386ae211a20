// Dialog templates: every dialog and property page of the program is made
// from a template kept as a wxWidgets XRC resource, so that a dialog is its
// template plus its behaviour and never hand-placed code.
//
// Where the templates live: src/win/src/res/xrc/*.xrc, compiled into the
// program (scripts/embed-xrc.cmake), so the build tree and an installed
// program find them alike. A new .xrc file there is picked up by the build.
//
// How a template is written:
// - A top-level object of class wxDialog (a dialog) or wxPanel (a property
//   page) named by its template id as a decimal number: name="1522".
// - Every control is named by its numeric control id (name="1005", OK is
//   name="1", Cancel name="2"); XRC turns a purely numeric name into that id,
//   so handlers and tests address controls by the same numbers, and
//   wxWindow::FindWindow(1005) finds the control. Static texts that nobody
//   addresses may stay unnamed (they get a free id).
// - Positions and sizes are in dialog units ("7,18d"), and the template's
//   <size> is its client size. The dialog font is set when the template is
//   loaded (see DialogFont.h), so dialog units follow `VLDlgFontSize`.
// - Controls are placed absolutely (no sizers), in tab order; hidden ones
//   carry <hidden>1</hidden>. A control of the program's own class is
//   written as the standard class it derives from with subclass="CMyCtrl"
//   (the class needs wxDECLARE_DYNAMIC_CLASS).
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxDialog;
class wxPanel;
class wxWindow;

// One embedded XRC file; the generated table ends with {nullptr, nullptr}.
struct XrcSource {
    const char* name;
    const char* text;
};
extern const XrcSource g_xrcSources[];

namespace DialogTemplates {

// A dialog or page template of that id exists.
bool Has(int templateId);
// The template's client size in dialog units; (0, 0) when there is none.
wxSize SizeInDialogUnits(int templateId);
// The template's caption (dialogs) or label (pages); empty when none.
wxString Caption(int templateId);

// Adds the templates of one XRC text; a template id given again replaces
// the earlier one. False (nothing added) when the text is not XRC.
bool AddXrc(const wxString& xrcText, const wxString& sourceName);

// Creates the window of a constructed dialog or panel from its template.
// With dialogFont the template is first rewritten to the program's dialog
// font (RewriteTemplateFont). False, and no window, when the template is
// missing or cannot be made.
bool CreateDialog(wxDialog& dialog, wxWindow* parent, int templateId, bool dialogFont);
// Without controls the panel gets only its own size, font and style; its
// controls come later with AddPanelControls.
bool CreatePanel(wxPanel& panel, wxWindow* parent, int templateId, bool dialogFont, bool withControls = true);
bool AddPanelControls(wxPanel& panel, int templateId, bool dialogFont);

} // namespace DialogTemplates
