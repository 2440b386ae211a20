// Opening and saving a 5,000-piece layout with 20 trains through the layout
// document, each against the model's own reading and writing of the same
// file in the same run: the counter "x_model" is the median of the document
// over the median of the model (goal: at most 1.2).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "BenchNetwork.h"
#include "ExpatRatio.h"
#include "doc/KZMDoc.h"
#include "foundation/FileUtil.h"
#include "trains/Train.h"

namespace {

// A private folder for the files of this run.
const std::string& BenchFolder()
{
    static const std::string folder = [] {
        // mkdtemp writes the chosen name over the X's in place, so it needs a writable string, and
        // the result is copied out before templ goes.
        std::string templ = (std::filesystem::temp_directory_path() / "vm-docbench-XXXXXX").string();
        const char* made = mkdtemp(templ.data());
        return std::string(made ? made : ".");
    }();
    return folder;
}

std::string PathOf(const char* name)
{
    return BenchFolder() + "/" + name;
}

// The generated layout, written once by the model.
const std::string& LayoutFile()
{
    // The library may call a benchmark function several times while it settles the iteration
    // count; the static keeps the generating to the first call, and both benchmarks read the same
    // file.
    static const std::string path = [] {
        Layout layout;
        layout.SetName("Generated");
        BuildRowNetwork(layout, RowNetwork{});
        // With c below 8, c % 12 is just c, so every train is given the same row of cars, 0 to 7.
        for (int i = 0; i < 20; ++i) {
            const int index = layout.GetTrains().CreateTrain(true, false);
            if (Train* train = layout.GetTrains().GetTrainAt(index))
                for (int c = 0; c < 8; ++c)
                    train->AddDefaultCar(c % 12, false);
        }
        const std::string p = PathOf("Generated.kzm");
        SaveLayoutFile(layout, p.c_str());
        return p;
    }();
    return path;
}

// Runs both sides in every iteration, model first, so that a change in the machine's speed touches
// both medians. Each callable times itself and returns seconds; only the document's go to
// SetIterationTime, so a benchmark built on this must be registered with UseManualTime.
template <class Doc, class Model>
void RunAgainstModel(benchmark::State& state, Doc doc, Model model)
{
    std::vector<double> docSecs, modelSecs;
    for (auto _ : state) {
        modelSecs.push_back(model());
        const double secs = doc();
        docSecs.push_back(secs);
        state.SetIterationTime(secs);
    }
    const double m = MedianOf(modelSecs);
    // Medians of 12 ms and 10 ms give 1.2; a model median of zero leaves the counter out instead
    // of dividing by it.
    if (m > 0)
        state.counters["x_model"] = MedianOf(docSecs) / m;
}

void BM_DocOpen(benchmark::State& state)
{
    const CString path = LayoutFile().c_str();
    RunAgainstModel(
        state,
        [&] {
            const auto t0 = BenchClock::now();
            auto* doc = new CKZMDoc;
            doc->ReadDocumentFile(path);
            // The clock is read before the delete, here and in the model's half, so teardown stays
            // out of both times.
            const double secs = SecondsSince(t0);
            delete doc;
            return secs;
        },
        [&] {
            const auto t0 = BenchClock::now();
            auto* layout = new Layout;
            ReadLayoutText(*layout, ReadTextFile(path, false, false), path);
            const double secs = SecondsSince(t0);
            delete layout;
            return secs;
        });
}
BENCHMARK(BM_DocOpen)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DocSave(benchmark::State& state)
{
    const CString path = LayoutFile().c_str();
    CKZMDoc doc;
    // Both sides are loaded before the loop, so that the timed part is the writing alone.
    doc.ReadDocumentFile(path);
    Layout layout;
    ReadLayoutText(layout, ReadTextFile(path, false, false), path);
    // Each side writes over its own file on every pass, and the generated input stays as it was.
    const CString docOut = PathOf("Doc.kzm").c_str();
    const CString modelOut = PathOf("Model.kzm").c_str();
    RunAgainstModel(
        state,
        [&] {
            const auto t0 = BenchClock::now();
            doc.WriteDocumentFile(docOut);
            return SecondsSince(t0);
        },
        [&] {
            const auto t0 = BenchClock::now();
            SaveLayoutFile(layout, modelOut);
            return SecondsSince(t0);
        });
}
BENCHMARK(BM_DocSave)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const int rc = RunBenchmarksWithToolkit(argc, argv);
    std::filesystem::remove_all(BenchFolder());
    return rc;
}
