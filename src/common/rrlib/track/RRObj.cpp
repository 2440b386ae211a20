/*
 * Gives layout objects their type names, their common stored attributes and their creation by type
 * code. Reading relies on two steps in order: CreateLayoutObject picks the class from the code,
 * then ExchangeXml on the new object fills in what the base stores. The numeric code in attribute
 * "t" drives both, while the three-letter name only labels the element.
 */
#include "track/RRObj.h"

#include "foundation/QXElement.h"
#include "foundation/ReadChecks.h"
#include "foundation/StringHelpers.h"
#include "foundation/TextForms.h"
#include "scenery/GroupObj.h"
#include "scenery/PolyObj.h"
#include "scenery/ScnObj.h"
#include "track/Ctr.h"
#include "track/Curve.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Station.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "track/Turntable.h"
#include "track/Xfertable.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"

VM_IMPLEMENT_RUNTIME_CLASS(RRObj, CRectangObj)

namespace {

// Indexed directly by the type code, so the order must match RRObjType. Slot 21 is empty on
// purpose: RRT_SC21 has no name, and GetTypeNameForCode returns the same empty text for it as for
// codes out of range.
const char* const kTypeNames[22] = {
    "???", "STR", "CUR", "JXN", "CTR", "CAR", "TRN", "LYT", "CIR", "BMP", "GDO",
    "GDS", "TTB", "NAM", "DSC", "STN", "SCN", "LIN", "PLY", "GRP", "XFT", "",
};

} // namespace

const char* GetTypeNameForCode(int type)
{
    return (type >= 0 && type < 22) ? kTypeNames[type] : "";
}

bool IsSceneryTypeCode(int type)
{
    return type == RRT_SCN || type == RRT_PLY || type == RRT_GRP || type == RRT_SC21;
}

RRObj& RRObj::operator=(const RRObj& other)
{
    if (this != &other) {
        CRectangObj::Assign(other);
        type = other.type;
        tag = other.tag;
    }
    return *this;
}

CString RRObj::GetTypeName() const
{
    return GetTypeNameForCode(type);
}

void RRObj::ExchangeXml(QXElement& elem, bool load)
{
    if (!load) {
        elem.AddAttr("t", IntToStr(type));
        elem.AddAttr("id", IntToStr(id));
        if (!rect.IsRectEmpty())
            elem.AddAttr("rect", FormatIntQuad(rect.left, rect.top, rect.right, rect.bottom, true));
        // The scratch bits are masked before the test, so an object that is merely selected writes
        // no attribute. Flags 0x4002 (concealed and selected) are written as 0x4000, that is
        // "16384".
        if ((flags & ~RRF_NOT_STORED) != 0)
            elem.AddAttr("flags", IntToStr(static_cast<int32_t>(flags & ~RRF_NOT_STORED)));
        if (!tag.IsEmpty())
            elem.AddAttr("tag", tag);
        return;
    }
    type = StrToInt(elem.GetAttr("t"));
    id = CheckedNumber(StrToInt(elem.GetAttr("id")), "id");
    const XmlStr rectText = elem.GetAttr("rect");
    int v[4] = {0, 0, 0, 0};
    // The plain list form is tried first; ParseIntQuad gets the text only when that fails.
    if (!ParsePlainIntList(rectText, v, 4))
        ParseIntQuad(rectText, v[0], v[1], v[2], v[3], true);
    rect = CheckedRect(CRect(v[0], v[1], v[2], v[3]), "rect");
    // The whole word is replaced: flags the object had before are dropped.
    flags = static_cast<uint32_t>(StrToInt(elem.GetAttr("flags"))) & ~RRF_NOT_STORED;
    tag = elem.GetAttr("tag");
    // "ccode" is an old attribute whose value is no longer used.
}

RRObj* CreateLayoutObject(Layout* layout, int type)
{
    // Without a layout the objects are made with a null container, so their constructors must cope
    // with that.
    Tracks* tracks = layout ? &layout->GetTracks() : nullptr;
    switch (type) {
    case RRT_STR:
        return new Track(tracks, 0, 0, false);
    case RRT_CUR:
        return new Curve(tracks, 0, 0, CPoint(), 0, false, false);
    case RRT_JXN:
        return new Jxn(CPoint(), tracks, 0, true);
    case RRT_CTR:
        return new Ctr(CPoint(), tracks, 0);
    case RRT_CAR:
        return new Car();
    case RRT_TRN:
        return new Train(layout ? &layout->GetTrains() : nullptr);
    case RRT_TTB:
        return new Turntable(CPoint(), tracks, 0, 0);
    case RRT_STN:
        return new Station(tracks);
    case RRT_SCN:
        return new ScnObj(tracks);
    case RRT_PLY:
        return new PolyObj(tracks);
    case RRT_GRP:
        return new GroupObj(tracks);
    case RRT_XFT:
        return new Xfertable(CPoint(), tracks, 0, 0);
    // Codes such as RRT_CIR, RRT_LIN and RRT_SC21 end here. Callers must test for null;
    // RRObjList::Reading skips such an element.
    default:
        return nullptr;
    }
}
