// "$TRAIN" and "$CAR" read and written through the property hook on a
// small layout: one straight track of 1,000 units and one train.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/StringHelpers.h"
#include "script/ScrVariableMgr.h"
#include "script/SysPropManager.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/LayoutUnits.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "ScriptFixtures.h"

namespace sys_prop_trains_test {

// Hands the property code the fixture's layout and counts the notices that trains changed; other
// services keep the answers of the base class.
class OneLayout : public SysPropServices {
public:
    Layout* GetTargetLayout() override { return layout; }
    void OnTrainsChanged(Layout& /*layout*/) override { ++changes; }
    Layout* layout = nullptr;
    int changes = 0;
};

// The track runs from j1 at 0 to j2 at 1000, so one percent of it is 10 units.
class TrainProps : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = SetSysPropServices(&services);
        services.layout = &layout;
        GetSysPropManager().BuildTable();
        Tracks& t = layout.GetTracks();
        j1 = t.GetJxnList().GetAt(t.NewJxn(0, 0, 0))->id;
        j2 = t.GetJxnList().GetAt(t.NewJxn(1000, 0, 0))->id;
        trk = t.GetTrackList().GetAt(t.NewTrack(j1, j2, false))->id;
        t.FindTrack(trk)->ResolveLinks();

        train = new Train(&layout.GetTrains());
        train->id = 1;
        for (int i = 0; i < 2; ++i) {
            Car car;
            car.id = 10 + i;
            car.SetLength(100);
            car.SetWidth(40);
            TrkPos pos;
            // The first car stands 400 units from j1 and the second 250, so they are 150 apart;
            // the position and distance tests rely on these numbers.
            pos.TrkPosOnTrack(&t, trk, 400 - 150 * i, false);
            train->AddCar(car).SetPosition(pos, true);
        }
        train->GetCar(0)->SetLabel("c");
        train->GetCar(1)->SetLabel("d");
        layout.GetTrains().AddTrain(train);
        train->SetName("Freight 1");
    }
    void TearDown() override { SetSysPropServices(previous); }

    static std::string Read(const std::string& text) { return script_fixtures::ReadSysProp(text); }
    static bool Write(const std::string& text, const char* value) { return script_fixtures::WriteSysProp(text, value); }
    // Builds the text a position read gives: track, junction, and the distance from that junction
    // in percent of the track. With track 1, Pos(2, 25, "r") is "(T1 J2 25r)".
    std::string Pos(int jxn, int percent, const char* mark = "")
    {
        return "(T" + std::to_string(trk) + " J" + std::to_string(jxn) + " " + std::to_string(percent) + mark + ")";
    }

    OneLayout services;
    SysPropServices* previous = nullptr;
    Layout layout;
    Train* train = nullptr;
    int j1 = 0, j2 = 0, trk = 0;
    script_fixtures::ErrorCatcher errors;
};

TEST_F(TrainProps, TrainReadsByNameNumberOrCarLabel)
{
    struct Case {
        const char* ref;
        const char* want;
    };
    // A train is found by its name in any case, by its number or by the label of one of its cars.
    // CarX has no number and answers with the first car, and Dirxyz still gives the direction. An
    // unknown key or an empty train name gives an empty value. Car2 is past the last car and fails
    // without a message.
    for (const Case& c : std::vector<Case>{{"$TRAIN(Freight 1)", "Freight 1"},
                                           {"$TRAIN(freight 1, ID)", "1"},
                                           {"$TRAIN(1, NCars)", "2"},
                                           {"$TRAIN(d, Length)", "2"},
                                           {"$TRAIN(Freight 1, Car1)", "d"},
                                           {"$TRAIN(Freight 1, CarX)", "c"},
                                           {"$TRAIN(Freight 1, Car2)", "<fails>"},
                                           {"$TRAIN(Freight 1, Dirxyz)", "F"},
                                           {"$TRAIN(Freight 1, CarIDs)", "10,11"},
                                           {"$TRAIN(Freight 1, CarLabels)", "c,d"},
                                           {"$TRAIN(Freight 1, Nothing)", ""},
                                           {"$TRAIN(, Name)", ""}})
        EXPECT_EQ(Read(c.ref), c.want) << c.ref;
    EXPECT_TRUE(errors.errors.empty());
    EXPECT_EQ(Read("$TRAIN(Nobody, Name)"), "<fails>");
    EXPECT_EQ(errors.errors, std::vector<std::string>{"Train not found: Nobody"});
}

TEST_F(TrainProps, SpeedIsTakenAtOnceAndCustomKeysComeAndGo)
{
    EXPECT_TRUE(Write("$TRAIN(Freight 1, Speed)", "25"));
    EXPECT_EQ(Read("$TRAIN(Freight 1, Speed)"), "25");
    // The property is in miles per hour, while the train keeps its speed in layout units per
    // second.
    EXPECT_NEAR(train->GetDesiredSpeed(), MphToRRUPerSec(25), 1e-9);
    EXPECT_EQ(services.changes, 1);
    EXPECT_TRUE(Write("$TRAIN(Freight 1, Speed)", "0"));
    EXPECT_EQ(train->GetSpeed(), 0.0);

    // Haul is no built-in field, so it is kept in the train's property string; writing an empty
    // value removes the key and leaves that string empty.
    EXPECT_TRUE(Write("$TRAIN(Freight 1, Haul)", "coal"));
    EXPECT_EQ(Read("$TRAIN(Freight 1, Haul)"), "coal");
    EXPECT_TRUE(Write("$TRAIN(Freight 1, Haul)", ""));
    EXPECT_EQ(train->GetPropStr(), "");
    EXPECT_TRUE(Write("$TRAIN(Freight 1, Name)", "Local"));
    EXPECT_EQ(Read("$TRAIN(1)"), "Local");
    // An empty train name can be read, with an empty answer, but not written.
    EXPECT_FALSE(Write("$TRAIN(, Name)", "x"));
    EXPECT_EQ(errors.errors, std::vector<std::string>{"Train not found: "});
}

