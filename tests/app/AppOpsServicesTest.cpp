// What the application answers from the operations rows: the engine of the
// current train sequence and an industry's tool tip.
#include <gtest/gtest.h>

#include "app/AppRunServices.h"
#include "app/AppViewServices.h"
#include "common/TestHome.h"
#include "ops/AdvOpsMgr.h"
#include "track/Layout.h"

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
    SetCurrentLayout(nullptr);
}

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
