// The switchlist generation run (K7) and its steps: available cars, pulls
// from yards and industries, inbound cars for vacant spots, waybills,
// bridge traffic and XO service cars, over small layouts.
#include <gtest/gtest.h>

#include "common/ScopedSetting.h"
#include "foundation/ModelServices.h"
#include "foundation/StringHelpers.h"
#include "foundation/StringMatrix.h"
#include "opsmodel/SwitchlistFixture.h"
#include "trains/CarKinds.h"

namespace ao_switchlist_test {

using namespace opsmodel;

namespace {

// Turns a set of cars into their labels. The labels pass through a sorted set, so expected strings
// are in label order and say nothing about the order in which cars were picked.
CString LabelsOf(AOHelper& e, const CarSet& set)
{
    return StrSetToCommaList(e.LabelsOfCars(set));
}

} // namespace

// The first switchlist of a prepared layout, as the document's command
// makes it: XO set-up, AGENT, K7.
TEST(AOSwitchlist, FirstSwitchlistGivesTheStagedCarItsWaybill)
{
    SwLayout f;
    const auto [locoId, carId] = f.PlaceFirstJob();
    AOHelper& e = f.engine();
    e.SetUpXOCars();
    e.RunAgent();
    e.GenerateSwitchlist();

    Trains& trains = f.layout.GetTrains();
    Car& car = *trains.FindCarById(carId);
    EXPECT_EQ(car.GetLabel(false), "XMI" + IntToStr(carId));
    EXPECT_TRUE(trains.FindCarById(locoId)->IsExcludedFromOps());
    EXPECT_TRUE(f.out.Has("Generating switchlist 1"));
    // The Route key holds the full loop West,Mill,YardA,West. The car stands at West, so its next
    // stop Mill is the destination and the note keeps only what follows.
    EXPECT_EQ(car.GetDest(), "Mill");
    EXPECT_EQ(car.GetNote(), "YardA,West");
    const CString props = car.GetPropStr();
    const std::pair<const char*, const char*> keys[] = {{"IndRow", "1"},
                                                        {"Route", "West,Mill,YardA,West"},
                                                        {"Shipment", "grain"},
                                                        {"Loadat", "West"}};
    for (const auto& [key, value] : keys)
        EXPECT_EQ(KeyValueListGet(props, key), value) << key;
    // Loadat names West, the staging where the car stands, so it sets out already loaded with its
    // shipment.
    EXPECT_TRUE(car.IsLoaded());
    EXPECT_EQ(car.GetLoadName(), "grain");
    EXPECT_EQ(trains.FindCarById(locoId)->GetTrain()->GetName(), "T1");
    EXPECT_TRUE(f.out.Has("Switchlist 1 ready: 1 cars to be spotted"));
    EXPECT_TRUE(f.out.Has("Breaking out due to cInbound > nCarsToMove = 1"));
    EXPECT_TRUE(e.cPickuplist.Contains(car.GetLabel(false))) << "picked up by a later switchlist";

    // The number of the last switchlist is stored with the layout, so numbering can go on from it
    // after the file is opened again.
    QXElement advops("advops", CString());
    f.layout.GetAdvOpsMgr()->ExchangeXml(advops, false);
    ASSERT_NE(advops.FindChild("ao_settings"), nullptr);
    EXPECT_EQ(CString(advops.FindChild("ao_settings")->GetAttr("switchlistno")), "1");

    // The next one moves on and leaves the vacant spots in their order.
    // The unmoved car is offered again and takes the first Mill spot.
    e.tSpotsvacant.SetFromCommaList("Mill,YardA,West,Mill");
    e.GenerateSwitchlist();
    EXPECT_TRUE(f.out.Has("Generating switchlist 2"));
    // One car takes one entry, the first Mill; the second Mill at the end stays vacant.
    EXPECT_EQ(e.tSpotsvacant.ToCommaList(), "YardA,West,Mill");
}

TEST(AOSwitchlist, SequenceAdvancesToTheNextExistingRow)
{
    SwLayout f;
    f.Place("West", TLK_STAGING);
    for (int id : {2, 5, 9})
        f.Sequence(id, "E1", "West", "", "West");
    TrainSeqMgr& seqs = f.layout.GetAdvOpsMgr()->GetTrainSeqMgr();
    std::vector<CString> jobs;
    // Row 9 is the last, so the first run has to wrap round to row 2. The ids have gaps, and the
    // step goes to the next row that exists: 2, 5, 9 and 2 again.
    seqs.SetActiveRow(9);
    for (int i = 0; i < 4; ++i) {
        f.engine().GenerateSwitchlist();
        jobs.push_back(f.engine().sSchJob);
    }
    EXPECT_EQ(jobs, (std::vector<CString>{"T2", "T5", "T9", "T2"}));
    // No engine E1 is placed, yet each run carries on: the row still advances and the switchlist
    // number reaches 4.
    EXPECT_TRUE(f.out.Has("NO TRAIN FOUND for schEngine=E1"));
    EXPECT_EQ(f.engine().nSwitchlistNo, 4);
}

TEST(AOSwitchlist, StartStagingsAreProcessedInTheirOrder)
{
    SwLayout f;
    f.Place("West", TLK_STAGING);
    f.Place("East", TLK_INTERCHANGE);
    f.Place("YardA", TLK_CLASS_YARD);
    // YardA stands between the two places where cars can be staged. It is passed over because it
    // is a yard, while the interchange East is handled like a staging.
    f.Sequence(1, "E1", "West,YardA,East", "", "West");
    f.engine().GenerateSwitchlist();
    std::vector<CString> processed;
    for (const CString& line : f.out.lines)
        if (line.Find("Current Staging = ") == 0)
            processed.push_back(line);
    EXPECT_EQ(processed,
              (std::vector<CString>{
                  "Current Staging = West   Staging still to check = East  Cinbound size = 0",
                  "Current Staging = East   Staging still to check =   Cinbound size = 0"}));
}

TEST(AOSwitchlist, AvailableCarsComeFromTheFirstStartLabelOnly)
{
    struct Case {
        const char* start;
        const char* available; // sorted
    };
    // AYard sorts before West, ZYard after it.
    const Case cases[] = {{"West,AYard", ""}, {"West,ZYard", "B1,B2"}, {"West", "B1,B2"}};
    // The first start label in sorted order decides, not the first one written. With West,AYard
    // that is AYard, a yard, so neither its own car Y1 nor the cars at West are offered. With
    // West,ZYard it is West, which gives B1 and B2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        SwLayout f;
        f.Place("West", TLK_STAGING);
        f.Place("AYard", TLK_CLASS_YARD);
        f.Place("ZYard", TLK_CLASS_YARD);
        f.Sequence(1, "E1", c.start, "", "West");
        f.AddCar("West", "B1");
        f.AddCar("West", "B2");
        // An engine and a car excluded from ops stand among the others at West, and neither may be
        // offered for a waybill.
        f.AddCar("West", "E1", nullptr, "", nullptr, CARKIND_DIESEL);
        f.AddCar("West", "X1").SetExcludedFromOps(true);
        f.AddCar("AYard", "Y1");
        AOHelper& e = f.engine();
        e.InitializeSets(false);
        e.FindAvailableCars();
        EXPECT_EQ(StrSetToCommaList(e.cAvailable.ToStrSet()), c.available);
    }
}

