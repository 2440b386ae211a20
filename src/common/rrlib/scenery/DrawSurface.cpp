#include "scenery/DrawSurface.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <map>
#include <new>
#include <string_view>
#include <unordered_map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cairo.h>
#include <wx/dc.h>
#include <wx/graphics.h>
#include <wx/image.h>

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

void SetColour(cairo_t* cr, COLORREF c)
{
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

// The 8 × 8 cell of a hatch, lines opaque in the colour, the rest clear.
cairo_surface_t* MakeHatchCell(COLORREF c, int type)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS)
        return s;
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const uint32_t on = 0xFF000000u | (static_cast<uint32_t>(GetRValue(c)) << 16) |
                        (static_cast<uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
    for (int y = 0; y < 8; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < 8; ++x) {
            const bool h = y == 7, v = x == 7, f = x == y, b = x + y == 7;
            bool set = false;
            switch (type) {
            case 0: set = h; break;
            case 1: set = v; break;
            case 2: set = f; break;
            case 3: set = b; break;
            case 4: set = h || v; break;
            case 5: set = f || b; break;
            default: break;
            }
            row[x] = set ? on : 0u;
        }
    }
    cairo_surface_mark_dirty(s);
    return s;
}

// The cells made so far, kept per thread: a far view paints hundreds of
// hatches in a handful of colours.
cairo_surface_t* HatchCell(COLORREF c, int type)
{
    struct Cells {
        std::map<std::pair<COLORREF, int>, cairo_surface_t*> made;
        ~Cells()
        {
            for (auto& [key, cell] : made)
                cairo_surface_destroy(cell);
        }
    };
    thread_local Cells cells;
    constexpr size_t kMaxCells = 64;
    const auto key = std::make_pair(c, type);
    if (auto it = cells.made.find(key); it != cells.made.end())
        return it->second;
    if (cells.made.size() >= kMaxCells) {
        for (auto& [k, cell] : cells.made)
            cairo_surface_destroy(cell);
        cells.made.clear();
    }
    return cells.made.emplace(key, MakeHatchCell(c, type)).first->second;
}

// A repeating pattern laid out in device pixels, whatever the transform.
void SetDevicePattern(cairo_t* cr, cairo_surface_t* cell)
{
    cairo_pattern_t* p = cairo_pattern_create_for_surface(cell);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    cairo_pattern_set_matrix(p, &m);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

cairo_matrix_t ToCairo(const Affine& a)
{
    cairo_matrix_t m;
    cairo_matrix_init(&m, a.xx, a.yx, a.xy, a.yy, a.x0, a.y0);
    return m;
}

void AppendOutline(cairo_t* cr, const ShapeOutline& outline)
{
    for (const ShapeOutline::Cmd& c : outline.Commands()) {
        switch (c.op) {
        case ShapeOutline::Op::Move: cairo_move_to(cr, c.x[0], c.y[0]); break;
        case ShapeOutline::Op::Line: cairo_line_to(cr, c.x[0], c.y[0]); break;
        case ShapeOutline::Op::Curve:
            cairo_curve_to(cr, c.x[0], c.y[0], c.x[1], c.y[1], c.x[2], c.y[2]);
            break;
        case ShapeOutline::Op::Close: cairo_close_path(cr); break;
        }
    }
    cairo_set_fill_rule(cr, outline.rule == ShapeOutline::Rule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD
                                                                        : CAIRO_FILL_RULE_WINDING);
}

} // namespace

// --- Affine

Affine Affine::Rotation(double degrees, double cx, double cy)
{
    const double a = degrees * kDegToRad;
    const double c = std::cos(a), s = std::sin(a);
    Affine m;
    m.xx = c;
    m.xy = -s;
    m.yx = s;
    m.yy = c;
    m.x0 = cx - c * cx + s * cy;
    m.y0 = cy - s * cx - c * cy;
    return m;
}

Affine Affine::After(const Affine& f) const
{
    Affine r;
    r.xx = xx * f.xx + xy * f.yx;
    r.xy = xx * f.xy + xy * f.yy;
    r.yx = yx * f.xx + yy * f.yx;
    r.yy = yx * f.xy + yy * f.yy;
    r.x0 = xx * f.x0 + xy * f.y0 + x0;
    r.y0 = yx * f.x0 + yy * f.y0 + y0;
    return r;
}

void Affine::Apply(double& x, double& y) const
{
    const double nx = xx * x + xy * y + x0;
    y = yx * x + yy * y + y0;
    x = nx;
}

// --- ShapeOutline

void ShapeOutline::MoveTo(double x, double y)
{
    m_ops.push_back({Op::Move, {x, 0, 0}, {y, 0, 0}});
}

void ShapeOutline::LineTo(double x, double y)
{
    m_ops.push_back({Op::Line, {x, 0, 0}, {y, 0, 0}});
}

void ShapeOutline::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3)
{
    m_ops.push_back({Op::Curve, {x1, x2, x3}, {y1, y2, y3}});
}

void ShapeOutline::Close()
{
    m_ops.push_back({Op::Close, {0, 0, 0}, {0, 0, 0}});
}

void ShapeOutline::AddRect(const CRect& r)
{
    MoveTo(r.left, r.top);
    LineTo(r.right, r.top);
    LineTo(r.right, r.bottom);
    LineTo(r.left, r.bottom);
    Close();
}

