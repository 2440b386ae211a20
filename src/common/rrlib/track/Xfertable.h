// A transfer table: a rectangular pit whose bridge tracks move straight
// across it instead of turning.
#pragma once

#include "track/Turntable.h"

class Xfertable : public Turntable {
    VM_DECLARE_RUNTIME_CLASS(Xfertable)
public:
    Xfertable(const CPoint& centre, Tracks* tracks, int radius, int bridgeTrack)
        : Turntable(centre, tracks, radius, bridgeTrack)
    {
        type = RRT_XFT;
    }
    Xfertable(const Xfertable&) = default;
    ~Xfertable() override = default;

    CObj* Clone() override
    {
        auto* copy = new Xfertable(*this);
        copy->source = this;
        return copy;
    }
    bool IsTurntable() const override { return false; }
    bool IsXfertable() const override { return true; }
};
