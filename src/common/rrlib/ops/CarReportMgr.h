// The rows of the cars grid: one report row per car of the owning layout's
// trains, filled by the operations engine. The layout file does not keep them.
#pragma once

#include <vector>

#include "foundation/ObjManager.h"

class Car;
class Layout;

// What changed, as the model, the undo tasks and the document tell the
// car report.
enum CarReportChange : int {
    CRC_LOCATION_MODIFIED = 5,
    CRC_LAYOUT_PROPERTIES = 6,
    CRC_LOAD_CHANGED = 8,
    CRC_TRAIN_DATA = 9,
    CRC_COUPLED = 10,
    CRC_UNCOUPLED = 11,
    CRC_CAR_ADDED = 12,
    CRC_CAR_REMOVED = 13,
    CRC_TRAINS_CHANGED = 14,
    CRC_EXTENT_CHANGED = 19,
    CRC_TRAIN_STOPPED = 23,
    CRC_REFRESH = 26,
    CRC_TRAIN_DELETED = 28,
};

// One car of the layout. The row holds only the car's number: every field
// is read from the car when asked, every write goes into the car.
class CarReport : public ManagedObj {
public:
    CString GetXmlTag() const override { return "car"; }
    // The car of that number in the row's layout (else the current one);
    // null for number 0 or a car that has gone.
    CObj* GetModelObject() const override;
    Car* GetCar() const;
    CString GetField(const CString& column) const override;
    void SetField(const CString& column, const CString& text) override;

    Layout* layout = nullptr; // the layout the row was made from; not owned
    int32_t carNumber = 0;
};

class CarReportMgr : public ObjManager<CarReport> {
public:
    // Reads nothing of the layout, so a layout may make it while its own
    // construction is under way.
    explicit CarReportMgr(Layout* owner);
    CString GetXmlTag() const override { return "carlist"; }
    CString GetTitle() const override { return "Cars"; }
    Layout* GetLayout() const { return m_owner; }
    // The one notice of every change of the trains and cars (CarReportChange):
    // rebuilds the report on a change of the cars and tells the main window.
    virtual void OnLayoutChanged(unsigned kind, CObj* object);
    // One row per car of the trains not emptied, in train order; a row's
    // number is its car's number. The current row stays on the same car.
    void Rebuild(bool includeXO = true);
    void AddCarRow(const Car& car);
    void ClearChoiceCache() override;

    // The drawer of car picture cells: the user interface registers it,
    // since the model cannot draw them itself.
    static void SetCarImageDrawer(CellDrawFunction drawer);
    static CellDrawFunction GetCarImageDrawer();

    // The forwarding drawer every car picture column is made with.
    static CellDrawFunction CarImageColumnDrawer();

private:
    Layout* m_owner = nullptr;
};

// The cars of the layout's trains not emptied, in train order.
std::vector<const Car*> LiveCarsInTrainOrder(Layout& layout);
// The car of that number in the layout, else in the current one; null for
// a number below 1.
Car* FindRowCar(Layout* layout, int32_t carNumber);

// While one lives, FindRowCar looks cars up in an index of the trains'
// cars made at the first look into each layout, instead of walking the
// trains: for a refill that reads every field of thousands of rows. The
// trains must not change while it lives. UI thread only; scopes nest.
class CarLookupScope {
public:
    CarLookupScope();
    ~CarLookupScope();
    CarLookupScope(const CarLookupScope&) = delete;
    CarLookupScope& operator=(const CarLookupScope&) = delete;
};

// Whether the text names a column of the car report, ignoring case.
bool IsCarReportColumnName(const CString& text);

// The cars excluded from operations, with their routes; rebuilt from the
// cars, never stored.
class CarReportXO : public CarReport {
public:
    // "Route", "Shipment" and "LoadAt" from the car's properties text,
    // "Locale" from its track's location; the rest as the car report.
    CString GetField(const CString& column) const override;
    // The routing keys are written without a notice.
    void SetField(const CString& column, const CString& text) override;
};

class CarReportMgrXO : public ObjManager<CarReportXO> {
public:
    explicit CarReportMgrXO(Layout* owner);
    CString GetXmlTag() const override { return "carlistXO"; }
    CString GetTitle() const override { return "XO Cars"; }
    void ClearChoiceCache() override;
    Layout* GetLayout() const { return m_owner; }
    // The cars with the XO flag of the trains not emptied, in train order.
    void Rebuild(Layout* layout);
    void AddCarRow(const Car& car);

private:
    Layout* m_owner = nullptr;
};
