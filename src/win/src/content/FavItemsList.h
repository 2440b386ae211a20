// The chooser tree: a flat list of items that point to their parent, the
// first item being the top of the tree. The same model holds the user's
// favourites (kept in the favourites file), the content drive's own tree and
// the web catalogue. Folder items with a file rule are tied to a disk
// folder: their files are not stored but found again by walking the disk.
//
//   FavItemsList.cpp   items, adding, removing and finding
//   FavItemsXml.cpp    the chooser file format
//   FavItemsScan.cpp   the default tree, disk folders, drive folders and
//                      the train sounds
//   FavItemsCars.cpp   car collections and car types in the tree
//   FavItemsInfo.cpp   layout information, search and export lines
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "CString.h"

class CarCollectionEx;
class CarMgrEx;
class CartypeEx;
class QXElement;
struct LayoutFileInfo;

// Item kinds; the kind is also the element tag in a chooser file.
enum FavKind : int {
    FAV_FOLDER = 1,
    FAV_DOC = 2,
    FAV_URL = 3,
    FAV_LAYOUT = 4,
    FAV_SOUND = 5,
    FAV_CARCOLL = 6,
    FAV_CARTYPE = 7,
    FAV_ROOT = 8,
    FAV_SCENERY = 9,
    FAV_FILE = 11,
    FAV_DECAL = 12,
};

// Item flag bits.
enum : uint32_t {
    FAVF_MARK = 0x1,          // transient, never stored
    FAVF_DISK = 0x4,          // the folder's rule names the files of its disk folder
    FAVF_SKIPPED_LOCAL = 0x100, // transient during a drive walk
    FAVF_RESCAN = 0x200,
    FAVF_ALL_LOCAL = 0x400,   // drive folder whose files all have local copies
    FAVF_NSCALE = 0x2000,
};

class FavItem {
public:
    FavItem(const CString& itemName, const CString& itemPath, int itemKind, FavItem* itemParent);

    bool IsFolder() const { return kind == FAV_FOLDER; }
    // Flag 4 here or on a chain of parent folders.
    bool HasDiskFlag() const;
    // Tied to a disk folder and with a rule of its own.
    bool IsDiskFolder() const;
    // The recent-layouts folder (rule "special(MRU)").
    bool IsSpecialFolder() const;
    // The ancestor just below the top item; null for the top item.
    const FavItem* GetTopFolder() const;
    bool IsLayoutFolder() const;
    // The tree image from kind and origin.
    void UpdateIcon();

    // Seconds since 1970; the value made at construction counts as unset.
    bool IsTimeUnset() const;
    CString GetTimeText() const;
    void SetTimeText(const CString& text);

    // The name with author, note, car count, publisher notice and car-type
    // text, as the status line shows it.
    CString GetDescription() const;
    // The tree's tip: the path (with the rule of a disk folder), or with
    // nameForm (and for web items) the name.
    CString GetTipText(bool nameForm) const;

    // --- car collections and car types (FavItemsCars.cpp)
    // The loaded collection of a collection item or of the one above a
    // car-type item; null otherwise.
    CarCollectionEx* GetCarCollection() const;
    // The car type of a car-type item; null otherwise.
    CartypeEx* GetCartype() const;
    // " [class XM]" or " [load for any class]"; empty without a car type.
    CString GetCartypeText() const;
    // Image 11 (local copy current), 9 (web newer) or 7 by the web state.
    int GetCollectionImage() const;
    // Trailing digits plus one, or 1 appended: Boxcars, Boxcars1, Boxcars2.
    void BumpNameNumber();

    // --- layout information (FavItemsInfo.cpp)
    // Reads size, number, name, author, note and scale from the layout's
    // header once (while lsize is empty).
    void ReadLayoutInfo();
    void SetLayoutInfo(const LayoutFileInfo& header);
    // From the web catalogue's index by file title; false when not listed.
    bool TakeLayoutInfoFromIndex(const CString& filePath);
    // Name, file name, folder below the base and size, by tab or comma.
    CString GetExportLine(bool comma, const CString& baseFolder);

