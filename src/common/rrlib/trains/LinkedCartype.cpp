/*
 * Resolves a car's link in two steps: the recorded file path picks the collection, then the type
 * index picks the type inside it.
 */
#include "trains/LinkedCartype.h"

#include "trains/Car.h"
#include "trains/CarCollectionEx.h"
#include "trains/CarMgrEx.h"

CarCollectionEx* FindLinkedCollection(const Car& car)
{
    CarMgrEx* mgr = GetCarMgr();
    if (!mgr || !car.IsLinked() || car.GetCollFile().IsEmpty())
        return nullptr;
    // The search is linear and the first matching path in the manager's order wins.
    for (int i = 0; i < mgr->GetCollectionCount(); ++i) {
        CarCollectionEx* coll = mgr->GetCollection(i);
        if (coll && coll->GetFilePath().CompareNoCase(car.GetCollFile()) == 0)
            return coll;
    }
    return nullptr;
}

CartypeEx* FindLinkedCartype(const Car& car)
{
    CarCollectionEx* coll = FindLinkedCollection(car);
    if (!coll || car.GetTypeIndex() >= coll->GetCount())
        return nullptr;
    return coll->GetCartype(car.GetTypeIndex());
}
