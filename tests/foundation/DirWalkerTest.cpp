/*
 * Checks a directory walk that is driven by calling Step until it returns false, and the text
 * filters that go with it. The fixture builds a small tree in a temporary folder, and Walk runs a
 * walker to its end and returns the table's rows as pairs, so that a test compares a whole walk at
 * once. A row holds a file's name and path, or marks where a folder begins or ends. The last test
 * needs no disk and feeds the filters short lists of texts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include <unistd.h>

#include "foundation/DirWalker.h"
#include "Services.h"
#include "foundation/StringMatrix.h"

#include "common/TempDir.h"

namespace fs = std::filesystem;

namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

class DirWalkerTest : public ::testing::Test {
protected:
    void Touch(const std::string& rel) const
    {
        m_tmp.Write(rel, "x");
    }
    std::string P(const std::string& rel) const { return (m_dir / rel).string(); }

    static Rows Walk(DirWalker& w, CStringMatrix& table)
    {
        while (w.Step()) {
        }
        Rows rows;
        for (int r = 0; r < table.GetRowCount(); ++r)
            rows.emplace_back(table.GetAt(r, 0).str(), table.GetAt(r, 1).str());
        return rows;
    }
    // This must stay ahead of m_dir: members are initialised in the order declared, and m_dir
    // takes its path from here.
    ScopedTempDir m_tmp{"walker"};
    const fs::path m_dir = m_tmp.Path();
};

} // namespace

TEST_F(DirWalkerTest, RecordsFilesAndFoldersWithPushAndPop)
{
    Touch("a.xml");
    Touch("README");
    Touch("sub/b.xml");
    Touch("sub/notes.txt");
    fs::create_directories(m_dir / "vacant");
    const CString before = GetCurrentDirectory();

    // With drop false the empty folder still gets its PUSH and POP rows; with drop true both are
    // gone. The folder sub keeps its pair either way, as b.xml matches the mask.
    for (bool drop : {false, true}) {
        SCOPED_TRACE(drop);
        CStringMatrix table(2);
        DirWalker w(m_dir.c_str(), "*.xml", true, &table, false, false, false, drop);
        Rows expected = {{"a.xml", P("a.xml")}, {"PUSH", "sub"}, {"b.xml", P("sub/b.xml")}, {"POP", ""}};
        if (!drop) {
            expected.push_back({"PUSH", "vacant"});
            expected.push_back({"POP", ""});
        }
        EXPECT_EQ(Walk(w, table), expected);
        // A finished walker can be asked again and still answers false.
        EXPECT_FALSE(w.Step());
        EXPECT_EQ(GetCurrentDirectory(), before);
    }
}

TEST_F(DirWalkerTest, ReportsEachFileWithItsPaths)
{
    Touch("sub/b.xml");
    // The slash after the root must not show in the results: RelativePath is sub/b.xml, with no
    // leading separator.
    DirWalker w((m_dir.string() + "/").c_str(), "*.xml", true, nullptr);
    ASSERT_TRUE(w.Step());
    EXPECT_EQ(w.CurrentPath(), P("sub/b.xml"));
    EXPECT_EQ(w.RelativePath(), "sub/b.xml");
    EXPECT_FALSE(w.Step());
}

TEST_F(DirWalkerTest, MasksAreSearchedInTurn)
{
    Touch("x.xml");
    Touch("y.kzm");
    Touch("sub/z.xml");
    Touch("sub/w.kzm");
    CStringMatrix table(2);
    DirWalker w(m_dir.c_str(), "*.kzm;*.xml", true, &table);
    // Both masks are run through in one folder before the walk goes deeper, so y.kzm comes before
    // x.xml, and both before sub.
    const Rows expected = {{"y.kzm", P("y.kzm")}, {"x.xml", P("x.xml")}, {"PUSH", "sub"},
                           {"w.kzm", P("sub/w.kzm")}, {"z.xml", P("sub/z.xml")}, {"POP", ""}};
    EXPECT_EQ(Walk(w, table), expected);
}

TEST_F(DirWalkerTest, FiltersUnderscoresAndLNumbers)
{
    Touch("L12 yard.xml");
    Touch("Layout.xml");
    Touch("_draft.xml");
    Touch("_private/L13 deep.xml");
    CStringMatrix table(2);
    DirWalker w(m_dir.c_str(), "*.xml", true, &table, false, true, true, false);
    // L13 deep.xml would pass the number filter, so its absence, with no PUSH row either, shows
    // that the underscore rule covers folders too.
    EXPECT_EQ(Walk(w, table), (Rows{{"L12 yard.xml", P("L12 yard.xml")}}));
}

TEST_F(DirWalkerTest, WithoutSubfoldersAFolderGivesOnlyItsPushRow)
{
    Touch("a.kzm");
    Touch("sub/b.kzm");
    CStringMatrix table(2);
    DirWalker w(m_dir.c_str(), "*.*", false, &table);
    // Without subfolders PUSH carries the folder's full path and has no POP, whereas a walk into
    // subfolders writes the bare name.
    EXPECT_EQ(Walk(w, table), (Rows{{"a.kzm", P("a.kzm")}, {"PUSH", P("sub")}}));
}

TEST_F(DirWalkerTest, RemoveFoundTakesOutRowsOfFilesThatExist)
{
    Touch("a.xml");
    Touch("b.xml");
    CStringMatrix table(2);
    table.SetAt(0, 0, "a.xml");
    table.SetAt(0, 1, CString(P("A.XML"))); // paths compare ignoring case
    table.SetAt(1, 0, "gone.xml");
    table.SetAt(1, 1, CString(P("gone.xml")));
    table.SetAt(2, 0, "b.xml");
    table.SetAt(2, 1, CString(P("b.xml")));
    // The fifth argument makes the walk remove rows instead of adding them, so what remains is the
    // one path it did not meet.
    DirWalker w(m_dir.c_str(), "*.xml", false, &table, true);
    EXPECT_EQ(Walk(w, table), (Rows{{"gone.xml", P("gone.xml")}}));
}

TEST_F(DirWalkerTest, StoppingEarlyAndMissingRootsLeaveNoTrace)
{
    Touch("a/b/c/d.xml");
    const CString before = GetCurrentDirectory();
    {
        // The walker is destroyed after one step, with its file three folders down, and the
        // current directory must be unchanged.
        DirWalker w(m_dir.c_str(), "*.xml", true, nullptr);
        ASSERT_TRUE(w.Step());
    }
    EXPECT_EQ(GetCurrentDirectory(), before);
    CStringMatrix table(2);
    DirWalker missing(P("nowhere").c_str(), "*.xml", true, &table);
    EXPECT_FALSE(missing.Step());
    EXPECT_EQ(table.GetRowCount(), 0);
}

TEST(DirWalkerFilters, TextTests)
{
    // A bare L1 is not enough, though L1 a is. Linf.xml matters because number parsers such as
    // strtod accept inf.
    const std::pair<const char*, bool> lnumbers[] = {
        {"L12 yard.xml", true}, {"l05.kzm", true}, {"L1 a", true}, {"Layout.xml", false},
        {"L1", false},          {"Linf.xml", false}, {"X12.xml", false},
    };
    for (const auto& [text, expected] : lnumbers)
        EXPECT_EQ(StartsWithLNumber(text), expected) << text;

    const std::pair<const char*, bool> literals[] = {
        {"abc", true},       {"Yard track", false}, {"res\\icon.bmp", true}, {"http://x.org", true},
        {"IDR_MAIN", true},  {"%d cars", true},      {"  Siding  ", false},  {"a\\b long", true},
    };
    for (const auto& [text, expected] : literals)
        EXPECT_EQ(IsIgnoredLiteral(text), expected) << text;

    // True means the line is skipped. Leading blanks and odd case do not hide an include, and font
    // = 1; is kept although FONT 8 is skipped.
    const std::pair<const char*, bool> lines[] = {
        {"TRACE(\"x\");", true},        {"  #Include <a.h>", true}, {"// note", true},
        {"x.AddTag(\"a\");", true},     {"font = 1;", false},       {"FONT 8", true},
        {"s = GetLabel();", true},      {"QXElement* e;", true},    {"GetProfileString(a)", true},
        {"msg = \"Yard track\";", false},
    };
    for (const auto& [text, expected] : lines)
        EXPECT_EQ(IsIgnoredSourceLine(text), expected) << text;
}
