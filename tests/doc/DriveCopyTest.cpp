// The "VL Drive..." command on the running program: the questions before a
// folder is created or erased, the folders a copy may never go into, and
// the worker that copies and hands its result back to the window thread.
// The drive is a folder named by the override setting, as when no
// removable drive is plugged in.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include <wx/menu.h>

#include "app/DriveCopy.h"
#include "common/WaitBound.h"
#include "doc/DocTestFixture.h"
#include "doc/FrameTestSupport.h"
#include "foundation/Settings.h"
#include "kit/CommandIds.h"

namespace doctest {

namespace {

// Answers the folder dialog with a text, or cancels it.
struct FolderAnswer : DriveCopyServices {
    FolderAnswer() : previous(SetDriveCopyServices(this)) {}
    ~FolderAnswer() override { SetDriveCopyServices(previous); }
    bool AskFolder(wxWindow*, CString& folder) override
    {
        ++asked;
        folder = answer;
        return !cancel;
    }
    DriveCopyServices* previous;
    CString answer;
    bool cancel = false;
    int asked = 0;
};

int CountFiles(const fs::path& folder)
{
    std::error_code ec;
    int n = 0;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         it != fs::recursive_directory_iterator(); ++it)
        n += it->is_regular_file() ? 1 : 0;
    return n;
}

} // namespace

class DriveCopyTest : public DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        fs::create_directories(drive / "Layouts");
        WriteAll(drive / "Layouts" / "yard.kzm", "<layout/>");
        WriteAll(drive / "readme.txt", "drive");
        fs::create_directories(data);
    }
    // Lets the running copy end and hand its result over.
    static bool WaitForCopy()
    {
        return uitest::PumpUntil([] {
            DriveCopyWorker* worker = Frame().GetDriveCopyWorker();
            return !worker || !worker->IsRunning();
        });
    }
    CString Text(const fs::path& p) const { return CString(p.string().c_str()); }

    fs::path drive = dir.Path() / "drive";
    fs::path data = dir.Path() / "data";
    ScopedSetting driveSetting{SettingNo::VDOverridePath, drive.string().c_str()};
    ScopedSetting dataSetting{SettingNo::DataDirectory6, data.string().c_str()};
    FolderAnswer folder;
};

TEST_F(DriveCopyTest, RefusesTargetsThatHoldOrLieInTheDriveOrTheDataFolder)
{
    const CString root = Text(drive);
    const CString dataFolder = Text(data);
    fs::create_symlink(drive, dir.Path() / "link");
    const struct {
        CString target;
        bool refused;
    } cases[] = {
        {root, true},
        {root + "/", true},
        {Text(drive / "Layouts" / "new"), true},
        {Text(dir.Path() / "data" / ".." / "drive"), true},
        {Text(dir.Path() / "link" / "sub"), true}, // the drive under another name
        {Text(dir.Path()), true},                  // erasing it would erase both
        {dataFolder, true},
        {Text(data / "copy"), true},
        {Text(dir.Path() / "copy"), false},
        {Text(dir.Path() / "drive2"), false}, // only a common beginning of the name
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsDriveCopyTargetRefused(c.target, root, dataFolder), c.refused) << c.target;
    CString backslashed = Text(drive / "Layouts");
    backslashed.Replace("/", "\\");
    EXPECT_TRUE(IsDriveCopyTargetRefused(backslashed, root, dataFolder));
    EXPECT_FALSE(IsDriveCopyTargetRefused(Text(dir.Path() / "copy"), "", ""));

    // Whole file systems and the user's home are never emptied.
    for (const char* top : {"/", "/proc", "/proc/"})
        EXPECT_TRUE(IsDriveCopyTargetRefused(top, root, dataFolder)) << top;
    EXPECT_FALSE(IsDriveCopyTargetRefused("/proc/none/copy", root, dataFolder));
    if (const char* home = std::getenv("HOME"); home && *home && fs::path(home) != "/") {
        EXPECT_TRUE(IsDriveCopyTargetRefused(home, root, dataFolder));
        EXPECT_TRUE(IsDriveCopyTargetRefused(Text(fs::path(home).parent_path()), root, dataFolder));
        EXPECT_FALSE(IsDriveCopyTargetRefused(Text(fs::path(home) / "VL copy"), root, dataFolder));
    }
}

