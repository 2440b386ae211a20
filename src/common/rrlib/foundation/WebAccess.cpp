/*
 * Fetches web files over HTTP and HTTPS with libcurl, as streams, as text or into a local file.
 * OpenWebFile makes sure the calling thread has a session, starts a transfer and waits for the
 * final response headers; the body then arrives while WebFile::Read pumps the transfer on the
 * caller's thread. Callbacks fill a buffer that Read drains, and they pause the transfer when the
 * buffer is full. Sessions are kept per thread, while the off switch and the size limit are
 * atomics shared by all threads. The helpers at the end build on OpenWebFile and refuse bodies
 * that did not arrive whole.
 */
#include "foundation/WebAccess.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>

#include <curl/curl.h>

#include "ProgramName.h"
#include "foundation/AppServices.h"
#include "foundation/FileUtil.h"
#include "MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"

namespace {

constexpr int kContext = 1;
// Earliest time a web file can have: 1 January 1900 (UTC).
constexpr int64_t kEpoch1900 = -2208988800LL;
// A reader that falls this far behind makes the transfer wait.
constexpr size_t kHighWater = 1u << 20;
// 256 times 1048576, or 268435456 bytes.
constexpr uint32_t kDefaultMaxWebFileSize = 256u << 20;

// Strings of the program's string table, with their texts for when the UI
// has not registered it.
constexpr int IDS_NULL_SESSION = 40037;
constexpr int IDS_SESSION_FAILED = 40038;

// Set when the user answers the failure prompt with YES. It is checked before every open and
// outranks the preference.
std::atomic<bool> g_webOff{false};
std::atomic<uint32_t> g_maxWebFileSize{kDefaultMaxWebFileSize};

std::once_flag g_curlInitOnce;
CURLcode g_curlInitResult = CURLE_FAILED_INIT;

// The global initialisation of libcurl runs once, whichever thread comes first. The stored result
// gives later callers the same answer, so a failed start is not tried again.
CURLcode InitCurl()
{
    std::call_once(g_curlInitOnce, [] { g_curlInitResult = curl_global_init(CURL_GLOBAL_DEFAULT); });
    return g_curlInitResult;
}

// A session: what the transfers of one thread share (name look-ups,
// connections, TLS sessions, cookies). It is not locked, so a session
// never leaves its thread.
struct Session {
    CURLSH* share = nullptr;
    // libcurl refuses to clean up a share that an easy handle still uses. Each transfer therefore
    // holds a shared_ptr to its session, and this runs after the last of them has gone.
    ~Session()
    {
        if (share)
            curl_share_cleanup(share);
    }
};

// The shared session belongs to the UI thread; a worker thread has its own.
std::shared_ptr<Session> g_sharedSession;
thread_local std::shared_ptr<Session> t_workerSession;

// Returns a reference, so that callers can fill or reset the slot of their own thread.
std::shared_ptr<Session>& ThreadSession()
{
    return IsUiThread() ? g_sharedSession : t_workerSession;
}

// Folds libcurl's codes into the error numbers of WebException. A write error, which is how an
// oversized body ends, has no case of its own and becomes InternalError.
uint32_t MapCurlError(CURLcode code)
{
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return WebException::Timeout;
    case CURLE_URL_MALFORMAT:
        return WebException::InvalidUrl;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return WebException::UnrecognizedScheme;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return WebException::NameNotResolved;
    case CURLE_COULDNT_CONNECT:
        return WebException::CannotConnect;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
        return WebException::ConnectionAborted;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
        return WebException::SecureChannelError;
    default:
        return WebException::InternalError;
    }
}

// Matches the name without regard to case and needs the colon right behind it: for
// "Content-Length", n is 14 and line[14] must be ':'.
bool HeaderIs(const std::string& line, const char* name)
{
    const size_t n = std::strlen(name);
    return line.size() > n && line[n] == ':' && strncasecmp(line.c_str(), name, n) == 0;
}

// Expects a line that HeaderIs has accepted, so a colon is present. The line break at the end is
// trimmed along with the blanks.
std::string HeaderValue(const std::string& line)
{
    size_t colon = line.find(':');
    std::string v = line.substr(colon + 1);
    size_t b = v.find_first_not_of(" \t");
    size_t e = v.find_last_not_of(" \t\r\n");
    return (b == std::string::npos) ? std::string() : v.substr(b, e - b + 1);
}

