// The cab view's projective warp: see PerspectiveWarp.h.
#include "scenery/PerspectiveWarp.h"

#include <algorithm>
#include <cmath>

#include <cairo.h>

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

// 7-bit weights keep the four products of a channel within 32 bits.
constexpr int kWeightBits = 7;
constexpr int kWeightOne = 1 << kWeightBits;

// Outside the picture everything reads as clear, which lets Bilinear fade the picture's edges.
inline uint32_t PixelAt(const uint32_t* src, int stridePixels, int width, int height, int x, int y)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    return src[static_cast<size_t>(y) * stridePixels + x];
}

// The four weights add up to 128 * 128 = 16384, hence the shift by 14. With fx = 32 and fy = 0 the
// upper pixels weigh 12288 and 4096, so channels of 200 and 100 give 175.
inline uint32_t Bilinear(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, int fx, int fy)
{
    const uint32_t w00 = (kWeightOne - fx) * (kWeightOne - fy);
    const uint32_t w10 = fx * (kWeightOne - fy);
    const uint32_t w01 = (kWeightOne - fx) * fy;
    const uint32_t w11 = fx * fy;
    constexpr int shift = 2 * kWeightBits;
    constexpr uint32_t half = 1u << (shift - 1);
    uint32_t out = 0;
    for (int s = 0; s < 32; s += 8) {
        const uint32_t c = ((p00 >> s) & 0xFF) * w00 + ((p10 >> s) & 0xFF) * w10 +
                           ((p01 >> s) & 0xFF) * w01 + ((p11 >> s) & 0xFF) * w11;
        out |= ((c + half) >> shift) << s;
    }
    return out;
}

// x * a / 255, rounded.
inline uint32_t MulDiv255(uint32_t x, uint32_t a)
{
    const uint32_t t = x * a + 128;
    return (t + (t >> 8)) >> 8;
}

// The colours are premultiplied by alpha, so the source is added as it stands and only the
// destination is scaled. With a source alpha of 64, the destination keeps 191/255 of each channel.
inline uint32_t SourceOver(uint32_t src, uint32_t dst)
{
    const uint32_t a = src >> 24;
    if (a == 255)
        return src;
    // Only an entirely zero pixel is skipped; one with zero alpha but some colour still adds its
    // light.
    if (a == 0 && src == 0)
        return dst;
    const uint32_t keep = 255 - a;
    uint32_t out = 0;
    for (int s = 0; s < 32; s += 8) {
        const uint32_t c = ((src >> s) & 0xFF) + MulDiv255((dst >> s) & 0xFF, keep);
        out |= std::min<uint32_t>(c, 255) << s;
    }
    return out;
}

// The plane homography of the transform: (x, y, 1) -> (X, Y, W).
struct Homography {
    double h[3][3];
};

// The picture lies at z = 0, so the input row for z has no effect, and the output z is not needed
// for drawing. Leaving both out makes the 3 × 3 matrix that Invert can turn round.
Homography PlaneHomography(const Matrix4& m)
{
    // Rows of the input x, y and 1; columns of the output x, y and w.
    const int rows[3] = {0, 1, 3};
    const int cols[3] = {0, 1, 3};
    Homography out{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out.h[r][c] = m.m[rows[r]][cols[c]];
    return out;
}

// The inverse as an adjugate: only ratios matter, but its sign is kept
// such that a destination point maps to the source point itself.
bool Invert(const Homography& a, Homography& inv)
{
    const auto& h = a.h;
    const double c00 = h[1][1] * h[2][2] - h[1][2] * h[2][1];
    const double c01 = h[1][2] * h[2][0] - h[1][0] * h[2][2];
    const double c02 = h[1][0] * h[2][1] - h[1][1] * h[2][0];
    const double det = h[0][0] * c00 + h[0][1] * c01 + h[0][2] * c02;
    // Written as a negation so that a NaN determinant is refused along with one near zero.
    if (!(std::fabs(det) > 1e-300))
        return false;
    const double d = 1.0 / det;
    inv.h[0][0] = c00 * d;
    inv.h[1][0] = c01 * d;
    inv.h[2][0] = c02 * d;
    inv.h[0][1] = (h[0][2] * h[2][1] - h[0][1] * h[2][2]) * d;
    inv.h[1][1] = (h[0][0] * h[2][2] - h[0][2] * h[2][0]) * d;
    inv.h[2][1] = (h[0][1] * h[2][0] - h[0][0] * h[2][1]) * d;
    inv.h[0][2] = (h[0][1] * h[1][2] - h[0][2] * h[1][1]) * d;
    inv.h[1][2] = (h[0][2] * h[1][0] - h[0][0] * h[1][2]) * d;
    inv.h[2][2] = (h[0][0] * h[1][1] - h[0][1] * h[1][0]) * d;
    return true;
}

} // namespace

