// How a car finds and keeps its car type: linking to a type of a read
// collection, resolving the type reference a layout file stores, and the
// fallback to the default collection's type of the car's kind.
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "foundation/Settings.h"
#include "foundation/ShellOps.h"
#include "foundation/StringMatrix.h"
#include "trains/AarCodes.h"
#include "trains/Car.h"
#include "trains/CarCollectionEx.h"
#include "trains/CarKinds.h"
#include "trains/CarMgrEx.h"
#include "trains/CarTypeStrings.h"

namespace {

// Adds one row to the message table: the text of the id, the value concerned and a note. Callers
// that want no messages pass null.
void Report(CStringMatrix* errors, int id, const CString& value, const CString& note)
{
    if (errors)
        errors->AddRow(CarTypeResText(id), value, note, true);
}

// The type number of a reference ("Freight_3" gives 3) as a whole integer
// or a whole real number; false when the text is neither.
bool ParseTypeNumber(const CString& text, int& number)
{
    const char* s = text.c_str();
    if (!*s)
        return false;
    char* end = nullptr;
    // strtol sets errno on overflow but leaves it alone on success, so an old error would make a
    // good number look bad.
    errno = 0;
    const long whole = std::strtol(s, &end, 10);
    // Where long has 64 bits a number too big for an int raises no error, hence the explicit range
    // test.
    if (*end == '\0' && errno == 0 && whole >= INT32_MIN && whole <= INT32_MAX) {
        number = static_cast<int>(whole);
        return true;
    }
    const double real = std::strtod(s, &end);
    if (*end != '\0' || !std::isfinite(real) || real < INT32_MIN || real > INT32_MAX)
        return false;
    // The conversion cuts toward zero: "3.0" gives 3 and so does "3.7".
    number = static_cast<int>(real);
    return true;
}

CString TypeNote(const CString& collName, const CString& typeName)
{
    CString note;
    note.Format("%s:%s", collName.c_str(), typeName.c_str());
    return note;
}

} // namespace

// The pointer counts only while the generation noted at linking is still the current one. After
// the collections change it reads as null, and the stale pointer is not followed.
CarCollectionEx* Car::GetCollection(int* outIndex) const
{
    CarCollectionEx* coll =
        m_collGeneration == GetCollectionsGeneration() ? m_collection : nullptr;
    if (outIndex)
        *outIndex = coll ? m_typeIndex : -1;
    return coll;
}

CartypeEx* Car::GetCartype() const
{
    CarCollectionEx* coll = GetCollection();
    // An unlinked car or an index outside the collection gets the shared empty type, so callers
    // need no null test.
    if (!coll || m_typeIndex < 0 || m_typeIndex >= coll->GetCount())
        return &GetEmptyCartype();
    return &coll->GetTypes()[static_cast<size_t>(m_typeIndex)];
}

CString Car::GetTypeLoad() const
{
    return IsLinked() ? GetCartype()->GetLoad() : CString();
}

// Fills gaps only: a length or width of 0 and an empty load count as not set, and values the car
// already has stay.
void Car::TakeTypeDefaults(CartypeEx& type)
{
    if (m_length == 0)
        m_length = type.length;
    if (m_width == 0)
        m_width = type.width;
    if (IsLoadable() && m_loadName.IsEmpty())
        m_loadName = type.GetLoad();
}

void Car::SetCollectionAndType(CarCollectionEx* coll, int index)
{
    // A collection that is not loaded or has no types unlinks the car but leaves its stored names.
    // The count test also keeps the clamp below valid, since its upper bound would otherwise be
    // -1.
    if (!coll || coll->GetLoadState() != 1 || coll->GetCount() == 0) {
        m_collection = nullptr;
        m_typeIndex = -1;
        return;
    }
    m_collection = coll;
    m_collGeneration = GetCollectionsGeneration();
    // An index of -1, as from a failed search, becomes 0 and so links the first type.
    m_typeIndex = std::clamp(index, 0, coll->GetCount() - 1);
    CartypeEx& type = coll->GetTypes()[static_cast<size_t>(m_typeIndex)];
    m_collName = coll->name;
    m_kind = AarKindOfCode(GetAarCode());
    m_collFile = coll->GetFilePath();
    m_carType = type.name;
    TakeTypeDefaults(type);
}

void Car::SetCartype(const CartypeEx* type)
{
    // Read before the relink, so that the code the car had under its former type can be kept.
    const CString formerAar = GetAarCode();
    CarCollectionEx* coll = type ? type->GetCollection() : nullptr;
    SetCollectionAndType(coll, coll ? coll->FindCartypeIndex(type->name) : -1);
    // With the setting on, the former code becomes the car's own, unless the new type has the same
    // code. A car with "XM" keeps "XM" on a "GB" type, but stores nothing on an "xm" type.
    if (GetSettings()[SettingNo::CarReplaceOverAar].value == "1") {
        m_aar = formerAar;
        if (type && m_aar.CompareNoCase(type->aar) == 0)
            m_aar.Empty();
    }
    m_topImage.Discard();
}

