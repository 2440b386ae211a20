/*
 * Draws rectangles, ellipses and polylines or polygons, with fill, frame, picture, rotation and
 * translucency, onto a DrawSurface. Setup comes first and SetImage after it, since Setup clears
 * the image; then Render or RenderKept draws. Render stores the rotations in m_rotations, from
 * which the fill and frame steps turn the unrotated geometry. The subclasses supply that geometry
 * through BuildRegion, and PolyRenderer also replaces the framing, because its line is stroked
 * along the vertices instead of filled as a band between two outlines.
 */
#include "scenery/Renderer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include <wx/image.h>
#include <wx/log.h>

#include "foundation/Settings.h"
#include "scenery/BitmapUtil.h"
#include "scenery/CarImage.h"
#include "scenery/GeomUtil.h"

namespace {

// Line pictures decoded once per file version: every frame of a polyline
// with a picture line would otherwise decode the file again.
std::shared_ptr<const SurfacePicture> LinePicture(const CString& file)
{
    static std::mutex mutex;
    static std::map<std::string, std::pair<std::filesystem::file_time_type,
                                           std::shared_ptr<const SurfacePicture>>>
        cache;
    // A file whose time cannot be read gives no picture, whatever the cache holds for it.
    std::error_code ec;
    const std::filesystem::path p(file.c_str());
    const auto stamp = std::filesystem::last_write_time(p, ec);
    if (ec)
        return nullptr;
    // Held through the decoding as well, so two threads asking for the same new picture do not
    // both load it.
    std::lock_guard lock(mutex);
    auto it = cache.find(file.c_str());
    if (it != cache.end() && it->second.first == stamp)
        return it->second.second;
    wxImage img;
    std::shared_ptr<const SurfacePicture> pic;
    if (LoadPictureFile(file, img)) {
        auto made = std::make_shared<SurfacePicture>(img, std::nullopt);
        if (made->IsOk())
            pic = made;
    }
    // A failed load is stored as null under the same time stamp, so a broken file is not decoded
    // again until it changes. Replacing an entry does not pull the old picture from under a
    // drawing that still holds its shared pointer.
    cache[file.c_str()] = {stamp, pic};
    return pic;
}

Affine RotationsAffine(const RotationList* rotations)
{
    Affine m;
    if (!rotations)
        return m;
    // Rotations are applied in list order, each about its own centre, after those before it; with
    // different centres another order would put the shape elsewhere. RotatedCorners follows the
    // same order point by point.
    for (const RotationEntry& r : *rotations)
        if (r.angle != 0)
            m = Affine::Rotation(r.angle, r.centre.x, r.centre.y).After(m);
    return m;
}

} // namespace

std::array<CPoint, 4> RotatedCorners(const CRect& r, const RotationList* rotations)
{
    // The order is bottom-right, bottom-left, top-left, top-right. DrawBitmapFill reads m_corners
    // by these positions, so it must not change on one side alone.
    std::array<CPoint, 4> c{CPoint(r.right, r.bottom), CPoint(r.left, r.bottom),
                            CPoint(r.left, r.top), CPoint(r.right, r.top)};
    if (rotations)
        for (const RotationEntry& e : *rotations)
            if (e.angle != 0)
                for (CPoint& p : c)
                    p = RotatePoint(p, e.angle, e.centre);
    return c;
}

CSize TileSizeFor(const DrawSurface& surface, int w, int h)
{
    // A picture smaller than one logical unit would make a tile of 0, which
    // never advances.
    const int tw = static_cast<int>(surface.DeviceToLogical(w));
    const int th = static_cast<int>(surface.DeviceToLogical(h));
    return CSize(std::max(tw, 1), std::max(th, 1));
}

