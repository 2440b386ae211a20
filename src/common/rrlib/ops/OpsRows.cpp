/*
 * Builds the switchlist rows and the operations variable rows, and fills the drop-down choices of
 * the grids. A switchlist row holds little more than a car number: its texts are looked up from
 * the car on each read, so they follow the car as it changes. Rebuild makes the rows, sorts them
 * and then numbers them. A variable row likewise holds a name and a type code, while its value is
 * read from and written to the operations manager or its engine. The load choices sit in one cache
 * shared by the whole program, which stays as it is until it is cleared.
 */
#include "ops/OpsRows.h"

#include <algorithm>
#include <iterator>

#include "foundation/StringHelpers.h"
#include "foundation/StringMatrix.h"
#include "ops/AdvOpsMgr.h"
#include "ops/CarReportMgr.h"
#include "ops/TrackLocn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/LoadManager.h"
#include "trains/Trains.h"

namespace {

// The load choices take a walk over every collection: the grids ask for
// them on every drop-down, so they are kept until a grid refills its rows.
std::vector<CString>& LoadChoiceCache()
{
    // Created on the first call and shared by all callers; the reference lets them fill and clear
    // the one list in place.
    static std::vector<CString> cache;
    return cache;
}

} // namespace

void FillCarLabelChoices(ManagedObj*, std::vector<CString>& choices, const CString&)
{
    if (Layout* layout = GetCurrentLayout())
        layout->GetTrains().CollectLoadableCarLabels(choices);
}

void FillLoadChoices(ManagedObj*, std::vector<CString>& choices, const CString&)
{
    std::vector<CString>& cache = LoadChoiceCache();
    // Empty means "not built yet", so a list that came out empty is asked for again next time. The
    // list is built with the layout current at that moment, and a later change of layout or loads
    // shows only after ClearLoadChoiceCache.
    if (cache.empty())
        if (const LoadManager* loads = GetLoadManager())
            cache = loads->BuildLoadChoiceList(CString(), true, true, GetCurrentLayout());
    // Replaces what the caller had in the list, where the shipper choices are appended to it.
    choices = cache;
}

void ClearLoadChoiceCache()
{
    LoadChoiceCache().clear();
}

void FillShipperChoices(ManagedObj*, std::vector<CString>& choices, const CString&)
{
    // The same two letters that SRDef reads and writes in its "S/R" column.
    choices.push_back("S");
    choices.push_back("R");
}

// --- switchlist rows

CString AOSwRow::GetName() const
{
    return IntToStr(id);
}

CObj* AOSwRow::GetModelObject() const
{
    // Looked up by number on each call, so the row holds no car pointer that could outlive the
    // car. Callers must expect null.
    return FindRowCar(layout, carNumber);
}

CString CarLocationText(const Car& car)
{
    const Track* track = car.GetTrack();
    if (!track)
        return CString();
    // A car on an unlabelled track with number 12 gives "T12".
    return !track->GetTag().IsEmpty() ? track->GetTag() : "T" + IntToStr(track->id);
}

CString AOSwRow::GetField(const CString& column) const
{
    if (ColumnIs(column, "Car_ID"))
        return IntToStr(carNumber);
    if (ColumnIs(column, "SR_ID"))
        return IntToStr(industryRow);
    // A fixed arrow, shown between the PullFrom and SpotAt columns.
    if (ColumnIs(column, "Dir"))
        return ">>";
    // The cast relies on FindRowCar giving a car or null. The column test comes before the null
    // test so that ID, Name and other general columns still reach the base class when the car is
    // gone.
    auto* car = static_cast<Car*>(GetModelObject());
    const bool carField = ColumnIs(column, "Car") || ColumnIs(column, "PullFrom") ||
                          ColumnIs(column, "SpotAt") || ColumnIs(column, "Load");
    if (!carField)
        return ManagedObj::GetField(column);
    // The car's columns go blank for a missing car, while Car_ID above still shows the number.
    if (!car)
        return CString();
    if (ColumnIs(column, "Car"))
        return car->GetLabel(true);
    if (ColumnIs(column, "PullFrom"))
        return CarLocationText(*car);
    if (ColumnIs(column, "SpotAt"))
        return car->GetDest();
    return car->IsLoaded() ? car->GetLoadName() : CString();
}

