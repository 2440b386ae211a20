// A script with its compiled statements and its run and wait state. Events
// from the layout and the trains reach a script through OnEvent and the
// track-position hooks; the step loop walks the statements.
#pragma once

#include <chrono>
#include <functional>
#include <stack>
#include <vector>

#include "Geometry.h"
#include "script/CScriptBase.h"
#include "script/ScrStatement.h"
#include "script/ScrVariableMgr.h"

class CScript;
class wxWindow;

// Carries out one statement: the script and a copy of its current statement
// with `target` set to the step's train.
using ScrExecutor = std::function<void(CScript& script, ScrStatement& statement)>;

struct LoopFrame {
    int32_t whileIndex = 0;
    int32_t endIndex = 0;
};

class CScript : public CScriptBase {
public:
    CScript() = default;
    explicit CScript(const CString& scriptText) : CScriptBase(scriptText) {}
    CScript(const CScript&) = default;
    CScript& operator=(const CScript&) = default;
    // The recorder no longer writes into it.
    ~CScript() override;

    // 4 master, 8 command box, 7 notes, else 0, tested in that order.
    int GetKind() const override;
    bool IsRunning() const override { return running != 0; }
    bool CanRun() const override;
    // A non-master script compiled to two comment lines counts as empty.
    bool IsEmpty() const override;

    virtual void Clear();
    // No range check: callers look at current first.
    ScrStatement& GetCurrentStatement() { return statements[current]; }
    // Runs statements until a wait, the end, a DRIVE or the time budget;
    // false when the script cannot go on (ended, or nothing to run).
    virtual bool Step(const ScrExecutor& executor, Train* target);
    // The clock the time budget of a step is read from: the steady clock
    // unless one is given (null gives it back), so that a test's budget
    // does not hang on the machine's speed.
    using StepClock = std::chrono::steady_clock::time_point (*)();
    static void SetStepClock(StepClock clock);
    // Starts the new current statement's wait.
    virtual bool BeginStatement();
    // Advances to and starts the next statement; false past the end. Step
    // moves on to a next statement that starts no wait by itself while no
    // editor follows the script.
    virtual bool NextStatement();
    // Prepares the script to run; false when it has no text or does not compile.
    virtual bool Compile();
    // Stops the script; steps back one statement so that it resumes there.
    virtual int Suspend();
    virtual int GetRunMode() const { return 0; }
    // The layout has a switch of that number (a script without one: true).
    virtual bool KnowsJunction(int /*number*/) const { return true; }

    // --- the line compiler
    // Compiles `scriptText`, or the script's own text when it is empty, into
    // statements. The first failing line stops it; its message is reported
    // once (to the script message hook, else a message box when asked).
    bool CompileText(const CString& scriptText, bool showErrors);
    bool CompileText(bool showErrors) { return CompileText(CString(), showErrors); }
    // A line that does not compile: its line in the text (from 1), its text
    // offset and the compiler's message.
    struct CompileFault {
        int line = 0;
        int offset = -1;
        CString message;
        bool stopsCompiling = true; // else the line compiles but cannot do what it says
    };
    // Every line of the script's text that does not compile, in text order;
    // compiling stops at the first, this goes on to the end. With them the
    // lines that compile but name what cannot be (a speed that is no
    // number, a switch the layout lacks). The script's statements and
    // compiled state are left as they are.
    std::vector<CompileFault> ListCompileFaults();
    // The line loop of CompileText: the first fault into `first`, and, with
    // `all`, every fault, going on after each; false when a line failed.
    bool CompileLines(const std::vector<CString>& lines, const std::vector<int32_t>& offsets,
                      CompileFault* first, std::vector<CompileFault>* all);
    // Appends the statements of one prepared line; false with errors set.
    bool CompileLine(const CString& line, CString& errors, int textOffset, int lineIndex,
                     int callNumber);
    // The command row whose keyword starts the line; the rest of the line
    // after the keyword and one separator becomes the argument.
    static bool MatchCommandWord(const CString& line, ScrHelpEntry& entry);
    // Appends the statement with the stop, pause and respeed that the
    // automatic pause puts around it.
    void InsertAutoPause(const ScrStatement& statement);
    // Lines naming a menu command of the program's list (MenuCommands.cpp),
    // "Train Car <name>" and "Train <name>".
    bool MatchMenuCommand(const CString& line, ScrHelpEntry& entry);
    // CALL expansion (ScriptCalls.cpp): the called procedure or subroutine
    // is compiled in place of the call, its %N replaced by the call's
    // arguments, its statements numbered with a new call number and its
    // labels made unique with it. False when nothing of that name exists or
    // a line of it does not compile; a call nested too deep sets callError.
    bool ExpandCall(const CString& callText, const ScrStatement& statement, bool showErrors);
    // A subroutine of that name is there to be called by its name alone: in
    // the layout's folder, the subroutine folder or the library.
    bool SubroutineFileExists(const CString& name) const;
    // The file a call of the name reads: beside the layout's file, else in
    // the subroutine folder, names matched ignoring case; empty when none.
    CString FindCallFile(const CString& routineName) const;

    // --- triggers
    static bool HasTriggerPrefix(const CString& text);
    // "AT", "AFTER" and "ON" prefixes into the statement's wait fields; the
    // text becomes the rest of the line. Other texts pass unchanged.
    bool ParseTrigger(CString& text, ScrStatement& wait, CString& errors);
    bool ParseAtAfter(CString& text, ScrStatement& wait, CString& errors);
    bool ParseOnCondition(CString& text, ScrStatement& wait, CString& errors);
    // A trigger naming variables is read again when its statement starts.
    void RearmTrigger(ScrStatement& statement);

