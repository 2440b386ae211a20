#include "scenery/QuadMapper.h"

#include "CObj.h"
#include "CObjList.h"
#include "scenery/GeomUtil.h"

void QuadMapper::Insert(CObj* obj)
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
            m_cells.emplace(Cell{col, row}, obj);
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
            Insert(m_list->GetAt(i));
    m_stale = false;
}

void QuadMapper::CellObjects(const Cell& cell, std::vector<CObj*>& out) const
{
    auto range = m_cells.equal_range(cell);
    for (auto it = range.first; it != range.second; ++it)
        out.push_back(it->second);
}

void QuadMapper::FindNear(const CPoint& pt, std::vector<CObj*>& out) const
{
    std::vector<CObj*> candidates;
    CellObjects(CellOf(pt), candidates);
    const CRect probe = RectAroundPoint(pt, kProbeHalf);
    for (CObj* obj : candidates) {
        CRect b;
        obj->GetBounds(b);
        if (RectsOverlap(b, probe))
            out.push_back(obj);
    }
}
