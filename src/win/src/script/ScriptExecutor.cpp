/*
 * Runs single script statements: it echoes them, substitutes variables into their arguments and
 * sends each to the script, a train, the target document or the script services. ExecuteStatement
 * is the way in; it handles flow statements and LETs itself and hands the rest to the menu or the
 * language dispatcher, whose default case is a train statement. The statement being run is kept in
 * a global for its duration, so that errors reported from deeper calls can name its line. The
 * remaining functions resolve file names, format echo, error and timestamp lines, and hold the
 * last script key.
 */
#include "script/ScriptExecutor.h"

#include <filesystem>

#include "doc/DocCommands.h"
#include "doc/KZMDoc.h"
#include "devtools/JtestHook.h"
#include "doc/KZMDocManager.h"
#include "foundation/Filename.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "foundation/TextRoutines.h"
#include "foundation/Tokenizer.h"
#include "script/CScript.h"
#include "script/MenuCommands.h"
#include "script/ScriptArgs.h"
#include "script/ScriptErrors.h"
#include "script/ScrHelpTable.h"
#include "script/ScrVariableMgr.h"
#include "script/TScript.h"
#include "script/TScriptMgr.h"
#include "track/Layout.h"
#include "track/LayoutLinks.h"
#include "track/Tracks.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "kit/ServiceSlot.h"
#include "view/KZMView.h"

