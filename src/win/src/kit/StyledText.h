// Fonts made from font texts ("height,weight,italic,colour,face"), styled
// text drawn into a rectangle, and the measuring helpers around them.
//
// Two readings of the height: CAppFont passes it on as a pixel height; the
// styled-text paths read it as tenths of a point (120 = 12 points) and make
// a pixel character height at 96 dots per inch.
#pragma once

#include <memory>
#include <vector>

#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "CString.h"
#include "Geometry.h"
#include "foundation/FontText.h"

class wxDC;
class wxWindow;

// Stands for "the colour written in the font text" in DrawStyledText.
inline constexpr COLORREF kSpecColor = 0xF1F1F1;

// A font kept for one font text at a time.
class CAppFont {
public:
    CAppFont() = default;
    virtual ~CAppFont() = default;
    CAppFont(const CAppFont&) = delete;
    CAppFont& operator=(const CAppFont&) = delete;

    // The held font while the text equals the last one (ignoring case);
    // otherwise a new font for the text, whose height is a pixel height.
    // The pointer stays valid until the next call with another text.
    wxFont* GetFont(const CString& spec);
    const CString& GetSpec() const { return m_spec; }

private:
    CString m_spec;
    std::unique_ptr<wxFont> m_font;
};

// The description of a font text with the height as a pixel character
// height (negative): -MulDiv((|h| + 5) / 10, 96, 72). With rotated the text
// runs upwards (escapement and orientation 900).
LOGFONT LogFontFromSpec(const CString& spec, COLORREF& color, bool rotated);
// A toolkit font of a description whose height is in pixels (either sign);
// a height of 0 takes the default GUI font's size.
wxFont MakePixelFont(const LOGFONT& font);
// LogFontFromSpec made into a toolkit font; false when it cannot be made.
bool CreateFontFromSpec(wxFont& font, const CString& spec, COLORREF& color, bool rotated);

// The text without surrounding double quotes and with every backslash-n
// pair made a line break.
CString TextForDisplay(const CString& text);

// The lines of a text word-wrapped to the width in the context's font, as
// drawing with word breaks and expanded tabs lays them out.
std::vector<wxString> WrapTextLines(wxDC& dc, const wxString& text, int width);

// Draws the text in the font that the font text describes and in the colour
// (kSpecColor: the font text's own colour), transparent background. With centredRotated the text runs
// upwards centred on the rectangle's middle; otherwise it is word-wrapped
// and each line centred, from the top.
void DrawStyledText(wxDC& dc, const CRect& rect, const CString& text, const CString& spec,
                    COLORREF color, bool centredRotated);

// The rectangle less the margin left and right, as high as the text
// word-wrapped into that width (24 for an empty text), centred vertically
// on the rectangle.
CRect CenterTextRect(wxDC& dc, const CString& text, const CRect& rect, int margin);

// Extent of a single line in the font, in the window's client context.
wxSize MeasureText(wxWindow* window, const wxFont& font, const CString& text);
wxSize MeasureTextWithSpec(wxWindow* window, const CString& text, const CString& spec);
