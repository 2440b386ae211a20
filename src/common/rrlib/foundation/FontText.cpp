/*
 * Reads and writes the one-line text form of a font setting. The getters and replacers all go
 * through ParseFontSpec, and the replacers then rebuild the whole line with FormatFontSpec, so
 * missing fields come back as explicit zeros. Underline and strikeout have no place in the text
 * and do not survive it.
 */
#include "foundation/FontText.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "foundation/StringHelpers.h"
#include "foundation/Tokenizer.h"

namespace {

// Splits the next field off the front of the rest of the line.
CString NextField(CString& rest)
{
    CString field;
    if (!SplitToken(field, rest, ","))
        return CString();
    return field;
}

int AbsHeight(int height)
{
    // The lowest int has no positive counterpart and std::abs on it is undefined, so it is
    // clamped.
    if (height == std::numeric_limits<int>::min())
        return std::numeric_limits<int>::max();
    return std::abs(height);
}

} // namespace

void SetFontFaceName(LOGFONT& font, const char* face)
{
    // Clearing the whole field supplies the terminator, as at most 31 bytes are copied below.
    std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
    if (!face)
        return;
    size_t n = std::strlen(face);
    if (n > LF_FACESIZE - 1) {
        // face[n] is the first byte to be dropped. If a three-byte character occupies bytes 30 to
        // 32, face[31] is a continuation byte, so n falls to 30 and the character is left out
        // whole.
        n = LF_FACESIZE - 1;
        // Back up over UTF-8 continuation bytes so no character is split.
        while (n > 0 && (static_cast<unsigned char>(face[n]) & 0xC0) == 0x80)
            --n;
    }
    std::memcpy(font.lfFaceName, face, n);
}

void ParseFontSpec(const CString& text, LOGFONT& font, COLORREF& color)
{
    font = LOGFONT();
    CString rest = text;
    // Each call takes one field off the front of the rest, so these statements must stay in the
    // order of the text.
    font.lfHeight = StrToInt(NextField(rest));
    font.lfWeight = StrToInt(NextField(rest));
    font.lfItalic = static_cast<uint8_t>(StrToInt(NextField(rest)) & 0xFF);
    color = static_cast<COLORREF>(StrToInt(NextField(rest)));
    SetFontFaceName(font, NextField(rest));
}

CString FormatFontSpec(const LOGFONT& font, COLORREF color)
{
    CString s;
    s.Format("%d,%d,%d,%d,%s", font.lfHeight, font.lfWeight, static_cast<int>(font.lfItalic),
             static_cast<int>(color), font.lfFaceName);
    return s;
}

CString FormatFontDescription(const LOGFONT& font)
{
    CString style;
    // Semi-bold, 600, already reads as bold.
    if (font.lfWeight > 599)
        style += "Bold ";
    if (font.lfItalic)
        style += "Italic ";
    // Rounds to whole points, halves up: 124 gives 12 and 125 gives 13.
    const int size = (AbsHeight(font.lfHeight) + 5) / 10;
    CString s;
    s.Format("%s %d %s", font.lfFaceName, size, style.c_str());
    return s;
}

CString ReplaceFontSpecColor(const CString& text, COLORREF color)
{
    LOGFONT font;
    COLORREF old = 0;
    ParseFontSpec(text, font, old);
    return FormatFontSpec(font, color);
}

CString ReplaceFontSpecSize(const CString& text, int height)
{
    LOGFONT font;
    COLORREF color = 0;
    ParseFontSpec(text, font, color);
    font.lfHeight = height;
    return FormatFontSpec(font, color);
}

COLORREF GetFontSpecColor(const CString& text)
{
    LOGFONT font;
    COLORREF color = 0;
    ParseFontSpec(text, font, color);
    return color;
}

int GetFontSpecSize(const CString& text)
{
    LOGFONT font;
    COLORREF color = 0;
    ParseFontSpec(text, font, color);
    return AbsHeight(font.lfHeight);
}
