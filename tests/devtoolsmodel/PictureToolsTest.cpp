// The picture, HTML-table and tool-bar SVG routines of the maintenance actions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <sys/stat.h>
#include <wx/image.h>

#include "common/ImageHandlers.h"
#include "common/TempDir.h"
#include "devtools/PictureTools.h"
#include "foundation/FileUtil.h"

namespace picturetoolstest {

namespace fs = std::filesystem;
using namespace devimg;

CString P(const fs::path& p)
{
    return CString(p.string());
}

// Saves a picture of one colour, PNG or BMP by the exact lower-case extension and JPEG for any
// other. It returns void because ASSERT_TRUE leaves the function with a plain return; a failed
// save is therefore recorded, but the calling test goes on.
void SavePicture(const fs::path& path, int w, int h, unsigned char r = 10, unsigned char g = 20,
                 unsigned char b = 30)
{
    // wxImage can only save and load formats whose handlers are registered, so this comes before
    // the first use.
    EnsureImageHandlers();
    fs::create_directories(path.parent_path());
    wxImage image(w, h);
    image.SetRGB(wxRect(0, 0, w, h), r, g, b);
    ASSERT_TRUE(image.SaveFile(path.string(), path.extension() == ".png"   ? wxBITMAP_TYPE_PNG
                                              : path.extension() == ".bmp" ? wxBITMAP_TYPE_BMP
                                                                           : wxBITMAP_TYPE_JPEG));
}

// A picture of two pixels side by side.
void SaveTwoPixels(const fs::path& path, COLORREF left, COLORREF right, wxBitmapType type)
{
    // The exact values survive only in a lossless format, so callers that check single pixels pass
    // PNG or BMP.
    EnsureImageHandlers();
    wxImage image(2, 1);
    image.SetRGB(0, 0, GetRValue(left), GetGValue(left), GetBValue(left));
    image.SetRGB(1, 0, GetRValue(right), GetGValue(right), GetBValue(right));
    ASSERT_TRUE(image.SaveFile(path.string(), type));
}

// Gives 0 by 0 for a file that is missing or no picture, so a comparison with the expected size
// fails instead of stopping the test. The handlers must be registered already, which the saving
// helpers see to.
wxSize PictureSize(const fs::path& path)
{
    wxImage image;
    if (!image.LoadFile(path.string()))
        return wxSize(0, 0);
    return image.GetSize();
}

// Runs the check while the folder takes no new file (a save then fails);
// skipped as root, whom permissions do not stop.
template <typename Check>
void WithFolderLocked(const fs::path& dir, Check check)
{
    if (::geteuid() == 0)
        return;
    ::chmod(dir.c_str(), 0500);
    // With mode 0500 the folder can still be listed and its files read, so the routine under test
    // gets as far as its save. The old rights must come back afterwards, or the temporary folder
    // could not be emptied.
    check();
    ::chmod(dir.c_str(), 0700);
}

std::string FileBytes(const fs::path& path)
{
    // Binary mode keeps each \r\n as it stands in the file, which the SVG checks compare.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Gives paths relative to the folder, in sorted order and without the folders themselves, so two
// states of a tree compare with one ==.
std::set<std::string> FilesBelow(const fs::path& dir)
{
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file())
            names.insert(fs::relative(e.path(), dir).string());
    return names;
}

TEST(PictureTools, NamesAndTests)
{
    EXPECT_EQ(BaseNameOfPath("/a/b/page.htm"), "page");
    // A backslash separates folders as well as a slash, and only the last extension goes.
    EXPECT_EQ(BaseNameOfPath("x\\page.v2.htm"), "page.v2");
    // The suffix goes before the dot of the file name, not before the one in the folder a.b.
    EXPECT_EQ(ThumbnailPathOf("/p/a.b/c.jpg"), "/p/a.b/c_t.jpg");
    EXPECT_EQ(ThumbnailPathOf("/p/c.png"), "/p/c_t.png");
    // The suffix is known in either case, but must stand directly before the extension.
    EXPECT_TRUE(IsThumbnailName("/p/c_T.PNG"));
    EXPECT_FALSE(IsThumbnailName("/p/c_tx.jpg"));
    // Each channel must reach 239 by itself. 238, 255, 255 fails although it is the brighter
    // colour on average.
    EXPECT_TRUE(IsNearWhite(RGB(239, 239, 239)));
    EXPECT_FALSE(IsNearWhite(RGB(239, 239, 238)));
    EXPECT_FALSE(IsNearWhite(RGB(238, 255, 255)));
}

TEST(PictureTools, DeletesOnlyPlainImagesWithBothCompanions)
{
    ScopedTempDir dir("smallimg");
    // Only a.png and sub/e.png have both an _f and a _t companion. b has no _t, c_t.png has no
    // companions of its own, and d.PNG stays because of its upper-case extension.
    for (const char* name : {"a.png", "a_f.png", "a_t.png", "b.png", "b_f.png", "c_t.png", "d.PNG",
                             "d_f.png", "d_t.png", "sub/e.png", "sub/e_f.png", "sub/e_t.png"})
        dir.Write(name);
    const SmallImageDeletion result = DeleteSmallCarImages(P(dir.Path()));
    EXPECT_TRUE(result.folderRead);
    // The count includes sub/e.png, so subfolders are walked too.
    EXPECT_EQ(result.deleted.size(), 2u);
    EXPECT_TRUE(result.failed.empty());
    const std::set<std::string> left = FilesBelow(dir.Path());
    EXPECT_EQ(left,
              (std::set<std::string>{"a_f.png", "a_t.png", "b.png", "b_f.png", "c_t.png", "d.PNG",
                                     "d_f.png", "d_t.png", "sub/e_f.png", "sub/e_t.png"}));
    // An unreadable folder is told by folderRead, as an empty deleted list could also mean that
    // nothing matched.
    EXPECT_FALSE(DeleteSmallCarImages(P(dir.Path() / "missing")).folderRead);
}

TEST(PictureTools, WhitensOnlyNearWhiteAndReportsFailures)
{
    ScopedTempDir dir("whiten");
    const fs::path png = dir.Path() / "pic.png";
    // The two pixels lie on either side of the limit and differ by one step of blue.
    SaveTwoPixels(png, RGB(239, 239, 239), RGB(239, 239, 238), wxBITMAP_TYPE_PNG);
    EXPECT_EQ(WhitenNearWhitePixels(P(png)), ImageFileResult::Done);
    // The routine writes over its input, so the result is read from the same path.
    wxImage back(png.string());
    EXPECT_EQ(back.GetRed(0, 0), 255);
    EXPECT_EQ(back.GetBlue(0, 0), 255);
    // The pixel below the limit keeps all its values; it is not drawn nearer to white.
    EXPECT_EQ(back.GetBlue(1, 0), 238);
    EXPECT_EQ(back.GetRed(1, 0), 239);

    dir.Write("broken.png", "not a picture");
    EXPECT_EQ(WhitenNearWhitePixels(P(dir.Path() / "broken.png")), ImageFileResult::ReadFailed);
    EXPECT_EQ(WhitenNearWhitePixels(P(dir.Path() / "none.png")), ImageFileResult::ReadFailed);
    // The picture itself could still be written in a locked folder, so WriteFailed shows that the
    // save needs to create a new file there and does not overwrite the old one in place.
    WithFolderLocked(dir.Path(), [&] {
        EXPECT_EQ(WhitenNearWhitePixels(P(png)), ImageFileResult::WriteFailed);
    });
}

TEST(PictureTools, ThumbnailKeepsProportionAndFailsCleanly)
{
    ScopedTempDir dir("thumb");
    // At width 200 the height is 301 * 200 / 400 = 150.5, which must round up to 151. Cutting off
    // would give 150.
    SavePicture(dir.Path() / "big.png", 400, 301);
    ASSERT_TRUE(MakeThumbnail(P(dir.Path() / "big.png"), P(dir.Path() / "t.png"), 200));
    EXPECT_EQ(PictureSize(dir.Path() / "t.png"), wxSize(200, 151));
    EXPECT_EQ(GetScaledImageHeight(P(dir.Path() / "big.png"), 200), 151);
    // A height of 0 stands for a picture that cannot be read.
    EXPECT_EQ(GetScaledImageHeight(P(dir.Path() / "none.png"), 200), 0);
    EXPECT_FALSE(MakeThumbnail(P(dir.Path() / "none.png"), P(dir.Path() / "n.png"), 200));
    // A failed call leaves no empty or partial thumbnail behind.
    EXPECT_FALSE(fs::exists(dir.Path() / "n.png"));
    EXPECT_EQ(GetPictureThumbnail("", 200), "");
}

TEST(PictureTools, ThumbnailTableMakesEachThumbnailOnce)
{
    ScopedTempDir dir("tnails");
    SavePicture(dir.Path() / "a.jpg", 40, 30);
    // The size tells an old thumbnail from a new one: made again from the 40 by 30 picture it
    // would be 200 by 150.
    SavePicture(dir.Path() / "a_t.jpg", 4, 3);
    SavePicture(dir.Path() / "b.jpg", 400, 301);
    SavePicture(dir.Path() / "c.png", 40, 20);
    SavePicture(dir.Path() / "_hidden.jpg", 40, 20);
    SavePicture(dir.Path() / "_skip" / "x.jpg", 40, 20);
    dir.Write("z.jpg", "not a picture");
    std::vector<CString> failed;
    // JPEG pictures come first and the PNG opens a row of its own, filled up to three cells with
    // empty ones. Names with a leading underscore are left out, for files and for whole folders,
    // and thumbnails get no cell.
    const CString html = ImageFolderToThumbnailTable(P(dir.Path()), &failed);
    // z.jpg is named here and still keeps its cell in the table, with a link to a thumbnail that
    // does not exist.
    EXPECT_EQ(failed, std::vector<CString>{P(dir.Path() / "z.jpg")});
    EXPECT_EQ(PictureSize(dir.Path() / "a_t.jpg"), wxSize(4, 3)); // already there: not made again
    EXPECT_EQ(PictureSize(dir.Path() / "b_t.jpg"), wxSize(200, 151));
    // A picture narrower than the thumbnail width is enlarged: 40 by 20 becomes 200 by 100.
    EXPECT_EQ(PictureSize(dir.Path() / "c_t.png"), wxSize(200, 100));
    EXPECT_EQ(html, "<table>\n<tr>\n"
                    "<td><a href=\"a.jpg\">\n<img src=\"a_t.jpg\">\n</a></td>\n"
                    "<td><a href=\"b.jpg\">\n<img src=\"b_t.jpg\">\n</a></td>\n"
                    "<td><a href=\"z.jpg\">\n<img src=\"z_t.jpg\">\n</a></td>\n"
                    "</tr><tr>\n"
                    "<td><a href=\"c.png\">\n<img src=\"c_t.png\">\n</a></td>\n"
                    "<td><a href=\"\">\n<img src=\"\">\n</a></td>\n"
                    "<td><a href=\"\">\n<img src=\"\">\n</a></td>\n"
                    "</tr></table>\n<!-------------------->\n");
    EXPECT_FALSE(fs::exists(dir.Path() / "z_t.jpg"));
    // By now the folder also holds the thumbnails made by the first run. Taken for pictures, they
    // would add cells and files such as c_t_t.png.
    const std::set<std::string> before = FilesBelow(dir.Path());
    // A second run lists the same pictures and writes nothing, PNG thumbnails included.
    EXPECT_EQ(ImageFolderToThumbnailTable(P(dir.Path())), html);
    EXPECT_EQ(FilesBelow(dir.Path()), before);
    // No folder is no folder, not the current one.
    EXPECT_EQ(ImageFolderToThumbnailTable(""), PictureTableStart() + PictureTableEnd());
}

TEST(PictureTools, ThumbnailTableGivesFolderRowsCellsWithoutThumbnails)
{
    ScopedTempDir dir("tnailsub");
    SavePicture(dir.Path() / "sub" / "p.jpg", 20, 10);
    // The failure list is optional and left out here.
    const CString html = ImageFolderToThumbnailTable(P(dir.Path()));
    // PUSH "sub", the picture, POP: one row of three cells.
    EXPECT_EQ(html, "<table>\n<tr>\n"
                    "<td><a href=\"sub\">\n<img src=\"\">\n</a></td>\n"
                    "<td><a href=\"p.jpg\">\n<img src=\"p_t.jpg\">\n</a></td>\n"
                    "<td><a href=\"\">\n<img src=\"\">\n</a></td>\n"
                    "</tr></table>\n<!-------------------->\n");
    EXPECT_TRUE(fs::exists(dir.Path() / "sub" / "p_t.jpg"));
    // The folder's cell has an empty image source, and its name must not be handled as a picture
    // to shrink.
    EXPECT_FALSE(fs::exists(dir.Path() / "sub_t"));
}

TEST(PictureTools, TabTextBecomesTableRows)
{
    // The second row has only two values and must be filled up to the three columns asked for. The
    // column count comes as text.
    const CString html = TabTextToHtmlTable("a\tb\tc\r\nd\te", "3");
    EXPECT_NE(html.Find("<style type=\"text/css\">"), -1);
    EXPECT_NE(html.Find("<table class=\"tstyle\" style=\"width: 100%\">\n"), -1);
    // The style block and the table tag come first, so the rows are compared from the first row
    // tag on.
    const int rows = html.Find("\t<tr>");
    ASSERT_GE(rows, 0);
    EXPECT_EQ(html.Mid(rows), "\t<tr>\n\t\t<td>a</td>\n\t\t<td>b</td>\n\t\t<td>c</td>\n\t</tr>\n"
                              "\t<tr>\n\t\t<td>d</td>\n\t\t<td>e</td>\n\t\t<td></td>\n\t</tr>\n");
    // The text stops after the last row and the table is left open.
    EXPECT_EQ(html.Find("</table>"), -1);
    // Empty cells keep their place.
    EXPECT_NE(TabTextToHtmlTable("\tx", "2").Find("<td></td>\n\t\t<td>x</td>"), -1);
    // A count that is zero, negative, empty or no number gives an empty text, without even the
    // style block.
    for (const char* count : {"0", "-1", "", "abc"})
        EXPECT_EQ(TabTextToHtmlTable("a\tb", count), "") << count;
}

TEST(PictureTools, TemplateFilledForEachPairSkippingThumbnails)
{
    ScopedTempDir dir("templ");
    // Heights are worked out for a width of 280: 560 by 100 gives 50, and 28 by 10 gives 100. The
    // name one_t.jpg lies between one.jpg and three.jpg in the walk and must not take the second
    // place of the pair.
    SavePicture(dir.Path() / "trip" / "one.jpg", 560, 100);
    SavePicture(dir.Path() / "trip" / "one_t.jpg", 56, 10);
    SavePicture(dir.Path() / "trip" / "two.jpg", 280, 141);
    SavePicture(dir.Path() / "trip" / "three.jpg", 28, 10);
    dir.Write("templ.txt", "[$FNAME1 $FHGT1|$FNAME2 $FHGT2|$FWID]");

    TwoPictureTemplate pairs;
    CString filled;
    // A thumbnail is turned away before it counts as half of a pair, so the pair count does not
    // move.
    EXPECT_FALSE(pairs.Add(P(dir.Path() / "trip" / "one_t.jpg"), "t", "w/", &filled));
    EXPECT_EQ(pairs.PairCount(), 0);

    CString out;
    // The file names in the filled text are the prefix, the path below the walked folder and the
    // name without its extension.
    ASSERT_TRUE(ImageFolderTemplatePass(P(dir.Path()), P(dir.Path() / "templ.txt"),
                                        kTwoColumnWebPrefix, 2, out));
    // Walk order one, one_t, three, two: the pair is one and three; two waits for a partner.
    EXPECT_EQ(out, "[photos/nov18/trip/one 50|photos/nov18/trip/three 100|280]");
    // Without a readable template the pass fails as a whole.
    EXPECT_FALSE(ImageFolderTemplatePass(P(dir.Path()), P(dir.Path() / "none.txt"), "", 2, out));
}

TEST(PictureTools, ToolbarSvgsFromDefinitions)
{
    ScopedTempDir dir("svgs");
    // The icons cover what must be coped with in a source file: an XML declaration to drop, blanks
    // around the element, and an inner element with an x of its own.
    dir.Write("icons/a.svg", "<?xml version=\"1.0\"?>\n<svg x=\"0\" id=\"a\"/>\n");
    dir.Write("icons/b.svg", "  <svg x=\"0\" id=\"b\"/>  ");
    dir.Write("icons/c.svg", "<svg x=\"0\" id=\"c\"><g x=\"0\"/></svg>");
    dir.Write("icons/plain.svg", "<svg y=\"5\" id=\"p\"/>");
    dir.Write("icons/named.svg", "<svg x=\"0\" id=\"n\"/>");
    // A line starting with * is a comment, text in the first column opens a new bar, and a line
    // with that column empty adds the icon named in column 3, counted from 0. The missing icon and
    // the empty line take no room: b.svg still lands at 32 and c.svg at 64.
    dir.Write("defs/list.csv", "* comment\n"
                               "Main,,,,,\n"
                               ",x,y,a.svg,,\n"
                               ",x,y,missing.svg,,\n"
                               "\n"
                               ",x,y,b.svg,,\n"
                               ",x,y,c.svg,,\n"
                               "Edit,,,,,\n"
                               ",x,y,plain.svg,,\n"
                               ",x,y,a.svg,,named\n"
                               "../escape,,,,,\n"
                               ",x,y,a.svg,,\n"
                               "Empty,,,,,\n");
    // Each SVG is written beside the definitions and named after its bar, while the icons are read
    // from the folder given second.
    const ToolbarSvgReport report =
        BuildToolbarSvgsFromCsv(P(dir.Path() / "defs" / "list.csv"), P(dir.Path() / "icons"));
    ASSERT_TRUE(report.definitionsRead);
    // Main and Edit. A bar without icons is neither written nor counted as failed.
    EXPECT_EQ(report.written.size(), 2u);
    EXPECT_TRUE(report.failed.empty());
    // The bar name becomes a file name, so one that leads out of the definitions folder is refused
    // and reported.
    EXPECT_EQ(report.refused, std::vector<CString>{"../escape"});
    // Three icons, five lines; only the outer svg's x moves.
    EXPECT_EQ(FileBytes(dir.Path() / "defs" / "Main.svg"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\r\n<svg>\r\n"
              "<svg x=\"0\" id=\"a\"/>\r\n<svg x=\"32\" id=\"b\"/>\r\n"
              "<svg x=\"64\" id=\"c\"><g x=\"0\"/></svg>\r\n</svg>\r\n");
    // An icon without x keeps its place yet takes its room; column 5 names the icon.
    EXPECT_EQ(FileBytes(dir.Path() / "defs" / "Edit.svg"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\r\n<svg>\r\n"
              "<svg y=\"5\" id=\"p\"/>\r\n<svg x=\"32\" id=\"n\"/>\r\n</svg>\r\n");
    EXPECT_FALSE(fs::exists(dir.Path() / "escape.svg"));
    EXPECT_FALSE(fs::exists(dir.Path() / "defs" / "Empty.svg"));
    EXPECT_FALSE(BuildToolbarSvgsFromCsv(P(dir.Path() / "none.csv"), "").definitionsRead);
}

TEST(PictureTools, BitmapCopiedAsPngWithKeyTransparent)
{
    ScopedTempDir dir("bmp");
    const fs::path bmp = dir.Path() / "bar.bmp";
    // The left pixel has the key colour 255, 0, 255 and the right one any other colour.
    SaveTwoPixels(bmp, RGB(255, 0, 255), RGB(1, 2, 3), wxBITMAP_TYPE_BMP);
    CString png;
    EXPECT_EQ(BitmapToPng32(P(bmp), &png), PngCopyResult::Created);
    EXPECT_EQ(png, P(dir.Path() / "bar.png"));
    wxImage back(png.str());
    ASSERT_TRUE(back.HasAlpha());
    // Alpha 0 is fully transparent and 255 fully opaque, so only the key pixel disappears.
    EXPECT_EQ(back.GetAlpha(0, 0), 0);
    EXPECT_EQ(back.GetAlpha(1, 0), 255);

    // The extension must be lower case. NotBitmapName and not ReadFailed comes back although no
    // such file exists, so the name is tested before the file is opened. The path result may be
    // null.
    EXPECT_EQ(BitmapToPng32(P(dir.Path() / "bar.BMP"), nullptr), PngCopyResult::NotBitmapName);
    EXPECT_EQ(BitmapToPng32(P(dir.Path() / "none.bmp"), nullptr), PngCopyResult::ReadFailed);
    // A failed save is no success even when an older copy is there.
    WithFolderLocked(
        dir.Path(), [&] { EXPECT_EQ(BitmapToPng32(P(bmp), nullptr), PngCopyResult::WriteFailed); });
}

} // namespace picturetoolstest
