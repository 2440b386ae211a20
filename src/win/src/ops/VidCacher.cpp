/*
 * Keeps a shuffled list of numbered videos and fetches the one at its front into a local cache
 * folder. ShuffleOrder and Advance change the front, and EnsureCurrentCached then starts a
 * detached worker thread if the file is not there yet. Callers are not told when a file arrives,
 * so a path from GetCurrentVideoPath may name a file still on its way. Workers report failures
 * through a replaceable log function and share only a small locked state with the cacher.
 */
#include "ops/VidCacher.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Profile.h"
#include "content/WebCatalogue.h"
#include "foundation/AppStrings.h"
#include "foundation/WebAccess.h"

// Owned jointly by the cacher and its workers, so a worker that outlives the cacher still has a
// valid mutex to lock. The mutex guards the set of running videos; the stop flag is atomic and
// read without it.
struct CVidCacherEx::Shared {
    mutable std::mutex mutex;
    mutable std::condition_variable idle;
    std::set<int> running; // videos being fetched
    std::atomic<bool> stopping{false};
};

namespace {

std::mutex& VideoLogMutex()
{
    static std::mutex mutex;
    return mutex;
}

VideoCacheLog& VideoLogSink()
{
    static VideoCacheLog sink;
    return sink;
}

void LogVideoFailure(const CString& name, const CString& why)
{
    const CString line = "Award video " + name + ": " + why;
    // The lock is held while the log function runs, often on a worker thread. That function must
    // not call SetVideoCacheLog, which would wait for the same mutex.
    std::lock_guard lock(VideoLogMutex());
    if (VideoLogSink())
        VideoLogSink()(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

// What one worker is handed when it starts.
struct VideoJob {
    int video = 0;
    CString name;
    CString folder;
    CString local;
    CString remote;
};

// Fetches the job's file into "<local>.part" and renames it when whole;
// the reason of a failure otherwise.
bool FetchVideo(const VideoJob& job, const std::atomic<bool>& stopping, CString& why)
{
    if (job.remote.IsEmpty()) {
        why = "no web address";
        return false;
    }
    if (!EnsureVideoCacheFolder(job.folder, why))
        return false;
    std::unique_ptr<WebFile> file = OpenWebFile(job.remote.c_str(), true);
    if (!file) {
        why = "cannot be had from " + job.remote;
        return false;
    }
    const int64_t announced = file->GetContentLength();
    // A negative length means it is not known and passes here; the limit is then enforced while
    // reading.
    if (announced == 0 || announced > kMaxAwardVideoBytes) {
        why.Format("unexpected size %lld", static_cast<long long>(announced));
        return false;
    }
    // The data goes to a neighbouring name first, because EnsureCurrentCached takes any regular
    // file under the final name as complete. A leftover from an earlier run is removed, as O_EXCL
    // would refuse to open it.
    const CString part = job.local + ".part";
    ::unlink(part.c_str());
    // A name planted meanwhile is not followed.
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = "cannot write " + part;
        return false;
    }
    bool ok = true;
    int64_t total = 0;
    unsigned char head[16] = {};
    size_t headBytes = 0;
    char buf[65536];
    try {
        while (ok) {
            // Looked at once per block, so a stop takes effect only after the current read
            // returns.
            if (stopping.load()) {
                why = "stopped";
                ok = false;
                break;
            }
            const uint32_t n = file->Read(buf, sizeof buf);
            if (n == 0)
                break;
            // The first 16 bytes may arrive in pieces: after a read of 10 bytes, the next one adds
            // 6 more.
            if (headBytes < sizeof head) {
                const size_t take = std::min<size_t>(sizeof head - headBytes, n);
                std::memcpy(head + headBytes, buf, take);
                headBytes += take;
            }
            total += n;
            if (total > kMaxAwardVideoBytes) {
                why = "larger than allowed";
                ok = false;
                break;
            }
            // A write may take fewer bytes than offered, so the rest is sent again from where it
            // ended. The break leaves only this loop; the cleared flag ends the outer one.
            for (uint32_t done = 0; done < n;) {
                const ssize_t w = ::write(fd, buf + done, n - done);
                if (w <= 0) {
                    why = "cannot write " + part;
                    ok = false;
                    break;
                }
                done += static_cast<uint32_t>(w);
            }
        }
    } catch (const WebException& e) {
        why = CString("transfer failed: ") + e.what();
        ok = false;
    }
    if (ok && (!file->IsComplete() || total == 0 || (announced > 0 && total != announced))) {
        why = "arrived incomplete";
        ok = false;
    }
    if (ok && !LooksLikeVideo(head, headBytes)) {
        why = "is not a video";
        ok = false;
    }
    file.reset();
    // Closed whatever happened before, since a late write error can show up here; an earlier
    // failure keeps its own reason.
    if (::close(fd) != 0 && ok) {
        why = "cannot write " + part;
        ok = false;
    }
    if (ok && ::rename(part.c_str(), job.local.c_str()) != 0) {
        why = "cannot be renamed into place";
        ok = false;
    }
    // Every failure after the file was opened ends here, so no partial file stays behind.
    if (!ok)
        ::unlink(part.c_str());
    return ok;
}

} // namespace

void SetVideoCacheLog(VideoCacheLog log)
{
    std::lock_guard lock(VideoLogMutex());
    VideoLogSink() = std::move(log);
}

bool EnsureVideoCacheFolder(const CString& folder, CString& reason)
{
    if (folder.IsEmpty()) {
        reason = "no cache folder";
        return false;
    }
    // lstat looks at the name itself, so a symbolic link is seen as a link and refused below. If
    // someone else makes the folder between the check and mkdir, EEXIST is accepted and the second
    // lstat judges what is there.
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) {
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            reason = "cannot make " + folder;
            return false;
        }
        if (::lstat(folder.c_str(), &st) != 0) {
            reason = "cannot make " + folder;
            return false;
        }
    }
    if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode)) {
        reason = folder + " is not a folder of its own";
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        reason = folder + " belongs to another user";
        return false;
    }
    // Any permission bit for group or others triggers the change: 0755 & 077 is 055, so the mode
    // becomes 0700.
    if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
        reason = "cannot close " + folder + " to others";
        return false;
    }
    return true;
}

