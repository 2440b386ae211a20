// Small text routines shared by the UI and the engines: last lines,
// parentheses, trailing numbers of names, paths below a root, fixed widths.
#pragma once

#include "CString.h"

// The last line of the text, trailing line breaks ignored.
CString GetLastLine(const CString& text);
// "(a)" -> inner "a", true; texts shorter than 3 or not in parentheses: false,
// inner unchanged.
bool UnwrapParens(const CString& text, CString& inner);
// The inner text when UnwrapParens succeeds, else the text itself.
CString StripOuterParens(const CString& text);
// Blanks trimmed, then a leading "(" and a trailing ")" each removed when present.
CString TrimParens(const CString& text);
// Moves the trailing digits, white space, "-", "." and "_" of text to tail.
void TakeTrailingDigitChars(CString& text, CString& tail);
// "Car 12" with 5 -> "Car5": the old number and its separator both go.
CString ReplaceTrailingNumber(const CString& text, int number);
// "Title_07" -> name "Title", digits "_07"; the "_" goes only with digits.
void SplitTrailingNumber(CString& name, CString& digits);
// The part of path below root (ignoring case), without the separator;
// the path unchanged when it does not lie below root. With toBackslashes
// the "/" of that part become "\".
CString PathAfterRoot(const CString& path, const CString& root, bool toBackslashes = false);
// The first width characters of text, padded with blanks to exactly width.
CString FixedWidth(const CString& text, int width);
// Diagnostic sink for notes of the engines; keeps only the latest text.
void NoteLastText(const CString& text);
CString GetLastNotedText();
// Does nothing; a placeholder action.
void Noop(const void* anything);
