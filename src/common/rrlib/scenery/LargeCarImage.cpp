/*
 * Loads the side or top picture of a car and its load's picture, and works out where the load
 * goes. Load must run before PlaceLoadOverlay, which reads the picture sizes, the top margin and
 * the load type that Load leaves behind; constructors and setters read no picture. The side view's
 * rectangles are in picture pixels with the car's picture at (0, 0), so what stands above its top
 * edge has a negative top, and GetFullRect joins the two.
 */
#include "scenery/LargeCarImage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/FontText.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "scenery/BitmapUtil.h"
#include "scenery/GeomUtil.h"
#include "scenery/PaintJob.h"
#include "trains/CarCollectionEx.h"
#include "trains/Car.h"
#include "trains/CartypeEx.h"
#include "trains/LoadManager.h"

namespace {

bool HasMorvaskel(const CString& path)
{
    return StrContains(FileNameOf(path), "morvaskel", true);
}

int Round(double v)
{
    return static_cast<int>(std::lround(v));
}

// Scales a side picture (or a load's) for the image size, the key kept.
void ScaleLargePicture(wxImage& picture, int imageSize, bool small, bool morvaskel)
{
    // The factor is one of the constants of ScaleForImageSize, so the exact test against 1.0 is
    // reliable and spares a needless resampling.
    const double f = ScaleForImageSize(imageSize, small, morvaskel);
    if (f != 1.0 && picture.IsOk())
        ScaleImage(picture, f);
}

// The slashes on both sides make only a whole folder name match: "a\generic\x.bmp" holds
// "generic", but "a\generic2\x.bmp" does not, nor does a path that starts with the folder without
// a slash.
bool PathHolds(const CString& path, const char* folder)
{
    // Stored references use '\'; paths inside the program '/'.
    CString p = path;
    p.Replace('\\', '/');
    return StrContains(p, CString("/") + folder + "/", true);
}

} // namespace

// --- construction

LargeCarImage::LargeCarImage(const Car* car)
{
    SetCar(car);
    if (car) {
        m_type = car->GetCartype();
        if (car->IsLoadable())
            loadName = car->GetLoadName();
        carWidth = car->GetWidth();
        carLength = car->GetLength();
    }
}

LargeCarImage::LargeCarImage(CartypeEx* type, const CString& load) : loadName(load), m_type(type)
{
    if (type) {
        carWidth = type->width;
        carLength = type->length;
    }
}

// Changes the pointer alone: type, load name, size and pictures stay as they were, which lets
// CLCICache hand an image to another car.
void LargeCarImage::SetCar(const Car* c)
{
    m_car = c;
}

// The size is not taken over, and a type that carries no loads leaves the earlier loadName in
// place.
void LargeCarImage::SetCartype(CartypeEx* type)
{
    m_type = type;
    if (type && type->CanCarryLoads())
        loadName = type->GetLoad();
}

bool LargeCarImage::HasLoad() const
{
    // With a car its own state decides and loadName is not looked at; without one the name does,
    // "MT" in any case counting as no load.
    if (m_car)
        return m_car->IsLoadable() && m_car->HasLoadName();
    return !loadName.IsEmpty() && loadName.CompareNoCase("MT") != 0;
}

CString LargeCarImage::GetSideImagePath() const
{
    return m_type ? m_type->GetSideImageFile() : CString();
}

CRect LargeCarImage::GetImageRect() const
{
    if (!image.IsOk())
        return CRect();
    return CRect(0, 0, image.GetWidth(), image.GetHeight());
}

CRect LargeCarImage::GetFullRect() const
{
    CRect out;
    UnionRects(out, GetImageRect(), overlayRect);
    return out;
}

CartypeEx* LargeCarImage::LoadTypeForPlacement() const
{
    if (m_loadType)
        return m_loadType;
    return m_type ? FindLoadCartype(m_type->GetLoad()) : nullptr;
}

// --- the loading steps

