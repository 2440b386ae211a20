// What start-up loads before the main window and what it checks on the web:
// the favourites file, the content drive's folders, the car collections, an
// upgrade from an older install, and the update offers read over HTTP from
// a local server.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <wx/gauge.h>

#include "app/KZMApp.h"
#include "app/StartupContent.h"
#include "common/LocalHttpServer.h"
#include "common/TempDir.h"
#include "content/FavItemsList.h"
#include "content/WebCatalogue.h"
#include "foundation/ShellOps.h"
#include "foundation/StringHelpers.h"
#include "foundation/WebAccess.h"
#include "kit/ProgressDlg.h"
#include "script/SubroutineManager.h"
#include "trains/CarMgrEx.h"
#include "ui/AppStartupFixture.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary, so line ends compare byte for byte. A file that can't be opened gives an empty
// string rather than an exception, so a comparison with expected text fails as an ordinary
// mismatch.
std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const fs::path& p, const std::string& text)
{
    fs::create_directories(p.parent_path());
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the caller goes on to start the application.
    std::ofstream(p, std::ios::binary) << text;
}

const char kNoCollections[] = "Default car collections not found.  Re-install or contact support.";

// Start-up over a data folder of the test's own, a copy of the shipped one.
class StartupContent : public AppStartup {
protected:
    void SetUp() override
    {
        // The base class comes first: it drops the loaded settings and points the environment at
        // the source tree's data. The values stored below then name the copy, and must be in the
        // profile before Start().
        AppStartup::SetUp();
        fs::copy(fs::path(VM_SOURCE_DIR) / "data", data, fs::copy_options::recursive);
        Store("Data Directory6", data.string().c_str());
        StoreInt("ShowSplashScreen", 0);
        StoreInt("ShowOpenDlg", 0);
        StoreInt("ShowLastLayout", 0);
        // Web access and catalogue state belong to the process, not to the fixture, so an earlier
        // test's state would otherwise carry over into this one.
        ResetWebAccessForTests();
        ResetWebCatalogueForTests();
    }
    void TearDown() override
    {
        // Stops a start that is still running before the web session under it is closed. The
        // temporary folder is a member, so it still exists during this shutdown.
        AppStartup::TearDown();
        CloseWebSession();
        ResetWebCatalogueForTests();
        // The manager is a global that outlives the test, while the folder it was loaded from goes
        // away with dir.
        theSubroutineManager.LoadFolder(CString());
    }
    fs::path Choosers() const { return GetChoosersFilePath().c_str(); }
    CKZMApp& App() const { return *GetKZMApp(); }

    ScopedTempDir dir{"content"};
    // Must stay declared after dir, since members are initialised in declaration order and this
    // path is built from it.
    fs::path data = dir.Path() / "data";
};

