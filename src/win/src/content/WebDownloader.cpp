/*
 * Turns web paths of chooser content into a queue of files and fetches them into the download
 * cache or the data folder. The Queue methods add a main file and the companions belonging to it,
 * often asking the server first which of them exist. DownloadQueue then hands each item in turn to
 * DownloadWithProgress, which fills a part file in the cache and moves it to the destination once
 * the transfer is complete. Both local paths derive from the web path's text below the download
 * root. Progress passes through module-wide state meant for one running queue at a time, and a
 * stop request travels back as an exception.
 */
#include "content/WebDownloader.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/utils.h>
#include <wx/weakref.h>

#include "Profile.h"
#include "content/FavItemsList.h"
#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/QXElement.h"
#include "foundation/Settings.h"
#include "foundation/ShellOps.h"
#include "foundation/StringHelpers.h"
#include "foundation/WebAccess.h"
#include "kit/ProgressDlg.h"
#include "kit/WinUtils.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kWebChunk = 65536;
// Counted over a whole transfer and not reset by a good read: four timeouts are retried, the fifth
// ends the transfer.
constexpr int kMaxTimeouts = 5;

// While a queue runs: its progress total and its window.
int g_progressTotal = 0;
// A weak reference turns null when the window is destroyed, so the progress callback can test it
// instead of holding a dangling pointer.
wxWeakRef<CProgressDlg> g_progressWindow;
DownloadProgressObserver g_progressObserver;

// True only for something strictly below the folder, which must come without a trailing separator.
// The separator test keeps "/data/WebDL2x/a" from matching "/data/WebDL2". An empty folder matches
// nothing, so an unset server address or cache claims no path.
bool StartsWithFolder(const CString& path, const CString& folder)
{
    return !folder.IsEmpty() && path.GetLength() > folder.GetLength() &&
           StrStartsWith(path, folder, true) &&
           (path[folder.GetLength()] == '/' || path[folder.GetLength()] == '\\');
}

// Every step of a relative path is a plain name.
bool IsSafeRelativePath(const CString& relative)
{
    if (relative.IsEmpty() || relative[0] == '/' || relative.Find(':') >= 0)
        return false;
    // Each step between slashes is tested, so "Layouts/../a" fails at ".." and "Layouts//a" fails
    // at its empty step. A trailing slash fails the same way.
    int start = 0;
    for (;;) {
        const int slash = relative.Find('/', start);
        const CString step = slash < 0 ? relative.Mid(start) : relative.Mid(start, slash - start);
        if (!IsPlainFileName(step))
            return false;
        if (slash < 0)
            return true;
        start = slash + 1;
    }
}

// The link itself is examined, not its target, so a dangling link still counts as something that
// exists.
bool PathExists(const CString& path)
{
    std::error_code ec;
    return !path.IsEmpty() && fs::exists(fs::symlink_status(path.c_str(), ec));
}

