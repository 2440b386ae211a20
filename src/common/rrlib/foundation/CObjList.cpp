/*
 * Keeps an ordered list of object pointers together with IdIndexMap, a map from object number to
 * list index. The map holds small numbers in a vector and the rest in a sparse map, and leads to
 * the first holder when several objects share a number. After items move, RebuildIndex fills the
 * map again, while ChangeNumber repairs it in place when one object gets a new number. The ForEach
 * functions run through GetNext, which returns only objects that pass m_filter; several operations
 * set that filter, iterate and reset it to 0.
 */
#include "foundation/CObjList.h"

#include <algorithm>
#include <atomic>

#include "scenery/GeomUtil.h"

// --- IdIndexMap

namespace {

// The dense part may reach this size: a few slots per mapped number keeps
// it small next to the objects, yet covers lists numbered from 1 with gaps.
size_t DenseLimit(size_t count)
{
    // With one number mapped the limit is 1028, so a first number of 5000 goes to the sparse map,
    // while 5 goes into the vector.
    return 4 * count + 1024;
}

} // namespace

bool IdIndexMap::emplace(int32_t id, int32_t index)
{
    if (contains(id))
        return false;
    // A negative id becomes a huge slot, such as 4294967295 for -1, which lies beyond the vector,
    // so it goes to the sparse map.
    const auto slot = static_cast<uint32_t>(id);
    // Doubles the vector within the limit, but reaches at least as far as the slot: at size 8,
    // adding number 8 makes it 16.
    if (id >= 0 && slot >= m_dense.size() && slot < DenseLimit(m_count + 1))
        GrowDense(std::max<size_t>(size_t{slot} + 1, std::min(2 * m_dense.size(), DenseLimit(m_count + 1))));
    // An index equal to kFree would read as an empty slot, so it is kept in the sparse map.
    if (slot < m_dense.size() && index != kFree)
        m_dense[slot] = index;
    else
        m_sparse.emplace(id, index);
    ++m_count;
    return true;
}

void IdIndexMap::assign(int32_t id, int32_t index)
{
    erase(id);
    emplace(id, index);
}

void IdIndexMap::erase(int32_t id)
{
    const auto slot = static_cast<uint32_t>(id);
    // A number is in just one of the two places, so clearing its slot is enough.
    if (slot < m_dense.size() && m_dense[slot] != kFree) {
        m_dense[slot] = kFree;
        --m_count;
    } else if (!m_sparse.empty() && m_sparse.erase(id) != 0) {
        --m_count;
    }
}

bool IdIndexMap::contains(int32_t id) const
{
    const auto slot = static_cast<uint32_t>(id);
    if (slot < m_dense.size() && m_dense[slot] != kFree)
        return true;
    return !m_sparse.empty() && m_sparse.count(id) != 0;
}

int32_t IdIndexMap::FindSparse(int32_t id) const
{
    auto it = m_sparse.find(id);
    return it == m_sparse.end() ? -1 : it->second;
}

void IdIndexMap::GrowDense(size_t size)
{
    m_dense.resize(size, kFree);
    // Numbers now inside the vector move there, so that a lookup needs one place.
    for (auto it = m_sparse.begin(); it != m_sparse.end();) {
        const auto slot = static_cast<uint32_t>(it->first);
        if (slot < m_dense.size() && it->second != kFree) {
            m_dense[slot] = it->second;
            it = m_sparse.erase(it);
        } else {
            ++it;
        }
    }
}

void IdIndexMap::clear()
{
    // The vector keeps its size, so refilling it after a rebuild need not grow it again.
    std::fill(m_dense.begin(), m_dense.end(), kFree);
    m_sparse.clear();
    m_count = 0;
}

// --- CObjList

const CRuntimeClass CObjList::runtimeClass = {"CObjList", static_cast<int>(sizeof(CObjList)),
                                              0xFFFF, nullptr, &g_runtimeCObArray};

const CRuntimeClass* CObjList::GetRuntimeClass() const
{
    return &CObjList::runtimeClass;
}

uint64_t CObjList::NextGeneration()
{
    // 0 is never handed out, so it can stand for "nothing kept".
    static std::atomic<uint64_t> next{0};
    // The first value is 1. Relaxed order is enough, as the values only have to be unique.
    return next.fetch_add(1, std::memory_order_relaxed) + 1;
}

int CObjList::Append(CObj* obj)
{
    m_items.push_back(obj);
    NoteChange();
    return GetCount() - 1;
}

void CObjList::RemoveAt(int index)
{
    if (index >= 0 && index < GetCount()) {
        m_items.erase(m_items.begin() + index);
        NoteChange();
    }
}

int CObjList::Add(CObj* obj)
{
    const int index = Append(obj);
    if (obj)
        MapId(obj->id, index);
    return index;
}

