/*
 * Edits, searches, cuts and formats 8-bit text held in one std::string, with int positions in
 * place of size_t. Extraction clamps its arguments and answers a new string, while editing changes
 * the text in place and answers a count, the new length or the string itself for chaining. Upper
 * and lower casing and blank trimming ask the C locale byte by byte. All formatting ends in
 * AppendFormatV. Writing into the buffer directly takes a pair of calls: GetBuffer, then
 * ReleaseBuffer to settle the length.
 */
#include "CString.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

namespace {
// The cast matters: std::isspace is undefined for negative values, which a plain char above 0x7F
// can be.
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
// strchr also matches the terminator, so a zero byte is ruled out first. A null set holds nothing.
bool InSet(char c, const char* set) { return set && c != '\0' && std::strchr(set, c) != nullptr; }
}

char* CString::GetBuffer(int minLength)
{
    // Only grows, and the length stays at minLength until ReleaseBuffer. The added bytes are zero,
    // so strlen can find the end of what the caller wrote: "abc" with GetBuffer(10) and "hello"
    // copied in is released with length 5.
    if (minLength > GetLength()) {
        size_t old = m_s.size();
        m_s.resize(static_cast<size_t>(minLength));
        std::fill(m_s.begin() + static_cast<long>(old), m_s.end(), '\0');
    }
    return m_s.data();
}

char* CString::GetBufferSetLength(int length)
{
    // Cuts the text or pads it with zero bytes to exactly this length; a negative one gives an
    // empty text.
    m_s.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return m_s.data();
}

void CString::ReleaseBuffer(int newLength)
{
    if (newLength < 0)
        newLength = static_cast<int>(std::strlen(m_s.c_str()));
    // Can only shorten: a length beyond the current one is ignored.
    if (newLength < GetLength())
        m_s.resize(static_cast<size_t>(newLength));
}