AreaPaint MakeLinePaint(const PaintSpec& line, std::shared_ptr<const SurfacePicture>& picture)
{
    switch (line.kind) {
    case 1: return AreaPaint::Solid(line.color);
    case 2: return AreaPaint::Hatch(line.color, line.hatch, line.hatchType);
    case 3: {
        if (line.bitmap.IsEmpty())
            return AreaPaint();
        // The paint carries just a raw pointer to the picture, so the caller must keep this shared
        // pointer alive until the drawing is done.
        picture = LinePicture(line.bitmap);
        if (!picture)
            return AreaPaint();
        AreaPaint p;
        p.kind = AreaPaint::Kind::Picture;
        p.picture = picture.get();
        return p;
    }
    default: return AreaPaint();
    }
}

AreaPaint MakeFillPaint(const PaintSpec& fill)
{
    if (fill.kind == 0)
        return AreaPaint();
    if (fill.kind == 2)
        return AreaPaint::Hatch(fill.color, fill.hatch, fill.hatchType);
    // Kinds other than 0 and 2 end here, a picture fill included: it falls back to its colour when
    // FillShape is reached without a loaded bitmap.
    return AreaPaint::Solid(fill.color);
}

// --- Renderer

void Renderer::Setup(const CRect& rect, const std::array<CPoint, 4>& corners, const ObjStyle& style,
                     const RotationList* rotations)
{
    // The rectangle is kept unrotated, for the regions and frame. The corners are kept separately
    // and serve the picture placement and GetImageRect.
    m_rect = rect;
    m_corners = corners;
    m_style = style;
    m_rotations = rotations ? *rotations : RotationList();
    m_image = nullptr;
    m_withMask = false;
}

void Renderer::SetImage(CarImage* image, bool withMask)
{
    m_image = image;
    m_withMask = withMask;
}

CRect Renderer::GrownRect() const
{
    CRect r = m_rect;
    r.NormalizeRect();
    const int half = m_style.lineWidth / 2;
    r.InflateRect(half, half);
    return r;
}

double Renderer::FrameWidth(const DrawSurface& surface) const
{
    // Never thinner than one device pixel, so that a thin frame does not vanish when zoomed out.
    return std::max<double>(m_style.lineWidth, surface.DeviceToLogical(1.0));
}

CRect Renderer::GetImageRect() const
{
    // Taken from the corners, not from m_rect or the rotations, so the corners given to Setup must
    // already be turned for this to enclose a rotated shape. The line width is not included.
    CRect r = PointsBoundingRect(std::vector<CPoint>(m_corners.begin(), m_corners.end()));
    EnsureRectMinSize(r, 2);
    if (IsPoly())
        r.InflateRect(5, 5);
    return r;
}

ShapeRegion Renderer::MakeRotatedRegion(const DrawSurface& surface, bool device,
                                        const RotationList* rotations, bool includeOutline) const
{
    // Asked for in logical units even when device ones are wanted: the rotation centres are
    // logical, so the turn has to come before the change to device units.
    ShapeRegion region = BuildRegion(surface, false, includeOutline);
    if (!region.IsEmpty() && rotations)
        region.Transform(RotationsAffine(rotations));
    if (device)
        region.Transform(surface.UserToDevice());
    return region;
}

void Renderer::FillShape(DrawSurface& surface)
{
    const AreaPaint paint = MakeFillPaint(m_style.fill);
    if (paint.kind == AreaPaint::Kind::None)
        return;
    surface.Fill(MakeRotatedRegion(surface, false, &m_rotations, false), paint);
}

void Renderer::FrameShape(DrawSurface& surface)
{
    std::shared_ptr<const SurfacePicture> picture;
    const AreaPaint paint = MakeLinePaint(m_style.line, picture);
    if (paint.kind == AreaPaint::Kind::None)
        return;
    ShapeOutline band, inner;
    FrameOutlines(surface, band, inner);
    // Joined under the even-odd rule, the inner outline becomes a hole in the outer one. If the
    // line is so wide that no inside remains, inner is empty and the whole area is painted.
    band.rule = ShapeOutline::Rule::EvenOdd;
    for (const ShapeOutline::Cmd& c : inner.Commands()) {
        switch (c.op) {
        case ShapeOutline::Op::Move: band.MoveTo(c.x[0], c.y[0]); break;
        case ShapeOutline::Op::Line: band.LineTo(c.x[0], c.y[0]); break;
        case ShapeOutline::Op::Curve:
            band.CurveTo(c.x[0], c.y[0], c.x[1], c.y[1], c.x[2], c.y[2]);
            break;
        case ShapeOutline::Op::Close: band.Close(); break;
        }
    }
    surface.Fill(band, paint);
}

