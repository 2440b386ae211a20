/*
 * Runs edits over the selected scenery and keeps what is needed to play them back. Delete, edit,
 * flip and recolour put each object on the inherited record, before any change to it, and leave
 * undo and redo to CRRTask. Group and ungroup record nothing there: they store object numbers,
 * select the objects again on each replay and use a done flag to track which way they last ran.
 * The default style task holds two whole styles and swaps them. Recolouring reads its source from
 * the program-wide painter and copied styles.
 */
#include "undo/ScnSelTasks.h"

#include "scenery/GroupObj.h"
#include "scenery/ScnObj.h"
#include "scenery/ScnObjList.h"
#include "track/Layout.h"
#include "track/Tracks.h"
#include "undo/ScnTaskHelpers.h"

// --- the program-wide style sources

ScnObjStyle& GetPainterStyle()
{
    // Built on the first call and shared from then on; callers change it in place through the
    // reference.
    static ScnObjStyle painter;
    return painter;
}

namespace {

struct CopiedStyle {
    ScnObjStyle style;
    // Kept apart from the style: writing through GetCopiedScnStyle does not raise it, so whoever
    // fills the style must also call SetScnStyleCopied.
    bool copied = false;
};

CopiedStyle& Copied()
{
    static CopiedStyle c;
    return c;
}

ScnObjList& SceneryOf(Layout* layout)
{
    return layout->GetTracks().GetScenery();
}

void DeselectAllScenery(Layout* layout)
{
    SceneryOf(layout).SelectLayer(-1, false);
}

// The spatial index no longer matches the list after a group change that
// the record does not know of.
void SceneryChanged(Layout* layout)
{
    SceneryOf(layout).GetQuadMapper().SetStale();
}

std::vector<int> SelectedNumbers(Layout* layout)
{
    std::vector<int> out;
    for (ScnObj* s : SelectedScenery(*layout))
        out.push_back(s->id);
    return out;
}

} // namespace

ScnObjStyle& GetCopiedScnStyle()
{
    return Copied().style;
}
bool IsScnStyleCopied()
{
    return Copied().copied;
}
void SetScnStyleCopied(bool copied)
{
    Copied().copied = copied;
}

ScnObj* GetSceneryObjectAt(Layout& layout, const CPoint& pt, int tolerance, int layer)
{
    const std::vector<CObj*>& items = layout.GetTracks().GetScenery().Items();
    // From the end of the list backwards, so where objects overlap the later one in the list is
    // taken.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        auto* s = dynamic_cast<ScnObj*>(*it);
        int code = 0;
        if (!s || s->IsHidden() || !s->HitTestScenery(pt, tolerance, code, layer))
            continue;
        // Into the groups down to the member under the point; a group hit
        // between its members stands for itself.
        while (auto* g = dynamic_cast<GroupObj*>(s)) {
            // Each pass goes one group deeper. The layer is not passed on, so it is tested for the
            // outermost object only.
            ScnObj* member = g->HitTestMembers(pt, tolerance, code);
            if (!member)
                break;
            s = member;
        }
        return s;
    }
    return nullptr;
}

bool ScnSelectionMatchesDefault(const Layout& layout, bool fillPart)
{
    const ScnObjStyle& def = GetDefaultScnStyle(false);
    for (ScnObj* s : SelectedScenery(layout)) {
        const ScnObjStyle& st = s->GetStyle();
        const bool same =
            fillPart ? st.fill == def.fill : (st.line == def.line && st.lineWidth == def.lineWidth);
        if (!same)
            return false;
    }
    // An empty selection gets here too and counts as a match.
    return true;
}

// --- delete, edit, flip

CDelScenerySelTask::CDelScenerySelTask(Layout* layout) : CRRTask(layout)
{
    if (!layout)
        return;
    for (ScnObj* s : SelectedScenery(*layout))
        Record(s, UNDO_REMOVED);
    ScnObjList& list = SceneryOf(layout);
    // Backwards, because a removal moves the later items down: with 1 and 2 selected, removing 1
    // first would put the old 2 at index 1 and the loop would step past it.
    for (int i = list.GetCount() - 1; i >= 0; --i)
        if (CObj* obj = list.GetAt(i); obj && obj->IsSelected())
            list.RemoveAt(i);
    list.RebuildIndex();
}

CEditScnObjsTask::CEditScnObjsTask(Layout* layout) : CRRTask(layout)
{
    if (!layout)
        return;
    for (ScnObj* s : SelectedScenery(*layout))
        Record(s, UNDO_MODIFIED);
}

