/*
 * Holds the in-memory side of a car collection: editing the list of types, finding a type by name,
 * picture, code or number, and deriving values such as gap and average length. Types are addressed
 * by position, so an index goes stale once a type is inserted, removed or sorted. Look-ups scan
 * from the front and answer the first match, except the random one, which draws among the matches.
 * Nothing here reads the collection file, so a collection that has not been loaded looks empty.
 */
#include "trains/CarCollectionEx.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "Services.h"
#include "foundation/Filename.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "track/Layout.h"
#include "trains/CarKinds.h"
#include "trains/CartypeAar.h"
#include "trains/Train.h"
#include "trains/Trains.h"

// One object is handed out by non-const reference, so a write through it shows up for every caller
// that falls back to it.
CartypeEx& GetEmptyCartype()
{
    static CartypeEx empty;
    return empty;
}

namespace {

// A counter rather than a flag, so holds can nest: sorting resumes only when the last
// HoldCollectionSorting is gone.
int g_sortingHeld = 0;

CString SideBaseName(const CartypeEx& t)
{
    const CarImage& side = t.GetSideImage();
    return CFilename(ToInternalSeparators(side.path.IsEmpty() ? side.fileName : side.path))
        .GetBaseName();
}

// The regular file on disk that a picture path names, in one spelling
// for comparing; empty when there is none.
CString CanonicalFile(const CString& path)
{
    namespace fs = std::filesystem;
    if (path.IsEmpty())
        return CString();
    const CString found = FindExistingPath(ToInternalSeparators(path));
    if (found.IsEmpty())
        return CString();
    std::error_code ec;
    const fs::path p(found.str());
    // symlink_status does not follow links, so a path that is itself a symbolic link gives an
    // empty result instead of its target.
    if (!fs::is_regular_file(fs::symlink_status(p, ec)))
        return CString();
    // Linked folders and dot parts are resolved here, so two paths to one file compare equal as
    // plain strings.
    const fs::path canon = fs::canonical(p, ec);
    return ec ? CString() : CString(canon.string());
}

} // namespace

HoldCollectionSorting::HoldCollectionSorting()
{
    ++g_sortingHeld;
}

HoldCollectionSorting::~HoldCollectionSorting()
{
    --g_sortingHeld;
}

bool IsCollectionSortingHeld()
{
    return g_sortingHeld > 0;
}

CarCollectionEx::CarCollectionEx(const CString& collName, const CString& filePath)
    : name(collName), m_filePath(filePath)
{
}

// The pointer leads into the vector and is good only until the next insert, removal or sort.
CartypeEx* CarCollectionEx::GetCartype(int index)
{
    if (m_types.empty())
        return &GetEmptyCartype();
    if (index < 0 || index >= GetCount())
        index = 0;
    return &m_types[static_cast<size_t>(index)];
}

int CarCollectionEx::InsertCartype(const CartypeEx& type, int index)
{
    // The new type lands right behind index. With 3 types, index 0 inserts at 1, index -1 at the
    // front, and index 9 gives 10, which is cut to 3, the end.
    int at = index + 1;
    if (at < 0)
        at = 0;
    if (at > GetCount())
        at = GetCount();
    m_types.insert(m_types.begin() + at, type);
    return at;
}

bool CarCollectionEx::RemoveCartype(int index, bool deleteFiles)
{
    if (index < 0 || index >= GetCount())
        return false;
    // The paths must be collected while the type still exists, and the deletion must follow the
    // erase: DeleteUnusedImageFiles spares what a type in the list shows, so this type would
    // otherwise protect its own pictures.
    const std::vector<CString> files = GetImageFiles(index);
    m_types.erase(m_types.begin() + index);
    if (deleteFiles)
        DeleteUnusedImageFiles(files);
    return true;
}

