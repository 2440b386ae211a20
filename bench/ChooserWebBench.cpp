// Web content at the sizes users have, over a local server on 127.0.0.1:
// 100 MB through the download queue (goal at least 200 MB/s, resident
// memory growing by less than 1 MB, about 1,600 progress steps) beside a
// bare read of the same body, and the web chooser list built from a
// catalogue of 10,000 items (goal 100 ms) beside an expat parse of its text.
// The counters "x_*" are ratios of medians in the same run. Run it under a
// display (xvfb-run).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

#include "../tests/common/LocalHttpServer.h"
#include "BenchNetwork.h"
#include "Profile.h"
#include "ExpatRatio.h"
#include "content/FavItemsList.h"
#include "content/WebCatalogue.h"
#include "content/WebDownloader.h"
#include "foundation/Settings.h"
#include "foundation/WebAccess.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kBigFile = 100u << 20;

std::string Catalogue10000(const std::string& base);

// The server runs in a child process of its own, so that what it holds
// does not count in the downloader's memory; the settings point at it.
struct BenchWeb {
    int port = 0;
    pid_t child = -1;
    fs::path data;
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port); }
    BenchWeb()
    {
        for (const char* var : {"http_proxy", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"})
            ::unsetenv(var);
        int toParent[2], toChild[2];
        if (::pipe(toParent) != 0 || ::pipe(toChild) != 0)
            return;
        child = ::fork();
        if (child == 0) {
            ::close(toParent[0]);
            ::close(toChild[1]);
            LocalHttpServer server{100000, std::chrono::hours(1)};
            std::string body(kBigFile, '\0');
            for (size_t i = 0; i < body.size(); ++i)
                body[i] = static_cast<char>(i * 131);
            server.Route("/WebDL2/Sounds/big.wav", HttpReply::Of(200, std::move(body)));
            server.Route("/WebDL2/wchoosers.xml", HttpReply::Of(200, Catalogue10000(server.BaseUrl() + "/WebDL2")));
            const int listening = server.Port();
            (void)!::write(toParent[1], &listening, sizeof listening);
            char c;
            (void)!::read(toChild[0], &c, 1); // until the benchmark ends
            server.Stop();
            ::_exit(0);
        }
        ::close(toParent[1]);
        ::close(toChild[0]);
        m_stop = toChild[1];
        if (::read(toParent[0], &port, sizeof port) != sizeof port)
            port = 0;
        ::close(toParent[0]);
        data = fs::path(GetCacheFolder().c_str()) / "bench-data";
        fs::create_directories(data);
        Settings& s = GetSettings();
        s[SettingNo::ConnectToWeb].value = "1";
        s[SettingNo::WebServerAddress].value = BaseUrl().c_str();
        s[SettingNo::DataDirectory6].value = data.c_str();
        SetMaxWebFileSize(512u << 20);
    }
    ~BenchWeb()
    {
        if (m_stop >= 0)
            ::close(m_stop);
        if (child > 0)
            ::waitpid(child, nullptr, 0);
    }

private:
    int m_stop = -1;
};

BenchWeb& Web()
{
    static BenchWeb web;
    return web;
}

long ResidentKb()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

void BM_Download100MB(benchmark::State& state)
{
    BenchWeb& web = Web();
    const CString address = GetWebDownloadRoot() + "/Sounds/big.wav";
    std::vector<double> queued, bare;
    int steps = 0;
    std::vector<double> growths;
    for (auto _ : state) {
        WebDownloader downloader;
        downloader.QueueFile(address);
        downloader.GetItem(0).size = static_cast<int32_t>(kBigFile);
        steps = 0;
        DownloadProgressObserver previous = SetDownloadProgressObserver([&](CProgressDlg&, int) { ++steps; });
        const long before = ResidentKb();
        auto t0 = BenchClock::now();
        const int code = downloader.DownloadQueue(false, true, false);
        queued.push_back(SecondsSince(t0));
        growths.push_back(static_cast<double>(ResidentKb() - before));
        SetDownloadProgressObserver(previous);
        if (code != WEBDL_OK)
            state.SkipWithError("the download failed");

        t0 = BenchClock::now();
        std::unique_ptr<WebFile> file = OpenWebFile(WebRequestAddress(address), true);
        static char buffer[65536];
        size_t total = 0;
        while (file)
            if (const uint32_t n = file->Read(buffer, sizeof buffer))
                total += n;
            else
                break;
        bare.push_back(SecondsSince(t0));
        benchmark::DoNotOptimize(total);
    }
    std::error_code ec;
    fs::remove(web.data / "Sounds" / "big.wav", ec);
    state.counters["MB_per_s"] = (kBigFile / 1048576.0) / MedianOf(queued);
    state.counters["x_bare_read"] = MedianOf(queued) / MedianOf(bare);
    // The first run also makes the toolkit's progress window for the first time.
    state.counters["rss_growth_kb"] = MedianOf(growths);
    state.counters["rss_growth_first_kb"] = growths.empty() ? 0 : growths.front();
    state.counters["progress_steps"] = steps;
}
BENCHMARK(BM_Download100MB)->Unit(benchmark::kMillisecond)->Iterations(5);

std::string Catalogue10000(const std::string& base)
{
    std::string text = "<folder name=\"Web\">" + base + "<folder name=\"Layouts\">Layouts";
    for (int d = 0; d < 100; ++d) {
        text += "<folder name=\"Pack " + std::to_string(d) + "\">Pack" + std::to_string(d);
        for (int i = 0; i < 100; ++i)
            text += "<kzm name=\"Yard " + std::to_string(i) + "\" time=\"01/02/2020 10:00:00\">Yard " +
                    std::to_string(i) + ".kzm</kzm>";
        text += "</folder>";
    }
    return text + "</folder></folder>";
}

void BM_WebList10000(benchmark::State& state)
{
    BenchWeb& web = Web();
    const std::string text = Catalogue10000(web.BaseUrl() + "/WebDL2");
    std::vector<double> builds, parses;
    int items = 0;
    for (auto _ : state) {
        ResetWebCatalogueForTests();
        FavItemsList list;
        auto t0 = BenchClock::now();
        list.LoadWebList(false);
        builds.push_back(SecondsSince(t0));
        items = list.GetCount();
        parses.push_back(ExpatParseSeconds(CString(text)));
    }
    state.counters["median_ms"] = MedianOf(builds) * 1000;
    state.counters["x_expat_parse"] = MedianOf(builds) / MedianOf(parses);
    state.counters["items"] = items;
}
BENCHMARK(BM_WebList10000)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    UseBenchHome();
    return RunBenchmarksWithToolkit(argc, argv);
}
