#include "foundation/AppServices.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace {

std::atomic<bool> g_quitRequested{false};

std::mutex g_handlerMutex;
std::function<void()> g_closeHandler;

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
    g_quitRequested.store(true);
    std::function<void()> handler;
    {
        std::lock_guard<std::mutex> lock(g_handlerMutex);
        handler = g_closeHandler;
    }
    // Called outside the lock: the handler may well re-enter these services.
    if (handler)
        handler();
}

void SetMainWindowCloseHandler(std::function<void()> handler)
{
    std::lock_guard<std::mutex> lock(g_handlerMutex);
    g_closeHandler = std::move(handler);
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
