// The cab view's projective warp: a chequer seen in perspective lands where
// the projection formula says, no eye distance means no perspective, what
// lies behind the eye is never drawn, and pictures are laid source over.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <cairo.h>

#include "scenery/PlaneHomography.h"

namespace perspectivewarptest {

// Owns one ARGB32 cairo surface and gives direct access to its pixels. The destructor gives back
// the single reference, so hand it on by reference, as the helpers below do. After writing through
// At, mark the surface dirty before cairo uses it; after something has been drawn on it, flush
// before reading.
struct Surface {
    cairo_surface_t* s;
    Surface(int w, int h, uint32_t fill) : s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h))
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                At(x, y) = fill;
        cairo_surface_mark_dirty(s);
    }
    ~Surface() { cairo_surface_destroy(s); }
    uint32_t& At(int x, int y)
    {
        // The stride counts bytes and may exceed width * 4, so the row is found on the byte
        // pointer before the cast to pixels. The range is not checked: x and y must lie inside the
        // surface.
        auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
        return reinterpret_cast<uint32_t*>(row)[x];
    }
    int Width() const { return cairo_image_surface_get_width(s); }
    int Height() const { return cairo_image_surface_get_height(s); }
};

constexpr uint32_t kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kBlue = 0xFF0000FF;

// Takes the lowest byte, blue, as the shade: white gives 255, black 0, and the blue screen
// background 255 like white. Points outside give 0, so FindCorner may look past the border.
double Grey(Surface& s, int x, int y)
{
    if (x < 0 || y < 0 || x >= s.Width() || y >= s.Height())
        return 0;
    return s.At(x, y) & 0xFF;
}

// The pixel corner near (x, y) where four differently shaded quadrants
// meet best; the middle of a run of equally good corners.
void FindCorner(Surface& s, double ex, double ey, double& fx, double& fy)
{
    // Lower than any possible score, so the first candidate is taken and count is at least 1 at
    // the final division.
    double best = -1e9, sumX = 0, sumY = 0;
    int count = 0;
    const int cx = int(std::lround(ex)), cy = int(std::lround(ey));
    for (int y = cy - 3; y <= cy + 3; ++y)
        for (int x = cx - 3; x <= cx + 3; ++x) {
            // The 2 x 2 pixels to one side of the corner.
            auto q = [&](int dx, int dy) {
                return (Grey(s, x + dx, y + dy) + Grey(s, x + dx + 1, y + dy) +
                        Grey(s, x + dx, y + dy + 1) + Grey(s, x + dx + 1, y + dy + 1)) / 4;
            };
            // Corner (x, y) lies between pixels x - 1 and x, so the four quadrants together span x
            // - 2 to x + 1, and likewise in y.
            const double tl = q(-2, -2), tr = q(0, -2), bl = q(-2, 0), br = q(0, 0);
            // A chequer corner, 255 on one diagonal and 0 on the other, scores 4 * 255 = 1020. A
            // straight edge, 255 on the left and 0 on the right, scores 255 + 255 - 255 - 255 = 0,
            // so it cannot pass for a corner.
            const double score = std::fabs(tl - tr) + std::fabs(tl - bl) + std::fabs(br - tr) +
                                 std::fabs(br - bl) - std::fabs(tl - br) - std::fabs(tr - bl);
            // A clearly better score starts the sums afresh. The same candidate then passes the
            // next test as well and becomes the first of the new run.
            if (score > best + 1e-9) {
                best = score;
                sumX = sumY = 0;
                count = 0;
            }
            if (score > best - 1e-9) {
                sumX += x;
                sumY += y;
                ++count;
            }
        }
    fx = sumX / count;
    fy = sumY / count;
}

