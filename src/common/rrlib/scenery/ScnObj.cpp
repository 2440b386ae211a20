/*
 * Implements the parts of a scenery object that need no drawing: creation, copying, its link to a
 * turntable or transfer table, its names and its fill. The rectangle is the master data; code that
 * changes it drops the derived corners and extent, which are rebuilt on demand. The table is held
 * by number and looked up in the container at each use. The fill picture is loaded lazily and kept
 * until the fill's file name changes through SetFillBitmap.
 */
#include "scenery/ScnObj.h"

#include <charconv>
#include <cstdlib>

#include <wx/font.h>
#include <wx/image.h>
#include <wx/log.h>

#include "foundation/FileRefs.h"
#include "foundation/Filename.h"
#include "foundation/QXElement.h"
#include "foundation/ReadChecks.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "scenery/GeomUtil.h"
#include "scenery/GroupObj.h"
#include "scenery/ScnObjList.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "track/Turntable.h"
#include "track/Xfertable.h"

VM_IMPLEMENT_RUNTIME_CLASS(ScnObj, RRObj)

ScnObj::ScnObj(Tracks* tracks) : m_tracks(tracks)
{
    type = RRT_SCN;
    if (tracks)
        id = tracks->GetScenery().NextFreeId();
}

ScnObj::ScnObj(Tracks* tracks, const CRect& r, int kind) : ScnObj(tracks)
{
    rect = r;
    m_kind = kind;
}

ScnObj::ScnObj(const ScnObj& other) : RRObj(other)
{
    CopyScnPart(other);
}

ScnObj::~ScnObj()
{
    for (QXElement* child : m_keptChildren)
        delete child;
}

ScnObj* ScnObj::ScnObjInRect(Tracks* tracks, const CRect& r, int kind)
{
    auto* obj = new ScnObj(tracks, CRect(), kind);
    // The object starts with an empty rectangle and goes through SetRect, so an empty r leaves it
    // empty.
    obj->SetRect(r);
    return obj;
}

CObj* ScnObj::Clone()
{
    auto* copy = new ScnObj(*this);
    copy->source = this;
    return copy;
}

// Shared by the copy constructor and CopyFrom, so a new member that copies should carry must be
// added here. Container, parent group and table number are taken over as they are: the copy refers
// to the same group and table as the original.
void ScnObj::CopyScnPart(const ScnObj& o)
{
    m_tracks = o.m_tracks;
    m_tableNumber = o.m_tableNumber;
    m_kind = o.m_kind;
    m_text = o.m_text;
    m_angle = o.m_angle;
    m_layer = o.m_layer;
    m_onTop = o.m_onTop;
    m_isBridge = o.m_isBridge;
    m_style = o.m_style;
    m_parent = o.m_parent;
    m_pivot = o.m_pivot;
    m_corners = o.m_corners;
    m_hasCorners = o.m_hasCorners;
    m_extent = o.m_extent;
    // Font and pictures are not shared; the copy makes its own when they are next needed.
    m_cachedFont.reset();
    m_image.reset();
    m_fillImage.reset();
    m_fillImageTried = false;
    m_keptAttrs = o.m_keptAttrs;
    // Copying onto itself would delete the very children about to be read. The others are cloned
    // one by one, because each object deletes its own in the destructor.
    if (&o != this) {
        for (QXElement* child : m_keptChildren)
            delete child;
        m_keptChildren.clear();
        for (const QXElement* child : o.m_keptChildren)
            m_keptChildren.push_back(new QXElement(*child));
    }
}

void ScnObj::CopyFrom(const CObj* other)
{
    // A null pointer or an object of another class fails the cast and leaves this object
    // unchanged.
    auto* o = dynamic_cast<const ScnObj*>(other);
    if (!o || o == this)
        return;
    RRObj::operator=(*o);
    CopyScnPart(*o);
}

void ScnObj::SetRect(const CRect& r)
{
    if (r.IsRectEmpty())
        return;
    rect = r;
    DropShape();
}

CString ScnObj::GetShapeName() const
{
    switch (m_kind) {
    case SCN_RECT: return "Rectangle";
    case SCN_ELLIPSE: return "Ellipse";
    case SCN_TEXT: return "Text";
    case SCN_POLYGON: return "Polygon";
    case SCN_LINE: return "Line";
    case SCN_BITMAP: return "Bitmap";
    case SCN_SELECTION: return "Selection";
    case SCN_NOTE: return "Note";
    default: return "?";
    }
}

Turntable* ScnObj::GetAttachedTable() const
{
    if (!m_tracks || m_tableNumber <= 0)
        return nullptr;
    // The cast gives null when the number belongs to a container object that is no turntable.
    return dynamic_cast<Turntable*>(m_tracks->FindCtr(m_tableNumber));
}

