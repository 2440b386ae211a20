// Exporting the shipped sample layout as a 4000 x 3000 JPEG, as the Export
// Image command does after its wizard: drawing the layout and writing the
// file. Goal: the median within 400 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "BenchProgram.h"
#include "app/KZMApp.h"
#include "modules/ExportImage.h"

namespace {

void BM_ExportSampleJpeg(benchmark::State& state)
{
    CKZMDoc* doc = GetKZMApp() ? GetKZMApp()->GetActiveDoc(true) : nullptr;
    if (!doc) {
        state.SkipWithError("the sample layout did not open");
        return;
    }
    const auto path = std::filesystem::temp_directory_path() /
                      ("vm-bench-export-" + std::to_string(::getpid()) + ".jpg");
    ExportImageSettings settings;
    settings.fileName = CString(path.string());
    settings.width = 4000;
    settings.height = 3000;
    for (auto _ : state) {
        CString error;
        if (!ExportLayoutImage(settings, *doc, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    std::error_code ec;
    std::filesystem::remove(path, ec);
}
BENCHMARK(BM_ExportSampleJpeg)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksInProgram(argc, argv, VM_SOURCE_DIR "/data/Layouts/Sample.kzm");
}