bool LooksLikeVideo(const unsigned char* bytes, size_t count)
{
    static const unsigned char asf[16] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                          0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
    static const unsigned char ebml[4] = {0x1A, 0x45, 0xDF, 0xA3};
    if (!bytes)
        return false;
    // Each length is tested before its comparison, so short input is never read past its end. The
    // last test starts at offset 4 and needs 8 bytes.
    if (count >= sizeof asf && std::memcmp(bytes, asf, sizeof asf) == 0)
        return true;
    if (count >= 4 && std::memcmp(bytes, "OggS", 4) == 0)
        return true;
    if (count >= 4 && std::memcmp(bytes, ebml, 4) == 0)
        return true;
    return count >= 8 && std::memcmp(bytes + 4, "ftyp", 4) == 0;
}

CVidCacherEx::CVidCacherEx() : m_shared(std::make_shared<Shared>()) {}

CVidCacherEx::~CVidCacherEx()
{
    // The flag goes up before the wait so that workers give up early. One that needs more than
    // three seconds is left to finish on the shared state.
    m_shared->stopping.store(true);
    WaitUntilIdle(3000);
}

CString CVidCacherEx::VideoFileName(int video)
{
    CString name;
    // Padded to two digits: 7 gives train07.wmv and 123 gives train123.wmv.
    name.Format("train%02d.wmv", video);
    return name;
}

CString CVidCacherEx::VideoCacheFolder()
{
    const CString cache = GetCacheFolder();
    if (cache.IsEmpty())
        return CString();
    return CString((std::filesystem::path(cache.c_str()) / AppStrings::AwardVideoCacheFolder).string());
}

