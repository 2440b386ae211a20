#include "script/ScriptEvaluator.h"

#include "foundation/StringHelpers.h"
#include "foundation/TextRoutines.h"

namespace {

// Until the variable store is in place: a number is its own truth.
class PlainScriptEvaluator : public ScriptEvaluator {
public:
    int EvalCondition(CScript& /*script*/, const CString& condition) override
    {
        CString inner = condition;
        inner.Trim();
        inner = StripOuterParens(inner);
        int32_t value = 0;
        return ParseLongStrict(inner, value) ? value : 0;
    }
    CString SubstituteVariables(CScript& /*script*/, const CString& text) override { return text; }
};

PlainScriptEvaluator& PlainEvaluator()
{
    static PlainScriptEvaluator plain;
    return plain;
}

ScriptEvaluator* g_scriptEvaluator = nullptr;
ScriptEditorNotifier g_editorNotifier = nullptr;

} // namespace

void SetScriptEvaluator(ScriptEvaluator* evaluator)
{
    g_scriptEvaluator = evaluator;
}

ScriptEvaluator& GetScriptEvaluator()
{
    return g_scriptEvaluator ? *g_scriptEvaluator : PlainEvaluator();
}

void SetScriptEditorNotifier(ScriptEditorNotifier notifier)
{
    g_editorNotifier = notifier;
}

ScriptEditorNotifier GetScriptEditorNotifier()
{
    return g_editorNotifier;
}
