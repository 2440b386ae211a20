// Car types of whole trains: resolving every car after a layout was read,
// moving cars to another collection and dropping cached top images.
#include "foundation/StringMatrix.h"
#include "trains/Car.h"
#include "trains/CarCollectionEx.h"
#include "trains/CarMgrEx.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace {

// A car resting on a fallback type first tries its own reference again.
bool ResolveCar(Car& car, CStringMatrix* errors)
{
    // Runs before the lookup, so a car that fell back to a default type earlier gets another try
    // at the type it was saved with.
    car.RestoreTypeReference();
    if (car.ResolveCartype(errors)) {
        // The car's own reference worked, so the saved one is dropped; a car that goes on to the
        // fallback does not have it cleared here.
        car.SetSavedTypeRef(CString());
        return true;
    }
    return car.UseDefaultCartype(errors);
}

} // namespace

bool Train::ResolveCarTypes(CStringMatrix* errors)
{
    // Stands in when the caller wants no error list, so ResolveCar can be given a matrix either
    // way; its contents go with the method.
    CStringMatrix dropped(3);
    bool all = true;
    // The call stands left of &&, so one failing car does not keep the later ones from being
    // resolved.
    for (Car& car : GetCars())
        all = ResolveCar(car, errors ? errors : &dropped) && all;
    InvalidateEngineCache();
    return all;
}

void Train::DiscardTopImages(bool labelledOnly)
{
    for (Car& car : GetCars())
        if (!labelledOnly || car.HasFlags(CARF_LABEL_ON_TOP))
            car.DiscardTopImage();
}

bool Trains::ResolveCarTypes(CStringMatrix* errors)
{
    bool all = true;
    for (int i = 0; i < GetCount(); ++i)
        if (Train* t = GetTrainAt(i))
            all = t->ResolveCarTypes(errors) && all;
    return all;
}

void Trains::MoveCarsToCollection(const CString& collName)
{
    CarMgrEx* mgr = GetCarMgr();
    CarCollectionEx* coll = mgr ? mgr->FindCollectionByName(collName, true) : nullptr;
    if (!coll || !coll->EnsureLoaded(nullptr))
        return;
    for (int i = 0; i < GetCount(); ++i) {
        Train* t = GetTrainAt(i);
        if (!t)
            continue;
        for (Car& car : t->GetCars()) {
            // Matched by type name alone. A car whose type name the collection lacks keeps its
            // collection, length and width.
            const int k = coll->FindCartypeIndex(car.GetCarTypeName());
            if (k < 0)
                continue;
            const CartypeEx& type = coll->GetTypes()[static_cast<size_t>(k)];
            car.SetCollectionName(collName);
            car.SetLength(type.length);
            car.SetWidth(type.width);
        }
    }
}

void Trains::DiscardTopImages(bool labelledOnly)
{
    for (int i = 0; i < GetCount(); ++i)
        if (Train* t = GetTrainAt(i))
            t->DiscardTopImages(labelledOnly);
    SetRedrawRequest(true);
}