// Points are row vectors multiplied from the left, so the offsets belong in the bottom row.
Matrix4 Matrix4::Translation(float a, float b, float c)
{
    Matrix4 t;
    t.m[3][0] = a;
    t.m[3][1] = b;
    t.m[3][2] = c;
    return t;
}

Matrix4 Matrix4::Scale(float a, float b, float c)
{
    Matrix4 t;
    t.m[0][0] = a;
    t.m[1][1] = b;
    t.m[2][2] = c;
    return t;
}

// A positive angle turns the x axis towards the y axis: at 90 degrees (1, 0) goes to (0, 1).
Matrix4 Matrix4::RotationZ(float degrees)
{
    const float r = degrees * kDegreesToRadians;
    const float c = std::cos(r), s = std::sin(r);
    Matrix4 t;
    t.m[0][0] = c;
    t.m[0][1] = s;
    t.m[1][0] = -s;
    t.m[1][1] = c;
    return t;
}

// A positive angle turns the y axis towards the z axis, which gives a flat picture the depth that
// Perspective works on.
Matrix4 Matrix4::RotationX(float degrees)
{
    const float r = degrees * kDegreesToRadians;
    const float c = std::cos(r), s = std::sin(r);
    Matrix4 t;
    t.m[1][1] = c;
    t.m[1][2] = s;
    t.m[2][1] = -s;
    t.m[2][2] = c;
    return t;
}

// Takes z / d off a point's w, so points with larger z grow: at d = 100, z = 50 lowers w by 0.5. A
// d of zero or less turns the effect off. The cell lies in the z row, which PlaneHomography drops,
// so it matters only after a transform that gives the picture depth.
Matrix4 Matrix4::Perspective(float d)
{
    Matrix4 t;
    t.m[2][3] = d > 0 ? -1.0f / d : 0.0f;
    return t;
}

// With row vectors the left matrix acts first: a * b applies a and then b. Swapping the factors
// changes the result.
Matrix4 Matrix4::operator*(const Matrix4& next) const
{
    Matrix4 out;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += m[i][k] * next.m[k][j];
            out.m[i][j] = sum;
        }
    return out;
}

ProjectedPoint ProjectPoint(const Matrix4& m, double x, double y)
{
    const Homography h = PlaneHomography(m);
    const double X = x * h.h[0][0] + y * h.h[1][0] + h.h[2][0];
    const double Y = x * h.h[0][1] + y * h.h[1][1] + h.h[2][1];
    const double W = x * h.h[0][2] + y * h.h[1][2] + h.h[2][2];
    // Dividing by a w of zero or less would put a point behind the eye on the wrong side of the
    // view. The negation catches NaN too.
    if (!(W > 0))
        return {};
    return {true, X / W, Y / W};
}

