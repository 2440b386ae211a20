/*
 * Compares, quotes, cuts and converts texts, and shows message boxes whose answers can be
 * remembered. The text functions mostly work on the bytes of the std::string inside a CString, and
 * several CString versions are thin wrappers around a Std... function that does the work. QuoteOf
 * decides for all quoting functions whether a text is already quoted, and FindBracketPair serves
 * both ExtractInParens forms. Integers are written by AppendDecimal unless a special format needs
 * printf. AppMessageBox looks in the list of remembered answers before it shows anything, and adds
 * to that list afterwards.
 */
#include "foundation/StringHelpers.h"

#include <cctype>
#include <charconv>
#include <clocale>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include <locale.h>

#include <wx/app.h>

#include "foundation/CharTests.h"
#include "MessageBox.h"
#include "ProgramName.h"
#include "foundation/ResourceStrings.h"

namespace {

// The cast to unsigned char is required: toupper is undefined for negative values, which bytes
// above 127 have where char is signed.
char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

std::string UpperCopy(const std::string& s)
{
    std::string u(s);
    for (char& c : u)
        c = Upper(c);
    return u;
}

// Replaces every pair of `quote` by one, left to right without overlap.
void UndoubleQuotes(std::string& s, char quote)
{
    std::string out;
    out.reserve(s.size());
    // The second quote of a pair is skipped, so three quotes in a row become two and four also
    // become two.
    for (size_t i = 0; i < s.size(); ++i) {
        out += s[i];
        if (s[i] == quote && i + 1 < s.size() && s[i + 1] == quote)
            ++i;
    }
    s.swap(out);
}

// Writes each quote character twice, so a"b becomes a""b; UndoubleQuotes turns that back.
void DoubleQuotes(std::string& s, char quote)
{
    std::string out;
    out.reserve(s.size() + 4);
    for (char c : s) {
        out += c;
        if (c == quote)
            out += c;
    }
    s.swap(out);
}

// printf into the fixed 39-byte buffer, always with the C locale's number
// forms whatever locale the UI has set.
std::string FormatNumber(const char* format, ...)
{
    // Created once and kept for the run. uselocale switches only the calling thread, and the
    // previous locale must be put back before returning. If newlocale fails, the current locale is
    // used.
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    char buf[39];
    locale_t old = cLocale ? uselocale(cLocale) : static_cast<locale_t>(nullptr);
    va_list args;
    va_start(args, format);
    // A longer result is cut to 38 characters plus the NUL, and n then exceeds the buffer size;
    // only a negative n, a formatting error, gives an empty text. The arguments must match the
    // format, as nothing checks them here.
    const int n = std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    if (cLocale)
        uselocale(old);
    return n < 0 ? std::string() : std::string(buf);
}

} // namespace

// --- comparison

bool StrStartsWith(const CString& text, const CString& prefix, bool ignoreCase)
{
    const std::string& t = text.str();
    const std::string& p = prefix.str();
    // This test keeps t[i] in range below. An empty prefix matches every text.
    if (p.size() > t.size())
        return false;
    for (size_t i = 0; i < p.size(); ++i)
        if (ignoreCase ? Upper(t[i]) != Upper(p[i]) : t[i] != p[i])
            return false;
    return true;
}

bool StrEndsWith(const CString& text, const CString& suffix, bool ignoreCase)
{
    const std::string& t = text.str();
    const std::string& s = suffix.str();
    if (s.size() > t.size())
        return false;
    const size_t off = t.size() - s.size();
    for (size_t i = 0; i < s.size(); ++i)
        if (ignoreCase ? Upper(t[off + i]) != Upper(s[i]) : t[off + i] != s[i])
            return false;
    return true;
}

bool StrContains(const CString& text, const CString& part, bool ignoreCase)
{
    if (!ignoreCase)
        return text.str().find(part.str()) != std::string::npos;
    return UpperCopy(text.str()).find(UpperCopy(part.str())) != std::string::npos;
}

bool StrEqual(const CString& a, const CString& b, bool ignoreCase)
{
    // With equal lengths the prefix test compares the whole texts.
    if (a.GetLength() != b.GetLength())
        return false;
    return StrStartsWith(a, b, ignoreCase);
}

