// The drawing layer every shape renderer and picture draws through: cairo,
// either the context behind a wxDC (GTK draws every wxDC with cairo) or an
// image surface of our own, which a worker thread may use. Coordinates are
// the caller's logical (layout) units; the surface maps them to pixels.
//
// Outlines are recorded as points, so that rotations and other affine maps
// apply to them exactly; paints fill them solid, hatched in device pixels
// as the Windows brushes did, or with a repeated picture.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Geometry.h"
#include "scenery/KeptHint.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_pattern cairo_pattern_t;
class wxDC;
class wxImage;

// x' = xx·x + xy·y + x0, y' = yx·x + yy·y + y0.
struct Affine {
    double xx = 1, yx = 0, xy = 0, yy = 1, x0 = 0, y0 = 0;

    // Turned by the angle in degrees (from +x toward +y) about the centre.
    static Affine Rotation(double degrees, double cx, double cy);
    // This map applied after `first`.
    Affine After(const Affine& first) const;
    void Apply(double& x, double& y) const;
};

// One closed or open figure list: moves, lines and cubic curves.
class ShapeOutline {
public:
    enum class Rule { Winding, EvenOdd };

    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    void Close();
    void AddRect(const CRect& r);
    // The ellipse inside the rectangle, as four curves.
    void AddEllipse(const CRect& r);
    // A closed polygon through the points (nothing for fewer than 3).
    void AddPolygon(const std::vector<CPoint>& pts);
    void Transform(const Affine& m);
    bool IsEmpty() const { return m_ops.empty(); }
    // Bounds of the points (control points included).
    CRect GetBounds() const;

    Rule rule = Rule::Winding;

    enum class Op : uint8_t { Move, Line, Curve, Close };
    struct Cmd {
        Op op;
        double x[3];
        double y[3];
    };
    const std::vector<Cmd>& Commands() const { return m_ops; }

private:
    std::vector<Cmd> m_ops;
};

// The area of a shape: the union of its figures.
struct ShapeRegion {
    std::vector<ShapeOutline> figures;

    bool IsEmpty() const;
    void Transform(const Affine& m);
    // Inside any figure by its own fill rule.
    bool Contains(double x, double y) const;
    CRect GetBounds() const;
};

// A picture ready to paint: premultiplied ARGB, with the pixels of a key
// colour (when one is given) fully transparent.
class SurfacePicture {
public:
    SurfacePicture() = default;
    SurfacePicture(const wxImage& image, std::optional<COLORREF> key);
    // A clear picture of the size to draw into; not ok when it cannot be made.
    SurfacePicture(int width, int height);
    SurfacePicture(SurfacePicture&& other) noexcept;
    SurfacePicture& operator=(SurfacePicture&& other) noexcept;
    SurfacePicture(const SurfacePicture&) = delete;
    SurfacePicture& operator=(const SurfacePicture&) = delete;
    ~SurfacePicture();

    bool IsOk() const { return m_surface != nullptr; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    cairo_surface_t* Get() const { return m_surface; }

private:
    cairo_surface_t* m_surface = nullptr;
    int m_width = 0;
    int m_height = 0;
};

// How an area is painted.
struct AreaPaint {
    enum class Kind { None, Solid, Hatch, Picture };
    Kind kind = Kind::None;
    COLORREF colour = 0;      // solid colour; the background behind a hatch
    COLORREF hatchColour = 0; // the hatch lines
    int hatchType = 0;        // 0 horizontal, 1 vertical, 2 "\", 3 "/", 4 cross, 5 diagonal cross
    // Repeated at one picture pixel per device pixel, aligned to the device.
    const SurfacePicture* picture = nullptr;