int CObjList::Remove(CObj* obj)
{
    const int index = IndexOf(obj);
    if (index < 0)
        return -1;
    RemoveAt(index);
    // Later items moved down one place, so their mapped indexes are out of date. The object itself
    // is not deleted.
    RebuildIndex();
    return index;
}

// Like several operations below, this stops at the first null entry.
void CObjList::RebuildIndex()
{
    m_idMap.clear();
    // Since emplace keeps the earlier entry, a shared number leads to its lowest index.
    for (int i = 0; i < GetCount() && m_items[i]; ++i)
        m_idMap.emplace(m_items[i]->id, i);
    NoteChange();
}

// Applies change to an object of the list and repairs the map around it; an object that is not in
// the list stays untouched and the answer is false. With numbers 5, 5, 7, giving the first object
// 7 hands 5 over to index 1 and moves 7 from index 2 to index 0.
template <class Change> bool CObjList::ChangeNumber(CObj* obj, Change change)
{
    if (!obj)
        return false;
    const int oldId = obj->id;
    int index = m_idMap.find(oldId);
    const bool mapped = index >= 0 && GetAt(index) == obj;
    // The map leads only to the first holder, so a later object with the same number has to be
    // searched for.
    if (!mapped)
        index = IndexOf(obj);
    if (index < 0)
        return false;
    change();
    const int newId = obj->id;
    if (newId == oldId)
        return true;
    NoteChange();
    if (mapped) {
        // This was the first holder of the old number; a later one takes over.
        m_idMap.erase(oldId);
        for (int i = index + 1; i < GetCount() && m_items[i]; ++i)
            if (m_items[i]->id == oldId) {
                m_idMap.emplace(oldId, i);
                break;
            }
    }
    const int holder = m_idMap.find(newId);
    const CObj* held = GetAt(holder);
    // Takes the number over when nobody holds it, when the known holder comes later in the list,
    // or when the entry is stale.
    if (holder < 0 || holder > index || !held || held->id != newId)
        m_idMap.assign(newId, index);
    OnNumberChanged(oldId, newId);
    return true;
}

bool CObjList::Renumber(CObj* obj, int newId, const IdRemap* oldToNew, const IdRemap* secondMap)
{
    return ChangeNumber(obj, [&] { obj->SetId(newId, oldToNew, secondMap); });
}

bool CObjList::ShiftNumber(CObj* obj, int delta)
{
    // A number near the top of the range is left where it is rather than
    // wrapped round.
    if (!obj || !obj->CanShiftId(delta))
        return false;
    return ChangeNumber(obj, [&] { obj->ShiftId(delta); });
}

void CObjList::RenumberEach(const std::function<void(CObj*)>& fn)
{
    for (CObj* obj : m_items)
        if (obj)
            fn(obj);
    RebuildIndex();
}

int CObjList::GetMaxId()
{
    int best = 0;
    bool any = false;
    for (CObj* obj : m_items) {
        if (!obj)
            break;
        // The first object sets best whatever its sign, so numbers -8 and -3 give -3; an empty
        // list gives 0.
        best = any ? std::max(best, obj->id) : obj->id;
        any = true;
    }
    return best;
}

int CObjList::GetMinId()
{
    int best = 99999;
    bool any = false;
    for (CObj* obj : m_items) {
        if (!obj)
            break;
        best = any ? std::min(best, obj->id) : obj->id;
        any = true;
    }
    return best;
}

void CObjList::DeleteAll()
{
    m_filter = 0;
    for (CObj* obj : m_items)
        delete obj;
    ClearPointers();
    ClearIdMap();
}

void CObjList::DeleteFiltered()
{
    for (int i = 0; i < GetCount(); ++i) {
        CObj* obj = m_items[i];
        if (!PassesFilter(obj))
            continue;
        delete obj;
        m_items.erase(m_items.begin() + i);
        // The next item has slid into this place, so the index steps back to look at it.
        --i;
    }
    RebuildIndex();
}

void CObjList::RemoveAndDelete(CObj* obj)
{
    const int index = IndexOf(obj);
    // The entry goes before the object does; an object that is not in the list is deleted all the
    // same.
    if (index >= 0)
        m_items.erase(m_items.begin() + index);
    delete obj;
    RebuildIndex();
}

void CObjList::NotifyAll()
{
    ForEach([](CObj* obj) { obj->Notify(); });
}

CObj* CObjList::GetNext(int& pos) const
{
    if (pos < 0)
        pos = 0;
    while (pos < GetCount()) {
        CObj* obj = m_items[pos++];
        if (PassesFilter(obj))
            return obj;
    }
    return nullptr;
}

void CObjList::ForEach(const ObjFn& fn) const
{
    int pos = 0;
    while (CObj* obj = GetNext(pos))
        fn(obj);
}