// --- quoting

namespace {

// IsQuoted on the bytes themselves, so that callers holding a std::string
// need not copy it into a CString first.
char QuoteOf(const std::string& s)
{
    const size_t n = s.size();
    // A lone quote character is first and last byte at once, but no pair.
    if (n < 2)
        return 0;
    const char q = s[0];
    if ((q != '\'' && q != '"') || s[n - 1] != q)
        return 0;
    // A quote followed by separators and another quote ends one item of a
    // list: such a text is not one quoted text. Both quotes lie inside the
    // enclosing pair; the closing quote itself starts no item.
    for (size_t i = 1; i + 1 < n; ++i) {
        if (s[i] != q)
            continue;
        size_t j = i + 1;
        while (j + 1 < n && (s[j] == ' ' || s[j] == ',' || s[j] == '\t'))
            ++j;
        // In "a", "b" the quote after a is followed by a comma, a blank and a quote, so the text
        // is a list. At least one separator is required (j > i + 1); otherwise the doubled quote
        // in "a""b" would count as the end of an item.
        if (j > i + 1 && j + 1 < n && s[j] == q)
            return 0;
    }
    return q;
}

} // namespace

char IsQuoted(const CString& text)
{
    return QuoteOf(text.str());
}

std::string& StdStrUnquote(std::string& text, bool unDouble)
{
    const char q = QuoteOf(text);
    if (!q)
        return text;
    // QuoteOf has ensured at least two bytes, so the length cannot wrap; a text of just two quotes
    // becomes empty.
    text = text.substr(1, text.size() - 2);
    if (unDouble)
        UndoubleQuotes(text, q);
    return text;
}

CString Unquote(const CString& text)
{
    std::string s = text.str();
    return CString(StdStrUnquote(s, true));
}

CString& StrUnquote(CString& text)
{
    StdStrUnquote(text.str(), true);
    return text;
}

std::string& StdStrQuote(std::string& text, char quote, bool doubleQuotes)
{
    if (quote != 0 && QuoteOf(text) == quote)
        return text;
    if (doubleQuotes) {
        // Undoubling first keeps quotes that are already doubled from growing to four: both a"b
        // and a""b end up as a""b inside the quotes.
        UndoubleQuotes(text, quote);
        DoubleQuotes(text, quote);
    }
    text.insert(text.begin(), quote);
    text += quote;
    return text;
}

CString QuoteString(const CString& text, char quote, bool doubleQuotes)
{
    std::string s = text.str();
    return CString(StdStrQuote(s, quote, doubleQuotes));
}

// --- editing and extracting

std::string& StdStrReplaceAll(std::string& text, const std::string& search,
                              const std::string& replacement, bool ignoreCase)
{
    if (search.empty())
        return text;
    // Upper-casing keeps byte lengths, so positions in the copy hold for the text.
    const std::string hay = ignoreCase ? UpperCopy(text) : text;
    const std::string needle = ignoreCase ? UpperCopy(search) : search;
    std::string out;
    size_t from = 0;
    for (size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, from)) {
        // The pieces come from the original text, not from the upper-cased copy, so the parts that
        // stay keep their letter case.
        out.append(text, from, at - from);
        out += replacement;
        // The search resumes behind the match, so matches never overlap: replacing "aa" by "b" in
        // "aaa" gives "ba".
        from = at + needle.size();
    }
    out.append(text, from, std::string::npos);
    text.swap(out);
    return text;
}

CString& StrReplaceAll(CString& text, const CString& search, const CString& replacement,
                       bool ignoreCase)
{
    StdStrReplaceAll(text.str(), search.str(), replacement.str(), ignoreCase);
    return text;
}

CString StdToCString(const std::string& text)
{
    // Without a NUL, find gives npos and substr takes the whole string.
    return CString(text.substr(0, text.find('\0')));
}

std::string& StdStrTrimSuffix(std::string& text, const std::string& suffix)
{
    // The length must be strictly greater, so a text that is nothing but the suffix stays as it
    // is.
    if (text.size() > suffix.size() && StrEndsWith(CString(text), CString(suffix), true))
        text.resize(text.size() - suffix.size());
    return text;
}

