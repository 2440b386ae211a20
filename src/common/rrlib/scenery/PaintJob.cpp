/*
 * Turns a car's paint job text into colour changes and decals and applies them to its picture.
 * Parse fills the two lists, and Apply first recolours the pixels outside the masks, then lets
 * clones and wireframes copy that result, and last draws the decals in list order.
 * ApplyCarPaintJob is the entry for a car: it sets scaleKind and topEnlargement, which Apply needs
 * for placing rectangles, before it calls Apply. The rectangle helpers at the end convert from the
 * coordinates of the paint job to those of the side or top picture.
 */
#include "scenery/PaintJob.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/FileRefs.h"
#include "foundation/Filename.h"
#include "foundation/RectMapping.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "foundation/StringMatrix.h"
#include "foundation/TextForms.h"
#include "scenery/BitmapUtil.h"
#include "scenery/DrawSurface.h"
#include "trains/Car.h"


// --- colour entries

bool ColourEntry::IsInactive() const
{
    // Equal colours switch an entry off even when it has a tolerance, so it does not flatten near
    // shades into one.
    return from == to || from == UnsetColour || to == UnsetColour;
}

// --- text

void PaintJob::Parse(const CString& text)
{
    // Both lists are emptied first, so parsing an empty text clears the job.
    colourEntries.clear();
    decals.clear();
    CString body = text;
    if (StartsWithPaintJobMarker(body))
        body = body.Mid(1);
    if (body.IsEmpty())
        return;
    for (const CString& item : SplitPaintJobText(body, '|')) {
        // Items beginning with neither "c=" nor "d=" are skipped without notice and are therefore
        // lost when the job is formatted again.
        if (StrStartsWith(item, "c=", true)) {
            const std::vector<CString> f = SplitPaintJobText(item.Mid(2), ',');
            ColourEntry e;
            // Missing fields read as 0, so an entry with only its first colour turns that colour
            // black.
            e.from = f.size() > 0 ? StringToColor(f[0], false) : 0;
            e.to = f.size() > 1 ? StringToColor(f[1], false) : 0;
            e.tolerance = f.size() > 2 ? StrToInt(f[2]) : 0;
            e.shade = f.size() > 3 && StrStartsWith(f[3], "g", true);
            colourEntries.push_back(e);
        } else if (StrStartsWith(item, "d=", true)) {
            Decal d;
            // The decal gets the whole item with its "d=", while a colour entry is split after its
            // prefix.
            d.Parse(item);
            decals.push_back(std::move(d));
        }
    }
}

CString PaintJob::Format() const
{
    CString out;
    // Colours are written before decals, however they were mixed in the parsed text. The order
    // within each group is kept, which matters because later entries win and later decals are
    // drawn on top. No marker is added here.
    for (const ColourEntry& e : colourEntries) {
        CString item;
        // The casts are needed because a CString object must not be passed through variable
        // arguments.
        item.Format("c=%s,%s,%d,%s", (const char*)ColorToString(e.from, false),
                    (const char*)ColorToString(e.to, false), e.tolerance, e.shade ? "g" : "");
        AppendPaintJobItem(out, item);
    }
    for (const Decal& d : decals)
        AppendPaintJobItem(out, d.Format());
    return out;
}

bool PaintJob::SetColourEntry(int index, COLORREF from, COLORREF to, int tolerance, bool shade)
{
    if (from == UnsetColour || to == UnsetColour || index < 0)
        return false;
    const ColourEntry e{from, to, tolerance, shade};
    // An index past the end appends instead of leaving a gap: index 7 with two entries stores the
    // new one at index 2.
    if (index < static_cast<int>(colourEntries.size()))
        colourEntries[static_cast<size_t>(index)] = e;
    else
        colourEntries.push_back(e);
    return true;
}

bool PaintJob::GetColourEntry(int index, COLORREF& from, COLORREF& to, int& tolerance,
                              bool& shade) const
{
    if (index < 0 || index >= static_cast<int>(colourEntries.size())) {
        // Only the colours are set on a bad index; tolerance and shade keep what the caller had in
        // them.
        from = to = UnsetColour;
        return false;
    }
    const ColourEntry& e = colourEntries[static_cast<size_t>(index)];
    from = e.from;
    to = e.to;
    tolerance = e.tolerance;
    shade = e.shade;
    return true;
}

