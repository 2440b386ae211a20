// The hover update that runs on every mouse move: the hit test under the
// mouse, the highlight and tip, and the repaint of the old and new highlight,
// on a generated 5,000-piece layout open in the program's real view. The
// mouse walks probes on the pieces, on junctions and between the rows, so
// the highlight changes on most moves. Goal: under 2 ms a move. Run it under
// a display (xvfb-run).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchNetwork.h"
#include "BenchProgram.h"
#include "app/KZMApp.h"
#include "doc/KZMDoc.h"
#include "track/Layout.h"
#include "track/Tracks.h"
#include "view/KZMView.h"
#include "view/tools/Tool.h"

namespace {

// The edit tool's hover: the shared hit test under the mouse.
struct BenchTool : Tool {
    BenchTool() : Tool(ToolKind::Edit) {}
    void MoveTo(const CPoint& p) { m_move.layout = p; }
};

void BM_HoverMove(benchmark::State& state)
{
    CKZMDoc* doc = GetKZMApp()->GetActiveDoc(true);
    CKZMView* view = doc ? doc->GetFirstView() : nullptr;
    if (!view) {
        state.SkipWithError("the layout did not open");
        return;
    }
    // Four layout units a pixel: the hit tolerance reaches 16 units, so
    // the pieces between the junctions are hit as pieces.
    view->SetZoom(0.25f);
    BenchTool tool;
    Tool* before = SetCurrentTool(&tool);
    tool.SetView(view);
    // Rows from y = 500 every 300 units, pieces 400 long from x = 500;
    // probes over the visible part, so that every repaint reaches the screen.
    const CRect visible = view->GetVisibleRect();
    std::vector<CPoint> probes;
    for (int i = 0; i < 997; ++i) {
        const int x = visible.left + (i * 7919) % std::max(1, visible.Width());
        const int firstRow = std::max(0, (visible.top - 500) / 300 + 1);
        const int rows = std::max(1, visible.Height() / 300);
        const int row = std::min(49, firstRow + (i * 37) % rows);
        const int offsets[] = {0, 150, 0, 4};
        probes.emplace_back(i % 5 == 0 ? 500 + ((x - 500) / 400) * 400 : x,
                            500 + row * 300 + offsets[i % 4]);
    }
    size_t i = 0;
    int64_t shown = 0;
    for (auto _ : state) {
        tool.MoveTo(probes[i++ % probes.size()]);
        tool.UpdateHoverAt(0, false);
        shown += view->GetHiliter().GetKind() != HiliteKind::None;
    }
    state.counters["highlighted"] = benchmark::Counter(static_cast<double>(shown) / state.iterations());
    state.counters["pieces"] = doc->GetLayout().GetTracks().GetTrackList().GetCount();
    SetCurrentTool(before);
}
BENCHMARK(BM_HoverMove)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    UseBenchHome();
    const std::string file = std::string(std::getenv("VELMORANTIS_HOME")) + "/Hover.kzm";
    {
        Layout layout;
        layout.SetName("Hover");
        BuildRowNetwork(layout, RowNetwork());
        if (!SaveLayoutFile(layout, file.c_str())) {
            std::fprintf(stderr, "cannot write the layout\n");
            return 1;
        }
    }
    return RunBenchmarksInProgram(argc, argv, file);
}
