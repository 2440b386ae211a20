// The view's tile cache over a generated 5,000-piece layout in a 1600 x 1000
// client: a warm repaint of the whole client from cached tiles, and a frame
// in which 20 running trains (drawn by the overlay as car-sized blocks)
// move and only their old and new bounds are recomposed.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/pen.h>

#include "BenchNetwork.h"
#include "track/Layout.h"
#include "view/PlateSys.h"

namespace {

// The folder is made on the first call and every later call returns the same path. mkdtemp fills
// in the X's in place, so it needs the writable templ.
const std::string& BenchFolder()
{
    static const std::string folder = [] {
        std::string templ = (std::filesystem::temp_directory_path() / "vm-tilebench-XXXXXX").string();
        const char* made = mkdtemp(templ.data());
        return std::string(made ? made : ".");
    }();
    return folder;
}

// Bench sets mapping before it builds the CPlateSys. The client size must match Bench::window,
// which receives the painting.
struct BenchHost : PlateHost {
    ViewMapping mapping;
    wxSize client{1600, 1000};
    ViewMapping GetMapping() const override { return mapping; }
    wxSize GetClientSize() const override { return client; }
    CSize GetLayoutSize() const override
    {
        return {RowLayout().GetWidth(), RowLayout().GetHeight()};
    }
    void PostCommand(int) override {}
};

// The overlay keeps a pointer to this object, so a Bench must stay where it was built. sys is
// declared after host and trains and is therefore destroyed before them.
struct Bench {
    BenchHost host;
    std::vector<CRect> trains;
    std::unique_ptr<CPlateSys> sys;
    wxBitmap window{1600, 1000, 24};

    explicit Bench(double zoom)
    {
        Layout& layout = RowLayout();
        host.mapping = ViewMapping{zoom, zoom, wxPoint(0, 0)};
        BackgroundPlacement place;
        place.layoutWidth = layout.GetWidth();
        place.layoutHeight = layout.GetHeight();
        auto layer = [&layout](wxDC& dc, const CRect& clip) {
            layout.Draw(dc, &clip, {.tracks = TrackDrawOptions::ViewDefaults()});
        };
        // A train that misses r is skipped; one that meets it is drawn whole, as meet serves only
        // the test. trains is read at each call, so moving its rectangles is enough to move the
        // trains.
        auto overlay = [this](wxDC& dc, const CRect& r) {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(*wxBLUE_BRUSH);
            for (const CRect& t : trains) {
                CRect meet;
                if (meet.IntersectRect(t, r))
                    dc.DrawRectangle(t.left, t.top, t.Width(), t.Height());
            }
        };
        sys = std::make_unique<CPlateSys>(host, nullptr, RGB(230, 230, 210), place, layer, overlay,
                                          wxRect(wxPoint(0, 0), host.client));
        sys->AllocateFront();
        // One train of about 600 x 60 units on every other row.
        for (int i = 0; i < 20; ++i)
            trains.push_back(CRect(1000 + i * 1500, 500 + i * 600 - 30, 1600 + i * 1500, 500 + i * 600 + 30));
        // A bitmap can be selected into only one memory DC at a time. This one releases window
        // when the constructor ends, so a benchmark can select it again.
        wxMemoryDC dc(window);
        sys->PaintToScreen(dc, sys->GetVisibleArea()); // the tiles are drawn once
    }
};

void BM_WarmRepaint(benchmark::State& state)
{
    const Layout& l = RowLayout();
    // The layout's full width fills the 1600 pixels: a width of 32,000 units would give a zoom of
    // 0.05.
    Bench b(1600.0 / l.GetWidth());
    wxMemoryDC dc(b.window);
    const CRect visible = b.sys->GetVisibleArea();
    // Read after the constructor's first paint, so the counter leaves out the tiles drawn there.
    // It is a total over all iterations, not a figure per repaint.
    const int rendered = b.sys->stats.tilesRendered;
    for (auto _ : state)
        b.sys->PaintToScreen(dc, visible);
    state.counters["tiles_rendered_while_timed"] = b.sys->stats.tilesRendered - rendered;
}
BENCHMARK(BM_WarmRepaint)->Unit(benchmark::kMillisecond);

void BM_TrainFrame(benchmark::State& state)
{
    const Layout& l = RowLayout();
    Bench b(1600.0 / l.GetWidth());
    wxMemoryDC dc(b.window);
    const int rendered = b.sys->stats.tilesRendered;
    std::vector<CRect> damage;
    int step = 0;
    for (auto _ : state) {
        damage.clear();
        // Ten frames right, then ten left: the first train's left edge goes from 1000 to 2000 and
        // back, so the trains stay near their rows' start positions however long the run.
        const int dx = (step++ % 20) < 10 ? 100 : -100; // a scale speed back and forth
        for (CRect& t : b.trains) {
            // The old bounds must be stored before the move, or the train's former place would not
            // be recomposed. Twenty trains give 40 rectangles a frame.
            damage.push_back(t);
            t.OffsetRect(dx, 0);
            damage.push_back(t);
        }
        b.sys->PaintDamaged(dc, damage);
    }
    state.counters["tiles_rendered_while_timed"] = b.sys->stats.tilesRendered - rendered;
}
BENCHMARK(BM_TrainFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Set before the toolkit starts, so code run from there on sees this folder; the 1 replaces a
    // value already in the environment.
    setenv("VELMORANTIS_HOME", BenchFolder().c_str(), 1);
    const int rc = RunBenchmarksWithToolkit(argc, argv);
    std::filesystem::remove_all(BenchFolder());
    return rc;
}
