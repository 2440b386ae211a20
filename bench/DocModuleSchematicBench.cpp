// The Module Manager repaints its schematic on every step of a drag, so a
// paint of 100 modules into 800 x 600 pixels should stay within 5 ms.
#include <benchmark/benchmark.h>

#include <algorithm>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include "BenchNetwork.h"

#include "modules/ModMgrSettings.h"
#include "modules/ModuleManager.h"
#include "modules/ModuleSchematicDraw.h"

namespace {

// 100 modules: straights with a corner every tenth, a junction every 20th
// with a short branch, each end with two track ends.
CModuleManager MakeSchematicModules()
{
    CModuleManager mm;
    int number = 1;
    int chain = 1;
    const auto add = [&](int kind, int c, int w, int h) {
        CModule m;
        m.header.width = w;
        m.header.height = h;
        m.header.moduleKind = kind;
        m.Reset();
        m.number = number++;
        m.chain = c;
        // Each side gets two track ends, at y 1200 and 2400, set 100 units in: on a straight 8828
        // wide, side 1 has x 8728 and the other x 100.
        for (int side = 0; side < m.EndCount(); ++side)
            for (const int y : {1200, 2400})
                m.ends[side].trackEnds.push_back({y, side == 1 ? w - 100 : 100, y});
        mm.AddModule(m);
        return mm.GetCount() - 1;
    };
    while (mm.GetCount() < 100) {
        const int i = mm.GetCount();
        // Index 19 would also pass the corner test, so the junction test comes first. The junction
        // at 19 takes its branch at 20 to 22 and the loop goes on at 23; the one at 99 fills the
        // last place and gets no branch.
        if (i % 20 == 19) {
            const int j = add(MODULE_JUNCTION, 0, 8828, 4414);
            // The junction's bx and the modules of its branch carry the same chain number, raised
            // afterwards so that no two branches share one.
            mm.GetModule(j).bx = chain;
            for (int k = 0; k < 3 && mm.GetCount() < 100; ++k)
                add(MODULE_STRAIGHT, chain, 8828, 4414);
            ++chain;
        } else if (i % 10 == 9) {
            add(MODULE_CORNER, 0, 4414, 4414);
        } else {
            add(MODULE_STRAIGHT, 0, 8828, 4414);
        }
    }
    mm.Arrange();
    mm.SelectOnly(3);
    mm.GetModule(5).ends[1].hot = true;
    mm.GetModule(7).flags |= MODULE_FLAG_DROP_TARGET;
    return mm;
}

void BM_SchematicPaint100Modules(benchmark::State& state)
{
    CModuleManager mm = MakeSchematicModules();
    const ModMgrSettings settings;
    const CRect extent = mm.GetExtent();
    // The smaller ratio fits the whole extent: 80000 x 30000 gives min(0.01, 0.02) = 0.01. The max
    // with 1 keeps an empty extent from dividing by zero.
    const double scale = std::min(800.0 / std::max(extent.Width(), 1), 600.0 / std::max(extent.Height(), 1));
    wxBitmap bitmap(800, 600, 24);
    wxMemoryDC dc(bitmap);
    const wxBrush floor(wxColour(230, 230, 240));
    for (auto _ : state) {
        // The pass before left the drawing scale on the dc, so it goes back to 1 for the clear.
        dc.SetUserScale(1, 1);
        dc.SetBackground(floor);
        dc.Clear();
        dc.SetUserScale(scale, scale);
        DrawModuleSchematic(mm, dc, CRect(0, 0, static_cast<int>(800 / scale), static_cast<int>(600 / scale)),
                            settings);
    }
}
BENCHMARK(BM_SchematicPaint100Modules)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithToolkit(argc, argv);
}
