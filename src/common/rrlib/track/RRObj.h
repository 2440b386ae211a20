// Base of every object a layout file stores: track pieces, junctions,
// centres, tables, stations, cars, trains and scenery. It adds a type code
// and a label to the rectangle object and owns the common XML attributes.
#pragma once

#include <vector>

#include "foundation/CObj.h"
#include "CString.h"
#include "foundation/ObjPool.h"

class QXElement;
class Tracks;
class Layout;
class wxFont;

// Object type codes; their three-letter names, in lower case, are the XML
// element names of the objects.
enum RRObjType : int {
    RRT_NONE = 0,
    RRT_STR = 1,  // straight track
    RRT_CUR = 2,  // curved track
    RRT_JXN = 3,  // junction
    RRT_CTR = 4,  // curve centre
    RRT_CAR = 5,
    RRT_TRN = 6,  // train
    RRT_LYT = 7,
    RRT_CIR = 8,  // circle
    RRT_BMP = 9,
    RRT_GDO = 10,
    RRT_GDS = 11,
    RRT_TTB = 12, // turntable
    RRT_NAM = 13,
    RRT_DSC = 14,
    RRT_STN = 15, // station
    RRT_SCN = 16, // scenery object
    RRT_LIN = 17, // line segment
    RRT_PLY = 18, // polygon
    RRT_GRP = 19, // scenery group
    RRT_XFT = 20, // transfer table
    RRT_SC21 = 21, // a scenery kind without a name
};

// Flag bits of layout objects shared by the classes of the track network.
enum : uint32_t {
    RRF_MARK = 0x1,
    RRF_SELECTED = 0x2,
    RRF_DEFUNCT = 0x10,         // not written
    RRF_HILITE = 0x20,
    RRF_CARS_INVISIBLE = 0x100,
    RRF_CARS_VISIBLE = 0x200,
    RRF_OVERPASS = 0x400,
    RRF_HILITE2 = 0x800,
    RRF_CONCEALED = 0x4000,
    RRF_RUBBERBAND = 0x8000,
    RRF_TUNNEL = 0x10000,
    RRF_UNTOUCHABLE = 0x20000,
    RRF_DISPLAY_BOUNDARY = 0x100000,
    RRF_LINK_END = 0x200000,
    RRF_HIDE_LABEL = 0x4000000,
    RRF_SHOW_LABEL = 0x8000000,
    RRF_BRIDGE_HIDDEN = 0x10000000,
    RRF_SCENERY_TABLE = 0x40000000,
    RRF_NOT_STORED = 0x8027,    // scratch and view state, never in a file
};

// The three-letter name of a type code; empty for 21 and unknown codes.
const char* GetTypeNameForCode(int type);
// Codes 16, 18, 19 and 21.
bool IsSceneryTypeCode(int type);

class RRObj : public CRectangObj {
    VM_DECLARE_RUNTIME_CLASS(RRObj)
public:
    RRObj() = default;
    RRObj(const RRObj&) = default;
    RRObj& operator=(const RRObj& other);
    ~RRObj() override = default;

    // Layouts hold thousands of these: they come from the object pool.
    static void* operator new(size_t bytes) { return ObjPool::Allocate(bytes); }
    static void operator delete(void* p, size_t bytes) noexcept { ObjPool::Free(p, bytes); }

    CObj* Clone() override { return nullptr; }

    // Reads or writes the common attributes; every layout class overrides
    // it and calls this base first.
    virtual void ExchangeXml(QXElement& elem, bool load);
    virtual CString GetTypeName() const;
    virtual CString GetDescription() const { return CString(); }
    // Classes that keep a back-pointer to the layout's Tracks store it.
    virtual void SetTracks(Tracks* /*tracks*/) {}
    // Appends itself; a scenery group appends its members.
    virtual void CollectInto(std::vector<RRObj*>& out) { out.push_back(this); }

    int GetType() const { return type; }
    void SetType(int t) { type = t; }
    CString GetTag() const { return tag; }
    bool HasTag() const { return !tag.IsEmpty(); }
    void SetTag(const CString& t) { tag = t; }

    // --- labels (TrackLabels.cpp)
    // Nothing for an empty or "~" label or with flag 0x4000000; a track
    // draws its label at its label place.
    void DrawLabel(wxDC& dc, const wxFont* font, COLORREF color);
    // --- end of labels

    bool IsHighlighted() const { return (flags & (RRF_HILITE | RRF_HILITE2)) != 0; }
    bool IsConcealed() const { return (flags & RRF_CONCEALED) != 0 && !IsHighlighted(); }

    int32_t type = RRT_NONE;
    CString tag;
};

// A new, empty object of the class for the type code, made on the layout's
// Tracks (a train on its Trains, a car on nothing); null for codes without one.
RRObj* CreateLayoutObject(Layout* layout, int type);
