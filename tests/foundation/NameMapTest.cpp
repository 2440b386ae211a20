/*
 * Checks a table that translates the leading part of a name in both directions, and the loading
 * and saving of that table as text. Edits mark the table as modified, and SaveRelative depends on
 * that mark: an unmodified table writes no file, and a failed save keeps the mark. The file tests
 * work in a scoped home folder and compare raw bytes, so line endings, quotes and letter case all
 * count.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/CTime.h"
#include "foundation/FileUtil.h"
#include "foundation/NameMap.h"
#include "common/TestHome.h"

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& p, const std::string& bytes)
{
    // An output stream does not create folders, so the parent must exist first.
    fs::create_directories(p.parent_path());
    // Binary mode keeps "\r\n" as written on each platform. The temporary stream closes at the end
    // of the statement, so the bytes are on file before the next read.
    std::ofstream(p, std::ios::binary) << bytes;
}

std::string ReadFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(NameMap, TranslatesBothWaysKeepingTailAndCapitals)
{
    NameMapFile map;
    EXPECT_EQ(map.TranslateName("Boxcar12"), "Boxcar12"); // empty table
    map.Add("BoxCar", "Box Car");
    // Add stores both the name and its value in lower case, and Get ignores the case of what it is
    // asked for.
    EXPECT_EQ(map.Get("BOXCAR"), "box car");

    struct Case {
        const char* in;
        const char* forward;
        const char* reverse;
    };
    // For "Boxcar12" the head matches "boxcar", the tail "12" is kept, and the capital carries
    // over to the words of the value, giving "Box Car12". A lower-case head stays lower-case, and
    // a name without an entry comes back unchanged.
    const Case cases[] = {
        {"Boxcar12", "Box Car12", "Boxcar12"},
        {"boxcar", "box car", "boxcar"},
        {"Boxcar-3", "Box Car-3", "Boxcar-3"},
        {"Box Car 7", "Box Car 7", "Boxcar 7"},
        {"box car_2", "box car_2", "boxcar_2"},
        {"Hopper", "Hopper", "Hopper"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(map.TranslateName(c.in), c.forward);
        EXPECT_EQ(map.ReverseTranslateName(c.in), c.reverse);
    }

    std::vector<CString> names{"Boxcar1", "Tank"};
    map.TranslateNames(names);
    EXPECT_EQ(names[0], "Box Car1");
    EXPECT_EQ(names[1], "Tank");
    map.ReverseTranslateNames(names);
    EXPECT_EQ(names[0], "Boxcar1");
}

TEST(NameMap, EditingKeepsTheFirstValueAndMarksTheTable)
{
    NameMapFile map;
    EXPECT_FALSE(map.IsModified());
    // A table that was not loaded has this fixed early time, so it counts as older than the
    // current time.
    EXPECT_EQ(map.GetFileTime(), CTime(1970, 2, 2, 0, 0, 0));
    map.Add("Tank", "Tank Car");
    map.Add("TANK", "other");
    EXPECT_EQ(map.Get("tank"), "tank car");
    EXPECT_EQ(map.GetCount(), 1);
    EXPECT_TRUE(map.IsModified());

    // Update and Remove match the stored (lower-case) name exactly.
    map.Update("Tank", "x");
    EXPECT_EQ(map.Get("tank"), "tank car");
    map.Update("tank", "Tanker");
    // Update stores the value as given, capitals included, while Add would have lowered them.
    EXPECT_EQ(map.Get("tank"), "Tanker");
    map.Remove("TANK");
    EXPECT_EQ(map.GetCount(), 1);
    map.Remove("tank");
    EXPECT_EQ(map.GetCount(), 0);

    int calls = 0;
    auto compute = [&calls](const CString& n) {
        ++calls;
        return n == "Flat" ? CString("Flat Car") : CString();
    };
    EXPECT_EQ(map.GetOrCompute("Flat", compute), "Flat Car");
    // The first call returned the callback's own text; this one reads the stored, lower-case
    // value. The empty result for "Gon" is not stored, so the count stays 1.
    EXPECT_EQ(map.GetOrCompute("Flat", compute), "flat car"); // now stored
    EXPECT_EQ(map.GetOrCompute("Gon", compute), "");
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(map.GetCount(), 1);
}

TEST(NameMap, LoadReadsPairsSkippingStarAndBlankLines)
{
    ScopedTestHome home;
    const fs::path file = home.Dir() / "names.txt";
    WriteFile(file, "* a comment\r\n"
                    "boxcar,box car\r\n"
                    "\r\n"
                    "  \"Reefer\" , Refrigerator, Car\n"
                    "   * indented comment\n"
                    "lonely\r\n"
                    "K\xC3\xA4sewagen,cheese car\r\n"
                    "\"Flat\",flat \"special\"\r\n");
    const NameMapFile map(file.c_str());
    EXPECT_FALSE(map.IsModified());
    // The five are boxcar, reefer, lonely, the name with the UTF-8 letter, and flat. Splitting
    // happens at the first comma, so a value may hold more commas, and quotes around a name go
    // while quotes inside a value stay. A line without a comma gives an empty value.
    EXPECT_EQ(map.GetCount(), 5);
    EXPECT_EQ(map.Get("flat"), "flat \"special\"");
    EXPECT_EQ(map.Get("boxcar"), "box car");
    EXPECT_EQ(map.Get("reefer").Trim(), "refrigerator, car");
    EXPECT_TRUE(map.Get("lonely").IsEmpty());
    EXPECT_EQ(map.Get("k\xC3\xA4sewagen"), "cheese car");
    EXPECT_EQ(map.Get("* a comment"), "");

    NameMapFile missing((home.Dir() / "none.txt").c_str());
    EXPECT_EQ(missing.GetCount(), 0);
    EXPECT_FALSE(missing.IsModified());
}

TEST(NameMap, RelativeFileRoundTrip)
{
    ScopedTestHome home;
    // Capitals in the folders: the file names must keep their letter case.
    const fs::path dir = home.Dir() / "My Layouts";
    const fs::path base = dir / "my.kzm";
    WriteFile(base, "x");
    WriteFile(dir / "Pics" / "a.png", "a");
    WriteFile(dir / "B.png", "b");
    const fs::path mapFile = dir / "map.txt";

    NameMapFile map;
    EXPECT_TRUE(map.IsOlderThan(CTime::GetCurrentTime()));
    EXPECT_TRUE(map.SaveRelative(mapFile.c_str(), base.c_str())); // not modified: nothing
    EXPECT_FALSE(fs::exists(mapFile));

    map.Add((dir / "Pics" / "a.png").string(), "first");
    map.Add((dir / "B.png").string(), "second");
    ASSERT_TRUE(map.SaveRelative(mapFile.c_str(), base.c_str()));
    EXPECT_FALSE(map.IsModified());
    // Names are written relative to the base file's folder, in quotes, with backslashes and
    // sorted, so "B.png" comes before "Pics" although it was added later.
    EXPECT_EQ(ReadFile(mapFile), "\"B.png\",second\r\n\"Pics\\a.png\",first\r\n");

    // A name whose file is gone is dropped when loading.
    WriteFile(mapFile, ReadFile(mapFile) + "\"gone.png\",third\r\n");
    NameMapFile back;
    back.LoadRelative(mapFile.c_str(), base.c_str());
    EXPECT_EQ(back.GetCount(), 2);
    // Loading joins the relative name to the base file's folder again, so lookups use the full
    // path as before the save.
    EXPECT_EQ(back.Get((dir / "Pics" / "a.png").string()), "first");
    EXPECT_FALSE(back.IsModified());
    EXPECT_EQ(back.GetFileTime(), GetFileModTime(mapFile.c_str()));
    // The comparison is strict: a table is not older than its own time, but is older than one
    // second later.
    EXPECT_FALSE(back.IsOlderThan(CTime(back.GetFileTime().GetTime())));
    EXPECT_TRUE(back.IsOlderThan(CTime(back.GetFileTime().GetTime() + 1)));
}

TEST(NameMap, FailedSaveKeepsTheTableModified)
{
    ScopedTestHome home;
    NameMapFile map;
    map.Add("a", "b");
    // SaveRelative does not create the folder, so the write fails here.
    const fs::path bad = home.Dir() / "no such folder" / "map.txt";
    EXPECT_FALSE(map.SaveRelative(bad.c_str(), (home.Dir() / "x.kzm").c_str()));
    EXPECT_TRUE(map.IsModified());
}