namespace {

ServiceSlot<ScriptServices> g_scriptServices;

// The statement being executed: errors name its line.
const ScrStatement* g_errorStatement = nullptr;
// Kept by SuppressLoopEcho: 0 when the last statement was no loop line, 1 after an echoed WHILE, 2
// once the ENDWHILE directly behind it was echoed too.
int g_loopEchoState = 0;
int g_lastScriptKey = 0;

// Decides whether ExecuteStatement replaces variables in the argument first. ECHO, NOTE and
// NOTEBOX stay as written because ExecLanguage expands them with ExpandMessageText, and SET, LET
// and the flow statements also receive their raw text. The kind is tested before the switch, so a
// menu entry whose id equals one of the flow codes is still substituted.
bool ExecSubstitutes(const ScrStatement& s)
{
    const int code = s.entry.cmdId;
    if (s.entry.kind == SCR_ENTRY_COMMENT)
        return false;
    if (code == SCR_CMD_ECHO || code == SCR_CMD_NOTE || code == SCR_CMD_NOTEBOX)
        return false;
    if (s.entry.kind != SCR_ENTRY_COMMAND)
        return true;
    switch (code) {
    case SCR_CMD_SET: case SCR_CMD_LET: case SCR_CMD_IF: case SCR_CMD_ELSE: case SCR_CMD_ENDIF:
    case SCR_CMD_ELSEIF: case SCR_CMD_WHILE: case SCR_CMD_ENDWHILE: case SCR_CMD_BREAK: case SCR_CMD_CONTINUE:
        return false;
    default:
        return true;
    }
}

// A layout script uses the manager that owns it; any other script falls back to the target
// document's manager. Null when there is neither, which callers must test.
TScriptMgr* ExecManagerOf(CScript& script)
{
    auto* layoutScript = dynamic_cast<TScript*>(&script);
    if (layoutScript && layoutScript->GetOwner())
        return layoutScript->GetOwner();
    CKZMDoc* doc = GetScriptServices().GetTargetDoc();
    return doc ? &doc->GetLayout().GetScripts() : nullptr;
}

CKZMView* ExecTargetView()
{
    CKZMDoc* doc = GetScriptServices().GetTargetDoc();
    return doc ? doc->GetFirstView() : nullptr;
}

// Runs the statement on its target train and then on the partner train found through the layout
// links, if there is one. Without a target nothing happens.
void ExecTrainStatement(const ScrStatement& s)
{
    Train* train = s.target;
    if (!train)
        return;
    train->RunScriptStatement(s);
    if (Layout* layout = train->GetOwner() ? train->GetOwner()->GetLayout() : nullptr)
        if (Train* partner = GetLayoutLinks().FindPartnerTrain(layout, train, nullptr))
            partner->RunScriptStatement(s);
    // These commands also tell the document that its trains changed. The document is looked up
    // from the train, not taken from the script services, since the train need not belong to the
    // target document.
    switch (s.entry.cmdId) {
    case SCR_CMD_FORWARD: case SCR_CMD_REVERSE: case SCR_CMD_UNCOUPLE: case SCR_CMD_LOAD:
    case SCR_CMD_UNLOAD:
        if (CKZMDoc* doc = FindDocOfTrain(train))
            doc->TrainsChanged(true);
        break;
    default:
        break;
    }
}

// SET has no execution of its own: the text is rewritten as a LET assignment and run as one. An
// empty rewrite means that no name could be split off, and is reported as incomplete.
void ExecSet(CScript& script, const CString& raw)
{
    const CString let = SetToLetText(raw);
    if (let.IsEmpty()) {
        ReportScriptError("Incomplete SET command: " + raw);
    } else if (!script.ExecLet(let)) {
        ReportScriptError("Error executing SET via LET: " + let);
    }
    if (StrStartsWith(let, "tracklabelparams", true))
        if (CKZMDoc* doc = GetScriptServices().GetTargetDoc())
            doc->GetLayout().GetTracks().DeleteLabelFont(false);
}

// The script gets the first chance at the statement, and only what it declines reaches the switch.
// The args are the substituted text and raw is the text as written; they are the same for
// statements that ExecSubstitutes excludes.
void ExecLanguage(CScript& script, ScrStatement& s, const CString& raw, const CString& args)
{
    if (script.ExecOwnStatement(s, args))
        return;
    ScriptServices& services = GetScriptServices();
    switch (s.entry.cmdId) {
    case 0:
    case SCR_CMD_CALL: case SCR_CMD_PROC: case SCR_CMD_ENDPROC:
        return;
    case SCR_CMD_THROW: {
        int jxn = 0;
        int route = -1;
        if (!ParseOneOrTwoNumbers(args, jxn, route)) {
            ReportScriptError("THROW requires one or two numeric arguments");
            return;
        }
        if (CKZMView* view = ExecTargetView())
            view->ThrowJunction(jxn, false, route, true);
        return;
    }
    case SCR_CMD_ROTATE: {
        // The direction is 1 when CCW occurs anywhere in the argument, in either case, and 0
        // otherwise.
        const int direction = StrContains(args, "CCW", true) ? 1 : 0;
        int table = 0;
        int jxn = -1;
        if (!ParseOneOrTwoNumbers(args, table, jxn)) {
            ReportScriptError("ROTATE requires one or two numeric arguments");
            return;
        }
        if (CKZMView* view = ExecTargetView())
            view->RotateTableToTrack(table, jxn, direction);
        return;
    }
    case SCR_CMD_SET:
        ExecSet(script, raw);
        return;
    case SCR_CMD_ECHO:
        // A test statement is carried by an ECHO, so it runs here and its text is still shown as
        // output afterwards.
        if (IsJtestStatement(s))
            ExecJtestCommand(script, s);
        services.ShowOutput(script.ExpandMessageText(raw), SCR_OUT_SCRIPT);
        return;
    case SCR_CMD_DRIVE: {
        CString block;
        CString train;
        // The block and train are left pending in the manager, where they stay until ENDDRIVE
        // clears them; nothing is driven at this point.
        if (script.ExtractDriveBlock(s.entry, block, train))
            if (TScriptMgr* mgr = ExecManagerOf(script))
                mgr->SetDrivePending(block, train);
        return;
    }
    case SCR_CMD_ENDDRIVE:
        if (TScriptMgr* mgr = ExecManagerOf(script))
            mgr->ClearDrivePending();
        return;
    case SCR_CMD_INPUT:
        script.ExecInput(args, [&services](const CString& prompt, const CString& caption, CString& value) {
            return services.AskText(prompt, caption, value);
        });
        return;
    case SCR_CMD_NOTE:
        services.ExecNote(script.ExpandMessageText(raw), false);
        return;
    case SCR_CMD_NOTEBOX:
        services.ExecNote(script.ExpandMessageText(raw), true);
        return;
    case SCR_CMD_START:
        services.ExecStart(args, s.target);
        return;
    case SCR_CMD_SOUND:
        services.ExecSound(args);
        return;
    case SCR_CMD_RESET:
        script.ReloadPreference(args);
        return;
    case SCR_CMD_TIMESTAMP:
        services.ShowOutput(services.ExecTimestamp(args), SCR_OUT_SCRIPT);
        return;
    case SCR_CMD_LAUNCH:
        services.ExecLaunch(args);
        return;
    default:
        ExecTrainStatement(s);
        return;
    }
}

// The car of the train with that label, or with that number.
int FindCarIndexForScript(Train& train, const CString& label)
{
    // Label and number are tested together on each car, so the first car in train order wins. With
    // the text 12, a car numbered 12 at index 1 is chosen before a car labelled "12" at index 3.
    // The result is -1 when none matches.
    int32_t number = 0;
    const bool byNumber = ParseLongStrict(label, number);
    for (int i = 0; i < train.GetCarCount(); ++i) {
        Car* car = train.GetCar(i);
        if (car && (StrEqual(car->GetLabel(true), label, true) || (byNumber && car->id == number)))
            return i;
    }
    return -1;
}

void ExecMenuStatement(ScrStatement& s, const CString& args)
{
    CKZMDoc* doc = GetScriptServices().GetTargetDoc();
    switch (s.entry.cmdId) {
    case SCR_MENU_SELECT_CAR: {
        // The document's car commands 700 to 799 select a car of its
        // selected train.
        Train* train = doc ? doc->GetLayout().GetTrains().GetSelectedTrain() : nullptr;
        const int index = train ? FindCarIndexForScript(*train, args) : -1;
        // Only a hundred command numbers are set aside for cars, so index 12 runs command 712
        // while index 100 would leave the range and is ignored.
        if (index >= 0 && index < 100)
            GetScriptServices().RunMenuCommand(SCR_MENU_SELECT_CAR + index, CString());
        return;
    }
    case SCR_MENU_SELECT_TRAIN:
        if (doc) {
            Trains& trains = doc->GetLayout().GetTrains();
            // FindTrain yields the train itself but SelectTrain wants its position, hence the
            // search through the list.
            if (Train* train = trains.FindTrain(args))
                for (int i = 0; i < trains.GetCount(); ++i)
                    if (trains.GetTrainAt(i) == train) {
                        doc->SelectTrain(i);
                        break;
                    }
        }
        return;
    default:
        // With an argument, the document's text commands are tried first, then the file commands;
        // the first that accepts the statement ends it. Otherwise, and for every statement without
        // an argument, the plain menu command runs.
        if (!args.IsEmpty() && doc && RunDocTextCommand(*doc, s.entry.cmdId, args))
            return;
        if (!args.IsEmpty() && GetScriptServices().ExecFileCommand(s.entry.cmdId, args))
            return;
        GetScriptServices().RunMenuCommand(s.entry.cmdId, args);
        return;
    }
}

} // namespace

