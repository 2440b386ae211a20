// Finders, collectors, filter words, text match modes, bulk setters, the
// car-top ID labels and the hit tests of trains and their cars.
#include <gtest/gtest.h>

#include "RunningFixtures.h"
#include "foundation/StringHelpers.h"
#include "script/TScriptMgr.h"

namespace {

// Kind numbers of the built-in cars the tests add to the ones the shared fixtures already name.
// The filter tables below rely on them: the steam engine counts as an engine and its tender does
// not, the pullman is a closed passenger car, the gondola an open freight car.
constexpr int kSteam = 1, kTender = 2, kPullman = 3, kGondola = 7;

// The fixture builds trains on the shared network and turns sets of car pointers into car indices.
// Sets of pointers have no useful order of their own, so comparing indices makes the expected
// results readable and stable.
class TrainQueriesTest : public TrainNetwork {
protected:
    // Indices into cars of the cars in the set, in car order.
    static std::vector<int> Picked(const std::set<Car*>& set, const Train& train)
    {
        std::vector<int> out;
        // The constness is cast away only to match the key type of the set; the cars are not
        // changed.
        for (int i = 0; i < train.GetCarCount(); ++i)
            if (set.count(const_cast<Car*>(&train.GetCars()[i])))
                out.push_back(i);
        return out;
    }
    // Bound to the layout of the base class, which is constructed before this member.
    Trains& trains = layout.GetTrains();
};

} // namespace

TEST(CarFilterWords, WordsAreKnownWholeAndIgnoringCase)
{
    for (const char* word : {"loadable", "LOADED", "unloaded", "xo", "XO", "spotted", "unspotted",
                             "freight", "passenger", "Engine", "tender", "caboose", "closed",
                             "open", "eng_plus"})
        EXPECT_TRUE(IsCarFilterWord(word)) << word;
    // Part of a word, a trailing blank and a plain car name are all refused. The empty text is no
    // filter word either, though CollectCarsMatching() takes it to mean every car.
    for (const char* word : {"", "loaded ", "eng", "cars", "Boxcar"})
        EXPECT_FALSE(IsCarFilterWord(word)) << word;
}