TEST(PlaneHomographyTest, ChequerGridPointsLandOnTheProjection)
{
    constexpr int kCell = 40, kCells = 10, kSide = kCell * kCells;
    Surface chequer(kSide, kSide, kWhite);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            if (((x / kCell) + (y / kCell)) % 2)
                chequer.At(x, y) = kBlack;
    // The black cells were written after the constructor's own mark, so cairo has to be told
    // again.
    cairo_surface_mark_dirty(chequer.s);

    struct Case {
        float tilt, depth, turn;
    };
    for (const Case c : {Case{45, 400, 0}, Case{30, 900, 0}, Case{60, 600, 0}, Case{0, 400, 0}}) {
        SCOPED_TRACE(testing::Message() << "tilt " << c.tilt << " depth " << c.depth);
        const float cx = 400, cy = 300;
        // Factors apply from left to right: the picture's centre moves to the origin, the plane is
        // tilted about it, the perspective follows, and only then does the centre go to (cx, cy).
        // Moving to the screen position before the perspective would shift the vanishing point.
        const Matrix4 m = Matrix4::Translation(-kSide / 2.0f, -kSide / 2.0f, 0) *
                          Matrix4::Scale(1, 1, 0) * Matrix4::RotationZ(c.turn) *
                          Matrix4::RotationX(c.tilt) * Matrix4::Perspective(c.depth) *
                          Matrix4::Translation(cx, cy, 0);
        Surface screen(800, 600, kBlue);
        WarpImage(screen.s, chequer.s, m);
        cairo_surface_flush(screen.s);
        const double t = c.tilt * 0.017453292;
        // Only inner grid points are tried, since four cells meet there; on the picture's border
        // there is no chequer corner to find.
        for (int j = 1; j < kCells; ++j)
            for (int i = 1; i < kCells; ++i) {
                const double u = i * kCell - kSide / 2.0, v = j * kCell - kSide / 2.0;
                // Tilting gives the point a depth of v * sin(t), and w shrinks as it nears the
                // eye. For tilt 45, depth 400 and j = 9, v is 160, w is about 0.717 and ey is 300
                // + 113.1 / 0.717, about 457.8.
                const double w = 1 - v * std::sin(t) / c.depth;
                const double ex = cx + u / w, ey = cy + v * std::cos(t) / w;
                const ProjectedPoint p = ProjectPoint(m, i * kCell, j * kCell);
                ASSERT_TRUE(p.visible);
                EXPECT_NEAR(p.x, ex, 0.01);
                EXPECT_NEAR(p.y, ey, 0.01);
                double fx = 0, fy = 0;
                // The formula was matched to 0.01 above; the drawn corner is sought on whole
                // pixels, hence the wider tolerance of 1.
                FindCorner(screen, ex, ey, fx, fy);
                EXPECT_NEAR(fx, ex, 1.0) << "grid point " << i << "," << j;
                EXPECT_NEAR(fy, ey, 1.0) << "grid point " << i << "," << j;
            }
    }
}

TEST(PlaneHomographyTest, NoDepthMeansNoPerspective)
{
    for (float d : {0.0f, -5.0f}) {
        const Matrix4 p = Matrix4::Perspective(d);
        EXPECT_EQ(p.m[2][3], 0.0f);
        const Matrix4 m = Matrix4::RotationX(45) * p * Matrix4::Translation(100, 50, 0);
        // With an eye at 400, v = 1000 would lie behind it, as 1000 * sin(45) is about 707.
        // Without perspective it stays visible and x stays 20 + 100.
        for (double v : {-1000.0, 0.0, 1000.0}) {
            const ProjectedPoint q = ProjectPoint(m, 20, v);
            ASSERT_TRUE(q.visible);
            EXPECT_NEAR(q.x, 120, 1e-3);
            EXPECT_NEAR(q.y, 50 + v * std::cos(45 * 0.017453292), 1e-2);
        }
    }
    EXPECT_FLOAT_EQ(Matrix4::Perspective(400).m[2][3], -1.0f / 400);
}

