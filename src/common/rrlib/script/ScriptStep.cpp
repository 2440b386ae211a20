// The step loop of CScript and the flow-control statements the executor
// hands back to it. Block nesting is found at run time from the statement
// codes, so comments, labels and waits never count as block words.
#include <chrono>

#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "script/CScript.h"
#include "script/ScrCompiled.h"
#include "script/ScrHelpTable.h"
#include "script/ScriptErrors.h"
#include "script/ScriptEvaluator.h"

namespace {

// One step's share of the tick, in wall time: clock() would count processor
// time, which a script waiting on a dialog or the disk does not use.
constexpr auto kStepBudget = std::chrono::milliseconds(2);
// Statements run in place take well under a microsecond: the clock is read
// after this many of them in a row. The rest run on a copy (a command, a
// train or a window may change or recompile the script meanwhile) and the
// clock is read after each.
constexpr int kClockStride = 128;

// Shared by all scripts; null means the real steady clock.
CScript::StepClock g_stepClock = nullptr;

std::chrono::steady_clock::time_point StepNow()
{
    return g_stepClock ? g_stepClock() : std::chrono::steady_clock::now();
}

} // namespace

void CScript::SetStepClock(StepClock clock)
{
    g_stepClock = clock;
}

// Runs statements until the script waits, ends, starts a DRIVE block or has used up its time. Each
// round executes the current statement and then moves on, so a statement that jumps sets current
// to the line before the one to run next. True asks for another call later; false means that the
// script has ended or its current statement cannot be executed.
bool CScript::Step(const ScrExecutor& executor, Train* target)
{
    const auto start = StepNow();
    int lastCode = 0;
    int sinceClock = 0;
    for (;;) {
        bool timed = false;
        // A satisfied wait is not executed again: the flags are cleared below and the script moves
        // to the line behind it. The same path takes a script at -1 to its first line.
        if (waiting) {
            if (!satisfied)
                return true;
        } else if (current != -1) {
            if (!CanExecuteCurrent())
                return false;
            ScrStatement& stored = statements[static_cast<size_t>(current)];
            if (stored.runsInPlace) {
                // The target is lent for this one run and put back, so the stored statement keeps
                // its own.
                Train* const before = stored.target;
                stored.target = target;
                executor(*this, stored);
                stored.target = before;
                lastCode = stored.entry.cmdId;
            } else {
                ScrStatement copy = stored;
                if (copy.entry.kind == SCR_ENTRY_COMMENT)
                    CommentRun(copy, executor);
                // Set after CommentRun, which may have put a later statement into copy.
                copy.target = target;
                executor(*this, copy);
                lastCode = copy.entry.cmdId;
                timed = true;
            }
        }
        // Cleared before moving on, so that the test of waiting below sees only a wait begun by
        // NextStatement.
        waiting = 0;
        satisfied = 0;
        // A plain statement next is moved to here; NextStatement starts a
        // wait, tells the editor, and ends the script past its last line.
        const size_t next = static_cast<size_t>(current + 1);
        if (current >= -1 && next < statements.size() && !editor && !statements[next].startsWait) {
            current = static_cast<int32_t>(next);
        } else {
            if (!NextStatement())
                return false;
            if (waiting)
                return true;
            if (current == -1 || !CanExecuteCurrent())
                return false;
        }
        // DRIVE hands the tick to the block it started.
        if (lastCode == SCR_CMD_DRIVE)
            return true;
        if (timed || ++sinceClock >= kClockStride) {
            sinceClock = 0;
            // The time is tested only between statements, so one long statement can carry a step
            // past the budget.
            if (StepNow() - start > kStepBudget)
                return true;
        }
    }
}

void CScript::CommentRun(ScrStatement& copy, const ScrExecutor& executor)
{
    const bool shown = GetSettings().GetBool(SettingNo::SchWndShowScriptComments);
    ScrStatement next;
    while (CopyNextStatement(next) && next.entry.kind == SCR_ENTRY_COMMENT) {
        if (shown && !StrStartsWith(copy.source, "**"))
            executor(*this, copy);
        ++current;
        copy = std::move(next);
    }
}

bool CScript::NextStatement()
{
    // A loop, not recursion: a long run of declined waits must not use up
    // the stack.
    for (;;) {
        ++current;
        if (current >= static_cast<int>(statements.size())) {
            // The one place here that ends a script: the running flag falls and the editor drops
            // its highlight.
            running = 0;
            NotifyEditor(nullptr);
            return false;
        }
        ScrStatement& s = statements[static_cast<size_t>(current)];
        if (editor)
            NotifyEditor(&s);
        if (!s.startsWait)
            return true;
        RearmTrigger(s);
        // False is a declined wait, and the loop goes on to the next line.
        if (BeginStatement())
            return true;
    }
}

bool CScript::JumpToEnd()
{
    // NextStatement steps beyond this index and does the ending. When Step then moves on, it finds
    // no line either and returns false.
    current = static_cast<int>(statements.size());
    NextStatement();
    return true;
}

