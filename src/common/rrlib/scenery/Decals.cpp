/*
 * Turns decals into their paint-job text and back, and draws them on a DrawSurface. Parse cuts an
 * item at "/" into switches and its first piece at "," into the header fields; Format writes the
 * same form out again. Draw chooses its path by kind: pictures are loaded, turned and then
 * mirrored, texts get a font fitted to the target, and cylinders are built from repeated HLS
 * shading steps. Clones and wireframes go through BuildRegionImage, which fills the region fields
 * that Draw reads and then discards, so these live for one drawing. The size helpers behind
 * DecalTooLarge also guard the text and region drawing itself.
 */
#include "scenery/Decal.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "foundation/FileRefs.h"
#include "foundation/Filename.h"
#include "foundation/FontText.h"
#include "foundation/Rounding.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "foundation/TextForms.h"
#include "scenery/BitmapUtil.h"
#include "scenery/DrawSurface.h"
#include "scenery/PaintJob.h"
#include "scenery/SurfaceText.h"

namespace {

// Ends in a slash: Parse puts a relative path straight behind it, and Format cuts exactly this
// prefix off again.
CString DecalsFolder()
{
    return AddTrailingBackslash(GetAppDataFolder()) + "Decals/";
}

CRect ParseRect(const CString& text)
{
    int l = 0, t = 0, r = 0, b = 0;
    ParseIntQuad(text, l, t, r, b, false);
    return CRect(l, t, r, b);
}

CString FormatRect(const CRect& r)
{
    return FormatIntQuad(r.left, r.top, r.right, r.bottom, false);
}

// --- HLS, hue in 0..360, lightness and saturation in 0..1

struct Hls {
    double h = 0, l = 0, s = 0;
};

Hls ToHls(COLORREF c)
{
    const double r = GetRValue(c) / 255.0, g = GetGValue(c) / 255.0, b = GetBValue(c) / 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    Hls out;
    out.l = (mx + mn) / 2;
    // Greys, black and white leave here with hue and saturation 0; the divisions below would
    // otherwise be by zero.
    if (mx == mn)
        return out;
    const double d = mx - mn;
    out.s = out.l <= 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
    // The hue counts in sixths of the circle from the strongest channel. The 6 keeps reds that
    // lean to blue from going negative: RGB(255, 0, 128) gives -0.502 + 6, about 330 degrees.
    if (mx == r)
        out.h = (g - b) / d + (g < b ? 6 : 0);
    else if (mx == g)
        out.h = (b - r) / d + 2;
    else
        out.h = (r - g) / d + 4;
    out.h *= 60;
    return out;
}

// One channel's level at hue h: it climbs from m1 to m2 over 0..60, stays at m2 to 180, falls back
// to m1 by 240 and stays there. FromHls calls it three times, 120 degrees apart.
double HueChannel(double m1, double m2, double h)
{
    // The caller passes hues shifted by 120 either way, so -120 must wrap to 240 and 480 to 120
    // before the range tests.
    h = std::fmod(h + 360, 360);
    if (h < 60)
        return m1 + (m2 - m1) * h / 60;
    if (h < 180)
        return m2;
    if (h < 240)
        return m1 + (m2 - m1) * (240 - h) / 60;
    return m1;
}

COLORREF FromHls(const Hls& c)
{
    auto byte = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    if (c.s <= 0)
        return RGB(byte(c.l), byte(c.l), byte(c.l));
    // m2 is the highest channel level and m1 the lowest, with l as their mean. For l 0.5 and s 1
    // they are 1 and 0; at hue 0 red is read at 120 and gets 1, while green at 0 and blue at 240
    // get 0.
    const double m2 = c.l <= 0.5 ? c.l * (1 + c.s) : c.l + c.s - c.l * c.s;
    const double m1 = 2 * c.l - m2;
    return RGB(byte(HueChannel(m1, m2, c.h + 120)), byte(HueChannel(m1, m2, c.h)),
               byte(HueChannel(m1, m2, c.h - 120)));
}

double CylinderShadingFactor()
{
    // Read from the settings once, at the first call, and kept for the rest of the run; a later
    // change of the setting does not reach it. The step is the second comma-separated field, or
    // 0.04 when there is no second field.
    static const double k = [] {
        const std::vector<CString> parts =
            SplitPaintJobText(GetSettings()[SettingNo::CylinderShading].value, ',');
        return parts.size() > 1 ? StrToDouble(parts[1]) : 0.04;
    }();
    return k;
}

} // namespace