TEST(PlaneHomographyTest, WhatLiesBehindTheEyeIsNotDrawn)
{
    // Steep tilt, near eye: the picture's lower rows lie behind the eye
    // (w <= 0); drawn, they would show mirrored above the horizon.
    const float tilt = 80, depth = 100, cy = 300;
    Surface red(400, 400, 0xFFFF0000);
    const Matrix4 m = Matrix4::Translation(-200, -200, 0) * Matrix4::RotationX(tilt) *
                      Matrix4::Perspective(depth) * Matrix4::Translation(400, cy, 0);
    // Row 399 has v = 199, so w = 1 - 199 * sin(80) / 100, about -0.96. Row 0 has v = -200 and w
    // of about 2.97.
    EXPECT_FALSE(ProjectPoint(m, 200, 399).visible);
    EXPECT_TRUE(ProjectPoint(m, 200, 0).visible);
    Surface screen(800, 600, kBlue);
    WarpImage(screen.s, red.s, m);
    cairo_surface_flush(screen.s);
    const double t = tilt * 0.017453292;
    // The limit of the projected y as v goes to minus infinity, here about 282.4. Row 399, divided
    // by its negative w, would land near 264, above it.
    const double horizon = cy - depth * std::cos(t) / std::sin(t);
    // Whatever is no longer the background counts as picture. The one pixel margin at the horizon
    // allows for edge pixels.
    int redAbove = 0, redBelow = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            if (screen.At(x, y) != kBlue)
                (y < horizon - 1 ? redAbove : redBelow)++;
    EXPECT_EQ(redAbove, 0);
    // Keeps the test from passing when nothing is drawn at all.
    EXPECT_GT(redBelow, 1000);
}

TEST(PlaneHomographyTest, PicturesAreLaidSourceOver)
{
    // Premultiplied half-transparent white over blue; a clear pixel keeps it.
    Surface picture(4, 4, 0x80808080);
    // At a scale of 10 this pixel covers the screen's first ten columns and rows, where (1, 1) is
    // read below.
    picture.At(0, 0) = 0;
    cairo_surface_mark_dirty(picture.s);
    Surface screen(60, 60, kBlue);
    WarpImage(screen.s, picture.s, Matrix4::Scale(10, 10, 0));
    cairo_surface_flush(screen.s);
    // Falls in picture pixel (2, 2), away from the clear one. Blue comes to 0x80 + 0xFF * (1 -
    // 0x80 / 0xFF) = 0x80 + 0x7F = 255, and red to 0x80 alone.
    const uint32_t mixed = screen.At(25, 25);
    EXPECT_EQ(mixed >> 24, 0xFFu);
    EXPECT_NEAR(int((mixed >> 16) & 0xFF), 0x80, 1);
    EXPECT_NEAR(int(mixed & 0xFF), 0x80 + 0x7F, 1);
    EXPECT_EQ(screen.At(1, 1), kBlue);
    EXPECT_EQ(screen.At(50, 50), kBlue) << "outside the picture";
}

