// The small value operations every subsystem leans on: file-name parts,
// the integer settings accessors, text replacement, the standard-string
// conversion and the first-token splitter, each over a table of edge cases.
#include <gtest/gtest.h>

#include <string>

#include "Services.h"
#include "common/TempDir.h"
#include "foundation/Filename.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "foundation/Tokenizer.h"

namespace value_ops_test {

TEST(ValueOps, FileNamePartsOfAbsoluteAndRelativePaths)
{
    ScopedTempDir tmp{"valueops"};
    // The relative row is resolved against the current directory, so the test moves into a folder
    // of its own. Being declared after tmp, this object is destroyed before it.
    DirChanger into(CString(tmp.Path().string()));
    // Read back after the change, so the expected paths use the spelling the program itself
    // reports.
    const CString cwd = GetCurrentDirectory();
    const CString longFolder = "/" + CString(std::string(300, 'd')) + "/";
    struct Case {
        CString text, path, folder, name, ext;
    };
    // Backslashes become slashes and ".." is folded away, so "C:\a\..\b\c.txt" turns into
    // "C:/b/c.txt". The extension starts at the last dot and keeps it: "map.old.bak" splits into
    // "map.old" and ".bak", while ".kzm" is all extension with an empty name. An empty text stays
    // empty and does not become the current directory.
    const Case cases[] = {
        {"", "", "", "", ""},
        {"yard.kzm", cwd + "/yard.kzm", cwd + "/", "yard", ".kzm"},
        {"C:\\a\\..\\b\\c.txt", "C:/b/c.txt", "C:/b/", "c", ".txt"},
        {"/maps/map.old.bak", "/maps/map.old.bak", "/maps/", "map.old", ".bak"},
        {"/maps/README", "/maps/README", "/maps/", "README", ""},
        {"/maps/.kzm", "/maps/.kzm", "/maps/", "", ".kzm"},
        {"C:\\Layouts\\", "C:/Layouts/", "C:/Layouts/", "", ""},
        // Past the old 260-byte limit the path is kept whole.
        {longFolder + "x.kzm", longFolder + "x.kzm", longFolder, "x", ".kzm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.c_str());
        const CFilename f(c.text);
        EXPECT_EQ(f.GetPath(), c.path);
        EXPECT_EQ(f.GetFolder(), c.folder);
        EXPECT_EQ(f.GetBaseName(), c.name);
        EXPECT_EQ(f.GetExtension(), c.ext);
        EXPECT_EQ(f.GetFileName(), c.name + c.ext);
        // FileNameOf gets the raw text, backslashes included, and must agree with the class.
        EXPECT_EQ(FileNameOf(c.text), c.name + c.ext);
    }
    CFilename cleared("C:\\a\\b.txt");
    cleared.Clear();
    EXPECT_TRUE(cleared.GetPath().IsEmpty());
    EXPECT_TRUE(cleared.GetFileName().IsEmpty());
}

TEST(ValueOps, IntegerSettingsReadLikeADecimalConversion)
{
    Settings s;
    // Conversion skips leading blanks, takes a sign and digits, and stops at the first other
    // character. "0x10" therefore reads as 0, and a text without digits gives 0 as well.
    const struct {
        const char* text;
        int value;
    } cases[] = {{" 42", 42}, {"12abc", 12}, {"0x10", 0}, {"", 0}, {"-", 0}, {"abc", 0}, {"+5", 5}};
    for (const auto& c : cases) {
        s[312].value = c.text;
        EXPECT_EQ(s.GetInt(312), c.value) << c.text;
    }
    s.SetInt(312, -7);
    // SetInt stores the number as decimal text, the same form GetInt parses.
    EXPECT_EQ(s[312].value, "-7");
    EXPECT_EQ(s.GetInt(312), -7);
    s.SetInt(312, 0);
    EXPECT_EQ(s[312].value, "0");
}

TEST(ValueOps, ReplaceAllScansLeftToRightWithoutRescanning)
{
    // The scan goes on behind the inserted text, so a replacement that contains the search text
    // ends: "&" becomes "&&" once. In "aaa" the first two letters match and the third is left,
    // giving "ba". A line end that already is "\r\n" gains a second "\r", because just the "\n" is
    // matched. An empty search text changes nothing in either case mode.
    const struct {
        const char *text, *search, *replacement;
        bool ignoreCase;
        const char* out;
    } cases[] = {
        {"aXbxc", "x", "-", true, "a-b-c"},
        {"aXbxc", "x", "-", false, "aXb-c"},
        {"aaa", "aa", "b", false, "ba"},
        {"a\r\nb\nc", "\n", "\r\n", false, "a\r\r\nb\r\nc"},
        {"R&D & more", "&", "&&", false, "R&&D && more"},
        {"abc", "", "x", false, "abc"},
        {"abc", "", "x", true, "abc"},
        {"", "a", "b", false, ""},
        {"abc", "abc", "", false, ""},
    };
    for (const auto& c : cases) {
        CString text = c.text;
        // The result is returned and also left in the argument, so both are compared.
        EXPECT_EQ(StrReplaceAll(text, c.search, c.replacement, c.ignoreCase), c.out)
            << c.text << " / " << c.search;
        EXPECT_EQ(text, c.out);
    }
}

TEST(ValueOps, StandardStringsStopAtTheirFirstNul)
{
    // The explicit length puts the NUL inside the string; without it the constructor itself would
    // stop there and the conversion would have nothing to cut.
    EXPECT_EQ(StdToCString(std::string("ab\0cd", 5)), "ab");
    EXPECT_EQ(StdToCString(std::string("plain")), "plain");
    EXPECT_EQ(StdToCString(std::string("\0x", 2)), "");
    EXPECT_EQ(StdToCString(std::string()), "");
}

TEST(ValueOps, SplitTokenTakesTheFirstTokenAndKeepsTheRest)
{
    // The delimiters are a set of characters. After "first line" both the "\r" and the "\n" are
    // gone from the rest, while the "\r\n" at the far end of it stays. When nothing is found,
    // token and rest are both empty.
    const struct {
        const char *text, *delimiters;
        bool found;
        const char *token, *rest;
    } cases[] = {
        {"C:/Data/yard.kzm, x", ",", true, "C:/Data/yard.kzm", "x"},
        {"a/b/c", "/", true, "a", "b/c"},
        {"first line\r\nsecond\r\n", "\r\n", true, "first line", "second\r\n"},
        {"Mill,Yard", ",", true, "Mill", "Yard"},
        {"Mill", ",", true, "Mill", ""},
        {"", ",", false, "", ""},
    };
    for (const auto& c : cases) {
        CString token, text = c.text;
        EXPECT_EQ(SplitToken(token, text, c.delimiters), c.found) << c.text;
        EXPECT_EQ(token, c.token) << c.text;
        EXPECT_EQ(text, c.rest) << c.text;
    }
}

} // namespace value_ops_test
