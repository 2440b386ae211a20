// The cab view's projective warp: see PlaneHomography.h.
#include "scenery/PlaneHomography.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <cairo.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

// 7-bit weights keep the four products of a channel within 32 bits.
constexpr int kWeightBits = 7;
constexpr int kWeightOne = 1 << kWeightBits;

inline uint32_t PixelAt(const uint32_t* src, int stridePixels, int width, int height, int x, int y)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    return src[static_cast<size_t>(y) * stridePixels + x];
}

// a and b mixed by w / 128, two channels at a time in 16-bit lanes.
inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t w)
{
    const uint32_t v = kWeightOne - w;
    const uint32_t rb = (((a & 0xFF00FF) * v + (b & 0xFF00FF) * w + 0x400040) >> kWeightBits) & 0xFF00FF;
    const uint32_t ag =
        ((((a >> 8) & 0xFF00FF) * v + ((b >> 8) & 0xFF00FF) * w + 0x400040) >> kWeightBits) & 0xFF00FF;
    return rb | (ag << 8);
}

inline uint32_t Bilinear(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, uint32_t fx, uint32_t fy)
{
    return Lerp(Lerp(p00, p10, fx), Lerp(p01, p11, fx), fy);
}

#ifdef __SSE2__
// The same mix of the four pixels at p, p + 1, p + pitch and p + pitch + 1,
// each channel in its own 16-bit lane: every product and sum stays below
// 2^15, so the lanes give exactly the channels of the packed form.
struct BilinearWeights {
    alignas(16) int16_t across[kWeightOne][8]; // 128 - w for the left pixel, w for the right
    alignas(16) int16_t left[kWeightOne][8];   // 128 - w in every lane
    alignas(16) int16_t right[kWeightOne][8];  // w in every lane
    BilinearWeights()
    {
        for (int w = 0; w < kWeightOne; ++w)
            for (int lane = 0; lane < 8; ++lane) {
                across[w][lane] = static_cast<int16_t>(lane < 4 ? kWeightOne - w : w);
                left[w][lane] = static_cast<int16_t>(kWeightOne - w);
                right[w][lane] = static_cast<int16_t>(w);
            }
    }
};

const BilinearWeights& Weights()
{
    static const BilinearWeights weights;
    return weights;
}

inline uint32_t BilinearAt(const uint32_t* p, int pitch, uint32_t fx, uint32_t fy, const BilinearWeights& k)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(kWeightOne / 2);
    const __m128i across = _mm_load_si128(reinterpret_cast<const __m128i*>(k.across[fx]));
    __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
    __m128i bottom = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + pitch)), zero);
    top = _mm_mullo_epi16(top, across);
    bottom = _mm_mullo_epi16(bottom, across);
    top = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(top, _mm_unpackhi_epi64(top, top)), half), kWeightBits);
    bottom = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(bottom, _mm_unpackhi_epi64(bottom, bottom)), half),
                            kWeightBits);
    __m128i mixed = _mm_add_epi16(_mm_mullo_epi16(top, _mm_load_si128(reinterpret_cast<const __m128i*>(k.left[fy]))),
                                  _mm_mullo_epi16(bottom, _mm_load_si128(reinterpret_cast<const __m128i*>(k.right[fy]))));
    mixed = _mm_srli_epi16(_mm_add_epi16(mixed, half), kWeightBits);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(mixed, mixed)));
}
#endif

