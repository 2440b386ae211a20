/*
 * Checks how theSoundMgr loads, reuses, starts and stops sounds, without real audio. A test writes
 * files into the fixture's temporary folder, calls the manager, and compares its sound list and
 * channel slots with the log filled by the fake device. A slot holds an index into the sound list,
 * or -1 when the channel has nothing to stop, so the order in which files are first loaded decides
 * the expected numbers. The manager and its switches are global; the fixture resets them around
 * each test.
 */
#include <gtest/gtest.h>

#include "MessageBox.h"
#include "app/SoundTestSupport.h"

namespace {

using SoundMgrTest = SoundFixture;

TEST_F(SoundMgrTest, EachFileIsDecodedOnceAndFoundAgainIgnoringCase)
{
    const CString bell = Sound("Layout/bell.wav");
    theSoundMgr.PlayFile(bell);
    theSoundMgr.PlayFile(bell);
    CString upper = bell;
    upper.Replace("bell.wav", "BELL.WAV");
    // The differently cased path finds the entry at index 0, and the device is not asked to decode
    // again.
    EXPECT_EQ(theSoundMgr.LoadSound(upper), 0);
    EXPECT_EQ(log.loads.size(), 1u);
    EXPECT_EQ(theSoundMgr.GetSoundCount(), 1);
    EXPECT_EQ(PlaysOf(bell), 2);

    // A file that cannot be loaded is not played, not kept, and asked again.
    const CString missing = Folder() + "/Layout/none.wav";
    EXPECT_EQ(theSoundMgr.LoadSound(missing), -1);
    theSoundMgr.PlayFile(missing);
    EXPECT_EQ(theSoundMgr.GetSoundCount(), 1);
    // The failed play leaves the slot on the bell, so a later stop still reaches the sound that is
    // really running.
    EXPECT_EQ(theSoundMgr.GetSlot(ChannelLayout), 0);
    // One load for the bell and two for the missing file: successes are kept, failures are not, so
    // a file that appears later can still be loaded.
    EXPECT_EQ(log.loads.size(), 3u);

    // A name stored in another case still finds its file.
    const CString horn = Sound("Trains/Horn.WAV");
    CString asStored = horn;
    // Changes both the case and the separator, as a path stored on Windows may look. The device
    // must receive the real path, since a case-sensitive file system would not find the stored
    // one.
    asStored.Replace("Trains/Horn.WAV", "trains\\horn.wav");
    EXPECT_EQ(theSoundMgr.LoadSound(asStored), 1);
    EXPECT_EQ(log.loads.back(), horn);
}

TEST_F(SoundMgrTest, VolumeLevelsBecomeAttenuation)
{
    const struct {
        int level;
        // Each level takes off 300 hundredths of a decibel, so level 5 is -1500. Level 10 does not
        // continue to -3000 but means that nothing is started.
        int volume;
    } cases[] = {{0, 0}, {1, -300}, {5, -1500}, {9, -2700}, {10, SoundNotStarted}};
    for (const auto& c : cases) {
        theSoundMgr.SetVolumes(c.level, 0, 0);
        EXPECT_EQ(theSoundMgr.GetVolume(ChannelLayout), c.volume) << c.level;
    }
    // The arguments are the layout, train and chuff levels in that order; three different values
    // would reveal a mix-up.
    theSoundMgr.SetVolumes(1, 2, 3);
    EXPECT_EQ(theSoundMgr.GetVolume(ChannelTrain), -600);
    EXPECT_EQ(theSoundMgr.GetVolume(ChannelChuff), -900);
}

TEST_F(SoundMgrTest, LevelTenLoadsAndRecordsButStartsNothing)
{
    theSoundMgr.SetVolumes(10, 0, 0);
    const CString bell = Sound("Layout/bell.wav");
    theSoundMgr.PlayFile(bell);
    EXPECT_EQ(theSoundMgr.GetSoundCount(), 1);
    // The slot is set although nothing was started: the level decides only about starting, not
    // about which sound the channel holds.
    EXPECT_EQ(theSoundMgr.GetSlot(ChannelLayout), 0);
    EXPECT_TRUE(log.plays.empty());
}

TEST_F(SoundMgrTest, LayoutChannelStopsOnlyItsLastLoop)
{
    const CString a = Sound("Layout/a.wav"), b = Sound("Layout/b.wav");
    theSoundMgr.SetVolumes(5, 0, 0);
    theSoundMgr.PlayFile(a);
    // Starting b does not stop a; it only moves the channel's slot from a to b. From here on a can
    // no longer be stopped through the channel.
    theSoundMgr.PlayFile(b);
    ASSERT_EQ(log.plays.size(), 2u);
    EXPECT_TRUE(log.plays[1].loop);
    EXPECT_EQ(log.plays[1].volume, -1500);
    EXPECT_EQ(theSoundMgr.GetSound(1)->channel, ChannelLayout);

    theSoundMgr.PlayFile("");
    EXPECT_EQ(log.stops, std::vector<CString>{b});
    EXPECT_EQ(theSoundMgr.GetSlot(ChannelLayout), -1);
    EXPECT_TRUE(theSoundMgr.GetSound(0)->looping);
    EXPECT_FALSE(theSoundMgr.GetSound(1)->looping);

    // Starts b again so that two loops run, one held by the slot and one not; StopAllSounds has to
    // end both.
    theSoundMgr.PlayFile(b);
    theSoundMgr.StopAllSounds();
    EXPECT_FALSE(theSoundMgr.GetSound(0)->looping);
    EXPECT_FALSE(theSoundMgr.GetSound(1)->looping);
    for (int ch = 0; ch < SoundChannelCount; ++ch)
        EXPECT_EQ(theSoundMgr.GetSlot(ch), -1);
}

TEST_F(SoundMgrTest, NamedSoundsComeFromTheClassicFolder)
{
    const CString crash = Sound("Classic/crash.wav");
    const CString horn = Sound("Classic/horn.wav");
    // Only the train channel is audible, at 5 * -300 = -1500. A sound that took its volume from
    // the layout or chuff channel would not start at all.
    theSoundMgr.SetVolumes(10, 5, 10);

    // An event sound: once, at full volume whatever the settings, and not
    // remembered by the effects channel.
    theSoundMgr.PlayNamedSound("IDR_CRASH_WAVE", false, false);
    ASSERT_EQ(log.plays.size(), 1u);
    EXPECT_EQ(log.plays[0].path, crash);
    EXPECT_EQ(log.plays[0].volume, 0);
    EXPECT_FALSE(log.plays[0].loop);
    EXPECT_EQ(theSoundMgr.GetSlot(ChannelEffects), -1);

    // The default horn loops at the train channel's volume until kind -1.
    theSoundMgr.PlayTrainSound(1, "", true);
    ASSERT_EQ(log.plays.size(), 2u);
    EXPECT_EQ(log.plays[1].path, horn);
    EXPECT_EQ(log.plays[1].volume, -1500);
    EXPECT_TRUE(log.plays[1].loop);
    // The default horn takes its volume from the train channel but is remembered by the effects
    // channel, which is where kind -1 looks for it.
    EXPECT_EQ(theSoundMgr.GetSlot(ChannelEffects), theSoundMgr.FindSound(horn));
    theSoundMgr.PlayTrainSound(-1, "", true);
    EXPECT_EQ(log.stops, std::vector<CString>{horn});
    EXPECT_EQ(theSoundMgr.GetSlot(ChannelEffects), -1);

    // A custom file goes to the train channel; unknown kinds and names do nothing.
    const CString own = Sound("Trains/own.wav");
    theSoundMgr.PlayTrainSound(2, own, true);
    EXPECT_EQ(theSoundMgr.GetSlot(ChannelTrain), theSoundMgr.FindSound(own));
    // Three ways to fail follow: an unknown kind, a name without underscores to cut the word from,
    // and a well-formed name whose file does not exist.
    const size_t plays = log.plays.size();
    theSoundMgr.PlayTrainSound(7, "", true);
    theSoundMgr.PlayNamedSound("NOUNDERSCORE", false, false);
    theSoundMgr.PlayNamedSound("IDR_NOSUCH_WAVE", false, false);
    EXPECT_EQ(log.plays.size(), plays);
}

TEST_F(SoundMgrTest, GatesLetStopsThroughButStartNothing)
{
    const CString chuff = Sound("Chuff/Steam_0_10.wav");
    const CString bell = Sound("Layout/bell.wav");
    theSoundMgr.PlayChuff(chuff);
    ASSERT_EQ(PlaysOf(chuff), 1);

    LocoSoundsOn = false;
    OtherSoundsOn = false;
    // With the gate closed, the call still stops the chuff that is running and clears its slot;
    // otherwise switching sounds off would leave the last loop going.
    theSoundMgr.PlayChuff(chuff);
    EXPECT_EQ(PlaysOf(chuff), 1);
    EXPECT_EQ(log.stops, std::vector<CString>{chuff});
    EXPECT_EQ(theSoundMgr.GetSlot(ChannelChuff), -1);
    theSoundMgr.PlayFile(bell);
    // The count still covers the chuff alone: a closed gate returns before the bell is loaded,
    // unlike the Enabled switch below.
    EXPECT_EQ(theSoundMgr.GetSoundCount(), 1);

    // Disabled: loaded and recorded on its channel, never started.
    LocoSoundsOn = OtherSoundsOn = true;
    theSoundMgr.Enabled = false;
    theSoundMgr.PlayFile(bell);
    theSoundMgr.PlayNamedSound("IDR_SWITCH_WAVE", false, false);
    EXPECT_EQ(theSoundMgr.GetSlot(ChannelLayout), theSoundMgr.FindSound(bell));
    EXPECT_EQ(PlaysOf(bell), 0);
}

TEST_F(SoundMgrTest, PlayWaveFileChecksWithoutPlaying)
{
    ScriptedMessageBoxes boxes;
    // Needs a real header, because the fake device's CanPlay examines the file; the default
    // content would be refused.
    const CString good = Sound("Layout/good.wav", MakeWav(100));
    const CString bad = Sound("Layout/bad.wav", "not a wave file at all");
    EXPECT_TRUE(theSoundMgr.PlayWaveFile(good, true));
    EXPECT_FALSE(theSoundMgr.PlayWaveFile(bad, false));
    // The second argument decides whether a refusal is shown. The silent call gives only its
    // result, the other also one box with the bare file name.
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_FALSE(theSoundMgr.PlayWaveFile(bad, true));
    EXPECT_EQ(boxes.LastText(), "Wav file has unsupported format: bad.wav");
    EXPECT_EQ(theSoundMgr.GetSoundCount(), 0);
    EXPECT_TRUE(log.plays.empty());
}

TEST_F(SoundMgrTest, WithoutAnOpenDeviceNothingLoads)
{
    // Only Open differs from the working fake. Load would still succeed and be logged, so the
    // empty log below proves that the manager does not ask a closed device.
    class DeadDevice : public FakeSoundDevice {
    public:
        using FakeSoundDevice::FakeSoundDevice;
        int Open() override { return -1; }
    };
    // Replaces the working device that the fixture's set-up installed.
    EXPECT_EQ(theSoundMgr.Init(Folder(), std::make_unique<DeadDevice>(log)), -1);
    const CString bell = Sound("Layout/bell.wav", MakeWav(10));
    theSoundMgr.PlayFile(bell);
    theSoundMgr.PlayNamedSound("IDR_CRASH_WAVE", false, false);
    EXPECT_EQ(theSoundMgr.GetSoundCount(), 0);
    EXPECT_TRUE(log.loads.empty());
    // The file's form is still checked, so a good file is not reported.
    EXPECT_TRUE(theSoundMgr.PlayWaveFile(bell, true));
    EXPECT_FALSE(theSoundMgr.PlayWaveFile(Sound("Layout/bad.wav"), false));
}

} // namespace
