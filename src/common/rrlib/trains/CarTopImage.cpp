#include "trains/CarTopImage.h"

#include <algorithm>
#include <cmath>

#include <wx/image.h>

#include "foundation/Settings.h"
#include "trains/Car.h"
#include "trains/CarTopPicture.h"

// --- PlgBlttr

double PlgBlttr::HeadingStep(double halfDiagonalPixels)
{
    // A corner r pixels from the centre moves r·a/2 for a heading off by
    // half a step a.
    return 0.5 / std::max(halfDiagonalPixels, 1.0);
}

const SurfacePicture& PlgBlttr::ShownSizePicture(const std::array<CPoint, 3>& dest,
                                                 const SurfacePicture& picture,
                                                 double pixelsPerUnit)
{
    const auto shownPixels = [&](const CPoint& to, int own) {
        const double len = std::hypot(to.x - dest[0].x, to.y - dest[0].y) * pixelsPerUnit;
        const int n = std::max(1, static_cast<int>(std::ceil(len)));
        // Blending neighbours alone shrinks well down to three quarters of
        // the size; only a picture shrunk further needs averaging first.
        return n * 4 >= own * 3 ? own : n;
    };
    const int w = shownPixels(dest[1], picture.Width());
    const int h = shownPixels(dest[2], picture.Height());
    if (w == picture.Width() && h == picture.Height())
        return picture;
    // The corners are whole units, so a turn may change the shown size by a
    // pixel; that is no reason to make the picture again.
    if (m_shown && m_shownFrom == &picture && std::abs(m_shown->Width() - w) <= 1 &&
        std::abs(m_shown->Height() - h) <= 1)
        return *m_shown;
    m_shown = std::make_unique<SurfacePicture>(w, h);
    m_shownFrom = &picture;
    if (!m_shown->IsOk()) {
        m_shown.reset();
        return picture;
    }
    DrawSurface target(m_shown->Get());
    target.DrawPicture(picture, 0, 0, w, h, true);
    return *m_shown;
}

void PlgBlttr::Render(Turned& turned, const double ul[2], const double u[2], const double v[2],
                      const SurfacePicture& shown, const Affine& toDevice)
{
    const double ppu = turned.pixelsPerUnit;
    const double xs[4] = {ul[0], ul[0] + u[0], ul[0] + v[0], ul[0] + u[0] + v[0]};
    const double ys[4] = {ul[1], ul[1] + u[1], ul[1] + v[1], ul[1] + u[1] + v[1]};
    double left = std::floor(*std::min_element(xs, xs + 4));
    double top = std::floor(*std::min_element(ys, ys + 4));
    // Lined up with the pixels of the surface it is made for, so that a car
    // standing still, or moving by whole pixels, is laid pixel for pixel.
    if (toDevice.xy == 0 && toDevice.yx == 0 && std::abs(toDevice.xx - ppu) < 1e-9 &&
        std::abs(toDevice.yy - ppu) < 1e-9) {
        left = (std::floor(left * ppu + toDevice.x0) - toDevice.x0) / ppu;
        top = (std::floor(top * ppu + toDevice.y0) - toDevice.y0) / ppu;
    }
    const double right = *std::max_element(xs, xs + 4), bottom = *std::max_element(ys, ys + 4);
    // A pixel more each way: smoothing shades the pixels the edges cross.
    const int w = std::max(1, static_cast<int>(std::ceil((right - left) * ppu)) + 1);
    const int h = std::max(1, static_cast<int>(std::ceil((bottom - top) * ppu)) + 1);
    turned.picture = std::make_unique<SurfacePicture>(w, h);
    turned.centreX = ul[0] + (u[0] + v[0]) / 2 - left;
    turned.centreY = ul[1] + (u[1] + v[1]) / 2 - top;
    ++m_renders;
    if (!turned.picture->IsOk())
        return;
    DrawSurface target(turned.picture->Get());
    target.SetMapping(1.0 / ppu, left, top);
    target.DrawPictureInDeviceBox(shown, ul[0], ul[1], ul[0] + u[0], ul[1] + u[1], ul[0] + v[0],
                                  ul[1] + v[1], true);
}

