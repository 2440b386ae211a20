// The layout's extent, its grid and where the background picture lies: set
// for a new layout or one made from a picture, on a scale change, and by the
// resize and grid drags, whose undo tasks keep the records defined here.
#include <climits>
#include <cmath>

#include "foundation/Filename.h"
#include "foundation/RectMapping.h"
#include "scenery/GeomUtil.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/LayoutDrawLock.h"
#include "track/LayoutUnits.h"
#include "undo/RRTaskUndoer.h"

namespace {

constexpr int kGridHandleHalfSize = 200;
constexpr double kUnitsPerPicturePixel = 5.0;
constexpr int kFillAspectPercent = 3;

// Neither segment vertical, and the ratio of their slopes within the
// percentage of 100 percent.
bool SlopesWithinPercent(const CRect& a, const CRect& b, int percent)
{
    if (a.Width() == 0 || b.Width() == 0)
        return false;
    const double sa = static_cast<double>(a.Height()) / a.Width();
    const double sb = static_cast<double>(b.Height()) / b.Width();
    if (sb == 0)
        return sa == 0;
    return std::fabs(sa / sb * 100.0 - 100.0) <= percent;
}

Jxn* FirstJxn(const Tracks& tracks)
{
    return AsJxn(tracks.GetJxnList().GetAt(0));
}

// Every object by the shift, then the pieces' geometry again; under the
// drawing lock, so no drawing sees the network half moved.
void ShiftNetwork(Tracks& tracks, const CPoint& d)
{
    LayoutDrawLock lock;
    tracks.OffsetAll(d.x, d.y);
    tracks.ResolveAllLinks();
}

} // namespace

std::vector<int> GridLinePositions(int origin, int spacing, int extent)
{
    std::vector<int> lines;
    if (spacing <= 0)
        return lines;
    // Start at the first line at or left of 0; lines before 0 only move the
    // pen, so the walk skips them at once.
    long long n = origin;
    if (n > 0)
        n = n % spacing == 0 ? 0 : n % spacing - spacing;
    if (n < 0)
        n += (-n / spacing) * static_cast<long long>(spacing);
    for (; n <= extent; n += spacing) {
        if (n < 0)
            continue;
        if (n == extent) {
            // The last line stays inside the border; it is the last, also
            // when the spacing is 8 or less.
            if (extent - 8 >= 0)
                lines.push_back(extent - 8);
            break;
        }
        lines.push_back(static_cast<int>(n));
    }
    return lines;
}

void Layout::ApplyDefaultGrid(bool scaleContents)
{
    const double g = (m_gridSpacing.cx + m_gridSpacing.cy) / 2.0;
    const CSize spacing = DefaultGridSpacing(m_scale);
    if (g <= 0 || m_width <= 0 || m_height <= 0) {
        // Nothing to keep in proportion: only the spacing follows the scale.
        m_gridSpacing = spacing;
        return;
    }
    const double w2 = static_cast<double>(spacing.cx) * m_width / g;
    const double h2 = static_cast<double>(spacing.cy) * m_height / g;
    m_gridOrigin.x = RoundHalfAway(m_gridOrigin.x * w2 / m_width);
    m_gridOrigin.y = RoundHalfAway(m_gridOrigin.y * h2 / m_height);
    m_gridSpacing = spacing;
    if (scaleContents) {
        LayoutDrawLock lock;
        // The mean of the two axis ratios, as a fraction that fits int32.
        long long n = std::llround(w2 * m_height + h2 * m_width);
        long long d = 2LL * m_width * m_height;
        while (n > INT_MAX || d > INT_MAX) {
            n /= 2;
            d /= 2;
        }
        if (d > 0)
            m_tracks.ScaleAll(static_cast<int>(n), static_cast<int>(d), static_cast<int>(n),
                              static_cast<int>(d));
        const CRect bg(m_bgOrigin.x, m_bgOrigin.y, m_bgOrigin.x + m_bgSize.cx,
                       m_bgOrigin.y + m_bgSize.cy);
        const CRect mapped = MapRectBetween(bg, CRect(0, 0, m_width, m_height),
                                            CRect(0, 0, static_cast<int>(w2), static_cast<int>(h2)));
        m_bgOrigin = mapped.TopLeft();
        m_bgSize = CSize(mapped.Width(), mapped.Height());
    }
    m_width = static_cast<int>(w2);
    m_height = static_cast<int>(h2);
}

