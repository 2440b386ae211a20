// The control panels let go of a train before the model deletes it, so a
// panel never keeps a pointer to a freed train.
#include <gtest/gtest.h>

#include "app/AppModelServices.h"
#include "app/AppTrainOpsServices.h"
#include "app/KZMApp.h"
#include "common/TestHome.h"
#include "doc/TrainOpsServices.h"
#include "panels/CtlPanelMgr.h"
#include "track/Layout.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace app_train_removal_test {

// Notes each train the panel is told to show, null included, in the order of the calls. The other
// calls do nothing.
struct ShownTrains : ICtlPanel {
    std::vector<Train*> shown;
    bool IsPanelVisible() const override { return true; }
    void SetTrain(Train* train) override { shown.push_back(train); }
    void RefreshIndicators(bool) override {}
    void InvalidatePanel() override {}
    void ReapplyTrain() override {}
};

// Stands in for the application's frame: it offers the recording panel, has no panel bar, and
// reports just the one layout as open.
struct PanelHost : CtlPanelHost {
    ShownTrains panel;
    const Layout* open = nullptr;
    ICtlPanel* GetCtlPanel() override { return &panel; }
    IPanelBar* GetPanelBar() override { return nullptr; }
    bool IsLayoutOpen(const Layout* layout) override { return layout == open; }
};

TEST(AppTrainRemoval, PanelsLetGoBeforeTheTrainIsDeleted)
{
    ScopedTestHome home;
    CKZMApp app; // never started
    CAppModelServices services{app};
    ScopedModelServices scoped{services};
    // The previous services are kept and put back at the end, as this pointer is shared with other
    // tests.
    TrainOpsServices* previousOps = SetTrainOpsServices(&AppTrainOpsServices());
    Layout layout;
    PanelHost host;
    host.open = &layout;
    GetCtlPanelMgr().SetHost(&host);
    Train* kept = nullptr;
    Train* removed = nullptr;
    for (Train** slot : {&kept, &removed}) {
        *slot = new Train(&layout.GetTrains());
        (*slot)->id = layout.GetTrains().GetCount() + 1;
        layout.GetTrains().AddTrain(*slot);
    }

    GetCtlPanelMgr().SetCurrentTrain(kept);
    layout.GetTrains().RemoveTrain(removed, true, false);
    // One entry from making the train current and none from the removal: losing another train must
    // not disturb the panel.
    EXPECT_EQ(host.panel.shown, std::vector<Train*>{kept}) << "another train's removal";

    // Both names now point to the train on show. The record is cleared afterwards, so what follows
    // comes from the removal alone.
    GetCtlPanelMgr().SetCurrentTrain(removed = kept);
    host.panel.shown.clear();
    layout.GetTrains().RemoveTrain(removed, true, false);
    // An assertion that ends the test, because taking the last element of an empty vector is
    // undefined.
    ASSERT_FALSE(host.panel.shown.empty());
    EXPECT_EQ(host.panel.shown.back(), nullptr);
    EXPECT_EQ(GetCtlPanelMgr().GetCurrentTrain(), nullptr);

    // The host is a local variable, so the manager has to drop it before the test returns.
    GetCtlPanelMgr().SetHost(nullptr);
    SetTrainOpsServices(previousOps);
}

} // namespace app_train_removal_test
