// Saved train positions: capturing the trains, switch routes and turntables
// of a layout, putting them back, and their XML form.
#include <gtest/gtest.h>

#include "RunningFixtures.h"
#include "foundation/QXElement.h"
#include "foundation/StringHelpers.h"
#include "foundation/StringMatrix.h"
#include "track/Turntable.h"
#include "trains/TrainPlacement.h"

namespace {

// The fixture adds switch routes and an error table to the train network, so that each test can
// capture a layout, disturb it, put it back and compare. Stands() turns all cars into plain track
// and distance pairs; comparing two such lists shows whether a restore moved a car, and the lists
// stay usable after the trains they came from are gone.
class TrainPlacementTest : public TrainNetwork {
protected:
    // Track and distance of every car of every train, in list order.
    std::vector<std::pair<int, int>> Stands()
    {
        std::vector<std::pair<int, int>> out;
        Trains& trains = layout.GetTrains();
        for (int i = 0; i < trains.GetCount(); ++i)
            for (const Car& c : trains.GetTrainAt(i)->GetCars())
                out.emplace_back(c.GetPos().GetTrackNumber(), c.GetPos().GetDistFromStart());
        return out;
    }
    // The junction found is used without a null check, so the number must belong to an existing
    // switch.
    int Route(int jxn) { return t.FindJxn(jxn)->GetCurrentRoute(); }
    // Any route of the switch other than route 0.
    int OtherRoute(int jxn)
    {
        return t.FindJxn(jxn)->GetCurrentRoute() == 0 ? 1 : 0;
    }

    // The three columns are read below as title, message and detail, in that order; each car that
    // loses its track adds a row.
    CStringMatrix errors{3};
};

// Records what a placement hands the operations engine.
class FakeOpsState : public PlacementOpsState {
public:
    // Replaces the element handed in by an "ops" element, so a value of 42 becomes the attribute
    // n="42" that ReadState() turns back into a number.
    void WriteState(QXElement& out) override
    {
        out.CopyFrom(QXElement("ops", CString()));
        out.AddAttr("n", IntToStr(value));
    }
    void ReadState(const QXElement& in) override { value = StrToInt(in.GetAttr("n")); }
    int GetActiveTrain() const override { return active; }
    void SetActiveTrain(int v) override { active = v; }
    void Refresh() override { ++refreshes; }

    int value = 0;
    int active = 0;
    // Counted rather than flagged, so that a test can tell one refresh from several.
    int refreshes = 0;
};

} // namespace

TEST_F(TrainPlacementTest, RestorePutsTrainsAndSwitchesBack)
{
    Train* first = MakeTrain({kDiesel, kBoxcar}, At(main, 1500));
    first->GetCars()[1].SetLabel("BOX 9");
    MakeTrain({kDiesel}, At(spur, 2000));
    SetRoute(s1, sid1);
    // A switch on route 0 is not written at all, so with route 0 here the expected text below
    // would be wrong.
    ASSERT_NE(Route(s1), 0);
    const int s1Route = Route(s1);
    const auto stands = Stands();

    TrainPlacement saved;
    saved.Capture(layout.GetTrains());
    EXPECT_TRUE(StrStartsWith(saved.GetTrainsText(), "<saved_trains"));
    EXPECT_GE(saved.GetTrainsText().Find("\r\n"), 0);
    CString jxns;
    jxns.Format("%d %d", s1, s1Route);
    // Pairs of switch and route are joined by two blanks: switches 4 and 7 on routes 1 and 2 give
    // "4 1  7 2". The second switch is listed only when it is off route 0.
    if (Route(s2) != 0)
        jxns.Format("%d %d  %d %d", s1, s1Route, s2, Route(s2));
    EXPECT_EQ(saved.GetJunctionsText(), jxns);
    EXPECT_FALSE(saved.IsEmpty());

    // Everything moves on; one train goes.
    SetRoute(s1, main);
    Run(*first, 200);
    Tick(10, 20);
    // One train is left after this, so the count of 2 further down can only come from the saved
    // text.
    layout.GetTrains().RemoveTrain(layout.GetTrains().GetTrainAt(1), true, false);

    // The trains are fetched from the list again after the restore; the pointer first is not used
    // beyond this point.
    EXPECT_TRUE(saved.Restore(layout.GetTrains(), errors));
    EXPECT_EQ(errors.GetRowCount(), 0);
    ASSERT_EQ(layout.GetTrains().GetCount(), 2);
    EXPECT_EQ(Stands(), stands);
    EXPECT_EQ(layout.GetTrains().GetTrainAt(0)->GetCars()[1].GetLabel(false), "BOX 9");
    EXPECT_EQ(Route(s1), s1Route);
    // The restored trains own their car numbers.
    EXPECT_TRUE(layout.GetTrains().IsCarIdUsed(layout.GetTrains().GetTrainAt(1)->GetCars()[0].id));
}

