/*
 * Copies, scales, trims, turns and recolours wxImage pictures, reads picture files and their
 * sizes, captures the screen, and prepares a font. Transforms build their result in a local image
 * and assign it to the target last, so source and target may be the same object; the in-place
 * forms mostly wrap the ones that take a target. Several steps share the convention that the top
 * left pixel holds the key colour, meaning background. Trimming and scaling keep that pixel
 * meaningful so that a later step, such as saving a transparent PNG, can still read it.
 */
#include "scenery/BitmapUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/filefn.h>
#include <wx/font.h>
#include <wx/log.h>

#include "foundation/FontText.h"
#include "foundation/ImageHelpers.h"
#include "foundation/Settings.h"
#include "scenery/DrawUtil.h"
#include "scenery/GeomUtil.h"

namespace {

// Area that decides how many bands RotationBands cuts a picture into.
constexpr long kBandPixels = 7000000;

// An exact match of three bytes in the order red, green, blue; alpha plays no part, so a
// transparent pixel can match too.
inline bool SameRgb(const unsigned char* p, COLORREF c)
{
    return p[0] == GetRValue(c) && p[1] == GetGValue(c) && p[2] == GetBValue(c);
}

inline void PutRgb(unsigned char* p, COLORREF c)
{
    p[0] = GetRValue(c);
    p[1] = GetGValue(c);
    p[2] = GetBValue(c);
}

// A new 32-bit image of the size, opaque, every pixel the colour.
wxImage FilledImage(int w, int h, COLORREF c)
{
    // Sizes below 1 are raised to 1, so the image always has a first pixel. The false skips
    // clearing the memory, since the loop writes every pixel.
    wxImage img(std::max(w, 1), std::max(h, 1), false);
    img.InitAlpha();
    unsigned char* rgb = img.GetData();
    const long n = static_cast<long>(img.GetWidth()) * img.GetHeight();
    for (long i = 0; i < n; ++i)
        PutRgb(rgb + 3 * i, c);
    std::memset(img.GetAlpha(), 255, static_cast<size_t>(n));
    return img;
}

// Guarantees an alpha channel, which per-pixel GetAlpha calls need. The image comes by value and
// InitAlpha detaches it from shared data, so the caller's picture is not changed. Unlike
// CopyImageTo, which drops a mask and makes the pixels opaque, this keeps masked pixels
// transparent.
wxImage With32Bits(wxImage img)
{
    if (img.IsOk() && !img.HasAlpha())
        img.InitAlpha(); // a mask colour becomes transparency, as a 32-bit copy keeps it
    return img;
}

} // namespace

// --- copies and transforms

void CopyImageTo(const wxImage& src, wxImage& dst)
{
    if (!src.IsOk()) {
        dst = wxImage();
        return;
    }
    // wxImage assignment only shares the pixel data; Copy gives the result its own, so later
    // writes through GetData cannot reach the source.
    wxImage copy = src.Copy();
    if (copy.HasMask() && !copy.HasAlpha()) {
        // The pixels keep their colour; a mask is no part of a 32-bit copy.
        copy.SetMask(false);
    }
    if (!copy.HasAlpha()) {
        copy.InitAlpha();
        std::memset(copy.GetAlpha(), 255,
                    static_cast<size_t>(copy.GetWidth()) * static_cast<size_t>(copy.GetHeight()));
    }
    dst = copy;
}

wxImage DuplicateBitmap(const wxImage& image)
{
    return image.IsOk() ? image.Copy() : wxImage();
}

// An invalid source or a size of zero or less empties the target. Nearest-neighbour scaling picks
// existing pixels and never blends them, so the key colour stays exact and no new shades appear.
void StretchImageInto(const wxImage& src, wxImage& dst, int width, int height, bool frame)
{
    if (!src.IsOk() || width <= 0 || height <= 0) {
        dst = wxImage();
        return;
    }
    wxImage out;
    CopyImageTo(src.Scale(width, height, wxIMAGE_QUALITY_NEAREST), out);
    if (frame) {
        // The frame is drawn over the outermost pixels and does not enlarge the picture. The index
        // relies on the copy being exactly width pixels wide.
        unsigned char* rgb = out.GetData();
        auto red = [&](int x, int y) {
            PutRgb(rgb + 3 * (static_cast<long>(y) * width + x), RGB(255, 0, 0));
        };
        for (int x = 0; x < width; ++x) {
            red(x, 0);
            red(x, height - 1);
        }
        for (int y = 0; y < height; ++y) {
            red(0, y);
            red(width - 1, y);
        }
    }
    dst = out;
}