// The warp's pixels are those it has always drawn, to the byte, on the
// processor's widest path and on the plain one: a picture seen flat,
// turned, steeply tilted, half clear, laid under a screen that is partly
// opaque (in rows, or in a band down the middle), magnified across the
// plane of the eye, and pictures of a pixel or two. The sums were taken from
// the warp drawing one pixel at a time.
TEST(PlaneHomographyTest, KeepsEveryPixelItHasAlwaysDrawn)
{
    // A generator of its own makes the pictures repeatable on every machine. The product wraps at
    // 32 bits, and the shift drops the low bits, which vary least. A change to its numbers or the
    // seed changes the expected sums.
    struct Lcg {
        uint32_t s;
        uint32_t Next()
        {
            s = s * 1664525u + 1013904223u;
            return s >> 8;
        }
    };
    // A grid of shades, premultiplied; with clear and half-clear cells when mixed.
    auto picture = [](int w, int h, bool mixed) {
        Lcg r{7};
        std::vector<uint32_t> p(size_t(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint32_t a = 255;
                // Clear wins over half-clear: at y = 0, x = 0 gives 0, x = 3 gives 140 and x = 4
                // gives 255.
                if (mixed)
                    a = (x / 3 + y / 2) % 4 == 0 ? 0 : (x + y) % 3 == 0 ? 140 : 255;
                // The generator is stepped for clear pixels too, so the third shade does not
                // depend on mixed.
                const uint32_t c[3] = {uint32_t(x * 7 + y * 3) & 255, uint32_t(x ^ (y * 5)) & 255,
                                       r.Next() & 255};
                uint32_t px = a << 24;
                // Scaling by alpha keeps each channel at or below it, as premultiplied pixels
                // require: 255 at alpha 140 becomes 140.
                for (int i = 0; i < 3; ++i)
                    px |= (c[i] * a / 255) << (16 - 8 * i);
                p[size_t(y) * w + x] = px;
            }
        return p;
    };
    // Folds in the bytes from the lowest up by shifting, so the sum does not depend on the
    // machine's byte order. The order of pixels matters, and the product wraps at 64 bits.
    auto fnv = [](const std::vector<uint32_t>& v) {
        uint64_t h = 1469598103934665603ull;
        for (uint32_t x : v)
            for (int i = 0; i < 4; ++i) {
                h ^= (x >> (8 * i)) & 0xFF;
                h *= 1099511628211ull;
            }
        return h;
    };
    enum class Screen { Blue, Rows, Band };
    struct Case {
        float ox, oy, zoom, heading, tilt, depth;
        bool mixed, under;
        uint64_t sum;
        int sw = 160, sh = 120;
        Screen screen = Screen::Blue;
    };
    const Case cases[] = {
        {-80, -60, 1.625f, 0, 45, 400, false, false, 0x1f46529c58735d41ull},
        {-80, -60, 1.625f, 137.5f, 45, 400, false, false, 0xdc04cb1df35154baull},
        {-50, -90, 0.7f, 271, 80, 100, false, false, 0x4545b221bff42864ull},
        {-10, -5, 2.5f, 33, 0, 0, true, false, 0x199c136b2d1877a7ull},
        {-40, -30, 3.1f, 45, 30, 900, false, true, 0x08c90491ee690d1eull, 160, 120, Screen::Rows},
        {-20, -45, 1.2f, 181, 60, 600, true, true, 0xbcf6954ff8c2bd6cull, 160, 120, Screen::Rows},
        {-70, -50, 2.2f, 200, 40, 700, true, true, 0x22e5739ed3131148ull, 160, 120, Screen::Band},
        {-80, -60, 3.0f, 12, 75, 120, true, false, 0x57c73cad6a47f0a7ull},
        {0, 0, 57.0f, 20, 30, 500, false, false, 0xd88f49f839cd9e36ull, 1, 1},
        {-1, -1.5f, 40.0f, 300, 50, 300, false, true, 0x0288aa1b6da08e51ull, 2, 3, Screen::Band},
    };
    const int dw = 203, dh = 151;
    const bool wide = HasWideWarpPath();
    // Both paths are held to the same sums. Where there is no wide path, both rounds run the plain
    // one and only the trace text differs.
    for (WarpPath path : {WarpPath::Widest, WarpPath::Plain}) {
        SetWarpPath(path);
        SCOPED_TRACE(path == WarpPath::Plain ? "plain path" : wide ? "wide path" : "widest path is plain");
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "heading " << c.heading << " tilt " << c.tilt);
            const std::vector<uint32_t> src = picture(c.sw, c.sh, c.mixed);
            // The warp blends into what is there, so the screen is built anew for each case.
            std::vector<uint32_t> dst(size_t(dw) * dh);
            for (size_t i = 0; i < dst.size(); ++i) {
                const size_t x = i % dw, y = i / dw;
                switch (c.screen) {
                case Screen::Blue:
                    dst[i] = 0xFF0000FFu;
                    break;
                case Screen::Rows:
                    dst[i] = y % 3 ? 0xFF204060u : (i % 5 ? 0x80402010u : 0);
                    break;
                case Screen::Band:
                    // For a width of 203 the opaque band is columns 68 to 134. Outside it pixels
                    // are clear, except half-clear ones where x + y is a multiple of 7.
                    dst[i] = x > dw / 3 && x < 2 * dw / 3 ? 0xFF204060u : (x + y) % 7 ? 0 : 0x80402010u;
                    break;
                }
            }
            const Matrix4 m = Matrix4::Translation(c.ox, c.oy, 0) * Matrix4::Scale(c.zoom, c.zoom, 0) *
                              Matrix4::RotationZ(c.heading) * Matrix4::RotationX(c.tilt) *
                              Matrix4::Perspective(c.depth) * Matrix4::Translation(dw / 2.0f, dh / 2.0f, 0);
            // Strides are given in bytes, four to a pixel.
            WarpPixels(dst.data(), dw, dh, dw * 4, src.data(), c.sw, c.sh, c.sw * 4, m,
                       c.under ? WarpMode::Under : WarpMode::Over);
            EXPECT_EQ(fnv(dst), c.sum);
        }
    }
    // The path is a setting that outlives the test, so it is put back. The checks above are
    // EXPECTs, so a mismatch still gets here.
    SetWarpPath(WarpPath::Widest);
}