bool MirrorIfReversedInTrain(const Car& car, wxImage& picture)
{
    if (!(car.GetFlags() & CARF_BACKWARDS))
        return false;
    // Any other reversed car keeps its picture as it is and gives false, so the result tells about
    // the picture, not the car's direction.
    const CString code = car.GetAarCode();
    if (!car.IsEngine() && !car.IsTender() && !car.IsCaboose() && code.CompareNoCase("CA") != 0 &&
        code.CompareNoCase("CS") != 0)
        return false;
    FlipImage(picture, true);
    return true;
}

// Size 0 gives 8.0 (2.0 when small), size 1 gives 4.0 (1.0) and size 2 gives 1.0 (0.25). A
// morvaskel picture of size 2 gets 1.2, but not in small mode.
double ScaleForImageSize(int s, bool small, bool morvaskel)
{
    if (small)
        return s == 0 ? 2.0 : s == 1 ? 1.0 : 0.25;
    if (s == 0)
        return 8.0;
    if (s == 2)
        return morvaskel ? 1.2 : 1.0;
    return 4.0;
}

bool NormaliseMagentaKey(wxImage& picture, COLORREF& key)
{
    // The unsigned subtraction tests both ends at once: 0xFFCCFF (green 204) gives 0xCB00 and
    // passes, while pure magenta 0xFF00FF wraps round to 0xFFFFFF00 and is refused, having nothing
    // to change.
    if (!picture.IsOk() || static_cast<uint32_t>(key - 0xFF01FFu) > 0xCB00u)
        return false;
    const unsigned char r = GetRValue(key), g = GetGValue(key), b = GetBValue(key);
    unsigned char* p = picture.GetData();
    const size_t n = static_cast<size_t>(picture.GetWidth()) * picture.GetHeight();
    for (size_t i = 0; i < n; ++i, p += 3)
        if (p[0] == r && p[1] == g && p[2] == b)
            p[1] = 0;
    key = kMagentaKey;
    return true;
}

int TextLoadFontHeight()
{
    LOGFONT lf;
    COLORREF c = 0;
    ParseFontSpec(GetSettings()[SettingNo::TextLoadFont].value, lf, c);
    return lf.lfHeight ? std::abs(lf.lfHeight) : 36;
}

int LargeCarImage::LoadPictureFile(const CString& path)
{
    image = wxImage();
    if (!::LoadPictureFile(path, image))
        return -1;
    keyColour = KeyColourOf(image);
    NormaliseMagentaKey(image, keyColour);
    topMargin = TopMarginOfColour(image, keyColour);
    return 0;
}

void LargeCarImage::ApplyPaintJob(bool decals)
{
    if (!m_car || !image.IsOk())
        return;
    const bool top = IsTopView();
    // The same number as scaleKind in Load: 4 for a morvaskel picture, otherwise the image size
    // plus one, and 0 without a type.
    const int kind = m_type ? (HasMorvaskel(GetSideImagePath()) ? 4 : m_type->GetImageSize() + 1) : 0;
    ApplyCarPaintJob(*m_car, image, top, true, decals, kind, true);
}

