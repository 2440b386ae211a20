/*
 * Checks look-ups that ignore letter case against a small tree in a temporary folder. The same
 * questions are put first without and then with a PathLookupScope, so a cached answer must equal
 * an uncached one. The last part adds a file while scopes are open to show how long a listing
 * lives.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/FileRefs.h"
#include "foundation/Filename.h"
#include "foundation/PathLookup.h"
#include "foundation/Settings.h"

#include "common/TempDir.h"

namespace fs = std::filesystem;

namespace {

class PathLookupTest : public ::testing::Test {
protected:
    CString P(const std::string& rel) const { return CString((m_tmp.Path() / rel).string()); }

    ScopedTempDir m_tmp{"lookup"};
};

// Both forms of every look-up answer alike; within a scope a folder's
// listing is the one taken first, and it is taken afresh after the scope.
TEST_F(PathLookupTest, AScopeKeepsListingsUntilItEnds)
{
    m_tmp.Write("Pics/Box.PNG");
    m_tmp.Write("Pics/sub/_skip/deep.bmp");
    m_tmp.Write("Pics/sub/Deep.BMP");
    m_tmp.Write("Pics/a/deep.bmp");
    const struct {
        const char* path;
        const char* found;
    } cases[] = {{"pics/box.png", "Pics/Box.PNG"}, {"PICS/SUB/deep.bmp", "Pics/sub/Deep.BMP"},
                 {"pics/none.png", ""}};
    for (int scoped = 0; scoped < 2; ++scoped) {
        // Null in the first round; in the second it holds the scope until the round's closing
        // brace.
        std::unique_ptr<PathLookupScope> scope;
        if (scoped)
            scope = std::make_unique<PathLookupScope>();
        EXPECT_EQ(IsPathLookupCached(), scoped == 1);
        for (const auto& c : cases) {
            // A miss is expected as an empty string, since P of an empty name would give the
            // temporary folder itself.
            const CString expected = *c.found ? P(c.found) : CString();
            EXPECT_EQ(FindExistingPath(P(c.path)), expected) << c.path << " scoped " << scoped;
        }
        // Files before subfolders, folders in name order, "_" folders skipped.
        EXPECT_EQ(FindFileBelowNoCase(P("Pics"), "DEEP.bmp"), P("Pics/a/deep.bmp"));
        EXPECT_EQ(FindFileBelowNoCase(P("Pics") + "/", "box.png"), P("Pics/Box.PNG"));
        EXPECT_EQ(FindFileBelowNoCase(P("Pics"), "nothing.bmp"), "");
    }
    {
        PathLookupScope outer;
        // This miss must come before the write: it makes the outer scope take the listing without
        // the new file.
        EXPECT_EQ(FindExistingPath(P("pics/late.png")), "");
        m_tmp.Write("Pics/Late.png");
        // A nested scope goes on with the outer one's listing and does not refresh it.
        PathLookupScope inner;
        EXPECT_EQ(FindExistingPath(P("pics/late.png")), "");
    }
    EXPECT_FALSE(IsPathLookupCached());
    EXPECT_EQ(FindExistingPath(P("pics/late.png")), P("Pics/Late.png"));
}

} // namespace