void ResizeImage(wxImage& image, int width, int height)
{
    // A size that is zero or negative leaves the image invalid, as StretchImageInto empties its
    // target.
    wxImage out;
    StretchImageInto(image, out, width, height, false);
    image = out;
}

// Unlike StretchImageInto this averages pixels, which looks smoother when shrinking, while holding
// the key colour apart. Source alpha is not read: the result is opaque and marks its background by
// the key colour alone.
void ScaleImageInto(const wxImage& src, wxImage& dst, double factor)
{
    if (!src.IsOk()) {
        dst = wxImage();
        return;
    }
    const int sw = src.GetWidth(), sh = src.GetHeight();
    // At least one pixel remains in each direction, however small the factor.
    const int w = std::max(1, RoundHalfAway(sw * factor));
    const int h = std::max(1, RoundHalfAway(sh * factor));
    const COLORREF key = KeyColourOf(src);
    // Filled with the key first, so a target pixel skipped in the loop is already background.
    wxImage out = FilledImage(w, h, key);
    const unsigned char* s = src.GetData();
    unsigned char* d = out.GetData();
    // Each target pixel averages the source pixels under it that are not
    // the key colour; where key pixels are the majority it stays the key.
    // That keeps the smoothing of a halftone stretch without ever mixing
    // the key colour into the picture's edge.
    for (int ty = 0; ty < h; ++ty) {
        // The range of source rows under this target row. Shrinking 10 rows to 4 gives 0-2, 2-5,
        // 5-7 and 7-10 with the end excluded, so no row is lost or counted twice. When enlarging,
        // the range can come out empty, and the max keeps one row in it.
        const int y0 = static_cast<int>(static_cast<long>(ty) * sh / h);
        const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<long>(ty + 1) * sh / h));
        for (int tx = 0; tx < w; ++tx) {
            const int x0 = static_cast<int>(static_cast<long>(tx) * sw / w);
            const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<long>(tx + 1) * sw / w));
            long r = 0, g = 0, b = 0, n = 0, keys = 0;
            for (int y = y0; y < y1 && y < sh; ++y)
                for (int x = x0; x < x1 && x < sw; ++x) {
                    const unsigned char* p = s + 3 * (static_cast<long>(y) * sw + x);
                    if (SameRgb(p, key)) {
                        ++keys;
                        continue;
                    }
                    r += p[0];
                    g += p[1];
                    b += p[2];
                    ++n;
                }
            // On a tie the picture wins: two key pixels and two others give the average of the two
            // others.
            if (n == 0 || keys > n)
                continue;
            unsigned char* q = d + 3 * (static_cast<long>(ty) * w + tx);
            // Adding half the count rounds to the nearest value: a sum of 5 over 2 pixels gives 3
            // instead of 2.
            q[0] = static_cast<unsigned char>((r + n / 2) / n);
            q[1] = static_cast<unsigned char>((g + n / 2) / n);
            q[2] = static_cast<unsigned char>((b + n / 2) / n);
            // An average that happens to equal the key would turn transparent.
            if (SameRgb(q, key))
                q[2] = static_cast<unsigned char>(q[2] ^ 1);
        }
    }
    dst = out;
}

void ScaleImage(wxImage& image, double factor)
{
    wxImage out;
    ScaleImageInto(image, out, factor);
    image = out;
}

