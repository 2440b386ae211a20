// Routines over pictures held as wxImage: 32-bit copies, stretching and
// scaling with a key colour, mirroring, right-angle rotation, trimming of
// key-coloured borders, colour replacement, per-pixel access, screen
// capture and PNG saving with the key colour made transparent.
//
// Colours are Windows colour values (0x00BBGGRR). The key colour of a
// picture is the colour of its pixel (0, 0) unless one is given. A routine
// ending in Into makes the target anew and leaves the source alone; its
// in-place partner replaces the image with the result. A "32-bit" image is
// one with an alpha channel.
#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <wx/image.h>

#include "CString.h"
#include "Geometry.h"

class wxDC;
class wxFont;

// --- copies and transforms

// dst := a 32-bit copy of src (opaque where src has no alpha).
void CopyImageTo(const wxImage& src, wxImage& dst);
// A copy of its own (in the same form), for a holder that takes ownership
// such as the clipboard; empty for an empty picture.
wxImage DuplicateBitmap(const wxImage& image);
// dst := width × height, the whole of src stretched into it (nearest pixel,
// as a colour-on-colour stretch keeps colours exact); with the frame flag a
// one-pixel pure red frame around the edge.
void StretchImageInto(const wxImage& src, wxImage& dst, int width, int height, bool frame);
void ResizeImage(wxImage& image, int width, int height);
// dst := the size times the factor (halves away from zero), every pixel the
// key colour except where the picture lies; the key colour stays exact so
// that it still works as one.
void ScaleImageInto(const wxImage& src, wxImage& dst, double factor);
void ScaleImage(wxImage& image, double factor);
// Cuts whole rows and columns of the key colour off the asked edges. False
// (dst untouched) when nothing is to be cut; a picture wholly of the key
// colour keeps one pixel.
bool TrimImageInto(const wxImage& src, wxImage& dst, bool top, bool bottom, bool sides);
void TrimImage(wxImage& image, bool top, bool bottom, bool sides);
// Mirrored left-right, or upside-down without the flag.
void FlipImageInto(const wxImage& src, wxImage& dst, bool leftRight);
void FlipImage(wxImage& image, bool leftRight);
void MirrorImagePixelwiseInto(const wxImage& src, wxImage& dst);

// The column bands of a right-angle rotation: each under 7,000,000 source
// pixels, the last one taking the columns left over. Pairs of first and
// one-past-last column.
std::vector<std::pair<int, int>> RotationBands(int width, int height);
// dst := height × width; clockwise, source (x, y) lands at (H − 1 − y, x),
// else at (y, W − 1 − x). The work goes band by band.
void RotateImageRightAngleInto(const wxImage& src, wxImage& dst, bool clockwise);
// Nothing happens to an image that holds no picture.
void RotateImageRightAngle(wxImage& image, bool clockwise);
// As the banded rotation, one source row at a time. After every 20th row
// the callback hears (row, rows); when it answers false the rotation stops
// and the answer is false (dst is then left empty).
bool RotateImagePixelwiseInto(const wxImage& src, wxImage& dst, bool clockwise,
                              const std::function<bool(int row, int rows)>& progress = {});

// --- pixels, rows and columns

class PixelReader {
public:
    explicit PixelReader(const wxImage& image) : m_image(image) {}
    COLORREF GetPixel(int x, int y) const;

private:
    const wxImage& m_image;
};

class PixelWriter {
public:
    explicit PixelWriter(wxImage& image) : m_image(image) {}
    // The alpha of the pixel is left as it was.
    void SetPixel(int x, int y, COLORREF c);

private:
    wxImage& m_image;
};

// The first count pixels of row y (column x) all have the colour.
bool RowIsColour(const wxImage& image, int y, int count, COLORREF c);
bool ColumnIsColour(const wxImage& image, int x, int count, COLORREF c);
// Index of the first row whose middle pixel differs from the colour; the
// height when none does.
int TopMarginOfColour(const wxImage& image, COLORREF c);
// The key colour of the picture: its pixel (0, 0); 0 for an empty image.
COLORREF KeyColourOf(const wxImage& image);
// The see-through colour of pictures that carry no key colour of their own.
constexpr COLORREF kMagentaKey = RGB(255, 0, 255);

// --- colours

// A 32-bit copy (width × height, from the top-left) in which the old colour
// is the new one; the old colour is the one at `at` when none is given.
wxImage ReplaceColour(const wxImage& src, int width, int height, COLORREF newColour,
                      std::optional<CPoint> at, std::optional<COLORREF> oldColour);
// Near-white pixels (each of red, green, blue at least 201) made pure
// white, saved beside the file with ".bmp" made "_w.bmp". False when the
// file does not load or the result cannot be written.
bool WhitenNearWhite(const CString& path);

// --- screen, files and fonts

// Decodes a picture file of any format; false when it is absent or broken.
bool LoadPictureFile(const CString& path, wxImage& out);
// The width and height a PNG, GIF, BMP or JPEG file states in its header,
// read without decoding the pixels; false for other or broken files.
bool ReadPictureFileSize(const CString& path, int& width, int& height);
// LoadPictureFile for pictures of at most maxSide pixels a side: a larger
// one is refused from its header before its pixels take any memory (a
// format without a readable header is checked once decoded).
bool LoadPictureFileCapped(const CString& path, wxImage& out, int maxSide);
// A copy of the whole screen, or of one rectangle of it; empty when the
// display cannot be read.
wxImage CaptureScreen();
wxImage CaptureScreenRect(const CRect& r);
// The picture as PNG with alpha; with the flag every pixel of the key
// colour becomes fully transparent and every other one fully opaque. False
// when the source does not load or the target cannot be written (a target
// is only replaced once written whole).
bool SaveImageAsPng(const CString& source, const CString& target, bool keyTransparent);
// The font of setting "CarLoadFont" (bold with weight 700, underlined when
// asked) at its point size on the context, unless the font is already made.
void CreateCarLoadFont(const wxDC& dc, wxFont& font, bool bold, bool underline);
// Nothing for percent ≤ 0; else the span shrunk or grown about its centre
// to that percentage of its length.
void ScaleSpanAboutCentre(int& low, int& high, int percent);
