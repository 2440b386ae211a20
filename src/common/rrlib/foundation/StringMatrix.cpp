/*
 * Keeps texts in separate column vectors and turns them into and out of delimited text. The length
 * of column 0 stands for the row count, so a column may be shorter or longer than the table looks;
 * readers go through GetAt, which hides the difference, and writers go through SetAt, which grows
 * one column at a time. The column count has to be set before loading, because SetAt drops cells
 * for columns that do not exist; the clipboard load sets it itself. The key/value functions at the
 * end hold no state: they parse the text into a two-column table, work on that, and format it
 * again if it changed.
 */
#include "foundation/StringMatrix.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>

#include "foundation/Clipboard.h"
#include "foundation/StringHelpers.h"
#include "foundation/StrList.h"
#include "foundation/StringSets.h"
#include "foundation/Tokenizer.h"

CStringMatrix::CStringMatrix(const CStringMatrix& other)
{
    *this = other;
}

CStringMatrix& CStringMatrix::operator=(const CStringMatrix& other)
{
    // SetColumnCount below empties this table, so copying a table onto itself would lose its texts
    // without this test.
    if (this == &other)
        return *this;
    SetColumnCount(other.GetColumnCount());
    // Column 0 decides how much is copied. Source columns of lengths 2, 3 and 1 all arrive with
    // length 2: the third cell of the second column is left behind and the last column is padded
    // with an empty text.
    const int rows = other.GetRowCount();
    for (int c = 0; c < GetColumnCount(); ++c)
        for (int r = 0; r < rows; ++r)
            SetAt(r, c, other.GetAt(r, c));
    return *this;
}

void CStringMatrix::SetColumnCount(int n)
{
    // Clearing first makes resize build new empty columns instead of keeping old ones. Zero or a
    // negative n leaves no columns, and the test keeps a negative n from becoming a huge size_t.
    m_cols.clear();
    if (n > 0)
        m_cols.resize(static_cast<size_t>(n));
}

void CStringMatrix::ClearRows()
{
    for (auto& col : m_cols)
        col.clear();
}

CString CStringMatrix::GetAt(int row, int col) const
{
    // Reads are forgiving where SetAt is not: a negative row gives an empty text here but throws
    // there.
    if (col < 0 || col >= GetColumnCount() || row < 0)
        return CString();
    const auto& column = m_cols[col];
    return row < static_cast<int>(column.size()) ? column[row] : CString();
}

void CStringMatrix::SetAt(int row, int col, const CString& text)
{
    // The row is tested before the column, so a negative row throws even when the column does not
    // exist. A bad column alone is ignored.
    if (row < 0)
        throw std::invalid_argument("CStringMatrix::SetAt: negative row");
    if (col < 0 || col >= GetColumnCount())
        return;
    auto& column = m_cols[col];
    // Writing row 4 into a column of 2 cells makes it 5 long, with rows 2 and 3 empty. GetRowCount
    // changes only when the column written is column 0.
    if (static_cast<int>(column.size()) < row + 1)
        column.resize(static_cast<size_t>(row) + 1);
    column[row] = text;
}

void CStringMatrix::SetRow(int row, const std::vector<CString>& texts)
{
    // Surplus texts are dropped; with too few texts, the cells of the remaining columns keep what
    // they had.
    const int n = std::min(static_cast<int>(texts.size()), GetColumnCount());
    for (int i = 0; i < n; ++i)
        SetAt(row, i, texts[i]);
}

std::vector<CString> CStringMatrix::GetRow(int row) const
{
    std::vector<CString> out;
    if (row < 0 || row >= GetRowCount())
        return out;
    // Going through GetAt gives one entry per column even where a column is shorter than column 0.
    for (int c = 0; c < GetColumnCount(); ++c)
        out.push_back(GetAt(row, c));
    return out;
}

void CStringMatrix::RemoveRow(int row)
{
    if (row < 0)
        return;
    // Columns that end before the row have nothing to erase. In the others the later cells move up
    // by one, so row numbers held by a caller past this row are off by one afterwards.
    for (auto& column : m_cols)
        if (static_cast<int>(column.size()) > row)
            column.erase(column.begin() + row);
}