void Renderer::FrameOutlines(const DrawSurface& surface, ShapeOutline& outer,
                             ShapeOutline& inner) const
{
    // The band lies inside the area, which reaches half the width past the
    // outline, so it is centred on the outline.
    const CRect area = GrownRect();
    // For a rectangle from 0 to 100 and a width of 10, the area runs from -5 to 105 and the inside
    // from 5 to 95, so the band covers 5 units on either side of the edge.
    const int fw = std::max(1, static_cast<int>(std::lround(FrameWidth(surface))));
    CRect in = area;
    in.DeflateRect(fw, fw);
    const bool hasInside = in.Width() > 0 && in.Height() > 0;
    if (IsRect()) {
        outer.AddRect(area);
        if (hasInside)
            inner.AddRect(in);
    } else {
        outer.AddEllipse(area);
        if (hasInside)
            inner.AddEllipse(in);
    }
    const Affine turn = RotationsAffine(&m_rotations);
    outer.Transform(turn);
    inner.Transform(turn);
}

// A shortcut for small opaque shapes: the whole outer outline is painted in the line colour and
// the fill is laid over its inside. That works for a solid line only, as the line's paint also
// goes under the fill. Nothing is drawn before a false return, so Render can then take the normal
// way.
bool Renderer::FillInsideFrame(DrawSurface& surface)
{
    if (!surface.CoarseSmallShapes() || IsPoly() || m_style.lineWidth <= 0 ||
        m_style.line.kind != 1 || m_style.fill.IsTranslucent() || (m_image && m_image->HasBitmap()))
        return false;
    const AreaPaint fill = MakeFillPaint(m_style.fill);
    if (fill.kind == AreaPaint::Kind::None)
        return false;
    ShapeOutline outer, inner;
    FrameOutlines(surface, outer, inner);
    if (inner.IsEmpty() || !surface.IsSmallOnDevice(outer))
        return false;
    surface.Fill(outer, AreaPaint::Solid(m_style.line.color));
    surface.Fill(inner, fill);
    return true;
}

void Renderer::DrawBitmapFill(DrawSurface& surface)
{
    if (!m_image || !m_image->HasBitmap())
        return;
    const ShapeRegion region = MakeRotatedRegion(surface, false, &m_rotations, false);
    if (region.IsEmpty())
        return;
    // The first figure is the shape's own area and limits the picture to it; BuildRegion must keep
    // that figure in front.
    const ShapeOutline& within = region.figures.front();
    const int flip = m_style.fill.flip;
    if (m_style.fill.tiled) {
        const SurfacePicture* pic = m_image->GetPicture(false);
        // Bit 1 and bit 2 of the flip are passed on separately, so 3 sets both. Other values draw
        // no tiles, whereas the stretched picture below treats them as unflipped.
        if (pic && flip >= 0 && flip <= 3) {
            const CSize tile = TileSizeFor(surface, pic->Width(), pic->Height());
            surface.TilePicture(*pic, within, tile.cx, tile.cy, flip & 1, flip & 2);
        }
    } else if (const SurfacePicture* pic = m_image->GetPicture(m_withMask)) {
        // Corners: q1 bottom-right, q2 bottom-left, q3 top-left, q4 top-right;
        // the picture's upper-left, upper-right and lower-left go to them by flip.
        const CPoint& q1 = m_corners[0];
        const CPoint& q2 = m_corners[1];
        const CPoint& q3 = m_corners[2];
        const CPoint& q4 = m_corners[3];
        const CPoint* ul = &q3;
        const CPoint* ur = &q4;
        const CPoint* ll = &q2;
        // Flip 1 swaps left and right, 2 swaps top and bottom, and 3 does both. With 1, the
        // picture's upper-left goes to the top-right corner, its upper-right to the top-left and
        // its lower-left to the bottom-right.
        if (flip == 1) {
            ul = &q4, ur = &q3, ll = &q1;
        } else if (flip == 2) {
            ul = &q2, ur = &q1, ll = &q3;
        } else if (flip == 3) {
            ul = &q1, ur = &q2, ll = &q4;
        }
        surface.DrawPicture(*pic, ul->x, ul->y, ur->x, ur->y, ll->x, ll->y, true, &within);
    }
}

