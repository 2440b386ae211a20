/*
 * Carries out what scripts ask of the application: output, sounds, train starts, programs, notes
 * and file commands, and also makes the tick's script calls. GetTargetDoc ties a statement to the
 * layout being stepped, so a script in a background layout acts on its own trains. Launching a
 * program and saving outside the layout's folder first pass AllowedForLayout, which remembers each
 * yes. Opening and reloading a layout are queued through PostOutsideTickForScript, because the
 * running statement belongs to a layout that may go away. RegisterScriptServices has to run before
 * scripts can reach these objects.
 */
#include "app/AppScriptServices.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <vector>

#include <wx/weakref.h>

#include "MessageBox.h"
#include "app/AppScriptNotes.h"
#include "app/AppTickServices.h"
#include "app/AppWindowServices.h"
#include "app/CommandImages.h"
#include "app/KZMApp.h"
#include "app/SoundMgr.h"
#include "app/ToolbarImages.h"
#include "doc/KZMDoc.h"
#include "doc/KZMDocManager.h"
#include "foundation/CTime.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "foundation/TextForms.h"
#include "foundation/Tokenizer.h"
#include "kit/BitmapResources.h"
#include "kit/CommandIds.h"
#include "kit/InputDlg.h"
#include "kit/WinUtils.h"
#include "ops/TrackLocn.h"
#include "panels/CtlPanelMgr.h"
#include "script/OutputCapture.h"
#include "script/ScriptDlg.h"
#include "script/ScriptErrors.h"
#include "script/TScript.h"
#include "script/TScriptMgr.h"
#include "track/Layout.h"
#include "track/LayoutUnits.h"
#include "trains/StationTracker.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace {

// A statement that closes or reloads layouts acts once it has returned and
// no tick is stepping them: even a statement run outside the tick (a layout
// being opened runs its start-up subroutine) belongs to a layout's script.
void PostOutsideTickForScript(CKZMApp& app, std::function<void()> action)
{
    // Two waits in a row: CallAfter lets the present statement return to the event loop, then
    // RunOutsideTick holds the action until no tick is in the way. The application is captured by
    // reference and must outlive the queued call; the action itself is moved in.
    app.CallAfter([&app, action = std::move(action)] { app.RunOutsideTick(action); });
}

} // namespace

CKZMDoc* CAppScriptServices::GetTargetDoc()
{
    CKZMApp* app = GetKZMApp();
    if (!app)
        return nullptr;
    // The stepped layout wins over the active one, as the two differ when a layout in the
    // background is being stepped.
    if (CKZMDoc* stepped = app->GetSteppedDoc())
        return stepped;
    return app->GetActiveDoc(true);
}

bool CAppScriptServices::IsOutputShown(int kind)
{
    const Settings& settings = GetSettings();
    switch (kind) {
    case SCR_OUT_STATION:
        return settings.GetBool(SettingNo::SchWndShowStations);
    case SCR_OUT_SCRIPT:
    // Errors share the setting of script output, so turning that off hides both.
    case SCR_OUT_ERROR:
        return settings.GetBool(SettingNo::SchWndShowScripts);
    case SCR_OUT_COMMENT:
        return settings.GetBool(SettingNo::SchWndShowScriptComments);
    case SCR_OUT_ECHO:
        return settings.GetBool(SettingNo::SchWndShowScriptCmds);
    // A kind without a setting of its own is shown.
    default:
        return true;
    }
}

void CAppScriptServices::ShowOutput(const CString& text, int kind)
{
    // A batch run takes every text, shown or not.
    if (CaptureOutput(text))
        return;
    if (IsOutputShown(kind))
        GetAppWindowServices().ShowOutput(text, kind);
}

bool CAppScriptServices::AskText(const CString& prompt, const CString& caption, CString& value)
{
    // InputText takes the value first, then the caption, then the prompt, which is not the order
    // of this method's parameters.
    return InputText(value, caption, prompt);
}

