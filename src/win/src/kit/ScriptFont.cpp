/*
 * Turns the font size setting into a font description, the description into a font, and keeps the
 * last font together with its description for later calls. The broadcast walks the window tree
 * after a change and carries no font, so a handler has to fetch the new one itself.
 */
#include "kit/ScriptFont.h"

#include <cstdio>

#include <wx/fontenum.h>
#include <wx/settings.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include "foundation/FontText.h"
#include "foundation/Settings.h"

CString ScriptFontSpec()
{
    int size = 0;
    // Leading digits are enough: "12pt" gives 12. Text without a number gives 0, which later
    // selects the default GUI size.
    if (std::sscanf(GetSettings()[SettingNo::SCTextFontSize].value.c_str(), "%d", &size) != 1)
        size = 0;
    CString spec;
    spec.Format("%d, 0, 0, 0, Courier New", size);
    return spec;
}

wxFont GetScriptFont()
{
    static CString lastSpec;
    static wxFont lastFont;
    const CString spec = ScriptFontSpec();
    // A font that could not be made is not reused, so the next call tries again.
    if (lastFont.IsOk() && spec == lastSpec)
        return lastFont;
    lastFont = MakeScriptFont(spec);
    lastSpec = spec;
    return lastFont;
}

wxFont MakeScriptFont(const CString& spec)
{
    LOGFONT lf;
    COLORREF color = 0;
    ParseFontSpec(spec, lf, color);
    // The sign is dropped: -16 and 16 both mean 16 pixels.
    const int pixels = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
    wxFontInfo info;
    if (pixels > 0)
        info = wxFontInfo(wxSize(0, pixels));
    else
        info = wxFontInfo(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetPointSize());
    info.Family(wxFONTFAMILY_TELETYPE);
    // A face name the desktop lacks would be resolved to its proportional
    // default font: only an installed face is named, else the family decides.
    const wxString face = wxString::FromUTF8(lf.lfFaceName);
    if (!face.empty() && wxFontEnumerator::IsValidFacename(face))
        info.FaceName(face);
    return wxFont(info);
}

void SetDlgItemScriptFont(wxWindow* window, int controlId)
{
    if (!window)
        return;
    if (wxWindow* control = window->FindWindow(controlId))
        control->SetFont(GetScriptFont());
}

wxDEFINE_EVENT(EVT_SCRIPT_FONT_CHANGED, wxCommandEvent);

namespace {

void SendScriptFontChangeTo(wxWindow& window)
{
    wxCommandEvent event(EVT_SCRIPT_FONT_CHANGED, window.GetId());
    event.SetEventObject(&window);
    // Handled locally, because a command event would otherwise climb to the parents and reach them
    // once more for each child.
    window.GetEventHandler()->ProcessEventLocally(event);
    // A copy: a handler may make or close children.
    const wxWindowList children = window.GetChildren();
    for (wxWindow* child : children)
        SendScriptFontChangeTo(*child);
}

} // namespace

void BroadcastScriptFontChange()
{
    // Copied for the same reason as the child lists below the top level: handlers may open or
    // close windows during the walk.
    const wxWindowList tops = wxTopLevelWindows;
    for (wxWindow* top : tops)
        if (!top->IsBeingDeleted())
            SendScriptFontChangeTo(*top);
}
