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

// Switchlist rows: "sw" rows whose fields the switchlist engine fills.
class AOSwRow : public OpsTextRow {
public:
    CString GetXmlTag() const override { return "sw"; }
    CString GetName() const override;
};

class AOSwRowMgr : public ObjManager<AOSwRow> {
public:
    AOSwRowMgr();
    CString GetXmlTag() const override { return "swrows"; }
    CString GetTitle() const override { return "Switchlist"; }
    void ClearChoiceCache() override { ClearLoadChoiceCache(); }
};

// Operations variables: a name, a description and a kind text.
class AOVar : public ManagedObj {
public:
    CString GetXmlTag() const override { return "ao_var"; }
    CString GetField(const CString& column) const override;
    void SetField(const CString& column, const CString& text) override;

    CString description;
    CString kind;
};

class AOVarMgr : public ObjManager<AOVar> {
public:
    AOVarMgr();
    CString GetXmlTag() const override { return "ao_vars"; }
    CString GetTitle() const override { return "Variables"; }
};
