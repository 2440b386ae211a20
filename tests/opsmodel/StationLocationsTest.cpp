// Stations of a layout without operations data become Locations rows with
// labels of their own, and the stations go.
#include <gtest/gtest.h>

#include "ops/StationLocationBuilder.h"
#include "opsmodel/OpsModelFixtures.h"
#include "track/Station.h"

namespace station_locations_test {

using namespace opsmodel;

namespace {

// A station over new unlabelled tracks, one per row given.
Station& AddStation(Layout& layout, const char* name, std::initializer_list<int> rows,
                    const char* sound = "", bool flagged = false)
{
    Tracks& t = layout.GetTracks();
    // NewStation gives back an index into the station list, so the object is fetched from there
    // and cast to its real type.
    auto& station = static_cast<Station&>(*t.GetStationList().GetAt(
        t.NewStation(CRect(0, 0, 100, 100), name)));
    // Each row number puts its track at a different height, and the empty label leaves the naming
    // to the builder.
    for (int row : rows)
        station.SetTrack(AddLabelledTrack(layout, "", 1000, row), true);
    station.SetSound(sound);
    if (flagged)
        station.AddFlags(STNF_FLAG1);
    return station;
}

} // namespace

TEST(StationLocations, StationsBecomeLabelledLocationsAndGo)
{
    ScopedTestHome home;
    Layout layout;
    AddLabelledTrack(layout, "~", 1000, 20);
    Station& ashford = AddStation(layout, "Ashford", {0, 1, 2});
    // Copied before the run, because the station is gone afterwards while its tracks remain and
    // are checked below.
    const std::set<Track*> ashfordTracks = ashford.GetTracks();
    AddStation(layout, "Ashton", {3}, "", true);
    AddStation(layout, "42nd St", {4}, "bell.wav");
    // A station without tracks is counted and removed, but has nothing to label. That is why there
    // are four stations and only three rows.
    AddStation(layout, "Empty", {});

    StationLocationBuilder builder;
    EXPECT_TRUE(builder.Run(layout));
    EXPECT_EQ(builder.GetStationCount(), 4);
    EXPECT_EQ(builder.GetRowsMade(), 3);
    EXPECT_EQ(layout.GetTracks().GetStationList().GetCount(), 0);

    // The kind follows from the station: a sound gives TLK_XO_RESERVED, the flag gives
    // TLK_STAGING, and neither gives TLK_INDUSTRY. Ashford and Ashton both start with "AS", so the
    // later one gets a 1 added.
    const struct {
        const char *label, *locale, *sound;
        int kind;
    } rows[] = {{"AS", "Ashford", "", TLK_INDUSTRY},
                {"AS1", "Ashton", "", TLK_STAGING},
                {"ND", "42nd St", "bell.wav", TLK_XO_RESERVED}};
    TrackLocnMgr& locations = *layout.GetTrackLocnMgr();
    ASSERT_EQ(locations.GetCount(), 3);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        const TrackLocn* row = locations.FindByName(r.label);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->location, r.locale);
        EXPECT_EQ(row->kind, r.kind);
        EXPECT_EQ(row->sound, r.sound);
        EXPECT_GT(row->id, 0);
    }
    EXPECT_NE(locations.FindByName("AS")->id, locations.FindByName("ND")->id);
    // The middle one of Ashford's three tracks shows the label.
    int shown = 0;
    for (Track* t : ashfordTracks) {
        EXPECT_EQ(t->GetTag(), "AS");
        // Counts the tracks whose label is not hidden. All three carry the tag, but it should be
        // drawn just once.
        shown += (t->flags & RRF_HIDE_LABEL) ? 0 : 1;
    }
    EXPECT_EQ(shown, 1);
}

TEST(StationLocations, LabelledStationsAndOperatedLayouts)
{
    ScopedTestHome home;
    {
        // Already labelled: no row, but the station goes all the same.
        Layout layout;
        Station& station = AddStation(layout, "Mill", {0});
        // AddStation leaves its tracks unlabelled, so the label is put on them here, before the
        // builder runs.
        for (Track* t : station.GetTracks())
            t->SetTag("M");
        StationLocationBuilder builder;
        EXPECT_TRUE(builder.Run(layout));
        EXPECT_EQ(builder.GetRowsMade(), 0);
        EXPECT_EQ(layout.GetTrackLocnMgr()->GetCount(), 0);
        EXPECT_EQ(layout.GetTracks().GetStationList().GetCount(), 0);
    }
    {
        // A label taken on the layout makes the next free one.
        Layout layout;
        // This label belongs to a track outside the station and has no Locations row, so the
        // builder must look at the track labels too when it picks a free one.
        AddLabelledTrack(layout, "MI", 1000, 9);
        AddStation(layout, "Mill", {0});
        EXPECT_TRUE(StationLocationBuilder().Run(layout));
        EXPECT_NE(layout.GetTrackLocnMgr()->FindByName("MI1"), nullptr);
    }
    {
        Layout layout;
        AddStation(layout, "Mill", {0});
        // A single industry row is enough to count as operations data. The run then reports false
        // and leaves the station in place.
        AddIndustry(layout, "Mill", "XM", false, "grain", "~", "", "");
        EXPECT_FALSE(StationLocationBuilder().Run(layout));
        EXPECT_EQ(layout.GetTracks().GetStationList().GetCount(), 1);
    }
    // With no stations there is nothing to convert, and this too is reported as false.
    Layout none;
    EXPECT_FALSE(StationLocationBuilder().Run(none));
}

TEST(StationLocations, InitialsAreTheFirstTwoLetters)
{
    // Digits and punctuation are skipped and the letters are made upper case, so "42nd St" gives
    // "ND" and not the initials of its words. A name with one letter gives one, and a name with
    // none gives an empty text.
    const std::pair<const char*, const char*> cases[] = {
        {"Ashford", "AS"}, {"42nd St", "ND"}, {"x", "X"}, {"123", ""}, {"o'Hare", "OH"}};
    for (const auto& [name, initials] : cases)
        EXPECT_EQ(Initials(name), initials) << name;
}

} // namespace station_locations_test