CRect Layout::GetGridHandleRect() const
{
    return RectAroundPoint(m_gridOrigin, kGridHandleHalfSize);
}

GridState Layout::GetGridState() const
{
    return {m_gridOrigin.x, m_gridOrigin.y, m_gridSpacing.cx, m_gridSpacing.cy, m_width, m_height};
}

void Layout::SetGridState(const GridState& s)
{
    m_gridOrigin = CPoint(s.originX, s.originY);
    m_gridSpacing = CSize(s.spacingX, s.spacingY);
    m_width = s.width;
    m_height = s.height;
}

void Layout::SetExtent(const CRect& r, const CPoint& shift)
{
    if (shift.x != 0 || shift.y != 0) {
        m_bgOrigin.x += shift.x;
        m_bgOrigin.y += shift.y;
        ShiftNetwork(m_tracks, shift);
    }
    m_width = r.right - r.left;
    m_height = r.bottom - r.top;
}

void Layout::GetDimensions(LayoutDimensions& out) const
{
    out.width = m_width;
    out.height = m_height;
    out.bgOriginX = m_bgOrigin.x;
    out.bgOriginY = m_bgOrigin.y;
    out.bgWidth = m_bgSize.cx;
    out.bgHeight = m_bgSize.cy;
    const Jxn* first = FirstJxn(m_tracks);
    out.refX = first ? first->GetPoint().x : 0;
    out.refY = first ? first->GetPoint().y : 0;
}

CPoint Layout::ComputeOriginShift(const LayoutDimensions& dims) const
{
    const Jxn* first = FirstJxn(m_tracks);
    if ((dims.refX == 0 && dims.refY == 0) || !first)
        return CPoint(0, 0);
    return CPoint(dims.refX - first->GetPoint().x, dims.refY - first->GetPoint().y);
}

void Layout::SetDimensions(const LayoutDimensions& dims)
{
    m_width = dims.width;
    m_height = dims.height;
    m_bgOrigin = CPoint(dims.bgOriginX, dims.bgOriginY);
    m_bgSize = CSize(dims.bgWidth, dims.bgHeight);
    const CPoint d = ComputeOriginShift(dims);
    if (d.x != 0 || d.y != 0)
        ShiftNetwork(m_tracks, d);
}

void Layout::FitBackgroundImage(int pictureWidth, int pictureHeight)
{
    if (m_bgSize.cx != 0 || m_bgSize.cy != 0)
        return;
    const CRect layout(0, 0, m_width, m_height);
    const CRect picture(0, 0, pictureWidth, pictureHeight);
    if (SlopesWithinPercent(layout, picture, kFillAspectPercent)) {
        m_bgSize = CSize(m_width, m_height);
        return;
    }
    const CRect fitted = FitRectKeepAspect(picture, layout);
    m_bgOrigin = fitted.TopLeft();
    m_bgSize = CSize(fitted.Width(), fitted.Height());
}

CPoint Layout::ScaleImagePoint(int x, int y) const
{
    if (m_bgSize.cx == 0 || m_bgSize.cy == 0)
        return CPoint(x, y);
    return CPoint(static_cast<int>(static_cast<double>(m_width) * x / m_bgSize.cx + 0.5),
                  static_cast<int>(static_cast<double>(m_height) * y / m_bgSize.cy + 0.5));
}

void Layout::SetBackgroundImageName(const CString& path, const CSize& pictureSize)
{
    SetBackgroundPath(path);
    m_name = CFilename(path).GetBaseName();
    m_gridOrigin = CPoint(0, 0);
    m_gridSpacing = DefaultGridSpacing(m_scale);
    m_width = static_cast<int>(pictureSize.cx * kUnitsPerPicturePixel + 0.5);
    m_height = static_cast<int>(pictureSize.cy * kUnitsPerPicturePixel + 0.5);
}

void Layout::AddStarterTracks()
{
    // The record takes the additions and is dropped: starter tracks are no undoable edit.
    CRRTaskUndoer undo(this);
    const int columns[] = {200, m_width - 1000};
    const int offsets[] = {800, 1100, 1400, 2800, 4000};
    for (int x : columns)
        for (int d : offsets)
            m_tracks.AddTrackBetweenPoints(CPoint(x, m_height - d), CPoint(x + 800, m_height - d), 0,
                                           &undo);
    m_tracks.ResolveAllLinks();
    m_tracks.RebuildAllJxnLinks();
}
