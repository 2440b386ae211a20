// The help maintenance routines over a folder of pages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "MessageBox.h"
#include "common/TempDir.h"
#include "kit/HelpFileTools.h"

namespace help_file_tools_test {

namespace {

// Binary mode keeps the line ends as they are on disk, which lets the tests tell "\r\n" from "\n".
// A file that can't be opened reads as an empty string.
std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(HelpFileTools, CleaningRemovesWholeBlocksAndKeepsAnUnclosedOne)
{
    ScopedTempDir dir("helpclean");
    // The first block runs over a line break and the second lies on one line; with both cut out,
    // "a", "b" and "c" close up to "abc".
    dir.Write("two.htm", "a<!--[if gte vml 1]>x\ny<![endif]-->b<!--[if gte vml 1]>z<![endif]-->c\n");
    dir.Write("open.html", "a<!--[if gte vml 1]>q<![endif]-->b<!--[if gte vml 1]>tail\n");
    dir.Write("plain.htm", "<p>nothing to clean</p>\n");
    // This holds a complete block, so the missing copy shows that the file's extension decides,
    // not its content.
    dir.Write("other.txt", "<!--[if gte vml 1]>x<![endif]-->");
    CleanHtmlFolder(dir.Path().c_str());

    // The page was written with "\n", yet the cleaned copy ends its line with "\r\n".
    EXPECT_EQ(ReadAll(dir.Path() / "two_MOD.htm"), "abc\r\n");
    // The start marker without an end marker, and all after it, stay.
    EXPECT_EQ(ReadAll(dir.Path() / "open_MOD.html"), "ab<!--[if gte vml 1]>tail\r\n");
    // Unchanged pages and other files get no copy; the originals stay.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "plain_MOD.htm"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "other_MOD.txt"));
    EXPECT_EQ(ReadAll(dir.Path() / "two.htm"),
              "a<!--[if gte vml 1]>x\ny<![endif]-->b<!--[if gte vml 1]>z<![endif]-->c\n");
}

TEST(HelpFileTools, MissingPageIsReportedAndNothingWritten)
{
    ScopedTempDir dir("helpmissing");
    // Stands in for the real message boxes, so that the report can be read back with LastText().
    ScriptedMessageBoxes boxes;
    const std::string folder = dir.Path().string();
    EXPECT_FALSE(CleanHtmlFile("gone.htm", folder.c_str(), kVmlBlockStart, kVmlBlockEnd));
    EXPECT_EQ(boxes.LastText(), CString(("Not found: " + folder + "/gone.htm").c_str()));
    // The folder was empty at the start, so a "_MOD" copy begun before the page was found missing
    // would show here.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST(HelpFileTools, SitemapHasThePageAndItsAnchorsButNotKeywords)
{
    ScopedTempDir dir("helpmap");
    // The anchor names are unquoted: one ends at a space, the others at ">". KeyWords is the
    // anchor that must be left out, which leaves three entries: the page, then the two anchors in
    // page order.
    dir.Write("topics/track_laying.htm",
              "<a name=first_steps ></a><a name=KeyWords></a>\n<p><a name=signals>x</a>\n");
    const std::string sitemap = (dir.Path() / "map.hhc").string();
    // The sitemap is both returned and written to the given file, and the two must agree to the
    // byte.
    CString text = ComposeSitemapFolder(dir.Path().c_str(), "topics", sitemap.c_str());

    const char* expected =
        "\t<LI> <OBJECT type=\"text/sitemap\">\r\n"
        "\t\t<param name=\"Name\" value=\"track_laying\">\r\n"
        "\t\t<param name=\"Name\" value=\"track_laying\">\r\n"
        "\t\t<param name=\"Local\" value=\"topics\\track_laying.htm\">\r\n"
        "\t\t</OBJECT>\r\n"
        "\t<LI> <OBJECT type=\"text/sitemap\">\r\n"
        "\t\t<param name=\"Name\" value=\"First steps\">\r\n"
        "\t\t<param name=\"Name\" value=\"First steps\">\r\n"
        "\t\t<param name=\"Local\" value=\"topics\\track_laying.htm#first_steps\">\r\n"
        "\t\t</OBJECT>\r\n"
        "\t<LI> <OBJECT type=\"text/sitemap\">\r\n"
        "\t\t<param name=\"Name\" value=\"Signals\">\r\n"
        "\t\t<param name=\"Name\" value=\"Signals\">\r\n"
        "\t\t<param name=\"Local\" value=\"topics\\track_laying.htm#signals\">\r\n"
        "\t\t</OBJECT>\r\n";
    EXPECT_EQ(text, expected);
    EXPECT_EQ(ReadAll(sitemap), expected);

    // The page's own entry has no line end of its own.
    auto entries = ComposeSitemapEntries("track_laying.htm", "", (dir.Path() / "topics").c_str());
    ASSERT_EQ(entries.size(), 3u);
    // "</OBJECT>" is exactly nine characters, so a trailing "\r\n" would push its start out of
    // this slice and fail the comparison.
    EXPECT_EQ(entries[0].Right(9), "</OBJECT>");
    // With an empty folder name the link is the bare file name, without the "topics\" prefix seen
    // above.
    EXPECT_NE(entries[0].Find("value=\"track_laying.htm\""), -1);
}

TEST(HelpFileTools, ReadableName)
{
    // Underscores become spaces and the first letter of the whole name is raised, not that of each
    // word. An empty name has no first letter to raise.
    EXPECT_EQ(ReadableName("car_list_grid"), "Car list grid");
    EXPECT_EQ(ReadableName(""), "");
}

} // namespace help_file_tools_test
