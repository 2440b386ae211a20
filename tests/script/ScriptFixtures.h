// Helpers of the script tests: an executor that records what runs and hands
// flow statements back to the script as the program's executor does, an
// evaluator over a table of named numbers, and a catcher of script errors.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "CString.h"
#include "script/CScript.h"
#include "script/ScriptErrors.h"
#include "script/ScriptEvaluator.h"
#include "script/SysPropManager.h"

namespace script_fixtures {

// Conditions are "(name)" or "(number)"; "@name@" in texts becomes the value.
class TableEvaluator : public ScriptEvaluator {
public:
    TableEvaluator() { SetScriptEvaluator(this); }
    ~TableEvaluator() override { SetScriptEvaluator(nullptr); }
    TableEvaluator(const TableEvaluator&) = delete;
    TableEvaluator& operator=(const TableEvaluator&) = delete;

    int EvalCondition(CScript& /*script*/, const CString& condition) override
    {
        CString inner = condition;
        inner.Trim();
        if (inner.GetLength() >= 2 && inner[0] == '(' && inner[inner.GetLength() - 1] == ')')
            inner = inner.Mid(1, inner.GetLength() - 2);
        inner.Trim();
        ++evaluations;
        const auto it = values.find(inner.str());
        return it != values.end() ? it->second : std::atoi(inner.c_str());
    }
    CString SubstituteVariables(CScript& /*script*/, const CString& text) override
    {
        CString out = text;
        for (const auto& [name, value] : values)
            out.Replace(("@" + name + "@").c_str(), std::to_string(value).c_str());
        return out;
    }

    std::map<std::string, int> values;
    int evaluations = 0;
};

// Records the source of every statement it is handed; "SET name n" gives
// the evaluator's name the value n.
class RecordingExecutor {
public:
    explicit RecordingExecutor(TableEvaluator* values = nullptr) : m_values(values) {}

    ScrExecutor Get()
    {
        return [this](CScript& script, ScrStatement& s) { Run(script, s); };
    }
    // The recorded sources joined with "|".
    std::string Joined() const
    {
        std::string out;
        for (const std::string& r : ran)
            out += (out.empty() ? "" : "|") + r;
        return out;
    }

    std::vector<std::string> ran;
    std::vector<Train*> targets;
    CString driveText;
    CString driveTrain;
    bool gotoFailed = false;

private:
    void Run(CScript& script, ScrStatement& s)
    {
        ran.push_back(s.source.str());
        targets.push_back(s.target);
        if (s.entry.kind != 2)
            return;
        switch (s.entry.cmdId) {
        case 16: case 17: case 19:
            script.ExecIf(s.entry);
            break;
        case 31: case 32: case 33: case 35:
            script.ExecLoop(s.entry);
            break;
        case 10:
            if (!script.GotoLabel(s.entry.description))
                gotoFailed = true;
            break;
        case 36:
            script.JumpToEnd();
            break;
        case 38:
            script.SkipBlock();
            break;
        case 20:
            script.ExtractDriveBlock(s.entry, driveText, driveTrain);
            break;
        case 8:
            if (m_values) {
                CString name = s.entry.description.SpanExcluding(" ");
                m_values->values[name.str()] = std::atoi(s.entry.description.Mid(name.GetLength()).c_str());
            }
            break;
        default:
            break;
        }
    }

    TableEvaluator* m_values;
};

// The value the property hook reads for the reference, or "<fails>".
inline std::string ReadSysProp(const std::string& text)
{
    SysPropRef ref;
    if (!ref.Parse(text.c_str(), 0))
        return "<no reference>";
    CString value;
    return SysPropAccess(ref, value, 0) ? value.str() : std::string("<fails>");
}

// Whether the property hook takes the assignment.
inline bool WriteSysProp(const std::string& text, const char* value)
{
    SysPropRef ref;
    if (!ref.Parse(text.c_str(), 0))
        return false;
    CString v = value;
    return SysPropAccess(ref, v, 1);
}

// Collects the script errors reported while it lives.
class ErrorCatcher {
public:
    ErrorCatcher()
    {
        m_previous = SetScriptErrorCallback([this](const CString& t) { errors.push_back(t.str()); });
    }
    ~ErrorCatcher() { SetScriptErrorCallback(m_previous); }
    ErrorCatcher(const ErrorCatcher&) = delete;
    ErrorCatcher& operator=(const ErrorCatcher&) = delete;

    std::vector<std::string> errors;

private:
    ScriptErrorCallback m_previous;
};

// Steps until the script stops asking for more, at most `limit` steps;
// answers the number of steps taken.
inline int RunToEnd(CScript& script, const ScrExecutor& exec, int limit = 1000)
{
    int steps = 0;
    while (steps < limit) {
        ++steps;
        if (!script.Step(exec, nullptr) || script.IsWaiting())
            break;
    }
    return steps;
}

} // namespace script_fixtures