TEST_F(TrainProps, DirectionTakesExactlyFRorTInAnyCase)
{
    struct Case {
        const char* value;
        bool ok;
        const char* after;
    };
    // Each write starts from the state the previous one left.
    for (const Case& c : std::vector<Case>{{"F", true, "F"},
                                           {" r ", true, "R"},
                                           {"R", true, "R"},
                                           {"t", true, "F"},
                                           {"T", true, "R"},
                                           {"f", true, "F"},
                                           {"X", false, "F"},
                                           {"R T", false, "F"},
                                           {"", false, "F"}}) {
        EXPECT_EQ(Write("$TRAIN(Freight 1, Direction)", c.value), c.ok) << c.value;
        EXPECT_EQ(Read("$TRAIN(Freight 1, Dir)"), c.after) << c.value;
    }
    ASSERT_EQ(errors.errors.size(), 3u);
    EXPECT_EQ(errors.errors[0], "Invalid direction (use F, R, or T): X");
}

TEST_F(TrainProps, CarPositionReadsAndPlacesOneCar)
{
    EXPECT_EQ(Read("$CAR(c, Position)"), Pos(j1, 40));
    const CString text = IntToStr(trk) + " " + IntToStr(j1) + " 40R";
    EXPECT_TRUE(Write("$CAR(c, Position)", text.c_str()));
    // The R turned the car round on the spot: 40 percent from j1 is 60 percent from j2, the
    // junction now named.
    EXPECT_EQ(Read("$CAR(c, Position)"), Pos(j2, 60));
    EXPECT_EQ(train->GetCar(1)->GetPos().GetDistFromStart(), 250); // the other car stays
    // The letters T, J and D may stand before the numbers. 25 percent from j2 is 250 units, which
    // puts the car 750 from the start.
    const CString prefixed = "T" + IntToStr(trk) + " J" + IntToStr(j2) + " D25";
    EXPECT_TRUE(Write("$CAR(c, Position)", prefixed.c_str()));
    EXPECT_EQ(Read("$CAR(c, Position)"), Pos(j2, 25));
    // A reversed train adds the mark r to the text, while junction and percent stay the same.
    train->SetReversed(true);
    EXPECT_EQ(Read("$CAR(c, Position)"), Pos(j2, 25, "r"));

    EXPECT_FALSE(Write("$CAR(c, Position)", "999 1 50"));
    EXPECT_FALSE(Write("$CAR(c, Position)", "nonsense"));
    // Neither refused text moved the car: one has three numbers but a track that does not exist,
    // the other no numbers at all.
    EXPECT_EQ(train->GetCar(0)->GetPos().GetDistFromStart(), 750);
    EXPECT_EQ(errors.errors, (std::vector<std::string>{"invalid position (t,j,d): 999 1 50",
                                                       "invalid position (t,j,d): nonsense"}));
}

TEST_F(TrainProps, CarFieldsDistancesAndMissingCars)
{
    EXPECT_EQ(Read("$CAR(c, DistTo, c)"), "0");
    EXPECT_EQ(Read("$CAR(c, DistTo, 11)"), "150");
    // An unknown second car gives a text as the answer, not a failed read, and the error list
    // stays empty.
    EXPECT_EQ(Read("$CAR(c, DistTo, zz)"), "error finding dist c to zz");
    EXPECT_EQ(Read("$CAR(11)"), "d");
    EXPECT_EQ(Read("$CAR(c, ID)"), "10");
    EXPECT_EQ(Read("$CAR(c, Track)"), std::to_string(trk));
    EXPECT_EQ(Read("$CAR(c, Car_ID)"), "10");

    struct Case {
        const char* prop;
        const char* value;
    };
    std::string label = "c";
    for (const Case& c : std::vector<Case>{{"Loaded", "1"},
                                           {"Loadname", "Coal"},
                                           {"Note", "bad order"},
                                           {"Dest", "Mill"},
                                           {"ShowLabel", "1"},
                                           {"Label", "e"},
                                           {"Colour", "red"}}) {
        EXPECT_TRUE(Write("$CAR(" + label + ", " + c.prop + ")", c.value)) << c.prop;
        // The write has just renamed the car, so the read below and the next row have to use the
        // new label.
        if (std::string(c.prop) == "Label")
            label = c.value;
        EXPECT_EQ(Read("$CAR(" + label + ", " + c.prop + ")"), c.value) << c.prop;
    }
    // Only Colour lands in the property string, which shows that the six before it went into the
    // car's own fields.
    EXPECT_EQ(train->GetCar(0)->GetPropStr(), "Colour=red");
    EXPECT_TRUE(Write("$CAR(e, Colour)", ""));
    EXPECT_EQ(Read("$CAR(e, Colour)"), "");
    EXPECT_TRUE(errors.errors.empty());

    EXPECT_FALSE(Write("$CAR(nobody, Note)", "x"));
    EXPECT_EQ(Read("$CAR(nobody, Note)"), "<fails>");
    // Write and read each report the missing car, hence the same message twice.
    EXPECT_EQ(errors.errors, (std::vector<std::string>{"Car not found: nobody", "Car not found: nobody"}));
}

} // namespace sys_prop_trains_test
