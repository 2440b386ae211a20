/*
 * Checks how the car code table is read, looked up, matched against load patterns and fetched from
 * a server. The base fixture points the settings at an empty temporary folder; a test writes a
 * table there and creates the process-wide manager from it. Free functions such as IsPassengerCode
 * answer through that manager when there is one and by the code's letters otherwise, so each test
 * has to start without one and tear-down deletes it. The download fixture adds a local HTTP
 * server, whose address it sets after the base set-up has blanked it. Failures are checked through
 * the captured message boxes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "MessageBox.h"
#include "common/LocalHttpServer.h"
#include "common/TempDir.h"
#include "foundation/Settings.h"
#include "foundation/WebAccess.h"
#include "trains/AarCodes.h"
#include "trains/Car.h"
#include "trains/TrainFixtures.h"

namespace fs = std::filesystem;

namespace {

// A header with a flags column, comments, skipped lines and rows that show
// the carried generic class, quoting, a duplicate code and an unknown kind.
const char* const kTableBody =
    "* a comment line\n"
    "\n"
    "   \t\n"
    ",,a line the table skips\n"
    "FM, flat car ,Lumber,Flatcar,O\n"
    "XM,box CAR  general,\"Merchandise, mixed\",Boxcar,\r\n"
    "XA,auto box,,,\n"
    "PB,coach,Passengers,Pullman,\n"
    "EP,passenger loco,,Diesel,P\n"
    "LP,covered hopper,Pellets,Hopper,x\n"
    "xm,a second boxcar,Other,Boxcar,\n"
    "QQ,odd car,,NoSuchKind,o,ignored\n";

// Settings, the code table and the web session belong to the process and outlive a test, so this
// fixture saves the four settings it changes and puts all of that back afterwards.
class AarTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A proxy taken from the environment could draw off the requests meant for the local
        // server.
        for (const char* var : {"http_proxy", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"})
            ::unsetenv(var);
        // The values are pushed in the order of kSaved, and TearDown relies on the same index to
        // restore them. This must come before the first Set.
        for (int n : kSaved)
            m_saved.push_back(GetSettings()[n].value);
        Set(SettingNo::DataDirectory6, m_data.Path().string().c_str());
        Set(SettingNo::ForeignVersion, "");
        // Web access is switched on but has no address, so a missing file cannot be fetched unless
        // a test names a server.
        Set(SettingNo::WebServerAddress, "");
        Set(SettingNo::ConnectToWeb, "1");
        ResetWebAccessForTests();
        CloseWebSession();
    }
    void TearDown() override
    {
        DeleteAarTypesManager();
        CloseWebSession();
        for (size_t i = 0; i < std::size(kSaved); ++i)
            GetSettings()[kSaved[i]].value = m_saved[i];
    }

    static void Set(int n, const char* value) { GetSettings()[n].value = value; }
    std::string Local(const char* name) const { return (m_data.Path() / name).string(); }
    void WriteTable(const std::string& text, const char* name = "carcodes.csv") const
    {
        m_data.Write(name, text);
    }
    // Makes the process-wide table from the text; null when that failed.
    AARTypesMgrEx* Create(const std::string& text)
    {
        // The file has to be in the data folder before the manager is created, because creation
        // looks for it there. A failure is recorded without ending the test, so callers assert on
        // the returned pointer before using it.
        WriteTable(text);
        EXPECT_TRUE(CreateAarTypesManager()) << m_boxes.LastText().c_str();
        return GetAarTypesManager();
    }

    static constexpr int kSaved[] = {SettingNo::DataDirectory6, SettingNo::ForeignVersion,
                                     SettingNo::WebServerAddress, SettingNo::ConnectToWeb};
    std::vector<CString> m_saved;
    ScopedTempDir m_data{"aar"};
    ScriptedMessageBoxes m_boxes;
};

TEST_F(AarTableTest, ReadsRowsWithTheFlagsColumn)
{
    AARTypesMgrEx* t = Create(std::string("* aar code,class,load,generic,FLAGS\n") + kTableBody);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->HasFlagsColumn());
    // Of the twelve lines in the body four are skipped: the comment, the empty one, the blank one
    // and the one with no code. The repeated code and the unknown kind still count as rows.
    ASSERT_EQ(t->Rows().size(), 8u);

    const AarTypeRow& fm = t->Rows()[0];
    EXPECT_EQ(fm.code, "FM");
    EXPECT_EQ(fm.classText, "Flat Car");
    EXPECT_EQ(fm.genericClass, "Flatcar");
    EXPECT_EQ(fm.kind, 10);
    EXPECT_TRUE(fm.open);
    // The class text is tidied on reading: "box CAR  general" loses its double space and gets a
    // capital at the start of each word.
    EXPECT_EQ(t->Rows()[1].classText, "Box Car General");
    // The quotes keep the comma inside one field, and the code is found whatever its case.
    EXPECT_EQ(t->GetDefaultLoad("xm"), "Merchandise, mixed");
    EXPECT_TRUE(t->Rows()[1].flags.IsEmpty()); // the CR of a CR LF line is not a flag

    // An empty generic class carries the one above it.
    const AarTypeRow& xa = t->Rows()[2];
    // XA leaves its generic class empty and takes Boxcar, and with it kind 8, from the XM row
    // above. The default load is not carried down in the same way.
    EXPECT_EQ(xa.genericClass, "Boxcar");
    EXPECT_EQ(xa.kind, 8);
    EXPECT_TRUE(xa.defaultLoad.IsEmpty());

    // A repeated code is kept as a row; the index finds the first.
    EXPECT_EQ(t->Rows()[6].code, "xm");
    EXPECT_EQ(t->FindRow("Xm"), 1);
    EXPECT_EQ(t->FindRow("ZZ"), -1);
    EXPECT_FALSE(t->HasCode("ZZ"));
    // -1 has two causes here: QQ is in the table but names an unknown kind, while ZZ has no row.
    // HasCode tells them apart.
    EXPECT_EQ(t->GetKind("QQ"), -1);
    EXPECT_EQ(t->GetKind("ZZ"), -1);
    EXPECT_EQ(t->Rows()[7].flags, "o");
    EXPECT_TRUE(t->GetRow("ZZ").code.IsEmpty());

    // The list holds each exact-match code followed by a space, and LP is the one row with the x
    // flag.
    EXPECT_EQ(t->ExactMatchCodes(), "LP ");
    EXPECT_TRUE(t->IsExactMatchCode("lp"));
    EXPECT_FALSE(t->IsExactMatchCode("L"));
    EXPECT_FALSE(t->IsExactMatchCode("XM"));
    // XA and EP have no load of their own and inherit none, so PB stands alone here.
    const AarCodeSet forPassengers = t->CollectCodesForDefaultLoad("passengers");
    EXPECT_EQ(forPassengers, AarCodeSet({"PB"}));
    EXPECT_EQ(t->CollectCodesForDefaultLoad("MERCHANDISE, MIXED"), AarCodeSet({"XM"}));
}

// With the flags column the rows' flags decide for codes of the table; codes
// that are not in it, and every code without the column, go by the letters.
TEST_F(AarTableTest, FlagsColumnDecidesPassengerAndClosed)
{
    struct Case {
        const char* code;
        bool passengerWithFlags, closedWithFlags, passengerByLetters, closedByLetters;
    };
    const Case cases[] = {
        {"FM", false, false, false, false},
        {"PB", false, true, true, true},  // in the table, no P flag
        {"EP", true, true, true, true},
        {"QQ", false, false, false, true}, // O flag
        {"XM", false, true, false, true},
        {"PA", true, true, true, true},    // absent: letters
        {"GB", false, false, false, false}, // absent: letters
    };
    // The order of the passes matters: the one with flags comes last and leaves its table in place
    // for the car tests after the loop. The other way round, PB would go by its letters and the
    // coach would be a passenger car.
    for (const bool withFlags : {false, true}) {
        DeleteAarTypesManager();
        const char* header = withFlags ? "* AAR code,class,load,generic,flags\n" : "* AAR code,class\n";
        AARTypesMgrEx* t = Create(std::string(header) + kTableBody);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->HasFlagsColumn(), withFlags);
        EXPECT_EQ(t->Rows().size(), 8u);
        for (const Case& c : cases) {
            const bool passenger = withFlags ? c.passengerWithFlags : c.passengerByLetters;
            const bool closed = withFlags ? c.closedWithFlags : c.closedByLetters;
            EXPECT_EQ(IsPassengerCode(c.code), passenger) << c.code << " flags " << withFlags;
            EXPECT_EQ(IsClosedCode(c.code), closed) << c.code << " flags " << withFlags;
            // Freight is what remains when a code is neither passenger nor engine, so the expected
            // value follows from the passenger answer chosen above.
            EXPECT_EQ(IsFreightCode(c.code), !passenger && !IsEngineCode(c.code))
                << c.code << " flags " << withFlags;
        }
    }

    // The cars' class tests and kind go through the table (the one with flags).
    FakeCatalog catalog;
    catalog.Offer(3, "PB", 689);
    catalog.Offer(8, "XA", 552);
    const Car coach = Car::CarOfKind(nullptr, 3);
    ASSERT_TRUE(coach.IsLinked());
    EXPECT_FALSE(coach.IsPassenger());
    const Car boxcar = Car::CarOfKind(nullptr, 8);
    ASSERT_TRUE(boxcar.IsLinked());
    // The car made from code XA reports kind 8, the one its row took over from the Boxcar row
    // above it.
    EXPECT_EQ(boxcar.GetAarResourceId(), 8);
}

TEST_F(AarTableTest, ReadFailuresAreReported)
{
    // No file and no server to fetch it from: no table, and start-up is told why.
    EXPECT_FALSE(CreateAarTypesManager());
    EXPECT_EQ(GetAarTypesManager(), nullptr);
    EXPECT_EQ(m_boxes.LastText(), CString("Car codes definition file not found: ") + Local("carcodes.csv").c_str());

    // Reading a given path directly skips the search for the file, so the failure is reported as
    // one of opening it, not as a file not found.
    AARTypesMgrEx table;
    EXPECT_FALSE(table.ReadCodesFrom(Local("nowhere.csv").c_str()));
    EXPECT_EQ(m_boxes.LastText(), CString("Unable to open car codes file ") + Local("nowhere.csv").c_str());

    // A reload that fails leaves the table empty and the flags state as it was.
    AARTypesMgrEx* t = Create(std::string("* AAR Flags\n") + kTableBody);
    ASSERT_NE(t, nullptr);
    // With the file gone and no server address set, Reload has nothing to read or fetch.
    fs::remove(Local("carcodes.csv"));
    EXPECT_FALSE(t->Reload());
    EXPECT_TRUE(t->Rows().empty());
    EXPECT_EQ(t->FindRow("FM"), -1);
    EXPECT_TRUE(t->HasFlagsColumn());
    // The table is empty now, so XM counts as absent and its letters decide, even though the flags
    // column is still reported.
    EXPECT_TRUE(IsClosedCode("XM"));
}

TEST_F(AarTableTest, ReloadReadsTheChosenEdition)
{
    AARTypesMgrEx* t = Create("* AAR Flags\nXM,box,Freight,Boxcar,\n");
    ASSERT_NE(t, nullptr);
    WriteTable("VAN,covered van,Freight,Boxcar,\n", "carcodes_UK.csv");
    Set(SettingNo::ForeignVersion, "UK");
    ASSERT_TRUE(t->Reload());
    // The UK file has no header line, so a successful reload must also drop the flags state left
    // by the first table.
    EXPECT_FALSE(t->HasFlagsColumn());
    ASSERT_EQ(t->Rows().size(), 1u);
    EXPECT_TRUE(t->HasCode("van"));
    EXPECT_FALSE(t->HasCode("XM"));
}

TEST_F(AarTableTest, EditionNamesStayInsideTheDataFolder)
{
    // Letters, digits, hyphen and underscore pass into the file name unchanged. A dot, slash,
    // backslash or space makes the whole name empty, so no path can be built from it.
    const std::pair<const char*, const char*> cases[] = {
        {"", "carcodes.csv"},
        {"UK", "carcodes_UK.csv"},
        {"uk-2_b", "carcodes_uk-2_b.csv"},
        {"../UK", ""},
        {"UK/x", ""},
        {"U K", ""},
        {"UK\\x", ""},
    };
    for (auto [edition, name] : cases) {
        Set(SettingNo::ForeignVersion, edition);
        EXPECT_EQ(CarCodesFileName(), name) << edition;
    }
    Set(SettingNo::ForeignVersion, "../../x");
    m_boxes.Clear();
    EXPECT_TRUE(LocateCarCodesFile().IsEmpty());
    // Exactly one box: the refused edition is not followed by a second message about a missing
    // file.
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_NE(m_boxes.LastText().Find("may hold only letters"), -1);
}

TEST_F(AarTableTest, LettersAndKindCodes)
{
    struct Case {
        const char* code;
        bool gondola, generalFreight;
    };
    const Case cases[] = {{"GB", true, true}, {"xm", false, true}, {"R", false, true},
                          {"H", false, false}, {"", false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(IsGondolaCode(c.code), c.gondola) << c.code;
        EXPECT_EQ(IsGeneralFreightCode(c.code), c.generalFreight) << c.code;
    }
    // Without a table the kind of a code is that of the built-in kind codes.
    EXPECT_EQ(AarKindOfCode("ES"), 1);
    // XM is not one of the built-in kind codes. Its kind, 8 for Boxcar, is known only through a
    // table that lists it.
    EXPECT_EQ(AarKindOfCode("XM"), -1);
}

TEST_F(AarTableTest, LoadPatterns)
{
    struct Case {
        const char* pattern;
        const char* code;
        bool matches;
    };
    // An entry matches when it begins the code or the code begins it, in any case: "X" takes XM,
    // and "XM, TM" takes T. A matching entry with a minus wins wherever it stands, so both "X,-XM"
    // and "-XM,X" refuse XM, while XA passes the first. Entries in brackets are passed over, and
    // an empty pattern matches nothing.
    const Case byLetters[] = {
        {"*", "", true},         {"*", "XM", true},        {"", "XM", false},
        {"(note),XM", "XM", true}, {"(XM)", "XM", false},   {"X,-XM", "XA", true},
        {"X,-XM", "XM", false},  {"-XM,X", "XM", false},   {"X", "xm", true},
        {"XM, TM", "T", true},   {"xm", "XM", true},       {"F", "XM", false},
        {"-X", "XM", false},     {"XM,-T", "XM", true},    {"FM,XM", "X", true},
    };
    for (const Case& c : byLetters)
        EXPECT_EQ(LoadAarPatternMatches(c.pattern, c.code), c.matches) << c.pattern << " / " << c.code;

    bool exclusion = false;
    EXPECT_TRUE(MatchAarPatternEntry("XM", "-X", exclusion));
    EXPECT_TRUE(exclusion);
    // The flag reports a matching exclusion, not just a leading minus: TM does not match "-X", so
    // the true left by the previous call is set back to false.
    EXPECT_FALSE(MatchAarPatternEntry("TM", "-X", exclusion));
    EXPECT_FALSE(exclusion);

    // An exact-match code takes only entries equal to it.
    ASSERT_NE(Create(std::string("* AAR Flags\n") + kTableBody), nullptr);
    // LP has the x flag, so "L" no longer takes it although it begins the code. In "L,-LP" the one
    // entry equal to LP is the exclusion. LO is not in the table and still matches by its
    // beginning.
    const Case exact[] = {{"L", "LP", false}, {"LP", "LP", true}, {"L,-LP", "LP", false},
                          {"L", "LO", true},  {"X", "XM", true}};
    for (const Case& c : exact)
        EXPECT_EQ(LoadAarPatternMatches(c.pattern, c.code), c.matches) << c.pattern << " / " << c.code;
}

TEST_F(AarTableTest, ShippedTableCoversTheBuiltInKinds)
{
    AARTypesMgrEx t;
    const fs::path shipped = fs::path(VM_SOURCE_DIR) / "data" / "carcodes.csv";
    ASSERT_TRUE(t.ReadCodesFrom(shipped.string().c_str())) << shipped;
    EXPECT_TRUE(t.HasFlagsColumn());
    EXPECT_GT(t.Rows().size(), 40u);
    // A negative kind would mean that a row's generic class is misspelt or unknown.
    for (const AarTypeRow& row : t.Rows())
        EXPECT_GE(row.kind, 0) << row.code;
    for (int k = 0; k < 12; ++k) {
        const CString code = AarCodeOfKind(k);
        EXPECT_EQ(t.GetKind(code), k) << code;
        // The kinds' codes answer as their letters do.
        EXPECT_EQ(t.IsPassengerCode(code), k == 3 || k == 4) << code;
        EXPECT_EQ(t.IsClosedCode(code), !(k == 6 || k == 7 || k == 10)) << code;
        // Engines, tenders and cabooses must have an empty default load, and each of the other
        // built-in kinds must name one.
        const bool carriesLoads = !IsEngineCode(code) && !IsTenderCode(code) && !IsCabooseCode(code);
        EXPECT_EQ(t.GetDefaultLoad(code).IsEmpty(), !carriesLoads) << code;
    }
    EXPECT_EQ(t.GetRow("XM").classText, "Boxcar General Service");
    EXPECT_EQ(t.GetKind("HT"), 6);
}

// --- fetching the table

class AarDownloadTest : public AarTableTest {
protected:
    void SetUp() override
    {
        // The base set-up blanks the server address, so it has to run before the address is set
        // here.
        AarTableTest::SetUp();
        ASSERT_TRUE(m_server.IsRunning());
        Set(SettingNo::WebServerAddress, m_server.BaseUrl().c_str());
    }
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        // Every entry of the folder is listed, so a leftover temporary file shows up as well as a
        // stored table.
        for (const auto& e : fs::directory_iterator(m_data.Path()))
            names.push_back(e.path().filename().string());
        return names;
    }
    static std::string Bytes(const std::string& path)
    {
        // Binary mode keeps line ends as they are, so the stored file can be compared byte for
        // byte with what was served.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    LocalHttpServer m_server;
};

TEST_F(AarDownloadTest, EachEditionIsFetchedFromItsOwnFile)
{
    const std::string us = "* AAR Flags\nXM,box,Freight,Boxcar,\n";
    const std::string uk = "VAN,covered van,Freight,Boxcar,\n";
    m_server.Route("/WebDL2/carcodes.csv", HttpReply::Of(200, us));

    // No UK copy on the server: nothing is stored under the UK name.
    Set(SettingNo::ForeignVersion, "UK");
    // The server does have the default table at this point, but it must not stand in for the
    // missing UK one.
    EXPECT_TRUE(LocateCarCodesFile().IsEmpty());
    EXPECT_TRUE(Files().empty());
    EXPECT_EQ(m_boxes.LastText(), CString("Car codes definition file not found: ") + Local("carcodes_UK.csv").c_str());

    m_server.Route("/WebDL2/carcodes_UK.csv", HttpReply::Of(200, uk));
    EXPECT_EQ(LocateCarCodesFile(), Local("carcodes_UK.csv").c_str());
    EXPECT_EQ(Bytes(Local("carcodes_UK.csv")), uk);

    Set(SettingNo::ForeignVersion, "");
    ASSERT_TRUE(CreateAarTypesManager());
    EXPECT_TRUE(GetAarTypesManager()->HasCode("XM"));
    EXPECT_EQ(Bytes(Local("carcodes.csv")), us);
    const std::vector<std::string> requests = m_server.Requests();
    // One request for the UK file that failed, one that succeeded and one for the default file.
    ASSERT_EQ(requests.size(), 3u);
    // rfind with position 0 tests whether the request line starts with this text; the space at the
    // end makes sure the path stops there.
    EXPECT_EQ(requests[0].rfind("GET /WebDL2/carcodes_UK.csv ", 0), 0u);
    EXPECT_EQ(requests[2].rfind("GET /WebDL2/carcodes.csv ", 0), 0u);
}

TEST_F(AarDownloadTest, ABrokenDownloadStoresNothing)
{
    HttpReply cut = HttpReply::Of(200, "* AAR Flags\nXM,box,Freight,Boxcar,\nTM,tank,Oil,Tankcar,\n");
    // The part that arrives could still be read as a table, so the fetch has to notice that the
    // reply is incomplete.
    cut.sendBytes = 20;
    m_server.Route("/WebDL2/carcodes.csv", cut);
    EXPECT_FALSE(CreateAarTypesManager());
    EXPECT_TRUE(Files().empty()); // neither the table nor a temporary file

    // An error reply has a body too, and "gone" must not end up stored as the table.
    m_server.Route("/WebDL2/carcodes.csv", HttpReply::Of(404, "gone"));
    EXPECT_FALSE(CreateAarTypesManager());
    EXPECT_TRUE(Files().empty());
}

} // namespace
