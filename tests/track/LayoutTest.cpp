// The layout root: defaults, whole-layout queries, the current-layout
// pointer, the properties value set, tunnel-track regions, and the
// operations data it stores.
#include <gtest/gtest.h>

#include "foundation/QXElement.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "common/TestHome.h"
#include "ops/AdvOpsMgr.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/TrackFixtures.h"
#include "trains/Train.h"

namespace {

// A train of one car standing on the track at the distance.
Train* AddTrainWithCar(Layout& layout, int trainNumber, int carNumber, int track, int dist)
{
    // The train is handed to the layout's list by pointer and not deleted here. Callers use the
    // returned pointer only while the layout exists.
    auto* train = new Train(&layout.GetTrains());
    train->id = trainNumber;
    Car car;
    car.id = carNumber;
    car.SetLength(100);
    car.SetWidth(40);
    // The position below is set on the car that AddCar returns, not on the local one, which goes
    // away when this function ends.
    Car& added = train->AddCar(car);
    TrkPos pos;
    // The track must already be in the layout, so tests add junctions and track first and the
    // train last.
    pos.TrkPosOnTrack(&layout.GetTracks(), track, dist, false);
    added.SetPosition(pos, true);
    layout.GetTrains().AddTrain(train);
    return train;
}

} // namespace

TEST(Layout, DefaultNamesCountUp)
{
    ScopedTestHome home;
    Layout a;
    Layout b;
    // "Railroad" has eight letters, so Mid(8) is the number. It is read instead of assumed to be
    // 1, because layouts made by earlier tests in the same process have moved the counter on.
    const int n = StrToInt(a.GetName().Mid(8));
    EXPECT_TRUE(a.GetName().Left(8) == "Railroad");
    EXPECT_EQ(b.GetName(), CString("Railroad") + IntToStr(n + 1));
    Layout::ResetLayoutCounter();
    Layout c;
    EXPECT_EQ(c.GetName(), "Railroad1");
}

TEST(Layout, BlackFillMeansTheSettingsColour)
{
    ScopedTestHome home;
    Layout layout;
    const COLORREF setting = GetSettings().GetColor(SettingNo::LayoutFillColor);
    layout.SetFillColorValue(0);
    EXPECT_EQ(layout.GetFillColor(), setting);
    EXPECT_FALSE(layout.HasOwnFillColor());
    // Setting the very colour the settings hold counts as having no own colour, just as 0 does.
    // Only a differing one, like the RGB value below, is the layout's own.
    layout.SetFillColorValue(setting);
    EXPECT_FALSE(layout.HasOwnFillColor());
    layout.SetFillColorValue(RGB(1, 2, 3));
    EXPECT_TRUE(layout.HasOwnFillColor());
    EXPECT_EQ(layout.GetFillColor(), RGB(1, 2, 3));
}

TEST(Layout, EmptinessAndContent)
{
    ScopedTestHome home;
    Layout layout;
    EXPECT_TRUE(layout.IsEmpty());
    EXPECT_FALSE(layout.HasTracks(true));
    // A background picture alone, without any track, is enough to make the layout count as not
    // empty.
    layout.SetBackgroundPath("/pics/a.jpg");
    EXPECT_FALSE(layout.IsEmpty());
    layout.Clear(false);
    EXPECT_TRUE(layout.IsEmpty());
    // The two AddJxn calls are arguments of one call, so C++ leaves their order open and either
    // junction may get the first number. That is fine here; tests that need the numbers store them
    // first.
    AddTrack(layout.GetTracks(), AddJxn(layout.GetTracks(), 0, 0), AddJxn(layout.GetTracks(), 500, 0));
    EXPECT_TRUE(layout.HasTracks(false));
}

