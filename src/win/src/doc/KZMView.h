// The layout view in its child frame: it draws the layout and its trains
// at its zoom around its centre, keeps what the document reads and writes
// of it (display flags, zoom, frame placement) and asks for the deferred
// start after its first paint.
#pragma once

#include <cstdint>

#include <wx/docmdi.h>
#include <wx/docview.h>

#include "foundation/WindowPlacement.h"

class CKZMDoc;

// Display flag bits of the view.
enum : uint32_t {
    VF_GRID = 0x1,
    VF_TRACK_LINES = 0x2,
    VF_BACKGROUND = 0x4,
    VF_RAILS = 0x8,
    VF_TRAINS = 0x10,
    VF_NUMBERS = 0x20,
    VF_SCENERY_FG = 0x40,
    VF_CAR_IDS = 0x200,
    VF_TIES = 0x400,
    VF_ROADBED = 0x800,
    VF_SCENERY_BG = 0x1000,
    VF_SCENERY_GRID = 0x2000,
    VF_TRACK_LABELS = 0x4000,
};

class CKZMView : public wxView, public PlacementView {
public:
    CKZMView() = default;

    bool OnCreate(wxDocument* doc, long flags) override;
    void OnDraw(wxDC* dc) override;
    bool OnClose(bool deleteWindow) override;

    CKZMDoc* GetKZMDoc() const;
    uint32_t displayFlags = 0x53;
    // The view's mode: fitted to the window or not; winview keeps it as "fit".
    bool fit = false;
    // Set once the deferred start has run; the view stops asking for it.
    bool noDeferredStart = false;
    bool allowBackgroundRendering = true;

    // The background scenery layer shows when exactly one of its two bits is set.
    static bool IsBackgroundLayerShown(uint32_t flags)
    {
        return ((flags & VF_SCENERY_FG) != 0) != ((flags & VF_SCENERY_BG) != 0);
    }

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
