#include "scenery/GroupObj.h"

#include <typeinfo>
#include <utility>
#include <vector>

#include "foundation/QXElement.h"
#include "track/Tracks.h"

VM_IMPLEMENT_RUNTIME_CLASS(GroupObj, ScnObj)

void GroupObj::CollectInto(std::vector<RRObj*>& out)
{
    for (CObj* obj : m_members.Items())
        if (auto* rr = dynamic_cast<RRObj*>(obj))
            rr->CollectInto(out);
}

GroupObj::~GroupObj()
{
    // Nested groups are emptied before they are deleted, so that no
    // destructor reaches further down: any depth costs no stack.
    std::vector<CObj*> todo(m_members.Items().begin(), m_members.Items().end());
    m_members.ClearPointers();
    while (!todo.empty()) {
        CObj* obj = todo.back();
        todo.pop_back();
        if (auto* g = dynamic_cast<GroupObj*>(obj)) {
            todo.insert(todo.end(), g->m_members.Items().begin(), g->m_members.Items().end());
            g->m_members.ClearPointers();
        }
        delete obj;
    }
}

std::vector<GroupObj*> GroupObj::NestedGroups()
{
    std::vector<GroupObj*> out;
    for (ScnObj* s : m_members.GetFlatList())
        if (auto* g = dynamic_cast<GroupObj*>(s))
            out.push_back(g);
    return out;
}

CObj* GroupObj::Clone()
{
    auto* copy = new GroupObj(nullptr);
    copy->CopyFrom(this);
    copy->source = this;
    return copy;
}

void GroupObj::CopyFrom(const CObj* other)
{
    auto* o = dynamic_cast<const GroupObj*>(other);
    if (!o || o == this)
        return;
    // The groups below are matched pair by pair from a list, not by
    // recursion, and copied in the same way: nesting has no limit. A pair
    // is listed once its own part is copied, so that its number is the
    // new one when the list around it maps numbers.
    std::vector<std::pair<GroupObj*, const GroupObj*>> todo;
    auto copyOwnPart = [&todo](GroupObj* to, const GroupObj* from) {
        to->ScnObj::CopyFrom(from);
        todo.emplace_back(to, from);
    };
    copyOwnPart(this, o);
    while (!todo.empty()) {
        auto [to, from] = todo.back();
        todo.pop_back();
        const std::vector<CObj*>& mine = to->m_members.Items();
        const std::vector<CObj*>& theirs = from->m_members.Items();
        bool alike = mine.size() == theirs.size();
        for (size_t i = 0; alike && i < mine.size(); ++i)
            alike = mine[i] && theirs[i] && typeid(*mine[i]) == typeid(*theirs[i]);
        if (alike) {
            // The members take their counterparts' state and keep their addresses.
            for (size_t i = 0; i < mine.size(); ++i) {
                if (auto* g = dynamic_cast<GroupObj*>(mine[i]))
                    copyOwnPart(g, static_cast<const GroupObj*>(theirs[i]));
                else
                    mine[i]->CopyFrom(theirs[i]);
            }
        } else {
            to->m_members.DeleteAll();
            for (CObj* obj : theirs) {
                if (!obj)
                    continue;
                if (auto* g = dynamic_cast<const GroupObj*>(obj)) {
                    auto* copy = new GroupObj(nullptr);
                    copy->source = const_cast<GroupObj*>(g);
                    to->m_members.Append(copy);
                    copyOwnPart(copy, g);
                } else if (CObj* copy = obj->Clone()) {
                    to->m_members.Append(copy);
                }
            }
        }
        to->m_members.RebuildIndex();
        to->m_members.SetParentOfAll(to);
    }
}

void GroupObj::SetTracks(Tracks* tracks)
{
    ScnObj::SetTracks(tracks);
    for (ScnObj* s : m_members.GetFlatList()) {
        if (s->IsGroup())
            s->ScnObj::SetTracks(tracks);
        else
            s->SetTracks(tracks);
    }
}

void GroupObj::SetOnTop(bool on)
{
    ScnObj::SetOnTop(on);
    for (ScnObj* s : m_members.GetFlatList())
        s->ScnObj::SetOnTop(on);
}

void GroupObj::MoveBy(int dx, int dy)
{
    // Members first, the groups among them by their own part only: the
    // flat list reaches their members.
    for (ScnObj* s : m_members.GetFlatList()) {
        if (s->IsGroup())
            s->ScnObj::MoveBy(dx, dy);
        else
            s->MoveBy(dx, dy);
    }
    ScnObj::MoveBy(dx, dy);
}

void GroupObj::ShiftId(int delta)
{
    ScnObj::ShiftId(delta);
    for (ScnObj* s : m_members.GetFlatList()) {
        if (s->IsGroup())
            s->ScnObj::ShiftId(delta);
        else
            s->ShiftId(delta);
    }
    for (GroupObj* g : NestedGroups())
        g->m_members.RebuildIndex();
    m_members.RebuildIndex();
}

bool GroupObj::CanShiftId(int delta) const
{
    if (!ScnObj::CanShiftId(delta))
        return false;
    for (ScnObj* s : m_members.GetFlatList())
        if (!(s->IsGroup() ? s->ScnObj::CanShiftId(delta) : s->CanShiftId(delta)))
            return false;
    return true;
}

void GroupObj::ResolveLinks()
{
    for (CObj* obj : m_members.Items())
        if (obj)
            obj->ResolveLinks();
}

void GroupObj::RecomputeRect()
{
    CRect total;
    for (CObj* obj : m_members.Items())
        if (auto* rr = dynamic_cast<RRObj*>(obj))
            total.UnionRect(total, rr->rect);
    rect = total;
}
