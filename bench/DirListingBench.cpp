// "Dir listing to xml" over a tree of 10,000 files: walk, build, sort and
// write the listing (goal: median at most 200 ms), and the detailed form
// with every file's time that the web subroutine catalogue takes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "devtools/FolderListing.h"

namespace {

namespace fs = std::filesystem;

// 100 folders of 100 files, made once and removed at exit.
class ListingTree {
public:
    ListingTree()
    {
        std::string pattern = (fs::temp_directory_path() / "vm-listing-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        m_root = pattern;
        for (int f = 0; f < 100; ++f) {
            const fs::path folder = m_root / "tree" / ("Folder" + std::to_string(99 - f));
            fs::create_directories(folder);
            for (int i = 0; i < 100; ++i)
                std::ofstream(folder / ("file_" + std::to_string((i * 37) % 100) + (i % 2 ? ".TXT" : ".txt")));
        }
    }
    ~ListingTree()
    {
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
    CString Folder() const { return CString((m_root / "tree").string()); }
    CString Output() const { return CString((m_root / "dir_out.xml").string()); }

private:
    fs::path m_root;
};

const ListingTree& TheListingTree()
{
    static const ListingTree tree;
    return tree;
}

void BM_DirListingToXml10000Files(benchmark::State& state)
{
    const ListingTree& tree = TheListingTree();
    const bool details = state.range(0) != 0;
    for (auto _ : state) {
        DirListingOutcome outcome;
        const CString text = DirListingToXml(tree.Folder(), tree.Output(), details, &outcome);
        if (!outcome.sawFile || (!details && !outcome.written))
            state.SkipWithError("the listing was not made");
        benchmark::DoNotOptimize(text.GetLength());
    }
}
BENCHMARK(BM_DirListingToXml10000Files)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
