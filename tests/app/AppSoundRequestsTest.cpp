// The model's sound requests as the application answers them.
#include <gtest/gtest.h>

#include "app/AppModelServices.h"
#include "app/KZMApp.h"
#include "app/SoundTestSupport.h"
#include "track/Layout.h"
#include "trains/TrainHorn.h"
#include "trains/TrainStep.h"

namespace {

// Routes the model's sound requests through the application's services into the fixture's log. The
// members depend on each other in declaration order: the services hold the application and the
// scope installs the services, so they are also taken down in reverse.
class AppSoundRequestsTest : public SoundFixture {
protected:
    void SetUp() override
    {
        SoundFixture::SetUp();
        m_savedOther = GetSettings()[SettingNo::OtherSounds].value;
        GetSettings()[SettingNo::OtherSounds].value = "1";
    }
    void TearDown() override
    {
        // The setting is put back before the base fixture takes down its own state, the reverse of
        // the set-up.
        GetSettings()[SettingNo::OtherSounds].value = m_savedOther;
        SoundFixture::TearDown();
    }

    // Never started: the services only need it to exist.
    CKZMApp m_app;
    CAppModelServices m_services{m_app};
    ScopedModelServices m_scope{m_services};

private:
    CString m_savedOther;
};

TEST_F(AppSoundRequestsTest, TrainSoundsHoldUntilStoppedAndEventsPlayOnce)
{
    const CString horn = Sound("Classic/horn.wav");
    const CString crash = Sound("Classic/crash.wav");
    const CString bell = Sound("Layout/bell.wav");
    const CString own = Sound("Trains/own.wav");
    // Three different volumes show which one each sound takes: the checks below expect 300 less
    // per step, so 2 gives -600, 5 gives -1500 and 0 stays 0.
    theSoundMgr.SetVolumes(2, 5, 0);

    PlayLayoutSound(true, "bell.wav");
    PlayTrainHorn(1, "");
    PlayTrainStepSound(TrainStepEvent::Crashed);
    ASSERT_EQ(log.plays.size(), 3u);
    EXPECT_EQ(log.plays[0].path, bell);
    EXPECT_EQ(log.plays[0].volume, -600);
    EXPECT_EQ(log.plays[1].path, horn);
    EXPECT_EQ(log.plays[1].volume, -1500);
    EXPECT_TRUE(log.plays[1].loop);
    EXPECT_EQ(log.plays[2].path, crash);
    EXPECT_EQ(log.plays[2].volume, 0);
    EXPECT_FALSE(log.plays[2].loop);

    // The horn's end leaves the layout sound playing.
    GetModelServices().StopSound();
    // The whole list is compared, so a stop of the bell or the crash would fail here.
    EXPECT_EQ(log.stops, std::vector<CString>{horn});
    // A train with a horn file of its own plays that file in place of the standard horn.
    PlayTrainHorn(1, own);
    EXPECT_EQ(theSoundMgr.GetSlot(ChannelTrain), theSoundMgr.FindSound(own));
    GetModelServices().StopSound();
    EXPECT_EQ(log.stops.back(), own);

    // Switching off needs no name; whatever the layout channel plays is stopped and its slot
    // emptied.
    PlayLayoutSound(false, "");
    EXPECT_EQ(log.stops.back(), bell);
    EXPECT_EQ(theSoundMgr.GetSlot(ChannelLayout), -1);
}

} // namespace
