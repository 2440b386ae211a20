// Drawing large car images: the composite of car picture and load picture,
// fitted, placed at a point, turned, or rendered into a picture of its own.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "foundation/FontText.h"
#include "foundation/RectMapping.h"
#include "foundation/Settings.h"
#include "scenery/BitmapUtil.h"
#include "scenery/Decal.h"
#include "scenery/DrawSurface.h"
#include "scenery/LargeCarImage.h"
#include "scenery/SurfaceText.h"
#include "trains/CartypeEx.h"

namespace {

// The smallest size a load's name is drawn at to fit above its car.
constexpr double kMinLoadNameEm = 9.0;

constexpr COLORREF kBlue = 0xFF0000;

void DrawKeyed(DrawSurface& surface, const wxImage& picture, COLORREF key, const CRect& r)
{
    if (!picture.IsOk() || r.IsRectEmpty())
        return;
    const SurfacePicture pic(picture, key);
    surface.DrawPicture(pic, r.left, r.top, r.Width(), r.Height(), true);
}

// The text as it fits the width: whole, or its head followed by an
// ellipsis; empty when not even one letter and the ellipsis fit.
CString FitTextWithEllipsis(DrawSurface& surface, const CString& text, const CString& spec, double em,
                            double width)
{
    const auto fits = [&](const CString& t) { return MeasureSurfaceText(surface, t, spec, em).width <= width; };
    if (fits(text))
        return text;
    std::string head = text.c_str();
    while (!head.empty()) {
        // Whole characters only: the bytes that continue one go with it.
        while (!head.empty() && (static_cast<unsigned char>(head.back()) & 0xC0) == 0x80)
            head.pop_back();
        if (!head.empty())
            head.pop_back();
        while (!head.empty() && head.back() == ' ')
            head.pop_back();
        if (head.empty())
            break;
        const CString shortened((head + "\xE2\x80\xA6").c_str());
        if (fits(shortened))
            return shortened;
    }
    return CString();
}

} // namespace

CRect LargeCarImage::FitRect(const CRect& target)
{
    PlaceLoadOverlay(false);
    const CRect full = GetFullRect();
    return MapRectBetween(GetImageRect(), full, FitRectKeepAspect(full, target));
}

void LargeCarImage::DrawComposite(DrawSurface& surface, const CRect& picRect,
                                  const CRect& ovRect, bool drawOverlay, bool turned, int textTop)
{
    const bool inFront = (m_type && m_type->loadinfront) || IsTopView();
    const bool closed = m_type && m_type->IsClosedLoadable();
    const bool overlayOn = closed ? drawOverlay && IsTopView() : drawOverlay;
    const COLORREF ovKey = KeyColourOf(overlay);
    if (overlayOn && !inFront)
        DrawKeyed(surface, overlay, ovKey, ovRect);
    if (image.IsOk()) {
        const COLORREF key = turned ? PixelReader(image).GetPixel(image.GetWidth() - 1, 0)
                                    : KeyColourOf(image);
        DrawKeyed(surface, image, key, picRect);
    }
    drawnRect = picRect;
    if (overlayOn && inFront)
        DrawKeyed(surface, overlay, ovKey, ovRect);
    if (closed && !IsTopView() && drawOverlay)
        DrawLoadName(surface, picRect, textTop);
}

