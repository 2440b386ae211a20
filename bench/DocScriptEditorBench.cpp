// The script editor's highlight moving through a 10,000-line script: each
// step finds the statement's line in the control through the offset table
// and selects it. Goal: at most 1 ms a move (median).
#include <benchmark/benchmark.h>

#include "BenchNetwork.h"
#include "BenchProgram.h"
#include "app/KZMApp.h"
#include "app/MainFrame.h"
#include "doc/KZMDoc.h"
#include "script/ScriptDlg.h"
#include "script/TScript.h"
#include "script/TScriptMgr.h"
#include "track/Layout.h"

namespace {

CString TenThousandLines()
{
    CString text;
    for (int i = 0; i < 10000; ++i) {
        CString line;
        line.Format("%sNOTE line %d of the long script%s", i ? "\r\n" : "", i, (i % 3) ? "" : " \xC3\xA9");
        text += line;
    }
    return text;
}

void BM_ScriptEditorHighlightMove(benchmark::State& state)
{
    CKZMDoc* doc = GetKZMApp()->GetActiveDoc(true);
    if (!doc) {
        state.SkipWithError("no layout");
        return;
    }
    TScriptMgr& scripts = doc->GetLayout().GetScripts();
    TScript* script = scripts.FindById(scripts.AddScript(TScript(&scripts, TenThousandLines())));
    script->CompileText(false);
    auto* editor = new CScriptDlg(script->number, GetKZMApp()->MainFrame());
    if (!editor->Create(GetKZMApp()->MainFrame())) {
        state.SkipWithError("no editor window");
        return;
    }
    editor->Show();
    wxYield();
    const size_t count = script->statements.size();
    size_t index = 0;
    for (auto _ : state) {
        // Far jumps, as Set Next Command Here and a rewind make them.
        index = (index + 3371) % count;
        editor->ShowStatement(&script->statements[index]);
    }
    state.counters["statements"] = static_cast<double>(count);
    editor->DestroyEditor();
    scripts.RemoveScript(script->number);
}
BENCHMARK(BM_ScriptEditorHighlightMove)->Unit(benchmark::kMicrosecond)->Repetitions(5)->DisplayAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    UseBenchHome();
    return RunBenchmarksInProgram(argc, argv, VM_SOURCE_DIR "/data/Layouts/Sample.kzm");
}
