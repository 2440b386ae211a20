// The application's side of the scripts: where their output, input and
// application statements go, the script calls of the tick, and the stop of
// a manager's scripts. The tick's script calls are in AppTickServices.h.
#pragma once

#include <map>
#include <set>

#include "app/RunControl.h"
#include "doc/Heartbeat.h"
#include "script/ScriptExecutor.h"

class Layout;

class CAppScriptServices : public ScriptServices {
public:
    CKZMDoc* GetTargetDoc() override;
    // Into a running capture (COutputCapture), else gated by the
    // output settings of each kind.
    void ShowOutput(const CString& text, int kind) override;
    bool AskText(const CString& prompt, const CString& caption, CString& value) override;
    bool ExecSound(const CString& text) override;
    bool ExecStart(const CString& text, Train* caller) override;
    CString ExecTimestamp(const CString& text) override;
    // Runs only once the user allowed that exact command for the layout.
    void ExecLaunch(const CString& text) override;
    // The note window (NOTE) or the note box (NOTEBOX).
    void ExecNote(const CString& text, bool asBox) override;
    // File Save As of the stepped (else active) layout: ".kzm" files only,
    // outside the layout's folder only once the user allowed that path.
    bool ExecFileCommand(int command, const CString& args) override;
    // Sent to the main window; Close All is posted, and Revert to Saved
    // reloads the stepped (else active) layout after Stop All and after the
    // tick, one with unsaved changes only once the user agreed.
    void RunMenuCommand(int command, const CString& args) override;

    // Whether the output kind is shown under the current settings.
    static bool IsOutputShown(int kind);
    // The trust gate: asks once per layout file and command; refused
    // where no box can be shown.
    bool AllowedForLayout(const CString& what, const CString& question);

private:
    // File Open of an existing file, after the tick; false: no such file.
    bool OpenLayoutForScript(const CString& args);

    ScriptTimestamp m_timestamp;
    std::map<CString, std::set<CString>> m_allowed;
};

// "<clock>: <train> arriving at <location> [<track>]", or "departing";
// empty when the row is not one of the layout's locations.
CString FormatStationEvent(Layout& layout, const Train& train, int row, bool arriving);

class CAppScriptRunControl : public RunControlServices {
public:
    void StopScripts(TScriptMgr& scripts) override;
    // The panels take their current train again, so that its stopped speed
    // shows at once.
    void RefreshPanels() override;
    // The layout's rewind point: the set one, else the arrangement of
    // opening; null when neither holds anything.
    TrainPlacement* GetRewindPlacement(Layout& layout) override;
    // The layout's mark of cars that crossed a layout link.
    bool HasExchangedCars(const Layout& layout) override;
    // The rewind task, after which the trains stand at the rewind point.
    void PushRewindTask(CKZMDoc& doc) override;
};

CAppScriptServices& AppScriptServices();
CAppScriptRunControl& AppScriptRunControl();
// Registers the objects above.
void RegisterScriptServices();
