// The control panel manager: one current train for every panel, freezing,
// and what a hidden panel leaves to the manager.
#include <gtest/gtest.h>

#include "common/ScopedSetting.h"
#include "foundation/Settings.h"
#include "kit/CommandIds.h"
#include "kit/GridItems.h"
#include "panels/CtlPanelMgr.h"
#include "panels/PanelMath.h"
#include "panels/SystemQueries.h"
#include "panels/TrainMenuModel.h"
#include "track/Layout.h"
#include "track/LayoutUnits.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace ctlpanelmgrtest {

// Keeps each train it is handed, null included, so a test can tell "told to show nothing" (a null
// at the back) from "never told" (an empty list).
struct FakePanel : ICtlPanel {
    bool visible = true;
    std::vector<Train*> shown;
    int indicatorRefreshes = 0;
    bool IsPanelVisible() const override { return visible; }
    void SetTrain(Train* train) override { shown.push_back(train); }
    void RefreshIndicators(bool) override { ++indicatorRefreshes; }
    void InvalidatePanel() override {}
    void ReapplyTrain() override {}
};

struct FakeBar : IPanelBar {
    std::vector<Train*> shown;
    void SetTrain(Train* train) override { shown.push_back(train); }
    int Refresh(int) override { return 1; }
    void RedrawSlider() override {}
    void InvalidateStrip() override {}
};

// Layouts are compared by address only, so setting open to null makes the fixture's layout count
// as closed while it and its trains still exist.
struct FakeHost : CtlPanelHost {
    FakePanel panel;
    FakeBar bar;
    const Layout* open = nullptr;
    ICtlPanel* GetCtlPanel() override { return &panel; }
    IPanelBar* GetPanelBar() override { return &bar; }
    bool IsLayoutOpen(const Layout* layout) override { return layout == open; }
};

class CtlPanelMgrTest : public ::testing::Test {
protected:
    // The two trains get ids 1 and 2 but sit at indices 0 and 1, and TrainAt takes the index. They
    // are handed to the layout's list; the fixture never deletes them.
    CtlPanelMgrTest()
    {
        host.open = &layout;
        mgr.SetHost(&host);
        for (int n : {1, 2}) {
            auto* train = new Train(&layout.GetTrains());
            train->id = n;
            layout.GetTrains().AddTrain(train);
        }
    }
    Train* TrainAt(int i) { return layout.GetTrains().GetTrainAt(i); }

    // The order matters on the way out: members die in reverse, so the manager goes before the
    // host it points to, and the host before the layout.
    Layout layout;
    FakeHost host;
    CtlPanelMgr mgr;
};

TEST_F(CtlPanelMgrTest, EveryPanelShowsTheTrain)
{
    mgr.SetCurrentTrain(TrainAt(1));
    EXPECT_EQ(host.panel.shown.back(), TrainAt(1));
    EXPECT_EQ(host.bar.shown.back(), TrainAt(1));
    EXPECT_EQ(mgr.GetCurrentTrain(), TrainAt(1));
    mgr.SetCurrentTrain(nullptr);
    EXPECT_EQ(host.panel.shown.back(), nullptr);
    EXPECT_EQ(mgr.GetCurrentTrain(), nullptr);
}

TEST_F(CtlPanelMgrTest, ARemovedTrainIsNoLongerCurrent)
{
    mgr.SetCurrentTrain(TrainAt(1));
    // Nobody tells the manager about the removal here. The null that follows shows that the
    // current train is looked up again when asked for.
    layout.GetTrains().RemoveTrain(TrainAt(1), true, false);
    EXPECT_EQ(mgr.GetCurrentTrain(), nullptr);
    mgr.UpdatePanel();
    EXPECT_EQ(host.panel.shown.back(), nullptr);
    // A layout that closed finds nothing either.
    mgr.SetCurrentTrain(TrainAt(0));
    // Train 0 is still in the layout, so only the host's answer about the open layout can turn the
    // current train into null.
    host.open = nullptr;
    EXPECT_EQ(mgr.GetCurrentTrain(), nullptr);
}

TEST_F(CtlPanelMgrTest, AHiddenPanelLeavesTheSpeedToTheManager)
{
    host.panel.visible = false;
    Train* train = TrainAt(0);
    train->SetDesiredSpeed(MphToRRUPerSec(20));
    mgr.SetCurrentTrain(train, true);
    // The hidden panel gets no SetTrain call at all, so the equal speeds below cannot come from
    // the panel.
    EXPECT_TRUE(host.panel.shown.empty());
    EXPECT_DOUBLE_EQ(train->GetSpeed(), train->GetDesiredSpeed());
}

