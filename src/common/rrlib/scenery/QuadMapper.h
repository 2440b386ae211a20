// Spatial index over the objects of one object list: the plane is cut into
// square cells and each object is entered in every cell its bounds touch,
// so a point look-up tests only the objects of one cell. The entries are
// packed cell by cell (cells in column, then row order; a cell's entries in
// the order they were entered) and a cell is found through a hash table, so
// a look-up reads one short run of memory.
#pragma once

#include <cstdint>
#include <vector>

#include "Geometry.h"

class CObj;
class CObjList;

class QuadMapper {
public:
    static constexpr int kCellSize = 1200;
    // Half-size of the square around a probed point.
    static constexpr int kProbeHalf = 50;

    struct Cell {
        int32_t column = 0;
        int32_t row = 0;
        auto operator<=>(const Cell&) const = default;
    };

    explicit QuadMapper(CObjList* list) : m_list(list) {}
    QuadMapper(const QuadMapper&) = delete;
    QuadMapper& operator=(const QuadMapper&) = delete;
    virtual ~QuadMapper() = default;

    // Division truncates toward zero, so cell 0 spans -1199..1199.
    static Cell CellOf(const CPoint& pt) { return {pt.x / kCellSize, pt.y / kCellSize}; }
    static Cell CellOf(int x, int y) { return CellOf(CPoint(x, y)); }

    // The index is the object's place in the list; look-ups use it to tell
    // an entry whose object has left the list since the last rebuild.
    void Insert(CObj* obj, int index = -1);
    void Clear();
    // Enters every object of the list again, in list order; no longer stale.
    void Rebuild();
    // Appends the objects of one cell in insertion order.
    void CellObjects(const Cell& cell, std::vector<CObj*>& out) const;
    // Appends the objects of the point's cell whose bounds meet the square
    // of half-size 50 around it; out is not cleared. False when an entry no
    // longer matches the list (removed or deleted objects are never touched):
    // the index is then marked stale and should be rebuilt.
    bool FindNear(const CPoint& pt, std::vector<CObj*>& out);
    // Appends, once each and in list order, the objects entered in the cells
    // the rectangle touches (their bounds may still miss it); out is not
    // cleared. False, with the index marked stale, as FindNear.
    bool FindInRect(const CRect& r, std::vector<CObj*>& out);
    // The same on a current index: rebuilt first when stale or empty, and
    // again, with the answer redone, when the look-up meets objects that
    // left the list.
    void FindNearCurrent(const CPoint& pt, std::vector<CObj*>& out);
    void FindInRectCurrent(const CRect& r, std::vector<CObj*>& out);
    bool IsEmpty() const { return m_entryCount == 0; }

    // Set by the owner when the list's objects change; look-ups rebuild first.
    // Also when the list's length changed since the last rebuild.
    bool IsStale() const;
    void SetStale(bool stale = true) { m_stale = stale; }
    const CRect& GetTotalBounds() const { return m_total; }
    size_t GetEntryCount() const { return m_entryCount; }

private:
    template <class Find>
    void LookUpCurrent(Find find, std::vector<CObj*>& out);

    struct Entry {
        CObj* obj = nullptr;
        int32_t index = -1; // in the list at the last rebuild; -1 inserted by hand
    };
    // One cell's run of packed entries.
    struct Run {
        Cell cell;
        uint32_t begin = 0;
        uint32_t end = 0;
    };
    // Entries not yet packed, in the order they were made.
    struct Pending {
        Cell cell;
        Entry entry;
    };
    // Puts the pending entries into the packed runs.
    void Pack() const;
    // The cell's run; null when nothing was entered there.
    const Run* FindRun(const Cell& cell) const;
    static uint32_t HashCell(const Cell& cell);

    CObjList* m_list;
    mutable std::vector<Entry> m_entries; // packed, run after run
    mutable std::vector<Run> m_runs;      // in cell order
    mutable std::vector<int32_t> m_slots; // run indices by hash; -1 empty
    mutable std::vector<Pending> m_pending;
    size_t m_entryCount = 0;
    CRect m_total;
    bool m_stale = true;
    int32_t m_builtCount = 0;
};
