// A script with its compiled statements and its run and wait state. Events
// from the layout and the trains reach a script through OnEvent and the
// track-position hooks; the step loop walks the statements.
#pragma once

#include <stack>
#include <vector>

#include "Geometry.h"
#include "script/CScriptBase.h"
#include "script/ScrStatement.h"

class wxWindow;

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
    ~CScript() override = default;

    // 4 master, 8 command box, 7 notes, else 0, tested in that order.
    int GetKind() const override;
    bool IsRunning() const override { return running != 0; }
    bool CanRun() const override;
    // A non-master script compiled to two comment lines counts as empty.
    bool IsEmpty() const override;

    virtual void Clear();
    // No range check: callers look at current first.
    ScrStatement& GetCurrentStatement() { return statements[current]; }
    virtual bool BeginStatement();
    // Prepares the script to run; false when it has no text or does not compile.
    virtual bool Compile();
    // Stops the script; steps back one statement so that it resumes there.
    virtual int Suspend();
    virtual int GetRunMode() const { return 0; }

    // Turns the text into statements; false when it does not compile.
    bool CompileText(bool showErrors);

    // The statement at current; distinct empty statements stand for "none
    // started" and for "past the end".
    const ScrStatement& PeekCurrentStatement() const;
    bool HasCurrentStatement() const;
    bool CopyCurrentStatement(ScrStatement& out) const;
    bool CopyNextStatement(ScrStatement& out) const;
    bool CanExecuteCurrent() const;
    bool IsWaiting() const { return waiting != 0; }
    bool IsSatisfied() const { return satisfied != 0; }
    void SetSatisfied(bool on) { satisfied = on ? 1 : 0; }
    void SetEditorWindow(wxWindow* window) { editor = window; }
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
    uint8_t inProc = 0;
};
