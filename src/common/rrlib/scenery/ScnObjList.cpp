#include "scenery/ScnObjList.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "MessageBox.h"
#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/QXElement.h"
#include "foundation/ReadChecks.h"
#include "foundation/Settings.h"
#include "scenery/GeomUtil.h"
#include "scenery/GroupObj.h"
#include "scenery/PolyObj.h"
#include "scenery/ScnObj.h"
#include "track/Layout.h"
#include "track/Tracks.h"

VM_IMPLEMENT_RUNTIME_CLASS(ScnObjList, RRObjList)

const char* const kGroupTooDeepMessage =
    "These objects cannot be grouped: their groups are already nested as deeply as a layout "
    "file can hold.";

namespace {

// Depth first, with a list of the groups being walked rather than by
// recursion: groups can be nested deeper than the stack would allow.
void Flatten(const CObjList& list, std::vector<ScnObj*>& out)
{
    struct Walk {
        const std::vector<CObj*>* items;
        size_t next;
    };
    std::vector<Walk> walks{{&list.Items(), 0}};
    while (!walks.empty()) {
        Walk& w = walks.back();
        if (w.next == w.items->size()) {
            walks.pop_back();
            continue;
        }
        auto* s = dynamic_cast<ScnObj*>((*w.items)[w.next++]);
        if (!s)
            continue;
        out.push_back(s);
        // Asked of the object: a failed cast walks the whole class tree.
        if (s->IsGroup())
            walks.push_back({&static_cast<GroupObj*>(s)->GetMembers().Items(), 0});
    }
}

// Keeps a number set frozen for a scope and puts its state back after.
class FreezeNumbers {
public:
    explicit FreezeNumbers(IdSet* set) : m_set(set), m_was(set && set->IsFrozen())
    {
        if (m_set)
            m_set->SetFrozen(true);
    }
    ~FreezeNumbers()
    {
        if (m_set)
            m_set->SetFrozen(m_was);
    }
    FreezeNumbers(const FreezeNumbers&) = delete;
    FreezeNumbers& operator=(const FreezeNumbers&) = delete;

private:
    IdSet* m_set;
    bool m_was;
};

CString& LastScnFile()
{
    static CString path;
    return path;
}

} // namespace

CString ScnObjList::GetLastScnFile()
{
    return LastScnFile();
}

void ScnObjList::SetLastScnFile(const CString& path)
{
    LastScnFile() = path;
}

bool ScnObjList::LoadScnFile(Layout* layout, const CString& path)
{
    const CString found = FindExistingPath(ToInternalSeparators(path));
    if (found.IsEmpty() || IsFolder(found) || !ModelFileSizeProblem(found.c_str()).IsEmpty())
        return false;
    const CString text = ReadTextFile(found.c_str(), true, true);
    if (text.IsEmpty())
        return false;
    QXElement root;
    if (!root.ParseString(StripXmlDeclaration(text)))
        return false;
    if (root.GetName().CompareNoCase("scenery") != 0)
        return false;
    {
        // The objects are made on the layout's Tracks, whose constructors
        // would otherwise reserve numbers in the layout's own scenery list.
        ScnObjList* owner = layout ? &layout->GetTracks().GetScenery() : nullptr;
        FreezeNumbers freeze(owner && owner != this ? &owner->GetNumberSet() : nullptr);
        try {
            ExchangeXml(layout, root, true, nullptr);
        } catch (const ReadRangeError&) {
            return false; // the list took none of the file's objects
        }
    }
    ResolveBitmapPaths();
    RebuildIndex();
    return true;
}

bool ScnObjList::SaveScnFile(Layout* layout, const CString& path, CString* error)
{
    QXElement root("scenery", "");
    {
        // The file's numbers hold only while it is written; the objects
        // take theirs back however the writing ends.
        struct Restore {
            ScnObjList& list;
            std::vector<int> ids;
            ~Restore() { list.RenumberIds(ids, false); }
        } restore{*this, {}};
        RenumberIds(restore.ids, true);
        ExchangeXml(layout, root, false, nullptr);
    }

    const CString text = XmlDeclaration() + "\r\n" + root.ToXmlString();
    const CString target = ToInternalSeparators(path);
    std::error_code why;
    if (!WriteFileSafely(target.c_str(), AnsiToUtf8(text).str(), &why)) {
        if (error)
            *error =
                why ? CString(why.message().c_str()) : CString("the file could not be written");
        return false;
    }
    // The chooser draws a new thumbnail for the new content.
    std::error_code ignored;
    std::filesystem::remove(ScnThumbnailPath(target).str(), ignored);
    return true;
}

void ScnObjList::RenumberIds(std::vector<int>& ids, bool save)
{
    const std::vector<ScnObj*> flat = GetFlatList();
    if (save) {
        ids.clear();
        int next = 1;
        for (ScnObj* s : flat) {
            ids.push_back(s->id);
            s->id = next++;
        }
        return;
    }
    for (size_t i = 0; i < flat.size() && i < ids.size(); ++i)
        flat[i]->id = ids[i];
}