// Removes border rows and columns made up wholly of the key colour. Returns false and leaves the
// target alone when the source is invalid or there is nothing to remove.
bool TrimImageInto(const wxImage& src, wxImage& dst, bool top, bool bottom, bool sides)
{
    if (!src.IsOk())
        return false;
    const int w = src.GetWidth(), h = src.GetHeight();
    const COLORREF key = KeyColourOf(src);
    int t = 0, bt = 0, l = 0, r = 0;
    if (top)
        while (t < h && RowIsColour(src, t, w, key))
            ++t;
    if (bottom)
        while (bt < h - 1 && RowIsColour(src, h - 1 - bt, w, key))
            ++bt;
    // Columns are compared over the full height. Rows already marked for removal are all key
    // colour, so they cannot change the answer.
    if (sides) {
        while (l < w && ColumnIsColour(src, l, h, key))
            ++l;
        while (r < w - 1 && ColumnIsColour(src, w - 1 - r, h, key))
            ++r;
    }
    if (t + bt + l + r == 0)
        return false;
    // A picture wholly of the key colour keeps its first pixel.
    t = std::min(t, h - 1);
    // The bottom margin gives way to the top one. In a picture of 5 rows, all key, the top count
    // is cut from 5 to 4 and the bottom from 4 to 0, leaving one row; the columns work alike.
    bt = std::min(bt, h - 1 - t);
    l = std::min(l, w - 1);
    r = std::min(r, w - 1 - l);
    wxImage out;
    CopyImageTo(src.GetSubImage(wxRect(l, t, w - l - r, h - t - bt)), out);
    if (!SameRgb(out.GetData(), key))
        PutRgb(out.GetData(), key); // the key colour must survive for later transparency
    dst = out;
    return true;
}

void TrimImage(wxImage& image, bool top, bool bottom, bool sides)
{
    wxImage out;
    if (TrimImageInto(image, out, top, bottom, sides))
        image = out;
}

void FlipImageInto(const wxImage& src, wxImage& dst, bool leftRight)
{
    if (!src.IsOk()) {
        dst = wxImage();
        return;
    }
    // Passing the mirrored picture through CopyImageTo gives the result an alpha channel in every
    // case.
    CopyImageTo(src.Mirror(leftRight), dst);
}

void FlipImage(wxImage& image, bool leftRight)
{
    wxImage out;
    FlipImageInto(image, out, leftRight);
    image = out;
}

void MirrorImagePixelwiseInto(const wxImage& src, wxImage& dst)
{
    if (!src.IsOk()) {
        dst = wxImage();
        return;
    }
    const int w = src.GetWidth(), h = src.GetHeight();
    wxImage out;
    CopyImageTo(src, out);
    // Reading comes from this copy and writing goes to out; mirroring within one image would
    // overwrite pixels not yet read. Mask pixels end up transparent here, while FlipImageInto
    // makes them opaque.
    const wxImage s = With32Bits(src);
    PixelReader in(s);
    PixelWriter px(out);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            px.SetPixel(w - 1 - x, y, in.GetPixel(x, y));
            out.SetAlpha(w - 1 - x, y, s.GetAlpha(x, y));
        }
    dst = out;
}

// Splits the width into column ranges, end excluded, that cover it without gaps or overlap. A
// picture of 4000 by 3500 has 14000000 pixels, which gives 3 bands: 0-1333, 1333-2666 and
// 2666-4000. An empty size gives no bands.
std::vector<std::pair<int, int>> RotationBands(int width, int height)
{
    std::vector<std::pair<int, int>> bands;
    if (width <= 0 || height <= 0)
        return bands;
    const long n = static_cast<long>(width) * height / kBandPixels + 1;
    // No more bands than columns, so each band is at least one column wide.
    const int count = static_cast<int>(std::min<long>(n, width));
    const int b = width / count;
    for (int i = 0; i < count; ++i) {
        const int x0 = i * b;
        // The last band also takes the columns left over by the division.
        bands.emplace_back(x0, i == count - 1 ? width : x0 + b);
    }
    return bands;
}

