// Cars: the built-in kinds and their profile entries, construction and
// numbering, loads, labels, class tests, copies and the undo record.
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "Profile.h"
#include "foundation/QXElement.h"
#include "foundation/StringHelpers.h"
#include "trains/AarCodes.h"
#include "trains/TrainFixtures.h"

namespace {

TEST(CarKinds, NamesAndBuiltInDefaults)
{
    EXPECT_EQ(GetCarKindCount(), 12);
    EXPECT_EQ(GetCarKindName(0), "Diesel");
    EXPECT_EQ(GetCarKindName(11), "Caboose");
    // A number outside 0 to 11, on either side, gives an empty name, while the display name gives
    // a visible placeholder.
    EXPECT_EQ(GetCarKindName(12), "");
    EXPECT_EQ(GetCarKindName(-1), "");
    EXPECT_EQ(GetCarKindDisplayName(12), "<unknown>");
    EXPECT_EQ(FindCarKindByName("tANKCAR"), 9);
    EXPECT_EQ(FindCarKindByName("Stockcar"), -1);

    // Colours are written as decimal COLORREF values with red in the lowest byte: RGB(255, 255,
    // 51) is 255 + 255 * 256 + 51 * 65536 = 3407871. The load part is left out when the kind has
    // no load.
    EXPECT_EQ(FormatKindDefaults(GetCarKindRecord(0)), "oc=3407871 fc=10027008 len=552 wid=138");
    EXPECT_EQ(FormatKindDefaults(GetCarKindRecord(9)),
              "oc=9868950 fc=16777113 len=552 wid=110 load=liquid");
    // The starting values of 1 show whether a failed call writes to its output arguments; len must
    // still be 1 after kind 12 is refused.
    int len = 1, wid = 1;
    COLORREF outl = 1, fill = 1;
    EXPECT_FALSE(GetCarKindDefaults(12, len, wid, outl, fill));
    EXPECT_EQ(len, 1);
    ASSERT_TRUE(GetCarKindDefaults(11, len, wid, outl, fill));
    EXPECT_EQ(fill, RGB(255, 0, 0));
}

TEST(CarKinds, ProfileEntriesOverTheTableAndBack)
{
    ScopedTestHome home;
    KindTableGuard guard;
    // No load part: the kind keeps its load. Numbers that do not parse
    // keep the current values.
    WriteProfileString("CarDefs", "Boxcar", "oc=1 fc=2 len=600 wid=140");
    // Nothing in this entry parses, so Hopper must come out of the load with all its built-in
    // values, the load included.
    WriteProfileString("CarDefs", "Hopper", "garbage");
    WriteProfileString("CarDefs", "Flatcar", "oc=5 fc=6 len=700 wid=150 load=pipes");
    LoadCarKindDefaults();
    EXPECT_EQ(FormatKindDefaults(GetCarKindRecord(8)), "oc=1 fc=2 len=600 wid=140 load=goods");
    EXPECT_EQ(FormatKindDefaults(GetCarKindRecord(6)),
              "oc=8816262 fc=12632256 len=552 wid=138 load=coal");
    EXPECT_EQ(GetCarKindRecord(10).load, "pipes");
    // Kinds without an entry keep the built-in values.
    EXPECT_EQ(GetCarKindRecord(0).len, 552);

    // Saving writes out the whole record of a kind: Boxcar's entry gains the load part it lacked,
    // and Diesel gets an entry though it had none before.
    SaveCarKindDefaults();
    EXPECT_EQ(GetProfileString("CarDefs", "Boxcar"), "oc=1 fc=2 len=600 wid=140 load=goods");
    EXPECT_EQ(GetProfileString("CarDefs", "Diesel"), "oc=3407871 fc=10027008 len=552 wid=138");
}

TEST(CarKinds, FactoryTableRowByRow)
{
    // The position of a row is the kind number, which other tests use directly, such as 8 for
    // Boxcar and 9 for Tankcar. Reordering the table would change what those numbers mean.
    struct Row {
        const char* name;
        int len, wid;
        COLORREF outl, fill;
        const char* load;
    } rows[] = {
        {"Diesel", 552, 138, RGB(255, 255, 51), RGB(0, 0, 153), ""},
        {"Steam", 483, 138, RGB(128, 128, 128), RGB(0, 0, 0), ""},
        {"Tender", 414, 138, RGB(120, 120, 120), RGB(0, 0, 0), ""},
        {"Pullman", 689, 138, RGB(0, 0, 0), RGB(128, 128, 0), ""},
        {"Baggage", 689, 138, RGB(0, 0, 0), RGB(128, 128, 0), ""},
        {"Reefer", 552, 138, RGB(134, 134, 134), RGB(255, 255, 255), "perishables"},
        {"Hopper", 552, 138, RGB(134, 134, 134), RGB(192, 192, 192), "coal"},
        {"Gondola", 552, 138, RGB(134, 134, 134), RGB(192, 192, 192), "logs"},
        {"Boxcar", 552, 138, RGB(102, 51, 0), RGB(204, 102, 0), "goods"},
        {"Tankcar", 552, 110, RGB(150, 150, 150), RGB(153, 255, 255), "liquid"},
        {"Flatcar", 552, 138, RGB(102, 51, 0), RGB(204, 102, 0), "crate"},
        {"Caboose", 552, 138, RGB(95, 95, 95), RGB(255, 0, 0), ""},
    };
    KindTableGuard guard;
    // Puts the built-in values back first, so that the comparison does not depend on entries
    // loaded earlier into the shared table.
    ResetCarKindDefaults();
    for (int k = 0; k < 12; ++k) {
        const CarKindRecord r = GetCarKindRecord(k);
        EXPECT_EQ(GetCarKindName(k), rows[k].name);
        EXPECT_EQ(r.len, rows[k].len) << k;
        EXPECT_EQ(r.wid, rows[k].wid) << k;
        EXPECT_EQ(r.outl, rows[k].outl) << k;
        EXPECT_EQ(r.fill, rows[k].fill) << k;
        EXPECT_EQ(r.load, rows[k].load) << k;
    }
}

TEST(CarKinds, BlackSteamAndTenderRestoreEveryKind)
{
    ScopedTestHome home;
    KindTableGuard guard;
    WriteProfileString("CarDefs", "Boxcar", "oc=1 fc=2 len=600 wid=140");
    // Outline and fill of 0 for both Steam and Tender make the load drop all the entries. Boxcar's
    // entry is valid by itself, yet its length comes back as 552 and not 600.
    WriteProfileString("CarDefs", "Steam", "oc=0 fc=0 len=483 wid=138");
    WriteProfileString("CarDefs", "Tender", "oc=0 fc=0 len=414 wid=138");
    LoadCarKindDefaults();
    EXPECT_EQ(GetCarKindRecord(8).len, 552);
    EXPECT_EQ(GetCarKindRecord(1).outl, RGB(128, 128, 128));
}

TEST(Car, OutsideATrainItHasNoNumberAndNoTrack)
{
    // Without a train there is no layout to reach, so the tracks are null, and the car does not
    // count as the rear one.
    Car car;
    EXPECT_EQ(car.id, 0);
    EXPECT_EQ(car.type, RRT_CAR);
    EXPECT_EQ(car.GetKind(), -1);
    EXPECT_EQ(car.GetTracks(), nullptr);
    EXPECT_FALSE(car.IsOnTrack());
    EXPECT_EQ(car.GetTrackNumber(), 0);
    EXPECT_FALSE(car.IsRearCar());
    EXPECT_EQ(car.GetAarCode(), "");
    car.GetPos().SetTrackNumber(4);
    car.GetPos().SetDistFromStart(120);
    car.GetPos().SetHeadingToStart(true);
    // The text holds the track number, the distance from the track's start and 1 for heading to
    // the start.
    EXPECT_EQ(car.GetPositionText(), "(4,120,1)");
}

TEST(Car, OfKindTakesTheKindDefaultsAndTheTrainsNextNumber)
{
    Layout layout;
    Trains& trains = layout.GetTrains();
    Train* train = AddTrainOfKinds(trains, {8, 9});
    // This reference points into the train's car vector. It stays valid below because CarOfKind
    // only returns a car and does not add it to the train.
    const Car& tank = train->GetCars()[1];
    EXPECT_EQ(train->GetCars()[0].id, 1);
    EXPECT_EQ(tank.id, 2);
    EXPECT_TRUE(trains.IsCarIdUsed(2));
    EXPECT_EQ(tank.GetWidth(), 110);
    EXPECT_EQ(tank.GetFill(), RGB(153, 255, 255));
    // The car finds the layout's tracks through its train; it was not given them directly.
    EXPECT_EQ(tank.GetTracks(), &layout.GetTracks());
    EXPECT_FALSE(tank.IsLinked());
    EXPECT_EQ(tank.GetAarCode(), "T");
    EXPECT_TRUE(tank.IsRearCar());

    // While the set is frozen (a file is being read) new cars get 0.
    trains.GetCarIds().SetFrozen(true);
    EXPECT_EQ(Car::CarOfKind(train, 8).id, 0);
    trains.GetCarIds().SetFrozen(false);
    // The car made while the set was frozen used up no number, so the next one after 1 and 2 is 3.
    EXPECT_EQ(Car::CarOfKind(train, 8).id, 3);
}

TEST(Car, OfKindLinksToTheDefaultCollectionsType)
{
    FakeCatalog catalog;
    // The type differs from the built-in Boxcar in code, length and load, so the checks show which
    // source each value came from.
    catalog.Offer(8, "XM", 640, "lumber");
    ScopedModelServices scope(catalog);
    const Car car = Car::CarOfKind(nullptr, 8);
    EXPECT_TRUE(car.IsLinked());
    EXPECT_EQ(car.GetCollectionName(), "Fake");
    EXPECT_TRUE(StrEndsWith(car.GetCollFile(), "Fake.xml"));
    EXPECT_EQ(car.GetLinkedTypeName(), "Boxcar");
    EXPECT_EQ(car.GetLength(), 640);
    EXPECT_EQ(car.GetWidth(), 120);
    EXPECT_EQ(car.GetLoadName(), "lumber");
    // The outline is still that of the built-in kind, while length, width and load come from the
    // type.
    EXPECT_EQ(car.GetOutline(), RGB(102, 51, 0));
    EXPECT_EQ(car.GetAarCode(), "XM");
    // A kind without a type stays unlinked with its own defaults.
    const Car hopper = Car::CarOfKind(nullptr, 6);
    EXPECT_FALSE(hopper.IsLinked());
    EXPECT_EQ(hopper.GetLength(), 552);
}

TEST(Car, LoadsKeepTheirNameWhenUnloaded)
{
    FakeCatalog catalog;
    ScopedModelServices scope(catalog);
    Layout layout;
    Train* train = AddTrainOfKinds(layout.GetTrains(), {8});
    Car& car = train->GetCars()[0];
    car.SetLoad(true, "coal");
    EXPECT_TRUE(car.IsLoaded());
    EXPECT_EQ(car.GetLoadName(), "coal");
    // The text "<NONE>" does not replace the name: the car stays loaded and "coal" remains.
    car.SetLoad(true, "<NONE>");
    EXPECT_TRUE(car.IsLoaded());
    EXPECT_EQ(car.GetLoadName(), "coal");
    car.SetLoad(false, "");
    EXPECT_FALSE(car.IsLoaded());
    EXPECT_EQ(car.GetLoadName(), "coal");
    // Loading, a loaded car's name changing (to none here) and unloading
    // each tell the car reports.
    EXPECT_EQ(catalog.reportKinds, (std::vector<int>{8, 8, 8}));

    // "MT" wipes the load name, unlike the empty text above, which unloads the car and leaves the
    // name in place.
    for (const char* empty : {"MT", "mt"}) {
        car.SetLoad(false, empty);
        EXPECT_FALSE(car.HasLoadName()) << empty;
    }
    // A name can be set on a car that is not loaded, so HasLoadName says nothing about IsLoaded.
    car.SetLoad(false, "goods");
    EXPECT_TRUE(car.HasLoadName());
}

TEST(Car, DefaultLabelIsTheAarCodeAndNumber)
{
    Car car = CarOfKindNumbered(8, 12);
    EXPECT_EQ(car.GetLabel(false), "");
    // GetLabelOrDefault builds the text without storing it, so the next GetLabel(false) is still
    // empty. GetLabel(true) does store it, and from then on GetLabel(false) returns "X12" as well.
    EXPECT_EQ(car.GetLabelOrDefault(), "X12");
    EXPECT_EQ(car.GetLabel(false), "");
    EXPECT_EQ(car.GetLabel(true), "X12");
    EXPECT_EQ(car.GetLabel(false), "X12");
    // The override takes the place of the kind's code "X" in a newly made default label.
    car.SetAarOverride("XM");
    EXPECT_EQ(car.MakeDefaultLabel(), "XM12");
}

// The class tests read the type's code; the car's own code only relabels
// it, whichever class that code would give.
TEST(Car, ClassTestsFollowTheTypeNotTheOverride)
{
    struct Case {
        const char* code;
        bool engine, steam, diesel, tender, caboose, passenger, freight, closed;
    };
    // The lower-case "ed" shows that case does not matter. "EP" is an engine and passenger stock
    // at once, and the open cars "GB" and "H" are the ones that are not closed. The empty code
    // counts as closed freight.
    const Case cases[] = {
        {"ES", true, true, false, false, false, false, false, true},
        {"ed", true, false, true, false, false, false, false, true},
        {"EE", true, false, true, false, false, false, false, true},
        {"EP", true, false, true, false, false, true, false, true},
        {"ET", false, false, false, true, false, false, false, true},
        {"NE", false, false, false, false, true, false, false, true},
        {"P", false, false, false, false, false, true, false, true},
        {"MB", false, false, false, false, false, true, false, true},
        {"XM", false, false, false, false, false, false, true, true},
        {"GB", false, false, false, false, false, false, true, false},
        {"H", false, false, false, false, false, false, true, false},
        {"", false, false, false, false, false, false, true, true},
    };
    // One type per code, named after the kinds only to tell them apart; a
    // car of no kind and no type stands for the empty code.
    FakeCatalog catalog;
    // Stops one short of the end, because the last row stands for a car without a type. The other
    // eleven rows use the kinds 0 to 10 as type names.
    for (size_t i = 0; i + 1 < std::size(cases); ++i)
        catalog.Offer(static_cast<int>(i), cases[i].code, 552);
    CarCollectionEx* coll = catalog.Manager().FindCollectionByName("Fake", false);
    // Checks the pointer and loads the collection before the loop looks up types in it; on failure
    // the test ends here, before coll is used.
    ASSERT_TRUE(coll && coll->EnsureLoaded(nullptr));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // Each type is tried with no code of its own and with codes from other classes, such as a
        // caboose type with "ES". The expected flags stay the same for all of them.
        for (const char* own : {"", "ES", "ED", "XM", "P", "NE"}) {
            SCOPED_TRACE(std::string("type ") + c.code + ", own code " + own);
            Car car;
            if (*c.code)
                car.SetCollectionAndType(coll, coll->FindCartypeIndex(GetCarKindName(int(i))));
            // Confirms that the car took the type of this row; otherwise the flags below would be
            // compared with the wrong row.
            ASSERT_EQ(car.GetTypeAarCode(), c.code);
            car.SetAarOverride(own);
            EXPECT_EQ(car.IsEngine(), c.engine);
            EXPECT_EQ(car.IsSteamEngine(), c.steam);
            EXPECT_EQ(car.IsDieselOrElectric(), c.diesel);
            EXPECT_EQ(car.IsTender(), c.tender);
            EXPECT_EQ(car.IsCaboose(), c.caboose);
            EXPECT_EQ(car.IsPassenger(), c.passenger);
            EXPECT_EQ(car.IsFreight(), c.freight);
            EXPECT_EQ(car.IsClosed(), c.closed);
        }
    }
    // The round trip works only while no two kinds share a code, so a new kind needs one of its
    // own.
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(KindOfAarCode(AarCodeOfKind(k)), k);
    EXPECT_EQ(AarCodeOfKind(12), "?");
}

