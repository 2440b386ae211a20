// What the Paint Shop works with besides the paint job itself: the palette
// of colour slots it edits (each a colour change with the decal or census
// entry that owns it) and the census of a picture's colours.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/image.h>

#include "Geometry.h"
#include "scenery/PaintJob.h"

struct ColourSlot {
    COLORREF from = UnsetColour;
    COLORREF to = UnsetColour;
    int32_t tolerance = 0;
    bool shade = false;
    int32_t owner = -1;
};

class ColourSlots {
public:
    // The first slot whose from colour is similar to the colour within the
    // slot's tolerance; -1 when none is.
    int Find(COLORREF colour) const;
    // A similar slot's index, else a new slot (from = to = colour, shade on).
    int Add(COLORREF colour, int owner, int tolerance);
    void FromPaintJob(const PaintJob& job);
    void ToPaintJob(PaintJob& job) const;

    std::vector<ColourSlot> slots;
};

struct ColourCluster {
    uint64_t red = 0, green = 0, blue = 0;
    uint32_t count = 0;

    COLORREF Mean() const;
};

class ColourCensus {
public:
    // Every pixel not of the key colour joins the first cluster whose mean
    // is similar within the tolerance, or opens one; largest first.
    void Build(const wxImage& picture, int tolerance);
    // The largest cluster's mean; the unset colour when there is none.
    COLORREF DominantColour() const;

    std::vector<ColourCluster> clusters;
};