TEST_F(TrainPlacementTest, SwitchesOnRouteZeroAreWrittenAsNothing)
{
    // Every switch must start on route 0, because a single one off it would put a pair into the
    // text.
    for (CObj* obj : t.GetJxnList().Items())
        static_cast<::Jxn*>(obj)->SetCurrentRoute(0);
    EXPECT_EQ(TrainPlacement::WriteJunctions(t), "");
    SetRoute(s1, sid1);
    SetRoute(s2, sid3);
    // At least one switch has to be off route 0, or the reset below would have nothing to prove.
    ASSERT_TRUE(Route(s1) != 0 || Route(s2) != 0);
    // An empty text is not a request to do nothing: switches that the text does not name go back
    // to route 0.
    TrainPlacement::ReadJunctions("", t);
    EXPECT_EQ(Route(s1), 0);
    EXPECT_EQ(Route(s2), 0);
    // Numbers that are gone are passed over; the rest are set.
    CString text;
    // The unknown switch comes first, so the reader has to pass over its whole pair and carry on
    // to reach the valid one.
    text.Format("9999 1  %d 1", s2);
    TrainPlacement::ReadJunctions(text, t);
    EXPECT_EQ(Route(s2), 1);
}

TEST_F(TrainPlacementTest, CarOnADeletedTrackGoesWhereItsNamesakeStands)
{
    Train* train = MakeTrain({kDiesel, kBoxcar}, At(spur, 2000));
    train->GetCars()[0].SetLabel("ENG 1");
    train->GetCars()[1].SetLabel("BOX 2");
    TrainPlacement saved;
    saved.Capture(layout.GetTrains());

    // The spur goes; the engine now stands elsewhere, the boxcar nowhere.
    const int spurNumber = spur;
    // Both cars are moved off the spur before it is deleted, so that only the saved text still
    // refers to that track.
    train->GetCars()[0].SetPosition(At(main, 1200), true);
    train->GetCars()[1].SetPosition(At(main, 1080), true);
    train->GetCars()[1].SetLabel("BOX 2");
    t.DeleteTrack(spurNumber);
    ASSERT_EQ(t.FindTrack(spurNumber), nullptr);

    // With the boxcar's namesake present the restore goes on.
    EXPECT_TRUE(saved.Restore(layout.GetTrains(), errors));
    // Each of the two cars adds one row, even though the restore succeeds. The engine's row is the
    // first, as it leads the train.
    ASSERT_EQ(errors.GetRowCount(), 2);
    CString message;
    message.Format("Track %d referenced by car ENG 1", spurNumber);
    EXPECT_EQ(errors.GetAt(0, 0), "Track not found");
    EXPECT_EQ(errors.GetAt(0, 1), message);
    CString detail;
    detail.Format("Car remains on track %d\n", main);
    EXPECT_EQ(errors.GetAt(0, 2), detail);
    Train* back = layout.GetTrains().GetTrainAt(0);
    // The saved track no longer exists, so the engine keeps the place where the car of the same
    // label stood before the restore.
    EXPECT_EQ(back->GetCars()[0].GetPos().GetTrackNumber(), main);

    // Without it the restore is refused and nothing changes.
    errors.ClearRows();
    // No car is called "BOX 2" any more, so the saved boxcar has no place to take over. The engine
    // still has its namesake, which is why only the second row says that the car was not restored.
    back->GetCars()[1].SetLabel("OTHER");
    const auto stands = Stands();
    EXPECT_FALSE(saved.Restore(layout.GetTrains(), errors));
    ASSERT_EQ(errors.GetRowCount(), 2);
    EXPECT_EQ(errors.GetAt(1, 2), "Car not restored.");
    EXPECT_EQ(Stands(), stands);
    EXPECT_EQ(layout.GetTrains().GetTrainAt(0)->GetCars()[1].GetLabel(false), "OTHER");
}

TEST_F(TrainPlacementTest, XmlKeepsTheTextsAndAnEmptyPlacementWritesNothing)
{
    MakeTrain({kDiesel, kBoxcar}, At(spur, 2000));
    SetRoute(s1, sid1);
    TrainPlacement saved;
    saved.Capture(layout.GetTrains());
    QXElement elem("start_positions", CString());
    // The flag gives the direction: false writes the placement into the element, true reads it
    // back.
    saved.ExchangeXml(elem, false);
    ASSERT_NE(elem.FindChild("trains"), nullptr);
    ASSERT_NE(elem.FindChild("saved_jxns"), nullptr);
    ASSERT_NE(elem.FindChild("saved_ttbls"), nullptr);

    QXElement reread;
    // Going through text and the parser, not just the element in memory, puts the line ends to the
    // test, since XML readers turn CR LF into a bare LF.
    ASSERT_TRUE(reread.ParseString(elem.ToXmlString()));
    TrainPlacement loaded;
    loaded.ExchangeXml(reread, true);
    EXPECT_TRUE(loaded == saved);
    EXPECT_EQ(loaded.GetTrainsText(), saved.GetTrainsText());

    // Bare LF line ends come back as CR LF.
    CString lf = saved.GetTrainsText();
    lf.Replace("\r\n", "\n");
    QXElement bare("start_positions", CString());
    bare.AddChild(new QXElement("trains", lf));
    TrainPlacement fromLf;
    fromLf.ExchangeXml(bare, true);
    EXPECT_EQ(fromLf.GetTrainsText(), saved.GetTrainsText());
    // A missing child reads as an empty text and is no error.
    EXPECT_EQ(fromLf.GetJunctionsText(), "");

    // No trains: no children, even with switch routes; empty only without them.
    TrainPlacement routesOnly;
    routesOnly.SetJunctionsText("4 1");
    QXElement none("start_positions", CString());
    routesOnly.ExchangeXml(none, false);
    EXPECT_TRUE(none.m_children.empty());
    // Writing depends on the trains alone, while IsEmpty() also looks at the switch text. A
    // placement can therefore be non-empty and still write no children.
    EXPECT_FALSE(routesOnly.IsEmpty());
    routesOnly.Clear();
    EXPECT_TRUE(routesOnly.IsEmpty());
    EXPECT_FALSE(routesOnly.Restore(layout.GetTrains(), errors));
}

