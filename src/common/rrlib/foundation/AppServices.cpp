/*
 * Keeps the process-wide quit flag, an atomic, and the identity of the user-interface thread,
 * which a mutex guards because a thread id is not atomic.
 */
#include "foundation/AppServices.h"

#include <atomic>
#include <mutex>
#include <thread>

#include "foundation/ModelServices.h"

namespace {

std::atomic<bool> g_quitRequested{false};

// Static initialisation runs on the main thread, which is the UI thread.
std::thread::id g_uiThread = std::this_thread::get_id();
std::mutex g_uiThreadMutex;

} // namespace

bool IsAppQuitRequested()
{
    return g_quitRequested.load();
}

void SetAppQuitRequested(bool requested)
{
    g_quitRequested.store(requested);
}

void RequestAppQuit()
{
    // The flag is set first, so code that runs during the close already sees the request.
    g_quitRequested.store(true);
    GetModelServices().CloseMainWindow();
}

void MarkUiThread()
{
    std::lock_guard<std::mutex> lock(g_uiThreadMutex);
    g_uiThread = std::this_thread::get_id();
}

bool IsUiThread()
{
    std::lock_guard<std::mutex> lock(g_uiThreadMutex);
    return std::this_thread::get_id() == g_uiThread;
}
