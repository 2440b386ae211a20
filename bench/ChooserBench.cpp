// The content choosers at the sizes users have: walking and listing a
// folder tree of 10,000 content files (goal 200 ms), opening the car
// chooser on a collection of 200 car types whose pictures come from the
// system's file cache (goal 150 ms), and reading the layout information of
// 1,000 layouts (goal 100 ms). Each is timed beside the bare file work it
// stands on, in the same run: the counters "x_*" are the ratio of the two
// medians. Run it under a display (xvfb-run).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include <wx/frame.h>
#include <wx/image.h>
#include <wx/listctrl.h>

#include "BenchNetwork.h"
#include "ExpatRatio.h"
#include "content/ChooserPage.h"
#include "content/ContentPickers.h"
#include "content/FavItemsList.h"
#include "foundation/FileUtil.h"
#include "foundation/Settings.h"
#include "track/LayoutHeader.h"
#include "trains/CarMgrEx.h"

namespace {

namespace fs = std::filesystem;

// A folder of the benchmark's own, removed at the end.
struct BenchFolder {
    fs::path path;
    // The tag must differ between the folders of one process: the path is made of tag and process
    // id only, and a second folder with the same tag would empty the first. Clearing the path also
    // drops leftovers of an earlier process that had the same id.
    explicit BenchFolder(const char* tag)
    {
        path = fs::temp_directory_path() / (std::string("vm-chooser-") + tag + "-" + std::to_string(::getpid()));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~BenchFolder()
    {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Creates the missing parent folders first, so callers can name a file in a folder that does not
// exist yet.
void WriteFile(const fs::path& p, const std::string& text)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// 100 folders of 100 layouts each.
const BenchFolder& ContentTree()
{
    static const BenchFolder folder = [] {
        BenchFolder f("tree");
        for (int d = 0; d < 100; ++d)
            for (int i = 0; i < 100; ++i)
                WriteFile(f.path / ("Pack" + std::to_string(d)) / ("Yard " + std::to_string(i) + ".kzm"), "x");
        return f;
    }();
    return folder;
}

// Each pass times the list and then a bare directory walk. The benchmark's own time column covers
// both halves, so the figure to hold against the goal is the median_ms counter, which covers the
// list alone.
void BM_WalkAndListTree(benchmark::State& state)
{
    const CString root = ContentTree().path.string().c_str();
    std::vector<double> walks, raws;
    size_t listed = 0;
    for (auto _ : state) {
        auto t0 = BenchClock::now();
        FavItemsList list;
        FavItem* top = list.AddFolder("Top", root, nullptr);
        list.AddMaskedFolder("Layouts", root, top, "*.kzm");
        list.RescanFolders();
        // Starts over in each pass, so the counter reports one pass and not the sum of ten.
        listed = 0;
        for (int i = 0; i < list.GetCount(); ++i)
            if (list.GetAt(i)->IsFolder())
                listed += list.GetChildren(list.GetAt(i)).size();
        walks.push_back(SecondsSince(t0));
        t0 = BenchClock::now();
        size_t raw = 0;
        for (const auto& entry : fs::recursive_directory_iterator(ContentTree().path))
            raw += entry.is_regular_file();
        benchmark::DoNotOptimize(raw);
        raws.push_back(SecondsSince(t0));
    }
    state.counters["items_listed"] = static_cast<double>(listed);
    state.counters["median_ms"] = MedianOf(walks) * 1000;
    state.counters["x_raw_walk"] = MedianOf(walks) / MedianOf(raws);
}
BENCHMARK(BM_WalkAndListTree)->Unit(benchmark::kMillisecond)->Iterations(10);

// A collection of 200 car types, each with a side and a top picture.
struct BigCollection {
    // Declared first so that it is destroyed last: the files stay on disk until the manager and
    // the favourites are gone.
    BenchFolder folder{"cars"};
    CString file;
    FavItemsList favourites;
    CarMgrEx mgr;
    BigCollection()
    {
        // Without a PNG handler the pictures below could not be saved or read back; it is added
        // only when none is registered yet.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        GetSettings()[SettingNo::DataDirectory6].value = folder.path.string().c_str();
        std::string xml = "<carcollection name=\"Big\">";
        fs::create_directories(folder.path / "Cartypes/Big");
        wxImage side(200, 50), top(200, 30);
        for (int i = 0; i < 200; ++i) {
            const std::string name = "Type" + std::to_string(i);
            // Gives every side picture its own colour, from (0, 80, 200) for type 0 to (199, 80,
            // 1) for type 199. The top picture is not repainted, so all 200 of its files look the
            // same.
            side.SetRGB(wxRect(0, 0, 200, 50), i, 80, 200 - i);
            side.SaveFile((folder.path / "Cartypes/Big" / (name + ".png")).string(), wxBITMAP_TYPE_PNG);
            top.SaveFile((folder.path / "Cartypes/Big" / (name + "_t.png")).string(), wxBITMAP_TYPE_PNG);
            xml += "<cartype name=\"" + name + "\" length=\"552\" width=\"138\" aar=\"XM\" fside=\"" + name +
                   ".png\" ftop=\"" + name + "_t.png\"/>";
        }
        xml += "</carcollection>";
        WriteFile(folder.path / "Cartypes/Big.xml", xml);
        file = (folder.path / "Cartypes/Big.xml").string().c_str();
        // This setter and SetChooserFavourites receive the addresses of members, so the object has
        // to outlive every chooser opened on it; the benchmark keeps it in a static.
        SetCarMgr(&mgr);
        favourites.BuildDefaultTree();
        favourites.RescanFolders();
        favourites.LoadCarCollections(mgr);
        SetChooserFavourites(&favourites);
    }
};

// The opening time runs from the chooser's construction until its row count is read. Building the
// collection and destroying the chooser stay outside it, though the destroying does count in the
// benchmark's own time column.
void BM_OpenCarChooser200Types(benchmark::State& state)
{
    static BigCollection cars;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(0, 0), wxSize(300, 200));
    std::vector<double> opens, reads;
    int rows = 0;
    for (auto _ : state) {
        auto t0 = BenchClock::now();
        auto* chooser = new CCarCollPicker(frame, 0, false, cars.file);
        chooser->Create(frame);
        rows = chooser->GetLocalPage().GetList()->GetItemCount();
        opens.push_back(SecondsSince(t0));
        // No event loop runs between passes, so the deferred deletion has to be driven by hand, or
        // the choosers of earlier passes would pile up under the frame.
        chooser->Destroy();
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle(); // the destroyed window is deleted
        // The bare work: every picture read once.
        t0 = BenchClock::now();
        // The baseline loads the 200 side pictures from disk; the top pictures are not part of it.
        for (int i = 0; i < 200; ++i) {
            wxImage picture((cars.folder.path / "Cartypes/Big" / ("Type" + std::to_string(i) + ".png")).string());
            benchmark::DoNotOptimize(picture.IsOk());
        }
        reads.push_back(SecondsSince(t0));
    }
    frame->Destroy();
    state.counters["rows"] = rows;
    state.counters["median_ms"] = MedianOf(opens) * 1000;
    state.counters["x_picture_reads"] = MedianOf(opens) / MedianOf(reads);
}
BENCHMARK(BM_OpenCarChooser200Types)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ReadLayoutInfo1000(benchmark::State& state)
{
    static const BenchFolder folder = [] {
        BenchFolder f("layouts");
        const std::string sample = ReadTextFile(VM_SOURCE_DIR "/data/Layouts/Sample.kzm", false, false).str();
        for (int i = 0; i < 1000; ++i)
            WriteFile(f.path / ("L" + std::to_string(i) + ".kzm"), sample);
        return f;
    }();
    FavItemsList list;
    FavItem* top = list.AddFolder("Top", folder.path.string().c_str(), nullptr);
    // The Top folder takes index 0 and the layouts follow it at 1 to 1,000, which is why the loops
    // below start at 1.
    for (int i = 0; i < 1000; ++i)
        list.Append(std::make_unique<FavItem>("L", (folder.path / ("L" + std::to_string(i) + ".kzm")).string().c_str(),
                                              FAV_LAYOUT, top));
    // Callbacks that display nothing, so that showing progress adds no work to the measured time.
    FavItemsList::LoadingProgress quiet;
    quiet.open = [](int) {};
    quiet.step = [](int) { return true; };
    quiet.close = [] {};
    std::vector<double> reads, raws;
    for (auto _ : state) {
        // Forgets what the previous pass read before the clock starts, so that all ten passes
        // begin from the same state and not just the first one does the reading.
        for (int i = 1; i < list.GetCount(); ++i)
            list.GetAt(i)->lsize.Empty();
        FavItemsList::ClearLayoutNameIndex();
        auto t0 = BenchClock::now();
        list.ReadAllLayoutInfo(nullptr, &quiet);
        reads.push_back(SecondsSince(t0));
        t0 = BenchClock::now();
        for (int i = 1; i < list.GetCount(); ++i) {
            // The baseline reads the same files, each only up to kLayoutHeaderBytes, so the ratio
            // shows what is spent beyond fetching the headers.
            const CString head = ReadTextFileCapped(list.GetAt(i)->path, false, false, kLayoutHeaderBytes);
            benchmark::DoNotOptimize(head.GetLength());
        }
        raws.push_back(SecondsSince(t0));
    }
    state.counters["median_ms"] = MedianOf(reads) * 1000;
    state.counters["x_header_reads"] = MedianOf(reads) / MedianOf(raws);
}
BENCHMARK(BM_ReadLayoutInfo1000)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    // Has to come before the toolkit starts, so that VELMORANTIS_HOME already points to the
    // temporary folder when anything looks for the settings.
    UseBenchHome();
    return RunBenchmarksWithToolkit(argc, argv);
}
