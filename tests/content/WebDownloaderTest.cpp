// The web download queue against a local server: the paths made from web
// addresses (and refused ones), transfers of every reply form in 64 KiB
// chunks, the result codes of a queue, Stop, the part files in the cache,
// and a car collection fetched with its images and installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Profile.h"
#include "content/WebContentFixture.h"
#include "content/WebDownloader.h"
#include "foundation/FileUtil.h"
#include "kit/ProgressDlg.h"
#include "trains/CarMgrEx.h"

namespace webdownloadertest {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, so comparing the result with text that is
// not empty also fails when the file is absent.
std::string Bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The division by 251 shifts the sequence by one every 251 bytes, so it does not simply repeat
// every 256. Byte 0 is 0, while byte 65536 is (65536 * 7 + 261) & 0xFF = 5, so 64 KiB chunks that
// are swapped or written twice show up in a comparison.
std::string Pattern(size_t n)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return s;
}

// No file of the cache is a left-over "*.part".
int PartFiles()
{
    int n = 0;
    // With an error code the iterator starts at its end when the cache folder cannot be opened,
    // instead of throwing. A cache not made yet therefore counts as 0 part files.
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(GetCacheFolder().c_str(), ec))
        if (e.path().extension() == ".part")
            ++n;
    return n;
}

using WebDownloaderTest = WebContentFixture;

