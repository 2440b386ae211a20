/*
 * Makes the objects of a list findable by place. New entries collect loosely in m_pending, and the
 * next look-up sorts them into one array, with a list of runs and a hash table over the runs.
 * Point look-ups go through the hash table, while rectangle look-ups walk the sorted runs. Both
 * compare an entry with the list before using its object and report a mismatch, upon which the
 * Current variants rebuild and ask again. Packing happens in const methods on mutable vectors, so
 * even a const look-up may write.
 */
#include "scenery/QuadMapper.h"

#include <algorithm>

#include "foundation/CObj.h"
#include "foundation/CObjList.h"
#include "scenery/GeomUtil.h"

void QuadMapper::Insert(CObj* obj, int index)
{
    if (!obj)
        return;
    CRect b;
    obj->GetBounds(b);
    CRect total;
    UnionRects(total, m_total, b);
    m_total = total;
    // Bounds from 1100 to 2500 across and 0 to 100 down give columns 0 to 2 and row 0, so the one
    // object gets three entries.
    const Cell c0 = CellOf(b.left, b.top);
    const Cell c1 = CellOf(b.right, b.bottom);
    for (int32_t col = c0.column; col <= c1.column; ++col)
        for (int32_t row = c0.row; row <= c1.row; ++row)
            m_pending.push_back({Cell{col, row}, Entry{obj, index}});
    m_entryCount +=
        static_cast<size_t>(c1.column - c0.column + 1) * static_cast<size_t>(c1.row - c0.row + 1);
}

void QuadMapper::Clear()
{
    m_entries.clear();
    m_runs.clear();
    m_slots.clear();
    m_pending.clear();
    m_entryCount = 0;
    m_total = CRect();
}

void QuadMapper::Rebuild()
{
    // Entries inserted by hand are dropped here too; the new ones come from the list alone.
    Clear();
    if (m_list) {
        m_pending.reserve(static_cast<size_t>(m_list->GetCount()) * 2);
        for (int i = 0; i < m_list->GetCount(); ++i)
            Insert(m_list->GetAt(i), i);
    }
    Pack();
    // IsStale compares this with the list's current length. A swap that keeps the length shows up
    // only when a look-up meets the changed entry, unless the owner calls SetStale.
    m_builtCount = m_list ? m_list->GetCount() : 0;
    m_stale = false;
}

bool QuadMapper::IsStale() const
{
    return m_stale || (m_list && m_list->GetCount() != m_builtCount);
}

uint32_t QuadMapper::HashCell(const Cell& cell)
{
    // The unsigned casts let negative cells wrap in a defined way, and the shift below brings high
    // bits down to where the masks in Pack and FindRun pick the slot.
    const uint32_t h = static_cast<uint32_t>(cell.column) * 0x9E3779B1u ^
                       static_cast<uint32_t>(cell.row) * 0x85EBCA77u;
    return h ^ (h >> 16);
}

void QuadMapper::Pack() const
{
    // With nothing pending the vectors stay as they are; otherwise they are refilled, which
    // invalidates a Run pointer got earlier from FindRun.
    if (m_pending.empty())
        return;
    // The packed entries first, then the pending ones, each cell's kept in
    // the order they were entered.
    std::vector<Pending> all;
    all.reserve(m_entries.size() + m_pending.size());
    for (const Run& run : m_runs)
        for (uint32_t i = run.begin; i < run.end; ++i)
            all.push_back({run.cell, m_entries[i]});
    all.insert(all.end(), m_pending.begin(), m_pending.end());
    m_pending.clear();
    m_pending.shrink_to_fit();
    std::stable_sort(all.begin(), all.end(),
                     [](const Pending& a, const Pending& b) { return a.cell < b.cell; });

    m_entries.clear();
    m_entries.reserve(all.size());
    m_runs.clear();
    for (const Pending& p : all) {
        if (m_runs.empty() || m_runs.back().cell != p.cell)
            m_runs.push_back({p.cell, static_cast<uint32_t>(m_entries.size()),
                              static_cast<uint32_t>(m_entries.size())});
        m_entries.push_back(p.entry);
        m_runs.back().end = static_cast<uint32_t>(m_entries.size());
    }

    // Open addressing, at most half full.
    size_t size = 16;
    // The size stays a power of two so that size - 1 works as a mask. For 20 runs, 16 doubles to
    // 32 and then 64; the slots left empty are what ends the probing in FindRun.
    while (size < m_runs.size() * 2)
        size *= 2;
    m_slots.assign(size, -1);
    const uint32_t mask = static_cast<uint32_t>(size - 1);
    for (size_t r = 0; r < m_runs.size(); ++r) {
        uint32_t slot = HashCell(m_runs[r].cell) & mask;
        while (m_slots[slot] >= 0)
            slot = (slot + 1) & mask;
        m_slots[slot] = static_cast<int32_t>(r);
    }
}

