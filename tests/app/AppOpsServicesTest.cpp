// What the application answers from the operations rows: the engine of the
// current train sequence and an industry's tool tip.
#include <gtest/gtest.h>

#include "app/AppLayoutCommandServices.h"
#include "app/AppRunServices.h"
#include "app/AppViewServices.h"
#include "common/ScopedSetting.h"
#include "common/TestHome.h"
#include "foundation/ModelServices.h"
#include "ops/AdvOpsMgr.h"
#include "track/Layout.h"
#include "track/TrackFixtures.h"
#include "trains/CarKinds.h"

// Covers an empty sequence list, the first row being current without any choice, a chosen row, and
// a choice that no row answers.
TEST(AppOpsServices, ActiveEngineIsTheCurrentSequencesEngine)
{
    ScopedTestHome home;
    Layout layout;
    CAppRunServices run;
    EXPECT_EQ(run.GetActiveEngineLabel(layout), "");
    TrainSeqMgr& seqs = layout.GetAdvOpsMgr()->GetTrainSeqMgr();
    for (int id : {1, 2}) {
        auto& row = static_cast<TrainSeq&>(*seqs.AddNewRow());
        row.id = id;
        row.engine = id == 1 ? "GP9 12" : "SW7";
    }
    EXPECT_EQ(run.GetActiveEngineLabel(layout), "GP9 12");
    seqs.SetActiveRow(2);
    EXPECT_EQ(run.GetActiveEngineLabel(layout), "SW7");
    seqs.SetActiveRow(3);
    EXPECT_EQ(run.GetActiveEngineLabel(layout), "");
    // The layout is a local variable, so the current-layout pointer is cleared before it goes out
    // of scope.
    SetCurrentLayout(nullptr);
}

// The row is built by hand with no current layout, so the text has to come from the row alone. The
// route has five places and only the third is filled, which leaves two commas on either side of
// the mill.
TEST(AppOpsServices, IndustryTooltipIsTheRowsSummary)
{
    SetCurrentLayout(nullptr);
    SRDef row;
    row.industry = "Mill";
    row.aar = "XM";
    row.load = "Paper";
    CAppViewServices view;
    EXPECT_EQ(view.IndustryTooltip(row), "Industry Mill\n\nAAR: XM (Receiving)\nLoad: Paper\nRoute: ,,Mill,,");
}

TEST(AppOpsServices, PreparationStepsRunTheLayoutsEngine)
{
    // Collects the lines sent to the operations log in order, so the test can check the first, the
    // last and any between.
    struct Lines : ModelServices {
        void SendOpsText(const CString& text) override { lines.push_back(text); }
        std::vector<CString> lines;
    } out;
    ScopedModelServices scoped(out);
    ScopedTestHome home;
    Layout layout;
    Tracks& t = layout.GetTracks();
    const int track = AddTrack(t, AddJxn(t, 0, 0), AddJxn(t, 3000, 0));
    Train* train = AddTrainOfCars(layout, 1, {7}, track, 500);
    train->GetCar(0)->SetKind(CARKIND_DIESEL);
    CAppLayoutCommandServices services;
    {
        // The inner block restores the setting before the next one is made. The line logged here
        // must be dropped, which the check of the first collected line proves.
        ScopedSetting quiet(SettingNo::AdvOpsDevMode, "0");
        services.LogOps("hidden");
    }
    ScopedSetting dev(SettingNo::AdvOpsDevMode, "1");
    services.LogOps("---- PREP LAYOUT FOR FIRST SWITCHLIST");
    EXPECT_EQ(out.lines.front(), "---- PREP LAYOUT FOR FIRST SWITCHLIST");
    services.SetUpExcludedCars(layout);
    EXPECT_TRUE(train->GetCar(0)->IsExcludedFromOps());
    services.RunAgent(layout);
    EXPECT_TRUE(layout.GetAdvOpsMgr()->GetEngine().bAgentDone);
    EXPECT_EQ(out.lines.back(), "------------AGENT done");
    services.GenerateSwitchlist(layout);
    EXPECT_EQ(layout.GetAdvOpsMgr()->GetEngine().nSwitchlistNo, 1);
    // The line is searched for anywhere in the log, since generating may write others after it.
    EXPECT_NE(std::find(out.lines.begin(), out.lines.end(), CString("Generating switchlist 1")),
              out.lines.end());
    CString label, job;
    EXPECT_FALSE(services.GetSwitchlistEngine(layout, label, job)); // no Sequence row
    // Checked before saving too, so that the later true can only come from the save and not from
    // the steps above.
    EXPECT_FALSE(layout.GetAdvOpsMgr()->HasSavedPlacement());
    services.SaveOpsPlacement(layout);
    EXPECT_TRUE(layout.GetAdvOpsMgr()->HasSavedPlacement());
}
