// The scenery object list of a layout's Tracks.
#pragma once

#include <vector>

#include "track/RRObjList.h"

class Layout;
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

    // Appends the objects of a ".scn" file, made on the layout's Tracks.
    // False, with the list unchanged, when the file is missing or empty, is
    // not XML or its root is not "scenery".
    bool LoadScnFile(Layout* layout, const CString& path);
    // Fill picture names relative to the data folder's "Scenery" folder
    // become full paths where that file exists; others stay as they are.
    void ResolveBitmapPaths();

    // The scenery file placed last in this run, the default name offered
    // when a selection is saved as a scenery file.
    static CString GetLastScnFile();
    static void SetLastScnFile(const CString& path);
};
