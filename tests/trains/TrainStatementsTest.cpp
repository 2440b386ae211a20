// The statements of train scripts that a train carries out itself, the
// look-ups they use, and the user's actions handed to the script recorder.
#include <gtest/gtest.h>

#include "RunningFixtures.h"
#include "TrainFixtures.h"
#include "script/RecorderAction.h"
#include "script/ScrStatement.h"
#include "script/ScriptErrors.h"
#include "track/LayoutUnits.h"
#include "common/TempDir.h"
#include "trains/CarCollectionEx.h"
#include "trains/CartypeEx.h"
#include "trains/LoadManager.h"
#include "trains/TrainStatements.h"

namespace {

CString Num(int n)
{
    return CString(std::to_string(n));
}

ScrStatement Statement(int command, const CString& argument = CString())
{
    ScrStatement s;
    s.entry.cmdId = command;
    s.entry.description = argument;
    return s;
}

// Collects script errors for the length of a scope.
struct ErrorSink {
    ErrorSink()
        : previous(SetScriptErrorCallback([this](const CString& text) { errors.push_back(text); }))
    {}
    ~ErrorSink() { SetScriptErrorCallback(previous); }
    std::vector<CString> errors;
    ScriptErrorCallback previous;
};

class TrainStatementsTest : public TrainNetwork {
protected:
    // A train of those kinds on the spur, its cars labelled A, B, C ...
    Train* Labelled(std::initializer_list<int> kinds)
    {
        Train* train = MakeTrain(kinds, At(spur, 2500));
        char label[2] = "A";
        for (Car& c : train->GetCars()) {
            c.SetLabel(label);
            ++label[0];
        }
        return train;
    }
    // The labels of each train of the layout, in list order.
    std::vector<CString> Consists()
    {
        std::vector<CString> out;
        Trains& trains = layout.GetTrains();
        for (int i = 0; i < trains.GetCount(); ++i) {
            CString s;
            for (const Car& c : trains.GetTrainAt(i)->GetCars())
                s += c.GetLabelOrDefault();
            out.push_back(s);
        }
        return out;
    }
    SettingGuard maxMph{SettingNo::MaxMPH};
    SettingGuard otherSounds{SettingNo::OtherSounds};
};

} // namespace

TEST_F(TrainStatementsTest, DirectionSpeedAndStop)
{
    Train* train = MakeTrain({kDiesel, kBoxcar}, At(spur, 1500));

    EXPECT_TRUE(train->RunScriptStatement(Statement(SCR_CMD_FORWARD)));
    EXPECT_FALSE(train->IsReversed());
    EXPECT_TRUE(train->RunScriptStatement(Statement(SCR_CMD_REVERSE)));
    EXPECT_TRUE(train->IsReversed());
    // REVERSE turns only a train that runs forward.
    train->RunScriptStatement(Statement(SCR_CMD_REVERSE));
    EXPECT_TRUE(train->IsReversed());
    train->RunScriptStatement(Statement(SCR_CMD_FORWARD));
    EXPECT_FALSE(train->IsReversed());

    train->RunScriptStatement(Statement(SCR_CMD_SPEED, "30"));
    EXPECT_DOUBLE_EQ(train->GetDesiredSpeed(), MphToRRUPerSec(30));
    EXPECT_DOUBLE_EQ(train->GetMover().GetTargetSpeed(), MphToRRUPerSec(30));
    train->RunScriptStatement(Statement(SCR_CMD_STOP));
    EXPECT_EQ(train->GetDesiredSpeed(), 0);
    EXPECT_DOUBLE_EQ(train->GetResumeSpeed(), MphToRRUPerSec(30));
    train->RunScriptStatement(Statement(SCR_CMD_SPEED, "-1"));
    EXPECT_DOUBLE_EQ(train->GetDesiredSpeed(), MphToRRUPerSec(30));
}

TEST_F(TrainStatementsTest, OnlyTrainCommandsAreTheTrainsToAnswer)
{
    Train* train = MakeTrain({kDiesel}, At(spur, 1500));
    for (int command : {SCR_CMD_THROW, SCR_CMD_AUTOPAUSE, SCR_CMD_SET, SCR_CMD_ECHO})
        EXPECT_TRUE(train->RunScriptStatement(Statement(command, "12"))) << command;
    for (int command : {0, 10, 13, 23, 99})
        EXPECT_FALSE(train->RunScriptStatement(Statement(command, "12"))) << command;
    EXPECT_EQ(train->GetDesiredSpeed(), 0);
    EXPECT_FALSE(train->IsReversed());

    EXPECT_TRUE(train->RunScriptStatement(Statement(SCR_CMD_HORN, "")));
    EXPECT_EQ(services.hornTimers, std::vector<int>{3000});
}

