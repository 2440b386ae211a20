/*
 * Reads, writes and copies car types, and answers what their AAR code implies. ExchangeXml leads
 * to ReadXml or WriteXml, which work as a pair: what the writer leaves out as a default, the
 * reader fills in again. The code drives the class tests, the default load and the place in a
 * train, while the owning collection supplies the image size a type does not set. The free
 * functions at the end handle drag texts, the order of cars, and code lists stored as differences
 * from a default list.
 */
#include "trains/CartypeEx.h"

#include <algorithm>
#include <cstdio>

#include "foundation/AppStrings.h"
#include "foundation/Filename.h"
#include "foundation/QXElement.h"
#include "foundation/ReadChecks.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "foundation/StringMatrix.h"
#include "trains/CarCollectionEx.h"
#include "trains/CarKinds.h"
#include "trains/CartypeAar.h"
#include "trains/AarCodes.h"
#include "trains/Car.h"
#include "trains/Train.h"

namespace {

bool IsNoLoadWord(const CString& text)
{
    return text.CompareNoCase("not loadable") == 0 || text.CompareNoCase("unloadable") == 0;
}

int ReadInt(const QXElement& elem, const char* key)
{
    return StrToInt(elem.GetAttr(key));
}

CString Int(int value)
{
    return IntToStr(value);
}

CString Upper(const CString& text)
{
    CString u = text;
    u.MakeUpper();
    return u;
}

} // namespace

// Holds a stored value to 0, 1 or 2, so 7 gives 2 and -1 gives 0. GetImageSize takes 0 as not set
// and asks the collection.
int ClampImageSizeKind(int stored)
{
    return std::clamp(stored, 0, 2);
}

CartypeEx::CartypeEx(CarCollectionEx* owner) : m_owner(owner)
{
    // Taken from the owner once, at construction; a type without an owner is not a load type.
    m_isLoadType = owner && owner->IsLoadCollection();
}

CartypeEx::CartypeEx(const CartypeEx& other)
{
    CopyFields(other);
}

CartypeEx& CartypeEx::operator=(const CartypeEx& other)
{
    if (this != &other)
        CopyFields(other);
    return *this;
}

// Both the copy constructor and the assignment rely on this list, so a new field has to be added
// here or copies lose it. The copy refers to the same collection as its source.
void CartypeEx::CopyFields(const CartypeEx& o)
{
    loadtext = o.loadtext;
    name = o.name;
    aar = o.aar;
    length = o.length;
    width = o.width;
    m_side.CopyFrom(o.m_side);
    m_top.CopyFrom(o.m_top);
    load = o.load;
    menuindex = o.menuindex;
    m_isLoadType = o.m_isLoadType;
    m_owner = o.m_owner;
    loadinfront = o.loadinfront;
    floor_height = o.floor_height;
    loadinset = o.loadinset;
    loadlen = o.loadlen;
    imagesize = o.imagesize;
    chooserMark = o.chooserMark;
    thumbIndex = o.thumbIndex;
}

// --- XML

bool CartypeEx::ExchangeXml(QXElement& elem, bool load, const CString& collName,
                            const CString& imagesFolder, CStringMatrix* messages,
                            const CString& defaarList)
{
    if (!load) {
        WriteXml(elem, imagesFolder, defaarList);
        return true;
    }
    return ReadXml(elem, collName, imagesFolder, messages, defaarList);
}

