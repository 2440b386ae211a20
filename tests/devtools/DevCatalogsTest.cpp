// The catalogue actions of the maintenance dialog over the started
// application: the web collection catalogue of a chooser tree, the content
// disc's layout chooser, the diff of two sorted files through the developer's
// diff program, and the failures each action tells.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include "MessageBox.h"
#include "Profile.h"
#include "common/FileBytes.h"
#include "common/TempDir.h"
#include "content/FavItemsList.h"
#include "devtools/DevActions.h"
#include "devtools/DevCatalogs.h"
#include "foundation/FileUtil.h"
#include "foundation/StringHelpers.h"

namespace dev_catalogs_test {

namespace fs = std::filesystem;

CString Str(const fs::path& p) { return CString(p.string()); }


// A developer setting for one test.
class ScopedDeveloperSetting {
public:
    ScopedDeveloperSetting(const char* key, const CString& value) : m_key(key)
    {
        WriteProfileString("Developer", key, value);
    }
    ~ScopedDeveloperSetting() { DeleteProfileEntry("Developer", m_key); }
    ScopedDeveloperSetting(const ScopedDeveloperSetting&) = delete;
    ScopedDeveloperSetting& operator=(const ScopedDeveloperSetting&) = delete;

private:
    const char* m_key;
};

// The File, Aux and output texts of one run of an action.
struct ActionTexts {
    CString file, aux, output;
    DevActionIO io{file, aux, output, nullptr};
};

TEST(DevCatalogs, WebCollectionListsTheFiveFoldersInOrderWithoutRecentLayouts)
{
    FavItemsList tree;
    // The root's own name does not appear in the catalogue, which has a heading of its own.
    FavItem* root = tree.AddFolder("Favourites", "", nullptr);
    // Stored out of catalogue order; "Decals" is missing.
    tree.AddFolder("Sounds", "", root);
    FavItem* layouts = tree.AddFolder("Layouts", "", root);
    // Recent and CD Layouts are left out of the catalogue, while their sibling Yards is kept.
    tree.AddFolder("Recent", "", layouts);
    tree.AddFolder("CD Layouts", "", layouts);
    tree.AddFolder("Yards", "", layouts);
    tree.AddFolder("Scenery", "", root);
    // Lower case here, while the application's tree has "Cartypes". The folder is found either way
    // and written as the tree spells it.
    tree.AddFolder("cartypes", "", root);

    const CString text = ChooserTreesCatalogText(tree, "http://example.invalid/WebDL2");
    // Compares the whole text, line ends and the blank line before the closing tag included. The
    // tree's order Sounds, Layouts, Scenery, cartypes becomes cartypes, Layouts, Sounds, Scenery,
    // and the missing Decals gets no element.
    EXPECT_EQ(text, "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
                    "<folder name=\"Velmorantis Web Collections\"> http://example.invalid/WebDL2\r\n"
                    "<folder name=\"cartypes\"></folder>\r\n"
                    "<folder name=\"Layouts\">\r\n<folder name=\"Yards\"></folder>\r\n</folder>\r\n"
                    "<folder name=\"Sounds\"></folder>\r\n"
                    "<folder name=\"Scenery\"></folder>\r\n"
                    "\r\n"
                    "</folder>");
}

TEST(DevCatalogs, ExportOfTheApplicationsTreesWritesTheCatalogue)
{
    ScopedTempDir tmp{"devcat"};
    // The address appears in the catalogue's heading line, so it is set before the export runs.
    ScopedDeveloperSetting address("WebAddress", "http://example.invalid/WebDL2");
    ScriptedMessageBoxes boxes;
    ActionTexts t;
    // For this action the File text names the file to write, not one to read.
    t.file = Str(tmp.Path() / "wchoosers.xml");
    ExportChooserTreesToXml(t.io);
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
    const std::string text = FileBytesOf(tmp.Path() / "wchoosers.xml");
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // beginning of the file without scanning the rest.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
                         "<folder name=\"Velmorantis Web Collections\"> http://example.invalid/WebDL2\r\n",
                         0),
              0u);
    EXPECT_TRUE(text.ends_with("\r\n</folder>"));
    // The shipped tree's folders, in catalogue order.
    size_t at = 0;
    // Each search starts where the last name was found, so a folder out of order is not found and
    // the ASSERT names it.
    for (const char* name : {"Cartypes", "Layouts", "Sounds", "Scenery", "Decals"}) {
        const size_t found = text.find("<folder name=\"" + std::string(name) + "\"", at);
        ASSERT_NE(found, std::string::npos) << name;
        at = found;
    }
}