TEST_F(TrainStatementsTest, UncoupleBySlotOrByLabels)
{
    GetSettings().SetBool(SettingNo::OtherSounds, false);
    struct Case {
        const char* argument;
        bool withEngine;
        bool answer;
        std::vector<CString> consists;
    } cases[] = {
        {"3", true, true, {"ABC", "DE"}},
        {" 9 ", true, true, {"ABCD", "E"}}, // held to the last car
        {"2.7", true, true, {"AB", "CDE"}},
        {"-4", true, true, {"ABCDE"}},     // slot 0 cuts nothing
        {"C", true, true, {"AB", "CDE"}},  // the engine is ahead of C: cut before it
        {"c", false, true, {"ABC", "DE"}}, // no engine: cut after it
        {"A", true, true, {"A", "BCDE"}},  // never before the first car
        {"C E", true, true, {"ABC", "DE"}}, // Y behind X: cut after X
        {"C A", true, true, {"AB", "CDE"}}, // Y ahead of X: cut before X
        {"E", false, false, {"ABCDE"}},     // after the last car is no cut
        {"ZZ", true, false, {"ABCDE"}},     // no such car: no cut at the marker either
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        layout.GetTrains().Clear();
        Train* train = c.withEngine ? Labelled({kDiesel, kBoxcar, kBoxcar, kBoxcar, kBoxcar})
                                    : Labelled({kBoxcar, kBoxcar, kBoxcar, kBoxcar, kBoxcar});
        train->SetUncoupleMarker(2);
        EXPECT_EQ(train->RunUncoupleStatement(c.argument), c.answer);
        EXPECT_EQ(Consists(), c.consists);
    }
}

TEST_F(TrainStatementsTest, UncoupleIndexOfLabels)
{
    Train* train = Labelled({kBoxcar, kDiesel, kBoxcar, kBoxcar});
    EXPECT_EQ(train->FindUncoupleIndex("A"), 1);  // no engine met yet: after A
    EXPECT_EQ(train->FindUncoupleIndex("C"), 2);  // the engine B is ahead
    EXPECT_EQ(train->FindUncoupleIndex("b"), 1);  // the engine itself counts
    EXPECT_EQ(train->FindUncoupleIndex("C\tD"), 3);
    EXPECT_EQ(train->FindUncoupleIndex("D  A"), 3);
    EXPECT_EQ(train->FindUncoupleIndex("X"), -1);
    EXPECT_EQ(train->FindUncoupleIndex("   "), -1);
}

