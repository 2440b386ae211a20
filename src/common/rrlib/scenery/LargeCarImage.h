// The large picture of one car as panels, bars, choosers and the layout's
// car sprites show it: the type's picture enlarged by its image size, the
// car's paint job applied, mirrored when the car runs reversed, and the
// load's picture laid over or behind it (or, for a closed car, the load's
// name written above it). LargeCarImage is the side view, LargeCarTopImage
// the top view. Only wx/image.h is needed: drawing goes through a
// DrawSurface, which callers include where they draw.
#pragma once

#include <cstdint>

#include <wx/image.h>

#include "CString.h"
#include "Geometry.h"
#include "scenery/CarImage.h"

class Car;
class CartypeEx;
class DrawSurface;
struct Decal;

// Bits of the flags of Load.
enum : uint32_t {
    LCI_SMALL = 0x01,          // small mode: a smaller enlargement
    LCI_NO_DECALS = 0x02,
    LCI_KEEP_HEIGHT = 0x04,    // top: keep the picture's height
    LCI_NO_COLOURS = 0x08,     // top: no paint job at all
    LCI_NO_MIRROR = 0x10,
    LCI_KEEP_KEY = 0x20,       // keep the key colour of "edit_bg" collections
};

class LargeCarImage {
public:
    // Empty: no type, no car.
    LargeCarImage() = default;
    // The car's type, its load when it can carry one, its size.
    explicit LargeCarImage(const Car* car);
    // The type with the load name, the type's size; no car.
    LargeCarImage(CartypeEx* type, const CString& loadName);
    LargeCarImage(const LargeCarImage&) = delete;
    LargeCarImage& operator=(const LargeCarImage&) = delete;
    virtual ~LargeCarImage() = default;

    virtual bool IsTopView() const { return false; }
    // The car's side paint job (top view: top, turned), decals by the flag.
    virtual void ApplyPaintJob(bool decals);
    virtual void Load(uint32_t flags);
    // (0, 0, width, height) of the picture; empty when there is none.
    virtual CRect GetImageRect() const;
    // Computes overlayRect from the pictures and the load's placement.
    virtual void PlaceLoadOverlay(bool turned);

    // The picture's and the overlay's rectangles joined.
    CRect GetFullRect() const;
    // Where the picture lands when the full rectangle is fitted into target.
    CRect FitRect(const CRect& target);

    // --- drawing (LargeCarImageDraw.cpp)
    void DrawInRect(DrawSurface& surface, const CRect& target, bool drawOverlay,
                    bool keepPlacement);
    // The full rectangle times the scale with its right edge at x, standing
    // on the rectangle's bottom; the overlay only when the car has a load.
    void DrawAt(DrawSurface& surface, const CRect& rect, int rightX, double scale);
    // Turns the picture and the overlay clockwise (they stay turned), places
    // the overlay for it and draws fitted into the rectangle.
    void DrawTurned(DrawSurface& surface, const CRect& rect, bool drawOverlay);
    // target := a new picture of the size (0: the full rectangle's), in the
    // key colour, with the image drawn into it.
    void RenderToImage(wxImage& target, bool drawOverlay, int width, int height,
                       bool keepPlacement);
    // textTop: the highest row the load's name may reach (the top of the
    // area drawn into); kNoTextTop for no limit.
    static constexpr int kNoTextTop = -1000000;
    void DrawComposite(DrawSurface& surface, const CRect& picRect, const CRect& overlayRect,
                       bool drawOverlay, bool turned, int textTop = kNoTextTop);
    // The load's name above the car picture drawn in r, kept below textTop:
    // made smaller where it would stand above it, and left out where it
    // would have to be smaller than can be read.
    void DrawLoadName(DrawSurface& surface, const CRect& r, int textTop = kNoTextTop);

    // keyColour for the car picture, else overlayKey.
    COLORREF KeyColour(bool carPicture) const { return carPicture ? keyColour : overlayKey; }
    // The car's load (when it can carry one) is set and is not "MT".
    bool HasLoad() const;
    bool HasOverlay() const { return overlay.IsOk(); }
    // Decodes the file into the picture and takes its key and top margin;
    // 0, or -1 when it does not decode.
    int LoadPictureFile(const CString& path);
    // The type's best side picture; empty without a type.
    CString GetSideImagePath() const;

    void SetCar(const Car* c);
    // Takes the type's load when the type is loadable.
    void SetCartype(CartypeEx* type);
    const Car* GetCar() const { return m_car; }
    CartypeEx* GetCartype() const { return m_type; }
    CartypeEx* GetLoadType() const { return m_loadType; }

    COLORREF keyColour = 0;
    COLORREF overlayKey = 0;
    wxImage image;
    wxImage overlay;
    int32_t topMargin = 0;
    CString loadName;
    CRect overlayRect;
    bool mirrored = false;
    int32_t carWidth = 0;
    int32_t carLength = 0;
    bool transparentTextBackground = true;
    bool smallText = false;
    CRect drawnRect;

protected:
    // The load type found on loading; the type's own load's type otherwise.
    CartypeEx* LoadTypeForPlacement() const;

    CartypeEx* m_type = nullptr;
    CartypeEx* m_loadType = nullptr;
    const Car* m_car = nullptr;
    bool m_turned = false; // DrawTurned has turned the pictures
};

class LargeCarTopImage : public LargeCarImage {
public:
    LargeCarTopImage() = default;
    explicit LargeCarTopImage(const Car* car) : LargeCarImage(car) {}
    LargeCarTopImage(CartypeEx* type, const CString& load) : LargeCarImage(type, load) {}

    bool IsTopView() const override { return true; }
    void Load(uint32_t flags) override;
    // Times 4 for enlargement 1, times 2 for any other but 4.
    CRect GetImageRect() const override;
    void PlaceLoadOverlay(bool turned) override;
    // The type (or the car's type) carries loads unseen.
    bool IsClosedLoad() const;

    int32_t enlargement = 0; // setting "PaintEnlargeTops" applied to the picture
};

// --- the loading steps, for tests and the Paint Shop

// Mirrors the picture of a reversed engine, tender or caboose ("CA", "CS"
// codes too); true when it did.
bool MirrorIfReversedInTrain(const Car& car, wxImage& picture);
// The enlargement of a side picture of image size s; morvaskel tells
// whether the picture's file name holds "morvaskel".
double ScaleForImageSize(int imageSize, bool small, bool morvaskel);
// A near-magenta key (255, 1..204, 255) made pure magenta; true when it was.
bool NormaliseMagentaKey(wxImage& picture, COLORREF& key);
// The pixel height of setting "TextLoadFont" (36 when it does not read).
int TextLoadFontHeight();

// --- decals on a drawn image (LargeCarImageDraw.cpp)

// The decal's rectangle, given on the image's picture rectangle, on the
// rectangle where the picture was drawn last.
CRect MapDecalRectToDisplay(const CRect& r, const LargeCarImage& image);
// The decal drawn there, not turned, over the image's picture.
void DrawDecalOnLargeImage(Decal& decal, DrawSurface& surface, const LargeCarImage& image);

// The one-bit mask of `width` columns of the picture from column
// sourceX + stripStart, with its pixel (0, 0) as the background: set on
// key-coloured pixels when normal, on the others otherwise. Columns past
// the picture count as background.
ImageMask CreateMaskBitmap(int sourceX, int stripStart, int width, const wxImage& picture,
                           bool normal);