// A picture whose rows lie further apart than its width (as cairo may lay
// them) gives the same pixels as the same picture packed tight, on every
// path, turned so that the rows are walked across, near the picture's edges
// and within them.
TEST(PlaneHomographyTest, RowsFurtherApartThanTheWidthGiveTheSamePixels)
{
    const int sw = 37, sh = 23, spare = 11, dw = 120, dh = 90;
    // The spare pixels hold a magenta that the picture cannot contain, its channels being at most
    // 127, so reading past a row's end would show.
    std::vector<uint32_t> tight(size_t(sw) * sh), padded(size_t(sw + spare) * sh, 0xFFFF00FFu);
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) {
            // The smallest alpha is 128 and channels stop at 127, so the pixels are valid
            // premultiplied ones.
            const uint32_t a = (x + 2 * y) % 5 ? 255 : 128;
            const uint32_t px = (a << 24) | (((x * 13) & 127) << 16) | (((y * 11) & 127) << 8) | ((x ^ y) & 127);
            tight[size_t(y) * sw + x] = px;
            padded[size_t(y) * (sw + spare) + x] = px;
        }
    for (WarpPath path : {WarpPath::Widest, WarpPath::Plain}) {
        SetWarpPath(path);
        for (float heading : {0.0f, 63.0f, 90.0f, 211.0f}) {
            SCOPED_TRACE(testing::Message() << (path == WarpPath::Plain ? "plain" : "widest") << " heading "
                                            << heading);
            const Matrix4 m = Matrix4::Translation(-sw / 2.0f, -sh / 2.0f, 0) * Matrix4::Scale(3.3f, 3.3f, 0) *
                              Matrix4::RotationZ(heading) * Matrix4::RotationX(35) * Matrix4::Perspective(300) *
                              Matrix4::Translation(dw / 2.0f, dh / 2.0f, 0);
            std::vector<uint32_t> a(size_t(dw) * dh, 0x80102030u), b = a;
            WarpPixels(a.data(), dw, dh, dw * 4, tight.data(), sw, sh, sw * 4, m);
            WarpPixels(b.data(), dw, dh, dw * 4, padded.data(), sw, sh, (sw + spare) * 4, m);
            EXPECT_EQ(a, b);
            // Two untouched screens would be equal as well, so this proves that something was
            // drawn.
            EXPECT_NE(a, std::vector<uint32_t>(size_t(dw) * dh, 0x80102030u)) << "the picture was drawn";
        }
    }
    SetWarpPath(WarpPath::Widest);
}

} // namespace perspectivewarptest
