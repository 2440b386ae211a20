#include "scenery/QuadMapper.h"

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
