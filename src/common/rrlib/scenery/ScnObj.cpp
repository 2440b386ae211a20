#include "scenery/ScnObj.h"

#include "scenery/ScnObjList.h"
#include "track/Tracks.h"

VM_IMPLEMENT_RUNTIME_CLASS(ScnObj, RRObj)

ScnObj::ScnObj(Tracks* tracks) : m_tracks(tracks)
{
    type = RRT_SCN;
    if (tracks)
        id = tracks->GetScenery().NextFreeId();
}

CObj* ScnObj::Clone()
{
    auto* copy = new ScnObj(*this);
    copy->source = this;
    return copy;
}

void ScnObj::CopyFrom(const CObj* other)
{
    auto* o = dynamic_cast<const ScnObj*>(other);
    if (!o)
        return;
    RRObj::operator=(*o);
    m_tracks = o->m_tracks;
    m_tableNumber = o->m_tableNumber;
}