TEST(DevCatalogs, DiscChooserNamesTheLayoutsRelativeToLayouts)
{
    ScopedTempDir tmp{"devcat"};
    const fs::path disc = tmp.Path() / "disc" / "Layouts";
    fs::create_directories(disc / "Yards");
    // Both copies carry the same layout name inside, so the entries differ by their file names:
    // Top.kzm beside the folder, Sample.kzm within Yards.
    fs::copy_file(VM_SOURCE_DIR "/data/Layouts/Sample.kzm", disc / "Yards" / "Sample.kzm");
    fs::copy_file(VM_SOURCE_DIR "/data/Layouts/Sample.kzm", disc / "Top.kzm");
    ScriptedMessageBoxes boxes;
    ActionTexts t;
    // File is the Layouts folder itself and Aux the catalogue to write, which lies outside the
    // scanned folder.
    t.file = Str(disc);
    t.aux = Str(tmp.Path() / "cdchoosers.xml");
    CreateDiscLayoutChooser(t.io);
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
    const std::string text = FileBytesOf(tmp.Path() / "cdchoosers.xml");
    // The comparison stops at the opening quote of the time, whose value depends on when the
    // copies were made.
    EXPECT_TRUE(text.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
                                 "<folder name=\"Layouts\" rule=\"*.kzm\">Layouts\r\n"
                                 "<kzm name=\"Velmorantis Sample\" lsize=\"4 x 8\" time=\""))
        << text;
    // A folder's own layouts come before its subfolders, so Top.kzm is closed before Yards opens.
    EXPECT_NE(text.find("\">Top.kzm</kzm>\r\n<folder name=\"Yards\">Yards\r\n<kzm "), std::string::npos);
    EXPECT_NE(text.find("\">Sample.kzm</kzm>\r\n</folder>\r\n</folder>"), std::string::npos);
    // The folder the disc was read from must not appear anywhere, since the entries have to hold
    // wherever the disc is mounted.
    EXPECT_EQ(text.find(tmp.Path().string()), std::string::npos);
}

