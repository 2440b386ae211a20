#include "scenery/CoverFill.h"

#include <algorithm>
#include <cmath>

namespace {

// The mean of max(t - X, 0) for X spread evenly over [x0, x1].
double MeanRamp(double t, double x0, double x1)
{
    if (x1 - x0 < 1e-9)
        return std::max(t - x0, 0.0);
    if (t <= x0)
        return 0;
    if (t >= x1)
        return t - (x0 + x1) / 2;
    return (t - x0) * (t - x0) / (2 * (x1 - x0));
}

// Adds the part of an edge that lies in one row of pixels: the cover it
// gives each pixel to its right, as differences from the pixel before, so
// that a running sum along the row gives the signed cover of every pixel.
// x0 <= x1 are the edge's ends in the row, relative to the row's first
// pixel; h its height in the row, signed by its direction.
void AddRowSpan(float* row, int width, double x0, double x1, double h)
{
    const int first = std::max(0, static_cast<int>(std::floor(x0)));
    const int last = std::min(width - 1, static_cast<int>(std::floor(x1)) + 1);
    if (last == first + 1) {
        // Within one pixel (most edges of a small shape, row by row): the
        // part right of the edge's middle, and the rest to the next one.
        const double right = h * (first + 1 - (x0 + x1) / 2);
        row[first] += static_cast<float>(right);
        row[last] += static_cast<float>(h - right);
        return;
    }
    double before = 0;
    for (int c = first; c <= last; ++c) {
        // The share of pixel c that lies right of the edge, over its height.
        const double s = h * (MeanRamp(c + 1, x0, x1) - MeanRamp(c, x0, x1));
        row[c] += static_cast<float>(s - before);
        before = s;
    }
}

// src over dst at m / 255, two channels at a time in each half of a word.
inline uint32_t Blend(uint32_t dst, uint32_t src, uint32_t m)
{
    const uint32_t n = 255 - m;
    uint32_t rb = (src & 0xFF00FFu) * m + (dst & 0xFF00FFu) * n + 0x800080u;
    rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    uint32_t ag = ((src >> 8) & 0xFF00FFu) * m + ((dst >> 8) & 0xFF00FFu) * n + 0x800080u;
    ag = (ag + ((ag >> 8) & 0xFF00FFu)) & 0xFF00FF00u;
    return rb | ag;
}

} // namespace

void CoverFill::AddFigure(const std::vector<CoverPoint>& points)
{
    if (points.size() < 3)
        return;
    m_points.insert(m_points.end(), points.begin(), points.end());
    m_figureEnds.push_back(m_points.size());
}

void CoverFill::Clear()
{
    m_points.clear();
    m_figureEnds.clear();
}

bool CoverFill::Bounds(CRect& out) const
{
    if (m_points.empty())
        return false;
    double l = m_points[0].x, r = l, t = m_points[0].y, b = t;
    for (const CoverPoint& p : m_points) {
        l = std::min(l, p.x);
        r = std::max(r, p.x);
        t = std::min(t, p.y);
        b = std::max(b, p.y);
    }
    // Nothing of a shape this far out (or not a number) can be on a picture.
    constexpr double kFar = 1e9;
    if (!(std::abs(l) < kFar && std::abs(r) < kFar && std::abs(t) < kFar && std::abs(b) < kFar))
        return false;
    out = CRect(static_cast<int>(std::floor(l)), static_cast<int>(std::floor(t)),
                static_cast<int>(std::ceil(r)), static_cast<int>(std::ceil(b)));
    return true;
}

void CoverFill::Paint(CoverTarget& target, uint32_t rgb, const std::vector<CRect>& clip,
                      bool evenOdd) const
{
    const CoverLayer layer{this, rgb, evenOdd};
    PaintCoverLayers(target, &layer, 1, clip);
}

