// The award video cache: the shuffled order and its rotation, the names of
// the videos here and on the web, and downloads from a local server into
// the private cache: whole files only, one download per video, each worker
// fetching the video it was started for, bad answers refused and logged,
// and a cache folder that is a link refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include <sys/stat.h>

#include "Profile.h"
#include "common/LocalHttpServer.h"
#include "common/ScopedSetting.h"
#include "common/TestHome.h"
#include "common/WaitBound.h"
#include "foundation/Settings.h"
#include "foundation/WebAccess.h"
#include "ops/VidCacher.h"

namespace vid_cacher_test {

namespace fs = std::filesystem;

// Drives the award video cache against a local HTTP server and checks what ends up on disk, in the
// log and in the server's list of requests. The fixture switches web access on and points the web
// address at its own server. A test adds its routes first, then starts downloads through
// CVidCacherEx and waits for it to go idle before reading files, log or requests, because the
// fetching runs in the background. ReadClip supplies the bytes that are both served and expected.
std::string ReadClip()
{
    std::ifstream in(VM_FIXTURES_DIR "/video/pattern32x24.ogv", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(VideoType, TheFirstBytesNameAVideoContainer)
{
    struct Case {
        std::string bytes;
        bool video;
    };
    // The explicit length 16 keeps the whole signature: the byte at index 10 is zero, and a string
    // made from the bare literal would end after ten bytes.
    const std::string asf("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16);
    // The first 15 of the 16 bytes are refused, so a match needs the whole signature.
    for (const Case& c : {Case{asf + "rest", true}, Case{asf.substr(0, 15), false},
                          Case{"OggS\x00\x02", true}, Case{std::string("\x1A\x45\xDF\xA3", 4), true},
                          Case{std::string("\x00\x00\x00\x18" "ftypmp42", 12), true},
                          Case{"<!DOCTYPE html>", false}, Case{"", false}}) {
        EXPECT_EQ(LooksLikeVideo(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size()),
                  c.video)
            << c.bytes.size();
    }
}

class VidCacherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.IsRunning());
        for (const char* var : {"http_proxy", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"})
            ::unsetenv(var);
        ResetWebAccessForTests();
        CloseWebSession();
        // The callback locks because lines can come from download workers while a test reads the
        // log. It captures this, so TearDown must unset it before the fixture goes.
        SetVideoCacheLog([this](const CString& line) {
            std::lock_guard lock(logMutex);
            log.push_back(line);
        });
        clip = ReadClip();
        // A fixture file that cannot be opened reads as an empty string without any error, so the
        // size is checked before tests rely on the clip.
        ASSERT_GT(clip.size(), 16u);
    }
    void TearDown() override
    {
        SetVideoCacheLog(nullptr);
        CloseWebSession();
        ResetWebAccessForTests();
    }
    // Builds the address from VideoFileName, so the served name follows the cache's own naming,
    // such as train01.wmv for video 1.
    void Serve(int video, const HttpReply& reply)
    {
        server.Route("/Goods/Videos/" + std::string(CVidCacherEx::VideoFileName(video).c_str()), reply);
    }
    fs::path Folder() const { return fs::path(CVidCacherEx::VideoCacheFolder().c_str()); }
    // Joins the lines under the mutex. The caller must not hold logMutex, as one thread cannot
    // lock a std::mutex twice.
    std::string Log()
    {
        std::lock_guard lock(logMutex);
        std::string all;
        for (const CString& line : log)
            all += std::string(line.c_str()) + "\n";
        return all;
    }
    static std::string Read(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Order matters: address calls server.BaseUrl() while it is built, so server must come before
    // it.
    LocalHttpServer server;
    ScopedTestHome home;
    ScopedSetting connect{SettingNo::ConnectToWeb, "1"};
    ScopedSetting address{SettingNo::WebServerAddress, server.BaseUrl().c_str()};
    std::mutex logMutex;
    std::vector<CString> log;
    std::string clip;
};

TEST_F(VidCacherTest, TheOrderIsAShuffleThatComesBackAfterEveryVideoWasOffered)
{
    CVidCacherEx cacher;
    EXPECT_EQ(cacher.GetCurrentVideo(), 0);
    EXPECT_EQ(cacher.GetCurrentVideoPath(), "");
    // The routes stand before the shuffle because downloads can start from then on.
    for (int video : {1, 2, 3})
        Serve(video, HttpReply::Of(200, clip));
    cacher.ShuffleOrder(3);
    std::vector<uint32_t> sorted = cacher.GetOrder();
    const std::vector<uint32_t> start = sorted;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<uint32_t>{1, 2, 3}));
    std::vector<int> offered;
    // Three Advance calls for three videos make one full turn: each video is offered once, and the
    // order must again equal start, the copy taken before sorting.
    for (int i = 0; i < 3; ++i) {
        offered.push_back(cacher.GetCurrentVideo());
        cacher.Advance();
    }
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(cacher.GetOrder(), start);
    ASSERT_TRUE(cacher.WaitUntilIdle(uitest::kWaitMs));

    // Video 7 lives as train07.wmv in the private cache and on the web folder.
    const fs::path local(CVidCacherEx::MakeVideoPath(7, true).c_str());
    EXPECT_EQ(local, fs::path(GetCacheFolder().c_str()) / "VL_tvids" / "train07.wmv");
    EXPECT_EQ(CVidCacherEx::MakeVideoPath(7, false), CString(server.BaseUrl().c_str()) + "/Goods/Videos/train07.wmv");

    // No videos offered: nothing to play and nothing fetched.
    const int requests = server.RequestCount();
    // The request count was read with the cacher idle, so no late worker can raise it; the empty
    // shuffle and the Advance after it must leave it alone.
    cacher.ShuffleOrder(0);
    EXPECT_EQ(cacher.GetCurrentVideo(), 0);
    EXPECT_EQ(cacher.GetCurrentVideoPath(), "");
    cacher.Advance();
    EXPECT_EQ(cacher.GetRunningDownloads(), 0);
    EXPECT_EQ(server.RequestCount(), requests);
}

TEST_F(VidCacherTest, EachWorkerFetchesItsOwnVideoOnceIntoAPrivateFolder)
{
    Serve(1, HttpReply::Of(200, clip));
    Serve(2, HttpReply::Of(200, clip));
    CVidCacherEx cacher;
    // The order turns while the first download runs: that worker still
    // fetches the video it was started for.
    cacher.ShuffleOrder(2);
    const int first = cacher.GetCurrentVideo();
    EXPECT_FALSE(cacher.StartDownload(first)); // already on its way
    cacher.Advance();
    cacher.Advance(); // the first again: fetched already or on its way
    ASSERT_TRUE(cacher.WaitUntilIdle(uitest::kWaitMs));
    for (int video : {1, 2}) {
        const fs::path p(CVidCacherEx::MakeVideoPath(video, true).c_str());
        EXPECT_EQ(Read(p), clip) << p;
        EXPECT_FALSE(fs::exists(p.string() + ".part")) << p;
    }
    const std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u) << Log();
    for (int video : {1, 2}) {
        // The line is matched as a prefix: rfind with position 0 looks only at the start of each
        // request, whatever follows the file name.
        const std::string line = "GET /Goods/Videos/" + std::string(CVidCacherEx::VideoFileName(video).c_str());
        EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                                [&](const std::string& r) { return r.rfind(line, 0) == 0; }),
                  1)
            << line;
    }
    struct stat st {};
    // lstat looks at the folder entry itself; stat would follow a link and report the directory
    // behind it. Masking the mode with 0777 drops the file type bits before it is compared with
    // 0700.
    ASSERT_EQ(::lstat(Folder().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(Log(), "");
}

TEST_F(VidCacherTest, BadAnswersLeaveNoVideoAndAreLogged)
{
    HttpReply cut = HttpReply::Of(200, clip);
    // Only half of the clip is sent, so the bytes begin like a video but the file is not whole.
    cut.sendBytes = static_cast<long long>(clip.size() / 2);
    HttpReply huge = HttpReply::Of(200, clip);
    // Announces one byte over the limit and sends none, so the refusal has to rest on the
    // announced length.
    huge.contentLength = kMaxAwardVideoBytes + 1;
    huge.sendBytes = 0;
    struct Case {
        const char* what;
        HttpReply reply;
        const char* logged;
    };
    const Case cases[] = {
        {"missing", HttpReply::Of(404, "Not Found"), "cannot be had"},
        {"a web page", HttpReply::Of(200, "<html><body>Moved</body></html>"), "is not a video"},
        {"cut short", cut, "train01.wmv"},
        {"too large", huge, "unexpected size"},
        {"empty", HttpReply::Of(200, ""), "train01.wmv"},
    };
    const fs::path video(CVidCacherEx::MakeVideoPath(1, true).c_str());
    for (const Case& c : cases) {
        {
            // Each case starts with an empty log, or an earlier line could satisfy this one. The
            // inner block frees the mutex before Log() locks it again below.
            std::lock_guard lock(logMutex);
            log.clear();
        }
        Serve(1, c.reply);
        CVidCacherEx cacher;
        // True says only that a download was started; the bad answer shows later, in the missing
        // file and the log.
        EXPECT_TRUE(cacher.StartDownload(1)) << c.what;
        ASSERT_TRUE(cacher.WaitUntilIdle(uitest::kWaitMs)) << c.what;
        EXPECT_FALSE(fs::exists(video)) << c.what;
        EXPECT_FALSE(fs::exists(video.string() + ".part")) << c.what;
        EXPECT_NE(Log().find(c.logged), std::string::npos) << c.what << ": " << Log();
    }
}

TEST_F(VidCacherTest, ACacheFolderThatIsALinkIsNotWrittenThrough)
{
    Serve(1, HttpReply::Of(200, clip));
    const fs::path elsewhere = home.Dir() / "elsewhere";
    fs::create_directories(elsewhere);
    // The link needs its parent directory, while the cache folder itself must not exist yet.
    fs::create_directories(Folder().parent_path());
    fs::create_directory_symlink(elsewhere, Folder());
    {
        CVidCacherEx cacher;
        EXPECT_TRUE(cacher.StartDownload(1));
        ASSERT_TRUE(cacher.WaitUntilIdle(uitest::kWaitMs));
    }
    // The server had a good clip to give, so the empty target shows that nothing was left behind
    // the link.
    EXPECT_TRUE(fs::is_empty(elsewhere));
    EXPECT_NE(Log().find("not a folder of its own"), std::string::npos) << Log();

    // A real folder open to others is closed first.
    fs::remove(Folder());
    fs::create_directory(Folder());
    // Owner all plus read for group and others is 0744; the download must bring that down to 0700
    // and still store the clip.
    fs::permissions(Folder(), fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    CVidCacherEx cacher;
    EXPECT_TRUE(cacher.StartDownload(1));
    ASSERT_TRUE(cacher.WaitUntilIdle(uitest::kWaitMs));
    EXPECT_EQ(fs::status(Folder()).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(Read(Folder() / "train01.wmv"), clip);
}

} // namespace vid_cacher_test