void RotateImageRightAngleInto(const wxImage& src, wxImage& dst, bool clockwise)
{
    if (!src.IsOk()) {
        dst = wxImage();
        return;
    }
    const int w = src.GetWidth(), h = src.GetHeight();
    // Width and height change places. The memory is not cleared because the loops write every
    // target pixel once.
    wxImage out(h, w, false);
    out.InitAlpha();
    const unsigned char* s = src.GetData();
    // Without an alpha channel in the source, the target becomes opaque; a mask is not consulted.
    const unsigned char* sa = src.HasAlpha() ? src.GetAlpha() : nullptr;
    unsigned char* d = out.GetData();
    unsigned char* da = out.GetAlpha();
    // Within a band, short runs of columns go together so that both the
    // source rows and the target rows stay in the cache.
    constexpr int kBlock = 32;
    for (const auto& [bx0, bx1] : RotationBands(w, h))
        for (int y0 = 0; y0 < h; y0 += kBlock)
            for (int x0 = bx0; x0 < bx1; x0 += kBlock) {
                // Blocks at the lower and right edges are cut to what is left of the picture and
                // the band.
                const int y1 = std::min(h, y0 + kBlock), x1 = std::min(bx1, x0 + kBlock);
                for (int y = y0; y < y1; ++y) {
                    const long srow = static_cast<long>(y) * w;
                    for (int x = x0; x < x1; ++x) {
                        // Clockwise, the top left pixel goes to the top right: in a picture 3 wide
                        // and 2 high, (0,0) moves to (1,0) and (2,0) to (1,2).
                        const int tx = clockwise ? h - 1 - y : y;
                        const int ty = clockwise ? x : w - 1 - x;
                        // The target is h pixels wide, so its rows advance by h, not w.
                        const long si = srow + x, ti = static_cast<long>(ty) * h + tx;
                        std::memcpy(d + 3 * ti, s + 3 * si, 3);
                        da[ti] = sa ? sa[si] : 255;
                    }
                }
            }
    dst = out;
}

void RotateImageRightAngle(wxImage& image, bool clockwise)
{
    if (!image.IsOk())
        return;
    wxImage out;
    RotateImageRightAngleInto(image, out, clockwise);
    image = out;
}

// Turns pixel by pixel with the same mapping as RotateImageRightAngleInto, but can report progress
// and be cancelled. Here a mask colour in the source becomes transparency.
bool RotateImagePixelwiseInto(const wxImage& src, wxImage& dst, bool clockwise,
                              const std::function<bool(int, int)>& progress)
{
    if (!src.IsOk()) {
        dst = wxImage();
        return false;
    }
    const int w = src.GetWidth(), h = src.GetHeight();
    const wxImage s = With32Bits(src);
    wxImage out = FilledImage(h, w, 0);
    PixelReader in(s);
    PixelWriter px(out);
    for (int y = 0; y < h; ++y) {
        // Asked before row 0 and then every 20 rows, if a callback was given. A false answer
        // cancels: the target is emptied and the partly turned picture is dropped.
        if (y % 20 == 0 && progress && !progress(y, h)) {
            dst = wxImage();
            return false;
        }
        for (int x = 0; x < w; ++x) {
            const int tx = clockwise ? h - 1 - y : y;
            const int ty = clockwise ? x : w - 1 - x;
            px.SetPixel(tx, ty, in.GetPixel(x, y));
            out.SetAlpha(tx, ty, s.GetAlpha(x, y));
        }
    }
    dst = out;
    return true;
}

// --- pixels

COLORREF PixelReader::GetPixel(int x, int y) const
{
    // A position outside the picture, or an invalid picture, reads as black, which the caller
    // cannot tell from a black pixel.
    if (!m_image.IsOk() || x < 0 || y < 0 || x >= m_image.GetWidth() || y >= m_image.GetHeight())
        return 0;
    const unsigned char* p =
        m_image.GetData() + 3 * (static_cast<long>(y) * m_image.GetWidth() + x);
    return RGB(p[0], p[1], p[2]);
}

void PixelWriter::SetPixel(int x, int y, COLORREF c)
{
    // Writes outside the picture are ignored. Only the colour is set; callers that need alpha
    // write it separately.
    if (!m_image.IsOk() || x < 0 || y < 0 || x >= m_image.GetWidth() || y >= m_image.GetHeight())
        return;
    PutRgb(m_image.GetData() + 3 * (static_cast<long>(y) * m_image.GetWidth() + x), c);
}

// Compares at most count pixels from the left, cut to the picture's width. A row outside the
// picture gives false, while a count of 0 on an existing row gives true.
bool RowIsColour(const wxImage& image, int y, int count, COLORREF c)
{
    if (!image.IsOk() || y < 0 || y >= image.GetHeight())
        return false;
    const int n = std::min(count, image.GetWidth());
    const unsigned char* p = image.GetData() + 3 * static_cast<long>(y) * image.GetWidth();
    for (int x = 0; x < n; ++x, p += 3)
        if (!SameRgb(p, c))
            return false;
    return true;
}

