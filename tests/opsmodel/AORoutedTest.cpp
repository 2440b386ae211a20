// Routed cars (MON1) moving on round their route as they arrive, and the
// XO car check (CHECKXO) putting each XO car's remaining stops in its note.
#include <gtest/gtest.h>

#include "foundation/StringMatrix.h"
#include "opsmodel/SwitchlistFixture.h"

namespace ao_routed_test {

using namespace opsmodel;

namespace {

// An industry B, a staging S, a classification yard Y and an XO track X.
struct RoutedLayout : SwLayout {
    RoutedLayout()
    {
        Place("B", TLK_INDUSTRY);
        Place("S", TLK_STAGING);
        Place("Y", TLK_CLASS_YARD);
        Place("X", TLK_XO_RESERVED);
    }
    // The car is labelled Q1 in every test. The note lists the coming stops in order, next one
    // first; a car has arrived when the track it stands on is its destination.
    Car& AddRouted(const char* at, const char* dest, const char* note, const char* props,
                   bool loaded, const char* load, int kind = CARKIND_BOXCAR)
    {
        Car& car = AddCar(at, "Q1", "XM", note, dest, kind);
        car.SetPropStr(props);
        car.SetLoad(loaded, load);
        return car;
    }
};

} // namespace

TEST(AORouted, ArrivedCarsTakeTheNextStopAndTheirLoad)
{
    struct Case {
        const char* what;
        const char* at;
        const char* dest;
        const char* note;
        bool loaded;
        const char* load;
        // after
        const char* newDest;
        const char* newNote;
        bool nowLoaded;
        const char* nowLoad;
        bool stillRouted;
    };
    const char* props = "LoadAt=B|Shipment=coal";
    // In the first row the car stands at its destination B, so C, the first stop in its note,
    // becomes the destination and moves to the end: C,A,B turns into A,B,C. LoadAt names B, so the
    // empty car leaves with its Shipment, coal. Staging empties a car to "mt", and a yard leaves
    // the load alone. A route that comes to "]]" changes nothing but takes the car off the routed
    // list.
    const Case cases[] = {
        {"loaded where LoadAt says", "B", "B", "C,A,B", false, "", "C", "A,B,C", true, "coal", true},
        {"not arrived", "B", "C", "A,B", false, "", "C", "A,B", false, "", true},
        {"emptied in staging", "S", "S", "B,S", true, "coal", "B", "S,B", false, "mt", true},
        {"load kept in a yard", "Y", "Y", "B,Y", true, "coal", "B", "Y,B", true, "coal", true},
        {"route ended", "B", "B", "]],A,B", true, "coal", "B", "]],A,B", true, "coal", false},
        {"empty route", "Y", "Y", "", false, "", "", "", false, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoutedLayout f;
        // The id is kept and the car looked up again after the command, so the checks do not
        // depend on the reference staying good.
        const int32_t number = f.AddRouted(c.at, c.dest, c.note, props, c.loaded, c.load).id;
        AOHelper& e = f.engine();
        e.InitializeSets(false);
        // Only cars listed here are moved on; standing at its destination with a note is not
        // enough for a car.
        e.cRouted = CommaListToStrSet("Q1");
        CString result;
        e.RunCommand(result, "mon1", "", "", "");
        const Car& car = *f.layout.GetTrains().FindCarById(number);
        EXPECT_EQ(car.GetDest(), c.newDest);
        EXPECT_EQ(car.GetNote(), c.newNote);
        EXPECT_EQ(car.IsLoaded(), c.nowLoaded);
        EXPECT_EQ(car.GetLoadName(), c.nowLoad);
        EXPECT_EQ(e.cRouted.count("Q1") != 0, c.stillRouted);
    }
}

TEST(AORouted, AdvanceLogsTheNewStopAndDropsLostCars)
{
    RoutedLayout f;
    f.AddRouted("B", "B", "C,A,B", "LoadAt=B|Shipment=coal", false, "");
    AOHelper& e = f.engine();
    e.InitializeSets(false);
    e.AdvanceRoutedCars();
    EXPECT_TRUE(f.out.lines.empty()) << "nothing routed, nothing logged";
    // Gone names no car in the layout and is dropped from the set, while Q1 stays because its
    // route goes on.
    e.cRouted = CommaListToStrSet("Q1,Gone");
    e.AdvanceRoutedCars();
    // The line shows the car as it is after the move, with the new note and load.
    EXPECT_TRUE(f.out.Has("Routed car Q1 advanced: new dest=C  note=A,B,C  load=coal"));
    EXPECT_EQ(StrSetToCommaList(e.cRouted), "Q1");
}

TEST(AORouted, XoCheckLeavesTheStopsStillToVisit)
{
    struct Case {
        const char* note;
        const char* route; // the "Route" key before
        const char* newRoute;
        const char* newDest;
    };
    // The car stands at X throughout. A route of two or more stops goes into both the note and the
    // Route key; with a single stop left, the Route key is removed and the destination becomes X.
    // Stops are compared without regard to case, so X,x counts as one stop.
    const Case cases[] = {
        {"X,A,B", "", "A,B,X", "Q"},     // the stop it stands at goes to the end
        {"A,B,X", "", "A,B,X", "Q"},     // already ends there
        {"A,]]", "", "A,]]", "Q"},       // an ended route takes no stop
        {"A,B", "X,A,B,X", "A,B,X", "Q"}, // a closed loop lists its start once
        {"X", "A,B", "", "X"},           // a single stop: no route
        {"X,x", "", "", "X"},            // the same stop repeated
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        RoutedLayout f;
        Car& car = f.AddRouted("X", "Q", c.note, "", false, "");
        CString props = "IndID=3|IndRow=1|LoadHere=1|ret=Y|PullValue=5|Shipment=coal|LoadAt=B";
        // Rows without a route start with no Route key at all, not with an empty one.
        if (*c.route)
            KeyValueListSet(props, "Route", c.route);
        car.SetPropStr(props);
        // Being excluded from ops is what makes this an XO car.
        car.SetExcludedFromOps(true);
        const int32_t number = car.id;
        AOHelper& e = f.engine();
        e.InitializeSets(false);
        CString result;
        e.RunCommand(result, "CHECKXO", "", "", "");
        const Car& after = *f.layout.GetTrains().FindCarById(number);
        // A car left without a route still gets a note, the single stop X.
        const CString expectedNote = *c.newRoute ? c.newRoute : "X";
        EXPECT_EQ(after.GetNote(), expectedNote);
        EXPECT_EQ(after.GetDest(), c.newDest);
        EXPECT_EQ(KeyValueListGet(after.GetPropStr(), "Route"), c.newRoute);
        // The car was added without a load name, so coal can only come from its Shipment key.
        EXPECT_EQ(after.GetLoadName(), "coal");
        // The check removes these four keys but leaves PullValue and LoadAt on a boxcar. An engine
        // loses its PullValue too, as the next test shows.
        for (const char* key : {"IndID", "IndRow", "LoadHere", "ret"})
            EXPECT_FALSE(KeyValueListHas(after.GetPropStr(), key)) << key;
        EXPECT_EQ(KeyValueListGet(after.GetPropStr(), "PullValue"), "5");
        EXPECT_EQ(KeyValueListGet(after.GetPropStr(), "LoadAt"), "B");
        EXPECT_TRUE(f.out.Has("processing Q1"));
    }
}

TEST(AORouted, XoCheckDropsThePullValueOfEngines)
{
    RoutedLayout f;
    Car& loco = f.AddRouted("X", "X", "X,A", "PullValue=5|IndRow=2", false, "", CARKIND_DIESEL);
    loco.SetExcludedFromOps(true);
    const int32_t number = loco.id;
    AOHelper& e = f.engine();
    e.InitializeSets(false);
    e.CheckXOCars();
    const Car& after = *f.layout.GetTrains().FindCarById(number);
    // The whole string is compared, so any other key left behind would fail here. The route comes
    // from the note X,A: the car stands at X, which goes to the end.
    EXPECT_EQ(after.GetPropStr(), "Route=A,X");
    EXPECT_EQ(after.GetNote(), "A,X");
}

} // namespace ao_routed_test
