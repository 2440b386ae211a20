// The "Track Properties" window reading a selection of 2,000 tracks in the
// started program (goal: 5 ms): the selected pieces are collected, merged
// and shown. Medians of five runs. Run it under a display (xvfb-run).
#include <benchmark/benchmark.h>

#include "BenchNetwork.h"
#include "BenchProgram.h"
#include "app/KZMApp.h"
#include "doc/KZMDoc.h"
#include "kit/ModelessMgr.h"
#include "props/TrackPropsDlg.h"
#include "view/KZMView.h"
#include "view/ViewCommandServices.h"

namespace {

// Setup runs again on every call of this function, so each repetition adds another 2,000 pieces to
// the same open document; only the reload loop is timed.
void BM_TrackPropsLoadSelection(benchmark::State& state)
{
    CKZMDoc* doc = GetKZMApp()->GetActiveDoc(true);
    CKZMView* view = doc ? doc->GetFirstView() : nullptr;
    if (!view || !view->GetModelessMgr()) {
        state.SkipWithError("no layout");
        return;
    }
    Layout& layout = doc->GetLayout();
    RowNetwork rows;
    rows.rows = 20;
    rows.piecesPerRow = 100;
    BuildRowNetwork(layout, rows);
    Tracks& tracks = layout.GetTracks();
    RRObjList& list = tracks.GetTrackList();
    std::set<RRObj*> all;
    // Takes the tail of the list, relying on the new pieces being appended: with 2,300 tracks in
    // the list, 2300 - 20 * 100 starts at index 300, leaving out older tracks.
    for (int i = list.GetCount() - rows.rows * rows.piecesPerRow; i < list.GetCount(); ++i)
        all.insert(static_cast<RRObj*>(list.GetAt(i)));
    tracks.SelectObjects(all, false);
    // The set is ordered by address, so which piece is passed here is arbitrary; it must not be
    // empty.
    GetViewCommandServices().OpenObjectProperties(*view, **all.begin(), ObjectPropsDialog::Track);
    auto* dialog = dynamic_cast<TrackPropsExDlg*>(view->GetModelessMgr()->FindDialog(IDD_TRACK_PROPS_EX));
    if (!dialog) {
        state.SkipWithError("no window");
        return;
    }
    for (auto _ : state) {
        dialog->LoadSelection();
        benchmark::DoNotOptimize(dialog->GetTrackNumbers().size());
    }
    state.counters["tracks"] = static_cast<double>(dialog->GetTrackNumbers().size());
    // Closed outside the timed loop; the idle pass lets wxWidgets delete objects pending
    // destruction before the next repetition.
    view->GetModelessMgr()->Remove(dialog);
    wxTheApp->ProcessIdle();
}
BENCHMARK(BM_TrackPropsLoadSelection)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    UseBenchHome();
    return RunBenchmarksInProgram(argc, argv, VM_SOURCE_DIR "/data/Layouts/Sample.kzm");
}
