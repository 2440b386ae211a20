// The "Scenery Properties" sheet in the started program on the sample with
// 1,000 more scenery objects, all selected: binding the sheet to them
// (copies made and merged on the active page; goal 20 ms) and drawing
// the copies as the pages' preview at 300 x 200 (goal 10 ms). Medians of
// five runs. Run it under a display (xvfb-run).
#include <benchmark/benchmark.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include "BenchNetwork.h"
#include "BenchProgram.h"
#include "app/KZMApp.h"
#include "doc/KZMDoc.h"
#include "props/ScnPropsSheet.h"
#include "scenery/ScnObj.h"
#include "track/Layout.h"
#include "track/Tracks.h"
#include "view/LayoutImage.h"

namespace {

constexpr int kBenchScenery = 1000;

// Rectangles, ellipses and texts in a grid, some of them turned, each
// with its own fill colour; everything else in the list is deselected.
void AddBenchScenery(Tracks& tracks)
{
    ScnObjList& scenery = tracks.GetScenery();
    for (CObj* obj : scenery.Items())
        if (auto* scn = dynamic_cast<ScnObj*>(obj))
            scn->Deselect();
    const int kinds[] = {SCN_RECT, SCN_ELLIPSE, SCN_TEXT};
    for (int i = 0; i < kBenchScenery; ++i) {
        const int x = (i % 40) * 500, y = (i / 40) * 400;
        auto* obj = dynamic_cast<ScnObj*>(
            scenery.GetAt(tracks.NewScnObj(CRect(x, y, x + 400, y + 300), kinds[i % 3])));
        if (!obj)
            continue;
        obj->GetStyle().fill.kind = 1;
        obj->GetStyle().fill.color = static_cast<COLORREF>(0x102030 * (i % 7 + 1));
        if (i % 3 == 2)
            obj->SetText("Bench");
        if (i % 5 == 0) {
            obj->Rotate(15);
            obj->ResolveLinks();
        }
        obj->Select();
    }
}

CScnPropsSheet* BenchSheet(benchmark::State& state)
{
    static CScnPropsSheet* sheet = nullptr;
    if (sheet)
        return sheet;
    CKZMDoc* doc = GetKZMApp()->GetActiveDoc(true);
    if (!doc) {
        state.SkipWithError("no layout");
        return nullptr;
    }
    AddBenchScenery(doc->GetLayout().GetTracks());
    sheet = OpenSceneryPropertiesSheet(*doc);
    if (!sheet)
        state.SkipWithError("no sheet");
    wxTheApp->ProcessIdle();
    return sheet;
}

void BM_ScnSheetSetObjects(benchmark::State& state)
{
    CScnPropsSheet* sheet = BenchSheet(state);
    if (!sheet)
        return;
    ScnObjList& scenery = sheet->GetDoc()->GetLayout().GetTracks().GetScenery();
    for (auto _ : state) {
        sheet->SetObjects(scenery);
        benchmark::DoNotOptimize(sheet->GetWorkingList().GetCount());
    }
    state.counters["objects"] = sheet->GetWorkingList().GetCount();
}
BENCHMARK(BM_ScnSheetSetObjects)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(true);

void BM_ScnSheetPreview(benchmark::State& state)
{
    CScnPropsSheet* sheet = BenchSheet(state);
    if (!sheet)
        return;
    wxBitmap bitmap(300, 200, 24);
    wxMemoryDC dc(bitmap);
    for (auto _ : state)
        DrawObjListPreview(dc, sheet->GetWorkingList(), wxRect(0, 0, 300, 200), true);
    state.counters["objects"] = sheet->GetWorkingList().GetCount();
}
BENCHMARK(BM_ScnSheetPreview)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    UseBenchHome();
    return RunBenchmarksInProgram(argc, argv, VM_SOURCE_DIR "/data/Layouts/Sample.kzm");
}
