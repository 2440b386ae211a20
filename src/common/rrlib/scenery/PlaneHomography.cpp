// The cab view's projective warp: see PlaneHomography.h.
#include "scenery/PlaneHomography.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include <cairo.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

// The pixel steps are inlined into every path, the wide one included.
#define WARP_INLINE __attribute__((always_inline)) inline

// 7-bit weights keep the four products of a channel within 32 bits.
constexpr int kWeightBits = 7;
constexpr int kWeightOne = 1 << kWeightBits;

WARP_INLINE uint32_t PixelAt(const uint32_t* src, int stridePixels, int width, int height, int x, int y)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    return src[static_cast<size_t>(y) * stridePixels + x];
}

// a and b mixed by w / 128, two channels at a time in 16-bit lanes.
WARP_INLINE uint32_t Lerp(uint32_t a, uint32_t b, uint32_t w)
{
    const uint32_t v = kWeightOne - w;
    const uint32_t rb = (((a & 0xFF00FF) * v + (b & 0xFF00FF) * w + 0x400040) >> kWeightBits) & 0xFF00FF;
    const uint32_t ag =
        ((((a >> 8) & 0xFF00FF) * v + ((b >> 8) & 0xFF00FF) * w + 0x400040) >> kWeightBits) & 0xFF00FF;
    return rb | (ag << 8);
}

WARP_INLINE uint32_t Bilinear(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, uint32_t fx, uint32_t fy)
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

WARP_INLINE uint32_t BilinearAt(const uint32_t* p, int pitch, uint32_t fx, uint32_t fy, const BilinearWeights& k)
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
WARP_INLINE uint32_t Over(uint32_t top, uint32_t bottom)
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

// Rows are worked out a few at a time, each row in its own lane: a lane
// adds to its row's running sums exactly what the row alone would, but the
// rows' additions no longer wait for one another.
constexpr int kGroupRows = 4; // the most lanes of any path

// The pixels [a, b) of row y that may show the picture.
struct WarpRow {
    int y = 0, a = 0, b = 0;
};

struct WarpJob {
    uint32_t* dst = nullptr;
    int dstPitch = 0;
    const uint32_t* src = nullptr;
    int srcPitch = 0, srcWidth = 0, srcHeight = 0;
    double g[3][3] = {};
    int x0 = 0, x1 = 0; // every row's sums start at x0
    bool under = false;
};

// Per row group: the source points of each column, lane by lane, where
// their four pixels lie in the picture when all four are in it, and for
// Under whether any row of the group needs the column.
struct WarpScratch {
    std::vector<int32_t> cells;
    std::vector<uint8_t> need;
    void Fit(int width)
    {
        if (cells.size() < 3 * size_t(kGroupRows) * width)
            cells.resize(3 * size_t(kGroupRows) * width);
        if (need.size() < size_t(width))
            need.resize(size_t(width));
    }
};

// The part [a, b) of a row outside which the test of WarpGroup finds no
// source point. Multiplied by w, each of its conditions (before the eye;
// within half a pixel of the picture on each side) is linear along the
// row, so it holds on one side of a point; the bound is taken a whole
// tolerance and two pixels wide of that point, far beyond what the sums'
// rounding can move, so every pixel the test lets in stays in.
void PictureSpan(const double (&g)[3][3], double dy, int srcWidth, int srcHeight, int& a, int& b)
{
    // Each sum along the row is c0 + c1 * px for the pixel px.
    double c0[3], c1[3], mag[3];
    const double reach = std::max(std::abs(a), std::abs(b)) + 2.0;
    for (int k = 0; k < 3; ++k) {
        c0[k] = 0.5 * g[0][k] + dy * g[1][k] + g[2][k];
        c1[k] = g[0][k];
        mag[k] = std::abs(g[0][k]) * reach + std::abs(dy * g[1][k]) + std::abs(g[2][k]);
    }
    const double side = std::max(srcWidth, srcHeight) + 1.0;
    const double tol = 1e-6 * (mag[0] + mag[1] + side * mag[2]);
    const double w = srcWidth + 0.5, h = srcHeight + 0.5;
    // Kept where c0 + c1 * px >= -tol: w, u + w/2, (W + 1/2) w - u, and the same for v.
    const double conditions[5][2] = {{c0[2], c1[2]},
                                     {c0[0] + 0.5 * c0[2], c1[0] + 0.5 * c1[2]},
                                     {w * c0[2] - c0[0], w * c1[2] - c1[0]},
                                     {c0[1] + 0.5 * c0[2], c1[1] + 0.5 * c1[2]},
                                     {h * c0[2] - c0[1], h * c1[2] - c1[1]}};
    for (const auto& c : conditions) {
        if (a >= b)
            return;
        if (c[1] == 0) {
            if (c[0] < -tol)
                b = a;
            continue;
        }
        const double at = (-tol - c[0]) / c[1];
        if (!std::isfinite(at))
            continue;
        if (c[1] > 0) {
            if (at > b + 2.0)
                b = a;
            else if (at > a + 2.0)
                a = int(std::floor(at)) - 2;
        } else {
            if (at < a - 2.0)
                b = a;
            else if (at < b - 2.0)
                b = int(std::ceil(at)) + 2;
        }
    }
}

