// Image helpers over wxImage: encoders chosen by MIME type, saving through
// them, turning a device-independent bitmap into a 32-bit image with alpha,
// and the screen's resolution. The image handlers are the caller's to
// install (wxInitAllImageHandlers).
#pragma once

#include <memory>

#include <wx/image.h>

#include "CString.h"

// The pixels of a device-independent bitmap as Windows lays them out: rows
// of BGR (24 bits) or BGRA (32 bits) bytes. bits points at the top row and
// pitch steps to the next one (negative for a bottom-up bitmap).
struct DibView {
    const unsigned char* bits = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
    int bitsPerPixel = 0;
};

// Index of the first installed image handler whose MIME type is exactly
// mimeType ("image/bmp" finds the BMP handler), its type stored in `type`;
// -1 (type untouched) when none.
int GetEncoderClsid(const wxString& mimeType, wxBitmapType& type);
// A copy of a 24- or 32-bit bitmap as an image with alpha (opaque for 24
// bits, the fourth byte for 32 bits); null for other depths or when the
// image cannot be had.
std::unique_ptr<wxImage> CreateArgbBitmap(const DibView& dib);
// Mean of the screen's horizontal and vertical pixels per inch; 96 without a screen.
double GetScreenDpi();
// Writes the image with the encoder of that type. GIF gets a palette of at
// most 256 colours first. The file is replaced only once it is written whole.
bool SaveImageWithEncoder(const wxImage& image, const CString& path, wxBitmapType type);
// The same with the encoder that the file name's extension selects ("png",
// "jpg", ignoring case); false when no encoder takes the extension.
bool SaveImageByExtension(const wxImage& image, const CString& path);
