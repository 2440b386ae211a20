// The undoable edits of the selected scenery as a whole: deleting,
// grouping and ungrouping, flipping, the record the scenery properties sheet
// pushes, recolouring with the painter or a copied style, and making an
// object's style the default for new objects.
#pragma once

#include <vector>

#include "CString.h"
#include "Geometry.h"
#include "scenery/ScnObjStyle.h"
#include "undo/Task.h"

class GroupObj;
class Layout;
class ScnObj;

// The scenery object hit within the tolerance on the layer (-1 any); a hit
// group gives the member hit. Null when none.
ScnObj* GetSceneryObjectAt(Layout& layout, const CPoint& pt, int tolerance, int layer);

// The two program-wide style sources: the painter's style (chosen on the
// tool bar) and the copied style (Copy Style), with its copied flag.
ScnObjStyle& GetPainterStyle();
ScnObjStyle& GetCopiedScnStyle();
bool IsScnStyleCopied();
void SetScnStyleCopied(bool copied);

// Every selected scenery object's style equals the first default style in
// the part compared: the fill with fillPart, else the line and its width.
bool ScnSelectionMatchesDefault(const Layout& layout, bool fillPart);

class CDelScenerySelTask : public CRRTask {
public:
    explicit CDelScenerySelTask(Layout* layout);
    CString GetName() const override { return "Delete Scenery"; }
};

// Group and ungroup find their objects again by number on every replay.
// A group they take apart is kept, not deleted, and made again from the
// same object: other tasks on the stack may have recorded it.
class CGroupTaskEx : public CRRTask {
public:
    explicit CGroupTaskEx(Layout* layout);
    ~CGroupTaskEx() override;
    CString GetName() const override { return "Group Scenery"; }
    void Undo() override;
    void Redo() override;
    int GetGroupNumber() const { return m_group; }
    // False when nothing was grouped (nothing selected, or the group was
    // refused): the task then has nothing to undo.
    bool IsDone() const { return m_done; }

private:
    std::vector<int> m_members;
    int m_group = -1;
    GroupObj* m_groupObj = nullptr;
    bool m_done = false; // else the group, emptied, is this task's
};

class CUngroupTaskEx : public CRRTask {
public:
    explicit CUngroupTaskEx(Layout* layout);
    ~CUngroupTaskEx() override;
    CString GetName() const override { return "Ungroup Scenery"; }
    void Undo() override;
    void Redo() override;

    struct Entry {
        int group = -1;
        std::vector<int> members;
    };
    const std::vector<Entry>& GetEntries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
    // Per entry, the group taken apart, and whether it is out of the list
    // and so this task's to delete.
    std::vector<GroupObj*> m_kept;
    std::vector<bool> m_owned;
    bool m_done = false;
};

// Records the selected scenery before the properties sheet changes it.
class CEditScnObjsTask : public CRRTask {
public:
    explicit CEditScnObjsTask(Layout* layout);
    CString GetName() const override { return "Modify Scenery"; }
};

class CFlipScnObjTask : public CRRTask {
public:
    CFlipScnObjTask(Layout* layout, bool horizontal);
    CString GetName() const override { return "Flip Scenery"; }
};

// Source 0 the painter's style, 1 the copied style. The object at the point
// alone when at most one object is selected, else every selected object.
class CRecolorSelScnObjsTask : public CRRTask {
public:
    CRecolorSelScnObjsTask(Layout* layout, int tolerance, int layer, const CPoint& pt, int source);
    CString GetName() const override { return "Color Scenery"; }
    CRect GetAffectedRect() const override { return m_affected; }

protected:
    CRect m_affected;
};

class CPasteScnStylesTask : public CRecolorSelScnObjsTask {
public:
    CPasteScnStylesTask(Layout* layout, int tolerance, int layer, const CPoint& pt)
        : CRecolorSelScnObjsTask(layout, tolerance, layer, pt, 1)
    {}
    CString GetName() const override { return "Paste Scenery Style"; }
};

// The line and fill of the object at the point become those of the first
// default scenery style; objects already made keep theirs.
class CSetDefaultScnStylesTask : public CRRTask {
public:
    CSetDefaultScnStylesTask(Layout* layout, int tolerance, int layer, const CPoint& pt);
    CString GetName() const override { return "Use As Default Scenery Style"; }
    void Undo() override;
    void Redo() override;

private:
    ScnObjStyle m_before;
    ScnObjStyle m_after;
};