// Fills the type from its element and returns whether it is usable. Order matters: the image size
// has to be known before an old floor height is scaled, and the code before the default load is
// looked up.
bool CartypeEx::ReadXml(QXElement& elem, const CString& collName, const CString& imagesFolder,
                        CStringMatrix* messages, const CString& defaarList)
{
    name = elem.GetAttr("name");
    const CString classText = elem.GetAttr("class");
    // Sizes are held to what a car of the type may store in a layout (it
    // takes them when it has none of its own); below 0 reads as missing.
    length = std::clamp(ReadInt(elem, "length"), 0, kMaxFileSize);
    width = std::clamp(ReadInt(elem, "width"), 0, kMaxFileSize);
    if (length == 0)
        length = 700;
    if (width == 0)
        width = 150;
    aar = elem.GetAttr("aar");
    // A code is derived from the name or class only when there is neither a default list nor a
    // code in the element.
    if (!defaarList.IsEmpty())
        aar = MergeAarList(defaarList, aar);
    else if (aar.IsEmpty())
        aar = DeriveAarCode(name, classText);
    load = elem.GetAttr("load");
    if (IsNoLoadWord(load))
        load.Empty();
    if (const CString inset = elem.GetAttr("loadinset"); !inset.IsEmpty()) {
        int x = 0, y = 0;
        // Both numbers are needed; with only one the inset keeps the value it had.
        if (std::sscanf(inset.c_str(), "%d,%d", &x, &y) == 2)
            loadinset = CPoint(x, y);
    }
    loadlen = std::clamp(ReadInt(elem, "loadlen"), 0, kMaxFileSize);
    imagesize = ClampImageSizeKind(ReadInt(elem, "imagesize"));
    // A size equal to the collection's is stored as 0, so the type follows the collection. This
    // needs the owner's size to be set before its types are read.
    if (m_owner && imagesize == m_owner->imagesize)
        imagesize = 0;
    if (const CString menu = elem.GetAttr("menuindex"); !menu.IsEmpty())
        menuindex = StrToInt(menu);
    loadtext = elem.GetAttr("loadtext") == "1";
    loadinfront = elem.GetAttr("loadinfront") == "1";
    const CString oldFloor = elem.GetAttr("floorheight");
    const CString floor = elem.GetAttr("floor_height");
    // The older attribute counts only when the newer one is absent, and is scaled by image size: 5
    // becomes 40 at size 0, 20 at size 1 and stays 5 at size 2. WriteXml writes only the newer
    // one, so the scaling is not applied twice.
    if (oldFloor.IsEmpty() || !floor.IsEmpty()) {
        floor_height = StrToInt(floor);
    } else {
        const int size = GetImageSize();
        floor_height = StrToInt(oldFloor) * (size == 0 ? 8 : size == 1 ? 4 : 1);
    }

    const CString collFile = m_owner ? m_owner->GetFilePath() : CString();
    const bool pngVariant = StrContains(collFile, "morvaskel", true);
    const bool sideOk = m_side.ExchangeXml(elem, true, imagesFolder, true, pngVariant);
    if (!sideOk && messages)
        messages->AddRow("Side image not found", m_side.fileName, collName, true);
    if (!m_top.ExchangeXml(elem, true, imagesFolder, false, false) && messages)
        messages->AddRow("Top image not found", m_top.fileName, collName, true);

    // A load type is accepted even without a side picture and gets no default load.
    if (m_isLoadType)
        return true;
    // Other types fail without a side picture, though the fields read so far stay set. A missing
    // top picture is only reported.
    if (!sideOk)
        return false;
    if (!aar.IsEmpty() && load.IsEmpty() && CanCarryLoads())
        load = AarDefaultLoad(aar);
    return true;
}

// Writes what differs from the defaults, so that ReadXml arrives at the same values. Load types
// get no length, width or load.
void CartypeEx::WriteXml(QXElement& elem, const CString& imagesFolder, const CString& defaarList)
{
    elem.AddAttr("name", name);
    if (!m_isLoadType) {
        if (length != 0)
            elem.AddAttr("length", Int(length));
        if (width != 0)
            elem.AddAttr("width", Int(width));
    }
    // Stored as the difference from the default list, which MergeAarList joins again on reading.
    elem.AddAttr("aar", SplitAarList(defaarList, aar), true);
    // The words for no load are left out, and so is the code's default load, which ReadXml looks
    // up again.
    if (!m_isLoadType && !load.IsEmpty() && load.CompareNoCase("not loadable") != 0 &&
        load.CompareNoCase(AppStrings::NoneEntryText) != 0 && load.CompareNoCase("none") != 0 &&
        load.CompareNoCase(AarDefaultLoad(aar)) != 0)
        elem.AddAttr("load", load);
    if (menuindex != -1)
        elem.AddAttr("menuindex", Int(menuindex));
    if (loadtext)
        elem.AddAttr("loadtext", "1");
    // ReadXml leaves the inset alone when the attribute is missing, so this pair has to agree with
    // the value a new type starts with.
    if (loadinset != CPoint(8, 20)) {
        CString inset;
        inset.Format("%d,%d", loadinset.x, loadinset.y);
        elem.AddAttr("loadinset", inset);
    }
    if (loadlen > 0)
        elem.AddAttr("loadlen", Int(loadlen));
    if (loadinfront)
        elem.AddAttr("loadinfront", "1");
    if (floor_height != 0)
        elem.AddAttr("floor_height", Int(floor_height));
    if (imagesize != 0 && (!m_owner || imagesize != m_owner->imagesize))
        elem.AddAttr("imagesize", Int(imagesize));
    m_side.ExchangeXml(elem, false, imagesFolder, true, false);
    m_top.ExchangeXml(elem, false, imagesFolder, false, false);
}

