// Help-index entries traced from the help pages and their named anchors.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/TempDir.h"
#include "devtools/HelpBookmarks.h"

namespace helpbookmarkstest {

using namespace devimg;

TEST(HelpBookmarks, PageAndAnchorEntriesInIndexForm)
{
    ScopedTempDir dir("helpidx");
    // The page has anchors with and without quotes, and car_swap twice, so that repeated anchors
    // can be told apart in entries and names below.
    dir.Write("Track_Tips.htm", "<meta name=\"keywords\" content=\"x\">\n"
                                "<a name=car_swap>Swap</a> <a name=\"Two_Words\"></a> <a name=car_swap></a>");
    // Neither this page nor the text file may leave a trace: an entry for the anchor "never" would
    // break the counts below.
    dir.Write("readme.htm", "<a name=never>");
    dir.Write("notes.txt", "<a name=never>");
    dir.Write("Ops/Station.html", "<p>plain</p>");
    dir.Write("Update83/New.htm", "<a name=fresh>");
    HelpIndexEntries found;
    ASSERT_TRUE(ProcessHelpBookmarks(CString(dir.Path().string()), found));
    EXPECT_EQ(found.pages, 3);
    // Three page entries and four anchor entries, three of them from Track_Tips.htm and one from
    // New.htm. A page comes directly before its own anchors.
    ASSERT_EQ(found.entries.size(), 7u);
    // The first entry is spelled out in full, which fixes the stored form; the later ones may then
    // be compared through HelpIndexEntry. A page name keeps its underscore.
    EXPECT_EQ(found.entries[0], "\t<LI> <OBJECT type=\"text/sitemap\">\n"
                                "\t\t<param name=\"Name\" value=\"Track_Tips\">\n"
                                "\t\t<param name=\"Local\" value=\"Track_Tips.htm\">\n"
                                "\t\t</OBJECT>");
    // For an anchor the shown name gets blanks for underscores and a capital first letter, while
    // the link keeps the anchor as typed, since it must match the page.
    EXPECT_EQ(found.entries[1], HelpIndexEntry("Car swap", "Track_Tips.htm#car_swap"));
    EXPECT_EQ(found.entries[2], HelpIndexEntry("Two Words", "Track_Tips.htm#Two_Words"));
    // The repeated anchor gets an entry again, though names lists it once.
    EXPECT_EQ(found.entries[3], HelpIndexEntry("Car swap", "Track_Tips.htm#car_swap"));
    // Subfolders in their fixed order, local paths in the index's stored form.
    EXPECT_EQ(found.entries[4], HelpIndexEntry("Station", "Ops\\Station.html"));
    EXPECT_EQ(found.entries[5], HelpIndexEntry("New", "Update83\\New.htm"));
    EXPECT_EQ(found.entries[6], HelpIndexEntry("Fresh", "Update83\\New.htm#fresh"));
    // The bookmark names of the index, fresh ones counted once.
    EXPECT_EQ(found.names, (std::vector<CString>{"Car swap", "Two Words", "Fresh"}));

    // A missing folder and an empty path are both refused, unlike a folder that merely holds no
    // pages.
    HelpIndexEntries none;
    EXPECT_FALSE(ProcessHelpBookmarks(CString((dir.Path() / "missing").string()), none));
    EXPECT_FALSE(ProcessHelpBookmarks("", none));
}

TEST(HelpBookmarks, ShippedHelpPagesAreAllIndexed)
{
    // Every page of the shipped book gets its page entry.
    HelpIndexEntries found;
    // The path is joined from adjacent string literals, so VM_SOURCE_DIR must be defined as a
    // quoted string.
    ASSERT_TRUE(ProcessHelpBookmarks(VM_SOURCE_DIR "/src/win/src/res/help", found));
    EXPECT_GT(found.pages, 30);
    EXPECT_NE(std::find(found.entries.begin(), found.entries.end(),
                        HelpIndexEntry("Car Collection Editor", "Ops\\Car Collection Editor.htm")),
              found.entries.end());
}

} // namespace helpbookmarkstest
