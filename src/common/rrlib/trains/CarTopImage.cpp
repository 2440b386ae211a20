#include "trains/CarTopImage.h"

#include <algorithm>
#include <cmath>

#include <wx/image.h>

#include "foundation/Settings.h"
#include "scenery/GeomUtil.h"
#include "trains/Car.h"
#include "trains/CarTopPicture.h"

namespace {

// The box of the parallelogram: the three points and the fourth corner.
CRect ParallelogramBox(const std::array<CPoint, 3>& d)
{
    const CPoint fourth(d[1].x + d[2].x - d[0].x, d[1].y + d[2].y - d[0].y);
    const CPoint pts[4] = {d[0], d[1], d[2], fourth};
    return PointArrayBoundingRect(pts, 4);
}

} // namespace

// --- PlgBlttr

void PlgBlttr::Render(const std::array<CPoint, 3>& dest, const SurfacePicture& picture,
                      double pixelsPerUnit)
{
    const CRect box = ParallelogramBox(dest);
    const int w = std::max(1, static_cast<int>(std::ceil(box.Width() * pixelsPerUnit)));
    const int h = std::max(1, static_cast<int>(std::ceil(box.Height() * pixelsPerUnit)));
    m_turned = std::make_unique<SurfacePicture>(w, h);
    m_boxSize = CSize(box.Width(), box.Height());
    m_pixelsPerUnit = pixelsPerUnit;
    ++m_renders;
    if (!m_turned->IsOk())
        return;
    DrawSurface target(m_turned->Get());
    target.SetMapping(1.0 / pixelsPerUnit, box.left, box.top);
    target.DrawPicture(picture, dest[0].x, dest[0].y, dest[1].x, dest[1].y, dest[2].x, dest[2].y,
                       true);
}

void PlgBlttr::Draw(DrawSurface& surface, const std::array<CPoint, 3>& dest,
                    const SurfacePicture& picture, const Car& car)
{
    if (!GetSettings().GetBool(SettingNo::PaintCacheTops)) {
        surface.DrawPicture(picture, dest[0].x, dest[0].y, dest[1].x, dest[1].y, dest[2].x,
                            dest[2].y, true);
        return;
    }
    const CRect box = ParallelogramBox(dest);
    if (box.Width() <= 0 || box.Height() <= 0)
        return;
    // Turned at the view's resolution, never finer than a pixel per layout
    // unit: a picture per unit of a zoomed-out view would hold a hundred
    // times the pixels it shows.
    const double pixelsPerUnit = std::min(1.0, surface.LogicalToDevice(1.0));
    const CPoint& dir = car.GetCarOutline().dir;
    const bool same = m_turned && dir == m_dir && m_boxSize == CSize(box.Width(), box.Height()) &&
                      std::abs(pixelsPerUnit - m_pixelsPerUnit) < 1e-9;
    if (!same) {
        m_dir = dir;
        Render(dest, picture, pixelsPerUnit);
    }
    if (m_turned && m_turned->IsOk())
        surface.DrawPicture(*m_turned, box.left, box.top, box.Width(), box.Height(), true);
}

// --- CarTopImage

CarTopImage::CarTopImage(const Car& car)
{
    wxImage picture;
    COLORREF key = 0;
    if (MakeCarTopPicture(car, picture, key))
        m_picture = std::make_unique<SurfacePicture>(picture, key);
}

void CarTopImage::Draw(DrawSurface& surface, const std::array<CPoint, 4>& c, const Car& car)
{
    if (HasPicture())
        m_blitter.Draw(surface, {c[1], c[0], c[2]}, *m_picture, car);
}