namespace {

// The cover of every pixel of the rows from top to bottom and the columns
// of the box (two more on the right), row after row.
void Accumulate(const CoverLayer& layer, const CRect& box, int top, int bottom, float* cover,
                const std::vector<CoverPoint>& points, const std::vector<size_t>& figureEnds)
{
    const int width = box.Width() + 2;
    const int rows = bottom - top;
    std::fill(cover, cover + static_cast<size_t>(width) * rows, 0.0f);
    size_t start = 0;
    for (const size_t end : figureEnds) {
        for (size_t i = start; i < end; ++i) {
            const CoverPoint& a = points[i];
            const CoverPoint& b = points[i + 1 < end ? i + 1 : start];
            if (a.y == b.y)
                continue;
            const double dir = b.y > a.y ? 1.0 : -1.0;
            const CoverPoint& up = a.y < b.y ? a : b;
            const CoverPoint& down = a.y < b.y ? b : a;
            const double slope = (down.x - up.x) / (down.y - up.y);
            const int r0 = std::max(top, static_cast<int>(std::floor(up.y)));
            const int r1 = std::min(bottom, static_cast<int>(std::ceil(down.y)));
            for (int r = r0; r < r1; ++r) {
                const double ya = std::max(up.y, double(r)), yb = std::min(down.y, r + 1.0);
                if (yb <= ya)
                    continue;
                const double xa = up.x + (ya - up.y) * slope - box.left;
                const double xb = up.x + (yb - up.y) * slope - box.left;
                AddRowSpan(&cover[static_cast<size_t>(r - top) * width], width, std::min(xa, xb),
                           std::max(xa, xb), dir * (yb - ya));
            }
        }
        start = end;
    }
    // Running sums give each pixel's cover.
    for (int r = 0; r < rows; ++r) {
        float* row = &cover[static_cast<size_t>(r) * width];
        float sum = 0;
        for (int c = 0; c < width; ++c) {
            sum += row[c];
            float v = std::abs(sum);
            if (layer.evenOdd) {
                v = std::fmod(v, 2.0f);
                if (v > 1)
                    v = 2 - v;
            }
            row[c] = std::min(v, 1.0f);
        }
    }
}

} // namespace

void PaintCoverLayers(CoverTarget& target, const CoverLayer* layers, int count,
                      const std::vector<CRect>& clip)
{
    if (!target.data || count <= 0)
        return;
    // One box for all the layers, so that a pixel's covers line up.
    CRect box;
    bool any = false;
    for (int i = 0; i < count; ++i) {
        CRect b;
        if (!layers[i].fill || !layers[i].fill->Bounds(b))
            continue;
        if (any)
            box.UnionRect(box, b);
        else
            box = b;
        any = true;
    }
    if (!any)
        return;
    // Only the rows the clip and the target show are worked out; each row
    // needs every pixel from the shape's left edge, as its sum runs along it.
    int top = std::max(box.top, 0), bottom = std::min(box.bottom, target.height);
    int clipTop = bottom, clipBottom = top;
    for (const CRect& c : clip) {
        clipTop = std::min(clipTop, c.top);
        clipBottom = std::max(clipBottom, c.bottom);
    }
    top = std::max(top, clipTop);
    bottom = std::min(bottom, clipBottom);
    if (top >= bottom || box.right < 0 || box.left >= target.width)
        return;
    const int width = box.Width() + 2;
    const size_t cells = static_cast<size_t>(width) * (bottom - top);
    thread_local std::vector<float> cover;
    cover.resize(cells * count);
    for (int i = 0; i < count; ++i) {
        float* mine = &cover[cells * i];
        if (layers[i].fill)
            Accumulate(layers[i], box, top, bottom, mine, layers[i].fill->m_points,
                       layers[i].fill->m_figureEnds);
        else
            std::fill(mine, mine + cells, 0.0f);
    }

    for (const CRect& c : clip) {
        const int x0 = std::max({c.left, box.left, 0});
        const int x1 = std::min({c.right, box.left + width, target.width});
        const int y0 = std::max(c.top, top), y1 = std::min(c.bottom, bottom);
        for (int y = y0; y < y1; ++y) {
            auto* px = reinterpret_cast<uint32_t*>(target.data + static_cast<size_t>(y) * target.stride);
            const size_t rowStart = static_cast<size_t>(y - top) * width;
            for (int x = x0; x < x1; ++x) {
                uint32_t p = px[x];
                for (int i = 0; i < count; ++i) {
                    const float v = cover[cells * i + rowStart + (x - box.left)];
                    const uint32_t m = static_cast<uint32_t>(v * 255.0f + 0.5f);
                    if (m == 0)
                        continue;
                    const uint32_t src = 0xFF000000u | (layers[i].rgb & 0xFFFFFFu);
                    p = m >= 255 ? src : Blend(p, src, m);
                }
                px[x] = p;
            }
        }
    }
}