bool CAppScriptServices::ExecSound(const CString& text)
{
    CString name = text;
    name.Trim();
    if (name.IsEmpty()) {
        ReportScriptError("SOUND requires filename");
        return false;
    }
    if (StrStartsWith(name, "STOP", true)) {
        theSoundMgr.PlayTrainFile(CString(), false);
        return true;
    }
    // The space is part of the test. The text is already trimmed, so a bare "LOOP" does not match
    // and is looked up as a file name.
    const bool loop = StrStartsWith(name, "LOOP ", true);
    if (loop)
        name = name.Mid(5);
    std::error_code ec;
    CString path = name;
    // The name is tried as given first, then in the Sounds folder: "bell" becomes
    // "/Sounds/bell.wav" under the data folder, and "bell.wav" gets no second ending. The error
    // code keeps a bad path from throwing.
    if (!std::filesystem::is_regular_file(path.str(), ec)) {
        if (!StrEndsWith(name, ".wav", true))
            name += ".wav";
        path = GetAppDataFolder() + "/Sounds/" + name;
    }
    if (!std::filesystem::is_regular_file(path.str(), ec)) {
        ReportScriptError("Sound file not found: " + path);
        return false;
    }
    theSoundMgr.PlayTrainFile(path, loop);
    return true;
}

// Finds the train by name in the target layout. One with a script has that script set back to its
// beginning; one without is given a speed. False goes with a reported error, while a call with no
// layout at all quietly returns true.
bool CAppScriptServices::ExecStart(const CString& text, Train* caller)
{
    CString rest = text;
    CString name;
    if (!SplitToken(name, rest, " \t\n") || name.IsEmpty()) {
        ReportScriptError("START requires train name");
        return false;
    }
    CKZMDoc* doc = GetTargetDoc();
    if (!doc)
        return true;
    Train* train = doc->GetLayout().GetTrains().FindTrain(name);
    if (!train) {
        ReportScriptError("Train not found: " + name);
        return false;
    }
    // A train may not restart the script that is executing this very statement. A null caller
    // never matches, because the train is known to exist here.
    if (train == caller) {
        ReportScriptError("START command attempting to start calling train " + name);
        return false;
    }
    // A running script is suspended before its position is reset and it is compiled again. A speed
    // in the statement is not read on this path.
    if (train->HasScript()) {
        TScript* script = train->GetScript();
        if (script->IsRunning())
            script->Suspend();
        script->current = 0;
        script->Compile();
        return true;
    }
    rest.Trim();
    double mph = 5;
    int32_t whole = 0;
    // Whole numbers are tried first, then decimals: "12" gives 12 and "7.5" gives 7.5. Text that
    // neither parser accepts gives 5, set again in case the failed parse changed the value.
    if (ParseLongStrict(rest, whole))
        mph = whole;
    else if (!ParseDoubleStrict(rest, mph))
        mph = 5;
    train->SetDesiredSpeed(MphToRRUPerSec(mph));
    train->ApplySpeed();
    return true;
}

CString CAppScriptServices::ExecTimestamp(const CString& text)
{
    // The steady clock supplies the milliseconds because it does not jump when the system time is
    // set. The time of day is used just for the formatted text.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const uint64_t ms = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    return m_timestamp.Next(text, ms, FormatTimestamp(CTime::GetCurrentTime()));
}

// Answers from the remembered set when it can and asks the user otherwise. The key is the layout's
// file plus the exact text, so "prog a" and "prog b" are two questions. A refusal is not stored,
// so the same request asks again next time.
bool CAppScriptServices::AllowedForLayout(const CString& what, const CString& question)
{
    CKZMDoc* doc = GetTargetDoc();
    const CString layoutPath = doc ? doc->GetLayout().GetFilePath() : CString();
    // A layout without a file has no key to remember an answer under, so it is refused without
    // asking.
    if (layoutPath.IsEmpty() || !GetMessageBoxService())
        return false;
    std::set<CString>& allowed = m_allowed[layoutPath];
    if (allowed.count(what))
        return true;
    // The second button, No, is the default, so pressing Enter without reading refuses.
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return false;
    allowed.insert(what);
    return true;
}

