// The Loco View in the started program: one frame at 800 x 600 with the
// whole-layout picture, the detail picture and a 30-car train (goal:
// 16 ms), on the processor's widest warp path and on the plain one, with
// its pictures in the cache and read from memory, and a
// detail render of the 3000 x 3000 square of a 5,000-piece layout,
// recorded and played into the kept surface, with no surface made after
// the first renders (goal: 100 ms). Medians of five runs. Run it
// under a display (xvfb-run).
#include <benchmark/benchmark.h>

#include <cairo.h>
#include <cstdint>
#include <vector>
#include <wx/frame.h>

#include "BenchNetwork.h"
#include "BenchProgram.h"
#include "app/KZMApp.h"
#include "doc/KZMDoc.h"
#include "kit/CommandIds.h"
#include "panels/LocoViewCtrl.h"
#include "panels/LocoViewRender.h"
#include "panels/OverlayRenderer.h"
#include "scenery/PlaneHomography.h"
#include "track/Layout.h"
#include "trains/Car.h"
#include "trains/LocoViewCamera.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "view/DisplayFlags.h"

namespace {

// Other work between two frames (the layout view's paints, the tick)
// takes the cache: with `evict`, 64 MB are walked between frames, so each
// frame reads its pictures from memory as it does in the running program.
void LocoViewFrame(benchmark::State& state, bool evict = false)
{
    CKZMDoc* doc = GetKZMApp()->GetActiveDoc(true);
    Train* train = doc ? doc->GetSelectedTrain() : nullptr;
    if (!train || train->GetCarCount() < 2) {
        state.SkipWithError("no train");
        return;
    }
    const int first = train->GetCarCount();
    for (int i = 0; train->GetCarCount() < 30; ++i)
        train->AppendCar(*train->GetCar(1 + i % (first - 1)));
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Loco View", wxDefaultPosition, wxSize(800, 600));
    auto* ctrl = new CLocoViewCtrl(frame, ID_LOCO_VIEW_CTRL);
    ctrl->SetSize(800, 600);
    ctrl->AttachDoc(doc);
    ctrl->StopTimer();
    ctrl->Step();
    SurfacePicture target(800, 600);
    std::vector<uint64_t> other(evict ? (64u << 20) / sizeof(uint64_t) : 0);
    uint64_t sum = 0;
    for (auto _ : state) {
        if (evict) {
            state.PauseTiming();
            for (size_t i = 0; i < other.size(); i += 8)
                sum += ++other[i];
            benchmark::DoNotOptimize(sum);
            state.ResumeTiming();
        }
        ctrl->RenderFrame(target.Get(), CRect(0, 0, 800, 600));
    }
    state.counters["cars"] = static_cast<double>(ctrl->GetSnapshot().cars.size());
    state.counters["detail"] = ctrl->HasDetailImage();
    state.counters["detail_w"] = ctrl->GetDetailImage().Width();
    state.counters["detail_h"] = ctrl->GetDetailImage().Height();
    ctrl->AttachDoc(nullptr);
    frame->Destroy();
}
void BM_LocoViewFrame(benchmark::State& state)
{
    LocoViewFrame(state);
}
BENCHMARK(BM_LocoViewFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(true);

// The same frame drawn by the warp's plain path, which every processor runs.
void BM_LocoViewFramePlainPath(benchmark::State& state)
{
    SetWarpPath(WarpPath::Plain);
    LocoViewFrame(state);
    SetWarpPath(WarpPath::Widest);
}
BENCHMARK(BM_LocoViewFramePlainPath)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(true);

// The frame with the cache taken by other work before it.
void BM_LocoViewFrameFromMemory(benchmark::State& state)
{
    LocoViewFrame(state, true);
}
BENCHMARK(BM_LocoViewFrameFromMemory)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(true);

void BM_LocoViewDetailRender(benchmark::State& state)
{
    Layout& layout = RowLayout();
    OverlayRequest request;
    request.layout = &layout;
    request.flags = VF_TRACK_LINES | VF_RAILS | VF_TIES | VF_SCENERY_FG;
    request.scale = 4.0;
    request.rect = GetOverlayRect(layout.GetWidth(), layout.GetHeight(),
                                  CPoint(layout.GetWidth() / 2, layout.GetHeight() / 2), 1500, 4.0);
    int w = 0, h = 0;
    OverlayPixelSize(request, w, h);
    OverlayRenderer renderer;
    SurfacePicture picture;
    CRect rendered;
    // The first two renders make the two surfaces that take turns.
    for (int i = 0; i < 2; ++i) {
        renderer.Start(RecordLayoutSquare(request), w, h, request.rect, true);
        renderer.Take(picture, rendered);
    }
    const int made = renderer.SurfacesMade();
    for (auto _ : state) {
        renderer.Start(RecordLayoutSquare(request), w, h, request.rect, false);
        renderer.Join();
        renderer.Take(picture, rendered);
    }
    state.counters["pixels"] = double(w) * h;
    state.counters["surfaces_after_first"] = renderer.SurfacesMade() - made;
}
BENCHMARK(BM_LocoViewDetailRender)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    UseBenchHome();
    return RunBenchmarksInProgram(argc, argv, VM_SOURCE_DIR "/data/Layouts/Sample.kzm");
}
