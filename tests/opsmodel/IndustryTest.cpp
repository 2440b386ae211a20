// Industry rows: the shipper flag, the route, note and tool tip texts, the
// computed location, and the row sets of the industries grid.
#include <gtest/gtest.h>

#include "opsmodel/OpsModelFixtures.h"

namespace industry_test {

using namespace opsmodel;

namespace {

// Only these three fields are set. The load, staging and via fields keep their SRDef defaults,
// which is why the "Mill" row in the MakeNote check shows bare commas after "R".
SRDef Row(const char* industry, const char* aar, bool shipper)
{
    SRDef row;
    row.industry = industry;
    row.aar = aar;
    row.shipper = shipper;
    return row;
}

} // namespace

TEST(Industry, OnlyAnSMakesAShipper)
{
    SRDef fresh;
    EXPECT_EQ(fresh.GetField("S/R"), "R");
    struct Case {
        const char* text;
        bool shipper;
    } const cases[] = {{"S", true}, {"s", true}, {"R", false}, {"shipper", false}, {"", false},
                       {" S", false}};
    for (const Case& c : cases) {
        SRDef row;
        // Starting from the opposite value means that a SetField that did nothing would fail the
        // case.
        row.shipper = !c.shipper;
        row.SetField("s/r", c.text);
        EXPECT_EQ(row.shipper, c.shipper) << c.text;
    }
}

TEST(Industry, RouteNoteAndTooltip)
{
    ScopedTestHome home;
    Layout layout;
    SetCurrentLayout(&layout);
    // The label "C" equals the row's Industry value, and this match is what gives the row its
    // computed location.
    layout.GetTrackLocnMgr()->Append(TrackLocn::MakeFromValues("Paper town", "C", 1));
    SRDef row;
    for (const auto& [column, text] :
         {std::pair{"Staging", "A"}, {"ViaIn", "B"}, {"Industry", "C"}, {"ViaOut", "D"},
          {"AAR", "XM"}, {"Load", "Paper"}, {"S/R", "R"}})
        row.SetField(column, text);
    // The route is a round trip: staging, via in, industry, via out, then staging again. The note
    // line below names staging once and puts it after the load.
    EXPECT_EQ(row.GetField("Route"), "A,B,C,D,A");
    EXPECT_EQ(row.FormatNoteLine(), "C,XM,R,Paper,A,B,D");
    EXPECT_EQ(row.GetField("Location"), "Paper town");
    EXPECT_EQ(row.GetName(), "C");
    // Location and Route are computed, so writing to them must change nothing. The checks that
    // follow still see "Paper town" and the old route.
    row.SetField("Location", "elsewhere");
    row.SetField("Route", "x");
    EXPECT_EQ(row.GetField("Locale"), "Paper town");
    EXPECT_EQ(row.FormatTooltip(),
              "Industry C\nPaper town\nAAR: XM (Receiving)\nLoad: Paper\nRoute: A,B,C,D,A");
    row.shipper = true;
    EXPECT_NE(row.FormatTooltip().Find("(Shipping)"), -1);

    SRDefMgr mgr;
    mgr.Append(row);
    mgr.Append(Row("Mill", "FB", false));
    // Each row ends in CR LF, the last one too, and empty fields keep their commas so that the
    // positions stay fixed.
    EXPECT_EQ(mgr.MakeNote(), "C,XM,S,Paper,A,B,D\r\nMill,FB,R,,,,\r\n");
    SRDefCounts tally;
    mgr.CountRows(tally);
    EXPECT_EQ(tally.total, 2);
    EXPECT_EQ(tally.shippers, 1);
    EXPECT_EQ(tally.receivers, 1);

    // Without a current layout there are no locations to look in, so the text is empty rather than
    // an error.
    SetCurrentLayout(nullptr);
    EXPECT_EQ(row.GetField("Location"), "");
}

TEST(Industry, RowSetsIgnoreCase)
{
    SRDefMgr mgr;
    SRDef a = Row("Mill", "XM", true);
    a.viaIn = "East Yard";
    a.viaOut = "West";
    a.staging = "Stage";
    a.bridgeTraffic = "North, South";
    SRDef b = Row("mill", "fb", false);
    b.viaIn = "east";
    b.bridgeTraffic = "South";
    SRDef c = Row("Depot", "XM", false);
    mgr.Append(a);
    mgr.Append(b);
    mgr.Append(c);
    EXPECT_EQ(mgr.RowsWithAar("xm"), (RowSet{0, 2}));
    EXPECT_EQ(mgr.RowsOfIndustry("MILL"), (RowSet{0, 1}));
    EXPECT_EQ(mgr.RowsWithStaging("stage"), (RowSet{0}));
    // The flag chooses between a whole match and a partial one: "EAST" equals only "east", but
    // with partial matching it also finds "East Yard".
    EXPECT_EQ(mgr.RowsWithViaIn("EAST", false), (RowSet{1}));
    EXPECT_EQ(mgr.RowsWithViaIn("EAST", true), (RowSet{0, 1}));
    EXPECT_EQ(mgr.RowsWithViaOut("wes", true), (RowSet{0}));
    // The number is a place in the comma list. "South" is at 0 in row 1 and at 1 in row 0, -1
    // accepts either place, and 2 is past both lists.
    EXPECT_EQ(mgr.RowsWithBridgeTraffic("south", 0), (RowSet{1}));
    EXPECT_EQ(mgr.RowsWithBridgeTraffic("south", 1), (RowSet{0}));
    EXPECT_EQ(mgr.RowsWithBridgeTraffic("south", -1), (RowSet{0, 1}));
    EXPECT_EQ(mgr.RowsWithBridgeTraffic("south", 2), (RowSet{}));
    // The sets merge equal values and sort without regard to case: a plain byte order would put
    // "XM" before "fb". The Depot row's empty via-in counts as a value in the next check.
    EXPECT_EQ(StrSetToVector(mgr.GetAarCodes()), (StringVector{"fb", "XM"}));
    EXPECT_EQ(StrSetToVector(mgr.GetViaInValues()), (StringVector{"", "east", "East Yard"}));
}

TEST(Industry, IndustryHandlesAar)
{
    SRDefMgr mgr;
    mgr.Append(Row("Mill", "X", true));
    mgr.Append(Row("Mill", "fb", false));
    mgr.Append(Row("Depot", "TA", true));
    struct Case {
        const char* code;
        const char* industry;
        bool shipper;
        // When set, one row must fit both the code's class and the direction. FB shipping at Mill
        // fails because the X row has another class and the FB row receives.
        bool test;
        bool handles;
    } const cases[] = {
        {"XMO", "Mill", true, true, true},    // a one-letter class takes every X code
        {"XL", "mill", false, false, true},   // without the test any row of the industry
        {"XM", "Mill", false, true, false},   // the X row ships, the receiver is FB
        {"FBC", "Mill", false, true, true},   // two letters must equal the first two
        {"F", "Mill", false, true, false},    // the code's class is "F", the row's "FB"
        {"FB", "Mill", true, true, false},
        {"TA", "Depot", true, true, true},
        {"T", "Depot", true, true, false},
        {"XM", "Nowhere", true, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mgr.IndustryHandlesAar(c.code, c.industry, c.shipper, c.test), c.handles)
            << c.code << " " << c.industry;
}

} // namespace industry_test
