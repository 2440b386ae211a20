// What the script engine asks of the variables: the truth of IF and WHILE
// conditions and the substitution of variable and property references.
#pragma once

#include "CString.h"

class CScript;
class wxWindow;
struct ScrStatement;

class ScriptEvaluator {
public:
    virtual ~ScriptEvaluator() = default;
    // Above 0 is true. The script is the one whose locals are in scope.
    virtual int EvalCondition(CScript& script, const CString& condition) = 0;
    virtual CString SubstituteVariables(CScript& script, const CString& text) = 0;
};

// Null puts back the program's variable table as the evaluator. The caller
// keeps the evaluator alive while it is installed.
void SetScriptEvaluator(ScriptEvaluator* evaluator);
ScriptEvaluator& GetScriptEvaluator();
// The program's variable table answers (no other evaluator is installed).
bool IsDefaultScriptEvaluator();

// The script editor showing a script highlights its current statement
// (null: none); the window side installs the function.
using ScriptEditorNotifier = void (*)(wxWindow* editor, const CScript& script,
                                      const ScrStatement* statement);
void SetScriptEditorNotifier(ScriptEditorNotifier notifier);
ScriptEditorNotifier GetScriptEditorNotifier();