TEST_F(WebDownloaderTest, PathsComeOnlyFromSafeAddressesBelowTheRoots)
{
    const CString root = GetWebDownloadRoot();
    const CString cache = GetCacheFolder();
    // An empty relative path marks an address that must be refused: one that climbs with "..",
    // holds a drive letter, has an empty step after the root, belongs to another host or to
    // neither root, or is the root itself with no file below it.
    const struct {
        CString path;
        const char* relative;
    } cases[] = {
        {root + "/Cartypes/Coal Hoppers.xml", "Cartypes/Coal Hoppers.xml"},
        {root + "\\Cartypes\\Coal Hoppers.xml", "Cartypes/Coal Hoppers.xml"},
        {cache + "/Cartypes_DL/Coal Hoppers.xml", "Cartypes/Coal Hoppers.xml"},
        // Only the top folder's "_DL" is the download folders'.
        {root + "/Cartypes/Ore_DLoads.xml", "Cartypes/Ore_DLoads.xml"},
        {root + "/Scenery_DL/Mill_DL/a.png", "Scenery/Mill_DL/a.png"},
        {root + "/Cartypes/../../../etc/passwd", ""},
        {root + "/C:/Windows/x.dll", ""},
        {root + "//etc/passwd", ""},
        {CString("http://elsewhere.example/WebDL2/Cartypes/a.xml"), ""},
        {CString("/etc/passwd"), ""},
        {root, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContentRelativePath(c.path), c.relative) << c.path.c_str();

    WebDownloadItem item(root + "/Cartypes/Coal Hoppers.xml", false);
    item.ResolveDownloadPath();
    item.ResolveInstallPath();
    EXPECT_EQ(item.downloadPath, cache + "/Cartypes_DL/Coal Hoppers.xml");
    EXPECT_EQ(item.installPath, CString(Data("Cartypes/Coal Hoppers.xml").c_str()));
    // The layouts keep their plain folder name in the cache, whereas Cartypes above becomes
    // "Cartypes_DL" there.
    WebDownloadItem layout(root + "/Layouts/Yard.kzm", false);
    layout.ResolveDownloadPath();
    EXPECT_EQ(layout.downloadPath, cache + "/Layouts/Yard.kzm");
    // An address outside the roots leaves the paths empty instead of raising an error, so code
    // using an item has to check for an empty path. The install path is looked at after
    // ExistsInstalled() has run, which must not fill it either.
    WebDownloadItem outside("http://elsewhere.example/x.png", true);
    outside.ResolveDownloadPath();
    EXPECT_TRUE(outside.downloadPath.IsEmpty());
    EXPECT_FALSE(outside.ExistsInstalled());
    EXPECT_TRUE(outside.installPath.IsEmpty());
}

// The web's layout pack installs into the installed pack's folder unless
// a folder of the web's name is here.
TEST_F(WebDownloaderTest, TheWebLayoutPackInstallsIntoTheLocalPack)
{
    const CString root = GetWebDownloadRoot();
    const std::string web = kWebLayoutPackFolder, local = kLocalLayoutPackFolder;
    // Only the whole folder name with something below it is replaced, and deeper folders such as
    // "Yards" are kept. A name that merely starts the same (the pack's name and a "2") and the
    // bare folder without a file stay as they are.
    const struct {
        std::string relative;
        std::string installed;
    } cases[] = {
        {"Layouts/" + web + "/Yard.kzm", "Layouts/" + local + "/Yard.kzm"},
        {"Layouts/" + web + "/Yards/Yard_t.jpg", "Layouts/" + local + "/Yards/Yard_t.jpg"},
        {"Layouts/" + web + "2/Yard.kzm", "Layouts/" + web + "2/Yard.kzm"},
        {"Layouts/Other/Yard.kzm", "Layouts/Other/Yard.kzm"},
        {"Layouts/" + web, "Layouts/" + web},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InstallPathOf(root + "/" + c.relative.c_str()), CString(Data(c.installed).c_str())) << c.relative;
    // This has to follow the table: once the folder exists, the address from the first case
    // installs into it and no longer into the local pack.
    fs::create_directories(Data("Layouts/" + web));
    EXPECT_EQ(InstallPathOf(root + ("/Layouts/" + web + "/Yard.kzm").c_str()),
              CString(Data("Layouts/" + web + "/Yard.kzm").c_str()));
}

TEST_F(WebDownloaderTest, QueueingGivesIndexesAndTheTransferMode)
{
    WebDownloader downloader;
    // The extension decides the mode whatever its case: ".SCN" and ".anm" go as text, the
    // pictures, layouts and collections as binary.
    const struct {
        const char* name;
        bool binary;
    } cases[] = {{"Scenery/Mill.SCN", false}, {"Scenery/Mill.anm", false}, {"Scenery/a.png", true},
                 {"Layouts/Yard.kzm", true},  {"Cartypes/c.xml", true},   {"Scenery/b.jpg", true}};
    // Indexes count up from 0 in the order of queueing, and the install path is already set when
    // QueueFile() returns.
    int expected = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(downloader.QueueFile(WebPath(c.name).c_str()), expected++) << c.name;
        EXPECT_EQ(downloader.GetQueue().back().binary, c.binary) << c.name;
        EXPECT_FALSE(downloader.GetQueue().back().installPath.IsEmpty()) << c.name;
    }
    EXPECT_EQ(GetKindFolderTitle(6), "Car Collections");
    // A number without a folder gives an empty title.
    EXPECT_EQ(GetKindFolderTitle(7), "");
    // The server is asked with "/" whichever separator the address had.
    EXPECT_EQ(WebRequestAddress("http://h:1/WebDL2\\Cartypes\\Coal Hoppers.xml"),
              "http://h:1/WebDL2/Cartypes/Coal%20Hoppers.xml");
}

