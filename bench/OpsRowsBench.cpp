// The operations rows: the occupancy table of a layout with 500 labelled
// tracks, 1,000 cars and 200 locations (goal 5 ms); reading and writing
// 1,000 rows of each stored manager, and of the whole "advops" element,
// against expat's parse of the same text ("x_expat_parse", goal 2); the car
// report of 1,000 cars rebuilt (goal 0.5 ms) and 100 coupling notices with
// their rebuilds (goal 20 ms); and bringing the locations in step with 1,000
// track labels (goal 1 ms).
#include <benchmark/benchmark.h>

#include "BenchNetwork.h"
#include "ExpatRatio.h"
#include "foundation/QXElement.h"
#include "foundation/StringHelpers.h"
#include "ops/AdvOpsMgr.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace {

// Rows of 100 pieces; every second piece labelled, the labels going round
// `labels` names; `cars` cars in trains of ten on labelled pieces.
Layout& OpsLayout(int rows, int labels, int cars)
{
    // Runs before the Layout is created, as in the other benchmarks here that make one.
    UseBenchHome();
    // Never freed: each caller keeps the reference in a function-local static, so a layout is
    // built once per benchmark function, however often the library enters that function, and lives
    // until the process ends.
    auto* layout = new Layout;
    BuildRowNetwork(*layout, RowNetwork{rows, 100, 400, 300});
    Tracks& t = layout->GetTracks();
    std::vector<int> labelled;
    // Counts track pieces only, since other objects are skipped before the increment. That keeps
    // the labelling strictly alternate.
    int i = 0;
    for (CObj* obj : t.GetTrackList().Items()) {
        Track* track = AsTrack(obj);
        if (!track)
            continue;
        CString tag;
        if (i % 2 == 0) {
            // With 10 rows there are 1,000 pieces and i / 2 runs from 0 to 499. At 200 labels,
            // "Track 0" to "Track 99" fall on three pieces each and "Track 100" to "Track 199" on
            // two.
            tag.Format("Track %d", (i / 2) % labels);
            labelled.push_back(track->id);
        }
        track->SetTag(tag);
        ++i;
    }
    // One counter numbers trains and cars alike, so no id occurs twice: the first train is 1 with
    // cars 2 to 11, the next train is 12.
    int number = 0;
    for (int n = 0; n * 10 < cars; ++n) {
        auto* train = new Train(&layout->GetTrains());
        train->id = ++number;
        TrkPos pos;
        // The step of 7 shares no factor with 500 labelled pieces, so 100 trains start on 100
        // different pieces: train 71 takes index 497, train 72 wraps round to 4. A call with cars
        // needs at least one labelled piece, or the modulo divides by zero.
        pos.TrkPosOnTrack(&t, labelled[(n * 7) % labelled.size()], 10, false);
        for (int c = 0; c < 10; ++c) {
            Car car;
            car.id = ++number;
            car.SetKind(8);
            // Gives lengths from 600 to 785: c = 5 adds 185, c = 6 wraps from 222 to 22. Every
            // train repeats the same ten lengths.
            car.SetLength(600 + (c * 37) % 200);
            car.SetWidth(40);
            // All ten cars of a train are given the same position.
            train->AddCar(car).SetPosition(pos, true);
        }
        layout->GetTrains().AddTrain(train);
    }
    // Has to follow the tagging loop, because the location rows are made from the track labels.
    // BM_OccupancyTable relies on it for its 200 rows.
    layout->GetTrackLocnMgr()->SyncWithTrackLabels(*layout);
    return *layout;
}

void BM_OccupancyTable(benchmark::State& state)
{
    // 10 rows of 100 pieces: 500 labelled, 200 labels.
    static Layout& layout = OpsLayout(10, 200, 1000);
    TrackLocnMgr& rows = *layout.GetTrackLocnMgr();
    // Checked before the loop: after SkipWithError the timing loop ends without running its body,
    // so a wrong layout yields an error and no figure.
    if (rows.GetCount() != 200)
        state.SkipWithError("expected 200 locations");
    for (auto _ : state) {
        // The engine drops the label list before it asks again.
        rows.ClearChoiceCache();
        CString table = rows.FormatTrackOccupancyTable(layout);
        benchmark::DoNotOptimize(table);
    }
}