std::vector<CString> CarCollectionEx::GetImageFiles(int index) const
{
    std::vector<CString> files;
    if (index < 0 || index >= GetCount())
        return files;
    const CartypeEx& t = m_types[static_cast<size_t>(index)];
    for (const CarImage* image : {&t.GetSideImage(), &t.GetTopImage()})
        if (const CString f = CanonicalFile(image->path); !f.IsEmpty())
            if (std::find(files.begin(), files.end(), f) == files.end()) // side and top may be one file
                files.push_back(f);
    return files;
}

int CarCollectionEx::DeleteUnusedImageFiles(const std::vector<CString>& files) const
{
    if (m_filePath.IsEmpty())
        return 0;
    // Only pictures of this collection's own folder go (the folder beside
    // its file, not one its "filesdir" names), and only when no type shows
    // them: a collection file may name any path.
    const CString ownFolder = GetOwnImagesFolder();
    // The comparison below is an exact string match, so a file is recognised as in use only when
    // it is given in the form GetImageFiles returns.
    std::vector<CString> used;
    for (int i = 0; i < GetCount(); ++i)
        for (const CString& f : GetImageFiles(i))
            used.push_back(f);
    int deleted = 0;
    for (const CString& file : files) {
        if (file.IsEmpty() || !IsPathInsideFolder(file, ownFolder))
            continue;
        if (std::find(used.begin(), used.end(), file) != used.end())
            continue;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(file.str(), ec)))
            continue;
        // With an error code, remove does not throw; a file that cannot be deleted is just not
        // counted.
        if (std::filesystem::remove(file.str(), ec))
            ++deleted;
    }
    return deleted;
}

void CarCollectionEx::Sort()
{
    // InsertCartype leaves this flag as it is, so a caller that wants a changed list put in order
    // has to clear sorted first.
    if (sorted)
        return;
    std::vector<CarOrderItem> items;
    items.reserve(m_types.size());
    for (int i = 0; i < GetCount(); ++i) {
        CarOrderItem item;
        item.aar = m_types[i].aar;
        item.typeName = m_types[i].name;
        item.collection = this;
        item.typeIndex = i;
        // The tag carries the position before sorting; the loop below uses it to fetch each type
        // from its old place.
        item.tag = i;
        items.push_back(item);
    }
    SortCarOrder(items);
    std::vector<CartypeEx> ordered;
    ordered.reserve(m_types.size());
    for (const CarOrderItem& item : items)
        ordered.push_back(m_types[static_cast<size_t>(item.tag)]);
    m_types.swap(ordered);
    sorted = true;
}

void CarCollectionEx::AdoptTypes()
{
    for (CartypeEx& t : m_types)
        t.SetCollection(this);
}

// --- look-ups

int CarCollectionEx::FindCartypeIndex(const CString& typeName) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_types[i].name.CompareNoCase(typeName) == 0)
            return i;
    return -1;
}

int CarCollectionEx::MatchCartype(const CString& text) const
{
    // Each rule scans the whole list before the next is tried, so a name match late in the list
    // beats a picture match on an earlier type.
    if (const int i = FindCartypeIndex(text); i >= 0)
        return i;
    for (int i = 0; i < GetCount(); ++i)
        if (SideBaseName(m_types[i]).CompareNoCase(text) == 0)
            return i;
    const bool diesel = text.CompareNoCase("diesel") == 0;
    for (int i = 0; i < GetCount(); ++i) {
        const CString& code = m_types[i].aar;
        if (AarGenericClass(code).CompareNoCase(text) != 0)
            continue;
        // A type of the class with another code is passed over and the scan goes on, so the answer
        // may be a later type or -1.
        if (diesel && AarRowCode(code).CompareNoCase("ED") != 0)
            continue;
        return i;
    }
    return -1;
}

int CarCollectionEx::FindCartypeIndexById(int menuNumber) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_types[i].menuindex == menuNumber)
            return i;
    return -1;
}

int CarCollectionEx::FindCartypeIndexByAarResource(int kind) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_types[i].GetAarResourceId() == kind)
            return i;
    return -1;
}

