// Ordered list of object pointers with an id-to-index map, a flag filter for
// iteration and a spatial index. The list never owns its objects: the owner
// deletes them through DeleteAll, DeleteFiltered or RemoveAndDelete.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "CObj.h"
#include "scenery/QuadMapper.h"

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
    virtual void ClearPointers() { m_items.clear(); }
    // Later pointers move down; the id map is not touched.
    virtual void RemoveAt(int index);
    // Append, then maps id to index unless the id is mapped already.
    virtual int Add(CObj* obj);
    // -1 when the pointer is not in the list, else its former index.
    virtual int Remove(CObj* obj);
    // First occurrence of an id wins.
    virtual void RebuildIndex();
    virtual void ClearIdMap() { m_idMap.clear(); }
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
    int LookupIndex(int id) const
    {
        auto it = m_idMap.find(id);
        return it == m_idMap.end() ? -1 : it->second;
    }
    int FindIndexById(int id) const;
    int IndexOf(const CObj* obj) const;
    // 0 past the end, -1 for a negative index or a null entry.
    int GetIdAt(int index) const;
    void MapId(int id, int index) { m_idMap.emplace(id, index); }
    int CountWithFlags(uint32_t mask);
    void SetFlagsAll(uint32_t bits, bool on);
    int ClearMarks();
    void GetExtent(CRect& extent);
    void GetMarkedExtent(CRect& extent);
    void CloneAllInto(CObjList& dest);
    void CloneSelectedInto(CObjList& dest, bool deselect);
    bool IsDuplicateAt(int index, int& other) const;

    QuadMapper& GetQuadMapper() { return m_quad; }
    const std::map<int32_t, int32_t>& GetIdMap() const { return m_idMap; }

protected:
    std::vector<CObj*> m_items;
    std::map<int32_t, int32_t> m_idMap; // insert-only
    uint32_t m_filter = 0;              // 0 passes everything
    QuadMapper m_quad;                  // not kept current by the list itself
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
