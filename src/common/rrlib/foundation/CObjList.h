// Ordered list of object pointers with an id-to-index map, a flag filter for
// iteration and a spatial index. The list never owns its objects: the owner
// deletes them through DeleteAll, DeleteFiltered or RemoveAndDelete.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "foundation/CObj.h"
#include "scenery/QuadMapper.h"

// Object numbers to list indexes. Numbers are mostly small and dense, so
// they index a vector; the rest (negative, or far beyond the count) go to a
// hash table. Like map::emplace, emplace never replaces an entry; assign does.
class IdIndexMap {
public:
    // False when the id was mapped already (the entry is kept).
    bool emplace(int32_t id, int32_t index);
    void assign(int32_t id, int32_t index);
    void erase(int32_t id);
    // -1 when absent.
    int32_t find(int32_t id) const
    {
        if (static_cast<uint32_t>(id) < m_dense.size()) {
            const int32_t v = m_dense[static_cast<uint32_t>(id)];
            if (v != kFree)
                return v;
        }
        return m_sparse.empty() ? -1 : FindSparse(id);
    }
    bool contains(int32_t id) const;
    void clear();
    size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }

private:
    static constexpr int32_t kFree = INT32_MIN;
    int32_t FindSparse(int32_t id) const;
    void GrowDense(size_t size);

    std::vector<int32_t> m_dense;                   // kFree where unmapped
    std::unordered_map<int32_t, int32_t> m_sparse;  // the rest
    size_t m_count = 0;
};

// dynamic_cast<T*> with a shortcut for objects whose class is exactly one of
// Exact: those need no walk of the class tree.
template <class T, class... Exact> T* ObjCast(CObj* obj)
{
    static_assert((std::is_base_of_v<T, Exact> && ...));
    if (!obj)
        return nullptr;
    const std::type_info* type = &typeid(*obj);
    if (((type == &typeid(Exact)) || ...))
        return static_cast<T*>(obj);
    return dynamic_cast<T*>(obj);
}

class CObjList {
public:
    static const CRuntimeClass runtimeClass;
    virtual const CRuntimeClass* GetRuntimeClass() const;

    CObjList() : m_quad(this) {}
    CObjList(const CObjList&) = delete;
    CObjList& operator=(const CObjList&) = delete;
    virtual ~CObjList() = default;

    // Pushes the pointer and answers its index; the id map is not touched.
    virtual int Append(CObj* obj);
    virtual void ClearPointers()
    {
        m_items.clear();
        NoteChange();
    }
    // Later pointers move down; the id map is not touched.
    virtual void RemoveAt(int index);
    // Append, then maps id to index unless the id is mapped already.
    virtual int Add(CObj* obj);
    // -1 when the pointer is not in the list, else its former index.
    virtual int Remove(CObj* obj);
    // First occurrence of an id wins.
    virtual void RebuildIndex();
    // Gives a listed object a new number through its SetId (the maps go on
    // to objects that name others by number) and keeps the id map in step:
    // the old number then finds its next holder, if any, and the new one
    // this object unless an earlier object holds it too. False when the
    // object is not in the list. Numbers change through the list, never
    // behind its back.
    bool Renumber(CObj* obj, int newId, const IdRemap* oldToNew = nullptr,
                  const IdRemap* secondMap = nullptr);
    // The same through ShiftId, which moves a group's members along. False,
    // and nothing changed, when a number would leave the object number range.
    bool ShiftNumber(CObj* obj, int delta);
    // For renumbering a whole list: fn changes the numbers of any listed
    // objects (and may recurse into their own lists), then the indexes are
    // rebuilt once.
    void RenumberEach(const std::function<void(CObj*)>& fn);
    virtual void ClearIdMap()
    {
        m_idMap.clear();
        NoteChange();
    }
    virtual int GetMaxId();
    virtual int GetMinId();
    virtual void DeleteAll();
    virtual void DeleteFiltered();
    // Deletes the object even when it is not in the list.
    virtual void RemoveAndDelete(CObj* obj);
    virtual void NotifyAll();

