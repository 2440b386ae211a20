// The scenery object list: the scenery of a layout's Tracks, the members of
// a group and the temporary lists of commands. Drawing order is list order:
// later objects lie on top.
#pragma once

#include <vector>

#include "track/RRObjList.h"

class CRect;
class GroupObj;
class Layout;
class ScnObj;
class wxDC;

// Shown when grouping is refused because the groups would nest too deep.
extern const char* const kGroupTooDeepMessage;

class ScnObjList : public RRObjList {
    VM_DECLARE_RUNTIME_CLASS(ScnObjList)
public:
    ScnObjList() = default;
    ~ScnObjList() override = default;

    // The smallest number that no scenery object holds, group members
    // included, so that a fresh number never repeats a member's.
    int NextFreeId() override;

    // Every scenery object, the members of groups included, depth first:
    // each object, then (for a group) its members the same way. Made afresh
    // on each call, so it always follows the membership of nested groups.
    std::vector<ScnObj*> GetFlatList() const;
    // The same order appended to out.
    void CollectFlat(std::vector<ScnObj*>& out) const;
    // The first object of the flat list whose display name, with or without
    // its number, equals the text ignoring case; null when none.
    ScnObj* FindByDisplayName(const CString& name) const;

    // --- grouping
    // The selected objects, in list order, become the members of a new
    // group on the first one's Tracks and layer; the group goes on top and
    // is selected. Null when nothing is selected, and null with a message
    // (nothing changed) when the group would nest too deep for a layout
    // file to be read back (SelectedFitInAGroup).
    GroupObj* GroupSelected();
    // A group around the selected objects, written at the top of a layout's
    // scenery, stays within the nesting that reading accepts.
    bool SelectedFitInAGroup() const;
    // Every selected group hands its members to this list (after all other
    // objects, selected, where they were drawn) and is deleted.
    void Ungroup();
    // The same, but the emptied groups leave the list undeleted and are
    // handed to the caller, so that pointers kept to them stay good.
    std::vector<GroupObj*> UngroupKeeping();
    // The selected objects become the members of the given group, which
    // has none and is in no list, as GroupSelected makes them; the group
    // loses any turn of its own (its former members took it when it was
    // ungrouped). False, with nothing changed, when nothing is selected
    // or the selection does not fit in a group.
    bool GroupSelectedInto(GroupObj* group);

    // --- drawing order
    // The selected objects go after (toFront) or before the others, each
    // run keeping its order.
    void MoveSelectedToEnd(bool toFront);
    // Each selected object passes its nearest neighbour on the same layer
    // whose bounds meet its own, so that every step changes what is seen.
    void MoveSelectedOneStep(bool forward);
    void BringToFront() { MoveSelectedToEnd(true); }
    void SendToBack() { MoveSelectedToEnd(false); }
    void BringForward() { MoveSelectedOneStep(true); }
    void SendBackward() { MoveSelectedOneStep(false); }

    // --- layers and selection
    // Objects of the list (not of groups) on the layer, or all for -1.
    void SelectLayer(int layer, bool select);
    // Every scenery object of the list takes the layer; others are skipped.
    static void SetLayerOfAll(CObjList& list, int layer);
    // An object of the list (not of groups) has a layer other than 0.
    bool AnyLayered() const;
    void SetParentOfAll(GroupObj* group);
    // The target lets go of its pointers (deleting nothing) and takes the
    // selected objects, which stay owned here. True when any was taken.
    bool CollectSelected(CObjList& target) const;
    // Objects drawn over the trains that meet the rectangle, groups and
    // hidden objects left out, in flat order.
    std::vector<ScnObj*> CollectOnTopInRect(const CRect& r) const;
    // The object given, or else every (selected) object, is an open
    // polyline or a group made only of them; false when none was looked at.
    bool AllOpenPolylines(bool selectedOnly, const ScnObj* obj) const;
    void DrawAll(wxDC& dc);

    // --- scenery files
    // Writes the objects to a ".scn" file, numbered 1, 2, 3 … in flat order
    // for the file only, and removes the file's old thumbnail. False, with
    // the reason in *error when given, when the file could not be written;
    // the old file and its thumbnail then stay.
    bool SaveScnFile(Layout* layout, const CString& path, CString* error = nullptr);
    // Appends the objects of a ".scn" file, made on the layout's Tracks.
    // False, with the list unchanged, when the file is missing or empty, is
    // not XML or its root is not "scenery".
    bool LoadScnFile(Layout* layout, const CString& path);
    // Fill picture names relative to the data folder's "Scenery" folder
    // become full paths where that file exists; others stay as they are.
    void ResolveBitmapPaths();
    // With save, the flat list's numbers are pushed onto ids and the objects
    // numbered 1, 2, 3 …; without, they take their numbers back from ids.
    void RenumberIds(std::vector<int>& ids, bool save);

    // The scenery file placed last in this run, the default name offered
    // when a selection is saved as a scenery file.
    static CString GetLastScnFile();
    static void SetLastScnFile(const CString& path);
};

// The thumbnail picture beside a ".scn" file: "_<base name>_tn.png".
CString ScnThumbnailPath(const CString& scnPath);
// The same for a path with forward slashes (a web folder listing): every
// occurrence of the file name in the path becomes the thumbnail's name.
CString ScnThumbnailUrl(const CString& path);
