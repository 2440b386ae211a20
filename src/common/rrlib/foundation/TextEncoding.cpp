/*
 * Rewrites text for XML, script text, hexadecimal numbers and UTF-8. The escaping functions share
 * one test, NeedsEscape, that lets plain text through unchanged, and one worker, EscapeAllInto;
 * the table in XmlUnescape has to match what that worker writes. Results are returned as new text,
 * except that ReplaceChar changes its argument, AppendXmlEscapedValue adds to a buffer, and
 * WideToAnsi leaves its result in a shared global.
 */
#include "foundation/TextEncoding.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

// Owns the text behind the pointer WideToAnsi returns, so that pointer must not be used after the
// next conversion.
CString WideToAnsiResult;

namespace {

// Nine characters long; the Left(9) in XmlEscape has to match it.
const char kCDataOpen[] = "<![CDATA[";

// A character added to the switch in EscapeAllInto must be added here too, or texts holding only
// that character skip the escaping.
bool NeedsEscape(std::string_view s)
{
    return s.find_first_of("&<>'\"\n\r") != std::string_view::npos;
}

// Length of the valid UTF-8 sequence that starts at p, or 0 when the bytes
// there do not form one.
size_t Utf8SeqLen(const unsigned char* p, size_t avail)
{
    // Read without a check, so avail must be at least 1.
    const unsigned char c = p[0];
    if (c < 0x80)
        return 1;
    size_t len;
    unsigned char lo = 0x80, hi = 0xBF;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII characters.
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        // The narrowed second byte rules out overlong forms after 0xE0 and 0xF0, surrogates after
        // 0xED, and values above 0x10FFFF after 0xF4.
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // Must come before p[1] is read, as the text may end in the middle of a character.
    if (avail < len)
        return 0;
    if (p[1] < lo || p[1] > hi)
        return 0;
    for (size_t i = 2; i < len; ++i)
        if (p[i] < 0x80 || p[i] > 0xBF)
            return 0;
    return len;
}

// Appends in one pass. The view s must not point into out, since growing out may move its storage.
void EscapeAllInto(std::string& out, std::string_view s)
{
    out.reserve(out.size() + s.size() + s.size() / 8 + 16);
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = p[i];
        if (c >= 0x80) {
            // The copyright byte is escaped only where it stands alone (the old
            // single-byte form); inside a UTF-8 character it must stay intact
            // or the written file would not be valid UTF-8.
            const size_t len = Utf8SeqLen(p + i, n - i);
            if (len == 0) {
                if (c == 0xA9)
                    out += "&#xA9;";
                else
                    out += static_cast<char>(c);
                ++i;
            } else {
                out.append(s, i, len);
                i += len;
            }
            continue;
        }
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\'': out += "&apos;"; break;
        case '"': out += "&quot;"; break;
        // Line ends are written as references because an XML parser turns literal ones in
        // attribute values into blanks.
        case '\n': out += "&#010;"; break;
        case '\r': out += "&#013;"; break;
        default: out += static_cast<char>(c); break;
        }
        ++i;
    }
}

CString EscapeAll(std::string_view s)
{
    std::string out;
    EscapeAllInto(out, s);
    return CString(std::move(out));
}

} // namespace

CString XmlEscape(const CString& text)
{
    if (!NeedsEscape(text.str()))
        return text;
    // A CDATA opener contains "<", so such a text always gets past the test above and is caught
    // here. Only the start of the text is looked at.
    if (text.Left(9).CompareNoCase(kCDataOpen) == 0)
        return text;
    return EscapeAll(text.str());
}

CString XmlEscapeValue(const CString& text)
{
    if (!NeedsEscape(text.str()))
        return text;
    return EscapeAll(text.str());
}

bool AppendXmlEscapedValue(std::string& out, std::string_view text)
{
    if (!NeedsEscape(text)) {
        out.append(text);
        return false;
    }
    EscapeAllInto(out, text);
    return true;
}

