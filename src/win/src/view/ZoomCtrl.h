// A child window that shows a content rectangle scaled to fit, centred
// where it is smaller than the window and scrolled where it is larger.
// Derived controls draw the content in its own units in Draw; the paint
// handler has mapped those units to pixels by then.
#pragma once

#include <wx/window.h>

#include "Geometry.h"
#include "view/ScrollBarManager.h"

class CZoomCtrl : public wxWindow, private ScrollTarget {
public:
    CZoomCtrl(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize);

    // With update and a rectangle that is not empty, OnContentChanged.
    void SetContentRect(const CRect& rect, bool update);
    const CRect& GetContentRect() const { return m_content; }
    // The scroll steps and size of the content as the window shows it now.
    virtual void OnContentChanged();
    // Content units per pixel that make the whole content fit the client.
    double GetFitScale() const;
    // The content's extent in pixels, from (0, 0); with shrink less a margin
    // of 12 pixels left and right and 8 at the top and bottom.
    CRect GetDisplayRect(bool shrink);
    // Maps content units to pixels on the context: the content over the
    // shrunk display rectangle, centred on an axis where it is smaller than
    // the client and scrolled on the others. Nothing for empty content.
    void PrepareDC(wxDC& dc) override;
    // Whether the content shows at a useful size: with zoomedOutTest,
    // whether more than 15 content units fall on a pixel; otherwise
    // whether it is at least 40 × 40 pixels and more than 240 on a side.
    // False for empty content.
    bool CheckDisplaySize(bool zoomedOutTest);
    // What the control shows, in content units.
    virtual void Draw(wxDC& dc);

    // Zooming in is possible while more than 15 content units fall on a
    // pixel; zooming out while the content, less the margins, is over 39
    // pixels each way and over 240 on a side. False for empty content.
    bool CanZoom(bool zoomIn);
    // Fit mode keeps the content fitted to the window through resizes.
    bool IsFitMode() const { return m_refit; }

    ScrollBarManager& GetScrollBars() { return m_bars; }
    double GetScale() const { return m_scale; }

protected:
    // A derived control that zooms sets its own scale and turns refitting off.
    void SetScale(double scale) { m_scale = scale; }
    void SetRefit(bool refit) { m_refit = refit; }

private:
    // The fit scale again when the stored one is unusable or refitting is on.
    void RefreshScale();

    // ScrollTarget
    int ClientWidth() const override;
    int ClientHeight() const override;
    void SetBar(bool horizontal, int maximum, int page, int position) override;
    int GetBarPosition(bool horizontal) const override;
    int GetTrackPosition(bool horizontal) const override;
    void ScrollContentBy(int dx, int dy) override;
    int WheelScrollLines() const override { return m_wheelLines; }

    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnMouseDown(wxMouseEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    void OnScroll(wxScrollWinEvent& event);
    void OnSize(wxSizeEvent& event);

    CRect m_content;
    ScrollBarManager m_bars;
    bool m_refit = true;
    double m_scale = 0; // content units per pixel
    // Read by the scroll-bar manager while it handles the event in hand.
    int m_trackPos = 0;
    int m_wheelLines = 3;
};