    int GetCount() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    CObj* GetAt(int index) const
    {
        return (index >= 0 && index < GetCount()) ? m_items[index] : nullptr;
    }
    const std::vector<CObj*>& Items() const { return m_items; }

    uint32_t GetFilter() const { return m_filter; }
    void SetFilter(uint32_t mask) { m_filter = mask; }
    bool PassesFilter(const CObj* obj) const
    {
        return obj && (m_filter == 0 || (obj->flags & m_filter) != 0);
    }

    // From pos, the next object that passes the filter; pos is left just
    // behind it. Null at the end.
    CObj* GetNext(int& pos) const;

    using ObjFn = std::function<void(CObj*)>;
    using ObjDataFn = void (*)(CObj* obj, void* data);
    using ObjArgsFn = void (*)(CObj* obj, uint32_t value, void* data);
    void ForEach(const ObjFn& fn) const;
    void ForEachWithData(ObjDataFn fn, void* data) const;
    void ForEachWithArgs(ObjArgsFn fn, uint32_t value, void* data) const;

    // By the map; -1 when absent.
    int LookupIndex(int id) const { return m_idMap.find(id); }
    int FindIndexById(int id) const;
    int IndexOf(const CObj* obj) const;
    // 0 past the end, -1 for a negative index or a null entry.
    int GetIdAt(int index) const;
    void MapId(int id, int index)
    {
        m_idMap.emplace(id, index);
        NoteChange();
    }
    int CountWithFlags(uint32_t mask);
    void SetFlagsAll(uint32_t bits, bool on);
    int ClearMarks();
    void GetExtent(CRect& extent);
    void GetMarkedExtent(CRect& extent);
    void CloneAllInto(CObjList& dest);
    void CloneSelectedInto(CObjList& dest, bool deselect);
    bool IsDuplicateAt(int index, int& other) const;

    QuadMapper& GetQuadMapper() { return m_quad; }
    const IdIndexMap& GetIdMap() const { return m_idMap; }

    // Moves on whenever the entries or the id map change, so that a lookup
    // result kept together with it stays good while the two are equal. The
    // values are unique across all lists: a kept value never matches
    // another list, nor a new list at the same address.
    uint64_t GetGeneration() const { return m_generation; }

protected:
    // Every change of m_items or m_idMap, derived classes' included, ends here.
    void NoteChange() { m_generation = NextGeneration(); }
    // After a number changed through the list; the number set follows here.
    virtual void OnNumberChanged(int /*oldId*/, int /*newId*/) {}

    std::vector<CObj*> m_items;
    IdIndexMap m_idMap;                 // id to first index; Renumber keeps it in step
    uint32_t m_filter = 0;              // 0 passes everything
    QuadMapper m_quad;                  // not kept current by the list itself

private:
    template <class Change> bool ChangeNumber(CObj* obj, Change change);
    static uint64_t NextGeneration();

    uint64_t m_generation = NextGeneration();
};

// The answer of a lookup by number in a list, kept for as long as the number
// asked for and the list's generation are those it was found with. Copies
// keep it too: it names no list, and a generation matches only its own.
template <class T> class KeptLookup {
public:
    template <class Find> T* Get(const CObjList& list, int32_t number, Find find)
    {
        const uint64_t generation = list.GetGeneration();
        if (generation != m_generation || number != m_number) [[unlikely]] {
            m_found = find(number);
            m_number = number;
            m_generation = generation;
        }
        return m_found;
    }

private:
    T* m_found = nullptr;
    uint64_t m_generation = 0; // never a list's
    int32_t m_number = 0;
};

// Callbacks for the ForEach family.
void AddObjFlags(CObj* obj, uint32_t bits, void* data);
void ClearObjFlags(CObj* obj, uint32_t bits, void* data);
void ClearObjMark(CObj* obj);
void CountObj(CObj* obj, uint32_t value, void* counter);    // counter: int*
void DeleteObj(CObj* obj);
void AddObjToList(CObj* obj, void* list);                    // list: CObjList*
void DumpObj(CObj* obj);
void DrawObj(CObj* obj, void* dc);                           // dc: wxDC*
void SelectObj(CObj* obj);
void UnionObjBounds(CObj* obj, void* rect);                  // rect: CRect*