void ShapeOutline::AddEllipse(const CRect& r)
{
    // Four quarter curves with the usual 0.5523 control distance.
    constexpr double k = 0.5522847498;
    const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
    const double rx = (r.right - r.left) / 2.0, ry = (r.bottom - r.top) / 2.0;
    MoveTo(cx + rx, cy);
    CurveTo(cx + rx, cy + k * ry, cx + k * rx, cy + ry, cx, cy + ry);
    CurveTo(cx - k * rx, cy + ry, cx - rx, cy + k * ry, cx - rx, cy);
    CurveTo(cx - rx, cy - k * ry, cx - k * rx, cy - ry, cx, cy - ry);
    CurveTo(cx + k * rx, cy - ry, cx + rx, cy - k * ry, cx + rx, cy);
    Close();
}

void ShapeOutline::AddPolygon(const std::vector<CPoint>& pts)
{
    if (pts.size() < 3)
        return;
    MoveTo(pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i)
        LineTo(pts[i].x, pts[i].y);
    Close();
}

void ShapeOutline::Transform(const Affine& m)
{
    for (Cmd& c : m_ops)
        for (int i = 0; i < 3; ++i)
            m.Apply(c.x[i], c.y[i]);
}

CRect ShapeOutline::GetBounds() const
{
    bool any = false;
    double l = 0, t = 0, r = 0, b = 0;
    for (const Cmd& c : m_ops) {
        const int n = c.op == Op::Curve ? 3 : c.op == Op::Close ? 0 : 1;
        for (int i = 0; i < n; ++i) {
            if (!any) {
                l = r = c.x[i];
                t = b = c.y[i];
                any = true;
            }
            l = std::min(l, c.x[i]);
            r = std::max(r, c.x[i]);
            t = std::min(t, c.y[i]);
            b = std::max(b, c.y[i]);
        }
    }
    if (!any)
        return CRect();
    return CRect(static_cast<int>(std::floor(l)), static_cast<int>(std::floor(t)),
                 static_cast<int>(std::ceil(r)), static_cast<int>(std::ceil(b)));
}

// --- ShapeRegion

bool ShapeRegion::IsEmpty() const
{
    return std::all_of(figures.begin(), figures.end(),
                       [](const ShapeOutline& f) { return f.IsEmpty(); });
}

void ShapeRegion::Transform(const Affine& m)
{
    for (ShapeOutline& f : figures)
        f.Transform(m);
}

bool ShapeRegion::Contains(double x, double y) const
{
    if (IsEmpty())
        return false;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(s);
    bool inside = false;
    for (const ShapeOutline& f : figures) {
        if (f.IsEmpty())
            continue;
        cairo_new_path(cr);
        AppendOutline(cr, f);
        if (cairo_in_fill(cr, x, y)) {
            inside = true;
            break;
        }
    }
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return inside;
}

CRect ShapeRegion::GetBounds() const
{
    CRect out;
    bool any = false;
    for (const ShapeOutline& f : figures) {
        if (f.IsEmpty())
            continue;
        const CRect b = f.GetBounds();
        if (!any)
            out = b;
        else
            out.UnionRect(out, b);
        any = true;
    }
    return out;
}

// --- SurfacePicture

SurfacePicture::SurfacePicture(const wxImage& image, std::optional<COLORREF> key)
{
    if (!image.IsOk() || image.GetWidth() <= 0 || image.GetHeight() <= 0)
        return;
    m_width = image.GetWidth();
    m_height = image.GetHeight();
    m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_width, m_height);
    if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(m_surface);
        m_surface = nullptr;
        return;
    }
    cairo_surface_flush(m_surface);
    unsigned char* dst = cairo_image_surface_get_data(m_surface);
    const int stride = cairo_image_surface_get_stride(m_surface);
    const unsigned char* rgb = image.GetData();
    const unsigned char* alpha = image.HasAlpha() ? image.GetAlpha() : nullptr;
    const bool keyed = key.has_value();
    const unsigned char kr = keyed ? GetRValue(*key) : 0, kg = keyed ? GetGValue(*key) : 0,
                        kb = keyed ? GetBValue(*key) : 0;
    for (int y = 0; y < m_height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(dst + y * stride);
        for (int x = 0; x < m_width; ++x, rgb += 3) {
            uint32_t a = alpha ? *alpha++ : 255u;
            if (keyed && rgb[0] == kr && rgb[1] == kg && rgb[2] == kb)
                a = 0;
            const uint32_t r = rgb[0] * a / 255, g = rgb[1] * a / 255, b = rgb[2] * a / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(m_surface);
}

SurfacePicture::SurfacePicture(int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(m_surface);
        m_surface = nullptr;
        return;
    }
    m_width = width;
    m_height = height;
}

SurfacePicture::SurfacePicture(SurfacePicture&& o) noexcept
    : m_surface(o.m_surface), m_width(o.m_width), m_height(o.m_height)
{
    o.m_surface = nullptr;
}

SurfacePicture& SurfacePicture::operator=(SurfacePicture&& o) noexcept
{
    if (this != &o) {
        if (m_surface)
            cairo_surface_destroy(m_surface);
        m_surface = o.m_surface;
        m_width = o.m_width;
        m_height = o.m_height;
        o.m_surface = nullptr;
    }
    return *this;
}

SurfacePicture::~SurfacePicture()
{
    if (m_surface)
        cairo_surface_destroy(m_surface);
}

// --- AreaPaint

AreaPaint AreaPaint::Solid(COLORREF c)
{
    AreaPaint p;
    p.kind = Kind::Solid;
    p.colour = c;
    return p;
}

AreaPaint AreaPaint::Hatch(COLORREF background, COLORREF lines, int type)
{
    AreaPaint p;
    p.kind = Kind::Hatch;
    p.colour = background;
    p.hatchColour = lines;
    p.hatchType = type;
    return p;
}

// --- DrawSurface