    // The element of this item alone (tag, relative text, attributes).
    void ToXml(QXElement& element) const;
    void FromXml(const QXElement& element);
    // The path as written below the parent: the parent's path cut off.
    CString GetRelativePath() const;

    CString name;
    CString path; // held with '/'; a web path begins "http"
    int kind = FAV_DOC;
    CString comments;
    int image = -1;
    FavItem* parent = nullptr; // not owned
    int64_t time = 0;
    CString note;
    CString author;
    CString rule;
    CString lsize;
    CString lnum;
    uint32_t flags = 0;
    CString links;
    CString webPath;
    int cartypeIndex = -1;
    int webState = -1;
    int scale = -1;
};

// The four built-in train sounds of the data folder: freight, horn, bell, whistle.
std::vector<CString> ClassicTrainSoundFiles();

class FavItemsList {
public:
    FavItemsList() = default;
    FavItemsList(const FavItemsList&) = delete;
    FavItemsList& operator=(const FavItemsList&) = delete;

    int GetCount() const { return static_cast<int>(m_items.size()); }
    FavItem* GetAt(int index) const { return m_items[static_cast<size_t>(index)].get(); }
    // The top item; null for an empty list.
    FavItem* GetRoot() const { return m_items.empty() ? nullptr : m_items.front().get(); }
    bool IsChanged() const { return m_changed; }
    // An item was edited in place (a renamed folder, its properties).
    void MarkChanged() { m_changed = true; }

    // --- adding and removing
    FavItem* Append(std::unique_ptr<FavItem> item);
    FavItem* AddFolder(const CString& name, const CString& path, FavItem* parent);
    // A folder with a rule (flag 4 when the rule is not empty).
    FavItem* AddMaskedFolder(const CString& name, const CString& path, FavItem* parent,
                             const CString& rule);
    FavItem* GetOrAddFolder(const CString& name, const CString& path, FavItem* parent);
    // Deletes the item only; its children must have gone first.
    void RemoveItem(FavItem* item);
    // Deletes every marked item but the one to keep.
    void RemoveMarked(const FavItem* keep);
    void RemoveDescendants(FavItem* item);
    // The named folder at or below the parent, with all below it.
    void RemoveChildFolder(const CString& name, FavItem* parent);
    // Takes the item out of the list without deleting it; null when absent.
    std::unique_ptr<FavItem> Release(FavItem* item);
    void Clear();

