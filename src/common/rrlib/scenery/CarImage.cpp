/*
 * Keeps car and scenery pictures as disposable 32-bit copies that can be read again from their
 * path. Load runs the virtual Decode, makes the copy, takes the key colour from it and builds the
 * mask on request; ScnImage overrides Decode to swap a picture without alpha for a cached PNG.
 * Draw and RenderScaled reload dropped pixels themselves, whereas GetPicture only serves what is
 * already loaded. The describing fields survive DeleteBitmaps, which is what makes a later Reload
 * possible.
 */
#include "scenery/CarImage.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <wx/log.h>

#include "Profile.h"
#include "foundation/FileUtil.h"
#include "foundation/RectMapping.h"
#include "scenery/BitmapUtil.h"

namespace fs = std::filesystem;

namespace {

// A stable short name for a full path (FNV-1a, 64 bits).
CString PathHash(const CString& text)
{
    uint64_t h = 1469598103934665603ull;
    for (const char* p = text.c_str(); *p; ++p) {
        // The cast keeps bytes from 0x80 up from being sign-extended where char is signed, which
        // would change the upper bits of the hash.
        h ^= static_cast<unsigned char>(*p);
        h *= 1099511628211ull;
    }
    // Sixteen hex digits and the terminating zero.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return CString(buf);
}

} // namespace

// --- CarImage

CarImage::~CarImage() = default;

void CarImage::CopyFrom(const CarImage& o)
{
    path = o.path;
    fileName = o.fileName;
    isSide = o.isSide;
    width = o.width;
    height = o.height;
    keyColour = o.keyColour;
    missing = o.missing;
    isLoadImage = o.isLoadImage;
    // The old pixels belong to the previous path; dropping them makes the next Draw or
    // EnsureLoaded read the new one.
    DeleteBitmaps();
}

bool CarImage::Decode(wxImage& decoded)
{
    return LoadPictureFile(path, decoded);
}

bool CarImage::Load(const CString& file, bool side, bool withMask)
{
    // An absent file leaves path and any pixels already held as they were; only missing changes.
    if (!IsExistingFile(file)) {
        missing = true;
        return false;
    }
    // Must be set before Decode, which reads path instead of taking the file as an argument;
    // MakeMask likewise depends on isSide.
    path = file;
    isSide = side;
    DeleteBitmaps();
    wxImage decoded;
    missing = !Decode(decoded);
    if (missing)
        return false;
    // Without its 32-bit copy the picture cannot be drawn: a load that
    // reported success here would leave a holder that draws nothing.
    wxImage copy;
    if (!decoded.IsOk() ||
        !CopyStripToDib32(decoded, 0, decoded.GetWidth(), decoded.GetHeight(), copy)) {
        missing = true;
        return false;
    }
    width = copy.GetWidth();
    height = copy.GetHeight();
    keyColour = KeyColourOf(copy);
    m_bitmap = copy;
    if (withMask)
        MakeMask(decoded);
    return true;
}

void CarImage::MakeMask(const wxImage& decoded)
{
    m_mask.width = decoded.GetWidth();
    m_mask.height = decoded.GetHeight();
    m_mask.bits.assign(static_cast<size_t>(m_mask.width) * m_mask.height, 0);
    const COLORREF key = KeyColourOf(decoded);
    const unsigned char kr = GetRValue(key), kg = GetGValue(key), kb = GetBValue(key);
    const unsigned char* p = decoded.GetData();
    for (size_t i = 0; i < m_mask.bits.size(); ++i, p += 3) {
        const bool isKey = p[0] == kr && p[1] == kg && p[2] == kb;
        // With a magenta key, a magenta pixel gives 1 in a side view and 0 in a top view; a pixel
        // of any other colour gives the reverse.
        m_mask.bits[i] = (isSide ? isKey : !isKey) ? 1 : 0;
    }
}

bool CarImage::Reload()
{
    DeleteBitmaps();
    if (path.IsEmpty() || !IsExistingFile(path))
        return false;
    // The file is read afresh, so an earlier MirrorBitmap is undone.
    return Load(path, isSide, true);
}