TEST_F(CtlPanelMgrTest, NestedFreezesShowOnceAtTheEnd)
{
    {
        CtlPanelMgr& m = mgr;
        m.Freeze(true);
        m.Freeze(true);
        m.SetCurrentTrain(TrainAt(0));
        // The freezes nest: two are held, and this releases one, so the train set in between must
        // still not reach the panel.
        m.Freeze(false);
        EXPECT_TRUE(host.panel.shown.empty());
        m.Freeze(false);
    }
    // Without an active document the thaw has no train to show.
    EXPECT_TRUE(host.panel.shown.empty());
    // One thaw more than there were freezes. The count has to stop at 0, or a negative count would
    // swallow a later freeze.
    mgr.Freeze(false);
    EXPECT_EQ(mgr.GetFreezeCount(), 0);
}

TEST(DisplaySpeed, RoundsHalfUp)
{
    ScopedSetting mph(SettingNo::SpeedUnits, "0");
    Layout layout;
    Train train(&layout.GetTrains());
    EXPECT_EQ(GetDisplaySpeed(nullptr), 0);
    // 10.5 lies right on the half: cutting off or rounding to even would both give 10, so only
    // rounding half up yields 11.
    train.SetSpeed(MphToRRUPerSec(10.5));
    EXPECT_EQ(GetDisplaySpeed(&train), 11);
    train.SetSpeed(0);
    EXPECT_EQ(GetDisplaySpeed(&train), 0);
}

TEST(TrainMenuOptions, DialogBits)
{
    // 20 is 16 + 4. Both bits together decode to choice 2, and encoding that choice writes 16
    // alone, so a round trip does not keep the 4.
    const TrainMenuChoices both = DecodeTrainMenuOpts(20);
    EXPECT_EQ(both.which, 2);
    EXPECT_EQ(EncodeTrainMenuOpts(both), 16);
    EXPECT_EQ(EncodeTrainMenuOpts(DecodeTrainMenuOpts(0)), 0);
    TrainMenuChoices noNames;
    // The lowest bit is stored the other way round: it is set when names are hidden, so a plain 0
    // means names are shown.
    noNames.showNames = false;
    EXPECT_EQ(EncodeTrainMenuOpts(noNames), 1);
}

TEST(TrainMenuOptions, FiltersDropForOneMenuWhenNothingMatches)
{
    Layout layout;
    for (int n : {1, 2}) {
        auto* train = new Train(&layout.GetTrains());
        train->id = n;
        layout.GetTrains().AddTrain(train);
    }
    bool dropped = false;
    // Neither train has a car yet, so neither has a name and the filter would leave an empty menu.
    // Both indices come back instead, and dropped reports it.
    EXPECT_EQ(TrainMenuIndices(layout.GetTrains(), trainmenu::kNamedOnly, dropped),
              (std::vector<int>{0, 1}));
    EXPECT_TRUE(dropped);
    // A name lives on the train's cars.
    layout.GetTrains().GetTrainAt(1)->AddCar(Car());
    layout.GetTrains().GetTrainAt(1)->SetName("Local");
    // The flag goes in still true from the first call and must come out false, so the function
    // writes it in both cases.
    EXPECT_EQ(TrainMenuIndices(layout.GetTrains(), trainmenu::kNamedOnly, dropped), (std::vector<int>{1}));
    EXPECT_FALSE(dropped);
}

TEST(TrainMenuOptions, ListsOnlyTheTrainsThatHaveAMenuCommand)
{
    // Past the hundredth train the next id would choose a car instead.
    Layout layout;
    for (int n = 1; n <= 105; ++n) {
        auto* train = new Train(&layout.GetTrains());
        train->id = n;
        layout.GetTrains().AddTrain(train);
    }
    bool dropped = false;
    const std::vector<int> listed = TrainMenuIndices(layout.GetTrains(), 0, dropped);
    // The checks below call back(), which is undefined on an empty vector, hence the assertion
    // that stops the test.
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(static_cast<int>(listed.size()), panelcmd::TrainLast - panelcmd::TrainFirst + 1);
    // A menu entry's command is TrainFirst plus the train's index, so the last listed index has to
    // land exactly on TrainLast.
    EXPECT_EQ(panelcmd::TrainFirst + listed.back(), panelcmd::TrainLast);
}

TEST(SystemQueries, VersionKindAndCellText)
{
    EXPECT_EQ(GetOSVersionKind(), 2);
    CGridItem cell;
    CString text = "old";
    // The cell holds no value yet. The text starts as "old" to show that an empty cell clears it
    // and does not leave it as it was.
    EXPECT_EQ(VariantToText(text, cell), "");
    cell.SetInteger(7);
    EXPECT_EQ(VariantToText(text, cell), "7");
}

} // namespace ctlpanelmgrtest