void Renderer::Render(DrawSurface& surface, const RotationList* rotations, const CRect* clip)
{
    // Stored before any drawing step, because the fill, frame and bitmap steps read the member and
    // not the argument.
    m_rotations = rotations ? *rotations : RotationList();
    surface.Save();
    if (clip)
        surface.ClipTo(*clip);
    // A translucent shape is drawn off to the side and laid over what is
    // below at its opacity: the window itself is never read back.
    const bool translucent = m_style.fill.IsTranslucent();
    if (translucent) {
        // Only the shape's own area goes off to the side, frame included.
        CRect area = GetImageRect();
        // The margin takes in the frame, which GetImageRect leaves out; the clip is set before the
        // layer begins so that the layer is confined to it.
        area.InflateRect(m_style.lineWidth + 2, m_style.lineWidth + 2);
        surface.ClipTo(area);
        surface.BeginLayer();
    }
    if (FillInsideFrame(surface)) {
        // fill and frame drawn
    } else {
        if (m_image && m_image->HasBitmap())
            DrawBitmapFill(surface);
        else
            FillShape(surface);
        // The frame comes after the fill because the fill region reaches to the frame's outer edge
        // and would otherwise cover it.
        if (m_style.lineWidth > 0)
            FrameShape(surface);
    }
    // Opacity is the complement of the transparency: 64 gives 191 / 255, about 0.75.
    if (translucent)
        surface.EndLayer((255 - (m_style.fill.transparency & 0xFF)) / 255.0);
    surface.Restore();
}

bool Renderer::RenderKept(DrawSurface& surface, const RotationList* rotations, KeptHint* hint)
{
    const PaintSpec& fill = m_style.fill;
    const PaintSpec& line = m_style.line;
    // These cases return before anything is drawn. They also justify the key below, which holds
    // neither a picture name nor the transparency: shapes differing in those do not get that far.
    if (!surface.CoarseSmallShapes() || IsPoly() || fill.IsTranslucent() ||
        (m_image && m_image->HasBitmap()) || fill.Is(PaintKind::Bitmap) ||
        line.Is(PaintKind::Bitmap))
        return false;
    // Everything the drawing of the shape reads, but the surface's own; the
    // text is kept for the next shape, which needs as much room.
    thread_local std::string key;
    key.clear();
    std::string& k = key;
    // Values go in as raw bytes, field by field. All have a fixed size and the rotations, the one
    // part of varying length, come last, so no separators are needed. A new style field that
    // affects the drawing must be added too, or two different shapes would share one key.
    auto add = [&k](const auto& v) { k.append(reinterpret_cast<const char*>(&v), sizeof v); };
    add(IsRect());
    for (const PaintSpec* p : {&fill, &line}) {
        add(p->kind);
        add(p->color);
        add(p->hatch);
        add(p->hatchType);
    }
    add(m_style.lineWidth);
    add(m_rect);
    add(m_corners);
    if (rotations)
        for (const RotationEntry& r : *rotations) {
            add(r.angle);
            add(r.centre);
        }
    // What the shape can cover: the frame reaches half its width outside.
    CRect area = GrownRect();
    const std::array<CPoint, 4> c = RotatedCorners(area, rotations);
    CRect box = PointsBoundingRect(std::vector<CPoint>(c.begin(), c.end()));
    box.InflateRect(2, 2);
    // Drawn without a clip, so that what is kept is the whole shape and not the part visible this
    // time.
    return surface.DrawKept(
        key, box, [&](DrawSurface& own) { Render(own, rotations, nullptr); }, hint);
}

// --- RectRenderer, EllipseRenderer

