// The plates of the tiled render cache: see Plates.h.
#include "view/Plates.h"

#include <algorithm>

#include <wx/dcmemory.h>
#include <wx/graphics.h>
#ifdef __WXGTK3__
#include <cairo.h>
#endif

#include "track/LayoutDrawLock.h"
#include "view/PlateSys.h"

CPlate::~CPlate() = default;

bool CPlate::Allocate(const PlateAllocGate* gate)
{
    // Letting go of the old bitmap first means that a refused or failed allocation leaves the
    // plate with no image, so IsAllocated reports false instead of showing outdated pixels.
    m_image = wxBitmap();
    const wxSize size = GetSize();
    // A bare CPlate ends here, and so does a front plate made for a client area without width or
    // height.
    if (size.x <= 0 || size.y <= 0)
        return false;
    if (gate && *gate && !(*gate)(size))
        return false;
    return m_image.Create(size.x, size.y, 32) && m_image.IsOk();
}

// Copies the bitmap's pixels `from` to `to` in the context's device pixels.
// Plates are opaque, so their pixels replace what was there. Straight
// through the context's own cairo: the toolkit's blit of a part of a bitmap
// first copies that part into a bitmap of its own and then blends it, which
// makes a whole-client repaint three passes over its pixels instead of one.
void CopyPixels(wxDC& target, const wxBitmap& bitmap, const wxRect& from, const wxPoint& to)
{
#ifdef __WXGTK3__
    wxGraphicsContext* gc = target.GetGraphicsContext();
    if (auto* cr = gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr) {
        DevicePixels plain(target);
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        // The surface is shifted so that pixel `from` lands on `to`: from (10, 0) to (50, 20) puts
        // its origin at (40, 20), and the rectangle below lets only the wanted part through.
        bitmap.SetSourceSurface(cr, to.x - from.x, to.y - from.y);
        // cairo_save does not set the current path aside, so one left by earlier drawing would be
        // filled as well.
        cairo_new_path(cr);
        cairo_rectangle(cr, to.x, to.y, from.width, from.height);
        cairo_fill(cr);
        cairo_restore(cr);
        return;
    }
#endif
    wxMemoryDC source;
    source.SelectObjectAsSource(bitmap);
    DevicePixels plain(target);
    target.Blit(to.x, to.y, from.width, from.height, &source, from.x, from.y);
}

void CFrontPlate::BlitTo(wxDC& target, const std::optional<wxRect>& pixels) const
{
    if (!m_image.IsOk())
        return;
    const wxRect whole(wxPoint(0, 0), m_image.GetSize());
    // Pixels outside the plate do not exist: on an 800 by 600 plate, a 200 by 200 rectangle at
    // (700, 500) is cut to 100 by 100.
    const wxRect r = pixels ? pixels->Intersect(whole) : whole;
    if (r.IsEmpty())
        return;
    CopyPixels(target, m_image, r, r.GetTopLeft());
}

// --- CTilePlate

CTilePlate::CTilePlate(CPlateSys& owner, int column, int row)
    : m_owner(owner), m_column(column), m_row(row),
      m_rect(owner.GetGeometry().TileRect(column, row))
{
}

wxSize CTilePlate::GetSize() const
{
    return m_owner.GetGeometry().PixelSize(m_owner.GetScale(), m_rect);
}

// Leaves `rendered` alone: a tile drawn only in part must still count as undrawn for mode 3 of
// RenderByMode.
void CTilePlate::Render(const CRect& r)
{
    if (!m_image.IsOk())
        return;
    LayoutDrawLock lock;
    wxMemoryDC dc(m_image);
    RenderTileContent(dc, m_image.GetSize(), m_owner.GetScene(), m_owner.GetScale(), m_rect, r);
}

void CTilePlate::RenderWhole()
{
    Render(m_rect);
    rendered = true;
}

void CTilePlate::BlitInto(wxDC& dc, const ViewMapping& mapping) const
{
    if (!m_image.IsOk())
        return;
    // The position comes from the caller's current mapping, so a scrolled view reuses the same
    // pixels at another place.
    const wxPoint at = mapping.ToDevice(m_rect.TopLeft());
    CopyPixels(dc, m_image, wxRect(wxPoint(0, 0), m_image.GetSize()), at);
}

void CTilePlate::Adopt(wxBitmap bitmap)
{
    m_image = std::move(bitmap);
    // A bitmap that is not valid leaves the tile undrawn, and a paint with mode 3 then draws it.
    rendered = m_image.IsOk();
}

// --- CTileSet

CTileSet::~CTileSet()
{
    if (m_owning)
        DeleteAll();
}