// Lays the picture on the pixels [a, b) of one row, from the source
// points in cells (1/128 pixels, one pixel further on, so that truncation
// is a floor; x below 0 where there is none), `stride` apart. With
// Offsets, also from the offsets of their first pixels (below 0 unless all
// four pixels are in the picture), worked out with the points.
template <bool Under, bool Offsets>
WARP_INLINE void SampleRow(const WarpJob& job, const WarpRow& r, const int32_t* qxs, const int32_t* qys,
                           const int32_t* offsets, int stride)
{
    const uint32_t* src = job.src;
    const int srcPitch = job.srcPitch, srcWidth = job.srcWidth, srcHeight = job.srcHeight;
    uint32_t* row = job.dst + static_cast<size_t>(r.y) * job.dstPitch;
#ifdef __SSE2__
    const BilinearWeights& weights = Weights();
#endif
    for (int px = r.a; px < r.b; ++px) {
        if (Under && (row[px] >> 24) == 255)
            continue;
        const size_t at = size_t(px - job.x0) * stride;
        const int qx = qxs[at], qy = qys[at];
        const int ix = (qx >> kWeightBits) - 1, iy = (qy >> kWeightBits) - 1;
        const uint32_t wx = qx & (kWeightOne - 1), wy = qy & (kWeightOne - 1);
        ptrdiff_t offset = -1;
        if constexpr (Offsets)
            offset = offsets[at];
        else if (qx >= 0 && unsigned(ix) < unsigned(srcWidth - 1) && unsigned(iy) < unsigned(srcHeight - 1))
            offset = static_cast<ptrdiff_t>(iy) * srcPitch + ix;
        uint32_t sample;
        if (offset >= 0) {
            const uint32_t* p = src + offset;
#ifdef __SSE2__
            sample = BilinearAt(p, srcPitch, wx, wy, weights);
#else
            sample = Bilinear(p[0], p[1], p[srcPitch], p[srcPitch + 1], wx, wy);
#endif
        } else {
            if (qx < 0)
                continue;
            sample = Bilinear(PixelAt(src, srcPitch, srcWidth, srcHeight, ix, iy),
                              PixelAt(src, srcPitch, srcWidth, srcHeight, ix + 1, iy),
                              PixelAt(src, srcPitch, srcWidth, srcHeight, ix, iy + 1),
                              PixelAt(src, srcPitch, srcWidth, srcHeight, ix + 1, iy + 1), wx, wy);
        }
        // Laid over a pixel, a clear sample gives it back as it was.
        if (Under) {
            if (sample)
                row[px] = Over(row[px], sample);
        } else {
            row[px] = Over(sample, row[px]);
        }
    }
}

// A group's lanes: two rows fill the plain path's registers, four AVX2's.
struct TwoLanes {
    static constexpr int R = 2;
    typedef double Doubles __attribute__((vector_size(2 * sizeof(double))));
    typedef int64_t Masks __attribute__((vector_size(2 * sizeof(int64_t))));
    typedef int32_t Ints __attribute__((vector_size(2 * sizeof(int32_t))));
    typedef uint32_t Unsigned __attribute__((vector_size(2 * sizeof(uint32_t))));
};
struct FourLanes {
    static constexpr int R = 4;
    typedef double Doubles __attribute__((vector_size(4 * sizeof(double))));
    typedef int64_t Masks __attribute__((vector_size(4 * sizeof(int64_t))));
    typedef int32_t Ints __attribute__((vector_size(4 * sizeof(int32_t))));
    typedef uint32_t Unsigned __attribute__((vector_size(4 * sizeof(uint32_t))));
};

