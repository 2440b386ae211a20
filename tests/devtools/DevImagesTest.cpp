// The picture, table and help-index actions as the Debug Dialog runs them:
// what lands in the output box and which one box reports the outcome.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <wx/image.h>

#include "MessageBox.h"
#include "common/TempDir.h"
#include "devtools/DevActions.h"

namespace devimagestest {

namespace fs = std::filesystem;

// The tests run developer actions against a small set of text fields and check the fields and
// message boxes afterwards. An action gets only io, and what it writes there shows up in output,
// where the test reads it. The three strings stand before io because members are initialised in
// declaration order and io is built from them. A ScriptedMessageBoxes has to exist before the
// action runs, since the outcome is read from it.
struct ActionInputs {
    CString file;
    CString aux;
    CString output;
    DevActionIO io{file, aux, output};
};

// The ASSERT needs a function returning void, and a failed one leaves only this helper, so the
// calling test carries on without its picture.
void WriteBitmap(const fs::path& path)
{
    wxImage image(2, 2);
    image.SetRGB(wxRect(0, 0, 2, 2), 255, 0, 255);
    ASSERT_TRUE(image.SaveFile(path.string(), wxBITMAP_TYPE_BMP));
}

TEST(DevImages, BitmapToPngReportsCreatedOnlyAfterAGoodWrite)
{
    ScopedTempDir dir("devbmp");
    WriteBitmap(dir.Path() / "bar.bmp");
    ScriptedMessageBoxes boxes;
    ActionInputs in;
    in.file = (dir.Path() / "bar.bmp").string();
    BitmapToPng32(in.io);
    EXPECT_EQ(boxes.LastText(), "Created " + (dir.Path() / "bar.png").string());
    EXPECT_TRUE(fs::exists(dir.Path() / "bar.png"));
    // Root can write into the folder whatever its mode, so the expected failure would not come
    // about there.
    if (::geteuid() != 0) {
        // The older copy is still there, but this save failed.
        ::chmod(dir.Path().c_str(), 0500);
        // Mode 0500 stops files being created, renamed or removed in the folder, but not writing
        // into the existing bar.png. The failure therefore depends on the save changing the folder
        // itself.
        BitmapToPng32(in.io);
        ::chmod(dir.Path().c_str(), 0700);
        EXPECT_EQ(boxes.LastText(), "Could not write " + (dir.Path() / "bar.png").string());
    }
    in.file = (dir.Path() / "gone.bmp").string();
    BitmapToPng32(in.io);
    EXPECT_EQ(boxes.LastText(), "Cannot read " + in.file);
}

TEST(DevImages, FailuresOfTheOtherActionsAreReported)
{
    ScopedTempDir dir("devfail");
    const CString missing = (dir.Path() / "missing").string();
    dir.Write("templ.txt", "$FNAME1");
    // The file and aux names are relative to the temporary folder, and "" leaves that field empty.
    struct Case {
        DevActionFn action;
        const char* file;
        const char* aux;
        CString expected;
    };
    const Case cases[] = {
        {WhitenNearWhitePixels, "missing", "", "Cannot read " + missing},
        {DeleteSmallCarImages, "missing", "", "Cannot read the folder " + missing},
        {ImageFolderToThumbnailTable, "missing", "", "Cannot read the folder " + missing},
        {ImageFolderTo2ColTables, "", "missing", "Cannot read the template " + missing},
        {ImageFolderTo2ColTables, "missing", "templ.txt", "Cannot read the folder " + missing},
        {BuildToolbarSvgsFromCsv, "missing", "", "Cannot read " + missing},
        {ProcessHelpBookmarks, "missing", "", "Cannot read the folder " + missing},
        {ProcessHelpBookmarks, ".", "", "No help pages in " + CString(dir.Path().string() + "/.")},
        {TabTextToHtmlTable, "", "", "Enter the number of columns in Aux"},
    };
    for (const Case& c : cases) {
        ScriptedMessageBoxes boxes;
        ActionInputs in;
        // An empty name must stay empty: joined to the folder it would give the folder's own path,
        // and the template and column count rows would test something else.
        in.file = *c.file ? (dir.Path() / c.file).string() : std::string();
        in.aux = *c.aux ? (dir.Path() / c.aux).string() : std::string();
        // A marker text, so that a failing action that clears or overwrites the box is noticed.
        in.output = "unchanged";
        c.action(in.io);
        ASSERT_EQ(boxes.Shown().size(), 1u) << c.expected;
        EXPECT_EQ(boxes.LastText(), c.expected);
        EXPECT_EQ(in.output, "unchanged") << c.expected;
    }
}

TEST(DevImages, ComposedTextsGoToTheOutputBox)
{
    ScriptedMessageBoxes boxes;
    ActionInputs in;
    // The table is made from the text already in the output box, with the column count in aux.
    // Three columns make f the last cell of the second row, so the row's end tag must follow it.
    in.output = "a\tb\tc\r\nd\te\tf";
    in.aux = "3";
    TabTextToHtmlTable(in.io);
    EXPECT_NE(in.output.Find("\t\t<td>f</td>\n\t</tr>\n"), -1);

    in.file = VM_SOURCE_DIR "/src/win/src/res/help";
    ProcessHelpBookmarks(in.io);
    EXPECT_EQ(in.output.Find("\t<LI> <OBJECT type=\"text/sitemap\">"), 0);
    EXPECT_NE(in.output.Find("value=\"Ops\\Station Properties.htm\""), -1);
    EXPECT_TRUE(boxes.Shown().empty());
}

} // namespace devimagestest
