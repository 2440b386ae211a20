// The string ripper of the developer tools: pulls the first double-quoted
// literal of each source line out of a tree of text files, for translation
// and review, and the two conversions of a resource script through a table
// of line numbers and texts ("RC To CSV" and "CSV To RC").
#pragma once

#include <vector>

#include "CString.h"

class CStringMatrix;

// Rows of four columns: file name (no folder), 1-based line number, the
// line with each tab made a space, the literal exactly as written.
class CStringRipper {
public:
    virtual ~CStringRipper() = default;

    // The pattern is a folder and a mask list ("src/*.cpp;*.h"); every
    // subfolder is searched except those starting with "_". Files that
    // cannot be read add no rows and go to `unreadable` when given. False
    // when the pattern names nothing: its folder cannot be read or no file
    // matches.
    bool RipFolder(const CString& pattern, CStringMatrix& result,
                   std::vector<CString>* unreadable = nullptr) const;
    // False when the file cannot be read (no rows then).
    bool RipFile(const CString& path, CStringMatrix& result) const;
    // The line's first literal, unless the line or the literal is one the
    // ripper leaves out.
    bool RipLine(const CString& line, CString& literal) const;
};

// The position of the next quote at or after start that opens or closes a
// literal: escaped (\") and doubled ("") quotes are passed over. -1 when none.
int FindStringQuote(const CString& text, int start);

// --- the maintenance actions over the ripper; each shows one message box
// and answers its text. Nothing is written when the input cannot be read,
// and an existing output is only replaced by a whole new one.

// "Dump quoted strings": the rows of the pattern, tab-separated, to outPath.
CString DumpQuotedStringsToFile(const CString& pattern, const CString& outPath);
// "RC To CSV": the line number and literal of each row of one file, comma
// separated (a literal holding a comma quoted), to csvPath.
CString ConvertRcToCsvFile(const CString& rcPath, const CString& csvPath);

// "CSV To RC": the script's base name with "_OUT", its extension and folder.
CString MakeTranslatedScriptPath(const CString& scriptPath);
// Rows of (line number from 1, token, translation): every token on that
// line becomes the translation, rows in order; rows without a translation
// or with a line number outside the lines change nothing.
void ApplyTranslationRows(const CStringMatrix& rows, std::vector<CString>& lines);
// Reads both files and writes the translated copy of the script beside it.
CString CsvToRcFile(const CString& scriptPath, const CString& csvPath);

// "Show ext res strings": one "id<tab>text" line for each string-table
// text from 40000 through 40663 that holds a line break, each LF shown as
// "\n" and each CR as "\r".
CString ListExtResourceStrings();