// Car, PullFrom, SpotAt, Load and Dir are computed in GetField, so text set for them is dropped
// here and the car stays untouched.
void AOSwRow::SetField(const CString& column, const CString& text)
{
    if (ColumnIs(column, "Car_ID"))
        carNumber = StrToInt(text);
    else if (ColumnIs(column, "SR_ID"))
        industryRow = StrToInt(text);
    else if (ColumnIs(column, "ID") || ColumnIs(column, "Name") ||
             ColumnIs(column, "Flags"))
        ManagedObj::SetField(column, text);
}

namespace {

// What a row is sorted by, copied out of the car so that comparing two keys needs no car lookup.
struct SwSortKey {
    CString dest;
    CString location;
};

SwSortKey SwSortKeyOf(const AOSwRow& row)
{
    const auto* car = static_cast<const Car*>(row.GetModelObject());
    // A row without a car gets two empty texts and so sorts ahead of the rows with a destination.
    if (!car)
        return {};
    return {car->GetDest(), CarLocationText(*car)};
}

// Destinations equal ignoring case go by location; otherwise by the
// destination's bytes. Both tests on one folded key keep the order strict
// and weak.
bool SwKeyBefore(const SwSortKey& a, const SwSortKey& b)
{
    // "Yard" and "YARD" tie here and go on to the location, which is compared as plain text with
    // case: "T10" comes before "T9".
    if (const int byDest = a.dest.CompareNoCase(b.dest); byDest != 0)
        return byDest < 0;
    return a.location.Compare(b.location) < 0;
}

} // namespace

// Gives the same order as SortRows, but looks up both cars on each call.
bool AOSwRow::ComesBefore(const AOSwRow& a, const AOSwRow& b)
{
    return SwKeyBefore(SwSortKeyOf(a), SwSortKeyOf(b));
}

// Sorts pairs of key and old position, then moves the rows into that order. Keys B, A, A at
// positions 0, 1, 2 give the order 1, 2, 0. The ids are left alone, so a caller that wants them in
// sequence renumbers afterwards.
void AOSwRowMgr::SortRows()
{
    // The keys are looked up once per row, not once per comparison.
    std::vector<std::pair<SwSortKey, size_t>> keys;
    keys.reserve(m_rows.size());
    for (size_t i = 0; i < m_rows.size(); ++i)
        keys.emplace_back(SwSortKeyOf(m_rows[i]), i);
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return SwKeyBefore(a.first, b.first); });
    // Each old position occurs once among the keys, so no row is moved from twice. The old vector
    // is replaced only after the last move.
    std::vector<AOSwRow> sorted;
    sorted.reserve(m_rows.size());
    for (const auto& k : keys)
        sorted.push_back(std::move(m_rows[k.second]));
    m_rows = std::move(sorted);
    // The old current index would now point at some other row, so the selection is dropped.
    m_curIndex = -1;
}

bool AOSwRowMgr::Rebuild(Layout& layout)
{
    // The old rows go first, so a layout with nothing to move ends with an empty list and a result
    // of false.
    Clear();
    for (const Car* car : LiveCarsInTrainOrder(layout)) {
        // A car needs a destination it has not yet reached; without one there is no place to spot
        // it.
        if (car->GetDest().IsEmpty() || car->IsSpotted())
            continue;
        // The waybill's industry is taken from the car's property string: "IndID" wins, "IndRow"
        // is the fallback, and with neither the row stores 0.
        CString industry = KeyValueListGet(car->GetPropStr(), "IndID");
        if (industry.IsEmpty())
            industry = KeyValueListGet(car->GetPropStr(), "IndRow");
        AOSwRow row(car->id, industry.IsEmpty() ? 0 : StrToInt(industry));
        // Manager and layout must be set before SortRows, which finds each row's car through the
        // layout.
        row.manager = this;
        row.layout = &layout;
        m_rows.push_back(row);
    }
    // Sorting comes before numbering, so that the ids run in the order the rows are shown.
    SortRows();
    RenumberIds();
    return !m_rows.empty();
}

