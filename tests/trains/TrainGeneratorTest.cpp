// The train generator: its settings text, the tracks it chooses, the
// segments it cuts them into, the trains it builds and where it puts them,
// and its refusal of a collection that gives no car length.
#include <gtest/gtest.h>

#include <random>

#include "MessageBox.h"
#include "TrainFixtures.h"
#include "track/TrackFixtures.h"
#include "trains/CarCollectionEx.h"
#include "trains/TrainGenerator.h"

namespace {

// Draws from a seeded generator, so that every run draws the same.
Rand15Source Seeded(uint32_t seed)
{
    // The engine is held by a shared pointer, so copies of the returned function draw on from one
    // sequence instead of each repeating it. The remainder keeps the draws within 0 to RAND15_MAX.
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine] { return static_cast<int>((*engine)() % (RAND15_MAX + 1)); };
}

Rand15Source Always(int value)
{
    // A fixed draw reaches the ends of a random choice: 0 for the lowest and RAND15_MAX for the
    // highest.
    return [value] { return value; };
}

// Gives each test a loaded collection of seven car types and an empty layout, to which the test
// adds its tracks. The settings start at their defaults and are narrowed by the test before it
// makes a populator.
class TrainGeneratorTest : public ::testing::Test {
protected:
    TrainGeneratorTest()
    {
        // The order of these calls is the order of the types in the collection. The tender has to
        // come right after the steam engine, because the generator looks for it in the next type.
        catalog.Offer(CARKIND_DIESEL, "ED", 500);
        catalog.Offer(CARKIND_STEAM, "ES", 500);
        catalog.Offer(CARKIND_TENDER, "ET", 300);
        catalog.Offer(CARKIND_PULLMAN, "P", 600);
        catalog.Offer(CARKIND_BOXCAR, "X", 500, "goods");
        catalog.Offer(CARKIND_GONDOLA, "G", 500, "coal");
        catalog.Offer(CARKIND_CABOOSE, "N", 400);
        // Each offer drops the collection and registers a new one, so the pointer may be fetched
        // only after the last offer.
        coll = catalog.Manager().FindCollectionByName("Fake", true);
        // The collection is registered unread, so its types have to be loaded here before they can
        // be drawn from.
        coll->EnsureLoaded(nullptr);
    }

    // A straight track of the length from (0, y); without deadStart a short
    // track leads into its start.
    int Straight(int length, int y, bool deadStart = true)
    {
        Tracks& t = layout.GetTracks();
        const int a = AddJxn(t, 0, y), b = AddJxn(t, length, y);
        const int n = AddTrack(t, a, b);
        // The lead is 500 long and joins at the start only, so the far end of the track stays a
        // dead end. Its number is not returned.
        if (!deadStart)
            AddTrack(t, AddJxn(t, -500, y), a);
        // The links between tracks are built from the finished set, so this comes after the last
        // track is added.
        t.RebuildAllJxnLinks();
        return n;
    }
    static std::vector<int> Kinds(const Train& train)
    {
        std::vector<int> out;
        for (const Car& c : train.GetCars())
            out.push_back(c.GetAarResourceId());
        return out;
    }

    // Members are destroyed in reverse order, so the layout with its trains goes before the
    // collection manager that the catalog registers.
    FakeCatalog catalog;
    CarCollectionEx* coll = nullptr;
    Layout layout;
    TrainGenSettings settings;
};

} // namespace

