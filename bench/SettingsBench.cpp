// The tick and the drawing read settings by number at every use, as text:
// one read must stay far below the 5 ms heartbeat (goal: under 50 ns).
#include <benchmark/benchmark.h>

#include "foundation/Settings.h"

namespace {

// Numbers spread over the catalogue, read in turn as the tick reads them.
constexpr int kNumbers[] = {SettingNo::MFTimerMsec, SettingNo::AutoSaveTime, 5, 17, 44, 121, 289, 377};

void BM_ReadFlagByNumber(benchmark::State& state)
{
    const Settings& s = GetSettings();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.GetBool(kNumbers[i]));
        i = (i + 1) % std::size(kNumbers);
    }
}
BENCHMARK(BM_ReadFlagByNumber);

void BM_ReadIntByNumber(benchmark::State& state)
{
    const Settings& s = GetSettings();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.GetInt(kNumbers[i]));
        i = (i + 1) % std::size(kNumbers);
    }
}
BENCHMARK(BM_ReadIntByNumber);

void BM_ReadIntByNumberMemo(benchmark::State& state)
{
    const Settings& s = GetSettings();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.GetIntMemo(kNumbers[i]));
        i = (i + 1) % std::size(kNumbers);
    }
}
BENCHMARK(BM_ReadIntByNumberMemo);

} // namespace
