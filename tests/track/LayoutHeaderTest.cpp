/*
 * Checks how a layout file's summary is taken from the start of its text, without loading the
 * layout. ReadLayoutHeader fills a LayoutFileInfo from the attributes it finds in the first block,
 * and the tests reach it mostly through Scan. Fixed sample files cover the ordinary cases, while
 * files written to a temporary folder cover exact lengths and odd descriptions. FindHeaderAttr and
 * SplitAuthorAndNote are also called directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/TempDir.h"
#include "track/LayoutHeader.h"

namespace {

// The closing slash lets file names be appended, and the bare path doubles as the folder case
// further down.
const std::string kHeaderDir = std::string(VM_FIXTURES_DIR) + "/layouts/header/";

// Every call starts from a fresh record, so nothing carries over between files. EXPECT is used
// because a function that returns a value cannot use ASSERT.
LayoutFileInfo Scan(const std::string& path, bool expected = true)
{
    LayoutFileInfo info;
    EXPECT_EQ(ReadLayoutHeader(path.c_str(), info), expected) << path;
    return info;
}

} // namespace

TEST(LayoutHeaderTest, ReadsTheRootAttributes)
{
    const LayoutFileInfo info = Scan(kHeaderDir + "ridge.kzm");
    EXPECT_EQ(info.name, "Ridge & Valley");
    EXPECT_EQ(info.fileTitle, "ridge.kzm");
    // The path comes back as stored, backslash included.
    EXPECT_EQ(info.picture, "Images\\ridge yard.jpg");
    EXPECT_EQ(info.width, 2400);
    EXPECT_EQ(info.height, 1200);
    EXPECT_EQ(info.scale, 5);
    EXPECT_EQ(info.moduleKind, 4);
    // The description keeps its entities; only the name is unescaped.
    EXPECT_EQ(info.description, "12 Ridge Line &amp; Western");
    // Taken from the digits that open the description, which themselves stay in the text above.
    EXPECT_EQ(info.descrNumber, 12);
    EXPECT_EQ(info.author, "");
    EXPECT_EQ(info.note, "");
}

// Reading still succeeds here; the name falls back to the file name without its extension.
TEST(LayoutHeaderTest, AFileWithoutLayoutElementGivesDefaults)
{
    const LayoutFileInfo info = Scan(kHeaderDir + "notes.kzm");
    EXPECT_EQ(info.name, "notes");
    EXPECT_EQ(info.fileTitle, "notes.kzm");
    EXPECT_EQ(info.width, 0);
    EXPECT_EQ(info.height, 0);
    EXPECT_EQ(info.scale, 0); // not the reader's default HO
    EXPECT_EQ(info.moduleKind, 0);
    EXPECT_TRUE(info.picture.IsEmpty());
    EXPECT_TRUE(info.description.IsEmpty());
}

TEST(LayoutHeaderTest, TooShortOrMissingFilesLeaveTheRecordAlone)
{
    LayoutFileInfo info;
    // Filled in beforehand so that a failed read that cleared or changed the record would show.
    info.name = "kept";
    info.width = 7;
    EXPECT_FALSE(ReadLayoutHeader((kHeaderDir + "short.kzm").c_str(), info));
    EXPECT_FALSE(ReadLayoutHeader((kHeaderDir + "absent.kzm").c_str(), info));
    EXPECT_FALSE(ReadLayoutHeader(kHeaderDir.c_str(), info)); // a folder
    EXPECT_EQ(info.name, "kept");
    EXPECT_EQ(info.width, 7);

    // One byte more than the short fixture is enough.
    ScopedTempDir dir("header");
    // Blanks hold no layout element, so it is the length alone that makes this file readable.
    dir.Write("fifty.kzm", std::string(50, ' '));
    const LayoutFileInfo fifty = Scan((dir.Path() / "fifty.kzm").string());
    EXPECT_EQ(fifty.name, "fifty");
}

TEST(LayoutHeaderTest, OnlyTheFirstBlockIsRead)
{
    ScopedTempDir dir("header");
    const std::string head = "<layout name=\"Big\" xdim=\"100\" ";
    // Pads with spaces so that descr= begins exactly at byte descrAt. That must not be less than
    // the length of head, or the unsigned subtraction would wrap round.
    const auto makeFile = [&](const std::string& file, size_t descrAt) {
        std::string text = head + std::string(descrAt - head.size(), ' ') + "descr=\"Far\" ydim=\"7\">";
        text += std::string(200000, 'x'); // a large track section after the head
        dir.Write(file, text);
        return (dir.Path() / file).string();
    };
    // The whole attribute within the block is found ...
    LayoutFileInfo inside = Scan(makeFile("inside.kzm", kLayoutHeaderBytes - 20));
    // The attribute is 11 characters long and starts 20 bytes before the end of the block, so it
    // fits whole.
    EXPECT_EQ(inside.description, "Far");
    EXPECT_EQ(inside.width, 100);
    // ... one that begins past the block is not, and a NUL ends the text early.
    LayoutFileInfo past = Scan(makeFile("past.kzm", kLayoutHeaderBytes));
    EXPECT_EQ(past.name, "Big");
    EXPECT_TRUE(past.description.IsEmpty());
    // The ydim attribute follows descr and so lies past the block too, while name and xdim in the
    // head are still found.
    EXPECT_EQ(past.height, 0);

    // The NUL is added as a string of its own with a given length, since a NUL inside a literal
    // would cut the text short.
    dir.Write("nul.kzm", head + std::string(1, '\0') + std::string(100, ' ') + "ydim=\"9\"");
    EXPECT_EQ(Scan((dir.Path() / "nul.kzm").string()).height, 0);
}

TEST(LayoutHeaderTest, FindHeaderAttrTakesTheFirstOccurrence)
{
    // Quoted values may contain spaces; unquoted ones end at a space or at the closing bracket. A
    // missing key and an empty value both give an empty string, and the case of the key matters.
    struct Case {
        const char* key;
        const char* header;
        const char* expected;
    } cases[] = {
        {"name", "<layout name=\"Two words\" x=\"1\">", "Two words"},
        {"xdim", "<layout xdim=2400 ydim=1200>", "2400"},
        {"ydim", "<layout xdim=2400 ydim=1200>", "1200"},
        {"name", "<layout tname=\"inner\" name=\"outer\">", "inner"}, // plain text search
        {"name", "<layout Name=\"Case\">", ""},
        {"scale", "<layout>", ""},
        {"name", "<layout name=\"\" xdim=\"5\">", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindHeaderAttr(c.key, c.header), c.expected) << c.key << " in " << c.header;
}

TEST(LayoutHeaderTest, DescriptionFields)
{
    ScopedTempDir dir("header");
    struct Case {
        const char* descrAttr; // as stored, within the quotes
        const char* name;      // stored name attribute, may be empty
        int number;
        const char* author;
        const char* note;
        const char* expectedName;
    } cases[] = {
        {"12 Ridge Line", "Ridge", 12, "", "", "Ridge"},
        {"Ridge Line 12", "", 0, "", "", "plain"},
        {"  by the yard crew. A small yard", "A &amp; B", 0, "the yard crew", "", "A & B"},
        {"!note! Needs new scenery\rBuilt 2004", "N", 0, "", "Needs new scenery", "N"},
        {"Bystander", "B", 0, "", "", "B"},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("<layout name=\"") + c.name + "\" descr=\"" +
                                 c.descrAttr + "\" xdim=\"10\" ydim=\"10\">\r\n";
        // The same file is overwritten for each case, and its name supplies "plain" when the name
        // attribute is empty. The 60 blanks keep even the shortest header above the minimum
        // length.
        dir.Write("plain.kzm", text + std::string(60, ' '));
        const LayoutFileInfo info = Scan((dir.Path() / "plain.kzm").string());
        EXPECT_EQ(info.descrNumber, c.number) << c.descrAttr;
        EXPECT_EQ(info.author, c.author) << c.descrAttr;
        EXPECT_EQ(info.note, c.note) << c.descrAttr;
        EXPECT_EQ(info.name, c.expectedName) << c.descrAttr;
    }

    CString author, note;
    // A capital "By" works as well, and the text after the carriage return becomes neither author
    // nor note.
    SplitAuthorAndNote("By Ann\rmore", author, note);
    EXPECT_EQ(author, "Ann");
    EXPECT_EQ(note, "");
}
