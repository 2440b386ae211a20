// The string ripper and the resource-script conversions over it: which
// lines give a literal, the walk over a tree, and the files the actions
// write or refuse to write.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "MessageBox.h"
#include "common/FullDisk.h"
#include "common/TempDir.h"
#include "foundation/ResourceStrings.h"
#include "foundation/StringMatrix.h"
#include "foundation/StringRipper.h"

namespace fs = std::filesystem;

namespace string_ripper_test {

// Reads in binary so that line ends are compared as written. A missing file reads as an empty
// string.
std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

CString Str(const fs::path& p)
{
    return CString(p.string());
}

TEST(StringRipperTest, RipLineTakesOnlyTheFirstLiteralOfAKeptLine)
{
    // A null literal means that RipLine must return false. Only the first literal of a line
    // counts: when it is too short, a longer one after it is not tried.
    struct Case {
        const char* line;
        const char* literal; // null: the line gives nothing
    };
    const Case cases[] = {
        {"x = MsgBox(\"Hello world\");", "Hello world"},
        {"// \"Long literal here\"", nullptr},
        {"   // \"Long literal here\"", nullptr},
        {"#INCLUDE \"someheader.h\"", nullptr},
        {"TRACE(\"Long literal here\");", nullptr},
        {"elem.AddTag(\"Long literal\");", nullptr},
        {"f(\"abc\", \"longer\")", nullptr},    // the first literal is too short
        {"f(\"C:\\\\path\\\\file\")", nullptr}, // a backslash
        {"f(\"Line one\\n\")", nullptr},
        {"f(\"say \\\"hi\\\" now\")", nullptr},              // escaped quotes: a backslash too
        {"f(\"say \"\"hi\"\" now\")", "say \"\"hi\"\" now"}, // doubled quotes stay inside
        {"f(\"    \")", nullptr},                            // blanks only
        {"f(\"  abcd\")", "  abcd"},                         // kept with its blanks
        {"f(\"\")", nullptr}, // an empty literal reads as a doubled quote
        {"f(\"http://x.org\")", nullptr},
        {"f(\"IDR_MAINFRAME\")", nullptr},
        {"f(\"%d items\")", nullptr},
        {"no quotes at all", nullptr},
        {"", nullptr},
        {"f(\"unclosed literal", nullptr},
    };
    CStringRipper ripper;
    for (const Case& c : cases) {
        // The preset value shows whether a refused line leaves the output argument alone, so a
        // caller may keep an earlier value in it.
        CString literal = "unchanged";
        const bool got = ripper.RipLine(c.line, literal);
        EXPECT_EQ(got, c.literal != nullptr) << c.line;
        if (c.literal)
            EXPECT_EQ(literal, c.literal) << c.line;
        else
            EXPECT_EQ(literal, "unchanged") << c.line;
    }
}

TEST(StringRipperTest, FindStringQuotePassesEscapedAndDoubledQuotes)
{
    // expected is the index of the first quote that counts at or after start, or -1.
    struct Case {
        const char* text;
        int start;
        int expected;
    };
    // In a\\"b the two backslashes pair up, so the quote at 3 is not escaped. In a""b" the doubled
    // pair is passed as a whole and 4 is found. Starting at 1 in "abc" skips the opening quote and
    // finds the closing one. A start below 0 or at or beyond the end gives -1.
    const Case cases[] = {
        {"\"abc\"", 0, 0},  {"\"abc\"", 1, 4},  {"a\\\"b\"", 0, 4}, {"\\\"x\"", 0, 3},
        {"a\\\\\"b", 0, 3}, {"a\"\"b\"", 0, 4}, {"abc", 0, -1},     {"abc", -1, -1},
        {"abc", 4, -1},     {"ab\"", 3, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindStringQuote(c.text, c.start), c.expected) << c.text << " from " << c.start;
}

TEST(StringRipperTest, RipFolderWalksEveryMaskAndSkipsUnderscoreFolders)
{
    ScopedTempDir dir("rip");
    dir.Write("a.cpp", "int x;\n\tMsgBox(\"Hello world\");\n");
    dir.Write("sub/b.h", "#define T \"Header text\"\n");
    dir.Write("sub/c.txt", "\"Not this kind\"\n");
    dir.Write("_skip/d.cpp", "\"Skipped folder\"\n");
    dir.Write("_e.cpp", "\"Skipped file\"\n");
    // The columns are file name, line number, line text and literal.
    CStringMatrix rows(4);
    // The masks after the folder are separated by semicolons and apply in subfolders as well.
    ASSERT_TRUE(CStringRipper().RipFolder(Str(dir.Path() / "*.cpp;*.h"), rows));
    ASSERT_EQ(rows.GetRowCount(), 2);
    EXPECT_EQ(rows.GetRow(0),
              (std::vector<CString>{"a.cpp", "2", " MsgBox(\"Hello world\");", "Hello world"}));
    // The file is given by its bare name, without the subfolder sub.
    EXPECT_EQ(rows.GetAt(1, 0), "b.h");
    EXPECT_EQ(rows.GetAt(1, 3), "Header text");

    CStringMatrix none(4);
    // A missing folder and a mask that matches nothing both return false and add no rows.
    EXPECT_FALSE(CStringRipper().RipFolder(Str(dir.Path() / "missing" / "*.cpp"), none));
    EXPECT_FALSE(CStringRipper().RipFolder(Str(dir.Path() / "*.xyz"), none));
    EXPECT_EQ(none.GetRowCount(), 0);
}

class RipperActionTest : public ::testing::Test {
protected:
    // Each test gets a new fixture object, and with it an empty folder and an empty record of
    // boxes.
    ScopedTempDir m_dir{"ripact"};
    // Takes the place of the real message boxes and records their texts, so the actions run
    // without anyone to answer them.
    ScriptedMessageBoxes m_boxes;
};

TEST_F(RipperActionTest, DumpWritesTabRowsAndSaysSavedOnlyAfterAGoodWrite)
{
    m_dir.Write("src/a.cpp", "x = MsgBox(\"Hello, world\");\n");
    // The output lies outside the folder that is read.
    const fs::path out = m_dir.Path() / "out.txt";
    const CString told = DumpQuotedStringsToFile(Str(m_dir.Path() / "src" / "*.cpp"), Str(out));
    EXPECT_EQ(told, "File saved to " + Str(out));
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    // The action returns the same text that it shows, so either one may be checked.
    EXPECT_EQ(m_boxes.LastText(), told);
    // The rows are separated by tabs, so the comma in the literal needs no extra quotes.
    EXPECT_EQ(ReadAll(out), "a.cpp\t1\tx = MsgBox(\"Hello, world\");\tHello, world\r\n");

    // Nothing to read: said so, and the earlier output is left alone.
    m_boxes.Clear();
    // The output path is the one just written, which shows that a failed run does not empty an
    // existing file first.
    const CString missing =
        DumpQuotedStringsToFile(Str(m_dir.Path() / "nothere" / "*.cpp"), Str(out));
    EXPECT_EQ(missing.Find("File saved to"), -1) << missing;
    EXPECT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(ReadAll(out), "a.cpp\t1\tx = MsgBox(\"Hello, world\");\tHello, world\r\n");
}

TEST_F(RipperActionTest, FilesThatCannotBeReadAreNamedAfterTheSave)
{
    m_dir.Write("src/a.cpp", "x = MsgBox(\"Hello world\");\n");
    // A pipe is never read as a file.
    const fs::path pipe = m_dir.Path() / "src" / "b.cpp";
    // Opening a pipe for reading waits until someone writes to it, so an action that tried would
    // hang here for good.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const fs::path out = m_dir.Path() / "out.txt";
    const CString told = DumpQuotedStringsToFile(Str(m_dir.Path() / "src" / "*.cpp"), Str(out));
    // One unreadable file does not stop the run: the rest is saved, and the file is named with its
    // full path after the success line.
    EXPECT_EQ(told, "File saved to " + Str(out) + "\n\nThis file could not be read:\n" + Str(pipe));
    EXPECT_EQ(ReadAll(out), "a.cpp\t1\tx = MsgBox(\"Hello world\");\tHello world\r\n");
}

TEST_F(RipperActionTest, WriteFailuresAreReportedAndLeaveTheOldFile)
{
    m_dir.Write("a.rc", std::string("CAPTION \"") + std::string(200, 'x') + "\"\n");
    const fs::path out = m_dir.Path() / "out.csv";
    m_dir.Write("out.csv", "old");
    const CString rc = Str(m_dir.Path() / "a.rc");
    // The write itself fails here, not the opening of the path. The old content must survive, so
    // the target may not be emptied before the new data is complete.
    const CString full = WithFullDisk([&] { return ConvertRcToCsvFile(rc, Str(out)); });
    EXPECT_TRUE(full.Find("Could not write") == 0) << full;
    EXPECT_EQ(ReadAll(out), "old");

    // A folder that does not exist, a path with a drive letter, and no path at all.
    for (const CString& target :
         {Str(m_dir.Path() / "no" / "such" / "x.csv"), CString("C:\\out.csv"), CString()}) {
        const CString told = ConvertRcToCsvFile(rc, target);
        EXPECT_EQ(told.Find("File saved to"), -1) << told;
    }
    // Where a backslash is an ordinary character, this would be a valid file name in the current
    // folder, so the refusal must leave no such file.
    EXPECT_FALSE(fs::exists("C:\\out.csv"));
}

TEST_F(RipperActionTest, RcToCsvAndBackTranslatesTheScript)
{
    m_dir.Write("strings.rc", "MENUITEM \"Open, then close\", 1\nLTEXT \"OK\"\n"
                              "PUSHBUTTON \"Cancel OK\", 2\n");
    const CString rc = Str(m_dir.Path() / "strings.rc");
    const fs::path csv = m_dir.Path() / "strings.csv";
    ConvertRcToCsvFile(rc, Str(csv));
    // Only the value with a comma is quoted, which keeps it in one column when the table is read
    // back.
    EXPECT_EQ(ReadAll(csv), "1,\"Open, then close\"\r\n3,Cancel OK\r\n");

    // The translator's third column; the quoted token reads back whole.
    m_dir.Write("in.csv", "1,\"Open, then close\",\"Ouvrir, puis fermer\"\n3,Cancel OK,\n"
                          "3,OK,Okay\n2,OK,D'accord\n3,Okay,Fine\nx,OK,Bad\n99,OK,Beyond\n");
    const CString told = CsvToRcFile(rc, Str(m_dir.Path() / "in.csv"));
    const fs::path outRc = m_dir.Path() / "strings_OUT.rc";
    EXPECT_EQ(told, "File saved to " + Str(outRc));
    // The result is written with \r\n although the script was read with \n.
    EXPECT_EQ(ReadAll(outRc), "MENUITEM \"Ouvrir, puis fermer\", 1\r\nLTEXT \"D'accord\"\r\n"
                              "PUSHBUTTON \"Cancel Fine\", 2\r\n");
}

TEST_F(RipperActionTest, CsvToRcWritesNoOutputFromAnUnreadableInput)
{
    m_dir.Write("strings.rc", "LTEXT \"OK\"\n");
    m_dir.Write("in.csv", "1,OK,Okay\n");
    const CString rc = Str(m_dir.Path() / "strings.rc");
    const CString csv = Str(m_dir.Path() / "in.csv");
    const CString missing = Str(m_dir.Path() / "missing.rc");
    // Each pair has one readable and one missing file, so both inputs are shown to be needed
    // before anything is written.
    for (const auto& [script, table] :
         {std::pair{missing, csv}, std::pair{rc, Str(m_dir.Path() / "x.csv")}}) {
        const CString told = CsvToRcFile(script, table);
        EXPECT_TRUE(told.Find("Could not read") == 0) << told;
    }
    EXPECT_EQ(CsvToRcFile(rc, ""), "No input file was given");
    // A path of blanks only counts as no path.
    EXPECT_EQ(ConvertRcToCsvFile(rc, " "), "No output file was given");
    EXPECT_FALSE(fs::exists(m_dir.Path() / "missing_OUT.rc"));
    EXPECT_FALSE(fs::exists(m_dir.Path() / "strings_OUT.rc"));
}

TEST(StringRipperTest, TranslatedScriptPathKeepsFolderAndExtension)
{
    EXPECT_EQ(MakeTranslatedScriptPath("/data/res/strings.rc"), "/data/res/strings_OUT.rc");
    // Without an extension the suffix simply goes at the end.
    EXPECT_EQ(MakeTranslatedScriptPath("/data/res/notes"), "/data/res/notes_OUT");
}

TEST(StringRipperTest, ExtResourceStringsListOnlyTextsWithLineBreaks)
{
    // The number range is closed at 40663: that text is listed, the one at 40664 is not although
    // it has a line break. 40000 is left out because its text has none.
    RegisterResString(40000, "one line");
    RegisterResString(40001, "two\nlines");
    RegisterResString(40663, "a\r\nb");
    RegisterResString(40664, "past\nthe end");
    // Line breaks appear as the two characters \n or \r\n spelled out, so each entry stays on one
    // line. Entries are separated by a real line break, with none after the last.
    EXPECT_EQ(ListExtResourceStrings(), "40001\ttwo\\nlines\r\n40663\ta\\r\\nb");
}

} // namespace string_ripper_test
