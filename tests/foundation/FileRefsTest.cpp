/*
 * Checks how files are searched for, deleted, located from a stored path and turned into a stored
 * path, and how a file name is asked for. The fixture points the data directory setting at a
 * temporary tree, so lookups in content folders such as Scenery stay inside it. Stored paths use
 * backslashes and disk paths use slashes; MakeStoredPath and LocateFile are tested as opposites,
 * ending in a round trip. The name functions need no files, and the dialog test puts a fake
 * browser in place of a real one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "foundation/FileRefs.h"
#include "foundation/Settings.h"
#include "common/TestHome.h"

#include "common/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The settings outlive a single test, so SetUp keeps the old data directory and TearDown puts it
// back; otherwise later tests would look in a deleted folder.
class FileRefsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(m_dir / "data");
        m_savedData = GetSettings()[SettingNo::DataDirectory6].value;
        GetSettings()[SettingNo::DataDirectory6].value = (m_dir / "data").string();
    }
    void TearDown() override
    {
        GetSettings()[SettingNo::DataDirectory6].value = m_savedData;
    }
    void Touch(const std::string& rel) const
    {
        m_tmp.Write(rel, "x");
    }
    CString P(const std::string& rel) const { return CString((m_dir / rel).string()); }

    ScopedTestHome m_home;
    ScopedTempDir m_tmp{"filerefs"};
    const fs::path m_dir = m_tmp.Path();
    CString m_savedData;
};

// Records the arguments of the latest call and returns the preset answer, so a test can see what a
// dialog would have been given. An empty answer stands for a cancelled dialog.
class FakeBrowser : public IFolderBrowser {
public:
    CString BrowseForFolder(const char* title, const char* start) override
    {
        lastTitle = title;
        lastStart = start;
        return answer;
    }
    CString AskFileName(const char* filter, const char* ext, const char* initial, bool open) override
    {
        lastFilter = filter;
        lastExt = ext;
        lastInitial = initial;
        lastOpen = open;
        return answer;
    }
    CString answer, lastTitle, lastStart, lastFilter, lastExt, lastInitial;
    bool lastOpen = false;
};

} // namespace

TEST_F(FileRefsTest, FileSearchSkipsDotsVtiFoldersAndOnRequestFolders)
{
    fs::create_directories(m_dir / "f/one");
    fs::create_directories(m_dir / "f/two");
    fs::create_directories(m_dir / "f/_VTI_CNF");
    Touch("f/_vti_cnf.txt");
    Touch("f/file.txt");

    // No handle is passed between BeginFileSearch and NextFoundFile, so the search is shared
    // state: finish one before beginning the next.
    ASSERT_TRUE(BeginFileSearch(P("f/*.*")));
    FileFindData d;
    EXPECT_EQ(NextFoundFile(&d, true), "_vti_cnf.txt");
    EXPECT_EQ(NextFoundFile(&d, true), "file.txt");
    EXPECT_FALSE(d.IsFolder());
    EXPECT_EQ(d.size, 1u);
    // An empty name marks the end, and asking again past the end gives the same result.
    EXPECT_TRUE(NextFoundFile(&d, true).IsEmpty());
    EXPECT_TRUE(NextFoundFile(nullptr, true).IsEmpty());

    BeginFileSearch(P("f\\*"));
    std::vector<std::string> names;
    // With false, the folders one and two are listed as well, but _VTI_CNF stays out; the file
    // _vti_cnf.txt shows that the rule is for folders.
    for (CString n = NextFoundFile(nullptr, false); !n.IsEmpty(); n = NextFoundFile(nullptr, false))
        names.push_back(n.str());
    EXPECT_EQ(names, (std::vector<std::string>{"_vti_cnf.txt", "file.txt", "one", "two"}));

    EXPECT_EQ(FindFirstFileOfType(P("f"), "TXT", false), "_vti_cnf.txt");
    // The last argument chooses between the bare name and the full path, and the extension matches
    // in either case.
    EXPECT_EQ(FindFirstFileOfType(P("f"), "txt", true), P("f/_vti_cnf.txt"));
    EXPECT_TRUE(FindFirstFileOfType(P("f"), "kzm", true).IsEmpty());
}

TEST_F(FileRefsTest, DeleteFilesInFolderLeavesFolders)
{
    Touch("t/a.tmp");
    Touch("t/b.tmp");
    Touch("t/keep.txt");
    // This folder matches the mask *.tmp, so it shows that the deletion goes by kind as well as by
    // name.
    fs::create_directories(m_dir / "t/dir.tmp");
    DeleteFilesInFolder(P("t/*.tmp"));
    EXPECT_FALSE(fs::exists(m_dir / "t/a.tmp"));
    EXPECT_FALSE(fs::exists(m_dir / "t/b.tmp"));
    EXPECT_TRUE(fs::exists(m_dir / "t/keep.txt"));
    EXPECT_TRUE(fs::is_directory(m_dir / "t/dir.tmp"));
}

TEST_F(FileRefsTest, LocateFileTriesTheCandidatesInOrder)
{
    const CString doc = P("Layouts/my.kzm");
    Touch("Old/pics/bg.jpg");
    // The stored absolute path, in the stored Windows form.
    const CString stored = ToStoredPath(P("Old/pics/bg.jpg"));
    // Files are added from the weakest candidate to the strongest, and the earlier ones stay on
    // disk. Each new file must therefore win: first the stored path, then my_files next to the
    // document, then the document's own folder.
    EXPECT_EQ(LocateFile(stored, doc, "", false), P("Old/pics/bg.jpg"));
    Touch("Layouts/my_files/BG.JPG");
    EXPECT_EQ(LocateFile(stored, doc, "", false), P("Layouts/my_files/BG.JPG"));
    Touch("Layouts/bg.jpg");
    EXPECT_EQ(LocateFile(stored, doc, "", false), P("Layouts/bg.jpg"));
    // A stored Windows path from another machine is found by its name.
    EXPECT_EQ(LocateFile("C:\\Old\\pics\\bg.jpg", doc, "", false), P("Layouts/bg.jpg"));
    // Relative to the document, with the case of the disk.
    Touch("Layouts/sub/Tree.png");
    EXPECT_EQ(LocateFile("SUB\\tree.png", doc, "", false), P("Layouts/sub/Tree.png"));
    EXPECT_TRUE(LocateFile("missing.png", doc, "", false).IsEmpty());
    EXPECT_TRUE(LocateFile("", doc, "", false).IsEmpty());
}

TEST_F(FileRefsTest, LocateFileSearchesTheContentFolder)
{
    const CString doc = P("Layouts/my.kzm");
    Touch("data/Scenery/trees/oak.png");
    Touch("data/Scenery/_old/pine.png");
    Touch("data/Scenery/a/b/Birch.PNG");
    EXPECT_EQ(LocateFile("trees\\oak.png", doc, "Scenery", false), P("data/Scenery/trees/oak.png"));
    EXPECT_TRUE(LocateFile("C:\\x\\birch.png", doc, "Scenery", false).IsEmpty());
    // The last argument allows a search by name through the subfolders. With false, birch.png two
    // folders down is not found; with true it is, and the result has the spelling of the disk.
    EXPECT_EQ(LocateFile("C:\\x\\birch.png", doc, "Scenery", true), P("data/Scenery/a/b/Birch.PNG"));
    // The file exists, but its folder _old begins with an underscore and is left out of the
    // search.
    EXPECT_TRUE(LocateFile("pine.png", doc, "Scenery", true).IsEmpty());
    // Without a content folder there is nowhere to search, even with the last argument true.
    EXPECT_TRUE(LocateFile("oak.png", doc, "", true).IsEmpty());
}

TEST_F(FileRefsTest, StoredPathsAreRelativeWherePossible)
{
    const CString doc = P("data/Scenery/sub/doc.kzm");
    const CString outside = P("Layouts/doc.kzm");
    EXPECT_EQ(MakeStoredPath(P("data/Scenery/trees/oak.png"), outside, "Scenery"), "trees\\oak.png");
    EXPECT_EQ(MakeStoredPath(P("Layouts/bg.jpg"), outside, "Scenery"), "bg.jpg");
    EXPECT_EQ(MakeStoredPath("pics/x.png", outside, ""), "pics\\x.png");
    // Outside both folders the path climbs from the document's folder: from Layouts one step up,
    // then into Other.
    EXPECT_EQ(MakeStoredPath(P("Other/x.png"), outside, "Scenery"), "..\\Other\\x.png");
    // No relative path leads from drive C to drive D, so the full path is kept.
    EXPECT_EQ(MakeStoredPath("D:\\pics\\x.png", "C:\\L\\doc.kzm", "Scenery"), "D:\\pics\\x.png");
    // Under both the document's folder and the content folder.
    EXPECT_EQ(MakeStoredPath(P("data/Scenery/sub/pics/x.png"), doc, "Scenery"), "sub\\pics\\x.png");
    // Here the two functions part: MakeStoredPath measures from data/Scenery and gives
    // sub\pics\x.png, while this one measures from the document's folder data/Scenery/sub and
    // gives pics\x.png.
    EXPECT_EQ(MakeStoredPathPreferBase(P("data/Scenery/sub/pics/x.png"), doc, "Scenery"), "pics\\x.png");
    EXPECT_EQ(MakeStoredPathPreferBase("D:\\pics\\x.png", "C:\\L\\doc.kzm", ""), "D:\\pics\\x.png");
    // A folder ending in a separator serves as the base.
    EXPECT_EQ(MakeStoredPath(P("Layouts/a/b.png"), P("Layouts/"), ""), "a\\b.png");
    // What is stored is found again.
    Touch("Layouts/bg.jpg");
    EXPECT_EQ(LocateFile(MakeStoredPath(P("Layouts/bg.jpg"), outside, ""), outside, "", false),
              P("Layouts/bg.jpg"));
    EXPECT_EQ(FromStoredPath("a\\b\\c.png"), "a/b/c.png");
}

TEST(FileRefsNames, MediaAndTextFunctions)
{
    // The extension must match as a whole: x.mp is no media file, though mp begins mp3.
    const std::pair<const char*, bool> files[] = {
        {"clip.WMV", true}, {"tune.mid", true}, {"/a/b/horn.wav", true}, {"photo.jpg", false},
        {"noext", false},   {"x.mp", false},    {"x.m", false},          {"", false},
    };
    for (const auto& [name, expected] : files)
        EXPECT_EQ(IsMediaFileName(name), expected) << name;
    // The leading dot is optional here, but a dot alone is not an extension.
    EXPECT_TRUE(IsMediaExtension(".MP3"));
    EXPECT_TRUE(IsMediaExtension("dvr-ms"));
    EXPECT_FALSE(IsMediaExtension("mp"));
    EXPECT_FALSE(IsMediaExtension("."));

    EXPECT_EQ(StripSpecialChars("Tom's (old) layout: 2"), "Toms old layout 2");
    // The letters a to k stand between the characters to be removed, so a lost letter or a
    // leftover sign shows at once.
    EXPECT_EQ(StripSpecialChars("a&b,c;d/e\\f\"g?h[i]j%k"), "abcdefghijk");
    EXPECT_EQ(StripExtension("/a/b.c/name.kzm"), "/a/b.c/name");
    // The dot in the folder b.c must not be taken for the start of an extension.
    EXPECT_EQ(StripExtension("/a/b.c/name"), "/a/b.c/name");

    EXPECT_EQ(BuildPath("/data", "Sounds", "horn", ".wav"), "/data/Sounds/horn.wav");
    // An empty folder must not leave a double separator.
    EXPECT_EQ(BuildPath("/data", "", "horn", ".wav"), "/data/horn.wav");
    EXPECT_EQ(BuildPath("/data", "Sounds", "horn", ""), "/data/Sounds/horn");
}

TEST(FileRefsNames, AskFileNameGoesThroughTheRegisteredBrowser)
{
    // This has to come before SetFolderBrowser, as it tests the state with no browser registered.
    EXPECT_TRUE(AskFileName(".kzm", true, "").IsEmpty()); // none registered: cancelled
    FakeBrowser browser;
    SetFolderBrowser(&browser);
    browser.answer = "/home/u/x.kzm";
    EXPECT_EQ(AskFileName(".kzm", true, ""), "/home/u/x.kzm");
    EXPECT_EQ(browser.lastFilter, "KZM files (*.kzm)|*.kzm|All Files (*.*)|*.*||");
    // With no initial name the dialog starts with the mask made from the extension; a given name,
    // as below, is passed on as it is.
    EXPECT_EQ(browser.lastInitial, "*.kzm");
    EXPECT_EQ(browser.lastExt, ".kzm");
    EXPECT_TRUE(browser.lastOpen);
    AskFileName(".txt", false, "notes.txt");
    EXPECT_EQ(browser.lastInitial, "notes.txt");
    EXPECT_FALSE(browser.lastOpen);
    // The browser is a local object registered by address, so it must be taken out before it goes
    // out of scope, or a dangling pointer would remain.
    SetFolderBrowser(nullptr);
}