TEST(Layout, DestroyingTheCurrentLayoutClearsThePointer)
{
    ScopedTestHome home;
    Layout other;
    {
        Layout current;
        SetCurrentLayout(&current);
        EXPECT_EQ(GetCurrentLayout(), &current);
    }
    // The destructor has to reset the pointer, or it would go on pointing at a layout that no
    // longer exists.
    EXPECT_EQ(GetCurrentLayout(), nullptr);
    // Another layout going leaves the pointer alone.
    SetCurrentLayout(&other);
    { Layout passing; }
    EXPECT_EQ(GetCurrentLayout(), &other);
    SetCurrentLayout(nullptr);
}

TEST(Layout, PropsCompareWithoutSizeAndApplyBack)
{
    ScopedTestHome home;
    Layout layout;
    layout.SetName("Yard");
    LayoutProps a;
    a.LoadFromLayout(layout);
    LayoutProps b = a;
    // Width and height are part of the value set but take no part in Equals, so two sets that
    // differ only in them are equal.
    b.width = 1;
    b.height = 2;
    EXPECT_TRUE(a.Equals(b));
    // Differs from "Yard" in case only, which shows that names are compared exactly.
    b.name = "yard";
    EXPECT_FALSE(a.Equals(b));
    b.scale = 1;
    b.ApplyToLayout(layout);
    EXPECT_EQ(layout.GetName(), "yard");
    EXPECT_EQ(layout.GetScale(), 1);
    // Applying the set leaves the size alone: the width of 1 put into b does not reach the layout.
    EXPECT_NE(layout.GetWidth(), 1);
}

TEST(Layout, JunctionOccupiedByACar)
{
    ScopedTestHome home;
    Layout layout;
    Tracks& t = layout.GetTracks();
    const int j1 = AddJxn(t, 0, 0);
    const int j2 = AddJxn(t, 1000, 0);
    const int track = AddTrack(t, j1, j2);
    // The car is 100 long and stands at distance 20, so it covers the end at j1 and stays far from
    // j2, 1000 units away.
    AddTrainWithCar(layout, 1, 7, track, 20);
    // The second argument is the number of a car to leave out. Neither 0 nor -1 is the number of a
    // car here, so car 7 counts in both calls.
    EXPECT_TRUE(layout.IsJxnOccupied(j1, 0));
    EXPECT_TRUE(layout.IsJxnOccupied(j1, -1));
    EXPECT_FALSE(layout.IsJxnOccupied(j1, 7)); // the car itself does not count
    EXPECT_TRUE(layout.IsJxnOccupied(j1, 8));
    EXPECT_FALSE(layout.IsJxnOccupied(j2, 0));
    // A junction number that does not exist gives false, not an error.
    EXPECT_FALSE(layout.IsJxnOccupied(99, 0));
    EXPECT_TRUE(layout.HasTrainOnTrack(track));
}

TEST(Layout, NameListsAndSelectedTrain)
{
    ScopedTestHome home;
    Layout layout;
    Tracks& t = layout.GetTracks();
    const int track = AddTrack(t, AddJxn(t, 0, 0), AddJxn(t, 1000, 0));
    // Labels come from the tags of the tracks, so an untagged track adds nothing to this list,
    // while its number is listed all the same.
    EXPECT_TRUE(layout.GetObjectNameList("TrackLabels", "", nullptr).empty());
    EXPECT_EQ(layout.GetObjectNameList("trackids", "", nullptr), std::vector<CString>{"1"});
    t.FindTrack(track)->SetTag("Main");
    EXPECT_EQ(layout.GetObjectNameList("TrackLabels", "", nullptr), std::vector<CString>{"Main"});
    Train* train = AddTrainWithCar(layout, 3, 5, track, 500);
    EXPECT_EQ(layout.GetObjectNameList("CarIDs", "", nullptr), std::vector<CString>{"5"});
    EXPECT_EQ(layout.GetObjectNameList("TrainIDs", "", nullptr), std::vector<CString>{"3"});
    EXPECT_TRUE(layout.GetObjectNameList("Nothing", "", nullptr).empty());

    // The argument is an object type: 6 asks for a selected train, 5 for a selected car. Selecting
    // a train does not select a car in it.
    EXPECT_FALSE(layout.HasTrainSelection(6));
    layout.GetTrains().SelectTrain(train);
    EXPECT_TRUE(layout.HasTrainSelection(6));
    EXPECT_FALSE(layout.HasTrainSelection(5));
    // An index into the train's cars, not a car number: the car at index 0 has number 5.
    train->SetSelectedCarIndex(0);
    EXPECT_TRUE(layout.HasTrainSelection(5));
    // A stopped train has no next switch, and the mark stays.
    t.SetNextSwitchMark(4);
    EXPECT_EQ(layout.FindNextSwitchOfSelectedTrain(), -1);
    EXPECT_EQ(t.GetNextSwitchMark(), 4);
}

