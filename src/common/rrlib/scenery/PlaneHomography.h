// The cab view's projective drawing: 4x4 single-precision transforms applied
// to row vectors (x, y, z, 1), and the warp that draws a picture through
// such a transform onto an image surface, sampling bilinearly and laying it
// over what is there (source over). Every picture lies on the plane z = 0,
// so the transform reduces to a plane homography; destination points whose
// w is 0 or less lie at or behind the eye and are left alone. Plain CPU
// work on cairo image surfaces: the same input gives the same pixels on
// every thread and every run.
#pragma once

#include <cstdint>

typedef struct _cairo_surface cairo_surface_t;

struct Matrix4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Matrix4 Translation(float a, float b, float c);
    static Matrix4 Scale(float a, float b, float c);
    // Angles in degrees, turned to radians with the single-precision factor.
    static Matrix4 RotationZ(float degrees);
    static Matrix4 RotationX(float degrees);
    // The eye at distance d: element (row 3, column 4) is -1/d; no
    // perspective at all for d <= 0.
    static Matrix4 Perspective(float d);

    // This transform first, then `next`.
    Matrix4 operator*(const Matrix4& next) const;
};

struct ProjectedPoint {
    bool visible = false; // false when w <= 0
    double x = 0;
    double y = 0;
};

// The point (x, y, 0, 1) through the transform, divided by its w.
ProjectedPoint ProjectPoint(const Matrix4& m, double x, double y);

// Over: the picture is laid over what is there. Under: it shows only
// where what is there lets it through, as if it had been laid first; a
// picture drawn under an opaque one costs nothing there.
enum class WarpMode { Over, Under };

// Draws the whole of src through the transform onto dst (both ARGB32 image
// surfaces, premultiplied). Pixel centres are sampled: a picture pixel (i, j)
// covers (i, j)..(i+1, j+1) in the picture's own units. Nothing is drawn
// when either surface is not an image surface of that format or the
// transform is singular.
void WarpImage(cairo_surface_t* dst, cairo_surface_t* src, const Matrix4& m,
               WarpMode mode = WarpMode::Over);
// The opaque colour (0xRRGGBB) under every pixel that is not opaque.
void FillUnder(cairo_surface_t* dst, uint32_t colour);

// The warp's instructions: the widest lanes the processor offers, or the
// plain ones every processor of its family runs. Both draw the same pixels.
enum class WarpPath { Widest, Plain };
void SetWarpPath(WarpPath path);
// Whether the processor offers lanes wider than the plain path's (AVX2).
bool HasWideWarpPath();

// The same over raw premultiplied 0xAARRGGBB rows (stride in bytes).
void WarpPixels(uint32_t* dst, int dstWidth, int dstHeight, int dstStride, const uint32_t* src,
                int srcWidth, int srcHeight, int srcStride, const Matrix4& m,
                WarpMode mode = WarpMode::Over);