// Works on copies of the stored names and writes the members only at the end. A failure thus
// leaves the car unlinked with its reference intact, which UseDefaultCartype can then save.
bool Car::ResolveCartype(CStringMatrix* errors)
{
    CString coll = m_collName, ref = m_collId, typeName = m_carType;
    m_typeIndex = -1;
    m_collection = nullptr;
    int k = -1;
    if (!ref.IsEmpty()) {
        // References count types from 1: "Freight_3" gives collection "Freight" and index 2. The
        // cut is at the first underscore.
        if (const int cut = ref.Find('_'); cut >= 0) {
            coll = ref.Left(cut);
            ref = ref.Mid(cut + 1);
        }
        if (int number = 0; ParseTypeNumber(ref, number))
            k = number - 1;
    }
    // Without a collection name the car's kind decides: its name is looked up as a type of the
    // default collection.
    if (coll.IsEmpty()) {
        typeName = GetCarKindName(m_kind);
        coll = "Default";
    }

    CarMgrEx* mgr = GetCarMgr();
    std::vector<int> matches;
    CarCollectionEx* found =
        mgr ? mgr->FindCollectionsMatching(coll, matches, true, CString()) : nullptr;
    if (matches.size() >= 2) {
        // A collection on the content drive gives way to a local one of
        // the same name; the drive is only looked for when it matters.
        const CString drive = FindPortableDriveRoot();
        if (!drive.IsEmpty())
            found = mgr->FindCollectionsMatching(coll, matches, true, drive);
    }
    if (!found) {
        Report(errors, IDS_COLL_NOT_FOUND, coll, coll);
        return false;
    }
    if (matches.size() >= 2) {
        CString files = found->GetFilePath();
        for (int i : matches)
            if (CarCollectionEx* other = mgr->GetCollection(i); other && other != found)
                files += ", " + other->GetFilePath();
        Report(errors, IDS_COLL_MULTIPLE, coll, files);
    }
    if (!found->EnsureLoaded(nullptr)) {
        Report(errors, IDS_COLL_CANNOT_LOAD, found->GetFilePath(), coll);
        return false;
    }
    // A type name overrides the number of the reference, which counts only when no name is stored.
    if (!typeName.IsEmpty()) {
        k = found->MatchCartype(typeName);
        if (k == -1)
            k = found->FindCartypeIndex(typeName);
    }
    if (k == -1) {
        Report(errors, IDS_CARTYPE_NOT_FOUND, typeName.IsEmpty() ? ref : typeName, coll);
        return false;
    }
    // Catches numbers beyond the collection: 12 in a collection of ten types gives index 11.
    if (k < 0 || k >= found->GetCount()) {
        Report(errors, IDS_CAR_INDEX_RANGE, ref, coll);
        return false;
    }
    CartypeEx& type = found->GetTypes()[static_cast<size_t>(k)];
    // A type shared by many cars is decoded once.
    CarImage& side = type.GetSideImage();
    // The side picture is required, so a type without one is refused. A top picture that fails to
    // load is only reported.
    if (!side.HasBitmap() && !side.Reload()) {
        Report(errors, IDS_NO_SIDE_IMAGE, side.fileName.IsEmpty() ? side.path : side.fileName,
               TypeNote(coll, type.name));
        return false;
    }
    CarImage& top = type.GetTopImage();
    if (!top.path.IsEmpty() && !top.missing && !top.HasBitmap() && !top.Reload())
        Report(errors, IDS_NO_TOP_IMAGE, top.fileName.IsEmpty() ? top.path : top.fileName,
               TypeNote(coll, type.name));

    m_collection = found;
    // The generation has to be stored along with the pointer, or GetCollection would go on
    // answering null.
    m_collGeneration = GetCollectionsGeneration();
    m_collFile = found->GetFilePath();
    m_typeIndex = k;
    m_collName = found->name;
    m_carType = type.name;
    TakeTypeDefaults(type);
    return true;
}

bool Car::UseDefaultCartype(CStringMatrix* errors)
{
    // Saved before the names below are overwritten, so that RestoreTypeReference can bring the
    // original reference back.
    m_savedTypeRef.Format("%s,%s,%s", m_collName.c_str(), m_carType.c_str(), m_collId.c_str());
    if (m_kind == -1)
        m_kind = CARKIND_BOXCAR;
    m_carType = GetCarKindName(m_kind);
    m_collName = "Default";
    CarMgrEx* mgr = GetCarMgr();
    CarCollectionEx* coll = mgr ? mgr->FindCollectionByName(m_collName, true) : nullptr;
    m_collection = coll;
    m_collGeneration = GetCollectionsGeneration();
    if (!coll) {
        m_typeIndex = -1;
        Report(errors, IDS_NO_DEFAULT_COLL, CarTypeResText(IDS_DOWNLOAD_OR_REINSTALL), CString());
        return false;
    }
    coll->EnsureLoaded(nullptr);
    m_typeIndex = coll->MatchCartype(m_carType);
    m_collFile = coll->GetFilePath();
    m_collId.Empty();
    CartypeEx& type = *coll->GetCartype(m_typeIndex);
    TakeTypeDefaults(type);
    return true;
}

// Puts the three names back but does not link the car again. An empty saved text means there is
// nothing to restore.
void Car::RestoreTypeReference()
{
    if (m_savedTypeRef.IsEmpty())
        return;
    SplitTypeRef(m_savedTypeRef, m_collName, m_carType, m_collId);
}

void SplitTypeRef(const CString& ref, CString& coll, CString& type, CString& id)
{
    CString parts[3];
    int part = 0;
    // Split by hand: an empty part (no type name) keeps its place.
    for (int i = 0; i < ref.GetLength(); ++i) {
        const char c = ref.GetAt(i);
        // Only the first two commas separate, later ones belong to the id: "A,,B_3" gives "A", an
        // empty type and "B_3".
        if (c == ',' && part < 2)
            ++part;
        else
            parts[part] += c;
    }
    coll = parts[0];
    type = parts[1];
    id = parts[2];
}

void Car::ResetToDefaultType()
{
    UseDefaultCartype(nullptr);
    // Dropping the saved reference makes the default type the car's own, as RestoreTypeReference
    // then has nothing to put back.
    m_savedTypeRef.Empty();
}