    // --- finding
    int IndexOf(const FavItem* item) const;
    // A child of the parent by name (ignoring case); null for an empty name.
    FavItem* FindChild(const CString& name, const FavItem* parent) const;
    // The first folder named like the path's last component, anywhere.
    FavItem* FindFolder(const CString& path) const;
    // The first non-folder item below, depth first in list order.
    FavItem* FindFirstFile(const FavItem* item) const;
    bool FolderHasItems(const CString& path) const { return FindFirstFile(FindFolder(path)); }
    bool HasNoChildren(const FavItem* item) const;
    bool HasChildren(const FavItem* item) const { return !HasNoChildren(item); }
    bool HasChildFolders(const FavItem* item) const { return GetFirstChildFolder(item) != nullptr; }
    FavItem* GetFirstChildFolder(const FavItem* parent) const;
    std::vector<FavItem*> GetChildren(const FavItem* parent) const;
    // An item by its path (webPath with useWebPath, name with compareName):
    // equal ignoring case and separator kind, or with endsWith its ending.
    // Of several matches the first whose parent is a disk folder other than
    // the recent-layouts folder; else the first.
    FavItem* FindItem(const CString& text, bool onlyMarked = false, bool onlyFolders = false,
                      bool useWebPath = false, bool compareName = false,
                      bool endsWith = false) const;
    // The named item at or below the parent, with FindItem's preference.
    FavItem* FindNamedItemUnder(const CString& name, const FavItem* parent, bool onlyFolders) const;
    // The item of the path at or below the parent, with the same preference.
    FavItem* FindPathItemUnder(const CString& path, const FavItem* parent, bool onlyFolders,
                               bool endsWith = false) const;
    FavItem* FindItemByPath(const CString& path) const { return FindItem(path); }
    // --- marks (flag 1)
    // Marks the children that pass: only folders; with a kind other than
    // -1 only that kind, folders and collections. With recurse on into
    // marked folders and collections.
    void MarkChildren(const FavItem* parent, bool recurse, bool onlyFolders, int kind = -1) const;
    void ClearFlags(uint32_t bits) const;
    // The folder items of the path, made from its nearest listed ancestor
    // down; null when no ancestor is listed.
    FavItem* EnsureFolderPath(const CString& folderPath, FavItem* parent);
    // The item of the file below the folder (or the top) with its time
    // brought up to date, else a new one in a folder made for it.
    FavItem* AddOrUpdateItem(const CString& path, FavItem* top, FavItem* folder = nullptr);
    FavItem* AddFileUnderFolder(const CString& folderName, const CString& path)
    {
        return AddOrUpdateItem(path, FindFolder(folderName));
    }
    // The kind the item's top folder holds: Cartypes 6, Sounds 5, Decals
    // 12, Scenery 9, else 4.
    static int GetCategoryKind(const FavItem* item);
    bool HasSceneryItems(const FavItem* item) const;
    // "Layouts", then "Layouts_VD" below it; its path goes to path.
    bool GetLayoutsFolder(CString* path = nullptr) const;
    // The content drive went or changed since the tree was built: there is a
    // "Layouts_VD" folder and no drive root, or the folder lies outside it.
    bool HasDriveChanged(const CString& driveRoot) const;
    // The file rule of a content category named in the text; empty when none.
    static CString GetCategoryRule(const CString& text);

    // --- files (FavItemsXml.cpp)
    // Appends the tree of the file (an unreadable file adds nothing).
    void LoadFromFile(const CString& path);
    // Appends the tree of the text, below the parent when given (the
    // element's own item is then not read); a text that does not parse
    // adds nothing.
    void LoadFromXmlText(const CString& text, FavItem* parent = nullptr);
    // Writes the whole tree with its declaration; with onlyIfChanged and
    // nothing changed, nothing is written. False when writing failed.
    bool SaveToFile(const CString& path, bool onlyIfChanged = false);
    // The element of the item and of what is written below it; with walk
    // a disk folder's files go with it too (the stored file leaves them).
    void ItemToXml(QXElement& element, const FavItem* item, bool walk = false) const;

    // --- default tree and disk folders (FavItemsScan.cpp)
    // Clears the list and builds the standard categories over the data folder.
    void BuildDefaultTree();
    // The folders of the content drive added (drivePresent) or taken away.
    void AddDefaultFolders(bool drivePresent, const CString& driveRoot, bool addDriveLayouts);
    // Walks every empty disk folder below the item (null: the top item);
    // true when one was walked.
    bool RescanFolders(FavItem* item = nullptr);
    // The rows and subfolders of a disk folder added below the parent.
    void AddFolderTree(const CString& folder, CString rule, FavItem* parent, bool addFiles,
                       bool recurse, bool skipLocalCopies);
    // An item for the file below the folder; null for an unknown kind or an
    // empty collection file.
    FavItem* AddFileItem(const CString& path, FavItem* folder);
    // The four default train sounds, then the sounds of the "Loco" folder.
    std::vector<CString> GetTrainSoundFiles() const;

