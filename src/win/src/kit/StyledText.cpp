/*
 * Turns font texts into fonts and uses them to wrap, measure, centre and draw text. Each font
 * passes through MakePixelFont; only the path through LogFontFromSpec converts the height
 * beforehand. Drawing and centring both break lines with WrapTextLines, which measures with the
 * font currently set in the context, so the right font must be selected before either wrapping or
 * centring.
 */
#include "kit/StyledText.h"

#include <cstdlib>

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/tokenzr.h>
#include <wx/window.h>

#include "foundation/StringHelpers.h"
#include "kit/FontConvert.h"
#include "scenery/DrawUtil.h"

wxFont* CAppFont::GetFont(const CString& spec)
{
    // The pointer test matters on the first call, when an empty spec would equal the m_spec that
    // is still empty.
    if (m_font && m_spec.CompareNoCase(spec) == 0)
        return m_font.get();
    LOGFONT lf;
    COLORREF color = 0;
    ParseFontSpec(spec, lf, color);
    m_font = std::make_unique<wxFont>(MakePixelFont(lf));
    m_spec = spec;
    return m_font.get();
}

LOGFONT LogFontFromSpec(const CString& spec, COLORREF& color, bool rotated)
{
    LOGFONT lf;
    ParseFontSpec(spec, lf, color);
    // A height of 120 becomes 12 points and then (1152 + 36) / 72 = 16 pixels; 105 rounds to 11
    // points and gives 15. A height of 0 stays 0.
    const int points = (std::abs(lf.lfHeight) + 5) / 10;
    // MulDiv rounds half away from zero.
    lf.lfHeight = -((points * 96 + 36) / 72);
    if (rotated) {
        lf.lfEscapement = 900;
        lf.lfOrientation = 900;
    }
    return lf;
}

wxFont MakePixelFont(const LOGFONT& font)
{
    LOGFONT sized = font;
    sized.lfHeight = 0; // the size comes from the pixel height below
    wxFont result = MakeWxFont(sized);
    const int pixels = std::abs(font.lfHeight);
    if (pixels > 0)
        result.SetPixelSize(wxSize(0, pixels));
    return result;
}

bool CreateFontFromSpec(wxFont& font, const CString& spec, COLORREF& color, bool rotated)
{
    font = MakePixelFont(LogFontFromSpec(spec, color, rotated));
    return font.IsOk();
}

CString TextForDisplay(const CString& text)
{
    CString shown = Unquote(text);
    shown.Replace("\\n", "\n");
    return shown;
}

std::vector<wxString> WrapTextLines(wxDC& dc, const wxString& text, int width)
{
    wxString expanded;
    for (wxUniChar c : text) {
        // A tab fills up to the next multiple of 8 characters, counted from the last line break:
        // after "ab" it adds 6 spaces, after 8 characters a full 8. Carriage returns are dropped,
        // so a CR LF pair makes one break.
        if (c == '\t')
            expanded += wxString(' ', 8 - expanded.AfterLast('\n').length() % 8);
        else if (c != '\r')
            expanded += c;
    }
    std::vector<wxString> lines;
    // The '\0' switches off wxSplit's escape character, by default a backslash, so backslashes in
    // the text survive and do not hide a separator.
    for (const wxString& paragraph : wxSplit(expanded, '\n', '\0')) {
        wxString line;
        // A word wider than the room keeps a line of its own, unbroken.
        for (const wxString& word : wxSplit(paragraph, ' ', '\0')) {
            const wxString candidate = line.empty() ? word : line + ' ' + word;
            if (!line.empty() && dc.GetTextExtent(candidate).x > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
        }
        // Reached for an empty paragraph too, so a doubled line break keeps its blank line.
        lines.push_back(line);
    }
    return lines;
}

void DrawStyledText(wxDC& dc, const CRect& rect, const CString& text, const CString& spec,
                    COLORREF color, bool centredRotated)
{
    COLORREF specColor = 0;
    wxFont font;
    if (!CreateFontFromSpec(font, spec, specColor, centredRotated))
        return;
    if (color == kSpecColor)
        color = specColor;
    // The context belongs to the caller, so its font, colour and background mode are put back at
    // the end. The early return above comes before any of them is changed.
    const wxFont oldFont = dc.GetFont();
    const wxColour oldColour = dc.GetTextForeground();
    const int oldMode = dc.GetBackgroundMode();
    dc.SetFont(font);
    dc.SetTextForeground(ToWxColour(color));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);

    const wxString shown = wxString::FromUTF8(TextForDisplay(text).c_str());
    if (centredRotated) {
        // Running upwards: the text's middle on the rectangle's middle.
        const wxSize extent = dc.GetTextExtent(shown);
        // Turned by 90 degrees, the text's width runs along y. In a rectangle 40 wide and 200
        // high, a text of 100 by 16 starts at x = 20 - 8 = 12, y = 100 + 50 = 150 and ends at y =
        // 50.
        const int x = (rect.left + rect.right) / 2 - extent.y / 2;
        const int y = (rect.top + rect.bottom) / 2 + extent.x / 2;
        dc.DrawRotatedText(shown, x, y, 90.0);
    } else {
        const int lineHeight = dc.GetCharHeight();
        int y = rect.top;
        for (const wxString& line : WrapTextLines(dc, shown, rect.Width())) {
            const int w = dc.GetTextExtent(line).x;
            dc.DrawText(line, rect.left + (rect.Width() - w) / 2, y);
            y += lineHeight;
        }
    }
    dc.SetBackgroundMode(oldMode);
    dc.SetTextForeground(oldColour);
    dc.SetFont(oldFont);
}

CRect CenterTextRect(wxDC& dc, const CString& text, const CRect& rect, int margin)
{
    CRect out(rect.left + margin, rect.top, rect.right - margin, rect.bottom);
    int height = 24;
    if (!text.IsEmpty()) {
        const wxString s = wxString::FromUTF8(text.c_str());
        height = static_cast<int>(WrapTextLines(dc, s, out.Width()).size()) * dc.GetCharHeight();
    }
    // Three lines of 16 in a rectangle from 0 to 100 give top 26 and bottom 74. Text higher than
    // the rectangle puts the top above it: a height of 160 gives -30, so callers must be ready for
    // that.
    out.top = (rect.top + rect.bottom) / 2 - height / 2;
    out.bottom = out.top + height;
    return out;
}

wxSize MeasureText(wxWindow* window, const wxFont& font, const CString& text)
{
    wxClientDC dc(window);
    dc.SetFont(font);
    return dc.GetTextExtent(wxString::FromUTF8(text.c_str()));
}

wxSize MeasureTextWithSpec(wxWindow* window, const CString& text, const CString& spec)
{
    wxFont font;
    COLORREF color = 0;
    CreateFontFromSpec(font, spec, color, false);
    return MeasureText(window, font, text);
}
