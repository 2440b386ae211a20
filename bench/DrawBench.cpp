// The network drawing of a generated 5,000-piece layout: one whole drawing
// and one 256 x 256 tile of the view's render cache. The counters report
// what each drawing makes: road-style pens added to the cache and whether
// the label font was made again (both 0 once the first drawing filled them).
#include <benchmark/benchmark.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include "BenchNetwork.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"

namespace {

void DrawInto(wxDC& dc, Layout& layout, const CRect* clip)
{
    layout.Draw(dc, clip, {.tracks = TrackDrawOptions::ViewDefaults()});
}

void RunDraw(benchmark::State& state, int width, int height, double zoom, const CRect* clip,
             const CPoint& origin)
{
    Layout& layout = RowLayout();
    wxBitmap bmp(width, height, 24);
    wxMemoryDC dc(bmp);
    dc.SetUserScale(zoom, zoom);
    dc.SetLogicalOrigin(origin.x, origin.y);
    RSPenMgr& pens = layout.GetTracks().GetPenMgr();
    DrawInto(dc, layout, clip); // fills the caches
    const int pensBefore = pens.GetCount();
    const wxFont* labelFont = layout.GetTracks().GetLabelFont(dc, false);
    int draws = 0;
    for (auto _ : state) {
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        DrawInto(dc, layout, clip);
        ++draws;
    }
    state.counters["pieces"] = layout.GetTracks().GetTrackList().GetCount();
    state.counters["cached_pens_added_per_draw"] =
        draws ? static_cast<double>(pens.GetCount() - pensBefore) / draws : 0.0;
    state.counters["cached_pens"] = pens.GetCount();
    state.counters["label_font_remade"] = layout.GetTracks().GetLabelFont(dc, false) != labelFont;
}

void BM_FullDraw(benchmark::State& state)
{
    const Layout& l = RowLayout();
    const double zoom = 1600.0 / l.GetWidth();
    RunDraw(state, 1600, static_cast<int>(l.GetHeight() * zoom) + 1, zoom, nullptr, CPoint());
}
BENCHMARK(BM_FullDraw)->Unit(benchmark::kMillisecond);

// One tile at a zoom of 0.5 in the middle of the layout: 512 units square.
void BM_TileDraw(benchmark::State& state)
{
    const Layout& l = RowLayout();
    const CPoint origin(l.GetWidth() / 2, l.GetHeight() / 2);
    const CRect clip(origin.x, origin.y, origin.x + 512, origin.y + 512);
    RunDraw(state, 256, 256, 0.5, &clip, origin);
}
BENCHMARK(BM_TileDraw)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithToolkit(argc, argv);
}
