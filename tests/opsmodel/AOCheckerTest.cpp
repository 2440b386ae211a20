// The readiness checker: each grid's row checks and report section, the
// checks of the layout as a whole, and the Test Layout report.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "foundation/FileUtil.h"
#include "foundation/StringHelpers.h"
#include "ops/AOChecker.h"
#include "ops/CarReportMgr.h"
#include "opsmodel/OpsModelFixtures.h"
#include "trains/CarKinds.h"

namespace ao_checker_test {

using namespace opsmodel;

namespace {

// Labelled tracks with their Locations rows, and cars standing on them.
struct CheckLayout {
    // Labels a new track and remembers it by name for AddCar. A negative kind leaves out the
    // Locations row, for tests that need a label known to the layout but not to the grid. The
    // running row number keeps the tracks apart.
    int Place(const char* label, int kind)
    {
        const int track = AddLabelledTrack(layout, label, 7000, rows++);
        if (kind >= 0)
            AddLocation(layout, label, kind);
        tracks[label] = track;
        return track;
    }
    // The label in at must have been through Place first, since the map lookup throws for an
    // unknown one. A null aar adds no override, as for engines.
    Car& AddCar(const char* at, const char* label, const char* aar = "XM",
                int kind = CARKIND_BOXCAR)
    {
        Train* train = AddCarsOnTrack(layout, tracks.at(at), {{kind, 700}});
        Car& car = *train->GetCar(0);
        if (aar)
            car.SetAarOverride(aar);
        car.SetLabel(label);
        return car;
    }
    TrackLocnMgr& Locations() { return *layout.GetTrackLocnMgr(); }

