/*
 * Draws through a small cache of cairo image surfaces. Draw forms a key from the caller's key, the
 * scale and the antialias mode, and looks for it in m_entries. On a miss it renders the whole
 * extent into a new surface and puts that in the empty or longest unused slot. Hit or miss, the
 * picture is then laid on the caller's context, shifted by the difference between the two origins.
 */
#include "track/FarViewPicture.h"

#include <algorithm>
#include <cmath>

#include <cairo.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>

#include "scenery/DrawSurface.h"

namespace {

// The mapping of the wxDC copied onto one drawing into a picture whose
// pixel (0, 0) lies on the device at (left, top).
void CopyMapping(const wxDC& from, wxDC& to, int left, int top)
{
    to.SetMapMode(from.GetMapMode());
    double sx = 1, sy = 1;
    from.GetUserScale(&sx, &sy);
    to.SetUserScale(sx, sy);
    from.GetLogicalScale(&sx, &sy);
    to.SetLogicalScale(sx, sy);
    const wxPoint logical = from.GetLogicalOrigin();
    to.SetLogicalOrigin(logical.x, logical.y);
    const wxPoint device = from.GetDeviceOrigin();
    // Device pixel (left, top) becomes pixel (0, 0): an origin of 100 with left at 96 becomes 4.
    to.SetDeviceOrigin(device.x - left, device.y - top);
    if (from.GetPen().IsOk())
        to.SetPen(from.GetPen());
    if (from.GetBrush().IsOk())
        to.SetBrush(from.GetBrush());
    if (from.GetFont().IsOk())
        to.SetFont(from.GetFont());
    to.SetTextForeground(from.GetTextForeground());
    to.SetTextBackground(from.GetTextBackground());
    to.SetBackgroundMode(from.GetBackgroundMode());
}

bool SameScale(const cairo_matrix_t& a, const cairo_matrix_t& b)
{
    // Offsets are left out, since Draw compares them separately with the shift taken into account.
    return a.xx == b.xx && a.yx == b.yx && a.xy == b.xy && a.yy == b.yy;
}

} // namespace

FarViewPicture::~FarViewPicture()
{
    Clear();
}

void FarViewPicture::Clear()
{
    for (Entry& e : m_entries) {
        if (e.surface)
            cairo_surface_destroy(e.surface);
        // Entry does not free its surface itself, so the surface has to go before the reset.
        e = Entry();
    }
}