CString OpsTextRow::GetField(const CString& column) const
{
    // Column names match ignoring case. A column that was never set falls through to the base
    // class, as do ID, Name and Flags, which SetField never stores here.
    for (const auto& f : m_fields)
        if (f.first.CompareNoCase(column) == 0)
            return f.second;
    return ManagedObj::GetField(column);
}

void OpsTextRow::SetField(const CString& column, const CString& text)
{
    if (ColumnIs(column, "ID") || ColumnIs(column, "Name") ||
        ColumnIs(column, "Flags")) {
        ManagedObj::SetField(column, text);
        return;
    }
    // A known column is overwritten in its place, so the fields keep the order and the spelling of
    // their first setting.
    for (auto& f : m_fields)
        if (f.first.CompareNoCase(column) == 0) {
            f.second = text;
            return;
        }
    m_fields.emplace_back(column, text);
}

AOSwRowMgr::AOSwRowMgr()
{
    AddColumn("ID", 30, 0x19, nullptr, CString());
    AddColumn("Car_ID", 30, 0x409, nullptr, CString());
    AddColumn("SR_ID", 30, 0x9, nullptr, CString());
    AddColumn("Car", 50, 0x401, nullptr, CString());
    AddColumn("PullFrom", 50, 0x10001, &FillLabelChoices, CString());
    AddColumn("Dir", 20, 0x1, nullptr, CString());
    AddColumn("SpotAt", 50, 0x10001, &FillLabelChoices, CString());
    AddColumn("Load", 100, 0x1, nullptr, CString());
    AddColumn("Image", 80, 0x41d, nullptr, CString());
    // Must directly follow the "Image" column, since back() means the column added last.
    m_columns.back().drawFunction = CarReportMgr::CarImageColumnDrawer();
}

// --- operations variables

