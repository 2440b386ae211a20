// The waybill and car order texts: one table of cars, by where they stand,
// where they are bound and whether they are loaded, against the whole text.
#include <gtest/gtest.h>

#include "common/ScopedAarTable.h"
#include "ops/WaybillText.h"
#include "opsmodel/SwitchlistFixture.h"

namespace waybill_text_test {

using namespace opsmodel;

namespace {

// Places one car on a small layout and compares the whole text from FormatWaybillText with the
// expected one, line ends included. Each table case names the car's track, destination, note, load
// and properties. The test builds a new WaybillLayout, adds the car, sets properties and load,
// initialises the engine's sets and only then formats. Heading supplies the lines the non-empty
// texts share, and this code table stays in force for the whole test. Two further tests cover a
// car without a label and a car on no layout.
const char* const kCodes = "* AAR Code,Class,Default Load,Generic Class,Flags\n"
                           "X,Box car,,Boxcar,\n"
                           "ED,Diesel locomotive,,Diesel,\n";

// The heading block: title, empty line, car, location.
std::string Heading(const char* title, const char* car, const char* where)
{
    // The doubled line end makes the empty line after the title. The place is passed in its
    // finished form, such as "Grain Mill [Mill]", and each case appends its own lines.
    return std::string(title) + "\r\n\r\nCar:  " + car + "\r\nLocation: " + where + "\r\n";
}

struct WaybillLayout : SwLayout {
    WaybillLayout()
    {
        // Label, then kind and locale. The two names differ on purpose in the checks: "Mill" is
        // the label of one place and the locale of another, so "Grain Mill [Mill]" and "Mill [P1]"
        // show at once if label and locale are swapped.
        const std::pair<const char*, std::pair<int, const char*>> places[] = {
            {"Mill", {TLK_INDUSTRY, "Grain Mill"}}, {"P1", {TLK_INDUSTRY, "Mill"}},
            {"YardA", {TLK_CLASS_YARD, "Yard A"}},  {"S1", {TLK_STAGING, "East Yard"}},
            {"West", {TLK_STAGING, "West End"}},    {"Lost", {TLK_NONE, "Nowhere"}}};
        for (const auto& [label, kindAndLocale] : places) {
            Place(label, kindAndLocale.first);
            // Runs after Place, because the entry is found by the label just placed and the
            // pointer is used directly.
            layout.GetTrackLocnMgr()->FindByName(label)->location = kindAndLocale.second;
        }
        // This track skips Place and so gets no kind or locale here. A car standing on it is
        // expected to read "On route to Grain Mill [~]".
        tracks["~"] = AddLabelledTrack(layout, "~", 7000, rows++);
    }
};

} // namespace

TEST(WaybillText, TextByStage)
{
    ScopedAarTable table(kCodes);
    struct Case {
        const char* what;
        const char* at;
        const char* dest;
        // A comma list of places. The expected texts name the first as the next stop: "YardA,West"
        // at the unloading industry gives "Return empty to: Yard A [YardA]" and does not mention
        // West.
        const char* note;
        const char* load; // null: empty car
        // Pairs of key and value joined by a bar. Shipment and LoadAt supply the pick up or lading
        // lines of an empty car.
        const char* props;
        int kind;
        std::string text;
    };
    const int box = CARKIND_BOXCAR;
    // Where at equals dest the car has arrived, and the note decides what follows: an empty car in
    // YardA gets an EMPTY CAR ORDER when Mill is next, but a HOME ROUTE ORDER when S1 is. Engines
    // and routed cars have their own texts even when loaded, so their cases carry a load but
    // expect no Lading line. The last case expects no text at all, not even a heading.
    const Case cases[] = {
        {"loaded at its industry", "Mill", "Mill", "YardA,West", "grain", "", box,
         Heading("WAYBILL", "Box Car C", "Grain Mill [Mill]") +
             "Lading: grain\r\nUnload at Grain Mill [Mill]\r\nReturn empty to: Yard A [YardA]\r\n"},
        {"loaded, bound for an industry", "YardA", "Mill", "YardA", "grain", "", box,
         Heading("WAYBILL", "Box Car C", "Yard A [YardA]") +
             "Lading: grain\r\nDestination: Grain Mill [Mill]\r\nFor unloading.\r\n"
             "Forward empty car to Yard A [YardA]\r\n"},
        {"loaded, bound for staging", "Mill", "S1", "West", "coal", "", box,
         Heading("WAYBILL", "Box Car C", "Grain Mill [Mill]") +
             "Lading: coal\r\nDestination: East Yard [S1]\r\nFor forwarding to Off Line destination.\r\n"},
        {"loaded, bound for staging, no note", "Mill", "S1", "", "coal", "", box,
         Heading("WAYBILL", "Box Car C", "Grain Mill [Mill]") +
             "Lading: coal\r\nDestination: East Yard [S1]\r\n"},
        {"loaded at its staging", "S1", "S1", "West", "coal", "", box,
         Heading("WAYBILL", "Box Car C", "East Yard [S1]") +
             "Lading: coal\r\nFor forwarding to off line destination.\r\n"},
        {"loaded at its yard", "YardA", "YardA", "Mill,West", "coal", "", box,
         Heading("WAYBILL", "Box Car C", "Yard A [YardA]") +
             "Lading: coal\r\nAwait train to: Grain Mill [Mill]\r\n"},
        {"empty, at an industry for staging", "P1", "S1", "", nullptr, "", box,
         Heading("HOME ROUTE ORDER", "Box Car C", "Mill [P1]") +
             "Destination: East Yard [S1] for loading.\r\n"},
        {"empty, from staging to an industry", "West", "Mill", "YardA", nullptr,
         "Shipment=grain|LoadAt=Mill", box,
         Heading("EMPTY CAR ORDER", "Box Car C", "West End [West]") +
             "Destination: Grain Mill [Mill] for loading.\r\nLading: Pick up grain at Grain Mill\r\n"
             "Forward loaded car to Yard A [YardA]\r\n"},
        {"empty, from staging to a yard", "West", "YardA", "Mill", nullptr, "", box,
         Heading("EMPTY CAR ORDER", "Box Car C", "West End [West]") +
             "Destination: Yard A [YardA] for forwarding.\r\n"},
        {"empty, at an industry for a yard", "P1", "YardA", "", nullptr, "", box,
         Heading("CAR MOVEMENT ORDER", "Box Car C", "Mill [P1]") +
             "Destination: Yard A [YardA].\r\n"},
        {"empty, from a yard to an industry", "YardA", "Mill", "", nullptr,
         "Shipment=grain|LoadAt=Mill", box,
         Heading("EMPTY CAR ORDER", "Box Car C", "Yard A [YardA]") +
             "Destination: Grain Mill [Mill] for loading.\r\nPick up grain at Grain Mill\r\n"},
        {"empty at its industry", "Mill", "Mill", "S1", nullptr, "Shipment=grain|LoadAt=Mill", box,
         Heading("EMPTY CAR ORDER", "Box Car C", "Grain Mill [Mill]") +
             "Load car at Grain Mill [Mill]\r\nLading: grain\r\nForward loaded car to: East Yard [S1]\r\n"},
        {"empty in a yard for an industry", "YardA", "YardA", "Mill", nullptr, "", box,
         Heading("EMPTY CAR ORDER", "Box Car C", "Yard A [YardA]") +
             "Status: Awaiting train to: Grain Mill [Mill]\r\n"},
        {"empty in a yard for staging", "YardA", "YardA", "S1", nullptr, "", box,
         Heading("HOME ROUTE ORDER", "Box Car C", "Yard A [YardA]") +
             "For forwarding to Off Line destination.\r\n"},
        {"empty at its staging", "S1", "S1", "West", nullptr, "", box,
         Heading("HOME ROUTE ORDER", "Box Car C", "East Yard [S1]") +
             "Status: For forwarding to off line destination.\r\n"},
        {"not in service", "S1", "S1", "", nullptr, "", box,
         Heading("NOT IN SERVICE", "Box Car C", "East Yard [S1]") +
             "Car is available for selection.\r\n"},
        {"on route", "~", "Mill", "YardA", nullptr, "", box,
         Heading("EMPTY CAR ORDER", "Box Car C", "On route to Grain Mill [~]") +
             "Destination: Grain Mill [Mill] for loading.\r\nForward loaded car to Yard A [YardA]\r\n"},
        {"engine bound elsewhere", "YardA", "Mill", "", "coal", "", CARKIND_DIESEL,
         Heading("CAR MOVEMENT ORDER", "Diesel Locomotive C", "Yard A [YardA]") +
             "Action: Move car to Grain Mill [Mill].\r\n"},
        {"engine at home", "YardA", "YardA", "", nullptr, "", CARKIND_DIESEL,
         Heading("CAR MOVEMENT ORDER", "Diesel Locomotive C", "Yard A [YardA]") +
             "Non revenue earning car awaiting new Movement Order\r\n"},
        {"routed, on its way", "Mill", "S1", "]],Mill", "grain", "", box,
         Heading("ROUTED CAR MOVEMENT ORDER", "Box Car C", "Grain Mill [Mill]") +
             "Destination: East Yard [S1]\r\n"},
        {"routed, arrived", "S1", "S1", "Mill,]]", nullptr, "", box,
         Heading("ROUTED CAR MOVEMENT ORDER", "Box Car C", "East Yard [S1]") +
             "Action: Await orders to move car.\r\nDestination: Grain Mill [Mill]\r\n"},
        {"in none of the sets", "Lost", "Lost", "", nullptr, "", box, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own layout, so no car or set is left over from the case before.
        WaybillLayout f;
        Car& car = f.AddCar(c.at, "C", nullptr, c.note, c.dest, c.kind);
        car.SetPropStr(c.props);
        // A null load means empty; the second choice keeps the null pointer from being passed on
        // as text.
        car.SetLoad(c.load != nullptr, c.load ? c.load : "");
        // The id is kept so that the car can be looked up again in the trains once the sets are
        // initialised.
        const int32_t number = car.id;
        // Comes after the car has its place, destination, properties and load, so that the sets
        // are made from the finished car.
        f.engine().InitializeSets(false);
        Car& now = *f.layout.GetTrains().FindCarById(number);
        EXPECT_EQ(std::string(FormatWaybillText(now).c_str()), c.text);
    }
}

TEST(WaybillText, TheTextChangesNothing)
{
    ScopedAarTable table(kCodes);
    WaybillLayout f;
    // The empty label is the point here: the text still has to name the car, which takes a default
    // label.
    Car& car = f.AddCar("Mill", "", nullptr, "YardA", "Mill");
    car.SetLoad(true, "grain");
    f.engine().InitializeSets(false);
    const CString text = FormatWaybillText(car);
    // The expected label comes from the car itself, so the test does not depend on how the default
    // is formed.
    EXPECT_GE(text.Find("Car:  Box Car " + car.GetLabelOrDefault()), 0) << text.c_str();
    EXPECT_TRUE(car.GetLabel(false).IsEmpty()) << "no default label is stored";
}

TEST(WaybillText, CarOffEveryLayoutHasNone)
{
    Car car;
    // The load gives the car something to report, so the empty text comes from its having no
    // layout and not from its being empty.
    car.SetLoad(true, "coal");
    EXPECT_TRUE(FormatWaybillText(car).IsEmpty());
}

} // namespace waybill_text_test
