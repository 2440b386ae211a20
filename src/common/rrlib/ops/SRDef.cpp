/*
 * Holds the industry rows, each tying an industry label to an AAR code, a shipping or receiving
 * side, a load and a route, and answers searches over them. Fields are read and written by column
 * name; the location and the route are worked out on each read from the row's labels and the
 * current layout. The searches share one loop that returns row positions, not ids, so a result
 * holds only until rows are added, removed or reordered. The drop-down choices come from the
 * current layout and from the load choice cache shared with the other grids.
 */
#include "ops/SRDef.h"

#include "foundation/StringHelpers.h"
#include "ops/OpsRows.h"
#include "ops/TrackLocn.h"
#include "track/Layout.h"
#include "trains/Trains.h"

namespace {

void FillAarChoicesOfLayout(ManagedObj*, std::vector<CString>& choices, const CString&)
{
    choices = SRDefMgr::GetAarChoices(GetCurrentLayout());
}

// Returns the zero-based positions of the rows that pass the test: if the second and fourth pass,
// the result is {1, 3}. Positions only grow, so inserting at the end is the right hint for the
// set.
template <class Test>
RowSet IndustryRowsWhere(const SRDefMgr& mgr, Test test)
{
    RowSet out;
    int i = 0;
    for (const SRDef& row : mgr) {
        if (test(row))
            out.insert(out.end(), i);
        ++i;
    }
    return out;
}

// Either a search inside the value or a comparison of the whole text that ignores case.
bool TextMatchesVia(const CString& value, const CString& text, bool contains)
{
    return contains ? StrContains(value, text, true) : value.CompareNoCase(text) == 0;
}

} // namespace

CString SRDef::GetField(const CString& column) const
{
    if (ColumnIs(column, "Industry"))
        return industry;
    if (ColumnIs(column, "AAR"))
        return aar;
    if (ColumnIs(column, "S/R"))
        return shipper ? "S" : "R";
    if (ColumnIs(column, "Load"))
        return load;
    if (ColumnIs(column, "Staging"))
        return staging;
    if (ColumnIs(column, "ViaIn"))
        return viaIn;
    if (ColumnIs(column, "ViaOut"))
        return viaOut;
    if (ColumnIs(column, "Route"))
        return FormatRoute();
    if (ColumnIs(column, "Comment"))
        return comment;
    if (ColumnIs(column, "BridgeTraffic"))
        return bridgeTraffic;
    // Both names give the same text, looked up by the industry's label and not stored in the row.
    // It is empty without a current layout or its track locations.
    if (ColumnIs(column, "Locale") || ColumnIs(column, "Location")) {
        const Layout* layout = GetCurrentLayout();
        const TrackLocnMgr* locations = layout ? layout->GetTrackLocnMgr() : nullptr;
        return locations ? locations->GetLocationOfLabel(industry) : CString();
    }
    return ManagedObj::GetField(column);
}

// For "S/R", "S" or "s" makes a shipper, and any other text, even an empty one, makes a receiver.
void SRDef::SetField(const CString& column, const CString& text)
{
    if (ColumnIs(column, "Industry"))
        industry = text;
    else if (ColumnIs(column, "AAR"))
        aar = text;
    else if (ColumnIs(column, "S/R"))
        shipper = text == "S" || text == "s";
    else if (ColumnIs(column, "Load"))
        load = text;
    else if (ColumnIs(column, "Staging"))
        staging = text;
    else if (ColumnIs(column, "ViaIn"))
        viaIn = text;
    else if (ColumnIs(column, "ViaOut"))
        viaOut = text;
    else if (ColumnIs(column, "Comment"))
        comment = text;
    else if (ColumnIs(column, "BridgeTraffic"))
        bridgeTraffic = text;
    else
        ManagedObj::SetField(column, text); // the computed route and location included
}

// Staging stands at both ends, as cars come from it and return to it: "ST1,Y1,MILL,Y2,ST1". A
// missing via keeps its place, as in "ST1,,MILL,,ST1".
CString SRDef::FormatRoute() const
{
    CString text;
    text.Format("%s,%s,%s,%s,%s", staging.c_str(), viaIn.c_str(), industry.c_str(), viaOut.c_str(),
                staging.c_str());
    return text;
}

CString SRDef::FormatTooltip() const
{
    CString text;
    // The location and route go through GetField, so the tooltip agrees with the grid's columns.
    text.Format("Industry %s\n%s\nAAR: %s (%s)\nLoad: %s\nRoute: %s", industry.c_str(),
                GetField("Locale").c_str(), aar.c_str(), shipper ? "Shipping" : "Receiving",
                load.c_str(), GetField("Route").c_str());
    return text;
}

CString SRDef::FormatNoteLine() const
{
    CString text;
    // Seven fields in a fixed order, for example "MILL,XM,S,Lumber,ST1,Y1,Y2". An empty field
    // keeps its comma; comment and bridge traffic are left out.
    text.Format("%s,%s,%s,%s,%s,%s,%s", industry.c_str(), aar.c_str(), shipper ? "S" : "R",
                load.c_str(), staging.c_str(), viaIn.c_str(), viaOut.c_str());
    return text;
}

