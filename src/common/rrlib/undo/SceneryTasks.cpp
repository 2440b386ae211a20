#include "undo/SceneryTasks.h"

#include <set>

#include <wx/image.h>

#include "foundation/Filename.h"
#include "foundation/RectMapping.h"
#include "scenery/PolyObj.h"
#include "scenery/ScnObj.h"
#include "scenery/ScnObjStyle.h"
#include "track/Layout.h"
#include "track/Tracks.h"
#include "undo/ScnTaskHelpers.h"

// --- helpers shared by the scenery tasks

void TakeScnObjOut(Layout* layout, ScnObj* obj)
{
    if (!layout || !obj)
        return;
    ScnObjList& list = layout->GetTracks().GetScenery();
    if (list.Remove(obj) >= 0)
        list.GetNumberSet().Remove(obj->id);
}

std::vector<ScnObj*> SelectedScenery(const Layout& layout)
{
    std::vector<ScnObj*> out;
    for (CObj* obj : layout.GetTracks().GetScenery().Items())
        if (auto* s = dynamic_cast<ScnObj*>(obj); s && s->IsSelected())
            out.push_back(s);
    return out;
}

namespace {

ScnObj* ScnAt(Layout* layout, int index)
{
    return dynamic_cast<ScnObj*>(layout->GetTracks().GetScenery().GetAt(index));
}

} // namespace

// --- new objects

CNewScnObjTask::CNewScnObjTask(Layout* layout, const CRect& rect, int kind, int layer,
                               const CString& text, const CString& picturePath)
    : CRRTask(layout)
{
    if (!layout)
        return;
    m_obj = ScnAt(layout, layout->GetTracks().NewScnObj(rect, kind));
    if (!m_obj)
        return;
    m_obj->SetLayer(layer);
    ApplyDefaultScnStyle(*m_obj, false);
    if (!text.IsEmpty()) {
        m_obj->SetText(text);
        // A text object shows its text alone, broken into lines.
        m_obj->GetStyle().ClearPaints();
        m_obj->GetStyle().wrap = true;
    }
    if (!picturePath.IsEmpty()) {
        m_obj->SetFillPicture(picturePath);
        m_obj->LoadFillImage();
    }
    m_obj->ResolveLinks();
    Record(m_obj, UNDO_ADDED);
}

CNewPolyObjTask::CNewPolyObjTask(Layout* layout, const CPoint& p1, const CPoint& p2, int layer)
    : CRRTask(layout)
{
    if (!layout)
        return;
    m_poly = dynamic_cast<PolyObj*>(ScnAt(layout, layout->GetTracks().NewPolyObj(p1, p2)));
    if (!m_poly)
        return;
    m_poly->SetLayer(layer);
    ApplyDefaultScnStyle(*m_poly, false);
    // A line that draws nothing could not be seen, let alone picked.
    if (m_poly->GetStyle().line.Is(PaintKind::None))
        m_poly->GetStyle().SetNewPolylineStyle();
    m_poly->ResolveLinks();
    Record(m_poly, UNDO_ADDED);
}

// --- extending, joining, closing

CAddToPolyObjTask::CAddToPolyObjTask(Layout* layout, PolyObj* poly, const CPoint& p1,
                                     const CPoint& p2, int tolerance, bool smooth)
    : CRRTask(layout)
{
    if (!poly)
        return;
    Record(poly, UNDO_MODIFIED);
    bool atFront = false;
    if (!poly->AttachSegment(p1, p2, tolerance, atFront) || !smooth)
        return;
    const int count = poly->GetSegmentCount();
    poly->SetVertexSmooth(atFront ? 1 : count - 1, true);
    // A segment that closed the chain makes a second joint at the other end.
    if (poly->IsClosed())
        poly->SetVertexSmooth(atFront ? count - 1 : 0, true);
    poly->ResolveLinks();
}

CJoinPolyObjsTask::CJoinPolyObjsTask(Layout* layout, PolyObj* first, PolyObj* second,
                                     const CPoint& p1, const CPoint& p2, int tolerance, bool smooth)
    : CRRTask(layout)
{
    if (!first)
        return;
    Record(first, UNDO_MODIFIED);
    bool atFront = false;
    if (!first->AttachSegment(p1, p2, tolerance, atFront))
        return;
    // Both ends on one polyline: the segment closed it.
    if (!second || second == first || first->IsClosed())
        return;
    const int joint = atFront ? 1 : first->GetSegmentCount() - 1;
    if (!first->JoinSegments(*second, tolerance)) {
        if (smooth)
            first->SetVertexSmooth(joint, true);
        return;
    }
    if (smooth) {
        // The segments of the second polyline that went on before the
        // joint move the joint along by their count.
        const int shift = atFront ? second->GetSegmentCount() : 0;
        const int near = joint + shift;
        first->SetVertexSmooth(near, true);
        first->SetVertexSmooth(atFront ? near - 1 : near + 1, true);
    }
    first->ResolveLinks();
    // Only once its segments are in the first; the record owns it now.
    Record(second, UNDO_REMOVED);
    TakeScnObjOut(layout, second);
}