// Surrounding blanks and quotes are dropped, and a relative name is taken from the layout's
// folder: for C:\Lines\a.kzm the text sub\..\b.kzm gives C:\Lines\b.kzm. The path is normalised as
// text only, without looking at the disk. Empty when there is no name, or when a relative name
// meets a layout without a file.
CString ResolveScriptPath(const CString& layoutPath, const CString& text)
{
    namespace fs = std::filesystem;
    CString name = text;
    name.Trim();
    StrUnquote(name);
    if (name.IsEmpty())
        return CString();
    fs::path where(name.str());
    if (!where.is_absolute()) {
        if (layoutPath.IsEmpty())
            return CString();
        where = fs::path(layoutPath.str()).parent_path() / where;
    }
    return CString(where.lexically_normal().string());
}

// Fills in either the error or the path, never both, so a caller can tell a refusal by its error
// text.
ScriptSaveTarget ResolveScriptSaveAs(const CString& layoutPath, const CString& text)
{
    namespace fs = std::filesystem;
    ScriptSaveTarget target;
    CString name = text;
    name.Trim();
    StrUnquote(name);
    if (name.IsEmpty()) {
        target.error = "Save As requires a file name";
        return target;
    }
    const CString resolved = ResolveScriptPath(layoutPath, name);
    if (resolved.IsEmpty()) {
        target.error = "Save As needs a full path for a layout without a file: " + name;
        return target;
    }
    const fs::path where(resolved.str());
    const CString extension(where.extension().string());
    // Only the last extension counts, in either case: Yard.KZM passes and Yard.kzm.bak does not. A
    // bare .kzm is refused too, because a leading dot starts a name and not an extension.
    if (extension.CompareNoCase(".kzm") != 0 || where.stem().empty()) {
        target.error = "Save As writes layout files (.kzm) only: " + name;
        return target;
    }
    // The path is set even when it lies outside the layout's folder; that is only flagged. A
    // layout without a file has no folder, so every target counts as outside.
    target.path = resolved;
    // Links resolved: a linked subfolder that leads elsewhere is outside.
    target.outsideFolder =
        layoutPath.IsEmpty() || !IsPathInsideFolder(resolved, CString(fs::path(layoutPath.str()).parent_path().string()));
    return target;
}