TEST(TrainGenSettings, TextRoundTrip)
{
    TrainGenSettings s;
    EXPECT_EQ(s.Format(), "50, 1, 1, 1, 1, 4095, 50, 0, 0, Default");
    TrainGenSettings read;
    // Two values are moved off their defaults first, so that equal texts afterwards prove they
    // were read.
    read.fillPercent = 0;
    read.engines = false;
    ASSERT_TRUE(read.Parse(s.Format()));
    EXPECT_EQ(read.Format(), s.Format());

    // The name is the last field and takes the rest of the text, so commas in it are kept.
    s.collectionName = "Cars, old and new";
    s.SetMaskBit(CARKIND_CABOOSE, false);
    s.passenger = false;
    ASSERT_TRUE(read.Parse(s.Format()));
    EXPECT_EQ(read.collectionName, "Cars, old and new");
    // 4095 has bits 0 to 11 set, one for each kind; the caboose is bit 11.
    EXPECT_EQ(read.kindMask, 4095u & ~(1u << 11));
    EXPECT_FALSE(read.passenger);
    EXPECT_FALSE(read.IncludesKind(CARKIND_CABOOSE));

    // Only 1 is true; blanks around the fields do not count.
    ASSERT_TRUE(read.Parse("30,2,2 ,1,0, 96 ,10,7,7,  Mine "));
    EXPECT_EQ(read.fillPercent, 30);
    EXPECT_EQ(read.trackChoice, 2);
    EXPECT_FALSE(read.engines);
    EXPECT_TRUE(read.freight);
    EXPECT_EQ(read.collectionName, "Mine");
    EXPECT_TRUE(read.AnyFreightKindIncluded()); // bits 5 and 6
    // Bits 0 to 4 and 11 are set, which leaves the freight kinds in bits 5 to 10 all out.
    read.kindMask = 0x1F | 0x800;
    EXPECT_FALSE(read.AnyFreightKindIncluded());

    // A text that does not hold the fields changes nothing.
    const CString before = read.Format();
    // The last text has a good first field, 50, before the bad one. The fill is 30 by now, so
    // storing fields while reading would show up.
    for (const char* bad : {"", "50, 1, 1", "50, x, 1, 1, 1, 4095, 50, 0, 0, Default"})
        EXPECT_FALSE(read.Parse(bad)) << bad;
    EXPECT_EQ(read.Format(), before);
}

