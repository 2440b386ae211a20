// Drawing layouts with their scenery: the shipped sample layout into a
// 1600 x 1000 picture, and a generated layout of 5,000 track pieces under
// 2,000 scenery objects (rectangles, ellipses, texts, turned and on-top
// ones among them), drawn whole and as one 256 x 256 tile of the view's
// render cache.
#include <benchmark/benchmark.h>

#include <cstdio>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/init.h>

#include "foundation/FileUtil.h"
#include "scenery/ScnObj.h"
#include "scenery/ScnObjList.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"

namespace {

const char* const kSample = VM_SOURCE_DIR "/data/Layouts/Sample.kzm";

constexpr int kRows = 50;
constexpr int kPiecesPerRow = 100;
constexpr int kPieceLength = 400;
constexpr int kRowSpacing = 300;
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

// A scenery object of the kind: the fill, frame and text of its index.
ScnObj* MakeScenery(Tracks& t, int i, const CRect& r)
{
    static const int kinds[] = {SCN_RECT, SCN_ELLIPSE, SCN_TEXT, SCN_RECT, SCN_ELLIPSE};
    ScnObj* s = ScnObj::ScnObjInRect(&t, r, kinds[i % 5]);
    ScnObjStyle& style = s->GetStyle();
    style.fill.kind = i % 7 == 0 ? 2 : 1;
    style.fill.color = RGB(40 + i % 200, 120 + i % 100, 60 + i % 150);
    style.fill.hatch = RGB(0, 90, 0);
    style.fill.hatchType = i % 6;
    style.line.color = RGB(60, 60, 60);
    style.lineWidth = i % 3 == 0 ? 0 : 8;
    if (i % 5 == 2 || i % 11 == 0) {
        CString text;
        text.Format("Building %d", i);
        s->SetText(text);
        style.wrap = i % 2 == 0;
    }
    if (i % 4 == 1)
        s->SetRotation((i * 37) % 360);
    s->ResolveLinks();
    return s;
}

// Rows of straight pieces joined end to end, every tenth one labelled, and
// scenery scattered over and between the rows.
Layout& GeneratedLayout()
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
        // 40 columns of 50 objects, 1000 units apart across, one per row.
        for (int i = 0; i < kScenery; ++i) {
            const int col = i % 40, row = i / 40;
            const int x = 600 + col * 1000 + (row % 3) * 120;
            const int y = 560 + row * kRowSpacing;
            const CRect r(x, y, x + 300 + (i % 4) * 80, y + 160 + (i % 3) * 40);
            t.GetScenery().Append(MakeScenery(t, i, r));
        }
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