// YES turns web access off for all threads and NO asks the program to quit; another answer changes
// neither.
void ShowFailedWebFilePrompt(const char* url)
{
    CString first;
    first.Format("Failed to open internet file:\n%s", url);
    CString text = first + "\n\n" + "Do you wish to continue?" + "\n\n" +
                   "YES to continue, NO to exit the program.\n"
                   "If you continue, web access will not be available for the rest of the session.";
    int answer = AppMessageBox(text, MB_YESNO | MB_DONT_ASK_AGAIN, 0, "FailedInternetFile");
    if (answer == IDYES)
        g_webOff.store(true);
    else if (answer == IDNO)
        RequestAppQuit();
}

} // namespace

// --- WebException

WebException::WebException(uint32_t error, const char* what)
    : std::runtime_error(what ? what : "internet failure"), m_error(error)
{
}

// --- one transfer

struct WebFile::Impl {
    std::shared_ptr<Session> session; // kept alive while the transfer uses it
    CString url;
    CURL* easy = nullptr;
    CURLM* multi = nullptr;
    curl_slist* headers = nullptr;

    std::string pending; // body bytes received and not yet read
    // Bytes before this index have been handed out already; Read moves it forward instead of
    // erasing from the front each time.
    size_t pendingPos = 0;
    uint64_t received = 0;
    // Taken from the global limit when the transfer starts, so a later change of the limit does
    // not affect the check in OnWrite.
    uint64_t maxSize = 0;
    // Set by OnWrite when it holds data back and cleared by Read once the buffer is drained.
    bool paused = false;
    bool tooBig = false;
    int progress = 0; // bumped by every callback, so the pump knows to look again

    // True once the headers of the last response are in, after redirects and interim answers;
    // WaitForHeaders waits for this.
    bool finalHeaders = false;
    bool sawLocation = false;
    int status = 0;
    int64_t contentLength = -1;
    int64_t lastModified = -1;

    bool done = false;
    CURLcode result = CURLE_OK;

    // The easy handle leaves the multi handle before either is cleaned up, as libcurl requires.
    // The header list goes last because libcurl does not copy it. The session member is released
    // after this body, when the easy handle no longer uses the share.
    ~Impl()
    {
        if (multi && easy)
            curl_multi_remove_handle(multi, easy);
        if (easy)
            curl_easy_cleanup(easy);
        if (multi)
            curl_multi_cleanup(multi);
        if (headers)
            curl_slist_free_all(headers);
    }

    size_t Buffered() const { return pending.size() - pendingPos; }

    static size_t OnWrite(char* data, size_t size, size_t count, void* user)
    {
        Impl* self = static_cast<Impl*>(user);
        const size_t length = size * count;
        ++self->progress;
        // A pause means that none of this chunk was taken, and libcurl delivers it again after the
        // transfer is resumed. The test looks at what is already buffered, so the buffer can
        // exceed the mark by up to one chunk.
        if (self->Buffered() >= kHighWater) {
            self->paused = true;
            return CURL_WRITEFUNC_PAUSE;
        }
        // Counts the bytes actually received, so the limit also holds when the server announces no
        // length or a wrong one.
        if (self->received + length > self->maxSize) {
            self->tooBig = true;
            return 0; // ends the transfer with a write error
        }
        self->pending.append(data, length);
        self->received += length;
        return length;
    }

