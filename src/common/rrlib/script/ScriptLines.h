// Splitting script text into the lines the compiler takes one by one: line
// breaks and semicolons outside quotes and parentheses, IF and WHILE pieces
// cut after their condition, comments and block comments.
#pragma once

#include <cstdint>
#include <vector>

#include "CString.h"

// Each line or piece with its offset in the text: the position of the last
// line-break character before the line (0 for the first), plus the piece's
// place in the line. Pieces are trimmed; empty ones are kept.
void SplitScriptLines(const CString& text, std::vector<CString>& lines, std::vector<int32_t>& offsets);
// One line at semicolons outside quotes and parentheses; offsets are
// relative to the start of the first piece.
void SplitStatements(const CString& line, std::vector<CString>& pieces, std::vector<int32_t>& offsets);
// An IF or WHILE piece is cut after its first balanced parentheses and the
// rest handed back; true when a rest is left.
bool SplitCondition(CString& piece, CString& rest);
// Moves index to the line that ends the block comment opened at it; false
// with the message when none does.
bool StripBlockComment(const std::vector<CString>& lines, int& index, CString& errors);

// "*", "//" or "#" at the start.
bool IsCommentLine(const CString& text);
bool IsBlockCommentStart(const CString& text);
bool IsBlockCommentEnd(const CString& text);
// Script keywords are ASCII: folding their case needs no locale.
inline char FoldScrChar(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}
// The text starts with the ASCII prefix, ignoring case (script keywords
// are ASCII; no locale is asked).
bool ScrStartsNoCase(const CString& text, const char* prefix);
// Only blanks, tabs and line breaks.
bool IsBlankScriptText(const CString& text);
