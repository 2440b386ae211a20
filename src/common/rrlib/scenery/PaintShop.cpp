/*
 * Keeps the editable palette of colour changes and counts which colours a picture is made of. The
 * palette is filled from a paint job, edited as slots and written back, while the census groups
 * pixels into clusters with running means. Both take the first similar colour, not the nearest, so
 * the order of slots and of pixels affects the result.
 */
#include "scenery/PaintShop.h"

#include <algorithm>

#include "scenery/BitmapUtil.h"

int ColourSlots::Find(COLORREF colour) const
{
    for (size_t i = 0; i < slots.size(); ++i)
        if (ColorsSimilar(slots[i].from, colour, slots[i].tolerance))
            return static_cast<int>(i);
    return -1;
}

int ColourSlots::Add(COLORREF colour, int owner, int tolerance)
{
    const int found = Find(colour);
    // A slot already there keeps its own owner and tolerance; the arguments are ignored.
    if (found >= 0)
        return found;
    slots.push_back(ColourSlot{colour, colour, tolerance, true, owner});
    return static_cast<int>(slots.size()) - 1;
}

void ColourSlots::FromPaintJob(const PaintJob& job)
{
    slots.clear();
    // A paint job stores no owner, so slots read from one get -1, and a round trip loses the
    // owners.
    for (const ColourEntry& e : job.colourEntries)
        slots.push_back(ColourSlot{e.from, e.to, e.tolerance, e.shade, -1});
}

void ColourSlots::ToPaintJob(PaintJob& job) const
{
    job.colourEntries.clear();
    for (const ColourSlot& s : slots)
        job.colourEntries.push_back(ColourEntry{s.from, s.to, s.tolerance, s.shade});
}

COLORREF ColourCluster::Mean() const
{
    // An empty cluster would otherwise divide by zero.
    if (count == 0)
        return UnsetColour;
    return RGB(static_cast<int>(red / count), static_cast<int>(green / count),
               static_cast<int>(blue / count));
}

void ColourCensus::Build(const wxImage& picture, int tolerance)
{
    clusters.clear();
    if (!picture.IsOk())
        return;
    const COLORREF key = KeyColourOf(picture);
    const unsigned char* p = picture.GetData();
    const size_t n = static_cast<size_t>(picture.GetWidth()) * picture.GetHeight();
    // Means are kept alongside so that a pixel is not divided out per cluster.
    std::vector<COLORREF> means;
    for (size_t i = 0; i < n; ++i, p += 3) {
        const COLORREF c = RGB(p[0], p[1], p[2]);
        if (c == key)
            continue;
        size_t k = 0;
        while (k < clusters.size() && !ColorsSimilarBytes(p, means[k], tolerance))
            ++k;
        // Both vectors grow together, so that means[k] belongs to clusters[k] throughout the scan.
        if (k == clusters.size()) {
            clusters.emplace_back();
            means.push_back(c);
        }
        ColourCluster& cl = clusters[k];
        cl.red += p[0];
        cl.green += p[1];
        cl.blue += p[2];
        ++cl.count;
        // The mean moves with each pixel: reds of 100 and 110 give 105, and the next pixel is
        // compared with that.
        means[k] = cl.Mean();
    }
    // Sorting ends the pairing with means, so it must come after the scan. Equal counts stay in
    // the order in which the clusters were opened.
    std::stable_sort(clusters.begin(), clusters.end(),
                     [](const ColourCluster& a, const ColourCluster& b) { return a.count > b.count; });
}

COLORREF ColourCensus::DominantColour() const
{
    return clusters.empty() ? UnsetColour : clusters.front().Mean();
}
