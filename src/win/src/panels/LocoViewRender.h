// The Loco View's pictures of the layout. The detail picture of the square
// around the train is made in two halves: on the user-interface thread the
// layout's drawing of the square is recorded (a cairo recording surface:
// the snapshot, which no later edit of the model reaches), and a worker
// thread plays the recording into one image surface kept for the document
// and reused by every render of the same size. At most one render runs at
// a time; its state word (0 idle, 1 rendering, 2 ready) is atomic, and the
// worker touches nothing but the recording and its own surface. No wx
// window, DC or bitmap is used off the user-interface thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "Geometry.h"
#include "scenery/DrawSurface.h"

class Layout;
class wxImage;
typedef struct _cairo_surface cairo_surface_t;

// What one detail render draws.
struct OverlayRequest {
    Layout* layout = nullptr;
    const wxImage* background = nullptr; // the document's picture; null when none
    uint32_t flags = 0;                  // the view's display flags
    CRect rect;                          // layout units
    double scale = 4.0;                  // layout units per pixel
};

// The picture size of a request: the square's sides over the scale,
// rounded half away from zero.
void OverlayPixelSize(const OverlayRequest& request, int& width, int& height);

// Records the layout's drawing of the request's square (fill colour, the
// background picture with flag 0x4, the layout without its trains) at the
// request's scale. UI thread. Null without a layout or when the size is
// not usable.
cairo_surface_t* RecordLayoutSquare(const OverlayRequest& request);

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
    // Records the square and plays it on a worker (or at once when
    // synchronous, waiting for a running render first). False, with
    // nothing started, while a render runs. A request that cannot be
    // recorded still ends ready, with no picture.
    bool Start(const OverlayRequest& request, bool synchronous);
    // Waits for a running render to end.
    void Join();
    // State 2 only: the picture goes into `picture` (what it held is kept
    // for the next render of that size), the rendered rectangle into
    // `rendered`, and the state becomes 0. An empty picture when the render
    // made none.
    bool Take(SurfacePicture& picture, CRect& rendered);
    // The kept surface is dropped (after waiting), so that the next render
    // makes one of its own size.
    void DropKeptSurface();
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
