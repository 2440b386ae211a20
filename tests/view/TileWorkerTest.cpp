// The pre-render worker: it fills the ring around a requested area, folds
// requests made while it runs into one, stops on cancel, and neither it nor
// the cache touches anything gone when the cache is destroyed midway. The
// last test races it against paints and edits of the sample layout.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "common/TestHome.h"
#include "foundation/FileUtil.h"
#include "foundation/Settings.h"
#include "scenery/ScnObjList.h"
#include "track/Layout.h"
#include "track/LayoutDrawLock.h"
#include "track/TrackFixtures.h"
#include "track/Tracks.h"
#include "view/PlateSys.h"
#include "view/PlateTestSupport.h"

namespace {

using Clock = std::chrono::steady_clock;

// Tiles of 800 x 700 units from (-200, -200), as in the cache tests.
class TileWorkerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetSettings()[SettingNo::TileEdgeMargin].value = "100";
        GetSettings()[SettingNo::UseBackgrTiling].value = "1";
    }

    std::unique_ptr<CPlateSys> Make(PlateDrawFn layer = {})
    {
        BackgroundPlacement place;
        place.layoutWidth = host.layout.cx;
        place.layoutHeight = host.layout.cy;
        if (!layer)
            layer = [](wxDC& dc, const CRect&) {
                FillLogical(dc, CRect(1500, 1300, 1700, 1500), wxColour(255, 0, 0));
            };
        auto sys = std::make_unique<CPlateSys>(host, nullptr, RGB(10, 200, 10), place, layer,
                                               PlateDrawFn{}, wxRect(wxPoint(0, 0), host.client));
        EXPECT_TRUE(sys->AllocateFront());
        return sys;
    }

    ScopedTestHome home;
    SettingGuard margin{SettingNo::TileEdgeMargin};
    SettingGuard tiling{SettingNo::UseBackgrTiling};
    FakePlateHost host;
    const CRect inTile22{1500, 1300, 1600, 1400};
};

} // namespace

TEST_F(TileWorkerTest, FillsTheRingAroundTheRequestAndReportsItsEnd)
{
    host.layout = CSize(4000, 4000);
    auto sys = Make();
    sys->RequestBackgroundRender(inTile22);
    EXPECT_EQ(host.overviewRepaints, 1);
    ASSERT_TRUE(sys->IsWorkerRunning());
    ASSERT_TRUE(PumpUntil([&] { return !sys->IsWorkerRunning(); }));
    EXPECT_EQ(sys->stats.tilesAdopted, 9);
    EXPECT_EQ(sys->GetTiles().GetCount(), 9);
    EXPECT_EQ(host.Count(kCmdRenderWorkerDone), 1);
    EXPECT_EQ(sys->stats.tilesRendered, 0); // nothing drawn on this thread

    // The worker's tile shows what a tile drawn here shows.
    CTilePlate* made = sys->GetTiles().GetPlate(2, 2);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->rendered);
    CTilePlate here(*sys, 2, 2);
    ASSERT_TRUE(here.Allocate());
    here.RenderWhole();
    const wxImage a = made->GetImage().ConvertToImage(), b = here.GetImage().ConvertToImage();
    ASSERT_EQ(a.GetSize(), b.GetSize());
    for (const wxPoint p : {wxPoint(10, 10), wxPoint(60, 60), wxPoint(100, 100), wxPoint(300, 300)})
        EXPECT_EQ(PixelOf(a, p.x, p.y), PixelOf(b, p.x, p.y)) << p.x << "," << p.y;
    EXPECT_EQ(PixelOf(a, 60, 60), (Rgb{255, 0, 0}));

    // Nothing new to draw: no pass.
    sys->RequestBackgroundRender(inTile22);
    EXPECT_FALSE(sys->IsWorkerRunning());
}

TEST_F(TileWorkerTest, RunsOnlyWhenTheSettingAndTheViewAllowIt)
{
    auto sys = Make();
    GetSettings()[SettingNo::UseBackgrTiling].value = "0";
    sys->RequestBackgroundRender(inTile22);
    EXPECT_FALSE(sys->IsWorkerRunning());
    GetSettings()[SettingNo::UseBackgrTiling].value = "1";
    host.allow = false;
    sys->RequestBackgroundRender(inTile22);
    EXPECT_FALSE(sys->IsWorkerRunning());
    EXPECT_EQ(host.overviewRepaints, 2); // the map follows the view either way
}

// Requests made while a pass runs fold into one, which renders around the
// visible area once the pass is over.
TEST_F(TileWorkerTest, RequestsDuringAPassFoldIntoOne)
{
    auto sys = Make();
    sys->SetWorkerPause(20);
    sys->RequestBackgroundRender(inTile22);
    ASSERT_TRUE(sys->IsWorkerRunning());
    host.mapping.origin = wxPoint(-1250, -1200); // the view shows tile (3, 3)
    sys->RequestBackgroundRender(CRect(5000, 5000, 5100, 5100));
    sys->RequestBackgroundRender(CRect(6000, 6000, 6100, 6100));
    EXPECT_TRUE(sys->HasPendingRequest());
    ASSERT_TRUE(PumpUntil([&] { return host.Count(kCmdRenderWorkerDone) == 2; }));
    EXPECT_FALSE(sys->HasPendingRequest());
    EXPECT_NE(sys->GetTiles().GetPlate(4, 4), nullptr); // from the visible area's ring
    EXPECT_EQ(sys->GetTiles().GetPlate(7, 7), nullptr); // the folded requests themselves are not kept
    ASSERT_TRUE(PumpUntil([&] { return !sys->IsWorkerRunning(); }));
}