CFlipScnObjTask::CFlipScnObjTask(Layout* layout, bool horizontal) : CRRTask(layout)
{
    if (!layout)
        return;
    for (ScnObj* s : SelectedScenery(*layout)) {
        Record(s, UNDO_MODIFIED);
        s->Flip(horizontal);
        s->ResolveLinks();
    }
}

// --- group and ungroup

CGroupTaskEx::CGroupTaskEx(Layout* layout) : CRRTask(layout)
{
    if (!layout)
        return;
    // Taken once, so that a later redo groups the same objects whatever is selected by then.
    m_members = SelectedNumbers(layout);
    Redo();
}

CGroupTaskEx::~CGroupTaskEx()
{
    // While the task is done the group is in the scenery list and not this task's to delete. A
    // null pointer, when nothing was ever grouped, does no harm here.
    if (!m_done)
        delete m_groupObj;
}

void CGroupTaskEx::Redo()
{
    if (!m_layout || m_done)
        return;
    DeselectAllScenery(m_layout);
    Tracks& tracks = m_layout->GetTracks();
    for (int n : m_members)
        if (ScnObj* s = tracks.FindScnObj(n))
            s->Select();
    ScnObjList& list = SceneryOf(m_layout);
    // Only the first run makes a group. Later runs fill that same object again, so pointers to it
    // held elsewhere stay good.
    if (!m_groupObj)
        m_groupObj = list.GroupSelected();
    else if (!list.GroupSelectedInto(m_groupObj))
        return;
    // With no group made, m_done stays false and Undo returns at once.
    if (!m_groupObj)
        return;
    m_done = true;
    // Read again after each grouping, since Undo finds the group by this number.
    m_group = m_groupObj->id;
    SceneryChanged(m_layout);
}

void CGroupTaskEx::Undo()
{
    if (!m_layout || !m_done)
        return;
    DeselectAllScenery(m_layout);
    ScnObj* group = m_layout->GetTracks().FindScnObj(m_group);
    // The number may be gone or belong to another object by now. Leaving with m_done still true
    // keeps the destructor from deleting a group this task did not get back.
    if (group != m_groupObj)
        return;
    group->Select();
    SceneryOf(m_layout).UngroupKeeping();
    m_done = false;
    SceneryChanged(m_layout);
}

CUngroupTaskEx::CUngroupTaskEx(Layout* layout) : CRRTask(layout)
{
    if (!layout)
        return;
    for (int n : SelectedNumbers(layout))
        m_entries.push_back({n, {}});
    // Both run parallel to m_entries: index i means the same group in all three.
    m_kept.assign(m_entries.size(), nullptr);
    m_owned.assign(m_entries.size(), false);
    Redo();
}

CUngroupTaskEx::~CUngroupTaskEx()
{
    // Decided per entry and not by m_done, because an undo can fail to put back one group and
    // succeed with the others.
    for (size_t i = 0; i < m_kept.size(); ++i)
        if (m_owned[i])
            delete m_kept[i];
}

void CUngroupTaskEx::Redo()
{
    if (!m_layout || m_done)
        return;
    Tracks& tracks = m_layout->GetTracks();
    for (size_t i = 0; i < m_entries.size(); ++i) {
        Entry& e = m_entries[i];
        ScnObj* obj = tracks.FindScnObj(e.group);
        // Only groups come apart; an entry of any other object stays empty
        // so that the undo groups nothing for it.
        if (!obj || !obj->IsGroup()) {
            e.members.clear();
            continue;
        }
        // Selecting one group at a time means at most one is released, and the selection
        // afterwards belongs to this entry alone.
        DeselectAllScenery(m_layout);
        obj->Select();
        const std::vector<GroupObj*> released = SceneryOf(m_layout).UngroupKeeping();
        m_kept[i] = released.empty() ? nullptr : released.front();
        m_owned[i] = m_kept[i] != nullptr;
        // Relies on the released members being left selected: if group 7 held 3 and 4, the entry
        // now lists 3 and 4 for the undo.
        e.members = SelectedNumbers(m_layout);
    }
    m_done = true;
    SceneryChanged(m_layout);
}

void CUngroupTaskEx::Undo()
{
    if (!m_layout || !m_done)
        return;
    Tracks& tracks = m_layout->GetTracks();
    // The last taken apart is made again first.
    for (size_t i = m_entries.size(); i-- > 0;) {
        Entry& e = m_entries[i];
        GroupObj* group = m_kept[i];
        if (!group || !m_owned[i])
            continue;
        // Without this the objects selected for the previous entry would be drawn into this group.
        DeselectAllScenery(m_layout);
        for (int n : e.members)
            if (ScnObj* s = tracks.FindScnObj(n))
                s->Select();
        // Without its members found the group stays out, still this task's.
        if (!SceneryOf(m_layout).GroupSelectedInto(group))
            continue;
        m_owned[i] = false;
        // The next redo looks the group up by the number it has now.
        e.group = group->id;
    }
    m_done = false;
    SceneryChanged(m_layout);
}

