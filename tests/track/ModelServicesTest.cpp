// The model's requests to the program reach the registered services, at
// the moment they belong to; without a registration they do nothing.
#include <gtest/gtest.h>

#include "common/FakeModelServices.h"
#include "foundation/AppServices.h"
#include "foundation/ModelServices.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/LayoutLinks.h"
#include "track/TrackFixtures.h"
#include "track/TrkPos.h"

// The fakes are compared by address. Each one registers itself when constructed and puts the
// previous registration back when its scope ends, so nested scopes unwind like a stack: defaults,
// outer, inner, outer, defaults.
TEST(ModelServicesTest, DefaultsUntilRegisteredAndThePreviousComesBack)
{
    ModelServices& defaults = GetModelServices();
    EXPECT_TRUE(defaults.FindCarCollection("Rio Grande").IsEmpty());
    LayoutLink link;
    EXPECT_FALSE(defaults.OpenPartnerLayout(link, 0));
    {
        FakeModelServices outer;
        EXPECT_EQ(&GetModelServices(), &outer);
        {
            FakeModelServices inner;
            EXPECT_EQ(&GetModelServices(), &inner);
        }
        EXPECT_EQ(&GetModelServices(), &outer);
        // A null registration brings back the defaults.
        ModelServices* previous = SetModelServices(nullptr);
        EXPECT_EQ(previous, &outer);
        EXPECT_EQ(&GetModelServices(), &defaults);
        // Puts outer back before its own scope closes, so that the block ends in the same state as
        // one where nobody registered null.
        SetModelServices(previous);
    }
    EXPECT_EQ(&GetModelServices(), &defaults);
}

TEST(ModelServicesTest, LayoutSoundsPlayOnlyWithOtherSoundsOn)
{
    // The setting is shared by the whole program, so the guard is made before the first write to
    // it.
    SettingGuard sounds{SettingNo::OtherSounds};
    FakeModelServices services;
    GetSettings()[SettingNo::OtherSounds].value = "1";
    PlayLayoutSound(true, "bell.wav");
    PlayLayoutSound(true, ""); // no file: nothing to play
    // Stops the test here on a wrong count, because the next line indexes the first entry.
    ASSERT_EQ(services.played.size(), 1u);
    EXPECT_EQ(services.played[0], GetAppDataFolder() + "/Sounds/Layout/bell.wav");
    PlayLayoutSound(false, "bell.wav");
    EXPECT_EQ(services.stops, 1);

    GetSettings()[SettingNo::OtherSounds].value = "0";
    PlayLayoutSound(true, "bell.wav");
    // With the setting at 0 neither a play nor a stop gets through, so both counts stay at the 1
    // they reached in the first half.
    PlayLayoutSound(false, "");
    EXPECT_EQ(services.played.size(), 1u);
    EXPECT_EQ(services.stops, 1);
}

// A switch S with a branch to D; B is a plain junction of two links:
//
//   A(0,0) -> S(1000,0) -> B(2000,0) -> C(3000,0)
//                 `-> D(1700,700)
TEST(ModelServicesTest, CrossingASwitchNotifiesAndMeasuringDoesNot)
{
    Layout layout;
    Tracks& t = layout.GetTracks();
    const int a = AddJxn(t, 0, 0), s = AddJxn(t, 1000, 0), b = AddJxn(t, 2000, 0);
    const int c = AddJxn(t, 3000, 0), d = AddJxn(t, 1700, 700);
    const int aS = AddTrack(t, a, s), sB = AddTrack(t, s, b);
    AddTrack(t, b, c);
    AddTrack(t, s, d);
    t.RebuildAllJxnLinks();
    // S has two ways out. Its route is set to take in S-B, so the moves below run straight on
    // towards B and C instead of down to D.
    t.FindJxn(s)->FindRouteFromTrack(sB, true);

    // Registered only after the network is built, so that the record holds nothing but what the
    // moves cause.
    FakeModelServices services;
    TrkPos measure;
    measure.TrkPosOnTrack(&t, aS, 500, false);
    // From 500 on A-S, 2000 more leads to 2500, past S at 1000 and B at 2000. The record staying
    // empty therefore comes from the crossing mode and not from a move that was too short.
    measure.Move(2000, TRK_CROSS_PLAIN);
    EXPECT_TRUE(services.switchesCrossed.empty());

    TrkPos car;
    car.TrkPosOnTrack(&t, aS, 500, false);
    car.Move(1000, TRK_CROSS_ONLY_CAR); // over S onto S-B
    EXPECT_EQ(services.switchesCrossed, std::vector<int>{s});
    // The car goes from 1500 to 2500. The vector still holds the single entry for S, so B added
    // none and S was not reported twice.
    car.Move(1000, TRK_CROSS_ONLY_CAR); // over B, which is no switch
    EXPECT_EQ(services.switchesCrossed, std::vector<int>{s});
}

TEST(ModelServicesTest, DefaultCarsAreTakenFromTheLoadedCollections)
{
    Layout layout;
    layout.SetDefCarsText("Standard");
    FakeModelServices services;
    // Key and value differ in case on purpose: the layout must take over the spelling the service
    // returns, not the text it was given.
    services.collections["rio grande"] = "Rio Grande";
    layout.SetDefCars("rio grande");
    EXPECT_EQ(layout.GetDefCars(), "Rio Grande");
    layout.SetDefCars("Unknown Line"); // not loaded: the choice stays
    EXPECT_EQ(layout.GetDefCars(), "Rio Grande");
    // Both names were asked for as typed and in order, including the one that was not found.
    EXPECT_EQ(services.collectionsAsked, (std::vector<CString>{"rio grande", "Unknown Line"}));
}

TEST(ModelServicesTest, AJunctionAsksTheViewToRepaintAroundIt)
{
    Layout layout;
    Tracks& t = layout.GetTracks();
    Jxn* jxn = t.FindJxn(AddJxn(t, 1200, 800));
    FakeModelServices services;
    jxn->InvalidateInView();
    ASSERT_EQ(services.invalidated.size(), 1u);
    EXPECT_EQ(services.invalidatedLayouts[0], &layout); // only that layout's views
    const CRect r = services.invalidated[0];
    EXPECT_EQ(r.CenterPoint(), CPoint(1200, 800));
    EXPECT_GT(r.Width(), 0);
    // The test pins a square centred on the junction but leaves its size open, so the margin can
    // change freely.
    EXPECT_EQ(r.Width(), r.Height());
}

TEST(ModelServicesTest, AQuitRequestAsksTheMainWindowToClose)
{
    FakeModelServices services;
    RequestAppQuit();
    EXPECT_TRUE(IsAppQuitRequested());
    EXPECT_EQ(services.closes, 1);
    // The quit flag outlives this test, so it is cleared for whatever runs next in the same
    // process.
    SetAppQuitRequested(false);
}