void CarImage::EnsureLoaded()
{
    if (!HasBitmap())
        Reload();
}

void CarImage::DeleteBitmaps()
{
    m_bitmap = wxImage();
    m_mask = ImageMask();
    m_keyed.reset();
    m_opaque.reset();
}

void CarImage::MirrorBitmap()
{
    if (!HasBitmap())
        return;
    FlipImage(m_bitmap, true);
    // Both prepared pictures were built from the unmirrored pixels; GetPicture makes them again
    // when next asked.
    m_keyed.reset();
    m_opaque.reset();
}

// The holder owns the result: the pointer dies with the next Load, DeleteBitmaps or MirrorBitmap,
// so fetch it anew for each use.
const SurfacePicture* CarImage::GetPicture(bool keyTransparent)
{
    if (!HasBitmap())
        return nullptr;
    std::unique_ptr<SurfacePicture>& slot = keyTransparent ? m_keyed : m_opaque;
    if (!slot) {
        std::optional<COLORREF> key;
        if (keyTransparent)
            key = KeyColourOrWhite(keyColour);
        slot = std::make_unique<SurfacePicture>(m_bitmap, key);
    }
    return slot->IsOk() ? slot.get() : nullptr;
}

void CarImage::Draw(DrawSurface& surface, int x, int y)
{
    if (!HasBitmap() && !Reload())
        return;
    if (const SurfacePicture* pic = GetPicture(true))
        surface.DrawPicture(*pic, x, y, width, height, false);
}

wxImage CarImage::RenderScaled(int w, int h, bool smooth, bool centreIfFits)
{
    if (!HasBitmap())
        Reload();
    if (w <= 0 || h <= 0)
        return wxImage();
    wxImage out(w, h, false);
    out.InitAlpha();
    out.SetRGB(wxRect(0, 0, w, h), GetRValue(keyColour), GetGValue(keyColour),
               GetBValue(keyColour));
    std::fill_n(out.GetAlpha(), static_cast<size_t>(w) * h, 255);
    if (HasBitmap()) {
        if (centreIfFits && w >= width && h >= height) {
            out.Paste(m_bitmap, (w - width) / 2, (h - height) / 2);
        } else if (!isSide) {
            if (smooth) {
                // The scaled picture replaces the prepared canvas altogether, so no key-coloured
                // margin remains and the proportions may change.
                out = m_bitmap.Scale(w, h, wxIMAGE_QUALITY_BILINEAR);
            } else {
                const CRect fit = FitRectKeepAspect(CRect(0, 0, width, height), CRect(0, 0, w, h));
                if (fit.Width() > 0 && fit.Height() > 0)
                    out.Paste(m_bitmap.Scale(fit.Width(), fit.Height(), wxIMAGE_QUALITY_NEAREST),
                              fit.left, fit.top);
            }
        } else {
            // Bottom-aligned and centred; a wider picture loses both ends.
            out.Paste(m_bitmap, -((width - w) / 2), h - height);
        }
        if (!out.HasAlpha())
            out.InitAlpha();
    }
    DeleteBitmaps();
    return out;
}

// --- ScnImage

bool ScnImage::Decode(wxImage& decoded)
{
    if (!CarImage::Decode(decoded))
        return false;
    if (decoded.HasAlpha())
        return true;
    // Scenery pictures are drawn through their alpha channel: one without
    // is replaced by its PNG copy with the key colour cleared.
    const CString png = ConvertToCartopPng(path);
    if (png.IsEmpty())
        return false;
    // From here on path names the PNG, so a later Reload reads that copy directly.
    path = png;
    decoded = wxImage();
    return LoadPictureFile(path, decoded);
}

bool ScnImage::Load(const CString& file, bool withMask)
{
    // Emptied first, so that a failed load does not leave the previous picture in image.
    Unload();
    if (!CarImage::Load(file, false, withMask))
        return false;
    // A deep copy of its own, which stays usable after DeleteBitmaps has dropped the holder's
    // pixels.
    image = m_bitmap.Copy();
    return true;
}

