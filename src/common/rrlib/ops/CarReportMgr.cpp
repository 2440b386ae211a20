#include "ops/CarReportMgr.h"

#include "foundation/StringHelpers.h"
#include "ops/OpsRows.h"
#include "ops/TrackLocn.h"
#include "track/Layout.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace {

CellDrawFunction g_carImageDrawer = nullptr;

// The column's drawer is fixed when the manager is made, which may be
// before the user interface has registered its own.
void DrawCarImage(CGridItem& cell, int userWord, wxDC& dc, int left, int top, int right,
                  int bottom)
{
    if (g_carImageDrawer)
        g_carImageDrawer(cell, userWord, dc, left, top, right, bottom);
}

} // namespace

CObj* CarReport::GetModelObject() const
{
    return car;
}

CString CarReport::GetField(const CString& column) const
{
    if (column.CompareNoCase("Car_ID") == 0)
        return car ? IntToStr(car->GetId()) : CString();
    if (car) {
        if (column.CompareNoCase("Car") == 0)
            return car->GetLabelOrDefault();
        if (column.CompareNoCase("Type") == 0)
            return car->GetCarTypeName();
        if (column.CompareNoCase("Location") == 0)
            return car->GetTrainName();
        if (column.CompareNoCase("Load") == 0)
            return car->IsLoaded() ? car->GetLoadName() : CString();
        if (column.CompareNoCase("Dest") == 0)
            return car->GetDest();
    }
    return ManagedObj::GetField(column);
}

CarReportMgr::CarReportMgr(Layout* owner) : m_owner(owner)
{
    AddColumn("Image", 120, COLDEF_IMAGE | COLDEF_READ_ONLY | COLDEF_NO_XML | COLDEF_CAR, nullptr,
              CString());
    m_columns.back().drawFunction = &DrawCarImage;
    for (const char* c : {"Car", "Type", "Location", "Load", "Dest"})
        AddColumn(c, 60, COLDEF_NO_XML, nullptr, CString());
}

void CarReportMgr::OnLayoutChanged(int kind, CObj* /*object*/)
{
    switch (kind) {
    case CRC_COUPLED:
    case CRC_UNCOUPLED:
    case CRC_CAR_ADDED:
    case CRC_CAR_REMOVED:
    case CRC_TRAINS_CHANGED:
    case CRC_TRAIN_DELETED:
        // Called from inside the trains' own changes: nothing of them is read here.
        DropRows();
        m_stale = true;
        break;
    default:
        break;
    }
}

void CarReportMgr::ClearChoiceCache()
{
    ClearLoadChoiceCache();
    if (m_stale)
        Rebuild();
}

void CarReportMgr::DropRows()
{
    if (const ManagedObj* current = GetCurRow())
        m_currentCar = static_cast<const CarReport*>(current)->carNumber;
    m_rows.clear();
    m_usedIds.Clear();
    m_curIndex = -1;
}

void CarReportMgr::Rebuild()
{
    DropRows();
    m_stale = false;
    if (!m_owner)
        return;
    Trains& trains = m_owner->GetTrains();
    for (int t = 0; t < trains.GetCount(); ++t) {
        Train* train = trains.GetTrainAt(t);
        if (!train)
            continue;
        for (Car& car : train->GetCars()) {
            CarReport row;
            row.manager = this;
            row.car = &car;
            row.carNumber = car.GetId();
            row.id = GetCount() + 1;
            m_usedIds.Add(row.id);
            if (row.carNumber == m_currentCar)
                m_curIndex = GetCount();
            m_rows.push_back(row);
        }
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