CString CVidCacherEx::MakeVideoPath(int video, bool local)
{
    if (video < 1)
        return CString();
    if (!local) {
        const CString folder = AppStrings::AwardVideoWebFolder();
        // Joined without a separator, so the web folder has to end with its own.
        return folder.IsEmpty() ? CString() : folder + VideoFileName(video);
    }
    const CString folder = VideoCacheFolder();
    if (folder.IsEmpty())
        return CString();
    return CString((std::filesystem::path(folder.c_str()) / VideoFileName(video).c_str()).string());
}

void CVidCacherEx::ShuffleOrder()
{
    ShuffleOrder(GetWebVideoCount());
}

void CVidCacherEx::ShuffleOrder(int count, const Rand15Source& source)
{
    m_order.clear();
    for (int k = 1; k <= count; ++k)
        m_order.push_back(static_cast<uint32_t>(k));
    // Each position swaps with one at or before it. From 1, 2, 3, drawing 0 and then 1 gives 2, 1,
    // 3 and then 2, 3, 1. A count below 1 leaves the list empty, and the current video is 0.
    for (size_t i = 1; i < m_order.size(); ++i) {
        const size_t j = static_cast<size_t>(RandomInt(0, static_cast<int>(i), source));
        std::swap(m_order[i], m_order[j]);
    }
    EnsureCurrentCached();
}

int CVidCacherEx::GetCurrentVideo() const
{
    return m_order.empty() ? 0 : static_cast<int>(m_order.front());
}

CString CVidCacherEx::GetCurrentVideoPath() const
{
    return MakeVideoPath(GetCurrentVideo(), true);
}

void CVidCacherEx::Advance()
{
    if (!m_order.empty())
        std::rotate(m_order.begin(), m_order.begin() + 1, m_order.end());
    EnsureCurrentCached();
}

void CVidCacherEx::EnsureCurrentCached()
{
    const int video = GetCurrentVideo();
    if (video == 0)
        return;
    const CString local = MakeVideoPath(video, true);
    std::error_code ec;
    // The error code form does not throw. An empty path goes on to StartDownload, which logs the
    // missing folder.
    if (!local.IsEmpty() && std::filesystem::is_regular_file(local.c_str(), ec))
        return;
    StartDownload(video);
}

bool CVidCacherEx::StartDownload(int video)
{
    VideoJob job;
    job.video = video;
    job.name = VideoFileName(video);
    job.folder = VideoCacheFolder();
    job.local = MakeVideoPath(video, true);
    job.remote = MakeVideoPath(video, false);
    if (video < 1 || job.local.IsEmpty()) {
        LogVideoFailure(job.name, "no cache folder");
        return false;
    }
    {
        std::lock_guard lock(m_shared->mutex);
        // Testing and registering are one step under the lock, so two callers cannot both start
        // the same video.
        if (!m_shared->running.insert(video).second)
            return false; // already on its way
    }
    // The worker gets copies of this pointer and the job and never touches the cacher itself.
    std::shared_ptr<Shared> shared = m_shared;
    try {
        std::thread([shared, job] {
            CString why;
            if (!FetchVideo(job, shared->stopping, why))
                LogVideoFailure(job.name, why);
            CloseWebSession();
            std::lock_guard lock(shared->mutex);
            shared->running.erase(job.video);
            shared->idle.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        // The video is taken off the set again, or later attempts would be refused as already
        // running.
        std::lock_guard lock(m_shared->mutex);
        m_shared->running.erase(video);
        LogVideoFailure(job.name, "no thread to fetch it");
        return false;
    }
    return true;
}

int CVidCacherEx::GetRunningDownloads() const
{
    std::lock_guard lock(m_shared->mutex);
    return static_cast<int>(m_shared->running.size());
}

bool CVidCacherEx::WaitUntilIdle(int milliseconds) const
{
    // True once no worker is registered, false if the time runs out first.
    std::unique_lock lock(m_shared->mutex);
    return m_shared->idle.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                   [this] { return m_shared->running.empty(); });
}

CVidCacherEx& GetVidCacher()
{
    // Made at first use and destroyed at program exit, which can therefore wait for running
    // downloads.
    static CVidCacherEx cacher;
    return cacher;
}
