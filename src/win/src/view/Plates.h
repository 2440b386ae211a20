// The off-screen images of the tiled render cache: a plate holds one 32-bit
// bitmap; the front plate is the size of the view's client area and every
// paint is composed on it; a tile plate holds a finished picture of one tile
// of the layout; a tile set keeps tile plates in creation order.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dc.h>

#include "Geometry.h"
#include "view/ViewMapping.h"

class CPlateSys;

// Whether an image of that size may be made; tests refuse some to see the
// cache evict old tiles. None allows all.
using PlateAllocGate = std::function<bool(const wxSize&)>;

// Copies the bitmap's pixels `from` to `to` in the device pixels of target,
// whatever mapping it has; the pixels replace what was there.
void CopyPixels(wxDC& target, const wxBitmap& bitmap, const wxRect& from, const wxPoint& to);

class CPlate {
public:
    virtual ~CPlate();
    // The plate's pixel size; (0, 0) for a bare plate.
    virtual wxSize GetSize() const { return {0, 0}; }

    // Drops any bitmap and makes a new one of GetSize; true when made.
    bool Allocate(const PlateAllocGate* gate = nullptr);
    bool IsAllocated() const { return m_image.IsOk(); }
    wxBitmap& GetImage() { return m_image; }
    const wxBitmap& GetImage() const { return m_image; }

protected:
    wxBitmap m_image;
};

class CFrontPlate : public CPlate {
public:
    explicit CFrontPlate(const wxRect& client) : m_client(client) {}
    wxSize GetSize() const override { return m_client.GetSize(); }
    const wxRect& GetClientRect() const { return m_client; }

    // Copies the pixel rectangle (all of the plate when none) to the same
    // pixels of target, whatever mapping target has.
    void BlitTo(wxDC& target, const std::optional<wxRect>& pixels = std::nullopt) const;

private:
    wxRect m_client;
};

class CTilePlate : public CPlate {
public:
    CTilePlate(CPlateSys& owner, int column, int row);
    wxSize GetSize() const override;

    int GetColumn() const { return m_column; }
    int GetRow() const { return m_row; }
    const CRect& GetTileRect() const { return m_rect; }
    bool IsRendered() const { return rendered; }

    // Draws the part of the tile inside r (layout units).
    void Render(const CRect& r);
    // Draws the whole tile and marks it rendered.
    void RenderWhole();
    // Copies the tile onto dc (no mapping) where mapping puts the tile.
    void BlitInto(wxDC& dc, const ViewMapping& mapping) const;
    // Takes a finished picture made elsewhere (the worker's pixels).
    void Adopt(wxBitmap bitmap);

    bool rendered = false;

private:
    CPlateSys& m_owner;
    int m_column, m_row;
    CRect m_rect;
};

// A set of tile plates, oldest first. The cache's own set owns its plates;
// sets collected for one paint only refer to them.
class CTileSet {
public:
    explicit CTileSet(CPlateSys& owner, bool owning) : m_owner(owner), m_owning(owning) {}
    virtual ~CTileSet();
    CTileSet(const CTileSet&) = delete;
    CTileSet& operator=(const CTileSet&) = delete;
    CTileSet(CTileSet&& other) noexcept;
    CTileSet& operator=(CTileSet&&) = delete;

    int GetCount() const { return static_cast<int>(m_plates.size()); }
    CTilePlate* GetAt(int i) const { return m_plates[static_cast<size_t>(i)]; }
    // Position of the plate with that index, or -1.
    int Find(int row, int column) const;
    // That plate, or null.
    CTilePlate* GetPlate(int row, int column) const;
    // The existing plate, else a new allocated one appended; when no image
    // can be made the 5 oldest plates not in keep are evicted and it is tried
    // once more; null when that fails too.
    CTilePlate* GetOrCreate(int row, int column, const CTileSet* keep = nullptr);
    void Append(CTilePlate* plate) { m_plates.push_back(plate); }
    // Removes (and in an owning set deletes) the plate at i; order is kept.
    void RemoveAt(int i);
    // Removes the oldest n plates that are not in keep (fewer when there
    // are fewer).
    void RemoveOldest(int n, const CTileSet* keep = nullptr);
    void DeleteAll();

    // The plates whose tiles meet r, created where missing; columns outer,
    // rows inner. An empty rectangle gives an empty set.
    CTileSet CollectCovering(const CRect& r);
    // The plates whose tiles meet r and are drawn; none is made.
    CTileSet CollectRendered(const CRect& r) const;
    // 1: whole tiles; 2: the part inside r; 3: whole tiles never rendered.
    // Returns how many tiles were drawn.
    int RenderByMode(int mode, const CRect& r);
    // BlitInto for every plate, in set order.
    void BlitAll(wxDC& dc, const ViewMapping& mapping) const;

private:
    CPlateSys& m_owner;
    bool m_owning;
    std::vector<CTilePlate*> m_plates;
};