void CObjList::ForEachWithData(ObjDataFn fn, void* data) const
{
    int pos = 0;
    while (CObj* obj = GetNext(pos))
        fn(obj, data);
}

void CObjList::ForEachWithArgs(ObjArgsFn fn, uint32_t value, void* data) const
{
    int pos = 0;
    while (CObj* obj = GetNext(pos))
        fn(obj, value, data);
}

int CObjList::FindIndexById(int id) const
{
    for (int i = 0; i < GetCount() && m_items[i]; ++i)
        if (m_items[i]->id == id)
            return i;
    return -1;
}

int CObjList::IndexOf(const CObj* obj) const
{
    auto it = std::find(m_items.begin(), m_items.end(), obj);
    return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}

int CObjList::GetIdAt(int index) const
{
    // Past the end gives 0, while a negative index or a null entry gives -1.
    if (index >= GetCount())
        return 0;
    if (index < 0 || !m_items[index])
        return -1;
    return m_items[index]->id;
}

int CObjList::CountWithFlags(uint32_t mask)
{
    m_filter = mask;
    int count = 0;
    ForEach([&count](CObj*) { ++count; });
    // Ends with no filter, so one set before the call is lost.
    m_filter = 0;
    return count;
}

void CObjList::SetFlagsAll(uint32_t bits, bool on)
{
    // Writes the bits directly: m_filter is ignored, and Select and Deselect are not called even
    // for OBJ_SELECTED.
    for (CObj* obj : m_items) {
        if (!obj)
            break;
        if (on)
            obj->flags |= bits;
        else
            obj->flags &= ~bits;
    }
}

int CObjList::ClearMarks()
{
    int count = 0;
    for (CObj* obj : m_items) {
        if (!obj)
            break;
        obj->flags &= ~OBJ_MARK;
        ++count;
    }
    return count;
}

void CObjList::GetExtent(CRect& extent)
{
    extent = CRect();
    ForEach([&extent](CObj* obj) { UnionObjBounds(obj, &extent); });
}

void CObjList::GetMarkedExtent(CRect& extent)
{
    // The selected flag or 0x8, which derived classes use as a second mark.
    m_filter = OBJ_SELECTED | 0x8;
    GetExtent(extent);
    m_filter = 0;
}

// Classes that cannot be cloned answer null; they are left out.
void CObjList::CloneAllInto(CObjList& dest)
{
    // dest must be another list, as Add could reallocate m_items under this loop.
    for (CObj* obj : m_items) {
        if (!obj)
            break;
        if (CObj* copy = obj->Clone())
            dest.Add(copy);
    }
}

void CObjList::CloneSelectedInto(CObjList& dest, bool deselect)
{
    m_filter = OBJ_SELECTED;
    ForEach([&dest, deselect](CObj* obj) {
        CObj* copy = obj->Clone();
        if (!copy)
            return;
        if (deselect)
            copy->Deselect();
        dest.Add(copy);
    });
    m_filter = 0;
}

bool CObjList::IsDuplicateAt(int index, int& other) const
{
    const CObj* obj = GetAt(index);
    if (!obj)
        return false;
    // Null entries are skipped and do not end the search; other receives the lowest matching index
    // and is unchanged when there is none.
    for (int i = 0; i < GetCount(); ++i) {
        if (i != index && m_items[i] && m_items[i]->id == obj->id) {
            other = i;
            return true;
        }
    }
    return false;
}

// --- ForEach callbacks

void AddObjFlags(CObj* obj, uint32_t bits, void*)
{
    obj->flags |= bits;
}

void ClearObjFlags(CObj* obj, uint32_t bits, void*)
{
    obj->flags &= ~bits;
}

void ClearObjMark(CObj* obj)
{
    obj->flags &= ~OBJ_MARK;
}

void CountObj(CObj*, uint32_t value, void* counter)
{
    // counter must point to an int; value is the step, so 1 counts objects.
    if (counter)
        *static_cast<int*>(counter) += static_cast<int>(value);
}

void DeleteObj(CObj* obj)
{
    delete obj;
}

void AddObjToList(CObj* obj, void* list)
{
    if (list)
        static_cast<CObjList*>(list)->Add(obj);
}

void DumpObj(CObj* obj)
{
    obj->DumpDebug();
}

void DrawObj(CObj* obj, void* dc)
{
    // The void pointer must have been made from a wxDC*, because the address of a derived type may
    // differ.
    if (dc)
        obj->Draw(*static_cast<wxDC*>(dc));
}

void SelectObj(CObj* obj)
{
    obj->Select();
}

void UnionObjBounds(CObj* obj, void* rect)
{
    auto* extent = static_cast<CRect*>(rect);
    CRect bounds;
    obj->GetBounds(bounds);
    CRect grown;
    UnionRects(grown, *extent, bounds);
    *extent = grown;
}