TEST(AOSwitchlist, StartStagingCarsAreResetAndCarsElsewhereLeaveTheList)
{
    SwLayout f;
    f.Place("West", TLK_STAGING);
    f.Place("Mill", TLK_INDUSTRY);
    f.Sequence(1, "E1", "West", "", "West");
    Car& staged = f.AddCar("West", "S1", "XM", "Mill,West", "Mill");
    Car& away = f.AddCar("Mill", "M1", "XM", "YardA", "YardA");
    staged.SetLoad(true, "grain");
    away.SetLoad(true, "coal");
    AOHelper& e = f.engine();
    e.InitializeSets(false);
    e.cAvailable.SetFromCommaList("S1,M1,S1,nosuch");
    e.PrepareStartStagingCars();
    // The repeated S1 is left once and M1 goes because it stands at Mill. The label nosuch belongs
    // to no car and is left in the list.
    EXPECT_EQ(e.cAvailable.ToCommaList(), "S1,nosuch");
    // Both cars are reset, also the one taken off the list: the note is cleared, the car becomes
    // empty and its destination is the track it stands on.
    for (Car* car : {&staged, &away}) {
        EXPECT_EQ(car->GetNote(), "");
        EXPECT_EQ(car->GetDest(), TrackLabelOfCar(*car));
        EXPECT_FALSE(car->IsLoaded());
    }
    EXPECT_EQ(away.GetLoadName(), "coal") << "the load name is kept";
}

// --- pulls

struct PullLayout : SwLayout {
    // West to East, visiting the yard and the mill; East holds 10 cars.
    PullLayout(const char* finish = "East", int carsToPull = 0)
    {
        Place("West", TLK_STAGING);
        Place("East", TLK_STAGING);
        Place("South", TLK_STAGING);
        Place("YardA", TLK_CLASS_YARD);
        Place("Mill", TLK_INDUSTRY);
        Place("Farm", TLK_INDUSTRY);
        // Farm is placed but never visited by this job, and South is served only when a test names
        // it as a finish.
        Sequence(1, "E1", "West", "YardA,Mill", finish, carsToPull);
    }
};