ScriptServices& GetScriptServices()
{
    return g_scriptServices.Get();
}

ScriptServices* SetScriptServices(ScriptServices* services)
{
    return g_scriptServices.Set(services);
}

// Turns "N 5" into "N=5". A property such as "$P(3) 40" keeps its argument in the name and gives
// "$P(3)= 40". Empty when no name can be split off.
CString SetToLetText(const CString& setText)
{
    CString name;
    CString rest = setText;
    if (!setText.IsEmpty() && setText[0] == '$' && setText.Find('(') >= 0 && setText.Find(')') >= 0) {
        // A property with arguments: the name runs through the first ")".
        const int close = setText.Find(')');
        name = setText.Left(close + 1);
        rest = setText.Mid(close + 1);
    } else if (!SplitToken(name, rest, " =") || name.IsEmpty()) {
        return CString();
    }
    CString out;
    out.Format("%s=%s", name.c_str(), rest.c_str());
    return out;
}

CString FormatStatementEcho(const CScript& script, const ScrStatement& statement)
{
    CString lid;
    if (const auto* layoutScript = dynamic_cast<const TScript*>(&script))
        if (const Layout* layout = layoutScript->GetLayout())
            lid = layout->GetIdentifier();
    CString out;
    out.Format("%s(%03d) %s", lid.c_str(), statement.lineIndex, statement.source.c_str());
    return out;
}

// A message that starts with $INFO: is passed on without that six-character prefix and without the
// error heading. A null statement gives the heading without a line.
CString FormatScriptError(const ScrStatement* statement, const CString& message)
{
    if (StrStartsWith(message, "$INFO:", true))
        return message.Mid(6);
    CString out;
    if (statement)
        out.Format("SCRIPT ERROR at line %d: %s\r\n%s\r\n", statement->lineIndex + 1,
                   statement->source.c_str(), message.c_str());
    else
        out.Format("SCRIPT ERROR: %s\r\n", message.c_str());
    return out;
}

// Keeps a waiting loop from flooding the output. For a WHILE directly followed by its ENDWHILE,
// the first pair is echoed and moves the state from 0 to 1 to 2; further passes are then silent.
// Any other statement sets the state back to 0, so a loop with a body is echoed on every pass.
bool SuppressLoopEcho(const CString& source)
{
    if (StrStartsWith(source, "WHILE ", true)) {
        if (g_loopEchoState == 2)
            return true;
        g_loopEchoState = 1;
        return false;
    }
    if (StrStartsWith(source, "ENDWHILE", true)) {
        if (g_loopEchoState == 2)
            return true;
        if (g_loopEchoState == 1)
            g_loopEchoState = 2;
        return false;
    }
    g_loopEchoState = 0;
    return false;
}

void InstallScriptErrorReporter()
{
    // The statement is read when an error arrives, not when the callback is installed, so the
    // message names whatever is running then.
    SetScriptErrorCallback([](const CString& message) {
        GetScriptServices().ShowOutput(FormatScriptError(g_errorStatement, message), SCR_OUT_ERROR);
    });
}

