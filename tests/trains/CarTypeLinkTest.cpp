// How a car finds its type: the type reference a layout file stores, the
// problems reported on the way, the fallback to the default collection and
// the reference kept for the next save.
#include <gtest/gtest.h>

#include "foundation/QXElement.h"
#include "foundation/Settings.h"
#include "foundation/StringMatrix.h"
#include "track/Layout.h"
#include "track/TrackFixtures.h"
#include "trains/Car.h"
#include "trains/CarMgrEx.h"
#include "trains/CartypeFixtures.h"
#include "trains/TrainFixtures.h"

namespace {

// Three collections are registered in a fixed order, which the tests rely on when they ask for
// them by number: 0 is Freight, 1 is Home, 2 is Broken. Adding one doesn't read its types, so a
// test that indexes GetTypes() itself calls EnsureLoaded first.
class CarTypeLinkTest : public CartypeDataTest {
protected:
    void SetUp() override
    {
        // The base goes first: it creates the Cartypes folder and points the data directory
        // setting at it before anything is written there.
        CartypeDataTest::SetUp();
        // Freight: three types; Default: the kinds' types (the default collection).
        Picture("Freight/box.png");
        Picture("Freight/hop.png");
        Picture("Freight/tank.png");
        Picture("Freight/top.png");
        // The file exists but holds no image data, so Hop's top picture is reported as one that
        // cannot be loaded rather than as one not found.
        Text("Freight/bad_t.png", "not a picture");
        // The order of the types matters: Box is index 0, Hop 1 and Tank 2, and both the stored
        // ids and the direct links below count on it.
        Text("Freight.xml", R"(<carcollection name="Freight" sorted="1">
<cartype name="Box" length="600" width="130" aar="XM" load="goods" fside="box.png" ftop="top.png"/>
<cartype name="Hop" length="500" aar="HT" fside="hop.png" ftop="bad_t.png"/>
<cartype name="Tank" length="550" aar="T" fside="tank.png"/>
</carcollection>)");
        Picture("Defaults/Home/Boxcar.png");
        Picture("Defaults/Home/Caboose.png");
        // The name inside the file, Home Road, differs on purpose from the registered name, Home.
        // A car linked here through an empty collection name ends up with Home Road, which shows
        // that the name comes from the file read.
        Text("Defaults/Home.xml", R"(<carcollection name="Home Road" sorted="1">
<cartype name="Boxcar" length="552" width="138" aar="XM" fside="Boxcar.png"/>
<cartype name="Caboose" length="400" width="138" aar="NE" fside="Caboose.png"/>
</carcollection>)");
        Text("Broken.xml", "not xml");
        mgr.AddCollection(CarCollectionEx("Freight", In("Freight.xml")));
        mgr.AddCollection(CarCollectionEx("Home", In("Defaults/Home.xml")));
        mgr.AddCollection(CarCollectionEx("Broken", In("Broken.xml")));
    }
    // Sets the stored reference only; the car stays unlinked until something resolves it. A kind
    // of -1 means the car has none.
    static Car Ref(const char* coll, const char* type, const char* id, int kind = -1)
    {
        Car car;
        car.SetCollectionName(coll);
        car.SetCarTypeName(type);
        car.SetCollId(id);
        car.SetKind(kind);
        return car;
    }