    // Declared ahead of the layout so that the test home exists before it is built and outlasts
    // it.
    ScopedTestHome home;
    Layout layout;
    std::map<std::string, int> tracks;
    int rows = 0;
};

// Makes a row that belongs to no grid. The defaults for locale and id are good values, so a case
// can spoil one field and leave the rest sound.
TrackLocn LocationRow(const char* label, int kind, const char* locale = "Town", int id = 1)
{
    TrackLocn row = TrackLocn::MakeFromValues(locale, label, id);
    row.kind = kind;
    return row;
}

} // namespace

TEST(AOChecker, LocationRowsNeedALabelledNonNumericTrackAKindAndALocale)
{
    CheckLayout f;
    for (const char* label : {"123", "1.5", "12A", "Mill", "Yard"})
        f.Place(label, -1);
    // Gives the Mill an Industries entry, without which the industry row "mill" below would fail
    // like the one for Yard. The differing case shows that the lookup ignores it.
    AddIndustry(f.layout, "Mill", "XM", false, "grain", "~", "", "");
    // A label counts as numeric when the whole of it reads as a number: "1.5" does, "12A" does
    // not. The numeric labels are refused even though tracks with those labels exist, while "~"
    // passes with no such track placed. The detail is the offending label where there is one, and
    // stays empty for a missing kind or locale.
    const struct {
        TrackLocn row;
        bool valid;
        const char *problem, *detail;
    } cases[] = {
        {LocationRow("123", TLK_CLASS_YARD), false, "Numeric track label", "123"},
        {LocationRow("1.5", TLK_CLASS_YARD), false, "Numeric track label", "1.5"},
        {LocationRow("12A", TLK_CLASS_YARD), true, "", ""},
        {LocationRow("Gone", TLK_CLASS_YARD), false, "Invalid track label", "Gone"},
        {LocationRow("", TLK_CLASS_YARD), false, "Invalid track label", ""},
        {LocationRow("~", TLK_CLASS_YARD), true, "", ""},
        {LocationRow("Yard", TLK_NONE), false, "Missing location type", ""},
        {LocationRow("Yard", TLK_CLASS_YARD, ""), false, "Blank locale name", ""},
        {LocationRow("mill", TLK_INDUSTRY), true, "", ""},
        {LocationRow("Yard", TLK_INDUSTRY), false, "Industry location not listed in Industries grid",
         "Yard"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row.label.c_str());
        // A new checker for each row, so that no problem text is left over from the case before.
        AOChecker checker(f.layout);
        EXPECT_EQ(checker.CheckLocationRow(c.row), c.valid);
        EXPECT_EQ(checker.GetProblem(), c.problem);
        EXPECT_EQ(checker.GetProblemDetail(), c.detail);
    }
}

TEST(AOChecker, GridSectionListsTheProblemRowsAndSumsUp)
{
    CheckLayout f;
    f.Place("123", -1);
    f.Locations().Append(LocationRow("123", TLK_CLASS_YARD));
    AOChecker checker(f.layout);
    // CheckRows returns the number of valid rows and writes one section to the report. The section
    // lists the bad rows, then the totals.
    EXPECT_EQ(checker.CheckRows(f.Locations()), 0);
    EXPECT_EQ(checker.GetReport(), "\nLocations: \nrow 1:  Numeric track label: 123\n0 valid, 1 invalid");
    // An empty grid also returns 0, like a grid of bad rows; the report is what tells them apart.
    // Sections are appended, so the Locations text is still in front and the check looks at the
    // end.
    EXPECT_EQ(checker.CheckRows(*f.layout.GetSRDefMgr()), 0);
    EXPECT_TRUE(StrEndsWith(checker.GetReport(), "\nIndustries: grid empty"));

    // Rows of cars name their car; a grid of good rows says so twice.
    CheckLayout g;
    g.Place("Yard", TLK_CLASS_YARD);
    g.AddCar("Yard", "B1");
    g.AddCar("Yard", "B2");
    CarReportMgr& cars = *g.layout.GetCarReportMgr();
    // The cars grid is derived from the cars on the layout, so it is rebuilt after they are placed
    // and before its rows are checked.
    cars.Rebuild();
    AOChecker second(g.layout);
    EXPECT_EQ(second.CheckRows(cars), 2);
    EXPECT_EQ(second.GetReport(), "\nCars: 2/2 valid");
    // Starting from -1 shows that both counts are really written, including an invalid count of
    // zero.
    int valid = -1, invalid = -1;
    second.GetGridProblemCounts("cars", valid, invalid);
    EXPECT_EQ(valid, 2);
    EXPECT_EQ(invalid, 0);
    // A kind with nothing counted has to overwrite the 2 left in valid by the call above, or the
    // sum would not be 0.
    second.GetCountsByKind(7, valid, invalid);
    EXPECT_EQ(valid + invalid, 0);
    second.GetCountsByKind(3, valid, invalid);
    EXPECT_EQ(valid, 1);
}

TEST(AOChecker, IndustryRowsNeedKnownCodesALoadAndTracksOfTheirKinds)
{
    CheckLayout f;
    f.Place("Mill", TLK_INDUSTRY);
    f.Place("West", TLK_STAGING);
    f.Place("YardA", TLK_CLASS_YARD);
    // XA is the code the rows are measured against. A row's "X" fits it as a leading part and "xa"
    // fits in the other case, but "XM" does not, although it shares the first letter.
    f.AddCar("West", "A1", "XA");
    // Each bad row differs from a good one in a single field. Yard fields may be empty, "~" or a
    // comma list, and a list is checked name by name: "YardA,Mill" reports Mill, the name at
    // fault, not the list. Inbound and outbound yards get the same check and the same message.
    const struct {
        const char *industry, *aar, *load, *staging, *viaIn, *viaOut;
        bool valid;
        const char *problem, *detail;
    } cases[] = {
        {"Mill", "X", "grain", "West", "YardA", "~", true, "", ""},
        {"Mill", "xa", "grain", "West", "", "", true, "", ""},
        {"Mill", "XM", "grain", "West", "", "", false, "AAR code not found on layout", "XM"},
        {"Mill", "XA", "", "West", "", "", false, "Blank load name", ""},
        {"West", "XA", "grain", "West", "", "", false, "Track is not of type industry", "West"},
        {"Mill", "XA", "grain", "YardA", "", "", false, "Track is not of type interchange/staging",
         "YardA"},
        {"Mill", "XA", "grain", "West", "YardA,Mill", "", false, "Track is not of type class yard",
         "Mill"},
        {"Mill", "XA", "grain", "West", "", "West", false, "Track is not of type class yard", "West"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.aar) + " " + c.staging + " " + c.viaIn);
        SRDef row;
        row.industry = c.industry;
        row.aar = c.aar;
        row.load = c.load;
        row.staging = c.staging;
        row.viaIn = c.viaIn;
        row.viaOut = c.viaOut;
        AOChecker checker(f.layout);
        EXPECT_EQ(checker.CheckIndustryRow(row), c.valid);
        EXPECT_EQ(checker.GetProblem(), c.problem);
        EXPECT_EQ(checker.GetProblemDetail(), c.detail);
    }
}