bool ColumnIsColour(const wxImage& image, int x, int count, COLORREF c)
{
    if (!image.IsOk() || x < 0 || x >= image.GetWidth())
        return false;
    const int n = std::min(count, image.GetHeight());
    // The bytes in one full row, so each step lands on the same column one row lower.
    const long step = 3L * image.GetWidth();
    const unsigned char* p = image.GetData() + 3L * x;
    for (int y = 0; y < n; ++y, p += step)
        if (!SameRgb(p, c))
            return false;
    return true;
}

// Looks only at the middle column, so a picture whose top rows are coloured only at the sides
// still counts them as margin. If that column is wholly the colour, the answer is the full height.
int TopMarginOfColour(const wxImage& image, COLORREF c)
{
    if (!image.IsOk())
        return 0;
    const PixelReader in(image);
    const int mid = image.GetWidth() / 2;
    for (int y = 0; y < image.GetHeight(); ++y)
        if (in.GetPixel(mid, y) != c)
            return y;
    return image.GetHeight();
}

// An invalid image gives black, through the range check in GetPixel.
COLORREF KeyColourOf(const wxImage& image)
{
    return PixelReader(image).GetPixel(0, 0);
}

// --- colours

wxImage ReplaceColour(const wxImage& src, int width, int height, COLORREF newColour,
                      std::optional<CPoint> at, std::optional<COLORREF> oldColour)
{
    if (!src.IsOk() || width <= 0 || height <= 0)
        return wxImage();
    // A colour passed in wins over a position, and without either the top left pixel decides. It
    // is fixed before the loop, so the replacement cannot affect what is matched.
    const COLORREF old =
        oldColour ? *oldColour : PixelReader(src).GetPixel(at ? at->x : 0, at ? at->y : 0);
    // The result has the requested size even if the source is smaller; the area beyond the source
    // stays opaque black, and a larger source is cut off.
    wxImage out = FilledImage(width, height, 0);
    const wxImage s = With32Bits(src);
    const int w = std::min(width, s.GetWidth()), h = std::min(height, s.GetHeight());
    PixelReader in(s);
    PixelWriter px(out);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const COLORREF c = in.GetPixel(x, y);
            // Only exact matches change, so blended shades along an edge remain. Alpha is carried
            // over either way.
            px.SetPixel(x, y, c == old ? newColour : c);
            out.SetAlpha(x, y, s.GetAlpha(x, y));
        }
    return out;
}

bool WhitenNearWhite(const CString& path)
{
    wxImage img;
    if (!LoadPictureFile(path, img))
        return false;
    unsigned char* p = img.GetData();
    const long n = static_cast<long>(img.GetWidth()) * img.GetHeight();
    // All three channels must reach 201: (201, 230, 255) turns white, but (200, 255, 255) stays as
    // it is.
    for (long i = 0; i < n; ++i, p += 3)
        if (p[0] >= 201 && p[1] >= 201 && p[2] >= 201)
            p[0] = p[1] = p[2] = 255;
    // The result goes under a new name: car.bmp is saved as car_w.bmp.
    CString target = path;
    target.Replace(".bmp", "_w.bmp");
    return SaveImageByExtension(img, target);
}

// --- screen and files

bool LoadPictureFile(const CString& path, wxImage& out)
{
    const wxString file = wxString::FromUTF8(path.c_str());
    if (path.IsEmpty() || !wxFileExists(file))
        return false;
    wxLogNull quiet; // a broken picture is the caller's to report, never a message box
    return out.LoadFile(file, wxBITMAP_TYPE_ANY) && out.IsOk();
}

