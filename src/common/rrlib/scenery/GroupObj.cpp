/*
 * Applies what is done to a group to the objects it holds, so that copying, moving, scaling and
 * numbering work on the whole tree. Changes to numbers, tracks, places and shapes run over the
 * flat list, which reaches every depth; a group found there gets only its ScnObj part, because its
 * members follow in the same list. Scaling, flipping and hit testing work on direct members
 * instead and let a nested group handle its own. Whatever changes members' numbers must be
 * followed by RebuildIndex.
 */
#include "scenery/GroupObj.h"

#include <cmath>
#include <typeinfo>
#include <utility>
#include <vector>

#include "foundation/QXElement.h"
#include "foundation/RectMapping.h"
#include "scenery/GeomUtil.h"
#include "track/Tracks.h"

VM_IMPLEMENT_RUNTIME_CLASS(GroupObj, ScnObj)

namespace {

// Members turned less than this are mapped edge by edge.
constexpr double kUnturned = 0.1;

// Gives null past the end of the list as well as for an item that is no scenery object; MapMembers
// stops at either.
ScnObj* MemberAt(const ScnObjList& list, size_t i)
{
    const std::vector<CObj*>& items = list.Items();
    return i < items.size() ? dynamic_cast<ScnObj*>(items[i]) : nullptr;
}

} // namespace

GroupObj::GroupObj(Tracks* tracks) : ScnObj(tracks)
{
    type = RRT_GRP;
    m_kind = SCN_RECT;
    m_style.ClearPaints();
}

// The group does not add itself: only what its members put in reaches the list.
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
    // The list must let go of its pointers first, since the loop below deletes the same objects.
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

// One pass is enough, as the flat list already holds the members of nested groups.
std::vector<GroupObj*> GroupObj::NestedGroups()
{
    std::vector<GroupObj*> out;
    for (ScnObj* s : m_members.GetFlatList())
        if (auto* g = dynamic_cast<GroupObj*>(s))
            out.push_back(g);
    return out;
}

// The copy starts without tracks and points back to this group through its source, as the nested
// copies made in CopyFrom do to theirs.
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
        // Taken by value: the entry is gone after pop_back, and copyOwnPart may move the vector's
        // storage.
        auto [to, from] = todo.back();
        todo.pop_back();
        const std::vector<CObj*>& mine = to->m_members.Items();
        const std::vector<CObj*>& theirs = from->m_members.Items();
        // A null on either side or one differing class makes the lists unlike. Since classes must
        // match exactly, the static_cast below needs no check of its own.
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
            // Pointers to the old members do not outlive this branch. Nulls in the source are
            // skipped, so the new list can be shorter than the one it copies.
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
        // Only now are the numbers of all direct members final, nested groups included, so the
        // index can be built from them.
        to->m_members.RebuildIndex();
        to->m_members.SetParentOfAll(to);
    }
}

