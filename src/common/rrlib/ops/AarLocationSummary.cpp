/*
 * Counts a layout's cars by AAR code and kind of track and gives the counts as tab-separated text.
 * Construction splits the cars into regular and XO id sets. A table call then makes one of these
 * the current set, sorts its cars into the five per-kind sets, and writes a heading, one row per
 * code and a totals row. Rows take the current set and the kind sets from members, so both must be
 * filled before a row is formatted.
 */
#include "ops/AarLocationSummary.h"

#include <set>

#include "foundation/StringHelpers.h"
#include "ops/TrackLocn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "trains/Car.h"
#include "trains/Trains.h"

CString FormatCount(int count) { return count == 0 ? CString(" ") : IntToStr(count); }

AarLocationSummary::AarLocationSummary(Layout& summarised) : layout(summarised)
{
    CollectCarSets();
}

void AarLocationSummary::CollectCarSets()
{
    Trains& trains = layout.GetTrains();
    std::set<Car*> loadable, xo;
    trains.CollectCarsMatching(loadable, "loadable");
    trains.CollectCarsMatching(xo, "XO");
    // The XO ids must be in place before the loadable cars are tested against them: a car found by
    // both searches counts as XO and is left out of the regular cars.
    for (Car* car : xo)
        xoCars.insert(car->id);
    for (Car* car : loadable)
        if (!xoCars.count(car->id))
            regularCars.insert(car->id);
}

void AarLocationSummary::SortCarsByLocationKind(const CarSet& set)
{
    const TrackLocnMgr* locations = layout.GetTrackLocnMgr();
    if (!locations)
        return;
    // The position is the kind number less 1, so kind 1 lands in industryCars and kind 5 in
    // xoReservedCars. FormatAarRow lists the sets in the same order, and the column heads in
    // FormatAarTable follow it.
    CarSet* byKind[] = {&industryCars, &yardCars, &stagingCars, &interchangeCars, &xoReservedCars};
    Trains& trains = layout.GetTrains();
    for (int32_t number : set) {
        const Car* car = trains.FindCarById(number);
        const Track* track = car ? layout.GetTracks().FindTrack(car->GetTrackNumber()) : nullptr;
        if (!track)
            continue;
        const CString label = track->GetTag();
        if (label.IsEmpty() || label == "~")
            continue;
        const int kind = locations->GetKindOfLabel(label);
        if (kind >= TLK_INDUSTRY && kind <= TLK_XO_RESERVED)
            byKind[kind - 1]->insert(number);
    }
}

CarSet AarLocationSummary::FilterByAarCode(const CarSet& set, const CString& aarCode) const
{
    if (aarCode.IsEmpty())
        return set;
    CarSet out;
    Trains& trains = layout.GetTrains();
    for (int32_t number : set)
        if (const Car* car = trains.FindCarById(number);
            car && car->GetAarCode().CompareNoCase(aarCode) == 0)
            out.insert(number);
    return out;
}

CString AarLocationSummary::FormatAarRow(const CString& aarCode, int32_t& rowTotal)
{
    // Narrowing to the current set keeps regular cars, still in the kind sets from an earlier
    // table, out of the XO rows.
    const CarSet cars = FilterByAarCode(currentSet ? *currentSet : CarSet(), aarCode);
    const CarSet* byKind[] = {&industryCars, &yardCars, &stagingCars, &interchangeCars,
                              &xoReservedCars};
    int counts[5] = {};
    rowTotal = 0;
    for (int k = 0; k < 5; ++k) {
        for (int32_t number : cars)
            counts[k] += static_cast<int>(byKind[k]->count(number));
        rowTotal += counts[k];
    }
    CString row;
    if (aarCode.IsEmpty()) {
        // The label is 9 characters, so with tab stops every 8 columns one tab brings the first
        // count to column 16, where two tabs bring it after a short code.
        row = "Totals:  ";
        for (int count : counts)
            row += "\t" + IntToStr(count);
    } else {
        row = "  " + aarCode + "\t";
        for (int count : counts)
            row += "\t" + FormatCount(count);
    }
    row += "\t" + IntToStr(rowTotal) + "\n";
    return row;
}

CString AarLocationSummary::FormatTotalsRow(int32_t& total) { return FormatAarRow(CString(), total); }

void AarLocationSummary::FormatAarTable(CString& out, const CString& firstColumn, const CarSet& set,
                                        int32_t& rowsTotal, int32_t& grandTotal)
{
    out = firstColumn + "\tInd\tYrd\tStg\tInt\tTxo\tTotal\n";
    rowsTotal = 0;
    std::set<Car*> cars;
    Trains& trains = layout.GetTrains();
    for (int32_t number : set)
        if (Car* car = trains.FindCarById(number))
            cars.insert(car);
    StrSet codes;
    CollectAarCodes(codes, cars);
    for (const CString& code : codes) {
        int32_t rowTotal = 0;
        out += FormatAarRow(code, rowTotal);
        rowsTotal += rowTotal;
    }
    // The grand total is counted afresh over the whole current set, not added up from the rows, so
    // it is a figure independent of rowsTotal.
    out += FormatTotalsRow(grandTotal);
}

CString& AarLocationSummary::FormatRegularTable(CString& out)
{
    // Must come before FormatAarTable: the set passed there supplies the AAR codes, but the counts
    // are taken from currentSet.
    currentSet = &regularCars;
    SortCarsByLocationKind(regularCars);
    FormatAarTable(out, "\t", regularCars, regularRowsTotal, regularGrandTotal);
    return out;
}

CString& AarLocationSummary::FormatXOTable(CString& out)
{
    currentSet = &xoCars;
    SortCarsByLocationKind(xoCars);
    FormatAarTable(out, "\t", xoCars, xoRowsTotal, xoGrandTotal);
    return out;
}