namespace {

// The first byte is the most significant: 01 02 gives 258. At most four bytes fit the result.
uint32_t PictureHeaderBigEndian(const unsigned char* p, int bytes)
{
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = v << 8 | p[i];
    return v;
}

// Reads from the last byte back, since that one is the most significant: 01 02 gives 513.
uint32_t PictureHeaderLittleEndian(const unsigned char* p, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | p[i];
    return v;
}

// The frame size of a JPEG: the first start-of-frame segment after the
// segments before it, each skipped by its stated length.
bool ReadJpegFrameSize(std::FILE* f, int& width, int& height)
{
    // Expects the file to stand just after the two-byte start marker. The limit on segments
    // guarantees an end even for a file made of endless short ones.
    for (int segments = 0; segments < 1000; ++segments) {
        int c = std::fgetc(f);
        if (c != 0xFF)
            return false;
        // A marker may be preceded by any number of 0xFF fill bytes; the first other byte is its
        // code.
        while (c == 0xFF)
            c = std::fgetc(f);
        if (c == EOF)
            return false;
        if (c == 0x01 || (c >= 0xD0 && c <= 0xD7))
            continue; // markers without a length
        unsigned char len[2];
        if (std::fread(len, 1, 2, f) != 2)
            return false;
        // The stated length counts its own two bytes, so less than 2 is invalid and the skip below
        // moves by length minus 2.
        const long length = static_cast<long>(PictureHeaderBigEndian(len, 2));
        if (length < 2)
            return false;
        // The codes C4, C8 and CC fall inside the frame range but do not start a frame.
        const bool frame = c >= 0xC0 && c <= 0xCF && c != 0xC4 && c != 0xC8 && c != 0xCC;
        if (frame) {
            unsigned char sof[5];
            if (length < 7 || std::fread(sof, 1, 5, f) != 5)
                return false;
            // The first byte read is the sample precision; the height comes before the width.
            height = static_cast<int>(PictureHeaderBigEndian(sof + 1, 2));
            width = static_cast<int>(PictureHeaderBigEndian(sof + 3, 2));
            return true;
        }
        if (std::fseek(f, length - 2, SEEK_CUR) != 0)
            return false;
    }
    return false;
}

} // namespace

// Finds the size of a PNG, GIF, BMP or JPEG from its header without decoding the pixels. The
// format is recognised by content, not by extension, and width and height are written only on
// success.
bool ReadPictureFileSize(const CString& path, int& width, int& height)
{
    std::FILE* f = path.IsEmpty() ? nullptr : std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    unsigned char h[26] = {};
    const size_t got = std::fread(h, 1, sizeof h, f);
    bool ok = false;
    // Wider than int, so that unsigned 32-bit sizes and a negated BMP height fit until the range
    // check at the end.
    int64_t w = -1, ht = -1;
    if (got >= 24 && std::memcmp(h, "\x89PNG\r\n\x1a\n", 8) == 0 && std::memcmp(h + 12, "IHDR", 4) == 0) {
        w = PictureHeaderBigEndian(h + 16, 4);
        ht = PictureHeaderBigEndian(h + 20, 4);
        ok = true;
    } else if (got >= 10 && (std::memcmp(h, "GIF87a", 6) == 0 || std::memcmp(h, "GIF89a", 6) == 0)) {
        w = PictureHeaderLittleEndian(h + 6, 2);
        ht = PictureHeaderLittleEndian(h + 8, 2);
        ok = true;
    } else if (got >= 26 && h[0] == 'B' && h[1] == 'M') {
        if (PictureHeaderLittleEndian(h + 14, 4) == 12) { // the old core header
            w = PictureHeaderLittleEndian(h + 18, 2);
            ht = PictureHeaderLittleEndian(h + 20, 2);
        } else {
            // These fields are signed. A negative width is refused below, while a negative height
            // is turned positive; for the lowest 32-bit value that gives 2147483648, which the
            // last check then refuses.
            w = static_cast<int32_t>(PictureHeaderLittleEndian(h + 18, 4));
            ht = static_cast<int32_t>(PictureHeaderLittleEndian(h + 22, 4));
            ht = ht < 0 ? -ht : ht; // negative: stored top-down
        }
        ok = true;
    } else if (got >= 2 && h[0] == 0xFF && h[1] == 0xD8) {
        // The header read has already moved past the first segments, so the search goes back to
        // just after the start marker.
        int jw = 0, jh = 0;
        ok = std::fseek(f, 2, SEEK_SET) == 0 && ReadJpegFrameSize(f, jw, jh);
        w = jw;
        ht = jh;
    }
    std::fclose(f);
    if (!ok || w < 0 || ht < 0 || w > INT32_MAX || ht > INT32_MAX)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(ht);
    return true;
}