    // libcurl calls this once per header line, and the data has no terminating zero, hence the
    // copy into a string. It must return the full length, or the transfer is aborted.
    static size_t OnHeader(char* data, size_t size, size_t count, void* user)
    {
        Impl* self = static_cast<Impl*>(user);
        const size_t length = size * count;
        ++self->progress;
        std::string line(data, length);
        if (line.compare(0, 5, "HTTP/") == 0) {
            // A new response (after a redirect or a 100 Continue) starts afresh.
            size_t sp = line.find(' ');
            // "HTTP/1.1 200 OK" has its first blank at index 8, and atoi reads 200 from what
            // follows. Without a blank the status is 0.
            self->status = sp == std::string::npos ? 0 : std::atoi(line.c_str() + sp + 1);
            self->sawLocation = false;
            self->contentLength = -1;
            self->lastModified = -1;
        } else if (line == "\r\n" || line == "\n") {
            // The empty line ends one response's headers. A 100 is below 200 and a 302 with
            // Location leads on to another response, so neither is final; a 304 without Location
            // is.
            const bool redirect = self->status >= 300 && self->status < 400 && self->sawLocation;
            if (self->status >= 200 && !redirect)
                self->finalHeaders = true;
        } else if (HeaderIs(line, "Location")) {
            self->sawLocation = true;
        } else if (HeaderIs(line, "Content-Length")) {
            std::string v = HeaderValue(line);
            char* end = nullptr;
            long long n = std::strtoll(v.c_str(), &end, 10);
            // A value that does not start with a number, or a negative one, counts as unknown,
            // which is -1.
            self->contentLength = (end != v.c_str() && n >= 0) ? static_cast<int64_t>(n) : -1;
        } else if (HeaderIs(line, "Last-Modified")) {
            std::string v = HeaderValue(line);
            time_t t = curl_getdate(v.c_str(), nullptr);
            self->lastModified = (t == static_cast<time_t>(-1)) ? -1 : static_cast<int64_t>(t);
        }
        return length;
    }

    // Sets up the handles without sending anything yet; the first Pump begins the network work. On
    // an early return the destructor frees whatever was created.
    CURLcode Start(const char* address, CURLSH* share)
    {
        url = address;
        easy = curl_easy_init();
        multi = curl_multi_init();
        if (!easy || !multi)
            return CURLE_OUT_OF_MEMORY;
        maxSize = GetMaxWebFileSize();
        headers = curl_slist_append(headers, "Cache-Control: no-cache");
        headers = curl_slist_append(headers, "Pragma: no-cache");
        curl_easy_setopt(easy, CURLOPT_URL, address);
        if (share)
            curl_easy_setopt(easy, CURLOPT_SHARE, share);
        curl_easy_setopt(easy, CURLOPT_USERAGENT, kProgramName);
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        // URLs come from downloaded lists too: nothing but the web, and
        // redirects only to the web.
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
        // Keeps libcurl from using signals for its timeouts, which would not work with transfers
        // on several threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // A dead server or a stalled body must not hang the caller forever.
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, 30L);
        // Together the two options abort a transfer that stays below 1 byte per second for 60
        // seconds. There is no limit on the total time, so a slow but moving download can finish.
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, 60L);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::OnWrite);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Impl::OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        if (curl_multi_add_handle(multi, easy) != CURLM_OK)
            return CURLE_FAILED_INIT;
        return CURLE_OK;
    }

    // Empties the message queue of the multi handle. It holds a single transfer, so a DONE message
    // always concerns this one.
    void CollectDone()
    {
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg == CURLMSG_DONE) {
                done = true;
                result = msg->data.result;
            }
        }
    }

    // Lets the transfer run a little; waits only when nothing happened.
    void Pump()
    {
        // A callback during the perform call changes progress. If it is unchanged and the transfer
        // is not done, the poll waits up to 100 ms for socket activity, so callers can loop
        // without spinning.
        const int before = progress;
        int running = 0;
        CURLMcode mc = curl_multi_perform(multi, &running);
        CollectDone();
        // A failure of the multi handle itself would bring no DONE message. Marking the transfer
        // as done here ends the loops in Read and WaitForHeaders.
        if (mc != CURLM_OK && !done) {
            done = true;
            result = CURLE_FAILED_INIT;
        }
        if (!done && progress == before)
            curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    }

    // Also ends when the transfer finishes without usable headers, so the caller must check
    // finalHeaders. Body bytes that arrive meanwhile wait in pending.
    void WaitForHeaders()
    {
        while (!finalHeaders && !done)
            Pump();
    }
};

// --- WebFile