TEST_F(StartupContent, FavouritesAreWrittenWhenMissingAndTheirCollectionsLoad)
{
    ASSERT_FALSE(fs::exists(Choosers()));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(fs::exists(Choosers()));
    EXPECT_EQ(fs::path(Choosers()).parent_path(), home.Dir());
    const FavItemsList& favs = App().GetFavItemsList();
    ASSERT_NE(favs.GetRoot(), nullptr);
    EXPECT_EQ(favs.GetRoot()->name, "Velmorantis");
    EXPECT_TRUE(favs.FolderHasItems("Layouts"));
    ASSERT_NE(GetCarMgr(), nullptr);
    EXPECT_NE(GetCarMgr()->FindCollectionByName("Standard", false), nullptr);
    Stop();

    // A usable file is read as it is: no backup, nothing rebuilt.
    const std::string before = ReadAll(Choosers());
    ASSERT_TRUE(Start());
    EXPECT_EQ(ReadAll(Choosers()), before);
    EXPECT_FALSE(fs::exists(home.Dir() / "choosers6_bak.xml"));
    // The boxes are not cleared between the two starts, so this covers both of them.
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(StartupContent, ForcedResetKeepsEveryBackup)
{
    WriteAll(Choosers(), "<folder name=\"mine\">first</folder>");
    App().ResetChoosersFile(false); // present: left alone
    EXPECT_EQ(ReadAll(Choosers()), "<folder name=\"mine\">first</folder>");

    const fs::path backup = home.Dir() / "choosers6_bak.xml";
    // Occupies the first backup name. The forced reset must then move on to choosers6_bak1.xml and
    // leave both older texts readable.
    WriteAll(backup, "old backup");
    App().ResetChoosersFile(true);
    EXPECT_EQ(ReadAll(backup), "old backup");
    EXPECT_EQ(ReadAll(home.Dir() / "choosers6_bak1.xml"), "<folder name=\"mine\">first</folder>");
    // The application was not started here, so the new file is checked by loading it into a
    // separate list.
    FavItemsList written;
    written.LoadFromFile(Choosers().string().c_str());
    ASSERT_NE(written.GetRoot(), nullptr);
    EXPECT_EQ(written.GetRoot()->name, "Velmorantis");
}

TEST_F(StartupContent, UnusableFavouritesAreBackedUpAndRebuiltOnce)
{
    // Well-formed XML whose folder path does not exist: being readable is not enough for the file
    // to be kept.
    WriteAll(Choosers(), "<folder name=\"mine\">/nowhere</folder>");
    ASSERT_TRUE(Start());
    EXPECT_EQ(ReadAll(home.Dir() / "choosers6_bak.xml"), "<folder name=\"mine\">/nowhere</folder>");
    EXPECT_EQ(App().GetFavItemsList().GetRoot()->name, "Velmorantis");
    EXPECT_TRUE(App().GetFavItemsList().FolderHasItems("Cartypes"));
}

TEST_F(StartupContent, NoCarCollectionEndsTheStartWithItsMessage)
{
    fs::remove_all(data / "Cartypes");
    // A failed start leaves m_running false, so TearDown() does not call Stop() for it.
    EXPECT_FALSE(Start());
    EXPECT_EQ(boxes.LastText(), CString(kNoCollections));
    EXPECT_EQ(App().MainFrame(), nullptr);
}

TEST_F(StartupContent, ContentDriveFoldersMergeIntoTheTree)
{
    if (!GetPortableDriveName().IsEmpty())
        GTEST_SKIP() << "a removable drive is mounted";
    const fs::path drive = dir.Path() / "drive";
    // The name on disk is DriveYard.kzm, but the drive's tree below says driveyard.kzm. The path
    // checked later must carry the spelling on disk.
    WriteAll(drive / "Layouts/DriveYard.kzm", "x");
    // The drive's tree does not list this folder, yet Cartypes_VD and its collection are expected
    // after the start.
    WriteAll(drive / "Cartypes/Drive Cars.xml", "<carcoll name=\"DriveCars\"><cartype name=\"a\"/></carcoll>");
    // The drive's own tree names its layouts folder relatively.
    WriteAll(drive / "vdchoosers.xml",
             "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<folder name=\"VL Drive\">" + drive.string() +
                 "<folder name=\"Layouts\">Layouts\n<kzm name=\"Drive Yard\">driveyard.kzm</kzm></folder>"
                 "</folder>\n");
    Store("VDOverridePath", drive.string().c_str());
    ASSERT_TRUE(Start());
    const FavItemsList& favs = App().GetFavItemsList();
    FavItem* layouts = favs.FindFolder("Layouts");
    ASSERT_NE(layouts, nullptr);
    // The drive's folder is looked up beneath the existing Layouts folder, under that name with
    // _VD added, so the shipped entries stay apart from the drive's.
    FavItem* merged = favs.FindChild("Layouts_VD", layouts);
    ASSERT_NE(merged, nullptr);
    const FavItem* yard = favs.FindChild("Drive Yard", merged);
    ASSERT_NE(yard, nullptr);
    EXPECT_EQ(fs::path(yard->path.c_str()), drive / "Layouts/DriveYard.kzm");
    const FavItem* cartypes = favs.FindFolder("Cartypes");
    ASSERT_NE(favs.FindChild("Cartypes_VD", cartypes), nullptr);
    EXPECT_NE(GetCarMgr()->FindCollectionByName("DriveCars", false), nullptr);
    EXPECT_NE(GetCarMgr()->FindCollectionByName("Standard", false), nullptr);
    Stop();

    // The next start merges again instead of adding a second copy.
    ASSERT_TRUE(Start());
    int copies = 0;
    const FavItemsList& again = App().GetFavItemsList();
    // Walks the whole list rather than searching by name, because a search would stop at the first
    // match and hide a duplicate.
    for (int i = 0; i < again.GetCount(); ++i)
        copies += again.GetAt(i)->name == "Layouts_VD";
    EXPECT_EQ(copies, 1);
}

TEST_F(StartupContent, UpgradeFromAnOlderInstall)
{
    WriteAll(data / "Cartypes/Loads/generic.xml", "<carcoll name=\"generic\"/>");
    Store("InstalledVer", "4.2.2.20");
    // The upgrade is expected to turn this into "-12,700,0,0,Arial": the first number and the face
    // name change, the fields between them stay.
    Store("CarLabelFont", "-24,700,0,0,Arial Black");
    StoreInt("DisableTouchMap", 1);
    ASSERT_TRUE(Start());
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.LastText(), CString("The load collection 'generic' is obsolete.  Generic loads "
                                        "now appear in 'closed-car loads.'"));
    EXPECT_FALSE(fs::exists(data / "Cartypes/Loads/generic.xml"));
    EXPECT_TRUE(fs::exists(data / "Cartypes/Loads/_generic.xml"));
    const Settings& s = GetSettings();
    EXPECT_EQ(s[SettingNo::InstalledVer].value, CString("9.0.0"));
    EXPECT_EQ(s[SettingNo::CarLabelFont].value, CString("-12,700,0,0,Arial"));
    EXPECT_EQ(s[SettingNo::DisableTouchMap].value, CString("0"));
    Stop();
    // The checks above read the settings in memory; this one reads the profile after shutdown,
    // which is what the next start goes by.
    EXPECT_EQ(Stored("InstalledVer"), CString("9.0.0"));

    // Forgets the first start's message, so that the check below speaks for the second start
    // alone.
    boxes.Clear();
    ASSERT_TRUE(Start());
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(StartupContent, UpdatesAreOfferedFromTheWebServer)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.IsRunning());
    // Used as the root folder's path in the catalogue, so sub1.txt in Subroutines resolves to
    // /WebDL2/Subroutines/sub1.txt, the route set up in the loop.
    const std::string web = server.BaseUrl() + "/WebDL2";
    std::string catalogue = "<folder name=\"Subs\">" + web + "<folder name=\"Subroutines\">Subroutines";
    // Eleven files and the one added after the loop make twelve updates, more than the message
    // lists: it names nine and ends with "...".
    for (int i = 1; i <= 11; ++i) {
        const std::string name = "sub" + std::to_string(i) + ".txt";
        catalogue += "<file name=\"" + name + "\">" + name + "</file>";
        server.Route("/WebDL2/Subroutines/" + name, HttpReply::Of(200, "STOP\r\n"));
    }
    // A name that tries to leave the library's folder.
    catalogue += "<file name=\"escape.txt\">../../escape.txt</file></folder></folder>";
    // Two levels up from /WebDL2/Subroutines is the server's root. The file is served there so
    // that the download succeeds and the test can check where it is written.
    server.Route("/escape.txt", HttpReply::Of(200, "STOP\r\n"));
    server.Route("/WebDL2/wchoosers_subs.xml", HttpReply::Of(200, catalogue));
    server.Route("/WebDL2/upgrades_70.xml", HttpReply::Of(200, "<up exe_ver=\"9.0.1\" ntvids=\"3\"/>"));
    StoreInt("ConnectToWeb", 1);
    StoreInt("CheckForUpdates", 1);
    Store("WebServerAddress", server.BaseUrl().c_str());
    // Answers are queued before the start, in the order the boxes appear.
    boxes.Answer(IDYES); // the subroutines
    boxes.Answer(IDNO);  // the new version
    // Counted before the start, because the download adds files to this same folder.
    int shipped = 0;
    for (const auto& entry : fs::recursive_directory_iterator(data / "Subroutines"))
        shipped += entry.path().extension() == ".txt" ? 1 : 0;
    ASSERT_TRUE(Start());

    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].text,
              CString("Updates are available for the subroutine library:\n\n"
                      "   sub1\n   sub2\n   sub3\n   sub4\n   sub5\n   sub6\n   sub7\n   sub8\n"
                      "   sub9\n   ...\n\nDownload updates now? (recommended)"));
    EXPECT_EQ(boxes.Shown()[1].text,
              CString("New version 9.0.1 is available for download.\n\nDo you want to install it "
                      "now?\n\nClick YES to go to the Download page and obtain the new version."));
    EXPECT_EQ(GetWebVideoCount(), 3);
    EXPECT_EQ(ReadAll(data / "Subroutines/sub11.txt"), "STOP\r\n");
    EXPECT_EQ(ReadAll(data / "Subroutines/escape.txt"), "STOP\r\n");
    // Where ../../escape.txt would land if applied to data/Subroutines; the next check covers one
    // level up. The file is expected under its bare name inside Subroutines instead.
    EXPECT_FALSE(fs::exists(dir.Path() / "escape.txt"));
    EXPECT_FALSE(fs::exists(data / "escape.txt"));
    EXPECT_EQ(theSubroutineManager.GetCount(), shipped + 12); // reloaded after the download
}

TEST_F(StartupContent, ProgressStepsUntilStopped)
{
    EXPECT_TRUE(StepProgress(10)); // none open: nothing to stop
    {
        CProgressDlg dialog;
        OpenProgressDialog(dialog, "Importing");
        ASSERT_NE(dialog.GetProgressCtrl(), nullptr);
        EXPECT_EQ(dialog.GetMessage(), "Importing");
        EXPECT_TRUE(StepProgress(40));
        EXPECT_EQ(dialog.GetProgressCtrl()->GetValue(), 40);
        dialog.RequestStop();
        // The stop request shows up as the return value of the next step, which is how a long task
        // learns that it should end.
        EXPECT_FALSE(StepProgress(60));
        dialog.Destroy();
    }
    uitest::Pump();
    // With the dialog gone, the earlier stop request no longer counts and stepping reports true
    // again.
    EXPECT_TRUE(StepProgress(70));
}

} // namespace