namespace {

// One row of the table below; an empty kind leaves the type to the name's first letter.
struct BuiltInVar {
    const char* name;
    bool editable;
    const char* kind;
    const char* description;
};

// The order here gives the ids. The first letter of a name carries meaning: "cXO" is a car set and
// "nFreeYard" a number because their kind is empty, so renaming an entry can change its type.
const BuiltInVar kBuiltInVars[] = {
    {"AARlist", false, "SS", "AAR codes of all revenue cars on layout"},
    {"AARtypesSR", false, "SS", "AAR codes listed in Industries grid"},
    {"cAll", false, "", "All car labels on layout"},
    {"cAvailable", false, "Q", "Cars waiting to be assigned waybills"},
    {"cBridge", false, "", "Bridge cars moving between yards"},
    {"cEnginesPlus", false, "", "Non-revenue cars: engines, tenders, cabooses"},
    {"cInds", false, "", "All cars located at Industries (all have partially processed waybills)"},
    {"cInts", false, "", "All cars located in Interchanges"},
    {"cPickuplist", false, "Q",
     "Cars with existing waybill data in their props that are already located at industries and "
     "yards (excludes XO)"},
    {"cPullsind", false, "",
     "Filtered set from Cpickuplist  which is applicable to the current train (intersection of "
     "cPckuplist and SchValid)"},
    {"cPullsyard", false, "",
     "Cars which require pulling from classification yards (for moving to industries or staging)"},
    {"cRouted", false, "", "XO Cars which advance their destination as the switchlist progresses"},
    {"cSelected", false, "",
     "Cars located on tracks that are not their current destination (cars showing labels)"},
    {"cSpottedset", false, "", "Cars currently located at destinations"},
    {"cStaging", false, "",
     "All cars located in Classification Yards (these are either travelling towards an industry "
     "or returning to staging)"},
    {"cStilltospot", false, "", "Cars not currently located at destinations"},
    {"cXO", false, "", "Cars excluded from ops (XO cars)"},
    {"cYard", false, "",
     "All cars located in Classification Yards (these are either travelling towards an industry "
     "or returning to staging)"},
    {"nCarsbridge", false, "", "Random value between nMinbridge and nMaxbridge"},
    {"nCarstopull", true, "",
     "Default number of cars to pull (and send onto the layout) in each switchlist session"},
    {"nFreeStaging", false, "", "Number of empty spaces in staging areas"},
    {"nFreeYard", false, "", "Number of empty spaces in class yards"},
    {"nMaxbridge", true, "", "Maximum number of bridge cars"},
    {"nMinbridge", true, "", "Minimum number of bridge cars"},
    {"nSwitchlistNo", false, "", "Number of current switchlist (number run since initialization)"},
    {"sSchEngine", false, "", "Active train: engine label"},
    {"sSchFinish", false, "", "Active train: end location"},
    {"sSchJob", false, "", "Active train: job (?)"},
    {"sSchStart", false, "", "Active train: start location"},
    {"sSchValid", false, "SS", "Active train: locations to be visited"},
    {"tAll", false, "", "All track labels on layout"},
    {"stFinishat", false, "", "Staging yard designated to receive pulled cars (from Sequence grid)"},
    {"tInds", false, "",
     "Track labels designated as Industries, cars in these locations require loading or unloading "
     "and their destinations advancing"},
    {"tInts", false, "", "Track Labels designated as interchanges in the Locations grid"},
    {"tLocationsSR", false, "", "All track labels listed in Industries tab"},
    {"tSpotsnew", false, "Q", "Spots that will be vacated by pulled cars after Switchlist generation"},
    {"tSpotsvacant", true, "Q", "Industry labels with space to accept additional cars"},
    {"tStaging", false, "", "Track Labels designated as staging in the Locations grid"},
    {"tStagingPlus", false, "",
     "Union of the Tstaging and Tinterchange sets used by K7, cars in these locations require "
     "waybills generated"},
    {"stStartfrom", false, "", "Staging yard supplying inbound cars (from Train Sequence grid)"},
    {"tTracksRET", false, "Q",
     "Copy of Tstaging, rotated as a vector and used to select final destinations for cars with "
     "ambiguous final destinations"},
    {"tXO", false, "",
     "Track labels designated as Industries for the processing of XO block trains only, also "
     "sintermediate tations for routed cars"},
    {"tYards", false, "",
     "Track labels designated as Class Yards, cars in these locations are in transit between "
     "staging and industries or vice versa"},
};

AdvOpsMgr* CurrentAdvOps()
{
    Layout* layout = GetCurrentLayout();
    return layout ? layout->GetAdvOpsMgr() : nullptr;
}

} // namespace

// Restores the rows only; no value is written to the engine. AddNewRow's result is cast because
// this manager's rows are AOVar, and each reference is used only until the next row is added.
void AOVarMgr::ResetToDefaults()
{
    Clear();
    m_rows.reserve(std::size(kBuiltInVars));
    for (const BuiltInVar& v : kBuiltInVars) {
        AOVar& row = static_cast<AOVar&>(*AddNewRow());
        row.name = v.name;
        row.description = v.description;
        row.kind = v.kind;
        // Replaces the whole flags value: 0 for "nMaxbridge", which can be edited, and 1 for
        // "nCarsbridge", which cannot.
        row.flags = v.editable ? 0 : 1;
    }
    RenumberIds();
}

int AOVar::GetKind() const
{
    // Tested before the first letter, which would make "sSchValid" a plain string and "AARlist"
    // unknown.
    if (kind.CompareNoCase("SS") == 0)
        return AOVAR_STRING_SET;
    const bool car = !name.IsEmpty() && (name[0] == 'c' || name[0] == 'C');
    // A Q anywhere in the code makes a queue: "cAvailable" is a car queue and "tSpotsnew" a track
    // queue. A queue whose name does not begin with c counts as a track queue.
    if (kind.Find('Q') >= 0 || kind.Find('q') >= 0)
        return car ? AOVAR_CAR_QUEUE : AOVAR_TRACK_QUEUE;
    switch (name.IsEmpty() ? '\0' : name[0]) {
    case 'c':
    case 'C': return AOVAR_CAR_SET;
    case 't':
    case 'T': return AOVAR_TRACK_SET;
    case 'n':
    case 'N': return AOVAR_NUMBER;
    case 's':
    case 'S': return AOVAR_STRING;
    default: return AOVAR_UNKNOWN;
    }
}

