/*
 * Routes script conditions and substitutions to whichever evaluator is installed, or to a built-in
 * one while the installed pointer is null. The built-in one makes the calling script current in
 * the shared variable table before it passes the request on. The editor notifier is kept beside it
 * as a plain function pointer and handed back as it is, null included.
 */
#include "script/ScriptEvaluator.h"

#include "script/CScript.h"
#include "script/ScrVariableMgr.h"

namespace {

// Conditions and substitutions over the program's variable table, with the
// script's locals in scope.
class VariableScriptEvaluator : public ScriptEvaluator {
public:
    int EvalCondition(CScript& script, const CString& condition) override
    {
        ScrVariableMgr& vars = GetScriptVariables();
        // Set on every call: the table is shared, and another script may have been current since.
        vars.SetCurrentScript(&script);
        return vars.EvalCondition(condition);
    }
    CString SubstituteVariables(CScript& script, const CString& text) override
    {
        ScrVariableMgr& vars = GetScriptVariables();
        vars.SetCurrentScript(&script);
        return vars.SubstituteVariables(text);
    }
};

VariableScriptEvaluator& VariableEvaluator()
{
    static VariableScriptEvaluator variables;
    return variables;
}

ScriptEvaluator* g_scriptEvaluator = nullptr;
ScriptEditorNotifier g_editorNotifier = nullptr;

} // namespace

void SetScriptEvaluator(ScriptEvaluator* evaluator)
{
    g_scriptEvaluator = evaluator;
}

bool IsDefaultScriptEvaluator()
{
    return g_scriptEvaluator == nullptr;
}

ScriptEvaluator& GetScriptEvaluator()
{
    return g_scriptEvaluator ? *g_scriptEvaluator : VariableEvaluator();
}

void SetScriptEditorNotifier(ScriptEditorNotifier notifier)
{
    g_editorNotifier = notifier;
}

ScriptEditorNotifier GetScriptEditorNotifier()
{
    return g_editorNotifier;
}