TEST(Layout, DuplicateTrainAndCarNumbersAreFixed)
{
    ScopedTestHome home;
    Layout layout;
    Tracks& t = layout.GetTracks();
    const int track = AddTrack(t, AddJxn(t, 0, 0), AddJxn(t, 1000, 0));
    AddTrainWithCar(layout, 1, 4, track, 200);
    AddTrainWithCar(layout, 1, 4, track, 600);
    // True means that something was renumbered. The second call returns false because no
    // duplicates are left.
    EXPECT_TRUE(layout.FixDuplicateNumbers());
    Trains& trains = layout.GetTrains();
    // Asks only that the numbers differ, and leaves open which train or car keeps the old one.
    EXPECT_NE(trains.GetTrainAt(0)->id, trains.GetTrainAt(1)->id);
    EXPECT_NE(trains.GetTrainAt(0)->GetCar(0)->id, trains.GetTrainAt(1)->GetCar(0)->id);
    EXPECT_FALSE(layout.FixDuplicateNumbers());
}

TEST(Layout, FourTunnelTracksFrameARegion)
{
    ScopedTestHome home;
    Layout layout;
    Tracks& t = layout.GetTracks();
    // A braced list is evaluated from left to right, so c[0] is the junction at 0,0 and the four
    // follow each other around the square.
    const int c[4] = {AddJxn(t, 0, 0), AddJxn(t, 1000, 0), AddJxn(t, 1000, 1000), AddJxn(t, 0, 1000)};
    // The remainder closes the ring: for k = 3 the track runs from c[3] back to c[0].
    for (int k = 0; k < 4; ++k)
        t.FindTrack(AddTrack(t, c[k], c[(k + 1) % 4]))->flags |= RRF_TUNNEL;
    // A siding that comes in over an edge and ends inside, from a track outside.
    const int edge = AddJxn(t, 500, 1003);
    const int inside = AddJxn(t, 500, 500);
    const int outside = AddJxn(t, 500, 2000);
    // The siding starts 3 units beyond the side at y = 1000 and must still be found as an inner
    // track.
    const int siding = AddTrack(t, edge, inside);
    AddTrack(t, outside, edge);
    // The tracks were added one at a time, so the junction links are rebuilt before the grouping
    // runs. The second grouping below does the same after its new track.
    t.RebuildAllJxnLinks();
    layout.GroupFlaggedTracks();
    ASSERT_EQ(layout.GetTrackGroups().size(), 1u);
    const TrackGroup& g = layout.GetTrackGroups()[0];
    EXPECT_EQ(g.corners[0], c[0]);
    EXPECT_FALSE(g.boundaryJxns.empty());
    EXPECT_NE(std::find(g.innerTracks.begin(), g.innerTracks.end(), siding), g.innerTracks.end());
    EXPECT_EQ(layout.FindGroupAt(CRect(400, 400, 600, 600), -1), 0);
    // The second argument is a group to pass over. With -1 none is; with 0 the only group is, and
    // nothing is found.
    EXPECT_EQ(layout.FindGroupAt(CRect(400, 400, 600, 600), 0), -1);
    for (CObj* o : t.GetTrackList().Items())
        EXPECT_EQ(o->flags & RRF_MARK, 0u);

    // A fifth track at a corner spoils the frame.
    AddTrack(t, c[0], AddJxn(t, -500, 0));
    t.RebuildAllJxnLinks();
    // Grouping again replaces the earlier result, so the region found above must be gone.
    layout.GroupFlaggedTracks();
    EXPECT_TRUE(layout.GetTrackGroups().empty());
}