int CStringMatrix::FindRow(int col, const CString& text) const
{
    const int rows = GetRowCount();
    // A cell missing from a short column, or a column that does not exist, reads as empty, so a
    // search for an empty text can match there.
    for (int r = 0; r < rows; ++r)
        if (StrEqual(GetAt(r, col), text, true))
            return r;
    return -1;
}

// --- loading

bool CStringMatrix::LoadLine(int& row, const CString& line, const CString& delimiters,
                             const CString& stopWord)
{
    // This test also guarantees that the line has a first character for the "*" test below.
    if (line.str().find_first_not_of(" \t\n") == std::string::npos)
        return true;
    if (line.GetAt(0) == '*')
        return true;

    // At least one field is taken so that the stop word can be tested.
    const int n = GetColumnCount();
    // A table without columns still splits off one field, so the stop word works there too; the
    // store loop then writes nothing.
    const int wanted = std::max(n, 1);
    std::vector<CString> fields;
    CString rest = line;
    for (int i = 0; i < wanted; ++i) {
        CString field;
        // SplitToken takes the field off the front of rest. Once nothing is left, the remaining
        // fields are stored as empty texts, which overwrites older cells when the table was not
        // cleared.
        if (!SplitToken(field, rest, delimiters))
            field.Empty();
        fields.push_back(field);
    }
    if (!stopWord.IsEmpty() && StrEqual(fields[0], stopWord, true))
        return false;
    for (int i = 0; i < n; ++i)
        SetAt(row, i, fields[i]);
    // Only stored lines advance the row. Lines "a,1", "* note" and "b,2" fill rows 0 and 1 with no
    // gap.
    ++row;
    return true;
}

void CStringMatrix::LoadLines(const std::vector<CString>& lines, const CString& delimiters)
{
    // With an empty stop word LoadLine cannot return false, so its result is not needed here.
    int row = 0;
    for (const CString& line : lines)
        LoadLine(row, line, delimiters, CString());
}

void CStringMatrix::LoadDelimited(std::istream& in, const CString& delimiters,
                                  const CString& stopWord)
{
    int row = 0;
    std::string line;
    while (std::getline(in, line)) {
        // Text files may carry CR LF; the line end is not part of the line.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Rows stored before the stop word stay in the table.
        if (!LoadLine(row, CString(line), delimiters, stopWord))
            break;
    }
}

void CStringMatrix::LoadDelimitedFile(const CString& path, const CString& delimiters,
                                      const CString& stopWord)
{
    // Binary mode hands the bytes over untranslated; LoadDelimited removes the CR itself.
    std::ifstream in(path.str(), std::ios::binary);
    if (!in)
        return;
    LoadDelimited(in, delimiters, stopWord);
}

bool CStringMatrix::LoadFromClipboard()
{
    const CString text = GetClipboardText();
    if (text.IsEmpty())
        return false;
    const StringVector lines = SplitString(text, "\n");
    std::vector<StringVector> rows;
    // The widest line sets the column count, so all lines are split before anything is stored.
    // Lines of 2, 5 and 3 cells give 5 columns, and the short lines read as empty at their ends.
    size_t n = 0;
    for (const CString& line : lines) {
        rows.push_back(SplitString(line, "\t"));
        n = std::max(n, rows.back().size());
    }
    if (rows.empty() || n == 0)
        return false;
    // The old contents go only here, after every failing return. Unlike LoadLine, no line is left
    // out for being blank or starting with "*".
    SetColumnCount(static_cast<int>(n));
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            SetAt(static_cast<int>(r), static_cast<int>(c), rows[r][c]);
    return true;
}

namespace {

// The items of a text split one at a time at "|", enclosing quotes removed.
std::vector<CString> SplitBarItems(const CString& text)
{
    std::vector<CString> items;
    CString rest = text;
    CString item;
    while (SplitToken(item, rest, "|"))
        items.push_back(item);
    return items;
}

} // namespace

