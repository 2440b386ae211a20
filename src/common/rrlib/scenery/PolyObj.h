// A polyline or polygon scenery object.
#pragma once

#include "scenery/ScnObj.h"

class PolyObj : public ScnObj {
    VM_DECLARE_RUNTIME_CLASS(PolyObj)
public:
    explicit PolyObj(Tracks* tracks) : ScnObj(tracks) { type = RRT_PLY; }
    PolyObj(const PolyObj& other) = default;
    ~PolyObj() override = default;

    CObj* Clone() override
    {
        auto* copy = new PolyObj(*this);
        copy->source = this;
        return copy;
    }
};
