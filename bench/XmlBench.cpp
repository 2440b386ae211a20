// Parsing and writing a layout-sized document through the element tree,
// measured against expat parsing the same text with no handlers at all.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <expat.h>

#include "ExpatRatio.h"
#include "foundation/QXElement.h"

namespace {

using Clock = BenchClock;

// About 2 MB in the program's own form: many small objects with typed
// attributes, some escaped texts.
const CString& Document()
{
    static const CString doc = [] {
        QXElement root("layout", "");
        root.AddAttr("name", "Bench & Co");
        QXElement* tracks = root.AddChild(new QXElement("tracks", ""));
        CString buf;
        int size = 0;
        for (int i = 0; size < 2 * 1024 * 1024; ++i) {
            auto* t = new QXElement(i % 3 ? "str" : "crv", i % 7 ? "" : "label <a> \"b\"");
            buf.Format("%d", i + 1);
            t->AddAttr("id", buf);
            t->AddAttr("pos", FormatPointXY(CPoint(i * 13, -i * 7)));
            t->AddAttr("ext", FormatRectLTRB(CRect(i, i + 1, i + 200, i + 300)));
            t->AddAttr("col", FormatRgbText(RGB(i & 0xFF, 40, 200)));
            t->AddChild(new QXElement("note", "plain note text"));
            size += t->ToXmlString().GetLength() + 2;
            tracks->AddChild(t);
        }
        return root.ToXmlString();
    }();
    return doc;
}

double RawExpatSeconds()
{
    static const double secs = RawExpatSecondsOf(Document());
    return secs;
}

void SetRatio(benchmark::State& state, double totalSecs)
{
    SetExpatRatio(state, totalSecs, RawExpatSeconds(), Document());
}

void BM_ExpatRawParse(benchmark::State& state)
{
    RunExpatRawParse(state, Document());
}

void BM_QXElementParse(benchmark::State& state)
{
    const CString& doc = Document();
    RawExpatSeconds();
    double total = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        QXElement root;
        const bool ok = root.ParseString(doc);
        benchmark::DoNotOptimize(ok);
        total += std::chrono::duration<double>(Clock::now() - t0).count();
        if (!ok)
            state.SkipWithError("parse failed");
    }
    SetRatio(state, total);
}

void BM_QXElementWrite(benchmark::State& state)
{
    QXElement root;
    root.ParseString(Document());
    RawExpatSeconds();
    double total = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        CString text = root.ToXmlString();
        benchmark::DoNotOptimize(text);
        total += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    SetRatio(state, total);
}

} // namespace

BENCHMARK(BM_ExpatRawParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QXElementParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QXElementWrite)->Unit(benchmark::kMillisecond);