// Up to R rows (count > 0), one in each lane. Each pixel's source point is
// worked out with the same operations in the same order as one by one: the
// sums run from x0 adding one column's step at a time; behind the eye when
// the point's own w (1 / sw) is not positive, outside when beyond the
// picture's pixel centres by a pixel or more.
template <class Lanes>
WARP_INLINE void WarpGroup(const WarpJob& job, const WarpRow* rows, int count,
                                                     WarpScratch& scratch)
{
    constexpr int R = Lanes::R;
    typedef typename Lanes::Doubles Doubles;
    typedef typename Lanes::Masks Masks;
    typedef typename Lanes::Ints Ints;
    typedef typename Lanes::Unsigned Unsigned;
    const auto& g = job.g;
    Doubles su, sv, sw, gu, gv, gw;
    int lo = rows[0].a, hi = rows[0].b;
    for (int r = 0; r < R; ++r) {
        // Spare lanes repeat the last row and are never read.
        const WarpRow& row = rows[std::min(r, count - 1)];
        const double dy = row.y + 0.5;
        su[r] = (job.x0 + 0.5) * g[0][0] + dy * g[1][0] + g[2][0];
        sv[r] = (job.x0 + 0.5) * g[0][1] + dy * g[1][1] + g[2][1];
        sw[r] = (job.x0 + 0.5) * g[0][2] + dy * g[1][2] + g[2][2];
        gu[r] = g[0][0];
        gv[r] = g[0][1];
        gw[r] = g[0][2];
        lo = std::min(lo, row.a);
        hi = std::max(hi, row.b);
    }
    int32_t* qxs = scratch.cells.data();
    int32_t* qys = qxs + size_t(R) * (job.x1 - job.x0);
    // The plain path's lanes hold too few offsets to gain from them.
    constexpr bool kOffsets = R == 4;
    int32_t* offsets = qys + size_t(R) * (job.x1 - job.x0);
    uint8_t* need = scratch.need.data();
    if (job.under) {
        // Under opaque pixels nothing can show: a column opaque in every
        // row of the group needs no source point.
        const uint32_t* line[R];
        for (int r = 0; r < count; ++r)
            line[r] = job.dst + static_cast<size_t>(rows[r].y) * job.dstPitch;
        for (int x = lo; x < hi; ++x) {
            bool any = false;
            for (int r = 0; r < count; ++r)
                any |= x >= rows[r].a && x < rows[r].b && (line[r][x] >> 24) != 255;
            need[x - lo] = any;
        }
    }
    int px = job.x0;
    for (; px < lo; ++px) {
        su += gu;
        sv += gv;
        sw += gw;
    }
    const Doubles zero = {}, one = zero + 1.0, half = zero + 0.5;
    const Doubles width = zero + double(job.srcWidth), height = zero + double(job.srcHeight);
    // Where all four pixels of a sample are in the picture, the offset of
    // the first; only worked out where every offset fits in 31 bits.
    const Unsigned lastX = Unsigned{} + unsigned(job.srcWidth - 1), lastY = Unsigned{} + unsigned(job.srcHeight - 1);
    const Unsigned pitch = Unsigned{} + unsigned(job.srcPitch);
    const Ints offsetsFit = Ints{} + (size_t(job.srcPitch) * (job.srcHeight + 1) < (size_t(1) << 31) ? -1 : 0);
    for (; px < hi; ++px, su += gu, sv += gv, sw += gw) {
        if (job.under && !need[px - lo])
            continue;
        const Masks ahead = sw > zero;
        const Doubles inv = one / sw;
        const Doubles fxp = su * inv - half, fyp = sv * inv - half;
        const Masks inside = ahead & (fxp > -one) & (fyp > -one) & (fxp < width) & (fyp < height);
        // Only points inside are turned to integers; the others stay at 0.
        const Doubles x = inside ? (fxp + one) * double(kWeightOne) + half : zero;
        const Doubles y = inside ? (fyp + one) * double(kWeightOne) + half : zero;
        const Ints ix = __builtin_convertvector(x, Ints);
        const Ints iy = __builtin_convertvector(y, Ints);
        const Ints mark = __builtin_convertvector(inside, Ints);
        // inside lanes are -1 in the mask: keep them, others become -1.
        const Ints outX = (ix & mark) | ~mark;
        const size_t at = size_t(px - job.x0) * R;
        std::memcpy(qxs + at, &outX, sizeof outX);
        std::memcpy(qys + at, &iy, sizeof iy);
        if constexpr (kOffsets) {
            const Ints cx = (ix >> kWeightBits) - 1, cy = (iy >> kWeightBits) - 1;
            const Ints whole = mark & offsetsFit & ((Unsigned)cx < lastX) & ((Unsigned)cy < lastY);
            const Ints first = (Ints)((Unsigned)cy * pitch + (Unsigned)cx);
            const Ints offset = (first & whole) | ~whole;
            std::memcpy(offsets + at, &offset, sizeof offset);
        }
    }
    for (int r = 0; r < count; ++r) {
        if (job.under)
            SampleRow<true, kOffsets>(job, rows[r], qxs + r, qys + r, offsets + r, R);
        else
            SampleRow<false, kOffsets>(job, rows[r], qxs + r, qys + r, offsets + r, R);
    }
}