// --- texts and queries

CString CartypeEx::GetDragText() const
{
    if (!m_owner)
        return CString();
    CString text;
    text.Format("CB$%s|%s", m_owner->name.c_str(), name.c_str());
    return text;
}

CString CartypeEx::GetAarTypeText() const
{
    return AarClassText(aar);
}

// The number is the built-in kind of the code, not the id of a string.
int CartypeEx::GetAarResourceId() const
{
    return AarKindOf(aar);
}

// Fills an empty load from the code's default on first use and keeps it, so a type read before the
// code table still gets its load later. This is why the method is not const.
const CString& CartypeEx::GetLoad()
{
    if (load.IsEmpty() && CanCarryLoads())
        load = AarDefaultLoad(aar);
    return load;
}

// The type's own size comes first, then the collection's; 0 means neither has set one.
int CartypeEx::GetImageSize() const
{
    if (imagesize > 0)
        return imagesize;
    if (m_owner && m_owner->imagesize > 0)
        return m_owner->imagesize;
    return 0;
}

// Derives the front picture from the top picture's name and returns it only if the file exists:
// "Box_T.bmp" leads to "Box_F.bmp".
CString CartypeEx::GetFrontImagePath() const
{
    // Only the file name is looked at: a folder of the path may hold the
    // same letters.
    const CString top = ToInternalSeparators(m_top.path);
    // Without a separator the search gives -1, so the name starts at 0 and the folder is empty.
    const int nameAt = top.ReverseFind('/') + 1;
    const CString folder = top.Left(nameAt);
    CString file = top.Mid(nameAt);
    // The search runs on an upper-case copy so that "_t." is found too, and the position is then
    // used in the original text.
    const int at = Upper(file).Find("_T.");
    if (at < 0)
        return CString();
    file = file.Left(at) + "_F." + file.Mid(at + 3);
    if (const CString found = FindExistingPath(folder + file); !found.IsEmpty())
        return found;
    // Second try without the first "-r": for "Box-r_T.bmp" it looks for "Box-r_F.bmp", then
    // "Box_F.bmp".
    const int r = file.Find("-r");
    if (r < 0)
        return CString();
    file.Delete(r, 2);
    return FindExistingPath(folder + file);
}

// Prefers the front picture and falls back to the side picture, in both cases only if the file
// exists.
CString CartypeEx::GetSideImageFile() const
{
    const CString front = GetFrontImagePath();
    if (!front.IsEmpty())
        return front;
    return m_side.path.IsEmpty() ? CString() : FindExistingPath(m_side.path);
}

// A side picture named like "Box_M" marks the type as size 1, with the name "b_m" excepted. Other
// names leave the size as it is.
void CartypeEx::DetectMediumImage()
{
    const CString base = CFilename(ToInternalSeparators(m_side.path.IsEmpty() ? m_side.fileName
                                                                               : m_side.path))
                             .GetBaseName();
    if (StrEndsWith(base, "_M", true) && base.CompareNoCase("b_m") != 0)
        imagesize = 1;
}

// --- class tests

