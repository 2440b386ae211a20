// Car and scenery pictures with their key colour. A picture file (BMP,
// PNG, JPEG, GIF) is loaded on demand into a 32-bit copy; the colour of its
// top-left pixel is transparent wherever it is drawn. CarImage holds one
// view of a car type (side or top); ScnImage is the same holder for bitmap
// scenery, which needs a picture with an alpha channel.
#pragma once

#include <memory>
#include <vector>

#include <wx/image.h>

#include "CString.h"
#include "Geometry.h"
#include "foundation/QXElement.h"
#include "scenery/DrawSurface.h"

// The colour value that means "no colour given".
inline constexpr COLORREF kNoColour = 0xF1F1F1;

// A one-bit mask the size of its picture, in the form the masked blits of
// car drawing take: a side view's mask is set on its key-coloured pixels,
// a top view's on the car's own pixels.
struct ImageMask {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bits; // one byte per pixel, row by row

    bool IsOk() const { return width > 0 && height > 0; }
    bool At(int x, int y) const { return bits[static_cast<size_t>(y) * width + x] != 0; }
};

class CarImage {
public:
    CarImage() = default;
    CarImage(const CarImage&) = delete;
    CarImage& operator=(const CarImage&) = delete;
    virtual ~CarImage();

    // The fields that describe the picture; the copy loads its own pixels.
    void CopyFrom(const CarImage& other);
    // The key pixel is always the top-left one.
    virtual bool KeyPixelFromBottom() const { return false; }

    // Loads the picture file; false (and missing set) when it is absent or
    // does not decode or no 32-bit copy can be made.
    bool Load(const CString& file, bool side, bool withMask);
    // Loads `path` again with a mask; false when there is no file.
    bool Reload();
    void EnsureLoaded();
    bool HasBitmap() const { return m_bitmap.IsOk(); }
    void DeleteBitmaps();
    // The picture mirrored left-right; the mask stays as it was.
    void MirrorBitmap();

    // The picture at (x, y), its key colour transparent; nothing when it
    // does not load.
    void Draw(DrawSurface& surface, int x, int y);
    // A new 32-bit picture of the size, filled with the key colour, holding
    // the picture: centred unscaled when it fits and that is asked; a top
    // view stretched (the whole target when smooth, else fitted keeping its
    // proportions); a side view bottom-aligned and centred, cropped. The
    // holder's own pixels are dropped afterwards.
    wxImage RenderScaled(int width, int height, bool smooth, bool centreIfFits);

    // Reads or writes the image's attribute of a car-type element ("fside"
    // for a side view, "ftop" for a top view) and settles `path` under the
    // images folder. A stored name is found ignoring case; a top view not
    // found there is searched for by name in the car-type content tree. With
    // pngVariant a name gets "_f.png" in place of ".png". Reading answers
    // false when the picture's file is not there; writing stores the path
    // relative to the images folder in the stored form, with its case.
    bool ExchangeXml(QXElement& elem, bool reading, const CString& imagesFolder, bool side,
                     bool pngVariant);

    const wxImage& GetBitmap() const { return m_bitmap; }
    const ImageMask& GetMask() const { return m_mask; }
    // The picture ready to draw, with the key colour transparent or opaque;
    // made once per load. Null when nothing is loaded.
    const SurfacePicture* GetPicture(bool keyTransparent);

    CString path;
    CString fileName;
    bool isSide = false;
    int32_t width = 0;
    int32_t height = 0;
    COLORREF keyColour = 0;
    bool missing = false;
    bool isLoadImage = false;

protected:
    // The decoded picture before the 32-bit copy; a holder may swap it.
    virtual bool Decode(wxImage& decoded);
    void MakeMask(const wxImage& decoded);

    wxImage m_bitmap;
    ImageMask m_mask;
    std::unique_ptr<SurfacePicture> m_keyed;
    std::unique_ptr<SurfacePicture> m_opaque;
};

class ScnImage : public CarImage {
public:
    // CarImage::Load as a top view; a picture without alpha is replaced by
    // its PNG copy with the key colour made transparent.
    bool Load(const CString& file, bool withMask);
    bool IsLoaded() const { return image.IsOk(); }
    void Unload() { image = wxImage(); }

    wxImage image;

protected:
    bool Decode(wxImage& decoded) override;
};

// White for -1, else the colour.
COLORREF KeyColourOrWhite(COLORREF c);
// dst := a 32-bit width × height copy of src from (x, 0); height 0 means src's.
bool CopyStripToDib32(const wxImage& src, int x, int width, int height, wxImage& dst);
// dst := the target rectangle's size, the source rectangle stretched into it.
void StretchRectInto(const CRect& from, const CRect& to, const wxImage& src, wxImage& dst);
// "bars_red.bmp" with the flag, else "bars_red_t.bmp".
CString GenericTopImageName(bool full);
// The cached PNG copy of a picture, with alpha and its key colour
// transparent, in the user's private cache folder; made or refreshed when
// missing or older than the picture. Empty when it cannot be made.
CString ConvertToCartopPng(const CString& file);
