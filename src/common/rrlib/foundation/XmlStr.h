// A piece of text held by an element tree (an attribute's name or value):
// a pointer and a length into memory the tree owns, zero-terminated. It is
// valid while the element's attributes stay as they are; a CString is made
// from it only where a caller keeps the text.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "CString.h"

class XmlStr {
public:
    XmlStr() = default;
    // `p` holds `n` bytes followed by a zero byte.
    XmlStr(const char* p, uint32_t n) : m_p(p), m_n(n) {}

    const char* c_str() const { return m_p; }
    const char* GetString() const { return m_p; }
    int GetLength() const { return static_cast<int>(m_n); }
    bool IsEmpty() const { return m_n == 0; }
    std::string_view view() const { return {m_p, m_n}; }

    operator CString() const { return CString(view()); }

    int Compare(const char* s) const
    {
        const int r = std::strcmp(m_p, s ? s : "");
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }
    int CompareNoCase(const char* s) const { return CString::CompareNoCase(m_p, s); }

private:
    const char* m_p = "";
    uint32_t m_n = 0;
};

inline bool operator==(const XmlStr& a, std::string_view b)
{
    return a.view() == b;
}
inline bool operator==(const XmlStr& a, const char* b)
{
    return a.view() == std::string_view(b ? b : "");
}
inline bool operator==(const XmlStr& a, const CString& b)
{
    return a.view() == std::string_view(b.str());
}
inline bool operator==(const XmlStr& a, const XmlStr& b)
{
    return a.view() == b.view();
}
inline bool operator==(const char* a, const XmlStr& b)
{
    return b == a;
}
inline bool operator==(const CString& a, const XmlStr& b)
{
    return b == a;
}
template <class T>
bool operator!=(const XmlStr& a, const T& b)
{
    return !(a == b);
}
inline bool operator!=(const char* a, const XmlStr& b)
{
    return !(b == a);
}
inline bool operator!=(const CString& a, const XmlStr& b)
{
    return !(b == a);
}
