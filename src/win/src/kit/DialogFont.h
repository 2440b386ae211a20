// The one font of every dialog and property sheet, chosen by the setting
// `VLDlgFontSize`, and its application to dialog templates.
//
// The templates' Windows dialog face ("MS Shell Dlg") and message-box face
// ("Segoe UI") stand for the desktop's own user-interface font, which keeps
// the size the setting asks for.
#pragma once

#include <memory>

#include <wx/font.h>

#include "CString.h"

class wxXmlNode;

// "%d,0,0,0,MS Shell Dlg" at 8, 10, 12 or 14 points for `VLDlgFontSize` 0,
// 1, 2 or anything else; with forMessageBox "%d,0,0,0,Segoe UI" at 14, 18,
// 23 or 28. The setting is read on every call; a text that is not a number
// counts as 0. The height of these texts is in points.
CString DialogFontSpec(bool forMessageBox = false);

// The toolkit font of DialogFontSpec(false).
wxFont GetDialogFont();

// True for the Windows faces that mean the desktop's user-interface font.
bool IsDesktopFace(const wxString& face);

// Sets the font of a dialog or page template (an XRC object node) to the
// dialog font, replacing any font the template named.
void ApplyDialogFont(wxXmlNode& templateNode);
// Sets the font of the template to the font of a font text.
void ApplyFontSpec(wxXmlNode& templateNode, const CString& spec);
// The font of a template that names none.
inline constexpr const char* kTemplateFontSpec = "8,0,0,0,MS Shell Dlg";
// A copy of the template with the dialog font applied; the caller owns it.
std::unique_ptr<wxXmlNode> RewriteTemplateFont(const wxXmlNode& templateNode);

// Stores n as the text of `VLDlgFontSize`.
void SetDialogFontSize(int n);
