// 8-bit string with the member set and index semantics the model code was
// written against: indices clamp, searches answer -1, Mid past the end is empty.
#pragma once

#include <cstdarg>
#include <cstring>
#include <string>
#include <string_view>

#if defined(__GNUC__)
// Lets the compiler check the values against the format. In a member function the hidden this
// counts as argument 1, so fmt is 2 and the first value is 3.
#define VM_PRINTF_FMT(a, b) __attribute__((format(printf, a, b)))
#else
#define VM_PRINTF_FMT(a, b)
#endif

// Wraps one std::string, so copying an object copies its text. A null pointer counts as empty text
// when constructing, assigning, appending and comparing. Lengths and positions are int, so a text
// must stay within INT_MAX bytes.
class CString {
public:
    CString() = default;
    // Not explicit, so literals and char pointers convert by themselves where a CString is
    // expected.
    CString(const char* s) : m_s(s ? s : "") {}
    // Takes exactly len bytes, zero bytes included, so s must have that many; a negative len gives
    // an empty text.
    CString(const char* s, int len) : m_s(s ? std::string(s, len < 0 ? 0 : static_cast<size_t>(len)) : std::string()) {}
    CString(char ch, int repeat = 1) : m_s(repeat > 0 ? static_cast<size_t>(repeat) : 0, ch) {}
    CString(const std::string& s) : m_s(s) {}
    CString(std::string&& s) : m_s(std::move(s)) {}
    CString(std::string_view s) : m_s(s) {}

    CString& operator=(const char* s) { m_s = s ? s : ""; return *this; }
    CString& operator=(char ch) { m_s.assign(1, ch); return *this; }
    CString& operator=(const std::string& s) { m_s = s; return *this; }

    // --- size and access
    int GetLength() const { return static_cast<int>(m_s.size()); }
    bool IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }
    // A stored zero byte gives the same answer as an index out of range; only GetLength tells them
    // apart.
    char GetAt(int i) const { return (i >= 0 && i < GetLength()) ? m_s[i] : '\0'; }
    // Writes outside the text are dropped; the text does not grow.
    void SetAt(int i, char c) { if (i >= 0 && i < GetLength()) m_s[i] = c; }
    // Answers a copy of the character, so it cannot be assigned to; SetAt does the writing.
    char operator[](int i) const { return GetAt(i); }
    char operator[](size_t i) const { return GetAt(static_cast<int>(i)); }
    // The pointer belongs to this object and holds only until the text changes or the object goes
    // away. Variadic calls such as Format do not trigger the conversion, so pass GetString()
    // there.
    operator const char*() const { return m_s.c_str(); }
    const char* GetString() const { return m_s.c_str(); }
    const char* c_str() const { return m_s.c_str(); }
    const std::string& str() const { return m_s; }
    std::string& str() { return m_s; }

    // Raw buffer access; ReleaseBuffer(-1) takes the length from the terminator.
    char* GetBuffer(int minLength = 0);
    char* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

    // --- concatenation
    CString& operator+=(const CString& s) { m_s += s.m_s; return *this; }
    CString& operator+=(const char* s) { if (s) m_s += s; return *this; }
    CString& operator+=(char c) { m_s += c; return *this; }
    CString& Append(const char* s) { return *this += s; }
    CString& AppendChar(char c) { m_s += c; return *this; }

    // --- extraction
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString SpanIncluding(const char* charSet) const;
    CString SpanExcluding(const char* charSet) const;
    // Next token after `start`; leading delimiters are skipped. When no token
    // is left it answers empty and sets start to -1.
    CString Tokenize(const char* delims, int& start) const;

    // --- search
    int Find(char ch, int start = 0) const;
    int Find(const char* sub, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* charSet) const;

    // --- comparison
    int Compare(const char* s) const;
    int CompareNoCase(const char* s) const;
    // The same for two zero-terminated texts.
    static int CompareNoCase(const char* a, const char* b);
    // Plain byte order, the same as Compare, not the locale's collation.
    int Collate(const char* s) const { return Compare(s); }
    int CollateNoCase(const char* s) const { return CompareNoCase(s); }

    // --- editing
    int Replace(char oldCh, char newCh);
    int Replace(const char* oldStr, const char* newStr);
    int Remove(char ch);
    int Insert(int index, char ch);
    int Insert(int index, const char* s);
    int Delete(int index, int count = 1);
    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();
    // The right end goes first, so that the erase on the left has fewer characters to move.
    CString& Trim() { return TrimRight().TrimLeft(); }
    CString& Trim(char ch) { return TrimRight(ch).TrimLeft(ch); }
    CString& Trim(const char* set) { return TrimRight(set).TrimLeft(set); }
    CString& TrimLeft();
    CString& TrimLeft(char ch);
    CString& TrimLeft(const char* set);
    CString& TrimRight();
    CString& TrimRight(char ch);
    CString& TrimRight(const char* set);

    // --- formatting (C locale number forms are the caller's business)
    void Format(const char* fmt, ...) VM_PRINTF_FMT(2, 3);
    void AppendFormat(const char* fmt, ...) VM_PRINTF_FMT(2, 3);
    // va_end stays with the caller that did va_start, and args may be used up on return.
    void FormatV(const char* fmt, va_list args);
    void AppendFormatV(const char* fmt, va_list args);

private:
    std::string m_s;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, const char* b);
CString operator+(const char* a, const CString& b);
CString operator+(const CString& a, char b);
CString operator+(char a, const CString& b);

// Compares the full lengths, embedded zero bytes included, while the const char* forms stop at the
// first one: the bytes 'a', 0, 'b' equal "a" only there.
inline bool operator==(const CString& a, const CString& b) { return a.str() == b.str(); }
// An exact match for literals. Without it the compiler could convert either side, to const char*
// or to CString, and would call the comparison ambiguous.
inline bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
inline bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return !(a == b); }
inline bool operator!=(const CString& a, const char* b) { return !(a == b); }
inline bool operator!=(const char* a, const CString& b) { return !(b == a); }
inline bool operator<(const CString& a, const CString& b) { return a.str() < b.str(); }
inline bool operator<(const CString& a, const char* b) { return a.Compare(b) < 0; }
// The remaining orderings are derived from operator<, so they cannot disagree with it.
inline bool operator>(const CString& a, const CString& b) { return b < a; }
inline bool operator<=(const CString& a, const CString& b) { return !(b < a); }
inline bool operator>=(const CString& a, const CString& b) { return !(a < b); }

namespace std {
// Lets CString be a key in unordered containers. It hashes the whole text, as operator== on two
// CStrings compares it, so equal keys get equal hashes.
template <> struct hash<CString> {
    size_t operator()(const CString& s) const noexcept { return std::hash<std::string>()(s.str()); }
};
}
