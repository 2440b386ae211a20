// Timing the program's own reading or writing of a text beside expat's raw
// parse of the same text. Both are measured in the same run, one after the
// other in every iteration, and the ratio is the median of the operation over
// the median of the parse: the counter "x_expat_parse".
#pragma once

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include <expat.h>

#include "CString.h"
#include "foundation/HugeBlocks.h"
#include "foundation/ObjPool.h"

using BenchClock = std::chrono::steady_clock;

inline double SecondsSince(BenchClock::time_point t0)
{
    return std::chrono::duration<double>(BenchClock::now() - t0).count();
}

// Seconds for expat alone, no handlers, to parse the text once.
inline double ExpatParseSeconds(const CString& doc)
{
    const auto t0 = BenchClock::now();
    XML_Parser p = XML_ParserCreate(nullptr);
    const int status = XML_Parse(p, doc.GetString(), doc.GetLength(), 1);
    XML_ParserFree(p);
    benchmark::DoNotOptimize(status);
    return SecondsSince(t0);
}

inline double MedianOf(std::vector<double> v)
{
    if (v.empty())
        return 0;
    const size_t mid = v.size() / 2;
    std::nth_element(v.begin(), v.begin() + mid, v.end());
    return v[mid];
}

// The state of the allocator when the operation starts. Warm: it runs again
// on the memory the previous run freed. Cold: the freed memory has gone back
// to the system first, as for the first file read after starting.
enum BenchHeap : int64_t { kWarmHeap = 0, kColdHeap = 1 };

// Freed memory back to the system: the heap's, the object pool's and the
// kept huge-page blocks.
inline void ReturnFreedMemory()
{
    malloc_trim(0);
    ObjPool::ReleaseUnused();
    ReleaseKeptHugeBlocks();
}

inline void ArgsWarmAndCold(benchmark::internal::Benchmark* b)
{
    b->ArgName("cold")->Arg(kWarmHeap)->Arg(kColdHeap)->UseManualTime();
}

// Runs `op` (which returns the seconds it measured itself, so that its set-up
// stays out) against expat's parse of `doc`. Register with ArgsWarmAndCold.
template <class Op>
void RunAgainstExpat(benchmark::State& state, const CString& doc, Op op)
{
    const bool cold = state.range(0) == kColdHeap;
    std::vector<double> opSecs;
    std::vector<double> expatSecs;
    for (auto _ : state) {
        if (cold)
            ReturnFreedMemory();
        expatSecs.push_back(ExpatParseSeconds(doc));
        if (cold)
            ReturnFreedMemory();
        const double secs = op();
        opSecs.push_back(secs);
        state.SetIterationTime(secs);
    }
    const double expat = MedianOf(expatSecs);
    if (expat > 0)
        state.counters["x_expat_parse"] = MedianOf(opSecs) / expat;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * doc.GetLength());
}

// The plain expat parse that the ratios refer to, on its own.
inline void RunExpatRawParse(benchmark::State& state, const CString& doc)
{
    for (auto _ : state) {
        XML_Parser p = XML_ParserCreate(nullptr);
        benchmark::DoNotOptimize(XML_Parse(p, doc.GetString(), doc.GetLength(), 1));
        XML_ParserFree(p);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * doc.GetLength());
}
