/*
 * Runs folder and file operations on real files in a scratch directory, then checks the path text
 * helpers on plain strings. The fixture gives each test its own temporary tree: Write and Read
 * take names relative to it, and P turns such a name into the full path handed to the functions
 * under test. Tests that expect a message box hold a ScriptedMessageBoxes and look at what it
 * recorded. The registered folder browser and the settings are shared by the whole process, so the
 * tests that change them put them back at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "foundation/FileRefs.h"
#include "MessageBox.h"
#include "foundation/Settings.h"
#include "foundation/ShellOps.h"
#include "foundation/StringHelpers.h"
#include "common/TestHome.h"

#include "common/TempDir.h"

namespace fs = std::filesystem;

namespace {

class ShellOpsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Remembered answers outlive a single test, so one left over could suppress a box that a
        // test here expects to be shown.
        ClearRememberedMessageAnswers();
    }
    void Write(const std::string& rel, const std::string& content = "x") const
    {
        m_tmp.Write(rel, content);
    }
    std::string Read(const std::string& rel) const
    {
        // A missing file gives a failed stream and so an empty string, the same as an empty file.
        // Tests that care about the difference ask fs::exists instead.
        std::ifstream in(m_dir / rel);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Backslashes in the name pass through the join unchanged on this platform, so it is the
    // function under test that has to treat them as separators.
    CString P(const std::string& rel) const { return CString((m_dir / rel).string()); }

    ScopedTempDir m_tmp{"shellops"};
    // Must stay below m_tmp: members are initialized in order of declaration, and this one calls
    // m_tmp.Path().
    const fs::path m_dir = m_tmp.Path();
};

} // namespace

TEST_F(ShellOpsTest, CreateFoldersMakesEveryMissingLevel)
{
    ScriptedMessageBoxes boxes;
    fs::create_directories(m_dir / "A");
    // A is already there while B and C are not, so one call has to accept an existing level and
    // then make two more.
    EXPECT_TRUE(CreateFolders(P("A\\B\\C")));
    EXPECT_TRUE(fs::is_directory(m_dir / "A/B/C"));
    // The whole path exists by now and ends in a separator; both count as success.
    EXPECT_TRUE(CreateFolders(P("A/B/C/")));
    EXPECT_FALSE(CreateFolders("Q:\\A\\B")); // no drives here
    EXPECT_FALSE(CreateFolders(""));
    // A plain file standing where a parent folder is needed makes the call fail.
    Write("file");
    EXPECT_FALSE(CreateFolders(P("file/sub")));
    EXPECT_TRUE(boxes.Shown().empty());
    // CreateFolder makes a single level, so the missing parent "none" defeats it. Its flag decides
    // whether the failure is shown, whereas CreateFolders stayed silent above.
    EXPECT_FALSE(CreateFolder(P("none/sub"), true));
    EXPECT_EQ(boxes.LastText(), "Cannot create folder " + P("none/sub"));
    // The same failure with the flag off adds no box, so the count below stays at 1.
    EXPECT_FALSE(CreateFolder(P("none/sub"), false));
    EXPECT_EQ(boxes.Shown().size(), 1u);
}

TEST_F(ShellOpsTest, DeletingRemovesTreesForGood)
{
    Write("t/a/b/c.txt");
    Write("t/x.tmp");
    Write("t/y.TMP");
    Write("t/keep.txt");
    // The mask matches without regard to case, so y.TMP goes along with x.tmp even on a
    // case-sensitive file system.
    EXPECT_TRUE(ShellDelete(P("t/*.tmp")));
    EXPECT_FALSE(fs::exists(m_dir / "t/x.tmp"));
    EXPECT_FALSE(fs::exists(m_dir / "t/y.TMP"));
    EXPECT_TRUE(fs::exists(m_dir / "t/keep.txt"));
    EXPECT_TRUE(DeletePath(P("t\\a"), 0));
    EXPECT_FALSE(fs::exists(m_dir / "t/a"));
    // The folder was removed just above, and deleting what is not there counts as a failure.
    EXPECT_FALSE(ShellDelete(P("t/a")));
    EXPECT_FALSE(ShellDelete(""));
    // Roots in either style must be refused. The test itself depends on that, because a deletion
    // that went ahead would leave the scratch directory.
    EXPECT_FALSE(ShellDelete("/"));
    EXPECT_FALSE(ShellDelete("C:\\"));

    EXPECT_FALSE(IsFolderEmpty(P("t")));
    // The folder still holds keep.txt here, so this covers emptying an existing folder as well as
    // leaving one in place.
    EXPECT_TRUE(RecreateFolder(P("t")));
    EXPECT_TRUE(fs::is_directory(m_dir / "t"));
    EXPECT_TRUE(IsFolderEmpty(P("t")));
    // A subfolder of this name does not count as content, so the folder still passes as empty.
    fs::create_directories(m_dir / "t/_vti_cnf");
    EXPECT_TRUE(IsFolderEmpty(P("t")));
}

TEST_F(ShellOpsTest, CopyFileListSkipsMissingSources)
{
    Write("src/one.txt", "1");
    Write("src/three.txt", "3");
    Write("dst/c.txt", "old");
    // Sources and targets pair up by index. The second source is never written, so b.txt must not
    // appear, while a.txt is created and the old c.txt is replaced.
    const std::vector<CString> sources = {P("src/one.txt"), P("src/two.txt"), P("src/three.txt")};
    const std::vector<CString> targets = {P("dst/a.txt"), P("dst/b.txt"), P("dst/c.txt")};
    EXPECT_TRUE(CopyFileList(sources, targets));
    EXPECT_EQ(Read("dst/a.txt"), "1");
    EXPECT_FALSE(fs::exists(m_dir / "dst/b.txt"));
    EXPECT_EQ(Read("dst/c.txt"), "3");
    // Success needs something to have been copied: a list whose one source is missing fails, and
    // so does an empty list.
    EXPECT_FALSE(CopyFileList({P("src/none.txt")}, {P("dst/none.txt")}));
    EXPECT_FALSE(CopyFileList({}, {}));
    // The parent dst/new does not exist yet, so the copy has to create it.
    EXPECT_TRUE(CopyOneFile(P("src/one.txt"), P("dst/new/deep.txt")));
    EXPECT_EQ(Read("dst/new/deep.txt"), "1");
    // No temporary copies are left beside the targets.
    for (const auto& e : fs::directory_iterator(m_dir / "dst"))
        EXPECT_NE(e.path().filename().string().rfind(".vm-copy", 0), 0u) << e.path();
}

TEST_F(ShellOpsTest, CopyAndMoveFolders)
{
    Write("src/a.txt", "a");
    Write("src/sub/b.txt", "b");
    Write("src/.hidden", "h");
    Write("dst/a.txt", "old");
    // The contents of src land directly in dst, not in dst/src, despite the trailing separator.
    // Existing files are overwritten and dot files come along.
    EXPECT_TRUE(CopyFolder(P("src\\"), P("dst")));
    EXPECT_EQ(Read("dst/a.txt"), "a");
    EXPECT_EQ(Read("dst/sub/b.txt"), "b");
    EXPECT_EQ(Read("dst/.hidden"), "h");
    // A target inside the source is refused, since the copy would otherwise meet its own output.
    EXPECT_FALSE(CopyFolder(P("src"), P("src/sub/inner")));
    EXPECT_FALSE(CopyFolder(P("missing"), P("dst2")));
    EXPECT_FALSE(CopyFolder("", P("dst3")));

    EXPECT_TRUE(MoveFolder(P("dst"), P("moved")));
    EXPECT_EQ(Read("moved/sub/b.txt"), "b");
    EXPECT_FALSE(MoveFolder(P("moved"), P("src"))); // the target exists
    // The source is a plain file, which MoveFolder does not accept.
    EXPECT_FALSE(MoveFolder(P("moved/a.txt"), P("x")));
}

TEST_F(ShellOpsTest, CopyFolderTellsEachFileAndStopsWhenTold)
{
    Write("src/a.txt", "a");
    Write("src/sub/b.txt", "b");
    Write("src/sub/deeper/c.txt", "c");
    std::vector<std::pair<int, int>> told;
    // The callback runs before each file with the number already done and the total over all
    // levels. Three files therefore give 0, 1 and 2 of 3, and there is no closing call with 3 of
    // 3.
    EXPECT_TRUE(CopyFolder(P("src"), P("all"), [&told](int done, int total, const CString&) {
        told.emplace_back(done, total);
        return true;
    }));
    EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}}));
    EXPECT_EQ(Read("all/sub/deeper/c.txt"), "c");

    // Told to stop before the second file: the first stays, nothing more is copied.
    EXPECT_FALSE(CopyFolder(P("src"), P("part"),
                            [](int done, int, const CString&) { return done < 1; }));
    // The callback agrees at 0 done and refuses at 1, so one file must exist. Counting at all
    // depths avoids depending on which file came first.
    int copied = 0;
    for (const auto& e : fs::recursive_directory_iterator(m_dir / "part"))
        copied += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(copied, 1);
}

TEST_F(ShellOpsTest, ImportCopiesMatchingFilesAndReportsFailures)
{
    ScriptedMessageBoxes boxes;
    Write("in/a.xml", "new-a");
    Write("in/b.XML", "b");
    Write("in/c.txt", "c");
    Write("in/sub/d.xml", "d");
    Write("out/a.xml", "old-a");
    // The mask ignores case, so b.XML is taken, and subfolders are not searched, so d.xml stays
    // behind. With true passed, the existing out/a.xml is replaced.
    EXPECT_TRUE(ImportFilesFromFolder(P("in"), P("out"), true, "*.xml"));
    EXPECT_EQ(Read("out/a.xml"), "new-a");
    EXPECT_EQ(Read("out/b.XML"), "b");
    EXPECT_FALSE(fs::exists(m_dir / "out/c.txt"));
    EXPECT_FALSE(fs::exists(m_dir / "out/d.xml"));
    EXPECT_TRUE(boxes.Shown().empty());

    // Neither level of the target exists, so the import must create both.
    EXPECT_TRUE(ImportFilesFromFolder(P("in"), P("new/deeper"), false, "*.txt"));
    EXPECT_EQ(Read("new/deeper/c.txt"), "c");

    // A folder the mask matches cannot be copied: the import says so.
    EXPECT_FALSE(ImportFilesFromFolder(P("in"), P("all"), true, "*"));
    // An ASSERT, because the lines below call back() on this list, which must not be empty.
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.LastText(), "Failed to copy to " + P("all/sub"));
    EXPECT_FALSE(boxes.Shown().back().checkText.IsEmpty());
    EXPECT_EQ(Read("all/a.xml"), "new-a");

    // A file takes the place of the parent folder, so the target cannot be made and the message
    // differs from that of a failed copy.
    Write("blocked", "file");
    EXPECT_FALSE(ImportFilesFromFolder(P("in"), P("blocked/x"), true, "*.xml"));
    EXPECT_EQ(boxes.LastText(), "Cannot create dir " + P("blocked/x"));
}

TEST(ShellOpsText, PathPartsAndBuffers)
{
    // With a trailing separator, the name is the last component and the folder is the whole path
    // without that separator. When there is no separator, or just one at the very start, both
    // functions give back the full text.
    struct Case {
        const char* path;
        const char* name;
        const char* folder;
    };
    const Case cases[] = {
        {"C:\\Layouts\\Demo\\", "Demo", "C:\\Layouts\\Demo"},
        {"C:\\Layouts\\x.kzm", "x.kzm", "C:\\Layouts"},
        {"x.kzm", "x.kzm", "x.kzm"},
        {"/home/u/x.kzm", "x.kzm", "/home/u"},
        {"\\x.kzm", "\\x.kzm", "\\x.kzm"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetFileNamePart(c.path), c.name) << c.path;
        EXPECT_EQ(GetFolderPart(c.path), c.folder) << c.path;
    }
    // The drive letter comes back in upper case; a path without a drive gives an empty text.
    EXPECT_EQ(GetDrivePart("c:\\x\\y"), "C:");
    EXPECT_EQ(GetDrivePart("/x/y"), "");

    struct Split {
        const char* in;
        const char* left;
        const char* tail;
    };
    // The split falls at the last separator, which is dropped: C:\A\B becomes C:\A and B. A
    // separator at position 0 stays on the left as the root, but alone it leaves both parts empty.
    // Without a separator everything goes to the tail.
    const Split splits[] = {{"C:\\A\\B", "C:\\A", "B"}, {"\\B", "\\", "B"}, {"\\", "", ""}, {"AB", "", "AB"}};
    for (const Split& s : splits) {
        CString text = s.in, tail;
        SplitAtLastChar(text, tail, '\\');
        EXPECT_EQ(text, s.left) << s.in;
        EXPECT_EQ(tail, s.tail) << s.in;
    }

    // Eight bytes hold "/a/b" with its terminator, 5 in all. "/a/b/c/d" has 8 characters and needs
    // 9, so it misses by one.
    char buffer[8];
    EXPECT_EQ(CopyPathToBuffer("/a/b", buffer, sizeof buffer), buffer);
    EXPECT_STREQ(buffer, "/a/b");
    // Too long: refused, never cut into another path.
    EXPECT_EQ(CopyPathToBuffer("/a/b/c/d", buffer, sizeof buffer), nullptr);
    // The refusal also empties the buffer, so the earlier path cannot be mistaken for the result.
    EXPECT_STREQ(buffer, "");
    const std::vector<char> multi = JoinMultiString({"ab", "c"});
    // The length 6 is given because the text contains zeros: "ab" and "c" each end in one, and a
    // final zero closes the list. That closing zero is all an empty list consists of.
    EXPECT_EQ(std::string(multi.begin(), multi.end()), std::string("ab\0c\0\0", 6));
    EXPECT_EQ(JoinMultiString({}).size(), 1u);
}

TEST_F(ShellOpsTest, DrivesTempFoldersAndTheBrowser)
{
    EXPECT_GT(GetFreeDiskSpaceGB(""), 0.0);
    EXPECT_GT(GetFreeDiskSpaceGB(P("").c_str()), 0.0);
    EXPECT_EQ(GetFreeDiskSpaceGB("C:"), 0.0);

    // The process id keeps parallel runs apart. The fixture does not own this folder, so the test
    // removes it itself.
    const CString temp = MakeTempSubFolder(("vm-sub-" + std::to_string(::getpid())).c_str());
    ASSERT_FALSE(temp.IsEmpty());
    EXPECT_TRUE(fs::is_directory(temp.c_str()));
    fs::remove_all(temp.c_str());

    EXPECT_TRUE(BrowseForFolder(nullptr, "/tmp").IsEmpty()); // none registered: cancelled
    // Joins both arguments into one text, so that a single comparison checks the title and the
    // start folder together.
    struct Browser : IFolderBrowser {
        CString BrowseForFolder(const char* title, const char* start) override
        {
            seen = CString(title) + "|" + start;
            return "/chosen";
        }
        CString AskFileName(const char*, const char*, const char*, bool) override { return ""; }
        CString seen;
    } browser;
    SetFolderBrowser(&browser);
    EXPECT_EQ(BrowseForFolder(nullptr, "/tmp"), "/chosen");
    // The null title was replaced by a default before the browser was called, which matters
    // because CString(title) is built from it.
    EXPECT_EQ(browser.seen, "Select a Directory:|/tmp");
    BrowseForFolder("Pick", "");
    EXPECT_EQ(browser.seen, "Pick|");
    // The browser is a local object, so the registered pointer would dangle once this test
    // returns.
    SetFolderBrowser(nullptr);
}

TEST_F(ShellOpsTest, PortableDriveFallsBackToTheOverrideFolder)
{
    // The override folder is a fallback, so a real drive could be found in its place and spoil the
    // checks below.
    if (!GetPortableDriveName().IsEmpty())
        GTEST_SKIP() << "a removable drive is mounted";
    ScopedTestHome home;
    Settings& s = GetSettings();
    // GetSettings returns a shared object, so both values are saved here and restored on the last
    // lines.
    const CString savedPath = s[SettingNo::VDOverridePath].value;
    const bool savedHas = s.GetBool(SettingNo::HasVD);
    s.SetBool(SettingNo::HasVD, false);
    s[SettingNo::VDOverridePath].value = P("stick");
    fs::create_directories(m_dir / "stick");
    // The folder exists but has no Layouts folder inside, so it is not accepted and the flag stays
    // off.
    EXPECT_TRUE(FindPortableDriveRoot().IsEmpty());
    EXPECT_FALSE(s.GetBool(SettingNo::HasVD));
    fs::create_directories(m_dir / "stick/Layouts");
    EXPECT_TRUE(HasLayoutsFolder(P("stick")));
    // A successful search also turns HasVD on, as the next line checks through the stored text.
    EXPECT_EQ(FindPortableDriveRoot(), P("stick"));
    EXPECT_EQ(s[SettingNo::HasVD].value, "1");
    EXPECT_FALSE(HasLayoutsFolder(""));
    s[SettingNo::VDOverridePath].value = savedPath;
    s.SetBool(SettingNo::HasVD, savedHas);
}

TEST(MountTable, OctalEscapesDecodeAnywhereInTheField)
{
    // A backslash and three octal digits stand for one character: \040 is 32, a blank, \011 is a
    // tab and \134 is the backslash itself. Anything shorter or with a digit above 7 stays as
    // written.
    const struct {
        std::string field, decoded;
    } cases[] = {
        {"/media/usb", "/media/usb"},
        {"/media/My\\040Stick", "/media/My Stick"},
        {"/media/stick\\040", "/media/stick "},       // escape at the very end
        {"/media/a\\011b\\134c", "/media/a\tb\\c"},
        {"/media/bad\\09", "/media/bad\\09"},         // not three octal digits
        {"/media/short\\04", "/media/short\\04"},
        {"\\040", " "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeMountTableField(c.field), c.decoded) << c.field;
}
