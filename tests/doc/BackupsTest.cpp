#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "MessageBox.h"
#include "common/FullDisk.h"
#include "common/TestHome.h"
#include "doc/Backups.h"
#include "foundation/FileUtil.h"
#include "foundation/StringHelpers.h"
#include "track/TrackFixtures.h"

namespace backups_test {

namespace fs = std::filesystem;

namespace {

// A document as the backups see it: its write notes the file and points the
// layout at it, as the real one does.
class FakeDocument : public IBackupDocument, public IStatusText {
public:
    // Without content the layout stays empty, which is the state in which no backup may be made;
    // otherwise it gets two junctions with a track between them.
    explicit FakeDocument(bool content = true)
    {
        if (!content)
            return;
        AddJxn(layout.GetTracks(), 0, 0);
        AddJxn(layout.GetTracks(), 100, 0);
        AddTrack(layout.GetTracks(), 1, 2);
    }

    Layout* GetBackupLayout() override { return &layout; }
    CString GetDocumentPath() const override { return path; }
    // Leaves the layout pointing at the backup file. The caller has to put the document's own path
    // back afterwards, whether or not the writing succeeds.
    std::string ComposeBackupText(const CString& file) override
    {
        layout.SetFilePath(file);
        written.push_back(file);
        return content.str();
    }
    IStatusText& GetStatusText() override { return *this; }
    void ShowInfoText(const CString& text, bool now) override { status.emplace_back(text, now); }

    Layout layout;
    CString path;
    CString content = "<layout name=\"yard\" />\r\n";
    std::vector<CString> written;
    std::vector<std::pair<CString, bool>> status;
};

// Reads in binary mode so that the \r\n in the document's text is compared byte for byte.
std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class BackupsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetSettings()[SettingNo::AutoSaveOn].value = "1";
        GetSettings()[SettingNo::AutoSaveTime].value = "15";
        // The path is merely a name here; the fixture creates no layout file.
        doc.path = CString((home.Dir() / "layouts" / "yard.kzm").string());
        doc.layout.SetFilePath(doc.path);
    }
    ScopedTestHome home;
    SettingGuard on{SettingNo::AutoSaveOn};
    SettingGuard time{SettingNo::AutoSaveTime};
    FakeDocument doc;
};

constexpr uint64_t kMinute = 60000;

} // namespace

TEST_F(BackupsTest, BackupNamesKeepLayoutsOfDifferentFoldersApart)
{
    const fs::path folder = home.Dir() / "cache" / "VL_bak";
    EXPECT_EQ(fs::path(GetBackupFolderPath().c_str()), folder);

    // The name is the layout's stem, "_bak-", eight characters and the extension, 21 characters
    // for yard.kzm. The eight characters depend on the folder, which keeps two layouts of the same
    // name apart.
    const fs::path a(MakeBackupPath("/srv/a/yard.kzm").c_str());
    EXPECT_EQ(a.parent_path(), folder);
    EXPECT_EQ(a.filename().string().rfind("yard_bak-", 0), 0u) << a;
    EXPECT_EQ(a.extension(), ".kzm");
    EXPECT_EQ(a.filename().string().size(), std::string("yard_bak-12345678.kzm").size());

    EXPECT_NE(MakeBackupPath("/srv/b/yard.kzm"), MakeBackupPath("/srv/a/yard.kzm"));
    // The path is normalized first, so two spellings of one file share one backup.
    EXPECT_EQ(MakeBackupPath("/srv/a/./x/../yard.kzm"), MakeBackupPath("/srv/a/yard.kzm"));
    // A name that ends in _bak gets no second one, whatever its case.
    for (const char* name : {"yard_bak.kzm", "yard_BAK.kzm"}) {
        const std::string file = fs::path(MakeBackupPath(CString("/srv/a/") + name).c_str()).filename();
        EXPECT_EQ(file.find("_bak_bak"), std::string::npos) << name;
        EXPECT_EQ(file.find("_BAK_bak"), std::string::npos) << name;
    }
    EXPECT_TRUE(MakeBackupPath("").IsEmpty());
}

TEST_F(BackupsTest, ABackupIsDueEachIntervalAfterTheLast)
{
    CDocBackups backups(doc);
    backups.ResetSaveTimer(0);
    // One millisecond short of 15 minutes is too early. The backup at 15 minutes restarts the
    // interval, so 29 is too early again and 30 is due.
    backups.AutoSaveIfDue(15 * kMinute - 1);
    EXPECT_TRUE(doc.written.empty());
    backups.AutoSaveIfDue(15 * kMinute);
    EXPECT_EQ(doc.written.size(), 1u);
    backups.AutoSaveIfDue(29 * kMinute);
    EXPECT_EQ(doc.written.size(), 1u);
    backups.AutoSaveIfDue(30 * kMinute);
    EXPECT_EQ(doc.written.size(), 2u);

    // Below one minute counts as one: never a backup on every check.
    for (const char* setting : {"0", "-5", "x"}) {
        GetSettings()[SettingNo::AutoSaveTime].value = setting;
        // A fresh document starts with no backups recorded, so the count belongs to this setting
        // alone.
        FakeDocument other;
        other.path = doc.path;
        CDocBackups quick(other);
        quick.ResetSaveTimer(0);
        quick.AutoSaveIfDue(kMinute - 1);
        EXPECT_TRUE(other.written.empty()) << setting;
        quick.AutoSaveIfDue(kMinute);
        EXPECT_EQ(other.written.size(), 1u) << setting;
    }
}

