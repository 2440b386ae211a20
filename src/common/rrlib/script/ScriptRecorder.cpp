/*
 * Turns recorded actions into script text. Queue stamps and holds an action, and FlushStale writes
 * the newest one once the clock has moved on far enough, so it has to be called repeatedly.
 * WriteAction formats the line, offers it to the editor hook or appends it to the target, and then
 * extends the history, whose last entry decides the prefix of the next line.
 */
#include "script/ScriptRecorder.h"

#include "Services.h"
#include "script/CScript.h"

CScriptRecorder::CScriptRecorder() : m_clock([] { return GetTickCount(); }) {}

CScriptRecorder::~CScriptRecorder() = default;

void CScriptRecorder::SetClock(Clock clock)
{
    // An empty clock is replaced by the tick count, so m_clock can be called without a test.
    m_clock = clock ? std::move(clock) : Clock([] { return GetTickCount(); });
}

void CScriptRecorder::SetEditorHooks(EditorInsert insert, EditorText text)
{
    m_insert = std::move(insert);
    m_editorText = std::move(text);
}

void CScriptRecorder::ForgetScript(const CScript* script)
{
    if (script && m_target == script)
        m_target = nullptr;
}

void CScriptRecorder::Queue(const RecorderAction& action)
{
    RecorderAction stamped = action;
    stamped.ticks = m_clock();
    m_pending.push_back(stamped);
}

void CScriptRecorder::FlushStale()
{
    if (m_pending.empty())
        return;
    // Unsigned difference: right across the counter's wrap too.
    if (m_clock() - m_pending.back().ticks < kSettleMs)
        return;
    // Copied out first, because clearing the queue destroys the element.
    const RecorderAction newest = m_pending.back();
    m_pending.clear();
    WriteAction(newest);
}

CString CScriptRecorder::FormatAction(const RecorderAction& action) const
{
    CString prefix;
    const int last = GetLastType();
    // With trackNumber 12, jxnNumber 3, distPercent 50 and reversed set, the prefix is "at (12 3
    // 50 r) ".
    if (last != 0 && last != REC_STOP && last != REC_COUPLE && last != REC_TABLE_STOP)
        prefix.Format("at (%d %d %d%s) ", action.trackNumber, action.jxnNumber, action.distPercent,
                      action.reversed ? " r" : "");
    CString line;
    const int value = static_cast<int>(action.value);
    const int second = static_cast<int>(action.realValue);
    switch (action.type) {
    case REC_FORWARD: line.Format("%sforward", prefix.c_str()); break;
    case REC_REVERSE: line.Format("%sreverse", prefix.c_str()); break;
    case REC_SPEED: line.Format("%sspeed %d", prefix.c_str(), value); break;
    case REC_STOP: line.Format("%sstop\r\non stop", prefix.c_str()); break;
    case REC_UNCOUPLE: line.Format("%suncouple %d", prefix.c_str(), value); break;
    case REC_THROW: line.Format("%sthrow %d %d", prefix.c_str(), value, second); break;
    case REC_ROTATE: line.Format("%srotate %d %d", prefix.c_str(), value, second); break;
    case REC_COUPLE: line = "on couple"; break;
    case REC_TABLE_STOP: line = "on tablestop"; break;
    default: break;
    }
    return line;
}

void CScriptRecorder::WriteAction(const RecorderAction& action)
{
    // Formatted before the history grows, since the prefix depends on the action written before
    // this one.
    const CString line = FormatAction(action);
    if (m_target) {
        if (!m_insert || !m_insert(*m_target, line + "\r\n"))
            m_target->AppendLine(line);
    }
    // Actions still held from before a change of direction or a stop must not be written after it.
    if (action.type == REC_FORWARD || action.type == REC_REVERSE || action.type == REC_STOP)
        m_pending.clear();
    m_history.push_back(action);
}

void CScriptRecorder::StopRecording()
{
    // A second call returns here and does not compile the target again.
    if (!m_recording)
        return;
    m_recording = false;
    m_pending.clear();
    if (!m_target)
        return;
    CString shown;
    if (m_editorText && m_editorText(*m_target, shown))
        m_target->CompileText(shown, true);
    else
        m_target->CompileText(CString(), true);
}

CScriptRecorder& GetScriptRecorder()
{
    static CScriptRecorder recorder;
    return recorder;
}
