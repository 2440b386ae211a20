/*
 * Wraps wxImage for finding encoders, importing bitmap pixels and saving pictures. Both save
 * functions end in SaveImageWithEncoder, which encodes into memory before touching the file;
 * SaveImageByExtension only picks the type. All lookups go through wxImage's global handler list,
 * so handlers must be installed before encoders can be found.
 */
#include "foundation/ImageHelpers.h"

#include <climits>
#include <cstdint>
#include <string_view>

#include <wx/app.h>
#include <wx/gdicmn.h>
#include <wx/log.h>
#include <wx/palette.h>
#include <wx/quantize.h>
#include <wx/mstream.h>

#include "foundation/FileUtil.h"

int GetEncoderClsid(const wxString& mimeType, wxBitmapType& type)
{
    // The BMP handler goes by the older name of its type.
    const wxString wanted = mimeType == "image/bmp" ? wxString("image/x-bmp") : mimeType;
    int index = 0;
    for (wxList::compatibility_iterator node = wxImage::GetHandlers().GetFirst(); node;
         node = node->GetNext(), ++index) {
        const auto* handler = static_cast<const wxImageHandler*>(node->GetData());
        if (handler && handler->GetMimeType() == wanted) {
            type = handler->GetType();
            return index;
        }
    }
    return -1;
}

std::unique_ptr<wxImage> CreateArgbBitmap(const DibView& dib)
{
    if (dib.bitsPerPixel != 24 && dib.bitsPerPixel != 32)
        return nullptr;
    if (!dib.bits || dib.width <= 0 || dib.height <= 0)
        return nullptr;
    // wxImage sizes its buffers in int; larger images cannot be had.
    if (static_cast<int64_t>(dib.width) * dib.height > INT_MAX / 4)
        return nullptr;
    auto image = std::make_unique<wxImage>();
    // The buffer is not cleared because the loop below writes every pixel.
    if (!image->Create(dib.width, dib.height, false))
        return nullptr;
    // A new wxImage has no alpha plane, and GetAlpha would return null without this.
    image->InitAlpha();
    unsigned char* rgb = image->GetData();
    unsigned char* alpha = image->GetAlpha();
    if (!rgb || !alpha)
        return nullptr;
    const int bytes = dib.bitsPerPixel / 8;
    const unsigned char* row = dib.bits;
    // Rows are stepped by pitch, not by width times bytes, so padding is skipped and a negative
    // pitch walks upwards through memory.
    for (int y = 0; y < dib.height; ++y, row += dib.pitch) {
        const unsigned char* src = row;
        // Swaps blue and red for wxImage: the 32-bit pixel 10, 20, 30, 40 becomes RGB 30, 20, 10
        // with alpha 40.
        for (int x = 0; x < dib.width; ++x, src += bytes) {
            *rgb++ = src[2];
            *rgb++ = src[1];
            *rgb++ = src[0];
            *alpha++ = bytes == 4 ? src[3] : 255;
        }
    }
    return image;
}

double GetScreenDpi()
{
    // The display can be asked only when a GUI application is running; console use gets the
    // fallback.
    if (!wxTheApp || !wxTheApp->IsGUI())
        return 96.0;
    const wxSize ppi = wxGetDisplayPPI();
    if (ppi.x <= 0 || ppi.y <= 0)
        return 96.0;
    return (ppi.x + ppi.y) / 2.0;
}

bool SaveImageWithEncoder(const wxImage& image, const CString& path, wxBitmapType type)
{
    if (!image.IsOk() || path.IsEmpty() || !wxImage::FindHandler(type))
        return false;
    // Failures are the result; the caller decides what to tell the user.
    wxLogNull quiet;

    // wxImage is reference counted, so this copies no pixels, and assigning the quantized picture
    // to it later leaves the caller's image alone.
    wxImage out = image;
    if (type == wxBITMAP_TYPE_GIF && !out.HasPalette()) {
        wxImage quantized;
        wxPalette* palette = nullptr;
        // The fill flag makes Quantize store the reduced colours as RGB in the result; the null
        // argument declines the separate array of palette indexes.
        if (!wxQuantize::Quantize(image, quantized, &palette, 256, nullptr,
                                  wxQUANTIZE_FILL_DESTINATION_IMAGE))
            return false;
        if (palette) {
            quantized.SetPalette(*palette);
            // Quantize hands over ownership of the palette. SetPalette holds its own reference to
            // the data, so the object can go.
            delete palette;
        }
        out = quantized;
    }

    // The picture is made whole in memory first, then replaces the file in
    // one safe write.
    wxMemoryOutputStream encoded;
    if (!out.SaveFile(encoded, type))
        return false;
    const wxStreamBuffer* buffer = encoded.GetOutputStreamBuffer();
    // The view points straight into the stream's buffer, so the stream must outlive this call. The
    // length comes from the stream because the buffer may have spare room at its end.
    return WriteFileSafely(path.c_str(),
                           std::string_view(static_cast<const char*>(buffer->GetBufferStart()),
                                            encoded.GetLength()));
}

bool SaveImageByExtension(const wxImage& image, const CString& path)
{
    const int dot = path.ReverseFind('.');
    // A slash after the last dot means the dot belongs to a directory: "/a.b/pic" has no
    // extension.
    if (dot < 0 || path.Find('/', dot) >= 0)
        return false;
    const wxString ext = wxString::FromUTF8(path.Mid(dot + 1).c_str()).Lower();
    const wxImageHandler* handler = wxImage::FindHandler(ext, wxBITMAP_TYPE_ANY);
    return handler && SaveImageWithEncoder(image, path, handler->GetType());
}
