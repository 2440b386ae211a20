// The SDL2_mixer device under the dummy driver (SDL_AUDIODRIVER=dummy).
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include "app/SoundTestSupport.h"

namespace {

// Runs the manager on the real mixer device in place of the recording one, with the temporary
// sounds folder of the base fixture.
class SdlSoundDeviceTest : public SoundFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first because it creates the folder and installs the fake device;
        // the Init below, given no device, then replaces it.
        SoundFixture::SetUp();
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(theSoundMgr.Init(Folder()), 0);
    }
};

TEST_F(SdlSoundDeviceTest, DecodesWavFilesAndRefusesTheRest)
{
    // 22050 samples last one second and 2000 about 0.09 s. The short one is played once, so the
    // checks that it is playing must follow without delay.
    const CString loop = Sound("Layout/loop.wav", MakeWav(22050));
    const CString shot = Sound("Classic/switch.wav", MakeWav(2000));
    // A header from MakeWav takes 44 bytes, so cutting at 30 ends inside the format chunk. The
    // last entry passes its length of 24 because its zero bytes would otherwise end the string
    // after five characters.
    const struct {
        const char* name;
        std::string content;
    } bad[] = {
        {"empty.wav", ""},
        {"text.wav", "just some text, no header"},
        {"truncated.wav", MakeWav(100).substr(0, 30)},
        {"riffonly.wav", std::string("RIFF\x10\0\0\0WAVEjunkjunkjunk", 24)},
    };
    for (const auto& b : bad) {
        const CString path = Sound(std::string("Layout/") + b.name, b.content);
        EXPECT_EQ(theSoundMgr.LoadSound(path), -1) << b.name;
        EXPECT_FALSE(theSoundMgr.PlayWaveFile(path, false)) << b.name;
    }
    EXPECT_EQ(theSoundMgr.LoadSound(Folder() + "/Layout/none.wav"), -1);
    // Refused files take no place in the list, so the two sounds played next get the indices 0 and
    // 1.
    EXPECT_EQ(theSoundMgr.GetSoundCount(), 0);

    EXPECT_TRUE(theSoundMgr.PlayWaveFile(loop, true));
    EXPECT_EQ(theSoundMgr.GetSoundCount(), 0);
    theSoundMgr.PlayFile(loop);
    theSoundMgr.PlayNamedSound("IDR_SWITCH_WAVE", false, false);
    ASSERT_EQ(theSoundMgr.GetSoundCount(), 2);
    EXPECT_TRUE(theSoundMgr.GetSound(0)->sound->IsPlaying());
    EXPECT_TRUE(theSoundMgr.GetSound(1)->sound->IsPlaying());
    EXPECT_EQ(theSoundMgr.FindSound(shot), 1);

    // Each sound has a mixer channel of its own: stopping one leaves the other.
    theSoundMgr.PlayFile("");
    EXPECT_FALSE(theSoundMgr.GetSound(0)->sound->IsPlaying());
    EXPECT_TRUE(theSoundMgr.GetSound(1)->sound->IsPlaying());
    // The switch sound was started as an event, which no channel slot remembers, so stopping
    // everything has to cover the loaded sounds and not just the slots.
    theSoundMgr.StopAllSounds();
    EXPECT_FALSE(theSoundMgr.GetSound(1)->sound->IsPlaying());
}

// The shipped sounds: every named sound decodes, and each locomotive kind's
// chuff set covers every speed.
TEST(ShippedSoundsTest, NamedSoundsDecodeAndChuffSetsCoverAllSpeeds)
{
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    // A reference into the global settings: there is no fixture here, so the test saves the value
    // and puts it back itself.
    CString& data = GetSettings()[SettingNo::DataDirectory6].value;
    const CString saved = data;
    data = VM_SOURCE_DIR "/data";
    ASSERT_EQ(theSoundMgr.Init(data + "/Sounds"), 0);
    for (const char* word : {"FREIGHT", "HORN", "BELL", "WHISTLE", "CRASH", "COUPLE", "UNCOUPLE",
                             "SWITCH", "REGISTER"}) {
        CString name;
        name.Format("IDR_%s_WAVE", word);
        // Growth by exactly one shows that the name led to a file not loaded before; a missing
        // file or one shared with an earlier name would leave the count as it was.
        const int before = theSoundMgr.GetSoundCount();
        theSoundMgr.PlayNamedSound(name, false, false);
        EXPECT_EQ(theSoundMgr.GetSoundCount(), before + 1) << word;
    }
    // The list is read from the current data folder, so it is loaded after the switch to the
    // shipped data and again once the old folder is back.
    theChuffSoundList.Load();
    for (const char* kind : {"Steam", "Diesel"}) {
        // ASSERT stops at the first speed without an entry, so a gap gives one message and not
        // thousands.
        for (int speed = 0; speed <= 9999; ++speed)
            ASSERT_GE(theChuffSoundList.FindEntry(kind, speed), 0) << kind << " " << speed;
        const int entry = theChuffSoundList.FindEntry(kind, 20);
        EXPECT_TRUE(theSoundMgr.PlayWaveFile(theChuffSoundList.GetEntryPath(entry), false));
    }
    theSoundMgr.Close();
    data = saved;
    theChuffSoundList.Load();
}

// The toolkit owns the process's signals: opening the audio must not turn
// Ctrl-C or a polite kill into an event nobody reads.
TEST_F(SdlSoundDeviceTest, OpeningTheAudioLeavesTheSignalsAlone)
{
    for (int sig : {SIGINT, SIGTERM}) {
        struct sigaction action = {};
        // A null new action only queries the handler and changes nothing. SDL installs its own
        // handlers for these two signals unless told not to.
        ASSERT_EQ(::sigaction(sig, nullptr, &action), 0);
        EXPECT_EQ(action.sa_handler, SIG_DFL) << sig;
    }
}

// The expected steps follow 128 * 10^(v / 2000), rounded to nearest: -600 gives 64.2 and so 64,
// -2000 gives 12.8 and so 13, and -9000 falls to 0.
TEST(MixerVolumeTest, HundredthsOfADecibelMapToMixerSteps)
{
    EXPECT_EQ(MixerVolumeFor(0), 128);
    EXPECT_EQ(MixerVolumeFor(-600), 64);  // -6 dB is about half
    EXPECT_EQ(MixerVolumeFor(-2000), 13); // -20 dB is a tenth
    EXPECT_EQ(MixerVolumeFor(-9000), 0);
}

} // namespace
