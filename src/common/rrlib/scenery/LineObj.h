// One straight segment of a polyline scenery object. Never stored on its
// own: the polyline writes its vertices.
#pragma once

#include "track/RRObj.h"

class LineObj : public RRObj {
    VM_DECLARE_RUNTIME_CLASS(LineObj)
public:
    LineObj() { type = RRT_LIN; }
    LineObj(const CPoint& a, const CPoint& b);
    LineObj(const LineObj&) = default;
    LineObj& operator=(const LineObj&) = default;
    ~LineObj() override = default;

    CObj* Clone() override;
    // The box of the two ends.
    void GetBounds(CRect& bounds) const override;
    void MoveBy(int dx, int dy) override;

    bool operator==(const LineObj& o) const { return p1 == o.p1 && p2 == o.p2; }

    CPoint p1; // start
    CPoint p2; // end
};
