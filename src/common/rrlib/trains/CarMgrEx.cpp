// The collection manager's list; look-ups and defaults are in CarMgrLookup.cpp.
#include "trains/CarMgrEx.h"

namespace {
CarMgrEx* g_carMgr = nullptr;
}

CString ActiveDefaultCollName;

CarMgrEx* GetCarMgr() { return g_carMgr; }
void SetCarMgr(CarMgrEx* mgr) { g_carMgr = mgr; }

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

CarCollectionEx* CarMgrEx::AddCollection(const CarCollectionEx& coll) {
    m_collections.push_back(std::make_unique<CarCollectionEx>(coll));
    CarCollectionEx* added = m_collections.back().get();
    added->AdoptTypes();
    return added;
}

void CarMgrEx::DeleteAllCollections() { m_collections.clear(); }
