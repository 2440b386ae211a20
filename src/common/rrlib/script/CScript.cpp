/*
 * Keeps a script's text, its compiled statements and the state of its run. Compile readies the
 * script to run, BeginStatement arms the wait of the current statement, and OnEvent or
 * OnTrackPosReached marks that wait as satisfied for the loop that steps the script. The current
 * index may lie outside the statements: -1 stands before the first one, and the statement count
 * stands for the end, so lookups check the range first.
 */
#include "script/CScript.h"

#include "Services.h"
#include "foundation/ModelServices.h"
#include "script/ScrHelpTable.h"
#include "script/ScrVariableMgr.h"
#include "script/ScriptEvaluator.h"
#include "script/ScriptRecorder.h"

namespace {

// Indexed by wait kind, so the order matters: the two blanks keep "on stop" at 6.
const char* const kWaitNames[] = {"none", "clock", "jxn", "after jxn", "", "", "on stop",
                                  "on couple", "timer", "on throw", "turntable rotate",
                                  "track pos", "after track pos", "keystroke"};

} // namespace

const char* GetWaitKindName(int kind)
{
    constexpr int n = sizeof(kWaitNames) / sizeof(kWaitNames[0]);
    return (kind >= 0 && kind < n) ? kWaitNames[kind] : "";
}

CScript::~CScript()
{
    GetScriptRecorder().ForgetScript(this);
    // The variable table keeps the last script it looked into for locals.
    ScrVariableMgr& vars = GetScriptVariables();
    if (vars.GetCurrentScript() == this)
        vars.SetCurrentScript(nullptr);
}

int CScript::GetKind() const
{
    // The first flag found wins: a script with both the master and the notes flag is a master.
    if (flags & SCRF_MASTER)
        return SCR_KIND_MASTER;
    if (flags & SCRF_COMMAND_BOX)
        return SCR_KIND_COMMANDS;
    if (flags & SCRF_NOTES)
        return SCR_KIND_NOTES;
    return SCR_KIND_TRAIN;
}

bool CScript::CanRun() const
{
    const int kind = GetKind();
    return !statements.empty() && !IsJxnAction() && (kind == SCR_KIND_TRAIN || kind == SCR_KIND_MASTER);
}

bool CScript::IsEmpty() const
{
    if (text.IsEmpty())
        return true;
    if (flags & SCRF_MASTER)
        return false;
    // Text that compiled to just two comments still counts as empty, except in a master script;
    // text with no statements yet does not.
    return statements.size() == 2 && statements[0].entry.kind == SCR_ENTRY_COMMENT &&
           statements[1].entry.kind == SCR_ENTRY_COMMENT;
}

void CScript::Clear()
{
    text.Empty();
    statements.clear();
}

bool CScript::BeginStatement()
{
    waiting = 1;
    satisfied = 0;
    // The start time is stamped only on a real statement; before the first or past the last there
    // is none to write to.
    if (HasCurrentStatement())
        statements[current].startTicks = static_cast<uint32_t>(GetTickCount());
    return true;
}

bool CScript::Compile()
{
    if (text.IsEmpty())
        return false;
    // A text whose last compilation failed (applied in the editor, say)
    // compiles, and reports, again: the lines before the bad one must not
    // run as if the script had compiled.
    if ((statements.empty() || lastFault.line > 0) && !CompileText(true)) {
        statements.clear();
        return false;
    }
    // A script that ran to its end starts again from its first statement;
    // a stopped one has no wait pending.
    const bool ended = !running && current >= static_cast<int>(statements.size());
    if (!running)
        waiting = 0;
    running = 1;
    satisfied = 0;
    runMode = GetRunMode();
    GetModelServices().WakeHeartbeat();
    // From -1 the next statement is number 0; a script stopped further on keeps its place.
    if (current == 0 || ended)
        current = -1;
    return true;
}