std::vector<CString> SplitPaintJobText(const CString& text, char sep)
{
    // The result has at least one piece, even for an empty text, and Parse relies on that when it
    // takes parts[0] and header[0] unchecked. Neighbouring separators give an empty piece: "a//b"
    // becomes "a", "" and "b".
    std::vector<CString> out;
    int start = 0;
    for (;;) {
        const int at = text.Find(sep, start);
        if (at < 0) {
            out.push_back(text.Mid(start));
            return out;
        }
        out.push_back(text.Mid(start, at - start));
        start = at + 1;
    }
}

CString DecalKindName(int kind)
{
    // Indexed by the kind's number, so the order must follow DecalKind.
    static const char* const names[] = {"Opaque", "Transparent", "Solid",      "-- bogus --",
                                        "Mask",   "Text",        "Clone",      "See-Through",
                                        "Cylinder", "Wireframe"};
    return kind >= 0 && kind <= 9 ? CString(names[kind]) : CString();
}

// --- text

void Decal::Parse(const CString& item)
{
    *this = Decal();
    const CString body = StrStartsWith(item, "d=", true) ? item.Mid(2) : item;
    const std::vector<CString> parts = SplitPaintJobText(body, '/');
    const std::vector<CString> header = SplitPaintJobText(parts[0], ',');
    kind = StrToInt(header[0]);
    if (header.size() > 1)
        rect = ParseRect(header[1]);
    // Only a "U" unlocks the shape; a missing or different third field leaves it locked.
    lockShape = !(header.size() > 2 && StrEqual(header[2], "U", true));
    for (size_t i = 1; i < parts.size(); ++i) {
        const CString& sw = parts[i];
        const CString value = sw.Mid(2);
        if (StrStartsWith(sw, "i=", true)) {
            const CString path = FromStoredPath(value);
            // Relative paths are taken to lie in the Decals folder. An empty value skips the
            // prefix, as otherwise the folder itself would become the decal's file.
            file = value.IsEmpty() || IsAbsolutePath(path) ? path : DecalsFolder() + path;
        } else if (StrStartsWith(sw, "c=", true)) {
            colour = StringToColor(value, false);
        } else if (StrStartsWith(sw, "t=", true)) {
            text = value;
        } else if (StrStartsWith(sw, "f=", true)) {
            font = value;
        } else if (StrStartsWith(sw, "r=", true)) {
            sourceRect = ParseRect(value);
        } else if (StrStartsWith(sw, "p=", true)) {
            flip = StrToInt(value);
        }
    }
}

CString Decal::Format() const
{
    CString out;
    out.Format("d=%d,%s,%s", kind, (const char*)FormatRect(rect), lockShape ? "L" : "U");
    // The file and the flip are written for whatever kind has them, while the switches further
    // down depend on the kind.
    if (!file.IsEmpty()) {
        const CString folder = DecalsFolder();
        // A file outside the Decals folder keeps its full path, which Parse recognises as absolute
        // and leaves as it is.
        CString rel = StrStartsWith(file, folder, true) ? file.Mid(folder.GetLength()) : file;
        out += "/i=" + ToStoredPath(rel);
    }
    if (flip != 0)
        out.AppendFormat("/p=%d", flip);
    if (kind == DecalSolid || kind == DecalCylinder)
        out += "/c=" + ColorToString(colour, false);
    // No "/c=" is written for a text: its colour travels inside the font description, which is
    // also where Draw takes it from.
    if (kind == DecalText)
        out += "/t=" + text + "/f=" + font;
    if (kind == DecalClone || kind == DecalWireframe)
        out += "/r=" + FormatRect(sourceRect);
    return out;
}

