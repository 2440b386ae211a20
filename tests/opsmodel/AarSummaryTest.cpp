// The tables of cars by AAR code and location kind, for the regular and
// for the XO cars of a layout.
#include <gtest/gtest.h>

#include "ops/AarLocationSummary.h"
#include "opsmodel/OpsModelFixtures.h"
#include "trains/CarKinds.h"

namespace aar_summary_test {

using namespace opsmodel;

namespace {

const char* const kHeader = "\t\tInd\tYrd\tStg\tInt\tTxo\tTotal\n";

Car& PlaceCar(Layout& layout, int track, const char* aar, int kind = CARKIND_BOXCAR)
{
    Car& car = *AddCarsOnTrack(layout, track, {{kind, 700}})->GetCar(0);
    if (aar)
        car.SetAarOverride(aar);
    return car;
}

} // namespace

TEST(AarSummary, CountsEachCodeByTheKindOfItsTrack)
{
    ScopedTestHome home;
    Layout layout;
    const int mill = AddLabelledTrack(layout, "Mill", 7000, 0);
    const int yard = AddLabelledTrack(layout, "Yard", 7000, 1);
    const int siding = AddLabelledTrack(layout, "Siding", 7000, 2); // no Locations row
    const int dock = AddLabelledTrack(layout, "Dock", 7000, 3);
    AddLocation(layout, "Mill", TLK_INDUSTRY);
    AddLocation(layout, "Yard", TLK_CLASS_YARD);
    AddLocation(layout, "Dock", TLK_SOUND_ONLY);
    PlaceCar(layout, yard, "XM");
    PlaceCar(layout, yard, "xm");
    PlaceCar(layout, mill, "TA");
    PlaceCar(layout, siding, "TA");
    PlaceCar(layout, dock, "TA");
    PlaceCar(layout, mill, "FC").SetExcludedFromOps(true);
    PlaceCar(layout, mill, nullptr, CARKIND_DIESEL); // not loadable, not XO: in no table

    AarLocationSummary summary(layout);
    CString regular, xo;
    summary.FormatRegularTable(regular);
    EXPECT_EQ(regular, CString(kHeader) + "  TA\t\t1\t \t \t \t \t1\n"
                                          "  XM\t\t \t2\t \t \t \t2\n"
                                          "Totals:  \t1\t2\t0\t0\t0\t3\n");
    // Cars off the listed kinds are missing from the rows and the totals alike.
    EXPECT_EQ(summary.GetRegularRowsTotal(), 3);
    EXPECT_EQ(summary.GetRegularGrandTotal(), 3);
    summary.FormatXOTable(xo);
    EXPECT_EQ(xo, CString(kHeader) + "  FC\t\t1\t \t \t \t \t1\n"
                                     "Totals:  \t1\t0\t0\t0\t0\t1\n");
    EXPECT_EQ(summary.GetXORowsTotal(), 1);
    EXPECT_EQ(summary.GetXOGrandTotal(), 1);
}

TEST(AarSummary, ALayoutWithoutCarsGivesHeaderAndZeroTotals)
{
    ScopedTestHome home;
    Layout layout;
    AarLocationSummary summary(layout);
    CString out;
    EXPECT_EQ(summary.FormatRegularTable(out), CString(kHeader) + "Totals:  \t0\t0\t0\t0\t0\t0\n");
    EXPECT_EQ(summary.GetRegularGrandTotal(), 0);
    EXPECT_EQ(FormatCount(0), " ");
    EXPECT_EQ(FormatCount(12), "12");
}

} // namespace aar_summary_test