DrawSurface::DrawSurface(wxDC& dc)
{
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    if (gc)
        m_cr = static_cast<cairo_t*>(gc->GetNativeContext());
    if (m_cr)
        cairo_save(m_cr);
}

DrawSurface::DrawSurface(cairo_surface_t* target)
{
    if (!target)
        return;
    m_cr = cairo_create(target);
    m_ownsContext = true;
}

DrawSurface::~DrawSurface()
{
    if (!m_cr)
        return;
    if (m_ownsContext) {
        cairo_surface_flush(cairo_get_target(m_cr));
        cairo_destroy(m_cr);
    } else {
        cairo_restore(m_cr);
    }
}

void DrawSurface::SetMapping(double scale, double originX, double originY)
{
    if (!m_cr || scale <= 0)
        return;
    cairo_identity_matrix(m_cr);
    cairo_scale(m_cr, 1.0 / scale, 1.0 / scale);
    cairo_translate(m_cr, -originX, -originY);
}

void DrawSurface::SetAntialias(bool on)
{
    if (m_cr)
        cairo_set_antialias(m_cr, on ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

void DrawSurface::Save()
{
    if (m_cr)
        cairo_save(m_cr);
}

void DrawSurface::Restore()
{
    if (m_cr)
        cairo_restore(m_cr);
}

void DrawSurface::Transform(const Affine& m)
{
    if (!m_cr)
        return;
    const cairo_matrix_t cm = ToCairo(m);
    cairo_transform(m_cr, &cm);
}

Affine DrawSurface::UserToDevice() const
{
    Affine a;
    if (!m_cr)
        return a;
    cairo_matrix_t m;
    cairo_get_matrix(m_cr, &m);
    a.xx = m.xx;
    a.yx = m.yx;
    a.xy = m.xy;
    a.yy = m.yy;
    a.x0 = m.x0;
    a.y0 = m.y0;
    return a;
}

namespace {

// A length along x taken through one of cairo's distance maps.
double MapLength(cairo_t* cr, void (*map)(cairo_t*, double*, double*), double length)
{
    if (!cr)
        return length;
    double dx = length, dy = 0;
    map(cr, &dx, &dy);
    return std::hypot(dx, dy);
}

} // namespace

double DrawSurface::DeviceToLogical(double pixels) const
{
    return MapLength(m_cr, cairo_device_to_user_distance, pixels);
}

double DrawSurface::LogicalToDevice(double units) const
{
    return MapLength(m_cr, cairo_user_to_device_distance, units);
}

void DrawSurface::AppendPath(const ShapeOutline& outline)
{
    AppendOutline(m_cr, outline);
}

void DrawSurface::ClipTo(const ShapeOutline& outline)
{
    if (!m_cr)
        return;
    cairo_new_path(m_cr);
    AppendPath(outline);
    cairo_clip(m_cr);
}

void DrawSurface::ClipTo(const CRect& r)
{
    if (!m_cr || (r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0))
        return;
    CRect n = r;
    n.NormalizeRect();
    cairo_new_path(m_cr);
    cairo_rectangle(m_cr, n.left, n.top, n.Width(), n.Height());
    cairo_clip(m_cr);
}

void DrawSurface::ClipOut(const ShapeOutline& outline)
{
    if (!m_cr || outline.IsEmpty())
        return;
    // What is left is a frame around the figure, filled even-odd: the
    // present clip's box together with the figure's, and the figure.
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    cairo_clip_extents(m_cr, &x0, &y0, &x1, &y1);
    const CRect b = outline.GetBounds();
    x0 = std::min<double>(x0, b.left) - 1;
    y0 = std::min<double>(y0, b.top) - 1;
    x1 = std::max<double>(x1, b.right) + 1;
    y1 = std::max<double>(y1, b.bottom) + 1;
    cairo_new_path(m_cr);
    cairo_rectangle(m_cr, x0, y0, x1 - x0, y1 - y0);
    AppendPath(outline);
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(m_cr);
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
}

void DrawSurface::ClipOut(const ShapeRegion& region)
{
    // One figure at a time: even-odd over figures that overlap would let
    // their common part through again.
    for (const ShapeOutline& f : region.figures)
        ClipOut(f);
}

void DrawSurface::SetSource(const AreaPaint& paint, bool background)
{
    switch (paint.kind) {
    case AreaPaint::Kind::Solid: SetColour(m_cr, paint.colour); break;
    case AreaPaint::Kind::Hatch:
        if (background) {
            SetColour(m_cr, paint.colour);
        } else {
            SetDevicePattern(m_cr, HatchCell(paint.hatchColour, paint.hatchType));
        }
        break;
    case AreaPaint::Kind::Picture:
        if (paint.picture && paint.picture->IsOk())
            SetDevicePattern(m_cr, paint.picture->Get());
        break;
    case AreaPaint::Kind::None: break;
    }
}

void DrawSurface::Fill(const ShapeRegion& region, const AreaPaint& paint)
{
    for (const ShapeOutline& f : region.figures)
        Fill(f, paint);
}

bool DrawSurface::BeginPaintedPath(const ShapeOutline& outline, const AreaPaint& paint)
{
    if (!m_cr || outline.IsEmpty() || paint.kind == AreaPaint::Kind::None)
        return false;
    if (paint.kind == AreaPaint::Kind::Picture && !(paint.picture && paint.picture->IsOk()))
        return false;
    cairo_save(m_cr);
    if (m_coarseSmallShapes && IsSmallOnDevice(outline)) {
        cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_FAST);
        cairo_set_tolerance(m_cr, kCoarseTolerancePixels);
    }
    cairo_new_path(m_cr);
    AppendPath(outline);
    return true;
}

void DrawSurface::FinishPaintedPath(const AreaPaint& paint, void (*op)(cairo_t*),
                                    void (*preserveOp)(cairo_t*))
{
    // A hatch shows its lines over the background colour, as an opaque
    // Windows hatch brush does.
    if (paint.kind == AreaPaint::Kind::Hatch) {
        SetSource(paint, true);
        preserveOp(m_cr);
    }
    SetSource(paint, false);
    op(m_cr);
    cairo_restore(m_cr);
}

bool DrawSurface::IsSmallOnDevice(const ShapeOutline& outline) const
{
    const CRect b = outline.GetBounds();
    return LogicalToDevice(std::max(b.Width(), b.Height())) < kCoarseShapePixels;
}

void DrawSurface::Fill(const ShapeOutline& outline, const AreaPaint& paint)
{
    if (BeginPaintedPath(outline, paint))
        FinishPaintedPath(paint, cairo_fill, cairo_fill_preserve);
}

void DrawSurface::Stroke(const ShapeOutline& outline, const AreaPaint& paint,
                         const StrokeStyle& style)
{
    if (!BeginPaintedPath(outline, paint))
        return;
    const double minWidth = DeviceToLogical(1.0);
    cairo_set_line_width(m_cr, std::max(style.width, minWidth));
    cairo_set_line_cap(m_cr, style.flatCaps ? CAIRO_LINE_CAP_BUTT : CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(m_cr, style.miterJoins ? CAIRO_LINE_JOIN_MITER : CAIRO_LINE_JOIN_ROUND);
    FinishPaintedPath(paint, cairo_stroke, cairo_stroke_preserve);
}

void DrawSurface::FillRect(const CRect& r, COLORREF c)
{
    ShapeOutline o;
    CRect n = r;
    n.NormalizeRect();
    o.AddRect(n);
    Fill(o, AreaPaint::Solid(c));
}

void DrawSurface::DrawLine(const CPoint& a, const CPoint& b, COLORREF c, double width)
{
    ShapeOutline o;
    o.MoveTo(a.x, a.y);
    o.LineTo(b.x, b.y);
    Stroke(o, AreaPaint::Solid(c), {width, true, false});
}

cairo_pattern_t* DrawSurface::QuadPattern(const SurfacePicture& pic, double ulx, double uly,
                                          double urx, double ury, double llx, double lly,
                                          bool smooth, bool blendOnly) const
{
    const double w = pic.Width(), h = pic.Height();
    // Picture space → logical: (0,0) → ul, (w,0) → ur, (0,h) → ll.
    cairo_matrix_t m;
    cairo_matrix_init(&m, (urx - ulx) / w, (ury - uly) / w, (llx - ulx) / h, (lly - uly) / h, ulx,
                      uly);
    if (cairo_matrix_invert(&m) != CAIRO_STATUS_SUCCESS)
        return nullptr; // a degenerate parallelogram covers nothing
    cairo_pattern_t* p = cairo_pattern_create_for_surface(pic.Get());
    cairo_pattern_set_matrix(p, &m);
    // Smoothing serves a picture drawn smaller than it is; an enlarged one
    // keeps its pixels sharp, as a halftone stretch did.
    double sx = 1, sy = 0, tx = 0, ty = 1;
    cairo_user_to_device_distance(m_cr, &sx, &sy);
    cairo_user_to_device_distance(m_cr, &tx, &ty);
    const double across = std::hypot(urx - ulx, ury - uly) * std::hypot(sx, sy) / w;
    const double down = std::hypot(llx - ulx, lly - uly) * std::hypot(tx, ty) / h;
    // Blending neighbours also places a picture shown at its own size
    // between pixels.
    const double limit = blendOnly ? 1.001 : 1.0;
    const bool shrinking = across < limit || down < limit;
    const cairo_filter_t smoothing = blendOnly ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_GOOD;
    cairo_pattern_set_filter(p, smooth && shrinking ? smoothing : CAIRO_FILTER_NEAREST);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_NONE);
    return p;
}

void DrawSurface::FillWithPattern(const ShapeOutline* outline, cairo_pattern_t* p,
                                  const double* quad)
{
    cairo_save(m_cr);
    cairo_new_path(m_cr);
    // Filling the shape with the pattern needs no clip mask, which would
    // cost a pass over the whole clip area for every shape.
    if (outline) {
        AppendPath(*outline);
    } else {
        cairo_move_to(m_cr, quad[0], quad[1]);
        cairo_line_to(m_cr, quad[2], quad[3]);
        cairo_line_to(m_cr, quad[2] + quad[4] - quad[0], quad[3] + quad[5] - quad[1]);
        cairo_line_to(m_cr, quad[4], quad[5]);
        cairo_close_path(m_cr);
    }
    cairo_set_source(m_cr, p);
    cairo_fill(m_cr);
    cairo_pattern_destroy(p);
    cairo_restore(m_cr);
}

void DrawSurface::DrawPicture(const SurfacePicture& pic, double ulx, double uly, double urx,
                              double ury, double llx, double lly, bool smooth,
                              const ShapeOutline* within)
{
    if (!m_cr || !pic.IsOk())
        return;
    if (cairo_pattern_t* p = QuadPattern(pic, ulx, uly, urx, ury, llx, lly, smooth)) {
        const double quad[6] = {ulx, uly, urx, ury, llx, lly};
        FillWithPattern(within, p, quad);
    }
}

void DrawSurface::DrawPicture(const SurfacePicture& pic, double x, double y, double w, double h,
                              bool smooth)
{
    DrawPicture(pic, x, y, x + w, y, x, y + h, smooth);
}

void DrawSurface::DrawPictureInDeviceBox(const SurfacePicture& pic, double ulx, double uly,
                                         double urx, double ury, double llx, double lly,
                                         bool smooth)
{
    if (!m_cr || !pic.IsOk())
        return;
    cairo_pattern_t* p = QuadPattern(pic, ulx, uly, urx, ury, llx, lly, smooth, true);
    if (!p)
        return;
    double xs[4] = {ulx, urx, llx, urx + llx - ulx}, ys[4] = {uly, ury, lly, ury + lly - uly};
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(m_cr, &xs[i], &ys[i]);
        x0 = i ? std::min(x0, xs[i]) : xs[i];
        y0 = i ? std::min(y0, ys[i]) : ys[i];
        x1 = i ? std::max(x1, xs[i]) : xs[i];
        y1 = i ? std::max(y1, ys[i]) : ys[i];
    }
    cairo_save(m_cr);
    // The pattern keeps the user space it is set in.
    cairo_set_source(m_cr, p);
    cairo_pattern_destroy(p);
    cairo_identity_matrix(m_cr);
    cairo_new_path(m_cr);
    const double left = std::floor(x0), top = std::floor(y0);
    cairo_rectangle(m_cr, left, top, std::ceil(x1) - left, std::ceil(y1) - top);
    cairo_fill(m_cr);
    cairo_restore(m_cr);
}

