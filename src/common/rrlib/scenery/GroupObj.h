// A group of scenery objects moved and drawn as one; its members keep their
// own numbers, which count in the scenery list's number queries.
#pragma once

#include "scenery/ScnObj.h"
#include "scenery/ScnObjList.h"

class GroupObj : public ScnObj {
    VM_DECLARE_RUNTIME_CLASS(GroupObj)
public:
    // A group paints nothing itself.
    explicit GroupObj(Tracks* tracks) : ScnObj(tracks)
    {
        type = RRT_GRP;
        m_style.ClearPaints();
    }
    GroupObj(const GroupObj&) = delete;
    GroupObj& operator=(const GroupObj&) = delete;
    // The group owns its members.
    ~GroupObj() override;

    CObj* Clone() override;
    // The scenery part, and the members: each takes its counterpart's state
    // when both lists hold the same classes in the same order (so the
    // members keep their addresses), else the members become copies.
    void CopyFrom(const CObj* other) override;
    void ExchangeXml(QXElement& elem, bool load) override;
    // The element name.
    CString GetTypeName() const override { return "group"; }
    void SetTracks(Tracks* tracks) override;
    void MoveBy(int dx, int dy) override;
    void ShiftId(int delta) override;
    bool CanShiftId(int delta) const override;
    void ResolveLinks() override;
    bool IsGroup() const override { return true; }
    void SetOnTop(bool on) override;
    void CollectInto(std::vector<RRObj*>& out) override;

    ScnObjList& GetMembers() { return m_members; }
    // The union of the members' rectangles.
    void RecomputeRect();

protected:
    bool IsOwnChild(const QXElement& child) const override;

private:
    // Every group among the members, at any depth, depth first.
    std::vector<GroupObj*> NestedGroups();
    // Writes the group's element and its members' elements below it.
    void WriteTree(QXElement& elem) const;

    ScnObjList m_members;
};
