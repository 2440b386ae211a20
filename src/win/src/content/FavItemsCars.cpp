// Car collections below the tree's "Cartypes" folder: registering them with
// a collection manager, their car types as child items, and the texts and
// web states of collection items.
#include "content/FavItemsList.h"

#include <cstdlib>

#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/StringHelpers.h"
#include "trains/CarCollectionEx.h"
#include "trains/CarMgrEx.h"
#include "trains/CartypeEx.h"
#include "trains/LoadManager.h"

namespace {

const FavItem* CollectionItemOf(const FavItem* item)
{
    // Climbs from a car type to the collection it hangs under. A collection yields itself, and any
    // other kind, or a car type with no collection above it, yields null.
    while (item && item->kind == FAV_CARTYPE)
        item = item->parent;
    return item && item->kind == FAV_CARCOLL ? item : nullptr;
}

} // namespace

// --- FavItem

CarCollectionEx* FavItem::GetCarCollection() const
{
    const FavItem* coll = CollectionItemOf(this);
    if (!coll)
        return nullptr;
    // The web manager holds a collection if its path is a web address or it merely has a web path,
    // so a local file with a web counterpart is looked up there too.
    const bool web = StrStartsWith(coll->path, "http", true) || !coll->webPath.IsEmpty();
    CarMgrEx* mgr = web ? GetWebCarMgr() : GetCarMgr();
    return mgr ? mgr->FindCollectionByFile(coll->path) : nullptr;
}

// cartypeIndex is the position AddCartypeItems saw in the collection's type list, so it holds only
// while that order stays the same.
CartypeEx* FavItem::GetCartype() const
{
    if (kind != FAV_CARTYPE || cartypeIndex < 0)
        return nullptr;
    CarCollectionEx* coll = GetCarCollection();
    return coll ? coll->GetCartype(cartypeIndex) : nullptr;
}

CString FavItem::GetCartypeText() const
{
    const CartypeEx* type = GetCartype();
    if (!type)
        return CString();
    // An AAR code of "*" reads "any class". With code "XM" a car gives " [class XM]" and a load "
    // [load for class XM]".
    const CString classText = type->aar == "*" ? CString("any class") : "class " + type->aar;
    CString text;
    text.Format(type->IsLoadType() ? " [load for %s]" : " [%s]", classText.c_str());
    return text;
}

// UpdateIcon uses the same three numbers for web collections, so change both together.
int FavItem::GetCollectionImage() const
{
    return webState == 1 ? 11 : webState == 2 ? 9 : 7;
}

void FavItem::BumpNameNumber()
{
    name = NextNumberedName(name);
}

// --- FavItemsList

void FavItemsList::LoadCarCollections(CarMgrEx& mgr, const FavItem* folder)
{
    // A null folder marks the outermost call. Only that one empties the manager; the recursive
    // calls pass a folder and so keep what was registered before them.
    if (!folder) {
        folder = FindFolder("Cartypes");
        mgr.DeleteAllCollections();
    }
    if (!folder)
        return;
    for (FavItem* child : GetChildren(folder)) {
        if (child->IsFolder()) {
            if (child->name.CompareNoCase("What's New") == 0 &&
                folder->name.CompareNoCase("Cartypes") == 0)
                continue;
            LoadCarCollections(mgr, child);
        } else if (child->kind == FAV_CARCOLL && !StrStartsWith(child->name, "closed-car", true)) {
            LoadCollectionFromItem(mgr, child, false);
        }
    }
}

void FavItemsList::LoadCollectionFromItem(CarMgrEx& mgr, FavItem* item, bool replace)
{
    if (!item)
        return;
    // A web address cannot be checked on disk and passes as it is. A missing local file leaves
    // both the item and the manager untouched.
    if (!StrStartsWith(item->path, "http", true) && !IsExistingFile(item->path))
        return;
    item->name = RegisterCollectionItem(mgr, item->name, item->path, replace);
}

void FavItemsList::AddCartypeItems(FavItem* collectionItem, CarCollectionEx* collection)
{
    // Existing children mean the types were listed before, so repeated calls add no duplicates.
    if (!collection || !collectionItem || HasChildren(collectionItem))
        return;
    collection->EnsureLoaded(nullptr);
    const std::vector<CartypeEx>& types = collection->GetTypes();
    for (size_t i = 0; i < types.size(); ++i) {
        auto item = std::make_unique<FavItem>(types[i].name, types[i].GetSideImageFile(), FAV_CARTYPE,
                                              collectionItem);
        item->cartypeIndex = static_cast<int>(i);
        Append(std::move(item));
    }
}

FavItem* FavItemsList::AddCollectionItem(FavItem* parent, const CString& path, const CString& name)
{
    return Append(std::make_unique<FavItem>(name, path, FAV_CARCOLL, parent));
}

FavItem* FavItemsList::FindLoadItem(const CString& loadName)
{
    LoadManager* loads = GetLoadManager();
    CarCollectionEx* coll = nullptr;
    if (!loads || !loads->FindLoad(loadName, &coll) || !coll)
        return nullptr;
    FavItem* item = FindItem(coll->GetFilePath());
    if (!item)
        return nullptr;
    coll->EnsureLoaded(nullptr);
    // The search below looks at tree items only, so the collection's types must be listed first.
    AddCartypeItems(item, coll);
    return FindNamedItemUnder(loadName, item, false);
}

bool IsWithinTwoDays(int64_t a, int64_t b)
{
    // 172800 seconds is 2 x 86400. A gap of exactly two days no longer counts as within.
    return std::llabs(a - b) < 172800;
}

// Gives 0 for about the same time, 2 if a is newer and 1 if b is. It cannot serve as a sort order:
// with times at 0, 1.5 and 3 days, neighbours are equal but the ends are not.
int CompareItemTimes(const FavItem& a, const FavItem& b)
{
    if (IsWithinTwoDays(a.time, b.time))
        return 0;
    return a.time > b.time ? 2 : 1;
}