TEST_F(BackupsTest, NoBackupWithoutAFileOrContentOrWhenSwitchedOff)
{
    // Each row breaks exactly one condition and leaves the others met, so a failure points at the
    // rule concerned. An hour is well past the interval, so the timer cannot be the reason for a
    // missing backup.
    struct Case {
        const char* what;
        const char* on;
        bool path;
        bool content;
    } cases[] = {
        {"switched off", "0", true, true},
        {"on is only \"1\"", "yes", true, true},
        {"never saved", "1", false, true},
        {"empty layout", "1", true, false},
    };
    for (const Case& c : cases) {
        GetSettings()[SettingNo::AutoSaveOn].value = c.on;
        FakeDocument d(c.content);
        if (c.path)
            d.path = doc.path;
        CDocBackups backups(d);
        backups.ResetSaveTimer(0);
        backups.AutoSaveIfDue(60 * kMinute);
        EXPECT_TRUE(d.written.empty()) << c.what;
    }
}

TEST_F(BackupsTest, ABackupWritesACopyInAPrivateFolderAndLeavesTheDocumentAlone)
{
    CDocBackups backups(doc);
    // Writes at once, without asking the timer.
    ASSERT_TRUE(backups.WriteBackup());
    const fs::path target(backups.GetBackupPath().c_str());
    EXPECT_EQ(ReadAll(target), doc.content.c_str());
    // The folder is open to its owner alone and the file gives group and others no rights, since a
    // backup holds the whole layout.
    EXPECT_EQ(fs::status(target.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(target).permissions() & (fs::perms::group_all | fs::perms::others_all),
              fs::perms::none);
    // The layout still names its own file; the document was only written.
    EXPECT_EQ(doc.layout.GetFilePath(), doc.path);
    ASSERT_EQ(doc.status.size(), 1u);
    EXPECT_EQ(doc.status[0].first, CString("Save backup => ") + target.string().c_str());
    EXPECT_FALSE(doc.status[0].second);

    // A failed copy leaves the earlier backup whole and no stray file.
    const CString kept = doc.content;
    // The text differs from the stored backup, so a failed write that had already touched the
    // target would show in the comparison below.
    doc.content = CString(std::string(200, 'x').c_str());
    EXPECT_FALSE(WithFullDisk([&] { return backups.WriteBackup(); }));
    doc.content = kept;
    EXPECT_EQ(ReadAll(target), doc.content.c_str());
    EXPECT_EQ(doc.status.back().first,
              CString("Save backup => ") + target.string().c_str() + " ...FAILED");
    EXPECT_EQ(doc.layout.GetFilePath(), doc.path);
    // A temporary file left over from the failed write would make this two.
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(target.parent_path()))
        ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(BackupsTest, AFolderThatCannotBeMadeIsReported)
{
    ScriptedMessageBoxes boxes;
    ClearRememberedMessageAnswers();
    const fs::path folder(GetBackupFolderPath().c_str());
    fs::create_directories(folder.parent_path());
    // A plain file takes the folder's place, so creating the folder fails whatever rights the test
    // runs with.
    std::ofstream(folder) << "in the way";

    CDocBackups backups(doc);
    backups.ResetSaveTimer(0);
    backups.AutoSaveIfDue(15 * kMinute);
    // The folder comes first: when it cannot be made, the document is not even asked for its text.
    EXPECT_TRUE(doc.written.empty());
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.LastText(), CString("Unable to create backup directory ") + folder.string().c_str());
    // The failed backup still waits for the next interval.
    backups.AutoSaveIfDue(16 * kMinute);
    // One minute later no second box appears, because the failed attempt restarted the interval
    // too.
    EXPECT_EQ(boxes.Shown().size(), 1u);
}

TEST(SavedStatusTest, ShowsTheTimeOfDayAndThePath)
{
    const CTime at(2024, 3, 5, 10, 15, 30);
    EXPECT_EQ(MakeSavedStatusText("/srv/yard.kzm", at), "File saved at 10:15:30: /srv/yard.kzm");
}

TEST(SituationFileTest, TakesTheFirstFreeNumberBesideTheLayout)
{
    ScopedTempDir dir("situ");
    dir.Write("yard_situ1.xml");
    dir.Write("yard_situ2.xml");
    const std::string d = dir.Path().string() + "/";
    const CString third((dir.Path() / "yard_situ3.xml").string());
    // Numbers 1 and 2 are taken, so 3 is next. A layout that is itself named yard_situ7 loses that
    // ending first and gets the same name, while "_situ" has no number behind it and is kept
    // whole. Without a layout path the fallback name is used, with no folder or extension.
    EXPECT_EQ(MakeSituationFileName("fb", (d + "yard.kzm").c_str()), third);
    EXPECT_EQ(MakeSituationFileName("fb", (d + "yard_situ7.kzm").c_str()), third);
    EXPECT_EQ(MakeSituationFileName("fb", (d + "_situ.kzm").c_str()),
              CString((dir.Path() / "_situ_situ1.xml").string()));
    EXPECT_EQ(MakeSituationFileName("fb", ""), "fb_situ1");

    // With 1 to 98 all taken the search gives up and returns the fallback name instead of going on
    // to higher numbers.
    for (int n = 3; n <= 98; ++n)
        dir.Write("yard_situ" + std::to_string(n) + ".xml");
    EXPECT_EQ(MakeSituationFileName("fb", (d + "yard.kzm").c_str()), "fb_situ1");
}

} // namespace backups_test
