/*
 * Fills the two car grids and carries their cell reads and writes to the live cars. A rebuild
 * walks the layout's trains and appends rows that hold a car number and a layout; a cell access
 * then resolves that number through FindRowCar, so a row whose car has gone reads as empty text.
 * OnLayoutChanged turns a change kind into a rebuild and notices to the model services.
 * CarLookupScope replaces the search by an index shared by all layouts, whose car pointers hold
 * only while the trains stay unchanged.
 */
#include "ops/CarReportMgr.h"

#include <initializer_list>
#include <unordered_map>

#include "foundation/ModelServices.h"
#include "foundation/StringHelpers.h"
#include "foundation/StringMatrix.h"
#include "ops/AdvOpsMgr.h"
#include "ops/OpsRows.h"
#include "ops/TrackLocn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "trains/Car.h"
#include "trains/CartypeEx.h"
#include "trains/LoadManager.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace {

CellDrawFunction g_carImageDrawer = nullptr;

// The column's drawer is fixed when the manager is made, which may be
// before the user interface has registered its own.
void DrawCarImage(CGridItem& cell, int userWord, wxDC& dc, int left, int top, int right,
                  int bottom)
{
    // Looked up at each paint, so a drawer registered after the grid was made still takes effect;
    // with none registered the cell stays unpainted.
    if (g_carImageDrawer)
        g_carImageDrawer(cell, userWord, dc, left, top, right, bottom);
}

} // namespace

namespace {

bool IsNamed(const CString& name, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (name.CompareNoCase(n) == 0)
            return true;
    return false;
}

// "ExcludeOps" is set by "1", "X" or a word beginning with "T".
bool IsExcludeOpsOn(const CString& text)
{
    // "x", "T" and "true" turn the flag on; "0", "yes" and empty text turn it off. The emptiness
    // test guards the look at the first character.
    return text == "1" || text.CompareNoCase("X") == 0 ||
           (!text.IsEmpty() && (text[0] == 'T' || text[0] == 't'));
}

} // namespace

std::vector<const Car*> LiveCarsInTrainOrder(Layout& layout)
{
    // Holds the addresses of cars in the trains' own lists, not copies, so a caller must be done
    // with it before those lists change.
    std::vector<const Car*> cars;
    Trains& trains = layout.GetTrains();
    for (int t = 0; t < trains.GetCount(); ++t) {
        const Train* train = trains.GetTrainAt(t);
        if (!train || (train->flags & TRNF_EMPTIED))
            continue;
        for (const Car& car : train->GetCars())
            cars.push_back(&car);
    }
    return cars;
}

namespace {

// The cars of each layout looked into by number, while a CarLookupScope lives.
struct CarLookupIndex {
    // Number of scopes alive; FindRowCar uses the index only while this is above 0.
    int depth = 0;
    // Keyed by layout, then by car number. A layout without cars gets an empty entry too, so its
    // trains are not walked again.
    std::unordered_map<const Layout*, std::unordered_map<int32_t, Car*>> byLayout;
};

CarLookupIndex& TheCarLookupIndex()
{
    static CarLookupIndex index;
    return index;
}

Car* FindIndexedCar(Layout& layout, int32_t carNumber)
{
    // The first look into a layout builds its whole map and later looks reuse it. A number missing
    // from the map gives null with no second search, so a car added after the map was built is not
    // found.
    auto& byLayout = TheCarLookupIndex().byLayout;
    auto found = byLayout.find(&layout);
    if (found == byLayout.end()) {
        std::unordered_map<int32_t, Car*> cars;
        Trains& trains = layout.GetTrains();
        for (int t = 0; t < trains.GetCount(); ++t) {
            Train* train = trains.GetTrainAt(t);
            if (!train || (train->flags & TRNF_EMPTIED))
                continue;
            // The first car of a number wins, as the walk of the trains finds it.
            for (Car& car : train->GetCars())
                cars.emplace(car.GetId(), &car);
        }
        found = byLayout.emplace(&layout, std::move(cars)).first;
    }
    auto car = found->second.find(carNumber);
    return car == found->second.end() ? nullptr : car->second;
}

} // namespace

CarLookupScope::CarLookupScope()
{
    ++TheCarLookupIndex().depth;
}

CarLookupScope::~CarLookupScope()
{
    CarLookupIndex& index = TheCarLookupIndex();
    // Only the outermost scope empties the index: with two nested, depth falls from 2 to 1 and the
    // entries stay, then to 0 and they go. The next scope therefore indexes the trains as they are
    // by then.
    if (--index.depth == 0)
        index.byLayout.clear();
}