void LargeCarImage::Load(uint32_t flags)
{
    if (!m_type)
        return;
    const CString file = GetSideImagePath();
    // Without a side picture the load's picture is not read either; the top view's Load goes on to
    // it.
    if (!IsExistingFile(file))
        return;
    image = wxImage();
    if (!::LoadPictureFile(file, image))
        return;
    const CarCollectionEx* coll = m_type->GetCollection();
    if (!(flags & LCI_KEEP_KEY) && coll && coll->edit_bg)
        image.SetRGB(0, 0, GetRValue(UnsetColour), GetGValue(UnsetColour), GetBValue(UnsetColour));
    if (m_car && !(flags & LCI_NO_MIRROR))
        mirrored = MirrorIfReversedInTrain(*m_car, image);

    const bool morvaskel = HasMorvaskel(file);
    const int size = m_type->GetImageSize();
    const int scaleKind = morvaskel ? 4 : size + 1;
    const bool painted = m_car && m_car->HasPaintJob(false);
    // Colours change on the small picture: fewer pixels, and masks are
    // mapped down to it.
    if (!(flags & LCI_NO_COLOURS) && painted)
        ApplyCarPaintJob(*m_car, image, false, true, false, scaleKind, false);
    ScaleLargePicture(image, size, (flags & LCI_SMALL) != 0, morvaskel);

    // The key is read from the scaled pixels and normalised before the margin is measured, since
    // the margin is counted in that colour.
    keyColour = KeyColourOf(image);
    NormaliseMagentaKey(image, keyColour);
    topMargin = TopMarginOfColour(image, keyColour);

    // Decals go on the enlarged picture, and only after the margin is taken, so one reaching into
    // the empty rows does not change topMargin.
    if (painted && !(flags & LCI_NO_DECALS))
        ApplyCarPaintJob(*m_car, image, false, false, true, scaleKind, !(flags & LCI_NO_MIRROR));

    if (loadName.IsEmpty())
        return;
    // The most particular picture wins: the car's own load, then the load by its name, then the
    // one that goes with the car's type.
    CString path = m_car ? GetCarLoadImagePath(*m_car, true) : CString();
    if (path.IsEmpty())
        path = GetLoadImagePathByName(loadName, true);
    if (path.IsEmpty())
        path = GetCartypeLoadImagePath(m_type, true);
    overlay = wxImage();
    if (IsExistingFile(path) && ::LoadPictureFile(path, overlay)) {
        TrimImage(overlay, true, true, false);
        overlayKey = KeyColourOf(overlay);
    } else {
        overlay = wxImage();
    }
    // Without a load type there is no image size to scale by, so the overlay keeps the size of its
    // file.
    m_loadType = FindLoadCartype(loadName);
    if (m_loadType && overlay.IsOk()) {
        ScaleLargePicture(overlay, m_loadType->GetImageSize(), (flags & LCI_SMALL) != 0,
                          HasMorvaskel(path));
        overlayKey = KeyColourOf(overlay);
    }
}

namespace {

// Top pictures drawn lying along the car (wider than long, front to the
// right) are stood up, front to the top, as every top view is handled.
void TurnUprightIfLying(wxImage& picture)
{
    if (picture.IsOk() && picture.GetWidth() > picture.GetHeight())
        picture = picture.Rotate90(false);
}

} // namespace

void LargeCarTopImage::Load(uint32_t flags)
{
    CString file = GetCartypeImagePath(m_type, false);
    if (file.IsEmpty())
        file = GetGenericTopImagePath();
    if (!file.IsEmpty() && IsExistingFile(file)) {
        image = wxImage();
        if (::LoadPictureFile(file, image)) {
            TurnUprightIfLying(image);
            keyColour = KeyColourOf(image);
            // A picture 40 wide for a car 600 long and 120 wide becomes 40 × 600 / 120 = 200 high.
            // The size test also keeps a zero width out of the division.
            if (!(flags & LCI_KEEP_HEIGHT) && !(m_type && m_type->IsLoadType()) && carWidth &&
                carLength) {
                // The upright top picture takes the car's proportions.
                const int h = Round(double(image.GetWidth()) * carLength / carWidth);
                if (h != image.GetHeight() && h > 0)
                    ResizeImage(image, image.GetWidth(), h);
            }
            enlargement = StrToInt(GetSettings()[SettingNo::PaintEnlargeTops].value);
            if (enlargement > 1)
                ScaleImage(image, enlargement);
            // Colours and decals go on in one pass after scaling, where the side view does them
            // before and after it.
            if (!(flags & LCI_NO_COLOURS) && m_car && m_car->HasPaintJob(true))
                ApplyCarPaintJob(*m_car, image, true, true, !(flags & LCI_NO_DECALS), 0, false);
        } else {
            image = wxImage();
        }
    }

    if (loadName.IsEmpty() || loadName.CompareNoCase("MT") == 0)
        return;
    // loadName is public and may differ from the car's load; then it is looked up by name alone.
    CString path = m_car && m_car->GetLoadName().CompareNoCase(loadName) == 0
                       ? GetCarLoadImagePath(*m_car, false)
                       : GetLoadImagePathByName(loadName, false);
    bool crop = GetSettings().GetBool(SettingNo::CropLoadTops);
    if (IsClosedLoad()) {
        if (!PathHolds(path, "generic"))
            path = GetGenericLoadImagePath();
        crop = false;
    }
    // Tested last because the closed-load branch may have replaced the path.
    if (PathHolds(path, "morvaskel_loads") && !StrContains(file, "morvaskel", true))
        crop = false;
    overlay = wxImage();
    if (IsExistingFile(path) && ::LoadPictureFile(path, overlay)) {
        TurnUprightIfLying(overlay);
        if (crop)
            TrimImage(overlay, true, true, true);
        overlayKey = KeyColourOf(overlay);
    } else {
        overlay = wxImage();
    }
    // The overlay is not scaled here as in the side view: PlaceLoadOverlay fits its rectangle to
    // the car.
    m_loadType = FindLoadCartype(loadName);
}

