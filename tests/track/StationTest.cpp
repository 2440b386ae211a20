/*
 * Checks how stations gather their tracks, count their flags, copy themselves and pass through
 * XML. A track holds the number of its station, and AssignTracksToStations turns those numbers
 * into each station's set of track numbers, which GetTracks then resolves to pointers. The fixture
 * gives each test a fresh Layout, and NewStation adds to its station list, so the lookups and
 * counts see only what that test made.
 */
#include <gtest/gtest.h>

#include <memory>

#include "foundation/QXElement.h"
#include "track/TrackFixtures.h"
#include "track/Station.h"

namespace {

class StationTest : public ::testing::Test {
protected:
    Layout layout;
    Tracks& t = layout.GetTracks();

    Station* NewStation(const char* name)
    {
        // The inner call answers a position in the station list, not a station number, so GetAt
        // turns it into the object.
        return dynamic_cast<Station*>(t.GetStationList().GetAt(t.NewStation(CRect(0, 0, 10, 10), name)));
    }
};

} // namespace

TEST_F(StationTest, TracksAreGroupedByTheirStationNumber)
{
    Station* north = NewStation("North");
    Station* south = NewStation("South");
    const int a = AddJxn(t, 0, 0), b = AddJxn(t, 1000, 0), c = AddJxn(t, 2000, 0);
    const int ab = AddTrack(t, a, b), bc = AddTrack(t, b, c), ca = AddTrack(t, c, a);
    t.FindTrack(ab)->SetStationNumber(north->id);
    t.FindTrack(bc)->SetStationNumber(north->id);
    t.FindTrack(ca)->SetStationNumber(42); // no such station
    south->SetTrack(ca, true);             // stale: the grouping starts afresh

    t.AssignTracksToStations();
    EXPECT_EQ(north->GetTrackNumbers(), (std::set<int>{ab, bc}));
    EXPECT_TRUE(south->GetTrackNumbers().empty());
    EXPECT_EQ(FindStationWithTrack(t.GetStationList(), bc), north);
    EXPECT_EQ(FindStationWithTrack(t.GetStationList(), ca), nullptr);

    // Numbers that no longer name a track are skipped.
    t.DeleteTrack(bc);
    EXPECT_EQ(north->GetTracks(), (std::set<Track*>{t.FindTrack(ab)}));

    // Adding number 0 and removing the absent 777 both leave the set alone. It still holds bc,
    // whose track is gone: only GetTracks leaves that one out.
    north->SetTrack(0, true);
    north->SetTrack(777, false);
    EXPECT_EQ(north->GetTrackNumbers(), (std::set<int>{ab, bc}));
}

TEST_F(StationTest, FlagsAndCopies)
{
    Station* s = NewStation("Yard");
    EXPECT_EQ(s->type, RRT_STN);
    s->flags = STNF_FLAG1;
    EXPECT_TRUE(s->IsSingleFlagged());
    Station* both = NewStation("Both");
    both->flags = STNF_FLAG1 | STNF_FLAG2;
    NewStation("None");
    int single = 0, twice = 0;
    // The result counts stations, flagged or not, while a station with both flags goes into twice
    // and not into single.
    EXPECT_EQ(CountFlaggedStations(t.GetStationList(), single, twice), 3);
    EXPECT_EQ(single, 1);
    EXPECT_EQ(twice, 1);

    s->SetSound("horn.wav");
    s->SetTrack(3, true);
    std::unique_ptr<Station> copy(dynamic_cast<Station*>(s->Clone()));
    EXPECT_EQ(copy->id, s->id);
    EXPECT_EQ(copy->GetSource(), s);
    EXPECT_EQ(copy->GetName(), "Yard");
    EXPECT_EQ(copy->GetSound(), "horn.wav");
    EXPECT_EQ(copy->GetTrackNumbers(), std::set<int>{3});
}

TEST_F(StationTest, XmlKeepsTheSoundRelativeToTheDataFolder)
{
    SettingGuard data(SettingNo::DataDirectory6);
    GetSettings()[SettingNo::DataDirectory6].value = "/opt/vm/data";

    Station* bare = NewStation("");
    QXElement e("stn", "");
    bare->ExchangeXml(e, false);
    EXPECT_TRUE(e.GetAttr("sound").IsEmpty());
    bool hasName = false, hasLabel = false;
    for (const auto& [name, value] : e.m_attrs) {
        hasName |= name == "name";
        hasLabel |= name == "trklabel";
    }
    EXPECT_TRUE(hasName);
    EXPECT_TRUE(hasLabel);

    Station* horn = NewStation("Depot");
    horn->SetSound("/opt/vm/data/Sounds/Horn.wav");
    horn->SetTrackLabel("Depot Track");
    QXElement h("stn", "");
    horn->ExchangeXml(h, false);
    // Writing drops the data folder, lowers the case and uses backslashes; reading back below
    // leaves just the file name, without the sounds folder.
    EXPECT_EQ(h.GetAttr("sound"), "sounds\\horn.wav");

    Station back(&t);
    back.ExchangeXml(h, true);
    EXPECT_EQ(back.GetSound(), "horn.wav");
    EXPECT_EQ(back.GetName(), "Depot");
    EXPECT_EQ(back.GetTrackLabel(), "Depot Track");
}