bool IsStorableDecalText(const CString& text, CString& message)
{
    if (text.Find('/') >= 0 || text.Find('|') >= 0) {
        message = "A decal text cannot contain \"/\" or \"|\": the paint job would lose the rest "
                  "of the text when it is read back.";
        return false;
    }
    // Clears what an earlier refusal may have left in the caller's message.
    message.Empty();
    return true;
}

bool Decal::SetText(const CString& newText, CString& message)
{
    if (!IsStorableDecalText(newText, message))
        return false;
    text = newText;
    return true;
}

// --- drawing

bool DecalFileMissing(const Decal& decal)
{
    // A picture decal with no file named does not count as missing.
    if ((decal.kind != DecalOpaque && decal.kind != DecalTransparent) || decal.file.IsEmpty())
        return false;
    // With an error code, exists does not throw for a path it cannot look up; it returns false, so
    // such a file is reported as missing.
    std::error_code ec;
    return !std::filesystem::exists(std::string(decal.file), ec);
}

namespace {

// Works in 64 bits because stored coordinates can be far apart, and their difference could
// overflow an int. An inverted rectangle has a negative span and passes; BuildRegionImage turns it
// away by its own test.
bool DecalSpanTooLarge(const CRect& r)
{
    return int64_t(r.right) - r.left > kMaxDecalSide || int64_t(r.bottom) - r.top > kMaxDecalSide;
}

bool DecalFontTooLarge(const CString& font)
{
    LOGFONT lf;
    COLORREF c = 0;
    ParseFontSpec(font, lf, c);
    // The height may be negative, and widening it first keeps abs defined for the lowest int. The
    // limit is 4096 * 72 / 96 * 10 = 30720 tenths of a point, which is 4096 pixels.
    return std::abs(int64_t(lf.lfHeight)) > kMaxDecalFontHeight;
}

// The region a Clone or Wireframe copies, as stored (before a top
// picture's enlargement).
CRect DecalRegionSource(const Decal& d)
{
    return d.sourceRect.IsRectEmpty() ? d.rect : d.sourceRect;
}

} // namespace

bool DecalTooLarge(const Decal& decal)
{
    switch (decal.kind) {
    case DecalOpaque:
    case DecalTransparent: {
        int w = 0, h = 0;
        // A file whose size cannot be read is not called too large.
        return !decal.file.IsEmpty() && ReadPictureFileSize(decal.file, w, h) &&
               (w > kMaxDecalSide || h > kMaxDecalSide);
    }
    case DecalText:
        return !decal.text.IsEmpty() && DecalFontTooLarge(decal.font);
    case DecalClone:
    case DecalWireframe:
        // Judges the region as stored; BuildRegionImage tests again after a top picture's
        // enlargement, which can push a region over the limit.
        return DecalSpanTooLarge(DecalRegionSource(decal));
    default:
        return false;
    }
}

// Switches the left-right part of the code and keeps the upside-down part, so applying it twice
// gives the first code back. Codes outside 0..3 pass through unchanged.
int MirroredFlip(int flip)
{
    switch (flip) {
    case 0: return 1;
    case 1: return 0;
    case 2: return 3;
    case 3: return 2;
    default: return flip;
    }
}

void FlipDecalImage(wxImage& image, int flip, bool turned)
{
    if (flip == 0 || !image.IsOk())
        return;
    const int t = turned ? 1 : 0;
    // Must be read before the mirroring moves the pixels.
    const COLORREF key = KeyColourOf(image);
    // A quarter turn swaps the picture's axes, so codes 1 and 2 trade places: unturned, 1 takes
    // this flip and 2 the next one; turned, 2 takes this one and 1 the next. Code 3 takes both
    // either way.
    if (flip == t + 1 || flip == 3)
        FlipImage(image, true);
    if (flip == (t ^ 1) + 1 || flip == 3)
        FlipImage(image, false);
    // Whatever pixel the mirroring brought to the top-left corner is overwritten with the key
    // colour the picture had before.
    image.SetRGB(0, 0, GetRValue(key), GetGValue(key), GetBValue(key));
}