TEST(DevCatalogs, DiffRunsTheSettingsProgramOnPrivateSortedCopies)
{
    ScopedTempDir tmp{"devcat"};
    // A stand-in diff program that notes the arguments it was given.
    const fs::path tool = tmp.Path() / "fake diff";
    {
        // The inner block closes the stream, so the script is completely written and no longer
        // open for writing when it is launched.
        std::ofstream script(tool);
        // Writes each argument on a line of its own to args.txt beside the script, so the number
        // of lines equals the number of arguments.
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args.txt\"\n";
    }
    fs::permissions(tool, fs::perms::owner_all);
    // The name is legal for a file, but a shell given it unquoted would end the command at the
    // semicolon and run touch. The contents are out of order and indented, to show sorting and
    // trimming.
    tmp.Write("one; touch pwned.txt", "b\n  a\n");
    tmp.Write("two.txt", "d\nc\n");
    ScopedDeveloperSetting diff("DiffTool", Str(tool));
    ScriptedMessageBoxes boxes;
    ActionTexts t;
    t.file = Str(tmp.Path() / "one; touch pwned.txt");
    t.aux = Str(tmp.Path() / "two.txt");
    SortAndCompareTextFiles(t.io);
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();

    // Read straight after the action returns, so the diff program must have finished by then.
    std::ifstream args(tmp.Path() / "args.txt");
    std::string first, second, extra;
    ASSERT_TRUE(std::getline(args, first) && std::getline(args, second));
    // A third line would mean that a name had been split at its spaces into several arguments.
    EXPECT_FALSE(std::getline(args, extra));
    EXPECT_TRUE(first.ends_with("/1_one; touch pwned.txt")) << first;
    EXPECT_TRUE(second.ends_with("/2_two.txt")) << second;
    // Looks in the temporary folder and in the working directory, the places where a touch run by
    // a shell could have left the file.
    EXPECT_FALSE(fs::exists(tmp.Path() / "pwned.txt"));
    EXPECT_FALSE(fs::exists("pwned.txt"));
    // The lines "b" and "  a" come out as "a" and "b", without the indent and with CR LF ends. The
    // prefixes 1_ and 2_ keep the copies apart even when both inputs have the same name.
    EXPECT_EQ(FileBytesOf(first), "a\r\nb\r\n");
    EXPECT_EQ(FileBytesOf(second), "c\r\nd\r\n");
    // The copies are the user's own, inside the private cache folder.
    const fs::path folder = fs::path(first).parent_path();
    EXPECT_TRUE(StrStartsWith(CString(folder.string()), GetCacheFolder())) << folder;
    struct stat st{};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    // The mask keeps the nine permission bits, and 0700 lets only the owner in. The folder above
    // must be closed in the same way.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(::stat(folder.parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(DevCatalogs, FailuresAreToldAndNothingRuns)
{
    ScopedTempDir tmp{"devcat"};
    tmp.Write("data/a.txt");
    tmp.Write("list.txt", "a.txt\n");
    tmp.Write("empty.txt", "");
    const CString data = Str(tmp.Path() / "data");
    const CString missing = Str(tmp.Path() / "missing");
    // The parent folders no/such do not exist, so the file cannot be created.
    const CString badOut = Str(tmp.Path() / "no/such/out.xml");
    const CString list = Str(tmp.Path() / "list.txt");
    const CString empty = Str(tmp.Path() / "empty.txt");
    const CString noTool = Str(tmp.Path() / "no-such-diff");
    struct Case {
        DevActionFn action;
        CString file, aux, diffTool;
        // Only the beginning is compared, because some messages go on with a path or a system
        // error text.
        std::string message; // beginning of the one box shown
    } const cases[] = {
        {DirListingToXml, missing, Str(tmp.Path() / "out.xml"), "", "Unable to read folder "},
        {DirListingToXml, "", Str(tmp.Path() / "out.xml"), "", "No folder was given."},
        {DirListingToXml, data, badOut, "", "Unable to write file " + std::string(badOut) + ": No such file"},
        {DirListingToXml, data, "", "", "No output file was given."},
        {ExportSubroutineFolderList, missing, Str(tmp.Path() / "subs.xml"), "", "Unable to read folder "},
        {ExportSubroutineFolderList, data, badOut, "", "Unable to write file "},
        {CreateDiscLayoutChooser, missing, Str(tmp.Path() / "cd.xml"), "", "Unable to read folder "},
        {ExportChooserTreesToXml, badOut, "", "", "Unable to write file "},
        {FileListToBatch, missing, data, "", "Unable to read file "},
        {SortAndCompareTextFiles, list, list, "", "No diff program is set"},
        {SortAndCompareTextFiles, missing, list, noTool, "Unable to read file "},
        {SortAndCompareTextFiles, list, "", noTool, "No file was given."},
        {SortAndCompareTextFiles, empty, list, noTool, "Unable to make a sorted copy of "},
        {SortAndCompareTextFiles, list, list, noTool, "Failed to launch "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ScopedDeveloperSetting diff("DiffTool", c.diffTool);
        // Made anew for each case, so the count below starts from zero and a box from an earlier
        // case cannot satisfy it.
        ScriptedMessageBoxes boxes;
        ActionTexts t;
        t.file = c.file;
        t.aux = c.aux;
        c.action(t.io);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_TRUE(StrStartsWith(boxes.LastText(), CString(c.message))) << boxes.LastText();
    }
    // The cases aimed at these three files all failed on their input folder, so no output file may
    // have been created.
    EXPECT_FALSE(fs::exists(tmp.Path() / "out.xml"));
    EXPECT_FALSE(fs::exists(tmp.Path() / "subs.xml"));
    EXPECT_FALSE(fs::exists(tmp.Path() / "cd.xml"));
}

TEST(DevCatalogs, GoodRunsShowNoBoxAndTheBatchGoesToTheOutput)
{
    ScopedTempDir tmp{"devcat"};
    tmp.Write("site/root/page.htm");
    // The second entry starts with ".\" and is passed over by the batch, so only page.htm gives
    // commands.
    tmp.Write("work/list.txt", "page.htm\r\n.\\skipped.htm\r\n");
    ScopedDeveloperSetting address("WebAddress", "http://example.invalid/WebDL2");
    ScopedDeveloperSetting site("WebSiteCopy", Str(tmp.Path() / "copy"));
    ScriptedMessageBoxes boxes;
    ActionTexts t;
    t.file = Str(tmp.Path() / "site");
    t.aux = Str(tmp.Path() / "dir_out.xml");
    DirListingToXml(t.io);
    // The plain listing starts directly with the folder element, unlike the subroutine list below,
    // which has an XML declaration and a heading with the web address.
    EXPECT_TRUE(FileBytesOf(tmp.Path() / "dir_out.xml").starts_with("<folder name=\"site\">\r\n"));

    t.file = Str(tmp.Path() / "site/root");
    t.aux = Str(tmp.Path() / "subs.xml");
    ExportSubroutineFolderList(t.io);
    const std::string subs = FileBytesOf(tmp.Path() / "subs.xml");
    EXPECT_TRUE(subs.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
                                 "<folder name=\"Velmorantis Web Subroutines\"> http://example.invalid/WebDL2\r\n"
                                 "<folder name=\"root\">root\r\n<file name=\"page.htm\" time=\""))
        << subs;
    EXPECT_TRUE(subs.ends_with("</file>\r\n</folder>\r\n</folder>")) << subs;

    t.file = Str(tmp.Path() / "work/list.txt");
    // Here Aux is the folder the listed names are looked up in, not an output file.
    t.aux = Str(tmp.Path() / "site/root");
    FileListToBatch(t.io);
    const CString page = "'" + Str(tmp.Path() / "site/root/page.htm") + "'";
    // The one page gives two commands, one into the temporary folder and one into the WebSiteCopy
    // folder. The paths are in single quotes, and the "--" ends cp's options, so a path beginning
    // with a dash would not be taken for one.
    EXPECT_EQ(t.output, "cp -p -- " + page + " '" + Str(tmp.Path()) + "/'\r\ncp -p -- " + page + " '" +
                            Str(tmp.Path() / "copy") + "/'\r\n");
    // The same box list served all three actions, so this one check covers them together.
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
}

} // namespace dev_catalogs_test
