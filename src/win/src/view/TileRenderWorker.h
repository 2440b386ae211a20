// The pre-render worker of the tile cache: one thread a pass, one pass at a
// time in the whole program (the worker lock). It draws each tile into an
// image it owns under the drawing lock and hands the pixels to the
// user-interface thread, which turns them into tile bitmaps; it never
// touches the cache's tile set. The job is shared, so whatever the worker
// can still reach stays alive after the cache gave up waiting for it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Geometry.h"
#include "view/TileRender.h"
#include "view/ViewMapping.h"

class CPlateSys;

struct TileIndex {
    int row = 0;
    int column = 0;
    bool operator==(const TileIndex&) const = default;
};

// What a cache and its workers share; lives as long as either holds it.
struct PlateSysLink {
    CPlateSys* owner = nullptr; // read and written on the UI thread only; null once the cache is gone
    // Bumped under the drawing lock whenever the cache re-renders after an
    // edit; a worker's tile drawn before the bump is stale.
    std::atomic<uint32_t> editSerial{0};
};

// One finished tile on its way to the UI thread.
struct TilePixels {
    TileIndex index;
    uint32_t serial = 0;
    int width = 0, height = 0;
    std::vector<unsigned char> rgb; // width * height * 3
};

struct TileJob {
    TileScene scene;       // a copy: the cache may change its own meanwhile
    ViewMapping mapping;   // the cache's scale
    TileGeometry geometry;
    std::vector<TileIndex> tiles;
    CRect rect;
    std::shared_ptr<PlateSysLink> link;
    uint32_t pass = 0;      // the cache numbers its passes
    int pauseMsPerTile = 0; // tests slow a pass down to cancel it midway

    std::atomic<bool> cancelRequest{false};
    std::atomic<bool> workerBusy{false};
    std::atomic<int> tilesMade{0};

    // Set by the worker as its last step.
    std::mutex doneMutex;
    std::condition_variable doneSignal;
    bool done = false;
};

class TileRenderWorker {
public:
    TileRenderWorker() = default;
    ~TileRenderWorker();
    TileRenderWorker(const TileRenderWorker&) = delete;
    TileRenderWorker& operator=(const TileRenderWorker&) = delete;

    // Starts a pass over job; false when a pass of this worker still runs.
    bool Start(std::shared_ptr<TileJob> job);
    bool IsRunning() const { return m_job != nullptr; }
    const TileJob* GetJob() const { return m_job.get(); }
    std::shared_ptr<TileJob> GetJobShared() const { return m_job; }
    // Asks the pass to stop and waits up to timeoutMs; true when the thread
    // ended in time. Either way the worker forgets it.
    bool Stop(int timeoutMs = 2000);
    // The pass reported its end (UI thread): the thread is joined.
    void Finished();

    // A request came while a pass ran; further requests fold into it.
    bool pending = false;

    // The worker lock: held by a pass from start to end.
    static std::mutex& WorkerLock();

private:
    std::shared_ptr<TileJob> m_job;
    std::thread m_thread;
};