    // --- car collections (FavItemsCars.cpp)
    // Registers the car collections below the folder (null: the Cartypes
    // tree, the manager emptied first).
    void LoadCarCollections(CarMgrEx& mgr, const FavItem* folder = nullptr);
    void LoadAllCarCollections(CarMgrEx& mgr) { LoadCarCollections(mgr, nullptr); }
    // Registers one collection item; a clashing name is numbered on (or
    // the older collection dropped with replace).
    void LoadCollectionFromItem(CarMgrEx& mgr, FavItem* item, bool replace);
    // One car-type child per type of the collection, once.
    void AddCartypeItems(FavItem* collectionItem, CarCollectionEx* collection);
    FavItem* AddCollectionItem(FavItem* parent, const CString& path, const CString& name);
    // The car-type item of a load; null when none.
    FavItem* FindLoadItem(const CString& loadName);

    // --- layout information, search and export (FavItemsInfo.cpp)
    // The file titles of the catalogue's layouts, for ReadLayoutInfo.
    static void BuildLayoutNameIndex(const FavItemsList& webCatalogue);
    static void ClearLayoutNameIndex();
    // Progress of a long read: open with a count, step (false: cancelled),
    // close. The default is the "Loading directories" window.
    struct LoadingProgress {
        std::function<void(int count)> open;
        std::function<bool(int position)> step;
        std::function<void()> close;
        std::function<uint32_t()> clock; // milliseconds
    };
    // Every layout item's information, once per run, the progress shown
    // after 800 ms.
    void ReadAllLayoutInfo(const FavItemsList* webCatalogue, const LoadingProgress* progress = nullptr);
    // Positions of the items below the folder whose name or file name holds
    // the text; "XM/A" finds car types whose AAR code begins "XM".
    void FindMatching(const CString& text, std::vector<int>& positions, FavItem* folder,
                      bool noExpand);
    CString ExportChildren(bool comma, FavItem* folder, const CString& baseFolder);

    // --- the web catalogue (WebCatalogue.cpp)
    // With onlyIfEmpty and items present: false, nothing done. Otherwise the
    // web catalogue is fetched and built into the list.
    bool LoadWebList(bool onlyIfEmpty);
    bool BuildWebList(const CString& text, bool onlyIfEmpty);
    // The catalogue's "Layouts" wrapper folder goes; the item after it
    // takes its place and its other children follow that item.
    void DropLayoutsWrapper();
    // The advanced-ops and the decal catalogues' items added.
    void MergeAdvancedOpsLayouts();
    void MergeWebDecals();
    // The paths of the web list's "Sounds/Chuff" items, each once; and the
    // chuff sets they make ("Steam_0_10.wav" is of set "Steam").
    std::vector<CString> GetChuffSounds();
    std::vector<CString> GetChuffSoundSets();

private:
    void BuildFromXml(const QXElement& element, FavItem* parent);
    std::vector<FavItem*> Descendants(const FavItem* item) const;
    FavItem* Prefer(const std::vector<FavItem*>& matches) const;

    std::vector<std::unique_ptr<FavItem>> m_items;
    bool m_changed = false;
};

// 0 when the times lie within two days, 2 when a is later, else 1.
int CompareItemTimes(const FavItem& a, const FavItem& b);
bool IsWithinTwoDays(int64_t a, int64_t b);
// "Layout Name", "Filename", "Folder", "Size" by tab or comma.
CString GetExportHeader(bool comma);
// The path's folder below the base, without a leading separator.
CString GetRelativeFolder(const CString& path, const CString& baseFolder);
// A header name "12 Yard Puzzle" gives 12 and "Yard Puzzle"; "4 x 8 Yard"
// is left whole. False when no number was taken.
bool ParseLayoutNumber(CString& name, int& number);

// The recent layouts the "Recent" folder lists; the application sets the
// source (none: an empty list).
using RecentFileLister = std::vector<CString> (*)();
void SetRecentFileLister(RecentFileLister lister);

// The favourites file "choosers6.xml"; it is the user's, so it lives in the
// configuration folder rather than in a data folder that may be shipped.
CString GetChoosersFilePath();
// Saves the tree and tells the user when the file could not be written
// (the tree then stays marked changed).
bool SaveFavouritesFile(FavItemsList& list, const CString& path, bool onlyIfChanged);