CTileSet::CTileSet(CTileSet&& other) noexcept
    : m_owner(other.m_owner), m_owning(other.m_owning), m_plates(std::move(other.m_plates))
{
    // The emptied source deletes nothing in its destructor; otherwise two owning sets would free
    // the same plates.
    other.m_plates.clear();
}

// Row comes first here, while the constructor of CTilePlate takes the column first; both are int,
// so a swap compiles.
int CTileSet::Find(int row, int column) const
{
    for (size_t i = 0; i < m_plates.size(); ++i)
        if (m_plates[i]->GetRow() == row && m_plates[i]->GetColumn() == column)
            return static_cast<int>(i);
    return -1;
}

CTilePlate* CTileSet::GetPlate(int row, int column) const
{
    const int i = Find(row, column);
    return i < 0 ? nullptr : m_plates[static_cast<size_t>(i)];
}

CTilePlate* CTileSet::GetOrCreate(int row, int column, const CTileSet* keep)
{
    if (CTilePlate* p = GetPlate(row, column))
        return p;
    // Held by a unique_ptr until it is in the set, so a plate whose second allocation fails is
    // freed on the way out. A new plate is returned undrawn.
    auto plate = std::make_unique<CTilePlate>(m_owner, column, row);
    const PlateAllocGate* gate = &m_owner.allocGate;
    if (!plate->Allocate(gate)) {
        // Evicting from the owning set deletes plates. Without keep, the pointers a paint has
        // already collected could be left dangling.
        RemoveOldest(5, keep);
        if (!plate->Allocate(gate))
            return nullptr;
    }
    m_plates.push_back(plate.release());
    return m_plates.back();
}

void CTileSet::RemoveAt(int i)
{
    CTilePlate* p = m_plates[static_cast<size_t>(i)];
    m_plates.erase(m_plates.begin() + i);
    if (m_owning)
        delete p;
}

void CTileSet::RemoveOldest(int n, const CTileSet* keep)
{
    // The index moves only past kept plates, because a removal slides the next one into its place.
    // With plates A B C D, n = 2 and A kept, B and C both go from position 1 and A D remain.
    for (int i = 0; n > 0 && i < GetCount();) {
        if (keep && keep->Find(m_plates[static_cast<size_t>(i)]->GetRow(),
                               m_plates[static_cast<size_t>(i)]->GetColumn()) >= 0) {
            ++i; // in use by the paint that asks for room
            continue;
        }
        RemoveAt(i);
        --n;
    }
}

void CTileSet::DeleteAll()
{
    if (m_owning)
        for (CTilePlate* p : m_plates)
            delete p;
    m_plates.clear();
}

CTileSet CTileSet::CollectCovering(const CRect& r)
{
    CTileSet covering(m_owner, false);
    if (r.IsRectEmpty())
        return covering;
    const TileGeometry& g = m_owner.GetGeometry();
    // Right and bottom are exclusive, hence the -1: a rectangle ending exactly where the next tile
    // begins does not pull that tile in.
    const int c0 = g.ColumnOf(r.left), c1 = g.ColumnOf(r.right - 1);
    const int r0 = g.RowOf(r.top), r1 = g.RowOf(r.bottom - 1);
    // A tile whose image cannot be made is left out, and the paint then shows what stands beneath
    // it. The growing set is passed as keep to protect the tiles found so far.
    for (int c = c0; c <= c1; ++c)
        for (int row = r0; row <= r1; ++row)
            if (CTilePlate* p = GetOrCreate(row, c, &covering))
                covering.Append(p);
    return covering;
}

CTileSet CTileSet::CollectRendered(const CRect& r) const
{
    CTileSet found(m_owner, false);
    for (CTilePlate* p : m_plates) {
        CRect meet;
        if (p->rendered && meet.IntersectRect(p->GetTileRect(), r))
            found.Append(p);
    }
    return found;
}

int CTileSet::RenderByMode(int mode, const CRect& r)
{
    int drawn = 0;
    for (CTilePlate* p : m_plates) {
        // Mode 2 draws and counts each plate of the set without testing it against r, so it is
        // meant for a set collected for that area.
        if (mode == 1 || (mode == 3 && !p->rendered)) {
            p->RenderWhole();
            ++drawn;
        } else if (mode == 2) {
            p->Render(r);
            ++drawn;
        }
    }
    return drawn;
}

void CTileSet::BlitAll(wxDC& dc, const ViewMapping& mapping) const
{
    for (const CTilePlate* p : m_plates)
        p->BlitInto(dc, mapping);
}
