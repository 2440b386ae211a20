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
    const Cell c0 = CellOf(b.left, b.top);
    const Cell c1 = CellOf(b.right, b.bottom);
    for (int32_t col = c0.column; col <= c1.column; ++col)
        for (int32_t row = c0.row; row <= c1.row; ++row)
            m_cells.emplace(Cell{col, row}, Entry{obj, index});
}

void QuadMapper::Clear()
{
    m_cells.clear();
    m_total = CRect();
}

void QuadMapper::Rebuild()
{
    Clear();
    if (m_list)
        for (int i = 0; i < m_list->GetCount(); ++i)
            Insert(m_list->GetAt(i), i);
    m_builtCount = m_list ? m_list->GetCount() : 0;
    m_stale = false;
}

bool QuadMapper::IsStale() const
{
    return m_stale || (m_list && m_list->GetCount() != m_builtCount);
}

void QuadMapper::CellObjects(const Cell& cell, std::vector<CObj*>& out) const
{
    auto range = m_cells.equal_range(cell);
    for (auto it = range.first; it != range.second; ++it)
        out.push_back(it->second.obj);
}

bool QuadMapper::FindNear(const CPoint& pt, std::vector<CObj*>& out)
{
    const CRect probe = RectAroundPoint(pt, kProbeHalf);
    bool current = true;
    auto range = m_cells.equal_range(CellOf(pt));
    for (auto it = range.first; it != range.second; ++it) {
        const Entry& e = it->second;
        // The list does not tell the index about removals, so an entry is
        // checked against the list before its object is touched.
        if (m_list && e.index >= 0 && m_list->GetAt(e.index) != e.obj) {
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
    CRect area = r;
    area.NormalizeRect();
    const Cell c0 = CellOf(area.left, area.top);
    const Cell c1 = CellOf(area.right, area.bottom);
    std::vector<Entry> found;
    bool current = true;
    // Walks the cells of each column as one key range of the ordered map.
    for (int32_t col = c0.column; col <= c1.column; ++col) {
        auto it = m_cells.lower_bound(Cell{col, c0.row});
        const auto last = m_cells.upper_bound(Cell{col, c1.row});
        for (; it != last; ++it) {
            const Entry& e = it->second;
            if (m_list && e.index >= 0 && m_list->GetAt(e.index) != e.obj) {
                current = false;
                continue;
            }
            found.push_back(e);
        }
    }
    // Entries made by hand (index -1) come after the list's, as inserted.
    std::stable_sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
        return static_cast<uint32_t>(a.index) < static_cast<uint32_t>(b.index);
    });
    CObj* previous = nullptr;
    for (const Entry& e : found) {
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

template <class Find> void QuadMapper::LookUpCurrent(Find find, std::vector<CObj*>& out)
{
    if (IsEmpty() || IsStale())
        Rebuild();
    const size_t had = out.size();
    if (!find(out)) {
        Rebuild();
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
