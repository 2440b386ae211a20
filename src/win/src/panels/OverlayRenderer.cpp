// The Loco View's detail renderer: see OverlayRenderer.h.
#include "panels/OverlayRenderer.h"

#include <mutex>
#include <system_error>

#include <cairo.h>

#include "track/DrawLocks.h"

void PlayRecording(cairo_surface_t* target, cairo_surface_t* recording)
{
    if (!target || !recording)
        return;
    std::lock_guard<std::recursive_mutex> lock(LocoViewDrawLock);
    cairo_t* cr = cairo_create(target);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, recording, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(target);
}

// --- the renderer

OverlayRenderer::~OverlayRenderer()
{
    Join();
    if (m_recording)
        cairo_surface_destroy(m_recording);
}

bool OverlayRenderer::Start(cairo_surface_t* recording, int w, int h, const CRect& rect,
                            bool synchronous)
{
    if (synchronous)
        Join();
    if (GetState() == kRendering) {
        if (recording)
            cairo_surface_destroy(recording);
        return false;
    }
    // A worker that already ended is joined before the next one starts.
    Join();
    m_requested = rect;
    m_recording = recording;
    // The surface is made before the worker starts and kept for later
    // renders of the same size.
    if (m_recording && (!m_kept.IsOk() || m_kept.Width() != w || m_kept.Height() != h)) {
        m_kept = SurfacePicture(w, h);
        ++m_surfacesMade;
    }
    m_state.store(kRendering, std::memory_order_release);
    if (synchronous) {
        Run();
        return true;
    }
    try {
        m_thread = std::thread(&OverlayRenderer::Run, this);
    } catch (const std::system_error&) {
        Run(); // no thread to be had: drawn here instead
    }
    return true;
}

void OverlayRenderer::Run()
{
    m_made = false;
    if (m_recording && m_kept.IsOk()) {
        PlayRecording(m_kept.Get(), m_recording);
        m_made = true;
    }
    if (m_recording) {
        cairo_surface_destroy(m_recording);
        m_recording = nullptr;
    }
    m_rendered = m_requested;
    m_state.store(kReady, std::memory_order_release);
}

void OverlayRenderer::Join()
{
    if (m_thread.joinable())
        m_thread.join();
}

bool OverlayRenderer::Take(SurfacePicture& picture, CRect& rendered)
{
    if (GetState() != kReady)
        return false;
    Join();
    if (m_made) {
        std::swap(picture, m_kept);
        // What the caller held serves the next render only at the same size.
        if (m_kept.IsOk() && (m_kept.Width() != picture.Width() || m_kept.Height() != picture.Height()))
            m_kept = SurfacePicture();
    } else {
        picture = SurfacePicture();
    }
    rendered = m_rendered;
    m_state.store(kIdle, std::memory_order_release);
    return true;
}
