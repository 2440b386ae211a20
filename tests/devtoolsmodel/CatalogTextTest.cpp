// The catalogue texts: the web catalogue's frame, the disc chooser's path
// replacement, sorted copies and the copy commands of a file list.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/FileBytes.h"
#include "common/TempDir.h"
#include "devtools/CatalogText.h"

namespace catalog_text_test {

namespace fs = std::filesystem;

// The catalogue functions are given short texts, and their results are compared in full, down to
// the line breaks. Those that look at files get a temporary folder, filled before the call,
// because their result depends on which files exist. Str turns the paths of that folder into the
// string type the functions take.
CString Str(const fs::path& p) { return CString(p.string()); }


TEST(CatalogText, WebCatalogFramesEveryPieceAndEndsWithoutALineBreak)
{
    // The & of the address is escaped, but the pieces go in as they are, since they are markup
    // already. An empty piece still takes up a line.
    const CString text = WebCatalogText(kWebCollectionsName, "https://example.invalid/WebDL2?a&b",
                                        {"<folder name=\"Cartypes\"></folder>", "", "<l/>"});
    EXPECT_EQ(text, "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
                    "<folder name=\"Velmorantis Web Collections\"> https://example.invalid/WebDL2?a&amp;b\r\n"
                    "<folder name=\"Cartypes\"></folder>\r\n"
                    "\r\n"
                    "<l/>\r\n"
                    "</folder>");
    // With no pieces and no address the frame stays whole, including the space after the opening
    // tag.
    EXPECT_EQ(WebCatalogText(kWebSubroutinesName, "", {}),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<folder name=\"Velmorantis Web Subroutines\"> \r\n</folder>");
}

TEST(CatalogText, DiscChooserReplacesTheDiscFolderInBothForms)
{
    const CString xml = "<folder name=\"Layouts\" rule=\"*.kzm\">\\media\\disc\\Layouts\r\n"
                        "<kzm name=\"Yard\" note=\"see /media/disc/Layouts/readme\">Yard.kzm</kzm>\r\n</folder>";
    // The folder is given with slashes and a slash at its end, yet the backslash form without one
    // is found too. Both shrink to the last folder name: /media/disc/Layouts/readme becomes
    // Layouts/readme.
    EXPECT_EQ(DiscChooserText(xml, "/media/disc/Layouts/"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
              "<folder name=\"Layouts\" rule=\"*.kzm\">Layouts\r\n"
              "<kzm name=\"Yard\" note=\"see Layouts/readme\">Yard.kzm</kzm>\r\n</folder>");
}

TEST(CatalogText, SortedCopyDropsLeadingSpacesAndSortsByCode)
{
    ScopedTempDir tmp{"sorted"};
    tmp.Write("in.txt", "  beta\r\nalpha\n\tgamma\nBeta\n   alpha\n");
    tmp.Write("empty.txt", "");
    const CString out = Str(tmp.Path() / "out.txt");
    // Only spaces are dropped, so the tab of gamma stays and sorts first by its code 9, before B
    // (66) and a (97). Both kinds of line end are read, CR LF is written, and the repeated alpha
    // is kept.
    ASSERT_TRUE(WriteSortedTextCopy(Str(tmp.Path() / "in.txt"), out));
    EXPECT_EQ(FileBytesOf(out.c_str()), "\tgamma\r\nBeta\r\nalpha\r\nalpha\r\nbeta\r\n");

    // Nothing to sort, or nowhere to write: false, nothing written.
    const CString none = Str(tmp.Path() / "none.txt");
    EXPECT_FALSE(WriteSortedTextCopy(Str(tmp.Path() / "empty.txt"), none));
    EXPECT_FALSE(WriteSortedTextCopy(Str(tmp.Path() / "missing.txt"), none));
    EXPECT_FALSE(fs::exists(none.c_str()));
    EXPECT_FALSE(WriteSortedTextCopy(Str(tmp.Path() / "in.txt"), Str(tmp.Path() / "no/dir/out.txt")));
}

TEST(CatalogText, FileListCopiesGoBesideTheListThenToTheWebSite)
{
    ScopedTempDir tmp{"filelist"};
    //   site/root/page.htm, site/root/local.htm, site/Goods/g.zip; the list in work/
    tmp.Write("site/root/page.htm");
    tmp.Write("site/root/local.htm");
    tmp.Write("site/Goods/g.zip");
    const CString root = Str(tmp.Path() / "site/root");
    const CString work = Str(tmp.Path() / "work") + "/";
    const CString web = Str(tmp.Path() / "copy/www");
    // Lists the ways a line can name a file: plain, from the current folder, and from the parent.
    // The missing file and the empty line must give no step.
    const std::vector<CString> lines = {"page.htm", ".\\local.htm", "..\\Goods\\g.zip", "missing.htm", ""};
    const std::vector<FileCopyStep> steps = PlanFileListCopies(lines, root, work, web);
    const CString page = root + "/page.htm", local = root + "/local.htm", goods = Str(tmp.Path() / "site/Goods/g.zip");
    const std::vector<std::pair<CString, CString>> expected = {
        {page, Str(tmp.Path())},                        // ".." of the list folder
        {goods, work + "Goods"},
        {page, web},
        {local, web},
        {goods, Str(tmp.Path() / "copy/Goods")},
    };
    // The loop indexes expected by the number of steps, so a different size has to end the test
    // here.
    ASSERT_EQ(steps.size(), expected.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].source, expected[i].first) << i;
        EXPECT_EQ(steps[i].targetFolder, expected[i].second) << i;
    }
    // Without a web site copy the second pass is left out.
    EXPECT_EQ(PlanFileListCopies(lines, root, work, CString()).size(), 2u);
}

TEST(CatalogText, CopyCommandsQuoteEveryPath)
{
    // Inside single quotes the shell leaves $(x) alone, and a quote in the name is closed, escaped
    // and reopened as '\''. The target gets a slash at its end unless it has one: /b c becomes /b
    // c/, and /e/ stays.
    EXPECT_EQ(FileCopyCommands({{"/a/it's $(x).htm", "/b c"}, {"/d", "/e/"}}),
              "cp -p -- '/a/it'\\''s $(x).htm' '/b c/'\r\ncp -p -- '/d' '/e/'\r\n");
}

} // namespace catalog_text_test