CString AOVar::KindText(int kind)
{
    // Indexed by AOVarKind, so both must keep the same order. A number outside the table gives
    // "?", as the unknown kind does.
    static const char* const texts[] = {"?",          "Number",      "Track Set", "Car Set",
                                        "Track Queue", "Car Queue", "String",    "String Set"};
    return kind >= 0 && kind < static_cast<int>(std::size(texts)) ? texts[kind] : "?";
}

CString AOVar::ReadValue(int* size) const
{
    // Set first, so that each way out without a set or queue reports -1. An empty set or queue
    // reports 0 instead.
    if (size)
        *size = -1;
    AdvOpsMgr* ops = CurrentAdvOps();
    if (!ops)
        return CString();
    // The sources are asked in turn, and the first that knows the name wins: engine sets, engine
    // lists, the engine's single values, then the manager's own variables. An unknown name gives
    // an empty text.
    AOHelper& engine = ops->GetEngine();
    StrSet set;
    if (engine.GetNamedSet(name, set)) {
        if (size)
            *size = static_cast<int>(set.size());
        return StrSetToCommaList(set);
    }
    StringVector queue;
    if (engine.GetListVariable(name, queue)) {
        if (size)
            *size = static_cast<int>(queue.size());
        return JoinCommaList(queue);
    }
    CString value;
    if (engine.GetVariable(name, value))
        return value;
    return ops->IsVariable(name) ? ops->GetVariable(name) : CString();
}

CString AOVar::GetCurrentValue() const
{
    return ReadValue(nullptr);
}

CString AOVar::GetTypeText() const
{
    int size = -1;
    // Read only for its item count; the text is thrown away. A car queue of three gives "Car Queue
    // -- size 3", and a number gives just "Number".
    ReadValue(&size);
    CString text = KindText(GetKind());
    if (size >= 0)
        text += " -- size " + IntToStr(size);
    return text;
}

void AOVar::AssignValue(const CString& text)
{
    AdvOpsMgr* ops = CurrentAdvOps();
    if (!ops)
        return;
    // The manager's own variables take the text whole. For other names it is split at the commas
    // and handed to the engine as a list.
    if (ops->IsVariable(name)) {
        ops->SetVariableValue(name, text);
        return;
    }
    ops->GetEngine().SetListVariable(name, SplitCommaList(text));
}

CString AOVar::GetField(const CString& column) const
{
    if (ColumnIs(column, "Value"))
        return GetCurrentValue();
    if (ColumnIs(column, "Description"))
        return description;
    if (ColumnIs(column, "Type"))
        return GetTypeText();
    // The reverse of the flag: "Y" when bit 1 is clear, empty when the variable is read-only.
    if (ColumnIs(column, "Editable"))
        return (flags & 1) ? CString() : CString("Y");
    return ManagedObj::GetField(column);
}

void AOVar::SetField(const CString& column, const CString& text)
{
    if (ColumnIs(column, "Value")) {
        AssignValue(text);
    } else if (ColumnIs(column, "Description")) {
        description = text;
    } else if (ColumnIs(column, "Editable")) {
        // Empty or "0" makes the variable read-only and other text makes it editable, so what
        // GetField returns can be set again unchanged.
        if (!text.IsEmpty() && text != "0")
            flags &= ~1;
        else
            flags |= 1;
    } else {
        ManagedObj::SetField(column, text);
    }
}

AOVarMgr::AOVarMgr()
{
    AddColumn("Name", 60, 0x11, nullptr, CString());
    AddColumn("Editable", 30, 0x11, nullptr, CString());
    AddColumn("Type", 60, 0x11, nullptr, CString());
    AddColumn("Value", 120, 0x0, nullptr, CString());
    AddColumn("Description", 120, 0x11, nullptr, CString());
}