bool LargeCarTopImage::IsClosedLoad() const
{
    return m_type && m_type->IsClosedLoadable();
}

CRect LargeCarTopImage::GetImageRect() const
{
    CRect r = LargeCarImage::GetImageRect();
    // Enlargements 1, 2 and 4 end at the same size: a picture 50 wide is held as 50, 100 or 200
    // pixels and reported as 200 each time.
    const int f = enlargement == 1 ? 4 : enlargement == 4 ? 1 : 2;
    r.right *= f;
    r.bottom *= f;
    return r;
}

// --- load placement

void LargeCarImage::PlaceLoadOverlay(bool turned)
{
    overlayRect.SetRectEmpty();
    const int iw = image.IsOk() ? image.GetWidth() : 0;
    const int ih = image.IsOk() ? image.GetHeight() : 0;
    if (m_type && m_type->IsClosedLoadable() && image.IsOk()) {
        // No load to see: a band above the car for its name.
        overlayRect = CRect(0, -TextLoadFontHeight(), iw, 0);
        return;
    }
    if (!image.IsOk() || !overlay.IsOk() || !m_type || iw <= 0)
        return;
    const int ow = overlay.GetWidth(), oh = overlay.GetHeight();
    const double g = double(carLength) / iw; // layout units per pixel
    CartypeEx* lt = LoadTypeForPlacement();
    int tw = ow, th = oh;
    const int tags = lt ? ParseNameTagFlags(lt->aar) : 0;
    const bool sized = (tags & 1) != 0, sunkTag = (tags & 16) != 0;
    // A load otherwise keeps its own size. With a car picture 400 wide, a car length of 200 (g =
    // 0.5) and an inset of 10, the inset is 20 pixels and tw is 360; a loadlen of 50 per cent
    // halves it to 180. A 600 × 100 overlay then becomes 30 high if the height setting is on, else
    // it stays 100 and is only squeezed.
    if (sized || iw < ow) {
        // The inset's x runs across the car, its y along it.
        const int inset = g > 0 ? Round(m_type->loadinset.y / g) : 0;
        tw = iw - 2 * inset;
        if (m_type->loadlen > 0 && m_type->loadlen != 100)
            tw = m_type->loadlen * tw / 100;
        if (GetSettings().GetBool(SettingNo::LoadSideScaleHeight) && ow > 0)
            th = Round(double(tw) * oh / ow);
    }
    const bool coal = lt && StrContains(lt->GetSideImage().path, "coal_gravel", true);
    bool sunk = coal || sunkTag;
    const int body = ih - topMargin;
    int floor = m_type->floor_height;
    // t is the load's height above the picture's bottom. A floor height of 0 counts as 48 units,
    // 96 pixels at g = 0.5; a body only 80 pixels high is lower than that, so the load stands on
    // its top edge instead.
    int t = g > 0 ? Round((floor ? floor : 48) / g) : 0;
    if (floor == 0 && body < t) {
        sunk = true;
        t = body;
    } else if (coal || sunkTag) {
        t = body;
    }
    if (IsTopView()) {
        sunk = false;
        t = 0;
        floor = 1;
    }
    // Lifts a load that would hardly show over the body. With u = 36, body = 120, t = 96 and oh =
    // 40, the top at 136 is below 156, so t becomes 116 and 36 pixels show; a load lower than u
    // stands wholly on the body's edge.
    if (StrStartsWith(m_type->aar, "G", true) && !sunk && floor == 0) {
        const int u = TextLoadFontHeight();
        if (t + oh < u + body)
            t = oh < u ? body : u + body - oh;
    }
    (void)turned;
    const int x = (iw - tw) / 2;
    overlayRect = CRect(x, ih - t - th, x + tw, ih - t);
}