void CAppScriptServices::ExecLaunch(const CString& text)
{
    CString command = text;
    command.Trim();
    if (command.IsEmpty())
        return;
    CKZMDoc* doc = GetTargetDoc();
    const CString layout = doc ? doc->GetLayout().GetFilePath() : CString("(no layout)");
    // The trimmed command is the key, so blanks around it do not bring up a second question.
    if (!AllowedForLayout(command, "A script of the layout\n" + layout + "\nwants to run:\n\n" + command +
                                       "\n\nAllow this command for this layout?")) {
        ReportScriptError("LAUNCH refused: " + command);
        return;
    }
    CString program;
    CString rest = command;
    // Splits at the first space and passes everything after it as a single argument: "prog a b"
    // runs prog with the one argument "a b".
    SplitToken(program, rest, " ");
    std::vector<CString> arguments;
    rest.Trim();
    if (!rest.IsEmpty())
        arguments.push_back(rest);
    if (!LaunchProgram(program, arguments))
        ReportScriptError("LAUNCH failed: " + command);
}

void CAppScriptServices::ExecNote(const CString& text, bool asBox)
{
    ExecNoteStatement(text, asBox);
}

// True means the command has been dealt with, even when it was refused or failed, so that no
// dialog follows. False leaves it to the ordinary command.
bool CAppScriptServices::ExecFileCommand(int command, const CString& args)
{
    if (command == kScriptCmdFileOpen)
        return OpenLayoutForScript(args);
    if (command != kScriptCmdFileSaveAs)
        return false;
    CKZMDoc* doc = GetTargetDoc();
    if (!doc)
        return true; // nothing to save; no dialog in the middle of a script
    const CString layoutPath = doc->GetLayout().GetFilePath();
    const ScriptSaveTarget target = ResolveScriptSaveAs(layoutPath, args);
    if (!target.error.IsEmpty()) {
        ReportScriptError(target.error);
        return true;
    }
    // The resolved path is the key of the permission, so another file outside the folder asks
    // again. A target inside the folder needs no question.
    if (target.outsideFolder &&
        !AllowedForLayout(target.path, "A script of the layout\n" + (layoutPath.IsEmpty() ? CString("(no file)") : layoutPath) +
                                           "\nwants to save it outside its folder as:\n\n" + target.path +
                                           "\n\nAllow saving there for this layout?")) {
        ReportScriptError("Save As refused: " + target.path);
        return true;
    }
    // The new path is set before the save is tried, so the earlier name is kept here to be put
    // back on failure.
    const wxString before = doc->GetFilename();
    doc->SetPathName(target.path, false);
    if (!doc->OnSaveDocument(wxString::FromUTF8(target.path.c_str()))) {
        doc->SetFilename(before, true); // the layout keeps the file it came from
        ReportScriptError("Save As failed: " + target.path);
    }
    return true;
}

