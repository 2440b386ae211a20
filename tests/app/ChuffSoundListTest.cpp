/*
 * Checks how chuff sound files are chosen by train kind and speed. A file name gives a set and a
 * speed range, loading turns the folder into a list, and each update looks up the entry for a kind
 * and speed and starts, keeps or stops its sound. The fixture supplies a folder of test files and
 * a log of plays and stops, so the list has to be loaded after the files are made.
 */
#include <gtest/gtest.h>

#include "app/SoundTestSupport.h"

namespace {

// The last two parts are the speeds and all before them is the set, so a set name may hold
// separators itself. "max" in either case reads as 9999.
TEST(ChuffSoundEntryTest, NamesGiveSetAndSpeedRange)
{
    const struct {
        const char* file;
        bool parsed;
        const char* set;
        int low, high;
    } cases[] = {
        {"Steam_0_10.wav", true, "Steam", 0, 10},
        {"steam_11_max.wav", true, "steam", 11, 9999},
        {"Big_Boy_25_MAX.wav", true, "Big_Boy", 25, 9999},
        {"/some/folder/Diesel_5_40.WAV", true, "Diesel", 5, 40},
        {"Diesel_x_12.wav", true, "Diesel", 0, 12},      // not a number reads as 0
        {"Diesel_3_99999999999.wav", true, "Diesel", 3, 100000000}, // no overflow
        {"Steam_10.wav", false, "", 0, 0},
        {"_0_10.wav", false, "", 0, 0}, // the first character is never a separator
        {"Steam.wav", false, "", 0, 0},
    };
    for (const auto& c : cases) {
        ChuffSoundEntry e(c.file);
        EXPECT_EQ(e.ParseName(), c.parsed) << c.file;
        // A name that does not parse must leave the set empty and both speeds at 0.
        EXPECT_EQ(e.setName, c.set) << c.file;
        EXPECT_EQ(e.lowSpeed, c.low) << c.file;
        EXPECT_EQ(e.highSpeed, c.high) << c.file;
    }
    EXPECT_EQ(ChuffSoundEntry("/a/b/Steam_0_10.wav").fileName, "Steam_0_10.wav");
}

class ChuffSoundListTest : public SoundFixture {
protected:
    void TearDown() override
    {
        // The channel is stopped while the fixture's sound set-up is still in place.
        theChuffSoundList.StopSoundChannel();
        SoundFixture::TearDown();
        theChuffSoundList.Load(); // the data folder is back: empty again
    }
};

TEST_F(ChuffSoundListTest, UpdateFollowsTheSpeedWithoutRestarting)
{
    const CString low = Sound("Chuff/Steam_0_10.wav");
    const CString high = Sound("Chuff/steam_11_max.wav");
    Sound("Chuff/Steam_10.wav"); // does not parse: no set finds it
    Sound("Chuff/readme.txt");
    theChuffSoundList.Load();
    // The name that does not parse still takes a place in the list, while the text file does not.
    ASSERT_EQ(theChuffSoundList.GetEntries().size(), 3u);
    EXPECT_EQ(theChuffSoundList.GetEntryPath(0), low);

    theChuffSoundList.Update("STEAM", 0);
    EXPECT_EQ(PlaysOf(low), 1);
    EXPECT_TRUE(log.plays.back().loop);
    EXPECT_TRUE(theChuffSoundList.IsPlaying());

    // The upper speed belongs to the range: 10 is still in 0 to 10, so the same sound goes on and
    // no play is added.
    theChuffSoundList.Update("Steam", 10);
    EXPECT_EQ(log.plays.size(), 1u);

    // One step faster passes to the other file. Its set is spelled in lower case, yet it belongs
    // to the same kind.
    theChuffSoundList.Update("Steam", 11);
    EXPECT_EQ(log.stops, std::vector<CString>{low});
    EXPECT_EQ(PlaysOf(high), 1);
    EXPECT_EQ(theChuffSoundList.GetCurrent(), theChuffSoundList.FindEntry("steam", 500));
    EXPECT_EQ(theSoundMgr.GetSlot(ChannelChuff), theSoundMgr.FindSound(high));

    // Above 9999 not even the open range matches, so the sound stops and the channel is left
    // empty.
    theChuffSoundList.Update("Steam", 20000);
    EXPECT_EQ(log.stops.back(), high);
    EXPECT_FALSE(theChuffSoundList.IsPlaying());
    EXPECT_EQ(theSoundMgr.GetSlot(ChannelChuff), -1);

    // An empty kind at speed 0 does not pick up the entry that did not parse.
    theChuffSoundList.Update("", 0);
    EXPECT_EQ(log.plays.size(), 2u);
}

TEST_F(ChuffSoundListTest, OverlapsGoByListOrderAndNamesAreUnique)
{
    Sound("Chuff/Diesel_0_MAX.wav");
    Sound("Chuff/diesel_5_20.wav");
    Sound("Chuff/STEAM_0_30.wav");
    Sound("Chuff/Steam_31_max.wav");
    theChuffSoundList.Load();
    // Speed 10 lies in both 0 to 9999 and 5 to 20; the entry that comes first in the list wins.
    EXPECT_EQ(theChuffSoundList.FindEntry("DIESEL", 10), 0);
    EXPECT_EQ(theChuffSoundList.FindEntry("Electric", 10), -1);
    // Spellings that differ only in case count as one name, and the first in the list is the one
    // kept.
    EXPECT_EQ(theChuffSoundList.GetNameSet(), (std::vector<CString>{"Diesel", "STEAM"}));
}

TEST_F(ChuffSoundListTest, StoppingTheChannelForgetsTheCurrentEntry)
{
    Sound("Chuff/Steam_0_10.wav");
    theChuffSoundList.Load();
    theChuffSoundList.Update("Steam", 3);
    ASSERT_TRUE(theChuffSoundList.IsPlaying());
    // The sounds are stopped behind the list's back, through the manager. If the list still held
    // its entry, the same speed would look unchanged and the chuff would stay silent.
    theSoundMgr.StopAllSounds();
    EXPECT_FALSE(theChuffSoundList.IsPlaying());

    // So the next update starts it again.
    theChuffSoundList.Update("Steam", 3);
    EXPECT_EQ(log.plays.size(), 2u);
    theSoundMgr.SilenceAll();
    EXPECT_FALSE(theChuffSoundList.IsPlaying());
}

TEST_F(ChuffSoundListTest, AMissingFolderGivesAnEmptyList)
{
    // The list is filled first, so the second load has to drop an entry and not merely stay empty.
    Sound("Chuff/Steam_0_10.wav");
    theChuffSoundList.Load();
    std::filesystem::remove_all(m_dir.Path() / "Sounds" / "Chuff");
    theChuffSoundList.Load();
    EXPECT_TRUE(theChuffSoundList.GetEntries().empty());
    theChuffSoundList.Update("Steam", 3);
    EXPECT_TRUE(log.plays.empty());
    EXPECT_FALSE(theChuffSoundList.IsPlaying());
}

} // namespace
