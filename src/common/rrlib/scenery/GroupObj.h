// A group of scenery objects moved, turned and drawn as one; its members keep
// their own numbers, which count in the scenery list's number queries. A
// member's own rectangle and angle never change when the group turns: its
// corners are turned by the angle of every group that holds it.
#pragma once

#include "scenery/ScnObj.h"
#include "scenery/ScnObjList.h"

// How many elements deep the object is written, its own element included:
// 1 for a plain object, 3 for a group of plain objects (the group, its
// member list and the members), and so on down its groups and kept elements.
int GetSceneryXmlHeight(const ScnObj& obj);

class GroupObj : public ScnObj {
    VM_DECLARE_RUNTIME_CLASS(GroupObj)
public:
    // Kind 1 and no paints: a group paints nothing itself.
    explicit GroupObj(Tracks* tracks);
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
    // Its own shape, then every member's.
    void ResolveLinks() override;
    // The members, then the group itself.
    void MoveBy(int dx, int dy) override;
    void ShiftId(int delta) override;
    bool CanShiftId(int delta) const override;
    // Maps every member from the old rectangle into the new one.
    void SetRect(const CRect& r) override;
    // The members first, then its own text and marks; nothing when hidden (ScnDraw.cpp).
    void Draw(wxDC& dc) override;
    void CollectInto(std::vector<RRObj*>& out) override;

    CString GetShapeName() const override { return "Group"; }
    bool IsGroup() const override { return true; }
    // The members flip and mirror about the group's centre, then the group.
    void Flip(bool horizontal) override;
    // The union of the members' bounds.
    void RecalcBounds() override;
    void SetOnTop(bool on) override;
    // The first member's table.
    Turntable* GetAttachedTable() const override;

    ScnObjList& GetMembers() { return m_members; }
    const ScnObjList& GetMembers() const { return m_members; }
    // The union of the members' bounds; empty without members.
    CRect GetMembersExtent() const;
    // The topmost member hit on the group's layer, null when none.
    ScnObj* HitTestMembers(const CPoint& pt, int slop, int& code) const;
    // Clears the mark bit on every member, nested ones too.
    void UnmarkMembers();
    // The resize of a drag: like SetRect, with every source value taken
    // from the snapshot (an untouched copy of the group made when the drag
    // began), so that rounding does not pile up.
    void ScaleFromSnapshot(const GroupObj& snapshot, const CRect& r);
    // The union of the members' rectangles.
    void RecomputeRect();

protected:
    bool IsOwnChild(const QXElement& child) const override;

private:
    // Each member of this group given the rectangle its counterpart in
    // `from` had in `oldRect`, mapped into `newRect`.
    void MapMembers(const GroupObj& from, const CRect& oldRect, const CRect& newRect, bool recurse);
    // Every group among the members, at any depth, depth first.
    std::vector<GroupObj*> NestedGroups();
    // Writes the group's element and its members' elements below it.
    void WriteTree(QXElement& elem) const;

    ScnObjList m_members;
};
