// Byte classes the text routines share; bytes above 127 are never digits.
#pragma once

#include <cctype>

inline bool IsAsciiDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

inline bool IsLineBreakChar(char c)
{
    return c == '\r' || c == '\n';
}