// The folder below the cache made step by step; a step that is a link (or
// anything but a folder) is refused, so nothing is written through one.
bool MakeCacheFolders(const CString& folderPath)
{
    const CString folder = RemoveTrailingBackslash(folderPath);
    const CString cache = GetDownloadCacheFolder();
    if (cache.IsEmpty())
        return false;
    if (folder.CompareNoCase(cache) == 0)
        return true;
    if (!StartsWithFolder(folder, cache))
        return false;
    // Only the steps below the cache are walked. For cache "/c" and folder "/c/Scenery_DL/x" the
    // loop visits "/c/Scenery_DL", then "/c/Scenery_DL/x". The cache folder must already exist,
    // since mkdir makes one level at a time.
    fs::path at(cache.c_str());
    const fs::path rest = fs::path(folder.c_str()).lexically_relative(at);
    for (const fs::path& step : rest) {
        at /= step;
        struct stat st {};
        // lstat does not follow links, so a link to a folder is not S_ISDIR and is refused. With
        // stat it would pass as a folder.
        if (::lstat(at.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                return false;
        } else if (::mkdir(at.c_str(), 0700) != 0) {
            return false;
        }
    }
    return true;
}

bool MakeDestinationFolder(const CString& folderPath)
{
    // Folders in the cache take the route that refuses links; folders elsewhere are made by the
    // general helper.
    const CString folder = RemoveTrailingBackslash(folderPath);
    if (StartsWithFolder(folder, GetDownloadCacheFolder()) ||
        folder.CompareNoCase(GetDownloadCacheFolder()) == 0)
        return MakeCacheFolders(folder);
    return IsFolder(folder) || CreateFolders(folder);
}

// A destination lies below the data folder or the cache.
bool IsAllowedDestination(const CString& path)
{
    // Tests the last step first, so a path ending in a separator or in ".." is refused before the
    // folders are compared.
    if (path.IsEmpty() || !IsPlainFileName(FileNameOf(path)))
        return false;
    return IsPathInsideFolder(path, GetDownloadCacheFolder()) ||
           IsPathInsideFolder(path, GetAppDataFolder());
}

// A new private "*.part" file in the cache, opened for writing.
class PartFile {
public:
    PartFile()
    {
        const CString cache = GetDownloadCacheFolder();
        if (cache.IsEmpty())
            return;
        // mkstemps fills in the six X and needs the length of the suffix after them, 5 for
        // ".part". Creating the part inside the cache lets Commit finish a cache download with a
        // plain rename.
        std::string name = std::string(cache.c_str()) + "/dl-XXXXXX.part";
        m_fd = ::mkstemps(name.data(), 5);
        if (m_fd >= 0)
            m_path = name;
    }
    ~PartFile() { Discard(); }
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    bool Write(const char* data, size_t length)
    {
        // write may take fewer bytes than offered, so the rest is offered again until nothing is
        // left.
        while (length > 0) {
            const ssize_t n = ::write(m_fd, data, length);
            if (n <= 0)
                return false;
            data += n;
            length -= static_cast<size_t>(n);
        }
        return true;
    }
    // The part takes the destination's place: renamed within the cache,
    // else copied beside the destination and renamed there.
    bool Commit(const CString& destination)
    {
        if (m_fd < 0)
            return false;
        // The data is forced to disk before the file takes its final name, so that name does not
        // come to stand for unwritten content. The descriptor is closed whatever fsync says, and
        // from here on the part cannot be written again.
        const bool synced = ::fsync(m_fd) == 0;
        ::close(m_fd);
        m_fd = -1;
        if (!synced)
            return false;
        bool ok;
        if (IsPathInsideFolder(destination, GetDownloadCacheFolder())) {
            ok = ::rename(m_path.c_str(), destination.c_str()) == 0;
        } else {
            ok = CopyOneFile(m_path.c_str(), destination.c_str());
        }
        // A rename has already removed the part's name, while a copy leaves the part behind to be
        // deleted here.
        if (ok && PathExists(m_path.c_str()))
            ::unlink(m_path.c_str());
        // With the path cleared, the destructor has nothing to delete. After a failed commit the
        // path stays set, and the destructor removes the part.
        if (ok)
            m_path.clear();
        return ok;
    }
    // May be called repeatedly, since both members are reset; the destructor calls it again after
    // an explicit discard.
    void Discard()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        if (!m_path.empty())
            ::unlink(m_path.c_str()); // never follows a link
        m_path.clear();
    }

private:
    int m_fd = -1;
    std::string m_path;
};

// Gives the file name and the name of its direct parent only, for the progress line:
// "Layouts/Pack/a.kzm" gives "a.kzm" and "Pack". Without a parent the folder is empty.
void SplitWebName(const CString& webPath, CString& file, CString& folder)
{
    CString path = webPath;
    path.Replace('\\', '/');
    const int slash = path.ReverseFind('/');
    file = slash < 0 ? path : path.Mid(slash + 1);
    folder.Empty();
    if (slash > 0) {
        const CString parent = path.Left(slash);
        const int up = parent.ReverseFind('/');
        folder = up < 0 ? parent : parent.Mid(up + 1);
    }
}

// The body as it arrived: false when it broke off or fell short of its
// announced length.
bool ReadWholeWebBody(WebFile& file, std::string& body)
{
    // On failure the bytes received so far stay in body; the caller tells an empty answer from a
    // broken one by them.
    body.clear();
    const int64_t expected = file.GetContentLength();
    char buffer[kWebChunk];
    int timeouts = 0;
    for (;;) {
        uint32_t n = 0;
        try {
            n = file.Read(buffer, kWebChunk);
        } catch (const WebException& e) {
            if (e.GetError() == WebException::Timeout && ++timeouts < kMaxTimeouts)
                continue;
            return false;
        }
        if (n == 0)
            break;
        body.append(buffer, n);
        // The limit is tested after each chunk, so memory use passes it by less than one chunk,
        // even when the server announces no length or a wrong one.
        if (body.size() > GetMaxWebFileSize())
            return false;
    }
    // A negative length means that none was announced; then the file's own completeness test
    // decides alone.
    return file.IsComplete() && (expected < 0 || static_cast<int64_t>(body.size()) == expected);
}

bool IsWebAddress(const CString& path)
{
    return StrStartsWith(path, "http", true);
}

// The folder of a web path (its text before the last separator of either kind).
CString WebFolderOf(const CString& webPath)
{
    // ReverseFind gives -1 for a missing separator, so the larger result is the last separator of
    // either kind, or -1 when there is none.
    const int slash = std::max(webPath.ReverseFind('/'), webPath.ReverseFind('\\'));
    return slash < 0 ? CString() : webPath.Left(slash);
}

CString WebFileNameOf(const CString& webPath)
{
    const int slash = std::max(webPath.ReverseFind('/'), webPath.ReverseFind('\\'));
    return slash < 0 ? webPath : webPath.Mid(slash + 1);
}