bool CAppScriptServices::OpenLayoutForScript(const CString& args)
{
    CKZMApp* app = GetKZMApp();
    CKZMDoc* active = app ? app->GetActiveDoc(true) : nullptr;
    const CString path = ResolveScriptPath(active ? active->GetLayout().GetFilePath() : CString(), args);
    std::error_code ec;
    if (!app || path.IsEmpty() || !std::filesystem::is_regular_file(path.str(), ec))
        return false; // the ordinary File Open with its dialog
    // An open layout of that file closes first: never inside the tick that
    // may be stepping it, and with unsaved changes only as the user says.
    PostOutsideTickForScript(*app, [path] {
        // Looked up by path when the action runs, not captured earlier, since the layout may have
        // been closed in the meantime.
        if (CKZMDoc* open = FindDocByPath(path)) {
            // Asks about unsaved changes; a false answer leaves the layout open and drops the
            // whole request.
            if (open->IsModified() && !open->OnSaveModified()) {
                ReportScriptError("File Open refused: the layout " + path + " has unsaved changes");
                return;
            }
            // The user has already decided, so the mark is cleared to keep the closing from asking
            // a second time.
            open->Modify(false);
        }
        CKZMApp* owner = GetKZMApp();
        CKZMDocManager* manager = owner ? owner->DocManager() : nullptr;
        if (!manager)
            return;
        // Looked up again instead of reusing the pointer from before the question was shown.
        if (CKZMDoc* open = FindDocByPath(path))
            manager->CloseDocument(open, true);
        if (!manager->CreateDocument(wxString::FromUTF8(path.c_str()), wxDOC_SILENT))
            ReportScriptError("File Open failed: " + path);
    });
    // True says that the opening is queued, not that it worked; a later failure is reported from
    // the queued action.
    return true;
}

void CAppScriptServices::RunMenuCommand(int command, const CString& /*args*/)
{
    CKZMApp* app = GetKZMApp();
    if (!app)
        return;
    if (command == ID_CLOSE_ALL) {
        // Close All asks about every changed layout itself.
        app->PostMainCommand(UiIdForStockCommand(command));
        return;
    }
    if (command != ID_REVERT_TO_SAVED) {
        app->SendMainCommand(UiIdForStockCommand(command));
        return;
    }
    // Reloading inside a statement would pull the layout from under the
    // tick: every train and script stops first, the reload comes after. The
    // layout reloaded is the one whose script asked, not the active one.
    app->PostMainCommand(UiIdForStockCommand(ID_STOP_ALL));
    // The target is fixed now, while the stepped layout is still known. The weak reference turns
    // null if that document is destroyed before the action runs, and the reload is then dropped.
    const wxWeakRef<CKZMDoc> doc(GetTargetDoc());
    PostOutsideTickForScript(*app, [app, doc] {
        if (!doc)
            return;
        if (doc->IsModified()) {
            const CString question = "A script wants to reload the layout\n" + doc->GetDocumentPath() +
                                     "\nfrom its file. Its unsaved changes would be lost.\n\nReload it?";
            // Where no box can be shown the answer counts as no, so unsaved changes are never
            // dropped unasked.
            if (!GetMessageBoxService() ||
                AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) {
                ReportScriptError("Revert to Saved refused: the layout has unsaved changes");
                return;
            }
        }
        app->RevertDocument(*doc);
    });
}

StatementExecutor* CAppTickServices::GetStatementExecutor()
{
    return &GetAppStatementExecutor();
}

void CAppTickServices::StartPendingDrive(CKZMDoc& doc)
{
    TScriptMgr& scripts = doc.GetLayout().GetScripts();
    if (!scripts.IsDrivePending())
        return;
    // Cleared before the start, so one request starts the drive block once and a request made
    // during the start is not wiped out.
    scripts.ClearDrivePending();
    scripts.StartDriveBlock(nullptr);
}

bool CAppTickServices::TakeScriptEndedNote(CKZMDoc& doc)
{
    return doc.GetLayout().GetScripts().TakeChanged();
}

void CAppTickServices::StepScripts(CKZMDoc& doc, Train* selected)
{
    TScriptMgr& scripts = doc.GetLayout().GetScripts();
    // The current script steps before the immediate ones, and both run their statements through
    // ExecuteStatement.
    scripts.StepCurrentScript(ExecuteStatement);
    scripts.StepImmediateScripts(ExecuteStatement, selected);
}