bool CartypeEx::IsCaboose() const { return IsCabooseCode(aar); }
bool CartypeEx::HasClosedAarCode() const { return AarIsClosed(aar); }
bool CartypeEx::IsEngine() const { return IsEngineCode(aar); }
bool CartypeEx::IsDieselOrElectric() const { return IsDieselOrElectricCode(aar); }
bool CartypeEx::IsPassenger() const { return AarIsPassenger(aar); }
bool CartypeEx::IsSteamEngine() const { return IsSteamCode(aar); }
bool CartypeEx::IsTender() const { return IsTenderCode(aar); }

// Freight is what the other four tests leave over, so a code none of them claims counts as
// freight.
bool CartypeEx::IsFreight() const
{
    return !IsPassenger() && !IsEngine() && !IsTender() && !IsCaboose();
}

bool CartypeEx::IsGondola() const
{
    return StrStartsWith(aar, "G", true) && !aar.IsEmpty();
}

bool CartypeEx::IsGeneralFreight() const
{
    return !aar.IsEmpty() && (StrStartsWith(aar, "X", true) || StrStartsWith(aar, "G", true) ||
                              StrStartsWith(aar, "R", true));
}

// With the table read, a code carries loads exactly when it has a default load. Without it,
// passenger and freight types do.
bool CartypeEx::CanCarryLoads() const
{
    if (IsAarTableRead())
        return !AarDefaultLoad(aar).IsEmpty();
    return IsPassenger() || IsFreight();
}

// By name, the names have to agree apart from case. Otherwise two passenger types match whatever
// their codes, and other types match by first letter: "XM" and "XL" do, while an empty code
// matches nothing but by the passenger test.
bool CartypeEx::IsEquivalentType(const CartypeEx& other, bool byName) const
{
    if (byName)
        return name.CompareNoCase(other.name) == 0;
    if (IsPassenger() && other.IsPassenger())
        return true;
    CString a = aar, b = other.aar;
    a.MakeUpper();
    b.MakeUpper();
    return !a.IsEmpty() && !b.IsEmpty() && a.GetAt(0) == b.GetAt(0);
}

// 0 stands for a type that carries no loads, 1 for a closed car and 2 for any other.
int CartypeEx::GetLoadView() const
{
    if (!CanCarryLoads())
        return 0;
    return IsClosedCar() ? 1 : 2;
}

// --- free functions

CartypeEx* ParseCartypeDragText(const CString& text, const CollectionFinder& findCollection,
                                int& index)
{
    CString t = text;
    // The "CBR$" form is brought to the "CB$" form first, so one parser serves both.
    if (StrStartsWith(t, "CBR$", true))
        t = "CB$" + t.Mid(4);
    if (!StrStartsWith(t, "CB$", true) || !findCollection)
        return nullptr;
    const CString rest = t.Mid(3);
    // The first bar separates, so a type name may itself hold bars but a collection name may not.
    const int bar = rest.Find('|');
    if (bar < 0)
        return nullptr;
    CarCollectionEx* coll = findCollection(rest.Left(bar));
    if (!coll)
        return nullptr;
    const int i = coll->FindCartypeIndex(rest.Mid(bar + 1));
    if (i < 0)
        return nullptr;
    // Set only on success; on each null return the caller's index is untouched.
    index = i;
    return coll->GetCartype(i);
}

// Only puts the path together; whether the file is there is not checked.
CString GetGenericTopImagePath()
{
    return AddTrailingBackslash(GetAppDataFolder()) + "Cartypes/top_generic.bmp";
}

// The rank is the place of the first matching prefix, and an unlisted code gets 99 and sorts last.
int GetCarOrderRank(const CString& code)
{
    static const char* const kOrder[] = {"ES", "ET", "ED", "EE", "EP", "B", "P",
                                         "C",  "D",  "M",  "X",  "R",  "F", "G",
                                         "H",  "L",  "O",  "T",  "S",  "N", "MW"};
    // The place of "M" in the list, which has to move along with it. Codes starting with "MW" skip
    // that entry, or they would rank 9 instead of 20.
    constexpr int kM = 9;
    for (int i = 0; i < static_cast<int>(std::size(kOrder)); ++i) {
        if (i == kM && StrStartsWith(code, "MW", true))
            continue;
        if (StrStartsWith(code, kOrder[i], true))
            return i;
    }
    return 99;
}