CString CString::Mid(int first) const
{
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const
{
    const int len = GetLength();
    // A negative start moves to 0 without shortening count, so Mid(-2, 3) gives the first three
    // characters.
    if (first < 0)
        first = 0;
    if (count < 0)
        count = 0;
    if (first >= len)
        return CString();
    // Written as a subtraction because first + count could overflow an int. In "abcdef", Mid(4,
    // 10) has 6 - 4 = 2 characters left and gives "ef".
    if (count > len - first)
        count = len - first;
    return CString(m_s.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::Left(int count) const
{
    if (count <= 0)
        return CString();
    return CString(m_s.substr(0, static_cast<size_t>(std::min(count, GetLength()))));
}

CString CString::Right(int count) const
{
    if (count <= 0)
        return CString();
    const int len = GetLength();
    if (count >= len)
        return *this;
    return CString(m_s.substr(static_cast<size_t>(len - count)));
}

CString CString::SpanIncluding(const char* charSet) const
{
    size_t n = 0;
    // A null set matches nothing: this answers empty, and SpanExcluding the whole text.
    while (n < m_s.size() && InSet(m_s[n], charSet))
        ++n;
    return CString(m_s.substr(0, n));
}

CString CString::SpanExcluding(const char* charSet) const
{
    size_t n = 0;
    while (n < m_s.size() && !InSet(m_s[n], charSet))
        ++n;
    return CString(m_s.substr(0, n));
}

CString CString::Tokenize(const char* delims, int& start) const
{
    const int len = GetLength();
    // Also ends a loop after the last token, which leaves start at len or len + 1.
    if (start < 0 || start >= len) {
        start = -1;
        return CString();
    }
    // Without delimiters the remainder is one token; start goes past the end so that the next call
    // sets -1.
    if (!delims || !*delims) {
        CString rest = Mid(start);
        start = len + 1;
        return rest;
    }
    int i = start;
    while (i < len && InSet(m_s[i], delims))
        ++i;
    if (i >= len) {
        start = -1;
        return CString();
    }
    // Here i stands on a token character, so the token is not empty. In "a,,b" split at "," the
    // first call gives "a" and start 2, the second skips to 3 and gives "b" and start 5, and the
    // third sets -1.
    int j = i;
    while (j < len && !InSet(m_s[j], delims))
        ++j;
    start = j + 1; // past the delimiter that ended the token
    return CString(m_s.substr(static_cast<size_t>(i), static_cast<size_t>(j - i)));
}

int CString::Find(char ch, int start) const
{
    if (start < 0)
        start = 0;
    if (start >= GetLength())
        return -1;
    size_t p = m_s.find(ch, static_cast<size_t>(start));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::Find(const char* sub, int start) const
{
    if (!sub)
        return -1;
    if (start < 0)
        start = 0;
    // Unlike in the character search, start may equal the length: an empty sub is then found at
    // the end.
    if (start > GetLength())
        return -1;
    size_t p = m_s.find(sub, static_cast<size_t>(start));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::ReverseFind(char ch) const
{
    size_t p = m_s.rfind(ch);
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::FindOneOf(const char* charSet) const
{
    if (!charSet || !*charSet)
        return -1;
    size_t p = m_s.find_first_of(charSet);
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::Compare(const char* s) const
{
    // strcmp stops at the first zero byte, so text behind an embedded one does not count. Its
    // result can be any int and is reduced to -1, 0 or 1.
    int r = std::strcmp(m_s.c_str(), s ? s : "");
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

namespace {

int AsciiFold(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

} // namespace

int CString::CompareNoCase(const char* s) const
{
    return CompareNoCase(m_s.c_str(), s);
}

int CString::CompareNoCase(const char* textA, const char* textB)
{
    const unsigned char* a = reinterpret_cast<const unsigned char*>(textA ? textA : "");
    const unsigned char* b = reinterpret_cast<const unsigned char*>(textB ? textB : "");
    for (;; ++a, ++b) {
        // Equal bytes need no folding, and a shared zero ends both texts. If only one text ends,
        // its zero is the smaller value and the shorter text sorts first.
        if (*a == *b) {
            if (*a == 0)
                return 0;
            continue;
        }
        // ASCII letters fold by hand: a locale call per byte is most of the
        // time of sorting labels. Other bytes keep the locale's answer.
        const int ca = *a < 0x80 ? AsciiFold(*a) : std::tolower(*a);
        const int cb = *b < 0x80 ? AsciiFold(*b) : std::tolower(*b);
        // Folding to lower case puts '_' (95) before the letters: "a_" sorts before "aB", since
        // 'b' is 98.
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
}

int CString::Replace(char oldCh, char newCh)
{
    int n = 0;
    for (char& c : m_s)
        if (c == oldCh) {
            c = newCh;
            ++n;
        }
    return n;
}

int CString::Replace(const char* oldStr, const char* newStr)
{
    if (!oldStr || !*oldStr)
        return 0;
    const std::string from(oldStr), to(newStr ? newStr : "");
    std::string out;
    out.reserve(m_s.size());
    int n = 0;
    size_t pos = 0;
    for (;;) {
        size_t hit = m_s.find(from, pos);
        if (hit == std::string::npos)
            break;
        out.append(m_s, pos, hit - pos);
        out += to;
        // The search goes on behind the hit in the old text, so inserted text is not searched
        // again: replacing "a" by "aa" in "aaa" gives six letters and answers 3.
        pos = hit + from.size();
        ++n;
    }
    // Without a hit the text stays as it was; otherwise the tail behind the last hit still has to
    // be copied.
    if (n) {
        out.append(m_s, pos, std::string::npos);
        m_s.swap(out);
    }
    return n;
}

int CString::Remove(char ch)
{
    const size_t before = m_s.size();
    // std::remove only moves the kept characters forward; erase then cuts off the leftover tail.
    m_s.erase(std::remove(m_s.begin(), m_s.end(), ch), m_s.end());
    return static_cast<int>(before - m_s.size());
}

int CString::Insert(int index, char ch)
{
    // An index out of range inserts at the nearer end.
    index = std::clamp(index, 0, GetLength());
    m_s.insert(m_s.begin() + index, ch);
    return GetLength();
}

int CString::Insert(int index, const char* s)
{
    index = std::clamp(index, 0, GetLength());
    if (s)
        m_s.insert(static_cast<size_t>(index), s);
    return GetLength();
}

int CString::Delete(int index, int count)
{
    if (index < 0)
        index = 0;
    // The count is cut to what is left: Delete(4, 10) on six characters removes two.
    if (count > 0 && index < GetLength())
        m_s.erase(static_cast<size_t>(index), static_cast<size_t>(std::min(count, GetLength() - index)));
    return GetLength();
}

CString& CString::MakeUpper()
{
    // Converts single bytes, so a character made of several bytes is not converted as a whole.
    for (char& c : m_s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return *this;
}

CString& CString::MakeLower()
{
    for (char& c : m_s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(m_s.begin(), m_s.end());
    return *this;
}

CString& CString::TrimLeft()
{
    // Counting first and erasing once moves the remaining text a single time.
    size_t n = 0;
    while (n < m_s.size() && IsSpace(m_s[n]))
        ++n;
    m_s.erase(0, n);
    return *this;
}

CString& CString::TrimLeft(char ch)
{
    size_t n = 0;
    while (n < m_s.size() && m_s[n] == ch)
        ++n;
    m_s.erase(0, n);
    return *this;
}

CString& CString::TrimLeft(const char* set)
{
    size_t n = 0;
    while (n < m_s.size() && InSet(m_s[n], set))
        ++n;
    m_s.erase(0, n);
    return *this;
}

CString& CString::TrimRight()
{
    // The empty test comes first because back() needs a character; an all-blank text ends up
    // empty.
    while (!m_s.empty() && IsSpace(m_s.back()))
        m_s.pop_back();
    return *this;
}

CString& CString::TrimRight(char ch)
{
    while (!m_s.empty() && m_s.back() == ch)
        m_s.pop_back();
    return *this;
}

CString& CString::TrimRight(const char* set)
{
    while (!m_s.empty() && InSet(m_s.back(), set))
        m_s.pop_back();
    return *this;
}

void CString::FormatV(const char* fmt, va_list args)
{
    // The old text goes before the arguments are read, so none of them may point into this string.
    m_s.clear();
    AppendFormatV(fmt, args);
}

void CString::AppendFormatV(const char* fmt, va_list args)
{
    if (!fmt)
        return;
    char small[256];
    va_list copy;
    // The first vsnprintf uses up its argument list, so it gets a copy and args stays fresh for
    // the second pass.
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    if (n < 0)
        return;
    // n leaves out the terminator: 255 characters fit into small, while 256 need 257 bytes in big.
    if (static_cast<size_t>(n) < sizeof small) {
        m_s.append(small, static_cast<size_t>(n));
        return;
    }
    std::vector<char> big(static_cast<size_t>(n) + 1);
    std::vsnprintf(big.data(), big.size(), fmt, args);
    m_s.append(big.data(), static_cast<size_t>(n));
}

void CString::Format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    FormatV(fmt, args);
    va_end(args);
}

void CString::AppendFormat(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    AppendFormatV(fmt, args);
    va_end(args);
}

// Each form copies its left operand and appends to the copy, so both operands stay unchanged; a
// null text adds nothing.
CString operator+(const CString& a, const CString& b) { CString r(a); r += b; return r; }
CString operator+(const CString& a, const char* b) { CString r(a); r += b; return r; }
CString operator+(const char* a, const CString& b) { CString r(a); r += b; return r; }
CString operator+(const CString& a, char b) { CString r(a); r += b; return r; }
CString operator+(char a, const CString& b) { CString r(a); r += b; return r; }