TEST(LoadArgsTest, ParsesModeScopeIdsAndLoadName)
{
    struct Case {
        int command;
        const char* argument;
        bool ok;
        LoadMode mode;
        LoadScope scope;
        const char* idText;
        std::vector<CString> ids;
        const char* loadName;
    } cases[] = {
        {SCR_CMD_LOAD, "toggle Train Coal Drag", true, LoadMode::Toggle, LoadScope::Train, "Coal",
         {"Coal"}, "Drag"},
        {SCR_CMD_UNLOAD, "CAR 12,17", true, LoadMode::Unload, LoadScope::Car, "12,17",
         {"12", "17"}, ""},
        {SCR_CMD_LOAD, "CUT 12;X9,, Crushed  Rock ", true, LoadMode::Load, LoadScope::Cut,
         "12;X9,,", {"12", "X9"}, "Crushed  Rock"},
        {SCR_CMD_LOAD, "B7", true, LoadMode::Load, LoadScope::Cars, "B7", {"B7"}, ""},
        {SCR_CMD_LOAD, "TRAIN", true, LoadMode::Load, LoadScope::Train, "", {}, ""},
        {SCR_CMD_LOAD, "  ", false, LoadMode::Load, LoadScope::Cars, "", {}, ""},
        {SCR_CMD_UNLOAD, "TOGGLE CAR", false, LoadMode::Toggle, LoadScope::Car, "", {}, ""},
        {SCR_CMD_SPEED, "12", false, LoadMode::Load, LoadScope::Cars, "", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        LoadArgs args;
        EXPECT_EQ(ParseLoadArgs(Statement(c.command, c.argument), args), c.ok);
        if (c.command == SCR_CMD_SPEED)
            continue;
        EXPECT_EQ(args.mode, c.mode);
        EXPECT_EQ(args.scope, c.scope);
        EXPECT_EQ(args.idText, c.idText);
        EXPECT_EQ(args.ids, c.ids);
        EXPECT_EQ(args.loadName, c.loadName);
    }
}

TEST_F(TrainStatementsTest, LoadAndUnloadCarsAndTrains)
{
    Train* freight = MakeTrain({kDiesel, kBoxcar, kBoxcar, kCaboose}, At(spur, 2500));
    freight->SetName("Local");
    Train* other = MakeTrain({kDiesel, kBoxcar}, At(linked, 1500));
    for (Train* t : {freight, other})
        for (Car& c : t->GetCars())
            c.SetLoad(false, "Grain");
    freight->GetCars()[2].SetLoad(true, "Grain");
    Car& b1 = freight->GetCars()[1];
    Car& otherBox = other->GetCars()[1];

    // The own train's script toggles a train by name: only loadable cars change.
    EXPECT_TRUE(other->RunLoadStatement(Statement(SCR_CMD_LOAD, "TOGGLE TRAIN local")));
    EXPECT_TRUE(b1.IsLoaded());
    EXPECT_FALSE(freight->GetCars()[2].IsLoaded());
    EXPECT_FALSE(freight->GetCars()[0].IsLoaded()); // the engine
    EXPECT_FALSE(freight->GetCars()[3].IsLoaded()); // the caboose
    EXPECT_FALSE(otherBox.IsLoaded());

    // By number across trains, keeping the load names; unknown ids skipped.
    const CString ids = "CAR " + Num(b1.id) + ",999," + Num(otherBox.id);
    otherBox.SetLoad(true, "Coal");
    EXPECT_TRUE(freight->RunScriptStatement(Statement(SCR_CMD_UNLOAD, ids)));
    EXPECT_FALSE(b1.IsLoaded());
    EXPECT_FALSE(otherBox.IsLoaded());
    EXPECT_EQ(b1.GetLoadName(), "Grain");
    EXPECT_EQ(otherBox.GetLoadName(), "Coal");

    // By label, with a load name.
    otherBox.SetLabel("XB7");
    EXPECT_TRUE(freight->RunLoadStatement(Statement(SCR_CMD_LOAD, "xb7 Scrap Iron")));
    EXPECT_TRUE(otherBox.IsLoaded());
    EXPECT_EQ(otherBox.GetLoadName(), "Scrap Iron");

    // A bare TRAIN is the script's own train.
    EXPECT_TRUE(other->RunLoadStatement(Statement(SCR_CMD_UNLOAD, "TRAIN")));
    EXPECT_FALSE(otherBox.IsLoaded());
}

TEST_F(TrainStatementsTest, AnUnreadableLoadIsReported)
{
    Train* train = MakeTrain({kDiesel, kBoxcar}, At(spur, 2500));
    ErrorSink sink;
    EXPECT_FALSE(train->RunLoadStatement(Statement(SCR_CMD_LOAD, "")));
    EXPECT_FALSE(train->RunLoadStatement(Statement(SCR_CMD_LOAD, "CUT")));
    EXPECT_EQ(sink.errors, (std::vector<CString>{"LOAD command invalid", "LOAD command invalid"}));
    EXPECT_FALSE(train->GetCars()[1].IsLoaded());
}

// Cars linked to types of the fake default collection.
class EquivalentCarsTest : public ::testing::Test {
protected:
    EquivalentCarsTest()
    {
        catalog.Offer(0, "LDE", 500);  // Diesel
        catalog.Offer(8, "XM", 400);   // Boxcar
        catalog.Offer(5, "RS", 400);   // Reefer
        catalog.Offer(6, "HT", 400);   // Hopper
        catalog.Offer(3, "PA", 600);   // Pullman
        catalog.Offer(4, "PB", 600);   // Baggage
    }
    Train* Consist(std::initializer_list<int> kinds)
    {
        Train* train = AddTrainOfKinds(layout.GetTrains(), kinds);
        for (int i = 0; i < train->GetCarCount(); ++i)
            train->GetCars()[i].SetLabel("K" + Num(i));
        return train;
    }
    static std::vector<int> Indices(Train& train, const std::vector<Car*>& cars)
    {
        std::vector<int> out;
        for (const Car* c : cars)
            out.push_back(static_cast<int>(c - train.GetCars().data()));
        return out;
    }
    FakeCatalog catalog;
    Layout layout;
};

TEST_F(EquivalentCarsTest, TheCutRunsWhileTheTypesAreAlike)
{
    // Diesel, boxcar, reefer, boxcar, hopper, boxcar: X and R are not alike
    // by letter, the boxcars either side of the reefer are.
    Train* train = Consist({0, 8, 8, 8, 6, 8});
    ASSERT_TRUE(train->GetCars()[1].IsLinked());
    std::vector<Car*> cut;
    train->FindEquivalentCars(train->GetCars()[2], cut, false);
    EXPECT_EQ(Indices(*train, cut), (std::vector<int>{2, 3, 1}));

    cut.clear();
    Train* passenger = Consist({0, 3, 4, 3, 8});
    passenger->FindEquivalentCars(passenger->GetCars()[3], cut, false);
    EXPECT_EQ(Indices(*passenger, cut), (std::vector<int>{3, 2, 1}));

    // LOAD CUT by label loads the run with the load name.
    EXPECT_TRUE(train->RunLoadStatement(Statement(SCR_CMD_LOAD, "CUT k3 Paper")));
    for (int i = 0; i < train->GetCarCount(); ++i) {
        SCOPED_TRACE(i);
        const bool inCut = i >= 1 && i <= 3;
        EXPECT_EQ(train->GetCars()[i].IsLoaded(), inCut);
        if (inCut) {
            EXPECT_EQ(train->GetCars()[i].GetLoadName(), "Paper");
        }
    }
}

TEST_F(EquivalentCarsTest, EveryCarThatCanTakeTheLoad)
{
    Train* train = Consist({0, 6, 8, 6, 6});
    // A load collection lies under a "Loads" folder; its type's code field
    // is the pattern of the codes that may carry the load.
    ScopedTempDir loads{"loads"};
    loads.Write("Loads/Bulk.xml",
                "<carcollection name=\"Bulk\"><cartype name=\"Coal\" aar=\"HT\"/></carcollection>");
    catalog.Manager().AddCollection(
        CarCollectionEx("Bulk", (loads.Path() / "Loads/Bulk.xml").string()));
    SettingGuard recent{SettingNo::LoadMRUList};
    LoadManager manager;

    Car& hopper = train->GetCars()[3];
    std::vector<Car*> cars;
    train->FindEquivalentCars(hopper, cars, true);
    EXPECT_TRUE(cars.empty()); // no load name: nothing can take it
    hopper.SetLoad(false, "coal");
    train->FindEquivalentCars(hopper, cars, true);
    EXPECT_EQ(Indices(*train, cars), (std::vector<int>{1, 3, 4}));
    EXPECT_FALSE(hopper.CanTakeSameLoad(train->GetCars()[2]));
    hopper.SetLoad(false, "Gravel"); // a name no load has
    EXPECT_FALSE(hopper.CanTakeSameLoad(train->GetCars()[1]));
}

TEST(CartypeEquivalenceTest, PassengerOrSameFirstLetter)
{
    struct Case {
        const char* a;
        const char* b;
        bool alike;
    } cases[] = {
        {"XM", "xa", true}, {"XM", "RS", false}, {"PA", "PB", true},
        {"", "", false},    {"XM", "", false},   {"T", "TA", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.a) + "/" + c.b);
        CartypeEx a, b;
        a.aar = c.a;
        b.aar = c.b;
        EXPECT_EQ(a.IsEquivalentType(b), c.alike);
    }
    CartypeEx a, b;
    a.name = "Box 40ft";
    b.name = "BOX 40FT";
    EXPECT_TRUE(a.IsEquivalentType(b, true));
    b.name = "Box 50ft";
    EXPECT_FALSE(a.IsEquivalentType(b, true));
}

