// The script object of a layout: a CScript that knows the manager holding
// it and the engine car it is bound to.
#pragma once

#include "script/CScript.h"

class CTime;
class Layout;
class QXElement;
class TScriptMgr;
class Train;
class TrkPos;

// Flag bits of a layout script, besides the shared ones.
enum : uint32_t {
    TSCRF_DISABLED = 0x1,
    TSCRF_LAYOUT_MASTER = 0x2,
    TSCRF_ONE_OFF = 0x10,   // removed when it runs off its end; never saved
};

class TScript : public CScript {
public:
    explicit TScript(TScriptMgr* owner = nullptr) : m_owner(owner) {}
    TScript(TScriptMgr* owner, const CString& scriptText) : CScript(scriptText), m_owner(owner) {}
    TScript(const TScript&) = default;
    TScript& operator=(const TScript&) = default;
    ~TScript() override = default;

    CString GetLayoutName() const override;
    // Forms 0, 1, 3 and 6 name the script's kind, or its train and engine.
    CString GetTitle(int form, Layout* layout = nullptr) const override;
    // Past the end: the manager's changed mark is set, a one-shot script
    // gives its train back, and one-off and one-shot scripts are marked for
    // the manager to purge once its stepping is done.
    bool NextStatement() override;
    // Ran off its end since it was last started.
    bool HasEnded() const { return m_ended; }
    // Removed while it was being stepped: it runs no further statement and
    // the manager deletes it once the step is over.
    void MarkRemoved()
    {
        m_removed = true;
        running = 0;
        waiting = 0;
        current = static_cast<int32_t>(statements.size());
    }
    bool IsRemoved() const { return m_removed; }
    bool Compile() override;
    // Clock and timer waits are checked here: the layout clock and the wall
    // clock are the script's to watch, not the layout's events.
    bool Step(const ScrExecutor& executor, Train* target) override;
    // A train script does not wait for what has already happened: ON STOP
    // while its train stands, or a track position its watching car is at
    // (or that a standing train cannot reach). Track-position waits hand
    // the spot to the watching car, whose movement reports it.
    bool BeginStatement() override;
    // Positions within 2 percent of their track's length count as the same.
    static bool TrkPosMatches(const TrkPos& a, const TrkPos& b);
    // The layout clock shows the awaited time (hour, minute and second each
    // at least those of the wait).
    static bool ClockWaitReached(const ScrStatement& wait, const CTime& now);
    // Whole wall-clock seconds since the wait began reach its length.
    static bool TimerWaitElapsed(const ScrStatement& wait, uint32_t nowTicks);
    // Seconds of the automatic pause: 2 with setting ScriptUseAutopause on.
    int GetRunMode() const override;
    bool KnowsJunction(int number) const override;

    TScriptMgr* GetOwner() const { return m_owner; }
    void SetOwner(TScriptMgr* owner) { m_owner = owner; }
    Layout* GetLayout() const;
    // The train linked to this script, or null.
    Train* GetTrain() const;
    int GetEngine() const { return m_engine; }
    void SetEngine(int carNumber) { m_engine = carNumber; }
    bool IsOneShot() const { return oneShot != 0; }

    // A "script" child appended to `parent` (nothing for an empty script),
    // or the script read from `element`.
    void ExchangeXml(QXElement& element, bool load, const CString& layoutPath);
    void SetOneShot(bool on) { oneShot = on ? 1 : 0; }

private:
    TScriptMgr* m_owner = nullptr;
    int32_t m_engine = 0;
    bool m_ended = false;
    bool m_removed = false;
};
