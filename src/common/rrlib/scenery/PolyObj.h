// A polyline or polygon scenery object: a chain of straight segments, open
// or closed, whose rectangle is the box of its vertices. The segment points
// are stored unturned; the object's angle and those of its groups apply to
// them as to the corners of every scenery object.
#pragma once

#include <set>
#include <vector>

#include "scenery/LineObj.h"
#include "scenery/ScnObj.h"

class CArc;

class PolyObj : public ScnObj {
    VM_DECLARE_RUNTIME_CLASS(PolyObj)
public:
    // No segments, open.
    explicit PolyObj(Tracks* tracks);
    // The one segment a → b.
    PolyObj(Tracks* tracks, const CPoint& a, const CPoint& b);
    // The closed, filled outline of the rectangle, clockwise from its
    // top-left corner.
    PolyObj(Tracks* tracks, const CRect& r);
    PolyObj(const PolyObj& other);
    PolyObj& operator=(const PolyObj&) = delete;
    ~PolyObj() override = default;

    static PolyObj* PolyObjFromSegment(Tracks* tracks, const CPoint& p, const CPoint& q)
    {
        return new PolyObj(tracks, p, q);
    }

    CObj* Clone() override;
    void CopyFrom(const CObj* other) override;
    void ExchangeXml(QXElement& elem, bool load) override;
    CString GetTypeName() const override { return "poly"; }
    void GetBounds(CRect& bounds) const override;
    void MoveBy(int dx, int dy) override;
    // The segment points are mapped from the old rectangle onto the new one.
    void SetRect(const CRect& r) override;
    // Vertex codes −2 − n, handle codes, or 15 on an edge or inside;
    // layerFilter −1 takes any layer.
    bool HitTestScenery(const CPoint& pt, int slop, int& code, int layerFilter) const override;
    bool IsPoly() const override { return true; }
    // Mirrors every segment point about the centre of the rectangle, then
    // flips as every scenery object does.
    void Flip(bool horizontal) override;
    // In point-edit mode the world vertices replace the contents, else the
    // eight handle points of the object are appended.
    void GetHandlePoints(std::vector<CPoint>& out) const override;
    // The rectangle becomes the box of the vertices, at least 2 each way.
    void RecalcBounds() override;
    // The scenery object's renderer; the polygon renderer also receives
    // the unturned vertices, the closed flag, the smooth set and, as its
    // guide flag, the selection.
    Renderer* Render(const RotationList* chain, Renderer* renderer) override;

    // --- building
    // Attaches p–q at an end it meets (both coordinates within the
    // tolerance; 0 means exactly). False for an empty or closed polyline or
    // when neither point meets an end. atFront tells that it went first.
    bool AttachSegment(const CPoint& p, const CPoint& q, int tolerance, bool& atFront);
    // Attaches the other polyline's segments at whichever end they meet.
    bool JoinSegments(const PolyObj& other, int tolerance);
    // Closes the chain, adding the closing segment unless the ends lie
    // within 6 of each other.
    void Close();
    void AppendSegment(const CPoint& a, const CPoint& b);
    // The arc as a chain of chords at least 16 units long.
    void AppendArc(const CArc& arc);
    // The closed, filled outline of a band of the width along the arc.
    void AppendArcBand(const CArc& arc, int width, const CString& fill);
    // The closed, filled outline of a band of the width along a–b, reaching
    // 25 beyond either end.
    void AppendStraightBand(const CPoint& a, const CPoint& b, int width, const CString& fill);

    // --- vertices
    // p1 of every segment, and p2 of the last when open.
    std::vector<CPoint> GetVertexPoints() const;
    // The vertices turned as the object and its groups are turned.
    std::vector<CPoint> GetWorldVertexPoints() const;
    // The first and last world vertex; false when empty or closed.
    bool GetEndPoints(CPoint& first, CPoint& last) const;
    // Index of the first world vertex within the slop (0 means 6); −1 when none.
    int FindVertexAt(const CPoint& pt, int slop) const;
    // Index i of the first edge from world vertex i to i + 1 (the last edge
    // back to vertex 0, open or not) that the point hits; −1 when none.
    int FindEdgeAt(const CPoint& pt, int slop) const;
    // −2, or the code of the last vertex of an open polyline or beyond.
    bool IsEndVertexCode(int code) const;
    // The vertex ends of the segments on either side move; the rectangle
    // is not recomputed. Out-of-range numbers are ignored.
    void MoveVertex(int n, const CPoint& pt);
    // Segments from each vertex to the next, and back to the first when closed.
    void SetFromPoints(const std::vector<CPoint>& vertices);
    // One segment per pair of points; an unpaired last point is ignored.
    void AddSegmentPairs(const std::vector<CPoint>& points);
    void SetVertexSmooth(int index, bool on);
    // Every vertex of a polygon, or every inner vertex of an open polyline.
    void SetAllVerticesSmooth(bool on);

    const std::vector<LineObj>& GetSegments() const { return m_segments; }
    std::vector<LineObj>& GetSegments() { return m_segments; }
    int GetSegmentCount() const { return static_cast<int>(m_segments.size()); }
    const std::set<int>& GetSmooth() const { return m_smooth; }
    void SetSmooth(const std::set<int>& s) { m_smooth = s; }
    bool IsClosed() const { return m_closed; }
    void SetClosed(bool on) { m_closed = on; }
    bool IsEditPoints() const { return m_editPoints; }
    void SetEditPoints(bool on) { m_editPoints = on; }

private:
    void CopyPolyPart(const PolyObj& o);
    // Rectangle and shape after the segments changed.
    void SegmentsChanged();
    // Appends the flattened path points as chords, as the arc outline does;
    // false when the path is too short to give a first chord.
    bool AppendThinned(const std::vector<CPoint>& path);

    std::vector<LineObj> m_segments;
    bool m_closed = false;
    bool m_editPoints = false;
    std::set<int> m_smooth; // indexes of vertices drawn as curves
};