TEST(AOChecker, SequenceRowsNeedAnEngineAndStagingEnds)
{
    CheckLayout f;
    f.Place("Mill", TLK_INDUSTRY);
    f.Place("West", TLK_STAGING);
    f.AddCar("West", "E1", nullptr, CARKIND_DIESEL);
    // Start and finish must be staging tracks. One wrong name spoils a list: "West,Mill" fails
    // because Mill is an industry, and the message quotes the list as entered. Visits need labels
    // that exist, so "Mill,Gone" fails on Gone.
    const struct {
        const char *engine, *start, *visits, *finish;
        bool valid;
        const char* problem;
    } cases[] = {
        {"E1", "West", "Mill", "West", true, ""},
        {"E9", "West", "Mill", "West", false, "No engine"},
        {"E1", "West,Mill", "Mill", "West", false, "Invalid staging/intchg start = West,Mill"},
        {"E1", "West", "Mill", "Nowhere", false, "Invalid staging/intchg end = Nowhere"},
        {"E1", "West", "Mill,Gone", "West", false, "Invalid track label"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.engine) + " " + c.start + " " + c.visits);
        TrainSeq& row = AddSequence(f.layout, 1, c.engine, c.start, c.visits, c.finish);
        AOChecker checker(f.layout);
        EXPECT_EQ(checker.CheckSequenceRow(row), c.valid);
        EXPECT_EQ(checker.GetProblem(), c.problem);
        // Takes the row out again, so that the next case can use id 1 and stands alone in the
        // grid. The row reference is dead from here on.
        f.layout.GetAdvOpsMgr()->GetTrainSeqMgr().Clear();
    }
    TrainSeq& blank = AddSequence(f.layout, 1, "E1", "West", "", "West");
    // AddSequence has no parameter for the train name, so it is blanked afterwards to make this
    // the row's one problem.
    blank.trainName.Empty();
    AOChecker checker(f.layout);
    EXPECT_EQ(checker.CheckRows(f.layout.GetAdvOpsMgr()->GetTrainSeqMgr()), 0);
    // A sequence row is named by its engine in the report, where a location row is named by its
    // number.
    EXPECT_EQ(checker.GetReport(), "\nSequence: \ncar E1:  Blank train name\n0 valid, 1 invalid");
}

