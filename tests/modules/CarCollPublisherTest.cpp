// The Car Collection Publisher's package: the collection file and its
// pictures' folder, named after the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/TempDir.h"
#include "modules/CarCollPublisher.h"
#include "trains/CarCollectionEx.h"
#include "trains/CartypeEx.h"

namespace CarCollPublisherTestHelpers {

namespace fs = std::filesystem;

CString Text(const fs::path& p)
{
    return CString(p.string());
}

// "Freight Set" with one car type whose pictures are BoxCar.PNG and BoxCar_top.PNG.
CarCollectionEx MakeCollection(const fs::path& folder)
{
    fs::create_directories(folder);
    std::ofstream(folder / "BoxCar.PNG") << "side";
    std::ofstream(folder / "BoxCar_top.PNG") << "top";
    CarCollectionEx coll("Freight Set", Text(folder / "Freight Set.xml"));
    CartypeEx type(&coll);
    type.SideImageRef().path = Text(folder / "BoxCar.PNG");
    type.TopImageRef().path = Text(folder / "BoxCar_top.PNG");
    coll.InsertCartype(type, 0);
    return coll;
}

} // namespace CarCollPublisherTestHelpers

using namespace CarCollPublisherTestHelpers;

TEST(CarCollPublisherTest, TheFileAndAFolderNamedAfterItGetTheCollectionAndItsPictures)
{
    ScopedTempDir dir("collpub");
    CarCollectionEx coll = MakeCollection(dir.Path() / "Cars");
    fs::create_directories(dir.Path() / "Pub");
    CollectionPublishRequest request{Text(dir.Path() / "Pub"), "Freight Set.xml", "Freight Set", "By me."};
    std::vector<CString> rows;
    std::vector<CString> asked;
    auto yes = [&](const CString& q) {
        asked.push_back(q);
        return true;
    };
    ASSERT_TRUE(PublishCarCollection(coll, request, yes, rows)) << (rows.empty() ? "" : rows[0].c_str());
    const fs::path pictures = dir.Path() / "Pub" / "freight set";
    EXPECT_TRUE(fs::exists(dir.Path() / "Pub" / "freight set.xml"));
    EXPECT_TRUE(fs::exists(pictures / "boxcar.png"));
    EXPECT_TRUE(fs::exists(pictures / "boxcar_t.png"));
    EXPECT_TRUE(asked.empty());
    // The open collection still names its own files.
    EXPECT_EQ(coll.GetTypes()[0].GetSideImage().path, Text(dir.Path() / "Cars" / "BoxCar.PNG"));
    EXPECT_EQ(coll.GetFilePath(), Text(dir.Path() / "Cars" / "Freight Set.xml"));

    // Again, with front pictures: the file is replaced after asking, and the
    // pictures' folder, which holds only what publishing wrote, whole.
    coll.imagesize = 2;
    ASSERT_TRUE(PublishCarCollection(coll, request, yes, rows));
    EXPECT_EQ(asked, std::vector<CString>{"OK to overwrite?"});
    EXPECT_TRUE(fs::exists(pictures / "boxcar_f.png"));
    EXPECT_FALSE(fs::exists(pictures / "boxcar.png"));
}

TEST(CarCollPublisherTest, OnlyABareNameIsPublishedAndForeignFilesGoOnlyAfterAsking)
{
    EXPECT_EQ(NormalizeCollectionFileName("Freight Set.xml"), "freight set.xml");
    EXPECT_EQ(NormalizeCollectionFileName("Freight Set"), "freight set.xml");
    for (const char* bad : {"../Freight.xml", "a/b.xml", "C:\\Cars\\x.xml", ".xml", "", ".."})
        EXPECT_EQ(NormalizeCollectionFileName(bad), "") << bad;

    ScopedTempDir dir("collpub");
    CarCollectionEx coll = MakeCollection(dir.Path() / "Cars");
    const fs::path pub = dir.Path() / "Pub";
    fs::create_directories(pub);
    std::vector<CString> rows;
    // A name that would make the pictures' folder the output folder is refused.
    EXPECT_FALSE(PublishCarCollection(coll, {Text(pub), ".xml", "x", ""}, nullptr, rows));
    EXPECT_TRUE(fs::exists(pub));
    // So is one whose folder is a link to the output folder or to a folder holding it.
    fs::create_directory_symlink(pub, pub / "loop");
    fs::create_directory_symlink(dir.Path(), pub / "up");
    for (const char* linked : {"Loop.xml", "Up.xml"}) {
        rows.clear();
        EXPECT_FALSE(PublishCarCollection(coll, {Text(pub), linked, "x", ""}, nullptr, rows)) << linked;
        EXPECT_TRUE(fs::exists(pub / "loop")) << linked;
        EXPECT_TRUE(fs::exists(pub / "up")) << linked;
    }

    // A folder of that name with someone else's files stays unless the answer is yes.
    fs::create_directories(pub / "freight set");
    std::ofstream(pub / "freight set" / "notes.txt") << "mine";
    const CollectionPublishRequest request{Text(pub), "Freight Set.xml", "Freight Set", ""};
    rows.clear();
    EXPECT_FALSE(PublishCarCollection(coll, request, [](const CString&) { return false; }, rows));
    EXPECT_TRUE(fs::exists(pub / "freight set" / "notes.txt"));
    EXPECT_FALSE(fs::exists(pub / "freight set.xml"));
    EXPECT_TRUE(PublishCarCollection(coll, request, [](const CString&) { return true; }, rows));
    EXPECT_FALSE(fs::exists(pub / "freight set" / "notes.txt"));

    // A picture that cannot be copied is named and publishing fails.
    fs::remove(dir.Path() / "Cars" / "BoxCar_top.PNG");
    rows.clear();
    EXPECT_FALSE(PublishCarCollection(coll, request, [](const CString&) { return true; }, rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], "Failed to save output top image file " + Text(pub / "freight set" / "boxcar_t.png"));
}