TEST_F(TrainGeneratorTest, TracksAreChosenBySettingAndLength)
{
    const int longTrack = Straight(3000, 0, false);
    const int shortTrack = Straight(900, 1000);
    const int tunnel = Straight(3000, 2000);
    // The tunnel is as long as the chosen tracks, so only its flag can keep it out.
    layout.GetTracks().FindTrack(tunnel)->AddFlags(RRF_TUNNEL);
    const int stub = Straight(3000, 3000);
    layout.GetTracks().FindTrack(stub)->Select();
    auto marked = [&] {
        std::vector<int> out;
        // The choice is kept as a mark on the tracks themselves and read back in the order of the
        // track list.
        for (CObj* obj : layout.GetTracks().GetTrackList().Items())
            if (obj->HasFlags(RRF_MARK))
                out.push_back(obj->id);
        return out;
    };
    struct Case {
        int choice;
        std::vector<int> tracks;
    } cases[] = {
        {TrainGenSettings::kSelectedTracks, {stub}},
        {TrainGenSettings::kStraightTracks, {longTrack, stub}},
        {TrainGenSettings::kStubTracks, {longTrack, stub}},
        {7, {longTrack, stub}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        settings.trackChoice = c.choice;
        TrainPopulatorEx populator(&layout, settings, coll);
        populator.MarkEligibleTracks();
        EXPECT_EQ(marked(), c.tracks);
    }
    // 6000 of track, half filled with cars of 471 on average.
    settings.trackChoice = TrainGenSettings::kStraightTracks;
    TrainPopulatorEx populator(&layout, settings, coll);
    // The seven types add up to 3300, and 3300 / 7 is cut down to 471.
    EXPECT_EQ(populator.GetAverageCarLength(), 471);
    // Half of 6000 is 3000, and 3000 / 471 gives 6 cars, rounded down.
    EXPECT_EQ(populator.TargetCarCount(), 6000 * 50 / 100 / 471);
    (void)shortTrack;
}

TEST_F(TrainGeneratorTest, SegmentsPerTrackLength)
{
    settings.passenger = false;
    settings.SetMaskBit(CARKIND_CABOOSE, false);
    // One unit below 1800, the length each of four equal parts of the 7200 track has. It stays in
    // one piece even with the highest draw.
    const int shortTrack = Straight(1799, 0);
    const int longTrack = Straight(7200, 1000);
    struct Case {
        int draw;
        int longSegments;
    } cases[] = {{0, 1}, {RAND15_MAX, 4}};
    for (const Case& c : cases) {
        TrainPopulatorEx populator(&layout, settings, coll, Always(c.draw));
        populator.MarkEligibleTracks();
        populator.BuildSegments();
        const auto& segs = populator.GetSegments();
        ASSERT_EQ(static_cast<int>(segs.size()), 1 + c.longSegments);
        EXPECT_EQ(segs[0].track, shortTrack);
        EXPECT_EQ(segs[0].end, 1799);
        EXPECT_EQ(segs.back().track, longTrack);
        EXPECT_EQ(segs.back().end, 7200);
        // The parts of a track are equal, so the last of four starts at 7200 - 1800 = 5400; a
        // single one starts at 0.
        EXPECT_EQ(segs.back().start, 7200 - 7200 / c.longSegments);
    }
    // Passenger cars keep the segments longer: at most 3 of a long track.
    settings.passenger = true;
    TrainPopulatorEx populator(&layout, settings, coll, Always(RAND15_MAX));
    populator.MarkEligibleTracks();
    populator.BuildSegments();
    // The short track still gives one segment; with three parts each piece of the long one is
    // 2400.
    EXPECT_EQ(populator.GetSegments().size(), 1u + 3u);
}

TEST_F(TrainGeneratorTest, TrainStandsAwayFromADeadEnd)
{
    const int dead = Straight(3000, 0);
    const int open = Straight(3000, 1000, false);
    settings.freight = settings.passenger = false; // an engine only
    settings.SetMaskBit(CARKIND_CABOOSE, false);
    settings.dieselShare = 100;
    TrainPopulatorEx populator(&layout, settings, coll, Seeded(1));
    Train* atDead = populator.MakeTrainForSegment({dead, 0, 1500});
    ASSERT_NE(atDead, nullptr);
    ASSERT_EQ(atDead->GetCarCount(), 1);
    const TrkPos& p = atDead->GetCars()[0].GetPos();
    EXPECT_EQ(p.GetTrackNumber(), dead);
    // The distance is that of the middle of the car: 1500 less half of the engine's 500 and a
    // margin of 30 gives 1220. The engine faces away from the dead end at 0.
    EXPECT_EQ(p.GetDistFromStart(), 1500 - 250 - 30);
    EXPECT_FALSE(p.IsHeadingToStart());
    EXPECT_FALSE(atDead->IsReversed());

    // Here the dead end is at 3000, so the front is at the start of the segment. The same half
    // length and margin are added to 1500, giving 1780.
    Train* atOpen = populator.MakeTrainForSegment({open, 1500, 3000});
    ASSERT_NE(atOpen, nullptr);
    const TrkPos& q = atOpen->GetCars()[0].GetPos();
    EXPECT_EQ(q.GetDistFromStart(), 1500 + 250 + 30);
    EXPECT_TRUE(q.IsHeadingToStart());

    // Too short for any car: no train is left behind.
    const int before = layout.GetTrains().GetCount();
    // The segment of 400 is shorter than the engine of 500.
    EXPECT_EQ(populator.MakeTrainForSegment({dead, 0, 400}), nullptr);
    EXPECT_EQ(layout.GetTrains().GetCount(), before);
}

TEST_F(TrainGeneratorTest, DieselShareChoosesTheEngine)
{
    const int track = Straight(3000, 0);
    settings.freight = settings.passenger = false;
    settings.SetMaskBit(CARKIND_CABOOSE, false);
    struct Case {
        int share;
        // The range for a share of 0 leaves room for two diesels in twenty draws, while a share of
        // 100 allows no steam engine at all.
        int steamAtLeast, steamAtMost;
    } cases[] = {{100, 0, 0}, {0, 18, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.share);
        settings.dieselShare = c.share;
        // Made once for the twenty trains, so that each takes further draws from the same
        // sequence.
        TrainPopulatorEx populator(&layout, settings, coll, Seeded(7));
        int steam = 0;
        for (int i = 0; i < 20; ++i) {
            Train* train = populator.MakeTrainForSegment({track, 0, 3000});
            ASSERT_NE(train, nullptr);
            const std::vector<int> kinds = Kinds(*train);
            if (kinds[0] == CARKIND_STEAM) {
                ++steam;
                // The collection's next type is a tender.
                EXPECT_EQ(kinds, (std::vector<int>{CARKIND_STEAM, CARKIND_TENDER}));
            } else
                EXPECT_EQ(kinds, (std::vector<int>{CARKIND_DIESEL}));
            // The train is taken away again, so each round starts with an empty track.
            layout.GetTrains().RemoveTrain(train, true, false);
        }
        EXPECT_GE(steam, c.steamAtLeast);
        EXPECT_LE(steam, c.steamAtMost);
    }
}

TEST_F(TrainGeneratorTest, CarsFillTheSegmentInOrder)
{
    const int track = Straight(6000, 0);
    settings.passenger = false;
    settings.dieselShare = 0; // steam
    settings.cabooseChance = 100;
    settings.engineChance = 100;
    // A steam engine with its tender, freight cars, then the caboose.
    TrainPopulatorEx populator(&layout, settings, coll, Seeded(3));
    Train* train = populator.MakeTrainForSegment({track, 0, 6000});
    ASSERT_NE(train, nullptr);
    const std::vector<int> kinds = Kinds(*train);
    // Engine, tender, at least one freight car and the caboose make four; fewer would leave the
    // loop below nothing to check.
    ASSERT_GE(kinds.size(), 4u);
    EXPECT_EQ(kinds[0], CARKIND_STEAM);
    EXPECT_EQ(kinds[1], CARKIND_TENDER);
    EXPECT_EQ(kinds.back(), CARKIND_CABOOSE);
    for (size_t i = 2; i + 1 < kinds.size(); ++i)
        EXPECT_TRUE(kinds[i] == CARKIND_BOXCAR || kinds[i] == CARKIND_GONDOLA) << kinds[i];
    EXPECT_LT(train->GetLength(), 6000);
    // All on the track, one behind the other.
    for (const Car& c : train->GetCars())
        EXPECT_EQ(c.GetPos().GetTrackNumber(), track);

    // With every freight kind left out no freight car is added.
    for (int kind = CARKIND_REEFER; kind <= CARKIND_FLATCAR; ++kind)
        settings.SetMaskBit(kind, false);
    TrainPopulatorEx noFreight(&layout, settings, coll, Seeded(3));
    // The first train still stands on this segment, which does not keep a second one from being
    // made there.
    Train* bare = noFreight.MakeTrainForSegment({track, 0, 6000});
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(Kinds(*bare), (std::vector<int>{CARKIND_STEAM, CARKIND_TENDER, CARKIND_CABOOSE}));
}

TEST_F(TrainGeneratorTest, SteamWithoutATenderStillTakesTwoPlaces)
{
    // A collection whose steam engine is followed by a boxcar.
    FakeCatalog other;
    // Making this catalog registers its manager over the fixture's until the test ends. The
    // populator below is handed the collection itself.
    other.Offer(CARKIND_STEAM, "ES", 500);
    other.Offer(CARKIND_BOXCAR, "X", 500);
    CarCollectionEx* noTender = other.Manager().FindCollectionByName("Fake", true);
    noTender->EnsureLoaded(nullptr);
    const int track = Straight(3000, 0);
    settings.passenger = false;
    settings.dieselShare = 0;
    settings.engineChance = 100;
    settings.kindMask = 1u << CARKIND_BOXCAR;
    // 2999 / 500 gives 5 places, too few to be cut down; the engine takes
    // two of them, leaving three boxcars, though a fourth would fit.
    TrainPopulatorEx populator(&layout, settings, noTender, Seeded(5));
    Train* train = populator.MakeTrainForSegment({track, 0, 2999});
    ASSERT_NE(train, nullptr);
    EXPECT_EQ(Kinds(*train), (std::vector<int>{CARKIND_STEAM, CARKIND_BOXCAR, CARKIND_BOXCAR,
                                               CARKIND_BOXCAR}));
    // Room for another car of 500 was left, so it was the count of places and not the length that
    // ended the train.
    EXPECT_LT(train->GetLength() + 500, 2999);
}

TEST_F(TrainGeneratorTest, RunReplacesTheTrainsOnTheChosenTracks)
{
    const int track = Straight(6000, 0);
    const int curveless = Straight(3000, 2000);
    Train* old = AddTrainOfCars(layout, 50, {501, 502}, track, 1000);
    // The run deletes the old train, so only its number may be used afterwards, not the pointer.
    const int oldNumber = old->id;
    TrainPopulatorEx populator(&layout, settings, coll, Seeded(11));
    const int target = populator.TargetCarCount();
    const int made = populator.Run();
    Trains& trains = layout.GetTrains();
    EXPECT_EQ(trains.FindTrain(oldNumber), nullptr);
    ASSERT_GT(trains.GetCount(), 0);
    int cars = 0;
    for (int i = 0; i < trains.GetCount(); ++i) {
        const Train* t = trains.GetTrainAt(i);
        cars += t->GetCarCount();
        for (const Car& c : t->GetCars())
            EXPECT_TRUE(c.GetPos().GetTrackNumber() == track ||
                        c.GetPos().GetTrackNumber() == curveless);
    }
    // The run returns the number of cars it placed, not of trains.
    EXPECT_EQ(made, cars);
    // It stops once the target is reached, or when the segments run out.
    EXPECT_TRUE(made >= target || static_cast<int>(populator.GetSegments().size()) ==
                                      trains.GetCount());
}

TEST_F(TrainGeneratorTest, CollectionWithoutCarTypesIsRefused)
{
    const int track = Straight(3000, 0);
    AddTrainOfCars(layout, 50, {501}, track, 1000);
    CarCollectionEx empty("Empty", "/nowhere/Empty.xml");
    ScriptedMessageBoxes boxes;
    TrainPopulatorEx populator(&layout, settings, &empty, Seeded(1));
    // The check and the estimate say nothing to the user; only the refused run puts up a message,
    // so one box is expected after all three calls.
    EXPECT_FALSE(populator.CanGenerate());
    EXPECT_EQ(populator.TargetCarCount(), 0);
    // A refusal is -1, which differs from a run that placed no cars.
    EXPECT_EQ(populator.Run(), -1);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_NE(boxes.LastText().Find("\"Empty\" has no car types"), -1);
    // Nothing was taken away.
    EXPECT_EQ(layout.GetTrains().GetCount(), 1);

    // No collection at all estimates with cars of 600, but a run is refused
    // and keeps the trains it could not replace.
    TrainPopulatorEx none(&layout, settings, nullptr, Seeded(1));
    EXPECT_EQ(none.GetAverageCarLength(), 600);
    // Half of 3000 is 1500, and 1500 / 600 gives 2. The estimate is above zero although no train
    // could be built, so it does not tell whether a run is possible.
    EXPECT_EQ(none.TargetCarCount(), 3000 * 50 / 100 / 600);
    EXPECT_EQ(none.Run(), -1);
    EXPECT_EQ(layout.GetTrains().GetCount(), 1);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_NE(boxes.LastText().Find("No car collection"), -1);
}
