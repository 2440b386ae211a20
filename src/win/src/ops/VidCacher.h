// The award videos: numbered files "train%02d.wmv" in the web folder of the
// maker's site, played in a shuffled order and fetched into the user's
// private cache one ahead of need, each on a worker thread of its own.
//
// A download goes to "<name>.part" beside the video and is renamed only
// once it arrived whole and looks like a video, so a file still being
// written is never played. One download of a video runs at a time; the
// worker is handed its video and paths when it starts and never reads the
// order, which the user-interface thread may rotate meanwhile.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "CString.h"
#include "Services.h"

class CVidCacherEx {
public:
    CVidCacherEx();
    // Tells running downloads to give up and waits for them a short while.
    ~CVidCacherEx();
    CVidCacherEx(const CVidCacherEx&) = delete;
    CVidCacherEx& operator=(const CVidCacherEx&) = delete;

    // The order becomes 1..N shuffled, N the web's video count; then the
    // current video is fetched when missing.
    void ShuffleOrder();
    void ShuffleOrder(int count, const Rand15Source& source = {});
    // The first of the order; 0 when it is empty.
    int GetCurrentVideo() const;
    // The local file of the current video; empty without one.
    CString GetCurrentVideoPath() const;
    // The first video moves to the end; the new first is fetched when missing.
    void Advance();
    void EnsureCurrentCached();
    // Starts a worker for the video unless one already fetches it; false
    // when none started.
    bool StartDownload(int video);

    const std::vector<uint32_t>& GetOrder() const { return m_order; }
    // Downloads still running.
    int GetRunningDownloads() const;
    // Waits (pumping nothing) until no download runs; false on time-out.
    bool WaitUntilIdle(int milliseconds) const;

    // Local: the cache folder's file; otherwise the web address. Empty for
    // a number below 1 or without a place.
    static CString MakeVideoPath(int video, bool local);
    // "train07.wmv".
    static CString VideoFileName(int video);
    // GetCacheFolder()/VL_tvids; empty without a cache folder.
    static CString VideoCacheFolder();

    struct Shared;

private:
    std::vector<uint32_t> m_order;
    std::shared_ptr<Shared> m_shared;
};

// The program's one cacher.
CVidCacherEx& GetVidCacher();

// Where download failures are told (a line each); the default writes to
// standard error. Null puts the default back. Called on worker threads,
// one call at a time.
using VideoCacheLog = std::function<void(const CString& line)>;
void SetVideoCacheLog(VideoCacheLog log);

// The folder made when missing (mode 0700) and checked: a real folder of
// this user, not a link, closed to others. False, and a reason, otherwise.
bool EnsureVideoCacheFolder(const CString& folder, CString& reason);
// The first bytes name a video container (ASF, Ogg, Matroska, MP4).
bool LooksLikeVideo(const unsigned char* bytes, size_t count);
// The largest video accepted (bytes).
inline constexpr int64_t kMaxAwardVideoBytes = 64ll << 20;
