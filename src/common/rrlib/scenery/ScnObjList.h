// The scenery object list of a layout's Tracks.
#pragma once

#include "track/RRObjList.h"

class ScnObjList : public RRObjList {
    VM_DECLARE_RUNTIME_CLASS(ScnObjList)
public:
    ScnObjList() = default;
    ~ScnObjList() override = default;
};
