// Where the layout list starts and which folder it remembers for the next
// time, over a small layouts folder.
#include <gtest/gtest.h>

#include "app/LayoutOpening.h"
#include "common/TempDir.h"

namespace {

class LayoutListStartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.Write("Layouts/Top.kzm");
        dir.Write("Layouts/Freight/b.kzm");
        dir.Write("Layouts/Freight/a.kzm");
        dir.Write("Layouts/Freight/notes.txt");
        dir.Write("Layouts/Yards/East/c.kzm");
        dir.Write("Layouts/Empty/readme.txt");
        dir.Write("Other/x.kzm");
    }
    CString In(const std::string& relative) const
    {
        return CString((dir.Path() / relative).string());
    }
    CString Layouts() const { return In("Layouts"); }

    ScopedTempDir dir{"layoutlist"};
};

TEST_F(LayoutListStartTest, TheActiveLayoutThenTheLastPickThenTheRememberedFolder)
{
    const struct {
        const char* active;
        const char* last;
        const char* folder;
        CString expected;
    } cases[] = {
        {"/open/now.kzm", "/picked/last.kzm", "Freight", "/open/now.kzm"},
        {"", "/picked/last.kzm", "Freight", "/picked/last.kzm"},
        // The first layout file of the folder by name, with its folder.
        {"", "", "Freight", In("Layouts/Freight/a.kzm")},
        {"", "", "Yards/East", In("Layouts/Yards/East/c.kzm")},
        // No folder remembered: the shipped samples in the layouts folder.
        {"", "", "", In("Layouts/Top.kzm")},
        {"", "", "Empty", ""},
        {"", "", "Missing", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(LayoutListSelection(c.active, c.last, c.folder, Layouts()), c.expected);
    }
}

TEST_F(LayoutListStartTest, TheRememberedFolderLeadsBackToTheLayoutsFolder)
{
    const struct {
        const char* layout;
        const char* folder;
    } cases[] = {
        {"Layouts/Freight/a.kzm", "Freight"},
        {"Layouts/Yards/East/c.kzm", "Yards/East"},
        // A layout of the layouts folder itself: its name is no folder.
        {"Layouts/Top.kzm", "."},
        {"Other/x.kzm", "../Other"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        const CString folder = LayoutFolderSetting(Layouts(), In(c.layout));
        EXPECT_EQ(folder, c.folder);
        // The next list opens in that folder.
        EXPECT_EQ(LayoutListSelection("", "", folder, Layouts()), In(c.layout));
    }
}

} // namespace