// Goes over the destination pixels and fetches each one's source point through the inverse, so an
// enlarged picture has no holes. Both strides are in bytes.
void WarpPixels(uint32_t* dst, int dstWidth, int dstHeight, int dstStride, const uint32_t* src,
                int srcWidth, int srcHeight, int srcStride, const Matrix4& m)
{
    if (!dst || !src || dstWidth <= 0 || dstHeight <= 0 || srcWidth <= 0 || srcHeight <= 0)
        return;
    const Homography fwd = PlaneHomography(m);
    Homography inv;
    // A picture seen exactly edge-on has no inverse and draws nothing.
    if (!Invert(fwd, inv))
        return;

    // Where the picture can land: the box of its projected corners when all
    // of them lie before the eye, else anywhere.
    int x0 = 0, y0 = 0, x1 = dstWidth, y1 = dstHeight;
    {
        const double cx[4] = {0, double(srcWidth), double(srcWidth), 0};
        const double cy[4] = {0, 0, double(srcHeight), double(srcHeight)};
        double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
        bool allVisible = true;
        for (int i = 0; i < 4 && allVisible; ++i) {
            const ProjectedPoint p = ProjectPoint(m, cx[i], cy[i]);
            allVisible = p.visible;
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        // With all corners before the eye, the projected picture lies within their box. One corner
        // behind it makes the box meaningless, and the whole destination is tried.
        if (allVisible) {
            // The extra pixel on each side leaves room for the soft edge: a minX of 10.4 starts at
            // column 9, and a maxX of 20.2 ends before column 22.
            x0 = std::max(0, int(std::floor(std::max(minX, -1.0))) - 1);
            y0 = std::max(0, int(std::floor(std::max(minY, -1.0))) - 1);
            x1 = std::min(dstWidth, int(std::ceil(std::min(maxX, double(dstWidth)))) + 1);
            y1 = std::min(dstHeight, int(std::ceil(std::min(maxY, double(dstHeight)))) + 1);
        }
    }
    if (x0 >= x1 || y0 >= y1)
        return;

    const int srcPitch = srcStride / 4;
    const int dstPitch = dstStride / 4;
    const auto& f = fwd.h;
    const auto& g = inv.h;
    for (int py = y0; py < y1; ++py) {
        // Pixels are taken at their centres, hence the half added here and to x0.
        const double dy = py + 0.5;
        // These three sums are linear along a row, so one step right only adds the inverse's first
        // row. Only the division by sw is left for each pixel.
        double su = (x0 + 0.5) * g[0][0] + dy * g[1][0] + g[2][0];
        double sv = (x0 + 0.5) * g[0][1] + dy * g[1][1] + g[2][1];
        double sw = (x0 + 0.5) * g[0][2] + dy * g[1][2] + g[2][2];
        uint32_t* row = dst + static_cast<size_t>(py) * dstPitch;
        // The sums advance in the loop header, so that a continue in the body does not leave them
        // a column behind.
        for (int px = x0; px < x1; ++px, su += g[0][0], sv += g[0][1], sw += g[0][2]) {
            if (sw == 0)
                continue;
            const double sx = su / sw, sy = sv / sw;
            // The point's own w in the forward transform: behind the eye
            // when it is 0 or less.
            if (!(sx * f[0][2] + sy * f[1][2] + f[2][2] > 0))
                continue;
            // Moves from picture coordinates to pixel indices: 3.5 is the centre of pixel 3 and
            // becomes 3.0, which samples that pixel alone.
            const double fxp = sx - 0.5, fyp = sy - 0.5;
            // Points up to a pixel beyond the outer centres are let in, since they still blend
            // with an edge pixel. NaN fails the test as well.
            if (!(fxp > -1.0 && fyp > -1.0 && fxp < srcWidth && fyp < srcHeight))
                continue;
            const double flx = std::floor(fxp), fly = std::floor(fyp);
            const int ix = int(flx), iy = int(fly);
            // A fraction of 0.25 gives 32. One just below 1 rounds to 128, which puts all the
            // weight on the next pixel, so the weights still add up.
            const int wx = int((fxp - flx) * kWeightOne + 0.5);
            const int wy = int((fyp - fly) * kWeightOne + 0.5);
            uint32_t sample;
            // With all four neighbours inside, they are read directly; on the border each one is
            // checked. At fxp = -0.5, ix is -1 and wx is 64, so the edge pixel counts half.
            if (ix >= 0 && iy >= 0 && ix + 1 < srcWidth && iy + 1 < srcHeight) {
                const uint32_t* p = src + static_cast<size_t>(iy) * srcPitch + ix;
                sample = Bilinear(p[0], p[1], p[srcPitch], p[srcPitch + 1], wx, wy);
            } else {
                sample = Bilinear(PixelAt(src, srcPitch, srcWidth, srcHeight, ix, iy),
                                  PixelAt(src, srcPitch, srcWidth, srcHeight, ix + 1, iy),
                                  PixelAt(src, srcPitch, srcWidth, srcHeight, ix, iy + 1),
                                  PixelAt(src, srcPitch, srcWidth, srcHeight, ix + 1, iy + 1),
                                  wx, wy);
            }
            if (sample)
                row[px] = SourceOver(sample, row[px]);
        }
    }
}

void WarpImage(cairo_surface_t* dst, cairo_surface_t* src, const Matrix4& m)
{
    if (!dst || !src || cairo_surface_get_type(dst) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_surface_get_type(src) != CAIRO_SURFACE_TYPE_IMAGE)
        return;
    // The destination may lack alpha, as cairo ignores that byte in RGB24.
    const auto argb = [](cairo_surface_t* s) {
        const cairo_format_t f = cairo_image_surface_get_format(s);
        return f == CAIRO_FORMAT_ARGB32 || f == CAIRO_FORMAT_RGB24;
    };
    // A picture without alpha would lay its undefined alpha byte over the view.
    if (!argb(dst) || cairo_image_surface_get_format(src) != CAIRO_FORMAT_ARGB32)
        return;
    // Cairo requires a flush before its pixels are touched directly, and the mark below once they
    // have been changed.
    cairo_surface_flush(src);
    cairo_surface_flush(dst);
    WarpPixels(reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(dst)),
               cairo_image_surface_get_width(dst), cairo_image_surface_get_height(dst),
               cairo_image_surface_get_stride(dst),
               reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(src)),
               cairo_image_surface_get_width(src), cairo_image_surface_get_height(src),
               cairo_image_surface_get_stride(src), m);
    cairo_surface_mark_dirty(dst);
}
