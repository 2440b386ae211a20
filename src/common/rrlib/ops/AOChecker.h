// The readiness checker of a layout's operations grids: every row of the
// Locations, Industries, Sequence, Cars, XO Cars and Switchlist grids is
// checked against the layout's track labels, location kinds and cars, and
// the problems are written into a plain-text report (lines end with LF),
// followed by the checks of the layout as a whole. A checker is made for
// one report and thrown away; it changes nothing of the layout.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "CString.h"
#include "ops/AOHelper.h"
#include "ops/CarReportMgr.h"
#include "ops/OpsRows.h"

class IObjManager;
class Layout;
class ManagedObj;

class AOChecker {
public:
    // Rebuilds its own XO car and switchlist rows from the layout's cars
    // and collects the label, car and AAR sets.
    explicit AOChecker(Layout& layout);
    AOChecker(const AOChecker&) = delete;
    AOChecker& operator=(const AOChecker&) = delete;
    virtual ~AOChecker() = default;

    // Checks every row of the grid and appends its section to the report;
    // answers the number of valid rows.
    int CheckRows(IObjManager& grid);
    // "Locations", "Industries", "Cars", "XO Cars" or "Sequence" (ignoring
    // case): its valid rows and the rest as invalid; both 0 for other names.
    void GetGridProblemCounts(const CString& gridName, int& valid, int& invalid);
    // The same by number: 1 and 3 Locations, 2 Cars, 4 XO Cars,
    // 5 Industries, 6 Sequence, 9 Switchlist; both 0 for any other.
    void GetCountsByKind(int kind, int& valid, int& invalid);
    // Appends the problems of the layout as a whole.
    void CheckLayout();
    // False while the Locations, Industries or Cars grid or the switchlist
    // rows are empty; else the report holds only CheckLayout's lines and
    // the answer is whether none of them is an error.
    bool IsLayoutReady();
    // A line feed, "Error: " or "Warning! ", and the text.
    void AppendProblem(const CString& text, bool isError);

    const CString& GetReport() const { return report; }
    void ClearReport()
    {
        report.Empty();
        errorAppended = false;
    }
    CarReportMgrXO& GetXOCarReport() { return xoCarReport; }
    AOSwRowMgr& GetSwitchRows() { return switchRows; }

    // --- row checks: true when the row is valid; a problem found is left
    // in problem and problemDetail
    bool CheckLocationRow(const TrackLocn& row);
    bool CheckIndustryRow(const SRDef& row);
    bool CheckSequenceRow(const TrainSeq& row);
    bool CheckCarRow(const CarReport& row);
    bool CheckXOCarRow(const CarReportXO& row);
    bool CheckSwitchRow(const AOSwRow& row);

    // --- the checks the rows share
    // Kind 0: "~", or a label some track carries; kind 2 takes any value.
    bool CheckValue(const CString& label, int kind = 0);
    // "~", or a label whose Locations row is of one of the kinds.
    bool CheckTrackKind(const CString& label, std::initializer_list<int> kinds);
    // Every item of the comma list passes CheckTrackKind; an empty list passes.
    bool CheckTrackListKinds(const CString& list, std::initializer_list<int> kinds);
    // Every item passes the label check and is a class yard, staging,
    // interchange or XO reserved location.
    bool CheckTrackQueue(const StringVector& items);

    const CString& GetProblem() const { return problem; }
    const CString& GetProblemDetail() const { return problemDetail; }

private:
    void CollectLayoutSets();
    void SetProblem(const CString& message, const CString& detail = CString());
    // Runs the check that the row's type has; false without a message for
    // a row of another type.
    bool CheckRow(const ManagedObj& row);
    // The car a row is about: the car of a car or switchlist row, the
    // engine of a Sequence row; null for the others or a car gone.
    Car* RowCar(const ManagedObj& row) const;
    Car* FindCarByLabel(const CString& label) const;
    // The grid's manager by name; null for a name that is none of them.
    IObjManager* FindGrid(const CString& name);
    // CheckRows on the grid of that name: its valid rows and the rest.
    void CountGridRows(const CString& gridName, int& valid, int& invalid);
    // Labels of industry and XO reserved locations no Sequence row visits,
    // once some row lists visits.
    StrSet LocationsNotVisited() const;

    CString problem;
    CString problemDetail;
    CString report;
    Layout& layout;
    CarReportMgrXO xoCarReport;
    AOSwRowMgr switchRows;
    LabelSet trackLabels;
    LabelSet carLabels;
    CarSet allCars;
    LabelSet aarCodes;
    CarSet enginesPlus;
    bool errorAppended = false;
};

// The grid's XML tag as the report names it: "Cars", "XO Cars",
// "Sequence", "Switchlist", else the tag with its first letter upper-cased.
CString GridDisplayName(const CString& xmlTag);

// The whole report of the Test Layout command: every grid in turn, then the
// layout, as "Checking layout '<name>':\n<report>\n".
CString BuildLayoutTestReport(Layout& layout);
