// Small codecs between the program's in-memory text and the forms it takes
// in XML files and script text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "CString.h"

// Escapes the XML-special characters of a text. A text without any of them,
// or one that already starts with a CDATA opener, comes back unchanged.
CString XmlEscape(const CString& text);

// The same escaping without the CDATA exemption: for attribute values, where a
// CDATA section is not allowed, and for texts that are not real CDATA.
CString XmlEscapeValue(const CString& text);
// Appends the text in the form XmlEscapeValue gives it, without a copy of its
// own; true when that form differs from the text.
bool AppendXmlEscapedValue(std::string& out, std::string_view text);

// Decodes the references XmlEscape makes, in one left-to-right pass; any other
// use of "&" stays as it is.
CString XmlUnescape(const CString& text);

// Single LF line ends become CR LF unless the text has a CR LF already.
CString NormaliseLineEnds(const CString& text);

// Wraps a text as a CDATA section. A "]]>" inside is split across two
// sections so that the text reads back unchanged.
CString WrapCData(const CString& text);

// "/R" to CR and "/N" to LF, then blanks, tabs and line ends trimmed.
CString ExpandSlashLineCodes(const CString& text);
// CR to "/R" and LF to "/N"; no trimming.
CString EncodeSlashLineCodes(const CString& text);

CString SlashesFromBackslashes(const CString& text);
void ReplaceChar(CString& text, char from, char to);

// Lower-case hexadecimal without prefix or leading zeros; 0 gives "0".
CString FormatHex64(uint64_t value);
// Reads "%llx"; 0 when the text holds no hexadecimal digits.
uint64_t ParseHex64(const CString& text);

// The last result of WideToAnsi; overwritten by the next conversion.
extern CString WideToAnsiResult;

// Converts a wide string to the program's code page (UTF-8) into
// WideToAnsiResult and returns its text. Characters that have no form
// become '?'. For the user-interface thread only.
const char* WideToAnsi(const wchar_t* text);