CString FormatStationEvent(Layout& layout, const Train& train, int row, bool arriving)
{
    const TrackLocnMgr* rows = layout.GetTrackLocnMgr();
    // Covers a layout without a location list and a row that was not found; the caller reads the
    // empty text as nothing to report.
    if (!rows || row < 0 || row >= rows->GetCount())
        return CString();
    const auto& locn = static_cast<const TrackLocn&>(rows->GetAt(row));
    CString text;
    text.Format(arriving ? "%s: %s arriving at %s [%s]" : "%s: %s departing %s [%s]",
                layout.GetClock().GetTimeText().c_str(), train.GetDisplayName().c_str(),
                locn.location.c_str(), locn.label.c_str());
    return text;
}

void CAppTickServices::ReportStationEvents(CKZMDoc& doc, Train& train)
{
    Layout& layout = doc.GetLayout();
    const TrackLocnMgr* rows = layout.GetTrackLocnMgr();
    StationTracker& tracker = train.GetStationTracker();
    // Departures go first, so a train that left one station and reached another within the same
    // step is listed in that order.
    for (const bool arriving : {false, true}) {
        if (arriving ? !tracker.HasArrived() : !tracker.HasDeparted())
            continue;
        // The tracker's flag asks for the departure row, hence the negation.
        const int row = tracker.FindStationIndex(!arriving, layout.GetTracks());
        const CString text = FormatStationEvent(layout, train, row, arriving);
        if (text.IsEmpty())
            continue;
        AppScriptServices().ShowOutput(text, SCR_OUT_STATION);
        // The list and the row need no test here: FormatStationEvent gives text only when the list
        // exists and the row is in range.
        const CString sound = static_cast<const TrackLocn&>(rows->GetAt(row)).sound;
        // A departure plays without a file name, while an arrival plays only when its location
        // names a sound.
        if (!arriving)
            PlayLayoutSound(false, CString());
        else if (!sound.IsEmpty())
            PlayLayoutSound(true, sound);
    }
}

void CAppScriptRunControl::StopScripts(TScriptMgr& scripts)
{
    scripts.StopScripts(0);
}

void CAppScriptRunControl::RefreshPanels()
{
    GetCtlPanelMgr().Refresh();
}

TrainPlacement* CAppScriptRunControl::GetRewindPlacement(Layout& layout)
{
    // The pointer leads into the rewind point held by the layout's scripts, so the caller does not
    // own it and must not keep it longer than the layout.
    TrainPlacement& placement = layout.GetScripts().GetRewindPoint().GetPlacement();
    return placement.IsEmpty() ? nullptr : &placement;
}

bool CAppScriptRunControl::HasExchangedCars(const Layout& layout)
{
    return layout.IsLinkedMarked();
}

void CAppScriptRunControl::PushRewindTask(CKZMDoc& doc)
{
    RunControlServices::PushRewindTask(doc);
    doc.GetLayout().GetScripts().GetRewindPoint().SetTrainsInPlace(true);
}

CAppScriptServices& AppScriptServices()
{
    // Made on the first call and shared from then on, so the permissions given and the timestamp
    // state last until the program ends.
    static CAppScriptServices services;
    return services;
}

CAppScriptRunControl& AppScriptRunControl()
{
    static CAppScriptRunControl services;
    return services;
}

void RegisterScriptServices()
{
    SetScriptServices(&AppScriptServices());
    SetRunControlServices(&AppScriptRunControl());
    InstallScriptEditorHooks();
    // The script editor's buttons show the tool bar's pictures.
    const std::pair<int, const char*> pictures[] = {{IDB_SCRIPT_PLAY, "script-play"},
                                                    {IDB_SCRIPT_STOP, "script-stop"},
                                                    {IDB_SCRIPT_REWIND, "script-rewind"},
                                                    {IDB_SCRIPT_RECORD, "record"}};
    // Each picture is made when its maker is called, not here. The lambda copies the pointer,
    // which stays valid after the array is gone because it points to a string literal.
    for (const auto& [id, name] : pictures)
        RegisterBitmapResourceMaker(id, [name = name] { return ToolbarImage(name, wxSize(16, 16)).GetBitmap(wxSize(16, 16)); });
    // Script errors go to a message box until the first statement runs,
    // which installs the reporter to the output.
}
