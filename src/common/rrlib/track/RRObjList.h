// The object list of the layout model: a CObjList with the set of numbers in
// use, so that new objects get the smallest free number and duplicate
// numbers are repaired while a file is read.
#pragma once

#include <set>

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

    // Writes the live objects as children of elem, or reads its children,
    // renumbering duplicates (and then setting *renumbered to 1).
    void ExchangeXml(Layout* layout, QXElement& elem, bool load, int* renumbered);

    RRObj* GetObjAt(int index) const;
    // By number through the id map; null when none has it.
    RRObj* FindById(int id) const;

    IdSet& GetNumberSet() { return m_numbers; }

protected:
    // A number no listed object holds any more leaves the set.
    void OnNumberChanged(int oldId, int newId) override;

    IdSet m_numbers;

private:
    // The reading half of ExchangeXml, with the list's numbers frozen.
    void ReadChildren(Layout* layout, QXElement& elem, int* renumbered);
};