COLORREF GetTrainBarBackColor()
{
    const std::vector<CString> parts = SplitPaintJobText(GetSettings()[SettingNo::TrainBarOptions].value, ',');
    if (parts.size() < 4)
        return 0xD2EFFF;
    return static_cast<COLORREF>(StrToInt(parts[3]));
}

CString FitDecalFont(const CString& font, const CRect& r, const CRect& decalRect)
{
    // With an unchanged rectangle the text is returned exactly as it stands. The width tests keep
    // out ratios without meaning and a division by zero.
    if (r == decalRect || r.Width() < 0 || decalRect.Width() <= 0)
        return font;
    LOGFONT lf;
    COLORREF c = 0;
    ParseFontSpec(font, lf, c);
    // A decal drawn far larger than its rectangle still gets a font that
    // can be made.
    const double scaled = double(lf.lfHeight) * r.Width() / decalRect.Width();
    // The clamp comes before the rounding so that the result fits an int. A height of 120 in a
    // decal 20 wide, drawn 50 wide, becomes 120 * 50 / 20 = 300.
    const int h = RoundHalfAway(std::clamp(scaled, -double(kMaxDecalFontHeight),
                                           double(kMaxDecalFontHeight)));
    return ReplaceFontSpecSize(font, h);
}

// Works by multiplying, so black stays black and a grey stays grey. With a step of 0.04 a
// lightness of 0.5 becomes 0.52 or 0.48. The result is rounded to whole bytes, and the next step
// starts from that.
COLORREF ShadeStep(COLORREF c, bool lighter)
{
    const double k = CylinderShadingFactor();
    const double f = lighter ? 1 + k : 1 - k;
    Hls hls = ToHls(c);
    hls.l = std::min(1.0, hls.l * f);
    hls.s = std::min(1.0, hls.s * f);
    return FromHls(hls);
}

void DrawShadedCylinder(DrawSurface& surface, const CRect& r, COLORREF c, bool turned)
{
    const int lo = turned ? r.left : r.top, hi = turned ? r.right : r.bottom;
    const int s = hi - lo;
    // The centres of the two halves, where the plain colour goes. For lo 0 and hi 68 they are 17
    // and 51.
    const int q1 = (lo + hi) / 2 - s / 4, q2 = q1 + s / 2;
    // Each half holds 17 bands, the plain one and 8 to either side, so 34 bands share the span; a
    // span of 68 makes them 2 pixels apart.
    const double f = s / 34.0;
    auto band = [&](int at, double g, COLORREF col) {
        const int h = RoundHalfAway(g / 2);
        if (turned)
            surface.FillRect(CRect(at - h, r.top - 1, at + h, r.bottom + 1), col);
        else
            surface.FillRect(CRect(r.left, at - h - 1, r.right, at + h + 1), col);
    };
    // Declared outside the loop because the middle band carries on from the last shade the second
    // half reaches.
    COLORREF lighter = c;
    for (int q : {q1, q2}) {
        COLORREF darker = c;
        lighter = c;
        band(q, f, c);
        // Points from this half's centre to the outer edge: darker bands go that way, lighter ones
        // towards the middle.
        const int out = q == q1 ? -1 : 1;
        for (int i = 1; i <= 8; ++i) {
            // Rounded afresh from i * f, so that rounding errors do not add up from band to band.
            const int t = RoundHalfAway(i * f);
            darker = ShadeStep(darker, false);
            lighter = ShadeStep(lighter, true);
            band(q + out * t, f, darker);
            band(q - out * t, f, lighter);
        }
    }
    // A ninth lighter step, for a half-width band over the seam where the two halves meet.
    lighter = ShadeStep(lighter, true);
    band((lo + hi) / 2, f / 2, lighter);
}

