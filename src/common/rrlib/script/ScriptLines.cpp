/*
 * Cuts script text in stages. SplitScriptLines walks the characters once, ends a line at each
 * break outside quotes and hands it to AddScriptLine, which keeps comments and simple lines whole
 * and sends the others through SplitStatements. That cuts at semicolons and lets SplitCondition
 * part an IF or WHILE head from what follows it. Texts and offsets travel in parallel vectors that
 * must grow together.
 */
#include "script/ScriptLines.h"

#include <string>
#include <string_view>

#include "foundation/StringHelpers.h"

namespace {

bool IsScrLineBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The blanks IsScrLineBlank knows, for CString::Trim.
constexpr const char* kScrLineBlanks = " \t\r\n";

bool IsCommentText(std::string_view s)
{
    return (!s.empty() && (s[0] == '*' || s[0] == '#')) || s.starts_with("//");
}


// The first `wanted` from `from` on that is neither quoted nor inside
// parentheses opened after `from`; the text's length when there is none.
size_t FindOutsideGroups(const std::string& s, size_t from, char wanted)
{
    bool inQuotes = false;
    int depth = 0;
    for (size_t i = from; i < s.size(); ++i) {
        const char c = s[i];
        // The wanted character is tested before parentheses are counted, so a wanted ')' at depth
        // 0 is returned and not taken as a closing one. In "a(b)) x" the inner pair takes depth to
        // 1 and back, and the second ')' is the match.
        if (c == '"')
            inQuotes = !inQuotes;
        else if (inQuotes)
            continue;
        else if (c == wanted && depth == 0)
            return i;
        else if (c == '(')
            ++depth;
        else if (c == ')' && depth > 0)
            --depth;
    }
    return s.size();
}

void AddScriptLine(const std::string& line, bool splitHere, int32_t offset,
                   std::vector<CString>& lines, std::vector<int32_t>& offsets)
{
    // A comment keeps its semicolons; leading blanks do not hide it.
    CString lead(line);
    lead.Trim(kScrLineBlanks);
    // Without a ';' or '(' outside quotes there is nothing to cut, as SplitCondition needs a '('
    // too.
    if (!splitHere || IsCommentText(lead.str())) {
        lines.push_back(std::move(lead));
        offsets.push_back(offset);
        return;
    }
    std::vector<CString> pieces;
    std::vector<int32_t> relative;
    SplitStatements(CString(line), pieces, relative);
    // SplitStatements trims each piece.
    for (size_t i = 0; i < pieces.size(); ++i) {
        // For "a; b" in a line with offset 40 the relative places 0 and 3 become 40 and 43.
        lines.push_back(std::move(pieces[i]));
        offsets.push_back(offset + relative[i]);
    }
}

} // namespace

bool ScrStartsNoCase(const CString& text, const char* prefix)
{
    const std::string& s = text.str();
    for (size_t i = 0; prefix[i]; ++i) {
        if (i >= s.size())
            return false;
        if (FoldScrChar(s[i]) != FoldScrChar(prefix[i]))
            return false;
    }
    return true;
}

bool IsCommentLine(const CString& text)
{
    return IsCommentText(text.str());
}

bool IsBlockCommentStart(const CString& text)
{
    return text.str().starts_with("/*");
}

bool IsBlockCommentEnd(const CString& text)
{
    return text.str().ends_with("*/");
}

bool IsBlankScriptText(const CString& text)
{
    for (char c : text.str())
        if (!IsScrLineBlank(c))
            return false;
    return true;
}

