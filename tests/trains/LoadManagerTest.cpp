// The load index, the recent list, the load name lists and the load
// pictures, over load collections written by each test and the shipped ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/ImageHandlers.h"
#include "common/TempDir.h"
#include "common/TestHome.h"
#include "foundation/Filename.h"
#include "foundation/MRUStringList.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "foundation/StringMatrix.h"
#include "track/Layout.h"
#include "trains/AarCodes.h"
#include "trains/Car.h"
#include "trains/CarCollectionEx.h"
#include "trains/CarKinds.h"
#include "trains/CarMgrEx.h"
#include "trains/CartypeEx.h"
#include "trains/LoadManager.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace fs = std::filesystem;

namespace {

using Names = std::vector<CString>;

const fs::path kShipped = fs::path(VM_SOURCE_DIR) / "data";

bool StrEndsWithPath(const CString& path, const char* tail)
{
    return StrEndsWith(ToInternalSeparators(path), tail);
}

// A collection manager of the test's own, the shipped code table and data
// folder, and a load manager made afresh by each test that wants one.
class LoadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureImageHandlers(); }
    void SetUp() override
    {
        // Values are pushed in the order of kSaved, because TearDown puts them back by position.
        for (int n : kSaved)
            m_saved.push_back(GetSettings()[n].value);
        GetSettings()[SettingNo::DataDirectory6].value = kShipped.string();
        GetSettings()[SettingNo::ForeignVersion].value = "";
        GetSettings()[SettingNo::LoadMRUList].value = "";
        GetSettings()[SettingNo::MaxMruLength].value = "10";
        ASSERT_TRUE(CreateAarTypesManager());
        SetCarMgr(&m_carMgr);
    }
    void TearDown() override
    {
        // The load manager goes first: its destructor writes the recent list into LoadMRUList,
        // which would overwrite the value restored below, and the car manager is still in place
        // while it ends.
        m_loads.reset();
        SetCarMgr(nullptr);
        DeleteAarTypesManager();
        for (size_t i = 0; i < std::size(kSaved); ++i)
            GetSettings()[kSaved[i]].value = m_saved[i];
    }

    // Writes a collection file below the temporary folder and registers it
    // unread; each type is "name|aar".
    CarCollectionEx* AddCollection(const std::string& rel, const char* name, const Names& types,
                                   const char* defcode = "", int imagesize = 0)
    {
        std::string xml = std::string("<carcollection name=\"") + name + "\" defcode=\"" + defcode +
                          "\" imagesize=\"" + std::to_string(imagesize) + "\">";
        for (const CString& t : types) {
            // The bar must be present, and nothing is escaped, so names and codes may not hold XML
            // special characters. "Coal|H,G" has its bar at 4: Left(4) gives Coal and Mid(5) gives
            // H,G.
            const int bar = t.Find('|');
            xml += "<cartype name=\"" + std::string(t.Left(bar).c_str()) + "\" aar=\"" +
                   t.Mid(bar + 1).c_str() + "\"/>";
        }
        xml += "</carcollection>";
        m_tmp.Write(rel, xml);
        return Register((m_tmp.Path() / rel).string(), name);
    }
    CarCollectionEx* Register(const std::string& path, const char* name)
    {
        return m_carMgr.AddCollection(CarCollectionEx(name, CString(path)));
    }
    CarCollectionEx* AddShipped(const char* rel, const char* name)
    {
        return Register((kShipped / "Cartypes" / rel).string(), name);
    }
    // Made on the first call, so a test decides by that call whether collections are registered
    // before or after the manager exists; some look-ups are tried on purpose with none.
    LoadManager& Loads()
    {
        if (!m_loads)
            m_loads = std::make_unique<LoadManager>();
        return *m_loads;
    }
    // Two load collections and one car collection: "Alpha" of small and
    // "Big" of large pictures.
    void AddSampleLoads()
    {
        // The order of registration matters: Alpha becomes collection 0, Cars 1 and Big 2, and
        // ChoiceListSections fetches Big by that number. Big's COAL clashes with Alpha's Coal, so
        // only Ore is new there.
        AddCollection("Cartypes/Loads/alpha.xml", "Alpha",
                      {"Coal|H,G", "Logs|F,G", "Lumber|F,-FD", "Containers|FC", "Trailers|FC", "Mixed|*"});
        AddCollection("Cartypes/Cars.xml", "Cars", {"Rocks|X"});
        AddCollection("Cartypes/Loads/big.xml", "Big", {"COAL|H", "Ore|H"}, "", 2);
    }

    // A setting that a test changes belongs in this list, or its value stays changed for later
    // tests.
    static constexpr int kSaved[] = {SettingNo::DataDirectory6, SettingNo::ForeignVersion,
                                     SettingNo::LoadMRUList, SettingNo::MaxMruLength};
    std::vector<CString> m_saved;
    ScopedTestHome m_home;
    ScopedTempDir m_tmp{"lm"};
    CarMgrEx m_carMgr;
    std::unique_ptr<LoadManager> m_loads;
};