TEST(AOSwitchlist, YardPullsFollowTheNextStopWhileTheFinishHasRoom)
{
    PullLayout f;
    f.AddCar("YardA", "A", "XM", "East,Mill");
    f.AddCar("YardA", "B", "XM", "West"); // a staging that is not the finish
    f.AddCar("YardA", "C", "XM", "East");
    f.AddCar("YardA", "D", "XM", "Mill"); // after the scan has ended
    f.AddCar("YardA", "G", "XM", "Ghost"); // a place the job does not serve
    AOHelper& e = f.engine();
    e.InitializeSets(false);
    // Car A takes the one free staging place. C also wants East, finds no room and ends the scan,
    // so D is not reached although its next stop Mill is served.
    e.nFreeStaging = 1;
    e.nFreeYard = 0;
    e.PullFromClassYards();
    EXPECT_EQ(LabelsOf(e, e.cPullsyard), "A");
    EXPECT_EQ(f.Get("A").GetDest(), "East");
    // The first stop of the note has become the destination, so only the stops after it remain.
    EXPECT_EQ(f.Get("A").GetNote(), "Mill");
    for (const char* stays : {"B", "C", "D", "G"})
        EXPECT_EQ(f.Get(stays).GetDest(), "YardA") << stays;
    EXPECT_TRUE(f.out.Has("C not selected as all East spots are now reserved to full capacity."));
    EXPECT_EQ(e.nFreeStaging, 0);
    EXPECT_EQ(e.nFreeYard, 1) << "the pulled car leaves room in the yard";
}

TEST(AOSwitchlist, IndustryPullsKeepToTheCountsPerFinish)
{
    // Three cars per finish, two finishes: at most six; a car refused for
    // its finish spends no staging room, so the South car still goes.
    PullLayout f("East,South", 3);
    StringVector order;
    for (const char* label : {"M1", "M2", "M3", "M4"}) {
        f.AddCar("Mill", label, "XM", "East,West");
        order.push_back(label);
    }
    f.AddCar("Mill", "M5", "XM", "South");
    order.push_back("M5");
    AOHelper& e = f.engine();
    e.InitializeSets(false);
    // The cars are taken in the order of this list, which is why M4 is the one refused when East
    // has its three.
    e.cPickuplist.SetFromVector(order);
    e.nFreeStaging = 4;
    e.PullFromIndustries();
    EXPECT_EQ(LabelsOf(e, e.cPullsind), "M1,M2,M3,M5");
    EXPECT_TRUE(f.out.Has("car M4 not selected as all East spots are already allocated."));
    EXPECT_TRUE(f.out.Has("Cars to move = nCarsToPull(3) X EndAt count(2) => 6"));
    // Four places for four cars. Had the refused M4 used one up, M5 would have found no room for
    // South.
    EXPECT_EQ(e.nFreeStaging, 0);
    EXPECT_EQ(f.Get("M1").GetNote(), "West");
    // Pulled cars leave the pick-up list; the refused one stays for a later switchlist.
    EXPECT_EQ(e.cPickuplist.ToCommaList(), "M4");
    // Each pulled car adds its own entry, so the same industry appears four times, once for every
    // spot given up.
    EXPECT_EQ(e.tSpotsnew.ToCommaList(), "Mill,Mill,Mill,Mill");
}

TEST(AOSwitchlist, IndustryPullsLoadWhereTheWaybillSaysAndFreeTheSpot)
{
    struct Case {
        const char* props;
        bool loaded;
        const char* load;
    };
    // The place where the waybill loads is compared with Mill, where the car stands. A match loads
    // it with the shipment; any other place, or no waybill, sends it off empty, and the old load
    // goes in every case. The key is found whether written Loadat or LoadAt.
    const Case cases[] = {{"Loadat=Mill|Shipment=flour", true, "flour"},
                          {"LoadAt=West|Shipment=flour", false, "mt"},
                          {"", false, "mt"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.props);
        PullLayout f;
        Car& car = f.AddCar("Mill", "M1", "XM", "YardA,East");
        car.SetPropStr(c.props);
        car.SetLoad(true, "old");
        AOHelper& e = f.engine();
        e.InitializeSets(false);
        e.tSpotsvacant.SetFromCommaList("Farm");
        e.cPickuplist.SetFromCommaList("M1");
        e.nFreeYard = 1;
        e.PullFromIndustries();
        EXPECT_EQ(car.GetDest(), "YardA");
        EXPECT_EQ(car.GetNote(), "East");
        EXPECT_EQ(car.IsLoaded(), c.loaded);
        EXPECT_EQ(car.GetLoadName(), c.load);
        // The spot given up joins the end of the queue, behind Farm, which was vacant before.
        EXPECT_EQ(e.tSpotsvacant.ToCommaList(), "Farm,Mill");
        // The car goes to YardA and uses its one free place. A pull out of a yard works the other
        // way and adds a place.
        EXPECT_EQ(e.nFreeYard, 0);
    }
}

TEST(AOSwitchlist, IndustryPullRefusalsAndXoCars)
{
    PullLayout f;
    f.AddCar("Mill", "Full", "XM", "YardA");
    f.AddCar("Mill", "Elsewhere", "XM", "West"); // served, but neither yard nor finish
    Car& xo = f.AddCar("Mill", "XO1", "XM", "East,Mill");
    xo.SetExcludedFromOps(true);
    AOHelper& e = f.engine();
    e.InitializeSets(false);
    e.cPickuplist.SetFromCommaList("Full,Elsewhere,XO1,nosuch");
    // A full yard refuses the first car but does not end the pass: XO1, further down the list, is
    // still sent on its way. In the yard pulls above, a full finish does end the scan.
    e.nFreeYard = 0;
    e.PullFromIndustries();
    EXPECT_TRUE(f.out.Has("Full not selected as all YardA spots are now reserved to full capacity."));
    EXPECT_EQ(f.Get("Full").GetDest(), "Mill");
    EXPECT_EQ(f.Get("Elsewhere").GetDest(), "Mill");
    // The XO car is taken like any other but stays listed.
    EXPECT_EQ(xo.GetDest(), "East");
    // The XO car gets its new destination, but it is neither counted among the pulls nor taken off
    // the pick-up list. The unknown label is passed over and stays as well.
    EXPECT_TRUE(e.cPullsind.empty());
    EXPECT_EQ(e.cPickuplist.ToCommaList(), "Full,Elsewhere,XO1,nosuch");
}