TEST_F(WebDownloaderTest, EveryReplyFormArrivesWholeOrNotAtAll)
{
    // The first size ends in a partial chunk (3 * 65536 + 3392 bytes), the second exactly on a
    // chunk border, where the end shows only by a further read that brings nothing.
    const std::string big = Pattern(200000), exact = Pattern(2 * 65536);
    struct Case {
        const char* name;
        HttpReply reply;
        int code;
        std::string expected; // empty: no file
    };
    HttpReply chunked = HttpReply::Of(200, big);
    chunked.chunked = true;
    HttpReply closeDelimited = HttpReply::Of(200, big);
    closeDelimited.contentLength = -2;
    HttpReply shortBody = HttpReply::Of(200, big);
    // Both cut replies stop beyond the first 65536 bytes, so data has already arrived when the
    // failure is noticed. The file must still not appear at its destination, and the part file
    // must go.
    shortBody.sendBytes = 100000;
    HttpReply cutChunks = HttpReply::Of(200, big);
    cutChunks.chunked = true;
    cutChunks.sendBytes = 70000;
    Case cases[] = {
        {"plain.png", HttpReply::Of(200, big), WEBDL_OK, big},
        {"exact.png", HttpReply::Of(200, exact), WEBDL_OK, exact},
        {"chunked.png", chunked, WEBDL_OK, big},
        {"closed.png", closeDelimited, WEBDL_OK, big},
        {"short.png", shortBody, WEBDL_INCOMPLETE, ""},
        {"cutchunks.png", cutChunks, WEBDL_INCOMPLETE, ""},
        {"missing.png", HttpReply::Of(404, "no"), WEBDL_NOT_OPENED, ""},
    };
    for (Case& c : cases) {
        const std::string relative = std::string("Sounds/") + c.name;
        Serve(relative, c.reply);
        // The item is used without a queue here, so its install path has to be resolved by hand
        // before it can serve as the destination.
        WebDownloadItem item(WebPath(relative).c_str(), true);
        item.ResolveInstallPath();
        // The least number of calls follows from the size: 200000 / 65536 is 3, so at least 4
        // calls, and 131072 / 65536 is 2, so at least 3.
        int calls = 0;
        int64_t amount = 0;
        const int code = DownloadWithProgress(
            item, item.installPath,
            [&](int n, const CString&, const CString& folder, const CString&) {
                ++calls;
                // Each call reports the bytes of its own step, not a running total, so the sum
                // must come to the file's size. Returning true lets the transfer go on.
                amount += n;
                EXPECT_EQ(folder, "Sounds");
                return true;
            },
            true, false, 0);
        EXPECT_EQ(code, c.code) << c.name;
        if (c.expected.empty()) {
            EXPECT_FALSE(fs::exists(Data(relative))) << c.name;
        } else {
            EXPECT_EQ(Bytes(Data(relative)), c.expected) << c.name;
            EXPECT_EQ(amount, static_cast<int64_t>(c.expected.size())) << c.name;
            // 64 KiB chunks and a last read that gives nothing.
            EXPECT_GE(calls, static_cast<int>(c.expected.size() / 65536) + 1) << c.name;
        }
        // Checked after the successful transfers too, since a finished file must not leave its
        // part file beside it.
        EXPECT_EQ(PartFiles(), 0) << c.name;
    }
}

TEST_F(WebDownloaderTest, TheQueueReturnsItsLastFailure)
{
    Serve("Sounds/a.wav", HttpReply::Of(200, "RIFFa"));
    Serve("Sounds/b.wav", HttpReply::Of(200, "RIFFb"));
    // b's destination is a folder, so the file cannot be written there.
    fs::create_directories(Data("Sounds/b.wav"));
    WebDownloader downloader;
    for (const char* name : {"Sounds/gone.wav", "Sounds/a.wav", "Sounds/b.wav"})
        downloader.QueueFile(WebPath(name).c_str());
    // The missing file gives WEBDL_NOT_OPENED, the second arrives and the third gives
    // WEBDL_NO_FILE. A failure neither ends this queue nor is forgotten after a success, and the
    // later code replaces the earlier one. With false as the first argument the files go to the
    // data folder, with true to the cache.
    EXPECT_EQ(downloader.DownloadQueue(false, false, true), WEBDL_NO_FILE);
    EXPECT_EQ(Bytes(Data("Sounds/a.wav")), "RIFFa");

    WebDownloader firstOnly;
    firstOnly.QueueFile(WebPath("Sounds/gone.wav").c_str());
    firstOnly.QueueFile(WebPath("Sounds/a.wav").c_str());
    // The good file queued behind the missing one must not turn the result into WEBDL_OK.
    EXPECT_EQ(firstOnly.DownloadQueue(false, true, true), WEBDL_NOT_OPENED);

    // Nothing to do: the download folders hold it all.
    WebDownloader empty;
    EXPECT_EQ(empty.DownloadQueue(true, false, true), WEBDL_OK);
}