TEST(Layout, OperationsDataRoundTrips)
{
    ScopedTestHome home;
    Layout layout;
    QXElement in;
    ASSERT_TRUE(in.ParseString(
        "<advops ShowOCOnOpen=\"yes\"><industries><x id=\"3\" name=\"Mill\" industry=\"Mill\" "
        "s__r=\"S\" extra=\"kept\"/></industries><locations><loc id=\"1\" track=\"Y\" "
        "class=\"Staging\" vs_add=\"2\"/></locations><ao_settings switchlistno=\"4\"/>"
        "<notes>one\ntwo</notes><captured><trains/></captured></advops>"));
    AdvOpsMgr& ops = *layout.GetAdvOpsMgr();
    // One function works in both directions: true reads from the element, false writes to it.
    ops.ExchangeXml(in, true);
    // "yes" in the attribute is not taken as on, which is why the flag is written back as "0"
    // further down.
    EXPECT_FALSE(ops.GetShowOnOpen());
    EXPECT_EQ(ops.GetNotes(), "one\r\ntwo");
    EXPECT_EQ(ops.GetSRDefMgr().GetCount(), 1);
    // An XML attribute name cannot contain a slash, so the field S/R is stored as s__r.
    EXPECT_EQ(ops.GetSRDefMgr().GetAt(0).GetField("S/R"), "S");
    // The location was read as "Y", so finding it by "y" shows that the lookup ignores case.
    const TrackLocn* loc = ops.GetTrackLocnMgr().FindByName("y");
    ASSERT_NE(loc, nullptr);
    EXPECT_EQ(loc->kind, TLK_STAGING);
    EXPECT_EQ(loc->extraSpots, 2);
    EXPECT_TRUE(ops.HasData());
    EXPECT_FALSE(ops.IsEmpty());

    QXElement out("advops", "");
    ops.ExchangeXml(out, false);
    // The order of the sections is part of the check. The sections trainseqs and swrows are
    // written although the input had neither.
    std::vector<CString> children;
    for (const QXElement* c : out.m_children)
        children.push_back(c->GetName());
    EXPECT_EQ(children, (std::vector<CString>{"industries", "locations", "trainseqs", "swrows",
                                              "ao_settings", "notes", "captured"}));
    EXPECT_EQ(out.GetAttr("ShowOCOnOpen"), "0");
    const QXElement* row = out.FindChild("industries")->m_children.at(0);
    // The row was read from an element named x. Writing gives rows the fixed name ind.
    EXPECT_EQ(row->GetName(), "ind");
    EXPECT_EQ(row->GetAttr("s__r"), "S");
    // An industry row has its own fields: what it does not know is not kept.
    EXPECT_EQ(row->GetAttr("extra"), "");
    EXPECT_EQ(out.FindChild("ao_settings")->GetAttr("switchlistno"), "4");
    EXPECT_EQ(out.FindChild("locations")->m_children.at(0)->GetAttr("vs_add"), "2");

    // And back once more through text, the notes unchanged.
    Layout again;
    QXElement reparsed;
    ASSERT_TRUE(reparsed.ParseString(out.ToXmlString()));
    again.GetAdvOpsMgr()->ExchangeXml(reparsed, true);
    // Reading turns a line end into CR LF, and a second pass must not add another CR.
    EXPECT_EQ(again.GetAdvOpsMgr()->GetNotes(), "one\r\ntwo");
}