TEST(AOChecker, XOCarRowsCheckTheRouteAgainstLocationAndDestination)
{
    // Three outcomes are possible: sound, invalid, and valid with a warning, where the problem
    // text is set but the row still passes. A car at its destination needs a route ending there,
    // so at A "B,C,A" is good and "A,B" is not. A car elsewhere needs a route starting with its
    // destination. A trailing "]]" is not taken for a stop. A single-label route gets its warning
    // in place of the check of its end.
    const struct {
        const char *at, *dest, *route, *note, *shipment, *loadAt;
        bool excluded, valid;
        const char *problem, *detail;
    } cases[] = {
        // At its destination, the note following the route: nothing to say.
        {"A", "A", "B,C,A", "B,C,A", "coal", "B", true, true, "", ""},
        {"A", "A", "B,C,A,]]", "B,C,A,]]", "coal", "", true, true, "", ""},
        {"A", "A", "B,C,A", "B,C,A", "coal", "", false, false, "Car is not marked XO", "X1"},
        {"~", "A", "B,A", "", "coal", "", true, false, "Location is ~", "X1"},
        {"A", "Gone", "B,A", "", "coal", "", true, false, "Invalid track label", "Gone"},
        {"A", "A", "A,B", "A,B", "coal", "", true, false,
         "Route does not end with current location [A]", "A,B"},
        {"A", "A", "B,C", "B,C", "coal", "", true, false,
         "Route does not end with current location [A]", "B,C"},
        {"A", "C", "B,A", "", "coal", "", true, false,
         "Route does not start with current destination [C]", "B,A"},
        {"A", "A", "B,C,A", "B,C,A", "", "", true, true, "Warning! Shipment name is blank", ""},
        {"A", "A", "B,C,A", "B,C,A", "coal", "Gone,Lost", true, true,
         "Warning! LoadAt does not contain valid track labels", "Gone,Lost"},
        {"A", "A", "B", "", "coal", "", true, true, "Warning! Invalid single-label Route", "B"},
        {"A", "A", "B,C,A", "", "coal", "", true, true,
         "Warning! Location = Dest => Note must match Route", "B,C,A"},
        {"A", "B", "B,C,A", "B,C,A", "coal", "", true, true,
         "Warning! Location not same as Dest => Note must not match Route", "B,C,A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.at) + " " + c.dest + " " + c.route);
        // The layout is rebuilt for each case, because the car's place, flag and properties all
        // vary.
        CheckLayout f;
        // "~" is placed as a real label so that a car can stand on it. Gone and Lost are left out,
        // which makes them the unknown labels of the table.
        for (const char* label : {"A", "B", "C", "~"})
            f.Place(label, TLK_XO_RESERVED);
        Car& car = f.AddCar(c.at, "X1");
        car.SetExcludedFromOps(c.excluded);
        car.SetDest(c.dest);
        car.SetNote(c.note);
        // The route, shipment and load points live in the car's property string as key=value pairs
        // parted by "|".
        car.SetPropStr("Route=" + CString(c.route) + "|Shipment=" + c.shipment + "|LoadAt=" +
                       c.loadAt);
        CarReportXO row;
        // The row carries just the layout and the car's id. What the checker judges is read from
        // the car itself, so the car has to be set up first.
        row.layout = &f.layout;
        row.carNumber = car.id;
        AOChecker checker(f.layout);
        EXPECT_EQ(checker.CheckXOCarRow(row), c.valid);
        EXPECT_EQ(checker.GetProblem(), c.problem);
        EXPECT_EQ(checker.GetProblemDetail(), c.detail);
    }
}

TEST(AOChecker, TheLayoutNeedsAnIntroEnginesLabelsAndXOEngines)
{
    CheckLayout f;
    f.Place("West", TLK_STAGING);
    {
        // Each stage uses a new checker, so its report holds the findings of that stage alone.
        // With one track, no cars and no intro, three errors come out in this order.
        AOChecker checker(f.layout);
        checker.CheckLayout();
        EXPECT_EQ(checker.GetReport(),
                  "\nError: Intro text is blank\nError: Layout has no engines"
                  "\nError: Layout must have at least 2 track labels");
    }
    f.Place("Mill", TLK_INDUSTRY);
    f.Place("Dock", TLK_XO_RESERVED);
    f.AddCar("West", "E1", nullptr, CARKIND_DIESEL);
    // The caboose is flagged and the engine is not, so the error has to name E1 alone.
    f.AddCar("West", "Cab", nullptr, CARKIND_CABOOSE).SetExcludedFromOps(true);
    f.layout.GetAdvOpsMgr()->SetIntro("Welcome");
    {
        AOChecker checker(f.layout);
        checker.CheckLayout();
        EXPECT_EQ(checker.GetReport(), "\nError: Engine/tender not flagged XO: E1");
    }
    f.layout.GetTrains().FindCarByLabel("E1", false)->SetExcludedFromOps(true);
    // A row with blank visits does not start the check of unvisited locations; otherwise Mill and
    // Dock would be reported here.
    AddSequence(f.layout, 1, "E1", "West", "", "West");
    {
        AOChecker checker(f.layout);
        checker.CheckLayout();
        EXPECT_EQ(checker.GetReport(), "") << "no row lists visits";
    }
    AddSequence(f.layout, 2, "E1", "West", "mill", "West");
    AOChecker checker(f.layout);
    checker.CheckLayout();
    // Mill is covered by "mill" in the visits, whatever the case. West is not on the list either,
    // but as staging it is not reported, which leaves Dock.
    EXPECT_EQ(checker.GetReport(), "\nWarning! Locations not on visits list: Dock");
}

TEST(AOChecker, ReadyWhenTheGridsAreFilledAndOnlyWarningsRemain)
{
    CheckLayout f;
    f.Place("West", TLK_STAGING);
    f.Place("Mill", TLK_INDUSTRY);
    f.Place("Dock", TLK_XO_RESERVED);
    f.AddCar("West", "E1", nullptr, CARKIND_DIESEL).SetExcludedFromOps(true);
    Car& car = f.AddCar("West", "C1");
    // The Industries and Sequence grids are filled as well, since an empty grid keeps a layout
    // from being ready.
    AddIndustry(f.layout, "Mill", "XM", false, "grain", "West", "", "");
    AddSequence(f.layout, 1, "E1", "West", "Mill", "West");
    f.layout.GetCarReportMgr()->Rebuild();
    AOHelper& engine = f.layout.GetAdvOpsMgr()->GetEngine();

    EXPECT_FALSE(AOChecker(f.layout).IsLayoutReady()) << "no switchlist rows";
    // C1 stands at West, so Mill as its destination gives the switchlist a car to move.
    car.SetDest("Mill");
    f.layout.GetAdvOpsMgr()->SetIntro("");
    EXPECT_FALSE(AOChecker(f.layout).IsLayoutReady()) << "intro blank";
    // CheckPasses is asked in both states and has to agree with IsLayoutReady.
    EXPECT_FALSE(engine.CheckPasses(f.layout));
    f.layout.GetAdvOpsMgr()->SetIntro("Welcome");
    AOChecker checker(f.layout);
    EXPECT_TRUE(checker.IsLayoutReady());
    // The Dock warning stays in the report of a ready layout: warnings do not hold it back, errors
    // such as the blank intro do.
    EXPECT_EQ(checker.GetReport(), "\nWarning! Locations not on visits list: Dock");
    EXPECT_TRUE(engine.CheckPasses(f.layout));
}

TEST(AOChecker, TestLayoutReportRunsEveryGridThenTheLayout)
{
    CheckLayout f;
    f.layout.SetName("Yard");
    f.Place("123", -1);
    f.Locations().Append(LocationRow("123", TLK_CLASS_YARD));
    const CString report = BuildLayoutTestReport(f.layout);
    // The heading with the layout's name comes first, then Locations as the first grid.
    EXPECT_TRUE(StrStartsWith(report, "Checking layout 'Yard':\n\nLocations: \nrow 1:  "
                                      "Numeric track label: 123\n0 valid, 1 invalid"))
        << report;
    // These parts are looked for one by one, so their order is not tested here. The blank intro
    // shows that the layout's own checks ran as well as the grids'.
    for (const char* part : {"\nIndustries: grid empty", "\nSequence: grid empty",
                             "\nCars: grid empty", "\nXO Cars: grid empty",
                             "\nSwitchlist: grid empty", "\nError: Intro text is blank"})
        EXPECT_TRUE(StrContains(report, part, false)) << part;
    // One labelled track is too few, and that error is the last finding, so the report closes with
    // it and a line break.
    EXPECT_TRUE(StrEndsWith(report, "track labels\n"));
}

TEST(AOChecker, GridNamesAsTheReportShowsThem)
{
    // Tags are matched without regard to case, as "CARLISTXO" shows, and an empty tag gives an
    // empty name.
    const std::pair<const char*, const char*> names[] = {
        {"carlist", "Cars"},       {"CARLISTXO", "XO Cars"}, {"trainseqs", "Sequence"},
        {"swrows", "Switchlist"}, {"locations", "Locations"}, {"", ""}};
    for (const auto& [tag, shown] : names)
        EXPECT_EQ(GridDisplayName(tag), shown) << tag;
}

} // namespace ao_checker_test