void CStringMatrix::LoadFromListText(const CString& text)
{
    // The bars are split first, then each item is loaded as a comma-separated line under the rules
    // of LoadLine, so the columns must exist already.
    LoadLines(SplitBarItems(text), ",");
}

// --- writing

std::vector<CString> CStringMatrix::ToDelimitedLines(char separator,
                                                     const std::set<int>* skipColumns) const
{
    std::vector<CString> lines;
    const int rows = GetRowCount();
    const int cols = GetColumnCount();
    for (int r = 0; r < rows; ++r) {
        std::string line;
        for (int c = 0; c < cols; ++c) {
            if (skipColumns && skipColumns->count(c))
                continue;
            std::string cell = GetAt(r, c).str();
            // A cell without the separator goes out unchanged, quotes or not.
            if (cell.find(separator) != std::string::npos)
                StdStrQuote(cell, '"', true);
            line += cell;
            // The test uses the table's column number, not the count of cells written. With 4
            // columns and 0 and 2 skipped, column 1 is followed by a separator and column 3 ends
            // the line.
            if (c < cols - 1)
                line += separator;
        }
        lines.emplace_back(std::move(line));
    }
    return lines;
}

CString CStringMatrix::ToListText() const
{
    CString text;
    const std::vector<CString> lines = ToDelimitedLines(',', nullptr);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i)
            text += '|';
        text += lines[i];
    }
    return text;
}

// --- three-column use

void CStringMatrix::AddRow(const CString& a, const CString& b, const CString& c, bool unique)
{
    if (unique && FindRowPair(a, b) != -1)
        return;
    // The count is taken once, because the first SetAt grows column 0 and a fresh GetRowCount
    // would put b and c one row lower.
    const int rows = GetRowCount();
    SetAt(rows, 0, a);
    SetAt(rows, 1, b);
    SetAt(rows, 2, c);
}

int CStringMatrix::FindRowPair(const CString& a, const CString& b) const
{
    const int rows = GetRowCount();
    for (int r = 0; r < rows; ++r)
        if (StrEqual(GetAt(r, 0), a, true) && StrEqual(GetAt(r, 1), b, true))
            return r;
    return -1;
}

void CStringMatrix::GetColumnWhere(int col, std::vector<CString>& out, const CString& prefix) const
{
    const int rows = GetRowCount();
    for (int r = 0; r < rows; ++r) {
        if (!StrStartsWith(GetAt(r, 0), prefix, true))
            continue;
        const CString cell = GetAt(r, col);
        if (cell.IsEmpty())
            continue;
        // The search covers what the caller already had in out, so several calls can gather into
        // one list. The first spelling met is the one kept.
        if (FindStringNoCase(out, cell) == -1)
            out.push_back(cell);
    }
}

CString CStringMatrix::FormatRows(const CString& separator) const
{
    CString text;
    const int rows = GetRowCount();
    for (int r = 0; r < rows; ++r) {
        const CString a = GetAt(r, 0), b = GetAt(r, 1), c = GetAt(r, 2);
        CString note;
        if (!c.IsEmpty() && !StrEqual(c, b, true))
            note.Format("(%s)", c.c_str());
        CString line;
        // Cells "Size", "10", "mm" give "Size: 10 (mm)". The space before the note belongs to the
        // format, so it stays when the note is empty.
        line.Format("%s: %s %s", a.c_str(), b.c_str(), note.c_str());
        if (r)
            text += separator;
        text += line;
    }
    return text;
}

// --- comparing and reordering

bool IsStackWord(const CString& text)
{
    return StrEqual(text, "PUSH", true) || StrEqual(text, "POP", true);
}

