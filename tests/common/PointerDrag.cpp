/*
 * A worker thread plays the whole gesture over its own X connection and ends by setting an atomic
 * flag; the destructor joins it, so it can block for the rest of the drag.
 */
#include "common/PointerDrag.h"

#include <atomic>
#include <chrono>
#include <thread>

// Last: the X headers define names the toolkit's headers use.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace uitest {

struct PointerDrag::State {
    std::atomic<bool> done{false};
    std::thread worker;
};

namespace {

void RunPointerDrag(ScreenPoint from, ScreenPoint to, int steps, int stepMs, std::atomic<bool>& done)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        // Set here too, so a caller polling Done() does not wait forever without a display.
        done = true;
        return;
    }
    const auto pause = [&] {
        XSync(display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
    };
    XTestFakeMotionEvent(display, -1, from.x, from.y, CurrentTime);
    pause();
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    pause();
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing makes the last point exact: 0 to 100 in 12 steps gives 8,
        // 16, 25 and finally 100.
        XTestFakeMotionEvent(display, -1, from.x + (to.x - from.x) * i / steps,
                             from.y + (to.y - from.y) * i / steps, CurrentTime);
        pause();
    }
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
    done = true;
}

} // namespace

PointerDrag::PointerDrag(ScreenPoint from, ScreenPoint to, int steps, int stepMs)
    : m_state(std::make_unique<State>())
{
    // The flag lives in m_state, which outlasts the thread because the destructor joins first.
    m_state->worker = std::thread(RunPointerDrag, from, to, steps, stepMs, std::ref(m_state->done));
}

PointerDrag::~PointerDrag()
{
    if (m_state->worker.joinable())
        m_state->worker.join();
}

bool PointerDrag::Done() const
{
    return m_state->done;
}

} // namespace uitest