void DrawSurfaceSelectionFrame(DrawSurface& surface, const CRect& r)
{
    auto frame = [&](CRect f, COLORREF c) {
        if (f.Width() <= 0 || f.Height() <= 0)
            return;
        surface.FillRect(CRect(f.left, f.top, f.right, f.top + 1), c);
        surface.FillRect(CRect(f.left, f.bottom - 1, f.right, f.bottom), c);
        surface.FillRect(CRect(f.left, f.top, f.left + 1, f.bottom), c);
        surface.FillRect(CRect(f.right - 1, f.top, f.right, f.bottom), c);
    };
    CRect a = r;
    a.OffsetRect(-1, -1);
    frame(a, RGB(230, 230, 230));
    CRect b = r;
    b.OffsetRect(1, 1);
    frame(b, RGB(128, 128, 128));
    // Drawn last because the two grey frames, shifted by one pixel, cross this one and would
    // otherwise cut into it.
    frame(r, RGB(0, 255, 0));
}

wxImage CopyRegionImage(const wxImage& car, const CRect& r, bool turned)
{
    // Turned, the region's vertical extent runs along the picture's x and its horizontal extent
    // runs up the picture's y. For a picture 100 high, the region (10, 5, 30, 15) reads 10 columns
    // from 5 and 20 rows from 100 - 30 = 70. The pixels themselves are not rotated.
    const int w = turned ? r.Height() : r.Width();
    const int h = turned ? r.Width() : r.Height();
    if (!car.IsOk() || w <= 0 || h <= 0)
        return wxImage();
    const int x0 = turned ? r.top : r.left;
    const int y0 = turned ? car.GetHeight() - r.right : r.top;
    const COLORREF key = KeyColourOf(car);
    // The memory is left uninitialised, which is fine as the loop writes every pixel, those off
    // the picture in the key colour.
    wxImage out(w, h, false);
    if (!out.IsOk())
        return wxImage(); // more than the memory holds
    unsigned char* dst = out.GetData();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x, dst += 3) {
            const int sx = x0 + x, sy = y0 + y;
            if (sx >= 0 && sy >= 0 && sx < car.GetWidth() && sy < car.GetHeight()) {
                const unsigned char* src = car.GetData() + (static_cast<size_t>(sy) * car.GetWidth() + sx) * 3;
                std::copy_n(src, 3, dst);
            } else {
                dst[0] = GetRValue(key);
                dst[1] = GetGValue(key);
                dst[2] = GetBValue(key);
            }
        }
    }
    return out;
}

// Leaves regionFull and regionCopied as they were, so they mean something only while regionBuilt
// is true. The outside colour has to be reset, since a wireframe on a lighter key never assigns
// it.
void Decal::DiscardRegionImage()
{
    image = wxImage();
    regionBuilt = false;
    regionOutside.reset();
}