ShapeRegion RectRenderer::BuildRegion(const DrawSurface& surface, bool device, bool) const
{
    ShapeRegion region;
    // The outline flag is ignored: the region reaches the frame's outer edge either way.
    region.figures.emplace_back().AddRect(GrownRect());
    if (device)
        region.Transform(surface.UserToDevice());
    return region;
}

ShapeRegion EllipseRenderer::BuildRegion(const DrawSurface& surface, bool device, bool) const
{
    ShapeRegion region;
    region.figures.emplace_back().AddEllipse(GrownRect());
    if (device)
        region.Transform(surface.UserToDevice());
    return region;
}

// --- PolyRenderer

ShapeRegion SegmentsRegion(const std::vector<CPoint>& pts, int width, bool closed)
{
    ShapeRegion region;
    const size_t n = pts.size();
    if (n < 2)
        return region;
    // Four points give four edges when closed, the last one running back to the first through the
    // modulo below, and three when open.
    const size_t edges = closed ? n : n - 1;
    for (size_t i = 0; i < edges; ++i) {
        const CPoint& a = pts[i];
        const CPoint& b = pts[(i + 1) % n];
        // Repeated points make an edge without direction, from which no quad can be built.
        if (a == b)
            continue;
        region.figures.emplace_back().AddPolygon(ThickSegmentQuad(a, b, width));
    }
    return region;
}

void PolyRenderer::SetPoints(const std::vector<CPoint>& vertices, bool closed,
                             const std::set<int>* smooth, bool guides, const std::set<int>* second)
{
    // Everything is copied, so the caller's containers need not outlive the call. Guides are
    // switched on only together with a set of smoothed vertices.
    m_vertices = vertices;
    m_closed = closed;
    m_smooth.clear();
    m_guides = false;
    if (smooth) {
        m_smooth = *smooth;
        m_guides = guides;
    }
    m_second = second ? *second : std::set<int>();
}

std::vector<CPoint> PolyRenderer::GetRotatedPoints() const
{
    // Relies on m_rotations, so the result is right only once Render has set it for this drawing.
    std::vector<CPoint> pts = m_vertices;
    for (const RotationEntry& e : m_rotations)
        if (e.angle != 0)
            for (CPoint& p : pts)
                p = RotatePoint(p, e.angle, e.centre);
    return pts;
}

ShapeRegion PolyRenderer::BuildRegion(const DrawSurface& surface, bool device,
                                      bool includeOutline) const
{
    ShapeRegion region;
    const int w = m_style.lineWidth;
    // Lines no wider than this setting add nothing to the region; for an open polyline that leaves
    // it empty.
    const int t = GetSettings().GetInt(SettingNo::MinLineClipWidth);
    if (!m_closed) {
        // A thin polyline has no area to clip or hit.
        if (w > t)
            region = SegmentsRegion(m_vertices, w, false);
    } else {
        ShapeOutline& shape = region.figures.emplace_back();
        if (!m_smooth.empty())
            shape = SmoothOutline(m_vertices);
        else
            shape.AddPolygon(m_vertices);
        // Where a polygon crosses itself, areas enclosed twice stay open.
        shape.rule = ShapeOutline::Rule::EvenOdd;
        if (w > t && includeOutline) {
            // The edges follow as figures of their own, behind the area, so that hits or clips
            // also take in the half of the line lying outside the polygon.
            ShapeRegion edges = SegmentsRegion(m_vertices, w, true);
            for (ShapeOutline& f : edges.figures)
                region.figures.push_back(std::move(f));
        }
    }
    if (device)
        region.Transform(surface.UserToDevice());
    return region;
}

