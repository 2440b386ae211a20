// A train: a layout object owned by the layout's Trains.
#pragma once

#include "track/RRObj.h"

class Trains;

class Train : public RRObj {
    VM_DECLARE_RUNTIME_CLASS(Train)
public:
    // An empty train belonging to that collection.
    explicit Train(Trains* owner) : m_owner(owner) { type = RRT_TRN; }
    Train(const Train&) = default;
    ~Train() override = default;

    Trains* GetOwner() const { return m_owner; }

private:
    Trains* m_owner = nullptr;
};