void ScnObj::LinkTable(Turntable* table)
{
    if (!table)
        return;
    m_tableNumber = table->id;
    // A transfer table also stores this object's number, making the link two-way, and gets the
    // total rotation with the turns of the holding groups. Another table gets only the rectangle
    // and then recomputes itself.
    if (auto* x = dynamic_cast<Xfertable*>(table)) {
        x->SetSceneryNumber(id);
        x->SetRectAndAngle(rect, GetTotalRotation());
    } else {
        table->SetRect(rect);
        table->ResolveLinks();
    }
}

bool ScnObj::IsOnTop() const
{
    // One group marked on top lifts everything nested in it, at any depth.
    for (const ScnObj* s = this; s; s = s->m_parent)
        if (s->m_onTop)
            return true;
    return false;
}

CString ScnObj::GetDisplayText() const
{
    CString t = m_text;
    t.Replace("\\n", "\n");
    return t;
}

CString ScnObj::GetDisplayName(bool withNumber) const
{
    CString name;
    // A fill of "Barns\red barn.png" gives "red barn", and with number 12 "red barn ID:12". A dot
    // in first place is not taken as the start of an extension, so the name never becomes empty by
    // the cut.
    if (HasBitmapFill() && !GetFillBitmap().IsEmpty()) {
        CString file = GetFillBitmap();
        file.Replace('\\', '/');
        name = FileNameOf(file);
        if (const int dot = name.ReverseFind('.'); dot > 0)
            name = name.Left(dot);
    }
    if (name.IsEmpty())
        name = GetShapeName();
    if (withNumber)
        name += CString(" ID:") + IntToStr(id);
    return name;
}

bool ScnObj::HasVideoFill() const
{
    return m_kind == SCN_RECT && HasBitmapFill() && IsMediaFileName(GetFillBitmap().c_str());
}

Xfertable* ScnObj::ConvertToXfertable(CRRTaskUndoer* undo)
{
    if (!m_tracks)
        return nullptr;
    // AddTransferTable answers with an index into the container list, not with the table's number;
    // the number is read from the table found there.
    auto* table = dynamic_cast<Xfertable*>(
        m_tracks->GetCtrList().GetAt(m_tracks->AddTransferTable(rect, m_angle, undo)));
    if (!table)
        return nullptr;
    m_tableNumber = table->id;
    table->SetSceneryNumber(id);
    // The table is concealed because this object draws it; its bridge track gets the scenery mark
    // as well.
    table->flags |= RRF_CONCEALED | RRF_SCENERY_TABLE;
    if (Track* bridge = table->GetTableTrack())
        bridge->flags |= RRF_SCENERY_TABLE;
    return table;
}

void ScnObj::SetFillBitmap(const CString& path)
{
    // Setting the same name again keeps the loaded picture, and also the memory of a failed load.
    if (path != m_style.fill.bitmap) {
        m_fillImage.reset();
        m_fillImageTried = false;
    }
    m_style.fill.bitmap = path;
}

void ScnObj::SetFillPicture(const CString& path)
{
    SetFillBitmap(path);
    m_style.fill.kind = PAINT_BITMAP;
    m_style.fill.tiled = false;
}

CString ScnObj::GetFillFilePath() const
{
    if (GetFillBitmap().IsEmpty())
        return CString();
    // A relative "Barns/red barn.png" is looked up below "Scenery" in the application data folder.
    CString path = ToInternalSeparators(GetFillBitmap());
    if (!IsAbsolutePath(path))
        path = GetAppDataFolder() + "/Scenery/" + path;
    path = FindExistingPath(path);
    return path.IsEmpty() || IsFolder(path) ? CString() : path;
}

const wxImage* ScnObj::LoadFillImage()
{
    if (!HasBitmapFill() || GetFillBitmap().IsEmpty())
        return nullptr;
    if (m_fillImageTried)
        return m_fillImage.get();
    // Set before the attempt, so a missing or broken file is tried once and not at every call. The
    // picture returned stays owned by this object and is gone once the fill is renamed.
    m_fillImageTried = true;
    const CString path = GetFillFilePath();
    if (path.IsEmpty())
        return nullptr;
    wxLogNull quiet; // a broken picture is answered with null, not a message box
    auto image = std::make_unique<wxImage>();
    if (image->LoadFile(wxString::FromUTF8(path.c_str()), wxBITMAP_TYPE_ANY) && image->IsOk())
        m_fillImage = std::move(image);
    return m_fillImage.get();
}

void ScnObj::SetFillSpec(const CString& spec)
{
    // "C$255" gives a solid fill with colour number 255; the prefix may be in either case, and
    // without digits the number is 0. The picture name is cleared so that a picture loaded earlier
    // is released.
    if (spec.Left(2).CompareNoCase("C$") == 0) {
        m_style.fill.kind = PAINT_SOLID;
        SetFillBitmap(CString());
        m_style.fill.color = static_cast<COLORREF>(std::strtoul(spec.Mid(2).c_str(), nullptr, 10));
    } else {
        m_style.fill.kind = PAINT_BITMAP;
        SetFillBitmap(spec);
        m_style.fill.tiled = true;
    }
    m_style.lineWidth = 0;
}