    static AreaPaint Solid(COLORREF c);
    static AreaPaint Hatch(COLORREF background, COLORREF lines, int type);
};

// A stroke's look; width in logical units, never thinner than one pixel.
struct StrokeStyle {
    double width = 1;
    bool flatCaps = true;
    bool miterJoins = false;
};

// The bytes of a plain value added to a key of kept pictures.
template <typename T> void AppendKeyBytes(std::string& key, const T& v)
{
    key.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// The box (left, top, right, bottom in the context's user units) as the
// device box around it, in the same order.
void UserBoxToDevice(cairo_t* cr, const double box[4], double out[4]);

// Draws what `draw` paints on the context within the box (left, top,
// right, bottom in the context's user units) through a picture of it kept
// from an earlier drawing at the same scale and the same place within a
// device pixel. `key` must tell apart everything the drawing depends on
// besides the context's transform, edges and tolerance (those are added to
// it, and it may be changed). False, with nothing drawn, when the box is
// maxPixels or more across on the device.
//
// A caller that draws the same thing again may hand in a hint of its own:
// the picture found last time is tried first, which spares looking the key
// up among all the kept pictures.
bool DrawKeptPicture(cairo_t* cr, std::string& key, const double box[4], double maxPixels,
                     const std::function<void(cairo_t*)>& draw, KeptHint* hint = nullptr);

class DrawSurface {
public:
    // Draws on the context behind the DC, with the DC's logical mapping.
    explicit DrawSurface(wxDC& dc);
    // Draws into an ARGB32 image surface (the caller keeps it alive).
    explicit DrawSurface(cairo_surface_t* target);
    DrawSurface(const DrawSurface&) = delete;
    DrawSurface& operator=(const DrawSurface&) = delete;
    ~DrawSurface();

    bool IsOk() const { return m_cr != nullptr; }
    cairo_t* Context() const { return m_cr; }

    // Logical units per pixel and logical origin of an own surface.
    void SetMapping(double scale, double originX, double originY);
    void SetAntialias(bool on);
    // Shapes under kCoarseShapePixels across on the device are filled and
    // stroked with coarser edges (fewer shades of cover, curves flattened
    // to a quarter pixel): the difference is a shade at an edge pixel, and
    // a far view of many small shapes draws in half the time.
    void SetCoarseSmallShapes(bool on) { m_coarseSmallShapes = on; }
    bool CoarseSmallShapes() const { return m_coarseSmallShapes; }
    // Under kCoarseShapePixels across on the device, both ways.
    bool IsSmallOnDevice(const ShapeOutline& outline) const;
    static constexpr double kCoarseShapePixels = 48.0;
    // How far from a coarse curve its flattened lines may lie, in pixels.
    static constexpr double kCoarseTolerancePixels = 0.25;
    // Shapes under this many pixels across may be kept as pictures (DrawKept).
    static constexpr double kKeptShapePixels = 256.0;

    // Saved and restored state: transform, clip and paint.
    void Save();
    void Restore();
    // Concatenates a map to the logical → device transform (applied first).
    void Transform(const Affine& m);
    // The current logical → device transform.
    Affine UserToDevice() const;
    // Device pixels as logical units, along x.
    double DeviceToLogical(double pixels) const;
    double LogicalToDevice(double units) const;

    // Intersects the clip with the figure (the first figure of a region)
    // or with the rectangle.
    void ClipTo(const ShapeOutline& outline);
    void ClipTo(const CRect& r);
    // Takes the figure (every figure of the region) out of the clip.
    void ClipOut(const ShapeOutline& outline);
    void ClipOut(const ShapeRegion& region);

    void Fill(const ShapeRegion& region, const AreaPaint& paint);
    void Fill(const ShapeOutline& outline, const AreaPaint& paint);
    void Stroke(const ShapeOutline& outline, const AreaPaint& paint, const StrokeStyle& style);
    void FillRect(const CRect& r, COLORREF c);
    void DrawLine(const CPoint& a, const CPoint& b, COLORREF c, double width);

    // The whole picture with its upper-left, upper-right and lower-left
    // corners on the three points (a parallelogram; negative extents
    // mirror), only where it lies within the outline when one is given.
    void DrawPicture(const SurfacePicture& pic, double ulx, double uly, double urx, double ury,
                     double llx, double lly, bool smooth, const ShapeOutline* within = nullptr);
    // The picture stretched into the rectangle (x, y, w, h).
    void DrawPicture(const SurfacePicture& pic, double x, double y, double w, double h,
                     bool smooth);
    // DrawPicture onto the parallelogram for a picture whose own clear
    // margin or smoothing makes its edge, shown at about its own size or
    // larger (smoothing blends neighbours only): the whole device pixels of
    // the parallelogram's box take what the picture gives them, which
    // spares laying a mask of the parallelogram's edge under every pixel.
    void DrawPictureInDeviceBox(const SurfacePicture& pic, double ulx, double uly, double urx,
                                double ury, double llx, double lly, bool smooth);
    // The outline filled with tiles of tw × th logical units on multiples of
    // the tile size, each the whole picture, mirrored left-right and/or
    // top-bottom.
    void TilePicture(const SurfacePicture& pic, const ShapeOutline& within, double tw, double th,
                     bool mirrorX, bool mirrorY);

    // DrawKeptPicture on this surface for a shape under kKeptShapePixels:
    // a view draws the same shapes again and again, tile after tile and
    // repaint after repaint, at one scale.
    bool DrawKept(std::string& key, const CRect& box,
                  const std::function<void(DrawSurface&)>& draw, KeptHint* hint = nullptr);

    // What is drawn until the matching EndLayer shows with the opacity
    // (0 … 1) over what lay below.
    void BeginLayer();
    void EndLayer(double opacity);

private:
    // On a context of a kept picture, restored as it was when this goes.
    DrawSurface(cairo_t* borrowed, bool coarseSmallShapes);
    void AppendPath(const ShapeOutline& outline);
    // Saves the context and sets the outline as the path; false, with
    // nothing changed, when there is nothing to paint.
    bool BeginPaintedPath(const ShapeOutline& outline, const AreaPaint& paint);
    // Paints the path with op (a hatch first in its background colour),
    // then restores the context that BeginPaintedPath saved.
    void FinishPaintedPath(const AreaPaint& paint, void (*op)(cairo_t*),
                           void (*preserveOp)(cairo_t*));
    cairo_pattern_t* QuadPattern(const SurfacePicture& pic, double ulx, double uly, double urx,
                                 double ury, double llx, double lly, bool smooth,
                                 bool blendOnly = false) const;
    // Fills the outline, or the parallelogram of quad (ul, ur, ll), with
    // the pattern, which it releases.
    void FillWithPattern(const ShapeOutline* outline, cairo_pattern_t* p, const double* quad);
    void SetSource(const AreaPaint& paint, bool background);

    cairo_t* m_cr = nullptr;
    bool m_ownsContext = false;
    bool m_coarseSmallShapes = false;
};

// Pixels of an own ARGB32 cairo image surface, read back as a wxImage
// (alpha dropped when the surface is opaque everywhere).
wxImage SurfaceToImage(cairo_surface_t* surface);
// A new ARGB32 image surface filled with the opaque colour; null on failure.
cairo_surface_t* CreateImageSurface(int width, int height, COLORREF fill);
void DestroyImageSurface(cairo_surface_t* surface);