Car* FindRowCar(Layout* layout, int32_t carNumber)
{
    // A new row's number is 0 and stops here, before any layout is searched.
    if (carNumber < 1)
        return nullptr;
    Layout* source = layout ? layout : GetCurrentLayout();
    if (!source)
        return nullptr;
    if (TheCarLookupIndex().depth > 0)
        return FindIndexedCar(*source, carNumber);
    return source->GetTrains().FindCarById(carNumber);
}

Car* CarReport::GetCar() const
{
    return FindRowCar(layout, carNumber);
}

CObj* CarReport::GetModelObject() const
{
    return GetCar();
}

CString CarReport::GetField(const CString& column) const
{
    Car* car = GetCar();
    // A car that has gone and a column name unknown here both give empty text, so a caller cannot
    // tell them apart.
    if (!car)
        return CString();
    // May be null, which is why the train columns below test it first.
    Train* train = car->GetTrain();
    if (column.CompareNoCase("Car") == 0)
        return car->GetLabel(true);
    if (column.CompareNoCase("AAR") == 0)
        return car->GetAarCode();
    if (column.CompareNoCase("Class") == 0) {
        const CartypeEx* type = car->GetCartype();
        return type ? type->GetAarTypeText() : CString();
    }
    if (column.CompareNoCase("Type") == 0)
        return car->GetCarTypeName();
    if (column.CompareNoCase("Position") == 0)
        return car->GetPositionText();
    if (column.CompareNoCase("SortOrder") == 0)
        return car->GetTag();
    if (column.CompareNoCase("Train_ID") == 0)
        return train ? IntToStr(train->id) : CString();
    if (IsNamed(column, {"Car_ID", "CarID"}))
        return IntToStr(car->id);
    if (column.CompareNoCase("Train") == 0)
        return train ? train->GetName() : CString();
    if (column.CompareNoCase("Consist") == 0)
        return train ? train->GetConsistKindText() : CString();
    // IsExcludeOpsOn takes "X" as on and empty text as off, so a value read here can be written
    // back unchanged.
    if (column.CompareNoCase("ExcludeOps") == 0)
        return car->IsExcludedFromOps() ? "X" : "";
    if (IsNamed(column, {"Carnote", "Note"}))
        return car->GetNote();
    if (column.CompareNoCase("Dest") == 0)
        return car->GetDest();
    if (column.CompareNoCase("TrackLabel") == 0) {
        const Track* track = car->GetTrack();
        return track ? track->GetTag() : CString();
    }
    if (column.CompareNoCase("PropsStr") == 0)
        return car->GetPropStr();
    if (column.CompareNoCase("IsSpotted") == 0)
        return car->IsSpotted() ? "Y" : "";
    if (column.CompareNoCase("AarOverride") == 0)
        return car->GetAarOverride();
    if (column.CompareNoCase("Load") == 0) {
        if (!car->IsLoadable())
            return "unloadable";
        // A loaded car whose load has no name reads "Empty" as well.
        if (car->IsLoaded() && !car->GetLoadName().IsEmpty())
            return car->GetLoadName();
        return "Empty";
    }
    // For track number 12 the cell shows the track's label if it has one, else "track 12"; the
    // unknown text appears when the car has no track list or the list lacks that number.
    if (column.CompareNoCase("Location") == 0) {
        const int number = car->GetPos().GetTrackNumber();
        const Tracks* tracks = car->GetTracks();
        const Track* track = tracks ? tracks->FindTrack(number) : nullptr;
        CString text;
        if (!track)
            text.Format("UNKNOWN TRACK %d\n", number);
        else if (!track->GetTag().IsEmpty())
            text = track->GetTag();
        else
            text.Format("track %d", number);
        return text;
    }
    return CString();
}