std::string& StdStrCutAtLineBreak(std::string& text)
{
    const size_t at = text.find_first_of("\r\n");
    if (at != std::string::npos)
        text.resize(at);
    return text;
}

CString GetLineBeforePos(const CString& text, int pos)
{
    std::string s = pos <= 0 ? text.str() : text.Left(pos).str();
    // Drops up to two break characters just before the position, enough for one CR LF pair.
    // Otherwise a position right after a line's end would give an empty line: at the end of
    // "a\r\nb\r\n" the answer is "b".
    for (int k = 0; k < 2 && !s.empty() && IsLineBreakChar(s.back()); ++k)
        s.pop_back();
    const size_t at = s.find_last_of("\r\n");
    return at == std::string::npos ? CString(s) : CString(s.substr(at + 1));
}

bool FindBracketPair(const CString& text, int& openPos, int& closePos, char opening)
{
    openPos = -1;
    closePos = -1;
    if (text.IsEmpty())
        return false;
    const char closing = opening == '(' ? ')' : opening == '[' ? ']' : opening;
    openPos = text.Find(opening);
    if (openPos < 0)
        return false;
    // Equal opening and closing characters cannot nest, so the next occurrence closes the pair.
    if (closing == opening) {
        closePos = text.Find(closing, openPos + 1);
        return closePos >= 0;
    }
    // Counts nesting so that inner pairs are passed over: in "a(b(c)d)e" the opening is at 1 and
    // the match at 7, not 5. When the depth never returns to 0 the answer is false, with openPos
    // set and closePos still -1.
    int depth = 0;
    for (int i = openPos; i < text.GetLength(); ++i) {
        const char c = text[i];
        if (c == opening) {
            ++depth;
        } else if (c == closing && --depth == 0) {
            closePos = i;
            return true;
        }
    }
    return false;
}

CString ExtractInParens(const CString& text)
{
    int open, close;
    if (!FindBracketPair(text, open, close, '('))
        return CString();
    return text.Mid(open + 1, close - open - 1);
}

CString ExtractInParens(CString& text, bool remove)
{
    int open, close;
    if (!FindBracketPair(text, open, close, '('))
        return CString();
    // Copied before the deletion, which shifts the positions. From "Yard (old) 2" this takes "old"
    // and leaves both blanks around the gap.
    CString inner = text.Mid(open + 1, close - open - 1);
    if (remove)
        text.Delete(open, close - open + 1);
    return inner;
}

void SplitNameAndNumber(const CString& text, CString& name, CString& digits, CString& rest)
{
    // This refers to the bytes of text, so none of the outputs may be the same object: name is
    // written while the digits are still to be read.
    const std::string& s = text.str();
    size_t first = 0;
    // Only the first run of digits is split off: "A1B2" gives "A", "1", "B2". Without a digit the
    // whole text becomes the name and the other two are empty.
    while (first < s.size() && !IsAsciiDigit(s[first]))
        ++first;
    size_t end = first;
    while (end < s.size() && IsAsciiDigit(s[end]))
        ++end;
    name = s.substr(0, first);
    digits = s.substr(first, end - first);
    rest = s.substr(end);
}

bool ParseDashNumber(const CString& text, CString& name, int& number)
{
    const int dash = text.ReverseFind('-');
    // The last dash decides, so "A-1-2" gives "A-1" and 2. A dash at the very end is ruled out
    // before the byte after it is read. On failure name and number stay untouched.
    if (dash < 0 || dash == text.GetLength() - 1 || !IsAsciiDigit(text[dash + 1]))
        return false;
    name = text.Left(dash);
    // StrToInt stops at the first non-digit, so "A-12b" also succeeds with 12.
    number = StrToInt(text.Mid(dash + 1));
    return true;
}

void TakeTrailingDigits(CString& text, CString& digits)
{
    std::string& s = text.str();
    size_t start = s.size();
    while (start > 0 && IsAsciiDigit(s[start - 1]))
        --start;
    // The digits must be copied before the resize cuts them off. A text made only of digits ends
    // up empty.
    digits = s.substr(start);
    s.resize(start);
}

