// The running program as a user sees it: two layouts open, the real
// heartbeat runs for two seconds, the trains of both move to the ends of
// their lines, and each layout's window shows them there.
// VM_WRITE_VIEW_PICTURES=<folder> writes the pictures anew.
#include <gtest/gtest.h>


#include <wx/image.h>
#include <wx/mdi.h>

#include "DocTestFixture.h"
#include "app/MainFrame.h"
#include "doc/Heartbeat.h"
#include "foundation/Settings.h"
#include "track/LayoutUnits.h"
#include "track/TrackFixtures.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "ui/PictureCompare.h"
#include "ui/ScreenGrab.h"
#include "view/KZMView.h"
#include "view/ZoomView.h"

namespace doctest {

namespace {

struct Line {
    CPoint from, to;
    std::initializer_list<int> cars;
};

// A layout of one straight line with a train near its start, running
// toward the far end, where it stops.
Train* MakeLineLayout(Layout& layout, const Line& line)
{
    layout.SetWidth(2000);
    layout.SetHeight(1000);
    Tracks& t = layout.GetTracks();
    const int track = AddTrack(t, AddJxn(t, line.from.x, line.from.y), AddJxn(t, line.to.x, line.to.y));
    t.RebuildAllJxnLinks();
    Train* train = AddTrainOfCars(layout, 1, line.cars, track, 500);
    // A diesel pulls boxcars.
    for (int i = 0; i < train->GetCarCount(); ++i)
        train->GetCar(i)->SetKind(i == 0 ? 0 : 8);
    train->ArrangeCars(false);
    train->SetDesiredSpeed(MphToRRUPerSec(60));
    train->ApplySpeed();
    return train;
}

int FrontDistance(Train& train)
{
    return train.GetCar(train.GetFrontCarIndex())->GetPos().GetDistFromStart();
}

bool RunLoopFor(int ms)
{
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    const wxLongLong end = wxGetLocalTimeMillis() + ms;
    while (wxGetLocalTimeMillis() < end) {
        while (loop.Pending())
            loop.Dispatch();
        wxTheApp->ProcessPendingEvents();
        wxMilliSleep(2);
    }
    return true;
}

} // namespace

TEST_F(DocTest, TwoLayoutsRunOnTheHeartbeatAndTheirWindowsShowTheTrains)
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    SettingGuard period(SettingNo::MFTimerMsec);
    SettingGuard accel(SettingNo::AccelFactor);
    SettingGuard mode(SettingNo::OpMode);
    GetSettings()[SettingNo::MFTimerMsec].value = "5";
    GetSettings().SetInt(SettingNo::AccelFactor, 0);
    // Trains stop dead at the end of the line, so the pictures are the same
    // at every run.
    GetSettings().SetInt(SettingNo::OpMode, 2);

    const Line lines[] = {{{200, 500}, {1800, 500}, {11, 12, 13}},
                          {{200, 200}, {1800, 800}, {21, 22}}};
    std::vector<CKZMDoc*> docs;
    std::vector<Train*> trains;
    std::vector<int> starts;
    for (const Line& line : lines) {
        CKZMDoc* doc = New();
        ASSERT_NE(doc, nullptr);
        trains.push_back(MakeLineLayout(doc->GetLayout(), line));
        doc->GetFirstView()->ApplyLayoutSize(false);
        starts.push_back(FrontDistance(*trains.back()));
        docs.push_back(doc);
    }

    CMainFrame& frame = *GetKZMApp()->MainFrame();
    frame.SetPosition(wxPoint(0, 0));
    frame.SetClientSize(720, 480);
    uitest::Settle(100);
    frame.SetClientSize(720, 480 + frame.GetClientWindow()->GetPosition().y);
    frame.StartHeartbeat();
    ASSERT_TRUE(frame.IsHeartbeatRunning());
    RunLoopFor(2000);

    for (size_t i = 0; i < trains.size(); ++i) {
        EXPECT_GT(FrontDistance(*trains[i]), starts[i] + 500) << i;
        EXPECT_EQ(trains[i]->GetSpeed(), 0.0) << i;
    }

    const char* const pictures[] = {"app_run_first", "app_run_second"};
    for (size_t i = 0; i < docs.size(); ++i) {
        CKZMView* view = docs[i]->GetFirstView();
        ASSERT_NE(view, nullptr);
        auto* child = dynamic_cast<wxMDIChildFrame*>(view->GetFrame());
        ASSERT_NE(child, nullptr);
        child->Activate();
        uitest::SettleUntil([&] { return view->GetCanvas()->GetClientSize().x > 300; });
        ASSERT_GT(view->GetCanvas()->GetClientSize().x, 300) << i;
        view->FitToWindow();
        uitest::Settle(100);
        uitest::ComparePictureWithFixture(uitest::Shot(*view->GetCanvas()), pictures[i]);
    }
}

} // namespace doctest
