// Off-screen surfaces: see Surface.h.
#include "view/Surface.h"

#include <stdexcept>

#include <wx/dcclient.h>
#include <wx/dcprint.h>
#include <wx/image.h>

#include "CString.h"

namespace {

// Throws the one exception type that PaintTo catches together with any other std::exception.
[[noreturn]] void Fail(const char* text) { throw std::runtime_error(text); }

} // namespace

Surface::Surface(wxWindow* owner, std::function<ViewMapping()> mapping, const CRect& area)
    : m_owner(owner), m_mapping(std::move(mapping)), m_area(area)
{
    // From the two corners: an empty area gives an empty size, never a
    // normalised one.
    const ViewMapping m = m_mapping ? m_mapping() : ViewMapping{};
    const wxPoint a = m.ToDevice(area.TopLeft()), b = m.ToDevice(area.BottomRight());
    m_device = wxRect(a.x, a.y, b.x - a.x, b.y - a.y);
    MakeBitmap("Unable to create compatible bitmap of size %d, %d");
}

// The bitmap is left to the derived constructor, which calls MakeBitmap with its own failure text.
// GetRight and GetBottom name the last pixel inside, so one is added for the exclusive edge of
// m_area: x 10 and width 20 give 29, stored as 30.
Surface::Surface(wxWindow* window, const wxRect& pixels)
    : m_owner(window), m_area(pixels.x, pixels.y, pixels.GetRight() + 1, pixels.GetBottom() + 1),
      m_device(pixels)
{
}

Surface::~Surface()
{
    ReleaseDrawDC();
}

void Surface::MakeBitmap(const char* failureFormat)
{
    const int w = m_device.width, h = m_device.height;
    if (w <= 0 || h <= 0 || !m_bitmap.Create(w, h, 24) || !m_bitmap.IsOk()) {
        CString text;
        text.Format(failureFormat, w, h);
        Fail(text);
    }
}

wxDC& Surface::StartDrawing(const char* noDc, const char* noSelect, const ViewMapping& mapping)
{
    // A bitmap can be selected into only one memory context at a time, so the earlier one goes
    // first.
    ReleaseDrawDC();
    auto dc = std::make_unique<wxMemoryDC>();
    if (!dc)
        Fail(noDc);
    dc->SelectObject(m_bitmap);
    if (!dc->IsOk())
        Fail(noSelect);
    m_drawOrigin = m_area.TopLeft();
    // At puts the area's top-left on pixel (0, 0), so callers keep drawing in the owner's
    // coordinates. The context reaches m_dc only afterwards: after a throw above, IsDrawing stays
    // false.
    mapping.At(m_drawOrigin).Apply(*dc);
    m_dc = std::move(dc);
    return *m_dc;
}

wxDC& Surface::GetDrawDC()
{
    return StartDrawing("Unable to create drawing DC", "Unable to select bitmap into device",
                        m_mapping ? m_mapping() : ViewMapping{});
}

void Surface::ReleaseDrawDC()
{
    if (!m_dc)
        return;
    m_dc->SelectObject(wxNullBitmap);
    m_dc.reset();
}

wxRect Surface::ToPixels(const std::optional<CRect>& rect) const
{
    if (!rect)
        return m_device;
    if (m_mapping)
        return m_mapping().ToDevice(*rect);
    return wxRect(rect->left, rect->top, rect->Width(), rect->Height());
}

void Surface::PaintTo(wxDC& target, const std::optional<CRect>& rect)
{
    try {
        // Clipped to the bitmap's area, so the source offsets below are never negative.
        const wxRect r = ToPixels(rect).Intersect(m_device);
        if (r.IsEmpty())
            return;
        const bool drawing = m_dc != nullptr;
        ReleaseDrawDC(); // the bitmap is read, not drawn into, while it is copied
        if (wxDynamicCast(&target, wxPrinterDC)) {
            const wxBitmap part = m_bitmap.GetSubBitmap(
                wxRect(r.x - m_device.x, r.y - m_device.y, r.width, r.height));
            target.DrawBitmap(part, r.x, r.y);
        } else {
            wxMemoryDC source;
            source.SelectObjectAsSource(m_bitmap);
            // Target positions are window pixels, source positions count from the bitmap's corner:
            // with m_device.x 100, r.x 130 reads from column 30.
            target.Blit(r.x, r.y, r.width, r.height, &source, r.x - m_device.x, r.y - m_device.y);
        }
        // A new context replaces the released one, so a reference from an earlier GetDrawDC is no
        // longer valid after painting. The call is virtual and gives a window surface its unscaled
        // mapping.
        if (drawing)
            GetDrawDC();
    } catch (const std::exception&) {
        ReleaseDrawDC();
    }
}

void Surface::Present(const std::optional<CRect>& rect)
{
    if (!m_owner)
        return;
    wxClientDC dc(m_owner);
    PaintTo(dc, rect);
}

// --- window surfaces

WndSurface::WndSurface(wxWindow* window, const wxRect& area) : Surface(window, area)
{
    MakeBitmap("Unable to create compatible wnd bitmap of size %d, %d");
}

wxDC& WndSurface::GetWndDrawDC()
{
    return StartDrawing("Unable to create wnd drawing DC", "Unable to select wnd bitmap into device",
                        ViewMapping{});
}

WndScratchPad::WndScratchPad(wxWindow* window, Surface& source, const wxRect& area)
    : WndSurface(window, area), m_source(source)
{
}

void WndScratchPad::CopyFromSource()
{
    m_source.ReleaseDrawDC(); // its pixels are complete only once released
    wxDC& dc = GetWndDrawDC();
    const wxPoint origin = dc.GetDeviceOrigin();
    // StartDrawing shifted the origin by the pad's top-left. The copy works in bitmap pixels, so
    // the shift is taken out and put back: a source at x 20 lands at -30 in a pad at x 50.
    dc.SetDeviceOrigin(0, 0);
    const wxRect src = m_source.GetDeviceArea();
    dc.DrawBitmap(m_source.GetBitmap(), src.x - m_device.x, src.y - m_device.y);
    dc.SetDeviceOrigin(origin.x, origin.y);
}
