#include "view/LayoutPrintout.h"

#include <algorithm>
#include <cmath>

#include <wx/dc.h>
#include <wx/log.h>
#include <wx/printdlg.h>

#include "foundation/RectMapping.h"
#include "foundation/TraceLog.h"
#include "kit/WinUtils.h"
#include "kit/WindowPos.h"
#include "track/Layout.h"
#include "view/DisplayFlags.h"
#include "view/LayoutImage.h"

namespace {

wxString PrintTitle(const Layout& layout)
{
    return layout.GetName().IsEmpty() ? wxString("Layout")
                                      : wxString::FromUTF8(layout.GetName().c_str());
}

} // namespace

CLayoutPrintout::CLayoutPrintout(Layout& layout, const wxImage* background, uint32_t flags)
    : wxPrintout(PrintTitle(layout)), m_layout(layout), m_background(background), m_flags(flags)
{
}

void CLayoutPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo)
{
    *minPage = *maxPage = *pageFrom = *pageTo = 1;
}

bool CLayoutPrintout::OnPrintPage(int page)
{
    wxDC* dc = GetDC();
    if (!dc || page != 1)
        return false;
    // The page as the context draws it: a printer's page, or the preview's
    // picture of it, which is far smaller than the printer's pixels.
    int w = 0, h = 0;
    dc->GetSize(&w, &h);
    if (w <= 0 || h <= 0)
        GetPageSizePixels(&w, &h);
    PrintLayout(*dc, CRect(0, 0, w, h));
    return true;
}

void CLayoutPrintout::PrintLayout(wxDC& dc, const CRect& page)
{
    const CRect extent(0, 0, std::max(m_layout.GetWidth(), 1), std::max(m_layout.GetHeight(), 1));
    const CRect r = FitRectKeepAspect(extent, page);
    if (r.IsRectEmpty())
        return;
    dc.SetClippingRegion(r.left, r.top, r.Width(), r.Height());

    if (m_background && m_background->IsOk() && (m_flags & VF_BACKGROUND)) {
        const CPoint o = m_layout.GetBackgroundOrigin();
        const CSize s = m_layout.GetBackgroundSize();
        const CRect placed = MapRectBetween(CRect(o.x, o.y, o.x + s.cx, o.y + s.cy), extent, r);
        if (!placed.IsRectEmpty()) {
            wxLogNull quiet; // a picture too large to scale leaves the page without it
            const wxImage scaled =
                m_background->Scale(placed.Width(), placed.Height(), wxIMAGE_QUALITY_HIGH);
            if (scaled.IsOk())
                dc.DrawBitmap(wxBitmap(scaled), placed.left, placed.top);
        }
    }

    // The layout's extent onto r, over whatever scale the context brings
    // (the preview draws the page zoomed).
    double baseX = 1.0, baseY = 1.0;
    dc.GetUserScale(&baseX, &baseY);
    const double kx = double(r.Width()) / extent.Width();
    const double ky = double(r.Height()) / extent.Height();
    dc.SetUserScale(baseX * kx, baseY * ky);
    dc.SetLogicalOrigin(static_cast<wxCoord>(std::lround(-r.left / kx)),
                        static_cast<wxCoord>(std::lround(-r.top / ky)));
    const uint32_t layoutFlags = m_layout.GetDisplayFlags();
    DrawLayoutWithFlags(m_layout, m_flags, dc, nullptr, false, CString(), false);
    if (m_flags & VF_TRAINS) {
        // Every junction and train of the layout, not only a window's part.
        m_layout.GetTracks().DrawJxns(dc, nullptr, true);
        DrawTrainsInRect(m_layout, dc, extent, m_flags);
    } else {
        TraceLine("NOT DRAWING TRAINS");
    }
    m_layout.SetDisplayFlags(layoutFlags);
    dc.SetUserScale(baseX, baseY);
    dc.SetLogicalOrigin(0, 0);
    dc.DestroyClippingRegion();
}

bool PrintLayout(wxWindow* parent, Layout& layout, const wxImage* background, uint32_t flags,
                 bool showDialog)
{
    wxPrinter printer;
    CLayoutPrintout printout(layout, background, flags);
    return printer.Print(parent, &printout, showDialog);
}

bool PreviewLayoutPrint(wxWindow* parent, Layout& layout, const wxImage* background,
                        uint32_t flags)
{
    // The preview owns both printouts and the frame owns the preview.
    auto* preview = new wxPrintPreview(new CLayoutPrintout(layout, background, flags),
                                       new CLayoutPrintout(layout, background, flags));
    if (!preview->IsOk()) {
        delete preview;
        return false;
    }
    auto* frame = new wxPreviewFrame(preview, parent, "Print Preview");
    KeepLayoutThroughFramingSizes(*frame);
    KeepWholeOnDisplayWhenShown(*frame);
    // Modal: the document cannot close under the preview that draws it.
    frame->InitializeWithModality(wxPreviewFrame_AppModal);
    frame->Show();
    return true;
}