void PaintJob::CheckDecalFiles(CStringMatrix& rows) const
{
    if (rows.GetColumnCount() < 3)
        rows.SetColumnCount(3);
    const CString folder = AddTrailingBackslash(GetAppDataFolder()) + "Decals/";
    for (const Decal& d : decals) {
        if (!DecalFileMissing(d) && !DecalTooLarge(d))
            continue;
        // Without a file name to show, or for a kind other than these two, the row gives the
        // decal's whole text.
        if (d.file.IsEmpty() || (d.kind != DecalOpaque && d.kind != DecalTransparent)) {
            rows.AddRow("Missing decal", d.Format(), "", true);
            continue;
        }
        CString rel = d.file;
        // Files in the Decals folder are listed by their path below it, others by the path they
        // have.
        if (StrStartsWith(rel, folder, true))
            rel = rel.Mid(folder.GetLength());
        rows.AddRow("Missing decal", ToStoredPath(rel), "", true);
    }
}

// --- applying

std::vector<CRect> PaintJob::MaskRects(int width, int height, bool turned, const Car* car) const
{
    // Masks keep areas from being recoloured only; decals are still drawn over them.
    std::vector<CRect> masks;
    for (const Decal& d : decals) {
        if (d.kind != DecalMask)
            continue;
        if (turned)
            masks.push_back(TurnRect(ScaleRectForTopEnlargement(d.rect, GetPaintEnlargeTops()), car,
                                     width, height));
        else
            masks.push_back(MapMaskRect(d.rect, scaleKind, width, height));
    }
    return masks;
}

void RecolourImage(wxImage& picture, const std::vector<ColourEntry>& entries,
                   const std::vector<CRect>& masks, COLORREF key)
{
    if (!picture.IsOk())
        return;
    // Inactive entries are dropped once here rather than tested again for every pixel.
    std::vector<ColourEntry> active;
    for (const ColourEntry& e : entries)
        if (!e.IsInactive())
            active.push_back(e);
    if (active.empty())
        return;
    const int w = picture.GetWidth(), h = picture.GetHeight();
    unsigned char* p = picture.GetData();
    // Car pictures are mostly runs of one colour: the last pixel's answer
    // serves the next one of the same colour without asking the entries.
    COLORREF lastOld = key, lastResult = key;
    std::vector<std::pair<int, int>> spans; // the masks' columns on this row
    for (int y = 0; y < h; ++y) {
        spans.clear();
        for (const CRect& m : masks)
            if (y >= m.top && y < m.bottom && m.right > m.left)
                spans.emplace_back(std::max(0, m.left), std::min(w, m.right));
        // The pointer advances in the loop header so that the skips below still move on to the
        // next pixel.
        for (int x = 0; x < w; ++x, p += 3) {
            const COLORREF old = RGB(p[0], p[1], p[2]);
            // Pixels in the key colour stay as they are, so the background is never recoloured.
            if (old == key)
                continue;
            // Masks are tested before the remembered colour is used, because that answer depends
            // on the colour alone and not on the position.
            if (!spans.empty() && std::any_of(spans.begin(), spans.end(), [x](const std::pair<int, int>& s) {
                    return x >= s.first && x < s.second;
                }))
                continue;
            if (old != lastOld) {
                COLORREF result = old;
                // Every entry is compared with the old colour, never with an earlier result, so
                // changes do not chain: with red to blue and blue to green, a red pixel ends up
                // blue. The last matching entry that really changes the colour wins.
                for (const ColourEntry& e : active) {
                    if (!ColorsSimilar(e.from, old, e.tolerance))
                        continue;
                    const COLORREF c = e.shade ? ColorAddDifference(e.from, old, e.to) : e.to;
                    if (c != old)
                        result = c;
                }
                lastOld = old;
                lastResult = result;
            }
            if (lastResult != old) {
                p[0] = GetRValue(lastResult);
                p[1] = GetGValue(lastResult);
                p[2] = GetBValue(lastResult);
            }
        }
    }
}

