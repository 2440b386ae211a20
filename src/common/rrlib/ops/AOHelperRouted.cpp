// Routed cars (MON1) and the XO car check (CHECKXO): XO cars follow the
// route held in their note rather than waybills.
#include "foundation/StrQueue.h"
#include "foundation/StringMatrix.h"
#include "ops/AOHelper.h"
#include "ops/AdvOpsMgr.h"
#include "trains/Car.h"

namespace {

// Moves cars that follow a fixed list of stops, kept as a comma list in the car's note.
// CheckXOCars works that list out from the stored Route key, the old note and the track the car
// stands on, then writes it back to both places. AdvanceRoutedCars takes the next stop from the
// note once a car has reached its destination. The labels of the cars under way are held in
// cRouted, which shrinks as routes end.
constexpr const char* kRouteEndMarker = "]]";

bool SameLabel(const CString& a, const CString& b)
{
    return a.CompareNoCase(b) == 0;
}

} // namespace

void AOHelper::AdvanceRoutedCars()
{
    if (cRouted.empty())
        return;
    // Walks a copy because the loop erases labels from cRouted, which would invalidate the
    // iterator in use.
    const LabelSet routed = cRouted;
    for (const CString& label : routed) {
        Car* car = FindCar(label);
        if (!car) {
            cRouted.erase(label);
            continue;
        }
        const CString location = TrackLabelOfCar(*car);
        if (!SameLabel(car->GetDest(), location))
            continue;
        const CString note = car->GetNote();
        const CString next = ApplyListOperation(note, "get1", CString());
        if (SameLabel(next, kRouteEndMarker)) {
            // With the marker next the route is over: the car leaves cRouted, and its destination
            // and note stay as they are.
            cRouted.erase(label);
            continue;
        }
        car->SetDest(next);
        car->SetNote(ApplyListOperation(note, "rmvadd", next));
        if (tStagingPlus.count(location) || tInds.count(location) || tXO.count(location)) {
            car->SetLoad(false, "mt");
            car->DiscardTopImage();
            const CString props = car->GetPropStr();
            if (CommaListToStrSet(KeyValueListGet(props, "LoadAt")).count(location)) {
                car->SetLoad(true, KeyValueListGet(props, "Shipment"));
                car->DiscardTopImage();
            }
        }
        OpsLogPrintf("Routed car %s advanced: new dest=%s  note=%s  load=%s",
                     car->GetLabel(true).c_str(), car->GetDest().c_str(), car->GetNote().c_str(),
                     car->GetLoadName().c_str());
    }
}

void AOHelper::CheckXOCars()
{
    OpsLogPrintf("---- CXO Check XO cars");
    // Resolved by number now: cars moved into new cuts since the sets were
    // built are found where they are, deleted ones are skipped.
    for (Car* car : ResolveCars(cXO)) {
        OpsLogPrintf("processing %s", car->GetLabel(true).c_str());
        const CString location = TrackLabelOfCar(*car);
        CString props = car->GetPropStr();
        CString route = KeyValueListGet(props, "Route");
        const CString note = car->GetNote();
        const CString shipment = KeyValueListGet(props, "Shipment");
        const CString loadAt = KeyValueListGet(props, "LoadAt");
        const size_t stops = note.IsEmpty() ? 0 : CommaListToStrSet(note).size();
        if (stops == 1)
            route.Empty();
        else if (stops > 1 && route.IsEmpty())
            route = note;
        StrQueue q;
        q.SetFromCommaList(route);
        // A route naming the same stop first and last is a closed loop, so the first mention goes.
        // The steps below close an open one: for a car at A, "A,B,C" gains A at the end and loses
        // the A in front, giving "B,C,A". A route ending in the marker is not closed.
        if (!route.IsEmpty() && !q.empty() && SameLabel(q.front(), q.back()))
            q.pop_front();
        if (!route.IsEmpty() &&
            (q.empty() || (!SameLabel(q.back(), location) && !SameLabel(q.back(), kRouteEndMarker))))
            q.push_back(location);
        if (!q.empty() && SameLabel(q.front(), location))
            q.pop_front();
        route = q.ToCommaList();
        KeyValueListSet(props, "Route", route);
        KeyValueListSet(props, "Shipment", shipment);
        KeyValueListSet(props, "LoadAt", loadAt);
        car->SetNote(route);
        car->SetLoad(car->IsLoaded(), shipment);
        car->DiscardTopImage();
        // No route left: the car is parked where it stands. A note equal to the destination is
        // also what makes AdvanceXOServiceCars pass it over.
        if (route.IsEmpty()) {
            car->SetDest(location);
            car->SetNote(location);
        }
        for (const char* key : {"IndID", "IndRow", "LoadHere", "ret"})
            KeyValueListSet(props, key, CString());
        if (cEnginesPlus.count(car->id))
            KeyValueListSet(props, "PullValue", CString());
        car->SetPropStr(props);
    }
    OpsLogPrintf(" ");
}
