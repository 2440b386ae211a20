// OK in the Module Manager assembles the whole modular layout at once: 50
// module layouts read, decorated, turned, pasted and joined should take
// well under 200 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "foundation/QXElement.h"
#include "modules/ModMgrSettings.h"
#include "modules/ModuleManager.h"
#include "track/Layout.h"
#include "track/Tracks.h"

namespace {

namespace fs = std::filesystem;

// A straight module with three through tracks, each of four pieces, and a
// crossover between two of them: open ends at both edges.
std::string ModuleAssemblyText(int index)
{
    Layout layout;
    layout.SetName(CString("Module ") + std::to_string(index).c_str());
    layout.SetWidth(8828);
    layout.SetHeight(4414);
    layout.SetModuleKind(MODULE_STRAIGHT);
    Tracks& tracks = layout.GetTracks();
    const auto jxn = [&](int x, int y) { return tracks.GetJxnList().GetAt(tracks.NewJxn(x, y, 0))->id; };
    for (const int y : {1000, 2200, 3400}) {
        int previous = jxn(100, y);
        for (const int x : {2200, 4400, 6600, 8728}) {
            const int next = jxn(x, y);
            tracks.NewTrack(previous, next, false);
            previous = next;
        }
    }
    tracks.NewTrack(jxn(3000, 1000), jxn(5000, 2200), false);
    tracks.ResolveAllLinks();
    QXElement root;
    layout.WriteXml(root, CString());
    return std::string((XmlDeclaration() + "\r\n" + root.ToXmlString()).c_str());
}

// The module files of the run in a private folder, removed at its end.
struct ModuleAssemblyFiles {
    ModuleAssemblyFiles()
    {
        std::string pattern = (fs::temp_directory_path() / "vm-bench-modules-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            return;
        folder = pattern;
        for (int i = 0; i < 50; ++i) {
            const fs::path file = folder / ("M" + std::to_string(i) + ".kzm");
            std::ofstream(file, std::ios::binary) << ModuleAssemblyText(i);
            CModule m = CModuleManager::CreateModule(CString(file.string()), nullptr);
            m.number = i + 1;
            modules.AddModule(m);
        }
        modules.Arrange();
    }
    ~ModuleAssemblyFiles()
    {
        std::error_code ec;
        if (!folder.empty())
            fs::remove_all(folder, ec);
    }
    fs::path folder;
    CModuleManager modules;
};

void BM_Assemble50Modules(benchmark::State& state)
{
    static ModuleAssemblyFiles files;
    if (files.folder.empty()) {
        state.SkipWithError("no folder for the module files");
        return;
    }
    const ModMgrSettings settings;
    for (auto _ : state) {
        Layout layout;
        files.modules.BuildLayout(layout, settings);
        benchmark::DoNotOptimize(layout.GetTracks().GetTrackList().GetCount());
    }
}

} // namespace

BENCHMARK(BM_Assemble50Modules)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
