// The collection manager: every car collection the program knows, in the
// order they were registered, read on first use. It answers which
// collection a name means, which one is the default, which ones to offer in
// lists and what name to show, and builds a collection of a layout's cars.
// It does not look for collection files itself: the content library fills
// it. One manager serves the whole program (GetCarMgr).
#pragma once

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

// The name of the current default collection; empty at start.
extern CString ActiveDefaultCollName;
