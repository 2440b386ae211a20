/*
 * Exercises a table of strings held column by column: cells and rows are set, loaded from lines, a
 * stream, a file, the clipboard or a list text, then read, compared, sorted and written out again.
 * Column zero alone decides how many rows a table has, so cells lying deeper in other columns can
 * be read but are not counted. The key=value list functions are tested at the end, with a
 * two-column table as their parsed form. The clipboard test installs a process-wide service and
 * has to remove it before its local object dies.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <unistd.h>

#include "foundation/Clipboard.h"
#include "foundation/StringMatrix.h"

using Texts = std::vector<CString>;

namespace {

// Reads only rows below GetRowCount(), so cells that lie deeper than column zero never appear in
// the result.
Texts Column(const CStringMatrix& m, int col)
{
    Texts out;
    for (int r = 0; r < m.GetRowCount(); ++r)
        out.push_back(m.GetAt(r, col));
    return out;
}

} // namespace

TEST(StringMatrixTest, RowsGoByColumnZero)
{
    TextTable t;
    EXPECT_EQ(t.GetColumnCount(), 3);
    // Column 2 grows to hold index 5 while column 0 stays empty. The cell can be read, yet the
    // table has no rows, so FindRow has nothing to search and GetRow(5) is empty.
    t.SetAt(5, 2, "deep");
    EXPECT_EQ(t.GetRowCount(), 0);
    EXPECT_EQ(t.GetAt(5, 2), "deep");
    EXPECT_EQ(t.GetAt(4, 2), "");
    EXPECT_EQ(t.GetAt(-1, 2), "");
    EXPECT_EQ(t.FindRow(2, "deep"), -1);
    EXPECT_TRUE(t.GetRow(5).empty());
    EXPECT_THROW(t.SetAt(-1, 0, "x"), std::invalid_argument);

    // A row is fitted to the three columns: the fourth value is dropped, and the missing values of
    // the next row become empty cells.
    t.SetRow(0, {"a", "b", "c", "ignored"});
    t.SetRow(1, {"d"});
    EXPECT_EQ(t.GetRowCount(), 2);
    EXPECT_EQ(t.GetRow(0), (Texts{"a", "b", "c"}));
    EXPECT_EQ(t.GetRow(1), (Texts{"d", "", ""}));
    EXPECT_EQ(t.FindRow(0, "D"), 1);

    // Removing a row touches only the columns that have it.
    t.RemoveRow(1);
    // Column 0 had two cells and column 2 had six. Both lose index 1, so "deep" moves up from
    // index 5 to 4 although it lies below the last counted row.
    EXPECT_EQ(t.GetRowCount(), 1);
    EXPECT_EQ(t.GetAt(5, 2), "");
    EXPECT_EQ(t.GetAt(4, 2), "deep");
    // Index 7 lies past the end of the columns, so nothing moves.
    t.RemoveRow(7);
    EXPECT_EQ(t.GetAt(4, 2), "deep");

    CStringMatrix copy(t);
    EXPECT_EQ(copy.GetColumnCount(), 3);
    EXPECT_EQ(copy.GetRow(0), (Texts{"a", "b", "c"}));
    EXPECT_EQ(copy.GetAt(4, 2), ""); // beyond the source's row count

    // Clearing rows keeps the columns; setting the column count to 0 removes column zero itself,
    // and the reads and the removal after it must cope with that.
    t.ClearRows();
    EXPECT_EQ(t.GetColumnCount(), 3);
    EXPECT_EQ(t.GetRowCount(), 0);
    t.SetColumnCount(0);
    EXPECT_EQ(t.GetColumnCount(), 0);
    EXPECT_EQ(t.GetRowCount(), 0);
    EXPECT_TRUE(t.GetRow(0).empty());
    t.RemoveRow(0);
}

TEST(StringMatrixTest, LoadLines)
{
    CStringMatrix m(2);
    // Two of the five lines become rows. Blank lines are skipped, and so is a line whose very
    // first character is "*"; a space before the star makes the line data. Fields are trimmed, and
    // "c" has no column to go to.
    m.LoadLines({"a , b , c", "", "   ", "*comment, x", " *x, y"}, ",");
    ASSERT_EQ(m.GetRowCount(), 2);
    EXPECT_EQ(m.GetRow(0), (Texts{"a", "b"}));
    EXPECT_EQ(m.GetRow(1), (Texts{"*x", "y"}));

    // Either kind of quote protects a comma and is then removed. Row 1 now has a single field, so
    // the "y" left there by the first load must be cleared.
    m.LoadLines({"\"p, q\", 'r'", "only"}, ",");
    EXPECT_EQ(m.GetRow(0), (Texts{"p, q", "r"}));
    EXPECT_EQ(m.GetRow(1), (Texts{"only", ""}));

    // Rows beyond those loaded keep their cells.
    CStringMatrix keep(1);
    keep.LoadLines({"1", "2", "3"}, ",");
    keep.LoadLines({"x"}, ",");
    EXPECT_EQ(Column(keep, 0), (Texts{"x", "2", "3"}));

    // Without columns there is nowhere to put a field, so loading adds no rows.
    CStringMatrix none;
    none.LoadLines({"a,b"}, ",");
    EXPECT_EQ(none.GetRowCount(), 0);
}

TEST(StringMatrixTest, LoadDelimitedStopsAtTheStopWord)
{
    CStringMatrix m(2);
    // The stop word is matched whatever its case: reading ends at "End;x", and neither that line
    // nor the one after it is stored. Carriage returns must not end up in the last column.
    std::istringstream in("name;value\r\n* note\r\nspeed;10\r\nEnd;x\r\nlater;1\r\n");
    m.LoadDelimited(in, ";", "END");
    EXPECT_EQ(Column(m, 0), (Texts{"name", "speed"}));
    EXPECT_EQ(Column(m, 1), (Texts{"value", "10"}));

    // The process id in the name keeps test runs at the same time from sharing a file.
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("vm-matrix-" + std::to_string(::getpid()) + ".txt");
    {
        // The inner block closes the stream, which flushes the text before it is loaded. The last
        // line has no line end and must still count.
        std::ofstream out(path, std::ios::binary);
        out << "a\tb\nc\td";
    }
    CStringMatrix f(2);
    f.LoadDelimitedFile(path.string().c_str(), "\t", "");
    EXPECT_EQ(Column(f, 1), (Texts{"b", "d"}));
    std::filesystem::remove(path);

    // The file is gone now; a load that cannot open it leaves the earlier rows alone.
    f.LoadDelimitedFile(path.string().c_str(), "\t", "");
    EXPECT_EQ(Column(f, 1), (Texts{"b", "d"}));
}

TEST(StringMatrixTest, LoadFromClipboard)
{
    // The service is registered by address, so it must be set back to null before this local goes
    // out of scope.
    MemoryClipboard clipboard;
    SetClipboardService(&clipboard);
    CStringMatrix m(1);
    m.SetAt(0, 0, "old");
    // With no text to take, the load reports false and keeps the old cells.
    EXPECT_FALSE(m.LoadFromClipboard());
    EXPECT_EQ(m.GetAt(0, 0), "old");

    ASSERT_TRUE(clipboard.Open());
    // The table takes its width from the text, growing from one column to three, and the short
    // "Spur 1" row is filled up with an empty cell.
    clipboard.PutText("Name\tLength\tNote\r\nSpur 1\t120\r\nYard\t300\tlong\r\n");
    clipboard.Close();
    EXPECT_TRUE(m.LoadFromClipboard());
    EXPECT_EQ(m.GetColumnCount(), 3);
    EXPECT_EQ(m.GetRowCount(), 3);
    EXPECT_EQ(m.GetRow(1), (Texts{"Spur 1", "120", ""}));
    EXPECT_EQ(m.GetRow(2), (Texts{"Yard", "300", "long"}));
    SetClipboardService(nullptr);
}

TEST(StringMatrixTest, WritingAndListText)
{
    CStringMatrix m(3);
    // A field holding the separator is put in quotes, and quotes inside it are doubled.
    m.SetRow(0, {"a", "b,c", "d"});
    m.SetRow(1, {"e", "say \"hi\", now", ""});
    EXPECT_EQ(m.ToDelimitedLines(',', nullptr), (Texts{"a,\"b,c\",d", "e,\"say \"\"hi\"\", now\","}));
    const std::set<int> skipLast{2}, skipMiddle{1};
    // The set names columns to leave out. A separator follows each written column except the
    // table's last, so leaving out column 2 still ends the line with a comma, while leaving out
    // column 1 gives "a;d".
    EXPECT_EQ(m.ToDelimitedLines(',', &skipLast), (Texts{"a,\"b,c\",", "e,\"say \"\"hi\"\", now\","}));
    EXPECT_EQ(m.ToDelimitedLines(';', &skipMiddle), (Texts{"a;d", "e;"}));

    CStringMatrix simple(2);
    simple.SetRow(0, {"x", "1"});
    simple.SetRow(1, {"y", "2"});
    EXPECT_EQ(simple.ToListText(), "x,1|y,2");
    EXPECT_EQ(CStringMatrix(2).ToListText(), "");

    CStringMatrix back(2);
    // Commas part the cells and bars the rows, except inside quotes: "z,w" stays one cell.
    back.LoadFromListText("x,1|y,2|\"z,w\",3");
    EXPECT_EQ(Column(back, 0), (Texts{"x", "y", "z,w"}));
    EXPECT_EQ(Column(back, 1), (Texts{"1", "2", "3"}));
}

TEST(StringMatrixTest, ThreeColumnUse)
{
    TextTable t;
    // With true as last argument, a row is refused if its first two cells are already there in any
    // case; the note "dup" does not make it different. With false the repeat is added, so five
    // calls give four rows.
    t.AddRow("Track", "T1", "", true);
    t.AddRow("track", "t1", "dup", true);
    t.AddRow("Train", "Local", "local", false);
    t.AddRow("Track", "T2", "spur", false);
    t.AddRow("Track", "T1", "again", false);
    EXPECT_EQ(t.GetRowCount(), 4);
    // A note goes in parentheses, but is left out when empty or when it only repeats the second
    // cell, as "local" does for "Local". The space before it stays.
    EXPECT_EQ(t.FormatRows("\n"), "Track: T1 \nTrain: Local \nTrack: T2 (spur)\nTrack: T1 (again)");

    Texts out{"t2"};
    // Rows are chosen by column 0, where part of a word in any case is enough: "TRA" finds Track
    // and Train. Values are appended unless the list has them already, so "T2" is dropped because
    // of "t2".
    t.GetColumnWhere(1, out, "TRA");
    EXPECT_EQ(out, (Texts{"t2", "T1", "Local"}));
    Texts notes;
    t.GetColumnWhere(2, notes, "track");
    EXPECT_EQ(notes, (Texts{"spur", "again"}));
    Texts all;
    t.GetColumnWhere(0, all, "");
    EXPECT_EQ(all, (Texts{"Track", "Train"}));
}

TEST(StringMatrixTest, DiffByKeySkipsStackWords)
{
    CStringMatrix mine(2), theirs(2);
    mine.SetRow(0, {"A", "1"});
    mine.SetRow(1, {"push", "x"});
    mine.SetRow(2, {"B", "2"});
    theirs.SetRow(0, {"a", "10"});
    theirs.SetRow(1, {"C", "30"});
    theirs.SetRow(2, {"Pop", "y"});

    Texts fromOther{"old"}, here;
    // The third argument receives the keys of mine that theirs lacks, after what it already held,
    // and the fourth the reverse. "A" and "a" are the same key; push and pop rows are passed over
    // on both sides.
    mine.DiffByKey(theirs, 0, fromOther, here);
    EXPECT_EQ(fromOther, (Texts{"old", "B"}));
    EXPECT_EQ(here, (Texts{"C"}));

    Texts v1, v2;
    // The last argument picks the column to report instead of the key: B gives "2" and C gives
    // "30".
    mine.DiffByKey(theirs, 0, v1, v2, 1);
    EXPECT_EQ(v1, (Texts{"2"}));
    EXPECT_EQ(v2, (Texts{"30"}));
}

TEST(StringMatrixTest, SortRowsInto)
{
    CStringMatrix m(2);
    m.SetRow(0, {"10", "ten"});
    m.SetRow(1, {"9", "nine"});
    m.SetRow(2, {"", "none"});
    m.SetRow(3, {"b", "bee"});
    m.SetRow(4, {"B", "Bee"});

    struct Case {
        bool ascending;
        bool numeric;
        Texts order;
    };
    // As text "10" comes before "9"; as numbers 9 comes before 10, and cells that are not numbers
    // count as 0. Such ties keep their source order in both directions: none, bee, Bee.
    const Case cases[] = {
        {true, false, {"none", "ten", "nine", "Bee", "bee"}},
        {false, false, {"bee", "Bee", "nine", "ten", "none"}},
        {true, true, {"none", "bee", "Bee", "nine", "ten"}},
        {false, true, {"ten", "nine", "none", "bee", "Bee"}},
    };
    for (const Case& c : cases) {
        CStringMatrix dest(3);
        // This cell is beyond the five sorted rows and in a column the source does not have, so
        // sorting into dest must not touch it.
        dest.SetAt(6, 2, "kept");
        m.SortRowsInto(0, dest, c.ascending, c.numeric);
        EXPECT_EQ(Column(dest, 1), c.order) << c.ascending << c.numeric;
        EXPECT_EQ(dest.GetAt(6, 2), "kept");
    }
}

TEST(KeyValueListTest, ParseGetHasSet)
{
    CStringMatrix t(2);
    KeyValueListParse("", t);
    EXPECT_EQ(t.GetRowCount(), 0);
    // The empty item between the two bars still takes a row, which keeps positions in step with
    // the text. An item without "=" gets an empty value, and quotes protect a bar.
    KeyValueListParse("a=1||b = 2 |noval|\"x|y\"=3", t);
    EXPECT_EQ(Column(t, 0), (Texts{"a", "", "b", "noval", "x|y"}));
    EXPECT_EQ(Column(t, 1), (Texts{"1", "", "2", "", "3"}));

    struct GetCase {
        const char* text;
        const char* name;
        const char* value;
        bool has;
    };
    // The value starts after the first "=", so "a==b" gives "=b", and quotes stay part of it. Has
    // is needed to tell "flag", present without a value, from a name that is absent.
    const GetCase gets[] = {
        {"Speed = 'fast' |Dir=E", "speed", "'fast'", true},
        {"Speed=10|Dir=E", "DIR", "E", true},
        {"Speed=10", "Dir", "", false},
        {"flag", "FLAG", "", true},
        {"", "x", "", false},
        {"a==b", "a", "=b", true},
    };
    for (const GetCase& g : gets) {
        EXPECT_EQ(KeyValueListGet(g.text, g.name), g.value) << g.text;
        EXPECT_EQ(KeyValueListHas(g.text, g.name), g.has) << g.text;
    }

    struct SetCase {
        const char* before;
        const char* name;
        const char* value;
        const char* after;
    };
    // An existing entry keeps its place and its own spelling, a new one goes to the end, and an
    // empty value removes the entry. The whole text is written anew, which turns "a = 1" into
    // "a=1".
    const SetCase sets[] = {
        {"a=1|b=2", "A", "9", "a=9|b=2"},
        {"a=1|b=2", "c", "3", "a=1|b=2|c=3"},
        {"a=1|b=2", "a", "", "b=2"},
        {"a=1|b=2", "zz", "", "a=1|b=2"},
        {"", "k", "v", "k=v"},
        {"a = 1", "b", "2", "a=1|b=2"},
    };
    for (const SetCase& s : sets) {
        CString text = s.before;
        KeyValueListSet(text, s.name, s.value);
        EXPECT_EQ(text, s.after) << s.before << " / " << s.name;
    }

    // A table without rows must still overwrite the old text.
    CString formatted = "stale";
    KeyValueListFormat(formatted, CStringMatrix(2));
    EXPECT_EQ(formatted, "");
}
