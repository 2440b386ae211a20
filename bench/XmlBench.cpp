// Parsing and writing a layout-sized document through the element tree; the
// ratios are to expat parsing the same text with no handlers at all
// ("x_expat_parse", median against median in the same run). Parsing includes
// freeing the tree, writing includes freeing the text.
#include <benchmark/benchmark.h>

#include "ExpatRatio.h"
#include "foundation/QXElement.h"

namespace {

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

void BM_ExpatRawParse(benchmark::State& state)
{
    RunExpatRawParse(state, Document());
}

void BM_QXElementParse(benchmark::State& state)
{
    const CString& doc = Document();
    bool ok = true;
    RunAgainstExpat(state, doc, [&] {
        const auto t0 = BenchClock::now();
        {
            QXElement root;
            ok = root.ParseString(doc) && ok;
        }
        return SecondsSince(t0);
    });
    if (!ok)
        state.SkipWithError("parse failed");
}

void BM_QXElementWrite(benchmark::State& state)
{
    QXElement root;
    root.ParseString(Document());
    RunAgainstExpat(state, Document(), [&] {
        const auto t0 = BenchClock::now();
        {
            CString text = root.ToXmlString();
            benchmark::DoNotOptimize(text);
        }
        return SecondsSince(t0);
    });
}

} // namespace

BENCHMARK(BM_ExpatRawParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QXElementParse)->Apply(ArgsWarmAndCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QXElementWrite)->Apply(ArgsWarmAndCold)->Unit(benchmark::kMillisecond);
