// A table of texts: independent growable columns addressed by row and
// column. Columns are not kept at equal length; the row count is the length
// of column 0, and every walk over rows goes by it.
#pragma once

#include <istream>
#include <set>
#include <vector>

#include "CString.h"

class CStringMatrix {
public:
    CStringMatrix() = default;
    explicit CStringMatrix(int columns) { SetColumnCount(columns); }
    // Copies the source's rows (by its row count) in every column.
    CStringMatrix(const CStringMatrix& other);
    CStringMatrix& operator=(const CStringMatrix& other);
    virtual ~CStringMatrix() = default;

    // Drops every column and text, then makes n empty columns.
    void SetColumnCount(int n);
    // Empties every column; the columns stay.
    void ClearRows();
    int GetRowCount() const { return m_cols.empty() ? 0 : static_cast<int>(m_cols[0].size()); }
    int GetColumnCount() const { return static_cast<int>(m_cols.size()); }

    // Empty past the end of the cell's column.
    CString GetAt(int row, int col) const;
    // Grows only the column written. A negative row throws std::invalid_argument.
    void SetAt(int row, int col, const CString& text);
    void SetRow(int row, const std::vector<CString>& texts);
    // One text per column; empty when the row is outside column 0.
    std::vector<CString> GetRow(int row) const;
    void RemoveRow(int row);
    // First row whose cell equals the text ignoring case; -1 when none.
    int FindRow(int col, const CString& text) const;

    // Each kept line fills the next row from row 0 (the table is not
    // cleared): blank lines and lines starting with "*" are skipped.
    void LoadLines(const std::vector<CString>& lines, const CString& delimiters);
    // The same from an open text stream; a line whose first field equals the
    // stop word (ignoring case) ends the loading unstored.
    void LoadDelimited(std::istream& in, const CString& delimiters, const CString& stopWord);
    // Leaves the table unchanged when the file cannot be opened.
    void LoadDelimitedFile(const CString& path, const CString& delimiters, const CString& stopWord);
    // Tab-separated clipboard text; false (table unchanged) when there is none.
    bool LoadFromClipboard();
    // Rows separated by "|", cells by ",".
    void LoadFromListText(const CString& text);

    // One line per row; cells holding the separator are double-quoted.
    std::vector<CString> ToDelimitedLines(char separator, const std::set<int>* skipColumns) const;
    CString ToListText() const;

    // Three-column use: name, value, note.
    // With unique, nothing is added when FindRowPair(a, b) finds a row.
    void AddRow(const CString& a, const CString& b, const CString& c, bool unique);
    // First row whose columns 0 and 1 equal a and b, ignoring case; -1 when none.
    int FindRowPair(const CString& a, const CString& b) const;
    // Appends column col of every row whose column 0 begins with the prefix
    // (ignoring case; every row for an empty prefix), skipping empty texts
    // and those out already holds (ignoring case). out is not emptied.
    void GetColumnWhere(int col, std::vector<CString>& out, const CString& prefix) const;
    // One "name: value (note)" line per row, joined with the separator; the
    // note is left out when empty or equal to the value (ignoring case).
    CString FormatRows(const CString& separator) const;

    // Appends the keys' value cells that one table lacks; PUSH and POP never count.
    void DiffByKey(const CStringMatrix& other, int keyCol, std::vector<CString>& missingFromOther,
                   std::vector<CString>& missingHere, int valueCol = -1) const;
    // Writes this table's rows into dest in the order of one column; dest is
    // neither cleared nor reshaped and needs at least this column count.
    void SortRowsInto(int col, CStringMatrix& dest, bool ascending, bool numeric) const;

private:
    // False when the line held the stop word.
    bool LoadLine(int& row, const CString& line, const CString& delimiters, const CString& stopWord);

    std::vector<std::vector<CString>> m_cols;
};

// The table of name, value and note rows.
class TextTable : public CStringMatrix {
public:
    TextTable() : CStringMatrix(3) {}
};

// "PUSH" or "POP", ignoring case.
bool IsStackWord(const CString& text);

// Key/value list text: items "name=value" joined with "|". Names compare
// ignoring case; nothing is quoted, so "|" or "=" in a name or value does
// not read back as written.
void KeyValueListParse(const CString& text, CStringMatrix& table);
void KeyValueListFormat(CString& text, const CStringMatrix& table);
CString KeyValueListGet(const CString& text, const CString& name);
bool KeyValueListHas(const CString& text, const CString& name);
// An empty value removes the name; a new name is appended at the end.
void KeyValueListSet(CString& text, const CString& name, const CString& value);