ShapeOutline PolyRenderer::SmoothOutline(const std::vector<CPoint>& p) const
{
    ShapeOutline out;
    const int n = static_cast<int>(p.size());
    if (n < 2)
        return out;
    if (n == 2) {
        out.MoveTo(p[0].x, p[0].y);
        out.LineTo(p[1].x, p[1].y);
        return out;
    }
    CPoint first, last;
    for (int i = 0; i < n; ++i) {
        // Each vertex is drawn from the middle of the edge before it to the middle of the edge
        // after it. An open line has no such edge at its ends, marked by -1, and starts or stops
        // at the vertex itself.
        const int prev = i > 0 ? i - 1 : (m_closed ? n - 1 : -1);
        const int next = i < n - 1 ? i + 1 : (m_closed ? 0 : -1);
        const CPoint a = prev >= 0 ? MidPoint(p[prev], p[i]) : p[i];
        const CPoint b = next >= 0 ? MidPoint(p[next], p[i]) : p[i];
        if (i == 0) {
            out.MoveTo(a.x, a.y);
            first = a;
        }
        // Both control points lie on the vertex, so the curve leaves and arrives along the edges
        // and blends into its neighbours. In a closed square of side 100, corner (0,0) is rounded
        // from (0,50) to (50,0) when its neighbours are (0,100) and (100,0).
        if (m_smooth.count(i))
            out.CurveTo(p[i].x, p[i].y, p[i].x, p[i].y, b.x, b.y);
        else {
            out.LineTo(p[i].x, p[i].y);
            out.LineTo(b.x, b.y);
        }
        last = b;
    }
    if (m_closed) {
        // Both are the middle of the closing edge, but computed with its points in opposite order;
        // a line bridges them should rounding set them apart.
        if (first != last)
            out.LineTo(first.x, first.y);
        out.Close();
    }
    return out;
}

void PolyRenderer::DrawOutline(DrawSurface& surface, const AreaPaint& paint)
{
    const std::vector<CPoint> pts = GetRotatedPoints();
    if (pts.size() < 2)
        return;
    ShapeOutline path;
    // Two points have no corner to round, and closing them would just retrace the segment.
    if (pts.size() > 2 && !m_smooth.empty()) {
        path = SmoothOutline(pts);
    } else {
        path.MoveTo(pts[0].x, pts[0].y);
        for (size_t i = 1; i < pts.size(); ++i)
            path.LineTo(pts[i].x, pts[i].y);
        if (m_closed && pts.size() > 2)
            path.Close();
    }
    surface.Stroke(path, paint, {static_cast<double>(m_style.lineWidth), true, false});
}

void PolyRenderer::FrameShape(DrawSurface& surface)
{
    // Has to live until DrawOutline returns, as the paint points into it.
    std::shared_ptr<const SurfacePicture> picture;
    DrawOutline(surface, MakeLinePaint(m_style.line, picture));
}

void PolyRenderer::DrawSmoothingGuides(DrawSurface& surface)
{
    const std::vector<CPoint> p = GetRotatedPoints();
    const int n = static_cast<int>(p.size());
    if (n < 2)
        return;
    surface.Save();
    for (int i : m_smooth) {
        // An index may lie beyond the present vertices; it is skipped, since it would read past
        // the end.
        if (i < 0 || i >= n)
            continue;
        // The guides wrap around the ends, closed or not.
        const CPoint a = MidPoint(p[i], p[(i + n - 1) % n]);
        const CPoint b = MidPoint(p[i], p[(i + 1) % n]);
        ShapeOutline guide;
        guide.MoveTo(a.x, a.y);
        guide.LineTo(p[i].x, p[i].y);
        guide.LineTo(b.x, b.y);
        surface.Stroke(guide, AreaPaint::Solid(RGB(255, 0, 0)), {surface.DeviceToLogical(1.0)});
    }
    surface.Restore();
}

void PolyRenderer::Render(DrawSurface& surface, const RotationList* rotations, const CRect* clip)
{
    m_rotations = rotations ? *rotations : RotationList();
    surface.Save();
    if (m_closed) {
        // The base saves and restores the surface itself, so its clip and translucent layer are
        // gone when the guides are drawn: those come out opaque and unclipped by it. For an open
        // line the clip below still holds.
        Renderer::Render(surface, rotations, clip);
    } else {
        if (clip)
            surface.ClipTo(*clip);
        // An open line has no area, so fill, bitmap and translucency are passed over and the line
        // alone is drawn.
        FrameShape(surface);
    }
    if (m_guides)
        DrawSmoothingGuides(surface);
    surface.Restore();
}
