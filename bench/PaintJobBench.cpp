// Paint jobs and large car pictures. Recolouring an 8 times enlarged side
// picture (4400 × 1100) with five colour entries and three masks, one pass
// over the pixels. Loading the pictures of a 60-car train 100 times through
// the side manager: painted cars come from the cache, so the cache's size
// and the peak memory stay where the first load left them.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

#include <wx/image.h>
#include <wx/init.h>

#include "foundation/Settings.h"
#include "scenery/BitmapUtil.h"
#include "scenery/LargeImgMgr.h"
#include "scenery/PaintJob.h"
#include "trains/Car.h"
#include "trains/CarCollectionEx.h"
#include "trains/Train.h"

namespace fs = std::filesystem;

namespace {

wxImage SidePicture(int w, int h)
{
    wxImage img(w, h, false);
    img.SetRGB(wxRect(0, 0, w, h), 255, 255, 255);
    img.SetRGB(wxRect(w / 50, h / 5, w - w / 25, h - h / 5), 180, 30, 30);
    img.SetRGB(wxRect(w / 10, h / 3, w / 5, h / 4), 20, 20, 20);
    img.SetRGB(wxRect(w / 2, h / 3, w / 5, h / 4), 200, 200, 40);
    return img;
}

const char* kJob = "c=180.30.30,20.60.160,12,g|c=20.20.20,60.60.60,6,|c=200.200.40,250.250.250,0,"
                   "|c=10.10.10,0.0.0,4,|c=90.90.90,120.0.0,8,g"
                   "|d=4,400.200.900.600,L|d=4,2000.300.2600.800,L|d=4,3800.100.4300.900,L";

void BM_RecolourEnlargedSidePicture(benchmark::State& state)
{
    const wxImage source = SidePicture(4400, 1100);
    PaintJob job{CString(kJob)};
    for (auto _ : state) {
        state.PauseTiming();
        wxImage img = source.Copy();
        state.ResumeTiming();
        RecolourImage(img, job.colourEntries, job.MaskRects(4400, 1100, false, nullptr),
                      KeyColourOf(img));
        benchmark::DoNotOptimize(img.GetData());
    }
    state.counters["Mpixel/s"] = benchmark::Counter(4400.0 * 1100 / 1e6 * state.iterations(),
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RecolourEnlargedSidePicture)->Unit(benchmark::kMillisecond);

// A collection of one standard-size type (shown 8 times enlarged) in a
// temporary data folder, for the whole run.
struct TrainData {
    fs::path root;
    CarCollectionEx coll;

    TrainData()
    {
        root = fs::temp_directory_path() / ("vm-bench-paint-" + std::to_string(::getpid()));
        const fs::path images = root / "Cartypes" / "Bench";
        fs::create_directories(images);
        SidePicture(550, 137).SaveFile((images / "side.png").string(), wxBITMAP_TYPE_PNG);
        std::ofstream(root / "Cartypes" / "Bench.xml")
            << "<carcollection name=\"Bench\"><cartype name=\"Box\" aar=\"XM\" fside=\"side.png\"/>"
               "</carcollection>\n";
        GetSettings()[SettingNo::DataDirectory6].value = root.string();
        coll.ReadFile((root / "Cartypes" / "Bench.xml").string().c_str(), nullptr);
    }
    ~TrainData()
    {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

long PeakKilobytes()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void BM_LoadSixtyCarTrainHundredTimes(benchmark::State& state)
{
    wxInitializer init;
    wxInitAllImageHandlers();
    static TrainData data;
    Train train(nullptr);
    for (int i = 0; i < 60; ++i) {
        Car car;
        car.id = i + 1;
        car.SetCollectionAndType(&data.coll, 0);
        // Every other car painted, each a little differently.
        if (i % 2 == 0)
            car.SetPaintJob(CString("c=180.30.30,") + CString(std::to_string(i).c_str()) +
                                ".60.160,12,g",
                            false);
        train.GetCars().push_back(car);
    }
    long peakAfterFirst = 0;
    int cacheAfterFirst = 0, cacheAtEnd = 0;
    for (auto _ : state) {
        CLargeImgMgrEx mgr;
        mgr.LoadTrain(train, LCI_SMALL);
        peakAfterFirst = PeakKilobytes();
        cacheAfterFirst = mgr.GetCache().GetCount();
        for (int i = 1; i < 100; ++i)
            mgr.LoadTrain(train, LCI_SMALL);
        cacheAtEnd = mgr.GetCache().GetCount();
    }
    state.counters["cache_first"] = cacheAfterFirst;
    state.counters["cache_end"] = cacheAtEnd;
    state.counters["peak_kB_first"] = static_cast<double>(peakAfterFirst);
    state.counters["peak_kB_end"] = static_cast<double>(PeakKilobytes());
}
BENCHMARK(BM_LoadSixtyCarTrainHundredTimes)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
