/*
 * Builds a table of the lines of one text and converts positions with it. Build walks the stored
 * bytes once, noting where each line starts and how long it is in bytes and in characters, and
 * collects the control text on the way. The conversions find the line by binary search, clamp the
 * position to that line and count characters one by one only where the line holds non-ASCII bytes.
 * The answers belong to the text last given to Build, so a changed text needs a new Build.
 * ToModelText uses no table and only rewrites line breaks.
 */
#include "script/ScriptTextMap.h"

#include <algorithm>

namespace {

// Continuation bytes have the form 10xxxxxx; counting the bytes that lack it counts characters.
bool IsUtf8Continuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// Whether the bytes decode as UTF-8 (which the toolkit needs; other text
// is shown byte for byte).
bool IsValidUtf8Text(const std::string& s)
{
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        // C0 and C1 could only begin overlong forms and bytes above F4 would lead past U+10FFFF,
        // so they are refused, as is a continuation byte where a character should start.
        if (c < 0x80)
            extra = 0;
        else if ((c & 0xE0) == 0xC0 && c >= 0xC2)
            extra = 1;
        else if ((c & 0xF0) == 0xE0)
            extra = 2;
        else if ((c & 0xF8) == 0xF0 && c <= 0xF4)
            extra = 3;
        else
            return false;
        for (int k = 1; k <= extra; ++k)
            if (i + k >= n || !IsUtf8Continuation(static_cast<unsigned char>(s[i + k])))
                return false;
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

} // namespace

void ScriptTextMap::Build(const CString& modelText)
{
    m_modelText = modelText;
    const std::string& s = modelText.str();
    m_validUtf8 = IsValidUtf8Text(s);
    m_lines.clear();
    std::string control;
    control.reserve(s.size());
    const size_t n = s.size();
    Line line;
    long chars = 0;
    size_t i = 0;
    while (true) {
        // The end of the text closes a line too, so the table has at least one entry even for
        // empty text. "ab\r\ncd" gives lines at stored offsets 0 and 4 and at control positions 0
        // and 3.
        if (i == n || s[i] == '\r' || s[i] == '\n') {
            line.modelLength = static_cast<int32_t>(i) - line.modelStart;
            line.controlLength = chars - line.controlStart;
            if (i == n) {
                m_lines.push_back(line);
                break;
            }
            const int breakBytes = (s[i] == '\r' && i + 1 < n && s[i + 1] == '\n') ? 2 : 1;
            line.modelBreak = breakBytes;
            m_lines.push_back(line);
            control += '\n';
            ++chars;
            i += static_cast<size_t>(breakBytes);
            line = Line();
            line.modelStart = static_cast<int32_t>(i);
            line.controlStart = chars;
            continue;
        }
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80)
            line.ascii = false;
        // A character is counted at its first byte, so the bytes C3 A9 add one; in text that is
        // not valid UTF-8 every byte adds one.
        if (!m_validUtf8 || !IsUtf8Continuation(c))
            ++chars;
        control += s[i];
        ++i;
    }
    m_controlText = CString(control);
    m_controlLength = chars;
}

int ScriptTextMap::LineOfModel(int modelOffset) const
{
    const auto it = std::upper_bound(m_lines.begin(), m_lines.end(), modelOffset,
                                     [](int off, const Line& l) { return off < l.modelStart; });
    return it == m_lines.begin() ? 0 : static_cast<int>(it - m_lines.begin()) - 1;
}

int ScriptTextMap::LineOfControl(long controlPos) const
{
    const auto it = std::upper_bound(m_lines.begin(), m_lines.end(), controlPos,
                                     [](long pos, const Line& l) { return pos < l.controlStart; });
    return it == m_lines.begin() ? 0 : static_cast<int>(it - m_lines.begin()) - 1;
}

long ScriptTextMap::ToControl(int modelOffset) const
{
    if (m_lines.empty() || modelOffset <= 0)
        return 0;
    const Line& line = m_lines[static_cast<size_t>(LineOfModel(modelOffset))];
    // An offset on the break is pulled back to the line's end: in "ab\r\ncd", offset 3 gives
    // control position 2.
    const int within = std::min(modelOffset - line.modelStart, line.modelLength);
    if (line.ascii)
        return line.controlStart + within;
    long chars = 0;
    const std::string& s = m_modelText.str();
    // An offset inside a multi-byte character has already passed its first byte, so it gives the
    // position after that character.
    for (int k = 0; k < within; ++k)
        if (!m_validUtf8 || !IsUtf8Continuation(static_cast<unsigned char>(s[static_cast<size_t>(line.modelStart + k)])))
            ++chars;
    return line.controlStart + chars;
}

int ScriptTextMap::ToModel(long controlPos) const
{
    if (m_lines.empty() || controlPos <= 0)
        return 0;
    const Line& line = m_lines[static_cast<size_t>(LineOfControl(controlPos))];
    const long within = std::min(controlPos - line.controlStart, line.controlLength);
    if (line.ascii)
        return line.modelStart + static_cast<int>(within);
    const std::string& s = m_modelText.str();
    int k = 0;
    // Stops at the first byte of the wanted character, past the continuation bytes of the one
    // before. For the bytes C3 A9 61, position 1 gives offset 2.
    for (long chars = 0; k < line.modelLength; ++k) {
        const auto c = static_cast<unsigned char>(s[static_cast<size_t>(line.modelStart + k)]);
        if (!m_validUtf8 || !IsUtf8Continuation(c)) {
            if (chars == within)
                break;
            ++chars;
        }
    }
    return line.modelStart + k;
}

long ScriptTextMap::StatementStart(int modelOffset) const
{
    if (m_lines.empty() || modelOffset <= 0)
        return 0;
    const int index = LineOfModel(modelOffset);
    const Line& line = m_lines[static_cast<size_t>(index)];
    // In "ab\r\ncd", offset 2 or 3 gives control position 3, where ToControl would answer 2. The
    // last line has no break and falls through to ToControl.
    if (modelOffset >= line.modelStart + line.modelLength && line.modelBreak > 0 &&
        index + 1 < GetLineCount())
        return m_lines[static_cast<size_t>(index) + 1].controlStart;
    return ToControl(modelOffset);
}

long ScriptTextMap::LineEndAt(long controlPos) const
{
    if (m_lines.empty())
        return 0;
    const Line& line = m_lines[static_cast<size_t>(LineOfControl(std::max(0L, controlPos)))];
    return line.controlStart + line.controlLength;
}

CString ScriptTextMap::ToModelText(const CString& controlText)
{
    const std::string& s = controlText.str();
    std::string out;
    out.reserve(s.size() + s.size() / 16);
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r') {
            out += "\r\n";
            // A CR LF pair is consumed as one break, so text already in stored form comes out
            // unchanged.
            if (i + 1 < s.size() && s[i + 1] == '\n')
                ++i;
        } else if (s[i] == '\n') {
            out += "\r\n";
        } else {
            out += s[i];
        }
    }
    return CString(out);
}