bool StartsWithUpper(const CString& text)
{
    return !text.IsEmpty() && std::isupper(static_cast<unsigned char>(text[0])) != 0;
}

bool IsEveryWordCapitalized(const CString& text)
{
    // Refuses an empty text, and also one with a leading blank, which Tokenize would skip.
    if (!StartsWithUpper(text))
        return false;
    int pos = 0;
    // Tokenize sets pos to -1 when no word is left, so pos is tested before the word is used. A
    // word starting with a digit is not capitalized: "Track 12" gives false.
    for (CString word = text.Tokenize(" ", pos); pos >= 0; word = text.Tokenize(" ", pos))
        if (!StartsWithUpper(word))
            return false;
    return true;
}

CString& CapitalizeWord(CString& word)
{
    word.MakeLower();
    if (!word.IsEmpty())
        word.SetAt(0, Upper(word[0]));
    return word;
}

CString CapitalizeWords(const CString& text)
{
    CString out;
    int pos = 0;
    // Tokenize passes over runs of blanks, so "SIDING  two" comes out as "Siding Two" with one
    // blank.
    for (CString word = text.Tokenize(" ", pos); pos >= 0; word = text.Tokenize(" ", pos)) {
        if (!out.IsEmpty())
            out += ' ';
        out += CapitalizeWord(word);
    }
    return out;
}

CString CopyCapitalization(const CString& text, const CString& model)
{
    // Must be tested before StartsWithUpper, which holds for these models too. The model "Main
    // Track" turns "north yard" into "North Yard", "Main track" into "North yard", and "main"
    // leaves it alone.
    if (IsEveryWordCapitalized(model))
        return CapitalizeWords(text);
    if (StartsWithUpper(model)) {
        CString t(text);
        return CapitalizeWord(t);
    }
    return text;
}

// --- numbers

CString IntToStr(int32_t value, const char* format)
{
    return CString(IntToStdString(value, format));
}

void AppendDecimal(std::string& out, int64_t value)
{
    // The longest 64-bit value takes 20 characters with its sign, so the conversion always fits
    // and its error code needs no test.
    char buf[24];
    const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    out.append(buf, end);
}

std::string IntToStdString(int32_t value, const char* format)
{
    // Plain "%d" takes the quick path too; the result is the same as printf's.
    if (!format || std::strcmp(format, "%d") == 0) {
        std::string s;
        AppendDecimal(s, value);
        return s;
    }
    return FormatNumber(format, value);
}

CString UIntToString(uint32_t value, const char* format)
{
    if (!format || std::strcmp(format, "%u") == 0) {
        std::string s;
        // Widening to 64 bits keeps values above INT32_MAX positive: 4294967295 is written as
        // such.
        AppendDecimal(s, value);
        return CString(std::move(s));
    }
    return CString(FormatNumber(format, value));
}

CString ULongToStr(uint32_t value, const char* format)
{
    return UIntToString(value, format);
}

CString DoubleToStr(double value, const char* format)
{
    // Stream output with precision 12 in the general notation is "%.12g".
    return CString(FormatNumber(format ? format : "%.12g", value));
}