// top + bottom * (255 - alpha of top) / 255, premultiplied.
inline uint32_t Over(uint32_t top, uint32_t bottom)
{
    const uint32_t a = top >> 24;
    if (a == 255)
        return top;
    const uint32_t keep = 255 - a;
    uint32_t rb = (bottom & 0xFF00FF) * keep + 0x800080;
    rb = ((rb + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
    uint32_t ag = ((bottom >> 8) & 0xFF00FF) * keep + 0x800080;
    ag = ((ag + ((ag >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
    return top + (rb | (ag << 8));
}

// The plane homography of the transform: (x, y, 1) -> (X, Y, W).
struct Homography {
    double h[3][3];
};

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

// A few pixels' source points: behind the eye when the point's own w
// (1 / sw) is not positive, outside when beyond the picture's pixel
// centres by a pixel or more; else the point in 1/128 pixels, one pixel
// further on, so that truncation is a floor. -1 marks no point.
constexpr int kLanes = 2;
typedef double LaneDoubles __attribute__((vector_size(kLanes * sizeof(double))));
typedef int64_t LaneMasks __attribute__((vector_size(kLanes * sizeof(int64_t))));
typedef int32_t LaneInts __attribute__((vector_size(kLanes * sizeof(int32_t))));

inline void SourceCells(const double* u, const double* v, const double* w, int srcWidth,
                        int srcHeight, int32_t* qx, int32_t* qy)
{
    LaneDoubles su, sv, sw;
    std::memcpy(&su, u, sizeof su);
    std::memcpy(&sv, v, sizeof sv);
    std::memcpy(&sw, w, sizeof sw);
    const LaneDoubles zero = {}, one = zero + 1.0, half = zero + 0.5;
    const LaneMasks ahead = sw > zero;
    const LaneDoubles inv = one / sw;
    const LaneDoubles fxp = su * inv - half, fyp = sv * inv - half;
    const LaneMasks inside = ahead & (fxp > -one) & (fyp > -one) & (fxp < zero + double(srcWidth)) &
                             (fyp < zero + double(srcHeight));
    // Only points inside are turned to integers; the others stay at 0.
    const LaneDoubles x = inside ? (fxp + one) * double(kWeightOne) + half : zero;
    const LaneDoubles y = inside ? (fyp + one) * double(kWeightOne) + half : zero;
    const LaneInts ix = __builtin_convertvector(x, LaneInts);
    const LaneInts iy = __builtin_convertvector(y, LaneInts);
    const LaneInts mark = __builtin_convertvector(inside, LaneInts);
    // inside lanes are -1 in the mask: keep them, others become -1.
    const LaneInts outX = (ix & mark) | ~mark;
    const LaneInts outY = iy;
    std::memcpy(qx, &outX, sizeof outX);
    std::memcpy(qy, &outY, sizeof outY);
}

} // namespace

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

Matrix4 Matrix4::Perspective(float d)
{
    Matrix4 t;
    t.m[2][3] = d > 0 ? -1.0f / d : 0.0f;
    return t;
}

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
    if (!(W > 0))
        return {};
    return {true, X / W, Y / W};
}

void WarpPixels(uint32_t* dst, int dstWidth, int dstHeight, int dstStride, const uint32_t* src,
                int srcWidth, int srcHeight, int srcStride, const Matrix4& m, WarpMode mode)
{
    if (!dst || !src || dstWidth <= 0 || dstHeight <= 0 || srcWidth <= 0 || srcHeight <= 0)
        return;
    Homography inv;
    if (!Invert(PlaneHomography(m), inv))
        return;

    // Where the picture can land: the box of its outline cut to the part
    // before the eye (w is linear in the picture's coordinates).
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    {
        const Homography h = PlaneHomography(m);
        auto wOf = [&](double x, double y) { return x * h.h[0][2] + y * h.h[1][2] + h.h[2][2]; };
        const double eps = 1e-9;
        struct P {
            double x, y;
        };
        const P corners[4] = {{0, 0}, {double(srcWidth), 0}, {double(srcWidth), double(srcHeight)},
                              {0, double(srcHeight)}};
        // A rectangle cut by one line keeps at most five corners.
        P kept[8];
        int n = 0;
        for (int i = 0; i < 4; ++i) {
            const P a = corners[i], b = corners[(i + 1) % 4];
            const double wa = wOf(a.x, a.y) - eps, wb = wOf(b.x, b.y) - eps;
            if (wa > 0)
                kept[n++] = a;
            if ((wa > 0) != (wb > 0)) {
                const double t = wa / (wa - wb);
                kept[n++] = {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
            }
        }
        double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
        for (int i = 0; i < n; ++i) {
            const P& q = kept[i];
            const double W = wOf(q.x, q.y);
            const double X = (q.x * h.h[0][0] + q.y * h.h[1][0] + h.h[2][0]) / W;
            const double Y = (q.x * h.h[0][1] + q.y * h.h[1][1] + h.h[2][1]) / W;
            minX = std::min(minX, X);
            maxX = std::max(maxX, X);
            minY = std::min(minY, Y);
            maxY = std::max(maxY, Y);
        }
        if (n == 0)
            return;
        const double lo = -2.0, hiX = dstWidth + 2.0, hiY = dstHeight + 2.0;
        x0 = std::max(0, int(std::floor(std::clamp(minX, lo, hiX))) - 1);
        y0 = std::max(0, int(std::floor(std::clamp(minY, lo, hiY))) - 1);
        x1 = std::min(dstWidth, int(std::ceil(std::clamp(maxX, lo, hiX))) + 1);
        y1 = std::min(dstHeight, int(std::ceil(std::clamp(maxY, lo, hiY))) + 1);
    }
    if (x0 >= x1 || y0 >= y1)
        return;

    const int srcPitch = srcStride / 4;
    const int dstPitch = dstStride / 4;
    const bool under = mode == WarpMode::Under;
    const auto& g = inv.h;
    // One row at a time in three passes, each pixel's source point worked
    // out with the same operations in the same order as one by one: the
    // running sums, then the divisions and roundings a few pixels at a
    // time, then the sampling. Short loops the processor overlaps well.
#ifdef __SSE2__
    const BilinearWeights& weights = Weights();
#endif
    // Room for the last few pixels' lanes past the row's end.
    const int padded = x1 - x0 + kLanes;
    std::vector<double> sums(3 * size_t(padded));
    std::vector<int32_t> cells(2 * size_t(padded));
    double* U = sums.data();
    double* V = U + padded;
    double* Wt = V + padded;
    int32_t* QX = cells.data();
    int32_t* QY = QX + padded;
    for (int py = y0; py < y1; ++py) {
        uint32_t* row = dst + static_cast<size_t>(py) * dstPitch;
        // Under opaque pixels nothing can show: only the run between the
        // first and the last pixel that is not opaque is worked out.
        int a = x0, b = x1;
        if (under) {
            while (a < b && (row[a] >> 24) == 255)
                ++a;
            while (b > a && (row[b - 1] >> 24) == 255)
                --b;
            if (a == b)
                continue;
        }
        const double dy = py + 0.5;
        double su = (x0 + 0.5) * g[0][0] + dy * g[1][0] + g[2][0];
        double sv = (x0 + 0.5) * g[0][1] + dy * g[1][1] + g[2][1];
        double sw = (x0 + 0.5) * g[0][2] + dy * g[1][2] + g[2][2];
        // The sums run from the row's first pixel, as each pixel's own does.
        for (int px = x0; px < a; ++px, su += g[0][0], sv += g[0][1], sw += g[0][2]) {
        }
        const int first = a - x0;
        const int last = first + (b - a + kLanes - 1) / kLanes * kLanes;
        for (int i = first; i < last; ++i, su += g[0][0], sv += g[0][1], sw += g[0][2]) {
            U[i] = su;
            V[i] = sv;
            Wt[i] = sw;
        }
        for (int i = first; i < last; i += kLanes)
            SourceCells(U + i, V + i, Wt + i, srcWidth, srcHeight, QX + i, QY + i);
        for (int px = a; px < b; ++px) {
            const int qx = QX[px - x0], qy = QY[px - x0];
            if (qx < 0)
                continue;
            if (under && (row[px] >> 24) == 255)
                continue;
            const int ix = (qx >> kWeightBits) - 1, iy = (qy >> kWeightBits) - 1;
            const uint32_t wx = qx & (kWeightOne - 1), wy = qy & (kWeightOne - 1);
            uint32_t sample;
            if (ix >= 0 && iy >= 0 && ix + 1 < srcWidth && iy + 1 < srcHeight) {
                const uint32_t* p = src + static_cast<size_t>(iy) * srcPitch + ix;
#ifdef __SSE2__
                sample = BilinearAt(p, srcPitch, wx, wy, weights);
#else
                sample = Bilinear(p[0], p[1], p[srcPitch], p[srcPitch + 1], wx, wy);
#endif
            } else {
                sample = Bilinear(PixelAt(src, srcPitch, srcWidth, srcHeight, ix, iy),
                                  PixelAt(src, srcPitch, srcWidth, srcHeight, ix + 1, iy),
                                  PixelAt(src, srcPitch, srcWidth, srcHeight, ix, iy + 1),
                                  PixelAt(src, srcPitch, srcWidth, srcHeight, ix + 1, iy + 1),
                                  wx, wy);
            }
            if (sample)
                row[px] = under ? Over(row[px], sample) : Over(sample, row[px]);
        }
    }
}

void WarpImage(cairo_surface_t* dst, cairo_surface_t* src, const Matrix4& m, WarpMode mode)
{
    if (!dst || !src || cairo_surface_get_type(dst) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_surface_get_type(src) != CAIRO_SURFACE_TYPE_IMAGE)
        return;
    const auto argb = [](cairo_surface_t* s) {
        const cairo_format_t f = cairo_image_surface_get_format(s);
        return f == CAIRO_FORMAT_ARGB32 || f == CAIRO_FORMAT_RGB24;
    };
    // A picture without alpha would lay its undefined alpha byte over the view.
    if (!argb(dst) || cairo_image_surface_get_format(src) != CAIRO_FORMAT_ARGB32)
        return;
    cairo_surface_flush(src);
    cairo_surface_flush(dst);
    WarpPixels(reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(dst)),
               cairo_image_surface_get_width(dst), cairo_image_surface_get_height(dst),
               cairo_image_surface_get_stride(dst),
               reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(src)),
               cairo_image_surface_get_width(src), cairo_image_surface_get_height(src),
               cairo_image_surface_get_stride(src), m, mode);
    cairo_surface_mark_dirty(dst);
}

void FillUnder(cairo_surface_t* dst, uint32_t colour)
{
    if (!dst || cairo_surface_get_type(dst) != CAIRO_SURFACE_TYPE_IMAGE)
        return;
    cairo_surface_flush(dst);
    unsigned char* data = cairo_image_surface_get_data(dst);
    const int stride = cairo_image_surface_get_stride(dst);
    const int w = cairo_image_surface_get_width(dst), h = cairo_image_surface_get_height(dst);
    const uint32_t opaque = colour | 0xFF000000u;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x)
            if ((row[x] >> 24) != 255)
                row[x] = Over(row[x], opaque);
    }
    cairo_surface_mark_dirty(dst);
}