// Leaves current on the last line of the run that shares its callNumber, so that Step goes on
// behind it. With call numbers 0 2 2 2 0 and current at 1, the scan stops at 4 and current becomes
// 3. Outside a numbered block, or when the block reaches the last line, current goes to the last
// line and the script ends.
void CScript::SkipBlock()
{
    const int n = static_cast<int>(statements.size());
    if (current >= 0 && current < n - 1) {
        const int call = statements[static_cast<size_t>(current)].callNumber;
        if (call > 0) {
            for (int i = current + 1; i < n; ++i) {
                if (statements[static_cast<size_t>(i)].callNumber != call) {
                    current = i - 1;
                    return;
                }
            }
        }
    }
    current = n - 1;
}

bool CScript::GotoLabel(const CString& labelName)
{
    CString wanted = labelName;
    wanted.Trim();
    for (int i = 0; i < static_cast<int>(statements.size()); ++i) {
        const ScrStatement& s = statements[static_cast<size_t>(i)];
        // Case is ignored and the first match wins among duplicate labels. The current line is
        // passed over, so a label cannot jump to itself.
        if (i != current && s.isLabel && s.entry.description.CompareNoCase(wanted) == 0) {
            current = i;
            // A wait still pending would otherwise hold Step at the new line.
            waiting = 0;
            return true;
        }
    }
    return false;
}

int CScript::FindBranch(bool endOnly, int from, bool& isElseIf) const
{
    isElseIf = false;
    int depth = 0;
    for (int i = from + 1; i < static_cast<int>(statements.size()); ++i) {
        const ScrHelpEntry& e = statements[static_cast<size_t>(i)].entry;
        if (e.kind != SCR_ENTRY_COMMAND)
            continue;
        switch (e.cmdId) {
        case SCR_CMD_IF:
            ++depth;
            break;
        case SCR_CMD_ELSE:
        case SCR_CMD_ELSEIF:
            if (depth == 0 && !endOnly) {
                isElseIf = e.cmdId == SCR_CMD_ELSEIF;
                return i;
            }
            break;
        case SCR_CMD_ENDIF:
            if (depth == 0)
                return i;
            --depth;
            break;
        default:
            break;
        }
    }
    return -1;
}

// The opening line at from is not counted, so the first closing word met at depth 0 is its
// partner. An unclosed block gives -1.
int CScript::FindMatchingEnd(int from, int openCode, int closeCode) const
{
    int depth = 0;
    for (int i = from + 1; i < static_cast<int>(statements.size()); ++i) {
        const ScrHelpEntry& e = statements[static_cast<size_t>(i)].entry;
        if (e.kind != SCR_ENTRY_COMMAND)
            continue;
        if (e.cmdId == openCode) {
            ++depth;
        } else if (e.cmdId == closeCode) {
            if (depth == 0)
                return i;
            --depth;
        }
    }
    return -1;
}

int CScript::FindEndDrive(int from) const
{
    return FindMatchingEnd(from, SCR_CMD_DRIVE, SCR_CMD_ENDDRIVE);
}

int CScript::FindEndWhile(int from) const
{
    return FindMatchingEnd(from, SCR_CMD_WHILE, SCR_CMD_ENDWHILE);
}

int CScript::EvalStatementCondition(const ScrStatement& statement)
{
    const ScrCompiledArg* compiled = statement.compiled.get();
    // The compiled form reads the program's variable table directly, so it is used only while that
    // table is the evaluator. Another evaluator gets the condition as text.
    if (compiled && compiled->IsCondition() && IsDefaultScriptEvaluator()) {
        static ScrVariableMgr& vars = GetScriptVariables(); // one table for the program's life
        // Both the table and the locals must name this script; the switch is left out when they
        // already do.
        if (vars.GetCurrentScript() != this || locals.GetCurrentScript() != this)
            vars.SetCurrentScript(this);
        return compiled->EvalCondition(vars);
    }
    return GetScriptEvaluator().EvalCondition(*this, statement.entry.description);
}

// True means that the statement was dealt with here, not that it succeeded; false leaves it to the
// caller.
bool CScript::ExecOwnStatement(ScrStatement& s, const CString& args)
{
    if (s.entry.kind != SCR_ENTRY_COMMAND)
        return false;
    switch (s.entry.cmdId) {
    case SCR_CMD_LET:
        ExecLet(s); // by its raw text: LET substitutes nothing first
        return true;
    // These evaluate their own text: the argument is still the raw text.
    case SCR_CMD_IF: case SCR_CMD_ELSE: case SCR_CMD_ENDIF: case SCR_CMD_ELSEIF:
        ExecIf(s);
        return true;
    case SCR_CMD_WHILE: case SCR_CMD_ENDWHILE: case SCR_CMD_BREAK: case SCR_CMD_CONTINUE:
        ExecLoop(s);
        return true;
    case SCR_CMD_GOTO:
        // current has not moved, so after the message the script runs on with the next line.
        if (!GotoLabel(args))
            ReportScriptError("GOTO target label not found");
        return true;
    case SCR_CMD_EXIT:
        JumpToEnd();
        return true;
    case SCR_CMD_LOCAL:
        ExecLocal(args);
        return true;
    case SCR_CMD_RETURN:
        SkipBlock();
        return true;
    default:
        return false;
    }
}

