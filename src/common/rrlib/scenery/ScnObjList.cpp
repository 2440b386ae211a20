#include "scenery/ScnObjList.h"

#include "scenery/GroupObj.h"
#include "scenery/ScnObj.h"

VM_IMPLEMENT_RUNTIME_CLASS(ScnObjList, RRObjList)

namespace {

void Flatten(const ScnObjList& list, std::vector<ScnObj*>& out)
{
    for (CObj* obj : list.Items()) {
        auto* s = dynamic_cast<ScnObj*>(obj);
        if (!s)
            continue;
        out.push_back(s);
        if (auto* g = dynamic_cast<GroupObj*>(s))
            Flatten(g->GetMembers(), out);
    }
}

} // namespace

std::vector<ScnObj*> ScnObjList::GetFlatList() const
{
    std::vector<ScnObj*> out;
    Flatten(*this, out);
    return out;
}

ScnObj* ScnObjList::FindByDisplayName(const CString& name) const
{
    for (ScnObj* s : GetFlatList())
        if (s->GetDisplayName(true).CompareNoCase(name) == 0 ||
            s->GetDisplayName(false).CompareNoCase(name) == 0)
            return s;
    return nullptr;
}

int ScnObjList::NextFreeId()
{
    if (!m_numbers.IsFrozen())
        for (ScnObj* s : GetFlatList())
            m_numbers.Add(s->id);
    return m_numbers.NextFreeId();
}
