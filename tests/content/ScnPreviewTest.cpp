// The picture of a scenery file in the chooser: its objects drawn fitted
// into the rectangle inside the margins, centred, on white; a file that does
// not read gives no picture.
#include <gtest/gtest.h>

#include <wx/image.h>

#include "content/ChooserPreview.h"

namespace scnpreviewtest {

// The box of the pixels that are not white; empty when all are.
wxRect InkBox(const wxImage& picture)
{
    int left = picture.GetWidth(), top = picture.GetHeight(), right = -1, bottom = -1;
    for (int y = 0; y < picture.GetHeight(); ++y)
        for (int x = 0; x < picture.GetWidth(); ++x)
            if (picture.GetRed(x, y) < 250 || picture.GetGreen(x, y) < 250 || picture.GetBlue(x, y) < 250) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return right < 0 ? wxRect() : wxRect(wxPoint(left, top), wxPoint(right, bottom));
}

TEST(ScnPreviewTest, TheObjectsAreFittedInsideTheMarginsAndCentred)
{
    // The file's objects span 400 x 200 layout units: in 200 x 200 pixels
    // less the margins they take the full 176 pixels across, 88 down.
    const wxImage picture = RenderScnThumbnail(VM_FIXTURES_DIR "/scenery/barn-yard.scn", 200, 200, false);
    ASSERT_TRUE(picture.IsOk());
    ASSERT_EQ(picture.GetSize(), wxSize(200, 200));
    const wxRect ink = InkBox(picture);
    ASSERT_FALSE(ink.IsEmpty());
    const int slack = 4; // half a scaled line width
    EXPECT_GE(ink.x, 12 - slack);
    EXPECT_LE(ink.GetRight(), 188 + slack);
    EXPECT_GE(ink.width, 176 * 9 / 10);
    EXPECT_NEAR(ink.y + ink.height / 2, 100, slack);
    EXPECT_NEAR(ink.height, 88, 2 * slack);
}

TEST(ScnPreviewTest, AFileThatDoesNotReadGivesNoPicture)
{
    for (const char* path : {VM_FIXTURES_DIR "/scenery/truncated.scn", VM_FIXTURES_DIR "/scenery/missing.scn"})
        EXPECT_FALSE(RenderScnThumbnail(path, 100, 100, false).IsOk()) << path;
}

} // namespace scnpreviewtest