void DrawSurface::TilePicture(const SurfacePicture& pic, const ShapeOutline& within, double tw,
                              double th, bool mirrorX, bool mirrorY)
{
    if (!m_cr || !pic.IsOk() || tw <= 0 || th <= 0)
        return;
    const double w = pic.Width(), h = pic.Height();
    // One repeating pattern does what a loop of tiles on multiples of the
    // tile size would; a mirrored tile is the pattern reflected in the tile.
    cairo_pattern_t* p = cairo_pattern_create_for_surface(pic.Get());
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, w / tw, h / th);
    if (mirrorX || mirrorY) {
        cairo_matrix_t flip;
        cairo_matrix_init(&flip, mirrorX ? -1 : 1, 0, 0, mirrorY ? -1 : 1, mirrorX ? w : 0,
                          mirrorY ? h : 0);
        cairo_matrix_multiply(&m, &m, &flip);
    }
    cairo_pattern_set_matrix(p, &m);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(p, CAIRO_FILTER_GOOD);
    FillWithPattern(&within, p, nullptr);
}

namespace {

// A small shape drawn once, kept with its place relative to the whole
// device pixel of the transform's origin. Everything a drawing reads of it
// (the key it is checked by, the runs, the pixels) lies in one piece of
// memory, and the pieces of shapes kept one after another lie one after
// another: a far view reads thousands of them in the order they were made,
// which the processor then fetches ahead, wherever the heap put anything.
struct KeptShape {
    // The covered pixels of each row as runs: most of a small shape's box is
    // clear and most of the rest opaque, so laying it over skips the one,
    // copies the other and blends only the shaded edges.
    struct Run {
        int16_t x0, x1;
        int16_t opaque;
    };
    uint32_t keyLength = 0;
    int width = 0, height = 0;
    int dx = 0, dy = 0;
    int runCount = 0;
    // A copy of the pixels that cairo owns, made only when cairo itself must
    // draw the shape: a target may keep it past the shape.
    mutable cairo_surface_t* picture = nullptr;