TEST(Car, LoadableKinds)
{
    // Pullman, kind 3, is loadable although it has no default load, so an empty load in the table
    // does not decide this.
    const std::pair<int, bool> cases[] = {{0, false}, {1, false}, {2, false}, {3, true},
                                          {8, true},  {9, true},  {11, false}};
    for (auto [kind, loadable] : cases)
        EXPECT_EQ(Car::CarOfKind(nullptr, kind).IsLoadable(), loadable) << kind;
}

Car FullCar()
{
    // Fills many fields with values that a fresh boxcar does not have, so a field that CarState
    // failed to carry over would show up in the comparison.
    Car car = CarOfKindNumbered(8, 41);
    car.SetLabel("UP 41");
    car.SetFill(RGB(1, 2, 3));
    car.SetLoad(true, "grain");
    car.SetNote("leaks");
    car.SetDest("Mill");
    car.SetPropStr("p=1");
    car.SetAarOverride("XM");
    car.SetPaintJob("side", false);
    car.SetPaintJob("top", true);
    car.SetExcludedFromOps(true);
    return car;
}

TEST(CarState, CapturesAndAppliesEverythingButTheNumber)
{
    Car source = FullCar();
    CarState state;
    state.Capture(source);
    EXPECT_EQ(state.carNumber, 41);
    EXPECT_EQ(state.label, "UP 41");

    Car target = CarOfKindNumbered(8, 7);
    CarState before;
    before.Capture(target);
    EXPECT_FALSE(before == state);
    state.ApplyTo(target);
    // The state holds number 41 but applying it leaves the target at 7, so two cars never end up
    // sharing a number this way.
    EXPECT_EQ(target.id, 7);
    CarState after;
    after.Capture(target);
    // The two states were captured from cars numbered 7 and 41, so this equality holds only
    // because the comparison leaves the car number out.
    EXPECT_TRUE(after == state);
    EXPECT_TRUE(target.IsExcludedFromOps());
    EXPECT_EQ(target.GetPaintJob(true), "top");

    // Texts compare exactly.
    after.note = "LEAKS";
    EXPECT_FALSE(after == state);
}