namespace {

// The tender of the steam engine at `engine`: an "ET" item whose type name
// holds the engine's, else the item of the type after the engine's type in
// its collection when that type is a tender. -1 when none.
int FindTenderFor(const std::vector<CarOrderItem>& items, size_t engine)
{
    const CarOrderItem& e = items[engine];
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].aar == "ET" && StrContains(items[i].typeName, e.typeName, true))
            return static_cast<int>(i);
    // The next type is looked at only if the engine's type has one after it in the collection.
    if (!e.collection || e.typeIndex < 0 || e.typeIndex + 1 >= e.collection->GetCount())
        return -1;
    const CartypeEx& next = e.collection->GetTypes()[e.typeIndex + 1];
    if (next.aar.CompareNoCase("ET") != 0)
        return -1;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].typeName.CompareNoCase(next.name) == 0)
            return static_cast<int>(i);
    return -1;
}

} // namespace

// Sorts by rank and then by upper-case type name, and afterwards moves tenders up behind their
// steam engines.
void SortCarOrder(std::vector<CarOrderItem>& items)
{
    struct Keyed {
        int rank;
        CString upper;
        CarOrderItem item;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(items.size());
    // The braces are evaluated from left to right, so rank and name are taken before the item is
    // moved away.
    for (CarOrderItem& it : items)
        keyed.push_back({GetCarOrderRank(it.aar), Upper(it.typeName), std::move(it)});
    // A stable sort keeps cars of equal rank and name in the order they had.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.rank != b.rank)
            return a.rank < b.rank;
        return a.upper.str() < b.upper.str();
    });
    items.clear();
    for (Keyed& k : keyed)
        items.push_back(std::move(k.item));
    // Ranks 0 and 1 put steam engines and tenders at the front, so the loop can stop at the first
    // other code.
    for (size_t n = 0; n < items.size() && (items[n].aar == "ES" || items[n].aar == "ET"); ++n) {
        if (items[n].aar != "ES")
            continue;
        const int tender = FindTenderFor(items, n);
        if (tender < 0 || tender == static_cast<int>(n) + 1)
            continue;
        CarOrderItem moved = std::move(items[tender]);
        items.erase(items.begin() + tender);
        // Taking out a car ahead of the engine moves the engine up one.
        const size_t engineAt = tender < static_cast<int>(n) ? n - 1 : n;
        items.insert(items.begin() + engineAt + 1, std::move(moved));
        // The next step then lands on the tender and passes over it. Sorted as Mikado, Pacific,
        // Mikado tender, Pacific tender, the list becomes Mikado, Mikado tender, Pacific, Pacific
        // tender.
        n = engineAt;
    }
}

// Sorts light descriptions of the cars and then builds the train anew from them. The swap replaces
// the cars themselves, so pointers and references to the train's cars are invalid afterwards.
void SortTrainCars(Train& train, const CollectionFinder& findCollection)
{
    std::vector<Car>& cars = train.GetCars();
    std::vector<CarOrderItem> items;
    items.reserve(cars.size());
    for (size_t i = 0; i < cars.size(); ++i) {
        const Car& car = cars[i];
        CarOrderItem item;
        item.aar = car.GetAarCode();
        item.typeName = car.GetCarTypeName();
        if (findCollection && car.IsLinked())
            item.collection = findCollection(car.GetCollectionName());
        item.typeIndex = car.GetTypeIndex();
        // The car's former place, by which it is found again after sorting.
        item.tag = static_cast<int>(i);
        items.push_back(item);
    }
    SortCarOrder(items);
    std::vector<Car> sorted;
    sorted.reserve(cars.size());
    for (const CarOrderItem& item : items)
        sorted.push_back(cars[static_cast<size_t>(item.tag)]);
    cars.swap(sorted);
}