int CScript::ExecIf(const ScrHelpEntry& entry)
{
    // Without the statement there is no compiled condition, so the evaluator gets the entry's
    // text.
    return ExecIfOf(entry, nullptr);
}

int CScript::ExecIf(const ScrStatement& statement)
{
    return ExecIfOf(statement.entry, &statement);
}

void CScript::ExecLoop(const ScrHelpEntry& entry)
{
    ExecLoopOf(entry, nullptr);
}

void CScript::ExecLoop(const ScrStatement& statement)
{
    ExecLoopOf(statement.entry, &statement);
}

// Answers the line current was moved to, or -1 when it stays and the next line runs.
int CScript::ExecIfOf(const ScrHelpEntry& entry, const ScrStatement* statement)
{
    switch (entry.cmdId) {
    case SCR_CMD_IF: {
        const int truth = statement ? EvalStatementCondition(*statement)
                                    : GetScriptEvaluator().EvalCondition(*this, entry.description);
        if (truth > 0)
            return -1;
        bool isElseIf = false;
        for (int from = current;;) {
            const int branch = FindBranch(false, from, isElseIf);
            if (branch < 0)
                return -1; // no ELSE or ENDIF: the following lines run
            if (!isElseIf || EvalStatementCondition(statements[static_cast<size_t>(branch)]) > 0) {
                // current rests on the branch line itself, and Step moves on behind it. The ELSE
                // or ELSEIF is therefore not executed, which would skip the very branch chosen
                // here.
                current = branch;
                return branch;
            }
            from = branch;
        }
    }
    case SCR_CMD_ELSE:
    case SCR_CMD_ELSEIF: {
        // The branch before ran: the rest of the block is skipped.
        bool isElseIf = false;
        const int end = FindBranch(true, current, isElseIf);
        if (end >= 0)
            current = end;
        return end;
    }
    default:
        return -1;
    }
}

void CScript::ExecLoopOf(const ScrHelpEntry& entry, const ScrStatement* statement)
{
    switch (entry.cmdId) {
    case SCR_CMD_WHILE: {
        const int truth = statement ? EvalStatementCondition(*statement)
                                    : GetScriptEvaluator().EvalCondition(*this, entry.description);
        // One frame serves all rounds of a loop: it is pushed on the first arrival and found again
        // when ENDWHILE leads back to this line.
        if (loopStack.empty() || loopStack.top().whileIndex != current)
            loopStack.push({current, FindEndWhile(current)});
        if (truth > 0)
            return;
        const LoopFrame frame = loopStack.top();
        loopStack.pop();
        // From the ENDWHILE line Step goes on behind the loop without executing it. With no
        // ENDWHILE, current stays and the lines after WHILE run.
        if (frame.endIndex != -1)
            current = frame.endIndex;
        return;
    }
    case SCR_CMD_ENDWHILE:
    case SCR_CMD_CONTINUE:
        if (!loopStack.empty())
            current = loopStack.top().whileIndex - 1;
        return;
    case SCR_CMD_BREAK:
        if (!loopStack.empty()) {
            // Copied, as pop destroys the frame; the innermost loop is the one left.
            const LoopFrame frame = loopStack.top();
            loopStack.pop();
            if (frame.endIndex != -1)
                current = frame.endIndex;
        }
        return;
    default:
        return;
    }
}

bool CScript::ExtractDriveBlock(const ScrHelpEntry& entry, CString& blockText, CString& trainName)
{
    const int n = static_cast<int>(statements.size());
    // At least two lines must follow the DRIVE.
    if (entry.cmdId != SCR_CMD_DRIVE || current >= n - 2)
        return false;
    const int end = FindEndDrive(current);
    const int from = statements[static_cast<size_t>(current + 1)].textOffset;
    int to = text.GetLength();
    if (end != -1)
        to = statements[static_cast<size_t>(end < n - 2 ? end + 1 : n - 1)].textOffset;
    blockText = text.Mid(from, to - from);
    // Step continues behind the ENDDRIVE, or ends the script when there was none.
    current = end == -1 ? n : end;
    trainName = entry.description;
    trainName.Trim();
    return true;
}

CString CScript::ExpandMessageText(const CString& messageText)
{
    CString out = messageText;
    // Done before the substitution, so a backslash and n that come from a variable's value stay as
    // they are.
    out.Replace("\\n", "\n");
    return GetScriptEvaluator().SubstituteVariables(*this, out);
}
