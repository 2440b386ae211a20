/*
 * Keeps the layout's objects together with an id map for lookup and a set of used numbers for
 * handing out new ones. On reading, each child element becomes an object, has its number checked
 * against the set and is then appended. The set is frozen during that time, so that constructors
 * don't reserve numbers which the file is about to bring in. If a child throws, the objects
 * appended so far are removed and the index is rebuilt before the error goes on.
 */
#include "track/RRObjList.h"

#include <climits>
#include <memory>

#include "foundation/QXElement.h"
#include "foundation/StringHelpers.h"
#include "foundation/StringSets.h"
#include "scenery/GroupObj.h"
#include "track/Ctr.h"
#include "track/Curve.h"
#include "track/Jxn.h"
#include "track/RRObj.h"
#include "track/Station.h"
#include "track/Track.h"

VM_IMPLEMENT_RUNTIME_CLASS(RRObjList, CObjList)

namespace {

// The member list of a scenery group, or null.
CObjList* GroupMembersOf(CObj* obj)
{
    auto* rr = dynamic_cast<RRObj*>(obj);
    if (!rr || !IsSceneryTypeCode(rr->type))
        return nullptr;
    auto* group = dynamic_cast<GroupObj*>(rr);
    return (group && group->IsGroup()) ? &group->GetMembers() : nullptr;
}

} // namespace

void RRObjList::RebuildIndex()
{
    m_idMap.clear();
    m_numbers.Clear();
    for (int i = 0; i < GetCount(); ++i) {
        CObj* obj = m_items[i];
        // The first null entry ends the pass, so objects behind it get neither an index nor a
        // number here. RebuildNumberSet, by contrast, steps over null entries.
        if (!obj)
            break;
        // emplace leaves an existing key alone, which makes the first of several equal ids win:
        // ids 5, 7, 5 give 5 -> 0 and 7 -> 1.
        m_idMap.emplace(obj->id, i);
        m_numbers.Add(obj->id);
    }
    NoteChange();
}

void RRObjList::OnNumberChanged(int oldId, int newId)
{
    // The old number may still belong to another object when ids are duplicated; it is given up
    // only when the map no longer knows it.
    if (!m_idMap.contains(oldId))
        m_numbers.Remove(oldId);
    m_numbers.Add(newId);
}

int RRObjList::GetMaxId()
{
    int best = 0;
    bool any = false;
    for (CObj* obj : m_items) {
        if (!obj)
            break;
        int v = obj->id;
        // A group with id 4 and members 9 and 12 counts as 12 here and as 4 in GetMinId. Empty
        // groups are left out because an empty list has no real maximum to offer.
        if (CObjList* members = GroupMembersOf(obj); members && !members->IsEmpty())
            v = std::max(v, members->GetMaxId());
        // The first value is taken as it is rather than compared with 0, so a list with only the
        // ids -5 and -3 gives -3.
        best = any ? std::max(best, v) : v;
        any = true;
    }
    return any ? best : 0;
}

int RRObjList::GetMinId()
{
    int best = INT_MAX;
    for (CObj* obj : m_items) {
        if (!obj)
            break;
        int v = obj->id;
        if (CObjList* members = GroupMembersOf(obj); members && !members->IsEmpty())
            v = std::min(v, members->GetMinId());
        best = std::min(best, v);
    }
    // Still INT_MAX when the list is empty, unlike GetMaxId, which then returns 0.
    return best;
}

int RRObjList::NextFreeId()
{
    return m_numbers.NextFreeId();
}

void RRObjList::RebuildNumberSet()
{
    m_numbers.Clear();
    for (CObj* obj : m_items)
        if (obj)
            m_numbers.Add(obj->id);
}

int RRObjList::FindIndexByTag(const CString& text) const
{
    for (int i = 0; i < GetCount(); ++i) {
        const RRObj* obj = GetObjAt(i);
        // Untagged objects are passed over first, so an empty search text finds nothing.
        if (obj && !obj->tag.IsEmpty() && obj->tag.CompareNoCase(text) == 0)
            return i;
    }
    return -1;
}