// With the default list "X,G", the attribute "+B" gives "X,G,B" and "-G" gives "X,G,-G", which
// ParseCodeListText reduces to "X". An attribute without a sign replaces the defaults, and an
// empty one takes them as they are.
CString MergeAarList(const CString& defaarList, const CString& attr)
{
    if (attr.IsEmpty())
        return defaarList;
    const CString comma = defaarList.IsEmpty() ? CString() : CString(",");
    if (attr[0] == '+')
        return defaarList + comma + attr.Mid(1);
    if (attr[0] == '-')
        return defaarList + comma + attr;
    return attr;
}

CString SplitAarList(const CString& defaarList, const CString& list)
{
    if (list.CompareNoCase(defaarList) == 0)
        return CString();
    // The comma is part of the test, so that a default "X" is not taken for the start of "XM".
    // With defaults "X,G", the list "X,G,B" gives "+B" and "X,G,-G" gives "-G".
    if (!defaarList.IsEmpty() && StrStartsWith(list, defaarList + ",", true)) {
        const CString rest = list.Mid(defaarList.GetLength() + 1);
        return !rest.IsEmpty() && rest[0] == '-' ? rest : "+" + rest;
    }
    return list;
}

std::vector<CString> ParseCodeListText(const CString& text)
{
    std::vector<CString> out;
    int pos = 0;
    // Also runs at the very end of the text, where the empty entry is skipped; moving past the end
    // stops the loop.
    while (pos <= text.GetLength()) {
        int end = text.Find(',', pos);
        if (end < 0)
            end = text.GetLength();
        CString entry = text.Mid(pos, end - pos);
        entry.Trim();
        pos = end + 1;
        if (entry.IsEmpty() || entry[0] == '(')
            continue;
        // A minus takes out the first equal code listed before it, so "X,G,-G" gives "X" while
        // "-G,G" keeps "G".
        if (entry[0] == '-') {
            const CString gone = entry.Mid(1);
            for (auto it = out.begin(); it != out.end(); ++it)
                if (it->CompareNoCase(gone) == 0) {
                    out.erase(it);
                    // Erasing makes the iterator invalid, so the loop has to end here.
                    break;
                }
            continue;
        }
        out.push_back(entry);
    }
    return out;
}

// Any S between the brackets sets 1 and any T sets 16, in either case: "(st)" gives 17. Without a
// bracket pair the result is 0.
int ParseNameTagFlags(const CString& text)
{
    int open = -1, close = -1;
    if (!FindBracketPair(text, open, close, '('))
        return 0;
    const CString inner = Upper(text.Mid(open + 1, close - open - 1));
    return (inner.Find('S') >= 0 ? 1 : 0) | (inner.Find('T') >= 0 ? 16 : 0);
}

// The reverse of ParseNameTagFlags: 17 gives "ST", or "(ST)" when wrapped. With neither flag set
// the text stays empty, without brackets.
CString FormatNameTagFlags(int flags, bool wrap)
{
    CString tag;
    if (flags & 1)
        tag += "S";
    if (flags & 16)
        tag += "T";
    if (wrap && !tag.IsEmpty())
        tag = "(" + tag + ")";
    return tag;
}

// A type name that names a built-in kind decides; the class text is asked only when it does not.
CString DeriveAarCode(const CString& typeName, const CString& classText)
{
    const int kind = FindCarKindByName(typeName);
    if (kind >= 0)
        return AarCodeOfKind(kind);
    if (!classText.IsEmpty())
        return AarCodeFromClassName(classText);
    return CString();
}

// Goes by the start of the text, ignoring case, so "Freight car" gives "X"; a class with no listed
// start gives an empty code.
CString AarCodeFromClassName(const CString& classText)
{
    static const char* const kPrefixes[][2] = {{"Steam", "ES"},     {"Caboose", "N"},
                                               {"Freight", "X"},    {"Passenger", "P"},
                                               {"Diesel", "ED"},    {"Coal", "ET"}};
    for (const auto& p : kPrefixes)
        if (StrStartsWith(classText, p[0], true))
            return p[1];
    return CString();
}
