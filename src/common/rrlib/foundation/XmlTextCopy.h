// Lengths and copies of the short texts of an element tree (attribute
// names and values are mostly a few bytes), done in place rather than by a
// call for each.
#pragma once

#include <cstddef>
#include <cstring>

// The length of a zero-terminated text.
inline size_t XmlTextLength(const char* s)
{
    for (size_t n = 0; n < 16; ++n)
        if (s[n] == '\0')
            return n;
    return 16 + std::strlen(s + 16);
}

// Copies `n` bytes; up to 16 with fixed-size moves the compiler inlines.
inline void XmlCopyBytes(char* to, const char* from, size_t n)
{
    if (n >= 8 && n <= 16) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4 && n < 8) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else if (n < 4) {
        for (size_t i = 0; i < n; ++i)
            to[i] = from[i];
    } else {
        std::memcpy(to, from, n);
    }
}
