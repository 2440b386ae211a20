// The pre-render worker: see TileRenderWorker.h.
#include "view/TileRenderWorker.h"

#include <chrono>
#include <system_error>

#include <wx/app.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include "track/LayoutDrawLock.h"
#include "view/PlateSys.h"

namespace {

// Runs fn on the UI thread; QueueEvent is safe from any thread.
template <typename Fn>
void PostToUi(Fn fn)
{
    if (wxTheApp)
        wxTheApp->CallAfter(fn);
}

void RunPass(std::shared_ptr<TileJob> job)
{
    const std::vector<TileIndex> tiles = job->tiles;
    std::shared_ptr<PlateSysLink> link = job->link;
    bool cancelled = false, failed = false;
    {
        std::lock_guard<std::mutex> workers(TileRenderWorker::WorkerLock());
        job->workerBusy = true;
        for (const TileIndex& t : tiles) {
            if (job->cancelRequest) {
                cancelled = true;
                break;
            }
            if (job->pauseMsPerTile > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(job->pauseMsPerTile));
            auto pixels = std::make_shared<TilePixels>();
            {
                // Every wx object of the tile is made and dropped under the
                // lock: their reference counts are not thread-safe.
                LayoutDrawLock lock;
                if (!lock.IsHeld() || job->cancelRequest) {
                    cancelled = true;
                    break;
                }
                pixels->serial = link->editSerial.load();
                const CRect tr = job->geometry.TileRect(t.column, t.row);
                const wxSize size = job->geometry.PixelSize(job->mapping, tr);
                wxImage image;
                if (!image.Create(size.x, size.y, false)) {
                    failed = true;
                    break;
                }
                {
                    wxGCDC dc(wxGraphicsContext::Create(image));
                    RenderTileContent(dc, size, job->scene, job->mapping, tr, tr);
                }
                if (job->cancelRequest) {
                    cancelled = true;
                    break;
                }
                pixels->index = t;
                pixels->width = size.x;
                pixels->height = size.y;
                const size_t n = static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 3;
                pixels->rgb.assign(image.GetData(), image.GetData() + n);
            }
            ++job->tilesMade;
            PostToUi([link, pixels] {
                if (link->owner)
                    link->owner->AcceptTile(*pixels);
            });
        }
        job->workerBusy = false;
    }
    job->cancelRequest = false;
    if (!cancelled) {
        const uint32_t id = job->pass;
        PostToUi([link, id, failed] {
            if (link->owner)
                link->owner->OnWorkerDone(id, failed);
        });
    }
    {
        std::lock_guard<std::mutex> g(job->doneMutex);
        job->done = true;
    }
    job->doneSignal.notify_all();
    // The scene's drawing objects may die with this last reference.
    LayoutDrawLock lock;
    job.reset();
}

} // namespace

std::mutex& TileRenderWorker::WorkerLock()
{
    static std::mutex lock;
    return lock;
}

TileRenderWorker::~TileRenderWorker()
{
    Stop();
}

bool TileRenderWorker::Start(std::shared_ptr<TileJob> job)
{
    if (m_job || !job)
        return false;
    try {
        m_thread = std::thread(RunPass, job);
    } catch (const std::system_error&) {
        return false; // no thread: the tiles are drawn when first painted
    }
    m_job = std::move(job);
    return true;
}

bool TileRenderWorker::Stop(int timeoutMs)
{
    if (!m_job)
        return true;
    std::shared_ptr<TileJob> job = std::move(m_job);
    job->cancelRequest = true;
    bool ended;
    {
        std::unique_lock<std::mutex> g(job->doneMutex);
        ended = job->doneSignal.wait_for(g, std::chrono::milliseconds(timeoutMs),
                                         [&] { return job->done; });
    }
    if (m_thread.joinable()) {
        if (ended)
            m_thread.join();
        else
            m_thread.detach();
    }
    // Once the lock was ours a worker still running sees the cancel before
    // it draws again, so nothing it reads can go away under it.
    LayoutDrawLock lock;
    job.reset();
    return ended;
}

void TileRenderWorker::Finished()
{
    if (!m_job)
        return;
    if (m_thread.joinable())
        m_thread.join();
    LayoutDrawLock lock;
    m_job.reset();
}
