#include "scenery/GroupObj.h"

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
    for (CObj* obj : m_members.Items())
        if (obj)
            copy->m_members.Add(obj->Clone());
    copy->source = this;
    return copy;
}
