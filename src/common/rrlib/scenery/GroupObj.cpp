#include "scenery/GroupObj.h"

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
    for (CObj* obj : m_members.Items())
        if (obj)
            copy->m_members.Add(obj->Clone());
    copy->m_members.RebuildIndex();
    copy->source = this;
    return copy;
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

bool GroupObj::IsOwnChild(const QXElement& child) const
{
    return child.GetName().CompareNoCase("group") == 0;
}

void GroupObj::ExchangeXml(QXElement& elem, bool load)
{
    ScnObj::ExchangeXml(elem, load);
    Layout* layout = m_tracks ? m_tracks->GetLayout() : nullptr;
    if (!load) {
        auto* list = new QXElement("group", "");
        m_members.ExchangeXml(layout, *list, false, nullptr);
        elem.AddChild(list);
        return;
    }
    m_members.DeleteAll();
    m_members.GetNumberSet().Clear();
    if (QXElement* list = elem.FindChild("group")) {
        m_members.ExchangeXml(layout, *list, true, nullptr);
        m_members.RebuildIndex();
    }
}