bool HasCapitals(const CString& text)
{
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] >= 'A' && text[i] <= 'Z')
            return true;
    return false;
}

// The web path of a chooser item: its web origin, else its path.
CString ItemWebPath(const FavItem& item);

} // namespace

// --- paths

CString GetWebDownloadRoot()
{
    const CString site = GetWebServerAddress();
    return site.IsEmpty() ? CString() : site + "/WebDL2";
}

CString GetDownloadCacheFolder()
{
    return GetCacheFolder();
}

// The gate for names taken from web lists and collection files: a name that passes cannot climb
// out of the folder it is joined to or start a path of its own.
bool IsPlainFileName(const CString& name)
{
    return !name.IsEmpty() && name != "." && name != ".." && name.Find('/') < 0 &&
           name.Find('\\') < 0 && name.Find(':') < 0;
}

// Maps a web address and its cached copy to the same relative path: "Scenery/a.scn" below the
// download root and "Scenery_DL/a.scn" below the cache both give "Scenery/a.scn". Empty when the
// path lies outside both or has a step that is not a plain name, and callers treat empty as no
// path.
CString ContentRelativePath(const CString& path)
{
    CString relative;
    const CString root = GetWebDownloadRoot();
    const CString cache = GetDownloadCacheFolder();
    if (StartsWithFolder(path, root))
        relative = path.Mid(root.GetLength() + 1);
    else if (StartsWithFolder(path, cache))
        relative = path.Mid(cache.GetLength() + 1);
    else
        return CString(); // outside both roots: nothing of ours
    relative.Replace('\\', '/');
    // Only the top folder carries the download folders' "_DL".
    const int slash = relative.Find('/');
    CString top = slash < 0 ? relative : relative.Left(slash);
    // A slash is required, so a lone file whose name ends in "_DL" keeps it.
    if (slash > 0 && StrEndsWith(top, "_DL"))
        relative = top.Left(top.GetLength() - 3) + relative.Mid(slash);
    return IsSafeRelativePath(relative) ? relative : CString();
}

CString InstallPathOf(const CString& path)
{
    const CString relative = ContentRelativePath(path);
    const CString data = GetAppDataFolder();
    if (relative.IsEmpty() || data.IsEmpty())
        return CString();
    const CString base = RemoveTrailingBackslash(data) + "/";
    // The web pack's folder, as a whole step, stands for the installed
    // pack's while there is no folder of the web's name here.
    const CString step = kWebLayoutPackFolder;
    // Only folder steps are compared: the loop ends at the last slash, so a file that bears the
    // pack's name is left alone. The first matching step decides.
    for (int start = 0; start < relative.GetLength();) {
        const int slash = relative.Find('/', start);
        if (slash < 0)
            break;
        if (relative.Mid(start, slash - start).CompareNoCase(step) == 0) {
            // For "Layouts/" plus the web pack's folder plus "/a.kzm", Left(start) keeps
            // "Layouts/" and Mid(slash) keeps "/a.kzm", with the local pack's folder put between
            // them. If the web's folder name already exists in the data folder, the path stays as
            // it is.
            if (!PathExists(base + relative.Left(slash)))
                return base + relative.Left(start) + kLocalLayoutPackFolder + relative.Mid(slash);
            break;
        }
        start = slash + 1;
    }
    return base + relative;
}

