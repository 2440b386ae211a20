/*
 * Runs the web functions against a local HTTP server and checks files, texts, downloads, prompts
 * and the state they leave behind. A test registers replies by path, calls the functions with URLs
 * of that server, then looks at the result, the number of requests and the message boxes shown.
 * Session, off switch, remembered answers and quit request outlive a single call, so the fixture
 * resets them before and after a test. Failures are expected to leave an existing target file as
 * it was and no temporary files beside it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <unistd.h>

#include "foundation/AppServices.h"
#include "foundation/FileUtil.h"
#include "MessageBox.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "foundation/WebAccess.h"
#include "common/FakeModelServices.h"
#include "common/LocalHttpServer.h"
#include "common/TestHome.h"

namespace fs = std::filesystem;

namespace {

// The header text and the epoch seconds below name the same instant, so they must be changed
// together.
const char* const kLastModified = "Sun, 06 Nov 1994 08:49:37 GMT";
constexpr int64_t kLastModifiedEpoch = 784111777;

// Must match the program's prompt character for character, as the text of the box is compared
// whole. The %s takes the URL.
const char* const kFailedPromptText =
    "Failed to open internet file:\n%s\n\n"
    "Do you wish to continue?\n\n"
    "YES to continue, NO to exit the program.\n"
    "If you continue, web access will not be available for the rest of the session.";

// Gives a test a private server, scripted message boxes, a temporary folder and settings that
// point at the server. The settings and web state are shared by the process, so TearDown puts them
// back.
class WebAccessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.IsRunning());
        // Requests must reach the test's own server, never a proxy.
        for (const char* var : {"http_proxy", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"})
            ::unsetenv(var);
        Settings& s = GetSettings();
        // Saved before they are overwritten, for TearDown to restore.
        m_savedConnect = s[SettingNo::ConnectToWeb].value;
        m_savedAddress = s[SettingNo::WebServerAddress].value;
        s[SettingNo::ConnectToWeb].value = "1";
        s[SettingNo::WebServerAddress].value = m_server.BaseUrl().c_str();
        // An earlier test may have turned the web off, opened a session, had an answer remembered
        // or asked the program to quit. Any of these could change what the next test sees.
        ResetWebAccessForTests();
        CloseWebSession();
        ClearRememberedMessageAnswers();
        SetAppQuitRequested(false);

        static int counter = 0;
        // The process id keeps parallel runs apart and the counter keeps the tests of one run
        // apart. A folder left by an older process with the same id is emptied first.
        m_dir = fs::temp_directory_path() /
                ("vm-web-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }

    void TearDown() override
    {
        CloseWebSession();
        ResetWebAccessForTests();
        ClearRememberedMessageAnswers();
        SetAppQuitRequested(false);
        Settings& s = GetSettings();
        s[SettingNo::ConnectToWeb].value = m_savedConnect;
        s[SettingNo::WebServerAddress].value = m_savedAddress;
        // With an error code the removal reports trouble instead of throwing out of the clean-up.
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    std::string Url(const std::string& path) const { return m_server.Url(path); }
    std::string Local(const char* name) const { return (m_dir / name).string(); }
    // Reads in binary mode so that line ends and a byte order mark are compared as stored. A
    // missing file gives an empty string, so a match with some content also shows that the file
    // exists.
    static std::string Bytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Counts whatever lies directly in the test folder, which brings a forgotten temporary file to
    // light.
    size_t EntryCount() const
    {
        return static_cast<size_t>(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()));
    }
    static CString FailedPrompt(const std::string& url)
    {
        CString text;
        text.Format(kFailedPromptText, url.c_str());
        return text;
    }

    ScopedTestHome m_home;
    ScriptedMessageBoxes m_boxes;
    LocalHttpServer m_server;
    fs::path m_dir;
    CString m_savedConnect, m_savedAddress;
};

TEST_F(WebAccessTest, OpensA200FileWithItsHeadersAndBody)
{
    HttpReply reply;
    reply.body = "hello web";
    reply.lastModified = kLastModified;
    m_server.Route("/f.txt", reply);

    CTime opened;
    std::unique_ptr<WebFile> file = OpenWebFile(Url("/f.txt").c_str(), true, &opened);
    ASSERT_TRUE(file);
    EXPECT_TRUE(IsWebSessionOpen());
    EXPECT_EQ(file->GetStatusCode(), 200);
    // "hello web" has nine bytes.
    EXPECT_EQ(GetWebFileLength(file.get()), 9u);
    EXPECT_EQ(ReadWebStream(file.get(), true), "hello web");
    EXPECT_TRUE(file->IsComplete());

    // The last request as the server received it, used to check the headers that were sent.
    const std::string request = m_server.Requests().back();
    EXPECT_NE(request.find("User-Agent: Velmorantis"), std::string::npos);
    EXPECT_NE(request.find("Cache-Control: no-cache"), std::string::npos);
    EXPECT_TRUE(m_boxes.Shown().empty());

    // A null file is accepted: it has length 0 and an empty text.
    EXPECT_EQ(GetWebFileLength(nullptr), 0u);
    EXPECT_TRUE(ReadWebStream(nullptr, true).IsEmpty());
    CloseWebSession();
    EXPECT_FALSE(IsWebSessionOpen());
}

TEST_F(WebAccessTest, LastModifiedIsUtcWhateverTheTimeZone)
{
    HttpReply reply;
    reply.body = "x";
    reply.lastModified = kLastModified;
    m_server.Route("/t", reply);
    m_server.Route("/none", HttpReply::Of(200, "x"));

    // The value is copied at once, since the setenv below may overwrite the storage that getenv
    // points to. Afterwards the pointer just tells whether TZ was set. The zone chosen lies five
    // hours west of UTC on that date, so reading the header as local time would give an epoch
    // 18000 seconds too large.
    const char* oldTz = std::getenv("TZ");
    const std::string savedTz = oldTz ? oldTz : "";
    ::setenv("TZ", "EST5EDT", 1);
    ::tzset();

    CTime opened, sized;
    std::unique_ptr<WebFile> file = OpenWebFile(Url("/t").c_str(), false, &opened);
    ASSERT_TRUE(file);
    EXPECT_EQ(opened.GetTime(), kLastModifiedEpoch);
    EXPECT_EQ(GetWebFileTime(file.get()).GetTime(), kLastModifiedEpoch);
    file.reset();
    // The same time must also come back from a size query, which needs no open file from the
    // caller.
    EXPECT_EQ(GetWebFileSize(Url("/t").c_str(), &sized), 1u);
    EXPECT_EQ(sized.GetTime(), kLastModifiedEpoch);

    // Without the header the time is "none" and an out time is left alone.
    CTime untouched(42);
    file = OpenWebFile(Url("/none").c_str(), false, &untouched);
    ASSERT_TRUE(file);
    // 42 is a marker that would vanish if the call wrote a time without having one.
    EXPECT_EQ(untouched.GetTime(), 42);
    EXPECT_EQ(GetWebFileTime(file.get()).GetTime(), 0);

    // An unset TZ differs from an empty one, so it is removed again and not set to "".
    if (oldTz)
        ::setenv("TZ", savedTz.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

TEST_F(WebAccessTest, A404FailsQuietly)
{
    // No route is registered for this path, so the server is expected to answer 404.
    const std::string url = Url("/missing");
    EXPECT_FALSE(OpenWebFile(url.c_str(), true));
    EXPECT_FALSE(WebFileExists(url.c_str()));
    EXPECT_EQ(GetWebFileSize(url.c_str()), 0u);
    EXPECT_TRUE(ReadWebFileText(url.c_str(), true).IsEmpty());
    EXPECT_FALSE(DownloadToFile(url.c_str(), Local("x").c_str(), true));
    // Five calls make five requests: a 404 is neither retried nor remembered, and it does not stop
    // the calls after it.
    EXPECT_EQ(m_server.RequestCount(), 5);
    EXPECT_TRUE(m_boxes.Shown().empty());
    EXPECT_FALSE(IsWebAccessTurnedOff());
}

TEST_F(WebAccessTest, A400AnsweredYesTurnsTheWebOffForTheRun)
{
    m_server.Route("/bad", HttpReply::Of(400, "bad"));
    m_server.Route("/good", HttpReply::Of(200, "good"));
    // The answer has to be queued before the call that shows the box.
    m_boxes.Answer(IDYES);

    const std::string url = Url("/bad");
    EXPECT_FALSE(OpenWebFile(url.c_str(), false));
    // Has to stop the test on a mismatch, because the next line takes the first element.
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    const MessageBoxRequest& box = m_boxes.Shown()[0];
    EXPECT_EQ(box.text, FailedPrompt(url));
    // The mask keeps the button set and drops other style bits, such as the icon.
    EXPECT_EQ(box.type & MB_TYPEMASK, static_cast<unsigned>(MB_YESNO));
    EXPECT_FALSE(box.checkText.IsEmpty()); // offers "don't ask again"
    EXPECT_TRUE(IsWebAccessTurnedOff());
    EXPECT_FALSE(IsAppQuitRequested());
    EXPECT_FALSE(GetWebOffReason().IsEmpty());

    // No further request goes out this run.
    const int requests = m_server.RequestCount();
    // "/good" would answer 200, so a failure here can come just from the web being off. The
    // unchanged counts show that no request went out and that the user is not asked again.
    EXPECT_FALSE(WebFileExists(Url("/good").c_str()));
    EXPECT_TRUE(ReadWebFileText(Url("/good").c_str(), true).IsEmpty());
    EXPECT_FALSE(DownloadToFile(Url("/good").c_str(), Local("g").c_str(), true));
    EXPECT_FALSE(EnsureWebSession());
    EXPECT_EQ(m_server.RequestCount(), requests);
    EXPECT_EQ(m_boxes.Shown().size(), 1u);
}

TEST_F(WebAccessTest, A400AnsweredNoAsksTheProgramToEnd)
{
    m_server.Route("/bad", HttpReply::Of(400, "bad"));
    // Must exist before the call so that the close request reaches it and can be counted.
    FakeModelServices services;
    m_boxes.Answer(IDNO);

    EXPECT_FALSE(OpenWebFile(Url("/bad").c_str(), true));
    EXPECT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_TRUE(IsAppQuitRequested());
    EXPECT_EQ(services.closes, 1); // the main window is asked to close
    // NO ends the program instead of switching the web off; YES in the test above does the
    // reverse.
    EXPECT_FALSE(IsWebAccessTurnedOff());
}

TEST_F(WebAccessTest, ConnectToWebOffMakesNoRequestAndNoSession)
{
    m_server.Route("/good", HttpReply::Of(200, "good"));
    GetSettings()[SettingNo::ConnectToWeb].value = "0";
    const std::string url = Url("/good");
    const std::string old = Local("old.txt");
    // An existing target shows that a refused download leaves the file alone in both modes.
    ASSERT_TRUE(WriteTextFile(old.c_str(), "old", false));

    // The setting is obeyed even when a session is asked for directly, so none is open at the end.
    EXPECT_FALSE(EnsureWebSession());
    EXPECT_FALSE(OpenWebFile(url.c_str(), true));
    EXPECT_FALSE(WebFileExists(url.c_str()));
    EXPECT_TRUE(ReadWebFileText(url.c_str(), true).IsEmpty());
    EXPECT_FALSE(DownloadToFile(url.c_str(), old.c_str(), true));
    EXPECT_FALSE(DownloadToFile(url.c_str(), old.c_str(), false));
    EXPECT_FALSE(IsWebSessionOpen());
    EXPECT_EQ(m_server.RequestCount(), 0);
    EXPECT_TRUE(m_boxes.Shown().empty());
    EXPECT_EQ(Bytes(old), "old");
    // A reason is given here too, although no request failed: the setting alone is enough.
    EXPECT_FALSE(GetWebOffReason().IsEmpty());
}

TEST_F(WebAccessTest, AnEmptyServerAddressLeavesFullUrlsWorking)
{
    m_server.Route("/good", HttpReply::Of(200, "good"));
    GetSettings()[SettingNo::WebServerAddress].value = "";

    // The session does not depend on the server address, so a caller with a complete URL still
    // gets through.
    EXPECT_TRUE(EnsureWebSession());
    EXPECT_TRUE(WebFileExists(Url("/good").c_str()));
    EXPECT_EQ(ReadWebFileText(Url("/good").c_str(), true), "good");
    EXPECT_TRUE(IsWebSessionOpen());
    EXPECT_TRUE(m_boxes.Shown().empty());
    EXPECT_TRUE(GetWebOffReason().IsEmpty());
    // Only addresses built from the server are refused, without a word.
    EXPECT_TRUE(WebServerUrl("catalog/web.xml").IsEmpty());
}

TEST_F(WebAccessTest, ReadWebFileTextDropsAByteOrderMarkOnly)
{
    // The mark is removed when the body is read as UTF-8 and kept otherwise. A text that merely
    // begins with '?' loses nothing, and "\r\n" is not converted.
    struct Case {
        std::string body;
        bool fromUtf8;
        std::string text;
    } cases[] = {
        {"\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F", true, "Gr\xC3\xBC\xC3\x9F"},
        {"?really", true, "?really"},
        {"\xEF\xBB\xBFraw", false, "\xEF\xBB\xBFraw"},
        {"line1\r\nline2", true, "line1\r\nline2"},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // A path of its own for every row, "/t1" to "/t4", so no row can be answered with the body
        // of another.
        const std::string path = "/t" + std::to_string(++i);
        m_server.Route(path, HttpReply::Of(200, c.body));
        EXPECT_EQ(ReadWebFileText(Url(path).c_str(), c.fromUtf8).str(), c.text);
    }
}

TEST_F(WebAccessTest, DownloadsWholeBodies)
{
    // As 7 and 256 have no common factor, the bytes run through all 256 values and then repeat.
    // NUL, "\r" and "\n" are thus among them, and code that treated the body as text would alter
    // it or cut it short.
    std::string binary;
    for (int i = 0; i < 3000000; ++i)
        binary += static_cast<char>(i * 7);
    m_server.Route("/big.bin", HttpReply::Of(200, binary));
    HttpReply closeDelimited = HttpReply::Of(200, "no length given");
    // Here -2 marks a reply without an announced length, so the end of the body is known from the
    // closed connection.
    closeDelimited.contentLength = -2;
    m_server.Route("/nolength", closeDelimited);
    HttpReply chunked = HttpReply::Of(200, "chunked body");
    chunked.chunked = true;
    m_server.Route("/chunked", chunked);
    m_server.Route("/text.txt", HttpReply::Of(200, "\xEF\xBB\xBFone\r\ntwo"));
    HttpReply redirect = HttpReply::Of(302, "");
    // A location without a host, to be resolved against the address that sent the redirect.
    redirect.headers = {"Location: /nolength"};
    m_server.Route("/moved", redirect);

    uint32_t size = 0;
    const std::string target = Local("big.bin");
    ASSERT_TRUE(DownloadToFile(Url("/big.bin").c_str(), target.c_str(), true, &size));
    // The size reported is the number of bytes stored.
    EXPECT_EQ(size, binary.size());
    EXPECT_EQ(Bytes(target), binary);

    // In text mode the byte order mark is dropped and "\r\n" stays, so "/text.txt" gives 8 bytes,
    // against 11 in binary mode.
    struct Case {
        const char* path;
        bool binary;
        std::string content;
    } cases[] = {
        {"/nolength", true, "no length given"},
        {"/chunked", true, "chunked body"},
        {"/moved", true, "no length given"},
        {"/text.txt", false, "one\r\ntwo"},
        {"/text.txt", true, "\xEF\xBB\xBFone\r\ntwo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // All rows write to the same file, so from the second on a download has to replace what is
        // there.
        const std::string local = Local("out");
        // Cleared so that the value from the row before cannot pass for a new one.
        size = 0;
        ASSERT_TRUE(DownloadToFile(Url(c.path).c_str(), local.c_str(), c.binary, &size));
        EXPECT_EQ(Bytes(local), c.content);
        EXPECT_EQ(size, c.content.size());
    }
    EXPECT_EQ(EntryCount(), 2u); // big.bin and out, no temporaries
}

TEST_F(WebAccessTest, FailedDownloadsLeaveTheOldFileUntouched)
{
    const std::string body(5000, 'b');
    HttpReply lying = HttpReply::Of(200, body);
    lying.contentLength = 10000; // announces more than it sends, then closes
    m_server.Route("/lying", lying);
    HttpReply cutChunked = HttpReply::Of(200, body);
    cutChunked.chunked = true;
    // Stops after a small part of the body, so the closing chunk is not sent.
    cutChunked.sendBytes = 100;
    m_server.Route("/cutchunked", cutChunked);
    HttpReply cutNoLength = HttpReply::Of(200, body);
    // Without an announced length the size is not known up front, so the limit has to be noticed
    // while the body is read.
    cutNoLength.contentLength = -2;
    m_server.Route("/nolength", cutNoLength);
    // A 200 with nothing in it counts as a failed download and must not empty the old file.
    m_server.Route("/empty", HttpReply::Of(200, ""));
    m_server.Route("/error", HttpReply::Of(500, "server trouble"));
    HttpReply toFile = HttpReply::Of(302, "");
    // A redirect must not lead from the web to a local file.
    toFile.headers = {"Location: file:///etc/hostname"};
    m_server.Route("/tofile", toFile);

    const std::string old = Local("old.dat");
    struct Case {
        const char* path;
        uint32_t maxSize;
    } cases[] = {
        {"/lying", 0},     {"/cutchunked", 0}, {"/empty", 0},    {"/error", 0},
        {"/missing", 0},   {"/tofile", 0},
        {"/nolength", 1000}, // over the size limit without a length
        {"/lying", 1000},    // announced over the limit
    };
    for (const Case& c : cases) {
        for (bool binary : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.path << (binary ? " binary" : " text"));
            // Written anew for every round, so damage done by one row cannot affect the next.
            ASSERT_TRUE(WriteTextFile(old.c_str(), "old content", false));
            // Setting a limit returns the former one, which is put back right after the download.
            // A row with 0 keeps the current limit and later sets the same value again.
            const uint32_t previous = c.maxSize ? SetMaxWebFileSize(c.maxSize) : GetMaxWebFileSize();
            EXPECT_FALSE(DownloadToFile(Url(c.path).c_str(), old.c_str(), binary));
            SetMaxWebFileSize(previous);
            EXPECT_EQ(Bytes(old), "old content");
            // One entry means that just the old file is there and the partial download has been
            // removed.
            EXPECT_EQ(EntryCount(), 1u);
        }
    }
    // Reading to a text follows the same rule: a body cut short gives nothing, not the part that
    // arrived.
    EXPECT_TRUE(ReadWebFileText(Url("/lying").c_str(), true).IsEmpty());
    EXPECT_TRUE(m_boxes.Shown().empty());

    // Only the web: a URL from a downloaded list cannot reach local files.
    const std::string local = "file://" + old;
    // The file behind this URL exists, so the refusal is due to the kind of address and not to a
    // missing file.
    EXPECT_FALSE(OpenWebFile(local.c_str(), true));
    EXPECT_TRUE(ReadWebFileText(local.c_str(), false).IsEmpty());
    EXPECT_FALSE(DownloadToFile(local.c_str(), Local("copy").c_str(), true));
    EXPECT_FALSE(fs::exists(Local("copy")));
    // The reply is good and the size limit is back to normal, so it is the missing target folder
    // that makes this fail.
    EXPECT_FALSE(DownloadToFile(Url("/nolength").c_str(), Local("no/folder/x").c_str(), true));
}

TEST_F(WebAccessTest, ReadWebStreamReadsPastOnePieceAndRefusesACutBody)
{
    std::string text;
    // Long enough, at 20000 characters or more, to need several reads, and numbered so that a lost
    // or doubled piece would show.
    for (int i = 0; text.size() < 20000; ++i)
        text += "line " + std::to_string(i) + "\n";
    m_server.Route("/long", HttpReply::Of(200, text));
    HttpReply cut = HttpReply::Of(200, text);
    // Ten bytes more are announced than sent, so the connection ends too early even though the
    // whole text arrived.
    cut.contentLength = static_cast<long long>(text.size()) + 10;
    m_server.Route("/cut", cut);

    std::unique_ptr<WebFile> file = OpenWebFile(Url("/long").c_str(), false);
    ASSERT_TRUE(file);
    EXPECT_EQ(ReadWebStream(file.get(), true).str(), text);

    file = OpenWebFile(Url("/cut").c_str(), false);
    ASSERT_TRUE(file);
    EXPECT_TRUE(ReadWebStream(file.get(), true).IsEmpty());
    EXPECT_TRUE(file->HasFailed());
    // After a failure reading throws, so a caller cannot take the cut for a normal end of the
    // file.
    EXPECT_THROW(file->Read(&text[0], 1), WebException);
}

TEST_F(WebAccessTest, AWorkerThreadUsesItsOwnSessionAndIsNeverPrompted)
{
    m_server.Route("/bad", HttpReply::Of(400, "bad"));
    m_server.Route("/good", HttpReply::Of(200, "worker body"));
    const std::string local = Local("worker.txt");

    // Each starts as the opposite of what is expected, so a call that never ran would be noticed.
    bool badResult = true, goodResult = false, workerSession = false;
    std::thread worker([&] {
        // The bad request comes first on purpose: a 400 that asks the user or turns the web off on
        // the main thread must do neither here, and the good download after it has to work.
        badResult = DownloadToFile(Url("/bad").c_str(), local.c_str(), true);
        goodResult = DownloadToFile(Url("/good").c_str(), local.c_str(), true);
        // Asked inside the thread, because a session belongs to the thread that opened it.
        workerSession = IsWebSessionOpen();
    });
    // The results are plain variables written by the worker, so they may be read after the join
    // and not before.
    worker.join();

    EXPECT_FALSE(badResult);
    EXPECT_TRUE(goodResult);
    EXPECT_TRUE(workerSession);
    EXPECT_EQ(Bytes(local), "worker body");
    EXPECT_TRUE(m_boxes.Shown().empty());
    EXPECT_FALSE(IsWebAccessTurnedOff());
    EXPECT_FALSE(IsAppQuitRequested());
    EXPECT_FALSE(IsWebSessionOpen()); // the UI thread's shared session was never made
}

} // namespace