    // --- variables, called back by the executor with the statement's text
    // LET: "name = expression"; an empty right side removes the global.
    bool ExecLet(const CString& text);
    // LET by the statement's compiled argument, else by its text.
    bool ExecLet(const ScrStatement& statement);
    // INPUT: "name prompt"; ask shows the one-line dialog, true on OK.
    using AskFunction = std::function<bool(const CString& prompt, const CString& caption,
                                           CString& value)>;
    bool ExecInput(const CString& text, const AskFunction& ask);
    // LOCAL: declares (or empties) the listed names at the current call number.
    void ExecLocal(const CString& text);
    // RESET: the setting's stored value comes back; false for no such setting.
    bool ReloadPreference(const CString& name);
    int FindLocalVar(const CString& name) const;

    // --- flow control, called back by the executor
    // The statements the script carries out by itself (LET, the IF and
    // WHILE families, GOTO, EXIT, LOCAL, RETURN), with `args` the
    // statement's substituted argument; false for every other statement.
    bool ExecOwnStatement(ScrStatement& statement, const CString& args);
    // IF, ELSE and ELSEIF; the index moved to, or -1 when nothing moved.
    int ExecIf(const ScrHelpEntry& entry);
    // WHILE, ENDWHILE, BREAK and CONTINUE.
    void ExecLoop(const ScrHelpEntry& entry);
    // The same, with the conditions the statements compiled.
    int ExecIf(const ScrStatement& statement);
    void ExecLoop(const ScrStatement& statement);
    // The truth of the statement's condition: above 0 is true.
    int EvalStatementCondition(const ScrStatement& statement);
    // ExecIf and ExecLoop: the condition of `statement` when given, else
    // the entry's text.
    int ExecIfOf(const ScrHelpEntry& entry, const ScrStatement* statement);
    void ExecLoopOf(const ScrHelpEntry& entry, const ScrStatement* statement);
    // Ignoring case; false when no label has the name.
    bool GotoLabel(const CString& labelName);
    // EXIT.
    bool JumpToEnd();
    // RETURN: to the end of the expanded call, or of the script.
    void SkipBlock();
    // DRIVE: the text of the block and the train it names; the script skips
    // the block. False (nothing moves) with fewer than two statements after it.
    bool ExtractDriveBlock(const ScrHelpEntry& entry, CString& blockText, CString& trainName);
    // "\n" becomes a line break; variable and property references are
    // substituted.
    CString ExpandMessageText(const CString& messageText);
    // The next ELSE, ELSEIF or ENDIF at the same depth after `from` (only
    // ENDIF with endOnly); -1 when none.
    int FindBranch(bool endOnly, int from, bool& isElseIf) const;
    int FindMatchingEnd(int from, int openCode, int closeCode) const;
    int FindEndDrive(int from) const;
    int FindEndWhile(int from) const;
    // Passes over a run of comments, handing them to the executor only when
    // comments are shown; the copy ends as the run's last comment.
    void CommentRun(ScrStatement& copy, const ScrExecutor& executor);

    // The statement at current; ScrNoStatement when none was started (or
    // there are none), ScrEndStatement past the end.
    const ScrStatement& PeekCurrentStatement() const;
    bool HasCurrentStatement() const;
    bool CopyCurrentStatement(ScrStatement& out) const;
    bool CopyNextStatement(ScrStatement& out) const;
    bool CanExecuteCurrent() const { return !waiting && current < static_cast<int>(statements.size()); }
    bool IsWaiting() const { return waiting != 0; }
    bool IsSatisfied() const { return satisfied != 0; }
    void SetSatisfied(bool on) { satisfied = on ? 1 : 0; }
    void SetEditorWindow(wxWindow* window) { editor = window; }
    // A line break and the line at the end of the text.
    void AppendLine(const CString& line)
    {
        text += "\r\n";
        text += line;
    }
    // Highlights the statement in the editor showing the script (null: none).
    void NotifyEditor(const ScrStatement* statement) const;
    int FindStatementAtOffset(int offset) const;
    static void ClearWait(ScrStatement& statement);

    // Events: kind and value as the wait kinds give them.
    bool MatchesWait(int kind, int value) const;
    // Marks the wait satisfied when the current statement waits for the event.
    bool OnEvent(int kind, int value);
    bool IsWaitingForTrackPos() const;
    // The awaited spot was reached: an after-junction trigger becomes an
    // after-junction wait again, and the wait is satisfied.
    const ScrStatement& OnTrackPosReached(int trackNumber, int distance, bool headingToStart,
                                          int trackLength, int startJxn, int endJxn);

    CRect editorRect;
    std::vector<ScrStatement> statements;
    uint8_t running = 0;
    uint8_t waiting = 0;
    uint8_t satisfied = 0;
    int32_t current = 0;
    int32_t savedIndex = 0;  // the statement index a rewind keeps
    int32_t runMode = 0;
    wxWindow* editor = nullptr;
    uint8_t oneShot = 0;     // made for a junction action or a DRIVE block
    std::stack<LoopFrame> loopStack;
    int32_t callCount = 0;
    int32_t callDepth = 0; // expansions under way, while compiling
    CString callError;     // set when a call nested too deep
    CompileFault lastFault; // of the last compilation; line 0 when it compiled
    LocalVarMgr locals;
    uint8_t inProc = 0;
};

// The %N references of a called text. FindParamRef: the place of the "%" of
// the next reference at or after `position` (-1 when none), with `position`
// moved past its digits, `index` their value and `digits` their count; a
// "%" not followed by a digit is text.
int FindParamRef(const CString& line, int& position, int& index, int& digits);
// Reference N becomes parameter N (from 1), or "" when there is none;
// comment lines stay as written.
CString SubstituteParams(const CString& line, const std::vector<CString>& params);
