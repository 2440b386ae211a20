// The collection manager: every car collection the program knows, in the
// order they were registered, read on first use. It answers which
// collection a name means, which one is the default, which ones to offer in
// lists and what name to show, and builds a collection of a layout's cars.
// It does not look for collection files itself: the content library fills
// it. One manager serves the whole program (GetCarMgr).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "CString.h"
#include "foundation/StringMatrix.h"
#include "trains/CarCollectionEx.h"

class Layout;

class CarMgrEx {
public:
    CarMgrEx();
    CarMgrEx(const CarMgrEx&) = delete;
    CarMgrEx& operator=(const CarMgrEx&) = delete;
    virtual ~CarMgrEx();

    int GetCollectionCount() const { return static_cast<int>(m_collections.size()); }
    // Null for an index out of range.
    CarCollectionEx* GetCollection(int index) const;

    // Appends a new copy of the collection; answers the copy.
    CarCollectionEx* AddCollection(const CarCollectionEx& coll);
    // Reads the file into a new collection; false, nothing added, when the
    // file gives no collection (its problems go into the table).
    bool AddCollectionFromFile(const CString& path, CStringMatrix* messages);
    // Removes and deletes the manager's collection with the same file path.
    void RemoveCollection(const CarCollectionEx& coll);
    void DeleteAllCollections();

    // By file base name or own name, whole and ignoring case; with
    // allowDefault "Default" and "Standard" mean the current default
    // collection. Null when none.
    CarCollectionEx* FindCollectionByName(const CString& name, bool allowDefault) const;
    // Every match's index in list order; a non-empty prefix drops matches
    // under that folder when two or more match. The answer is the last
    // match kept; null when none.
    CarCollectionEx* FindCollectionsMatching(const CString& name, std::vector<int>& indexes,
                                             bool allowDefault, const CString& pathPrefix) const;
    // The first collection whose file path equals the path, ignoring case.
    CarCollectionEx* FindCollectionByFile(const CString& path, int* index = nullptr) const;
    // A collection of the layout's own cars; null (and the previous one
    // kept) when the layout has no car.
    CarCollectionEx* LoadLayoutCarsCollection(Layout& layout);

    CStringMatrix& GetMessages() { return m_messages; }
    const CarCollectionEx& GetLayoutCarsCollection() const { return m_layoutCars; }

private:
    std::vector<std::unique_ptr<CarCollectionEx>> m_collections;
    int m_reserved1 = 0;
    int m_reserved2 = -1;
    CStringMatrix m_messages{3};
    CarCollectionEx m_layoutCars;
};

// The program's collection manager; null before start-up registers one.
CarMgrEx* GetCarMgr();
// Registers the manager (null: none); the caller keeps ownership.
void SetCarMgr(CarMgrEx* mgr);
// The manager of the web catalogue's collections; null until the web
// chooser list is first filled.
CarMgrEx* GetWebCarMgr();
void SetWebCarMgr(CarMgrEx* mgr);

// The name of the current default collection; empty at start.
extern CString ActiveDefaultCollName;

// Counts the collections any manager has deleted: a car linked before the
// count changed no longer trusts its collection pointer.
uint32_t GetCollectionsGeneration();

// --- look-ups and defaults over the program's manager (CarMgrLookup.cpp)
// The collection of that name, read on demand; an empty name is first set
// to setting "DefaultCarColl". Null when there is no manager or no match.
CarCollectionEx* GetCarCollection(CString& name);
// The type of the collection for a built-in kind: by the kind's name, else
// by MatchCartype, else by menu number; its index goes to index. Null when none.
CartypeEx* FindDefaultCartype(const CString& collName, int kind, int& index);
// The first collection under a "Defaults" folder whose file exists, read
// on demand; null when none.
CarCollectionEx* FindFirstDefaultsCollection();
// The shipped default collections' names (file titles or own names), in
// list order; "classic", "Defaults5" and large collections only when asked.
void ListCarCollectionNames(std::vector<CString>& out, bool fileTitles, bool withClassic,
                            bool withDefaults5, bool withLarge);
// The own name of the first collection whose file title is the text; the
// text itself when none.
CString GetCollectionDisplayName(const CString& text);
// "Default", or the current default collection's own name.
bool IsDefaultCollectionName(const CString& name);
// Settles the layout's default collection (its def_cars) and copies its
// name into name: the layout's own choice, else setting "DefaultCarColl",
// else the first "Defaults" collection, else the first one. With moveCars
// and a changed name the layout's cars move to it and are resolved again.
void ResolveLayoutDefaultCollection(CString& name, Layout& layout, CStringMatrix* messages,
                                    bool moveCars);

// --- filling (CarMgrFill.cpp)
// Registers, unread, every collection file below the folder (recursively;
// names beginning "closed-car" skipped). A name already known gets "5"
// under "Defaults5", else the known one is removed with replace, else the
// new name is numbered. Answers the number registered.
int RegisterCollectionFiles(CarMgrEx& mgr, const CString& folder, bool replace);
// The name with the number ending it increased, or 1 appended.
CString NextNumberedName(const CString& name);
// One collection file registered, unread, under the name by those rules;
// answers the name it got.
CString RegisterCollectionItem(CarMgrEx& mgr, CString name, const CString& path, bool replace);
// Empties the manager and registers the data folder's "Cartypes" tree.
int LoadCollectionsFromDataFolder(CarMgrEx& mgr);