void LargeCarTopImage::PlaceLoadOverlay(bool turned)
{
    overlayRect.SetRectEmpty();
    // The fallback of 10 keeps the division for g defined when there is no picture.
    const int c = image.IsOk() && image.GetWidth() >= 1 ? image.GetWidth() : 10;
    const int v = image.IsOk() ? image.GetHeight() : 0;
    const double across = turned ? carLength : carWidth;
    const double g = across / c;
    const int mx = g > 0 && m_type ? Round(m_type->loadinset.x / g) : 0;
    const int my = g > 0 && m_type ? Round(m_type->loadinset.y / g) : 0;
    CartypeEx* lt = LoadTypeForPlacement();
    const bool sized = lt && (ParseNameTagFlags(lt->aar) & 1) != 0;
    // These loads fill the car inside its insets whatever the overlay's proportions. On a turned
    // picture x runs along the car, so the two insets change places.
    if (IsClosedLoad() || sized) {
        overlayRect = CRect(0, 0, c, v);
        if (turned)
            overlayRect.DeflateRect(my, mx);
        else
            overlayRect.DeflateRect(mx, my);
        return;
    }
    const int bw = c - 2 * mx, bh = v - 2 * my;
    int w = bw, h = bh;
    if (overlay.IsOk() && overlay.GetHeight() > 0 && overlay.GetWidth() > 0) {
        const int ow = overlay.GetWidth(), oh = overlay.GetHeight();
        // Height is fitted first, then width. In a 200 × 800 picture with mx = 10 and my = 20, a
        // 100 × 300 overlay starts as 253 × 760, is too wide for 180, and ends as 180 × 540 at
        // (10, 130).
        h = std::min(v - 2 * my, v);
        w = Round(double(ow) * h / oh);
        if (w > bw) {
            w = bw;
            h = Round(double(w) * oh / ow);
        }
    }
    const int left = c / 2 - w / 2, top = v / 2 - h / 2;
    overlayRect = CRect(left, top, left + w, top + h);
}

// --- masks

ImageMask CreateMaskBitmap(int sourceX, int stripStart, int width, const wxImage& picture,
                           bool normal)
{
    ImageMask mask;
    if (!picture.IsOk() || width <= 0)
        return mask;
    mask.width = width;
    mask.height = picture.GetHeight();
    // Filled with the background's value first, so columns skipped below as outside the picture
    // already read as background.
    mask.bits.assign(static_cast<size_t>(mask.width) * mask.height, normal ? 1 : 0);
    const COLORREF key = KeyColourOf(picture);
    const unsigned char kr = GetRValue(key), kg = GetGValue(key), kb = GetBValue(key);
    const int pw = picture.GetWidth();
    const unsigned char* data = picture.GetData();
    const int first = sourceX + stripStart;
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int sx = first + x;
            if (sx < 0 || sx >= pw)
                continue;
            const unsigned char* p = data + (static_cast<size_t>(y) * pw + sx) * 3;
            const bool isKey = p[0] == kr && p[1] == kg && p[2] == kb;
            // Key pixels give 1 and others 0 when normal is set; without it both are reversed.
            mask.bits[static_cast<size_t>(y) * width + x] = (isKey == normal) ? 1 : 0;
        }
    }
    return mask;
}
