/*
 * Pins how paths are split, rebuilt, compared and looked up, for Windows-style paths as stored in
 * documents as well as for paths of the running system. The first group of tests works on path
 * text, and its drive-letter paths need not exist. The FilenameDisk tests build small trees in a
 * temporary folder, because ignoring case, following links, probing for write access and finding
 * free names all depend on what is on the disk. Tests that change the current directory do it
 * through DirChanger, since that directory is shared by the whole process.
 */
#include <gtest/gtest.h>

#include <tuple>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "foundation/Filename.h"
#include "Services.h"

#include "common/TempDir.h"

namespace fs = std::filesystem;

namespace {

class FilenameDisk : public ::testing::Test {
protected:
    CString P(const std::string& rel) const { return CString((m_dir / rel).string()); }
    // Tests name files in folders they have not made, such as "Scenery/Pics/bg.JPG", and rely on
    // Write to make those folders.
    void Touch(const std::string& rel, const std::string& content = "x") const
    {
        m_tmp.Write(rel, content);
    }
    ScopedTempDir m_tmp{"filename"};
    // Must follow m_tmp, which it is initialised from.
    const fs::path m_dir = m_tmp.Path();
};

} // namespace

TEST(Filename, SplitsWindowsAndLinuxPathsIntoParts)
{
    // The folder column leaves out the drive, while GetFolder returns both joined, such as
    // "C:/Layouts/Demo/".
    struct Case {
        const char* in;
        const char* path;
        const char* drive;
        const char* folder;
        const char* name;
        const char* ext;
    };
    // Stored forms are normalised: backslashes become slashes, the drive letter becomes upper
    // case, and doubled slashes and dot parts vanish. A ".." above the root is dropped, so
    // "/a/b/../../../c" ends as "/c". Only the last dot starts the extension: "archive.tar.gz"
    // splits into "archive.tar" and ".gz".
    const Case cases[] = {
        {"C:\\Layouts\\Demo\\my.kzm", "C:/Layouts/Demo/my.kzm", "C:", "/Layouts/Demo/", "my", ".kzm"},
        {"c:/Layouts/Demo/my.kzm", "C:/Layouts/Demo/my.kzm", "C:", "/Layouts/Demo/", "my", ".kzm"},
        {"C:\\Layouts\\", "C:/Layouts/", "C:", "/Layouts/", "", ""},
        {"C:\\A\\.\\B\\..\\x.png", "C:/A/x.png", "C:", "/A/", "x", ".png"},
        {"/home/u/Layouts/my.kzm", "/home/u/Layouts/my.kzm", "", "/home/u/Layouts/", "my", ".kzm"},
        {"/a/b/../../../c", "/c", "", "/", "c", ""},
        {"/data//x/archive.tar.gz", "/data/x/archive.tar.gz", "", "/data/x/", "archive.tar", ".gz"},
        {"\\Layouts\\Demo\\", "/Layouts/Demo/", "", "/Layouts/Demo/", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        CFilename f(c.in);
        EXPECT_EQ(f.GetPath(), c.path);
        EXPECT_EQ(f.GetDrive(), c.drive);
        EXPECT_EQ(f.GetFolder(), CString(c.drive) + c.folder);
        EXPECT_EQ(f.GetBaseName(), c.name);
        EXPECT_EQ(f.GetFileName(), CString(c.name) + c.ext);
        EXPECT_EQ(f.GetExtension(), c.ext);
        // The call through a reference to the base type must give the same folder.
        EXPECT_EQ(CString(static_cast<const Filename&>(f).GetFolder()), f.GetFolder());
    }
    // An empty path stays empty and is not resolved to the current directory.
    CFilename empty("");
    EXPECT_TRUE(empty.GetPath().IsEmpty());
    EXPECT_TRUE(empty.GetFolder().IsEmpty());
    EXPECT_FALSE(empty.Exists());
    // A drive-letter path names nothing on this system.
    EXPECT_FALSE(CFilename("C:\\").Exists());
}

TEST(Filename, SettersRebuildThePath)
{
    CFilename f("C:\\L\\my.kzm");
    // The dot is optional; ".kzm" below works just as well.
    f.SetExtension("xml");
    EXPECT_EQ(f.GetPath(), "C:/L/my.xml");
    f.SetExtension(".kzm");
    EXPECT_EQ(f.GetPath(), "C:/L/my.kzm");

    CFilename n = f;
    // A name without a dot keeps the old extension, giving "backup.kzm"; a name with one replaces
    // both parts.
    n.SetNameExt("backup");
    EXPECT_EQ(n.GetPath(), "C:/L/backup.kzm");
    n.SetNameExt("new.txt");
    EXPECT_EQ(n.GetPath(), "C:/L/new.txt");
    // Parts stay the split of the path also with several dots.
    n.SetNameExt("a.b.c");
    EXPECT_EQ(n.GetPath(), "C:/L/a.b.c");
    EXPECT_EQ(n.GetFileName(), "a.b.c");

    CFilename d = f;
    // A folder with a drive replaces the drive too, one without leaves "C:" in place. The closing
    // slash is added where it is missing.
    d.SetFolder("D:\\Other");
    EXPECT_EQ(d.GetPath(), "D:/Other/my.kzm");
    d = f;
    d.SetFolder("\\Other\\");
    EXPECT_EQ(d.GetPath(), "C:/Other/my.kzm");
    CFilename linux("/home/u/my.kzm");
    linux.SetFolder("/srv/data");
    EXPECT_EQ(linux.GetPath(), "/srv/data/my.kzm");

    // The second part may hold folders of its own and may use backslashes.
    EXPECT_EQ(CFilename::CFilenameFromParts("/r/Data", "sub\\x.png").GetPath(), "/r/Data/sub/x.png");
    EXPECT_EQ(CFilename::MakeFromParts("/r/Data/", "horn", "wav").GetPath(), "/r/Data/horn.wav");
}

TEST(Filename, ChangePathExtensionReplacesOnlyTheNamesOwnExtension)
{
    // Path, new extension, expected result. Unlike CFilename, the function keeps the separators as
    // given. A dot in a folder name is not taken for an extension: "C:\My.Folder\Plan" gets ".xml"
    // appended. An empty extension removes the old one.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"C:\\Layouts\\Yard.kzm", ".jpg", "C:\\Layouts\\Yard.jpg"},
        {"C:\\Layouts\\Yard.kzm", "jpg", "C:\\Layouts\\Yard.jpg"},
        {"C:\\Layouts\\Yard.kzm", "", "C:\\Layouts\\Yard"},
        {"C:\\Layouts\\Yard", ".kzm", "C:\\Layouts\\Yard.kzm"},
        {"C:\\My.Folder\\Plan", ".xml", "C:\\My.Folder\\Plan.xml"},
        {"/home/u/my.dir/Plan", ".xml", "/home/u/my.dir/Plan.xml"},
        {"Yard.kzm", ".jpg", "Yard.jpg"},
    };
    for (const auto& [path, ext, out] : cases)
        EXPECT_EQ(ChangePathExtension(path, ext), out) << path << " " << ext;
}

