// The object list of the layout model: a CObjList with the set of numbers in
// use, so that new objects get the smallest free number and duplicate
// numbers are repaired while a file is read.
#pragma once

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/CObjList.h"
#include "foundation/IdSet.h"

class Layout;
class QXElement;
class RRObj;

class RRObjList : public CObjList {
    VM_DECLARE_RUNTIME_CLASS(RRObjList)
public:
    RRObjList() = default;
    ~RRObjList() override = default;

    // Maps every id to its first index and fills the number set.
    void RebuildIndex() override;
    // A scenery group's members count too.
    int GetMaxId() override;
    int GetMinId() override;
    // The smallest free number, reserved; 0 while the set is frozen.
    virtual int NextFreeId();

    void RebuildNumberSet();
    // First object whose non-empty tag equals the text, ignoring case; -1 when none.
    int FindIndexByTag(const CString& text) const;
    std::set<int> FindNumbersByTag(const CString& text) const;

    // The numbers of the objects by tag, taken in one pass over the list:
    // Find answers as FindNumbersByTag did when the index was made, without
    // a scan of the list for each text.
    class TagIndex {
    public:
        explicit TagIndex(const RRObjList& list);
        std::set<int> Find(const CString& text) const;

    private:
        std::unordered_map<std::string, std::vector<int>> m_numbers;
    };

    // Writes the live objects as children of elem, or reads its children,
    // renumbering duplicates (and then setting *renumbered to 1).
    void ExchangeXml(Layout* layout, QXElement& elem, bool load, int* renumbered);

    // Reading a list element's children one at a time, as a parser hands
    // them over: the reading half of ExchangeXml, child by child. The
    // list's numbers stay frozen while it lasts.
    class Reading {
    public:
        Reading(RRObjList& list, Layout* layout, int* renumbered);
        ~Reading();
        Reading(const Reading&) = delete;
        Reading& operator=(const Reading&) = delete;
        // Throws what the object's reader throws.
        void Read(QXElement& child);
        // Drops what this reading added, once a child has thrown.
        void Abandon();

    private:
        RRObjList& m_list;
        Layout* m_layout;
        int* m_renumbered;
        int m_before;
    };

    RRObj* GetObjAt(int index) const;
    // By number through the id map; null when none has it.
    RRObj* FindById(int id) const;

    IdSet& GetNumberSet() { return m_numbers; }

protected:
    // A number no listed object holds any more leaves the set.
    void OnNumberChanged(int oldId, int newId) override;

    IdSet m_numbers;
};