bool PaintJob::Apply(wxImage& picture, bool colours, bool withDecals, bool turned, const Car* car,
                     bool mirrorAllowed)
{
    if (!picture.IsOk())
        return false;
    const int w = picture.GetWidth(), h = picture.GetHeight();
    bool applied = false;
    if (colours && !colourEntries.empty()) {
        RecolourImage(picture, colourEntries, MaskRects(w, h, turned, car), KeyColourOf(picture));
        // Tells that colour entries were present, even if no pixel matched them.
        applied = true;
    }
    if (!withDecals || decals.empty())
        return applied;

    // Only side views of cars running backwards are mirrored; the decals then move to the other
    // end of the picture.
    const bool mirror =
        !turned && car && (car->GetFlags() & CARF_BACKWARDS) != 0 && mirrorAllowed;
    const CRect frame(0, 0, w, h);
    auto drawRect = [&](const Decal& d) {
        CRect r = d.rect;
        if (turned)
            r = TurnRect(ScaleRectForTopEnlargement(r, topEnlargement), car, w, h);
        if (mirror)
            r = MirrorRectAcross(r, frame);
        return r;
    };

    // Clones and wireframes copy the picture as the colour changes left it,
    // before any decal covers it.
    for (Decal& d : decals) {
        if (d.kind != DecalClone && d.kind != DecalWireframe)
            continue;
        // The source is changed only for this call and then put back, so that applying the job
        // again does not mirror it twice.
        const CRect keptSource = d.sourceRect;
        // An empty source stands for the decal's own rectangle, which has to be put in before
        // mirroring.
        if (mirror && d.kind == DecalClone)
            d.sourceRect = MirrorRectAcross(d.sourceRect.IsRectEmpty() ? d.rect : d.sourceRect, frame);
        d.BuildRegionImage(picture, turned, d.kind == DecalWireframe);
        d.sourceRect = keptSource;
    }

    // The decals are drawn on a copy; the picture itself stays as the colour
    // changes left it until they are all drawn.
    SurfacePicture canvas(picture, std::nullopt);
    if (!canvas.IsOk())
        return applied;
    {
        // The surface lives only in this block and is gone before the canvas is read back.
        DrawSurface surface(canvas.Get());
        for (Decal& d : decals) {
            if (d.kind == DecalMask)
                continue;
            // The flip is lent in the same way as the source above.
            const int keptFlip = d.flip;
            if (mirror)
                d.flip = MirroredFlip(d.flip);
            // The untouched picture goes along with the surface, so a decal can refer to pixels
            // that earlier decals have covered on the canvas.
            d.Draw(surface, drawRect(d), turned, &picture, turned);
            d.flip = keptFlip;
            applied = true;
        }
    }
    // Only the colours come back; the picture keeps its own alpha.
    const wxImage drawn = SurfaceToImage(canvas.Get());
    // The copy assumes the canvas has the picture's size. The cast comes first so that the product
    // is computed as size_t.
    if (drawn.IsOk())
        std::copy_n(drawn.GetData(), static_cast<size_t>(w) * h * 3, picture.GetData());
    return applied;
}

// --- text routines

CString PaintJobMarker()
{
    return "R";
}

bool StartsWithPaintJobMarker(const CString& text)
{
    return StrStartsWith(text, PaintJobMarker(), true);
}

CString AddPaintJobMarker(const CString& text)
{
    // Marking a text twice leaves a single marker.
    return StartsWithPaintJobMarker(text) ? text : PaintJobMarker() + text;
}

bool HasDecalItems(const CString& text)
{
    // A plain search in the unsplit text, without parsing any decal.
    return !text.IsEmpty() && StrContains(text, "d=", true);
}

void AppendPaintJobItem(CString& text, const CString& item)
{
    if (!text.IsEmpty())
        text += "|";
    text += item;
}

// --- colour tests

bool ColorsSimilar(COLORREF a, COLORREF b, int tolerance)
{
    // Zero asks for an exact match. Above it the limit is exclusive: tolerance 10 accepts a
    // channel difference of 9 but not 10. A negative tolerance matches nothing.
    if (tolerance == 0)
        return a == b;
    return std::abs(int(GetRValue(a)) - int(GetRValue(b))) < tolerance &&
           std::abs(int(GetGValue(a)) - int(GetGValue(b))) < tolerance &&
           std::abs(int(GetBValue(a)) - int(GetBValue(b))) < tolerance;
}

bool ColorsSimilarBytes(const uint8_t* rgb, COLORREF b, int tolerance)
{
    return ColorsSimilar(RGB(rgb[0], rgb[1], rgb[2]), b, tolerance);
}

int ClampChannel(int value)
{
    return std::clamp(value, 0, 255);
}

COLORREF ColorAddDifference(COLORREF from, COLORREF pixel, COLORREF to)
{
    // Carries the pixel's distance from the old colour over to the new one, which keeps shading.
    // With from 100 and pixel 120, a target of 200 gives 220, and 250 gives 270, cut to 255.
    auto ch = [](int t, int p, int f) { return ClampChannel(t + p - f); };
    return RGB(ch(GetRValue(to), GetRValue(pixel), GetRValue(from)),
               ch(GetGValue(to), GetGValue(pixel), GetGValue(from)),
               ch(GetBValue(to), GetBValue(pixel), GetBValue(from)));
}

