// Painting a small polygon in one opaque colour straight into 32-bit pixels
// (cairo's RGB24 and ARGB32 layout), each pixel blended by the exact share
// of its area the polygon covers. A far view fills thousands of shapes of a
// few pixels each; going through the general scan conversion for every one
// costs many times what the pixels themselves do.
#pragma once

#include <cstdint>
#include <vector>

#include "Geometry.h"

// Pixels to paint into: `stride` is in bytes.
struct CoverTarget {
    unsigned char* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

// A point of a polygon in pixel coordinates (0, 0 the top-left corner of
// the first pixel).
struct CoverPoint {
    double x = 0;
    double y = 0;
};

struct CoverLayer;

class CoverFill {
public:
    // Figures are closed by themselves; even-odd or non-zero winding.
    void AddFigure(const std::vector<CoverPoint>& points);
    void Clear();
    // The bounds of the figures in whole pixels; false when there are none
    // (or they lie beyond any picture).
    bool Bounds(CRect& out) const;
    // Paints the figures in the colour (0xRRGGBB) over the target, only
    // inside the clip rectangles (pixels, not overlapping each other).
    void Paint(CoverTarget& target, uint32_t rgb, const std::vector<CRect>& clip,
               bool evenOdd) const;

private:
    friend void PaintCoverLayers(CoverTarget& target, const CoverLayer* layers, int count,
                                 const std::vector<CRect>& clip);

    std::vector<CoverPoint> m_points;
    std::vector<size_t> m_figureEnds;
};

// One fill of a stack painted in one pass, each over those before it.
struct CoverLayer {
    const CoverFill* fill = nullptr;
    uint32_t rgb = 0;
    bool evenOdd = false;
};

// Paints the layers in order, as Paint of each one after the other would,
// going over the pixels once: a frame and the inside over it cost little
// more than one of them.
void PaintCoverLayers(CoverTarget& target, const CoverLayer* layers, int count,
                      const std::vector<CRect>& clip);