int CScript::Suspend()
{
    running = 0;
    waiting = 0;
    satisfied = 0;
    // Steps back so that the interrupted statement is the next one again: stopped at 5, current
    // becomes 4 and CopyNextStatement gives 5.
    if (current > 0)
        --current;
    return current;
}

bool CScript::HasCurrentStatement() const
{
    return current >= 0 && current < static_cast<int>(statements.size());
}

const ScrStatement ScrNoStatement;
const ScrStatement ScrEndStatement;

// The reference points into the statement list or at one of the two shared constants, so it must
// not be kept across a change to the list. Callers that need the statement longer take a copy.
const ScrStatement& CScript::PeekCurrentStatement() const
{
    if (statements.empty() || current < 0)
        return ScrNoStatement;
    if (current >= static_cast<int>(statements.size()))
        return ScrEndStatement;
    return statements[current];
}

bool CScript::CopyCurrentStatement(ScrStatement& out) const
{
    if (!HasCurrentStatement())
        return false;
    out = statements[current];
    return true;
}

bool CScript::CopyNextStatement(ScrStatement& out) const
{
    const int next = current + 1;
    if (next < 0 || next >= static_cast<int>(statements.size()))
        return false;
    out = statements[next];
    return true;
}

int CScript::FindStatementAtOffset(int offset) const
{
    int best = -1;
    // Finds the greatest text offset not beyond the given one, without needing sorted statements.
    // Going backwards with >= lets the earliest of equals win: offsets 0, 10, 10, 25 and a search
    // for 12 give index 1. When nothing qualifies the result is 0, even for an empty list.
    for (int i = static_cast<int>(statements.size()) - 1; i >= 0; --i) {
        const int at = statements[i].textOffset;
        if (at <= offset && (best < 0 || at >= statements[best].textOffset))
            best = i;
    }
    return best < 0 ? 0 : best;
}

void CScript::NotifyEditor(const ScrStatement* statement) const
{
    if (!editor)
        return;
    if (ScriptEditorNotifier notify = GetScriptEditorNotifier())
        notify(editor, *this, statement);
}

void CScript::ClearWait(ScrStatement& statement)
{
    statement.waitKind = SCR_WAIT_NONE;
    statement.waitWord.Empty();
    statement.waitValue = 0;
    statement.posJxn = 0;
    statement.posDist = 0;
    statement.posReversed = 0;
}

bool CScript::MatchesWait(int kind, int value) const
{
    const ScrStatement& s = PeekCurrentStatement();
    // A key wait with a value below 1 accepts any key; other waits need the exact value.
    if (kind == SCR_WAIT_KEY && s.waitKind == SCR_WAIT_KEY)
        return s.waitValue < 1 || s.waitValue == value;
    return s.waitKind == kind && s.waitValue == value;
}

bool CScript::OnEvent(int kind, int value)
{
    // Set whether or not the script waits yet; the step loop clears it when
    // it moves on, so an early event cannot satisfy a later wait.
    const bool match = MatchesWait(kind, value);
    if (match)
        satisfied = 1;
    return match;
}

bool CScript::IsWaitingForTrackPos() const
{
    if (!waiting)
        return false;
    const int kind = PeekCurrentStatement().waitKind;
    return kind == SCR_WAIT_TRACK_POS || kind == SCR_WAIT_AFTER_TRACK_POS ||
           kind == SCR_WAIT_AFTER_JXN_TRIGGER;
}

const ScrStatement& CScript::OnTrackPosReached(int /*trackNumber*/, int /*distance*/,
                                               bool /*headingToStart*/, int /*trackLength*/,
                                               int /*startJxn*/, int /*endJxn*/)
{
    // Rewrites the stored statement: once the trigger position is reached, IsWaitingForTrackPos no
    // longer holds for it, and the returned statement already shows the new kind.
    if (HasCurrentStatement() && statements[current].waitKind == SCR_WAIT_AFTER_JXN_TRIGGER)
        statements[current].waitKind = SCR_WAIT_AFTER_JXN;
    satisfied = 1;
    return PeekCurrentStatement();
}