TEST_F(TileWorkerTest, CancelStopsThePassWithoutReportingIt)
{
    auto sys = Make();
    sys->SetWorkerPause(40);
    sys->RequestBackgroundRender(inTile22);
    std::weak_ptr<TileJob> job = sys->GetWorkerJob();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    const auto t0 = Clock::now();
    EXPECT_TRUE(sys->StopWorker());
    EXPECT_LT(Clock::now() - t0, std::chrono::milliseconds(1000));
    EXPECT_FALSE(sys->IsWorkerRunning());
    EXPECT_TRUE(job.expired());
    PumpPending();
    EXPECT_LT(sys->stats.tilesAdopted, 9);
    EXPECT_EQ(host.Count(kCmdRenderWorkerDone), 0);
}

// A tile the worker drew before an edit was shown is dropped when it
// arrives; a tile a paint made meanwhile is kept.
TEST_F(TileWorkerTest, StaleTilesFromTheWorkerAreDropped)
{
    auto sys = Make();
    TilePixels px;
    px.index = {2, 2};
    px.width = 401;
    px.height = 351;
    px.rgb.assign(static_cast<size_t>(px.width) * px.height * 3, 0);
    px.serial = 0;
    sys->Paint(inTile22, 2); // an edit
    sys->AcceptTile(px);
    EXPECT_EQ(sys->GetTiles().GetCount(), 0);
    px.serial = 1;
    sys->AcceptTile(px);
    EXPECT_EQ(sys->GetTiles().GetCount(), 1);
    sys->AcceptTile(px);
    EXPECT_EQ(sys->GetTiles().GetCount(), 1);
}

// Destroying the cache mid-pass stops the worker first; a worker that does
// not stop within the wait keeps what it reads until it ends.
TEST_F(TileWorkerTest, DestroyingTheCacheMidPassIsSafe)
{
    {
        auto sys = Make();
        sys->SetWorkerPause(15);
        sys->RequestBackgroundRender(inTile22);
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        sys.reset();
        PumpPending();
        EXPECT_EQ(host.Count(kCmdRenderWorkerDone), 0);
    }
    auto sys = Make();
    sys->SetWorkerPause(1200);
    sys->RequestBackgroundRender(inTile22);
    std::weak_ptr<TileJob> job = sys->GetWorkerJob();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const auto t0 = Clock::now();
    EXPECT_FALSE(sys->StopWorker(100));
    EXPECT_LT(Clock::now() - t0, std::chrono::milliseconds(800));
    EXPECT_FALSE(sys->IsWorkerRunning());
    sys.reset();
    EXPECT_FALSE(job.expired()); // still held by the worker
    ASSERT_TRUE(PumpUntil([&] { return job.expired(); }));
    PumpPending();
    EXPECT_EQ(host.Count(kCmdRenderWorkerDone), 0);
}

// The worker draws the sample layout while this thread paints, scrolls and
// edits it; the cache is dropped and rebuilt with passes under way.
TEST_F(TileWorkerTest, WorkerRacesPaintsAndEditsOfTheSampleLayout)
{
    Layout layout;
    const char* const sample = VM_SOURCE_DIR "/data/Layouts/Sample.kzm";
    ReadLayoutText(layout, ReadTextFile(sample, true, true), sample);
    ASSERT_GT(layout.GetTracks().GetTrackList().GetCount(), 0);
    host.layout = CSize(layout.GetWidth(), layout.GetHeight());
    host.mapping = ViewMapping{0.1, 0.1, wxPoint(0, 0)};
    host.client = wxSize(160, 120);
    auto layer = [&layout](wxDC& dc, const CRect& clip) {
        layout.Draw(dc, &clip, {.tracks = TrackDrawOptions::ViewDefaults()});
    };
    ScnObjList& scenery = layout.GetTracks().GetScenery();
    wxBitmap window(host.client.x, host.client.y, 24);
    int passes = 0;
    for (int round = 0; round < 4; ++round) {
        host.mapping.origin = wxPoint(0, 0);
        auto sys = Make(layer);
        for (int i = 0; i < 30; ++i) {
            // Scroll over the layout so the worker has rings to fill.
            host.mapping.origin = wxPoint(-((i * 37) % 600), -((i * 23) % 300));
            {
                wxMemoryDC dc(window);
                sys->PaintToScreen(dc, sys->GetVisibleArea());
            }
            sys->RequestBackgroundRender(sys->GetVisibleArea());
            passes += sys->IsWorkerRunning();
            // An edit: scenery moves under the drawing lock, then is shown.
            if (scenery.GetCount() > 0) {
                LayoutDrawLock lock;
                scenery.GetAt(i % scenery.GetCount())->MoveBy(i % 2 ? 40 : -40, 0);
            }
            sys->Paint(CRect(0, 0, host.layout.cx, host.layout.cy), i % 5 == 0 ? 1 : 2);
            PumpPending();
        }
        // The last round leaves a pass running into the destructor.
    }
    EXPECT_GT(passes, 0);
    PumpPending();
}