// 1,000 rows of every field a manager stores, as text.
CString ManagerText(int which)
{
    QXElement doc;
    CString text;
    switch (which) {
    case 0: {
        SRDefMgr mgr;
        for (int i = 1; i <= 1000; ++i) {
            // The cast relies on each manager creating rows of its own type; the same holds for
            // the train sequence and switch row cases below.
            auto& r = static_cast<SRDef&>(*mgr.AddNewRow());
            r.id = i;
            r.industry.Format("Industry %d", i);
            r.aar = i % 2 ? "XM" : "FB";
            r.shipper = i % 3 == 0;
            r.load = "Paper";
            r.staging = "West";
            r.viaIn = "Yard";
            r.viaOut = "Yard";
            r.comment = "regular";
        }
        mgr.WriteXml(doc, &mgr.GetColList());
        break;
    }
    case 1: {
        TrackLocnMgr mgr;
        for (int i = 1; i <= 1000; ++i) {
            CString label;
            label.Format("Track %d", i);
            TrackLocn r = TrackLocn::MakeFromValues("Town", label, i);
            r.extraSpots = i % 4;
            // Only every fifth row carries a sound, so 200 of the 1,000 rows have a non-empty
            // value here.
            r.sound = i % 5 ? "" : "bell.wav";
            mgr.Append(r);
        }
        mgr.WriteXml(doc, &mgr.GetColList());
        break;
    }
    case 2: {
        TrainSeqMgr mgr;
        for (int i = 1; i <= 1000; ++i) {
            auto& r = static_cast<TrainSeq&>(*mgr.AddNewRow());
            r.id = i;
            r.SetField("Engine", "GP9 " + IntToStr(i));
            r.SetField("TrainName", "Local");
            r.SetField("StartAt", "West,East");
            r.SetField("EndAt", "Yard");
            r.SetField("Visits", "Mill,Depot,Pier");
            r.SetField("CarsToPull", "8");
        }
        mgr.SetActiveRow(3);
        mgr.WriteXml(doc, &mgr.GetColList());
        break;
    }
    default: {
        AOSwRowMgr mgr;
        for (int i = 1; i <= 1000; ++i) {
            auto& r = static_cast<AOSwRow&>(*mgr.AddNewRow());
            r.id = i;
            r.carNumber = i;
            r.industryRow = i % 20;
        }
        mgr.WriteXml(doc, &mgr.GetColList());
        break;
    }
    }
    return doc.ToXmlString();
}

// The index has to mean the same manager here, in ManagerText and in kManagerNames. Otherwise a
// manager would be handed another one's element, or a result would carry the wrong label.
IObjManager& ManagerOf(AdvOpsMgr& ops, int which)
{
    switch (which) {
    case 0:
        return ops.GetSRDefMgr();
    case 1:
        return ops.GetTrackLocnMgr();
    case 2:
        return ops.GetTrainSeqMgr();
    default:
        return ops.GetSwRowMgr();
    }
}

const char* const kManagerNames[] = {"industries", "locations", "trainseqs", "swrows"};

void BM_ManagerRead(benchmark::State& state)
{
    UseBenchHome();
    // Argument 0 is the heap setting and argument 1 the manager, in the order ArgsManagers passes
    // them.
    const int which = static_cast<int>(state.range(1));
    const CString doc = ManagerText(which);
    Layout layout;
    IObjManager& mgr = ManagerOf(*layout.GetAdvOpsMgr(), which);
    bool ok = true;
    RunAgainstExpat(state, doc, [&] {
        const auto t0 = BenchClock::now();
        {
            // The inner block destroys the element tree before the clock is read, so freeing it
            // counts as part of the read.
            QXElement root;
            // ParseString stands first so that it runs on every pass; with the operands swapped,
            // one failure would skip all later parses. A failure stays recorded in ok.
            ok = root.ParseString(doc) && ok;
            mgr.ReadXml(root);
        }
        return SecondsSince(t0);
    });
    // The same manager is read into on every pass, so the count also shows that a repeated read
    // replaces the rows instead of adding to them.
    if (!ok || mgr.GetCount() != 1000)
        state.SkipWithError("read failed");
    state.SetLabel(kManagerNames[which]);
}

void BM_ManagerWrite(benchmark::State& state)
{
    UseBenchHome();
    const int which = static_cast<int>(state.range(1));
    const CString doc = ManagerText(which);
    Layout layout;
    IObjManager& mgr = ManagerOf(*layout.GetAdvOpsMgr(), which);
    QXElement root;
    root.ParseString(doc);
    // The rows are loaded once, outside the measured part; each pass then writes the same rows out
    // again.
    mgr.ReadXml(root);
    RunAgainstExpat(state, doc, [&] {
        const auto t0 = BenchClock::now();
        {
            QXElement out;
            mgr.WriteXml(out, &mgr.GetColList());
            CString text = out.ToXmlString();
            benchmark::DoNotOptimize(text);
        }
        return SecondsSince(t0);
    });
    state.SetLabel(kManagerNames[which]);
}

void ArgsManagers(benchmark::internal::Benchmark* b)
{
    // With manual time the library reports the seconds the benchmark measured itself, not its own
    // clock around the loop.
    b->ArgNames({"cold", "mgr"})->UseManualTime();
    for (int64_t heap : {kWarmHeap, kColdHeap})
        for (int64_t which = 0; which < 4; ++which)
            b->Args({heap, which});
}