// --- small routines

COLORREF KeyColourOrWhite(COLORREF c)
{
    return c == static_cast<COLORREF>(-1) ? RGB(255, 255, 255) : c;
}

bool CopyStripToDib32(const wxImage& src, int x, int width, int height, wxImage& dst)
{
    if (!src.IsOk())
        return false;
    // Zero must be resolved before the range check below, which would otherwise refuse it.
    if (height == 0)
        height = src.GetHeight();
    if (width <= 0 || height <= 0 || x < 0 || x >= src.GetWidth())
        return false;
    wxImage whole;
    CopyImageTo(src, whole);
    if (!whole.IsOk() || !whole.HasAlpha())
        return false;
    if (x == 0 && width == whole.GetWidth() && height == whole.GetHeight()) {
        dst = whole;
        return true;
    }
    wxImage strip(width, height, true);
    if (!strip.IsOk())
        return false;
    strip.InitAlpha();
    std::fill_n(strip.GetAlpha(), static_cast<size_t>(width) * height, 255);
    // A strip reaching past the source is filled only as far as pixels exist. With a source 100
    // wide, x = 80 and width = 50, 20 columns are copied and the other 30 stay opaque black.
    const int w = std::min(width, whole.GetWidth() - x), h = std::min(height, whole.GetHeight());
    for (int yy = 0; yy < h; ++yy) {
        const size_t s = static_cast<size_t>(yy) * whole.GetWidth() + x;
        const size_t d = static_cast<size_t>(yy) * width;
        std::copy_n(whole.GetData() + 3 * s, 3 * w, strip.GetData() + 3 * d);
        std::copy_n(whole.GetAlpha() + s, w, strip.GetAlpha() + d);
    }
    dst = strip;
    return true;
}

// Only the size of the target rectangle counts, not its position. The source rectangle is first
// clipped to the picture, and what is left fills the whole target; when nothing is left, dst
// becomes empty.
void StretchRectInto(const CRect& from, const CRect& to, const wxImage& src, wxImage& dst)
{
    CRect f = from;
    f.NormalizeRect();
    f.IntersectRect(f,
                    CRect(0, 0, src.IsOk() ? src.GetWidth() : 0, src.IsOk() ? src.GetHeight() : 0));
    if (f.IsRectEmpty() || to.Width() <= 0 || to.Height() <= 0) {
        dst = wxImage();
        return;
    }
    const wxImage part = src.GetSubImage(wxRect(f.left, f.top, f.Width(), f.Height()));
    StretchImageInto(part, dst, to.Width(), to.Height(), false);
}

CString GenericTopImageName(bool full)
{
    return full ? "bars_red.bmp" : "bars_red_t.bmp";
}

CString ConvertToCartopPng(const CString& file)
{
    const CString cacheFolder = GetCacheSubfolder("cartop-pngs");
    if (cacheFolder.IsEmpty())
        return CString();
    std::error_code ec;
    const fs::path folder(cacheFolder.c_str());
    // Keyed by the whole source path: two pictures of one name in different
    // folders must not share a copy.
    const fs::path source(file.c_str());
    const fs::path absolute = fs::absolute(source, ec);
    // Normalising lets "a/../b/x.bmp" and "b/x.bmp" share one copy. If no absolute path can be
    // had, the path is hashed as given.
    const CString full(ec ? source.string() : absolute.lexically_normal().string());
    const fs::path cached =
        folder / (source.stem().string() + "-" + std::string(PathHash(full).c_str()) + ".png");
    bool fresh = fs::is_regular_file(cached, ec);
    if (fresh) {
        const auto made = fs::last_write_time(cached, ec);
        const auto changed = fs::last_write_time(source, ec);
        // Equal times count as fresh. When the source's time cannot be read, the copy is not
        // trusted and conversion is tried again.
        fresh = !ec && made >= changed;
    }
    if (!fresh && !SaveImageAsPng(file, CString(cached.string()), true))
        return CString();
    return CString(cached.string());
}
