// Free string functions over CString and std::string used throughout the
// program, and the program's message box with remembered answers.
//
// Ignoring case compares the toupper() forms of the bytes. Positions are
// 0-based byte positions, -1 meaning none. Functions named Std... edit a
// std::string in place and return it. Nothing here reports an error: an
// argument that does not fit gives the "not found" or "unchanged" answer.
#pragma once

#include <cstdint>
#include <string>

#include "CString.h"
#include "Geometry.h"
#include "foundation/XmlStr.h"

// --- comparison

bool StrStartsWith(const CString& text, const CString& prefix, bool ignoreCase = false);
bool StrEndsWith(const CString& text, const CString& suffix, bool ignoreCase = false);
bool StrContains(const CString& text, const CString& part, bool ignoreCase = false);
bool StrEqual(const CString& a, const CString& b, bool ignoreCase = false);

// --- quoting

// The quote character (' or ") enclosing the whole text, or 0. A list of
// quoted items ("a", "b") is not quoted as a whole.
char IsQuoted(const CString& text);
// Removes the enclosing quotes of a quoted text; with unDouble, doubled
// quotes of the enclosing kind then become single.
std::string& StdStrUnquote(std::string& text, bool unDouble = true);
CString Unquote(const CString& text);
CString& StrUnquote(CString& text);
// Encloses the text in the quote character unless it is already so quoted;
// with doubleQuotes the inner quote characters are doubled (once) first.
std::string& StdStrQuote(std::string& text, char quote = '"', bool doubleQuotes = true);
CString QuoteString(const CString& text, char quote = '"', bool doubleQuotes = true);

// --- editing and extracting

// Replaces every occurrence left to right; the replacement is not searched again.
std::string& StdStrReplaceAll(std::string& text, const std::string& search,
                              const std::string& replacement, bool ignoreCase = false);
// The same on the text in place; an empty search text changes nothing.
CString& StrReplaceAll(CString& text, const CString& search, const CString& replacement,
                       bool ignoreCase = false);
// The string's characters up to its first NUL.
CString StdToCString(const std::string& text);
// Removes the suffix (ignoring case) when the text is longer than it.
std::string& StdStrTrimSuffix(std::string& text, const std::string& suffix);
// Cuts the text at its first CR or LF.
std::string& StdStrCutAtLineBreak(std::string& text);
// The line in which the position lies (the text before it); position 0
// takes the whole text.
CString GetLineBeforePos(const CString& text, int pos);
// First `opening` character and its matching closing one (")" for "(", "]"
// for "[", else the same character). openPos is -1 when there is no opening.
bool FindBracketPair(const CString& text, int& openPos, int& closePos, char opening = '(');
// The text between the first balanced pair of parentheses, empty when none.
CString ExtractInParens(const CString& text);
// The same; with remove, that part and its parentheses are cut out of text.
CString ExtractInParens(CString& text, bool remove);
// "Siding12b" -> "Siding", "12", "b".
void SplitNameAndNumber(const CString& text, CString& name, CString& digits, CString& rest);
// "Track-12" -> "Track", 12; false without a "-" followed by a digit.
bool ParseDashNumber(const CString& text, CString& name, int& number);
// Moves the trailing digits of text into digits (emptied first).
void TakeTrailingDigits(CString& text, CString& digits);
bool StartsWithUpper(const CString& text);
bool IsEveryWordCapitalized(const CString& text);
// All letters lower case, then the first upper case; in place.
CString& CapitalizeWord(CString& word);
// Each blank-separated word capitalized, joined with one blank.
CString CapitalizeWords(const CString& text);
// The text written with the model's capitalization style.
CString CopyCapitalization(const CString& text, const CString& model);

// --- numbers
// With a printf format the text has at most 38 characters; without one the
// value is written as stream output with precision 12 (0.5 -> "0.5",
// 100.0 -> "100"), always in the C locale.

// The first byte that is not a blank (isspace).
const char* SkipBlanks(const char* p);

CString IntToStr(int32_t value, const char* format = nullptr);
std::string IntToStdString(int32_t value, const char* format = nullptr);
// The decimal form of the number, as "%d" writes it, added to `out`: the
// writers of files call it for every number, without printf's cost.
void AppendDecimal(std::string& out, int64_t value);
CString UIntToString(uint32_t value, const char* format = nullptr);
CString ULongToStr(uint32_t value, const char* format = nullptr);
CString DoubleToStr(double value, const char* format = nullptr);
// The integer at the start of the text (leading blanks and a sign allowed),
// 0 when there is none.
int StrToInt(const char* text);
inline int StrToInt(const CString& text)
{
    return StrToInt(text.c_str());
}
inline int StrToInt(const XmlStr& text)
{
    return StrToInt(text.c_str());
}
// True only when the whole text is one integer (leading blanks and a sign
// allowed, blanks after it); an integer beyond 32 bits is refused. A number
// at the start is stored even when something else follows it; the value is
// left alone when no number could be read.
bool ParseLongStrict(const CString& text, int32_t& value);
// The same for one real number, read in the C locale.
bool ParseDoubleStrict(const CString& text, double& value);

// --- the program's message box

// Style bits that offer a check box whose answer is then remembered.
constexpr unsigned MB_DONT_ASK_AGAIN = 0x1000000;  // "Don't ask again"
constexpr unsigned MB_DONT_SHOW_AGAIN = 0x2000000; // "Don't show again"

// Shows a message box and returns the button pressed. When the user ticks
// the offered check box, the answer is remembered under rememberKey (the
// text when no key is given) for the rest of the run and later calls with
// that key return it without showing anything. `ignored`, `owner`,
// `passOn` and `position` are accepted for the callers' sake.
int AppMessageBox(const char* text, unsigned style = 0, int ignored = 0,
                  const char* rememberKey = nullptr, bool* ticked = nullptr,
                  const char* caption = nullptr, void* owner = nullptr, int passOn = 0,
                  const CPoint* position = nullptr);
// The same with the text taken from the string table (LoadResString).
int AppMessageBoxId(int stringId, unsigned style = 0, int ignored = 0,
                    const char* rememberKey = nullptr, bool* ticked = nullptr);
// Forgets every remembered answer (for tests; the program never forgets).
void ClearRememberedMessageAnswers();
