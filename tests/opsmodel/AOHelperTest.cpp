// The switchlist engine's stored settings and the track sets it builds from
// the locations.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ops/AwardFlag.h"

#include "opsmodel/OpsModelFixtures.h"

namespace ao_helper_test {

using namespace opsmodel;

// One engine writes its settings and another reads them. The counts checked here fall back to 0
// when they are absent or unreadable, while a list stays as it was.
TEST(AOHelper, SettingsRoundTripAndKeepWhatIsNotStored)
{
    AOHelper engine(nullptr);
    engine.nCarsToPullDefault = 6;
    engine.nMinBridge = 1;
    engine.nMaxBridge = 3;
    engine.nSwitchlistNo = 12;
    engine.nCarsBridge = 2;
    engine.tSpotsvacant.SetFromCommaList("Mill,Mill,Depot");
    engine.cRouted = CommaListToStrSet("X 1,\"Car, two\"");
    QXElement out;
    engine.WriteSettingsXml(out);
    using Pairs = std::vector<std::pair<CString, CString>>;
    // The attributes are compared in order, and an empty list still gets its attribute. The routed
    // set comes out sorted, so "Car, two" precedes X 1, in quotes because of its comma.
    EXPECT_EQ(Pairs(out.m_attrs.begin(), out.m_attrs.end()),
              (Pairs{{"ncarstopull", "6"}, {"bridgemin", "1"}, {"bridgemax", "3"},
                     {"switchlistno", "12"}, {"carsbridge", "2"},
                     {"tspotsvacant", "Mill,Mill,Depot"}, {"cpickuplist", ""},
                     {"crouted", "\"Car, two\",X 1"}}));
    EXPECT_EQ(out.GetName(), "ao_settings");

    AOHelper back(nullptr);
    back.cPickuplist.SetFromCommaList("kept");
    back.ReadSettingsXml(out);
    // The one stored count fills both the working value and its default.
    EXPECT_EQ(back.nCarsToPull, 6);
    EXPECT_EQ(back.nCarsToPullDefault, 6);
    EXPECT_EQ(back.nSwitchlistNo, 12);
    EXPECT_EQ(back.tSpotsvacant.ToVector(), (StringVector{"Mill", "Mill", "Depot"}));
    // The stored pick-up list is an empty string, and reading that does not clear a list that
    // already has entries.
    EXPECT_EQ(back.cPickuplist.ToVector(), (StringVector{"kept"}));
    EXPECT_EQ(back.cRouted.count("car, TWO"), 1u);

    QXElement bare;
    // "x" is no number and gives 0, and so does the switchlist number, which is absent altogether.
    ASSERT_TRUE(bare.ParseString("<ao_settings ncarstopull=\"x\"/>"));
    back.ReadSettingsXml(bare);
    EXPECT_EQ(back.nCarsToPull, 0);
    EXPECT_EQ(back.nSwitchlistNo, 0);
    EXPECT_EQ(back.tSpotsvacant.size(), 3u);
    std::vector<CString> queue;
    // The queue is found by its name and keeps its repeated Mill. An unknown name is reported by
    // false.
    EXPECT_TRUE(back.GetListVariable("tspotsvacant", queue));
    EXPECT_EQ(queue.size(), 3u);
    EXPECT_FALSE(back.GetListVariable("tNothing", queue));
}

TEST(AOHelper, TrackSetsComeFromTheLocations)
{
    ScopedTestHome home;
    Layout layout;
    TrackLocnMgr& rows = *layout.GetTrackLocnMgr();
    int id = 0;
    for (const auto& [label, kind] : {std::pair{"Mill", TLK_INDUSTRY}, {"Yard", TLK_CLASS_YARD},
                                      {"West", TLK_STAGING}, {"Horn", TLK_SOUND_ONLY}}) {
        TrackLocn row = TrackLocn::MakeFromValues(label, label, ++id);
        row.kind = kind;
        rows.Append(row);
    }
    AdvOpsMgr& ops = *layout.GetAdvOpsMgr();
    ops.OnLayoutOpened();
    AOHelper& engine = ops.GetEngine();
    // All four rows are in tAll, the sound-only one included.
    EXPECT_EQ(engine.tAll.size(), 4u);
    TrkLabelSet set;
    ASSERT_TRUE(engine.GetNamedSet("TYARDS", set));
    EXPECT_EQ(StrSetToVector(set), (StringVector{"Yard"}));
    // The filled set also carries the track kind it was made from.
    EXPECT_EQ(set.number, TLK_CLASS_YARD);
    ASSERT_TRUE(engine.GetNamedSet("tStaging", set));
    EXPECT_EQ(StrSetToVector(set), (StringVector{"West"}));
    // A known set that happens to be empty still returns true; false is kept for a name that does
    // not exist.
    EXPECT_TRUE(engine.GetNamedSet("cAll", set));
    EXPECT_TRUE(set.empty()) << "a layout without cars";
    EXPECT_FALSE(engine.GetNamedSet("cNoSuchSet", set));

    // Already made: opening again leaves them; a rebuild takes the rows as they are.
    rows.Append(TrackLocn::MakeFromValues("Depot", "Depot", ++id));
    ops.OnLayoutOpened();
    EXPECT_EQ(engine.tInds.size(), 1u);
    engine.InitializeSets(false);
    // Depot was given no kind of its own and yet counts as an industry, so Mill and Depot make
    // two.
    EXPECT_EQ(engine.tInds.size(), 2u);
    SetCurrentLayout(nullptr);
}

// The award switch is the program's one; a scope gives back what it found,
// also when left by an exception.
TEST(AOHelper, TheAwardSwitchScopeRestoresTheEarlierValue)
{
    // The switch is shared by the whole program, so a value left on by another test would spoil
    // every check below.
    ASSERT_FALSE(SuppressAwardDialog);
    {
        SuppressAwardDialogScope outer;
        EXPECT_TRUE(SuppressAwardDialog);
        {
            SuppressAwardDialogScope inner;
            EXPECT_TRUE(SuppressAwardDialog);
        }
        EXPECT_TRUE(SuppressAwardDialog) << "the outer step still runs";
    }
    EXPECT_FALSE(SuppressAwardDialog);
    try {
        SuppressAwardDialogScope failing;
        // Unwinding destroys the scope before the handler is entered, so the switch is already
        // back when the test goes on.
        throw std::runtime_error("step failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(SuppressAwardDialog);
}

} // namespace ao_helper_test