bool FarViewPicture::Draw(wxDC& dc, const std::string& key, const std::function<CRect()>& extent,
                          const std::function<void(wxDC&, const wxSize&)>& draw)
{
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    cairo_t* cr = gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
    if (!cr)
        return false;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    std::string full = key;
    // Only the scale terms join the key. The offsets x0 and y0 stay out, so a scrolled view still
    // finds its picture.
    AppendKeyBytes(full, m.xx);
    AppendKeyBytes(full, m.yx);
    AppendKeyBytes(full, m.xy);
    AppendKeyBytes(full, m.yy);
    full += static_cast<char>(cairo_get_antialias(cr));

    Entry* entry = nullptr;
    for (Entry& e : m_entries)
        if (e.surface && e.key == full)
            entry = &e;
    if (!entry) {
        CRect ext = extent();
        ext.NormalizeRect();
        const double box[4] = {double(ext.left), double(ext.top), double(ext.right),
                               double(ext.bottom)};
        double device[4];
        UserBoxToDevice(cr, box, device);
        const double l = device[0], t = device[1], r = device[2], b = device[3];
        // Written as a negated test so that a NaN from the mapping is refused as well.
        if (!(r - l < kMaxSide && b - t < kMaxSide))
            return false;
        // A pixel more on each side for the shades of the edges; hatches
        // repeat every 8 device pixels, so the picture starts on one.
        auto alignDown = [](double v) {
            // An edge at 21.4 goes to 21, then 20, then down to 16. Floor also takes negative
            // edges downwards: -3.2 ends at -8.
            return static_cast<int>(std::floor((std::floor(v) - 1) / 8.0)) * 8;
        };
        const int left = alignDown(l), top = alignDown(t);
        const int w = static_cast<int>(std::ceil(r)) + 1 - left;
        const int h = static_cast<int>(std::ceil(b)) + 1 - top;
        // Multiplied as doubles. A 2048 by 2048 picture just fits the limit.
        if (w <= 0 || h <= 0 || double(w) * h > kMaxPixels)
            return false;
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            // A failed create still returns a surface object, which is destroyed like any other.
            cairo_surface_destroy(surface);
            return false;
        }
        cairo_t* own = cairo_create(surface);
        // Antialiasing and font options follow the caller's context, so kept shapes and text look
        // as if drawn directly.
        cairo_set_antialias(own, cairo_get_antialias(cr));
        cairo_font_options_t* fonts = cairo_font_options_create();
        cairo_get_font_options(cr, fonts);
        cairo_set_font_options(own, fonts);
        cairo_font_options_destroy(fonts);
        // Held once more while the toolkit uses it, whether or not the
        // toolkit takes a reference of its own.
        cairo_reference(own);
        cairo_matrix_t pm{};
        bool mapped = false;
        {
            // The inner block ends the wxGCDC and its graphics context before the references are
            // dropped and the surface is used.
            wxGraphicsContext* ogc =
                wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(own);
            if (ogc) {
                wxGCDC odc(ogc);
                CopyMapping(dc, odc, left, top);
                cairo_get_matrix(own, &pm);
                // Only a drawing mapped as the caller's, shifted by whole
                // pixels, may stand in for it.
                mapped = SameScale(pm, m) && std::abs(pm.x0 - (m.x0 - left)) < 1e-6 &&
                         std::abs(pm.y0 - (m.y0 - top)) < 1e-6;
                if (mapped)
                    draw(odc, wxSize(w, h));
            }
        }
        // The count is read once, before the first drop, because the context may no longer be
        // touched after the last one.
        for (unsigned refs = cairo_get_reference_count(own); refs > 0; --refs)
            cairo_destroy(own);
        // Finishes pending drawing so that the pixels are complete before they serve as a source.
        cairo_surface_flush(surface);
        if (!mapped) {
            cairo_surface_destroy(surface);
            return false;
        }
        // An empty slot is taken first, otherwise the one with the smallest lastUse.
        entry = &m_entries[0];
        for (Entry& e : m_entries)
            if (!e.surface || e.lastUse < entry->lastUse)
                entry = &e;
        // The slot owns its surface, so the old picture is freed before the new one overwrites the
        // pointer.
        if (entry->surface)
            cairo_surface_destroy(entry->surface);
        *entry = Entry{full, pm.xx, pm.yx, pm.xy, pm.yy, pm.x0, pm.y0, surface, 0};
        ++m_made;
    }
    entry->lastUse = ++m_uses;

    // The picture's pixels seen from the device: a shift, whole pixels
    // when the view lies where it lay when the picture was made.
    const double dx = entry->x0 - m.x0, dy = entry->y0 - m.y0;
    // Worked example: made with the view's x0 at 130.25 and left at 96, the picture has x0 34.25,
    // so dx is -96 and the picture lands at device x 96. If the view scrolls to 140.25, dx is -106
    // and it lands at 106.
    cairo_save(cr);
    // From here to the restore, units are device pixels; the caller's mapping would scale the
    // picture a second time.
    cairo_identity_matrix(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(entry->surface);
    cairo_matrix_t shift;
    cairo_matrix_init_translate(&shift, dx, dy);
    cairo_pattern_set_matrix(pattern, &shift);
    const bool whole = dx == std::round(dx) && dy == std::round(dy);
    // A whole shift copies pixels unchanged; a shift such as -96.5 has to blend neighbours.
    cairo_pattern_set_filter(pattern, whole ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
    cairo_set_source(cr, pattern);
    cairo_new_path(cr);
    cairo_rectangle(cr, -dx, -dy, cairo_image_surface_get_width(entry->surface),
                    cairo_image_surface_get_height(entry->surface));
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
    cairo_restore(cr);
    return true;
}
