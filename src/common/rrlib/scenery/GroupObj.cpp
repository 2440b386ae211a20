#include "scenery/GroupObj.h"

#include <typeinfo>

#include "foundation/QXElement.h"
#include "track/Tracks.h"

VM_IMPLEMENT_RUNTIME_CLASS(GroupObj, ScnObj)

void GroupObj::CollectInto(std::vector<RRObj*>& out)
{
    for (CObj* obj : m_members.Items())
        if (auto* rr = dynamic_cast<RRObj*>(obj))
            rr->CollectInto(out);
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
    ScnObj::CopyFrom(o);
    const std::vector<CObj*>& mine = m_members.Items();
    const std::vector<CObj*>& theirs = o->m_members.Items();
    bool alike = mine.size() == theirs.size();
    for (size_t i = 0; alike && i < mine.size(); ++i)
        alike = mine[i] && theirs[i] && typeid(*mine[i]) == typeid(*theirs[i]);
    if (alike) {
        for (size_t i = 0; i < mine.size(); ++i)
            mine[i]->CopyFrom(theirs[i]);
    } else {
        m_members.DeleteAll();
        for (CObj* obj : theirs)
            if (CObj* copy = obj ? obj->Clone() : nullptr)
                m_members.Append(copy);
    }
    m_members.RebuildIndex();
}

void GroupObj::SetTracks(Tracks* tracks)
{
    ScnObj::SetTracks(tracks);
    for (CObj* obj : m_members.Items())
        if (auto* rr = dynamic_cast<RRObj*>(obj))
            rr->SetTracks(tracks);
}

void GroupObj::MoveBy(int dx, int dy)
{
    ScnObj::MoveBy(dx, dy);
    for (CObj* obj : m_members.Items())
        if (obj)
            obj->MoveBy(dx, dy);
}

void GroupObj::ShiftId(int delta)
{
    ScnObj::ShiftId(delta);
    for (CObj* obj : m_members.Items())
        if (obj)
            obj->ShiftId(delta);
    m_members.RebuildIndex();
}

bool GroupObj::CanShiftId(int delta) const
{
    if (!ScnObj::CanShiftId(delta))
        return false;
    for (CObj* obj : m_members.Items())
        if (obj && !obj->CanShiftId(delta))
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