TEST(MRUStringListTest, AddMovesANameToTheFrontWithinTheLimit)
{
    // With room for three, a, b, c give c, b, a; B then replaces b at the front in its new
    // spelling, d pushes out a, and the empty name is ignored.
    MRUStringList mru(3);
    for (const char* name : {"a", "b", "c", "B", "d", ""})
        mru.Add(name);
    EXPECT_EQ(mru.Names(), (Names{"d", "B", "c"}));
    mru.SetLimit(1);
    EXPECT_EQ(mru.Names(), (Names{"d"}));

    mru.SetLimit(4);
    // Assign keeps the given order: the empty name and the repeated X are dropped, and v falls
    // beyond the fourth place.
    mru.Assign({"x", "", "y", "X", "z", "w", "v"});
    EXPECT_EQ(mru.Names(), (Names{"x", "y", "z", "w"}));

    MRUStringList none(-2);
    none.Add("a");
    EXPECT_TRUE(none.IsEmpty());
}

TEST_F(LoadTest, RecentLoadsComeBackFromTheirSettings)
{
    struct Case {
        const char* limit;
        const char* saved;
        Names expected;
    } cases[] = {
        {"10", "a, b, c", {"a", "b", "c"}},
        {"2", "a, b, c", {"a", "b"}},
        {"junk", "a, b, c", {}},
        {"5", " Coal ,gravel, COAL, , logs", {"Coal", "gravel", "logs"}},
        {"5", "", {}},
    };
    for (const Case& c : cases) {
        // Both settings are read by the constructor, so they are set before it runs, and set anew
        // for each case because the destructor may have written the list.
        GetSettings()[SettingNo::MaxMruLength].value = c.limit;
        GetSettings()[SettingNo::LoadMRUList].value = c.saved;
        LoadManager mgr;
        EXPECT_EQ(GetLoadManager(), &mgr);
        EXPECT_EQ(mgr.Recent().Names(), c.expected) << c.limit << " / " << c.saved;
        EXPECT_TRUE(mgr.Index().empty());
    }
    EXPECT_EQ(GetLoadManager(), nullptr);

    // Saved at the end, most recent first; an empty list leaves the setting.
    GetSettings()[SettingNo::MaxMruLength].value = "10";
    GetSettings()[SettingNo::LoadMRUList].value = "old";
    {
        LoadManager mgr;
        mgr.Recent().Clear();
    }
    EXPECT_EQ(GetSettings()[SettingNo::LoadMRUList].value, "old");
    {
        LoadManager mgr;
        mgr.Recent().Clear();
        for (const char* name : {"c", "b", "a"})
            mgr.Recent().Add(name);
    }
    EXPECT_EQ(GetSettings()[SettingNo::LoadMRUList].value, "a, b, c");
    LoadManager next;
    EXPECT_EQ(next.Recent().Names(), (Names{"a", "b", "c"}));
}

