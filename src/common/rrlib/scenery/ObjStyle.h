// The paints a shape is drawn with: PaintSpec is one paint (nothing, a
// solid colour, a hatch or a picture), ObjStyle a shape's fill paint, line
// paint and line width, with their XML attributes.
#pragma once

#include "CString.h"
#include "Geometry.h"

class QXElement;

// Kinds of a paint ("bktype").
enum class PaintKind : int32_t { None = 0, Solid = 1, Hatch = 2, Bitmap = 3 };

struct PaintSpec {
    int32_t kind = 0;   // "bktype": PaintKind; other values paint solid (fill) or nothing (line)
    COLORREF color = 0; // "fill": the solid colour, the background of a hatch
    COLORREF hatch = 0; // "hatch": the hatch lines
    int32_t hatchType =
        0; // "htype": 0 horizontal, 1 vertical, 2 "\", 3 "/", 4 cross, 5 diagonal cross
    bool tiled = false;       // "tiled": a picture fill repeats instead of stretching
    bool noDistort = false;   // "nodistort", kept for the file
    int32_t transparency = 0; // "transparency": 1 … 254 blends the shape over what lies below
    bool noMask = false;      // "nomask", kept for the file
    int32_t flip = 0;         // "flip": 1 left-right, 2 top-bottom, 3 both
    CString bitmap; // "bmap": the picture's full path (stored relative to the Scenery folder)

    bool Equals(const PaintSpec& o) const;
    bool operator==(const PaintSpec& o) const { return Equals(o); }
    bool IsDefault() const { return Equals(PaintSpec()); }
    bool Is(PaintKind k) const { return kind == static_cast<int32_t>(k); }
    // 1 … 254; every other value is opaque.
    bool IsTranslucent() const { return transparency >= 1 && transparency <= 254; }

    // Every key is the name followed by the suffix. With writeAll the hatch
    // and picture attributes are written whatever the kind.
    void ReadWriteXml(QXElement& elem, bool reading, const CString& suffix = CString(),
                      bool writeAll = false);
    // The stored name when raw; else the path relative to the Scenery folder.
    CString GetBitmapPath(bool raw) const;
    // Unchanged when raw or empty; else taken as a name under the Scenery folder.
    void SetBitmapPath(const CString& name, bool raw);

protected:
    // The attributes; keepStoredName leaves "bmap" as the file has it.
    void Exchange(QXElement& elem, bool reading, const CString& suffix, bool writeAll,
                  bool keepStoredName);
};

class ObjStyle {
public:
    ObjStyle() = default;
    ObjStyle(const ObjStyle&) = default;
    ObjStyle& operator=(const ObjStyle&) = default;
    virtual ~ObjStyle() = default;

    // The fill paint without a suffix, the line paint with "_L", "lwid".
    // The text argument is not used here.
    virtual void ExchangeXml(QXElement& elem, bool reading, const CString& text = CString(),
                             bool writeAll = false);
    virtual void OnChanged() {}

    bool IsEmpty() const { return fill.IsDefault() && line.IsDefault(); }
    // A solid grey line 11 units wide: the style of a newly drawn polyline.
    void SetNewPolylineStyle();
    bool IsNewPolylineStyle() const;
    bool operator==(const ObjStyle& o) const
    {
        return fill == o.fill && line == o.line && lineWidth == o.lineWidth;
    }

    PaintSpec fill;
    PaintSpec line;
    int32_t lineWidth = 0; // "lwid", layout units
};

// The Scenery folder under the data folder.
CString GetSceneryFolder();