// --- inbound traffic

TEST(AOSwitchlist, IndustryRowsForASpot)
{
    SwLayout f;
    f.Place("West", TLK_STAGING);
    struct Row {
        const char *industry, *staging, *viaIn;
    };
    // The cases below name these rows by position, counted from 0. A "~" as staging fits whichever
    // staging is asked for, and a "~" as via means that the car goes in directly.
    const Row rows[] = {
        {"Mill", "~", "YardA"},  {"Mill", "~", "~"},  {"Mill", "West", "Other"},
        {"Farm", "~", "YardA"},  {"Farm", "~", "~"},  {"Mill", "East", "YardA"},
        {"Shop", "~", "~"},      {"Shop", "West", "~"}, {"Shop", "West", "Other"},
        {"Depot", "~", "Other"},
    };
    for (const Row& r : rows)
        f.Industry(r.industry, "XM", false, "x", r.staging, r.viaIn, "~");
    // Farm and Other are missing here. Farm is thus an industry the job does not visit, and Other
    // is a via that it does not serve.
    const StrSet valid{"West", "Mill", "YardA", "Shop", "Depot"};
    struct Case {
        const char *spot, *staging, *rows;
    };
    // For Mill from West the staging leaves rows 0, 1 and 2. Row 0 comes in through YardA, which
    // is served, so all three are kept, even row 2 with its via Other. Shop has no row with a
    // served via, so row 8 is dropped in favour of 6 and 7. Depot has only row 9, through Other,
    // and keeps it because nothing better exists.
    const Case cases[] = {
        {"Mill", "West", "0,1,2"}, // a via row keeps all its rows
        {"Mill", "East", "0,1,5"},
        {"Farm", "West", "3"}, // not visited: only through a served place
        {"Shop", "West", "6,7"}, // no via row: the rows without a via
        {"Depot", "West", "9"},  // neither kind: all
        {"Nowhere", "West", ""},
    };
    for (const Case& c : cases) {
        const std::set<int> got = f.engine().SelectIndustryRows(c.spot, valid, c.staging);
        EXPECT_EQ(IntSetToCommaList(IntSet(got.begin(), got.end())), c.rows) << c.spot << c.staging;
    }
}

