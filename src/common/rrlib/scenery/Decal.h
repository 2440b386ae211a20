// One decal of a paint job: a rectangle laid over a car picture that shows
// an image file, a solid colour, a text, a shaded cylinder, a copy of
// another part of the picture, a wireframe of the picture, a hole that
// shows the background, or a mask that keeps its area out of the colour
// changes. Its text item is "d=kind,l.t.r.b,L|U" followed by "/"-separated
// switches ("i=", "p=", "c=", "t=", "f=", "r=").
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <wx/image.h>

#include "CString.h"
#include "Geometry.h"

class DrawSurface;

// The colour value that means "no colour given" (the same value as kNoColour).
inline constexpr COLORREF UnsetColour = 0xF1F1F1;

// Decals lie on car pictures, which are a few hundred to a couple of
// thousand pixels long even enlarged: no real decal picture, copied region
// or text comes near 4096 pixels a side, and at that size one decal still
// takes tens of megabytes where a hand-made paint job could ask for
// gigabytes. A decal beyond it is not made.
inline constexpr int kMaxDecalSide = 4096;
// The same bound on a text decal's font height, in the tenths of a point
// that font descriptions give (at 96 dots per inch).
inline constexpr int kMaxDecalFontHeight = kMaxDecalSide * 72 / 96 * 10;

enum DecalKind : int32_t {
    DecalOpaque = 0,
    DecalTransparent = 1,
    DecalSolid = 2,
    DecalBogus = 3,
    DecalMask = 4,
    DecalText = 5,
    DecalClone = 6,
    DecalSeeThrough = 7,
    DecalCylinder = 8,
    DecalWireframe = 9,
};

// The pieces between the separators, exactly as they stand (empty ones
// kept): items, switches and fields of a paint-job text.
std::vector<CString> SplitPaintJobText(const CString& text, char sep);

// "Opaque" … "Wireframe" for 0..9; empty for any other number.
CString DecalKindName(int kind);

struct Decal {
    CRect rect;
    int32_t kind = DecalOpaque;
    bool lockShape = true;
    int32_t flip = 0; // 0 none, 1 left-right, 2 upside down, 3 both
    bool barBackground = false;
    bool highlight = false;
    CString file; // full path
    COLORREF colour = UnsetColour;
    CString text;
    CString font;
    CRect sourceRect;
    // The region of a Clone or Wireframe, built on demand: `image` holds
    // the part of the region that lies on the car picture (regionCopied,
    // within regionFull, both in the picture's pixels); the rest of the
    // region shows regionOutside, or nothing when it has none.
    wxImage image;
    bool regionBuilt = false;
    CRect regionFull;
    CRect regionCopied;
    std::optional<COLORREF> regionOutside;

    // Reads one "d=" item; missing numbers read as 0 and unknown switches
    // are skipped. Texts are taken as they are stored.
    void Parse(const CString& item);
    // The "d=" item; the file relative to the data folder's Decals folder.
    CString Format() const;
    // The decal drawn into r: not turned on a side picture, turned on a top
    // one; car is the picture the decal lies on (Clone, Wireframe and
    // See-Through read it; null draws those as nothing or its key colour).
    void Draw(DrawSurface& surface, const CRect& r, bool turned, const wxImage* car, bool topView);
    // The region picture of a Clone or Wireframe from the car picture,
    // clipped to it; nothing is built for a region larger than
    // kMaxDecalSide a side.
    void BuildRegionImage(const wxImage& car, bool turned, bool wireframe);
    void DiscardRegionImage();
    bool Equals(const Decal& other) const;
    // "Decal 1/3 (top): type Solid, size [20 x 10], color=255.  0.  0".
    CString Describe(int number, int count) const;
    // The text "text" and the default font, in the decal's colour when set.
    void SetTextDefaults();
    // The editing entry point for the text: false, with a message and the
    // text unchanged, when it holds "/" or "|", which end a switch or an
    // item and would cut the text when the paint job is read back.
    bool SetText(const CString& newText, CString& message);
};

// True when the text can be stored as a decal text; message says why not.
bool IsStorableDecalText(const CString& text, CString& message);

// Kind 0 or 1 with a file that is not there.
bool DecalFileMissing(const Decal& decal);
// A decal that is never drawn, whatever it lies on: a picture file or a
// copied region larger than kMaxDecalSide a side, or a text font higher
// than kMaxDecalFontHeight.
bool DecalTooLarge(const Decal& decal);
// 0 and 1 swap, 2 and 3 swap.
int MirroredFlip(int flip);
// Mirrors or turns the decal picture as the flip code asks; turned shifts
// which code mirrors left-right.
void FlipDecalImage(wxImage& image, int flip, bool turned);
// The fourth value of setting "TrainBarOptions" as a colour, 0xD2EFFF
// when there is none.
COLORREF GetTrainBarBackColor();
// The font text with its height scaled by the width of r over the width
// of the decal's rectangle (rounded half away from zero).
CString FitDecalFont(const CString& font, const CRect& r, const CRect& decalRect);
// Bands of darker and lighter shades of c across r (along x when turned),
// lighter towards the middle.
void DrawShadedCylinder(DrawSurface& surface, const CRect& r, COLORREF c, bool turned);
// One shading step of setting "CylinderShading": lightness and saturation
// times 1 + k (lighter) or 1 − k.
COLORREF ShadeStep(COLORREF c, bool lighter);
// The selection frame (light grey above-left, grey below-right, green in
// place) on a drawing surface.
void DrawSurfaceSelectionFrame(DrawSurface& surface, const CRect& r);
// The rectangle's pixels of the picture; turned reads a height × width
// picture from (top, picture height − right).
wxImage CopyRegionImage(const wxImage& car, const CRect& r, bool turned);
