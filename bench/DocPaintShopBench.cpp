// The Paint Shop's pixel work in the started program: recolouring a car
// picture of 7,000 × 1,000 pixels with ten colour entries and a mask (goal:
// 50 ms), a change of the target colour that replaces only the old
// target's pixels (goal: 10 ms, and well below the full pass: the ratio is
// reported in the same run), and opening the Paint Shop on a car of the
// sample with its colour census (goal: 100 ms). Medians of five runs. Run
// it under a display (xvfb-run).
#include <benchmark/benchmark.h>

#include <chrono>

#include <wx/image.h>

#include "BenchNetwork.h"
#include "BenchProgram.h"
#include "app/KZMApp.h"
#include "doc/KZMDoc.h"
#include "kit/ModelessMgr.h"
#include "paint/PaintShopDlg.h"
#include "scenery/BitmapUtil.h"
#include "scenery/PaintJob.h"
#include "track/Layout.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "view/KZMView.h"

namespace {

constexpr int kPicWidth = 7000;
constexpr int kPicHeight = 1000;

// White background, a red body with darker and lighter bands, windows,
// lettering and trucks: ten colours that the entries below pick out.
wxImage LongCarPicture()
{
    wxImage img(kPicWidth, kPicHeight, false);
    img.SetRGB(wxRect(0, 0, kPicWidth, kPicHeight), 255, 255, 255);
    img.SetRGB(wxRect(50, 150, kPicWidth - 100, 700), 180, 30, 30);
    for (int i = 0; i < 8; ++i) {
        const unsigned char v = static_cast<unsigned char>(20 + i * 28);
        img.SetRGB(wxRect(100 + i * 850, 300, 600, 200), v, v, static_cast<unsigned char>(255 - v));
    }
    img.SetRGB(wxRect(50, 850, kPicWidth - 100, 100), 20, 20, 20);
    return img;
}

std::vector<ColourEntry> TenEntries()
{
    std::vector<ColourEntry> entries{{RGB(180, 30, 30), RGB(20, 60, 160), 12, true},
                                     {RGB(20, 20, 20), RGB(60, 60, 60), 6, false}};
    for (int i = 0; i < 8; ++i) {
        const int v = 20 + i * 28;
        entries.push_back({RGB(v, v, 255 - v), RGB(255 - v, v, v), 5, true});
    }
    return entries;
}

double g_fullMs = 0, g_changeMs = 0;

void BM_RecolourLongCarPicture(benchmark::State& state)
{
    const wxImage source = LongCarPicture();
    const std::vector<ColourEntry> entries = TenEntries();
    const std::vector<CRect> masks{CRect(3000, 100, 3600, 900)};
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        wxImage img = source.Copy();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        RecolourImage(img, entries, masks, KeyColourOf(img));
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        benchmark::DoNotOptimize(img.GetData());
    }
    g_fullMs = total / state.iterations();
    state.counters["entries"] = static_cast<double>(entries.size());
}
BENCHMARK(BM_RecolourLongCarPicture)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(true);

// The Paint Shop's target change: one step from the old target to the new.
void BM_TargetColourChange(benchmark::State& state)
{
    wxImage img = LongCarPicture();
    RecolourImage(img, TenEntries(), {}, KeyColourOf(img));
    COLORREF from = RGB(20, 60, 160), to = RGB(0, 0, 255);
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        RecolourImage(img, {ColourEntry{from, to, 12, true}}, {}, KeyColourOf(img));
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        std::swap(from, to);
        benchmark::DoNotOptimize(img.GetData());
    }
    g_changeMs = total / state.iterations();
    if (g_fullMs > 0)
        state.counters["of_full_pass"] = g_changeMs / g_fullMs;
}
BENCHMARK(BM_TargetColourChange)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(true);

// Opening on a car without a paint job: the picture is loaded, its colours
// counted, the preview recoloured and the window made.
void BM_OpenPaintShopOnCar(benchmark::State& state)
{
    CKZMDoc* doc = GetKZMApp()->GetActiveDoc(true);
    CKZMView* view = doc ? doc->GetFirstView() : nullptr;
    Train* train = doc ? doc->GetLayout().GetTrains().GetTrainAt(0) : nullptr;
    Car* car = train && train->GetCarCount() > 1 ? train->GetCar(1) : nullptr;
    if (!view || !view->GetModelessMgr() || !car) {
        state.SkipWithError("no layout car");
        return;
    }
    Car plain = *car;
    plain.SetPaintJob(CString(), false);
    for (auto _ : state) {
        auto* shop = dynamic_cast<CPaintShopDlg*>(
            view->GetModelessMgr()->OpenDialog(new CPaintShopDlg(view->GetFrame(), &plain)));
        if (!shop) {
            state.SkipWithError("no Paint Shop");
            return;
        }
        benchmark::DoNotOptimize(shop->GetPanel());
        state.PauseTiming();
        view->GetModelessMgr()->Remove(shop);
        wxTheApp->ProcessIdle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenPaintShopOnCar)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    UseBenchHome();
    return RunBenchmarksInProgram(argc, argv, VM_SOURCE_DIR "/data/Layouts/Sample.kzm");
}