// --- rectangles

bool PointInAnyRect(const std::vector<CRect>& rects, int x, int y)
{
    const CPoint pt(x, y);
    return std::any_of(rects.begin(), rects.end(), [&](const CRect& r) { return r.PtInRect(pt); });
}

CRect MirrorRectAcross(const CRect& r, const CRect& frame)
{
    // Shifts by twice the distance between the centres and keeps the width: in a frame from 0 to
    // 100, a rectangle from 10 to 30 moves by 60 to lie from 70 to 90.
    const int dx = 2 * ((frame.left + frame.right) / 2 - (r.left + r.right) / 2);
    CRect out = r;
    out.OffsetRect(dx, 0);
    return out;
}

CRect TurnRectAboutCentre(const CRect& r)
{
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    const int hw = r.Width() / 2, hh = r.Height() / 2;
    // The far edges are computed from the full sizes, so odd sizes lose nothing to the halving.
    // The rectangle 10, 20, 50, 40 becomes 20, 10, 40, 50.
    return CRect(cx - hh, cy - hw, cx - hh + r.Height(), cy - hw + r.Width());
}

CRect ScaleRectForTopEnlargement(const CRect& r, int value)
{
    if (value == 4)
        return r;
    // A value of 4 means no change, values below 2 divide by four and the others by two. Each edge
    // is truncated by itself, so 10 to 31 halved gives 5 to 15.
    const int div = value < 2 ? 4 : 2;
    return CRect(r.left / div, r.top / div, r.right / div, r.bottom / div);
}

CRect MapMaskRect(const CRect& r, int scaleKind, int width, int height)
{
    // The frame the mask was given in, as a multiple of the picture. In a picture 200 wide, kind 1
    // has a frame of 1600, so x = 400 lands at 50.
    CRect from;
    switch (scaleKind) {
    case 1: from = CRect(0, 0, width * 8, height * 8); break;
    case 2: from = CRect(0, 0, width * 4, height * 4); break;
    // Multiplying before dividing keeps the fraction: a width of 25 gives 30.
    case 4: from = CRect(0, 0, width * 12 / 10, height * 12 / 10); break;
    default: return r;
    }
    return MapRectBetween(r, from, CRect(0, 0, width, height));
}

CRect SideToTopRect(const CRect& r, int carLength, int carWidth, int wp, int hp)
{
    // Half the width of the car's strip in pixels; without the car's measures the strip fills the
    // picture's width.
    int d = wp / 2;
    if (carLength > 0 && carWidth > 0)
        d = static_cast<int>(std::lround(double(carWidth) * hp / carLength)) / 2;
    // The strip lies lengthwise and centred. For a car 50 long and 10 wide in a picture 60 × 200,
    // d is 20 and the strip runs from 10 to 50.
    const CRect to(0, wp / 2 - d, (hp / 2) * 2, wp / 2 + d);
    const CRect m = MapRectBetween(r, CRect(0, 0, hp, wp), to);
    // A quarter turn that puts the side view's left end at the bottom. In that picture the left
    // half 0, 0, 100, 60 maps to 0, 10, 100, 50 and turns into 10, 100, 50, 200.
    return CRect(m.top, hp - m.right, m.bottom, hp - m.left);
}

CRect TurnRect(const CRect& r, const Car* car, int wp, int hp)
{
    // Without a car the zeros select the full picture width.
    return SideToTopRect(r, car ? car->GetLength() : 0, car ? car->GetWidth() : 0, wp, hp);
}

// --- cars

bool ApplyCarPaintJob(const Car& car, wxImage& picture, bool top, bool colours, bool decals,
                      int scaleKind, bool mirrorAllowed)
{
    if (!car.HasPaintJob(top))
        return false;
    PaintJob job(car.GetPaintJob(top));
    job.scaleKind = scaleKind;
    // Set before Apply, which uses it to place decals on tops.
    job.topEnlargement = GetPaintEnlargeTops();
    return job.Apply(picture, colours, decals, top, &car, mirrorAllowed);
}

int GetPaintEnlargeTops()
{
    const CString& v = GetSettings()[SettingNo::PaintEnlargeTops].value;
    // An empty setting counts as 2, which halves rectangles in ScaleRectForTopEnlargement.
    return v.IsEmpty() ? 2 : StrToInt(v);
}
