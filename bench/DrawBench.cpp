// The network drawing of a generated 5,000-piece layout: one whole drawing
// and one 256 x 256 tile of the view's render cache. The counters report
// what each drawing makes: road-style pens added to the cache and whether
// the label font was made again (both 0 once the first drawing filled them).
#include <benchmark/benchmark.h>

#include <cstdio>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/init.h>

#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"

namespace {

constexpr int kRows = 50;
constexpr int kPiecesPerRow = 100;
constexpr int kPieceLength = 400;
constexpr int kRowSpacing = 300;

// Rows of straight pieces joined end to end, every tenth one labelled.
Layout& BenchLayout()
{
    static Layout* layout = [] {
        auto* l = new Layout;
        Tracks& t = l->GetTracks();
        l->SetWidth(kPiecesPerRow * kPieceLength + 1000);
        l->SetHeight(kRows * kRowSpacing + 1000);
        for (int row = 0; row < kRows; ++row) {
            const int y = 500 + row * kRowSpacing;
            int prev = t.GetJxnList().GetAt(t.NewJxn(500, y, 0))->id;
            for (int i = 0; i < kPiecesPerRow; ++i) {
                const int next =
                    t.GetJxnList().GetAt(t.NewJxn(500 + (i + 1) * kPieceLength, y, 0))->id;
                auto* piece =
                    dynamic_cast<Track*>(t.GetTrackList().GetAt(t.NewTrack(prev, next, false)));
                if (i % 10 == 0) {
                    CString tag;
                    tag.Format("Row %d", row);
                    piece->SetTag(tag);
                }
                prev = next;
            }
        }
        t.ResolveAllLinks();
        t.RebuildAllJxnLinks();
        return l;
    }();
    return *layout;
}

void DrawInto(wxDC& dc, Layout& layout, const CRect* clip)
{
    layout.Draw(dc, clip, {.tracks = TrackDrawOptions::ViewDefaults()});
}

void RunDraw(benchmark::State& state, int width, int height, double zoom, const CRect* clip,
             const CPoint& origin)
{
    Layout& layout = BenchLayout();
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
    const Layout& l = BenchLayout();
    const double zoom = 1600.0 / l.GetWidth();
    RunDraw(state, 1600, static_cast<int>(l.GetHeight() * zoom) + 1, zoom, nullptr, CPoint());
}
BENCHMARK(BM_FullDraw)->Unit(benchmark::kMillisecond);

// One tile at a zoom of 0.5 in the middle of the layout: 512 units square.
void BM_TileDraw(benchmark::State& state)
{
    const Layout& l = BenchLayout();
    const CPoint origin(l.GetWidth() / 2, l.GetHeight() / 2);
    const CRect clip(origin.x, origin.y, origin.x + 512, origin.y + 512);
    RunDraw(state, 256, 256, 0.5, &clip, origin);
}
BENCHMARK(BM_TileDraw)->Unit(benchmark::kMicrosecond);

} // namespace

// The drawing needs the toolkit started on a display.
int main(int argc, char** argv)
{
    wxApp::SetInstance(new wxApp);
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(wxArgc, wxArgv)) {
        std::fprintf(stderr, "cannot start the toolkit (no display?)\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxEntryCleanup();
    return 0;
}
