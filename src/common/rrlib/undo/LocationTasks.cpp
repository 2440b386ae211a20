#include "undo/LocationTasks.h"

#include <algorithm>
#include <climits>

#include "foundation/Settings.h"
#include "scenery/ScnObj.h"
#include "scenery/ScnObjStyle.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"

namespace {

// Zero-height bounds of a level straight track count too.
CPoint CentreOfBounds(const std::set<RRObj*>& objects)
{
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (const RRObj* obj : objects) {
        CRect b;
        obj->GetBounds(b);
        left = std::min(left, b.left);
        top = std::min(top, b.top);
        right = std::max(right, b.right);
        bottom = std::max(bottom, b.bottom);
    }
    if (left > right)
        return CPoint();
    return CPoint(static_cast<int>((static_cast<int64_t>(left) + right) / 2),
                  static_cast<int>((static_cast<int64_t>(top) + bottom) / 2));
}

} // namespace

CNewLocnTaskEx::CNewLocnTaskEx(Layout* layout, const std::set<RRObj*>& tracks,
                               const TrackLocn& location, wxDC* dc)
    : CRRTask(layout), m_location(location)
{
    const CString name = m_location.GetName();
    std::set<Track*> pieces;
    for (RRObj* obj : tracks) {
        Record(obj, UNDO_MODIFIED);
        obj->SetTag(name);
        obj->AddFlags(RRF_HIDE_LABEL);
        if (auto* track = dynamic_cast<Track*>(obj))
            pieces.insert(track);
    }
    if (Track* middle = layout->GetTracks().FindTrack(FindTrackNearestSetCentre(pieces)))
        middle->ClearFlags(RRF_HIDE_LABEL);
    if (GetSettings().GetBool(SettingNo::LocNameAutoCreate))
        AddNameLabel(tracks, dc);
    AddRow();
}

void CNewLocnTaskEx::AddNameLabel(const std::set<RRObj*>& tracks, wxDC* dc)
{
    const CString name = m_location.GetName();
    if (name.IsEmpty() || tracks.empty())
        return;
    const CPoint centre = CentreOfBounds(tracks);
    Tracks& container = m_layout->GetTracks();
    const int index = container.NewScnObj(
        CRect(centre.x - 10, centre.y - 10, centre.x + 10, centre.y + 10), SCN_RECT);
    auto* label = dynamic_cast<ScnObj*>(container.GetScenery().GetAt(index));
    if (!label)
        return;
    ApplyDefaultScnStyle(*label, true);
    label->SetLayer(0);
    label->SetText(name);
    label->GetStyle().wrap = false;
    if (dc) {
        int lineHeight = 0;
        CRect text = label->CalcTextRect(*dc, lineHeight);
        const CPoint at = text.CenterPoint();
        // Centred on the tracks, lifted above them by its line height.
        text.OffsetRect(centre.x - at.x, centre.y - at.y - lineHeight);
        label->SetRect(text);
    }
    label->RefreshGeometry();
    Record(label, UNDO_ADDED);
}

void CNewLocnTaskEx::AddRow()
{
    if (TrackLocnMgr* locations = m_layout->GetTrackLocnMgr()) {
        locations->AddOrUpdate(m_location);
        locations->GetIdSet().Add(m_location.id);
    }
}

void CNewLocnTaskEx::Undo()
{
    if (m_undo.IsUndone())
        return;
    CRRTask::Undo();
    if (TrackLocnMgr* locations = m_layout->GetTrackLocnMgr()) {
        locations->RemoveAt(locations->FindIndexById(m_location.id));
        locations->GetIdSet().Remove(m_location.id);
    }
}

void CNewLocnTaskEx::Redo()
{
    if (!m_undo.IsUndone())
        return;
    CRRTask::Redo();
    AddRow();
}
