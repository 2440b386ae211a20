/*
 * Moves paints and line styles between memory and XML attributes. Exchange does both directions
 * for one paint, and ObjStyle runs it twice, with a suffix keeping the line's keys apart from
 * those of the fill. Picture names are full paths in memory and, where possible, relative to the
 * Scenery folder in the file, so the two path methods have to stay each other's inverse.
 */
#include "scenery/ObjStyle.h"

#include "foundation/FileRefs.h"
#include "foundation/Filename.h"
#include "foundation/QXElement.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "foundation/TextForms.h"

CString GetSceneryFolder()
{
    // Returned without a trailing separator; the path methods add it before they join or compare.
    return AddTrailingBackslash(GetAppDataFolder()) + "Scenery";
}

// --- PaintSpec

bool PaintSpec::Equals(const PaintSpec& o) const
{
    // Fields the current kind does not use count as well, so a paint of kind 0 with a leftover
    // colour is not the default.
    return kind == o.kind && color == o.color && hatch == o.hatch && hatchType == o.hatchType &&
           tiled == o.tiled && noDistort == o.noDistort && transparency == o.transparency &&
           noMask == o.noMask && flip == o.flip && bitmap == o.bitmap;
}

// Undoes SetBitmapPath: a relative name read from a file becomes a full path there and is
// shortened again here when written.
CString PaintSpec::GetBitmapPath(bool raw) const
{
    if (raw || bitmap.IsEmpty())
        return bitmap;
    // A name that is no full path is relative to the Scenery folder already;
    // a full path that has no way there (another drive) stays as it is.
    const CString local = FromStoredPath(bitmap);
    if (!IsAbsolutePath(local))
        return ToStoredPath(local);
    const CString relative = MakeRelativePath(AddTrailingBackslash(GetSceneryFolder()), local);
    return ToStoredPath(relative.IsEmpty() ? local : relative);
}

void PaintSpec::SetBitmapPath(const CString& name, bool raw)
{
    if (raw || name.IsEmpty()) {
        bitmap = name;
        return;
    }
    const CString local = FromStoredPath(name);
    // A full path written by an older program stays where it points.
    bitmap = IsAbsolutePath(local) ? local : AddTrailingBackslash(GetSceneryFolder()) + local;
}

void PaintSpec::ReadWriteXml(QXElement& elem, bool reading, const CString& suffix, bool writeAll)
{
    Exchange(elem, reading, suffix, writeAll, false);
}

void PaintSpec::Exchange(QXElement& elem, bool reading, const CString& suffix, bool writeAll,
                         bool keepStoredName)
{
    auto key = [&suffix](const char* name) { return CString(name) + suffix; };
    if (!reading) {
        elem.AddAttr(key("bktype"), IntToStr(kind));
        // Written for every kind, even when nothing is painted, while hatch and picture attributes
        // depend on the kind or writeAll. A solid paint saved without writeAll therefore loses its
        // hatch colour.
        elem.AddAttr(key("fill"), FormatRgbText(color));
        if (writeAll || Is(PaintKind::Hatch)) {
            elem.AddAttr(key("hatch"), FormatRgbText(hatch));
            if (hatchType != 0)
                elem.AddAttr(key("htype"), IntToStr(hatchType));
        }
        if (writeAll || Is(PaintKind::Bitmap)) {
            if (tiled)
                elem.AddAttr(key("tiled"), "true");
            if (noDistort)
                elem.AddAttr(key("nodistort"), "true");
            if (noMask)
                elem.AddAttr(key("nomask"), "true");
            const CString name = GetBitmapPath(keepStoredName);
            if (!name.IsEmpty())
                elem.AddAttr(key("bmap"), name);
            if (flip != 0)
                elem.AddAttr(key("flip"), IntToStr(flip));
        }
        // A paint of kind 0 drops its transparency on saving, even with writeAll.
        if (transparency != 0 && kind != 0)
            elem.AddAttr(key("transparency"), IntToStr(transparency));
        return;
    }
    kind = StrToInt(elem.GetAttr(key("bktype")));
    // Absent colours keep what the paint had.
    if (CString v = elem.GetAttr(key("fill")); !v.IsEmpty())
        color = ParseRgbText(v);
    if (CString v = elem.GetAttr(key("hatch")); !v.IsEmpty())
        hatch = ParseRgbText(v);
    hatchType = StrToInt(elem.GetAttr(key("htype")));
    // Unlike the colours, an absent switch is reset to false, which is why the writing side can
    // leave out false values.
    tiled = elem.GetAttr(key("tiled")).CompareNoCase("true") == 0;
    noDistort = elem.GetAttr(key("nodistort")).CompareNoCase("true") == 0;
    noMask = elem.GetAttr(key("nomask")).CompareNoCase("true") == 0;
    transparency = StrToInt(elem.GetAttr(key("transparency")));
    flip = StrToInt(elem.GetAttr(key("flip")));
    SetBitmapPath(elem.GetAttr(key("bmap")), keepStoredName);
}

// --- ObjStyle

void ObjStyle::ExchangeXml(QXElement& elem, bool reading, const CString& /*text*/, bool writeAll)
{
    fill.ReadWriteXml(elem, reading, CString(), writeAll);
    // The suffix keeps the two paints apart in one element: "fill" is the fill's colour and
    // "fill_L" the line's.
    line.ReadWriteXml(elem, reading, "_L", writeAll);
    if (!reading) {
        if (lineWidth != 0)
            elem.AddAttr("lwid", IntToStr(lineWidth));
        return;
    }
    // Older files give the line colour alone, as "line".
    if (CString v = elem.GetAttr("line"); !v.IsEmpty())
        line.color = ParseRgbText(v);
    // Read before the kind is settled, because the kind may be derived from it: a width of 11
    // gives kind 1, a width of 0 gives kind 0.
    lineWidth = StrToInt(elem.GetAttr("lwid"));
    if (elem.GetAttr("bktype_l").IsEmpty())
        line.kind = lineWidth > 0 ? 1 : 0;
}

void ObjStyle::SetNewPolylineStyle()
{
    // Only these three values are set; the fill and the other line fields stay as they were.
    line.kind = 1;
    line.color = RGB(128, 128, 128);
    lineWidth = 11;
}

bool ObjStyle::IsNewPolylineStyle() const
{
    // Has to match the values set in SetNewPolylineStyle. The fill is not looked at, so a shape
    // with a changed fill still counts as new.
    return line.kind == 1 && line.color == RGB(128, 128, 128) && lineWidth == 11;
}