// Two collections hold "Coal": which one the index keeps, and which type
// gets the chooser mark.
TEST_F(LoadTest, DuplicateLoadNamesKeepOneAndMarkTheOther)
{
    // Both types sit at index 0, so the collection pointer tells which one won. The first
    // registered wins by default; a second collection with the code p, or a first one outside a
    // Loads folder, turns that round. The loser carries the mark.
    struct Case {
        const char* firstPath;
        const char* secondDefcode;
        bool firstStays;
    } cases[] = {
        {"Cartypes/Loads/one.xml", "", true},
        {"Cartypes/Loads/one.xml", "X", true},
        {"Cartypes/Loads/one.xml", "p", false},
        {"Cartypes/Loads.xml", "", false}, // a load collection, but not inside a Loads folder
    };
    for (const Case& c : cases) {
        m_carMgr.DeleteAllCollections();
        CarCollectionEx* first = AddCollection(c.firstPath, "One", {"Coal|H"});
        CarCollectionEx* second = AddCollection("Cartypes/Loads/two.xml", "Two", {"coal|G"}, c.secondDefcode);
        // The manager lives on from case to case while the collections are replaced, so the index
        // has to be made again.
        Loads().Rebuild();
        CarCollectionEx* coll = nullptr;
        int index = -1;
        ASSERT_NE(Loads().FindLoad("Coal", &coll, &index), nullptr);
        EXPECT_EQ(coll, c.firstStays ? first : second) << c.firstPath << " " << c.secondDefcode;
        EXPECT_EQ(index, 0);
        EXPECT_EQ(first->GetCartype(0)->chooserMark, !c.firstStays);
        EXPECT_EQ(second->GetCartype(0)->chooserMark, c.firstStays);
        EXPECT_EQ(Loads().Index().size(), 1u);
    }
}

TEST_F(LoadTest, LoadsAreFoundByNameIgnoringCase)
{
    // Without load collections every look-up tries again and finds nothing.
    EXPECT_EQ(FindLoadCartype("Coal"), nullptr); // no load manager yet
    // Creates the manager with nothing to index. The look-up after AddSampleLoads succeeds without
    // a Rebuild, so an empty index must not be taken as final.
    EXPECT_FALSE(Loads().FindLoadEntry("Coal"));
    AddSampleLoads();
    // Cut off in the middle of a tag: a collection that can't be read must add nothing and must
    // not keep the others out.
    m_tmp.Write("Cartypes/Loads/broken.xml", "<carcollection name=\"Broken\"><cartype");
    Register((m_tmp.Path() / "Cartypes/Loads/broken.xml").string(), "Broken");

    const std::optional<LoadEntry> entry = Loads().FindLoadEntry("lUMBER");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->collection->name, "Alpha");
    EXPECT_EQ(entry->typeIndex, 2);
    CartypeEx* logs = FindLoadCartype("LOGS");
    ASSERT_NE(logs, nullptr);
    EXPECT_EQ(logs->name, "Logs");
    EXPECT_EQ(logs->aar, "F,G");

    // Only load collections count: the car type "Rocks" is no load.
    EXPECT_EQ(FindLoadCartype("Rocks"), nullptr);
    EXPECT_EQ(FindLoadCartype(""), nullptr);
    EXPECT_EQ(FindLoadCartype("Sand"), nullptr);
    EXPECT_EQ(GetLoadImagePathByName("Sand", true), "");
    EXPECT_EQ(Loads().Index().size(), 7u); // Alpha's six and Big's Ore
}

