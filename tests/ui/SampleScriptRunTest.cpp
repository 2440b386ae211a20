// The shipped sample run by its train script, as the user starts it: the
// program started as run.sh starts it, Start All pressed on the script
// tools, and the local freight left to run on the heartbeat: round the loop
// through the passing siding, a stop at the station, on past the yard
// switch, and back into Yard 1; then Start All once more runs it again
// from its start.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>

#include <wx/uiaction.h>

#include "app/AppPaneServices.h"
#include "app/KZMApp.h"
#include "app/MainFrame.h"
#include "app/VLToolBar.h"
#include "doc/KZMDoc.h"
#include "kit/CommandIds.h"
#include "panels/SchedCtrlBar.h"
#include "script/TScript.h"
#include "script/TScriptMgr.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/JxnRouteCheck.h"
#include "track/Tracks.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "ui/AppStartupFixture.h"
#include "ui/SampleRunFixture.h"
#include "ui/ScreenGrab.h"
#include "ui/UiTestSupport.h"

namespace sample_script_run_test {

namespace fs = std::filesystem;

constexpr int kScriptToolsButton = UiIdForCommand(117);
constexpr int kStartAllButton = UiIdForCommand(ID_START_ALL);
constexpr int kYard1 = 17;
constexpr int kYardSwitch = 2;
constexpr int kYardLead = 16;

CString ScheduleText()
{
    SchedCtrlBar* schedule = GetFrameScheduleBar();
    return schedule ? schedule->GetOutput() : CString();
}

TEST_F(SampleScriptRun, StartAllRunsTheFreightThroughTheSidingIntoYard1AndAgainAfterItsEnd)
{
    StartLikeRunScript(false);
    CKZMApp& app = *GetKZMApp();
    CMainFrame& frame = *app.MainFrame();
    ASSERT_TRUE(uitest::SettleUntil([&] { return app.GetActiveDoc() != nullptr; }));
    CKZMDoc& doc = *app.GetActiveDoc();
    Layout& layout = doc.GetLayout();
    ASSERT_EQ(layout.GetScripts().GetCount(), 1);
    Trains& trains = layout.GetTrains();
    Train* freight = trains.FindTrain("VM 101");
    ASSERT_NE(freight, nullptr);
    ASSERT_EQ(freight->GetCarCount(), 8);
    const Car& caboose = *freight->GetCar(freight->GetCarCount() - 1);
    Jxn* yardSwitch = layout.GetTracks().FindJxn(kYardSwitch);
    ASSERT_NE(yardSwitch, nullptr);
    const auto routesToYard = [&] { return JxnRoutesToTrack(*yardSwitch, kYardLead); };
    ASSERT_FALSE(routesToYard());
    // The opening finishes first: an operations layout's start switches
    // to run mode, which may change the tool bars.
    ASSERT_TRUE(uitest::SettleUntil([&] { return doc.IsStarted(); }));
    frame.Raise();
    uitest::Settle(300);

    // Start All sits on the script tools, which the Script tools button opens.
    ASSERT_TRUE(ClickTool(*frame.GetToolBarById(ID_TB_MAIN), kScriptToolsButton));
    CVLToolBar& scriptTools = *frame.GetToolBarById(ID_TB_SCRIPT);
    ASSERT_TRUE(uitest::SettleUntil([&] { return scriptTools.IsShownOnScreen(); }));
    ASSERT_TRUE(ClickTool(scriptTools, kStartAllButton));
    ASSERT_TRUE(uitest::SettleUntil([&] { return freight->GetSpeed() > 0; }))
        << "running " << layout.GetScripts().GetAt(0)->IsRunning() << " heartbeat "
        << frame.IsHeartbeatRunning() << "\noutput:\n"
        << ScheduleText().c_str();

    // The run takes longer than one wait allows: each wait is for the
    // freight to get on, by a move or a line of output, until the script's
    // last line tells that it ran to its end.
    const CString arrival = "Local Freight arriving at Siding [Siding]";
    bool sawArrival = false;
    bool parked = false;
    const auto progress = [&] {
        return std::make_tuple(std::string(ScheduleText().c_str()), caboose.GetTrackNumber(),
                               caboose.GetPos().GetDistFromStart());
    };
    for (bool gotOn = true; gotOn && !parked;) {
        const auto before = progress();
        gotOn = uitest::SettleUntil([&] {
            sawArrival = sawArrival || ScheduleText().Find(arrival) >= 0;
            parked = sawArrival && ScheduleText().Find("Local Freight is in Yard 1") >= 0;
            return parked || progress() != before;
        });
    }
    EXPECT_TRUE(parked) << "caboose on track " << caboose.GetTrackNumber() << " at "
                        << caboose.GetPos().GetDistFromStart() << ", speed " << freight->GetSpeed()
                        << "\noutput:\n"
                        << ScheduleText().c_str();
    EXPECT_TRUE(sawArrival);
    EXPECT_EQ(freight->GetSpeed(), 0);
    EXPECT_TRUE(routesToYard());
    EXPECT_EQ(caboose.GetTrackNumber(), kYard1);
    uitest::SaveScreenshot(uitest::Shot(frame), "sample_script_freight_in_yard");

    // Started again after its end, the script runs from its first line:
    // the freight sets out of Yard 1 again.
    const TScript& script = *layout.GetScripts().GetAt(0);
    ASSERT_FALSE(script.IsRunning());
    if (!scriptTools.IsShownOnScreen())
        ASSERT_TRUE(ClickTool(*frame.GetToolBarById(ID_TB_MAIN), kScriptToolsButton));
    ASSERT_TRUE(ClickTool(scriptTools, kStartAllButton));
    EXPECT_TRUE(uitest::SettleUntil([&] { return freight->GetSpeed() > 0; }))
        << "script at " << script.current << " of " << script.statements.size() << ", running "
        << script.IsRunning() << "\noutput:\n"
        << ScheduleText().c_str();
}

} // namespace sample_script_run_test
