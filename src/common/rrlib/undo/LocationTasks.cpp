/*
 * Creates and edits operations locations through tasks whose constructors make the edit at once
 * and whose Undo and Redo replay it. Two kinds of state travel together: layout objects are
 * recorded with the base task, which puts them back, while the location row lives in the layout's
 * TrackLocnMgr and is handled here. An object has to be recorded before it is changed, since the
 * record copies it at that moment.
 */
#include "undo/LocationTasks.h"

#include <algorithm>
#include <climits>

#include "foundation/Settings.h"
#include "ops/CarReportMgr.h"
#include "scenery/ScnObj.h"
#include "scenery/ScnObjStyle.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"

namespace {

// Zero-height bounds of a level straight track count too.
CPoint CentreOfBounds(const std::set<RRObj*>& objects)
{
    // Inverted start values let the first object set all four sides. An empty set leaves them
    // inverted, which the left > right test turns into a default point.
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
    // Summed in 64 bits because two large int coordinates could overflow; sides at 100 and 301
    // give 401 / 2 = 200.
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
    // Every label was hidden above, so this shows a single one again; when no track is found, all
    // stay hidden.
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
        // With the centre at (200, 100), text centred at (50, 40) and a line height of 12, the
        // offset is (150, 48) and the text ends up centred at (200, 88).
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

namespace {

// The change kind the car reports take for an edited location.
constexpr int kLocationsChanged = 5;

// The row takes the values and keeps its own number and manager.
void AssignRow(TrackLocn& row, const TrackLocn& values)
{
    // The full assignment overwrites both fields, so they are saved first: row 7 given values
    // numbered 0 is still row 7 afterwards.
    const int32_t number = row.id;
    IObjManager* owner = row.manager;
    row = values;
    row.id = number;
    row.manager = owner;
}

} // namespace

CModLocTask::CModLocTask(Layout* layout, TrackLocn& location, const CString& column,
                         const CString& value, bool relabel)
    : CRRTask(layout), m_number(location.id), m_before(location), m_after(location)
{
    // Tracks are looked up by the row's present name, so this has to come before SetField, which
    // may rename the row.
    std::set<RRObj*> carrying;
    for (Track* track : layout->GetTracks().FindTracksByLabel(location.GetName())) {
        Record(track, UNDO_MODIFIED);
        carrying.insert(track);
    }
    if (!column.IsEmpty()) {
        location.SetField(column, value);
        m_after = location;
    }
    if (relabel)
        layout->GetTracks().SetTagOfObjects(carrying, value);
    Announce();
}

// Looked up afresh on each call, since the row can be deleted while the task waits to be undone;
// null means no manager or no such row.
TrackLocn* CModLocTask::FindRow()
{
    TrackLocnMgr* locations = m_layout->GetTrackLocnMgr();
    if (!locations)
        return nullptr;
    return dynamic_cast<TrackLocn*>(locations->FindById(m_number));
}

// A location row is no layout object: the reports hear the kind alone.
void CModLocTask::Announce()
{
    if (CarReportMgr* reports = m_layout->GetCarReportMgr())
        reports->OnLayoutChanged(kLocationsChanged, nullptr);
}

void CModLocTask::Undo()
{
    if (m_undo.IsUndone())
        return;
    TrackLocn* row = FindRow();
    if (!row) {
        // Deleted elsewhere since: it comes back with its own number.
        if (TrackLocnMgr* locations = m_layout->GetTrackLocnMgr()) {
            row = &locations->AddOrUpdate(m_before);
            // A row of the same name took it in under its own number.
            m_number = row->id;
            locations->GetIdSet().Add(m_number);
        }
    }
    // Read before AssignRow overwrites the row, so Redo also brings back changes made to it after
    // this edit.
    if (row)
        m_after = *row;
    CRRTask::Undo();
    if (row)
        AssignRow(*row, m_before);
    Announce();
}

void CModLocTask::Redo()
{
    if (!m_undo.IsUndone())
        return;
    TrackLocn* row = FindRow();
    CRRTask::Redo();
    if (row)
        AssignRow(*row, m_after);
    Announce();
}

// The empty column makes the base constructor record and relabel the tracks while the row still
// holds its old name and values; the row is rewritten afterwards, keeping its number and manager.
CModLocTaskEx::CModLocTaskEx(Layout* layout, TrackLocn& location, const TrackLocn& edited)
    : CModLocTask(layout, location, CString(), edited.GetName(), true)
{
    m_before = location;
    m_after = location;
    AssignRow(m_after, edited);
    AssignRow(location, edited);
}