TEST_F(TrainPlacementTest, OperationsStateTravelsWithTheTrains)
{
    MakeTrain({kDiesel}, At(spur, 2000));
    FakeOpsState ops;
    ops.value = 42;
    ops.active = 3;
    // The placement keeps this pointer and uses it again in Restore(), so the operations state
    // must outlive it.
    TrainPlacement_AO saved(&ops);
    saved.Capture(layout.GetTrains());
    EXPECT_EQ(saved.GetActiveTrain(), 3);

    QXElement elem("rewind_point", CString());
    saved.ExchangeXml(elem, false);
    const QXElement* ao = elem.FindChild("ao_settings");
    ASSERT_NE(ao, nullptr);
    EXPECT_EQ(CString(ao->GetAttr("active_train")), "3");
    QXElement reread;
    ASSERT_TRUE(reread.ParseString(elem.ToXmlString()));
    TrainPlacement_AO loaded(&ops);
    loaded.ExchangeXml(reread, true);
    EXPECT_TRUE(loaded == saved);
    // The plain placement of the same trains is not equal to it.
    TrainPlacement plain;
    plain.Capture(layout.GetTrains());
    // The trains are the same in both; the operations part alone makes the difference.
    EXPECT_FALSE(saved == plain);

    // Both values are cleared first, so 42 and 3 can only return by way of the loaded placement.
    ops.value = 0;
    ops.active = 0;
    EXPECT_TRUE(loaded.Restore(layout.GetTrains(), errors));
    EXPECT_EQ(ops.value, 42);
    EXPECT_EQ(ops.active, 3);
    EXPECT_EQ(ops.refreshes, 1);

    // Clearing leaves the operations state.
    loaded.Clear();
    // The operations text does not count here: a placement without trains and routes is empty even
    // while it holds that text.
    EXPECT_TRUE(loaded.IsEmpty());
    EXPECT_FALSE(loaded.GetOpsText().IsEmpty());
}

TEST(TrainPlacementTables, TurntablesTurnBackToTheirTrack)
{
    Layout layout;
    Tracks& t = layout.GetTracks();
    // A table of radius 500 at (5000, 5000) with rays east and west.
    const int s = AddJxn(t, 4646, 4646), e = AddJxn(t, 5354, 5354);
    // The bridge lies on a diagonal. Half of it spans 500 * 0.7071, about 354, each way, so its
    // ends at 4646 and 5354 sit on the rim and line up with neither ray at first.
    const int bridge = AddTrack(t, s, e);
    auto* table =
        dynamic_cast<Turntable*>(t.GetCtrList().GetAt(t.NewTurntable(5000, 5000, 500, bridge)));
    ASSERT_NE(table, nullptr);
    // Both ray ends are exactly 500 from the centre, on the rim, where the bridge can meet them.
    const int east = AddJxn(t, 5500, 5000), west = AddJxn(t, 4500, 5000);
    const int eastTrack = AddTrack(t, east, AddJxn(t, 6500, 5000));
    const int westTrack = AddTrack(t, west, AddJxn(t, 3500, 5000));
    // The junction links come first, then the table resolves its own links, before it is asked to
    // turn to a junction.
    t.RebuildAllJxnLinks();
    table->ResolveLinks();

    table->TurnToJxn(east);
    CString expected;
    // A table is saved as its number and the track it is lined up with, not as an angle.
    expected.Format("%d %d", table->id, eastTrack);
    const CString text = TrainPlacement::WriteTurntables(t);
    EXPECT_EQ(text, expected);

    // Turning to the other ray first makes sure that reading the text has to move the bridge back.
    table->TurnToJxn(west);
    int a = 0, b = 0;
    table->GetAlignedTracks(a, b);
    ASSERT_EQ(a, westTrack);
    TrainPlacement::ReadTurntables(text, t);
    table->GetAlignedTracks(a, b);
    EXPECT_EQ(a, eastTrack);
    // A table number that is gone and a track 0 change nothing.
    TrainPlacement::ReadTurntables("9999 5  0 0", t);
    table->GetAlignedTracks(a, b);
    EXPECT_EQ(a, eastTrack);
}