int CarCollectionEx::FindRandomCartypeOfKind(int kind, const Rand15Source& random) const
{
    std::vector<int> matching;
    for (int i = 0; i < GetCount(); ++i)
        if (m_types[i].GetAarResourceId() == kind)
            matching.push_back(i);
    if (matching.empty())
        return -1;
    // The draw picks a slot in matching, not a type: with matches at 2, 5 and 9 the range is 0 to
    // 2 and the answer is one of those three positions.
    return matching[static_cast<size_t>(
        RandomInt(0, static_cast<int>(matching.size()) - 1, random))];
}

// --- menu numbers and queries

void CarCollectionEx::SetTypeIdsFromAar()
{
    // Several types may share a number after this; FindCartypeIndexById then answers the first of
    // them.
    for (CartypeEx& t : m_types)
        t.menuindex = t.GetAarResourceId();
}

void CarCollectionEx::AssignMenuIndexes()
{
    int next = 12;
    for (CartypeEx& t : m_types) {
        if (t.menuindex != -1)
            continue;
        const int kind = FindCarKindByName(t.name);
        // The counter moves only when it is used, so built-in names leave no holes: an unknown
        // name, a name of kind 3 and another unknown name get 12, 3 and 13.
        t.menuindex = kind >= 0 ? kind : next++;
    }
}

int CarCollectionEx::FillIconList(std::vector<int>& icons) const
{
    for (const CartypeEx& t : m_types)
        icons.push_back(t.GetAarResourceId());
    return GetCount();
}

int CarCollectionEx::GetCarGap() const
{
    // A gapsize of 0 means none was set. The order of the tests matters: image size 1 with zerogap
    // gives -20 and would otherwise fall into the plain zerogap case and give 0. The CarGap
    // setting decides last, and text that is not a number counts as 0.
    if (gapsize != 0)
        return gapsize;
    if (imagesize == 2)
        return -10;
    if (imagesize == 1 && zerogap)
        return -20;
    if (zerogap)
        return 0;
    int gap = 0;
    if (std::sscanf(GetSettings()[SettingNo::CarGap].value.c_str(), "%d", &gap) != 1)
        return 0;
    return gap;
}

int CarCollectionEx::GetAverageLength() const
{
    if (m_types.empty())
        return 0;
    // Summed in 64 bits so that many long types cannot overflow an int. The division drops the
    // fraction: 700 and 701 give 700.
    long long sum = 0;
    for (const CartypeEx& t : m_types)
        sum += t.length;
    return static_cast<int>(sum / static_cast<long long>(m_types.size()));
}

CString CarCollectionEx::GetFileTitle() const
{
    return CFilename(ToInternalSeparators(m_filePath)).GetBaseName();
}

bool CarCollectionEx::IsDefaultsCollection() const
{
    // This is a substring test, so a folder such as /Defaults5/ matches as well.
    return StrContains(ToInternalSeparators(m_filePath), "/Defaults", true);
}

bool CarCollectionEx::IsLoadCollection() const
{
    return StrContains(ToInternalSeparators(m_filePath), "/Loads", true);
}

bool CarCollectionEx::BuildFromLayoutCars(Layout& layout, const CarTypeOf& typeOf)
{
    // The list is emptied before typeOf is asked, so the types it answers must not live in this
    // collection.
    m_types.clear();
    Trains& trains = layout.GetTrains();
    for (int n = 0; n < trains.GetCount(); ++n) {
        Train* train = trains.GetTrainAt(n);
        if (!train)
            continue;
        for (const Car& car : train->GetCars()) {
            const CartypeEx* type = typeOf ? typeOf(car) : nullptr;
            if (!type)
                continue;
            // There is one entry per car: a type used by three cars appears three times. The last
            // car whose type has a collection decides imagesize.
            m_types.push_back(*type);
            if (const CarCollectionEx* coll = type->GetCollection())
                imagesize = coll->imagesize;
        }
    }
    m_builtFromLayout = true;
    // The state leaves -1 even when no type was found, so a later EnsureLoaded does not read a
    // file over the result.
    m_loadState = m_types.empty() ? 0 : 1;
    return m_loadState == 1;
}
