/*
 * Cuts, trims and pads short texts, and keeps one noted text for the whole process. The routines
 * work on bytes and hold no state, apart from the noted text, which its two accessors reach under
 * a mutex. The number routines build on each other: replacing a trailing number first moves the
 * old tail away, then appends the new one.
 */
#include "foundation/TextRoutines.h"

#include <cctype>
#include <mutex>

#include "foundation/CharTests.h"
#include "foundation/StringHelpers.h"

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool IsTrailingNumberChar(char c)
{
    return IsAsciiDigit(c) || std::isspace(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '.' ||
           c == '_';
}

} // namespace

// All line breaks at the end go first, so "a\nb\r\n" gives "b"; a text of line breaks alone gives
// an empty string.
CString GetLastLine(const CString& text)
{
    std::string s = text.str();
    while (!s.empty() && IsLineBreakChar(s.back()))
        s.pop_back();
    const size_t at = s.find_last_of("\r\n");
    return at == std::string::npos ? CString(s) : CString(s.substr(at + 1));
}

bool UnwrapParens(const CString& text, CString& inner)
{
    const int n = text.GetLength();
    if (n < 3 || text[0] != '(' || text[n - 1] != ')')
        return false;
    inner = text.Mid(1, n - 2);
    return true;
}

CString StripOuterParens(const CString& text)
{
    CString inner;
    return UnwrapParens(text, inner) ? inner : text;
}

CString TrimParens(const CString& text)
{
    CString t(text);
    t.Trim();
    if (t.GetLength() > 0 && t[0] == '(')
        t.Delete(0);
    if (t.GetLength() > 0 && t[t.GetLength() - 1] == ')')
        t.Delete(t.GetLength() - 1);
    return t;
}

// Scans back from the end and cuts at the last character outside the set: "Car 1-2" leaves "Car"
// and the tail " 1-2". A text made up of such characters moves to tail entirely.
void TakeTrailingDigitChars(CString& text, CString& tail)
{
    std::string& s = text.str();
    size_t start = s.size();
    while (start > 0 && IsTrailingNumberChar(s[start - 1]))
        --start;
    tail = s.substr(start);
    s.resize(start);
}

CString ReplaceTrailingNumber(const CString& text, int number)
{
    CString head(text), tail;
    TakeTrailingDigitChars(head, tail);
    return head + IntToStr(number);
}

void SplitTrailingNumber(CString& name, CString& digits)
{
    TakeTrailingDigits(name, digits);
    const int n = name.GetLength();
    if (!digits.IsEmpty() && n > 0 && name[n - 1] == '_') {
        name.Delete(n - 1);
        digits.Insert(0, '_');
    }
}

CString PathAfterRoot(const CString& path, const CString& root, bool toBackslashes)
{
    // Only a whole folder counts as the root: "C:/data" is not the root of
    // "C:/database/x", and a root given with its separator is not cut twice.
    const int n = root.GetLength();
    if (n == 0 || !StrStartsWith(path, root, true))
        return path;
    int skip = n;
    if (!IsSeparator(root[n - 1])) {
        if (path.GetLength() > n && !IsSeparator(path[n]))
            return path;
        // Skips the separator too: for root "C:/data" and path "C:/data/a/b", n is 7 and skip 8,
        // which leaves "a/b". If path equals root, skip lies one past its end.
        skip = n + 1;
    }
    CString part = path.Mid(skip);
    if (toBackslashes)
        part.Replace('/', '\\');
    return part;
}

CString FixedWidth(const CString& text, int width)
{
    if (width <= 0)
        return CString();
    CString out = text.Left(width);
    if (out.GetLength() < width)
        out += CString(' ', width - out.GetLength());
    return out;
}

namespace {

std::mutex& LastTextLock()
{
    // Created on first use, so a note made during static initialisation finds it ready.
    static std::mutex lock;
    return lock;
}

CString& LastText()
{
    static CString last;
    return last;
}

} // namespace

void NoteLastText(const CString& text)
{
    // The image loader may note from its worker thread.
    std::lock_guard<std::mutex> guard(LastTextLock());
    if (LastText().Compare(text) != 0)
        LastText() = text;
}

CString GetLastNotedText()
{
    // The returned copy is made before the guard lets go of the lock.
    std::lock_guard<std::mutex> guard(LastTextLock());
    return LastText();
}

void Noop(const void*) {}