// Fault: a copy of a car lost the type reference it keeps while resting on
// a fallback type, so the file then named the fallback.
TEST(Car, EveryCopyKeepsTheSavedTypeReference)
{
    Layout layout;
    Train* train = AddTrainOfKinds(layout.GetTrains(), {8});
    // Resting on the default collection's fallback type.
    train->GetCars()[0].SetCollectionName("Default");
    // The reference is one text of three parts separated by commas: collection name, type name and
    // collection id. Writing the car splits it into these parts again.
    train->GetCars()[0].SetSavedTypeRef("Eastern,Box 40,Eastern_3");
    // Vector growth copies every car many times over.
    for (int i = 0; i < 40; ++i)
        train->AddCar(Car::CarOfKind(train, 9));
    // The reference is taken only after the loop, since growth of the vector moves the cars and
    // would leave an earlier one dangling.
    Car& first = train->GetCars()[0];
    EXPECT_EQ(first.GetSavedTypeRef(), "Eastern,Box 40,Eastern_3");

    std::unique_ptr<Train> copy(Train::TrainCopy(*train));
    EXPECT_EQ(copy->GetCars()[0].GetSavedTypeRef(), "Eastern,Box 40,Eastern_3");
    // Clone returns a new object through the base type CObj; the unique_ptr owns it, and the cast
    // below is valid because the source is a Car.
    std::unique_ptr<CObj> clone(first.Clone());
    EXPECT_EQ(static_cast<Car&>(*clone).GetSavedTypeRef(), "Eastern,Box 40,Eastern_3");
    Car into;
    into.CopyFrom(&first);
    EXPECT_EQ(into.GetSavedTypeRef(), "Eastern,Box 40,Eastern_3");

    // And the copy writes the car's own reference, not the default collection.
    QXElement elem("car", "");
    // Passing false writes the car into the element. The car itself rests on "Default", but the
    // attributes must name the saved "Eastern" type, or reading the file again would lose the
    // original link.
    into.ExchangeXml(elem, false);
    EXPECT_EQ(elem.GetAttr("collname"), "Eastern");
    EXPECT_EQ(elem.GetAttr("cartype"), "Box 40");
    EXPECT_EQ(elem.GetAttr("coll_id"), "Eastern_3");
}

TEST(Car, SetIdMapsTheTrackNumbersOfItsPositions)
{
    Car car;
    car.GetPos().SetTrackNumber(3);
    car.GetTrigger().SetTrackNumber(4);
    const IdRemap cars{{5, 50}}, tracks{{3, 30}};
    // The new id is used as given and is not looked up in the car map. Only the track numbers go
    // through a map: 3 becomes 30, while the trigger's 4 has no entry and stays 4.
    car.SetId(50, &cars, &tracks);
    EXPECT_EQ(car.id, 50);
    EXPECT_EQ(car.GetPos().GetTrackNumber(), 30);
    EXPECT_EQ(car.GetTrigger().GetTrackNumber(), 4);
}

} // namespace
