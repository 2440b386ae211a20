/*
 * Builds small layouts with known faults, runs TrackFixer over them and compares the report text,
 * the problem list and the rows made from it; two further tests renumber a layout and follow the
 * references. Expected texts name objects by number, so the helpers create junctions and pieces in
 * a fixed order in a fresh Layout, where numbering starts at 1. Junction links must be rebuilt
 * after pieces are added and before a check, since the checker reads them. Faults that a rebuild
 * or a constructor would not produce are set by hand afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "common/FakeModelServices.h"
#include "MessageBox.h"
#include "foundation/StringHelpers.h"
#include "track/TrackFixtures.h"
#include "scenery/GroupObj.h"
#include "track/Ctr.h"
#include "track/LayoutRenumberer.h"
#include "track/Station.h"
#include "track/TrackFixer.h"
#include "track/Turntable.h"
#include "trains/Car.h"
#include "trains/Train.h"

namespace {

// Two straight pieces whose near ends are J2 and J3: J1-J2 leads to J2 from
// the left, J3-J4 away from J3 to the right. A branch leaves J2 upwards to
// J5 and J3 downwards to J6, so that neither is a dead end.
struct TwoPieces {
    int j1, j2, j3, j4, j5, j6, t1, t2;
};

// In a fresh layout the creation order gives the junctions numbers 1 to 6 and the pieces 1 to 4,
// with the two branches as 3 and 4. The expected reports depend on this, so changing the order
// breaks them. The links are built last, once the pieces exist.
TwoPieces MakeEnds(Tracks& t, CPoint e2, CPoint e3)
{
    TwoPieces p{};
    p.j1 = AddJxn(t, e2.x - 1000, e2.y);
    p.j2 = AddJxn(t, e2.x, e2.y);
    p.j3 = AddJxn(t, e3.x, e3.y);
    p.j4 = AddJxn(t, e3.x + 1000, e3.y);
    p.j5 = AddJxn(t, e2.x, e2.y - 1000);
    p.j6 = AddJxn(t, e3.x, e3.y + 1000);
    p.t1 = AddTrack(t, p.j1, p.j2);
    p.t2 = AddTrack(t, p.j3, p.j4);
    AddTrack(t, p.j2, p.j5);
    AddTrack(t, p.j3, p.j6);
    t.RebuildAllJxnLinks();
    return p;
}

// J2 lies at (1000, 0) and J3 at (1000 + gap, dy), so the two arguments set the distance that the
// superimposed check measures. It is rounded before it is compared, and 25 is the first distance
// that passes. Gap 17 with dy 17 gives 24.04, rounds to 24 and is reported; gap 18 with dy 17
// gives 24.76, rounds to 25 and passes.
TwoPieces MakeTwoPieces(Tracks& t, int gap, int dy = 0)
{
    return MakeEnds(t, {1000, 0}, {1000 + gap, dy});
}

// A piece from A to B and a spur from C to D; answers the spur's number.
int PieceAndSpur(Tracks& t, CPoint a, CPoint b, CPoint c, CPoint d)
{
    // A and B become junctions 1 and 2, C and D 3 and 4. C is the dead end under test, which is
    // why the reports show [3].
    const int ja = AddJxn(t, a.x, a.y);
    const int jb = AddJxn(t, b.x, b.y);
    const int jc = AddJxn(t, c.x, c.y);
    const int jd = AddJxn(t, d.x, d.y);
    AddTrack(t, ja, jb);
    const int spur = AddTrack(t, jc, jd);
    t.RebuildAllJxnLinks();
    return spur;
}

// Numbers are taken as given, without a check for repeats or 0, so that tests can build trains and
// cars with bad numbers.
Train* AddTrainWithCars(Layout& layout, int number, std::initializer_list<int> carNumbers)
{
    auto* train = new Train(&layout.GetTrains());
    train->id = number;
    for (int n : carNumbers) {
        Car car;
        car.id = n;
        train->AddCar(car);
    }
    layout.GetTrains().AddTrain(train);
    return train;
}

// Passing a text keeps the report out of the message box, so the table of cases can run without
// scripted answers.
CString RunCheck(Layout& layout, bool* clean = nullptr)
{
    TrackFixer fixer(&layout);
    CString report;
    const bool ok = fixer.CheckLayout(&report);
    if (clean)
        *clean = ok;
    return report;
}

} // namespace

// The extra piece joins J2 and J3 after MakeTwoPieces has built the links, so they are rebuilt.
// The station has a name and an area and the circle a radius, since lacking any of these is a
// problem of its own. CheckLayout gets no text here, so a problem would open a box and show up in
// boxes.
TEST(TrackCheckerTest, ACleanLayoutPassesSilently)
{
    Layout layout;
    Tracks& t = layout.GetTracks();
    MakeTwoPieces(t, 300);
    AddTrack(t, 2, 3);
    t.RebuildAllJxnLinks();
    t.NewStation(CRect(0, 0, 500, 500), "Central");
    t.NewCtr(0, 0, 800);
    AddTrainWithCars(layout, 1, {1, 2});
    AddTrainWithCars(layout, 2, {3});

    ScriptedMessageBoxes boxes;
    TrackFixer fixer(&layout);
    EXPECT_TRUE(fixer.CheckLayout());
    EXPECT_TRUE(fixer.GetProblems().empty());
    EXPECT_FALSE(fixer.IsDuplicateFound());
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST(TrackCheckerTest, EachProblemKindIsReportedWithItsText)
{
    // Each case builds its fault in an empty layout. A report line gives the kind and number of
    // the object, then the problem, with a related number in brackets where there is one. An empty
    // expected text means that the layout must pass.
    struct Case {
        const char* name;
        std::function<void(Layout&)> build;
        const char* expected; // the report, one line per problem
    } cases[] = {
        {"two pieces between the same junctions",
         [](Layout& l) {
             // The second piece runs the opposite way, so the match must not depend on direction.
             // Both pieces are reported, each naming the other.
             Tracks& t = l.GetTracks();
             const int a = AddJxn(t, 0, 0), b = AddJxn(t, 1000, 0);
             AddTrack(t, a, b);
             AddTrack(t, b, a);
             t.RebuildAllJxnLinks();
         },
         "STR 1: Tracks superimposed [2]\nSTR 2: Tracks superimposed [1]"},
        {"a piece from a junction back to it",
         [](Layout& l) {
             Tracks& t = l.GetTracks();
             // The piece does link its junction, so there is no line about a junction without
             // tracks, but its length of zero adds a second problem.
             const int a = AddJxn(t, 0, 0);
             AddTrack(t, a, a);
             t.RebuildAllJxnLinks();
         },
         "STR 1: Same junction number on both ends of track [1]\nSTR 1: Bad track length"},
        {"a piece to a missing junction",
         [](Layout& l) {
             // Junction 99 does not exist, so the piece cannot be linked at all and junction 1
             // ends up reported as having no tracks, although the piece names it.
             Tracks& t = l.GetTracks();
             AddTrack(t, AddJxn(t, 0, 0), 99);
             t.RebuildAllJxnLinks();
         },
         "STR 1: Invalid junction number on track [99]\nSTR 1: Bad track length\n"
         "JXN 1: Jxn has no tracks"},
        {"a lone junction", [](Layout& l) { AddJxn(l.GetTracks(), 0, 0); },
         "JXN 1: Jxn has no tracks"},
        {"a junction linked to a missing piece",
         [](Layout& l) {
             Tracks& t = l.GetTracks();
             MakeTwoPieces(t, 500);
             // The link goes in after the helper's rebuild, so that it is still there when the
             // check runs.
             t.FindJxn(1)->AddLink(42, 0);
         },
         "JXN 1: Invalid track number on junction [42]"},
        {"ends 24 apart", [](Layout& l) { MakeTwoPieces(l.GetTracks(), 24); },
         "JXN 2: Superimposed junctions [3]\nJXN 3: Superimposed junctions [2]"},
        {"ends 25 apart", [](Layout& l) { MakeTwoPieces(l.GetTracks(), 25); }, ""},
        {"ends 24.04 apart, rounded to 24", [](Layout& l) { MakeTwoPieces(l.GetTracks(), 17, 17); },
         "JXN 2: Superimposed junctions [3]\nJXN 3: Superimposed junctions [2]"},
        {"ends 24.76 apart, rounded to 25", [](Layout& l) { MakeTwoPieces(l.GetTracks(), 18, 17); },
         ""},
        {"close ends around the origin", [](Layout& l) { MakeEnds(l.GetTracks(), {-12, -5}, {8, 5}); },
         "JXN 2: Superimposed junctions [3]\nJXN 3: Superimposed junctions [2]"},
        {"an all-tunnel end is exempt itself but not as the other",
         [](Layout& l) {
             // J2 carries piece 1 and the branch to J5, and both become tunnels. J2 is then not
             // reported, but J3, whose pieces are open, still finds J2 24 away.
             Tracks& t = l.GetTracks();
             for (const JxnLink& link : t.FindJxn(MakeTwoPieces(t, 24).j2)->GetLinks())
                 t.FindTrack(link.track)->flags |= RRF_TUNNEL;
         },
         "JXN 3: Superimposed junctions [2]"},
        {"an untouchable end is exempt on both sides",
         [](Layout& l) {
             Tracks& t = l.GetTracks();
             t.FindJxn(MakeTwoPieces(t, 24).j2)->flags |= RRF_UNTOUCHABLE;
         },
         ""},
        {"a turntable's bridge end is exempt on both sides",
         [](Layout& l) {
             Tracks& t = l.GetTracks();
             // The turntable is centred at (500, 0) with radius 500 and takes piece 1 as its
             // bridge, from (0, 0) to (1000, 0). J2 is therefore a bridge end and may lie close to
             // J3.
             t.NewTurntable(500, 0, 500, MakeTwoPieces(t, 24).t1);
         },
         ""},
        {"junctions joined by one piece are not superimposed",
         [](Layout& l) {
             Tracks& t = l.GetTracks();
             // The first two junctions are only 10 apart, well under the limit of 25, but the
             // piece between them explains the distance.
             const int a = AddJxn(t, 0, 0), b = AddJxn(t, 10, 0), c = AddJxn(t, 1000, 0);
             AddTrack(t, a, b);
             AddTrack(t, b, c);
             t.RebuildAllJxnLinks();
         },
         ""},
        {"a dead end on the middle of a piece",
         [](Layout& l) {
             // The spur starts at (500, 0), halfway along piece 1. The report names the piece that
             // is touched and puts the dead end's junction in brackets.
             PieceAndSpur(l.GetTracks(), {0, 0}, {1000, 0}, {500, 0}, {500, 600});
         },
         "STR 1: Endpoint on track but no junction [3]"},
        {"a dead end on a long piece left of the origin",
         [](Layout& l) {
             // Negative coordinates and a length of 6000 show that the hit test depends neither on
             // the sign nor on a short piece.
             PieceAndSpur(l.GetTracks(), {-3000, -40}, {3000, -40}, {-1500, -40}, {-1500, -900});
         },
         "STR 1: Endpoint on track but no junction [3]"},
        {"a dead end on the middle of a curve",
         [](Layout& l) {
             Tracks& t = l.GetTracks();
             // The curve has its centre at the origin and radius 1000. The spur starts at (707,
             // 707), about 999.8 from the centre, so it meets the arc although it is far from the
             // straight line between the curve's ends.
             const int a = AddJxn(t, 1000, 0), b = AddJxn(t, 0, 1000);
             // NewCurve answers a list position, so the object is fetched first and its number
             // read from it.
             t.FindTrack(t.GetTrackList().GetAt(t.NewCurve(a, b, {0, 0}, 1000, false, false))->id)
                 ->ResolveLinks();
             const int c = AddJxn(t, 707, 707), d = AddJxn(t, 1500, 1500);
             AddTrack(t, c, d);
             t.RebuildAllJxnLinks();
         },
         "CUR 1: Endpoint on track but no junction [3]"},
        {"a dead end just past the end of a piece",
         [](Layout& l) {
             // The spur starts 10 beyond J2. That is off the piece but within the superimposed
             // limit, so the junctions are reported instead of an endpoint on the track.
             PieceAndSpur(l.GetTracks(), {0, 0}, {1000, 0}, {1010, 0}, {1010, 600});
         },
         "JXN 2: Superimposed junctions [3]\nJXN 3: Superimposed junctions [2]"},
        {"a dead end on a piece, its own piece a tunnel",
         [](Layout& l) {
             // The flag is set on the spur, not on the piece it touches: a dead end whose own
             // piece is a tunnel may lie under or over another track.
             Tracks& t = l.GetTracks();
             t.FindTrack(PieceAndSpur(t, {0, 0}, {1000, 0}, {500, 0}, {500, 600}))->flags |=
                 RRF_TUNNEL;
         },
         ""},
        {"a circle without radius", [](Layout& l) { l.GetTracks().NewCtr(100, 100, 0); },
         "CTR 1: Invalid radius"},
        {"stations without name or space",
         [](Layout& l) {
             l.GetTracks().NewStation(CRect(0, 0, 100, 100), "");
             l.GetTracks().NewStation(CRect(), "Yard");
         },
         "STN 1: Station is missing name\nSTN 2: Object has zero space"},
        {"a piece marked for delete",
         [](Layout& l) {
             Tracks& t = l.GetTracks();
             const TwoPieces p = MakeTwoPieces(t, 500);
             t.FindTrack(p.t1)->flags |= RRF_DEFUNCT;
         },
         "STR 1: Object flagged for delete"},
        {"a piece whose number is 0",
         [](Layout& l) {
             Tracks& t = l.GetTracks();
             // The number is overwritten behind the list's back. The piece is then reported twice:
             // once for the number itself and once because a lookup by it does not find the piece.
             t.FindTrack(MakeTwoPieces(t, 500).t2)->id = 0;
         },
         "STR 0: Invalid object ID\nSTR 0: Unretrievable object"},
        {"two pieces with one number",
         [](Layout& l) {
             Tracks& t = l.GetTracks();
             // Both pieces now have number 1, so the brackets hold the list position of the other
             // piece, counted from 0, as the numbers could not tell them apart.
             t.FindTrack(MakeTwoPieces(t, 500).t2)->id = 1;
         },
         "STR 1: Duplicate ID [1]\nSTR 1: Duplicate ID [0]"},
        {"trains and cars with bad numbers",
         [](Layout& l) {
             // For trains the brackets again hold the other's list position: 2 and 1. Car 7 is
             // reported only where it occurs the second time, and its bracket holds the number of
             // that train. Its line follows that of its train, so it comes before the last
             // train's.
             AddTrainWithCars(l, 1, {7, 8});
             AddTrainWithCars(l, 2, {7, 0});
             AddTrainWithCars(l, 2, {});
         },
         "TRN 2: Duplicate ID [2]\nCAR 7: Duplicate ID [2]\nCAR 0: Invalid object ID\n"
         "TRN 2: Duplicate ID [1]"},
    };
    for (const Case& c : cases) {
        Layout layout;
        c.build(layout);
        bool clean = false;
        EXPECT_EQ(RunCheck(layout, &clean), c.expected) << c.name;
        // The return value must agree with the text: true exactly when nothing is reported.
        EXPECT_EQ(clean, *c.expected == '\0') << c.name;
    }
}

TEST(TrackCheckerTest, DuplicatesSetTheFlagAndEarlierProblemsStay)
{
    Layout layout;
    // The cars differ, so only the two trains clash, which gives one problem for each. The second
    // entry has index 1, the list position of its train.
    AddTrainWithCars(layout, 1, {5});
    AddTrainWithCars(layout, 1, {6});
    TrackFixer fixer(&layout);
    CString report;
    EXPECT_FALSE(fixer.CheckLayout(&report));
    EXPECT_TRUE(fixer.IsDuplicateFound());
    ASSERT_EQ(fixer.GetProblems().size(), 2u);
    EXPECT_EQ(fixer.GetProblems()[1].index, 1);

    // A second check adds to the list; only ClearProblems empties it.
    EXPECT_FALSE(fixer.CheckLayout(&report));
    EXPECT_EQ(fixer.GetProblems().size(), 4u);
    fixer.ClearProblems();
    EXPECT_TRUE(fixer.GetProblems().empty());
}

TEST(TrackCheckerTest, ALongReportIsCutAndOnlyItsObjectsAreHighlighted)
{
    Layout layout;
    Tracks& t = layout.GetTracks();
    // The junctions are 1000 apart and have no tracks, so each gives exactly one problem, and
    // report line i belongs to junction i.
    for (int i = 0; i < 40; ++i)
        AddJxn(t, i * 1000, 0);

    TrackFixer fixer(&layout);
    CString report;
    ASSERT_FALSE(fixer.CheckLayout(&report));
    ASSERT_TRUE(StrEndsWith(report, "\n...\n"));
    // The closing mark is five characters long. The limit is tested before a line is added, so the
    // body runs past 500 by its last line only. Lines are 24 characters up to junction 9 and 25
    // from there on: 19 lines with their breaks make 484, so a twentieth is added and gives 510.
    const CString body = report.Left(report.GetLength() - 5);
    EXPECT_GT(body.GetLength(), 500);
    EXPECT_LE(body.Left(body.ReverseFind('\n')).GetLength(), 500);

    const int written = 1 + static_cast<int>(std::count(body.str().begin(), body.str().end(), '\n'));
    ASSERT_LT(written, 40);
    CRect expectedArea;
    // Junctions whose lines were cut must stay without highlight and must not widen the report
    // area, so that the area matches what the user can read.
    for (int i = 0; i < 40; ++i) {
        const Jxn* j = static_cast<const Jxn*>(t.GetJxnList().GetAt(i));
        EXPECT_EQ((j->flags & RRF_HILITE) != 0, i < written) << i;
        if (i < written) {
            CRect r;
            j->GetBounds(r);
            expectedArea.UnionRect(expectedArea, r);
        }
    }
    EXPECT_EQ(fixer.GetReportArea(), expectedArea);
}

TEST(TrackCheckerTest, WithoutATextTheReportGoesToTheMessageBox)
{
    // A remembered answer could keep the box from appearing. They are cleared before the check,
    // and again at the end so that later tests do not inherit one.
    ClearRememberedMessageAnswers();
    Layout layout;
    AddJxn(layout.GetTracks(), 0, 0);
    ScriptedMessageBoxes boxes;
    TrackFixer fixer(&layout);
    EXPECT_FALSE(fixer.CheckLayout());
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.LastText(), "JXN 1: Jxn has no tracks");
    EXPECT_FALSE(boxes.Shown()[0].checkText.IsEmpty()); // offers not to show it again
    ClearRememberedMessageAnswers();
}

TEST(TrackCheckerTest, CheckListRows)
{
    Layout layout;
    Tracks& t = layout.GetTracks();
    const TwoPieces p = MakeTwoPieces(t, 500);
    t.FindJxn(p.j1)->AddLink(42, 0);
    t.FindTrack(p.t2)->flags |= RRF_DEFUNCT;
    AddTrainWithCars(layout, 3, {9});
    AddTrainWithCars(layout, 3, {9});

    TrackFixer fixer(&layout);
    CString report;
    fixer.CheckLayout(&report);
    std::vector<TrackCheckRow> rows;
    fixer.GetReportLines(rows);
    ASSERT_EQ(rows.size(), 5u) << report;
    // Rows follow the order of the check: pieces, junctions, then trains with their cars. The
    // bracketed number of the text report moves into textA, which stays empty when there is none.
    // The last row holds car 9 and the number of its train, 3.
    const struct {
        int category, number;
        const char *a, *b;
    } expected[] = {
        {1, 2, "", "Object flagged for delete"},
        {7, 1, "42", "Invalid track number on junction"},
        {2, 3, "1", "Duplicate ID"},
        {2, 3, "0", "Duplicate ID"},
        {6, 9, "3", "Duplicate ID"},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].category, expected[i].category) << i;
        EXPECT_EQ(rows[i].number, expected[i].number) << i;
        EXPECT_EQ(rows[i].textA, expected[i].a) << i;
        EXPECT_EQ(rows[i].textB, expected[i].b) << i;
    }

    // Categories run from 1 to 7; 0 and 8 lie just outside and answer an empty text.
    const struct {
        int category;
        const char* text;
    } categories[] = {{1, "Track error"},   {2, "Duplicate train ID"}, {3, "Linked track"},
                      {4, "Linked window"}, {5, "Cars required"},      {6, "Duplicate car ID"},
                      {7, "Junction error"}, {0, ""},                  {8, ""}};
    for (const auto& c : categories)
        EXPECT_EQ(TrackFixer::GetErrorText(c.category), c.text) << c.category;
}

TEST(TrackCheckerTest, LinkedTracksAndRequiredCollections)
{
    Layout layout;
    Tracks& t = layout.GetTracks();
    const TwoPieces p = MakeTwoPieces(t, 500);
    // Only the first link yields a row. The one to notes.txt is left out, as it does not name a
    // layout file. The track name comes back in capitals.
    t.FindTrack(p.t1)->SetLink("east 2", "Harbor.KZM");
    t.FindTrack(p.t2)->SetLink("west", "notes.txt");

    Train* train = AddTrainWithCars(layout, 1, {1, 2, 3, 4});
    const char* collections[] = {"Standard", "Rio Grande", "DEFAULT", "Unknown Line"};
    for (int i = 0; i < 4; ++i)
        train->GetCars()[i].SetCollectionName(collections[i]);
    FakeModelServices services;
    // Only this collection has an answer, so Unknown Line must fall back to its own name in both
    // text columns.
    services.collections["Rio Grande"] = "Rio Grande Cars";

    TrackFixer fixer(&layout);
    std::vector<TrackCheckRow> rows;
    // Both calls append to the same rows, so one linked track and two collections make three.
    fixer.ListLinkedTracks(rows);
    fixer.ListRequiredCollections(rows);
    // The stock collections are never asked for.
    EXPECT_EQ(services.collectionsAsked, (std::vector<CString>{"Rio Grande", "Unknown Line"}));

    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].category, 3);
    EXPECT_EQ(rows[0].number, p.t1);
    EXPECT_EQ(rows[0].textA, "EAST 2");
    EXPECT_TRUE(StrEndsWith(rows[0].textB, "Harbor.KZM")) << rows[0].textB;
    EXPECT_EQ(rows[1].category, 5);
    EXPECT_EQ(rows[1].number, 0);
    EXPECT_EQ(rows[1].textA, "Rio Grande Cars");
    EXPECT_EQ(rows[1].textB, "Rio Grande");
    EXPECT_EQ(rows[2].textA, "Unknown Line");
    EXPECT_EQ(rows[2].textB, "Unknown Line");
}

TEST(TrackCheckerTest, RenumberingKeepsTheReferences)
{
    Layout layout;
    Tracks& t = layout.GetTracks();
    // Junctions 7 to 11; pieces 5, 9 and 12, so that junction 9 shares its
    // old number with a piece.
    const CPoint points[] = {{0, 0}, {1000, 0}, {1500, 0}, {2500, 0}, {1000, 600}};
    for (int k = 0; k < 5; ++k) {
        auto* j = new Jxn(points[k], &t, 0, false);
        j->id = 7 + k;
        t.GetJxnList().Add(j);
    }
    // Each entry is the piece's number, then its start and end junction.
    const int pieces[][3] = {{5, 7, 8}, {9, 9, 10}, {12, 8, 11}};
    for (const auto& pc : pieces) {
        auto* tr = new Track(&t, pc[1], pc[2], false);
        tr->id = pc[0];
        t.GetTrackList().Add(tr);
        tr->ResolveLinks();
    }
    t.NewStation(CRect(0, -100, 1100, 100), "Depot");
    static_cast<Track*>(t.GetTrackList().GetAt(0))->SetStationNumber(1);
    t.RebuildIndexes();
    t.RebuildAllJxnLinks();
    // The reference is read again after renumbering, so this train must not gain cars in between,
    // which could move them in memory.
    Car& onTrack = AddTrainWithCars(layout, 4, {20, 21})->GetCars()[0];
    onTrack.GetPos().SetTrackNumber(9);
    onTrack.GetTrigger().SetTrackNumber(12);
    AddTrainWithCars(layout, 8, {30});

    LayoutRenumberer renumberer(&layout);
    renumberer.Renumber();

    // Scan order: pieces, centres, stations, scenery, junctions; junction 9
    // takes the piece's new number and its own place in the count is skipped.
    std::vector<int> trackIds, jxnIds;
    for (CObj* o : t.GetTrackList().Items())
        trackIds.push_back(o->id);
    for (CObj* o : t.GetJxnList().Items())
        jxnIds.push_back(o->id);
    // Pieces 5, 9 and 12 become 1, 2 and 3 and the station 4. Junctions 7 and 8 become 5 and 6,
    // junction 9 follows piece 9 to number 2, and place 7 stays unused, so 10 and 11 become 8 and
    // 9.
    EXPECT_EQ(trackIds, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(jxnIds, (std::vector<int>{5, 6, 2, 8, 9}));
    ASSERT_NE(t.FindStation(4), nullptr);

    // Each piece still runs between the same junctions, which know their
    // pieces by the new numbers, and so does the station.
    const int expectedEnds[][2] = {{5, 6}, {2, 8}, {6, 9}};
    for (int k = 0; k < 3; ++k) {
        const auto* tr = static_cast<Track*>(t.GetTrackList().GetAt(k));
        EXPECT_EQ(tr->GetStartJxn(), expectedEnds[k][0]) << k;
        EXPECT_EQ(tr->GetEndJxn(), expectedEnds[k][1]) << k;
        // The start points prove that the numbers still lead to the same places: the second piece
        // starts at old junction 9, points[2], and the third at old junction 8, points[1].
        EXPECT_EQ(tr->GetEndPoint(0), points[k == 1 ? 2 : (k == 2 ? 1 : 0)]) << k;
    }
    ASSERT_EQ(t.FindJxn(6)->GetLinkCount(), 2);
    EXPECT_EQ(t.FindJxn(6)->GetLinks()[0].track, 1);
    EXPECT_EQ(t.FindJxn(6)->GetLinks()[1].track, 3);
    EXPECT_EQ(t.FindStation(4)->GetTrackNumbers(), (std::set<int>{1}));
    EXPECT_EQ(static_cast<Track*>(t.GetTrackList().GetAt(0))->GetStationNumber(), 4);
    // Piece 2 and junction 2 share a number, and that is no duplicate: numbers need to be unique
    // only among objects of one list.
    EXPECT_EQ(RunCheck(layout), "");

    // Trains first, then their cars, from one counter.
    Trains& trains = layout.GetTrains();
    ASSERT_EQ(trains.GetCount(), 2);
    EXPECT_EQ(trains.GetTrainAt(0)->id, 1);
    EXPECT_EQ(trains.GetTrainAt(1)->id, 2);
    EXPECT_EQ(trains.GetTrainAt(0)->GetCars()[0].id, 3);
    EXPECT_EQ(trains.GetTrainAt(0)->GetCars()[1].id, 4);
    EXPECT_EQ(trains.GetTrainAt(1)->GetCars()[0].id, 5);
    // The car stood on piece 9 with its trigger on 12, now 2 and 3. A car that is on no track
    // keeps 0, as the check on the other train shows.
    EXPECT_EQ(onTrack.GetPos().GetTrackNumber(), 2);
    EXPECT_EQ(onTrack.GetTrigger().GetTrackNumber(), 3);
    EXPECT_EQ(trains.GetTrainAt(1)->GetCars()[0].GetPos().GetTrackNumber(), 0);
    EXPECT_EQ(trains.FindTrain(2), trains.GetTrainAt(1));
    EXPECT_TRUE(trains.IsCarIdUsed(5));
    EXPECT_FALSE(trains.IsCarIdUsed(20));

    // The 8 matches the distinct new numbers, 1 to 6, 8 and 9, since junction 2 shares its number
    // with a piece.
    EXPECT_EQ(DescribeRenumbering(renumberer),
              "Layout renumbered: 8 track objects, 2 trains, 3 cars");
}

TEST(TrackCheckerTest, RenumberingKeepsEveryListsIndexCurrent)
{
    Layout layout;
    Tracks& t = layout.GetTracks();
    const int a = AddJxn(t, 0, 0), b = AddJxn(t, 1000, 0);
    AddTrack(t, a, b);
    auto* group = new GroupObj(&t);
    // Group members sit in a list of their own with its own index and number set, so renumbering
    // has to refresh that list as well as the layout's.
    for (int n : {40, 41}) {
        auto* s = new ScnObj(&t);
        s->id = n;
        group->GetMembers().Add(s);
    }
    group->id = 30;
    t.GetScenery().Add(group);
    t.RebuildIndexes();

    LayoutRenumberer renumberer(&layout);
    renumberer.Renumber();

    // Piece 1, members 2 and 3, junctions 1 (the piece's old number too)
    // and 5: each found by its new number.
    EXPECT_EQ(t.FindTrack(1), t.GetTrackList().GetAt(0));
    EXPECT_EQ(t.FindJxn(1), t.GetJxnList().GetAt(0));
    EXPECT_EQ(t.FindJxn(5), t.GetJxnList().GetAt(1));
    ScnObjList& members = group->GetMembers();
    EXPECT_EQ(members.FindById(2), members.GetAt(0));
    EXPECT_EQ(members.FindById(3), members.GetAt(1));
    // The old numbers must vanish too. A stale 40 would still find a member, and a 41 left in the
    // number set would count as taken.
    EXPECT_EQ(members.FindById(40), nullptr);
    EXPECT_TRUE(members.GetNumberSet().Contains(3));
    EXPECT_FALSE(members.GetNumberSet().Contains(41));
}
