// Timing against expat's raw parse of the same text, for benchmarks that
// report how much the program's own reading or writing costs beside it.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

#include <expat.h>

#include "CString.h"

using BenchClock = std::chrono::steady_clock;

// Seconds for expat alone to parse the text, best of a few runs.
inline double RawExpatSecondsOf(const CString& doc)
{
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
        const auto t0 = BenchClock::now();
        XML_Parser p = XML_ParserCreate(nullptr);
        const int status = XML_Parse(p, doc.GetString(), doc.GetLength(), 1);
        XML_ParserFree(p);
        benchmark::DoNotOptimize(status);
        best = std::min(best, std::chrono::duration<double>(BenchClock::now() - t0).count());
    }
    return best;
}

// Reports the time per iteration as a multiple of expat's ("x_expat").
inline void SetExpatRatio(benchmark::State& state, double totalSecs, double expatSecs, const CString& doc)
{
    if (state.iterations() > 0)
        state.counters["x_expat"] = totalSecs / static_cast<double>(state.iterations()) / expatSecs;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * doc.GetLength());
}

// The body of the plain expat benchmark that the ratios refer to.
inline void RunExpatRawParse(benchmark::State& state, const CString& doc)
{
    for (auto _ : state) {
        XML_Parser p = XML_ParserCreate(nullptr);
        benchmark::DoNotOptimize(XML_Parse(p, doc.GetString(), doc.GetLength(), 1));
        XML_ParserFree(p);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * doc.GetLength());
}