TEST(AOSwitchlist, VacantSpotsTakeStagingCarsByAarCode)
{
    struct Case {
        const char* name;
        std::vector<const char*> rowCodes; // rows for Mill, "@" + code for a Shop row
        const char* carCode;
        bool matched;
    };
    // A row code fits when the car's code begins with it, so both XM and X fit XMI. The two-letter
    // fit comes first: if another industry asks for XM, the car is held for it and does not go to
    // the X row. A car code shorter than the row's, T against TA, does not fit.
    const Case cases[] = {
        {"two letters", {"XM"}, "XMI", true},
        {"one letter", {"X"}, "XMI", true},
        {"another industry takes the two letters", {"X", "@XM"}, "XMI", false},
        {"one-letter code", {"T"}, "T", true},
        {"one-letter code, longer row", {"TA"}, "T", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SwLayout f;
        f.Place("West", TLK_STAGING);
        f.Place("Mill", TLK_INDUSTRY);
        f.Place("Shop", TLK_INDUSTRY);
        f.Sequence(1, "E1", "West", "Mill,Shop", "West");
        for (const char* code : c.rowCodes) {
            // The marker is stripped before the row is made; it only says which industry the code
            // belongs to.
            const bool shop = code[0] == '@';
            f.Industry(shop ? "Shop" : "Mill", shop ? code + 1 : code, false, "grain", "West", "~",
                       "~");
        }
        Car& car = f.AddCar("West", "S1", c.carCode, "stale", nullptr);
        // An old note and an old row number are put on the car, so that the reset can be seen when
        // it gets no waybill.
        car.SetPropStr("IndRow=9");
        AOHelper& e = f.engine();
        e.InitializeSets(false);
        e.tSpotsvacant.SetFromCommaList("Mill");
        // The count for this staging is worked out first and is the upper limit for the cars
        // chosen.
        e.FillVacantSpots(e.CountInboundWaybills("West"), "West");
        EXPECT_EQ(car.GetDest(), c.matched ? "Mill" : "West");
        EXPECT_EQ(e.tSpotsvacant.ToCommaList(), c.matched ? "" : "Mill");
        // A car sent to an industry is listed at once, so that a later switchlist can pull it from
        // there.
        EXPECT_EQ(e.cPickuplist.Contains("S1"), c.matched);
        if (!c.matched) {
            // Every car of the staging is reset, chosen or not.
            EXPECT_EQ(car.GetNote(), "");
            EXPECT_EQ(car.GetPropStr(), "");
        }
    }
}

TEST(AOSwitchlist, InboundCountsSpotsTwiceAndBreaksOutAtTheCount)
{
    struct Case {
        int carsToPull;
        const char* spots;
        int chosen;
        const char* left;
    };
    // With two cars to pull, both Mill spots are filled and Shop has to wait. With ten, the spots
    // run out first: each of the two Mill entries takes a car of its own.
    const Case cases[] = {{2, "Mill,Mill,Shop", 2, "Shop"},
                          {10, "Mill,Mill", 2, ""},
                          {10, "Mill,Farm", 1, "Farm"}}; // Farm is not visited
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spots);
        SwLayout f;
        f.Place("West", TLK_STAGING);
        f.Place("Mill", TLK_INDUSTRY);
        f.Place("Shop", TLK_INDUSTRY);
        f.Place("Farm", TLK_INDUSTRY);
        f.Sequence(1, "E1", "West", "Mill,Shop", "West", c.carsToPull);
        // Farm has a matching row too, so its spot stays vacant only because the job does not go
        // there.
        for (const char* industry : {"Mill", "Shop", "Farm"})
            f.Industry(industry, "XM", false, "grain", "~", "~", "~");
        for (const char* label : {"S1", "S2", "S3", "S4"})
            f.AddCar("West", label);
        AOHelper& e = f.engine();
        e.InitializeSets(false);
        e.tSpotsvacant.SetFromCommaList(c.spots);
        const int count = e.CountInboundWaybills("West");
        e.FillVacantSpots(count, "West");
        EXPECT_EQ(int(e.cInbound.size()), c.chosen);
        EXPECT_EQ(e.tSpotsvacant.ToCommaList(), c.left);
        // Each chosen car leaves the set of cars waiting in staging, so it cannot be given a
        // second spot.
        EXPECT_EQ(e.cInStaging.size(), 4u - c.chosen);
        // The message is expected just when the chosen cars reach the count, and must be missing
        // when the spots or the cars run out before that.
        EXPECT_EQ(f.out.Has("Breaking out due to cInbound > nCarsToMove = " + IntToStr(count)),
                  c.chosen == count);
    }
}

TEST(AOSwitchlist, NoWaybillIsMadeWhenNoneIsAskedFor)
{
    SwLayout f;
    f.Place("West", TLK_STAGING);
    f.Place("Mill", TLK_INDUSTRY);
    f.Sequence(1, "E1", "West", "Mill", "West");
    f.Industry("Mill", "XM", false, "grain", "~", "~", "~");
    Car& car = f.AddCar("West", "S1");
    AOHelper& e = f.engine();
    e.InitializeSets(false);
    e.nCarsToPull = 0; // as read from settings without "ncarstopull"
    e.tSpotsvacant.SetFromCommaList("Mill");
    const int count = e.CountInboundWaybills("West");
    EXPECT_EQ(count, 0);
    // A vacant spot, a matching row and a suitable car are all there, so only the count of 0 holds
    // the waybill back. The limit therefore has to be looked at before the first car is taken, not
    // after it.
    e.FillVacantSpots(count, "West");
    EXPECT_EQ(car.GetDest(), "West");
    EXPECT_EQ(e.tSpotsvacant.ToCommaList(), "Mill");
}

TEST(AOSwitchlist, CarRefusedByAFullYardStaysForALaterSpot)
{
    SwLayout f;
    f.Place("West", TLK_STAGING);
    f.Place("YardA", TLK_CLASS_YARD);
    f.Place("Mill", TLK_INDUSTRY);
    f.Place("Shop", TLK_INDUSTRY);
    f.Sequence(1, "E1", "West", "YardA,Mill,Shop", "West");
    // The way to Mill leads through YardA, while Shop is reached directly. With the yard full,
    // only the Mill waybill is refused.
    f.Industry("Mill", "XM", false, "grain", "West", "YardA", "~");
    f.Industry("Shop", "XM", false, "tools", "West", "~", "~");
    Car& car = f.AddCar("West", "S1");
    AOHelper& e = f.engine();
    e.InitializeSets(false);
    e.tSpotsvacant.SetFromCommaList("Mill,Shop");
    const int count = e.CountInboundWaybills("West");
    e.nFreeYard = 0;
    e.FillVacantSpots(count, "West");
    // The refusal leaves S1 available, so the next spot in the queue can still have it. The Mill
    // spot is not used up either and waits for a later switchlist.
    EXPECT_EQ(car.GetDest(), "Shop");
    EXPECT_EQ(e.tSpotsvacant.ToCommaList(), "Mill");
}