namespace ao_checker_test {

// The shipped sample's grid rows are all sound; flagging its engines XO
// clears the errors, and leaves the one XO car on unlabelled track to say.
TEST(AOChecker, TheSampleLayoutsRowsAreSoundAndItsEnginesWantXO)
{
    ScopedTestHome home;
    Layout layout;
    const char* const path = VM_SOURCE_DIR "/data/Layouts/Sample.kzm";
    ReadLayoutText(layout, ReadTextFile(path, true, true), path);
    SetCurrentLayout(&layout);
    // The cars section counts rows of this grid, so it is filled from the layout just read before
    // the report is built.
    layout.GetCarReportMgr()->Rebuild();
    CString report = BuildLayoutTestReport(layout);
    EXPECT_TRUE(StrStartsWith(report, "Checking layout 'Velmorantis Sample':\n\nLocations: 7/7 valid"
                                      "\nIndustries: 2/2 valid\nSequence: 2/2 valid\nCars: 12/12 valid"))
        << report;
    // No section may hold an invalid row at this point. The missing XO flags are errors of the
    // layout as a whole and do not count against the rows.
    EXPECT_FALSE(StrContains(report, "invalid")) << report;
    EXPECT_TRUE(StrContains(report, "\nError: Engine/tender not flagged XO: VM 101")) << report;

    // Flags the engines, which also brings them into the XO Cars grid. The second report therefore
    // has three rows there, and VM 901 is the one that fails.
    layout.GetAdvOpsMgr()->GetEngine().SetUpXOCars();
    report = BuildLayoutTestReport(layout);
    // The current layout points to a local object, so it is cleared before that object goes out of
    // scope.
    SetCurrentLayout(nullptr);
    EXPECT_TRUE(StrContains(report, "\nXO Cars: \ncar VM 901:  Invalid track label: track 12\n"
                                     "2 valid, 1 invalid\nSwitchlist: grid empty\n"))
        << report;
    // The bad XO row is still reported, but as a grid row and without the "Error: " prefix, so
    // this checks that the layout's own errors are gone.
    EXPECT_FALSE(StrContains(report, "Error: ")) << report;
}

} // namespace ao_checker_test