    // Declared before scope, which holds a pointer to it: members are destroyed in reverse order,
    // so the manager outlives the scope.
    CarMgrEx mgr;
    ScopedCarMgr scope{&mgr, "Home"};
    SettingGuard replaceAar{SettingNo::CarReplaceOverAar};
};

TEST_F(CarTypeLinkTest, ReferencesResolveOrSayWhy)
{
    // The number in an id counts from one: Freight_3 is the third type, index 2, hence Tank, and
    // 2.0 is read as 2. Number 9 is past the end and reported as out of range, while 0 is reported
    // as a type not found. With names and id all empty, the kind picks a type of the default
    // collection, as 11 gives Caboose. Default as a collection name stands for that collection
    // too.
    struct Case {
        const char* coll;
        const char* type;
        const char* id;
        int kind;
        const char* linkedType; // null: fails
        std::vector<CString> row; // the one row reported, if any
    } cases[] = {
        {"", "", "Freight_3", -1, "Tank", {}},
        {"", "", "Freight_2.0", -1, "Hop", {"Cannot load top image", "", "Freight:Hop"}},
        {"freight", "box", "", -1, "Box", {}},
        {"", "", "", 11, "Caboose", {}},
        {"Default", "Boxcar", "", -1, "Boxcar", {}},
        {"", "", "Freight_9", -1, nullptr, {"Car index out of range", "9", "Freight"}},
        {"", "", "Freight_0", -1, nullptr, {"Car type not found", "0", "Freight"}},
        {"Freight", "Flyer", "", -1, nullptr, {"Car type not found", "Flyer", "Freight"}},
        {"Santa Fe", "Box", "", -1, nullptr, {"Collection not found", "Santa Fe", "Santa Fe"}},
        {"Broken", "Box", "", -1, nullptr, {"Unable to load collection", "", "Broken"}},
    };
    for (const Case& c : cases) {
        Car car = Ref(c.coll, c.type, c.id, c.kind);
        // A new matrix for each case, so that rows of an earlier case cannot be counted. The
        // columns are the message, its detail and the collection.
        CStringMatrix errors(3);
        const bool linked = car.ResolveCartype(&errors);
        EXPECT_EQ(linked, c.linkedType != nullptr) << c.coll << "/" << c.type << "/" << c.id;
        EXPECT_EQ(car.IsLinked(), linked);
        if (c.linkedType) {
            EXPECT_EQ(car.GetCartype()->name, c.linkedType);
        }
        // A case without a row must report nothing at all, so the count is checked before moving
        // on.
        if (c.row.empty()) {
            EXPECT_EQ(errors.GetRowCount(), 0) << errors.FormatRows("\n").c_str();
            continue;
        }
        ASSERT_EQ(errors.GetRowCount(), 1) << errors.FormatRows("\n").c_str();
        std::vector<CString> row = errors.GetRow(0);
        // An empty middle column in the table accepts any detail, because the real one depends on
        // the temporary folder.
        if (c.row[1].IsEmpty())
            row[1].Empty(); // a full path
        EXPECT_EQ(row, c.row) << c.id;
    }
}

TEST_F(CarTypeLinkTest, ALinkFillsWhatTheCarLacks)
{
    Car car = Ref("Freight", "Box", "");
    // Set before the link, so the type's own width of 130 must not replace it; the length, never
    // set, is taken from the type as 600.
    car.SetWidth(90);
    ASSERT_TRUE(car.ResolveCartype(nullptr));
    EXPECT_EQ(car.GetCollectionName(), "Freight");
    EXPECT_EQ(car.GetCollFile(), In("Freight.xml"));
    EXPECT_EQ(car.GetLength(), 600);
    EXPECT_EQ(car.GetWidth(), 90);
    EXPECT_EQ(car.GetLoadName(), "goods");
    EXPECT_EQ(car.GetKind(), -1); // resolution leaves the kind alone
    EXPECT_EQ(car.GetGap(), GetSettings().GetInt(SettingNo::CarGap));

    // Linking directly clamps the index and takes the kind from the AAR code.
    Car other;
    CarCollectionEx* freight = mgr.GetCollection(0);
    // Freight has three types, so 7 is clamped to 2, Tank, and -3 further down to 0, Box.
    other.SetCollectionAndType(freight, 7);
    EXPECT_EQ(other.GetCartype()->name, "Tank");
    EXPECT_EQ(other.GetKind(), 9);
    other.SetCollectionAndType(freight, -3);
    EXPECT_EQ(other.GetCarTypeName(), "Box");
    other.SetCollectionAndType(mgr.GetCollection(2), 0); // never read: unlinks
    EXPECT_FALSE(other.IsLinked());
    EXPECT_EQ(other.GetTypeIndex(), -1);

    // The manager emptied, a car no longer trusts its old link.
    ASSERT_TRUE(car.IsLinked());
    // The check must work after the collections are gone: the car then reports no link and hands
    // out the shared empty type, compared here by address, instead of a pointer into a deleted
    // collection.
    mgr.DeleteAllCollections();
    EXPECT_FALSE(car.IsLinked());
    EXPECT_EQ(car.GetCartype(), &GetEmptyCartype());
}

TEST_F(CarTypeLinkTest, TheFallbackKeepsTheCarsOwnReference)
{
    Car car = Ref("Lost Line", "Flyer", "Lost_2");
    // A failed resolution must leave the names and the id in the car, since the fallback that
    // follows saves them.
    EXPECT_FALSE(car.ResolveCartype(nullptr));
    ASSERT_TRUE(car.UseDefaultCartype(nullptr));
    EXPECT_EQ(car.GetKind(), 8); // a car of no kind becomes a boxcar
    EXPECT_EQ(car.GetCollectionName(), "Default");
    EXPECT_EQ(car.GetCarTypeName(), "Boxcar");
    EXPECT_TRUE(car.GetCollId().IsEmpty());
    // The saved text is collection, type and id joined by commas; an empty part keeps its comma.
    EXPECT_EQ(car.GetSavedTypeRef(), "Lost Line,Flyer,Lost_2");
    EXPECT_EQ(car.GetCartype()->name, "Boxcar");
    EXPECT_EQ(car.GetLength(), 552);

    // Written, the car keeps its own reference; read back, it tries it again.
    QXElement elem;
    // With false the car writes. The attributes must carry the lost reference and not Default, or
    // a save would lose the car's own type for good.
    car.ExchangeXml(elem, false);
    EXPECT_EQ(elem.GetAttr("collname"), "Lost Line");
    EXPECT_EQ(elem.GetAttr("coll_id"), "Lost_2");
    car.RestoreTypeReference();
    EXPECT_EQ(car.GetCollectionName(), "Lost Line");
    EXPECT_EQ(car.GetCarTypeName(), "Flyer");
    // Unlike the fallback, a reset drops the saved reference, so nothing is left to try again.
    car.ResetToDefaultType();
    EXPECT_TRUE(car.GetSavedTypeRef().IsEmpty());
    EXPECT_EQ(car.GetCollectionName(), "Default");

    // Without a default collection the fallback fails, said once.
    ScopedCarMgr none(nullptr);
    CStringMatrix errors(3);
    // Called twice with the same matrix: the second failure must not add a second row.
    EXPECT_FALSE(car.UseDefaultCartype(&errors));
    EXPECT_FALSE(car.UseDefaultCartype(&errors));
    ASSERT_EQ(errors.GetRowCount(), 1);
    EXPECT_EQ(errors.GetRow(0), (std::vector<CString>{"Cannot find Default car collection",
                                                      "Download or reinstall.", ""}));
}

TEST_F(CarTypeLinkTest, ReplacingATypeKeepsTheFormerAarCode)
{
    CarCollectionEx* freight = mgr.GetCollection(0);
    // The types are indexed directly below, so the collection has to be read first.
    ASSERT_TRUE(freight->EnsureLoaded(nullptr));
    struct Case {
        const char* setting;
        // Indexes into Freight: 0 is Box with XM, 1 is Hop with HT, 2 is Tank with T. The override
        // is the code of the type left behind, and is kept only while the setting is 1.
        int from, to;
        const char* aaro;
    } cases[] = {
        {"1", 0, 1, "XM"}, // box to hopper: stays an XM
        {"1", 2, 1, "T"},
        {"0", 0, 1, ""},
    };
    for (const Case& c : cases) {
        GetSettings()[SettingNo::CarReplaceOverAar].value = c.setting;
        Car car;
        car.SetCollectionAndType(freight, c.from);
        car.SetCartype(&freight->GetTypes()[static_cast<size_t>(c.to)]);
        EXPECT_EQ(car.GetCarTypeName(), freight->GetTypes()[static_cast<size_t>(c.to)].name);
        EXPECT_EQ(car.GetAarOverride(), c.aaro) << c.setting << c.from;
    }
    // A type of the same code leaves no override.
    GetSettings()[SettingNo::CarReplaceOverAar].value = "1";
    Car car;
    car.SetCollectionAndType(freight, 0);
    // Home has only been registered so far; its types must be read before the first one can be
    // taken.
    ASSERT_TRUE(mgr.GetCollection(1)->EnsureLoaded(nullptr));
    car.SetCartype(&mgr.GetCollection(1)->GetTypes()[0]); // also an XM
    EXPECT_TRUE(car.GetAarOverride().IsEmpty());
    EXPECT_EQ(car.GetCollectionName(), "Home Road");
}

TEST_F(CarTypeLinkTest, TrainsResolveEveryCarAndMoveToANewDefault)
{
    Layout layout;
    auto* train = new Train(&layout.GetTrains());
    // One car for each path: a reference that resolves, one whose collection is missing so that
    // kind 11 leads to the default Caboose, and one without a collection name that goes straight
    // to the default collection.
    train->AddCar(Ref("Freight", "Box", ""));
    train->AddCar(Ref("Lost Line", "Flyer", "", 11));
    train->AddCar(Ref("", "Boxcar", "", 8));
    layout.GetTrains().AddTrain(train);

    CStringMatrix errors(3);
    // The result is true although one collection is missing, because the fallback gave that car a
    // type; the problem is still reported.
    EXPECT_TRUE(layout.GetTrains().ResolveCarTypes(&errors));
    ASSERT_EQ(errors.GetRowCount(), 1);
    EXPECT_EQ(errors.GetAt(0, 0), "Collection not found");
    std::vector<Car>& cars = train->GetCars();
    EXPECT_EQ(cars[1].GetCartype()->name, "Caboose");
    EXPECT_EQ(cars[1].GetSavedTypeRef(), "Lost Line,Flyer,");
    EXPECT_EQ(cars[2].GetCollectionName(), "Home Road");

    // The lost collection installed, the car goes back to its own type.
    Picture("Lost Line/Flyer.png");
    Text("Lost Line.xml", R"(<carcollection name="Lost Line"><cartype name="Flyer" fside="Flyer.png"/></carcollection>)");
    mgr.AddCollection(CarCollectionEx("Lost Line", In("Lost Line.xml")));
    // Without this the row of the first pass would still be counted below.
    errors.ClearRows();
    // The second pass tries the saved reference before settling for the default type, and clears
    // it once it resolves.
    EXPECT_TRUE(train->ResolveCarTypes(&errors));
    EXPECT_EQ(errors.GetRowCount(), 0) << errors.FormatRows("\n").c_str();
    EXPECT_EQ(cars[1].GetCartype()->name, "Flyer");
    EXPECT_TRUE(cars[1].GetSavedTypeRef().IsEmpty());

    // A new default collection takes the cars whose type names it has.
    Picture("Defaults/Road/Boxcar.png");
    // The length of 700 differs from Home's 552, so a changed length proves that the car was
    // linked anew and not just renamed.
    Text("Defaults/Road.xml", R"(<carcollection name="Road"><cartype name="Boxcar" length="700" width="150" fside="Boxcar.png"/></carcollection>)");
    mgr.AddCollection(CarCollectionEx("Road", In("Defaults/Road.xml")));
    layout.SetDefCarsText("Road");
    CString active = "Home";
    // The name passed in is also the result: Home goes in, and Road, taken from the layout's text,
    // comes out. The Freight car is not of the old default collection and stays as it is.
    ResolveLayoutDefaultCollection(active, layout, &errors, true);
    EXPECT_EQ(active, "Road");
    EXPECT_EQ(cars[2].GetCollectionName(), "Road");
    EXPECT_EQ(cars[2].GetLength(), 700);
    EXPECT_EQ(cars[2].GetCollFile(), In("Defaults/Road.xml"));
    EXPECT_EQ(cars[0].GetCollectionName(), "Freight");
}

} // namespace