TEST(AOSwitchlist, WaybillsForCarsAtIndustriesAndInYards)
{
    struct Case {
        const char* name;
        int mode;
        const char* at;
        bool shipper;
        const char* viaOut;
        const char* note;
        bool loaded;
        const char* loadAt;
    };
    // The load shows which part of the trip is done. At the industry a shipper's car is still
    // empty and a receiver's is still full; in a yard the car has already been there, so it is the
    // other way round. The goods are loaded at the industry for a shipper and at the staging for a
    // receiver.
    const Case cases[] = {
        {"shipper at its industry", 1, "Mill", true, "YardA", "YardA,West", false, "Mill"},
        {"receiver at its industry", 1, "Mill", false, "YardA", "YardA,West", true, "West"},
        {"in the yard it leaves through", 2, "YardA", true, "YardA", "West", true, "Mill"},
        {"in another yard", 2, "YardB", false, "YardA", "West", false, "West"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SwLayout f;
        f.Place("West", TLK_STAGING);
        f.Place("Mill", TLK_INDUSTRY);
        f.Place("YardA", TLK_CLASS_YARD);
        f.Place("YardB", TLK_CLASS_YARD);
        f.Industry("Mill", "XM", c.shipper, "grain", "West", "~", c.viaOut);
        Car& car = f.AddCar(c.at, "C1");
        AOHelper& e = f.engine();
        e.InitializeSets(false);
        EXPECT_TRUE(e.AssignWaybill(0, e.tTracksRET, car, c.mode));
        // From the industry the note leads through the yard to the staging. A car that is already
        // in a yard needs only the staging, even if it is not the yard named in the row.
        EXPECT_EQ(car.GetNote(), c.note);
        EXPECT_EQ(car.IsLoaded(), c.loaded);
        EXPECT_EQ(car.GetLoadName(), c.loaded ? "grain" : "mt");
        EXPECT_EQ(KeyValueListGet(car.GetPropStr(), "LoadAt"), c.loadAt);
    }
}

// --- bridge traffic

struct BridgeLayout : SwLayout {
    // The job runs straight from the start to East with no stops between, so cars can cross only
    // as bridge traffic.
    BridgeLayout(const char* start = "West", int startKind = TLK_STAGING) : startLabel(start)
    {
        Place(start, startKind);
        Place("East", TLK_STAGING);
        Sequence(1, "E1", start, "", "East");
    }
    // Fills the start with HT cars labelled B0, B1 and so on, and sets the limits. The sets are
    // built after the cars are placed; a test that adds cars afterwards has to call InitializeSets
    // again.
    AOHelper& Ready(int cars, int fewest, int most)
    {
        // Each car carries an old waybill. Its Route, Loadat and Shipment keys have to go when the
        // car becomes bridge traffic, while IndRow is left.
        for (int i = 0; i < cars; ++i)
            AddCar(startLabel.c_str(), ("B" + IntToStr(i)).c_str(), "HT")
                .SetPropStr("Route=West,Mill|IndRow=3|Loadat=Mill|Shipment=coal");
        AOHelper& e = engine();
        e.nMinBridge = fewest;
        e.nMaxBridge = most;
        e.InitializeSets(false);
        // Room for 20 cars is more than these tests place, so staging space limits nothing unless
        // a test lowers it.
        e.nFreeStaging = 20;
        return e;
    }
    std::string startLabel;
};

TEST(AOSwitchlist, BridgeCarCountsKeepWithinTheSettings)
{
    struct Case {
        int fewest, most;
        int low, high;
    };
    // Crossed or negative settings are drawn as 0 <= fewest <= most.
    const Case cases[] = {{2, 6, 2, 6}, {0, 0, 0, 0}, {5, 3, 3, 3}, {-4, -1, 0, 0}, {-2, 1, 0, 1}};
    for (const Case& c : cases) {
        // The lowest, a middle and the highest value of the random source, so that both ends of
        // the range of counts are reached.
        for (int draw : {0, 16000, RAND15_MAX}) {
            SCOPED_TRACE(IntToStr(c.fewest) + ".." + IntToStr(c.most) + " draw " + IntToStr(draw));
            BridgeLayout f;
            // Eight cars are more than the largest setting, 6, so the number chosen depends on the
            // limits and the draw alone.
            AOHelper& e = f.Ready(8, c.fewest, c.most);
            e.SetRandomSource(FixedSource(draw));
            e.SelectBridgeTraffic();
            EXPECT_GE(e.nCarsBridge, c.low);
            EXPECT_LE(e.nCarsBridge, c.high);
            EXPECT_EQ(int(e.cBridge.size()), e.nCarsBridge);
            EXPECT_EQ(e.nMinBridge, c.fewest) << "the settings stay as read";
            EXPECT_EQ(e.nMaxBridge, c.most);
            EXPECT_TRUE(f.out.Has(IntToStr(e.nCarsBridge) + " cars authorised for this switchlist."));
            // Every bridge car takes one place in the finish staging.
            EXPECT_EQ(e.nFreeStaging, 20 - e.nCarsBridge);
            for (const CString& label : e.cBridge) {
                const Car& car = f.Get(label.c_str());
                EXPECT_EQ(car.GetDest(), "East");
                EXPECT_EQ(car.GetNote(), "Bridge Traffic");
                EXPECT_EQ(car.GetPropStr(), "IndRow=3") << "no waybill keys of its own";
            }
        }
    }
}

TEST(AOSwitchlist, BridgeTrafficOnlyFromSpottedCarsBetweenStagingYards)
{
    {
        // The cars and limits would do for two bridge cars; only the kind of the starting track
        // rules them out.
        BridgeLayout f("IntA", TLK_INTERCHANGE);
        AOHelper& e = f.Ready(4, 2, 2);
        e.SelectBridgeTraffic();
        EXPECT_TRUE(e.cBridge.empty()) << "not from an interchange";
    }
    {
        BridgeLayout f;
        AOHelper& e = f.Ready(0, 2, 2);
        // U1 is bound for Mill and U2 for nowhere. A car counts as spotted only when its
        // destination is the track it stands on.
        f.AddCar("West", "U1", "HT", "", "Mill");
        f.AddCar("West", "U2", "HT", "", "");
        // The cars were added after Ready had built the sets, so these have to be made again to
        // include them.
        e.InitializeSets(false);
        e.SelectBridgeTraffic();
        EXPECT_TRUE(e.cBridge.empty()) << "unspotted cars are no bridge traffic";
    }
    {
        BridgeLayout f;
        AOHelper& e = f.Ready(4, 3, 3);
        // Three cars are wanted but only one fits, so the selection stops early and says so.
        e.nFreeStaging = 1;
        e.SelectBridgeTraffic();
        EXPECT_EQ(e.cBridge.size(), 1u);
        EXPECT_TRUE(f.out.Has(
            "Bridge traffic selection curtailed as East has no further vacant space available."));
    }
    {
        // Jobs without a start or a finish label have none, and no list is
        // read past its end.
        BridgeLayout f;
        AOHelper& e = f.Ready(4, 2, 2);
        e.sTfinishat.Clear();
        e.SelectBridgeTraffic();
        EXPECT_TRUE(e.cBridge.empty());
        e.sTstartfrom.Clear();
        e.SelectBridgeTraffic();
        // Assigning the loads must cope with the same empty lists as the selection does.
        e.AssignBridgeTrafficLoads();
        EXPECT_TRUE(e.cBridge.empty());
        EXPECT_EQ(e.nCarsBridge, 0);
    }
}

TEST(AOSwitchlist, BridgeCarLoads)
{
    struct Case {
        const char* bridgeTraffic; // of an HT row, or none
        int draw;
        bool loaded;
        const char* load;
    };
    // Without a row for HT cars the draw decides: the lowest gives aggregates and the highest an
    // empty car. A row that names the starting staging overrules the draw, so West,coal is loaded
    // even at the highest and West,mt is empty even at the lowest. A row for East does not apply
    // to a car from West, which goes back to the draw.
    const Case cases[] = {
        {nullptr, 0, true, "aggregates"},
        {nullptr, RAND15_MAX, false, "mt"},
        {"West,coal", RAND15_MAX, true, "coal"},
        {"West,mt", 0, false, "mt"},
        {"East,coal", 0, true, "aggregates"}, // another staging's traffic
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bridgeTraffic ? c.bridgeTraffic : "no row");
        BridgeLayout f;
        if (c.bridgeTraffic)
            f.Industry("Mill", "HT", false, "x", "~", "~", "~").bridgeTraffic = c.bridgeTraffic;
        // With both limits at 1 the fixed draw cannot change how many cars are chosen, only what
        // the car carries.
        AOHelper& e = f.Ready(1, 1, 1);
        e.SetRandomSource(FixedSource(c.draw));
        e.SelectBridgeTraffic();
        e.AssignBridgeTrafficLoads();
        const Car& car = f.Get("B0");
        EXPECT_EQ(car.IsLoaded(), c.loaded);
        if (c.loaded) {
            EXPECT_EQ(car.GetLoadName(), c.load);
        }
    }
}

