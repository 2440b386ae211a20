// A font as the model keeps it, and the one-line text form in which every
// font setting is stored: "height,weight,italic,colour,face", for example
// "120,700,0,8388608,Arial" (12-point bold Arial in dark blue). Fields after
// the face are ignored on reading and dropped on rewriting.
#pragma once

#include <cstdint>

#include "CString.h"
#include "Geometry.h"

constexpr int LF_FACESIZE = 32;  // face name bytes, terminator included
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;

// Plain font description; the UI turns it into a toolkit font. The height
// holds tenths of a point and may be negative.
struct LOGFONT {
    int32_t lfHeight = 0;
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;
    int32_t lfOrientation = 0;
    int32_t lfWeight = 0;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 0;  // 0: the ANSI character set
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;
    char lfFaceName[LF_FACESIZE] = {};
};

// Copies a face name into the font, cut to what the field holds (never in
// the middle of a UTF-8 character).
void SetFontFaceName(LOGFONT& font, const char* face);

// Reads the setting text; every field not given is 0 (face empty).
void ParseFontSpec(const CString& text, LOGFONT& font, COLORREF& color);
CString FormatFontSpec(const LOGFONT& font, COLORREF color);
// What the user reads: "Arial 12 Bold Italic " (always ending in a blank).
CString FormatFontDescription(const LOGFONT& font);
CString ReplaceFontSpecColor(const CString& text, COLORREF color);
CString ReplaceFontSpecSize(const CString& text, int height);
COLORREF GetFontSpecColor(const CString& text);
// The absolute value of the height field.
int GetFontSpecSize(const CString& text);
