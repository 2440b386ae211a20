/*
 * Shows a layout document in a frame window, painting the layout and its trains on a plain child
 * canvas. OnCreate builds frame and canvas and binds the canvas's paint and size events to the
 * view, so drawing runs through DrawLayout and OnDraw stays empty. Zoom, centre and the fitted
 * flag are the shared state: ZoomToFit works them out from the layout and canvas sizes, ZoomBy
 * changes them and ends the fit, and DrawLayout turns them into the scale and origin of the
 * drawing.
 */
#include "doc/KZMView.h"

#include <cmath>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/docmdi.h>

#include "doc/KZMDoc.h"
#include "scenery/DrawUtil.h"
#include "track/Layout.h"
#include "trains/Trains.h"

wxIMPLEMENT_DYNAMIC_CLASS(CKZMView, wxView);

CKZMDoc* CKZMView::GetKZMDoc() const
{
    return dynamic_cast<CKZMDoc*>(GetDocument());
}

bool CKZMView::OnCreate(wxDocument* doc, long flags)
{
    if (!wxView::OnCreate(doc, flags))
        return false;
    wxFrame* frame = nullptr;
    // Under an MDI main window the view becomes a child frame; with any other top window, or none,
    // it gets a frame of its own.
    auto* parent = dynamic_cast<wxDocMDIParentFrame*>(wxTheApp->GetTopWindow());
    if (parent)
        frame = new wxDocMDIChildFrame(doc, this, parent, wxID_ANY, doc->GetUserReadableName(),
                                       wxDefaultPosition, wxSize(800, 560));
    else
        frame = new wxDocChildFrame(doc, this, nullptr, wxID_ANY, doc->GetUserReadableName(),
                                    wxDefaultPosition, wxSize(800, 560));
    m_canvas = new wxWindow(frame, wxID_ANY);
    m_canvas->SetBackgroundColour(*wxWHITE);
    m_canvas->Bind(wxEVT_PAINT, &CKZMView::OnPaintCanvas, this);
    m_canvas->Bind(wxEVT_SIZE, &CKZMView::OnSizeCanvas, this);
    SetFrame(frame);
    frame->Show();
    return true;
}

void CKZMView::OnDraw(wxDC*) {}

void CKZMView::OnPaintCanvas(wxPaintEvent&)
{
    wxPaintDC dc(m_canvas);
    if (GetKZMDoc()) {
        DrawLayout(dc);
        // After each paint until the deferred start has run.
        if (!noDeferredStart && GetFrame()) {
            // wxQueueEvent takes ownership of the event, so it must not be deleted here. Queued,
            // the command runs after this paint handler has returned.
            auto* cmd = new wxCommandEvent(wxEVT_MENU, ID_DEFERRED_START);
            wxQueueEvent(GetFrame(), cmd);
        }
    }
}

// A view fitted to its window stays fitted as the window takes its size
// (the first fit comes while the window is still being laid out), until
// its zoom is set.
void CKZMView::OnSizeCanvas(wxSizeEvent& event)
{
    event.Skip();
    if (m_fitted && ZoomToFit())
        m_canvas->Refresh(false);
}

void CKZMView::DrawLayout(wxDC& dc)
{
    CKZMDoc* doc = GetKZMDoc();
    // Written this way, the test also rejects a NaN zoom; the divisions below need a positive one.
    if (!doc || !(m_zoom > 0))
        return;
    Layout& layout = doc->GetLayout();
    const wxSize client = dc.GetSize();
    const double zoom = m_zoom;
    // A canvas of 800 by 560 at zoom 0.5 covers 1600 by 1120 layout units; centred on (1000, 1000)
    // that runs from (200, 440) to (1800, 1560). Rounding up keeps the last partly visible unit.
    const int w = static_cast<int>(std::ceil(client.x / zoom));
    const int h = static_cast<int>(std::ceil(client.y / zoom));
    const CRect visible(m_centre.x - w / 2, m_centre.y - h / 2, m_centre.x - w / 2 + w,
                        m_centre.y - h / 2 + h);
    dc.SetBackground(wxBrush(ToWxColour(layout.GetFillColor())));
    dc.Clear();
    dc.SetUserScale(zoom, zoom);
    dc.SetLogicalOrigin(visible.left, visible.top);
    layout.Draw(dc, &visible, {.tracks = TrackDrawOptions::ViewDefaults()});
    if (displayFlags & VF_TRAINS)
        layout.GetTrains().Draw(dc, &visible);
}

bool CKZMView::OnClose(bool deleteWindow)
{
    if (!wxView::OnClose(deleteWindow))
        return false;
    Activate(false);
    if (deleteWindow && GetFrame()) {
        GetFrame()->Destroy();
        // The frame is on its way out after Destroy, so the view must forget it.
        SetFrame(nullptr);
    }
    return true;
}

// The factor multiplies the current zoom, so 2 doubles it. Nothing is repainted here; that is up
// to the caller. A null centre keeps the old one.
bool CKZMView::ZoomBy(const CPoint* centre, float factor)
{
    if (factor <= 0.0f)
        return false;
    m_zoom *= factor;
    m_fitted = false;
    if (centre)
        m_centre = *centre;
    return true;
}

bool CKZMView::ZoomToFit()
{
    CKZMDoc* doc = GetKZMDoc();
    if (!doc || !m_canvas)
        return false;
    m_fitted = true; // kept while the window is too small to fit into yet
    const wxSize client = m_canvas->GetClientSize();
    const Layout& layout = doc->GetLayout();
    if (layout.GetWidth() <= 0 || layout.GetHeight() <= 0 || client.x <= 0 || client.y <= 0)
        return false;
    // The smaller ratio lets the whole layout fit: 4000 by 2000 in a canvas of 800 by 560 gives
    // 0.2 and 0.28, so 0.2 is used.
    m_zoom = std::min(static_cast<float>(client.x) / static_cast<float>(layout.GetWidth()),
                      static_cast<float>(client.y) / static_cast<float>(layout.GetHeight()));
    m_centre = CPoint(layout.GetWidth() / 2, layout.GetHeight() / 2);
    return true;
}

bool CKZMView::GetFramePlacement(FramePlacement& placement) const
{
    const wxWindow* frame = GetFrame();
    if (!frame)
        return false;
    const wxRect r = frame->GetRect();
    placement.normalPosition = CRect(r.x, r.y, r.x + r.width, r.y + r.height);
    const auto* tlw = dynamic_cast<const wxTopLevelWindow*>(frame);
    placement.showCmd = tlw && tlw->IsMaximized() ? 3 : 1;
    return true;
}

bool CKZMView::SetFramePlacement(const FramePlacement& placement)
{
    wxWindow* frame = GetFrame();
    if (!frame)
        return false;
    const CRect& r = placement.normalPosition;
    // An empty rectangle leaves the frame's size and place alone, and the result is still true.
    if (r.Width() > 0 && r.Height() > 0)
        frame->SetSize(r.left, r.top, r.Width(), r.Height());
    return true;
}
