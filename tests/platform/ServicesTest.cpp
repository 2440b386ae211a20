/*
 * Exercises the stored profile settings, the clock, random numbers, folders and temporary files,
 * and message boxes. The profile tests write values, close the store and read them again, so the
 * answers must come from what was saved. The other tests touch state of the whole process, such as
 * the random seed, the current folder and the message box service, and go back over it within the
 * same test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "MessageBox.h"
#include "Profile.h"
#include "Services.h"
#include "common/TestHome.h"

namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each test, so m_home is set up before the body runs and torn
// down after it.
class ProfileTest : public ::testing::Test {
protected:
    ScopedTestHome m_home;
};

TEST_F(ProfileTest, ValuesSurviveARestartOfTheStore)
{
    EXPECT_EQ(GetProfileInt("Settings", "Missing", 17), 17);
    EXPECT_STREQ(GetProfileString("Settings", "Missing", "dflt"), "dflt");
    EXPECT_TRUE(WriteProfileInt("Settings", "MFTimerMsec", 5));
    EXPECT_TRUE(WriteProfileString("Settings", "Data Directory6", "C:\\Trains\\%DATA%"));
    EXPECT_TRUE(WriteProfileString("Window Positions", "Ops_Central", "1,2,3,4"));

    // The reads below need no explicit reopening. Their defaults differ from the stored values, so
    // a lost entry shows up.
    ProfileStore::Close();
    EXPECT_TRUE(fs::exists(ProfileStore::FilePath().c_str()));

    EXPECT_EQ(GetProfileInt("Settings", "MFTimerMsec", 0), 5);
    EXPECT_STREQ(GetProfileString("Settings", "Data Directory6"), "C:\\Trains\\%DATA%");
    EXPECT_STREQ(GetProfileString("Window Positions", "Ops_Central"), "1,2,3,4");
    EXPECT_TRUE(DeleteProfileEntry("Settings", "MFTimerMsec"));
    EXPECT_FALSE(ProfileHasEntry("Settings", "MFTimerMsec"));
}

TEST_F(ProfileTest, BatchedWritesLandTogether)
{
    {
        // The inner block ends the batch before the store is closed.
        ProfileStore::Batch batch;
        for (int i = 0; i < 50; ++i)
            WriteProfileInt("Settings", ("K" + std::to_string(i)).c_str(), i);
    }
    ProfileStore::Close();
    EXPECT_EQ(GetProfileInt("Settings", "K49", -1), 49);
}

TEST_F(ProfileTest, NonNumberReadsAsTheDefault)
{
    WriteProfileString("Settings", "Colour", "red");
    EXPECT_EQ(GetProfileInt("Settings", "Colour", 3), 3);
}

TEST(Services, TickCountAdvancesWithWallTime)
{
    const uint32_t t0 = GetTickCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const uint32_t t1 = GetTickCount();
    // Unsigned subtraction stays right if the counter wraps between the readings. The 5 ms of
    // slack below the sleep allows for a coarse tick.
    EXPECT_GE(t1 - t0, 25u);
}

TEST(Services, Rand15RangeAndSeeding)
{
    SeedRand15(7);
    const int a = Rand15(), b = Rand15();
    SeedRand15(7);
    EXPECT_EQ(Rand15(), a);
    EXPECT_EQ(Rand15(), b);
    // Both bounds of RandomInt are inclusive, so 3 and 5 must each turn up in the 10000 draws.
    bool sawLo = false, sawHi = false;
    for (int i = 0; i < 10000; ++i) {
        int r = Rand15();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, RAND15_MAX);
        int k = RandomInt(3, 5);
        ASSERT_GE(k, 3);
        ASSERT_LE(k, 5);
        sawLo |= k == 3;
        sawHi |= k == 5;
    }
    EXPECT_TRUE(sawLo && sawHi);
    EXPECT_EQ(RandomInt(7, 7), 7);
}

TEST(Services, CurrentDirectoryAndTempFiles)
{
    // The current folder belongs to the whole process, so it is kept here and set back below.
    const CString here = GetCurrentDirectory();
    const CString tmp = GetTempPath();
    EXPECT_EQ(tmp.Right(1), "/");
    EXPECT_TRUE(SetCurrentDirectory(tmp));
    EXPECT_FALSE(SetCurrentDirectory("/no/such/folder/at/all"));
    EXPECT_TRUE(SetCurrentDirectory(here));
    const CString f = GetTempFileName(tmp, "vmt");
    ASSERT_FALSE(f.IsEmpty());
    EXPECT_TRUE(fs::exists(f.c_str()));
    // The first file still exists at this point, so the second call has to find another name.
    EXPECT_NE(GetTempFileName(tmp, "vmt"), f);
    fs::remove(f.c_str());
    EXPECT_GT(GetDiskFreeSpace(tmp), 0);
}

TEST(MessageBoxService, TestAnswersAndDefaultButtons)
{
    EXPECT_EQ(DefaultButton(MB_YESNO), IDYES);
    EXPECT_EQ(DefaultButton(MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(DefaultButton(MB_YESNOCANCEL | MB_DEFBUTTON3), IDCANCEL);
    // The icon bits share the flags word with the button bits and must not affect the answer.
    EXPECT_EQ(DefaultButton(MB_OK | MB_ICONWARNING), IDOK);
    {
        ScriptedMessageBoxes boxes;
        boxes.Answer(IDNO);
        EXPECT_EQ(AfxMessageBox("Save changes?", MB_YESNO), IDNO);
        EXPECT_EQ(AfxMessageBox("Again?", MB_YESNO | MB_DEFBUTTON2), IDNO);
        ASSERT_EQ(boxes.Shown().size(), 2u);
        EXPECT_STREQ(boxes.Shown()[0].text, "Save changes?");
    }
    // Leaving the block must take the scripted service out again.
    EXPECT_EQ(GetMessageBoxService(), nullptr);
}