// --- recolouring

namespace {

// The style the object takes from the source; the painter keeps parts of
// the object's own style where its own parts are off.
ScnObjStyle RecolorStyle(const ScnObj& obj, const ScnObjStyle& source, bool painter)
{
    ScnObjStyle style = source;
    if (!painter)
        return style;
    const bool fillOn = !source.fill.Is(PaintKind::None);
    const bool lineOn = !source.line.Is(PaintKind::None);
    // With only the line on, everything but the fill comes from the source. With the fill on, the
    // source is taken whole, so a line that is off there also removes the object's line.
    if (!fillOn && lineOn) {
        style.fill = obj.GetStyle().fill;
    } else if (!fillOn && !lineOn) {
        // With both off, only the fill colour is passed on; an object without a fill gets a solid
        // one so that the colour can show.
        style = obj.GetStyle();
        if (style.fill.Is(PaintKind::None))
            style.fill.kind = static_cast<int32_t>(PaintKind::Solid);
        style.fill.color = source.fill.color;
    }
    return style;
}

void UniteBounds(CRect& total, const ScnObj& obj)
{
    CRect b;
    obj.GetBounds(b);
    total.UnionRect(total, b);
}

void Recolor(ScnObj& obj, const ScnObjStyle& source, bool painter, CRect& affected)
{
    // United before and after the change, as a different line width can alter the bounds and the
    // old area needs redrawing too.
    UniteBounds(affected, obj);
    if (auto* group = dynamic_cast<GroupObj*>(&obj)) {
        for (CObj* member : group->GetMembers().Items())
            if (auto* s = dynamic_cast<ScnObj*>(member))
                Recolor(*s, source, painter, affected);
        return;
    }
    const ScnObjStyle style = RecolorStyle(obj, source, painter);
    const ScnObjStyle& old = obj.GetStyle();
    // Must come before SetStyle: old refers to the object's own style, not to a copy.
    if (style.fill.bitmap != old.fill.bitmap || style.line.bitmap != old.line.bitmap) {
        // The picture loaded for the old name would be drawn on.
        obj.SetFillBitmap(style.fill.bitmap);
        obj.UnloadImage();
    }
    obj.ReleaseFont();
    obj.SetStyle(style);
    obj.ResolveLinks();
    UniteBounds(affected, obj);
}

} // namespace

CRecolorSelScnObjsTask::CRecolorSelScnObjsTask(Layout* layout, int tolerance, int layer,
                                               const CPoint& pt, int source)
    : CRRTask(layout)
{
    if (!layout)
        return;
    const bool painter = source == 0;
    // A copy: the source may be the style of an object recoloured here.
    const ScnObjStyle style = painter ? GetPainterStyle() : GetCopiedScnStyle();
    ScnObj* hit = GetSceneryObjectAt(*layout, pt, tolerance, layer);
    std::vector<ScnObj*> targets = SelectedScenery(*layout);
    // Two or more selected objects win over the hit. With one selected, a hit elsewhere replaces
    // it, and a miss leaves it as the target.
    if (hit && targets.size() <= 1)
        targets = {hit};
    for (ScnObj* s : targets) {
        Record(s, UNDO_MODIFIED);
        Recolor(*s, style, painter, m_affected);
    }
}

// --- the default style of new objects

CSetDefaultScnStylesTask::CSetDefaultScnStylesTask(Layout* layout, int tolerance, int layer,
                                                   const CPoint& pt)
    : CRRTask(layout), m_before(GetDefaultScnStyle(false)), m_after(m_before)
{
    // m_after starts as a copy of m_before, so parts other than fill and line are kept, and a miss
    // sets the same default again. This needs m_before declared first.
    if (layout)
        if (ScnObj* s = GetSceneryObjectAt(*layout, pt, tolerance, layer)) {
            const ScnObjStyle& st = s->GetStyle();
            m_after.fill = st.fill;
            m_after.line = st.line;
            // A line without its width would not be the object's line.
            m_after.lineWidth = st.lineWidth;
        }
    Redo();
}

void CSetDefaultScnStylesTask::Redo()
{
    SetDefaultScnStyle(m_after, false);
}

void CSetDefaultScnStylesTask::Undo()
{
    SetDefaultScnStyle(m_before, false);
}
