// The collection manager's list: adding, reading in and removing
// collections, and the collection of a layout's own cars. Look-ups and
// defaults are in CarMgrLookup.cpp.
#include "trains/CarMgrEx.h"

#include "track/Layout.h"
#include "trains/Car.h"

namespace {
CarMgrEx* g_carMgr = nullptr;
CarMgrEx* g_webCarMgr = nullptr;
// Goes up before a collection is destroyed, in RemoveCollection and DeleteAllCollections, and is
// shared by all managers.
uint32_t g_collectionsGeneration = 0;
} // namespace

// Empty until the default is first looked up: GetCarCollection takes its name by reference and
// fills an empty one from the setting.
CString ActiveDefaultCollName;

CarMgrEx* GetCarMgr() { return g_carMgr; }
void SetCarMgr(CarMgrEx* mgr) { g_carMgr = mgr; }
CarMgrEx* GetWebCarMgr() { return g_webCarMgr; }
void SetWebCarMgr(CarMgrEx* mgr) { g_webCarMgr = mgr; }
uint32_t GetCollectionsGeneration() { return g_collectionsGeneration; }

CarMgrEx::CarMgrEx() = default;

CarMgrEx::~CarMgrEx() {
    DeleteAllCollections();
    if (g_carMgr == this)
        g_carMgr = nullptr;
}

CarCollectionEx* CarMgrEx::GetCollection(int index) const {
    if (index < 0 || index >= GetCollectionCount())
        return nullptr;
    return m_collections[static_cast<size_t>(index)].get();
}

// The list holds pointers, so the address returned stays valid while further collections are
// added. AdoptTypes runs on the copy in its final place, not on coll.
CarCollectionEx* CarMgrEx::AddCollection(const CarCollectionEx& coll) {
    m_collections.push_back(std::make_unique<CarCollectionEx>(coll));
    CarCollectionEx* added = m_collections.back().get();
    added->AdoptTypes();
    return added;
}

bool CarMgrEx::AddCollectionFromFile(const CString& path, CStringMatrix* messages) {
    // Read into a local first, so that a failed read leaves the list as it was.
    CarCollectionEx scratch;
    if (!scratch.ReadFile(path, messages))
        return false;
    AddCollection(scratch);
    return true;
}

// coll may be the manager's own element, as when RegisterCollectionItem replaces one, so it must
// not be used after the erase.
void CarMgrEx::RemoveCollection(const CarCollectionEx& coll) {
    int index = -1;
    if (!FindCollectionByFile(coll.GetFilePath(), &index))
        return;
    ++g_collectionsGeneration;
    m_collections.erase(m_collections.begin() + index);
}

// One step of the counter covers the whole list, and an empty list takes none.
void CarMgrEx::DeleteAllCollections() {
    if (!m_collections.empty())
        ++g_collectionsGeneration;
    m_collections.clear();
}

CarCollectionEx* CarMgrEx::LoadLayoutCarsCollection(Layout& layout) {
    // Built aside, so that m_layoutCars is overwritten only once a car has been found. The address
    // returned is the same on each call.
    CarCollectionEx scratch;
    const bool any = scratch.BuildFromLayoutCars(layout, [](const Car& car) -> const CartypeEx* {
        return car.GetCartype();
    });
    if (!any)
        return nullptr;
    m_layoutCars = scratch;
    m_layoutCars.AdoptTypes();
    return &m_layoutCars;
}