// Reads as stream extraction does (blanks, a sign, digits; out of range
// gives the nearest limit), without a stream per call: layout reading
// calls this for nearly every attribute.
int StrToInt(const char* text)
{
    const char* p = text ? text : "";
    if (*p == '\0')
        return 0; // most attributes read are absent
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool negative = false;
    // The pointer moves past either sign, but only a minus negates. A sign without digits after it
    // gives 0.
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    int64_t value = 0;
    for (; IsAsciiDigit(*p); ++p) {
        value = value * 10 + (*p - '0');
        // Holding the value at 2147483648 keeps long digit strings from overflowing 64 bits, yet
        // leaves room for the lowest negative number. "99999999999" ends as 2147483647 and
        // "-2147483648" is read exactly.
        if (value > static_cast<int64_t>(INT32_MAX) + 1)
            value = static_cast<int64_t>(INT32_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int>(value);
}

const char* SkipBlanks(const char* p)
{
    // The cast matters as in Upper, since isspace has the same limit on its argument. p must not
    // be null.
    while (*p && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    return p;
}

namespace {

// One number of the type filling the whole text, blanks around it allowed.
template <typename Number>
bool ParseWholeText(const CString& text, Number& value)
{
    const char* p = SkipBlanks(text.c_str());
    const char* end = p + std::strlen(p);
    // from_chars takes no plus sign.
    if (*p == '+' && p[1] != '-')
        ++p;
    // A separate variable, so that value stays untouched when nothing is read or the number is out
    // of range. "12abc" stores 12 and still answers false.
    Number v{};
    const auto [stop, ec] = std::from_chars(p, end, v);
    if (ec != std::errc())
        return false;
    // A number read is kept even when something follows it.
    value = v;
    return *SkipBlanks(stop) == '\0';
}

} // namespace

bool ParseLongStrict(const CString& text, int32_t& value)
{
    return ParseWholeText(text, value);
}

bool ParseDoubleStrict(const CString& text, double& value)
{
    // from_chars ignores the locale, so "1,5" stores 1 and is refused. Exponents such as "1e3" are
    // accepted, as are "inf" and "nan".
    return ParseWholeText(text, value);
}

// --- the program's message box

namespace {

// Answers of ticked boxes, kept for the run of the program.
std::vector<std::pair<std::string, int>>& RememberedAnswers()
{
    // Created on first use and shared by all message box calls; the reference lets callers add to
    // it and clear it.
    static std::vector<std::pair<std::string, int>> answers;
    return answers;
}

CString AppName()
{
    // wxTheApp is null while no application object exists, so the fixed program name stands in.
    if (wxTheApp && !wxTheApp->GetAppDisplayName().empty())
        return CString(wxTheApp->GetAppDisplayName().utf8_string());
    return kProgramName;
}

} // namespace

int AppMessageBox(const char* text, unsigned style, int /*ignored*/, const char* rememberKey,
                  bool* ticked, const char* caption, void* /*owner*/, int /*passOn*/,
                  const CPoint* /*position*/)
{
    // Cleared before the lookup, so a remembered answer returns with ticked false: it reports only
    // a tick made in this call.
    if (ticked)
        *ticked = false;
    const char* msg = text ? text : "";
    // With the text as key, boxes with the same text share one answer even when their caption or
    // buttons differ.
    const std::string key = rememberKey && *rememberKey ? rememberKey : msg;

    for (const auto& [k, button] : RememberedAnswers())
        if (k == key)
            return button;

    // An icon is chosen only when the caller gave none: a warning for OK boxes, a question mark
    // for Yes/No boxes. Other button sets stay without one.
    if ((style & MB_ICONMASK) == 0) {
        const unsigned kind = style & MB_TYPEMASK;
        if (kind == MB_OK || kind == MB_OKCANCEL)
            style |= MB_ICONWARNING;
        else if (kind == MB_YESNOCANCEL || kind == MB_YESNO)
            style |= MB_ICONQUESTION;
    }

    MessageBoxRequest request;
    request.text = msg;
    request.caption = caption && *caption ? CString(caption) : AppName();
    request.type = style;
    // When both bits are set, the "ask" wording wins.
    if (style & MB_DONT_ASK_AGAIN)
        request.checkText = "Don't ask again";
    else if (style & MB_DONT_SHOW_AGAIN)
        request.checkText = "Don't show again";

    const MessageBoxAnswer answer = ShowMessageBox(request);
    const int button = answer.button & 0xFFFF;
    // A tick counts only where a box to tick was offered.
    if (answer.checked && !request.checkText.IsEmpty()) {
        if (ticked)
            *ticked = true;
        // Whichever button was pressed is stored, Cancel included, and later calls with this key
        // return it. The lookup above found no such key, so it is not entered twice.
        RememberedAnswers().emplace_back(key, button);
    }
    return button;
}

int AppMessageBoxId(int stringId, unsigned style, int ignored, const char* rememberKey, bool* ticked)
{
    // The loaded text becomes the key when none is given, so two ids with the same text share an
    // answer.
    const CString text = LoadResString(stringId);
    return AppMessageBox(text, style, ignored, rememberKey, ticked);
}

void ClearRememberedMessageAnswers()
{
    RememberedAnswers().clear();
}
