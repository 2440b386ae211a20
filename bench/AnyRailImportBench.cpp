// Importing an AnyRail export of 1,000 and of 2,000 parts: the file read,
// parsed, reshaped and converted into a layout's tracks, as the import
// command does. Goals: 1,000 parts within 100 ms, and twice the parts within
// 2.2 times that (the medians of one run compared).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "modules/AnyLayoutFile.h"
#include "track/Layout.h"

namespace {

// Rows of joined parts: every third a turnout whose diverging route ends in
// the open, the others straights; every part's ends are numbered and joined
// to the next part's through a connection.
std::string MakeExport(int parts)
{
    std::string out = "<?xml version=\"1.0\"?>\n<layout version=\"2\" workAreaLengthCm=\"5000\" "
                      "workAreaWidthCm=\"5000\"><parts>\n";
    std::string endpoints, connections;
    char buf[512];
    int nr = 0, previousEnd = 0;
    for (int i = 0; i < parts; ++i) {
        const double x = (i % 100) * 20.0, y = (i / 100) * 30.0;
        const int a = ++nr, b = ++nr;
        if (i % 3 == 2) {
            const int c = ++nr;
            std::snprintf(buf, sizeof buf,
                          "<part type=\"LeftTurnout\" id=\"%d\" hidden=\"false\"><endpointNrs><nr>%d</nr><nr>%d</nr>"
                          "<nr>%d</nr></endpointNrs><drawing><lineCM p1=\"%g,%g,0\" p2=\"%g,%g,0\" width=\"1.65\"/>"
                          "<arcCM p1=\"%g,%g,0\" p2=\"%g,%g,0\" direction=\"90\" radius=\"18\" width=\"1.65\"/>"
                          "</drawing></part>\n",
                          i + 1, a, b, c, x, y, x + 20, y, x, y, x + 10.8, y + 3.6);
            out += buf;
            std::snprintf(buf, sizeof buf, "<endpoint nr=\"%d\" coordCM=\"%g,%g,0\"/>\n", c, x + 10.8, y + 3.6);
            endpoints += buf;
        } else {
            std::snprintf(buf, sizeof buf,
                          "<part type=\"Straight\" id=\"%d\" hidden=\"false\"><endpointNrs><nr>%d</nr><nr>%d</nr>"
                          "</endpointNrs><drawing><lineCM p1=\"%g,%g,0\" p2=\"%g,%g,0\" width=\"1.65\"/></drawing>"
                          "</part>\n",
                          i + 1, a, b, x, y, x + 20, y);
            out += buf;
        }
        std::snprintf(buf, sizeof buf, "<endpoint nr=\"%d\" coordCM=\"%g,%g,0\"/><endpoint nr=\"%d\" coordCM=\"%g,%g,0\"/>\n",
                      a, x, y, b, x + 20, y);
        endpoints += buf;
        if (i % 100 != 0) {
            std::snprintf(buf, sizeof buf, "<connection endpoint1=\"%d\" endpoint2=\"%d\"/>\n", previousEnd, a);
            connections += buf;
        }
        previousEnd = b;
    }
    return out + "</parts><connections>" + connections + "</connections><endpoints>" + endpoints +
           "</endpoints></layout>\n";
}

// The exports of the run, written once and removed at its end.
struct ExportFiles {
    ~ExportFiles()
    {
        std::error_code ec;
        for (const auto& p : made)
            std::filesystem::remove(p, ec);
    }
    std::string For(int parts)
    {
        const auto path = std::filesystem::temp_directory_path() /
                          ("vm-bench-anyrail-" + std::to_string(::getpid()) + "-" + std::to_string(parts) + ".xml");
        if (!std::filesystem::exists(path)) {
            std::ofstream(path) << MakeExport(parts);
            made.push_back(path);
        }
        return path.string();
    }
    std::vector<std::filesystem::path> made;
};

ExportFiles g_anyRailExports;

void BM_AnyRailImport(benchmark::State& state)
{
    const int parts = static_cast<int>(state.range(0));
    const CString path(g_anyRailExports.For(parts));
    for (auto _ : state) {
        AnyLayoutFile file;
        CString problem;
        if (!file.ReadFile(path, problem)) {
            state.SkipWithError(problem.c_str());
            break;
        }
        Layout layout;
        layout.SetScale(file.GuessScaleFromGauge());
        file.BuildTracks(layout.GetTracks(), [](int) { return true; });
        benchmark::DoNotOptimize(layout.GetTracks().GetTrackList().GetCount());
    }
}

} // namespace

BENCHMARK(BM_AnyRailImport)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