TEST_F(DriveCopyTest, RefusedTargetIsLeftUntouched)
{
    for (const fs::path& target : {drive / "Layouts", data}) {
        boxes.Clear();
        WriteAll(data / "mine.xml", "<mine/>");
        folder.answer = Text(target);
        FrameCommand(ID_VL_DRIVE);
        ASSERT_EQ(boxes.Shown().size(), 1u) << target;
        EXPECT_TRUE(boxes.LastText().Find("Cannot copy the VL Drive into") == 0) << boxes.LastText();
        EXPECT_TRUE(fs::exists(drive / "Layouts" / "yard.kzm"));
        EXPECT_TRUE(fs::exists(data / "mine.xml"));
    }
    EXPECT_EQ(GetSettings()[SettingNo::VDOverridePath].value, Text(drive));
}

TEST_F(DriveCopyTest, AsksBeforeCreatingAndErasingAndCopiesWhatWasAllowed)
{
    const fs::path target = dir.Path() / "copy";
    const CString targetText = Text(target) + "/";

    folder.cancel = true;
    FrameCommand(ID_VL_DRIVE);
    EXPECT_EQ(folder.asked, 1);
    EXPECT_TRUE(boxes.Shown().empty());

    // A missing folder: Cancel creates nothing, OK creates it and copies.
    folder.cancel = false;
    folder.answer = targetText;
    boxes.Answer(IDCANCEL);
    FrameCommand(ID_VL_DRIVE);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.LastText(), "Create folder " + targetText + "?\n");
    EXPECT_FALSE(fs::exists(target));

    boxes.Answer(IDOK);
    FrameCommand(ID_VL_DRIVE);
    ASSERT_TRUE(WaitForCopy());
    EXPECT_EQ(ReadAll(target / "Layouts" / "yard.kzm"), "<layout/>");
    EXPECT_EQ(ReadAll(target / "readme.txt"), "drive");
    // The folder as the dialog gave it, trailing separator and all.
    EXPECT_EQ(GetSettings()[SettingNo::VDOverridePath].value, targetText);

    // A folder with files: Cancel keeps them, OK empties it before the copy.
    GetSettings()[SettingNo::VDOverridePath].value = Text(drive);
    WriteAll(target / "old.txt", "old");
    boxes.Clear();
    boxes.Answer(IDCANCEL);
    FrameCommand(ID_VL_DRIVE);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.LastText(), "Erase current contents of folder " + targetText + "?\n");
    EXPECT_EQ(ReadAll(target / "old.txt"), "old");
    EXPECT_FALSE(Frame().GetDriveCopyWorker()->IsRunning());

    boxes.Answer(IDOK);
    FrameCommand(ID_VL_DRIVE);
    ASSERT_TRUE(WaitForCopy());
    EXPECT_FALSE(fs::exists(target / "old.txt"));
    EXPECT_EQ(CountFiles(target), 2);

    // An empty folder: no question at all.
    const fs::path empty = dir.Path() / "empty";
    fs::create_directories(empty);
    GetSettings()[SettingNo::VDOverridePath].value = Text(drive);
    boxes.Clear();
    folder.answer = Text(empty);
    FrameCommand(ID_VL_DRIVE);
    ASSERT_TRUE(WaitForCopy());
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(CountFiles(empty), 2);
    EXPECT_EQ(GetSettings()[SettingNo::VDOverridePath].value, Text(empty));
}