TEST_F(TrainStatementsTest, FindsTrainsAndCarsByName)
{
    Train* named = MakeTrain({kDiesel, kBoxcar}, At(spur, 2500));
    named->SetName("Coal Drag");
    Train* plain = MakeTrain({kDiesel}, At(linked, 1500));
    Trains& trains = layout.GetTrains();

    int index = -1;
    EXPECT_EQ(trains.FindTrainByName("coal drag", &index), named);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(trains.FindTrainByName(plain->GetDisplayName()), nullptr);
    EXPECT_EQ(trains.FindTrainByName(plain->GetDisplayName(), &index, true), plain);
    EXPECT_EQ(index, 1);

    Car& box = named->GetCars()[1];
    box.SetLabel("ATSF 12");
    EXPECT_EQ(trains.FindCarById(box.id), &box);
    EXPECT_EQ(trains.FindCarByLabel("atsf 12", false), &box);
    EXPECT_EQ(trains.FindCarByLabel(Num(box.id), true), &box);
    EXPECT_EQ(trains.FindCarByLabel("", true), nullptr);

    // Emptied trains are left out of every look-up.
    named->flags |= TRNF_EMPTIED;
    EXPECT_EQ(trains.FindTrainByName("Coal Drag"), nullptr);
    EXPECT_EQ(trains.FindCarById(box.id), nullptr);
    EXPECT_EQ(trains.FindCarByLabel("ATSF 12", false), nullptr);
}

