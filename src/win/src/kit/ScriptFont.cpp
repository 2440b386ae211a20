#include "kit/ScriptFont.h"

#include <cstdio>

#include <wx/settings.h>
#include <wx/window.h>

#include "foundation/FontText.h"
#include "foundation/Settings.h"

CString ScriptFontSpec()
{
    int size = 0;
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
    if (lastFont.IsOk() && spec == lastSpec)
        return lastFont;
    LOGFONT lf;
    COLORREF color = 0;
    ParseFontSpec(spec, lf, color);
    const int pixels = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
    wxFontInfo info;
    if (pixels > 0)
        info = wxFontInfo(wxSize(0, pixels));
    else
        info = wxFontInfo(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetPointSize());
    // The family decides when fontconfig knows no such face.
    info.Family(wxFONTFAMILY_TELETYPE).FaceName(wxString::FromUTF8(lf.lfFaceName));
    lastFont = wxFont(info);
    lastSpec = spec;
    return lastFont;
}

void SetDlgItemScriptFont(wxWindow* window, int controlId)
{
    if (!window)
        return;
    if (wxWindow* control = window->FindWindow(controlId))
        control->SetFont(GetScriptFont());
}