    static constexpr size_t kAlign = 64;
    static size_t Padded(size_t n) { return (n + kAlign - 1) / kAlign * kAlign; }
    // The bytes of a shape with a key of k bytes, r runs and w × h pixels.
    static size_t Bytes(size_t k, size_t r, int w, int h)
    {
        return Padded(sizeof(KeptShape) + k + r * sizeof(Run) + (size_t(h) + 1) * sizeof(int)) +
               size_t(w) * size_t(h) * 4;
    }
    const char* Key() const { return reinterpret_cast<const char*>(this + 1); }
    std::string_view KeyView() const { return {Key(), keyLength}; }
    const Run* Runs() const { return reinterpret_cast<const Run*>(Key() + keyLength); }
    // Runs of row y: [RowStart()[y], RowStart()[y + 1]).
    const int* RowStart() const { return reinterpret_cast<const int*>(Runs() + runCount); }
    int Stride() const { return width * 4; }
    const unsigned char* Pixels() const
    {
        return reinterpret_cast<const unsigned char*>(this) +
               Padded(sizeof(KeptShape) + keyLength + size_t(runCount) * sizeof(Run) +
                      (size_t(height) + 1) * sizeof(int));
    }
    cairo_surface_t* Picture() const
    {
        if (picture)
            return picture;
        picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        if (cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS) {
            cairo_surface_flush(picture);
            unsigned char* to = cairo_image_surface_get_data(picture);
            const int stride = cairo_image_surface_get_stride(picture);
            for (int y = 0; y < height; ++y)
                std::memcpy(to + size_t(y) * stride, Pixels() + size_t(y) * Stride(),
                            size_t(width) * 4);
            cairo_surface_mark_dirty(picture);
        }
        return picture;
    }
};
static_assert(alignof(KeptShape) <= KeptShape::kAlign);

// The runs of a drawn premultiplied picture, and where each row's begin.
void FindRuns(const unsigned char* data, int stride, int w, int h,
              std::vector<KeptShape::Run>& runs, std::vector<int>& rowStart)
{
    runs.clear();
    rowStart.assign(static_cast<size_t>(h) + 1, 0);
    for (int y = 0; y < h; ++y) {
        rowStart[static_cast<size_t>(y)] = static_cast<int>(runs.size());
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < w;) {
            const uint32_t a = row[x] >> 24;
            if (a == 0) {
                ++x;
                continue;
            }
            const bool opaque = a == 255;
            int end = x + 1;
            while (end < w) {
                const uint32_t b = row[end] >> 24;
                if (b == 0 || (b == 255) != opaque)
                    break;
                ++end;
            }
            runs.push_back({static_cast<int16_t>(x), static_cast<int16_t>(end),
                            static_cast<int16_t>(opaque)});
            x = end;
        }
    }
    rowStart[static_cast<size_t>(h)] = static_cast<int>(runs.size());
}