WebFile::WebFile(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

// Defined here because destroying the unique_ptr needs the complete Impl type.
WebFile::~WebFile() = default;

// Blocks until count bytes are there or the transfer has ended, so a short count means the end of
// the body. If a transfer fails after some bytes, those are returned first and the next call
// throws.
uint32_t WebFile::Read(void* buffer, uint32_t count)
{
    if (!m_impl || !buffer)
        return 0;
    Impl& d = *m_impl;
    char* out = static_cast<char*>(buffer);
    uint32_t got = 0;
    while (got < count) {
        // Buffered bytes come before the paused and done tests, so data received before the end or
        // a failure is still delivered.
        if (d.Buffered() > 0) {
            size_t take = std::min<size_t>(d.Buffered(), count - got);
            std::memcpy(out + got, d.pending.data() + d.pendingPos, take);
            d.pendingPos += take;
            got += static_cast<uint32_t>(take);
            if (d.pendingPos == d.pending.size()) {
                d.pending.clear();
                d.pendingPos = 0;
            }
            continue;
        }
        if (d.paused) {
            // Drained: let the held-back data come (it may arrive right here).
            d.paused = false;
            // The flag is cleared before this call because libcurl may run OnWrite inside it, and
            // OnWrite can set the flag again.
            curl_easy_pause(d.easy, CURLPAUSE_CONT);
            continue;
        }
        if (d.done)
            break;
        d.Pump();
    }
    if (got == 0 && d.done && d.result != CURLE_OK) {
        // libcurl knows an oversized body just as a write error, so the flag supplies the clearer
        // text.
        const char* what = d.tooBig ? "web file too large" : curl_easy_strerror(d.result);
        throw WebException(MapCurlError(d.result), what);
    }
    return got;
}

// Ends the transfer even if the body is unread. Afterwards Read returns 0 and the getters answer
// as for an unknown file.
void WebFile::Close()
{
    m_impl.reset();
}

int WebFile::GetStatusCode() const
{
    return m_impl ? m_impl->status : 0;
}

int64_t WebFile::GetContentLength() const
{
    return m_impl ? m_impl->contentLength : -1;
}

int64_t WebFile::GetLastModified() const
{
    return m_impl ? m_impl->lastModified : -1;
}

// False while the transfer runs and after Close, as is HasFailed, so one is not the opposite of
// the other.
bool WebFile::IsComplete() const
{
    return m_impl && m_impl->done && m_impl->result == CURLE_OK;
}

bool WebFile::HasFailed() const
{
    return m_impl && m_impl->done && m_impl->result != CURLE_OK;
}

// The reference points into the transfer and ends with Close or the destructor; a closed file
// answers with a static empty string.
const CString& WebFile::GetUrl() const
{
    static const CString none;
    return m_impl ? m_impl->url : none;
}

// --- the session

CString GetWebOffReason()
{
    if (g_webOff.load())
        return "Web access was turned off for the rest of this session.";
    if (GetSettings()[SettingNo::ConnectToWeb].value != "1")
        return "Web access is turned off in the preferences.";
    return CString();
}

bool IsWebAccessTurnedOff()
{
    return g_webOff.load();
}

void ResetWebAccessForTests()
{
    g_webOff.store(false);
}

bool EnsureWebSession()
{
    const bool ui = IsUiThread();
    // Tested before the existing session is looked at, so turning web access off also stops
    // threads that already have one.
    if (g_webOff.load() || GetSettings()[SettingNo::ConnectToWeb].value != "1")
        return false;
    std::shared_ptr<Session>& session = ThreadSession();
    if (session)
        return true;

    // Messages belong to the UI thread; a worker just goes without.
    auto reportFailure = [ui](int error) {
        if (!ui)
            return;
        CString text;
        text.Format(LoadResString(IDS_SESSION_FAILED, "Failure to create session.  Context=%d  Err=%d"),
                    kContext, error);
        AppMessageBox(text);
    };
    CURLcode init = InitCurl();
    if (init != CURLE_OK) {
        reportFailure(static_cast<int>(MapCurlError(init)));
        return false;
    }
    CURLSH* share = curl_share_init();
    if (!share) {
        if (ui)
            AppMessageBox(LoadResString(IDS_NULL_SESSION, "Null return from session constructor"),
                          MB_OK | MB_DONT_SHOW_AGAIN);
        return false;
    }
    // Takes ownership of the share before it is configured, so the early return in the loop frees
    // it.
    auto created = std::make_shared<Session>();
    created->share = share;
    for (curl_lock_data what : {CURL_LOCK_DATA_DNS, CURL_LOCK_DATA_SSL_SESSION, CURL_LOCK_DATA_COOKIE,
                                CURL_LOCK_DATA_CONNECT}) {
        CURLSHcode sc = curl_share_setopt(share, CURLSHOPT_SHARE, what);
        if (sc != CURLSHE_OK) {
            reportFailure(static_cast<int>(sc));
            return false;
        }
    }
    // Stored once all the options have succeeded, so a thread never keeps a half-configured
    // session and the next call tries again.
    session = std::move(created);
    return true;
}

// Tells just whether this thread has a session; web access may have been turned off since it was
// made.
bool IsWebSessionOpen()
{
    return static_cast<bool>(ThreadSession());
}

void CloseWebSession()
{
    // Open web files keep their session alive until they are deleted.
    ThreadSession().reset();
}

// Returns the previous limit, so a caller can put it back later.
uint32_t SetMaxWebFileSize(uint32_t bytes)
{
    return g_maxWebFileSize.exchange(bytes);
}

uint32_t GetMaxWebFileSize()
{
    return g_maxWebFileSize.load();
}

// --- web files

std::unique_ptr<WebFile> OpenWebFile(const char* url, bool binary, CTime* lastModified)
{
    (void)binary; // HTTP moves bytes either way; the flag is kept for the callers.
    if (!url || !*url || !EnsureWebSession())
        return nullptr;
    auto impl = std::make_unique<WebFile::Impl>();
    // The transfer takes its own reference, so CloseWebSession can drop the thread's while this
    // file is still open.
    impl->session = ThreadSession();
    if (impl->Start(url, impl->session->share) != CURLE_OK)
        return nullptr;
    impl->WaitForHeaders();
    if (!impl->finalHeaders)
        return nullptr; // no answer: could not connect, reset, timed out
    // Redirects have been followed by now, so any status but 200 counts as a failure, including
    // other successes such as 204.
    if (impl->status != 200) {
        // The prompt belongs to the UI thread; a worker just fails.
        if (impl->status == 400 && IsUiThread()) {
            // Ends the transfer before the message box, which can stay open for as long as the
            // user likes.
            impl.reset();
            ShowFailedWebFilePrompt(url);
        }
        return nullptr;
    }
    auto file = std::make_unique<WebFile>(std::move(impl));
    // Without a Last-Modified header the caller's variable keeps its value.
    if (lastModified && file->GetLastModified() != -1)
        *lastModified = GetWebFileTime(file.get());
    return file;
}

// 0 can mean no file, an unknown length or an empty body. Lengths beyond 32 bits are capped:
// 5000000000 becomes 4294967295.
uint32_t GetWebFileLength(const WebFile* file)
{
    if (!file)
        return 0;
    const int64_t n = file->GetContentLength();
    if (n < 0)
        return 0;
    return n > static_cast<int64_t>(UINT32_MAX) ? UINT32_MAX : static_cast<uint32_t>(n);
}

CTime GetWebFileTime(const WebFile* file)
{
    if (!file)
        return CTime();
    const int64_t t = file->GetLastModified();
    // Times before 1900 are treated like a missing header and give a default CTime.
    if (t == -1 || t < kEpoch1900)
        return CTime();
    return CTime(t);
}

// Sends an ordinary request but waits just for the headers; destroying the file on return abandons
// the rest of the body. If the open fails, *time is not written.
uint32_t GetWebFileSize(const char* url, CTime* time)
{
    std::unique_ptr<WebFile> file = OpenWebFile(url, false);
    if (!file)
        return 0;
    if (time)
        *time = GetWebFileTime(file.get());
    return GetWebFileLength(file.get());
}

// True for a final status of 200. False can also mean that web access is off or the server did not
// answer.
bool WebFileExists(const char* url)
{
    return static_cast<bool>(OpenWebFile(url, false));
}

namespace {

// The rest of the body; false when it did not arrive whole.
bool ReadWholeBody(WebFile& file, std::string& body)
{
    body.clear();
    const int64_t expected = file.GetContentLength();
    // Refuses an announced length above the limit before memory is reserved for it. An unknown
    // length, -1, passes and is held to the limit by OnWrite.
    if (expected > static_cast<int64_t>(GetMaxWebFileSize()))
        return false;
    if (expected > 0)
        body.reserve(static_cast<size_t>(expected));
    char buf[65536];
    try {
        // Read returns 0 at a proper end and throws when a failed transfer has no bytes left, so
        // this loop ends either way.
        while (uint32_t n = file.Read(buf, sizeof buf))
            body.append(buf, n);
    } catch (const WebException&) {
        return false;
    }
    if (!file.IsComplete())
        return false;
    // An announced length must match exactly; with -1 the completed transfer is the sole evidence.
    return expected < 0 || static_cast<int64_t>(body.size()) == expected;
}

} // namespace

CString ReadWebStream(WebFile* file, bool fromUtf8)
{
    if (!file)
        return CString();
    CString result;
    char buf[8192];
    try {
        for (;;) {
            // Read fills the buffer unless the body ends, so a short count marks the last chunk:
            // 20000 bytes come as 8192, 8192 and 3616.
            const uint32_t n = file->Read(buf, sizeof buf);
            result += CString(buf, static_cast<int>(strnlen(buf, n)));
            if (n < sizeof buf)
                break;
        }
    } catch (const WebException&) {
        return CString();
    }
    // A body cut short is not the file.
    if (file->HasFailed())
        return CString();
    if (fromUtf8 && !result.IsEmpty())
        result = Utf8ToAnsi(result);
    return result;
}

// An empty result stands for a failed or incomplete download as well as for an empty file.
CString ReadWebFileText(const char* url, bool fromUtf8)
{
    std::unique_ptr<WebFile> file = OpenWebFile(url, false);
    if (!file)
        return CString();
    std::string body;
    const bool whole = ReadWholeBody(*file, body);
    file.reset();
    if (!whole)
        return CString();
    // Removes the UTF-8 byte order mark before the conversion, so that it does not turn into stray
    // characters at the start of the text.
    if (fromUtf8 && body.compare(0, 3, "\xEF\xBB\xBF") == 0)
        body.erase(0, 3);
    CString text(std::move(body));
    return fromUtf8 ? Utf8ToAnsi(text) : text;
}

// Text goes through memory and is converted from UTF-8, while binary data is streamed to disk in
// chunks. Both ways treat an empty result as a failure and leave the target alone in that case.
bool DownloadToFile(const char* url, const char* localPath, bool binary, uint32_t* size)
{
    if (!localPath || !*localPath)
        return false;
    if (!binary) {
        CString text = ReadWebFileText(url, true);
        if (text.IsEmpty())
            return false;
        // The length after conversion, which can be smaller than the number of bytes downloaded.
        if (size)
            *size = static_cast<uint32_t>(text.GetLength());
        return WriteTextFile(localPath, text, true);
    }

    std::unique_ptr<WebFile> file = OpenWebFile(url, true);
    if (!file)
        return false;
    // First the announced length, replaced by the real count on success; it may therefore be set
    // although the function returns false.
    if (size)
        *size = GetWebFileLength(file.get());
    const int64_t expected = file->GetContentLength();
    // An announced empty body is refused, but an unknown length of -1 goes on and is judged by the
    // bytes that arrive.
    if (expected == 0 || expected > static_cast<int64_t>(GetMaxWebFileSize()))
        return false;

    // The body goes to a file beside the target, which it replaces only once
    // it has arrived whole.
    AtomicFileWriter out(localPath);
    if (!out.IsOpen())
        return false;
    uint64_t total = 0;
    char buf[65536];
    try {
        while (uint32_t n = file->Read(buf, sizeof buf)) {
            if (!out.Write(buf, n))
                return false;
            total += n;
        }
    } catch (const WebException&) {
        return false;
    }
    // The zero test catches an empty body whose length was not announced.
    if (!file->IsComplete() || total == 0)
        return false;
    if (expected >= 0 && static_cast<int64_t>(total) != expected)
        return false;
    // The transfer is finished, so its connection and buffers are released before the target is
    // replaced.
    file.reset();
    if (!out.Commit())
        return false;
    if (size)
        *size = static_cast<uint32_t>(total);
    return true;
}