void Decal::BuildRegionImage(const wxImage& car, bool turned, bool wireframe)
{
    DiscardRegionImage();
    CRect src = DecalRegionSource(*this);
    // Enlarged before the size test, so that the limit applies to the pixels really copied.
    if (turned)
        src = ScaleRectForTopEnlargement(src, GetPaintEnlargeTops());
    if (!car.IsOk() || DecalSpanTooLarge(src))
        return;
    // The region on the picture; turned, a height × width region from
    // (top, picture height − right).
    const int64_t carH = car.GetHeight();
    const int64_t l = turned ? src.top : src.left, t = turned ? carH - src.right : src.top;
    const int64_t w = turned ? int64_t(src.bottom) - src.top : int64_t(src.right) - src.left;
    const int64_t h = turned ? int64_t(src.right) - src.left : int64_t(src.bottom) - src.top;
    // Kept where its corners are still ints.
    constexpr int64_t kFar = INT32_MAX / 2;
    // Together with the span limit of 4096 this keeps every corner, such as l + w, inside an int;
    // it also keeps the width and height above zero for the divisions in Draw.
    if (w <= 0 || h <= 0 || l < -kFar || t < -kFar || l > kFar || t > kFar)
        return;
    regionFull = CRect(int(l), int(t), int(l + w), int(t + h));
    // Set before anything is copied: a region wholly off the picture counts as built without an
    // image, and Draw then shows just its outside colour, if it has one.
    regionBuilt = true;
    // Only the part on the picture is copied; the rest shows what a copy
    // of it showed: the key colour, black in a wireframe when the key is
    // near-black.
    const COLORREF key = KeyColourOf(car);
    if (wireframe) {
        if (GetRValue(key) < 20 && GetGValue(key) < 20 && GetBValue(key) < 20)
            regionOutside = RGB(0, 0, 0);
    } else {
        regionOutside = barBackground ? GetTrainBarBackColor() : key;
    }
    if (!regionCopied.IntersectRect(regionFull, CRect(0, 0, car.GetWidth(), car.GetHeight())))
        return;
    // Passed as not turned because regionCopied is already in the picture's own pixels.
    image = CopyRegionImage(car, regionCopied, false);
    if (!image.IsOk())
        return;
    if (wireframe) {
        unsigned char* p = image.GetData();
        const size_t n = static_cast<size_t>(image.GetWidth()) * image.GetHeight();
        for (size_t i = 0; i < n; ++i, p += 3) {
            // Near-black pixels become black lines and all others magenta, which Draw passes as
            // the key colour so that only the lines show.
            const bool dark = p[0] < 20 && p[1] < 20 && p[2] < 20;
            p[0] = dark ? 0 : 255;
            p[1] = 0;
            p[2] = dark ? 0 : 255;
        }
    } else if (barBackground) {
        const COLORREF bar = GetTrainBarBackColor();
        if (key != bar)
            image = ReplaceColour(image, image.GetWidth(), image.GetHeight(), bar, std::nullopt, key);
    }
}

void Decal::Draw(DrawSurface& surface, const CRect& r, bool turned, const wxImage* car,
                 bool /*topView*/)
{
    // A case that cannot draw leaves the switch, not the method, so the selection frame below
    // still appears.
    switch (kind) {
    case DecalOpaque:
    case DecalTransparent: {
        wxImage pic;
        if (file.IsEmpty() || !LoadPictureFileCapped(file, pic, kMaxDecalSide))
            break;
        // Turned before it is mirrored; FlipDecalImage is told of the turn and swaps the flip
        // codes to suit.
        if (turned)
            RotateImageRightAngle(pic, false);
        const COLORREF key = KeyColourOf(pic);
        FlipDecalImage(pic, flip, turned);
        if (kind == DecalOpaque)
            surface.DrawPicture(SurfacePicture(pic, std::nullopt), r.left, r.top, r.Width(),
                                r.Height(), true);
        else
            surface.DrawPicture(SurfacePicture(pic, key), r.left, r.top, r.Width(), r.Height(),
                                false);
        break;
    }
    case DecalSolid:
        surface.FillRect(r, colour);
        break;
    case DecalText:
        if (!text.IsEmpty() && !DecalFontTooLarge(font)) {
            // The font is fitted to the rectangle turned back, whose width runs along the text
            // like that of the stored rectangle.
            const CRect tr = turned ? TurnRectAboutCentre(r) : r;
            const CString fitted = FitDecalFont(font, tr, rect);
            LOGFONT lf;
            COLORREF c = 0;
            // The height is rounded to whole points before it becomes pixels: 124 tenths give (124
            // + 5) / 10 = 12 points, and 12 * 96 / 72 = 16 pixels.
            ParseFontSpec(fitted, lf, c);
            // Tenths of a point, at 96 dots per inch.
            const double px = ((std::abs(int64_t(lf.lfHeight)) + 5) / 10) * 96.0 / 72.0;
            DrawSurfaceText(surface, tr, text, fitted, px, c,
                            turned ? SurfaceTextPlace::TurnedCentred : SurfaceTextPlace::TopCentred);
        }
        break;
    case DecalClone:
    case DecalWireframe:
        if (!regionBuilt && car)
            BuildRegionImage(*car, turned, kind == DecalWireframe);
        if (regionBuilt) {
            // Needed only when the region reaches beyond the picture, and filled first so that the
            // copied part lies on top.
            if (regionOutside && regionCopied != regionFull)
                surface.FillRect(r, *regionOutside);
            if (image.IsOk()) {
                // The copied part goes where it lies within the region.
                const double sx = double(r.Width()) / regionFull.Width();
                // Say the region runs from x -10 to 30 and r from 100 to 180. Then sx is 80 / 40 =
                // 2, and the copied part from 0 to 30 starts at 100 + 10 * 2 = 120 and is 60 wide,
                // ending at r's right edge.
                const double sy = double(r.Height()) / regionFull.Height();
                const double x = r.left + (regionCopied.left - regionFull.left) * sx;
                const double y = r.top + (regionCopied.top - regionFull.top) * sy;
                const double w = regionCopied.Width() * sx, h = regionCopied.Height() * sy;
                if (kind == DecalClone)
                    surface.DrawPicture(SurfacePicture(image, std::nullopt), x, y, w, h, true);
                else
                    surface.DrawPicture(SurfacePicture(image, kMagentaKey), x, y, w, h, false);
            }
        }
        // Rebuilt on the next drawing, from the picture as it then is.
        DiscardRegionImage();
        break;
    case DecalSeeThrough:
        if (barBackground)
            surface.FillRect(r, GetTrainBarBackColor());
        else if (car)
            surface.FillRect(r, KeyColourOf(*car));
        break;
    case DecalCylinder:
        DrawShadedCylinder(surface, r, colour, turned);
        break;
    default:
        break;
    }
    if (highlight) {
        DrawSurfaceSelectionFrame(surface, r);
        // The highlight lasts for one drawing; whoever wants the frame again must set it again.
        highlight = false;
    }
}

