// Help-index entries traced from the help pages and their named anchors.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include <wx/filesys.h>
#include <wx/html/helpdata.h>

#include "common/TempDir.h"
#include "devtools/HelpBookmarks.h"
#include "kit/HelpFileTools.h"

namespace helpbookmarkstest {

using namespace devimg;

// ProcessHelpBookmarks is run over a folder of help pages and its entries, names and page count
// are checked. The first test uses a tiny made-up folder, where each expected entry can be worked
// out by hand. The second turns the entries of the real pages into an index file and lets the
// wxWidgets help reader load it. The first thus fixes the text of the entries, and the second
// shows that a reader accepts them.
TEST(HelpBookmarks, PageAndAnchorEntriesInIndexForm)
{
    ScopedTempDir dir("helpidx");
    dir.Write("Track_Tips.htm",
              "<meta name=\"keywords\" content=\"x\">\n"
              "<a name=car_swap>Swap</a> <a name=\"Two_Words\"></a> <a name=car_swap></a>");
    // Neither this page nor the text file may leave a trace: an anchor called never would add to
    // the seven entries, and the page to the count of three.
    dir.Write("readme.htm", "<a name=never>");
    dir.Write("notes.txt", "<a name=never>");
    dir.Write("Ops/Station.html", "<p>plain</p>");
    dir.Write("Update83/New.htm", "<a name=fresh>");
    HelpIndexEntries found;
    ASSERT_TRUE(ProcessHelpBookmarks(CString(dir.Path().string()), found));
    EXPECT_EQ(found.pages, 3);
    // Track_Tips gives one page entry and three anchors, Station one page entry, New one page
    // entry and one anchor: 4 + 1 + 2 = 7.
    ASSERT_EQ(found.entries.size(), 7u);
    // Written out in full once, so that the later comparisons through HelpIndexEntry rest on a
    // known form. A page keeps the underscore in its name, while an anchor such as Two_Words is
    // shown with a space.
    EXPECT_EQ(found.entries[0], "\t<LI> <OBJECT type=\"text/sitemap\">\n"
                                "\t\t<param name=\"Name\" value=\"Track_Tips\">\n"
                                "\t\t<param name=\"Local\" value=\"Track_Tips.htm\">\n"
                                "\t\t</OBJECT>");
    EXPECT_EQ(found.entries[1], HelpIndexEntry("Car swap", "Track_Tips.htm#car_swap"));
    EXPECT_EQ(found.entries[2], HelpIndexEntry("Two Words", "Track_Tips.htm#Two_Words"));
    EXPECT_EQ(found.entries[3], HelpIndexEntry("Car swap", "Track_Tips.htm#car_swap"));
    // Subfolders in their fixed order, local paths in the index's stored form.
    EXPECT_EQ(found.entries[4], HelpIndexEntry("Station", "Ops\\Station.html"));
    EXPECT_EQ(found.entries[5], HelpIndexEntry("New", "Update83\\New.htm"));
    EXPECT_EQ(found.entries[6], HelpIndexEntry("Fresh", "Update83\\New.htm#fresh"));
    // The bookmark names of the index, fresh ones counted once.
    EXPECT_EQ(found.names, (std::vector<CString>{"Car swap", "Two Words", "Fresh"}));

    // Display names of anchors.
    EXPECT_EQ(ReadableName("track_layout_tips"), "Track layout tips");
    // Only the first character is raised, and here that is the underscore turned into a space, so
    // the x stays small.
    EXPECT_EQ(ReadableName("_x"), " x");
    EXPECT_EQ(ReadableName(""), "");

    HelpIndexEntries none;
    EXPECT_FALSE(ProcessHelpBookmarks(CString((dir.Path() / "missing").string()), none));
    EXPECT_FALSE(ProcessHelpBookmarks("", none));
}

TEST(HelpBookmarks, ShippedBookReadsTheEntriesAsItsIndex)
{
    // The entries of the shipped pages, made the book's index, lead the
    // help viewer to pages it can open, in subfolders too.
    ScopedTempDir dir("helpbook");
    // The test writes an index into the folder, so it works on a copy and leaves the source tree
    // alone.
    std::filesystem::copy(VM_SOURCE_DIR "/src/win/src/res/help", dir.Path(),
                          std::filesystem::copy_options::recursive);
    HelpIndexEntries found;
    ASSERT_TRUE(ProcessHelpBookmarks(CString(dir.Path().string()), found));
    EXPECT_GT(found.pages, 30);
    std::string index = "<HTML>\n<BODY>\n<UL>\n";
    for (const CString& entry : found.entries)
        index += entry.str() + "\n";
    dir.Write("vl_help90.hhk", index + "</UL>\n</BODY>\n</HTML>\n");

    wxHtmlHelpData book;
    // The index has to be on disc by now, because AddBook reads the project file and the index it
    // names in one go.
    ASSERT_TRUE(book.AddBook(wxString::FromUTF8((dir.Path() / "vl_help90.hhp").string())));
    const wxHtmlHelpDataItems& items = book.GetIndexArray();
    EXPECT_EQ(items.size(), found.entries.size());
    // Without this flag the loop would pass even if no entry had the wanted name.
    bool sawSubfolderPage = false;
    wxFileSystem files;
    for (size_t i = 0; i < items.size(); ++i) {
        const wxHtmlHelpDataItem& item = items[i];
        if (item.name != "Car Collection Editor")
            continue;
        sawSubfolderPage = true;
        // OpenFile hands over a new object, or null when the page cannot be opened, so the pointer
        // is owned here.
        std::unique_ptr<wxFSFile> page(files.OpenFile(item.GetFullPath()));
        EXPECT_TRUE(page) << item.GetFullPath();
    }
    EXPECT_TRUE(sawSubfolderPage);
}

} // namespace helpbookmarkstest