TEST(Filename, PathTextHelpers)
{
    EXPECT_EQ(FileNameOf("C:\\Old\\pics\\bg.jpg"), "bg.jpg");
    EXPECT_EQ(GetPathFolder("/a/b/c.txt"), "/a/b/");
    EXPECT_EQ(GetPathExtension("/a/b/c.TXT"), ".TXT");
    struct Case {
        const char* in;
        const char* removed;
        const char* added;
    };
    // A closing backslash is replaced by a slash when one is asked for, so "C:\x\" gives "C:\x/",
    // with the inner separator untouched. A lone separator is the root and is neither removed nor
    // changed.
    const Case cases[] = {
        {"/a/b/", "/a/b", "/a/b/"}, {"/a/b", "/a/b", "/a/b/"}, {"C:\\x\\", "C:\\x", "C:\\x/"},
        {"/", "/", "/"},            {"\\", "\\", "\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(RemoveTrailingBackslash(c.in), c.removed);
        EXPECT_EQ(AddTrailingBackslash(c.in), c.added);
    }
}

TEST(Filename, WildcardsFollowTheStoredFilesRules)
{
    struct Case {
        const char* name;
        const char* mask;
        bool match;
    };
    // Case is ignored. "*." matches only names without a dot, while "*.*" and "name.*" also accept
    // a name that has none. "?" takes one character, so "a?" refuses "abc".
    const Case cases[] = {
        {"a.xml", "*.xml", true},   {"A.XML", "*.xml", true},  {"a.xmlx", "*.xml", false},
        {"README", "*.", true},     {"a.b", "*.", false},      {"README", "*.*", true},
        {"ab", "a?", true},         {"abc", "a?", false},      {"name", "name.*", true},
        {"bg.jpg", "BG.JPG", true}, {"L12 yard.xml", "L*.xml", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WildcardMatch(c.name, c.mask), c.match) << c.name << " " << c.mask;
}

TEST(Filename, MakeRelativePathBetweenDocumentAndTarget)
{
    const CString base = "C:\\Layouts\\A\\my.kzm";
    struct Case {
        const char* target;
        const char* expected;
    };
    // An empty result means that no relative path exists. An empty target gives the document's own
    // path instead, in normalised form.
    const Case cases[] = {
        {"C:\\Layouts\\A\\pics\\x.png", "pics/x.png"},
        {"c:\\layouts\\b\\img.png", "../b/img.png"}, // Windows form ignores case
        {"D:\\x.png", ""},                            // another drive: no common folder
        {"/home/x.png", ""},
        {"", "C:/Layouts/A/my.kzm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeRelativePath(base, c.target), c.expected) << c.target;
    EXPECT_EQ(MakeRelativePath("", "/r/x/../y.png"), "/r/y.png");
    // Names on this system keep their case: Data and data are two folders.
    EXPECT_EQ(MakeRelativePath("/r/Data/a.kzm", "/r/data/x.png"), "../data/x.png");
    EXPECT_EQ(MakeRelativePath("/r/Data/a.kzm", "/r/Data/sub/x.png"), "sub/x.png");
    // Paths without a drive always share the root, so even unrelated folders get a relative path:
    // up from Data, up from r, then down into other.
    EXPECT_EQ(MakeRelativePath("/r/Data/a.kzm", "/other/x.png"), "../../other/x.png");
    EXPECT_EQ(MakeRelativePathStr("/r/Data/a.kzm", "/r/Data/x.png"), "x.png");

    // The document's name is dropped first: from C:/Layouts/A, ".." leads to C:/Layouts and then
    // down into b.
    EXPECT_EQ(MakeAbsolutePath(base, "..\\b\\img.png"), "C:/Layouts/b/img.png");
    // With true as the last argument the file has to exist, otherwise the result is empty.
    EXPECT_TRUE(MakeAbsolutePath(base, "..\\b\\img.png", true).IsEmpty());
    // An empty relative path gives the document's folder, without a closing slash.
    EXPECT_EQ(MakeAbsolutePath("/r/Data/a.kzm", ""), "/r/Data");
    EXPECT_EQ(MakeAbsolutePath("/r/Data/a.kzm", "/abs/p.png"), "/abs/p.png");
    EXPECT_EQ(MakeAbsolutePathString("/r/Data/a.kzm", "x/../y.png"), "/r/Data/y.png");

    EXPECT_EQ(RelativePathBetween("C:\\A\\", "C:\\A\\x.png"), "x.png");
    // A first path without a closing slash counts as a file, so its last part is dropped before
    // comparing.
    EXPECT_EQ(RelativePathBetween("C:\\A\\f.txt", "c:\\b\\y.png"), "../b/y.png");
    EXPECT_EQ(RelativePathBetween("/r/A/", "/r/B/C/y.png"), "../B/C/y.png");
    EXPECT_TRUE(RelativePathBetween("C:\\A\\", "D:\\A\\x.png").IsEmpty());
}

TEST_F(FilenameDisk, RelativePathsResolveAgainstTheCurrentDirectory)
{
    // Being local, it is destroyed before the fixture, so the process has left the test folder by
    // the time the fixture goes.
    DirChanger dc;
    ASSERT_TRUE(dc.ChangeTo(m_dir.c_str()));
    EXPECT_EQ(CFilename("sub\\x.png").GetPath(), P("sub/x.png"));
    // "a:b" is a plain name here, not a drive.
    EXPECT_EQ(CFilename("a:b.txt").GetPath(), P("a:b.txt"));
    Filename cwd;
    cwd.SetPath("");
    // The current directory is stored without a closing slash, so its last part counts as the file
    // name and GetFolder gives the parent.
    EXPECT_EQ(CString(cwd.GetFolder()), CString(m_dir.parent_path().string()) + "/");
}

TEST_F(FilenameDisk, DirChangerAlwaysRestores)
{
    const CString before = GetCurrentDirectory();
    {
        DirChanger dc;
        ASSERT_TRUE(dc.ChangeTo(m_dir.c_str()));
        EXPECT_EQ(GetCurrentDirectory(), CString(m_dir.string()));
    }
    EXPECT_EQ(GetCurrentDirectory(), before);
    {
        // A failed first change must not stop a later one from being undone.
        DirChanger dc;
        EXPECT_FALSE(dc.ChangeTo(P("missing")));
        EXPECT_FALSE(dc.ChangeTo("C:\\Layouts"));
        ASSERT_TRUE(dc.ChangeTo(m_dir.c_str()));
    }
    EXPECT_EQ(GetCurrentDirectory(), before);
    try {
        // The exception leaves the block, and the destructor restores the directory before the
        // handler is entered.
        DirChanger dc(m_dir.c_str());
        throw 1;
    } catch (int) {
    }
    EXPECT_EQ(GetCurrentDirectory(), before);
}

TEST_F(FilenameDisk, FindsFilesAndTheirAttributes)
{
    Touch("Layouts/my.kzm", "hello");
    FileFindData d;
    ASSERT_TRUE(FindFileData(P("Layouts/"), &d));
    EXPECT_TRUE(d.IsFolder());
    // The closing slash of the query does not show in the name.
    EXPECT_EQ(d.name, "Layouts");
    EXPECT_TRUE(IsFolder(P("Layouts")));
    EXPECT_FALSE(IsFolder(P("Layouts/my.kzm")));
    EXPECT_EQ(GetFoundFileSize(P("Layouts/my.kzm")), 5u);
    EXPECT_EQ(GetFoundFileSize(P("Layouts/none.kzm")), 0u);
    // The last part may be a mask. It is matched without regard to case, and the name comes back
    // as it is stored.
    ASSERT_TRUE(FindFileData(P("Layouts/*.KZM"), &d));
    EXPECT_EQ(d.name, "my.kzm");
    EXPECT_FALSE(FindFileData(P("Layouts/*.xml"), &d));
    EXPECT_TRUE(CFilename(P("Layouts/my.kzm")).Exists());
    EXPECT_FALSE(IsFileLocked(P("Layouts/my.kzm")));
    EXPECT_FALSE(IsReadOnlyFile(P("Layouts/my.kzm")));
    if (::geteuid() != 0) { // permissions do not bind root
        fs::permissions(m_dir / "Layouts/my.kzm", fs::perms::owner_read);
        EXPECT_TRUE(IsReadOnlyFile(P("Layouts/my.kzm")));
    }
}

TEST_F(FilenameDisk, StoredNamesAreFoundIgnoringCase)
{
    Touch("Scenery/Pics/bg.JPG");
    // The answer uses the spelling on disk in every part of the path, not the one asked for.
    EXPECT_EQ(FindExistingPath(P("scenery/pics/BG.jpg")), P("Scenery/Pics/bg.JPG"));
    EXPECT_EQ(FindExistingPath(P("Scenery/Pics/bg.JPG")), P("Scenery/Pics/bg.JPG"));
    EXPECT_TRUE(FindExistingPath(P("scenery/pics/other.jpg")).IsEmpty());
    EXPECT_EQ(MakeAbsolutePath(P("Scenery/doc.kzm"), "PICS\\BG.JPG", true), P("Scenery/Pics/bg.JPG"));
    EXPECT_EQ(MakeRelativePath(P("Scenery/doc.kzm"), P("Scenery/Pics/bg.JPG"), true), "Pics/bg.JPG");
    // The paths could be related as text, but the last argument demands an existing target.
    EXPECT_TRUE(MakeRelativePath(P("Scenery/doc.kzm"), P("Scenery/Pics/none.png"), true).IsEmpty());
    EXPECT_EQ(RelativePathBetween(P("Scenery/"), P("Scenery/Pics/bg.JPG"), true), "Pics/bg.JPG");
}

TEST_F(FilenameDisk, WritabilityProbeLeavesNothingBehind)
{
    EXPECT_TRUE(IsPathWritable(P("new.kzm")));
    EXPECT_FALSE(fs::exists(m_dir / "new.1"));
    // An empty folder proves that the probe left nothing, whatever name it may have used.
    EXPECT_TRUE(fs::is_empty(m_dir));
    Touch("there.kzm");
    EXPECT_TRUE(IsPathWritable(P("there.kzm")));
    EXPECT_FALSE(IsPathWritable("C:\\Layouts\\x.kzm"));
    // Permission bits do not hold root back, so the refusal can only be seen by another user.
    if (::geteuid() != 0) {
        fs::create_directories(m_dir / "ro");
        fs::permissions(m_dir / "ro", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(IsPathWritable(P("ro/new.kzm")));
    }
}

TEST_F(FilenameDisk, NumberedFileNamesNeverExist)
{
    // A free name comes back unchanged.
    EXPECT_EQ(MakeNumberedFileName(P("my.kzm"), true), P("my.kzm"));
    Touch("my.kzm");
    Touch("my_1.kzm");
    EXPECT_EQ(MakeNumberedFileName(P("my.kzm"), true), P("my_2.kzm"));
    Touch("my_12.kzm");
    // With true, a closing "_12" is taken as an earlier number and counting starts again from
    // "my": my, my_1 and my_12 exist, so my_2 is the first free name.
    EXPECT_EQ(MakeNumberedFileName(P("my_12.kzm"), true), P("my_2.kzm"));
    Touch("my12.kzm");
    // With false the number is put straight after the name, so "my12" and 1 give "my121"; the
    // digits already there are not counted on.
    EXPECT_EQ(MakeNumberedFileName(P("my12.kzm"), false), P("my121.kzm"));
    // A dot in the title does not swallow the extension.
    Touch("my.v2.kzm");
    EXPECT_EQ(MakeNumberedFileName(P("my.v2.kzm"), true), P("my.v2_1.kzm"));
    // Past a long run of taken names the numbering goes on.
    Touch("t.kzm");
    for (int i = 1; i <= 98; ++i)
        Touch("t_" + std::to_string(i) + ".kzm");
    // t.kzm and t_1 to t_98 are taken, which leaves 99 as the first free number.
    EXPECT_EQ(MakeNumberedFileName(P("t.kzm"), true), P("t_99.kzm"));
}

TEST_F(FilenameDisk, InsideAFolderIsJudgedOnTheResolvedPaths)
{
    Touch("layouts/scripts/a.txt");
    Touch("layouts2/b.txt");
    Touch("elsewhere/c.txt");
    // A link inside layouts that leads out of it; paths through it look inside as text only.
    fs::create_directory_symlink(m_dir / "elsewhere", m_dir / "layouts/out");
    fs::create_symlink(m_dir / "elsewhere/c.txt", m_dir / "layouts/link.txt");
    const CString folder = P("layouts");
    // In "layouts/out/../c.txt" the link is followed first: ".." then means the parent of
    // elsewhere, which is outside. Shortening the text first would wrongly give "layouts/c.txt". A
    // path that does not exist yet can still be inside, even when its folders are missing too.
    struct Case {
        const char* path;
        bool inside;
    } cases[] = {
        {"layouts/scripts/a.txt", true},
        {"layouts/new.txt", true},             // not made yet
        {"layouts/scripts/../new.txt", true},
        {"layouts/none/deeper/x.txt", true},
        {"layouts/../elsewhere/c.txt", false},
        {"layouts/scripts/../../elsewhere/c.txt", false},
        {"layouts/out/c.txt", false},          // through a folder link
        {"layouts/out/../c.txt", false},
        {"layouts/link.txt", false},           // a link to a file outside
        {"layouts2/b.txt", false},             // same start of the name
        {"layouts", false},                    // the folder itself
        {"layouts/", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPathInsideFolder(P(c.path), folder), c.inside) << c.path;
    // The folder is resolved as well: layouts/out leads to elsewhere, so the file there counts as
    // inside.
    EXPECT_TRUE(IsPathInsideFolder(P("elsewhere/c.txt"), P("layouts/out")));
    EXPECT_TRUE(IsPathInsideFolder(P("layouts/a.txt"), P("layouts/")));
    // An empty path or an empty folder is never a match.
    EXPECT_FALSE(IsPathInsideFolder("", folder));
    EXPECT_FALSE(IsPathInsideFolder(P("layouts/a.txt"), ""));
}
