// The scenery object list of a layout's Tracks.
#pragma once

#include <vector>

#include "track/RRObjList.h"

class ScnObj;

class ScnObjList : public RRObjList {
    VM_DECLARE_RUNTIME_CLASS(ScnObjList)
public:
    ScnObjList() = default;
    ~ScnObjList() override = default;

    // The smallest number that no scenery object holds, group members
    // included, so that a fresh number never repeats a member's.
    int NextFreeId() override;

    // Every scenery object, the members of groups included, depth first.
    std::vector<ScnObj*> GetFlatList() const;
    // The first object of the flat list whose display name, with or without
    // its number, equals the text ignoring case; null when none.
    ScnObj* FindByDisplayName(const CString& name) const;
};