// --- comparison and description

bool Decal::Equals(const Decal& o) const
{
    // Once the kinds are known to be equal, the tests below need to look only at this decal's
    // kind. A file left over in a solid decal therefore makes no difference, and neither do
    // barBackground, highlight or a built region.
    if (rect != o.rect || kind != o.kind || lockShape != o.lockShape || flip != o.flip)
        return false;
    if ((kind == DecalOpaque || kind == DecalTransparent) && !StrEqual(file, o.file, true))
        return false;
    if ((kind == DecalSolid || kind == DecalText) && colour != o.colour)
        return false;
    if (kind == DecalText && (!StrEqual(text, o.text, true) || !StrEqual(font, o.font, true)))
        return false;
    if ((kind == DecalClone || kind == DecalWireframe) && sourceRect != o.sourceRect)
        return false;
    return true;
}

CString Decal::Describe(int number, int count) const
{
    const char* where = "";
    // Numbers count from 1, the top decal. A decal on its own gets no position, as it would be top
    // and bottom at once.
    if (count > 1 && number == 1)
        where = " (top)";
    else if (count > 1 && number == count)
        where = " (bottom)";
    CString extra;
    if (kind == DecalOpaque || kind == DecalTransparent)
        extra = ", file=" + FileNameOf(file);
    else if (kind == DecalSolid || kind == DecalText)
        extra.Format(", color=%3d.%3d.%3d", GetRValue(colour), GetGValue(colour), GetBValue(colour));
    CString out;
    out.Format("Decal %d/%d%s: type %s, size [%d x %d]%s", number, count, where,
               (const char*)DecalKindName(kind), rect.Width(), rect.Height(), (const char*)extra);
    return out;
}

void Decal::SetTextDefaults()
{
    text = "text";
    font = GetSettings()[SettingNo::PaintDefaultFont].value;
    if (font.IsEmpty())
        font = "120,700,0,8388608,Arial";
    // Makes colour and font agree, since Draw reads the colour from the font text: an unset colour
    // is taken from the font, and a set one is written into it.
    if (colour == UnsetColour)
        colour = GetFontSpecColor(font);
    else
        font = ReplaceFontSpecColor(font, colour);
}
