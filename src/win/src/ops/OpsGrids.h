// The grids of the operations pages, each over one operations manager of
// the current layout: Locations, Industries, Sequence, Switchlist, XO Cars
// and Cars, and the Variables grid. Each gives its manager, its options,
// the number under which its column layout is kept, its own context items
// (development commands enabled by their readiness) and the steps it adds
// to a refill. Pages create them as child windows (control id 1242).
#pragma once

#include "ops/CarlistGridCtrl.h"
#include "ops/RRDataGridCtrl.h"

class AdvOpsMgr;

// The current layout's operations data; null without a layout.
AdvOpsMgr* CurrentGridAdvOps();

// A grid whose own items run development commands (33271, 33273-33277):
// each item is enabled while its command is ready, and runs it from the
// grid's page with confirmation; the command's text is dropped.
class COpsDevGridCtrl : public CRRDataGridCtrl {
public:
    using CRRDataGridCtrl::CRRDataGridCtrl;
    bool IsOwnCommand(int command) const override;
    bool IsOwnCommandEnabled(int command) override;
    void RunOwnCommand(int command) override;
};

class CTrkLocnsGridCtrl : public COpsDevGridCtrl {
public:
    using COpsDevGridCtrl::COpsDevGridCtrl;
    IObjManager* GetManager() override;
    uint32_t GetGridOptions() const override { return GRIDOPT_READ_ONLY; }
    int GetStateIndex() const override { return 5; }
    int GetGroupingBit() const override { return 2; }
    // A row for each track label of the layout first.
    void RefreshRows() override;
};

class CSRDefGridCtrl : public COpsDevGridCtrl {
public:
    using COpsDevGridCtrl::COpsDevGridCtrl;
    IObjManager* GetManager() override;
    int GetStateIndex() const override { return 4; }
    int GetGroupingBit() const override { return 1; }
    // "Build Industries Grid from Cars" (33271).
    void AppendContextMenu(wxMenu& menu) override;
};

// Rows numbered "Row" in their order; a row moves up or down by trading
// ids with the nearest row above or below.
class CTrnSeqGridCtrl : public COpsDevGridCtrl {
public:
    using COpsDevGridCtrl::COpsDevGridCtrl;
    IObjManager* GetManager() override;
    uint32_t GetGridOptions() const override { return GRIDOPT_ROW_NUMBERED; }
    int GetStateIndex() const override { return 6; }
    int GetGroupingBit() const override { return 4; }
    // "Add Basic Train Sequence" (33273).
    void AppendContextMenu(wxMenu& menu) override;
    bool IsOwnCommand(int command) const override;
    bool IsOwnCommandEnabled(int command) override;
    void RunOwnCommand(int command) override;
    // The rows in the order of their ids.
    void RefreshRows() override;
    // False when the selected row cannot move that way.
    bool MoveSelectedRowUp();
    bool MoveSelectedRowDown();
};

class CSwitchlistGridCtrl : public COpsDevGridCtrl {
public:
    using COpsDevGridCtrl::COpsDevGridCtrl;
    IObjManager* GetManager() override;
    uint32_t GetGridOptions() const override
    {
        return GRIDOPT_READ_ONLY | GRIDOPT_CAR_ROWS | GRIDOPT_NO_ID_COLUMN;
    }
    int GetStateIndex() const override { return 7; }
    // "Generate First Switchlist" (33274), "Generate New Switchlist"
    // (33275), "Complete Current Switchlist" (33276).
    void AppendContextMenu(wxMenu& menu) override;
    // The rows made again from the trains' cars when there are locations,
    // then sorted by the first column.
    void RefreshRows() override;
};

class CXOCarsGridCtrl : public COpsDevGridCtrl {
public:
    using COpsDevGridCtrl::COpsDevGridCtrl;
    IObjManager* GetManager() override;
    uint32_t GetGridOptions() const override
    {
        return GRIDOPT_READ_ONLY | GRIDOPT_CAR_ROWS | GRIDOPT_NO_ID_COLUMN;
    }
    int GetStateIndex() const override { return 9; }
    // "Flag XO Cars" (33277).
    void AppendContextMenu(wxMenu& menu) override;
    // The rows made again from the XO cars of the trains first.
    void RefreshRows() override;
    // The car's row up to date; a car no longer XO leaves the list at once.
    bool RefreshObjectRow(CObj* object, uint32_t columnMask) override;
};

// The car list of the Cars page: the car list grid under a layout key of its own.
class CAdvCarsGridCtrl : public CCarlistGridCtrlEx {
public:
    using CCarlistGridCtrlEx::CCarlistGridCtrlEx;
    int GetStateIndex() const override { return 3; }
};

// The engine's variables: name, editable mark, current value, kind and
// description; only the editable ones take a value.
class CAOVarsGridCtrl : public CRRDataGridCtrl {
public:
    using CRRDataGridCtrl::CRRDataGridCtrl;
    IObjManager* GetManager() override;
    uint32_t GetGridOptions() const override { return GRIDOPT_READ_ONLY; }
    int GetStateIndex() const override { return 8; }
};
