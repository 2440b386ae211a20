// Loads. A load is a car type of a load collection, a car collection whose
// file lies under a "Loads" folder: the load's name is the type's name, its
// pictures are the type's side and top pictures, and the type's AAR field
// holds the pattern of car codes that may carry it. The load manager (one
// per process) indexes the loads of every load collection by name, keeps the
// recently used load names and builds the name lists of the load menus and
// choice lists: recent loads, the loads on the layout's freight cars
// ("local") and the loads whose pattern fits a car code ("graphical").
#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "CString.h"
#include "foundation/MRUStringList.h"
#include "foundation/StringSets.h"

class Car;
class CarCollectionEx;
class CartypeEx;
class Layout;

// Where a load lives: a collection of the collection manager and the
// index of the load's type in it.
struct LoadEntry {
    CarCollectionEx* collection = nullptr; // owned by the collection manager
    int32_t typeIndex = -1;

    // The collection's type at the index; null without a collection.
    CartypeEx* GetCartype() const;
};

// Which load collections a name list takes.
enum class LoadCollectionMode : int {
    All = 0,
    None = 1,
    AllWithLarge = 2, // the layout runs cars with large pictures
    NoLarge = 3,      // leaves out collections of large pictures (image size 2)
};

// The last entry of the load menu.
inline constexpr const char* kLoadChooserMenuItem = "Load Chooser...";

class LoadManager {
public:
    // Becomes the process-wide manager; the recent list comes from settings
    // "LoadMRUList" and "MaxMruLength". The index stays empty until needed.
    LoadManager();
    LoadManager(const LoadManager&) = delete;
    LoadManager& operator=(const LoadManager&) = delete;
    // Stores the recent list in "LoadMRUList" unless it is empty.
    virtual ~LoadManager();

    // Indexes the loads of every load collection anew, reading collections
    // on the way. Of two loads of one name one wins and the other's type
    // gets the chooser mark. The entries refer to the manager's collections:
    // rebuild whenever the collection manager is refilled.
    void Rebuild();
    // By name ignoring case; rebuilds first while the index is empty. None
    // when there is no such load.
    std::optional<LoadEntry> FindLoadEntry(const CString& name);
    // The load's type, with its collection and index when asked; null when
    // there is no such load (the out arguments then stay as they were).
    CartypeEx* FindLoad(const CString& name, CarCollectionEx** collection = nullptr,
                        int* typeIndex = nullptr);

    // The recent names, the loads on the layout's loaded freight cars, then
    // kLoadChooserMenuItem.
    StringVector BuildLoadMenu(Layout* layout) const;
    // The recent, local and graphical sections, each under its title line
    // and only when it has names. The graphical loads are those for the code
    // (all for an empty code), leaving out collections of large pictures
    // unless the layout has a car from one.
    StringVector BuildLoadChoiceList(const CString& code, bool headers, bool sorted,
                                     Layout* layout) const;

    // Callers add every load name they apply to a car.
    MRUStringList& Recent() { return m_recent; }
    const MRUStringList& Recent() const { return m_recent; }
    // Lower-cased load name to its entry.
    const std::map<CString, LoadEntry>& Index() const { return m_index; }

private:
    std::map<CString, LoadEntry> m_index;
    MRUStringList m_recent;
};

// The process-wide load manager; null before start-up made it and after shutdown.
LoadManager* GetLoadManager();

// Null for an empty name, without a load manager or when there is no such load.
CartypeEx* FindLoadCartype(const CString& name);
// Gives the entry's type the chooser mark, so the chooser can hide it.
void MarkDuplicateLoad(const LoadEntry& entry);

// --- name lists (LoadLists.cpp)

// The lower-cased names of the loads whose pattern accepts the code (every
// load for an empty code), each once, from the load collections the mode
// takes; an exact-match code gets only its default load as the code table
// spells it. With headers each visited collection adds "$<name>" before its
// loads; sorted orders everything by the upper-cased texts.
StringVector CollectLoadNamesForAar(const CString& code, bool headers, bool sorted,
                                    LoadCollectionMode mode);
// Every load, with the collection headers.
StringVector CollectAllLoadNames(bool sorted);
// The load names on the layout's freight cars other than "MT", ordered and
// each once ignoring case; with onlyLoaded only those of loaded cars. Empty
// without a layout.
StrSet CollectLocalLoadSet(Layout* layout, bool onlyLoaded);
StringVector ListLocalLoadNames(Layout* layout, bool onlyLoaded);

// --- pictures (LoadImages.cpp): side for the side picture, else the top
// one; every path is empty when there is none

CString GetCartypeImagePath(const CartypeEx* type, bool side);
// The picture of the load of that name.
CString GetLoadImagePathByName(const CString& name, bool side);
// The picture of the type's load: its own load text, else its code's default load.
CString GetCartypeLoadImagePath(CartypeEx* type, bool side);
// The picture of the load named on the car when there is such a load,
// else that of its type's load.
CString GetCarLoadImagePath(const Car& car, bool side);
// The data folder's "Cartypes/Loads/generic/bars_red_t.bmp".
CString GetGenericLoadImagePath();