const QuadMapper::Run* QuadMapper::FindRun(const Cell& cell) const
{
    Pack();
    if (m_slots.empty())
        return nullptr;
    const uint32_t mask = static_cast<uint32_t>(m_slots.size() - 1);
    for (uint32_t slot = HashCell(cell) & mask;; slot = (slot + 1) & mask) {
        const int32_t r = m_slots[slot];
        if (r < 0)
            return nullptr;
        if (m_runs[static_cast<size_t>(r)].cell == cell)
            return &m_runs[static_cast<size_t>(r)];
    }
}

void QuadMapper::CellObjects(const Cell& cell, std::vector<CObj*>& out) const
{
    if (const Run* run = FindRun(cell))
        for (uint32_t i = run->begin; i < run->end; ++i)
            out.push_back(m_entries[i].obj);
}

bool QuadMapper::FindNear(const CPoint& pt, std::vector<CObj*>& out)
{
    const Run* run = FindRun(CellOf(pt));
    if (!run)
        return true;
    const CRect probe = RectAroundPoint(pt, kProbeHalf);
    bool current = true;
    for (uint32_t i = run->begin; i < run->end; ++i) {
        const Entry& e = m_entries[i];
        // The list does not tell the index about removals, so an entry is
        // checked against the list before its object is touched.
        if (m_list && e.index >= 0 && m_list->GetAt(e.index) != e.obj) {
            // Matching entries go on being collected, so out may hold a partial answer when false
            // is returned; LookUpCurrent cuts it off.
            current = false;
            continue;
        }
        CRect b;
        e.obj->GetBounds(b);
        if (RectsOverlap(b, probe))
            out.push_back(e.obj);
    }
    if (!current)
        m_stale = true;
    return current;
}

bool QuadMapper::FindInRect(const CRect& r, std::vector<CObj*>& out)
{
    Pack();
    CRect area = r;
    area.NormalizeRect();
    const Cell c0 = CellOf(area.left, area.top);
    const Cell c1 = CellOf(area.right, area.bottom);
    std::vector<Entry> found;
    bool current = true;
    // The cells of each column are one stretch of the runs.
    for (int32_t col = c0.column; col <= c1.column; ++col) {
        auto run = std::lower_bound(m_runs.begin(), m_runs.end(), Cell{col, c0.row},
                                    [](const Run& a, const Cell& c) { return a.cell < c; });
        for (; run != m_runs.end() && run->cell <= Cell{col, c1.row}; ++run)
            for (uint32_t i = run->begin; i < run->end; ++i) {
                const Entry& e = m_entries[i];
                if (m_list && e.index >= 0 && m_list->GetAt(e.index) != e.obj) {
                    current = false;
                    continue;
                }
                found.push_back(e);
            }
    }
    // Entries made by hand (index -1) come after the list's, as inserted.
    std::stable_sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
        // As unsigned, -1 becomes 4294967295 and sorts behind the list's indexes.
        return static_cast<uint32_t>(a.index) < static_cast<uint32_t>(b.index);
    });
    CObj* previous = nullptr;
    for (const Entry& e : found) {
        // Entries of a list object from several cells share its index and are now neighbours, so a
        // look at the previous one is enough. Entries made by hand all share -1 and need the
        // search through out.
        if (e.obj == previous && e.index >= 0)
            continue;
        if (e.index < 0 && std::find(out.begin(), out.end(), e.obj) != out.end())
            continue;
        out.push_back(e.obj);
        previous = e.obj;
    }
    if (!current)
        m_stale = true;
    return current;
}

template <class Find>
void QuadMapper::LookUpCurrent(Find find, std::vector<CObj*>& out)
{
    if (IsEmpty() || IsStale())
        Rebuild();
    const size_t had = out.size();
    if (!find(out)) {
        Rebuild();
        // Drops just what the failed attempt added and keeps the caller's earlier objects. The
        // second result needs no check, since Rebuild has just taken the entries from the list
        // itself.
        out.resize(had);
        find(out);
    }
}

void QuadMapper::FindNearCurrent(const CPoint& pt, std::vector<CObj*>& out)
{
    LookUpCurrent([&](std::vector<CObj*>& o) { return FindNear(pt, o); }, out);
}

void QuadMapper::FindInRectCurrent(const CRect& r, std::vector<CObj*>& out)
{
    LookUpCurrent([&](std::vector<CObj*>& o) { return FindInRect(r, o); }, out);
}