TEST_F(TrainStatementsTest, RecorderGetsActionsWithThePosition)
{
    services.recording = true;
    Train* train = MakeTrain({kDiesel, kBoxcar}, At(spur, 2000));
    const Track& track = *t.FindTrack(spur);

    train->NotifyRecorder(REC_UNCOUPLE, 1, 2.5);
    ASSERT_EQ(services.written.size(), 1u);
    RecorderAction a = services.written.back();
    EXPECT_EQ(a.type, REC_UNCOUPLE);
    EXPECT_EQ(a.value, 1u);
    EXPECT_EQ(a.realValue, 2.5);
    EXPECT_EQ(a.trackNumber, spur);
    EXPECT_EQ(a.jxnNumber, track.GetStartJxn());
    EXPECT_EQ(a.distPercent, 2000 * 100 / 3000);
    EXPECT_FALSE(a.reversed);

    // Reversed, the front car is the last and heads toward the track's
    // start: measured from the end junction.
    train->Reverse();
    EXPECT_EQ(services.written.back().type, REC_REVERSE);
    EXPECT_FALSE(services.written.back().reversed); // as it was before the turn
    train->NotifyRecorder(REC_COUPLE);
    a = services.written.back();
    const TrkPos& front = train->GetCars()[1].GetPos();
    ASSERT_TRUE(front.IsHeadingToStart());
    EXPECT_EQ(a.jxnNumber, track.GetEndJxn());
    EXPECT_EQ(a.distPercent, (3000 - front.GetDistFromStart()) * 100 / 3000);
    EXPECT_TRUE(a.reversed);

    services.openingDocument = true;
    train->NotifyRecorder(REC_COUPLE);
    services.openingDocument = false;
    services.recording = false;
    train->NotifyRecorder(REC_COUPLE);
    EXPECT_EQ(services.written.size(), 3u);
}

TEST_F(TrainStatementsTest, SpeedsWaitInTheQueueAndStopsAreWrittenOnce)
{
    services.recording = true;
    Train* train = MakeTrain({kDiesel, kBoxcar}, At(spur, 2000));
    for (int mph : {10, 25, 40})
        train->RunScriptStatement(Statement(SCR_CMD_SPEED, Num(mph)));
    ASSERT_EQ(services.queued.size(), 3u);
    EXPECT_TRUE(services.written.empty());
    EXPECT_EQ(services.queued.back().type, REC_SPEED);
    EXPECT_EQ(services.queued.back().value, 40u); // scale mph, not layout units
    EXPECT_EQ(services.queued.front().value, 10u);
    // Every whole speed is written as set, though its conversion back to
    // mph may fall a hair short; a fraction is cut off.
    for (int mph = 1; mph <= 100; ++mph) {
        train->SetDesiredSpeed(MphToRRUPerSec(mph));
        train->NotifyRecorder(REC_SPEED);
        EXPECT_EQ(services.queued.back().value, static_cast<uint32_t>(mph));
    }
    train->SetDesiredSpeed(MphToRRUPerSec(27.75));
    train->NotifyRecorder(REC_SPEED);
    EXPECT_EQ(services.queued.back().value, 27u);

    train->Stop(false);
    EXPECT_EQ(services.pendingClears, 1);
    EXPECT_EQ(services.recordedActions, std::vector<int>{REC_STOP});
    train->Stop(true);
    EXPECT_EQ(services.pendingClears, 2);
    EXPECT_EQ(services.recordedActions, std::vector<int>{REC_STOP});
}