// --- XO service cars

TEST(AOSwitchlist, XoServiceCarsMoveRoundTheirCircuit)
{
    struct Case {
        const char* name;
        const char* at;
        const char* dest;
        const char* note;
        const char* finish; // the job starts at West
        const char* props;
        const char* newDest;
        const char* newNote;
        bool loaded;
        bool routed;
    };
    // An arrived car takes the first stop of its note, which then moves to the end, and leaves
    // empty unless its waybill loads there. In the third row the end mark and Yard both move back,
    // so ]],Yard,Mill becomes Mill,]],Yard; the load is kept and the car is now routed. In the
    // last four rows nothing moves, because the car has not arrived, has no other stop, is at a
    // finish that is not the start, or has a next stop that is not served.
    const Case cases[] = {
        {"at its destination", "Shop", "Shop", "Yard,Mill,Shop", "West", "", "Yard",
         "Mill,Shop,Yard", false, false},
        {"loaded where its waybill says", "Shop", "Shop", "Yard,Mill,Shop", "West",
         "LoadAt=Shop|Shipment=tools", "Yard", "Mill,Shop,Yard", true, false},
        {"past the route end", "Yard", "Yard", "]],Yard,Mill", "West", "", "Yard", "Mill,]],Yard",
         true, true},
        {"not yet there", "Mill", "Shop", "Yard,Shop", "West", "", "Shop", "Yard,Shop", true,
         false},
        {"note is its destination", "Shop", "Shop", "Shop", "West", "", "Shop", "Shop", true,
         false},
        {"at the finish of a job ending elsewhere", "East", "East", "Mill,East", "East", "", "East",
         "Mill,East", true, false},
        {"next stop not served", "Shop", "Shop", "Ghost,Shop", "West", "", "Shop", "Ghost,Shop",
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SwLayout f;
        f.Place("West", TLK_STAGING);
        f.Place("East", TLK_STAGING);
        f.Place("Yard", TLK_CLASS_YARD);
        f.Place("Mill", TLK_INDUSTRY);
        f.Place("Shop", TLK_INDUSTRY);
        f.Sequence(1, "E1", "West", "Yard,Mill,Shop,East", c.finish);
        Car& car = f.AddCar(c.at, "XO1", "XM", c.note, c.dest);
        car.SetExcludedFromOps(true);
        car.SetPropStr(c.props);
        // Every car starts loaded, so that an emptied one can be told from one left alone.
        car.SetLoad(true, "tools");
        AOHelper& e = f.engine();
        e.InitializeSets(false);
        e.cRouted = {"Stale"};
        e.AdvanceXOServiceCars();
        EXPECT_EQ(car.GetDest(), c.newDest);
        EXPECT_EQ(car.GetNote(), c.newNote);
        EXPECT_EQ(car.IsLoaded(), c.loaded);
        // The routed list is made afresh, so Stale is gone even when no car takes its place.
        EXPECT_EQ(e.cRouted, c.routed ? LabelSet{"XO1"} : LabelSet{});
    }
}

TEST(AOSwitchlist, WithoutXoCarsTheRoutedCarsStay)
{
    SwLayout f;
    f.Place("West", TLK_STAGING);
    f.Sequence(1, "E1", "West", "", "West");
    AOHelper& e = f.engine();
    e.InitializeSets(false);
    e.cRouted = {"R1"};
    e.AdvanceXOServiceCars();
    // The list is only made afresh when the layout has XO cars; here R1 stays, although no car of
    // that label exists.
    EXPECT_EQ(e.cRouted, (LabelSet{"R1"}));
}

// --- the whole run, repeated

TEST(AOSwitchlist, EveryDrawComesFromTheEnginesSource)
{
    // Builds the same layout each time and makes three switchlists. Only the seed of the program's
    // own random generator differs between calls, so a draw taken from there instead of from the
    // engine's source could make the results differ.
    auto run = [](uint32_t programSeed) {
        SwLayout f;
        f.Place("West", TLK_STAGING);
        f.Place("East", TLK_STAGING);
        f.Place("YardA", TLK_CLASS_YARD);
        for (const char* industry : {"Mill", "Shop", "Farm"})
            f.Place(industry, TLK_INDUSTRY, 1);
        f.Industry("Mill", "XM", false, "grain", "~", "~", "YardA");
        f.Industry("Shop", "X", true, "tools", "West", "YardA", "YardA");
        f.Industry("Farm", "HT", false, "feed", "East", "~", "~").bridgeTraffic = "West,coal";
        // Two jobs run in opposite directions, so the switchlists use West and East in turn as the
        // start.
        f.Sequence(1, "E1", "West", "YardA,Mill,Shop,Farm", "East");
        f.Sequence(2, "E1", "East", "YardA,Mill,Shop,Farm", "West");
        f.AddCar("West", "E1", nullptr, "", nullptr, CARKIND_DIESEL);
        // Cars with an odd number stand at West and the others at East. Every third one from W0 on
        // is an HT car, so both stagings hold both codes.
        for (int i = 0; i < 8; ++i)
            f.AddCar(i % 2 ? "West" : "East", ("W" + IntToStr(i)).c_str(), i % 3 ? "XM" : "HT");
        // Mill and Shop each start with a car standing there, while Farm starts without one.
        for (const char* industry : {"Mill", "Shop"})
            f.AddCar(industry, (CString("I") + industry).c_str());
        AOHelper& e = f.engine();
        e.RunAgent();
        std::vector<CString> state;
        for (int k = 0; k < 3; ++k) {
            // The generator is seeded again before every switchlist, so each of the three runs is
            // tested against different values.
            SeedRand15(programSeed + k);
            e.GenerateSwitchlist();
            // Both queues are recorded after every switchlist, so a difference halfway shows even
            // if the cars end up alike.
            state.push_back(e.tSpotsvacant.ToCommaList() + "|" + e.cPickuplist.ToCommaList());
        }
        for (Car* car : e.ResolveCars(e.cAll))
            state.push_back(car->GetLabel(false) + ":" + car->GetDest() + ":" + car->GetNote() +
                            ":" + car->GetPropStr() + ":" + car->GetLoadName());
        return state;
    };
    // The seeds used are 1 to 3 in one call and 4242 to 4244 in the other, so they never coincide.
    EXPECT_EQ(run(1), run(4242));
}

} // namespace ao_switchlist_test
