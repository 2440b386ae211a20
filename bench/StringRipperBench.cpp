// The developer tools' string ripper over a source tree of about 5 MB
// (goal: a median under 150 ms per walk).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "foundation/StringMatrix.h"
#include "foundation/StringRipper.h"

namespace fs = std::filesystem;

namespace {

// Lines as source files hold them: code, comments, includes and literals
// that are kept or left out.
const char* const kRipBenchLines[] = {
    "    for (int i = 0; i < count; ++i) {",
    "        AppMessageBox(\"The layout could not be saved\", MB_OK);",
    "    // \"A literal inside a comment\"",
    "#include \"foundation/StringHelpers.h\"",
    "        text.Format(\"%d cars\", n);",
    "    const CString name = elem.GetAttr(\"name\");",
    "        return CString();",
    "    SetStatusText(\"Choose the track to join, then click\");",
    "    path += \"\\\\Cartypes\\\\\";",
    "    }",
};

// Writes the tree in its constructor and deletes it in its destructor. The folder name is the same
// for every instance in a process, so a second one would wipe the first one's files.
class RipBenchTree {
public:
    RipBenchTree()
    {
        // The process id keeps simultaneous runs apart. A folder left under a reused id is cleared
        // first, or its files would add to the walk.
        m_root = fs::temp_directory_path() / ("vm-ripbench-" + std::to_string(::getpid()));
        fs::remove_all(m_root);
        constexpr size_t kTarget = 5u << 20;
        constexpr int kFiles = 120;
        const size_t perFile = kTarget / kFiles;
        for (int f = 0; f < kFiles; ++f) {
            // f % 3 picks folder and extension together: file 9 becomes module1/inc/file9.h, file
            // 10 module2/src/file10.cpp.
            const fs::path dir =
                m_root / ("module" + std::to_string(f % 8)) / ((f % 3) ? "src" : "inc");
            fs::create_directories(dir);
            std::ofstream out(dir / ("file" + std::to_string(f) + ((f % 3) ? ".cpp" : ".h")),
                              std::ios::binary);
            size_t written = 0;
            for (size_t line = 0; written < perFile; ++line) {
                // 7 shares no factor with the ten samples, so ten lines in a row use each once,
                // and f shifts the start: file 1 begins with samples 1, 8, 5.
                const std::string text =
                    std::string(kRipBenchLines[(line * 7 + f) % std::size(kRipBenchLines)]) +
                    "\r\n";
                out << text;
                written += text.size();
            }
        }
    }
    ~RipBenchTree()
    {
        std::error_code ec;
        // With an error_code a failed removal does not throw; an exception leaving the destructor
        // would end the program.
        fs::remove_all(m_root, ec);
    }
    CString Pattern() const { return CString((m_root / "*.cpp;*.h").string()); }

private:
    fs::path m_root;
};

void BM_RipSourceTree(benchmark::State& state)
{
    // Static, so the repetitions share one tree, written before the timed loop.
    static const RipBenchTree tree;
    const CString pattern = tree.Pattern();
    for (auto _ : state) {
        CStringMatrix rows(4);
        CStringRipper().RipFolder(pattern, rows);
        benchmark::DoNotOptimize(rows.GetRowCount());
    }
}
BENCHMARK(BM_RipSourceTree)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
