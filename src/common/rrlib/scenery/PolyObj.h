// A polyline or polygon scenery object: a chain of vertices, closed or open.
#pragma once

#include <set>
#include <vector>

#include "scenery/ScnObj.h"

class CArc;

class PolyObj : public ScnObj {
    VM_DECLARE_RUNTIME_CLASS(PolyObj)
public:
    explicit PolyObj(Tracks* tracks);
    // A closed polygon along the rectangle's four corners.
    PolyObj(Tracks* tracks, const CRect& r);
    PolyObj(const PolyObj& other) = default;
    ~PolyObj() override = default;

    // An open polyline of the one segment p–q.
    static PolyObj* PolyObjFromSegment(Tracks* tracks, const CPoint& p, const CPoint& q);

    CObj* Clone() override;
    void CopyFrom(const CObj* other) override;
    void ExchangeXml(QXElement& elem, bool load) override;
    // The element name.
    CString GetTypeName() const override { return "poly"; }
    void MoveBy(int dx, int dy) override;
    // The vertices are scaled into the new rectangle.
    void SetRect(const CRect& r) override;
    void GetBounds(CRect& bounds) const override;

    // A segment continues the chain when it starts at its last vertex.
    void AppendSegment(const CPoint& p, const CPoint& q);
    // The arc from its start to its end in straight pieces of at most 5 degrees.
    void AppendArc(const CArc& arc);
    // Replaces the shape by the closed outline of a band of the width around
    // the segment, reaching 25 units beyond either end, filled by the text.
    void MakeBand(const CPoint& p, const CPoint& q, int width, const CString& fill);
    // Replaces the shape by the closed band between the arc's radius ± width/2.
    void MakeBand(const CArc& arc, int width, const CString& fill);

    // The first and last vertex; false without vertices.
    bool GetEndPoints(CPoint& p, CPoint& q) const;
    const std::vector<CPoint>& GetVertices() const { return m_vertices; }
    bool IsClosed() const { return m_closed != 0; }
    void SetClosed(bool on) { m_closed = on ? 1 : 0; }
    // The rectangle spanned by the vertices.
    void RecomputeRect();

private:
    std::vector<CPoint> m_vertices;
    std::set<int> m_smooth; // indexes of smoothed vertices
    uint8_t m_closed = 0;
};
