// The document's operations on scenery for the commands and the view: the
// scenery object under the current tool, the polygon vertex under a point,
// the open properties sheet following the selection, and joining touching
// polylines into one.
#include <algorithm>
#include <vector>

#include <wx/dialog.h>

#include "doc/DocCommands.h"
#include "doc/DocOps.h"
#include "doc/KZMDoc.h"
#include "doc/SceneryCommandServices.h"
#include "kit/ModelessMgr.h"
#include "scenery/GeomUtil.h"
#include "scenery/PolyObj.h"
#include "scenery/ScnObjList.h"
#include "track/Tracks.h"
#include "track/Xfertable.h"
#include "undo/TaskMgr.h"
#include "view/KZMView.h"
#include "view/tools/SceneryTool.h"

namespace {

// Ends of joined lines this close (layout units) meet.
constexpr int kJoinTolerance = 100;

bool MeetsEnd(const CPoint& end, const PolyObj& line)
{
    CPoint first, last;
    if (!line.GetEndPoints(first, last))
        return false;
    return PointDistanceRounded(first, end) <= kJoinTolerance ||
           PointDistanceRounded(last, end) <= kJoinTolerance;
}

bool SameLineStyle(const PolyObj& a, const PolyObj& b)
{
    return a.GetStyle().fill.kind == b.GetStyle().fill.kind &&
           a.GetStyle().line.Equals(b.GetStyle().line);
}

// The join deletes objects outside the undo stack: a task whose record still
// points at one of them could not be played any more, so it goes, with
// every task older than it.
void DropTasksHolding(CTaskMgr& tasks, const std::vector<const RRObj*>& gone)
{
    int newest = -1;
    for (int i = 0; i < tasks.GetCount(); ++i) {
        const auto* task = dynamic_cast<const CRRTask*>(tasks.GetAt(i));
        if (!task)
            continue;
        for (const RRObj* obj : gone)
            if (task->IsRecorded(obj))
                newest = i;
    }
    if (newest >= 0)
        tasks.DropOldestThrough(newest);
}

} // namespace

bool IsVertexSmoothed(const PolyObj& poly, int vertex)
{
    return poly.GetSmooth().count(vertex) != 0;
}

ScnObj* CKZMDoc::GetContextSceneryObject() const
{
    RRObj* obj = GetContextObject(*this);
    switch (GetContextKind()) {
    case KIND_SCENERY:
        return dynamic_cast<ScnObj*>(obj);
    case KIND_XFT:
        if (auto* table = dynamic_cast<Xfertable*>(obj))
            return table->GetScnObj();
        return nullptr;
    default:
        return nullptr;
    }
}

PolyObj* CKZMDoc::FindPolygonVertexAt(const CPoint& point, int& vertex, bool& isEnd)
{
    vertex = -1;
    isEnd = false;
    auto* tool = dynamic_cast<SceneryTool*>(&GetCurrentTool());
    if (!tool || tool->GetKind() != ToolKind::Scenery)
        return nullptr;
    // The tolerance is the first view's.
    if (CKZMView* view = GetFirstView())
        tool->SetView(view);
    return tool->FindPolyAt(m_layout.GetTracks(), point, vertex, isEnd);
}

void CKZMDoc::RefreshSceneryProperties()
{
    CKZMView* view = GetFirstView();
    ModelessMgr* modeless = view ? view->GetModelessMgr() : nullptr;
    if (!modeless)
        return;
    wxDialog* sheet = modeless->FindSheet(kSceneryPropertiesCaption);
    if (sheet && sheet->IsShown())
        GetSceneryCommandServices().SetSceneryPropertiesObjects(*sheet, *this);
}

bool CKZMDoc::JoinPolylines()
{
    Tracks& tracks = m_layout.GetTracks();
    ScnObjList& scenery = tracks.GetScenery();
    PolyObj* selected = nullptr;
    for (CObj* obj : scenery.Items()) {
        auto* poly = dynamic_cast<PolyObj*>(obj);
        if (poly && poly->IsSelected() && !poly->IsClosed()) {
            selected = poly;
            break;
        }
    }
    if (!selected)
        return false;

    std::vector<PolyObj*> candidates;
    for (CObj* obj : scenery.Items()) {
        auto* poly = dynamic_cast<PolyObj*>(obj);
        if (poly && poly != selected && SameLineStyle(*poly, *selected))
            candidates.push_back(poly);
    }

    auto joined = std::make_unique<PolyObj>(*selected);
    std::vector<PolyObj*> gone{selected};
    for (;;) {
        CPoint first, last;
        if (!joined->GetEndPoints(first, last))
            break;
        auto it = std::find_if(candidates.begin(), candidates.end(), [&](const PolyObj* c) {
            return MeetsEnd(first, *c) || MeetsEnd(last, *c);
        });
        if (it == candidates.end())
            break;
        PolyObj* next = *it;
        candidates.erase(it);
        if (joined->JoinSegments(*next, kJoinTolerance))
            gone.push_back(next);
    }
    if (gone.size() < 2)
        return false; // nothing touched it: the line stays as it was

    const std::vector<const RRObj*> goneObjs(gone.begin(), gone.end());
    DropTasksHolding(*m_taskMgr, goneObjs);
    for (PolyObj* poly : gone)
        tracks.DeleteScnObj(poly);
    joined->RecalcBounds();
    PolyObj* line = joined.release();
    scenery.Add(line);
    scenery.GetNumberSet().Add(line->id);
    tracks.MarkListsChanged();
    return true;
}