void ScnObjList::ResolveBitmapPaths()
{
    const CString scenery = GetAppDataFolder() + "/Scenery/";
    for (ScnObj* s : GetFlatList()) {
        const CString& name = s->GetFillBitmap();
        if (name.IsEmpty() || name.Find(':') >= 0 || IsAbsolutePath(name))
            continue;
        const CString found = FindExistingPath(scenery + ToInternalSeparators(name));
        if (!found.IsEmpty())
            s->SetFillBitmap(found);
    }
}

std::vector<ScnObj*> ScnObjList::GetFlatList() const
{
    std::vector<ScnObj*> out;
    Flatten(*this, out);
    return out;
}

void ScnObjList::CollectFlat(std::vector<ScnObj*>& out) const
{
    Flatten(*this, out);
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

// --- grouping

bool ScnObjList::SelectedFitInAGroup() const
{
    // A layout file holds its scenery below "layout", "tracks" and
    // "scenery": the deepest place scenery objects are written.
    constexpr int kLayoutSceneryDepth = 3;
    int deepest = 0;
    for (CObj* obj : m_items)
        if (auto* s = dynamic_cast<ScnObj*>(obj); s && s->IsSelected())
            deepest = std::max(deepest, GetSceneryXmlHeight(*s));
    // The new group's element and its member list come on top.
    return kLayoutSceneryDepth + 2 + deepest <= kMaxXmlDepth;
}

GroupObj* ScnObjList::GroupSelected()
{
    ScnObj* first = nullptr;
    for (CObj* obj : m_items)
        if (auto* s = dynamic_cast<ScnObj*>(obj); s && s->IsSelected()) {
            first = s;
            break;
        }
    if (!first)
        return nullptr;
    // A layout holding it would be saved but never read back.
    if (!SelectedFitInAGroup()) {
        AfxMessageBox(kGroupTooDeepMessage, MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    // Made while the members are still listed, so that its number is none of theirs.
    auto* group = new GroupObj(first->GetTracks());
    group->SetLayer(first->GetLayer());
    GroupSelectedInto(group);
    return group;
}

bool ScnObjList::GroupSelectedInto(GroupObj* group)
{
    if (!group || !SelectedFitInAGroup())
        return false;
    bool any = false;
    for (int i = 0; i < GetCount();) {
        auto* s = dynamic_cast<ScnObj*>(GetAt(i));
        if (!s || !s->IsSelected()) {
            ++i;
            continue;
        }
        any = true;
        s->Deselect();
        group->GetMembers().Add(s);
        RemoveAt(i); // the next object has taken its place
    }
    if (!any)
        return false;
    group->SetRotation(0);
    group->GetMembers().RebuildIndex();
    group->GetMembers().SetParentOfAll(group);
    // A group used before still has its old rectangle, which would map the
    // members into it: the members' extent is taken as it is.
    group->rect = CRect();
    group->SetRect(group->GetMembersExtent());
    group->ResolveLinks();
    Add(group);
    RebuildIndex();
    group->Select();
    return true;
}

std::vector<GroupObj*> ScnObjList::UngroupKeeping()
{
    std::vector<GroupObj*> groups;
    for (CObj* obj : m_items)
        if (auto* g = dynamic_cast<GroupObj*>(obj); g && g->IsSelected())
            groups.push_back(g);
    if (groups.empty())
        return groups;
    std::vector<ScnObj*> freed;
    for (GroupObj* g : groups) {
        CRect bounds;
        g->GetBounds(bounds);
        const CPoint c = bounds.CenterPoint();
        const double turn = g->GetRotation();
        const bool rotated = g->IsObjectRotated();
        ScnObjList& members = g->GetMembers();
        for (CObj* obj : members.Items()) {
            auto* m = dynamic_cast<ScnObj*>(obj);
            if (!m)
                continue;
            m->SetParent(nullptr);
            if (rotated) {
                // The member keeps its place on the screen: its centre turns
                // about the group's and it takes the group's angle on top of
                // its own.
                const CPoint to = RotatePoint(m->rect.CenterPoint(), turn, c);
                CRect r = m->rect;
                r.OffsetRect(to.x - r.CenterPoint().x, to.y - r.CenterPoint().y);
                m->SetRect(r);
                m->ResetCorners();
                m->Rotate(AddDegrees(turn, m->GetRotation()));
            }
            m->Select();
            Add(m);
            freed.push_back(m);
        }
        members.ClearPointers();
        members.RebuildIndex();
        Remove(g);
    }
    RebuildIndex();
    // The freed members' shapes no longer follow a group's turn.
    for (ScnObj* m : freed)
        m->ResolveLinks();
    return groups;
}

void ScnObjList::Ungroup()
{
    for (GroupObj* g : UngroupKeeping())
        delete g;
}

// --- drawing order

void ScnObjList::MoveSelectedToEnd(bool toFront)
{
    std::stable_partition(m_items.begin(), m_items.end(), [toFront](const CObj* obj) {
        return (obj && obj->IsSelected()) != toFront;
    });
    RebuildIndex();
}

namespace {

CRect BoundsOf(const CObj* obj)
{
    CRect r;
    obj->GetBounds(r);
    return r;
}

int LayerOf(const CObj* obj)
{
    auto* s = dynamic_cast<const ScnObj*>(obj);
    return s ? s->GetLayer() : 0;
}

bool Overlap(const CObj* a, const CObj* b)
{
    CRect common;
    return common.IntersectRect(BoundsOf(a), BoundsOf(b));
}

} // namespace

void ScnObjList::MoveSelectedOneStep(bool forward)
{
    const int n = GetCount();
    if (n < 2)
        return;
    auto stepOne = [&](int i) {
        CObj* obj = m_items[i];
        const int layer = LayerOf(obj);
        const int dir = forward ? 1 : -1;
        for (int j = i + dir; j >= 0 && j < n && m_items[j]; j += dir) {
            if (LayerOf(m_items[j]) != layer || !Overlap(obj, m_items[j]))
                continue;
            // Out at i, in again next to the neighbour, on its far side.
            if (forward)
                std::rotate(m_items.begin() + i, m_items.begin() + i + 1, m_items.begin() + j + 1);
            else
                std::rotate(m_items.begin() + j, m_items.begin() + i, m_items.begin() + i + 1);
            return true;
        }
        return false;
    };
    bool moved = false;
    if (forward) {
        for (int i = n - 1; i >= 0; --i)
            if (m_items[i] && m_items[i]->IsSelected())
                moved |= stepOne(i);
    } else {
        for (int i = 0; i < n && m_items[i]; ++i)
            if (m_items[i]->IsSelected())
                moved |= stepOne(i);
    }
    if (moved)
        RebuildIndex();
}

// --- layers and selection

void ScnObjList::SelectLayer(int layer, bool select)
{
    for (CObj* obj : m_items) {
        auto* s = dynamic_cast<ScnObj*>(obj);
        if (!s || (layer != -1 && s->GetLayer() != layer))
            continue;
        if (select)
            s->Select();
        else
            s->Deselect();
    }
}

void ScnObjList::SetLayerOfAll(CObjList& list, int layer)
{
    for (CObj* obj : list.Items())
        if (auto* s = dynamic_cast<ScnObj*>(obj))
            s->SetLayer(layer);
}

bool ScnObjList::AnyLayered() const
{
    return std::any_of(m_items.begin(), m_items.end(), [](const CObj* obj) {
        auto* s = dynamic_cast<const ScnObj*>(obj);
        return s && s->GetLayer() != 0;
    });
}

void ScnObjList::SetParentOfAll(GroupObj* group)
{
    for (CObj* obj : m_items)
        if (auto* s = dynamic_cast<ScnObj*>(obj))
            s->SetParent(group);
}

bool ScnObjList::CollectSelected(CObjList& target) const
{
    target.ClearPointers();
    bool any = false;
    for (CObj* obj : m_items)
        if (obj && obj->IsSelected()) {
            target.Append(obj);
            any = true;
        }
    target.RebuildIndex();
    return any;
}

std::vector<ScnObj*> ScnObjList::CollectOnTopInRect(const CRect& r) const
{
    std::vector<ScnObj*> out;
    for (ScnObj* s : GetFlatList()) {
        if (s->IsGroup() || s->IsHidden() || !s->IsOnTop())
            continue;
        CRect common;
        if (common.IntersectRect(BoundsOf(s), r))
            out.push_back(s);
    }
    return out;
}

bool ScnObjList::AllOpenPolylines(bool selectedOnly, const ScnObj* obj) const
{
    // Groups are opened with a list of objects still to look at, not by
    // recursion: they can be nested deeper than the stack would allow.
    std::vector<const CObj*> todo;
    if (obj) {
        todo.push_back(obj);
    } else {
        for (CObj* o : m_items)
            if (o && (!selectedOnly || o->IsSelected()))
                todo.push_back(o);
    }
    if (todo.empty())
        return false;
    while (!todo.empty()) {
        const CObj* o = todo.back();
        todo.pop_back();
        if (auto* g = dynamic_cast<const GroupObj*>(o)) {
            for (CObj* m : const_cast<GroupObj*>(g)->GetMembers().Items())
                if (m)
                    todo.push_back(m);
            continue;
        }
        auto* p = dynamic_cast<const PolyObj*>(o);
        if (!p || p->IsClosed())
            return false;
    }
    return true;
}

void ScnObjList::DrawAll(wxDC& dc)
{
    for (CObj* obj : m_items)
        if (obj)
            obj->Draw(dc);
}

CString ScnThumbnailPath(const CString& scnPath)
{
    const CString path = ToInternalSeparators(scnPath);
    const int cut = path.ReverseFind('/') + 1;
    CString base = path.Mid(cut);
    if (const int dot = base.ReverseFind('.'); dot > 0)
        base = base.Left(dot);
    return path.Left(cut) + "_" + base + "_tn.png";
}

CString ScnThumbnailUrl(const CString& path)
{
    const CString name = path.Mid(path.ReverseFind('/') + 1);
    if (name.IsEmpty())
        return path;
    const CString thumb = "_" + name.Left(std::max(0, name.GetLength() - 4)) + "_tn.png";
    CString out = path;
    out.Replace(name.c_str(), thumb.c_str());
    return out;
}
