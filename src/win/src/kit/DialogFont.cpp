/*
 * Picks the dialog font from a setting and writes it into dialog templates. The setting becomes a
 * font text, SpecToFont takes size and face from it, and the result leaves as a wxFont or as an
 * XRC font node. Faces that stand for the desktop's font give way to the system GUI font and only
 * their size is kept. No font is cached here, so a changed setting takes effect with the next font
 * or template made.
 */
#include "kit/DialogFont.h"

#include <cstdio>

#include <wx/settings.h>
#include <wx/xml/xml.h>

#include "foundation/FontText.h"
#include "foundation/Settings.h"

CString DialogFontSpec(bool forMessageBox)
{
    int n = 0;
    if (std::sscanf(GetSettings()[SettingNo::VLDlgFontSize].value.c_str(), "%d", &n) != 1)
        n = 0;
    static const int dialogSizes[] = {8, 10, 12, 14};
    static const int boxSizes[] = {14, 18, 23, 28};
    // Values outside 0 to 2 share the last entry: "1" gives 10 points for dialogs, while "7" and
    // "-1" both give 14.
    const int i = (n >= 0 && n <= 2) ? n : 3;
    CString spec;
    if (forMessageBox)
        spec.Format("%d,0,0,0,Segoe UI", boxSizes[i]);
    else
        spec.Format("%d,0,0,0,MS Shell Dlg", dialogSizes[i]);
    return spec;
}

bool IsDesktopFace(const wxString& face)
{
    static const char* const faces[] = {"MS Shell Dlg", "MS Shell Dlg 2", "Segoe UI",
                                        "MS Sans Serif", "Tahoma"};
    for (const char* f : faces)
        if (face.IsSameAs(f, false))
            return true;
    return false;
}

namespace {

void SpecToFont(const CString& spec, int& points, wxString& face)
{
    LOGFONT lf;
    COLORREF color = 0;
    ParseFontSpec(spec, lf, color);
    // Only the magnitude of the height counts, as a size in points.
    points = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
    face = wxString::FromUTF8(lf.lfFaceName);
}

wxXmlNode* AddChild(wxXmlNode* parent, const char* name, const wxString& content)
{
    // A node constructed with a parent links itself into that parent, which then owns it, so
    // nothing is deleted here.
    auto* node = new wxXmlNode(parent, wxXML_ELEMENT_NODE, name);
    new wxXmlNode(node, wxXML_TEXT_NODE, wxString(), content);
    return node;
}

} // namespace

wxFont GetDialogFont()
{
    int points = 8;
    wxString face;
    SpecToFont(DialogFontSpec(false), points, face);
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    if (!IsDesktopFace(face) && !face.empty())
        font.SetFaceName(face);
    font.SetPointSize(points);
    return font;
}

void ApplyDialogFont(wxXmlNode& templateNode)
{
    ApplyFontSpec(templateNode, DialogFontSpec(false));
}

void ApplyFontSpec(wxXmlNode& templateNode, const CString& spec)
{
    // RemoveChild only unlinks, hence the delete, and the next node is fetched before it. Only
    // direct children are looked at: fonts named by single controls stay.
    for (wxXmlNode* child = templateNode.GetChildren(); child;) {
        wxXmlNode* next = child->GetNext();
        if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == "font") {
            templateNode.RemoveChild(child);
            delete child;
        }
        child = next;
    }
    int points = 8;
    wxString face;
    SpecToFont(spec, points, face);
    auto* font = new wxXmlNode(wxXML_ELEMENT_NODE, "font");
    if (IsDesktopFace(face) || face.empty())
        AddChild(font, "sysfont", "wxSYS_DEFAULT_GUI_FONT");
    else
        AddChild(font, "face", face);
    AddChild(font, "size", wxString::Format("%d", points));
    templateNode.InsertChild(font, templateNode.GetChildren());
}

std::unique_ptr<wxXmlNode> RewriteTemplateFont(const wxXmlNode& templateNode)
{
    // The copy takes the children along, so the stored template stays unchanged for later use.
    auto copy = std::make_unique<wxXmlNode>(templateNode);
    ApplyDialogFont(*copy);
    return copy;
}

void SetDialogFontSize(int n)
{
    GetSettings()[SettingNo::VLDlgFontSize].value.Format("%d", n);
}