// Every set of kept pictures, and every emptying of one, gets a number
// never used before: a hint from a thread that has ended, whose set was
// made again at the same address, matches none.
std::atomic<unsigned long> g_keptGenerations{0};

// Kept per thread, each drawing its own contexts; dropped all at once when
// they grow past a few megabytes.
class KeptShapes {
public:
    ~KeptShapes() { Clear(); }
    const KeptShape* Find(const std::string& key, KeptHint* hint) const
    {
        // Shapes stay where they are until all are dropped.
        if (hint && hint->set == this && hint->generation == m_generation) {
            const auto* s = static_cast<const KeptShape*>(hint->entry);
            if (s->KeyView() == key)
                return s;
        }
        auto it = m_shapes.find(std::string_view(key));
        if (it == m_shapes.end())
            return nullptr;
        Remember(it->second, hint);
        return it->second;
    }
    // Packs the drawn picture (data, stride, w × h) away; null when there
    // is no memory for it.
    const KeptShape* Keep(const std::string& key, const unsigned char* data, int stride, int w,
                          int h, int dx, int dy, KeptHint* hint)
    {
        FindRuns(data, stride, w, h, m_runs, m_rowStart);
        if (m_pixels + long(w) * h > kMaxPixels)
            Clear();
        const size_t bytes = KeptShape::Bytes(key.size(), m_runs.size(), w, h);
        auto* place = static_cast<unsigned char*>(Allocate(bytes));
        if (!place)
            return nullptr;
        m_pixels += long(w) * h;
        auto* s = new (place) KeptShape;
        s->keyLength = static_cast<uint32_t>(key.size());
        s->width = w;
        s->height = h;
        s->dx = dx;
        s->dy = dy;
        s->runCount = static_cast<int>(m_runs.size());
        std::memcpy(place + sizeof(KeptShape), key.data(), key.size());
        std::memcpy(const_cast<KeptShape::Run*>(s->Runs()), m_runs.data(),
                    m_runs.size() * sizeof(KeptShape::Run));
        std::memcpy(const_cast<int*>(s->RowStart()), m_rowStart.data(),
                    m_rowStart.size() * sizeof(int));
        auto* pixels = const_cast<unsigned char*>(s->Pixels());
        for (int y = 0; y < h; ++y)
            std::memcpy(pixels + size_t(y) * s->Stride(), data + size_t(y) * stride,
                        size_t(w) * 4);
        m_shapes.emplace(s->KeyView(), s);
        Remember(s, hint);
        return s;
    }

private:
    static constexpr long kMaxPixels = 4L << 20;
    static constexpr size_t kBlockBytes = 1 << 20;
    struct FreeBytes {
        void operator()(unsigned char* p) const { std::free(p); }
    };
    struct Block {
        std::unique_ptr<unsigned char, FreeBytes> bytes;
        size_t size = 0;
    };
    void Remember(const KeptShape* s, KeptHint* hint) const
    {
        if (hint)
            *hint = KeptHint{this, m_generation, s};
    }
    // Room for one shape after the last one kept, in a block of its own
    // only when it is too large for any other.
    void* Allocate(size_t bytes)
    {
        if (m_block < m_blocks.size() && m_used + bytes > m_blocks[m_block].size) {
            ++m_block;
            m_used = 0;
        }
        while (m_block < m_blocks.size() && bytes > m_blocks[m_block].size)
            ++m_block;
        if (m_block == m_blocks.size()) {
            const size_t size = KeptShape::Padded(std::max(kBlockBytes, bytes));
            // Aligned to a cache line, as every shape within it.
            auto* raw = static_cast<unsigned char*>(std::aligned_alloc(KeptShape::kAlign, size));
            if (!raw)
                return nullptr;
            m_blocks.push_back({std::unique_ptr<unsigned char, FreeBytes>(raw), size});
            m_used = 0;
        }
        void* p = m_blocks[m_block].bytes.get() + m_used;
        m_used += KeptShape::Padded(bytes);
        return p;
    }
    // The blocks stay for the shapes kept after.
    void Clear()
    {
        for (auto& [key, shape] : m_shapes)
            if (shape->picture)
                cairo_surface_destroy(shape->picture);
        m_shapes.clear();
        m_pixels = 0;
        m_block = 0;
        m_used = 0;
        m_generation = ++g_keptGenerations;
    }
    std::unordered_map<std::string_view, const KeptShape*> m_shapes;
    std::vector<Block> m_blocks;
    size_t m_block = 0, m_used = 0;
    long m_pixels = 0;
    unsigned long m_generation = ++g_keptGenerations;
    std::vector<KeptShape::Run> m_runs;
    std::vector<int> m_rowStart;
};

