// The switchlist rows and the excluded cars, rebuilt from the cars.
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/ModelServices.h"
#include "foundation/StringHelpers.h"
#include "opsmodel/OpsModelFixtures.h"

namespace sw_row_test {

using namespace opsmodel;

// Tests the switchlist rows and the excluded-car rows that the operations manager derives from the
// cars of a layout. The fixture lays three tracks, one of them without a label, and OneCar puts
// cars on them with a destination and a property string. Each test then calls Rebuild and reads
// the rows back, since the rows take the state the cars have at that moment. Rows refer to cars by
// number, so results are compared with car ids.
struct SwRowFixture : ::testing::Test {
    SwRowFixture()
    {
        yard = AddLabelledTrack(layout, "Yard", 2000, 0);
        bare = AddLabelledTrack(layout, "", 2000, 1);
        mill = AddLabelledTrack(layout, "MILL", 2000, 2);
    }
    // Adds a train holding a single 50-unit car on every call, so the order of the calls is the
    // train order that settles ties between rows.
    Car& OneCar(int track, const char* dest, const char* props = "")
    {
        Car& car = AddCarsOnTrack(layout, track, {{-1, 50}})->GetCars()[0];
        car.SetDest(dest);
        car.SetPropStr(props);
        return car;
    }
    AOSwRowMgr& Rows() { return layout.GetAdvOpsMgr()->GetSwRowMgr(); }

    ScopedTestHome home;
    Layout layout;
    int yard = 0, bare = 0, mill = 0;
};

TEST_F(SwRowFixture, RowsGoByDestinationThenByWhereTheCarStands)
{
    Car& onYard = OneCar(yard, "mill", "IndRow=4");
    Car& onBare = OneCar(bare, "Mill", "IndID=7|IndRow=4");
    Car& depot = OneCar(yard, "Depot");
    OneCar(mill, "mill");  // spotted: its track carries the destination
    OneCar(yard, "");      // no destination
    for (Car* car : {&onYard, &onBare, &depot})
        car->SetLoad(true, "Coal");
    ASSERT_TRUE(Rows().Rebuild(layout));
    ASSERT_EQ(Rows().GetCount(), 3);
    // "Depot" sorts before "Mill". Of the two Mill cars, the one on the unlabelled track comes
    // first although it was added second, because its track goes by "T" and its number, which
    // sorts before "Yard".
    EXPECT_EQ(Rows().Row(0).carNumber, depot.id);
    EXPECT_EQ(Rows().Row(1).carNumber, onBare.id);
    EXPECT_EQ(Rows().Row(2).carNumber, onYard.id);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Rows().Row(i).id, i + 1);
    const AOSwRow& row = Rows().Row(1);
    EXPECT_EQ(row.GetField("PullFrom"), "T" + IntToStr(bare));
    // With "IndID=7|IndRow=4" the row takes 7; with IndRow alone it takes 4, and with neither it
    // reads 0.
    EXPECT_EQ(row.GetField("SR_ID"), "7") << "IndID before IndRow";
    EXPECT_EQ(Rows().Row(2).GetField("SR_ID"), "4");
    EXPECT_EQ(Rows().Row(0).GetField("SR_ID"), "0");
    EXPECT_EQ(row.GetField("Dir"), ">>");
    EXPECT_EQ(row.GetField("SpotAt"), "Mill");
    EXPECT_EQ(row.GetField("Load"), "Coal");

    // As stored: the computed columns, "ID" and "Image" left out.
    QXElement out;
    Rows().WriteXml(out, &Rows().GetColList());
    const QXElement& first = *out.m_children.at(0);
    using Pairs = std::vector<std::pair<CString, CString>>;
    const CString carLabel = depot.GetLabel(true);
    EXPECT_EQ(Pairs(first.m_attrs.begin(), first.m_attrs.end()),
              (Pairs{{"id", "1"}, {"Car_ID", IntToStr(depot.id)}, {"SR_ID", "0"},
                     {"Car", carLabel}, {"PullFrom", "Yard"}, {"Dir", ">>"},
                     {"SpotAt", "Depot"}, {"Load", "Coal"}}));
    AOSwRowMgr back;
    back.ReadXml(out);
    EXPECT_EQ(back.Row(1).carNumber, onBare.id);
    EXPECT_EQ(back.Row(1).industryRow, 7);
}

TEST_F(SwRowFixture, OrderIsStrictAndWeakAndStable)
{
    // Mixed case in one destination: the old test (equal ignoring case,
    // else byte order) said "Mill" < "apple" < "mill" yet "Mill" == "mill".
    Car& a = OneCar(yard, "Mill");
    Car& b = OneCar(yard, "apple");
    Car& c = OneCar(yard, "mill");
    Car& d = OneCar(bare, "MILL");
    Rows().Rebuild(layout);
    std::vector<int> order;
    for (const AOSwRow& row : Rows())
        order.push_back(row.carNumber);
    // "apple" first; then the "T" track before "Yard"; cars on "Yard" in train order.
    EXPECT_EQ(order, (std::vector<int>{b.id, d.id, a.id, c.id}));
    // A sort needs an order in which no row precedes itself and no two rows precede each other, so
    // each pair is tried both ways.
    for (const AOSwRow& x : Rows()) {
        EXPECT_FALSE(AOSwRow::ComesBefore(x, x));
        for (const AOSwRow& y : Rows())
            EXPECT_FALSE(AOSwRow::ComesBefore(x, y) && AOSwRow::ComesBefore(y, x));
    }
}

TEST_F(SwRowFixture, ExcludedCarsKeepTheirRoutingInTheirProperties)
{
    struct Counter : ModelServices {
        void OnCarReportChange(Car*, int) override { ++notices; }
        int notices = 0;
    } counter;
    ScopedModelServices scoped(counter);
    Car& plain = OneCar(yard, "");
    Car& xo1 = OneCar(bare, "");
    Car& xo2 = OneCar(yard, "", "Route=A,B");
    xo1.SetExcludedFromOps(true);
    xo2.SetExcludedFromOps(true);
    CarReportMgrXO& xo = layout.GetAdvOpsMgr()->GetXoCarMgr();
    // Only the two excluded cars get rows, in train order; the plain car stays out.
    xo.Rebuild(&layout);
    ASSERT_EQ(xo.GetCount(), 2);
    EXPECT_EQ(xo.Row(0).carNumber, xo1.id);
    EXPECT_EQ(xo.Row(1).carNumber, xo2.id);
    EXPECT_NE(xo.Row(0).carNumber, plain.id);

    EXPECT_EQ(xo.Row(1).GetField("Route"), "A,B");
    // The row writes through to the car's property string. Setting a field to empty text removes
    // its key altogether, which is why Find then gives -1.
    xo.Row(0).SetField("Shipment", "Coal");
    xo.Row(0).SetField("LoadAt", "Mill");
    EXPECT_EQ(xo.Row(0).GetField("Shipment"), "Coal");
    xo.Row(0).SetField("Shipment", "");
    EXPECT_EQ(xo1.GetPropStr().Find("Shipment"), -1);
    EXPECT_EQ(counter.notices, 0) << "routing writes send no notice";
    // Note is held by the car itself, not among the routing properties, and writing it does send a
    // notice.
    xo.Row(0).SetField("Note", "heavy");
    EXPECT_EQ(xo1.GetNote(), "heavy");
    EXPECT_EQ(counter.notices, 1);
}

} // namespace sw_row_test