void WarpGroupPlain(const WarpJob& job, const WarpRow* rows, int count, WarpScratch& scratch)
{
    WarpGroup<TwoLanes>(job, rows, count, scratch);
}

#if defined(__x86_64__) || defined(__i386__)
// The same steps in the four lanes of AVX2; not with FMA, whose fused
// roundings would move points.
__attribute__((target("avx2"))) void WarpGroupWide(const WarpJob& job, const WarpRow* rows, int count,
                                                   WarpScratch& scratch)
{
    WarpGroup<FourLanes>(job, rows, count, scratch);
}

bool ProcessorHasWidePath()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#else
bool ProcessorHasWidePath()
{
    return false;
}
#endif

std::atomic<WarpPath> g_warpPath{WarpPath::Widest};

} // namespace

void SetWarpPath(WarpPath path)
{
    g_warpPath.store(path, std::memory_order_relaxed);
}

bool HasWideWarpPath()
{
    return ProcessorHasWidePath();
}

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

    WarpJob job;
    job.dst = dst;
    job.dstPitch = dstStride / 4;
    job.src = src;
    job.srcPitch = srcStride / 4;
    job.srcWidth = srcWidth;
    job.srcHeight = srcHeight;
    std::memcpy(job.g, inv.h, sizeof job.g);
    job.x0 = x0;
    job.x1 = x1;
    job.under = mode == WarpMode::Under;
    void (*group)(const WarpJob&, const WarpRow*, int, WarpScratch&) = WarpGroupPlain;
    int groupRows = TwoLanes::R;
#if defined(__x86_64__) || defined(__i386__)
    if (g_warpPath.load(std::memory_order_relaxed) == WarpPath::Widest && ProcessorHasWidePath()) {
        group = WarpGroupWide;
        groupRows = FourLanes::R;
    }
#endif
    // Kept for the thread's next warp: a frame warps several pictures.
    thread_local WarpScratch scratch;
    scratch.Fit(x1 - x0);
    WarpRow rows[kGroupRows];
    int count = 0;
    for (int py = y0; py < y1; ++py) {
        WarpRow r{py, x0, x1};
        PictureSpan(job.g, py + 0.5, srcWidth, srcHeight, r.a, r.b);
        r.a = std::max(r.a, x0);
        r.b = std::min(r.b, x1);
        if (job.under) {
            // Under opaque pixels nothing can show: only the run between
            // the first and the last pixel that is not opaque is worked out.
            // Most rows are opaque by now: four pixels are looked at in one.
            const uint32_t* row = dst + static_cast<size_t>(py) * job.dstPitch;
            while (r.a + 4 <= r.b && ((row[r.a] & row[r.a + 1] & row[r.a + 2] & row[r.a + 3]) >> 24) == 255)
                r.a += 4;
            while (r.a < r.b && (row[r.a] >> 24) == 255)
                ++r.a;
            while (r.b - 4 >= r.a && ((row[r.b - 1] & row[r.b - 2] & row[r.b - 3] & row[r.b - 4]) >> 24) == 255)
                r.b -= 4;
            while (r.b > r.a && (row[r.b - 1] >> 24) == 255)
                --r.b;
        }
        if (r.a >= r.b)
            continue;
        rows[count++] = r;
        if (count == groupRows) {
            group(job, rows, count, scratch);
            count = 0;
        }
    }
    if (count)
        group(job, rows, count, scratch);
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
        int x = 0;
        // Most of a frame is opaque by now: four pixels are looked at in one.
        for (; x + 4 <= w; x += 4) {
            if (((row[x] & row[x + 1] & row[x + 2] & row[x + 3]) >> 24) == 255)
                continue;
            for (int i = x; i < x + 4; ++i)
                if ((row[i] >> 24) != 255)
                    row[i] = Over(row[i], opaque);
        }
        for (; x < w; ++x)
            if ((row[x] >> 24) != 255)
                row[x] = Over(row[x], opaque);
    }
    cairo_surface_mark_dirty(dst);
}
