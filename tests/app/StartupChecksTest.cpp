// The update checks of start-up: version comparison, the web version record
// and the list of subroutines newer on the web, read from a local server.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/StartupRules.h"
#include "common/LocalHttpServer.h"
#include "common/ScopedSetting.h"
#include "common/TempDir.h"
#include "content/WebCatalogue.h"
#include "foundation/AppStrings.h"
#include "foundation/SafeFileNames.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "foundation/WebAccess.h"
#include "script/SubroutineManager.h"

namespace {

namespace fs = std::filesystem;

// The parts compare as numbers, so 9.0.9 is older than 9.0.10, and missing parts count as zero, so
// 9.0 equals 9.0.0. A suffix such as "T5" does not count. An empty version is older than a real
// one, and equal versions are not older.
TEST(VersionCheck, OlderComparesPartsPaddedWithZeros)
{
    struct Case {
        const char* a;
        const char* b;
        bool older;
    } cases[] = {
        {"9.0.0", "9.0.0", false}, {"9.0.0", "9.1", true},    {"9.0.0", "9.0.1", true},
        {"9.0.0", "10.0", true},   {"9.0", "9.0.1", true},    {"9.0.1", "9.0", false},
        {"9.0", "9.0.0", false},   {"9.0.0 T5", "9.0.1", true}, {"9.0.1 t3", "9.0.1", false},
        {"9.0.1", "9.0.2 T1", true}, {"9.0.9", "9.0.10", true}, {"4.10", "5.0", true},
        {"5.0", "4.10", false},    {"", "4.2.2.21", true},    {"4.2.2.20", "4.2.2.21", true},
        {"9.0.0", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsVersionOlder(c.a, c.b), c.older) << c.a << " / " << c.b;
    // Packing stays as stored settings know it.
    EXPECT_EQ(PackVersion("4.2.2.21"), 42221);
    EXPECT_EQ(PackVersion("4.2"), 42000);
    EXPECT_EQ(PackVersion(""), 0);
}

TEST(VersionCheck, UpdateListShowsNineNamesThenDots)
{
    // The addresses mix both kinds of slash; only the part after the last one is shown, without
    // its extension.
    std::vector<CString> files;
    for (int i = 1; i <= 12; ++i)
        files.push_back(CString("https://site/WebDL2\\Subroutines/sub") + IntToStr(i) + ".txt");
    const CString list = FormatSubroutineUpdateList(files);
    EXPECT_EQ(list, "   sub1\n   sub2\n   sub3\n   sub4\n   sub5\n   sub6\n   sub7\n   sub8\n"
                    "   sub9\n   ...\n");
    // Exactly nine names is the limit case: all fit, so no dots may follow.
    files.resize(9);
    EXPECT_EQ(FormatSubroutineUpdateList(files).Find("..."), -1);
}

TEST(SafeNames, WebNamesStayInsideTheirFolder)
{
    EXPECT_EQ(MakeSafeFileName("a:b*c?.txt"), "a_b_c_.txt");
    // Names made of dots and blanks alone come back empty, which means there is no usable name.
    // Leading dots before other text are merely dropped.
    EXPECT_EQ(MakeSafeFileName(".."), "");
    EXPECT_EQ(MakeSafeFileName(" . "), "");
    EXPECT_EQ(MakeSafeFileName("..hidden"), "hidden");
    ScopedTempDir dir("safe");
    const CString folder = dir.Path().string().c_str();
    // Steps of ".." are removed, not followed: "x/../../etc/passwd" keeps x, etc and passwd, all
    // below the folder. A backslash separates steps as well.
    EXPECT_EQ(SafePathBelow(folder, "x/../../etc/passwd"), folder + "/x/etc/passwd");
    EXPECT_EQ(SafePathBelow(folder, "\\..\\..\\y.txt"), folder + "/y.txt");
    // When no step is left the result is empty and not the folder itself, so a caller cannot take
    // the folder for a file.
    EXPECT_EQ(SafePathBelow(folder, "../.."), "");

    // SubroutineLocalPath has no folder argument and builds on the data directory setting, so the
    // setting must point at the temporary folder first.
    ScopedSetting data(SettingNo::DataDirectory6, folder);
    // What follows the Subroutines step is kept, with its subfolders, and placed under the local
    // Subroutines folder.
    EXPECT_EQ(SubroutineLocalPath("https://site/WebDL2/Subroutines/Yard/a.txt"),
              folder + "/Subroutines/Yard/a.txt");
    EXPECT_EQ(SubroutineLocalPath("https://site/WebDL2/Subroutines/../../../x.txt"),
              folder + "/Subroutines/x.txt");
    // No library step in the address: only its file name counts.
    EXPECT_EQ(SubroutineLocalPath("https://site/other/b.txt"), folder + "/Subroutines/b.txt");
    EXPECT_EQ(SubroutineLocalPath("https://site/WebDL2/Subroutines/.."), "");
}

// The web server of the checks on 127.0.0.1, and a data folder of its own.
class WebChecks : public ::testing::Test {
protected:
    // The version record and the catalogue are kept between calls for the whole process, so each
    // test has to start by forgetting them, or it would see an earlier test's answers.
    void SetUp() override
    {
        ASSERT_TRUE(server.IsRunning());
        ResetWebAccessForTests();
        ResetWebCatalogueForTests();
        CloseWebSession();
    }
    void TearDown() override
    {
        // Closed while the local server still exists, because the members are destroyed only after
        // TearDown.
        CloseWebSession();
        ResetWebCatalogueForTests();
    }
    CString Local(const std::string& relative) const
    {
        return (data.Path() / relative).string().c_str();
    }

    // The order of these members matters: they are built from top to bottom, and the settings
    // below take the server's address and the data folder's path.
    LocalHttpServer server;
    ScopedTempDir data{"webdata"};
    ScopedSetting connect{SettingNo::ConnectToWeb, "1"};
    ScopedSetting address{SettingNo::WebServerAddress, server.BaseUrl().c_str()};
    ScopedSetting folder{SettingNo::DataDirectory6, data.Path().string().c_str()};
};

TEST_F(WebChecks, VersionRecordIsReadOnceFromTheServer)
{
    server.Route("/WebDL2/upgrades_70.xml",
                 HttpReply::Of(200, "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
                                    "<upgrades exe_ver=\"9.0.1\" exe_file=\"setup.exe\" ntvids=\"14\"/>"));
    ASSERT_TRUE(CanConnectToWeb());
    ReadWebVersionInfo();
    EXPECT_EQ(GetLatestVersionText(), "9.0.1");
    EXPECT_EQ(GetWebVideoCount(), 14);
    // The second call must be answered from memory, which the request count of 1 confirms.
    ReadWebVersionInfo();
    EXPECT_EQ(server.RequestCount(), 1);
    // Ties the record to the program's own version: 9.0.1 above has to stay newer than
    // AppVersionText.
    EXPECT_TRUE(IsVersionOlder(AppStrings::AppVersionText, GetLatestVersionText()));
}

TEST_F(WebChecks, NoWebAccessReadsNothing)
{
    // The page is really there, so an unwanted request would succeed and show up in the version
    // text and the count below.
    server.Route("/WebDL2/upgrades_70.xml", HttpReply::Of(200, "<u exe_ver=\"9.0.1\"/>"));
    {
        // Each condition is broken alone in its own block, with the other still met, so either one
        // by itself must be enough to prevent access.
        ScopedSetting off(SettingNo::ConnectToWeb, "0");
        EXPECT_FALSE(CanConnectToWeb());
        std::vector<CString> files;
        EXPECT_FALSE(ListUpdatedWebSubroutines(files));
    }
    {
        ScopedSetting none(SettingNo::WebServerAddress, "");
        EXPECT_FALSE(CanConnectToWeb());
        ReadWebVersionInfo();
    }
    EXPECT_EQ(GetLatestVersionText(), "");
    EXPECT_EQ(server.RequestCount(), 0);
}

TEST_F(WebChecks, SubroutinesMissingOrNewerOnTheWebAreListed)
{
    const std::string base = server.BaseUrl() + "/WebDL2";
    // The nested folder names and the base address combine to addresses like
    // base/Subroutines/stale.txt. The local copies are written during the test, so the 2020 time
    // is older than they are and the 2030 time newer. An entry without a local copy needs no time,
    // and readme.doc is left out as it is no .txt file.
    server.Route("/WebDL2/wchoosers_subs.xml",
                 HttpReply::Of(200, "<folder name=\"Subs\">" + base +
                                        "<folder name=\"Subroutines\">Subroutines"
                                        "<file name=\"current.txt\" time=\"01/02/2020 10:00:00\">current.txt</file>"
                                        "<file name=\"stale.txt\" time=\"01/02/2030 10:00:00\">stale.txt</file>"
                                        "<file name=\"missing.txt\">missing.txt</file>"
                                        "<file name=\"readme.doc\">readme.doc</file>"
                                        "</folder></folder>"));
    fs::create_directories(data.Path() / "Subroutines");
    // No file is made for missing.txt, so that entry is reported because it is absent and not
    // because of its date.
    for (const char* name : {"current.txt", "stale.txt"})
        std::ofstream(data.Path() / "Subroutines" / name) << "STOP\n";
    // The manager is global, so it has to load the new folder after the files are written and
    // before the comparison.
    theSubroutineManager.LoadFolder(CString());
    ASSERT_EQ(theSubroutineManager.GetCount(), 2);

    std::vector<CString> files;
    ASSERT_TRUE(ListUpdatedWebSubroutines(files));
    // The results keep the order of the catalogue, and current.txt is absent because its local
    // copy is newer.
    const std::vector<CString> expected = {CString(base + "/Subroutines/stale.txt"),
                                           CString(base + "/Subroutines/missing.txt")};
    EXPECT_EQ(files, expected);
    EXPECT_EQ(SubroutineLocalPath(files[1]), Local("Subroutines/missing.txt"));
    theSubroutineManager.LoadFolder(CString());
}

} // namespace
