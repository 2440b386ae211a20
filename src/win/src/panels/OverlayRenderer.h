// The Loco View's detail renderer: a worker thread plays a recorded
// drawing of the layout into one image surface kept for the document and
// reused by every render of the same size. At most one render runs at a
// time; its state word (0 idle, 1 rendering, 2 ready) is atomic and is
// marked before the worker starts. The worker touches only the recording
// and its own surface; the user-interface thread takes the picture once the
// state says it is ready, and waits for the worker wherever it lets go of
// what the worker uses.
#pragma once

#include <atomic>
#include <thread>

#include "Geometry.h"
#include "scenery/DrawSurface.h"

typedef struct _cairo_surface cairo_surface_t;

// Plays a recording into the target, covering it; takes the render lock.
void PlayRecording(cairo_surface_t* target, cairo_surface_t* recording);

class OverlayRenderer {
public:
    enum State : int { kIdle = 0, kRendering = 1, kReady = 2 };

    OverlayRenderer() = default;
    ~OverlayRenderer();
    OverlayRenderer(const OverlayRenderer&) = delete;
    OverlayRenderer& operator=(const OverlayRenderer&) = delete;

    int GetState() const { return m_state.load(std::memory_order_acquire); }
    // Plays the recording (which it takes over; null gives a render without
    // a picture) into the kept surface of width x height on a worker, or at
    // once when synchronous (after waiting for a running render). The
    // rectangle is what the picture shows. False, with nothing started and
    // the recording dropped, while a render runs.
    bool Start(cairo_surface_t* recording, int width, int height, const CRect& rect,
               bool synchronous);
    // Waits for a running render to end.
    void Join();
    // State 2 only: the picture goes into `picture` (what it held is kept
    // for the next render of that size), the rendered rectangle into
    // `rendered`, and the state becomes 0. An empty picture when the render
    // made none.
    bool Take(SurfacePicture& picture, CRect& rendered);
    // How many surfaces the renders have made, for tests and benchmarks.
    int SurfacesMade() const { return m_surfacesMade; }

private:
    void Run();

    std::atomic<int> m_state{kIdle};
    std::thread m_thread;
    // Written by the worker only between the states 1 and 2.
    SurfacePicture m_kept;
    cairo_surface_t* m_recording = nullptr;
    bool m_made = false;
    CRect m_requested;
    CRect m_rendered;
    int m_surfacesMade = 0;
};
