/*
 * Carries out the grid commands that reach into the layout. The two label functions resolve a
 * label to track numbers through the track list, then replace the current selection with the
 * tracks found, one to zoom on them and the other to open their properties. Both leave before
 * touching highlight or selection when the document has no view. The waybill function works
 * through the selected car instead of passing the car on.
 */
#include "ops/OpsGridActions.h"

#include <set>

#include "doc/DocServices.h"
#include "doc/KZMDoc.h"
#include "doc/OpsUiServices.h"
#include "kit/CommandIds.h"
#include "scenery/GeomUtil.h"
#include "track/Layout.h"
#include "track/RRObj.h"
#include "track/RRObjList.h"
#include "track/Tracks.h"
#include "trains/Car.h"
#include "trains/Trains.h"
#include "view/KZMView.h"
#include "view/ViewCommandServices.h"

namespace {

constexpr int kShowWaybillCommand = 33636;

} // namespace

void ZoomToLabelledTracks(CKZMDoc& doc, Layout& layout, const CString& label)
{
    CKZMView* view = doc.GetFirstView();
    if (!view)
        return;
    RRObjList& list = layout.GetTracks().GetTrackList();
    const std::set<int> numbers = list.FindNumbersByTag(label);
    doc.AddHighlight(true, -1, false, false);
    layout.GetTracks().DeselectAll();
    // A label that matches no track leaves this all zero, which the test after the loop takes as
    // nothing to zoom on.
    CRect all(0, 0, 0, 0);
    for (const int number : numbers) {
        doc.AddHighlight(true, number, false, false);
        CObj* track = list.GetAt(list.LookupIndex(number));
        if (!track)
            continue;
        CRect bounds;
        track->GetBounds(bounds);
        UnionRects(all, all, bounds);
        track->Select();
    }
    // Bounds of 0 to 100 and 300 to 400 across join to 0 to 400, so the view centres on 200,
    // between the two tracks.
    if (!all.IsRectNull())
        view->ZoomOnPoint(all.CenterPoint());
    doc.Refresh();
}

void OpenLabelledTrackProperties(CKZMDoc& doc, Layout& layout, const CString& label)
{
    CKZMView* view = doc.GetFirstView();
    if (!view)
        return;
    Tracks& tracks = layout.GetTracks();
    RRObjList& list = tracks.GetTrackList();
    tracks.DeselectAll();
    RRObj* first = nullptr;
    for (const int number : list.FindNumbersByTag(label)) {
        // The cast gives null both for a number with no object and for an object that is no RRObj;
        // either is skipped.
        auto* track = dynamic_cast<RRObj*>(list.GetAt(list.LookupIndex(number)));
        if (!track)
            continue;
        tracks.SelectObject(track, true);
        if (!first)
            first = track;
    }
    // The dialog works on the selection; the view's manager keeps one open.
    if (first)
        GetViewCommandServices().OpenObjectProperties(*view, *first, ObjectPropsDialog::Track);
}

void OpenLocationProperties(CKZMDoc& doc, TrackLocn& location)
{
    if (CKZMView* view = doc.GetFirstView())
        view->EditLocationProperties(location);
}

void ShowCarWaybill(Layout& layout, Car& car)
{
    Trains& trains = layout.GetTrains();
    if (trains.GetSelectedCar() != &car) {
        trains.SelectCar(&car);
        GetDocServices().SendMainCommand(ID_REFRESH);
    }
    OpsUiServices& ops = GetOpsUiServices();
    if (!ops.IsWaybillWindowVisible())
        GetDocServices().SendMainCommand(kShowWaybillCommand);
    // ShowWaybill takes no car, so the selection has to be made before this call.
    ops.ShowWaybill();
}