// Percent-escapes the bytes that may not stand in a request. '%' itself is left alone, so an
// address that is already escaped is not escaped twice; '?' and '&' also pass unchanged.
CString WebRequestAddress(const CString& address)
{
    CString text = address;
    text.Replace('\\', '/');
    const int scheme = text.Find("://");
    const int pathStart = scheme < 0 ? 0 : std::max(text.Find('/', scheme + 3), 0);
    static const char hex[] = "0123456789ABCDEF";
    std::string out(text.c_str(), static_cast<size_t>(pathStart));
    for (int i = pathStart; i < text.GetLength(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c <= 0x20 || c >= 0x7F || c == '"' || c == '<' || c == '>' || c == '`' || c == '{' ||
            c == '}' || c == '|' || c == '^' || c == '#') {
            // The high and low four bits become two hex digits: a space, 0x20, becomes "%20".
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return CString(out);
}

// A kind not listed gives an empty title, and the progress callback then leaves the caption as it
// was.
CString GetKindFolderTitle(int kind)
{
    switch (kind) {
    case 4: return "Layouts";
    case 5: return "Sounds";
    case 6: return "Car Collections";
    case 9: return "Scenery";
    case 12: return "Decals";
    default: return CString();
    }
}

// --- WebDownloadItem

WebDownloadItem::WebDownloadItem(const CString& itemWebPath, bool itemBinary)
    : webPath(itemWebPath), binary(itemBinary)
{
}

// The path stays empty when the web path is outside the known roots or there is no cache;
// DownloadWithProgress refuses an empty destination.
void WebDownloadItem::ResolveDownloadPath()
{
    downloadPath.Empty();
    CString relative = ContentRelativePath(webPath);
    const CString cache = GetDownloadCacheFolder();
    if (relative.IsEmpty() || cache.IsEmpty())
        return;
    for (const char* top : {"Cartypes/", "Scenery/", "Decals/"})
        if (StrStartsWith(relative, top)) {
            // The length less one leaves out the slash: for "Scenery/" n is 7, so "Scenery/a.scn"
            // becomes "Scenery_DL/a.scn". ContentRelativePath takes the suffix off again.
            const int n = static_cast<int>(std::char_traits<char>::length(top)) - 1;
            relative = relative.Left(n) + "_DL" + relative.Mid(n);
            break;
        }
    downloadPath = cache + "/" + relative;
}

void WebDownloadItem::ResolveInstallPath()
{
    installPath = InstallPathOf(webPath);
}

// Also fills installPath, and some callers run it for that effect alone.
bool WebDownloadItem::ExistsInstalled()
{
    ResolveInstallPath();
    return PathExists(installPath);
}

void WebDownloadItem::SetInstallFolder(const CString& folder)
{
    const CString name = WebFileNameOf(webPath);
    // Clearing the path makes a later install of this item fail instead of writing to a path left
    // from before.
    if (folder.IsEmpty() || !IsPlainFileName(name)) {
        installPath.Empty();
        return;
    }
    CString base = folder;
    base.Replace('\\', '/');
    installPath = StrEndsWith(base, "/") ? base + name : base + "/" + name;
}

// --- the queue

int WebDownloader::Append(const WebDownloadItem& item)
{
    m_queue.push_back(item);
    return GetCount() - 1;
}

// Scenery descriptions and animations are fetched as text, everything else as binary. Returns the
// queue index, or -1 when installed files are being skipped and this one is there. Callers must
// test for -1 before GetItem.
int WebDownloader::QueueFile(const CString& webPath)
{
    const bool text = StrEndsWith(webPath, ".scn", true) || StrEndsWith(webPath, ".anm", true);
    WebDownloadItem item(webPath, !text);
    const bool installed = item.ExistsInstalled();
    if (m_skipInstalled && installed)
        return -1;
    item.ResolveDownloadPath();
    return Append(item);
}

int WebDownloader::AddFile(const CString& webPath)
{
    WebDownloadItem item(webPath, false);
    item.kind = kWebKindPlainFile;
    // A nominal weight for the progress total; the server is not asked for the size.
    item.size = 2000;
    item.ExistsInstalled();
    return Append(item);
}

// For a destination chosen by the caller instead of derived from the web path. Returns -1 without
// queuing when either path is empty or the destination is not inside the given folder.
int WebDownloader::AddFile(const CString& webPath, const CString& localPath, const CString& folder)
{
    if (webPath.IsEmpty() || localPath.IsEmpty() || !IsPathInsideFolder(localPath, folder))
        return -1;
    WebDownloadItem item(webPath, false);
    item.kind = kWebKindPlainFile;
    item.size = 2000;
    item.installPath = localPath;
    return Append(item);
}

// An item without a cache path counts as missing, and an empty queue counts as downloaded.
bool WebDownloader::AllDownloaded()
{
    for (WebDownloadItem& item : m_queue) {
        item.ResolveDownloadPath();
        if (item.downloadPath.IsEmpty() || !IsExistingFile(item.downloadPath))
            return false;
    }
    return true;
}

int32_t WebDownloader::GetTotalSize() const
{
    // Summed in 64 bits and then capped, because the progress range is a 32-bit number.
    int64_t total = 0;
    for (const WebDownloadItem& item : m_queue)
        total += item.size;
    return static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
}

// A failed item does not end the queue: the remaining ones are still tried, and the last failure
// is the result. Only a stop request breaks off, and files finished before it stay in place.
int WebDownloader::DownloadQueue(bool toDownloadFolders, bool force, bool countItems)
{
    if (toDownloadFolders && !force && AllDownloaded())
        return WEBDL_OK;
    wxBusyCursor wait;
    // The range must use the same unit as the amounts reported below: one per item when counting,
    // else the items' sizes.
    const int total = countItems ? GetCount() : GetTotalSize();
    // The window is owned here; the module-wide pointer only borrows it.
    CProgressDlg* window = new CProgressDlg;
    window->Create();
    window->SetRange(total);
    g_progressTotal = 0;
    g_progressWindow = window;
    int result = WEBDL_OK;
    bool stopped = false;
    for (const WebDownloadItem& item : m_queue) {
        CString file, folder;
        SplitWebName(item.webPath, file, folder);
        // An amount of 0 shows the item's name and caption before the transfer starts, without
        // moving the bar.
        DownloadProgressCallback(0, file, folder, GetKindFolderTitle(item.kind));
        const CString& destination = toDownloadFolders ? item.downloadPath : item.installPath;
        const int size = countItems ? 1 : item.size;
        try {
            const int r = DownloadWithProgress(item, destination, &DownloadProgressCallback,
                                               item.binary, force, size);
            if (r != WEBDL_OK)
                result = r;
        } catch (const WebDownloadCancelled&) {
            stopped = true;
            break;
        }
        PumpMessages(static_cast<int>(PumpKind::All), true);
    }
    // Cleared before Destroy, since wx may put off the actual deletion and the weak reference
    // would keep pointing to the closing window until then.
    g_progressWindow = nullptr;
    window->Destroy();
    return stopped ? WEBDL_STOPPED : result;
}

// --- one transfer

int DownloadWithProgress(const WebDownloadItem& item, const CString& destination,
                         const WebProgressFn& callback, bool binary, bool force, int size)
{
    CString file, folder;
    SplitWebName(item.webPath, file, folder);
    const CString none;
    if (!IsAllowedDestination(destination))
        return WEBDL_NO_FILE;
    if (!force && IsExistingFile(destination)) {
        // The skipped file still reports its full size, so the bar reaches the end.
        callback(size, file, folder, none);
        return WEBDL_OK;
    }
    std::unique_ptr<WebFile> web = OpenQueuedWebFile(item, CString(), binary);
    if (!web) {
        callback(0, file, folder, none);
        return WEBDL_NOT_OPENED;
    }
    // Made only after the server has opened the file, so a missing file leaves no empty folders
    // behind.
    if (!MakeDestinationFolder(GetPathFolder(destination)))
        return WEBDL_NO_FOLDER;

    if (!binary) {
        // Text is held whole because its first bytes may have to be dropped before writing. The
        // callback's answer is not looked at on this path; only the binary loop below throws on a
        // stop request.
        std::string body;
        const bool whole = ReadWholeWebBody(*web, body);
        const int64_t announced = web->GetContentLength();
        web.reset();
        callback(size == 0 ? static_cast<int>(std::max<int64_t>(announced, 0)) : size, file, folder,
                 none);
        if (!whole)
            return body.empty() ? WEBDL_NO_TEXT : WEBDL_INCOMPLETE;
        // A UTF-8 byte order mark is removed. A body of nothing but the mark is then empty and
        // counts as no text.
        if (body.compare(0, 3, "\xEF\xBB\xBF") == 0)
            body.erase(0, 3);
        if (body.empty())
            return WEBDL_NO_TEXT;
        PartFile part;
        if (!part.IsOpen() || !part.Write(body.data(), body.size()) || !part.Commit(destination))
            return WEBDL_NO_FILE;
        return WEBDL_OK;
    }

    PartFile part;
    if (!part.IsOpen())
        return WEBDL_NO_FILE;
    // One buffer, cleared before each read, so a file is never held whole.
    std::unique_ptr<char[]> buffer(new char[kWebChunk]);
    const int64_t announced = web->GetContentLength();
    int64_t received = 0;
    int timeouts = 0;
    bool failed = false, cancelled = false;
    for (;;) {
        std::fill_n(buffer.get(), kWebChunk, '\0');
        uint32_t n = 0;
        try {
            n = web->Read(buffer.get(), kWebChunk);
        } catch (const WebException& e) {
            if (e.GetError() == WebException::Timeout && ++timeouts < kMaxTimeouts)
                continue;
            failed = true;
            break;
        }
        // Called even for the final empty read, so a stop request is still noticed there. A size
        // of 1 means the queue counts items: the chunks report 0 and the single step follows after
        // the loop. Otherwise the real byte counts move the bar, whatever size was estimated.
        if (!callback(size == 1 ? 0 : static_cast<int>(n), file, folder, none)) {
            cancelled = true;
            break;
        }
        if (n == 0)
            break; // a short read is not the end: only an empty one is
        if (!part.Write(buffer.get(), n)) {
            web.reset();
            return WEBDL_NO_FILE;
        }
        received += n;
    }
    // Without an announced length the byte count cannot be compared, so only IsComplete can reveal
    // a broken transfer.
    const bool complete = !failed && !cancelled && web->IsComplete() &&
                          (announced < 0 || announced == received);
    web.reset();
    if (size == 1)
        callback(1, file, folder, none);
    if (cancelled) {
        // The part is removed before the exception leaves, so a stopped transfer leaves the
        // destination untouched.
        part.Discard();
        throw WebDownloadCancelled();
    }
    if (!complete) {
        part.Discard();
        return WEBDL_INCOMPLETE;
    }
    return part.Commit(destination) ? WEBDL_OK : WEBDL_NO_FILE;
}

bool DownloadProgressCallback(int amount, const CString& file, const CString& folder,
                              const CString& message)
{
    // Pending messages are handled first, so a click on the stop button made during the read is
    // seen by the test at the end.
    PumpMessages(static_cast<int>(PumpKind::All), false);
    g_progressTotal += amount;
    CProgressDlg* window = g_progressWindow;
    // Without a window there is nobody to stop the transfer, so it goes on.
    if (!window)
        return true;
    if (!message.IsEmpty())
        window->SetCaption("Downloading " + message);
    window->SetPos(g_progressTotal);
    CString line;
    if (folder.IsEmpty())
        line = file;
    else
        line.Format("[%s] %s", folder.c_str(), file.c_str());
    window->SetMessage(line);
    if (g_progressObserver)
        g_progressObserver(*window, g_progressTotal);
    return !window->IsStopRequested();
}

// Returns the previous observer, so the caller can put it back afterwards.
DownloadProgressObserver SetDownloadProgressObserver(DownloadProgressObserver observer)
{
    std::swap(observer, g_progressObserver);
    return observer;
}

std::unique_ptr<WebFile> OpenQueuedWebFile(const WebDownloadItem& item, const CString& subfolder,
                                           bool binary)
{
    const CString site = GetWebServerAddress();
    if (site.IsEmpty())
        return nullptr;
    CString address = item.webPath;
    if (!IsWebAddress(address)) {
        // A path without "http" is taken as relative to the site. With an empty subfolder,
        // "WebDL2/a.kzm" first becomes the site plus "//WebDL2/a.kzm", and the Replace below
        // removes the doubled slash.
        CString rest = address;
        rest.Replace('\\', '/');
        rest.TrimLeft('/');
        address.Format("%s/%s/%s", site.c_str(), subfolder.c_str(), rest.c_str());
        address.Replace("//WebDL2", "/WebDL2");
    }
    // Only the maker's site is asked for content.
    if (!StartsWithFolder(address, site))
        return nullptr;
    return OpenWebFile(WebRequestAddress(address), binary);
}

// --- what each kind of content brings along

namespace {

CString ItemWebPath(const FavItem& item)
{
    return item.webPath.IsEmpty() ? item.path : item.webPath;
}

// Opens the file and drops it again without reading the body; each call costs a request to the
// server.
bool QueuedWebFileExists(const CString& webPath)
{
    WebDownloadItem probe(webPath, true);
    return static_cast<bool>(OpenQueuedWebFile(probe, CString(), true));
}

uint32_t QueuedWebFileSize(const CString& webPath)
{
    WebDownloadItem probe(webPath, true);
    std::unique_ptr<WebFile> file = OpenQueuedWebFile(probe, CString(), true);
    return GetWebFileLength(file.get());
}

} // namespace

// The collection file must be read to learn which images it needs, so it is fetched into the cache
// here, before the queue runs. Returns the collection's own index, with its images queued behind
// it, or -1 when it could not be fetched or is skipped as installed.
int WebDownloader::QueueCollection(const CString& webPath, bool refresh, bool weighed)
{
    WebDownloadItem item(webPath, false);
    item.ResolveDownloadPath();
    if (item.downloadPath.IsEmpty())
        return -1;
    if (refresh || !IsExistingFile(item.downloadPath)) {
        if (!MakeCacheFolders(GetPathFolder(item.downloadPath)))
            return -1;
        WebDownloadItem fetch(webPath, false);
        if (DownloadWithProgress(fetch, item.downloadPath,
                                 [](int, const CString&, const CString&, const CString&) { return true; },
                                 false, true, 1) != WEBDL_OK)
            return -1;
    }
    if (m_skipInstalled && item.ExistsInstalled())
        return -1;
    item.ResolveInstallPath();
    item.kind = FAV_CARCOLL;
    item.size = weighed ? static_cast<int32_t>(GetFileSizeByName(item.downloadPath)) : 1;
    const int index = Append(item);

    QXElement root;
    // A collection that cannot be parsed stays queued, just without images.
    if (!root.ParseString(ReadTextFile(item.downloadPath, false, true)))
        return index;
    std::vector<CString> names;
    for (const QXElement* child : root.m_children) {
        if (child->GetName().CompareNoCase("cartype") != 0)
            continue;
        for (const char* attr : {"fside", "ftop"}) {
            const CString name = child->GetAttr(attr).c_str();
            if (name.IsEmpty())
                continue;
            // Names are compared without regard to case, so an image shared by several cars is
            // queued once, in the spelling met first.
            if (std::none_of(names.begin(), names.end(),
                             [&](const CString& n) { return n.CompareNoCase(name) == 0; }))
                names.push_back(name);
        }
    }
    // Either separator may stand in the web path; the image folder keeps it.
    CString webFolder = webPath;
    // The images lie in a folder named after the collection: "a.xml" has them in "a/". The install
    // folder gets no slash because SetInstallFolder adds one.
    webFolder.Replace(".xml", "/");
    CString downloadFolder = item.downloadPath;
    downloadFolder.Replace(".xml", "/");
    CString installFolder = item.installPath;
    installFolder.Replace(".xml", "");
    for (CString name : names) {
        // A name that would leave the collection's folder is not fetched.
        if (!IsPlainFileName(name))
            continue;
        // Only a name with capitals costs a probe. If the server lacks that spelling, the
        // lower-case one is queued without a second probe.
        if (HasCapitals(name) && !QueuedWebFileExists(webFolder + name))
            name.MakeLower();
        WebDownloadItem image(webFolder + name, true);
        image.kind = kWebKindCompanion;
        image.size = weighed ? 20000 : 1;
        image.downloadPath = downloadFolder + name;
        image.SetInstallFolder(installFolder);
        Append(image);
    }
    return index;
}

CString LayoutBackgroundUrl(const CString& webPath)
{
    CString title = WebFileNameOf(webPath);
    const int dot = title.ReverseFind('.');
    if (dot >= 0)
        title = title.Left(dot);
    // "L12 Yard.kzm" counts as numbered and gets ".vlg", while "Lake.kzm" gets ".jpg". The casts
    // matter because isdigit is undefined for negative char values.
    const bool numbered = title.GetLength() >= 3 && title[0] == 'L' && isdigit(static_cast<unsigned char>(title[1])) &&
                          isdigit(static_cast<unsigned char>(title[2]));
    CString result = webPath;
    result.Replace(".kzm", numbered ? ".vlg" : ".jpg");
    return result;
}

int WebDownloader::QueueLayout(const CString& webPath, const CString& links, bool weighed,
                               bool withThumbnail)
{
    WebDownloadItem item(webPath, false);
    // ExistsInstalled stands first so that it runs even when nothing is skipped: the companions
    // below take their folder from the installPath it fills.
    if (item.ExistsInstalled() && m_skipInstalled)
        return -1;
    item.size = weighed ? static_cast<int32_t>(QueuedWebFileSize(webPath)) : 1;
    item.kind = FAV_LAYOUT;
    const int index = Append(item);
    const CString installFolder = GetPathFolder(item.installPath);

    const CString background = LayoutBackgroundUrl(webPath);
    // An unchanged address means the path had no ".kzm" to replace, so there is no background to
    // look for.
    if (!background.IsEmpty() && background != webPath) {
        const uint32_t length = QueuedWebFileSize(background);
        // A length of 0 does not settle that the picture is missing, so it is then probed by
        // opening it.
        if (length > 0 || QueuedWebFileExists(background)) {
            WebDownloadItem picture(background, true);
            picture.SetInstallFolder(installFolder);
            picture.size = weighed ? static_cast<int32_t>(length) : 1;
            picture.kind = kWebKindCompanion;
            Append(picture);
        }
    }
    if (withThumbnail) {
        CString thumbnailPath = webPath;
        thumbnailPath.Replace(".kzm", "_t.jpg");
        WebDownloadItem thumbnail(thumbnailPath, true);
        thumbnail.SetInstallFolder(installFolder);
        thumbnail.kind = kWebKindCompanion;
        thumbnail.size = weighed ? 50000 : 1;
        Append(thumbnail);
    }
    if (!links.IsEmpty())
        QueueLinkedLayouts(webPath, links);
    return index;
}

// Takes a comma-separated list of names beside the layout. Empty or non-plain names are passed
// over, as are files the server lacks. Each layout is queued with empty links, so links are
// followed one level deep and two layouts naming each other cannot loop.
void WebDownloader::QueueLinkedLayouts(const CString& webPath, const CString& links)
{
    // Either separator finds the layout's web folder.
    const CString folder = WebFolderOf(webPath);
    int start = 0;
    while (start <= links.GetLength()) {
        int comma = links.Find(',', start);
        // The last name has no comma after it; the end of the text stands in, and start then
        // passes the length and ends the loop.
        if (comma < 0)
            comma = links.GetLength();
        CString name = links.Mid(start, comma - start);
        name.Trim();
        start = comma + 1;
        if (!IsPlainFileName(name))
            continue;
        const CString address = folder.IsEmpty() ? name : folder + "/" + name;
        if (QueuedWebFileExists(address))
            QueueLayout(address, CString(), true, true);
    }
}

int WebDownloader::QueueWeighed(const CString& webPath, int kind, bool weighed)
{
    const int index = QueueFile(webPath);
    if (index < 0)
        return -1;
    WebDownloadItem& item = GetItem(index);
    item.kind = kind;
    // Weighing asks the server for the size; a queue that counts items saves that request.
    item.size = weighed ? static_cast<int32_t>(QueuedWebFileSize(webPath)) : 1;
    return index;
}

int WebDownloader::QueueScenery(const CString& webPath, bool weighed)
{
    return QueueWeighed(webPath, FAV_SCENERY, weighed);
}

int WebDownloader::QueueSound(const CString& webPath, bool weighed)
{
    return QueueWeighed(webPath, FAV_SOUND, weighed);
}

bool WebDownloader::QueueSceneryPiece(const CString& webPath)
{
    const int index = QueueFile(webPath);
    // QueueFile refuses a piece only when it is already installed, hence true.
    if (index < 0)
        return true;
    WebDownloadItem& item = GetItem(index);
    item.kind = FAV_SCENERY;
    item.size = 100000;
    return PathExists(item.installPath);
}

// An animation "x.anm" brings its frames "x_1.png", "x_2.png" and so on. The first number the
// server lacks ends the search, so frames after a gap are not found.
void WebDownloader::QueueSceneryWithFrames(const CString& webPath)
{
    QueueSceneryPiece(webPath);
    if (!StrEndsWith(webPath, ".anm", true))
        return;
    const CString base = webPath.Left(webPath.GetLength() - 4);
    for (int n = 1; n <= 98; ++n) {
        CString frame;
        frame.Format("%s_%d.png", base.c_str(), n);
        if (!QueuedWebFileExists(frame))
            break;
        QueueSceneryPiece(frame);
    }
}

void WebDownloader::QueueSceneryThumbnails()
{
    // Addresses are gathered first because queuing appends to m_queue, which must not grow while
    // it is being walked. "Scenery/Tree.scn" gives "Scenery/_Tree_tn.png". The scenery must be
    // queued before this is called.
    std::vector<CString> thumbnails;
    for (const WebDownloadItem& item : m_queue) {
        if (item.kind != FAV_SCENERY || !StrEndsWith(item.webPath, ".scn", true))
            continue;
        CString title = WebFileNameOf(item.webPath);
        title = title.Left(title.GetLength() - 4);
        CString name;
        name.Format("_%s_tn.png", title.c_str());
        const CString folder = WebFolderOf(item.webPath);
        thumbnails.push_back(folder.IsEmpty() ? name : folder + "/" + name);
    }
    for (const CString& address : thumbnails)
        QueueSceneryWithFrames(address);
}

void WebDownloader::QueueMarkedItems(FavItemsList& list, bool decals)
{
    for (int i = 0; i < list.GetCount(); ++i) {
        FavItem* fav = list.GetAt(i);
        if (fav->IsFolder() || !(fav->flags & FAVF_MARK))
            continue;
        const CString webPath = ItemWebPath(*fav);
        if (webPath.IsEmpty())
            continue;
        const int index = QueueFile(webPath);
        if (index < 0)
            continue;
        WebDownloadItem& item = GetItem(index);
        item.chooserItem = fav;
        // An estimate, which spares one size request per item.
        item.size = 100000;
        item.kind = decals ? FAV_DECAL : FAV_SCENERY;
        item.ResolveInstallPath();
    }
}

void WebDownloader::QueueMarkedChildren(FavItemsList& list, FavItem* folder, bool decals)
{
    // Old marks are cleared first; otherwise items marked by an earlier pass would be queued too.
    list.ClearFlags(FAVF_MARK);
    list.MarkChildren(folder, !decals, false);
    QueueMarkedItems(list, decals);
}

void WebDownloader::QueueWebItems(const std::vector<FavItem*>& items)
{
    for (FavItem* fav : items) {
        int index = -1;
        switch (fav->kind) {
        case FAV_LAYOUT: index = QueueLayout(fav->path, fav->links, true, true); break;
        case FAV_SOUND: index = QueueSound(fav->path, true); break;
        case FAV_CARCOLL: index = QueueCollection(fav->path, false, true); break;
        default: break;
        }
        // The index is that of the main file, so its companions carry no chooser item. Other kinds
        // leave it at -1.
        if (index >= 0)
            GetItem(index).chooserItem = fav;
    }
}

void WebDownloader::QueueMissingItems(FavItemsList& list, FavItem* folder, int kind, bool skipInstalled)
{
    // Set for this pass only: QueueFile, QueueLayout and QueueCollection read it to leave out
    // installed files. It must be cleared at the end, or later queues would skip them too.
    m_skipInstalled = skipInstalled;
    list.ClearFlags(FAVF_MARK);
    list.MarkChildren(folder, true, false, kind);
    for (int i = 0; i < list.GetCount(); ++i) {
        FavItem* fav = list.GetAt(i);
        if (fav->IsFolder() || !(fav->flags & FAVF_MARK))
            continue;
        const CString path = ItemWebPath(*fav);
        if (path.IsEmpty())
            continue;
        switch (kind) {
        // Passed unweighed, so main files get size 1, which suits DownloadQueue with countItems.
        // The empty links keep linked layouts out.
        case FAV_LAYOUT: QueueLayout(path, CString(), false, true); break;
        case FAV_SOUND: QueueSound(path, false); break;
        case FAV_CARCOLL: QueueCollection(path, false, false); break;
        case FAV_SCENERY:
        case FAV_DECAL: QueueScenery(path, false); break;
        default: break;
        }
    }
    m_skipInstalled = false;
}