std::set<int> RRObjList::FindNumbersByTag(const CString& text) const
{
    std::set<int> out;
    for (int i = 0; i < GetCount(); ++i) {
        const RRObj* obj = GetObjAt(i);
        if (obj && !obj->tag.IsEmpty() && obj->tag.CompareNoCase(text) == 0)
            out.insert(obj->id);
    }
    return out;
}

RRObjList::TagIndex::TagIndex(const RRObjList& list)
{
    for (int i = 0; i < list.GetCount(); ++i) {
        const RRObj* obj = list.GetObjAt(i);
        if (obj && !obj->tag.IsEmpty())
            m_numbers[NoCaseKey(obj->tag)].push_back(obj->id);
    }
}

std::set<int> RRObjList::TagIndex::Find(const CString& text) const
{
    const auto it = m_numbers.find(NoCaseKey(text));
    if (it == m_numbers.end())
        return {};
    // Building a set from the vector sorts the numbers and drops repeats, giving the same form as
    // FindNumbersByTag.
    return {it->second.begin(), it->second.end()};
}

RRObj* RRObjList::GetObjAt(int index) const
{
    // The classes of the track network's lists are taken without the general cast.
    return ObjCast<RRObj, Track, Curve, Jxn, Ctr, Station>(GetAt(index));
}

RRObj* RRObjList::FindById(int id) const
{
    return GetObjAt(LookupIndex(id));
}

void RRObjList::ExchangeXml(Layout* layout, QXElement& elem, bool load, int* renumbered)
{
    if (!load) {
        for (CObj* obj : m_items) {
            auto* rr = dynamic_cast<RRObj*>(obj);
            // Defunct objects stay in the list but must not reach the file. RRF_DEFUNCT is not
            // part of RRF_NOT_STORED, so this test is what keeps them out.
            if (!rr || (rr->flags & RRF_DEFUNCT))
                continue;
            CString name = rr->GetTypeName();
            name.MakeLower();
            rr->ExchangeXml(*elem.AddNewChild(name), false);
        }
        return;
    }

    // A reader that refuses a value throws: the list then drops what this
    // call appended, so it is left as it was, and passes the error on.
    Reading reading(*this, layout, renumbered);
    try {
        for (QXElement* child : elem.m_children)
            if (child)
                reading.Read(*child);
    } catch (...) {
        // Reading was made outside the try block, so it still exists here; its destructor thaws
        // the numbers only afterwards, as the rethrown error leaves the function.
        reading.Abandon();
        throw;
    }
}

RRObjList::Reading::Reading(RRObjList& list, Layout* layout, int* renumbered)
    : m_list(list), m_layout(layout), m_renumbered(renumbered), m_before(list.GetCount())
{
    // Constructors that ask for a number get 0 while the file's numbers come in.
    m_list.m_numbers.SetFrozen(true);
}

RRObjList::Reading::~Reading()
{
    m_list.m_numbers.SetFrozen(false);
}

void RRObjList::Reading::Read(QXElement& child)
{
    // The unique_ptr frees the object if its ExchangeXml throws. Only after a successful read is
    // it released to the list.
    std::unique_ptr<RRObj> made(CreateLayoutObject(m_layout, StrToInt(child.GetAttr("t"))));
    if (!made)
        return;
    made->ExchangeXml(child, true);
    RRObj* obj = made.release();
    IdSet& numbers = m_list.m_numbers;
    // With 1, 2 and 5 in use, a second 5 becomes 3. The set must be thawed for that one call,
    // since a frozen set would give 0, and is frozen again for the next constructor. A later child
    // that brings its own 3 is then renumbered in turn.
    if (numbers.Contains(obj->id)) {
        numbers.SetFrozen(false);
        const int fresh = m_list.NextFreeId();
        numbers.SetFrozen(true);
        obj->id = fresh;
        if (m_renumbered)
            *m_renumbered = 1;
    }
    numbers.Add(obj->id);
    m_list.Add(obj);
}

void RRObjList::Reading::Abandon()
{
    // Runs from the end so that removals don't shift the entries still to be visited, and stops at
    // the count noted when the reading began.
    for (int i = m_list.GetCount() - 1; i >= m_before; --i) {
        CObj* obj = m_list.GetAt(i);
        m_list.RemoveAt(i);
        if (obj)
            m_list.m_numbers.Remove(obj->id);
        delete obj;
    }
    m_list.RebuildIndex();
}