SRDefMgr::SRDefMgr()
{
    // Has no choice list because the text is computed; the user changes it through the industry or
    // the track locations.
    AddColumn("Location", 60, 0x20011, nullptr, CString());
    AddColumn("Industry", 40, 0x10002, &FillLabelChoices, "I");
    AddColumn("AAR", 40, 0x2, &FillAarChoicesOfLayout, CString());
    AddColumn("S/R", 20, 0x2, &FillShipperChoices, CString());
    AddColumn("Load", 60, 0x2002, &FillLoadChoices, CString());
    AddColumn("Staging", 30, 0x10002, &FillLabelChoices, "SCT");
    AddColumn("ViaIn", 30, 0x10002, &FillLabelChoices, "YT");
    AddColumn("ViaOut", 30, 0x10002, &FillLabelChoices, "YT");
    AddColumn("BridgeTraffic", 40, 0x8, nullptr, CString());
    AddColumn("Comment", 60, 0x8, nullptr, CString());
}

SRDefMgr::~SRDefMgr()
{
    // The cache belongs to the whole program, so the other grids' load choices are also built anew
    // at their next use.
    ClearLoadChoiceCache();
}

void SRDefMgr::ClearChoiceCache()
{
    ClearLoadChoiceCache();
}

StringVector SRDefMgr::GetAarChoices(Layout* layout)
{
    if (!layout)
        return {};
    // The codes of loadable cars that are not XO, gathered through a set so that each code is
    // offered once.
    std::set<Car*> cars;
    layout->GetTrains().CollectLoadableNonXoCars(cars);
    StrSet codes;
    CollectAarCodes(codes, cars);
    return StrSetToVector(codes);
}

void SRDefMgr::CountRows(SRDefCounts& tally) const
{
    // The total is assigned while the other two are counted up, so the tally must come in with
    // those at zero; then shippers and receivers add up to the total.
    tally.total = GetCount();
    for (const SRDef& row : m_rows)
        ++(row.shipper ? tally.shippers : tally.receivers);
}

CString SRDefMgr::MakeNote() const
{
    CString note;
    // Each line ends in CR LF, the last one included; no rows give an empty note.
    for (const SRDef& row : m_rows)
        note += row.FormatNoteLine() + "\r\n";
    return note;
}

RowSet SRDefMgr::RowsWithAar(const CString& aarCode) const
{
    return IndustryRowsWhere(*this, [&](const SRDef& r) { return r.aar.CompareNoCase(aarCode) == 0; });
}

RowSet SRDefMgr::RowsWithStaging(const CString& label) const
{
    return IndustryRowsWhere(*this,
                             [&](const SRDef& r) { return r.staging.CompareNoCase(label) == 0; });
}

RowSet SRDefMgr::RowsOfIndustry(const CString& label) const
{
    return IndustryRowsWhere(*this,
                             [&](const SRDef& r) { return r.industry.CompareNoCase(label) == 0; });
}

RowSet SRDefMgr::RowsWithViaIn(const CString& text, bool contains) const
{
    return IndustryRowsWhere(*this,
                             [&](const SRDef& r) { return TextMatchesVia(r.viaIn, text, contains); });
}

RowSet SRDefMgr::RowsWithViaOut(const CString& text, bool contains) const
{
    return IndustryRowsWhere(*this,
                             [&](const SRDef& r) { return TextMatchesVia(r.viaOut, text, contains); });
}

// Part 0 searches the text before the first comma, 1 the text after it, and -1 both; other values
// find nothing.
RowSet SRDefMgr::RowsWithBridgeTraffic(const CString& label, int part) const
{
    if (part < -1 || part > 1)
        return {};
    return IndustryRowsWhere(*this, [&](const SRDef& r) {
        // Only the first comma splits. "A, B" gives "A" and "B" after trimming, but "A,B,C" gives
        // "A" and "B,C", so the label "B" does not match there. Without a comma the second part is
        // empty.
        const int comma = r.bridgeTraffic.Find(',');
        CString first = comma < 0 ? r.bridgeTraffic : r.bridgeTraffic.Left(comma);
        CString rest = comma < 0 ? CString() : r.bridgeTraffic.Mid(comma + 1);
        first.Trim();
        rest.Trim();
        const bool inFirst = first.CompareNoCase(label) == 0;
        const bool inRest = rest.CompareNoCase(label) == 0;
        return part == 0 ? inFirst : part == 1 ? inRest : (inFirst || inRest);
    });
}

StrSet SRDefMgr::GetAarCodes() const
{
    return CollectRowTexts(m_rows, [](const SRDef& row) { return row.aar; });
}

StrSet SRDefMgr::GetViaInValues() const
{
    return CollectRowTexts(m_rows, [](const SRDef& row) { return row.viaIn; });
}

// True when some row of the industry accepts the car's code. The shipper flag counts only when
// test is set; otherwise shipping and receiving rows both qualify.
bool SRDefMgr::IndustryHandlesAar(const CString& aarCode, const CString& industryLabel,
                                  bool shipperFlag, bool test) const
{
    // Only the first two characters of the code count, so "XM40" is looked up as "XM".
    const CString cls = aarCode.Left(2);
    for (const SRDef& row : m_rows) {
        if (row.industry.CompareNoCase(industryLabel) != 0)
            continue;
        if (test && row.shipper != shipperFlag)
            continue;
        if (row.aar.CompareNoCase(cls) == 0)
            return true;
        // A one-letter row code stands for the whole class: "X" accepts "XM" and "XL". A longer
        // row code must equal the two characters, so a row with "XM40" does not match even the
        // code "XM40".
        if (row.aar.GetLength() == 1 && StrStartsWith(cls, row.aar, true))
            return true;
    }
    return false;
}