TEST_F(LoadTest, GraphicalLoadsForACode)
{
    AddSampleLoads();
    using Mode = LoadCollectionMode;
    // Codes are matched by pattern whatever their case: Coal's H takes HT, Lumber's F takes FM but
    // its -FD shuts out FD, and Mixed's star fits them all. NoLarge drops Big, so Ore goes. Names
    // come in lower case, and a dollar sign marks a collection header.
    struct Case {
        const char* code;
        bool headers;
        bool sorted;
        Mode mode;
        // Compared in order. An empty code lets all loads through, and sorting puts the headers
        // first because the dollar sign comes before the letters; FC gives Containers alone
        // although Trailers and Mixed fit it too.
        Names expected;
    } cases[] = {
        {"HT", false, false, Mode::All, {"coal", "mixed", "ore"}},
        {"ht", false, false, Mode::AllWithLarge, {"coal", "mixed", "ore"}},
        {"HT", false, false, Mode::NoLarge, {"coal", "mixed"}},
        {"HT", true, false, Mode::None, {}},
        {"FD", false, false, Mode::All, {"logs", "mixed"}}, // Lumber refuses FD
        {"FM", true, false, Mode::NoLarge, {"$Alpha", "logs", "lumber", "mixed"}},
        // Headers come whether or not a load follows.
        {"XM", true, false, Mode::All, {"$Alpha", "mixed", "$Big"}},
        // An exact-match code takes its default load only, as the table spells it.
        {"FC", true, true, Mode::All, {"Containers"}},
        {"", true, true, Mode::All,
         {"$Alpha", "$Big", "coal", "containers", "logs", "lumber", "mixed", "ore", "trailers"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CollectLoadNamesForAar(c.code, c.headers, c.sorted, c.mode), c.expected)
            << c.code << " mode " << static_cast<int>(c.mode);
    // Uses the last case's list, so the case with the empty code must stay at the end of the
    // table.
    EXPECT_EQ(CollectAllLoadNames(true), cases[std::size(cases) - 1].expected);
}

// A layout with freight, passenger and caboose cars, some loaded.
class LoadListTest : public LoadTest {
protected:
    void SetUp() override
    {
        LoadTest::SetUp();
        auto* train = new Train(&m_layout.GetTrains());
        // Feeds the filters: Coal and coal differ only in case, Paper is on a car not marked as
        // loaded, mt and the empty name count as no load, and Crew and Passengers are on cars that
        // are not freight cars.
        const struct {
            int kind;
            bool loaded;
            const char* load;
        } cars[] = {
            {6, true, "Coal"},       {7, true, "coal"},  {8, false, "Paper"}, {10, true, "mt"},
            {9, true, ""},           {11, true, "Crew"}, {3, true, "Passengers"},
        };
        for (const auto& c : cars) {
            Car car = Car::CarOfKind(train, c.kind);
            car.SetLoad(c.loaded, c.load);
            train->AddCar(car);
        }
        m_layout.GetTrains().AddTrain(train);
    }

    // As a member of the derived class it is destroyed before the base's m_carMgr, whose
    // collections its cars may point to.
    Layout m_layout;
};

TEST_F(LoadListTest, LocalLoadsAreThoseOfFreightCars)
{
    // With true, cars not marked as loaded are passed over, so Paper appears only in the second
    // list. The two spellings of coal merge into one.
    EXPECT_EQ(ListLocalLoadNames(&m_layout, true), (Names{"Coal"}));
    EXPECT_EQ(ListLocalLoadNames(&m_layout, false), (Names{"Coal", "Paper"}));
    EXPECT_TRUE(CollectLocalLoadSet(nullptr, false).empty());

    Loads().Recent().Add("Gravel");
    // Recent names come before local ones, and the chooser item closes the menu even without a
    // layout. Paper is missing because the menu takes the loads of loaded cars only.
    EXPECT_EQ(Loads().BuildLoadMenu(&m_layout), (Names{"Gravel", "Coal", kLoadChooserMenuItem}));
    EXPECT_EQ(Loads().BuildLoadMenu(nullptr), (Names{"Gravel", kLoadChooserMenuItem}));
}

TEST_F(LoadListTest, ChoiceListSections)
{
    // Nothing recent, no layout, no loads: nothing at all.
    EXPECT_TRUE(Loads().BuildLoadChoiceList("XM", true, true, nullptr).empty());

    AddSampleLoads();
    // Sections with no entries lose their title too: without recent names or a layout only the
    // graphical one is left. The third argument keeps large pictures out, so Ore is missing.
    EXPECT_EQ(Loads().BuildLoadChoiceList("", false, true, nullptr),
              (Names{"----- GRAPHICAL -----", "coal", "containers", "logs", "lumber", "mixed",
                     "trailers"}));

    Loads().Recent().Add("Gravel");
    EXPECT_EQ(Loads().BuildLoadChoiceList("XM", true, true, &m_layout),
              (Names{"----- RECENT -----", "Gravel", "----- LOCAL -----", "Coal", "Paper",
                     "----- GRAPHICAL [for XM]-----", "$Alpha", "mixed"}));

    // A car from a collection of large pictures brings those loads in.
    CarCollectionEx* big = m_carMgr.GetCollection(2);
    ASSERT_TRUE(big->EnsureLoaded(nullptr));
    m_layout.GetTrains().GetTrainAt(0)->GetCars()[0].SetCollectionAndType(big, 0);
    EXPECT_TRUE(m_layout.GetTrains().AnyCarInLargeImageCollection());
    // The third argument outweighs the car: with true the large collection stays out even now.
    // With false Big's header comes in, though neither of its H loads suits XM.
    EXPECT_EQ(Loads().BuildLoadChoiceList("XM", true, true, &m_layout).back(), "mixed");
    EXPECT_EQ(Loads().BuildLoadChoiceList("XM", true, false, &m_layout),
              (Names{"----- RECENT -----", "Gravel", "----- LOCAL -----", "Coal", "Paper",
                     "----- GRAPHICAL [for XM]-----", "$Alpha", "mixed", "$Big"}));
}

// The shipped loads read whole, each with both pictures keyed white, and
// all of them reach the index.
TEST_F(LoadTest, TheShippedLoadsReadAndAreIndexed)
{
    CarCollectionEx* coll = AddShipped("Loads/Loads.xml", "Loads");
    CStringMatrix messages(3);
    ASSERT_TRUE(coll->EnsureLoaded(&messages));
    EXPECT_EQ(messages.GetRowCount(), 0) << messages.FormatRows("\n").c_str();
    ASSERT_GE(coll->GetCount(), 5);
    EXPECT_EQ(FindLoadCartype("Coal"), nullptr); // no load manager yet
    for (CartypeEx& type : coll->GetTypes()) {
        EXPECT_TRUE(type.IsLoadType()) << type.name;
        for (CarImage* image : {&type.GetSideImage(), &type.GetTopImage()}) {
            ASSERT_TRUE(image->Reload()) << type.name << " " << image->path;
            EXPECT_EQ(image->keyColour, RGB(255, 255, 255)) << type.name;
        }
        // Compares addresses: the index must lead to the type inside the collection, not to a
        // copy.
        ASSERT_EQ(Loads().FindLoad(type.name), &type);
        // Every shipped load has a car code that carries it.
        EXPECT_FALSE(ParseCodeListText(type.aar).empty()) << type.name;
    }
    // Equal counts also show that no two shipped loads share a name, since duplicates are indexed
    // once.
    EXPECT_EQ(Loads().Index().size(), static_cast<size_t>(coll->GetCount()));
    for (const char* name : {"coal", "Logs", "LUMBER", "containers"})
        EXPECT_NE(FindLoadCartype(name), nullptr) << name;

    EXPECT_TRUE(fs::is_regular_file(GetGenericLoadImagePath().c_str()));
    wxImage generic(wxString::FromUTF8(GetGenericLoadImagePath().c_str()));
    ASSERT_TRUE(generic.IsOk());
    EXPECT_EQ(generic.GetRed(0, 0), 255);
}

TEST_F(LoadTest, LoadPicturesOfNamesTypesAndCars)
{
    AddShipped("Loads/Loads.xml", "Loads");
    CarCollectionEx* cars = AddShipped("Defaults/Standard.xml", "Standard");
    ASSERT_TRUE(cars->EnsureLoaded(nullptr));
    const int hopper = cars->FindCartypeIndex("Hopper");
    ASSERT_GE(hopper, 0);
    // The path functions below find loads through the current manager, so one must exist first.
    Loads();

    const CString gravelTop = GetLoadImagePathByName("gravel", false);
    EXPECT_TRUE(StrEndsWithPath(gravelTop, "Loads/Loads/gravel_t.png")) << gravelTop;
    EXPECT_TRUE(StrEndsWithPath(GetLoadImagePathByName("Gravel", true), "Loads/Loads/gravel.png"));
    EXPECT_EQ(GetCartypeImagePath(nullptr, true), "");

    // A hopper type carries its code's default load, coal.
    CartypeEx* hopperType = cars->GetCartype(hopper);
    EXPECT_TRUE(StrEndsWithPath(GetCartypeLoadImagePath(hopperType, false), "coal_t.png"));

    Car car = Car::CarOfKind(nullptr, 6);
    car.SetCollectionAndType(cars, hopper);
    struct Case {
        const char* load;
        const char* picture;
    } cases[] = {{"Gravel", "gravel_t.png"}, {"no such load", "coal_t.png"}, {"", "coal_t.png"}};
    for (const Case& c : cases) {
        car.SetLoad(true, "MT"); // clears a name the previous case left
        // The empty case stays at MT and so tests a car with no named load.
        if (*c.load)
            car.SetLoad(true, c.load);
        // The car's own load comes first; when its name is unknown or missing, the type's default
        // load steps in, which is coal for the hopper.
        EXPECT_TRUE(StrEndsWithPath(GetCarLoadImagePath(car, false), c.picture)) << c.load;
    }
    // Unlinked and carrying no known load: no picture.
    Car plain = Car::CarOfKind(nullptr, 6);
    // Sand is not in the index and there is no car type to supply a default, so the path is empty.
    plain.SetLoad(true, "Sand");
    EXPECT_EQ(GetCarLoadImagePath(plain, true), "");
}

} // namespace