TEST(TextMatchesByMode, EachModeAndEmptyTexts)
{
    // In these cases modes 0 and 2 accept a text that lies inside the pattern, as X in XM. Mode 3
    // is the reverse, as XMB holding xm, and mode 1 wants equal texts, ignoring case. Mode 4
    // accepts unequal texts such as T and XM. Modes outside 0 to 4 match nothing, and in modes 0,
    // 3 and 4 neither does an empty pattern.
    struct Case {
        const char* text;
        const char* pattern;
        int mode;
        bool expected;
    } cases[] = {
        {"X", "XM", 0, true},  {"X", "XM", 1, false}, {"X", "XM", 2, true},
        {"X", "XM", 3, false}, {"X", "XM", 4, true},  {"xm", "XM", 1, true},
        {"XMB", "xm", 3, true}, {"T", "XM", 0, false}, {"T", "XM", 4, true},
        {"X", "XM", 5, false}, {"X", "XM", -1, false}, {"", "XM", 4, false},
        {"X", "", 0, false},   {"X", "", 3, false},   {"X", "", 4, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextMatchesByMode(c.text, c.pattern, c.mode), c.expected)
            << c.text << " / " << c.pattern << " mode " << c.mode;
}

TEST(StrictNumbers, WholeTextsOnly)
{
    int32_t n = 7;
    EXPECT_TRUE(ParseLongStrict(" 12 ", n));
    EXPECT_EQ(n, 12);
    EXPECT_TRUE(ParseLongStrict("+3", n));
    EXPECT_EQ(n, 3);
    EXPECT_TRUE(ParseLongStrict("-4", n));
    EXPECT_EQ(n, -4);
    // No number can be read from the first three, 99999999999 does not fit in 32 bits, and a
    // second sign is not allowed. The output keeps its last good value, -4.
    for (const char* bad : {"", " ", "x", "99999999999", "+-1"})
        EXPECT_FALSE(ParseLongStrict(bad, n)) << bad;
    EXPECT_EQ(n, -4);
    // A number followed by more text is refused but kept.
    for (const auto& [bad, kept] : {std::pair{"42a", 42}, {"1 2", 1}, {"2.0", 2}, {"0x10", 0}}) {
        // Reset for each text, so that the value seen afterwards comes from this parse. Reading is
        // decimal and stops at the first other character: "2.0" leaves 2, and "0x10" leaves the 0
        // before the x. Callers must check the result and not the number.
        n = -4;
        EXPECT_FALSE(ParseLongStrict(bad, n)) << bad;
        EXPECT_EQ(n, kept) << bad;
    }
    // Blanks after the number are not counted as further text.
    EXPECT_TRUE(ParseLongStrict("42 ", n));
    EXPECT_EQ(n, 42);
    double d = 0;
    EXPECT_TRUE(ParseDoubleStrict("1.5e3", d));
    EXPECT_EQ(d, 1500.0);
    EXPECT_TRUE(ParseDoubleStrict("2.0 ", d));
    EXPECT_EQ(d, 2.0);
    EXPECT_TRUE(ParseDoubleStrict("-1.5e2", d));
    EXPECT_EQ(d, -150.0);
    // A comma is not taken as a decimal point, and digits after a leading word do not make a
    // number.
    for (const char* bad : {"", "2,5", "2.0x", "Train2"})
        EXPECT_FALSE(ParseDoubleStrict(bad, d)) << bad;
}

TEST_F(TrainQueriesTest, FilterWordsTakeTheCarsOfTheirTable)
{
    // 0 diesel, 1 steam, 2 tender, 3 pullman, 4 boxcar (loaded, spotted),
    // 5 boxcar (excluded), 6 gondola (loaded), 7 caboose.
    t.FindTrack(spur)->tag = "Yard";
    Train* train = MakeTrain(
        {kDiesel, kSteam, kTender, kPullman, kBoxcar, kBoxcar, kGondola, kCaboose}, At(spur, 2500));
    std::vector<Car>& cars = train->GetCars();
    cars[4].SetLoad(true, "goods");
    // The destination differs from the track's tag in case only, yet the car counts as spotted.
    cars[4].SetDest("yard");
    // Exclusion alone does not make a car unloadable: car 5 stays under "loadable" and "unloaded"
    // and is left out only where excluded cars are ruled out by name.
    cars[5].SetExcludedFromOps(true);
    cars[6].SetLoad(true, "coal");
    // Some words cover less than they seem to. "unloaded" takes only loadable cars without a load,
    // 3 and 5, so the engines are not in it, while "unspotted" takes all cars but number 4. A word
    // that is not known, such as "boxcar" or "loaded " with its blank, selects nothing, whereas
    // the empty text selects everything.
    struct Case {
        const char* word;
        std::vector<int> cars;
    } cases[] = {
        {"", {0, 1, 2, 3, 4, 5, 6, 7}},
        {"loadable", {3, 4, 5, 6}},
        {"LoAdEd", {4, 6}},
        {"loaded ", {}},
        {"unloaded", {3, 5}},
        {"xo", {5}},
        {"spotted", {4}},
        {"unspotted", {0, 1, 2, 3, 5, 6, 7}},
        {"freight", {4, 5, 6}},
        {"passenger", {3}},
        {"engine", {0, 1}},
        {"tender", {2}},
        {"caboose", {7}},
        {"closed", {3, 4, 5}},
        {"open", {6}},
        {"eng_plus", {0, 1, 2, 7}},
        {"boxcar", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        std::set<Car*> got;
        // The set is new for each word, so no result can carry over from the word before.
        trains.CollectCarsMatching(got, c.word);
        EXPECT_EQ(Picked(got, *train), c.cars);
    }

    // The tests of CollectCars combine; an emptied train is left out.
    std::set<Car*> got;
    trains.CollectLoadableNonXoCars(got);
    // The loadable cars are 3, 4, 5 and 6; taking out the excluded car 5 leaves three.
    EXPECT_EQ(Picked(got, *train), (std::vector<int>{3, 4, 6}));
    got.clear();
    trains.CollectEngines(got);
    EXPECT_EQ(Picked(got, *train), (std::vector<int>{0, 1}));
    got.clear();
    // Both conditions must hold: of the loadable cars 3 to 6 only car 4 is spotted.
    trains.CollectCars(got, {.loadable = true, .spotted = true});
    EXPECT_EQ(Picked(got, *train), (std::vector<int>{4}));
    got.clear();
    // The cars are still in the train; the flag by itself keeps them out of the collection.
    train->flags |= TRNF_EMPTIED;
    trains.CollectCars(got);
    EXPECT_TRUE(got.empty());
}

TEST_F(TrainQueriesTest, AarCodesByModeAndAsASet)
{
    Train* train = MakeTrain({kBoxcar, kBoxcar, kGondola, kDiesel}, At(spur, 2500));
    // The two overrides differ only in case, so they have to match alike and count as one code
    // below.
    train->GetCars()[0].SetAarOverride("XM");
    train->GetCars()[1].SetAarOverride("xm");
    std::set<Car*> got;
    // Mode 3 looks for the X inside the code of the car, which both XM spellings contain.
    trains.CollectCarsByAarCode(got, "X", 3);
    EXPECT_EQ(Picked(got, *train), (std::vector<int>{0, 1}));
    got.clear();
    // Mode 2 looks for the car's code inside the given text: ED lies in EDX, XM does not.
    trains.CollectCarsByAarCode(got, "EDX", 2);
    EXPECT_EQ(Picked(got, *train), (std::vector<int>{3}));

    std::set<Car*> all;
    trains.CollectCars(all);
    StrSet codes;
    CollectAarCodes(codes, all);
    // Four cars give three codes, because XM and xm fall together. The set is ordered, and the
    // diesel's ED comes first.
    ASSERT_EQ(codes.size(), 3u);
    EXPECT_EQ(codes.count("XM"), 1u);
    EXPECT_EQ(*codes.begin(), "ED");
}

TEST_F(TrainQueriesTest, FindTrainByNumberNameOrCar)
{
    Train* first = MakeTrain({kDiesel, kBoxcar}, At(spur, 2500));
    Train* second = MakeTrain({kBoxcar, kBoxcar}, At(main, 1500));
    Train* third = MakeTrain({kCaboose}, At(s2B, 500));
    first->SetName("Local");
    second->GetCars()[1].SetLabel("BX77");
    // Far above the train numbers in use, so that "40" can only be found as a car number.
    third->GetCars()[0].id = 40;

    // The text may be a train number, a name, a car label or a car number. Numbers may have blanks
    // around them and lose their fraction, so "2.9" still means train 2. The default name "Train3"
    // works for the third train, which has no name of its own.
    struct Case {
        const char* text;
        Train* expected;
    } cases[] = {
        {"2", second},     {" 2 ", second},  {"2.0", second},  {"2.9", second},
        {"local", first},  {"Train3", third}, {"bx77", second}, {"40", third},
        {"Express", nullptr}, {"9", nullptr},  {"", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(trains.FindTrain(CString(c.text)), c.expected) << c.text;

    // The default name matches only with display names; a name of its own
    // hides the default one.
    EXPECT_EQ(trains.FindTrainByName("Train3"), nullptr);
    int index = -1;
    EXPECT_EQ(trains.FindTrainByName("train3", &index, true), third);
    // The index is the place in the list counted from zero, not the train number.
    EXPECT_EQ(index, 2);
    // The first train is called Local, so its default name no longer leads to it.
    EXPECT_EQ(trains.FindTrain(CString("Train1")), nullptr);
    EXPECT_TRUE(trains.HasTrainNamed("LOCAL"));
    EXPECT_FALSE(trains.HasTrainNamed("Train3"));

    // Names are looked for among live trains only, numbers among all.
    first->flags |= TRNF_EMPTIED;
    EXPECT_EQ(trains.FindTrain(CString("Local")), nullptr);
    EXPECT_EQ(trains.FindTrain(CString("1")), first);
}

TEST_F(TrainQueriesTest, CarsByNumberTrackTypeAndNeighbour)
{
    Train* a = MakeTrain({kDiesel, kBoxcar, kBoxcar}, At(spur, 2500));
    Train* b = MakeTrain({kBoxcar, kCaboose}, At(main, 1500));
    int index = -1;
    EXPECT_EQ(trains.FindTrainByCarId(b->GetCars()[1].id, index), b);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(trains.FindTrainByCarId(999, index), nullptr);
    EXPECT_TRUE(a->ContainsCarId(a->GetCars()[2].id));
    // The index argument is optional; the call above does without it.
    EXPECT_FALSE(a->ContainsCarId(b->GetCars()[0].id, &index));

    EXPECT_EQ(trains.FindTrainOnTrack(main), b);
    EXPECT_EQ(trains.FindTrainOnTrack(sid2), nullptr);
    std::set<Car*> onTracks;
    trains.CollectCarsOnTracks(onTracks, {main, sid2});
    EXPECT_EQ(Picked(onTracks, *b), (std::vector<int>{0, 1}));
    // Picked() sees only the cars of the train it is given, so the size is checked as well to rule
    // out cars of the other train.
    EXPECT_EQ(onTracks.size(), 2u);
    std::set<Train*> trainsOn;
    // A track number of 0 in the set is harmless and adds no train.
    trains.CollectTrainsOnTracks(trainsOn, {spur, main, 0});
    EXPECT_EQ(trainsOn, (std::set<Train*>{a, b}));

    EXPECT_TRUE(a->HasLoadableCar());
    // An engine and a caboose carry no load, so this train has nothing to offer.
    EXPECT_FALSE(MakeTrain({kDiesel, kCaboose}, At(s2B, 500))->HasLoadableCar());

    // The car ahead is toward the front, which a reversed train has last.
    std::vector<Car>& cars = a->GetCars();
    EXPECT_EQ(a->GetCarAhead(cars[1]), &cars[0]);
    EXPECT_EQ(a->GetCarAhead(cars[0]), nullptr);
    EXPECT_EQ(a->GetCarAhead(b->GetCars()[0]), nullptr);
    // Reversing leaves the order of the cars in the vector alone and changes only which end is the
    // front. The car ahead of car 1 was car 0 and is now car 2.
    a->Reverse();
    EXPECT_EQ(a->GetCarAhead(cars[1]), &cars[2]);
    EXPECT_EQ(a->GetCarAhead(cars[2]), nullptr);
}

TEST_F(TrainQueriesTest, DestinationBlockIsTheRunAroundTheCar)
{
    Train* train = MakeTrain({kBoxcar, kBoxcar, kBoxcar, kBoxcar, kBoxcar, kBoxcar}, At(spur, 2800));
    std::vector<Car>& cars = train->GetCars();
    const char* dests[] = {"Mill", "Yard", "yard", "Yard", "Mill", "Yard"};
    for (int i = 0; i < 6; ++i)
        cars[i].SetDest(dests[i]);
    // Filled beforehand to show that the result replaces the old contents.
    std::vector<Car*> block{&cars[0]};
    // The block grows both ways from car 2 while the destination stays the same, ignoring case.
    // That gives cars 1 to 3; car 5 is also bound for the Yard but is cut off by car 4.
    train->FindDestinationBlock(cars[2], block);
    EXPECT_EQ(block, (std::vector<Car*>{&cars[1], &cars[2], &cars[3]}));
    train->FindDestinationBlock(cars[0], block);
    EXPECT_EQ(block, (std::vector<Car*>{&cars[0]}));
    // A car that is not in the train yields an empty block and does not leave the previous one
    // standing.
    Car stranger;
    train->FindDestinationBlock(stranger, block);
    EXPECT_TRUE(block.empty());
}

TEST_F(TrainQueriesTest, LabelsIgnoreCaseAndDefaultsAreMade)
{
    Train* a = MakeTrain({kDiesel, kBoxcar}, At(spur, 2500));
    Train* b = MakeTrain({kBoxcar}, At(main, 1500));
    a->GetCars()[1].SetLabel("SP100");
    EXPECT_TRUE(trains.IsCarLabelUsed("sp100"));
    // The second argument is the car that wants the label, and a label it already holds itself
    // does not count as taken. Here another car has it; in the next check it is the car's own.
    EXPECT_FALSE(trains.IsCarLabelFree("Sp100", &b->GetCars()[0]));
    EXPECT_TRUE(trains.IsCarLabelFree("sp100", &a->GetCars()[1]));
    EXPECT_TRUE(trains.IsCarLabelFree("UP1"));

    // A car without a label is given its default one by the walk.
    b->GetCars()[0].SetLabel("");
    const CString made = b->GetCars()[0].MakeDefaultLabel();
    EXPECT_TRUE(trains.IsCarLabelUsed(made));
    EXPECT_EQ(b->GetCars()[0].GetLabel(false), made);
    EXPECT_EQ(trains.FindCarByLabel(made, false), &b->GetCars()[0]);
    // Car numbers written as text are found only when the flag allows it; without it the labels
    // alone are searched.
    const CString number = IntToStr(a->GetCars()[0].id);
    EXPECT_EQ(trains.FindCarByLabel(number, true), &a->GetCars()[0]);
    EXPECT_EQ(trains.FindCarByLabel(number, false), nullptr);

    // The label collectors append. The entry kept here and one engine make 2, and the two boxcars
    // bring the list to 4.
    std::vector<CString> labels{"kept"};
    trains.CollectEngineLabels(labels);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[1], a->GetCars()[0].GetLabel(false));
    trains.CollectLoadableCarLabels(labels);
    EXPECT_EQ(labels.size(), 4u);
}

TEST_F(TrainQueriesTest, CountsAddUpAndCollectionsAreListedOnce)
{
    t.FindTrack(spur)->tag = "Yard";
    Train* train = MakeTrain({kDiesel, kPullman, kBoxcar, kBoxcar}, At(spur, 2500));
    std::vector<Car>& cars = train->GetCars();
    cars[2].SetDest("Yard");
    cars[3].SetExcludedFromOps(true);
    // The two spellings of this name count as one collection, listed as the first car spells it.
    cars[1].SetCollectionName("Coaches");
    cars[2].SetCollectionName("coaches");
    cars[3].SetCollectionName("Freight");

    CarCounts counts;
    trains.CountCars(counts);
    // Counting again adds to the totals instead of starting over, so four cars become 8 and the
    // three loadable ones 6. A caller who wants fresh totals must pass new counts.
    trains.CountCars(counts);
    EXPECT_EQ(counts.cars, 8);
    EXPECT_EQ(counts.loadable, 6);
    EXPECT_EQ(counts.excluded, 2);
    EXPECT_EQ(counts.engines, 2);
    EXPECT_EQ(counts.spotted, 2);
    EXPECT_EQ(counts.unspotted, 6);
    EXPECT_EQ(counts.passenger, 2);

    // Unlike the label collectors, this list is replaced, and it is emptied when no car is left.
    std::vector<CString> names{"stale"};
    EXPECT_TRUE(trains.ListUsedCollections(names));
    EXPECT_EQ(names, (std::vector<CString>{"Coaches", "Freight"}));
    trains.Clear();
    EXPECT_FALSE(trains.ListUsedCollections(names));
    EXPECT_TRUE(names.empty());
}

TEST_F(TrainQueriesTest, BulkSettersOverTheCars)
{
    t.FindTrack(spur)->tag = "Yard";
    Train* train = MakeTrain({kDiesel, kPullman, kBoxcar, kCaboose}, At(spur, 2500));
    std::vector<Car>& cars = train->GetCars();
    // Names a load while the car is still empty; loading it later has to keep that name.
    cars[2].SetLoad(false, "grain");

    // Only loadable cars are touched, so the engine and the caboose stay unloaded.
    train->SetAllLoaded(true);
    EXPECT_FALSE(cars[0].IsLoaded());
    EXPECT_TRUE(cars[2].IsLoaded());
    EXPECT_EQ(cars[2].GetLoadName(), "grain");
    EXPECT_FALSE(cars[3].IsLoaded());

    trains.SetCarFlags(CARF_HILITE, true);
    // One of the bits in the mask is enough: all four cars are highlighted, but none has been
    // taken out of operations yet.
    EXPECT_EQ(trains.CollectFlaggedCars(CARF_HILITE | CARF_NO_OPS).size(), 4u);
    train->SetCarFlags(CARF_HILITE, false);
    EXPECT_TRUE(trains.CollectFlaggedCars(CARF_HILITE).empty());

    // Engines, cabooses and passenger cars leave operations, spotted where they stand.
    trains.FlagXoCars();
    const std::vector<Car*> xo = trains.CollectFlaggedCars(CARF_NO_OPS);
    EXPECT_EQ(xo, (std::vector<Car*>{&cars[0], &cars[1], &cars[3]}));
    // The destination becomes the tag of the track below the car, which is what makes it spotted.
    EXPECT_EQ(cars[1].GetDest(), "Yard");
    EXPECT_TRUE(cars[3].IsSpotted());
    EXPECT_TRUE(cars[2].GetDest().IsEmpty());
}

TEST_F(TrainQueriesTest, LabelStateAndScopes)
{
    t.FindTrack(spur)->tag = "Yard";
    Train* a = MakeTrain({kDiesel, kBoxcar, kBoxcar}, At(spur, 2500));
    Train* b = MakeTrain({kBoxcar, kBoxcar}, At(main, 1500));
    EXPECT_EQ(trains.GetCarLabelState(0), 0); // nothing selected
    // The scopes start from this car: 0 is the car itself, 1 its train and 2 all trains. An
    // unknown scope such as 7 gives state 0.
    trains.SelectCar(&b->GetCars()[1]);
    // Marked as in place first, to show that changing labels takes the mark away.
    layout.GetScripts().GetRewindPoint().SetTrainsInPlace(true);

    trains.ShowCarLabels(0, true);
    EXPECT_TRUE(b->GetCars()[1].HasFlags(CARF_LABEL_ON_TOP));
    EXPECT_FALSE(layout.GetScripts().GetRewindPoint().IsInPlace());
    EXPECT_TRUE(trains.IsRedrawRequested());
    // This flag turns up in the state as 0x200, next to the 1 for a label that is shown; together
    // they make 0x201.
    b->GetCars()[1].flags |= 0x80000000u;
    EXPECT_EQ(trains.GetCarLabelState(0), 0x201);
    EXPECT_EQ(trains.GetCarLabelState(1), 0x201);
    EXPECT_EQ(trains.GetCarLabelState(2), 0x201);
    EXPECT_EQ(trains.GetCarLabelState(7), 0);

    std::set<int32_t> ids;
    trains.CollectCarIds(ids, true);
    EXPECT_EQ(ids, (std::set<int32_t>{b->GetCars()[1].id}));
    trains.CollectCarIds(ids, false);
    EXPECT_EQ(ids.size(), 5u);

    trains.ShowCarLabels(1, false);
    EXPECT_EQ(b->GetCarLabelState(), 0);
    // The low byte alone tells whether a label is shown, so it must be masked out before it is
    // compared with 0.
    EXPECT_EQ(trains.GetCarLabelState(0) & 0xFF, 0);
    EXPECT_EQ(trains.GetCarLabelState(0), 0x200); // the bits come with the car either way
    trains.ShowCarLabels(2, true);
    EXPECT_EQ(trains.CollectFlaggedCars(CARF_LABEL_ON_TOP).size(), 5u);

    // Spotted cars hide their label, the others show it.
    a->GetCars()[1].SetDest("Yard");
    // Cleared so that the request seen below comes from the next call.
    trains.SetRedrawRequest(false);
    // The result tells whether a label changed. Of five labelled cars the spotted one loses its
    // label and four keep theirs; a second call finds nothing to do and returns false.
    EXPECT_TRUE(trains.ShowLabelsOnUnspottedCars());
    EXPECT_TRUE(trains.IsRedrawRequested());
    const std::vector<Car*> shown = trains.CollectFlaggedCars(CARF_LABEL_ON_TOP);
    EXPECT_EQ(shown.size(), 4u);
    EXPECT_FALSE(a->GetCars()[1].HasFlags(CARF_LABEL_ON_TOP));
    EXPECT_FALSE(trains.ShowLabelsOnUnspottedCars());
}

TEST_F(TrainQueriesTest, ClickOnACouplingOrInsideACar)
{
    // Cars 100 long, front first toward the spur's end.
    Train* train = MakeTrain({kBoxcar, kBoxcar, kBoxcar}, At(spur, 2500));
    const std::vector<Car>& cars = train->GetCars();
    const CPoint coupling = train->GetCouplingPoint(0, 1);
    // The default point stands for "no coupling", so a real one must differ from it.
    ASSERT_NE(coupling, CPoint());
    EXPECT_EQ(coupling.y, 4000);
    EXPECT_GT(coupling.x, cars[1].GetPos().GetPoint().x);
    EXPECT_LT(coupling.x, cars[0].GetPos().GetPoint().x);
    // Cars 0 and 2 have a car between them and share no coupling.
    EXPECT_EQ(train->GetCouplingPoint(0, 2), CPoint());

    UncouplePair pair;
    ASSERT_TRUE(train->HitTestCoupling(coupling, pair, 25));
    // The pair holds the numbers of the train and cars, not their places in the lists.
    EXPECT_EQ(pair.train, train->id);
    EXPECT_EQ(pair.carA, cars[0].id);
    EXPECT_EQ(pair.carB, cars[1].id);

    // A value no hit test gives back here, so that an untouched output can be told from a miss.
    int carIndex = -7;
    // The return value is the index of the train. A point on the coupling belongs to both cars,
    // and the first of them, car 0, is reported.
    EXPECT_EQ(trains.HitTest(coupling, 0, carIndex), 0);
    EXPECT_EQ(carIndex, 0);
    // Inside the middle car, away from its ends.
    EXPECT_EQ(trains.HitTest(cars[1].GetPos().GetPoint(), 0, carIndex), 0);
    EXPECT_EQ(carIndex, 1);
    EXPECT_EQ(train->FindCarAt(cars[2].GetPos().GetPoint(), 0), 2);
    // This point is 500 away from the track at y 4000, well outside the cars. With trains present,
    // a miss sets the car index to -1.
    EXPECT_EQ(trains.HitTest(CPoint(2500, 4500), 0, carIndex), -1);
    EXPECT_EQ(carIndex, -1);

    Trains none(&layout);
    carIndex = -7;
    EXPECT_EQ(none.HitTest(coupling, 0, carIndex), -1);
    // Without trains the car index is not even written, so only the return value tells a hit from
    // a miss.
    EXPECT_EQ(carIndex, -7);
}