// d × (255 − alpha) / 255 for the two channels in bits 0–7 and 16–23 at
// once, each rounded as the compositing of cairo rounds: (t + t / 256) / 256
// of t = d × (255 − alpha) + 128, which stays within its 16 bits.
inline uint32_t OverChannelPair(uint32_t d, uint32_t inverseAlpha)
{
    const uint32_t t = d * inverseAlpha + 0x00800080u;
    return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// A premultiplied pixel over another; no channel carries into the next, as
// a premultiplied channel is at most its alpha.
inline uint32_t OverPixel(uint32_t sp, uint32_t dp)
{
    const uint32_t inv = 255 - (sp >> 24);
    return sp + (OverChannelPair(dp >> 8 & 0x00FF00FFu, inv) << 8 |
                 OverChannelPair(dp & 0x00FF00FFu, inv));
}

#if defined(__SSE2__)
// OverPixel on the eight channels of two pixels widened to 16 bits.
inline __m128i OverWide(__m128i s, __m128i d)
{
    // Each pixel's alpha in all four of its lanes.
    __m128i a = _mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3));
    a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), a);
    // At most 255 × 255 + 0x80 + 0xFE: no lane overflows 16 bits.
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(d, inv), _mm_set1_epi16(0x80));
    return _mm_add_epi16(s, _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8));
}
#endif

// Lays the shaded run [x0, x1) of a premultiplied row over the target row:
// the same rounding pixel by pixel, four at a time where the processor can.
void OverRun(uint32_t* drow, const uint32_t* srow, int x0, int x1)
{
    int x = x0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; x + 4 <= x1; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(srow + x));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(drow + x));
        const __m128i lo = OverWide(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i hi = OverWide(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(drow + x), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < x1; ++x)
        drow[x] = OverPixel(srow[x], drow[x]);
}

// Lays the premultiplied picture over the context's image target straight
// into its pixels, within the clip, while the transform is the identity:
// through cairo every small picture costs a pattern and a compositing pass
// of its own. False, with nothing drawn, when the target or its clip
// allows no such thing.
bool LayOverPixels(cairo_t* cr, const KeptShape& shape, int px, int py)
{
    cairo_surface_t* target = cairo_get_target(cr);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE)
        return false;
    const cairo_format_t format = cairo_image_surface_get_format(target);
    if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32)
        return false;
    double offX = 0, offY = 0;
    cairo_surface_get_device_offset(target, &offX, &offY);
    if (offX != std::floor(offX) || offY != std::floor(offY))
        return false;
    // Device units, in whole pixels when the clip is a set of rectangles.
    cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
    if (clip->status != CAIRO_STATUS_SUCCESS) {
        cairo_rectangle_list_destroy(clip);
        return false;
    }
    cairo_surface_flush(target);
    unsigned char* data = cairo_image_surface_get_data(target);
    const int stride = cairo_image_surface_get_stride(target);
    const int tw = cairo_image_surface_get_width(target), th = cairo_image_surface_get_height(target);
    const unsigned char* src = shape.Pixels();
    const int srcStride = shape.Stride(), pw = shape.width, ph = shape.height;
    const int dx = static_cast<int>(offX), dy = static_cast<int>(offY);
    for (int i = 0; i < clip->num_rectangles; ++i) {
        const cairo_rectangle_t& c = clip->rectangles[i];
        // In device units, within the picture, the clip and the target.
        const int x0 = std::max({px, static_cast<int>(std::ceil(c.x)), -dx});
        const int y0 = std::max({py, static_cast<int>(std::ceil(c.y)), -dy});
        const int x1 = std::min({px + pw, static_cast<int>(std::floor(c.x + c.width)), tw - dx});
        const int y1 = std::min({py + ph, static_cast<int>(std::floor(c.y + c.height)), th - dy});
        if (x0 >= x1 || y0 >= y1)
            continue;
        // The clip in picture columns.
        const int c0 = x0 - px, c1 = x1 - px;
        const KeptShape::Run* runs = shape.Runs();
        const int* rowStart = shape.RowStart();
        // Each row of a large target lies in a page of its own, far from
        // the last one drawn: ask for all of them before waiting on any.
        for (int y = y0; y < y1; ++y) {
            const unsigned char* d = data + (y + dy) * stride + (dx + x0) * 4;
            __builtin_prefetch(d, 1);
            __builtin_prefetch(d + (x1 - x0 - 1) * 4, 1);
            __builtin_prefetch(src + (y - py) * srcStride + c0 * 4);
        }
        for (int y = y0; y < y1; ++y) {
            auto* drow = reinterpret_cast<uint32_t*>(data + (y + dy) * stride) + dx + px;
            const auto* srow = reinterpret_cast<const uint32_t*>(src + (y - py) * srcStride);
            const int row = y - py;
            for (int k = rowStart[row]; k < rowStart[row + 1]; ++k) {
                const KeptShape::Run& run = runs[k];
                const int a0 = std::max<int>(run.x0, c0), a1 = std::min<int>(run.x1, c1);
                if (a0 >= a1)
                    continue;
                if (run.opaque) {
                    std::memcpy(drow + a0, srow + a0, static_cast<size_t>(a1 - a0) * 4);
                    continue;
                }
                OverRun(drow, srow, a0, a1);
            }
        }
        cairo_surface_mark_dirty_rectangle(target, x0, y0, x1 - x0, y1 - y0);
    }
    cairo_rectangle_list_destroy(clip);
    return true;
}

} // namespace

void UserBoxToDevice(cairo_t* cr, const double box[4], double out[4])
{
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    for (int i = 0; i < 4; ++i) {
        double x = box[(i & 1) ? 2 : 0], y = box[(i & 2) ? 3 : 1];
        cairo_matrix_transform_point(&m, &x, &y);
        out[0] = i ? std::min(out[0], x) : x;
        out[2] = i ? std::max(out[2], x) : x;
        out[1] = i ? std::min(out[1], y) : y;
        out[3] = i ? std::max(out[3], y) : y;
    }
}