void SplitScriptLines(const CString& text, std::vector<CString>& lines, std::vector<int32_t>& offsets)
{
    lines.clear();
    offsets.clear();
    const std::string& s = text.str();
    const size_t n = s.size();
    std::string line;
    bool inQuotes = false;
    bool splitHere = false; // a ";" or "(" may need splitting
    int32_t lineOffset = 0;
    for (size_t i = 0; i < n; ++i) {
        const char c = s[i];
        if (inQuotes) {
            if (c == '"') {
                if (i + 1 < n && s[i + 1] == '"')
                    ++i;
                else
                    inQuotes = false;
            }
            line += c;
            continue;
        }
        if (c == '"') {
            inQuotes = true;
            line += c;
        } else if (c == '\r' || c == '\n') {
            AddScriptLine(line, splitHere, lineOffset, lines, offsets);
            if (c == '\r' && i + 1 < n && s[i + 1] == '\n')
                ++i;
            // After "\r\n" i stands on the '\n', so in "ab\r\ncd" the second line gets offset 3.
            lineOffset = static_cast<int32_t>(i);
            line.clear();
            splitHere = false;
        } else {
            line += c;
            if (c == ';' || c == '(')
                splitHere = true;
        }
    }
    // Text that ends in a line break adds no empty last line, though empty lines in between are
    // kept.
    if (!line.empty())
        AddScriptLine(line, splitHere, lineOffset, lines, offsets);
}

void SplitStatements(const CString& line, std::vector<CString>& pieces, std::vector<int32_t>& offsets)
{
    pieces.clear();
    offsets.clear();
    const std::string& s = line.str();
    const size_t n = s.size();
    size_t first = std::string::npos; // where the first piece starts
    size_t start = 0;
    // start may equal n, so "a;" gives "a" and an empty piece, and an empty line gives one empty
    // piece.
    while (start <= n) {
        while (start < n && (s[start] == ' ' || s[start] == '\t'))
            ++start;
        const size_t end = FindOutsideGroups(s, start, ';');
        // Leading blanks are not counted: "  a; b" gives the offsets 0 and 3.
        if (first == std::string::npos)
            first = start;
        CString piece(s.substr(start, end - start));
        piece.Trim(kScrLineBlanks);
        CString rest;
        const bool hasRest = SplitCondition(piece, rest);
        const int32_t relative = static_cast<int32_t>(start - first);
        pieces.push_back(piece);
        offsets.push_back(relative);
        if (hasRest) {
            // The rest is placed where the head ends: "IF (a) stop" gives 0 and 6.
            offsets.push_back(relative + piece.GetLength());
            pieces.push_back(std::move(rest));
        }
        if (end >= n)
            break;
        start = end + 1;
    }
}

bool SplitCondition(CString& piece, CString& rest)
{
    rest.Empty();
    const std::string& s = piece.str();
    if (!ScrStartsNoCase(piece, "IF") && !ScrStartsNoCase(piece, "WHILE"))
        return false;
    const size_t open = s.find('(');
    if (open == std::string::npos)
        return false;
    // The search starts behind the opening parenthesis, so the first ')' at depth 0 is its
    // partner.
    const size_t close = FindOutsideGroups(s, open + 1, ')');
    if (close >= s.size())
        return false;
    // s refers to the text inside piece, so both halves are copied out before piece is
    // overwritten.
    rest = CString(s.substr(close + 1));
    rest.Trim(kScrLineBlanks);
    CString head(s.substr(0, close + 1));
    head.Trim(kScrLineBlanks);
    piece = std::move(head);
    return !rest.IsEmpty();
}

bool StripBlockComment(const std::vector<CString>& lines, int& index, CString& errors)
{
    // The opening line is tested too, so a comment may end on the line it starts on. The end mark
    // counts only as the last characters of a line.
    for (int i = index; i < static_cast<int>(lines.size()); ++i) {
        if (IsBlockCommentEnd(lines[static_cast<size_t>(i)])) {
            index = i;
            return true;
        }
    }
    // index still names the opening line here, as it moves only on success; the message counts
    // lines from 1.
    const CString opening = index < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(index)] : CString();
    errors.Format("Unterminated comment starting at line %d: %s", index + 1, opening.c_str());
    return false;
}
