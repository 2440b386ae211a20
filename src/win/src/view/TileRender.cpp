// Drawing one tile: see TileRender.h.
#include "view/TileRender.h"

#include <wx/brush.h>
#include <wx/pen.h>

#include "scenery/DrawUtil.h"

// A placement that matches the whole layout counts as not custom, as does an empty size;
// RenderTileContent then skips the fill under the picture.
bool BackgroundPlacement::IsCustom() const
{
    if (size.cx <= 0 || size.cy <= 0)
        return false;
    return origin.x != 0 || origin.y != 0 || size.cx != layoutWidth || size.cy != layoutHeight;
}

CRect BackgroundPlacement::Destination() const
{
    if (IsCustom())
        return CRect(origin, size);
    return CRect(0, 0, layoutWidth, layoutHeight);
}

BackgroundPicture::BackgroundPicture(const wxImage& image) : m_image(image.Copy()) {}

BackgroundPicture::~BackgroundPicture() = default;

void BackgroundPicture::StretchOnto(wxGraphicsContext& gc, const wxRect& device)
{
    if (!m_image.IsOk() || device.IsEmpty())
        return;
    // Converted on first use and kept for later tiles; this write is why the lock must be held.
    if (m_drawable.IsNull())
        m_drawable = gc.CreateBitmapFromImage(m_image);
    gc.SetInterpolationQuality(wxINTERPOLATION_GOOD);
    gc.DrawBitmap(m_drawable, device.x, device.y, device.width, device.height);
}

std::mutex& BackgroundPictureLock()
{
    static std::mutex lock;
    return lock;
}

CRect TileGeometry::TileRect(int column, int row) const
{
    const int left = origin.x + column * tileWidth, top = origin.y + row * tileHeight;
    return CRect(left, top, left + tileWidth, top + tileHeight);
}

namespace {

// Division in C++ rounds toward zero, which would put coordinates just left of the origin in tile
// 0. With b 256, a -1 gives 0 and is lowered to -1, while -256 divides evenly and stays -1. b must
// be positive.
int FloorDiv(int a, int b)
{
    const int q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

} // namespace

int TileGeometry::ColumnOf(int x) const { return FloorDiv(x - origin.x, tileWidth); }

int TileGeometry::RowOf(int y) const { return FloorDiv(y - origin.y, tileHeight); }

wxSize TileGeometry::PixelSize(const ViewMapping& mapping, const CRect& tileRect) const
{
    // Both edges are rounded, not the width alone, so sizes can differ by a pixel: at scale 0.375,
    // tiles 100 wide from 0 span 38 and then 37 pixels before the extra one.
    const wxRect px = mapping.At(tileRect.TopLeft()).ToDevice(tileRect);
    return {px.width + 1, px.height + 1};
}

namespace {

void FillDevice(wxDC& dc, const wxRect& r, COLORREF colour)
{
    if (r.IsEmpty())
        return;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(ToWxColour(colour)));
    dc.DrawRectangle(r);
}

// The parts of whole that lie outside inner.
void FillOutside(wxDC& dc, const wxRect& whole, const wxRect& inner, COLORREF colour)
{
    const wxRect in = inner.Intersect(whole);
    if (in.IsEmpty()) {
        FillDevice(dc, whole, colour);
        return;
    }
    // Top and bottom strips take the full width, the side strips only the inner height, so none
    // overlap. A side without a gap gives an empty strip, which FillDevice skips.
    FillDevice(dc, wxRect(whole.x, whole.y, whole.width, in.y - whole.y), colour);
    FillDevice(dc, wxRect(whole.x, in.GetBottom() + 1, whole.width, whole.GetBottom() - in.GetBottom()),
               colour);
    FillDevice(dc, wxRect(whole.x, in.y, in.x - whole.x, in.height), colour);
    FillDevice(dc, wxRect(in.GetRight() + 1, in.y, whole.GetRight() - in.GetRight(), in.height), colour);
}

} // namespace

void RenderTileContent(wxDC& dc, const wxSize& pixels, const TileScene& scene,
                       const ViewMapping& mapping, const CRect& tileRect, const CRect& r)
{
    const ViewMapping m = mapping.At(tileRect.TopLeft());
    // Fills and the picture go in pixels; the layers get the layout mapping.
    ViewMapping{}.Apply(dc);
    const wxRect whole(wxPoint(0, 0), pixels);
    const BackgroundPlacement& place = scene.placement;
    const CRect layoutRect(0, 0, place.layoutWidth, place.layoutHeight);
    const wxRect layoutPx = m.ToDevice(layoutRect);
    if (!layoutPx.Contains(whole))
        FillOutside(dc, whole, layoutPx, scene.windowFillColor);

    CRect clip;
    if (!clip.IntersectRect(r, layoutRect))
        return;
    const wxRect clipPx = m.ToDevice(clip).Intersect(whole);
    if (clipPx.IsEmpty())
        return;
    dc.SetClippingRegion(clipPx);
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    if (scene.useBackgroundImage && scene.background && scene.background->GetImage().IsOk() && gc) {
        std::lock_guard<std::mutex> lock(BackgroundPictureLock());
        if (place.IsCustom())
            FillDevice(dc, clipPx, scene.fillColor);
        // The destination is the whole picture's and can reach past the tile; the clipping region
        // keeps this tile's piece. At scale 1, a tile starting at 256 draws a full-layout picture
        // from x -256.
        scene.background->StretchOnto(*gc, m.ToDevice(place.Destination()));
    } else {
        FillDevice(dc, clipPx, scene.fillColor);
    }
    if (scene.layer) {
        // The layer draws in layout units, so it runs under m and gets the clip unconverted; the
        // pixel mapping is restored afterwards.
        m.Apply(dc);
        scene.layer(dc, clip);
        ViewMapping{}.Apply(dc);
    }
    dc.DestroyClippingRegion();
}
