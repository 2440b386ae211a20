// Reading a collection of 500 car types whose top pictures are not beside
// their side pictures, over a Cartypes content tree of 5,000 files: every
// top picture is searched for ignoring case, half of them in vain. The goal
// is well under 50 ms per read.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "foundation/Settings.h"
#include "trains/CarCollectionEx.h"

namespace fs = std::filesystem;

namespace {

constexpr int kTypes = 500;
constexpr int kFiles = 5000;
constexpr int kFolders = 100;

// A data folder made once for the run and removed at its end.
struct ContentTree {
    fs::path root;
    CString collection;

    ContentTree()
    {
        root = fs::temp_directory_path() / ("vm-bench-cartypes-" + std::to_string(::getpid()));
        const fs::path cartypes = root / "Cartypes";
        for (int i = 0; i < kFiles; ++i) {
            const fs::path folder = cartypes / ("Coll" + std::to_string(i % kFolders)) / "pics";
            fs::create_directories(folder);
            std::ofstream(folder / ("Car" + std::to_string(i) + "_T.bmp")) << "x";
        }
        const fs::path images = cartypes / "Big";
        fs::create_directories(images);
        std::string xml = "<carcollection name=\"Big\" sorted=\"1\">\n";
        for (int i = 0; i < kTypes; ++i) {
            const std::string n = std::to_string(i);
            std::ofstream(images / ("side" + n + ".png")) << "x";
            // Even types find their top picture somewhere in the tree, odd ones nowhere.
            const std::string top = i % 2 == 0 ? "car" + std::to_string(i * 9) + "_t.bmp"
                                               : "none" + n + "_t.bmp";
            xml += "<cartype name=\"T" + n + "\" fside=\"side" + n + ".png\" ftop=\"" + top +
                   "\"/>\n";
        }
        xml += "</carcollection>\n";
        std::ofstream(cartypes / "Big.xml") << xml;
        collection = (cartypes / "Big.xml").string();
        GetSettings()[SettingNo::DataDirectory6].value = root.string();
    }
    ~ContentTree()
    {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

void BM_ReadCollectionWithMissingTops(benchmark::State& state)
{
    static ContentTree tree;
    for (auto _ : state) {
        CarCollectionEx coll;
        benchmark::DoNotOptimize(coll.ReadFile(tree.collection, nullptr));
        if (coll.GetCount() != kTypes)
            state.SkipWithError("types went missing");
    }
}
BENCHMARK(BM_ReadCollectionWithMissingTops)->Unit(benchmark::kMillisecond);

} // namespace
