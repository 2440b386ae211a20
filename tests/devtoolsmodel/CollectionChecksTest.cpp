// The developer checks over the collection manager: the AAR codes of car
// types and loads, the forced re-reading of car collections and the load
// names two load collections share.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/ScopedAarTable.h"
#include "common/TempDir.h"
#include "foundation/StringHelpers.h"
#include "trains/CarCollectionEx.h"
#include "trains/CarMgrEx.h"
#include "trains/CollectionChecks.h"
#include "trains/LoadManager.h"

namespace collection_checks_test {

// Small collection files are written to a temporary folder and registered with a car manager, and
// the checks are then run over that manager. The checks take no manager argument, so the fixture
// has to install its own before each test. This table decides which codes count as known: XM, HT
// and FM are, while the ZZ and QQ used below are not. Registering does not read a file, so a test
// can still change or delete it before a check does.
const char* const kCheckCodes = "* AAR Code,Class,Default Load,Generic Class,Flags\n"
                                "XM,box car general,Goods,Boxcar,\n"
                                "HT,hopper,Coal,Hopper,\n"
                                "FM,flat car,Logs,Flat,\n";

class CollectionChecksTest : public ::testing::Test {
protected:
    void SetUp() override { SetCarMgr(&m_mgr); }
    // The load manager goes first, while the car manager is still installed. The global pointer is
    // then cleared before m_mgr is destroyed with the fixture.
    void TearDown() override
    {
        m_loads.reset();
        SetCarMgr(nullptr);
    }
    // Writes a collection file; each type "name|aar". Car types are read
    // only with their side picture in the images folder.
    CString Write(const std::string& rel, const char* name, const std::vector<std::string>& types)
    {
        // The images folder is the path without its extension: Cartypes/Cars.xml needs
        // Cartypes/Cars/side.png.
        m_tmp.Write(rel.substr(0, rel.rfind('.')) + "/side.png");
        std::string xml = std::string("<carcollection name=\"") + name + "\">";
        for (const std::string& t : types) {
            // Splits at the first bar, so "Coal|HT,XM" gives the name Coal and the code list
            // HT,XM. A text without a bar would land whole in both attributes.
            const size_t bar = t.find('|');
            xml += "<cartype name=\"" + t.substr(0, bar) + "\" aar=\"" + t.substr(bar + 1) +
                   "\" fside=\"side.png\"/>";
        }
        m_tmp.Write(rel, xml + "</carcollection>");
        return CString((m_tmp.Path() / rel).string());
    }
    // The same, registered unread.
    CarCollectionEx* Add(const std::string& rel, const char* name,
                         const std::vector<std::string>& types)
    {
        return m_mgr.AddCollection(CarCollectionEx(name, Write(rel, name, types)));
    }
    // Made on request, so that a test can register its collections first.
    void MakeLoadManager() { m_loads = std::make_unique<LoadManager>(); }

    // Members are destroyed in reverse order, so the code table and the folder outlive the
    // managers declared below them.
    ScopedAarTable m_codes{kCheckCodes};
    ScopedTempDir m_tmp{"cchk"};
    CarMgrEx m_mgr;
    std::unique_ptr<LoadManager> m_loads;
};

TEST_F(CollectionChecksTest, WithNoCollectionsNothingIsFound)
{
    std::vector<CString> codes;
    CollectCarTypeAarCodes(codes);
    CollectLoadAarCodes(codes);
    EXPECT_TRUE(codes.empty());
    EXPECT_EQ(CheckMissingLoads(), "Read 0 of 0 car collections; no missing loads");
    EXPECT_EQ(CheckDuplicateLoadNames(), "0 load names, 0 duplicates");
}

TEST_F(CollectionChecksTest, KnownCodesAreListedOnceInTheOrderMet)
{
    // Cars gives XM; xm is the same code, and ZZ is unknown. Bulk then adds HT, repeats XM, adds
    // FM and has the unknown QQ, which leaves XM, HT and FM in that order.
    Add("Cartypes/Cars.xml", "Cars", {"Box|XM", "Box2|xm", "Odd|ZZ"});
    Add("Cartypes/Loads/bulk.xml", "Bulk", {"Coal|HT,XM", "Logs|FM,QQ"});
    MakeLoadManager();
    const CString listing = ListCollectionLoadAarCodes();
    EXPECT_NE(listing.Find("Coll Cars type Box\r\n"), -1) << listing;
    EXPECT_NE(listing.Find("Load Logs folder Bulk\r\n"), -1) << listing;
    EXPECT_TRUE(StrEndsWith(listing, "3 AAR codes:\r\nXM\r\nHT\r\nFM")) << listing;

    std::vector<CString> codes;
    for (const char* code : {"XM", "xm", "", "QQ", "FM"})
        AddKnownAarCode(code, codes);
    EXPECT_EQ(codes, (std::vector<CString>{"XM", "FM"}));
}

TEST_F(CollectionChecksTest, MissingLoadsReadsEveryCarCollectionAgain)
{
    CarCollectionEx* cars = Add("Cartypes/Cars.xml", "Cars", {"Box|XM"});
    CarCollectionEx* loads = Add("Cartypes/Loads/bulk.xml", "Bulk", {"Coal|HT"});
    // Registered while its file exists and deleted afterwards, so the check meets a collection it
    // cannot read.
    Add("Cartypes/Gone.xml", "Gone", {"Box|XM"});
    std::filesystem::remove(m_tmp.Path() / "Cartypes/Gone.xml");
    // This first read finds one type. The file then grows to two, so a count of 2 after the check
    // can only come from reading it again.
    ASSERT_TRUE(cars->EnsureLoaded(nullptr));
    // The file changes after the first read: the check reads it again.
    Write("Cartypes/Cars.xml", "Cars", {"Box|XM", "Hopper|HT"});
    const CString listing = CheckMissingLoads();
    EXPECT_EQ(cars->GetCount(), 2);
    EXPECT_EQ(loads->GetLoadState(), -1); // load collections are not its business
    EXPECT_NE(listing.Find("Could not read "), -1) << listing;
    // The two car collections are Cars and Gone, and only Cars could be read; Bulk is not counted.
    EXPECT_TRUE(StrEndsWith(listing, "Read 1 of 2 car collections; no missing loads")) << listing;
}

TEST_F(CollectionChecksTest, DuplicateLoadNamesNameBothCollections)
{
    Add("Cartypes/Loads/a.xml", "Alpha", {"Coal|HT", "Logs|FM"});
    Add("Cartypes/Loads/b.xml", "Beta", {"COAL|HT", "Ore|HT"});
    Add("Cartypes/Cars.xml", "Cars", {"Coal|HT"});
    // Coal, Logs and Ore are the three names. COAL matches Coal whatever the case and is reported
    // in its second spelling. The Coal in Cars is not counted, since that is no load collection.
    EXPECT_EQ(CheckDuplicateLoadNames(),
              "Duplicate load COAL: Alpha and Beta\r\n3 load names, 1 duplicates");
}

} // namespace collection_checks_test