void CStringMatrix::DiffByKey(const CStringMatrix& other, int keyCol,
                              std::vector<CString>& missingFromOther,
                              std::vector<CString>& missingHere, int valueCol) const
{
    // With keys A and B here and B and C in other, A goes to missingFromOther and C to
    // missingHere. A missing key that occurs twice is reported twice, and both lists are added to,
    // not emptied.
    const int v = valueCol == -1 ? keyCol : valueCol;
    const int otherRows = other.GetRowCount();
    for (int r = 0; r < otherRows; ++r) {
        const CString key = other.GetAt(r, keyCol);
        if (!IsStackWord(key) && FindRow(keyCol, key) == -1)
            missingHere.push_back(other.GetAt(r, v));
    }
    const int rows = GetRowCount();
    for (int r = 0; r < rows; ++r) {
        const CString key = GetAt(r, keyCol);
        if (!IsStackWord(key) && other.FindRow(keyCol, key) == -1)
            missingFromOther.push_back(GetAt(r, v));
    }
}

// The sort settings live in the comparator, so sorts may run side by side.
void CStringMatrix::SortRowsInto(int col, CStringMatrix& dest, bool ascending, bool numeric) const
{
    struct Entry {
        int row;
        CString text;
        int number;
    };
    // Text and number are taken once per row, so the comparisons do not parse again. Only row
    // numbers are reordered; whole rows are copied at the end.
    std::vector<Entry> entries;
    const int rows = GetRowCount();
    for (int r = 0; r < rows; ++r) {
        const CString text = GetAt(r, col);
        entries.push_back({r, text, numeric ? StrToInt(text) : 0});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [ascending, numeric](const Entry& a, const Entry& b) {
                         int cmp;
                         if (numeric)
                             cmp = a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
                         else
                             cmp = std::strcmp(a.text.c_str(), b.text.c_str());
                         // Descending order flips the test rather than the result, so rows with
                         // equal keys keep their source order both ways.
                         return ascending ? cmp < 0 : cmp > 0;
                     });
    // Source rows are read while dest is written, so dest must be a different table.
    for (size_t i = 0; i < entries.size(); ++i)
        for (int c = 0; c < GetColumnCount(); ++c)
            dest.SetAt(static_cast<int>(i), c, GetAt(entries[i].row, c));
}

// --- key/value list text

void KeyValueListParse(const CString& text, CStringMatrix& table)
{
    // The columns stay, so the caller must pass a table with at least two; "a=1|b=2" gives rows
    // (a, 1) and (b, 2).
    table.ClearRows();
    int row = 0;
    for (const CString& item : SplitBarItems(text)) {
        CString name;
        CString value = item;
        // SplitToken cuts the name off the front of value, and what remains is the value.
        if (!SplitToken(name, value, "="))
            name.Empty();
        table.SetAt(row, 0, name);
        table.SetAt(row, 1, value);
        ++row;
    }
}

void KeyValueListFormat(CString& text, const CStringMatrix& table)
{
    text.Empty();
    const int rows = table.GetRowCount();
    for (int r = 0; r < rows; ++r) {
        if (r)
            text += '|';
        text += table.GetAt(r, 0);
        text += '=';
        text += table.GetAt(r, 1);
    }
}

CString KeyValueListGet(const CString& text, const CString& name)
{
    CStringMatrix table(2);
    KeyValueListParse(text, table);
    const int r = table.FindRow(0, name);
    // An absent name and a name with an empty value both answer an empty text; KeyValueListHas
    // tells them apart.
    return r < 0 ? CString() : table.GetAt(r, 1);
}

bool KeyValueListHas(const CString& text, const CString& name)
{
    CStringMatrix table(2);
    KeyValueListParse(text, table);
    return table.FindRow(0, name) >= 0;
}

void KeyValueListSet(CString& text, const CString& name, const CString& value)
{
    CStringMatrix table(2);
    KeyValueListParse(text, table);
    int r = table.FindRow(0, name);
    if (r < 0) {
        // A new name gets its row before the value is looked at. If the value is empty, RemoveRow
        // takes that row out again and no entry is added.
        r = table.GetRowCount();
        table.SetAt(r, 0, name);
    }
    if (!value.IsEmpty())
        table.SetAt(r, 1, value);
    else
        table.RemoveRow(r);
    // Only the first row with the name is touched, and its spelling stays: setting "B" to "3" in
    // "a=1|b=2" gives "a=1|b=3".
    KeyValueListFormat(text, table);
}
