// The scripts of one layout: the list of layout scripts with their ids, the
// train-script links and the rewind point.
#pragma once

#include <memory>
#include <vector>

#include "script/RewindPoint.h"
#include "script/TScript.h"
#include "script/TrainScriptLinks.h"

class Layout;
class QXElement;
class Train;
class Trains;

class TScriptMgr {
public:
    // Null for the program-wide manager.
    explicit TScriptMgr(Layout* layout);
    TScriptMgr(const TScriptMgr&) = delete;
    TScriptMgr& operator=(const TScriptMgr&) = delete;
    virtual ~TScriptMgr() = default;

    Layout* GetLayout() const { return m_layout; }
    RewindPoint& GetRewindPoint() { return m_rewind; }
    TrainScriptLinks& GetLinks() { return m_links; }

    // Gives the script the next id when it has none, appends a copy and
    // answers the id.
    int AddScript(const TScript& script);
    // Answers the number of scripts left.
    int RemoveScript(int id);
    int GetCount() const { return static_cast<int>(m_scripts.size()); }
    // Null when the index is out of range.
    TScript* GetAt(int index) const;
    int FindIndexById(int id) const;
    TScript* FindById(int id) const;
    int FindDefaultScript() const;
    int FindCommandBox() const;
    bool HasMasterScript(bool* enabled = nullptr) const;
    bool AnyScriptRunning() const;

    // The special scripts; each answers its id.
    int AddMasterScript();
    int AddNotesScript();
    int AddCommandBox();
    // A new script bound to the train's lead engine and linked to the train;
    // -1 without a train or an engine.
    int BeginNewScript(Train* train);
    void RestartMasterScript();
    // The script that starts when the layout opens: the default script the
    // tick steps, when it is the layout's master script, enabled and not
    // without text; null when there is none.
    TScript* FindStartupScript() const;
    // Starts it from its first statement; false when there is none or it
    // does not compile (the compiler reports why).
    bool StartStartupScript();

    // id below 1: all (0 leaves out the master script); never the command box.
    // A train script started again in mid-run resumes its train's speed.
    void StartScripts(int id);
    // id below 1: all. Suspends; one-shot scripts give their trains back;
    // the linked trains stop at once. Nothing is removed.
    void StopScripts(int id);
    // A one-off script of the text, started; stepped from the next tick on.
    // Answers its id (0 when nothing was added).
    int RunImmediate(const CString& text);
    // The same, stepped at once until it ends, is removed, waits for an
    // event or has run `capMs` milliseconds (reported as a script error).
    // True when it ran to its end.
    bool RunImmediateNow(const CString& text, const ScrExecutor& executor, int capMs = 10000);
    // A DRIVE block the executor met; the tick starts it.
    void SetDrivePending(const CString& blockText, const CString& trainName);
    void ClearDrivePending() { m_drivePending = false; }
    bool IsDrivePending() const { return m_drivePending; }
    // Starts the pending block on the train (null: the one it names); false
    // (reported) when no train fits.
    bool StartDriveBlock(Train* train);
    // Every script's step goes through here, so that a statement removing
    // the script being stepped leaves it whole until the step returns.
    bool StepScript(TScript& script, const ScrExecutor& executor, Train* train);
    // The default script's step with no train.
    void StepCurrentScript(const ScrExecutor& executor);
    // Every running one-off script's step, then the purge of ended scripts.
    void StepImmediateScripts(const ScrExecutor& executor, Train* selected);
    // Removes one-off and one-shot scripts that ran off their end. Called
    // after a stepping loop, never inside one.
    void PurgeEndedScripts();
    void MarkChanged() { m_changed = true; }
    // True once after a script ran off its end.
    bool TakeChanged()
    {
        const bool was = m_changed;
        m_changed = false;
        return was;
    }
    void LinkTrainScript(Train* train, int scriptId, bool start);
    void PopTrainLink(int scriptId);
    // After a layout is opened or its trains restored: a link for every
    // script bound to an engine, and for every train that names a script
    // no link names yet (that script is then bound to its lead engine).
    // Links already there stay first.
    void BindTrainScripts(Trains& trains);
    TScript* FindScriptOfTrain(const Train* train) const;
    Train* GetTrainOfScript(const TScript* script) const;
    void BroadcastEvent(int kind, int value);

    // A rewind of the trains: the recorder stops, and every
    // script but the master keeps its current statement and goes back to
    // its start; the undo of it returns each to the statement it kept.
    void RewindScripts();
    void UndoRewindScripts();

    // The layout file's "scripts" element: every saved script, then the
    // rewind point. Answers the number of scripts.
    int SerializeXml(QXElement& element, bool load);
    // Whether the document writes a "scripts" section at all.
    bool HasSomethingToSave() const { return !m_scripts.empty() || m_rewind.HasSomethingToWrite(); }

private:
    int NextId() const;

    RewindPoint m_rewind;
    bool m_drivePending = false;
    CString m_driveText;
    CString m_driveTrain;
    bool m_changed = false;
    // Held by pointer so that a script found by a caller stays valid while
    // others are added.
    std::vector<std::unique_ptr<TScript>> m_scripts;
    Layout* m_layout = nullptr;
    TrainScriptLinks m_links;
    int32_t m_defaultIndex = -1;
    TScript* m_stepping = nullptr;
};