TEST_F(DriveCopyTest, WithoutARemovableDriveTheCommandIsOffEvenWithTheOverride)
{
    if (IsPortableDrivePresent())
        GTEST_SKIP() << "a removable drive with a Layouts folder is plugged in";
    wxUpdateUIEvent update(UiIdForCommand(ID_VL_DRIVE));
    update.SetEventObject(&Frame());
    Frame().ProcessWindowEvent(update);
    EXPECT_TRUE(update.GetSetEnabled());
    EXPECT_FALSE(update.GetEnabled());

    wxMenu menu;
    menu.Append(UiIdForCommand(ID_VL_DRIVE), "VL Drive...");
    menu.Append(UiIdForCommand(ID_REFRESH), "Refresh");
    CMainFrame::FilterPopupMenu(menu);
    ASSERT_EQ(menu.GetMenuItemCount(), 1u);
    EXPECT_EQ(menu.FindItemByPosition(0)->GetItemLabelText(), "Refresh");
}

TEST_F(DriveCopyTest, TheWorkerHandsItsResultToTheWindowThread)
{
    for (int i = 0; i < 20; ++i)
        WriteAll(drive / ("car" + std::to_string(i) + ".xml"), "<car/>");
    const fs::path target = dir.Path() / "copy";
    fs::create_directories(target);
    DriveCopyWorker worker;
    std::vector<DriveCopyProgress> told;
    std::optional<DriveCopyResult> done;
    worker.onProgress = [&told](const DriveCopyProgress& p) { told.push_back(p); };
    worker.onDone = [&done](const DriveCopyResult& r) { done = r; };
    ASSERT_TRUE(worker.Start({Text(drive), Text(target)}));
    ASSERT_NE(worker.GetProgressWindow(), nullptr);
    EXPECT_FALSE(worker.Start({Text(drive), Text(target)})); // one copy at a time

    // The thread copies everything but stores nothing itself.
    for (int i = 0; i < uitest::kWaitMs / 10 && CountFiles(target) < 22; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // A short while in which the thread must not store the setting.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(CountFiles(target), 22);
    EXPECT_EQ(GetSettings()[SettingNo::VDOverridePath].value, Text(drive));
    EXPECT_TRUE(worker.IsRunning());

    ASSERT_TRUE(uitest::PumpUntil([&] { return !worker.IsRunning(); }));
    ASSERT_TRUE(done.has_value());
    EXPECT_TRUE(done->copied);
    EXPECT_EQ(GetSettings()[SettingNo::VDOverridePath].value, Text(target));
    EXPECT_EQ(worker.GetProgressWindow(), nullptr);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.front().done, 0);
    EXPECT_EQ(told.front().total, 22);
}

TEST_F(DriveCopyTest, AStoppedOrAbandonedCopyStoresNothing)
{
    for (int i = 0; i < 300; ++i)
        WriteAll(drive / ("car" + std::to_string(i) + ".xml"), "<car/>");
    const fs::path target = dir.Path() / "copy";
    {
        DriveCopyWorker worker;
        std::optional<DriveCopyResult> done;
        worker.onDone = [&done](const DriveCopyResult& r) { done = r; };
        ASSERT_TRUE(worker.Start({Text(drive), Text(target)}, false));
        worker.RequestStop();
        ASSERT_TRUE(uitest::PumpUntil([&] { return !worker.IsRunning(); }));
        ASSERT_TRUE(done.has_value());
        EXPECT_FALSE(done->copied);
        EXPECT_TRUE(done->stopped);
        EXPECT_LT(CountFiles(target), 302);
    }
    {
        // Going away mid-copy stops the thread and waits for it; what it
        // queued goes with it.
        DriveCopyWorker worker;
        ASSERT_TRUE(worker.Start({Text(drive), Text(target)}));
    }
    Pump();
    EXPECT_EQ(GetSettings()[SettingNo::VDOverridePath].value, Text(drive));
}

} // namespace doctest
