// A paint job: the text stored with a car that turns its type's factory
// picture into the car's own livery. It holds colour changes (one colour to
// another within a tolerance, optionally keeping the shading) and decals.
// The text is a "|"-separated list of "c=" colour items and "d=" decal
// items, optionally led by the Paint Shop's marker "R".
#pragma once

#include <cstdint>
#include <vector>

#include <wx/image.h>

#include "CString.h"
#include "Geometry.h"
#include "scenery/Decal.h"

class Car;
class CStringMatrix;

struct ColourEntry {
    COLORREF from = UnsetColour;
    COLORREF to = UnsetColour;
    int32_t tolerance = 0; // 0: exact match
    bool shade = false;    // keep the pixel's difference from `from`

    // From equals to, or either is unset.
    bool IsInactive() const;
};

class PaintJob {
public:
    PaintJob() = default;
    explicit PaintJob(const CString& text) { Parse(text); }

    // Replaces the content with the text's items; a leading "R" is dropped.
    void Parse(const CString& text);
    // Colour items, then decal items, joined by "|"; no marker.
    CString Format() const;
    // Colour changes and then decals on the picture (a top picture when
    // turned). A car facing backwards mirrors the decals of a side picture
    // when allowed. True when anything was applied.
    bool Apply(wxImage& picture, bool colours, bool decals, bool turned, const Car* car,
               bool mirrorAllowed);
    bool IsEmpty() const { return colourEntries.empty() && decals.empty(); }
    // False, nothing changed, for an unset colour; appends past the end.
    bool SetColourEntry(int index, COLORREF from, COLORREF to, int tolerance, bool shade);
    // False (colours unset) for an index out of range.
    bool GetColourEntry(int index, COLORREF& from, COLORREF& to, int& tolerance,
                        bool& shade) const;
    // Adds ("Missing decal", file relative to the Decals folder, "") for
    // each decal whose image file is missing, and for each decal too large
    // to be made (DecalTooLarge; its item text when it has no file), once
    // per row.
    void CheckDecalFiles(CStringMatrix& rows) const;
    // The mask rectangles that protect pixels of a W × H picture.
    std::vector<CRect> MaskRects(int width, int height, bool turned, const Car* car) const;

    int32_t scaleKind = 0;      // 1: masks given ×8, 2: ×4, 4: ×1.2, else as they are
    int32_t topEnlargement = 0; // as setting "PaintEnlargeTops", for decals on tops
    std::vector<ColourEntry> colourEntries;
    std::vector<Decal> decals;
};

// Every pixel outside the masks and not of the key colour gets the last
// entry's result that differs from its original colour.
void RecolourImage(wxImage& picture, const std::vector<ColourEntry>& entries,
                   const std::vector<CRect>& masks, COLORREF key);

// --- text routines
CString PaintJobMarker();
bool StartsWithPaintJobMarker(const CString& text);
CString AddPaintJobMarker(const CString& text);
bool HasDecalItems(const CString& text);
void AppendPaintJobItem(CString& text, const CString& item);

// --- colour tests
// Tolerance 0: equal; else every channel differs by less than it.
bool ColorsSimilar(COLORREF a, COLORREF b, int tolerance);
bool ColorsSimilarBytes(const uint8_t* rgb, COLORREF b, int tolerance);
int ClampChannel(int value);
// Per channel: to + pixel − from, clamped to 0..255.
COLORREF ColorAddDifference(COLORREF from, COLORREF pixel, COLORREF to);

// --- rectangles
bool PointInAnyRect(const std::vector<CRect>& rects, int x, int y);
// Moved horizontally so that it lies mirrored across the frame's centre.
CRect MirrorRectAcross(const CRect& r, const CRect& frame);
// Width and height swapped about the centre.
CRect TurnRectAboutCentre(const CRect& r);
// Unchanged for 4; else divided by 4 below 2 and by 2 otherwise.
CRect ScaleRectForTopEnlargement(const CRect& r, int value);
// A mask rectangle of a side picture read at the paint job's scale.
CRect MapMaskRect(const CRect& r, int scaleKind, int width, int height);
// A side-picture rectangle on the top picture (upright, Wp × Hp) of a car
// of length and width in layout units (the full width when either is 0).
CRect SideToTopRect(const CRect& r, int carLength, int carWidth, int wp, int hp);
// SideToTopRect with the car's own size (none: the full width).
CRect TurnRect(const CRect& r, const Car* car, int wp, int hp);

// --- cars
// The car's side (or top) paint job applied to the picture.
bool ApplyCarPaintJob(const Car& car, wxImage& picture, bool top, bool colours, bool decals,
                      int scaleKind, bool mirrorAllowed);
// Setting "PaintEnlargeTops" (2 when it does not read).
int GetPaintEnlargeTops();