TEST_F(WebDownloaderTest, StopEndsTheQueueAndLeavesNoPart)
{
    // The body is 1048576 bytes, 16 chunks of 64 KiB, so plenty is left to fetch when Stop comes
    // after the first chunk.
    Serve("Sounds/long.wav", HttpReply::Of(200, Pattern(1 << 20)));
    Serve("Sounds/next.wav", HttpReply::Of(200, "RIFF"));
    WebDownloader downloader;
    downloader.QueueFile(WebPath("Sounds/long.wav").c_str());
    downloader.QueueFile(WebPath("Sounds/next.wav").c_str());
    int steps = 0;
    DownloadProgressObserver previous =
        SetDownloadProgressObserver([&](CProgressDlg& dialog, int total) {
            // The counter rises only once more than one chunk has arrived, so Stop is requested
            // exactly once and in the middle of the file.
            if (total > 65536 && ++steps == 1)
                dialog.RequestStop();
        });
    const int code = downloader.DownloadQueue(false, false, false);
    // The observer refers to the local counter, so it must be taken out before the test returns.
    SetDownloadProgressObserver(previous);
    EXPECT_EQ(code, WEBDL_STOPPED);
    EXPECT_FALSE(fs::exists(Data("Sounds/long.wav")));
    // The server does offer this file, so its absence shows that Stop ends the whole queue and not
    // just the current transfer.
    EXPECT_FALSE(fs::exists(Data("Sounds/next.wav")));
    EXPECT_EQ(PartFiles(), 0);
}

TEST_F(WebDownloaderTest, PartFilesAreNotWrittenThroughLinks)
{
    Serve("Scenery/a.png", HttpReply::Of(200, "PNG"));
    ScopedTempDir elsewhere{"elsewhere"};
    // The scenery download folder is itself a link here, so a plain write below it would land in
    // the other folder.
    fs::create_symlink(elsewhere.Path(), Cache("Scenery_DL"));
    WebDownloader downloader;
    downloader.QueueFile(WebPath("Scenery/a.png").c_str());
    EXPECT_NE(downloader.DownloadQueue(true, false, true), WEBDL_OK);
    // This must be checked before "keep.png" is put there.
    EXPECT_TRUE(fs::is_empty(elsewhere.Path()));
    // Clearing the scenery downloads takes the link away, not what it points at.
    std::ofstream(elsewhere.Path() / "keep.png") << "x";
    EXPECT_TRUE(DeleteSceneryDownloads());
    // symlink_status() looks at the link itself. A plain exists() would follow it and also report
    // false for a link left behind whose target had been deleted.
    EXPECT_FALSE(fs::exists(fs::symlink_status(Cache("Scenery_DL"))));
    EXPECT_TRUE(fs::exists(elsewhere.Path() / "keep.png"));
}