void LargeCarImage::DrawLoadName(DrawSurface& surface, const CRect& r, int textTop)
{
    CString spec;
    COLORREF colour = kBlue;
    int b = 0;
    if (smallText) {
        spec = GetSettings()[SettingNo::TextLoadFontS].value;
        b = topMargin / 4;
    } else {
        spec = GetSettings()[SettingNo::TextLoadFont].value;
        if (!spec.IsEmpty())
            colour = GetFontSpecColor(spec);
        b = static_cast<int>(std::lround(double(r.Height()) * topMargin / 200));
    }
    LOGFONT lf;
    COLORREF ignored = 0;
    ParseFontSpec(spec, lf, ignored);
    const int h = TextLoadFontHeight();
    const double fontEm = lf.lfHeight ? std::abs(lf.lfHeight) : h;
    double em = fontEm;
    const CRect box(r.left, r.top + b - 2 - h, r.right, r.top + b - 2);
    // A picture drawn smaller than its own size leaves less room above it
    // than the font needs: the name is made smaller to fit there, and left
    // out where even a size still read does not fit (a cut name is not read,
    // and one over the car hides it). It is also made smaller to stand over
    // its own car rather than over the names of its neighbours.
    if (textTop != kNoTextTop) {
        const SurfaceTextSize size = MeasureSurfaceText(surface, loadName, spec, em);
        const double room = box.bottom - textTop;
        if (size.height > room && size.height > 0) {
            em = em * room / size.height;
            if (em < kMinLoadNameEm)
                return;
        }
        const double width = size.width * em / fontEm;
        if (width > r.Width() && width > 0)
            em = std::max(kMinLoadNameEm, em * r.Width() / width);
    }
    CString text = loadName;
    if (textTop != kNoTextTop) {
        // Still wider than its car at the least size: shortened, so that
        // it keeps a space's width apart from the names of its neighbours.
        const double room = r.Width() - std::max(2.0, em / 3);
        text = FitTextWithEllipsis(surface, loadName, spec, em, room);
        if (text.IsEmpty())
            return;
    }
    // Cairo leaves the background as it is, which is the transparent mode;
    // an opaque background is not drawn.
    DrawSurfaceText(surface, box, text, spec, em, colour, SurfaceTextPlace::BottomCentred);
}

void LargeCarImage::DrawInRect(DrawSurface& surface, const CRect& target, bool drawOverlay,
                               bool keepPlacement)
{
    const CRect full = GetFullRect();
    const CRect pic = GetImageRect();
    CRect rp, ro;
    if (keepPlacement) {
        const CRect fitted = FitRectKeepAspect(full, target);
        rp = MapRectBetween(pic, full, fitted);
        ro = MapRectBetween(overlayRect, full, fitted);
    } else {
        const int dx = target.left + (target.Width() - pic.Width()) / 2;
        const int dy = target.bottom - pic.Height();
        rp = pic;
        rp.OffsetRect(dx, dy);
        ro = overlayRect;
        ro.OffsetRect(dx, dy);
    }
    DrawComposite(surface, rp, ro, drawOverlay, false, target.top);
}

void LargeCarImage::DrawAt(DrawSurface& surface, const CRect& rect, int rightX, double scale)
{
    const CRect full = GetFullRect();
    const int w = static_cast<int>(std::lround(full.Width() * scale));
    const int h = static_cast<int>(std::lround(full.Height() * scale));
    const CRect placed(rightX - w, rect.bottom - h, rightX, rect.bottom);
    DrawComposite(surface, MapRectBetween(GetImageRect(), full, placed),
                  MapRectBetween(overlayRect, full, placed), HasLoad(), false, rect.top);
}

void LargeCarImage::DrawTurned(DrawSurface& surface, const CRect& rect, bool drawOverlay)
{
    // Turned once; a repaint draws the turned pictures again.
    if (!m_turned) {
        RotateImageRightAngle(image, true);
        RotateImageRightAngle(overlay, true);
        m_turned = true;
    }
    PlaceLoadOverlay(true);
    const CRect full = GetFullRect();
    const CRect fitted = FitRectKeepAspect(full, rect);
    DrawComposite(surface, MapRectBetween(GetImageRect(), full, fitted),
                  MapRectBetween(overlayRect, full, fitted),
                  drawOverlay && !overlayRect.IsRectEmpty(), true, rect.top);
}

void LargeCarImage::RenderToImage(wxImage& target, bool drawOverlay, int width, int height,
                                  bool keepPlacement)
{
    const CRect full = GetFullRect();
    const int w = width ? width : full.Width();
    const int h = height ? height : full.Height();
    target = wxImage();
    if (w <= 0 || h <= 0)
        return;
    cairo_surface_t* s = CreateImageSurface(w, h, keyColour);
    if (!s)
        return;
    {
        DrawSurface surface(s);
        DrawInRect(surface, CRect(0, 0, w, h), drawOverlay, keepPlacement);
    }
    target = SurfaceToImage(s);
    DestroyImageSurface(s);
}

CRect MapDecalRectToDisplay(const CRect& r, const LargeCarImage& image)
{
    return MapRectBetween(r, image.GetImageRect(), image.drawnRect);
}

void DrawDecalOnLargeImage(Decal& decal, DrawSurface& surface, const LargeCarImage& image)
{
    decal.Draw(surface, MapDecalRectToDisplay(decal.rect, image), false, &image.image,
               image.IsTopView());
}
