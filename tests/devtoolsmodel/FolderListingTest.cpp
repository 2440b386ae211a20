// The folder listing: the element tree of a folder walk, its order (folders
// first, names in character-code order at every depth), the detailed form
// with file times, and what is written when.
#include <gtest/gtest.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <fstream>

#include <utime.h>

#include "common/FileBytes.h"
#include "common/TempDir.h"
#include "devtools/FolderListing.h"
#include "foundation/QXElement.h"

namespace folder_listing_test {

namespace fs = std::filesystem;

CString Str(const fs::path& p) { return CString(p.string()); }


//   top/
//     b.txt  A.txt
//     empty/
//     solo/            one child only ...
//       inner/         ... whose files still come in code order
//         b.kzm  C.kzm  a.kzm
void MakeListingTree(const ScopedTempDir& tmp)
{
    // The names mix cases so that the two possible orders differ: by character code C (67) comes
    // before a (97), giving C, a, b, while an order that ignores case would give a, b, C.
    for (const char* f : {"top/b.txt", "top/A.txt", "top/solo/inner/b.kzm", "top/solo/inner/C.kzm",
                          "top/solo/inner/a.kzm"})
        tmp.Write(f);
    // No file lies in this folder, so no Write call above brings it into being.
    fs::create_directories(tmp.Path() / "top/empty");
}

TEST(FolderListing, WritesFoldersFirstAndNamesInCodeOrderAtEveryDepth)
{
    ScopedTempDir tmp{"listing"};
    MakeListingTree(tmp);
    // The output lies beside top and not in it, so it can never turn up in the listing it holds.
    const fs::path out = tmp.Path() / "dir_out.xml";
    DirListingOutcome outcome;
    const CString text = DirListingToXml(Str(tmp.Path() / "top"), Str(out), false, &outcome);
    // A folder with children breaks the line after its opening tag, an empty one closes on the
    // same line, and no line break follows the last closing tag.
    const char* expected = "<folder name=\"top\">\r\n"
                           "<folder name=\"empty\"></folder>\r\n"
                           "<folder name=\"solo\">\r\n"
                           "<folder name=\"inner\">\r\n"
                           "<file name=\"C.kzm\"></file>\r\n"
                           "<file name=\"a.kzm\"></file>\r\n"
                           "<file name=\"b.kzm\"></file>\r\n"
                           "</folder>\r\n"
                           "</folder>\r\n"
                           "<file name=\"A.txt\"></file>\r\n"
                           "<file name=\"b.txt\"></file>\r\n"
                           "</folder>";
    EXPECT_EQ(text, expected);
    EXPECT_TRUE(outcome.folderFound && outcome.sawFile && outcome.written);
    // The file holds the returned text byte for byte, with no byte-order mark and no added line
    // end.
    EXPECT_EQ(FileBytesOf(out), expected);
}

TEST(FolderListing, WritesNothingWithoutFilesOrWithDetails)
{
    ScopedTempDir tmp{"listing"};
    // This folder holds only another folder, so the walk succeeds without meeting a file:
    // folderFound is true while sawFile stays false.
    fs::create_directories(tmp.Path() / "bare/empty");
    tmp.Write("one/only.txt");
    const fs::path out = tmp.Path() / "out.xml";
    struct Case {
        const char* folder;
        bool details, found, sawFile;
        const char* text; // empty: nothing expected
    } const cases[] = {
        {"bare", false, true, false, ""},
        {"missing", false, false, false, ""},
        {"one", false, true, true, "<folder name=\"one\">\r\n<file name=\"only.txt\"></file>\r\n</folder>"},
        {"one", true, true, true, nullptr}, // the text is checked below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        // The third case writes the file, which would still be there for the fourth, where none
        // may exist. Removing a file that is absent is no error, so the first round passes here
        // too.
        fs::remove(out);
        // A new outcome for each case keeps the flags of the one before from passing as results.
        DirListingOutcome outcome;
        const CString text = DirListingToXml(Str(tmp.Path() / c.folder), Str(out), c.details, &outcome);
        EXPECT_EQ(outcome.folderFound, c.found);
        EXPECT_EQ(outcome.sawFile, c.sawFile);
        // Null and "" differ here: "" demands that no text comes back, null only that some does.
        if (c.text)
            EXPECT_EQ(text, c.text);
        else
            EXPECT_FALSE(text.IsEmpty());
        // Only a listing with files and without details is written.
        const bool written = c.sawFile && !c.details;
        EXPECT_EQ(outcome.written, written);
        EXPECT_EQ(fs::exists(out), written);
    }
}

// In the detailed form each element also holds its name as text, and files, but not folders, carry
// a time.
TEST(FolderListing, DetailsGiveNamesAsTextsAndLocalFileTimes)
{
    ScopedTempDir tmp{"listing"};
    tmp.Write("subs/lib/wait.txt");
    std::tm when{};
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 stand for 2024 and March, which the
    // listing shows as 03.
    when.tm_year = 2024 - 1900;
    when.tm_mon = 2; // March
    when.tm_mday = 7;
    when.tm_hour = 9;
    when.tm_min = 5;
    when.tm_sec = 3;
    // With -1 mktime works out itself whether daylight saving holds on that day. A fixed 0 would
    // move the stamp by an hour in zones where it does.
    when.tm_isdst = -1;
    // The fields are read as local time, so the expected text below holds in whatever time zone
    // the test runs.
    const std::time_t stamp = std::mktime(&when);
    // Access and modification time get the same value, so either one gives the expected text.
    const utimbuf times{stamp, stamp};
    ASSERT_EQ(::utime((tmp.Path() / "subs/lib/wait.txt").c_str(), &times), 0);

    // An empty output path is accepted and the outcome pointer may be left out; the text comes
    // back all the same.
    const CString text = DirListingToXml(Str(tmp.Path() / "subs"), CString(), true);
    EXPECT_EQ(text, "<folder name=\"subs\">subs\r\n"
                    "<folder name=\"lib\">lib\r\n"
                    "<file name=\"wait.txt\" time=\"03/07/2024 09:05:03\">wait.txt</file>\r\n"
                    "</folder>\r\n"
                    "</folder>");
}

TEST(FolderListing, TopNameIsTheLastComponentAsTyped)
{
    ScopedTempDir tmp{"listing"};
    tmp.Write("Data/x.txt");
    // The name is what follows the last separator. With a separator at the end that is nothing, so
    // the folder is listed as "" and not as Data.
    const CString withSep = DirListingToXml(Str(tmp.Path() / "Data") + "/", CString(), true);
    EXPECT_EQ(withSep.Left(23), "<folder name=\"\">\r\n<file");
}

TEST(FolderListing, ElementOrderPutsFoldersFirstThenCodeOrder)
{
    // aFirst is the answer expected for "a goes before b". Two equal elements must give false, as
    // a sort needs a strict order. The bytes C3 A9 must come after z (122): compared as signed
    // characters they would be negative and come first.
    struct Case {
        const char *aKind, *aName, *bKind, *bName;
        bool aFirst;
    } const cases[] = {
        {"folder", "zz", "file", "aa", true}, {"file", "aa", "folder", "zz", false},
        {"file", "B", "file", "a", true},     {"file", "a", "file", "B", false},
        {"folder", "x", "folder", "x", false}, {"file", "\xC3\xA9", "file", "z", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.aName) + " / " + c.bName);
        // Most pairs are also asked the other way round, so a comparison that ignores one of its
        // sides fails.
        EXPECT_EQ(CompareListingElements(MakeListingElement(c.aKind, c.aName), MakeListingElement(c.bKind, c.bName)),
                  c.aFirst);
    }
    // An empty name is kept as an attribute.
    EXPECT_EQ(MakeListingElement("folder", "").ToXmlString(), "<folder name=\"\"></folder>");
}

TEST(FolderListing, AFailedWriteIsTold)
{
    ScopedTempDir tmp{"listing"};
    tmp.Write("src/a.txt");
    DirListingOutcome outcome;
    // The folders on the way to the output file do not exist and are not made, so opening it fails
    // with ENOENT. The listing itself is complete by then and is still returned.
    const CString text = DirListingToXml(Str(tmp.Path() / "src"), Str(tmp.Path() / "no/such/out.xml"), false, &outcome);
    EXPECT_FALSE(text.IsEmpty());
    EXPECT_TRUE(outcome.sawFile);
    EXPECT_FALSE(outcome.written);
    EXPECT_EQ(outcome.writeError, ENOENT);
}

} // namespace folder_listing_test