TEST_F(WebDownloaderTest, ACollectionComesWithItsImagesAndInstalls)
{
    ServeCoalHoppers();
    CarMgrEx web, local;
    CarMgrEx* oldWeb = GetWebCarMgr();
    CarMgrEx* oldLocal = GetCarMgr();
    // Both managers are locals of this test, so the previous pointers are put back at its end,
    // before the objects go.
    SetWebCarMgr(&web);
    SetCarMgr(&local);

    // A collection queued after other files answers its own index.
    {
        WebDownloader queue;
        queue.QueueFile(WebPath("Sounds/a.wav").c_str());
        // The sound took index 0, so the collection gets 1. Its address with backslashes is
        // accepted as well.
        EXPECT_EQ(queue.QueueCollection(GetWebDownloadRoot() + "\\Cartypes\\Coal Hoppers.xml", false, false), 1);
    }
    WebDownloader downloader;
    const CString address = (GetWebDownloadRoot() + "/Cartypes/Coal Hoppers.xml");
    ASSERT_EQ(downloader.DownloadCollection(address, false), 0);
    // One entry for the collection and one for each image it names; the top image keeps its entry
    // although it could not be fetched.
    ASSERT_EQ(downloader.GetCount(), 3);
    // The side image exists on the web in lower case only; the top image not at all.
    EXPECT_EQ(downloader.GetItem(1).webPath, GetWebDownloadRoot() + "/Cartypes/Coal Hoppers/hopper_f.png");
    EXPECT_EQ(Bytes(Cache("Cartypes_DL/Coal Hoppers/hopper_f.png")), "side");
    EXPECT_FALSE(fs::exists(Cache("Cartypes_DL/Coal Hoppers/hopper_t.png")));
    // Running the queue again still meets the missing top image, hence the failure code although
    // the other two files are in the cache.
    EXPECT_EQ(downloader.DownloadQueue(true, true, true), WEBDL_NOT_OPENED);
    // Shown from the web manager (the connection may name the program's own).
    ASSERT_NE(GetWebCarMgr(), nullptr);
    EXPECT_NE(GetWebCarMgr()->FindCollectionByFile(downloader.GetItem(0).downloadPath), nullptr);

    // An installed top image is kept: the web did not send a new one.
    fs::create_directories(Data("Cartypes/Coal Hoppers"));
    std::ofstream(Data("Cartypes/Coal Hoppers/hopper_t.png")) << "mine";
    ASSERT_TRUE(downloader.InstallCollection(true));
    EXPECT_EQ(Bytes(Data("Cartypes/Coal Hoppers.xml")), kCoalHoppers);
    EXPECT_EQ(Bytes(Data("Cartypes/Coal Hoppers/hopper_f.png")), "side");
    EXPECT_EQ(Bytes(Data("Cartypes/Coal Hoppers/hopper_t.png")), "mine");
    EXPECT_EQ(local.GetCollectionCount(), 1);
    EXPECT_EQ(PartFiles(), 0);

    SetWebCarMgr(oldWeb);
    SetCarMgr(oldLocal);
}

TEST(WebMergeTest, CollectionsMergeByTypeName)
{
    const CString old = "<carcollection name=\"A\">\r\n<cartype name=\"Box\" fside=\"mine.png\"></cartype>\r\n"
                        "</carcollection>\r\n";
    const CString fresh = "<carcollection name=\"A\">\r\n<cartype name=\"box\" fside=\"web.png\"></cartype>\r\n"
                          "<cartype name=\"Tank\"/>\r\n</carcollection>\r\n";
    // "box" and "Box" count as the same type, so the old entry stays with its own "mine.png" and
    // the web's is dropped. Only "Tank" is new, and it goes in just before the end marker.
    const CString merged = MergeCarCollectionText(old, fresh);
    EXPECT_EQ(merged, "<carcollection name=\"A\">\r\n<cartype name=\"Box\" fside=\"mine.png\"></cartype>\r\n"
                      "<cartype name=\"Tank\"/>\r\n</carcollection>\r\n");
    // Nothing new, or no markers in the new text: the old text as it was.
    EXPECT_EQ(MergeCarCollectionText(old, old), old);
    EXPECT_EQ(MergeCarCollectionText(old, "not a collection"), old);
    // An old text without its end marker gives way to the new one.
    EXPECT_EQ(MergeCarCollectionText("<carcollection>", fresh), fresh);
}

} // namespace webdownloadertest
