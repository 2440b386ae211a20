/*
 * Converts the model's LOGFONT to a wxFont and back. Heights are tenths of a point on one side and
 * fractional points on the other. Zero height or weight is filled in on the way to the toolkit, so
 * a description that started with zeros comes back with real values.
 */
#include "foundation/FontConvert.h"

#include <cmath>
#include <cstdlib>

#include <wx/settings.h>

namespace {

// A family hint for when the face is missing on this system.
wxFontFamily FamilyHint(const wxString& face)
{
    const wxString f = face.Lower();
    if (f.Contains("courier") || f.Contains("mono") || f.Contains("consol"))
        return wxFONTFAMILY_TELETYPE;
    // "sans-serif" contains "serif" too, so the inner test keeps it out of the roman family.
    if (f.Contains("times") || f.Contains("serif") || f.Contains("georgia"))
        return f.Contains("sans") ? wxFONTFAMILY_SWISS : wxFONTFAMILY_ROMAN;
    return wxFONTFAMILY_SWISS;
}

} // namespace

wxFont MakeWxFont(const LOGFONT& font)
{
    // The sign is dropped: -120 and 120 both give 12 points. Widening to double first keeps the
    // lowest integer from overflowing.
    double points = std::abs(static_cast<double>(font.lfHeight)) / 10.0;
    if (points <= 0.0)
        points = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetFractionalPointSize();
    if (points <= 0.0)
        points = 9.0;
    const wxString face = wxString::FromUTF8(font.lfFaceName);
    wxFontInfo info(points);
    info.Family(FamilyHint(face));
    if (!face.empty())
        info.FaceName(face);
    if (font.lfItalic)
        info.Italic();
    if (font.lfUnderline)
        info.Underlined();
    if (font.lfStrikeOut)
        info.Strikethrough();
    wxFont result(info);
    int weight = font.lfWeight <= 0 ? FW_NORMAL : font.lfWeight;
    if (weight > 1000)
        weight = 1000;
    result.SetNumericWeight(weight);
    return result;
}

LOGFONT LogFontFromWxFont(const wxFont& font)
{
    LOGFONT lf;
    if (!font.IsOk())
        return lf;
    lf.lfHeight = static_cast<int32_t>(std::lround(font.GetFractionalPointSize() * 10.0));
    lf.lfWeight = font.GetNumericWeight();
    // Slanted counts as italic, since the description has only one flag.
    lf.lfItalic = font.GetStyle() != wxFONTSTYLE_NORMAL ? 1 : 0;
    lf.lfUnderline = font.GetUnderlined() ? 1 : 0;
    lf.lfStrikeOut = font.GetStrikethrough() ? 1 : 0;
    SetFontFaceName(lf, font.GetFaceName().utf8_str());
    return lf;
}
