// The application's statement executor: every compiled statement of every
// script is carried out here. Language statements go back to the script,
// train statements to the statement's train (and its partner on a linked
// layout), the rest to the script services the application installs.
#pragma once

#include <cstdint>

#include "CString.h"
#include "trains/TrainStep.h"

class CKZMDoc;
class CScript;
class Train;
struct ScrStatement;

// Output kinds: each is shown while its setting is on.
enum ScriptOutputKind : int {
    SCR_OUT_GENERAL = 0,
    SCR_OUT_STATION = 1,
    SCR_OUT_SCRIPT = 2,
    SCR_OUT_COMMENT = 3,
    SCR_OUT_ERROR = 5,
    SCR_OUT_ECHO = 6,
};

// What the executor asks of the application; the defaults do nothing.
class ScriptServices {
public:
    virtual ~ScriptServices() = default;
    // The document the tick steps, else the active one; null: none.
    virtual CKZMDoc* GetTargetDoc() { return nullptr; }
    virtual void ShowOutput(const CString& /*text*/, int /*kind*/) {}
    // The one-line input dialog; true on OK.
    virtual bool AskText(const CString& /*prompt*/, const CString& /*caption*/,
                         CString& /*value*/)
    {
        return false;
    }
    virtual bool ExecSound(const CString& /*text*/) { return false; }
    virtual bool ExecStart(const CString& /*text*/, Train* /*caller*/) { return false; }
    virtual CString ExecTimestamp(const CString& /*text*/) { return CString(); }
    virtual void ExecLaunch(const CString& /*text*/) {}
    virtual void ExecNote(const CString& /*text*/, bool /*asBox*/) {}
    // A menu command that takes a path from the statement's text (File
    // Save As); true when handled, else the command runs as a menu command.
    virtual bool ExecFileCommand(int /*command*/, const CString& /*args*/) { return false; }
    // A statement naming a menu command (kind 1) with its argument text.
    virtual void RunMenuCommand(int /*command*/, const CString& /*args*/) {}
};

// The menu command numbers scripts name for opening and saving layouts.
inline constexpr int kScriptCmdFileOpen = 57601;
inline constexpr int kScriptCmdFileSaveAs = 57604;

// Where a script's Save As writes: a relative name lies in the folder of the
// layout's file. `error` is set (and `path` empty) when the name is empty,
// relative without a layout file to go by, or not a ".kzm" file;
// `outsideFolder` tells a path that leaves the layout's folder (subfolders
// are inside).
struct ScriptSaveTarget {
    CString path;
    CString error;
    bool outsideFolder = false;
};
ScriptSaveTarget ResolveScriptSaveAs(const CString& layoutPath, const CString& text);
// A script's file name (trimmed and unquoted) as a full path: a relative
// name lies in the folder of the layout's file. Empty when the name is
// empty, or relative without a layout file to go by.
CString ResolveScriptPath(const CString& layoutPath, const CString& text);

ScriptServices& GetScriptServices();
// Answers the services replaced (null for the default).
ScriptServices* SetScriptServices(ScriptServices* services);

// Carries out one statement (a copy the step loop made).
void ExecuteStatement(CScript& script, ScrStatement& statement);

// "SET name value" as LET text "name=value"; empty when nothing is named.
CString SetToLetText(const CString& setText);
// The echo of a statement: "<layout id>(<line index>) <source>".
CString FormatStatementEcho(const CScript& script, const ScrStatement& statement);
// "SCRIPT ERROR at line %d: %s\r\n%s\r\n", or without a statement
// "SCRIPT ERROR: %s\r\n"; a message beginning "$INFO:" is shown bare.
CString FormatScriptError(const ScrStatement* statement, const CString& message);
// Keeps a WHILE loop repeating every tick from echoing more than once;
// true when the text is not to be echoed.
bool SuppressLoopEcho(const CString& source);
// Installs the script error reporter: errors go to the output with the
// line of the statement being executed.
void InstallScriptErrorReporter();

// The last key pressed in the layout view, for the scripts.
void SetLastScriptKey(int keyCode);
int GetLastScriptKey();

// What the trains' tick hands their scripts to.
class AppStatementExecutor : public StatementExecutor {
public:
    void StepScript(TScript& script, Train& train) override;
};
AppStatementExecutor& GetAppStatementExecutor();

// TIMESTAMP: the time since the last TIMESTAMP and the total since the last
// reset ("RESET", or the first call of the run).
class ScriptTimestamp {
public:
    // "<date time>  elapsed=<ms> ms  total=<s> sec".
    CString Next(const CString& text, uint64_t nowMs, const CString& dateText);

private:
    uint64_t m_last = 0;
    uint64_t m_start = 0;
    bool m_reset = false;
};