void CarReport::SetField(const CString& column, const CString& text)
{
    Car* car = GetCar();
    // This and the "Car" column point the row at another car instead of changing one. They come
    // before the null test so that a row without a car can still be given one; no notice is sent.
    if (IsNamed(column, {"Car_ID", "CarID"})) {
        carNumber = StrToInt(text);
        return;
    }
    if (column.CompareNoCase("Car") == 0) {
        Layout* source = layout ? layout : GetCurrentLayout();
        // A label that matches no car leaves the row on its present car.
        if (Car* found = source ? source->GetTrains().FindCarByLabel(text, true) : nullptr)
            carNumber = found->id;
        return;
    }
    if (!car)
        return;
    if (column.CompareNoCase("SortOrder") == 0) {
        car->SetTag(text);
    } else if (column.CompareNoCase("ExcludeOps") == 0) {
        car->SetExcludedFromOps(IsExcludeOpsOn(text));
    } else if (IsNamed(column, {"Carnote", "Note"})) {
        car->SetNote(text);
    } else if (column.CompareNoCase("Dest") == 0) {
        car->SetDest(text);
    } else if (column.CompareNoCase("TrackLabel") == 0) {
        Track* track = car->GetTrack();
        if (!track)
            return;
        // The label belongs to the track, so other cars standing on it show the new text too.
        track->SetTag(text);
    } else if (column.CompareNoCase("PropsStr") == 0) {
        car->SetPropStr(text);
    } else if (column.CompareNoCase("AarOverride") == 0) {
        // MakeUpper changes its string in place, hence the copy of the const argument.
        CString upper = text;
        upper.MakeUpper();
        car->SetAarOverride(upper);
    } else if (column.CompareNoCase("Load") == 0) {
        // Hands back the present loaded state, so entering a name does not ask for an empty car to
        // be loaded.
        car->SetLoad(car->IsLoaded(), text);
        car->DiscardTopImage();
        if (LoadManager* loads = GetLoadManager())
            loads->Recent().Add(text);
    } else {
        // Columns without a branch above, such as "Type", change nothing and so must not reach the
        // notice.
        return;
    }
    // The one kind serves every column written above, a note or a track label as much as a load.
    GetModelServices().OnCarReportChange(car, CRC_LOAD_CHANGED);
}

CarReportMgr::CarReportMgr(Layout* owner) : m_owner(owner)
{
    AddColumn("Car", 36, 0x413, &FillCarLabelChoices, CString());
    AddColumn("Image", 80, 0x415, nullptr, CString());
    // back() is the column just added, so this must directly follow the "Image" line.
    m_columns.back().drawFunction = &DrawCarImage;
    AddColumn("Type", 60, 0x11, nullptr, CString());
    AddColumn("AAR", 40, 0x11, nullptr, CString());
    AddColumn("Location", 60, 0x10013, &FillLabelChoices, CString());
    AddColumn("Load", 60, 0x2002, &FillLoadChoices, CString());
    AddColumn("Class", 60, 0x19, nullptr, CString());
    AddColumn("Car_ID", 40, 0x409, nullptr, CString());
    AddColumn("Train", 60, 0x4019, nullptr, CString());
    AddColumn("Train_ID", 60, 0x4019, nullptr, CString());
    AddColumn("Consist", 60, 0x19, nullptr, CString());
    AddColumn("SortOrder", 40, 0x8, nullptr, CString());
    AddColumn("ExcludeOps", 40, 0x18, nullptr, CString());
    AddColumn("CarNote", 60, 0x18, nullptr, CString());
    AddColumn("Dest", 40, 0x10012, &FillLabelChoices, "SCIYX");
    AddColumn("TrackLabel", 40, 0x18, nullptr, CString());
    AddColumn("PropsStr", 60, 0x18, nullptr, CString());
    AddColumn("IsSpotted", 40, 0x19, nullptr, CString());
    AddColumn("AarOverride", 40, 0x18, nullptr, CString());
}

bool IsCarReportColumnName(const CString& text)
{
    // The constructor fixes the columns and only stores the owner, so one instance made with a
    // null layout, at the first call, answers for all layouts.
    static const CarReportMgr fresh(nullptr);
    return fresh.FindColumnByName(text) >= 0;
}

void CarReportMgr::OnLayoutChanged(unsigned kind, CObj* object)
{
    if (!m_owner || kind == 0)
        return;
    bool refresh = kind == CRC_TRAIN_STOPPED || kind == CRC_REFRESH;
    // CRC_TRAIN_STOPPED and CRC_REFRESH count as document changes too; just these two kinds do
    // not.
    const bool docChanged = kind != CRC_TRAINS_CHANGED && kind != CRC_EXTENT_CHANGED;
    // The range relies on the enum's numbers: 10 to 14 covers coupling, uncoupling, cars added or
    // removed, and CRC_TRAINS_CHANGED. CRC_COUPLED thus rebuilds and sends all three notices
    // below, while CRC_LOAD_CHANGED, 8, sends only the first and the last.
    if (kind == CRC_LOCATION_MODIFIED || (kind >= CRC_COUPLED && kind <= CRC_TRAINS_CHANGED)) {
        Rebuild(true);
        if (AdvOpsMgr* ops = m_owner->GetAdvOpsMgr())
            ops->GetEngine().MarkCarsChanged();
        if (kind != CRC_TRAINS_CHANGED)
            m_owner->GetScripts().GetRewindPoint().SetTrainsInPlace(false);
        refresh = true;
    }
    ModelServices& services = GetModelServices();
    // Sent after the rebuild, so a listener that reads the grid now finds the new rows.
    services.OnLayoutChange(static_cast<int>(kind), object);
    if (refresh)
        services.OnOpsRefresh(static_cast<int>(kind));
    if (docChanged)
        services.OnDocumentChanged();
}

