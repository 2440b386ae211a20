// The drawing of a generated 5,000-piece layout under 2,000 scenery objects,
// as the view asks for it: the whole layout into 1600 x 1000, one screen of
// it zoomed in to full detail (every tie, both rails), the same at a zoom
// never drawn at before, and one 256 x 256 tile of the view's render cache.
// A compact layout of 1,000 pieces is drawn fitted too, at a zoom where
// every tie is drawn.
// The whole view is also drawn without the level-of-detail shortcut, so
// that the run itself shows what it gains, and for layouts of 1,000 to
// 50,000 pieces.
// The counters report what each drawing makes: road-style pens added to
// the cache and whether the label font was made again (both 0 once the
// first drawing filled them).
// With DRAWBENCH_PICTURES naming a folder, each benchmark leaves its last
// picture there as a PNG, so that two builds can be shown to draw alike.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "BenchNetwork.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"

namespace {

constexpr int kScenery = 2000;
constexpr int kScreenWidth = 1600;
constexpr int kScreenHeight = 1000;

Layout& BenchLayout()
{
    static Layout* layout = [] {
        UseBenchHome();
        auto* l = new Layout;
        BuildRowNetwork(*l, RowNetwork());
        AddBenchScenery(*l, kScenery, RowNetwork());
        return l;
    }();
    return *layout;
}

// The picture into the folder DRAWBENCH_PICTURES names, when it names one.
void KeepPicture(const wxBitmap& bmp, const std::string& name)
{
    const char* folder = std::getenv("DRAWBENCH_PICTURES");
    if (!folder || !*folder)
        return;
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    const std::string file = (std::filesystem::path(folder) / (name + ".png")).string();
    if (!bmp.ConvertToImage().SaveFile(file, wxBITMAP_TYPE_PNG))
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
}

void RunDraw(benchmark::State& state, Layout& layout, int width, int height, double zoom,
             const CRect* clip, const CPoint& origin, const std::string& name,
             bool levelOfDetail = true)
{
    wxBitmap bmp(width, height, 24);
    wxMemoryDC dc(bmp);
    dc.SetUserScale(zoom, zoom);
    dc.SetLogicalOrigin(origin.x, origin.y);
    LayoutDrawOptions options{.tracks = TrackDrawOptions::ViewDefaults()};
    options.tracks.levelOfDetail = levelOfDetail;
    RSPenMgr& pens = layout.GetTracks().GetPenMgr();
    layout.Draw(dc, clip, options); // fills the caches
    const int pensBefore = pens.GetCount();
    const wxFont* labelFont = layout.GetTracks().GetLabelFont(dc, false);
    int draws = 0;
    for (auto _ : state) {
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        layout.Draw(dc, clip, options);
        ++draws;
    }
    dc.SelectObject(wxNullBitmap);
    KeepPicture(bmp, name);
    state.counters["pieces"] = layout.GetTracks().GetTrackList().GetCount();
    state.counters["scenery"] = layout.GetTracks().GetScenery().GetCount();
    state.counters["cached_pens_added_per_draw"] =
        draws ? static_cast<double>(pens.GetCount() - pensBefore) / draws : 0.0;
    state.counters["cached_pens"] = pens.GetCount();
    state.counters["label_font_remade"] = layout.GetTracks().GetLabelFont(dc, false) != labelFont;
}

// The whole layout fitted into one screen.
// Answers the zoom it drew at.
double FullView(benchmark::State& state, Layout& l, const std::string& name,
                bool levelOfDetail = true)
{
    const double zoom = std::min(double(kScreenWidth) / l.GetWidth(),
                                 double(kScreenHeight) / l.GetHeight());
    RunDraw(state, l, kScreenWidth, kScreenHeight, zoom, nullptr, CPoint(), name, levelOfDetail);
    return zoom;
}

void BM_FullDraw(benchmark::State& state)
{
    FullView(state, BenchLayout(), "FullDraw", true);
}
BENCHMARK(BM_FullDraw)->Unit(benchmark::kMillisecond);

void BM_FullDrawAllDetail(benchmark::State& state)
{
    FullView(state, BenchLayout(), "FullDrawAllDetail", false);
}
BENCHMARK(BM_FullDrawAllDetail)->Unit(benchmark::kMillisecond);

// The whole view of generated layouts from 1,000 to 50,000 pieces, 100 a
// row, with two scenery objects for every five pieces (a line of 40 for
// every row), each layout made once.

void BM_FullDrawBySize(benchmark::State& state)
{
    const int pieces = static_cast<int>(state.range(0));
    static std::map<int, std::unique_ptr<Layout>> layouts;
    std::unique_ptr<Layout>& layout = layouts[pieces];
    if (!layout) {
        UseBenchHome();
        RowNetwork n;
        n.rows = pieces / n.piecesPerRow;
        layout = std::make_unique<Layout>();
        BuildRowNetwork(*layout, n);
        AddBenchScenery(*layout, pieces * 2 / 5, n);
    }
    FullView(state, *layout, "FullDrawBySize_" + std::to_string(pieces));
}
BENCHMARK(BM_FullDrawBySize)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);