bool DrawKeptPicture(cairo_t* cr, std::string& key, const double box[4], double maxPixels,
                     const std::function<void(cairo_t*)>& draw, KeptHint* hint)
{
    if (!cr)
        return false;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // The device box, a pixel wider for the shades of the edges.
    double device[4];
    UserBoxToDevice(cr, box, device);
    const double l = device[0], t = device[1], r = device[2], b = device[3];
    if (!(r - l < maxPixels && b - t < maxPixels))
        return false;
    const int x0 = static_cast<int>(std::floor(l)) - 1, y0 = static_cast<int>(std::floor(t)) - 1;
    const int w = static_cast<int>(std::ceil(r)) + 1 - x0;
    const int h = static_cast<int>(std::ceil(b)) + 1 - y0;
    // Shifted by whole pixels a drawing covers the same shades; hatches
    // repeat every 8 pixels of the device.
    const double ox = std::floor(m.x0), oy = std::floor(m.y0);
    std::string& full = key;
    AppendKeyBytes(full, m.xx);
    AppendKeyBytes(full, m.yx);
    AppendKeyBytes(full, m.xy);
    AppendKeyBytes(full, m.yy);
    AppendKeyBytes(full, m.x0 - ox);
    AppendKeyBytes(full, m.y0 - oy);
    const int phase = (static_cast<int>(ox) & 7) | (static_cast<int>(oy) & 7) << 3;
    AppendKeyBytes(full, phase);
    AppendKeyBytes(full, cairo_get_antialias(cr));
    AppendKeyBytes(full, cairo_get_tolerance(cr));

    thread_local KeptShapes kept;
    const KeptShape* shape = kept.Find(full, hint);
    if (!shape) {
        cairo_surface_t* drawn = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        if (cairo_surface_status(drawn) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(drawn);
            return false;
        }
        // Drawn in the device space of the context, through its transform.
        cairo_surface_set_device_offset(drawn, -x0, -y0);
        cairo_t* own = cairo_create(drawn);
        cairo_set_matrix(own, &m);
        cairo_set_antialias(own, cairo_get_antialias(cr));
        cairo_set_tolerance(own, cairo_get_tolerance(cr));
        draw(own);
        cairo_destroy(own);
        cairo_surface_flush(drawn);
        shape = kept.Keep(full, cairo_image_surface_get_data(drawn),
                          cairo_image_surface_get_stride(drawn), w, h, x0 - static_cast<int>(ox),
                          y0 - static_cast<int>(oy), hint);
        cairo_surface_destroy(drawn);
        if (!shape)
            return false;
    }
    const int px = static_cast<int>(ox) + shape->dx, py = static_cast<int>(oy) + shape->dy;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    if (cairo_get_operator(cr) == CAIRO_OPERATOR_OVER && LayOverPixels(cr, *shape, px, py)) {
        cairo_restore(cr);
        return true;
    }
    cairo_surface_t* picture = shape->Picture();
    if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
        cairo_restore(cr);
        return false;
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_surface(cr, picture, px, py);
    cairo_new_path(cr);
    cairo_rectangle(cr, px, py, shape->width, shape->height);
    cairo_fill(cr);
    cairo_restore(cr);
    return true;
}

DrawSurface::DrawSurface(cairo_t* borrowed, bool coarseSmallShapes)
    : m_cr(borrowed), m_coarseSmallShapes(coarseSmallShapes)
{
    cairo_save(m_cr);
}

bool DrawSurface::DrawKept(std::string& key, const CRect& box,
                           const std::function<void(DrawSurface&)>& draw, KeptHint* hint)
{
    std::string& full = key;
    AppendKeyBytes(full, m_coarseSmallShapes);
    const double b[4] = {double(box.left), double(box.top), double(box.right), double(box.bottom)};
    return DrawKeptPicture(m_cr, full, b, kKeptShapePixels, [&](cairo_t* own) {
        DrawSurface on(own, m_coarseSmallShapes);
        draw(on);
    }, hint);
}

void DrawSurface::BeginLayer()
{
    if (m_cr)
        cairo_push_group(m_cr);
}

void DrawSurface::EndLayer(double opacity)
{
    if (!m_cr)
        return;
    cairo_pop_group_to_source(m_cr);
    cairo_paint_with_alpha(m_cr, std::clamp(opacity, 0.0, 1.0));
    cairo_set_source_rgb(m_cr, 0, 0, 0);
}

// --- own image surfaces

cairo_surface_t* CreateImageSurface(int width, int height, COLORREF fill)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    cairo_t* cr = cairo_create(s);
    SetColour(cr, fill);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    return s;
}

void DestroyImageSurface(cairo_surface_t* surface)
{
    if (surface)
        cairo_surface_destroy(surface);
}

wxImage SurfaceToImage(cairo_surface_t* surface)
{
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return wxImage();
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    wxImage img(w, h, false);
    img.InitAlpha();
    unsigned char* rgb = img.GetData();
    unsigned char* alpha = img.GetAlpha();
    bool opaque = true;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            const uint32_t px = row[x];
            const uint32_t a = px >> 24;
            auto un = [a](uint32_t c) { return a ? std::min<uint32_t>(255, c * 255 / a) : 0; };
            *rgb++ = static_cast<unsigned char>(un((px >> 16) & 0xFF));
            *rgb++ = static_cast<unsigned char>(un((px >> 8) & 0xFF));
            *rgb++ = static_cast<unsigned char>(un(px & 0xFF));
            *alpha++ = static_cast<unsigned char>(a);
            opaque = opaque && a == 255;
        }
    }
    if (opaque)
        img.ClearAlpha();
    return img;
}
