// The texts a car presents itself with in every layout, the caption of a
// car type, and a car's line on the trace log.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <wx/image.h>

#include "common/ImageHandlers.h"
#include "common/ScopedAarTable.h"
#include "common/TempDir.h"
#include "foundation/Settings.h"
#include "foundation/TraceLog.h"
#include "track/TrackFixtures.h"
#include "trains/AarCodes.h"
#include "trains/Car.h"
#include "trains/CarCollectionEx.h"
#include "trains/CarDescription.h"
#include "trains/CartypeEx.h"

namespace {

// The names are in lower case here, while descriptions show them capitalised, as "Box Car
// General". XM has a default load and ED has none; codes missing from the table, such as XA, show
// "?" as their class.
const char* const kCodes = "* AAR Code,Class,Default Load,Generic Class,Flags\n"
                           "XM,box car general,Goods,Boxcar,\n"
                           "ED,diesel locomotive,,Diesel,\n";

// A read collection of one type, kept for the whole test run since cars
// point at it.
CarCollectionEx* OneTypeCollection(const char* coll, const char* type, const char* aar)
{
    // Both statics live until the program ends. A deque is needed because adding at its end leaves
    // earlier elements where they are; a vector would move them and break the pointers that cars
    // hold.
    static ScopedTempDir dir{"desc-colls"};
    static std::deque<CarCollectionEx> kept;
    // Saving a PNG needs its wxImage handler registered first.
    EnsureImageHandlers();
    // The running number gives each call a folder of its own, so two collections named Freight
    // don't overwrite each other. The first Freight call with no other before it writes
    // 0/Freight.xml and 0/Freight/side.png, the place where reading looks.
    const std::string folder = std::to_string(kept.size()) + "/";
    const std::filesystem::path side = dir.Path() / (folder + coll) / "side.png";
    std::filesystem::create_directories(side.parent_path());
    wxImage picture(8, 4);
    // White all over, then a dark block one pixel in from each edge, which leaves the corners
    // white as the background.
    picture.SetRGB(wxRect(0, 0, 8, 4), 255, 255, 255);
    picture.SetRGB(wxRect(1, 1, 6, 2), 40, 40, 90);
    // EXPECT is used because gtest's ASSERT macros return without a value and so can't stand in a
    // function that returns a pointer.
    EXPECT_TRUE(picture.SaveFile(wxString::FromUTF8(side.string()), wxBITMAP_TYPE_PNG));
    CString text;
    text.Format("<carcollection name=\"%s\"><cartype name=\"%s\" aar=\"%s\" fside=\"side.png\"/>"
                "</carcollection>",
                coll, type, aar);
    const std::string file = folder + coll + ".xml";
    dir.Write(file, text.c_str());
    kept.emplace_back();
    EXPECT_TRUE(kept.back().ReadFile((dir.Path() / file).string().c_str(), nullptr));
    return &kept.back();
}

// A car linked to the type of the collection.
Car LinkedCar(int number, const char* coll, const char* type, const char* aar)
{
    Car car;
    car.id = number;
    car.SetCollectionAndType(OneTypeCollection(coll, type, aar), 0);
    return car;
}

// Car 12, a boxcar of the type "Box 40" in the collection "Freight".
Car Boxcar()
{
    Car car = LinkedCar(12, "Freight", "Box 40", "XM");
    car.SetKind(8);
    return car;
}

// Has a label of its own, which is shown instead of one made from code and number, and its
// descriptions have no load line.
Car Engine()
{
    Car car = LinkedCar(3, "Power", "GP9", "ED");
    car.SetLabel("UP 100");
    return car;
}

// Each case holds a function that makes the car, not a car. Some modes store a label in the car
// they describe, so a fresh one for each case keeps the cases independent of their order.
TEST(CarDescription, EveryModeReadsAsShown)
{
    ScopedAarTable table(kCodes);
    struct Case {
        const char* what;
        std::function<Car()> make;
        int mode;
        const char* text;
    };
    // Sets every optional part at once. The override shows as "[o]" after the code in mode 0,
    // while mode 1 puts the marks together at the end: "[xo]" for excluded and overridden.
    const auto everything = [] {
        Car car = Boxcar();
        car.SetLabel("SP 1234");
        car.SetAarOverride("XA");
        car.SetLoad(true, "coal");
        car.SetExcludedFromOps(true);
        car.SetNote("check brakes");
        car.SetDest("Yard 3");
        car.flags |= CARF_BACKWARDS;
        return car;
    };
    const auto overridden = [] {
        Car car = Boxcar();
        car.SetAarOverride("ED");
        return car;
    };
    // The inner function copies the name, since it runs long after the outer call has ended. A
    // load named "mt" reads as empty even though the car is set as loaded.
    const auto loadedAs = [](const char* name) {
        return [name] {
            Car car = Boxcar();
            car.SetLoad(true, name);
            return car;
        };
    };
    // Without a collection the type's name is blank, the code falls back to "X" and the collection
    // to "?", so the default label becomes X12.
    const auto unlinked = [] {
        Car car;
        car.id = 12;
        car.SetKind(8);
        return car;
    };
    const Case cases[] = {
        {"plain", Boxcar, 0, "ID: XM12\nType: Box 40\nClass: XM - Box Car General\nTag: 12\nLoad: empty"},
        {"everything", everything, 0,
         "ID: SP 1234\nType: Box 40\nClass: XA[o] - ?\nTag: 12\nLoad: loaded [coal]\n"
         "Excluded From Ops\n=> check brakes\nDest: Yard 3\nBACKWD_CAR"},
        {"load MT", loadedAs("mt"), 0,
         "ID: XM12\nType: Box 40\nClass: XM - Box Car General\nTag: 12\nLoad: empty"},
        // Linking gave the car its type's load, the code's default one.
        {"no load name", loadedAs(""), 2,
         "Type:\tBox 40\nClass:\tXM => Box Car General\nLoad:\tloaded [Goods]\nColl:\tFreight"},
        {"engine", Engine, 0, "ID: UP 100\nType: GP9\nClass: ED - Diesel Locomotive\nTag: 3"},
        {"engine", Engine, 2, "Type:\tGP9\nClass:\tED => Diesel Locomotive\nColl:\tPower"},
        {"plain", Boxcar, 1, "XM12 - Box 40"},
        {"everything", everything, 1, "SP 1234 - Box 40 [xo]"},
        {"plain", Boxcar, 2, "Type:\tBox 40\nClass:\tXM => Box Car General\nLoad:\tempty\nColl:\tFreight"},
        // Still a boxcar, and so loadable, whatever its own code says.
        {"override", overridden, 2,
         "Type:\tBox 40\nClass:\tED[o] => Diesel Locomotive\nLoad:\tempty\nColl:\tFreight"},
        {"unlinked", unlinked, 2, "Type:\t\nClass:\tX => ?\nLoad:\tempty\nColl:\t?"},
        {"plain", Boxcar, 3, "Box 40\nXM - Box Car General"},
        {"override", overridden, 3, "Box 40\nED - Diesel Locomotive"},
        {"plain", Boxcar, 4, "Box 40 -- XM -- Box Car General"},
        {"override", overridden, 4, "Box 40 -- ED -- Diesel Locomotive"},
        {"plain", Boxcar, 5, "AAR:\tXM\nClass:\tBox Car General"},
        {"override", overridden, 5, "AAR:\tED[o]\nClass:\tDiesel Locomotive"},
        {"plain", Boxcar, 6, "Car XM12 [tag 12]\nBox 40\nFreight"},
        {"unlinked", unlinked, 6, "Car X12 [tag 12]\n\n?"},
        {"plain", Boxcar, 7, ""},
        {"plain", Boxcar, -1, ""},
    };
    // Modes run from 0 to 6; the last two cases, 7 and -1, show that a mode outside that range
    // gives an empty text.
    for (const Case& c : cases) {
        Car car = c.make();
        EXPECT_EQ(car.GetDescription(c.mode), c.text) << c.what << ", mode " << c.mode;
    }
}

// A car without a label gets one built from its code and number, XM and 12, and keeps it once a
// layout has shown it. GetLabel(false) reports what is stored without making a label, so "" proves
// that the other modes leave the car alone.
TEST(CarDescription, LayoutsThatShowTheLabelStoreTheDefaultOne)
{
    ScopedAarTable table(kCodes);
    for (int mode : {0, 1, 6}) {
        Car car = Boxcar();
        car.GetDescription(mode);
        EXPECT_EQ(car.GetLabel(false), "XM12") << mode;
    }
    for (int mode : {2, 3, 4, 5, 9}) {
        Car car = Boxcar();
        car.GetDescription(mode);
        EXPECT_EQ(car.GetLabel(false), "") << mode;
    }
    // The object description is mode 0 and keeps the label too.
    Car car = Boxcar();
    const RRObj& obj = car;
    EXPECT_EQ(obj.GetDescription(), car.GetDescription(0));
    EXPECT_EQ(car.GetLabel(false), "XM12");
}

// A car standing on the track whose tag matches its destination is "Spotted"; any other
// destination gives a "Dest" line. The match ignores letter case, and the text repeats the
// destination as entered, "yard 3", not the track's "Yard 3".
TEST(CarDescription, ASpottedCarSaysWhereItStands)
{
    ScopedAarTable table(kCodes);
    Layout layout;
    Tracks& t = layout.GetTracks();
    const int yard = AddTrack(t, AddJxn(t, 0, 0), AddJxn(t, 2000, 0));
    t.FindTrack(yard)->tag = "Yard 3";
    Train* train = AddTrainOfCars(layout, 1, {12}, yard, 1000);
    Car& car = *train->GetCar(0);
    car.SetCollectionAndType(OneTypeCollection("Freight", "Box 40", "XM"), 0);
    car.SetLabel("SP 1");
    const CString head = "ID: SP 1\nType: Box 40\nClass: XM - Box Car General\nTag: 12\nLoad: empty";
    car.SetDest("yard 3");
    EXPECT_EQ(car.GetDescription(0), head + "\nSpotted at yard 3");
    car.SetDest("Yard 4");
    EXPECT_EQ(car.GetDescription(0), head + "\nDest: Yard 4");
}

// The code is looked up without regard to letter case but printed as the type holds it, so "xm"
// stays small. An empty code still leaves its place in the text, hence the two spaces after
// "class".
TEST(CarDescription, TheCaptionOfACarType)
{
    ScopedAarTable table(kCodes);
    CartypeEx type;
    type.name = "Box 40";
    type.aar = "xm";
    EXPECT_EQ(FormatCartypeCaption(type), "Box 40 [class xm - Box Car General]");
    type.aar = "QQ";
    EXPECT_EQ(FormatCartypeCaption(type), "Box 40 [class QQ - ?]");
    type.aar = "";
    EXPECT_EQ(FormatCartypeCaption(type), "Box 40 [class  - ?]");
}

TEST(CarDescription, WithoutACodeTableEveryClassIsUnknown)
{
    // Checked first because a table left behind by another test would supply the class name; each
    // ScopedAarTable has to take its table away when its test ends.
    ASSERT_EQ(GetAarTypesManager(), nullptr);
    EXPECT_EQ(Boxcar().GetDescription(4), "Box 40 -- XM -- ?");
}

// No code table is set up, and the line still says XM12: the default label needs only the type's
// code and the car's number, and it is made here without an earlier call for it.
TEST(CarDescription, TheDebugLineGoesToTheTraceLog)
{
    ScopedTempDir dir("trace");
    const std::string path = (dir.Path() / "trace.txt").string();
    TraceOpen(path.c_str(), false);
    Car car = Boxcar();
    car.SetLength(552);
    car.SetWidth(138);
    car.flags |= CARF_BACKWARDS;
    car.DumpDebug();
    // Closed before reading, so that nothing is still held in the log's buffer. The check searches
    // for the car's text within the file and so allows for other text around it.
    TraceClose();
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("CAR id 12 type  8  label='XM12'  len 552 wid 138  flags 1000  "
                              "ndflip? n\tTRKPOS trkno   0  distS    0  goingS 0"),
              std::string::npos)
        << text.str();
}

} // namespace