void PlgBlttr::Draw(DrawSurface& surface, const std::array<CPoint, 3>& dest,
                    const SurfacePicture& picture, [[maybe_unused]] const Car& car)
{
    if (!GetSettings().GetBool(SettingNo::PaintCacheTops)) {
        surface.DrawPicture(picture, dest[0].x, dest[0].y, dest[1].x, dest[1].y, dest[2].x,
                            dest[2].y, true);
        return;
    }
    const double u[2] = {static_cast<double>(dest[1].x - dest[0].x),
                         static_cast<double>(dest[1].y - dest[0].y)};
    const double v[2] = {static_cast<double>(dest[2].x - dest[0].x),
                         static_cast<double>(dest[2].y - dest[0].y)};
    const double cross = u[0] * v[1] - u[1] * v[0];
    if (cross == 0)
        return; // a degenerate parallelogram covers nothing
    const double devicePerUnit = surface.LogicalToDevice(1.0);
    // Turned at the view's resolution, never finer than a pixel per layout
    // unit: a picture per unit of a zoomed-out view would hold a hundred
    // times the pixels it shows.
    const double ppu = std::min(1.0, devicePerUnit);
    const double halfDiagonal = std::hypot(u[0] + v[0], u[1] + v[1]) / 2 * devicePerUnit;
    constexpr double kFullTurn = 2 * 3.14159265358979323846;
    const int steps = static_cast<int>(std::ceil(kFullTurn / HeadingStep(halfDiagonal)));
    const double stepAngle = kFullTurn / steps;
    const double angle = std::atan2(u[1], u[0]);
    const long long heading = std::llround(angle / stepAngle);
    const CSize sides(static_cast<int>(std::lround(std::hypot(u[0], u[1]))),
                      static_cast<int>(std::lround(std::hypot(v[0], v[1]))));
    const bool mirrored = cross < 0;
    const auto matches = [&](const Turned& t) {
        return t.picture && t.heading == heading && t.steps == steps && t.sides == sides &&
               t.mirrored == mirrored && std::abs(t.pixelsPerUnit - ppu) < 1e-9;
    };
    if (!matches(m_turned[0])) {
        std::swap(m_turned[0], m_turned[1]);
        if (!matches(m_turned[0])) {
            Turned& t = m_turned[0];
            t.heading = heading;
            t.steps = steps;
            t.pixelsPerUnit = ppu;
            t.sides = sides;
            t.mirrored = mirrored;
            // The parallelogram turned about its centre to the step's middle.
            const double turn = heading * stepAngle - angle;
            const double c = std::cos(turn), s = std::sin(turn);
            const double tu[2] = {c * u[0] - s * u[1], s * u[0] + c * u[1]};
            const double tv[2] = {c * v[0] - s * v[1], s * v[0] + c * v[1]};
            const double mid[2] = {dest[0].x + (u[0] + v[0]) / 2, dest[0].y + (u[1] + v[1]) / 2};
            const double ul[2] = {mid[0] - (tu[0] + tv[0]) / 2, mid[1] - (tu[1] + tv[1]) / 2};
            Render(t, ul, tu, tv, ShownSizePicture(dest, picture, ppu), surface.UserToDevice());
        }
    }
    const Turned& t = m_turned[0];
    if (!t.picture->IsOk())
        return;
    // Laid with its centre on the parallelogram's.
    const double x = dest[0].x + (u[0] + v[0]) / 2 - t.centreX;
    const double y = dest[0].y + (u[1] + v[1]) / 2 - t.centreY;
    const double w = t.picture->Width() / ppu, h = t.picture->Height() / ppu;
    // An enlarged picture keeps its pixels sharp, as when turned straight.
    const bool enlarged = std::hypot(u[0], u[1]) * devicePerUnit >= picture.Width() &&
                          std::hypot(v[0], v[1]) * devicePerUnit >= picture.Height();
    surface.DrawPictureInDeviceBox(*t.picture, x, y, x + w, y, x, y + h, !enlarged);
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
