#include "scenery/ScnObjList.h"

#include <memory>

#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/QXElement.h"
#include "foundation/ReadChecks.h"
#include "foundation/Settings.h"
#include "scenery/GroupObj.h"
#include "scenery/ScnObj.h"
#include "track/Layout.h"
#include "track/Tracks.h"

VM_IMPLEMENT_RUNTIME_CLASS(ScnObjList, RRObjList)

namespace {

// Depth first, with a list of the groups being walked rather than by
// recursion: groups can be nested deeper than the stack would allow.
void Flatten(const ScnObjList& list, std::vector<ScnObj*>& out)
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
        if (auto* g = dynamic_cast<GroupObj*>(s))
            walks.push_back({&g->GetMembers().Items(), 0});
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
    if (found.IsEmpty() || IsFolder(found))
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
