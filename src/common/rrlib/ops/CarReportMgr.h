// The rows of the cars grid: one report row per car of the owning layout's
// trains, filled by the operations engine. The layout file does not keep them.
#pragma once

#include "foundation/ObjManager.h"

class Car;
class Layout;

// What changed, as the trains tell the car reports.
enum CarReportChange : int {
    CRC_LOAD_CHANGED = 8,
    CRC_COUPLED = 10,
    CRC_UNCOUPLED = 11,
    CRC_CAR_ADDED = 12,
    CRC_CAR_REMOVED = 13,
    CRC_TRAINS_CHANGED = 14,
    CRC_TRAIN_STOPPED = 23,
    CRC_TRAIN_DELETED = 28,
};

class CarReport : public ManagedObj {
public:
    CString GetXmlTag() const override { return "carrpt"; }
    CObj* GetModelObject() const override;
    // "Car_ID" and the shown columns, read from the car.
    CString GetField(const CString& column) const override;

    Car* car = nullptr; // not owned
    int32_t carNumber = 0;
};

class CarReportMgr : public ObjManager<CarReport> {
public:
    // Reads nothing of the layout, so a layout may make it while its own
    // construction is under way.
    explicit CarReportMgr(Layout* owner);
    CString GetXmlTag() const override { return "carreports"; }
    CString GetTitle() const override { return "Cars"; }
    Layout* GetLayout() const { return m_owner; }
    // A change of the trains that the car reports follow (CarReportChange).
    // A change of the cars or trains drops the rows, whose cars may be gone
    // or moved: they are listed again when a grid next asks (ClearChoiceCache).
    virtual void OnLayoutChanged(int kind, CObj* object);
    // One row per car of the owning layout's trains, numbered from 1 in
    // train order; the current row stays on the same car when it is still there.
    void Rebuild();
    // Lists the rows again when a change dropped them.
    void ClearChoiceCache() override;

    // The drawer of car picture cells: the user interface registers it,
    // since the model cannot draw them itself.
    static void SetCarImageDrawer(CellDrawFunction drawer);
    static CellDrawFunction GetCarImageDrawer();

    // The forwarding drawer every car picture column is made with.
    static CellDrawFunction CarImageColumnDrawer();

private:
    // Empties the rows, remembering the current row's car.
    void DropRows();

    Layout* m_owner = nullptr;
    bool m_stale = true;
    int32_t m_currentCar = 0; // the number of the current row's car
};

// The cars excluded from operations, with their routes; rebuilt from the
// cars, never stored.
class CarReportXO : public CarReport {
public:
    CString GetXmlTag() const override { return "car"; }
};

class CarReportMgrXO : public ObjManager<CarReportXO> {
public:
    explicit CarReportMgrXO(Layout* owner);
    CString GetXmlTag() const override { return "carlistXO"; }
    CString GetTitle() const override { return "XO Cars"; }
    void ClearChoiceCache() override;
    Layout* GetLayout() const { return m_owner; }

private:
    Layout* m_owner = nullptr;
};