void CarReportMgr::ClearChoiceCache()
{
    ClearLoadChoiceCache();
}

void CarReportMgr::AddCarRow(const Car& car)
{
    CarReport row;
    row.manager = this;
    row.layout = m_owner;
    row.id = row.carNumber = car.id;
    Append(row);
}

void CarReportMgr::Rebuild(bool includeXO)
{
    if (!m_owner)
        return;
    const ManagedObj* current = GetCurRow();
    // Must be read before Clear drops the rows; 0 means there was no current row.
    const int32_t currentCar = current ? static_cast<const CarReport*>(current)->carNumber : 0;
    Clear();
    m_curIndex = -1; // unless its car is still there
    for (const Car* car : LiveCarsInTrainOrder(*m_owner)) {
        // Skipped before the current-row test, so if the current car is excluded and left out, no
        // row is current afterwards.
        if (!includeXO && car->IsExcludedFromOps())
            continue;
        if (car->id == currentCar && currentCar != 0)
            m_curIndex = GetCount();
        AddCarRow(*car);
    }
}

void CarReportMgr::SetCarImageDrawer(CellDrawFunction drawer)
{
    g_carImageDrawer = drawer;
}

CellDrawFunction CarReportMgr::GetCarImageDrawer()
{
    return g_carImageDrawer;
}

CellDrawFunction CarReportMgr::CarImageColumnDrawer()
{
    return &DrawCarImage;
}

CarReportMgrXO::CarReportMgrXO(Layout* owner) : m_owner(owner)
{
    AddColumn("Car", 60, 0x411, nullptr, CString());
    AddColumn("Location", 40, 0x11, nullptr, CString());
    AddColumn("Route", 80, 0x10, nullptr, CString());
    AddColumn("Shipment", 60, 0x2012, &FillLoadChoices, CString());
    AddColumn("LoadAt", 40, 0x10012, &FillLabelChoices, "SCIX");
    AddColumn("Note", 80, 0x10, nullptr, CString());
    AddColumn("Dest", 40, 0x10012, &FillLabelChoices, "SCIYX");
    AddColumn("Image", 80, 0x41d, nullptr, CString());
    m_columns.back().drawFunction = CarReportMgr::CarImageColumnDrawer();
    AddColumn("Class", 60, 0x19, nullptr, CString());
    AddColumn("ID", 60, 0x19, nullptr, CString());
    AddColumn("AAR", 60, 0x19, nullptr, CString());
}

void CarReportMgrXO::ClearChoiceCache()
{
    ClearLoadChoiceCache();
}

void CarReportMgrXO::AddCarRow(const Car& car)
{
    CarReportXO row;
    row.manager = this;
    row.layout = m_owner;
    row.id = row.carNumber = car.id;
    Append(row);
}

void CarReportMgrXO::Rebuild(Layout* layout)
{
    if (!layout)
        return;
    // Must precede AddCarRow, which copies the owner into each row. A null layout has already
    // returned, leaving the owner and the rows as they were.
    m_owner = layout;
    Clear();
    for (const Car* car : LiveCarsInTrainOrder(*layout))
        if (car->IsExcludedFromOps())
            AddCarRow(*car);
}

namespace {

bool IsRoutingKey(const CString& column)
{
    // Reading and writing share this list, so a key added here is both fetched from and stored in
    // the car's properties text.
    return IsNamed(column, {"Route", "Shipment", "LoadAt"});
}

} // namespace

CString CarReportXO::GetField(const CString& column) const
{
    Car* car = GetCar();
    if (car && IsRoutingKey(column))
        return KeyValueListGet(car->GetPropStr(), column);
    if (car && column.CompareNoCase("Locale") == 0) {
        const Track* track = car->GetTrack();
        Layout* source = layout ? layout : GetCurrentLayout();
        TrackLocnMgr* locations = source ? source->GetTrackLocnMgr() : nullptr;
        // Needs both a track under the car and the layout's location manager; without either the
        // text is empty.
        return track && locations ? locations->GetLocationOfLabel(track->GetTag()) : CString();
    }
    return CarReport::GetField(column);
}

void CarReportXO::SetField(const CString& column, const CString& text)
{
    Car* car = GetCar();
    if (car && IsRoutingKey(column)) {
        // Changes one key in a copy of the whole properties text and stores that back, whereas a
        // write to "PropsStr" replaces the whole text.
        CString props = car->GetPropStr();
        KeyValueListSet(props, column, text);
        car->SetPropStr(props);
        return;
    }
    // Also reached without a car, since the base can point the row at one through "Car_ID" or
    // "Car"; a routing key without a car ends there with no effect.
    CarReport::SetField(column, text);
}