// A compact layout of 1,000 pieces, 22 rows of 45 with two scenery objects
// for every five pieces, fitted to the screen: at its zoom of 0.084 every
// tie is still drawn, unlike the long rows above, which fit at 0.039.
void BM_FullDrawCompact(benchmark::State& state)
{
    static Layout* layout = [] {
        UseBenchHome();
        RowNetwork n;
        n.rows = 22;
        n.piecesPerRow = 45;
        auto* l = new Layout;
        BuildRowNetwork(*l, n);
        AddBenchScenery(*l, n.rows * n.piecesPerRow * 2 / 5, n);
        return l;
    }();
    state.counters["zoom"] = FullView(state, *layout, "FullDrawCompact");
}
BENCHMARK(BM_FullDrawCompact)->Unit(benchmark::kMillisecond);

// One screen at a zoom of 0.25 (ties 6 pixels apart, rails 16 apart) in the
// middle of the layout, clipped to what the screen shows, as the view asks.
void BM_ZoomedDraw(benchmark::State& state)
{
    const Layout& l = BenchLayout();
    constexpr double kZoom = 0.25;
    const CPoint origin(l.GetWidth() / 3, l.GetHeight() / 3);
    const CRect clip(origin.x, origin.y, origin.x + static_cast<int>(kScreenWidth / kZoom),
                     origin.y + static_cast<int>(kScreenHeight / kZoom));
    RunDraw(state, BenchLayout(), kScreenWidth, kScreenHeight, kZoom, &clip, origin, "ZoomedDraw");
}
BENCHMARK(BM_ZoomedDraw)->Unit(benchmark::kMillisecond);

// The same screen at a zoom never drawn at before, every time: no shape
// kept from an earlier drawing fits, so each is drawn and kept anew. This
// is what the first tiles after a change of zoom cost.
void BM_ZoomedDrawNewZoom(benchmark::State& state)
{
    Layout& layout = BenchLayout();
    wxBitmap bmp(kScreenWidth, kScreenHeight, 24);
    wxMemoryDC dc(bmp);
    const CPoint origin(layout.GetWidth() / 3, layout.GetHeight() / 3);
    const LayoutDrawOptions options{.tracks = TrackDrawOptions::ViewDefaults()};
    int step = 0;
    for (auto _ : state) {
        const double zoom = 0.25 * (1 + 1e-4 * ++step);
        const CRect clip(origin.x, origin.y, origin.x + static_cast<int>(kScreenWidth / zoom),
                         origin.y + static_cast<int>(kScreenHeight / zoom));
        dc.SetUserScale(zoom, zoom);
        dc.SetLogicalOrigin(origin.x, origin.y);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        layout.Draw(dc, &clip, options);
    }
}
BENCHMARK(BM_ZoomedDrawNewZoom)->Unit(benchmark::kMillisecond);

// One tile at a zoom of 0.5 in the middle of the layout: 512 units square.
void BM_TileDraw(benchmark::State& state)
{
    const Layout& l = BenchLayout();
    const CPoint origin(l.GetWidth() / 2, l.GetHeight() / 2);
    const CRect clip(origin.x, origin.y, origin.x + 512, origin.y + 512);
    RunDraw(state, BenchLayout(), 256, 256, 0.5, &clip, origin, "TileDraw");
}
BENCHMARK(BM_TileDraw)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithToolkit(argc, argv);
}
