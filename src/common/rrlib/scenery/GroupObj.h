// A group of scenery objects moved and drawn as one; its members keep their
// own numbers, which count in the scenery list's number queries.
#pragma once

#include "scenery/ScnObj.h"
#include "scenery/ScnObjList.h"

class GroupObj : public ScnObj {
    VM_DECLARE_RUNTIME_CLASS(GroupObj)
public:
    explicit GroupObj(Tracks* tracks) : ScnObj(tracks) { type = RRT_GRP; }
    GroupObj(const GroupObj&) = delete;
    GroupObj& operator=(const GroupObj&) = delete;
    // The group owns its members.
    ~GroupObj() override { m_members.DeleteAll(); }

    CObj* Clone() override;
    // The scenery part, and the members: each takes its counterpart's state
    // when both lists hold the same classes in the same order (so the
    // members keep their addresses), else the members become copies.
    void CopyFrom(const CObj* other) override;
    void ExchangeXml(QXElement& elem, bool load) override;
    void SetTracks(Tracks* tracks) override;
    void MoveBy(int dx, int dy) override;
    void ShiftId(int delta) override;
    bool CanShiftId(int delta) const override;
    void ResolveLinks() override;
    bool IsGroup() const override { return true; }
    // The members first, then its own text and marks; nothing when hidden (ScnDraw.cpp).
    void Draw(wxDC& dc) override;
    void CollectInto(std::vector<RRObj*>& out) override;

    ScnObjList& GetMembers() { return m_members; }
    // The union of the members' rectangles.
    void RecomputeRect();

protected:
    bool IsOwnChild(const QXElement& child) const override;

private:
    ScnObjList m_members;
};