CClosePolyObjTask::CClosePolyObjTask(Layout* layout, PolyObj* poly) : CRRTask(layout)
{
    if (!poly)
        return;
    Record(poly, UNDO_MODIFIED);
    poly->Close();
    poly->ResolveLinks();
}

// --- deleting a segment

CDelPolySegTask::CDelPolySegTask(Layout* layout, PolyObj* poly, int segment) : CRRTask(layout)
{
    if (!layout || !poly || segment < 0 || segment >= poly->GetSegmentCount())
        return;
    // Only a line of the scenery list itself: a group member cannot be taken out.
    if (layout->GetTracks().GetScenery().IndexOf(poly) < 0)
        return;
    const std::vector<LineObj> all = poly->GetSegments();
    std::vector<LineObj> before(all.begin(), all.begin() + segment);
    std::vector<LineObj> after(all.begin() + segment + 1, all.end());
    // Smooth marks follow their vertices: vertex v of the old chain is
    // vertex v of the first part and v - segment - 1 of the second.
    std::set<int> smoothBefore, smoothAfter;
    for (int v : poly->GetSmooth()) {
        if (v >= 1 && v < segment)
            smoothBefore.insert(v);
        else if (v > segment + 1 && v < static_cast<int>(all.size()))
            smoothAfter.insert(v - segment - 1);
    }

    if (before.empty() && after.empty()) {
        // The only segment: nothing of the polyline is left.
        Record(poly, UNDO_REMOVED);
        TakeScnObjOut(layout, poly);
        return;
    }
    Record(poly, UNDO_MODIFIED);
    // With the first segment gone the rest stays in the polyline itself, so
    // that no polyline without segments is left behind.
    const bool keepRest = before.empty();
    poly->GetSegments() = keepRest ? after : before;
    poly->SetSmooth(keepRest ? smoothAfter : smoothBefore);
    poly->SetClosed(false);
    poly->RecalcBounds();
    poly->ResolveLinks();
    if (keepRest || after.empty())
        return;

    auto* rest = dynamic_cast<PolyObj*>(
        ScnAt(layout, layout->GetTracks().NewPolyObj(after.front().p1, after.front().p2)));
    if (!rest)
        return;
    rest->SetStyle(poly->GetStyle());
    rest->SetLayer(poly->GetLayer());
    rest->GetSegments() = after;
    rest->SetSmooth(smoothAfter);
    rest->RecalcBounds();
    rest->ResolveLinks();
    Record(rest, UNDO_ADDED);
}

// --- a rectangle made a polygon

CPolyFromRectObjTask::CPolyFromRectObjTask(Layout* layout, ScnObj* rectObj) : CRRTask(layout)
{
    if (!layout || !rectObj)
        return;
    ScnObjList& list = layout->GetTracks().GetScenery();
    // A group's member is not the list's to replace.
    if (list.IndexOf(rectObj) < 0)
        return;
    auto* poly =
        dynamic_cast<PolyObj*>(ScnAt(layout, layout->GetTracks().NewPolyFromRect(rectObj->rect)));
    if (!poly)
        return;
    poly->SetLayer(rectObj->GetLayer());
    poly->SetStyle(rectObj->GetStyle());
    poly->SetText(rectObj->GetText());
    poly->SetRotation(rectObj->GetRotation());
    poly->ResolveLinks();
    Record(poly, UNDO_ADDED);
    Record(rectObj, UNDO_REMOVED);
    TakeScnObjOut(layout, rectObj);
}

// --- dropped files

CAddScnObjsTask::CAddScnObjsTask(Layout* layout, const ScnDropRecord& drop, int layer, bool snap)
    : CRRTask(layout)
{
    if (!layout)
        return;
    for (const CString& path : drop.paths) {
        // A scenery file may add several objects; each goes on the record.
        const size_t first = m_undo.GetEntries().size();
        if (layout->GetTracks().AddSceneryItemAt(path, drop.point, snap, &m_undo) < 0)
            continue;
        const std::vector<UndoEntry>& entries = m_undo.GetEntries();
        for (size_t i = first; i < entries.size(); ++i)
            if (auto* s = dynamic_cast<ScnObj*>(entries[i].object)) {
                s->SetLayer(layer);
                s->Select();
            }
    }
}

// --- a picture for the selected objects

CLoadBmapScnTask::CLoadBmapScnTask(Layout* layout, const CString& picturePath) : CRRTask(layout)
{
    if (!layout || picturePath.IsEmpty())
        return;
    CString name = FileNameOf(ToInternalSeparators(picturePath));
    name.MakeLower();
    const bool tile = name.Find("background") >= 0 || name.Find("texture") >= 0;
    for (ScnObj* obj : SelectedScenery(*layout)) {
        Record(obj, UNDO_MODIFIED);
        obj->SetFillPicture(picturePath);
        obj->UnloadImage();
        PaintSpec& fill = obj->GetStyle().fill;
        if (tile) {
            fill.tiled = true;
        } else {
            fill.tiled = false;
            fill.noDistort = true;
            if (const wxImage* image = obj->HasBitmapFill() ? obj->LoadFillImage() : nullptr) {
                const CRect fit = FitRectKeepAspect(
                    CRect(0, 0, image->GetWidth(), image->GetHeight()), obj->rect);
                obj->SetRect(fit);
            }
        }
        obj->ResolveLinks();
    }
}