CString XmlUnescape(const CString& text)
{
    const std::string& s = text.str();
    if (s.find('&') == std::string::npos && s.find(';') == std::string::npos)
        return text;

    struct Ref { const char* ref; size_t len; const char* ch; };
    // The last entry gives the two-byte UTF-8 form, so a lone 0xA9 byte that was escaped comes
    // back as 0xC2 0xA9.
    static const Ref refs[] = {
        {"&amp;", 5, "&"},   {"&lt;", 4, "<"},     {"&gt;", 4, ">"},
        {"&apos;", 6, "'"},  {"&quot;", 6, "\""},  {"&#010;", 6, "\n"},
        {"&#013;", 6, "\r"}, {"&#xA9;", 6, "\xC2\xA9"},
    };
    std::string out;
    out.reserve(s.size());
    // Decoded output is not scanned again: "&amp;lt;" gives "&lt;", where a chain of replacements
    // could go on to "<".
    for (size_t i = 0; i < s.size();) {
        if (s[i] == '&') {
            bool matched = false;
            for (const Ref& r : refs) {
                // std::string::compare stops at the end of s, so a reference cut off there does
                // not match and is copied as it is.
                if (s.compare(i, r.len, r.ref) == 0) {
                    out += r.ch;
                    i += r.len;
                    matched = true;
                    break;
                }
            }
            if (matched)
                continue;
        }
        out += s[i++];
    }
    return CString(std::move(out));
}

CString NormaliseLineEnds(const CString& text)
{
    // Without this check an existing CR LF would become CR CR LF.
    if (text.Find("\r\n") >= 0)
        return text;
    CString out = text;
    out.Replace("\n", "\r\n");
    return out;
}

CString WrapCData(const CString& text)
{
    CString body(text);
    // "a]]>b" becomes one section holding "a]]" and a second holding ">b".
    body.Replace("]]>", "]]]]><![CDATA[>");
    return CString(kCDataOpen) + body + "]]>";
}

CString ExpandSlashLineCodes(const CString& text)
{
    CString out(text);
    out.Replace("/R", "\r");
    out.Replace("/N", "\n");
    // Trimming comes after the replacements, so coded line ends at either end go too: "/Na/N"
    // gives "a".
    out.Trim(" \t\r\n");
    return out;
}

CString EncodeSlashLineCodes(const CString& text)
{
    CString out(text);
    out.Replace("\r", "/R");
    out.Replace("\n", "/N");
    return out;
}

CString SlashesFromBackslashes(const CString& text)
{
    CString out(text);
    out.Replace('\\', '/');
    return out;
}

void ReplaceChar(CString& text, char from, char to)
{
    text.Replace(from, to);
}

CString FormatHex64(uint64_t value)
{
    CString out;
    out.Format("%llx", static_cast<unsigned long long>(value));
    return out;
}

// A result of 0 may mean either the number 0 or an unreadable text.
uint64_t ParseHex64(const CString& text)
{
    unsigned long long v = 0;
    if (std::sscanf(text.GetString(), "%llx", &v) != 1)
        return 0;
    return static_cast<uint64_t>(v);
}

// Builds UTF-8 by hand from the top bits down: U+00E9 gives 0xC0 | 3 and 0x80 | 0x29, the bytes
// 0xC3 0xA9. A null pointer is treated as an empty text.
const char* WideToAnsi(const wchar_t* text)
{
    std::string out;
    for (const wchar_t* p = text; p && *p; ++p) {
        const uint32_t c = static_cast<uint32_t>(*p);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // Surrogates have no UTF-8 form of their own. Each gives one "?", so where wchar_t has
            // 16 bits a pair gives two.
            if (c >= 0xD800 && c <= 0xDFFF) {
                out += '?';
                continue;
            }
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c <= 0x10FFFF) {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += '?';
        }
    }
    // An empty input gives an empty text, never the previous conversion.
    WideToAnsiResult = CString(std::move(out));
    return WideToAnsiResult.GetString();
}