// Loads a picture only if neither side exceeds maxSide; a side of exactly maxSide passes. The
// target is cleared at the start, so an earlier picture does not remain after a refusal.
bool LoadPictureFileCapped(const CString& path, wxImage& out, int maxSide)
{
    out = wxImage();
    int w = 0, h = 0;
    // Checked from the header so that an oversized picture is refused before memory is spent on
    // decoding it. A format whose header is not understood goes on to be decoded.
    if (ReadPictureFileSize(path, w, h) && (w > maxSide || h > maxSide))
        return false;
    if (!LoadPictureFile(path, out))
        return false;
    // Catches pictures whose size could not be read beforehand or differs from what the header
    // said.
    if (out.GetWidth() > maxSide || out.GetHeight() > maxSide) {
        out = wxImage();
        return false;
    }
    return true;
}

wxImage CaptureScreenRect(const CRect& r)
{
    CRect n = r;
    // A rectangle dragged from right to left or upwards has its corners swapped; this puts them in
    // order before the size is tested.
    n.NormalizeRect();
    if (n.Width() <= 0 || n.Height() <= 0)
        return wxImage();
    wxScreenDC screen;
    if (!screen.IsOk())
        return wxImage();
    wxBitmap bmp(n.Width(), n.Height(), 24);
    wxMemoryDC mem(bmp);
    if (!mem.Blit(0, 0, n.Width(), n.Height(), &screen, n.left, n.top))
        return wxImage();
    // The bitmap must be released from the memory DC before its pixels are read.
    mem.SelectObject(wxNullBitmap);
    return bmp.ConvertToImage();
}

wxImage CaptureScreen()
{
    // Covers display 0 only; the geometry includes its offset, so the rectangle is in screen
    // coordinates.
    const wxRect area = wxDisplay(0u).GetGeometry();
    return CaptureScreenRect(CRect(area.x, area.y, area.x + area.width, area.y + area.height));
}

bool SaveImageAsPng(const CString& source, const CString& target, bool keyTransparent)
{
    wxImage img;
    if (!LoadPictureFile(source, img))
        return false;
    if (img.HasMask() && !img.HasAlpha())
        img.SetMask(false); // the key colour decides, not a mask the decoder made
    if (!img.HasAlpha())
        img.InitAlpha();
    if (keyTransparent) {
        // Read before the loop, which blackens the very pixel it comes from.
        const COLORREF key = KeyColourOf(img);
        unsigned char* p = img.GetData();
        unsigned char* a = img.GetAlpha();
        const long n = static_cast<long>(img.GetWidth()) * img.GetHeight();
        for (long i = 0; i < n; ++i, p += 3) {
            // Every pixel of the key colour turns transparent, including those inside the picture,
            // and all others become fully opaque, whatever alpha the file had. Without
            // keyTransparent the alpha stays as loaded.
            if (SameRgb(p, key)) {
                p[0] = p[1] = p[2] = 0;
                a[i] = 0;
            } else {
                a[i] = 255;
            }
        }
    }
    return SaveImageWithEncoder(img, target, wxBITMAP_TYPE_PNG);
}

void ScaleSpanAboutCentre(int& low, int& high, int percent)
{
    if (percent <= 0)
        return;
    // Kept in hundredths until the end to lose less to rounding. A span of 100 to 200 at 50
    // percent gives d = 5000, so low becomes 150 - 25 = 125 and high 125 + 50 = 175. The new high
    // builds on the new low, so the order matters. A percentage of 0 or less changes nothing.
    const int d = percent * (high - low);
    low = (high + low) / 2 - d / 200;
    high = low + d / 100;
}

void CreateCarLoadFont(const wxDC& dc, wxFont& font, bool bold, bool underline)
{
    // A font that already exists is kept, so bold and underline take effect only on creation; to
    // change them, the caller must pass an invalid font.
    if (font.IsOk())
        return;
    LOGFONT lf;
    COLORREF colour = 0;
    ParseFontSpec(GetSettings()[SettingNo::CarLoadFont].value, lf, colour);
    // Without bold the weight from the setting stands, whereas underline replaces the setting's
    // value both ways.
    if (bold)
        lf.lfWeight = FW_BOLD;
    lf.lfUnderline = underline ? 1 : 0;
    font = PointFontFor(dc, lf);
}
