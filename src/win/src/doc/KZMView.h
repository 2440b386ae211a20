// The layout view in its child frame: it draws the layout and its trains
// at its zoom around its centre, keeps what the document reads and writes
// of it (display flags, zoom, frame placement) and asks for the deferred
// start after its first paint.
#pragma once

#include <cstdint>

#include <wx/docmdi.h>
#include <wx/docview.h>

#include "foundation/WindowPlacement.h"
#include "view/DisplayFlags.h"

class CKZMDoc;

class CKZMView : public wxView, public PlacementView {
public:
    CKZMView() = default;

    bool OnCreate(wxDocument* doc, long flags) override;
    void OnDraw(wxDC* dc) override;
    bool OnClose(bool deleteWindow) override;

    CKZMDoc* GetKZMDoc() const;
    uint32_t displayFlags = kNewViewFlags;
    // The view's mode: fitted to the window or not; winview keeps it as "fit".
    bool fit = false;
    // Set once the deferred start has run; the view stops asking for it.
    bool noDeferredStart = false;
    bool allowBackgroundRendering = true;


    // --- PlacementView
    float GetZoom() const override { return m_zoom; }
    CPoint GetClientCentre() const override { return m_centre; }
    bool ZoomBy(const CPoint* centre, float factor) override;
    bool ZoomToFit() override;
    bool GetFramePlacement(FramePlacement& placement) const override;
    bool SetFramePlacement(const FramePlacement& placement) override;
    void SetZoom(float zoom)
    {
        m_zoom = zoom;
        m_fitted = false;
    }
    // The part of the layout that fills the context, centred and zoomed as
    // the view is, with the trains over it when the display flags ask for them.
    void DrawLayout(wxDC& dc);

private:
    void OnPaintCanvas(wxPaintEvent& event);
    void OnSizeCanvas(wxSizeEvent& event);

    float m_zoom = 1.0f; // device pixels per layout unit
    bool m_fitted = false; // refitted whenever the window changes size
    CPoint m_centre;
    wxWindow* m_canvas = nullptr;

    wxDECLARE_DYNAMIC_CLASS(CKZMView);
};
