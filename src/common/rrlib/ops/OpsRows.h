// The grid rows and managers of the operations data, and the choice lists
// behind their drop-down cells. Industries, track locations and train
// sequences have their own headers, included here so that this one brings
// every stored row; the car reports are in CarReportMgr.h.
#pragma once

#include <utility>
#include <vector>

#include "foundation/ManagedObj.h"
#include "foundation/ObjManager.h"
#include "ops/SRDef.h"
#include "ops/TrackLocn.h"
#include "ops/TrainSeq.h"

class Car;
class Layout;

// --- choice providers of the drop-down columns (CellFunction form); they
// work on the current layout and give nothing without one.

// The labels of the loadable cars.
void FillCarLabelChoices(ManagedObj* row, std::vector<CString>& choices, const CString& filter);
// The load manager's load choices, kept program-wide until
// ClearLoadChoiceCache.
void FillLoadChoices(ManagedObj* row, std::vector<CString>& choices, const CString& filter);
void ClearLoadChoiceCache();
// "S", "R".
void FillShipperChoices(ManagedObj* row, std::vector<CString>& choices, const CString& filter);

// A row that keeps its fields as texts by column, in the order first set:
// for rows whose fields only the operations engine interprets, so a layout
// read and written again loses nothing.
class OpsTextRow : public ManagedObj {
public:
    CString GetField(const CString& column) const override;
    void SetField(const CString& column, const CString& text) override;

private:
    std::vector<std::pair<CString, CString>> m_fields;
};

// A switchlist row: one car still to be moved to its destination, and the
// industry row of its waybill (0: none).
class AOSwRow : public ManagedObj {
public:
    AOSwRow() = default;
    AOSwRow(int32_t car, int32_t industry) : carNumber(car), industryRow(industry) {}
    CString GetXmlTag() const override { return "sw"; }
    CString GetName() const override;
    // The car of the current layout; null for a number below 1.
    CObj* GetModelObject() const override;
    CString GetField(const CString& column) const override;
    void SetField(const CString& column, const CString& text) override;
    // By destination ignoring case, then by where the car stands.
    static bool ComesBefore(const AOSwRow& a, const AOSwRow& b);

    int32_t carNumber = 0;
    int32_t industryRow = 0;
    Layout* layout = nullptr; // the layout the row was made from; not owned
};

// Where a car is pulled from: its track's label, else "T" and the track's
// number; empty off track.
CString CarLocationText(const Car& car);

class AOSwRowMgr : public ObjManager<AOSwRow> {
public:
    AOSwRowMgr();
    CString GetXmlTag() const override { return "swrows"; }
    CString GetTitle() const override { return "Switchlist"; }
    void ClearChoiceCache() override { ClearLoadChoiceCache(); }
    // A row for every car not spotted at its destination, sorted and
    // numbered 1..n; true when any was made.
    bool Rebuild(Layout& layout);
    // Stable, so that rows of one place keep the train order.
    void SortRows();
};

// The kinds of the operations variables, as the Variables grid names them.
enum AOVarKind : int {
    AOVAR_UNKNOWN = 0,
    AOVAR_NUMBER = 1,
    AOVAR_TRACK_SET = 2,
    AOVAR_CAR_SET = 3,
    AOVAR_TRACK_QUEUE = 4,
    AOVAR_CAR_QUEUE = 5,
    AOVAR_STRING = 6,
    AOVAR_STRING_SET = 7,
};

// Operations variables: a name, a description and a type code ("SS" a set
// of texts, "Q" a queue, empty: by the name's first letter).
// Flag value 1 marks a read-only variable. The value is never kept in the
// row: it is read from and stored into the current layout's engine.
class AOVar : public ManagedObj {
public:
    CString GetXmlTag() const override { return "ao_var"; }
    CString GetField(const CString& column) const override;
    void SetField(const CString& column, const CString& text) override;
    CString GetCurrentValue() const;
    // By the type code, then by the name's first letter (case ignored).
    int GetKind() const;
    static CString KindText(int kind);
    // The kind's text, and " -- size n" for a set or queue of n items.
    CString GetTypeText() const;
    // Into the manager's own variables or a named queue; sets and the
    // active train's values cannot be written.
    void AssignValue(const CString& text);

    CString description;
    CString kind; // the type code

private:
    // The current value; the number of items of a set or queue (else -1).
    CString ReadValue(int* size) const;
};

class AOVarMgr : public ObjManager<AOVar> {
public:
    AOVarMgr();
    CString GetXmlTag() const override { return "ao_vars"; }
    CString GetTitle() const override { return "Variables"; }
    // The 43 built-in variables, numbered 1 to 43.
    void ResetToDefaults();
};
