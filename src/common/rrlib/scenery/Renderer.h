// Shape renderers: a rectangle, ellipse or polygon filled, hatched,
// picture-filled (stretched into its corners or tiled), framed, rotated and
// blended by its ObjStyle. A scenery object loads a shared renderer with its
// geometry, style and picture just before each Render; nothing carries over
// from one drawing to the next, so one instance serves one drawing at a
// time (the program's drawing lock keeps it so).
#pragma once

#include <array>
#include <memory>
#include <set>
#include <vector>

#include "Geometry.h"
#include "scenery/DrawSurface.h"
#include "scenery/ObjStyle.h"

class CarImage;

// One turn of an object: degrees (from +x toward +y) about the centre.
struct RotationEntry {
    double angle = 0;
    CPoint centre;
};
// The object's own turn first, then those of the groups holding it,
// innermost first; entries of angle 0 are skipped.
using RotationList = std::vector<RotationEntry>;

// The four corners of the rectangle (bottom-right, bottom-left, top-left,
// top-right), each turned by the rotations in order.
std::array<CPoint, 4> RotatedCorners(const CRect& r, const RotationList* rotations);
// The tile of a picture of w × h pixels in logical units of the surface:
// never below one unit, however far the view is zoomed out.
CSize TileSizeFor(const DrawSurface& surface, int w, int h);

// The paint a line paint gives: none, solid, hatched over the line colour,
// or the picture of its file (nothing when that does not load); the picture
// is kept in `picture` while the paint is used.
AreaPaint MakeLinePaint(const PaintSpec& line, std::shared_ptr<const SurfacePicture>& picture);
// The paint a fill paint gives without a picture: nothing, hatched over the
// fill colour, else the solid fill colour.
AreaPaint MakeFillPaint(const PaintSpec& fill);

class Renderer {
public:
    virtual ~Renderer() = default;

    virtual void Render(DrawSurface& surface, const RotationList* rotations, const CRect* clip);
    // Render without a clip, through a picture the surface keeps when it
    // draws with shortcuts and the shape is under its kept size and painted
    // in plain paints; false, with nothing drawn, otherwise. The hint is
    // the caller's own (see DrawKeptPicture).
    bool RenderKept(DrawSurface& surface, const RotationList* rotations,
                    KeptHint* hint = nullptr);
    virtual bool IsPoly() const { return false; }
    virtual bool IsRect() const { return false; }
    // The shape's area unturned, in logical units or device pixels; with
    // the outline a polygon's thick frame is added.
    virtual ShapeRegion BuildRegion(const DrawSurface& surface, bool device,
                                    bool includeOutline) const = 0;
    // The area turned by the rotations.
    ShapeRegion MakeRotatedRegion(const DrawSurface& surface, bool device,
                                  const RotationList* rotations, bool includeOutline) const;
    virtual void FillShape(DrawSurface& surface);
    virtual void FrameShape(DrawSurface& surface);

    void Setup(const CRect& rect, const std::array<CPoint, 4>& corners, const ObjStyle& style,
               const RotationList* rotations);
    // The picture of a bitmap object or fill; with the mask its key colour
    // is transparent in a stretched fill. Borrowed, may be null.
    void SetImage(CarImage* image, bool withMask);
    // The corners' bounds, at least 4 units each way, grown by 5 for polygons.
    CRect GetImageRect() const;
    void DrawBitmapFill(DrawSurface& surface);

    const ObjStyle& GetStyle() const { return m_style; }

protected:
    // Half the line width on every side (integer halving).
    CRect GrownRect() const;
    // The line width in logical units, at least one device pixel.
    double FrameWidth(const DrawSurface& surface) const;
    // The outline of the shape's area and of the inside of its frame.
    void FrameOutlines(const DrawSurface& surface, ShapeOutline& outer, ShapeOutline& inner) const;
    // A small framed rectangle or ellipse on a surface with coarse small
    // shapes: the whole area in the frame's colour, the inside over it in
    // the fill. Two plain fills cost less than a fill and a ring and differ
    // only by a shade at the rim. False, with nothing drawn, otherwise.
    bool FillInsideFrame(DrawSurface& surface);

    ObjStyle m_style;
    CRect m_rect;
    std::array<CPoint, 4> m_corners{};
    CarImage* m_image = nullptr;
    bool m_withMask = false;
    RotationList m_rotations;
};

class RectRenderer : public Renderer {
public:
    bool IsRect() const override { return true; }
    ShapeRegion BuildRegion(const DrawSurface& surface, bool device,
                            bool includeOutline) const override;
};

class EllipseRenderer : public Renderer {
public:
    ShapeRegion BuildRegion(const DrawSurface& surface, bool device,
                            bool includeOutline) const override;
};

class PolyRenderer : public Renderer {
public:
    void Render(DrawSurface& surface, const RotationList* rotations, const CRect* clip) override;
    bool IsPoly() const override { return true; }
    ShapeRegion BuildRegion(const DrawSurface& surface, bool device,
                            bool includeOutline) const override;
    void FrameShape(DrawSurface& surface) override;

    // The guide flag counts only together with a smooth set.
    void SetPoints(const std::vector<CPoint>& vertices, bool closed, const std::set<int>* smooth,
                   bool guides, const std::set<int>* second);
    // The vertices turned by the rotations (rounded).
    std::vector<CPoint> GetRotatedPoints() const;
    void DrawOutline(DrawSurface& surface, const AreaPaint& paint);
    // The outline with rounded corners at the smooth vertices: a curve from
    // the middle of the edge before to the middle of the edge after.
    ShapeOutline SmoothOutline(const std::vector<CPoint>& pts) const;
    void DrawSmoothingGuides(DrawSurface& surface);

    const std::vector<CPoint>& GetVertices() const { return m_vertices; }

private:
    std::vector<CPoint> m_vertices;
    bool m_closed = false;
    std::set<int> m_smooth;
    bool m_guides = false;
    std::set<int> m_second;
};

// Each edge (and the closing one of a polygon) widened to the width, one
// figure per edge.
ShapeRegion SegmentsRegion(const std::vector<CPoint>& pts, int width, bool closed);
