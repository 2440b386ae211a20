// A document view with a continuous zoom over a scrolled canvas: the
// document is measured in logical units, the window in pixels, and one
// zoom factor (pixels per logical unit) joins them. The canvas scrolls in
// pixels over the zoomed document, centres it on an axis where it is
// smaller than the window, and hands its events to the view. The view
// knows nothing of what the document holds: it is given a size.
#pragma once

#include <wx/docview.h>
#include <wx/scrolwin.h>

#include "Geometry.h"
#include "view/ViewMapping.h"

class CZoomView;

// Shrinks size to the aspect of content and writes what was cut off into
// leftover; with equal aspects neither is written.
void FitAspect(const CSize& content, CSize& size, CSize& leftover);

// The largest total pixel size on either axis a zoom may reach, with room
// left for the window's own offsets in 32-bit arithmetic.
constexpr int kMaxZoomedExtent = 1 << 30;

// The canvas of a zooming view: scrolls pixel by pixel and forwards what
// it receives to its view.
class ZoomCanvas : public wxScrolledCanvas {
public:
    ZoomCanvas(wxWindow* parent, CZoomView* view);
    ~ZoomCanvas() override;
    // Null once the view has gone.
    CZoomView* GetView() const { return m_view; }
    void DetachView() { m_view = nullptr; }

private:
    void OnEvent(wxEvent& event);
    CZoomView* m_view;
};

class CZoomView : public wxView {
public:
    CZoomView() = default;
    ~CZoomView() override;

    // Sets the document size in logical units; page and line sizes of (0, 0)
    // are derived. With measure the size at zoom 1 is taken again.
    void SetDocSize(int cx, int cy, const CSize& pageSize, const CSize& lineSize, bool measure);
    // Page and line scroll steps in pixels from the stored logical ones.
    void UpdateScrollSizes();
    // Multiplies the zoom by factor and brings the point (the client centre
    // when null) to the middle. Never zooms so far in that the total size
    // leaves 32 bits.
    bool ZoomBy(const CPoint* point, float factor);
    // Divides the zoom by factor unless the document would become smaller
    // than 50 pixels on its larger side (then nothing changes).
    bool ZoomOutBy(const CPoint* point, float factor);
    // Zooms by factor keeping the logical point under the client pixel
    // where it is (the mouse wheel's zoom): clamped like ZoomBy, and a zoom
    // out keeps the smallest size of ZoomOutBy.
    bool ZoomAboutPixel(const wxPoint& pixel, float factor);
    // The whole document in the client area, its aspect kept.
    bool ZoomToFit();
    // The logical point at the middle of the client area.
    CPoint GetClientCentre() const;
    void CenterOnLogicalPoint(const CPoint& point);
    void DeviceToLogical(CPoint* points, int count) const;
    void LogicalToDevice(CPoint* points, int count) const;

    // How logical units land on the client pixels now.
    ViewMapping GetMapping() const;
    // The mapping onto a printed page of that size: the whole document,
    // its aspect kept, pushed by the full leftover.
    ViewMapping GetPrintMapping(const wxSize& page) const;
    // Called after every change of the zoom or the document size.
    virtual void OnZoomChanged() {}

    // Scroll position in pixels, and moving it (clamped to the range).
    wxPoint GetScrollPixels() const;
    void ScrollToPixels(const wxPoint& pos);
    // One scroll message of the framework's kinds (wxEVT_SCROLLWIN_*), for
    // the vertical or horizontal bar.
    void ScrollStep(wxEventType kind, bool vertical);

    float GetZoomFactor() const { return m_zoomFactor; }
    const CSize& GetTotalLogSize() const { return m_totalLog; }
    const CSize& GetTotalDevSize() const { return m_totalDev; }
    const CSize& GetBaseDeviceSize() const { return m_baseDeviceSize; }
    const CSize& GetPageSize() const { return m_pageDev; }
    const CSize& GetLineSize() const { return m_lineDev; }
    // The client size; the size the window would have without scroll bars.
    wxSize GetClientPixels() const;
    wxSize GetSizeWithoutBars() const;
    ZoomCanvas* GetCanvas() const { return m_canvas; }

    // The canvas's events, in the view's hands.
    virtual void OnCanvasEvent(wxEvent& event) { event.Skip(); }

protected:
    // The zoom set (clamped) with the point brought to the middle.
    bool ZoomTo(const CPoint* point, float zoom);
    // Builds the canvas inside parent; the view owns its events from then on.
    ZoomCanvas* CreateCanvas(wxWindow* parent);
    // Sets the zoom, clamped, and the total pixel size that follows from it.
    void ApplyZoomFactor(float zoom);
    // The canvas's scroll range after a size change.
    void UpdateScrollBars();
    // The client cursor outside any window answers false.
    bool StandardCursor(wxSetCursorEvent& event);

private:
    friend class ZoomCanvas;
    // The document keeps at least 50 pixels on its larger side at that zoom.
    bool BigEnough(float zoom) const;
    // A zoom that keeps the total pixel size within 32 bits.
    float ClampZoom(float zoom) const;

    const bool m_centerWhenSmaller = true;
    CSize m_baseDeviceSize;
    CSize m_pageSizeLog;
    CSize m_lineSizeLog;
    float m_zoomFactor = 1.0f;
    CSize m_totalLog;
    CSize m_totalDev;
    CSize m_pageDev;
    CSize m_lineDev;
    ZoomCanvas* m_canvas = nullptr;
};
