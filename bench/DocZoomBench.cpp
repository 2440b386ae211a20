// Zooming with the mouse wheel in the program's real view: a generated
// 5,000-piece layout under 2,000 scenery objects, as DrawBench draws it,
// in a 1600 x 1000 view at about 0.25 (four layout units a pixel), each
// notch at a zoom never drawn before.
// BM_WheelFirstFrame: from the notch until the view has painted its first
// frame at the new zoom (goal: 16 ms); notch_ms adds what the notch's
// Refresh command costs before the next notch can be served.
// BM_WheelSettle: a burst of four notches turned 15 ms apart that ends near
// 0.25, then the time from when the last one was turned until every tile of
// the visible area is drawn at that zoom, the picture a fresh paint shows
// (goal: 100 ms).
// Run it under a display large enough for the view:
//   xvfb-run -a -s "-screen 0 2400x1600x24" build/bench/DocZoomBench
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include "BenchNetwork.h"
#include "BenchProgram.h"
#include "app/KZMApp.h"
#include "doc/KZMDoc.h"
#include "foundation/Settings.h"
#include "track/Layout.h"
#include "view/KZMView.h"
#include "view/PlateSys.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// Everything queued runs once: input, timers, posted commands, paints.
void RunQueued(CKZMView& view)
{
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
        while (loop->Pending())
            loop->Dispatch();
    wxTheApp->ProcessPendingEvents();
    view.GetCanvas()->Update();
}

CKZMView* BenchView()
{
    CKZMDoc* doc = GetKZMApp()->GetActiveDoc(true);
    CKZMView* view = doc ? doc->GetFirstView() : nullptr;
    if (!view || !view->GetCanvas())
        return nullptr;
    static bool placed = false;
    if (!placed) {
        placed = true;
        view->GetFrame()->SetClientSize(1600, 1000);
        // The frame may fill its parent: the main window takes the difference.
        if (wxWindow* top = wxTheApp->GetTopWindow()) {
            top->SetPosition(wxPoint(0, 0));
            for (int i = 0; i < 3; ++i) {
                for (int j = 0; j < 20; ++j) {
                    RunQueued(*view);
                    wxMilliSleep(5);
                }
                const wxSize client = view->GetClientPixels();
                top->SetSize(top->GetSize() + wxSize(1600, 1000) - client);
            }
            RunQueued(*view);
        }
    }
    return view;
}

// Every tile the visible area meets is drawn at the view's zoom.
bool Settled(CKZMView& view)
{
    CPlateSys* sys = view.GetPlateSys();
    if (!sys || sys->GetScale().scaleX != view.GetMapping().scaleX)
        return false;
    const CRect v = sys->GetVisibleArea();
    const TileGeometry& g = sys->GetGeometry();
    for (int c = g.ColumnOf(v.left); c <= g.ColumnOf(v.right - 1); ++c)
        for (int r = g.RowOf(v.top); r <= g.RowOf(v.bottom - 1); ++r) {
            const CTilePlate* p = sys->GetTiles().GetPlate(r, c);
            if (!p || !p->IsRendered())
                return false;
        }
    return true;
}

void WaitSettled(CKZMView& view)
{
    const Clock::time_point start = Clock::now();
    while (!Settled(view) && MsSince(start) < 30000) {
        RunQueued(view);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void Notch(CKZMView& view, bool in)
{
    const wxSize client = view.GetClientPixels();
    wxMouseEvent e(wxEVT_MOUSEWHEEL);
    e.m_x = client.x / 2 + 37;
    e.m_y = client.y / 2 - 23;
    e.m_wheelRotation = in ? 120 : -120;
    e.m_wheelDelta = 120;
    e.m_linesPerAction = 3;
    e.SetEventObject(view.GetCanvas());
    view.GetCanvas()->GetEventHandler()->ProcessEvent(e);
}

// A zoom never drawn at before, settled: around 0.25, or `notches` steps
// of the wheel out (in) from there, for a burst in (out) that ends there.
void StartAtNewZoom(CKZMView& view, int& step, int notches = 0)
{
    const double start = 0.25 * (1 + 1e-4 * ++step) * std::pow(kZoomStep, notches);
    view.SetZoom(static_cast<float>(start));
    view.GetCanvas()->Refresh(false);
    RunQueued(view);
    WaitSettled(view);
}

// An event loop of its own and the bench layout's view, with the wheel set
// to zoom; `view` is null (and the benchmark skipped) when it did not open.
struct WheelBench {
    explicit WheelBench(benchmark::State& state) : view(BenchView())
    {
        if (!view) {
            state.SkipWithError("the layout did not open");
            return;
        }
        GetSettings().SetBool(SettingNo::MouseWheelZoom, true);
    }
    wxEventLoop loop;
    wxEventLoopActivator active{&loop};
    CKZMView* view;
};

void BM_WheelFirstFrame(benchmark::State& state)
{
    WheelBench bench(state);
    CKZMView* view = bench.view;
    if (!view)
        return;
    int step = 0;
    double notchMs = 0;
    for (auto _ : state) {
        StartAtNewZoom(*view, step);
        const Clock::time_point t0 = Clock::now();
        Notch(*view, step % 2 == 0);
        view->GetCanvas()->Update();
        state.SetIterationTime(MsSince(t0) / 1000.0);
        wxTheApp->ProcessPendingEvents();
        view->GetCanvas()->Update();
        notchMs += MsSince(t0);
    }
    state.counters["notch_ms"] = benchmark::Counter(notchMs, benchmark::Counter::kAvgIterations);
    state.counters["client_w"] = view->GetClientPixels().x;
    state.counters["client_h"] = view->GetClientPixels().y;
    WaitSettled(*view);
}
BENCHMARK(BM_WheelFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_WheelSettle(benchmark::State& state)
{
    WheelBench bench(state);
    CKZMView* view = bench.view;
    if (!view)
        return;
    int step = 1000;
    for (auto _ : state) {
        // A burst in one iteration and out in the next, both ending near 0.25.
        const bool in = step % 2 == 0;
        StartAtNewZoom(*view, step, in ? -4 : 4);
        // The wheel turns at its own pace: a notch the view is still busy
        // with the last one for waits, as it would in the queue.
        const Clock::time_point first = Clock::now();
        const Clock::time_point last = first + std::chrono::milliseconds(45);
        for (int i = 0; i < 4; ++i) {
            while (Clock::now() < first + std::chrono::milliseconds(15 * i)) {
                RunQueued(*view);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            Notch(*view, in);
            RunQueued(*view);
        }
        // The notches' own work is done; from the last one on, the view settles.
        while (!Settled(*view) && MsSince(last) < 30000) {
            RunQueued(*view);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        state.SetIterationTime(MsSince(last) / 1000.0);
    }
}
BENCHMARK(BM_WheelSettle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    UseBenchHome();
    const std::string file = std::string(std::getenv("VELMORANTIS_HOME")) + "/Zoom.kzm";
    {
        Layout layout;
        layout.SetName("Zoom");
        BuildRowNetwork(layout, RowNetwork());
        AddBenchScenery(layout, 2000, RowNetwork());
        if (!SaveLayoutFile(layout, file.c_str())) {
            std::fprintf(stderr, "cannot write the layout\n");
            return 1;
        }
    }
    return RunBenchmarksInProgram(argc, argv, file);
}
