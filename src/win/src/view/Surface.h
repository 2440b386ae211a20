// Off-screen surfaces: a bitmap for one rectangular area of a window with a
// memory context to draw into it and a copy to the screen or a printer.
// Panels double-buffer with them: a background surface drawn once per size,
// and a scratch pad that takes a copy of it, gets the moving parts drawn over
// and goes to the window. Failures raise std::runtime_error with the sizes.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/window.h>

#include "Geometry.h"
#include "view/ViewMapping.h"

class Surface {
public:
    // The area is in the owner's layout units; mapping gives the owner's
    // current mapping. Throws when no bitmap of the area's pixel size can be made.
    Surface(wxWindow* owner, std::function<ViewMapping()> mapping, const CRect& area);
    virtual ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // A context whose drawing at the area's top-left lands on the bitmap's
    // first pixel at the owner's zoom; valid until ReleaseDrawDC or the next
    // call, which releases it first.
    virtual wxDC& GetDrawDC();
    // PaintTo on a client context of the window.
    virtual void Present(const std::optional<CRect>& rect = std::nullopt);
    void ReleaseDrawDC();
    bool IsDrawing() const { return m_dc != nullptr; }
    // Copies rect (the whole area when none; the owner's units) to the same
    // place on target, a context in the window's pixels; a printer context
    // gets it stretched. A failure is swallowed and ends any drawing.
    void PaintTo(wxDC& target, const std::optional<CRect>& rect = std::nullopt);

    const CRect& GetArea() const { return m_area; }
    const wxRect& GetDeviceArea() const { return m_device; }
    const wxBitmap& GetBitmap() const { return m_bitmap; }

protected:
    // For window surfaces: the area in client pixels, no mapping.
    Surface(wxWindow* window, const wxRect& pixels);
    void MakeBitmap(const char* failureFormat);
    wxDC& StartDrawing(const char* noDc, const char* noSelect, const ViewMapping& mapping);
    wxRect ToPixels(const std::optional<CRect>& rect) const;

    wxWindow* m_owner;
    std::function<ViewMapping()> m_mapping; // none for window surfaces
    CRect m_area;
    wxRect m_device;
    wxBitmap m_bitmap;
    std::unique_ptr<wxMemoryDC> m_dc;
    CPoint m_drawOrigin;
};

class WndSurface : public Surface {
public:
    // The area is in the window's client pixels.
    WndSurface(wxWindow* window, const wxRect& area);
    wxDC& GetDrawDC() override { return GetWndDrawDC(); }
    virtual wxDC& GetWndDrawDC();
};

class WndScratchPad : public WndSurface {
public:
    WndScratchPad(wxWindow* window, Surface& source, const wxRect& area);
    // Draws the source surface's picture into the pad; the source's drawing
    // context is released first.
    void CopyFromSource();
    Surface& GetSource() const { return m_source; }

private:
    Surface& m_source;
};
