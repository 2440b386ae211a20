// Drawing layouts with their scenery: the shipped sample layout into a
// 1600 x 1000 picture, and a generated layout of 5,000 track pieces under
// 2,000 scenery objects (rectangles, ellipses, texts, turned and on-top
// ones among them), drawn whole and as one 256 x 256 tile of the view's
// render cache.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include "BenchNetwork.h"

#include "foundation/FileUtil.h"
#include "scenery/ScnObj.h"
#include "scenery/ScnObjList.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"

namespace {

const char* const kSample = VM_SOURCE_DIR "/data/Layouts/Sample.kzm";

constexpr int kScenery = 2000;

Layout& SampleLayout()
{
    static Layout* layout = [] {
        auto* l = new Layout;
        const CString text = ReadTextFile(kSample, true, true);
        if (text.IsEmpty())
            std::fprintf(stderr, "cannot read %s\n", kSample);
        else
            ReadLayoutText(*l, text, kSample);
        return l;
    }();
    return *layout;
}

// The rows of pieces with scenery scattered over and between them.
Layout& GeneratedLayout()
{
    static Layout* layout = [] {
        auto* l = new Layout;
        BuildRowNetwork(*l, RowNetwork());
        AddBenchScenery(*l, kScenery, RowNetwork());
        return l;
    }();
    return *layout;
}

void RunDraw(benchmark::State& state, Layout& layout, int width, int height, double zoom,
             const CRect* clip, const CPoint& origin)
{
    wxBitmap bmp(width, height, 24);
    wxMemoryDC dc(bmp);
    dc.SetUserScale(zoom, zoom);
    dc.SetLogicalOrigin(origin.x, origin.y);
    const LayoutDrawOptions options{.tracks = TrackDrawOptions::ViewDefaults()};
    layout.Draw(dc, clip, options); // fills the caches: fonts, pens, pictures
    for (auto _ : state) {
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        layout.Draw(dc, clip, options);
    }
    state.counters["pieces"] = layout.GetTracks().GetTrackList().GetCount();
    state.counters["scenery"] = layout.GetTracks().GetScenery().GetCount();
}

void BM_SampleDraw(benchmark::State& state)
{
    Layout& l = SampleLayout();
    const double zoom =
        std::min(1600.0 / std::max(l.GetWidth(), 1), 1000.0 / std::max(l.GetHeight(), 1));
    RunDraw(state, l, 1600, 1000, zoom, nullptr, CPoint());
}
BENCHMARK(BM_SampleDraw)->Unit(benchmark::kMillisecond);

void BM_GeneratedFullDraw(benchmark::State& state)
{
    Layout& l = GeneratedLayout();
    const double zoom = 1600.0 / l.GetWidth();
    RunDraw(state, l, 1600, static_cast<int>(l.GetHeight() * zoom) + 1, zoom, nullptr, CPoint());
}
BENCHMARK(BM_GeneratedFullDraw)->Unit(benchmark::kMillisecond);

// One tile at a zoom of 0.5 in the middle of the layout: 512 units square.
void BM_GeneratedTileDraw(benchmark::State& state)
{
    Layout& l = GeneratedLayout();
    const CPoint origin(l.GetWidth() / 2, l.GetHeight() / 2);
    const CRect clip(origin.x, origin.y, origin.x + 512, origin.y + 512);
    RunDraw(state, l, 256, 256, 0.5, &clip, origin);
}
BENCHMARK(BM_GeneratedTileDraw)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithToolkit(argc, argv);
}