// Echoes the statement, makes the script current for the variables, then runs it in place or
// through a dispatcher. Every way out must clear g_errorStatement, or a later error would be
// blamed on this statement.
void ExecuteStatement(CScript& script, ScrStatement& statement)
{
    const Settings& settings = GetSettings();
    // SuppressLoopEcho changes its state, so its place in this condition matters: it also sees
    // inserted statements, which are never echoed, but sees nothing while the setting is off.
    if (settings.GetBool(SettingNo::SchWndShowScriptCmds) && !SuppressLoopEcho(statement.source) &&
        !statement.inserted)
        GetScriptServices().ShowOutput(FormatStatementEcho(script, statement),
                                       statement.entry.kind == SCR_ENTRY_COMMENT ? SCR_OUT_COMMENT : SCR_OUT_ECHO);
    // A callback that is already installed is left in place.
    if (!HasScriptErrorCallback())
        InstallScriptErrorReporter();
    g_errorStatement = &statement;
    static ScrVariableMgr& vars = GetScriptVariables(); // one table for the program's life
    // Both the shared table and the script's own locals must point at this script; if either does
    // not, it is made current again.
    if (vars.GetCurrentScript() != &script || script.locals.GetCurrentScript() != &script)
        vars.SetCurrentScript(&script);

    // Flow statements and LETs run in place substitute nothing first.
    if (statement.runsInPlace && statement.entry.kind == SCR_ENTRY_COMMAND) {
        switch (statement.entry.cmdId) {
        case SCR_CMD_LET:
            script.ExecLet(statement);
            g_errorStatement = nullptr;
            return;
        case SCR_CMD_IF: case SCR_CMD_ELSEIF:
            script.ExecIfOf(statement.entry, &statement);
            g_errorStatement = nullptr;
            return;
        case SCR_CMD_ELSE:
            script.ExecIfOf(statement.entry, nullptr);
            g_errorStatement = nullptr;
            return;
        case SCR_CMD_ENDIF:
            g_errorStatement = nullptr; // nothing to do
            return;
        case SCR_CMD_WHILE:
            script.ExecLoopOf(statement.entry, &statement);
            g_errorStatement = nullptr;
            return;
        case SCR_CMD_ENDWHILE: case SCR_CMD_BREAK: case SCR_CMD_CONTINUE:
            script.ExecLoopOf(statement.entry, nullptr);
            g_errorStatement = nullptr;
            return;
        default:
            break;
        }
    }

    // A substituted text takes the argument's place while the statement
    // runs; the text as written waits in the saved argument.
    const bool substitutes = ExecSubstitutes(statement);
    // The order matters: the written text is saved before the description is overwritten, and raw
    // then refers to the saved copy while args refers to the live description.
    if (substitutes)
        statement.entry.savedArg = statement.entry.description;
    const CString& raw = substitutes ? statement.entry.savedArg : statement.entry.description;
    if (substitutes)
        statement.entry.description = vars.SubstituteVariables(raw);
    const CString& args = statement.entry.description;

    switch (statement.entry.kind) {
    case SCR_ENTRY_MENU_COMMAND:
        ExecMenuStatement(statement, args);
        break;
    case SCR_ENTRY_COMMAND:
        ExecLanguage(script, statement, raw, args);
        break;
    case SCR_ENTRY_COMMENT:
        if (settings.GetBool(SettingNo::SchWndShowScriptComments) && !StrStartsWith(statement.source, "**"))
            GetScriptServices().ShowOutput(statement.source, SCR_OUT_COMMENT);
        break;
    default:
        break;
    }
    // Puts the written text back, so that the next pass through a loop substitutes the current
    // values and not those of this pass.
    if (substitutes)
        statement.entry.description = raw;
    g_errorStatement = nullptr;
}

void SetLastScriptKey(int keyCode)
{
    g_lastScriptKey = keyCode;
}

int GetLastScriptKey()
{
    return g_lastScriptKey;
}

// A script with an owner is stepped through its manager, one without is stepped directly; both run
// their statements through ExecuteStatement.
void AppStatementExecutor::StepScript(TScript& script, Train& train)
{
    const ScrExecutor exec = ExecuteStatement;
    if (TScriptMgr* mgr = script.GetOwner())
        mgr->StepScript(script, exec, &train);
    else
        script.Step(exec, &train);
}

AppStatementExecutor& GetAppStatementExecutor()
{
    static AppStatementExecutor executor;
    return executor;
}

// The first call and RESET start the clock. Calls at 1000, 1500 and 3000 ms give elapsed 0, 500
// and 1500 with totals of 0.00, 0.50 and 2.00 sec; m_last must be read before it is overwritten.
CString ScriptTimestamp::Next(const CString& text, uint64_t nowMs, const CString& dateText)
{
    CString trimmed = text;
    trimmed.Trim();
    uint64_t elapsed = 0;
    if (!m_reset || trimmed.CompareNoCase("RESET") == 0) {
        m_reset = true;
        m_start = nowMs;
    } else {
        elapsed = nowMs - m_last;
    }
    m_last = nowMs;
    const uint64_t total = nowMs - m_start;
    CString out;
    // Both figures are cut to 32 bits, so the total starts again from zero after about 49.7 days.
    out.Format("%s  elapsed=%u ms  total=%0.2f sec", dateText.c_str(), static_cast<unsigned>(elapsed),
               static_cast<double>(static_cast<uint32_t>(total)) / 1000.0);
    return out;
}