// The whole "advops" element with 1,000 rows in each stored manager, as text.
CString AdvOpsText()
{
    QXElement advops("advops", CString());
    for (int which = 0; which < 4; ++which) {
        QXElement mgr;
        // Each manager's text is parsed back into a tree so that it can be attached as a child. If
        // one fails, the result is an empty text, not an element lacking a manager.
        if (!mgr.ParseString(ManagerText(which)))
            return CString();
        advops.AddChildCopy(mgr);
    }
    QXElement settings;
    // A temporary helper without a layout supplies the settings element, the fifth child after the
    // four managers.
    AOHelper(nullptr).WriteSettingsXml(settings);
    advops.AddChildCopy(settings);
    return advops.ToXmlString();
}

// Reading (0) or writing (1) "advops" with 1,000 rows per manager (goal 2).
void BM_AdvOpsElement(benchmark::State& state)
{
    UseBenchHome();
    const bool writing = state.range(1) != 0;
    const CString doc = AdvOpsText();
    Layout layout;
    AdvOpsMgr& ops = *layout.GetAdvOpsMgr();
    {
        QXElement root;
        root.ParseString(doc);
        // The flag true reads and false writes. This first read gives the write case its rows, and
        // means that timed reads meet managers already filled.
        ops.ExchangeXml(root, true);
    }
    bool ok = ops.GetSwRowMgr().GetCount() == 1000 && ops.GetTrainSeqMgr().GetCount() == 1000;
    RunAgainstExpat(state, doc, [&] {
        const auto t0 = BenchClock::now();
        if (writing) {
            // As in the manager benchmarks, the tree is built and destroyed within the timed part,
            // in both branches.
            QXElement out("advops", CString());
            ops.ExchangeXml(out, false);
            CString text = out.ToXmlString();
            benchmark::DoNotOptimize(text);
        } else {
            QXElement root;
            ok = root.ParseString(doc) && ok;
            ops.ExchangeXml(root, true);
        }
        return SecondsSince(t0);
    });
    if (!ok)
        state.SkipWithError("read failed");
    state.SetLabel(writing ? "write" : "read");
}

void ArgsAdvOps(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"cold", "write"})->UseManualTime();
    for (int64_t heap : {kWarmHeap, kColdHeap})
        for (int64_t writing : {0, 1})
            b->Args({heap, writing});
}

// The car report of 1,000 cars rebuilt (goal 0.5 ms).
void BM_CarReportRebuild(benchmark::State& state)
{
    // This static belongs to this function alone, so the layout is not shared with the occupancy
    // or coupling benchmarks.
    static Layout& layout = OpsLayout(10, 200, 1000);
    CarReportMgr& report = *layout.GetCarReportMgr();
    for (auto _ : state) {
        report.Rebuild(true);
        benchmark::DoNotOptimize(report.GetCount());
    }
    if (report.GetCount() != 1000)
        state.SkipWithError("expected 1,000 rows");
}

// 100 couplings of a 1,000-car layout: each notice rebuilds the report and
// tells the main window (goal 20 ms).
void BM_CouplingNotices(benchmark::State& state)
{
    static Layout& layout = OpsLayout(10, 200, 1000);
    CarReportMgr& report = *layout.GetCarReportMgr();
    // All notices name the first train. One iteration covers 100 of them, so the 20 ms goal allows
    // 0.2 ms for each notice with its rebuild.
    Train* train = layout.GetTrains().GetTrainAt(0);
    for (auto _ : state)
        for (int i = 0; i < 100; ++i)
            layout.GetTrains().ReportChange(CRC_COUPLED, train);
    benchmark::DoNotOptimize(report.GetCount());
}

// 1,000 labels over 2,000 labelled pieces. Steady: the rows are in step
// already, as when the grid refreshes; fresh: every row is new.
void BM_SyncWithTrackLabels(benchmark::State& state)
{
    // 40 rows make 4,000 pieces, 2,000 of them labelled, so each of the 1,000 labels sits on two
    // pieces and the sync must merge them into one row.
    static Layout& layout = OpsLayout(40, 1000, 0);
    const bool fresh = state.range(0) != 0;
    TrackLocnMgr rows;
    // Uses a manager separate from the layout's own. This untimed first sync creates the rows that
    // the steady case then finds in place.
    rows.SyncWithTrackLabels(layout);
    if (rows.GetCount() != 1000)
        state.SkipWithError("expected 1,000 locations");
    for (auto _ : state) {
        if (fresh) {
            // Emptying the rows is kept out of the measurement; only the sync that recreates them
            // is timed.
            state.PauseTiming();
            rows.Clear();
            state.ResumeTiming();
        }
        rows.SyncWithTrackLabels(layout);
        benchmark::DoNotOptimize(rows.GetCount());
    }
}

} // namespace

BENCHMARK(BM_OccupancyTable)->Unit(benchmark::kMillisecond);
// ArgsManagers yields eight runs, two heap settings for each of four managers.
BENCHMARK(BM_ManagerRead)->Apply(ArgsManagers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManagerWrite)->Apply(ArgsManagers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdvOpsElement)->Apply(ArgsAdvOps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CarReportRebuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CouplingNotices)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SyncWithTrackLabels)->ArgName("fresh")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
