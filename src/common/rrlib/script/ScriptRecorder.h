// The script recorder: what the user does with a train by hand becomes
// script lines appended to the target script, each prefixed by where the
// train stood, so that a run driven once can be replayed. Speed changes
// wait until they have held for a while, so that turning the dial writes
// only the speed it came to rest at. One recorder serves the program.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "CString.h"
#include "script/RecorderAction.h"

class CScript;

class CScriptRecorder {
public:
    // Milliseconds on a steady clock.
    using Clock = std::function<uint32_t()>;
    // Puts the text at the caret of the editor showing the script; false
    // when no editor shows it.
    using EditorInsert = std::function<bool(CScript& script, const CString& text)>;
    // The text of the editor showing the script; false when none shows it.
    using EditorText = std::function<bool(CScript& script, CString& text)>;

    // A speed change is written once it has held this long.
    static constexpr uint32_t kSettleMs = 250;

    CScriptRecorder();
    virtual ~CScriptRecorder();

    // The target is set before (and may change while recording).
    void Start() { m_recording = true; }
    bool IsRecording() const { return m_recording; }
    void SetTarget(CScript* script) { m_target = script; }
    CScript* GetTarget() const { return m_target; }
    // The script is going away: it no longer receives lines.
    void ForgetScript(const CScript* script);

    // A speed change, held back; stamped with the recorder's clock.
    void Queue(const RecorderAction& action);
    // Writes the newest pending speed change once it has held kSettleMs;
    // the older ones are dropped.
    void FlushStale();
    void ClearPending() { m_pending.clear(); }
    // Formats the action, hands it to the target and keeps it in the history.
    void WriteAction(const RecorderAction& action);
    // The action's line(s); the position prefix is left out after a stop,
    // a coupling or a table stop, which the script waits for instead.
    CString FormatAction(const RecorderAction& action) const;
    // Recording ends; a pending speed change is dropped and the target
    // compiled from its editor's text when one shows it.
    void StopRecording();

    // The type of the last action written; 0 before the first.
    int GetLastType() const { return m_history.empty() ? 0 : m_history.back().type; }
    const std::vector<RecorderAction>& GetHistory() const { return m_history; }
    bool HasPending() const { return !m_pending.empty(); }

    void SetClock(Clock clock);
    void SetEditorHooks(EditorInsert insert, EditorText text);

private:
    // Never emptied during the run: the prefix of a new recording's first
    // line follows what the last one ended with.
    std::vector<RecorderAction> m_history;
    std::deque<RecorderAction> m_pending;
    CScript* m_target = nullptr;
    bool m_recording = false;
    Clock m_clock;
    EditorInsert m_insert;
    EditorText m_editorText;
};

// The program's recorder.
CScriptRecorder& GetScriptRecorder();