void GroupObj::SetTracks(Tracks* tracks)
{
    ScnObj::SetTracks(tracks);
    for (ScnObj* s : m_members.GetFlatList()) {
        // A nested group's own override would walk its members again, although the flat list
        // visits them too.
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

void GroupObj::ResolveLinks()
{
    // Groups come before their members in the flat list, and a member's
    // shape needs only its groups' rectangles and angles.
    ScnObj::ResolveLinks();
    for (ScnObj* s : m_members.GetFlatList()) {
        if (s->IsGroup())
            s->ScnObj::ResolveLinks();
        else
            s->ResolveLinks();
    }
}

void GroupObj::MoveBy(int dx, int dy)
{
    // Each group moves before its members (the flat list is in that order)
    // and remakes only its own shape: every shape is then made once, from
    // the final places of the groups around it.
    rect.OffsetRect(dx, dy);
    ScnObj::ResolveLinks();
    for (ScnObj* s : m_members.GetFlatList()) {
        if (s->IsGroup()) {
            s->rect.OffsetRect(dx, dy);
            s->ScnObj::ResolveLinks();
        } else {
            s->MoveBy(dx, dy);
        }
    }
}

void GroupObj::ShiftId(int delta)
{
    ScnObj::ShiftId(delta);
    for (ScnObj* s : m_members.GetFlatList()) {
        // Going through the override here would shift deeper members twice: with a delta of 10, a
        // member of a nested group would move by 20.
        if (s->IsGroup())
            s->ScnObj::ShiftId(delta);
        else
            s->ShiftId(delta);
    }
    // The indexes are rebuilt after every number has changed, in the nested groups as well as
    // here; until then they hold the old numbers.
    for (GroupObj* g : NestedGroups())
        g->m_members.RebuildIndex();
    m_members.RebuildIndex();
}

// Changes nothing and says yes only if the group and every member at any depth agree. ShiftId does
// not ask this itself.
bool GroupObj::CanShiftId(int delta) const
{
    if (!ScnObj::CanShiftId(delta))
        return false;
    for (ScnObj* s : m_members.GetFlatList())
        if (!(s->IsGroup() ? s->ScnObj::CanShiftId(delta) : s->CanShiftId(delta)))
            return false;
    return true;
}

// Members are paired by position, and the walk ends where either list has no scenery object.
// `from` may be this very group: each source value is read before its member is changed.
void GroupObj::MapMembers(const GroupObj& from, const CRect& oldRect, const CRect& newRect,
                          bool recurse)
{
    for (size_t i = 0;; ++i) {
        ScnObj* m = MemberAt(m_members, i);
        const ScnObj* src = MemberAt(from.m_members, i);
        if (!m || !src)
            break;
        const CPoint centre = MapPointBetween(src->rect.CenterPoint(), oldRect, newRect);
        if (std::fabs(src->GetRotation()) > kUnturned) {
            // A turned member keeps its proportions: its size comes from
            // its mapped corners, its place from its mapped centre.
            std::array<CPoint, 4> c = src->GetCorners();
            for (CPoint& p : c)
                p = MapPointBetween(p, oldRect, newRect);
            // Width follows side c0 to c1 and height side c1 to c2. A 40 by 20 member at a quarter
            // turn, in a group stretched to double width, has its height along the stretch and
            // becomes 40 by 40.
            const int w = PointDistanceRounded(c[0], c[1]);
            const int h = PointDistanceRounded(c[1], c[2]);
            m->SetRect(RectCenteredAt(centre, w, h));
            continue;
        }
        const CRect mapped = MapRectBetween(src->rect, oldRect, newRect);
        auto* sub = dynamic_cast<GroupObj*>(m);
        auto* subFrom = dynamic_cast<const GroupObj*>(src);
        // Without `recurse` a nested group maps its members from their present places through its
        // own SetRect; with it, they too are taken from the snapshot.
        if (recurse && sub && subFrom)
            sub->ScaleFromSnapshot(*subFrom, mapped);
        else
            m->SetRect(mapped);
    }
}

void GroupObj::SetRect(const CRect& r)
{
    if (r.IsRectEmpty())
        return;
    // Kept before the base class overwrites rect, as the members are mapped from it. If it was
    // empty there is no scale to map by, and the members stay where they are.
    const CRect old = rect;
    ScnObj::SetRect(r);
    if (old.IsRectEmpty())
        return;
    MapMembers(*this, old, r, false);
}

// Repeated drag steps do not build on each other. A member spanning 0 to 10 in a group 100 wide
// shrinks to 3 at width 33; scaled back from there it would reach 9, but from the snapshot it is
// 10 again.
void GroupObj::ScaleFromSnapshot(const GroupObj& snapshot, const CRect& r)
{
    if (r.IsRectEmpty())
        return;
    ScnObj::SetRect(r);
    if (snapshot.rect.IsRectEmpty())
        return;
    MapMembers(snapshot, snapshot.rect, r, true);
}

void GroupObj::Flip(bool horizontal)
{
    const CPoint c = rect.CenterPoint();
    for (CObj* obj : m_members.Items()) {
        auto* m = dynamic_cast<ScnObj*>(obj);
        if (!m)
            continue;
        m->Flip(horizontal);
        const CPoint mc = m->rect.CenterPoint();
        // The centre is mirrored about the group's centre: with c.x at 50, a member centred at 20
        // goes to 80, a shift of 60. SetRect then takes a nested group's members along.
        const CPoint to = horizontal ? CPoint(2 * c.x - mc.x, mc.y) : CPoint(mc.x, 2 * c.y - mc.y);
        CRect moved = m->rect;
        moved.OffsetRect(to.x - mc.x, to.y - mc.y);
        m->SetRect(moved);
    }
    ScnObj::Flip(horizontal);
}

CRect GroupObj::GetMembersExtent() const
{
    CRect total;
    bool any = false;
    for (CObj* obj : m_members.Items()) {
        auto* s = dynamic_cast<const ScnObj*>(obj);
        if (!s)
            continue;
        CRect b;
        s->GetBounds(b);
        // The first bounds are taken as they are, so that the zero rectangle in total never joins
        // the union.
        if (any)
            UnionRects(total, total, b);
        else
            total = b;
        any = true;
    }
    return total;
}

void GroupObj::RecalcBounds()
{
    rect = GetMembersExtent();
    DropShape();
}

Turntable* GroupObj::GetAttachedTable() const
{
    // Groups are skipped because their members come up in this list themselves; the first table
    // found wins.
    for (const ScnObj* s : m_members.GetFlatList())
        if (!s->IsGroup())
            if (Turntable* t = s->GetAttachedTable())
                return t;
    return nullptr;
}

// Searches from the end of the list, so the later of two overlapping members wins. The result is a
// direct member: a nested group, not the object inside it.
ScnObj* GroupObj::HitTestMembers(const CPoint& pt, int slop, int& code) const
{
    const std::vector<CObj*>& items = m_members.Items();
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (auto* s = dynamic_cast<ScnObj*>(*it); s && s->HitTestScenery(pt, slop, code, m_layer))
            return s;
    return nullptr;
}

void GroupObj::UnmarkMembers()
{
    for (ScnObj* s : m_members.GetFlatList())
        s->ClearFlags(RRF_MARK);
}

// Joins the stored rectangles, whereas RecalcBounds asks each scenery member for its bounds. Both
// drop the shape, which was made for the old rectangle.
void GroupObj::RecomputeRect()
{
    CRect total;
    for (CObj* obj : m_members.Items())
        if (auto* rr = dynamic_cast<RRObj*>(obj))
            total.UnionRect(total, rr->rect);
    rect = total;
    DropShape();
}
