// The Loco View's detail render: see LocoViewRender.h.
#include "panels/LocoViewRender.h"

#include <cairo.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/region.h>

#include "foundation/Rounding.h"
#include "scenery/DrawSurface.h"
#include "track/Layout.h"
#include "view/DisplayFlags.h"
#include "view/ViewMapping.h"

namespace {

// Cairo image surfaces end at 32767 pixels a side.
constexpr int kMaxOverlaySide = 32767;

// The background picture as a surface, made once per picture.
struct LocoBackgroundCache {
    const unsigned char* data = nullptr;
    int width = 0, height = 0;
    SurfacePicture picture;

    const SurfacePicture* Get(const wxImage& image)
    {
        if (!image.IsOk())
            return nullptr;
        if (data != image.GetData() || width != image.GetWidth() || height != image.GetHeight()) {
            picture = SurfacePicture(image, std::nullopt);
            data = image.GetData();
            width = image.GetWidth();
            height = image.GetHeight();
        }
        return picture.IsOk() ? &picture : nullptr;
    }
};

// A context over a recording knows no size of its own; the drawing asks
// the DC for the picture's size (clips outside tunnel frames, for one).
class LocoRecordingDCImpl : public wxGCDCImpl {
public:
    LocoRecordingDCImpl(wxDC* owner, wxGraphicsContext* gc, int w, int h)
        : wxGCDCImpl(owner, gc), m_pictureWidth(w), m_pictureHeight(h)
    {
    }
    void DoGetSize(int* w, int* h) const override
    {
        if (w)
            *w = m_pictureWidth;
        if (h)
            *h = m_pictureHeight;
    }

private:
    int m_pictureWidth, m_pictureHeight;
};

class LocoRecordingDC : public wxDC {
public:
    LocoRecordingDC(wxGraphicsContext* gc, int w, int h) : wxDC(new LocoRecordingDCImpl(this, gc, w, h)) {}
};

LocoBackgroundCache& BackgroundCache()
{
    static LocoBackgroundCache cache;
    return cache;
}

CRect BackgroundPlace(const Layout& layout)
{
    const CPoint o = layout.GetBackgroundOrigin();
    const CSize s = layout.GetBackgroundSize();
    if (s.cx <= 0 || s.cy <= 0)
        return CRect(0, 0, layout.GetWidth(), layout.GetHeight());
    return CRect(o.x, o.y, o.x + s.cx, o.y + s.cy);
}

} // namespace

void OverlayPixelSize(const OverlayRequest& request, int& width, int& height)
{
    const double s = request.scale > 0 ? request.scale : 1.0;
    width = RoundHalfAway((request.rect.right - request.rect.left) / s);
    height = RoundHalfAway((request.rect.bottom - request.rect.top) / s);
}

cairo_surface_t* RecordLayoutSquare(const OverlayRequest& request)
{
    if (!request.layout || !(request.scale > 0))
        return nullptr;
    int w, h;
    OverlayPixelSize(request, w, h);
    if (w <= 0 || h <= 0 || w > kMaxOverlaySide || h > kMaxOverlaySide)
        return nullptr;
    Layout& layout = *request.layout;
    const cairo_rectangle_t extents{0, 0, double(w), double(h)};
    cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
    if (cairo_surface_status(recording) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(recording);
        return nullptr;
    }
    cairo_t* cr = cairo_create(recording);
    const double s = request.scale;
    const CRect& r = request.rect;

    // The fill colour under everything, then the stretched background.
    const COLORREF fill = layout.GetFillColor();
    cairo_set_source_rgb(cr, GetRValue(fill) / 255.0, GetGValue(fill) / 255.0,
                         GetBValue(fill) / 255.0);
    cairo_paint(cr);
    if ((request.flags & VF_BACKGROUND) && request.background) {
        if (const SurfacePicture* picture = BackgroundCache().Get(*request.background)) {
            const CRect place = BackgroundPlace(layout);
            cairo_save(cr);
            cairo_rectangle(cr, 0, 0, w, h);
            cairo_clip(cr);
            cairo_scale(cr, 1 / s, 1 / s);
            cairo_translate(cr, place.left - r.left, place.top - r.top);
            cairo_scale(cr, double(place.Width()) / picture->Width(),
                        double(place.Height()) / picture->Height());
            cairo_set_source_surface(cr, picture->Get(), 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            // The picture's edge pixels reach its edges instead of fading out.
            cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
            cairo_rectangle(cr, 0, 0, picture->Width(), picture->Height());
            cairo_fill(cr);
            cairo_restore(cr);
        }
    }

    // The layout through the layout drawing every view uses.
    {
        wxGraphicsRenderer* renderer = wxGraphicsRenderer::GetCairoRenderer();
        wxGraphicsContext* gc = renderer ? renderer->CreateContextFromNativeContext(cr) : nullptr;
        if (gc) {
            LocoRecordingDC dc(gc, w, h);
            ViewMapping mapping;
            mapping.scaleX = mapping.scaleY = 1 / s;
            mapping.origin = wxPoint(-RoundHalfAway(r.left / s), -RoundHalfAway(r.top / s));
            mapping.Apply(dc);
            const uint32_t kept = layout.GetDisplayFlags();
            const uint32_t flags = request.flags & ~VF_TRAINS;
            layout.SetDisplayFlags(flags);
            // The driver sees which way each switch lies ahead: the route
            // marks are drawn here (a thrown junction renders the detail
            // again); the editing view's action rings are not.
            LayoutDrawOptions options = PlainLayoutOptions(flags, false);
            options.tracks.routeMarks = true;
            options.tracks.actionRings = false;
            options.tracks.fullTables = true;
            layout.Draw(dc, &r, options);
            layout.SetDisplayFlags(kept);
        }
    }
    cairo_destroy(cr);
    cairo_surface_flush(recording);
    return recording;
}
