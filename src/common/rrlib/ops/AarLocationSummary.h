// How many cars of each AAR code stand on industry, class yard, staging,
// interchange and XO reserved tracks: one tab-separated table for the
// regular cars and one for the XO cars of a layout (lines end with LF).
// Made for one layout, asked for the regular table and then the XO table.
#pragma once

#include <cstdint>

#include "CString.h"
#include "ops/AOHelper.h"

class Layout;

class AarLocationSummary {
public:
    // Takes the regular cars (loadable, not XO) and the XO cars once.
    explicit AarLocationSummary(Layout& layout);

    // The table of the regular cars; its row sum and totals-row total go
    // into the regular totals. Answers out.
    CString& FormatRegularTable(CString& out);
    CString& FormatXOTable(CString& out);

    int32_t GetRegularRowsTotal() const { return regularRowsTotal; }
    int32_t GetXORowsTotal() const { return xoRowsTotal; }
    int32_t GetRegularGrandTotal() const { return regularGrandTotal; }
    int32_t GetXOGrandTotal() const { return xoGrandTotal; }

    // --- steps
    void CollectCarSets();
    // Each car of the set on a labelled track whose Locations row is of
    // kind 1 to 5 joins that kind's set; the sets only grow.
    void SortCarsByLocationKind(const CarSet& set);
    void FormatAarTable(CString& out, const CString& firstColumn, const CarSet& set,
                        int32_t& rowsTotal, int32_t& grandTotal);
    // One code's row of the current set; the empty code gives the totals row.
    CString FormatAarRow(const CString& aarCode, int32_t& rowTotal);
    CString FormatTotalsRow(int32_t& total);
    // The cars of the set whose AAR code is the code (ignoring case); the
    // whole set for the empty code.
    CarSet FilterByAarCode(const CarSet& set, const CString& aarCode) const;

private:
    Layout& layout;
    const CarSet* currentSet = nullptr;
    CarSet regularCars;
    CarSet xoCars;
    CarSet industryCars;
    CarSet yardCars;
    CarSet stagingCars;
    CarSet interchangeCars;
    CarSet xoReservedCars;
    int32_t regularRowsTotal = 0;
    int32_t xoRowsTotal = 0;
    int32_t regularGrandTotal = 0;
    int32_t xoGrandTotal = 0;
};

// " " for 0, else the number.
CString FormatCount(int count);
