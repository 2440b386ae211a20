// The layout-wide, script and operations commands of the document's index.
#include "doc/LayoutCommands.h"

#include <system_error>

#include <wx/dialog.h>
#include <wx/docview.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "MessageBox.h"
#include "doc/Backups.h"
#include "doc/DocCommands.h"
#include "doc/DocServices.h"
#include "doc/KZMDoc.h"
#include "doc/RunCommands.h"
#include "doc/ShellServices.h"
#include "doc/TrainOpsServices.h"
#include "foundation/FileRefs.h"
#include "foundation/FileUtil.h"
#include "foundation/QXElement.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "foundation/StringMatrix.h"
#include "kit/CommandIds.h"
#include "kit/InputDlg.h"
#include "kit/ModelessMgr.h"
#include "kit/ServiceSlot.h"
#include "ops/AdvOpsMgr.h"
#include "script/TScriptMgr.h"
#include "track/Layout.h"
#include "track/Tracks.h"
#include "trains/Train.h"
#include "trains/TrainPlacement.h"
#include "trains/Trains.h"
#include "view/DisplayFlags.h"
#include "view/KZMView.h"

namespace {

// A function-local static is built on the first call, so code that runs during static
// initialisation in another source file can already reach the slot.
ServiceSlot<LayoutCommandServices>& LayoutCommandSlot()
{
    static ServiceSlot<LayoutCommandServices> slot;
    return slot;
}

// Besides naming the table entries, these ids tell commands apart where one handler serves
// several: OnSetRewind compares its id, and ScriptKindOf turns the script ids into kinds.
enum : int {
    ID_SAVE = wxID_SAVE,
    ID_SAVE_AS = wxID_SAVEAS,
    ID_LAYOUT_PROPERTIES = 32818,
    ID_EXPORT_IMAGE = 33065,
    ID_PUBLISH = 33059,
    ID_RESTORE_POSITIONS = 366,
    ID_SAVE_POSITIONS = 367,
    ID_CLEAR_REWIND = 368,
    ID_SET_REWIND_QUIETLY = 354,
    ID_SET_REWIND = 33025,
    ID_SCRIPT_RECORD = 33022,
    ID_SCRIPT_PLAY = 32994,
    ID_SCRIPT_STOP = 32995,
    ID_SCRIPT_REWIND = 32996,
    ID_SCRIPT_EDIT = 32997,
    ID_SCRIPT_REMOVE = 33040,
    ID_SCRIPT_CENTRAL_REFRESH = 33024,
    ID_COMMAND_BOX = 33597,
    ID_FIRST_SWITCHLIST = 33638,
    ID_NEXT_SWITCHLIST = 33047,
    ID_TRAIN_GENERATOR = 32936,
};

// The page of the layout in the properties sheet.
constexpr int kLayoutPropertiesPage = 3;
// Pairs of description and pattern separated by bars, with a double bar as the end mark; the
// saving and the restoring dialog share it.
constexpr const char* kSituationFilter = "Situation files (*.xml)|*.xml|All Files (*.*)|*.*||";
// ComposeSituationText writes this root name and RestoreSituationText demands it, ignoring case,
// so a changed name would make situation files saved earlier unreadable.
constexpr const char* kSituationElement = "start_positions";

// --- Save, properties, export, publishing, modules

void OnSave(CKZMDoc& doc, int)
{
    SaveLayoutCommand(doc);
}

void OnLayoutProperties(CKZMDoc& doc, int)
{
    GetTrainOpsServices().OpenPropertySheet(doc, kLayoutPropertiesPage);
}

// The wizard keeps its settings inside the services object, so the export must follow on the same
// services; a cancelled wizard exports nothing.
void OnExportImage(CKZMDoc& doc, int)
{
    if (GetLayoutCommandServices().RunExportWizard(doc))
        GetLayoutCommandServices().ExportLayoutImage(doc);
}

void OnPublish(CKZMDoc& doc, int)
{
    GetLayoutCommandServices().RunPublishDialog(doc);
}

void UpdateHasContent(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    event.Enable(!doc.GetLayout().IsEmpty());
}

void OnModuleManager(CKZMDoc& doc, int)
{
    RunModuleManager(doc);
}

// --- situation files

void ShowProblem(const CString& text)
{
    AppMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

// The text is composed before the file dialog opens, so the file holds the positions at the moment
// of the command, whatever happens while the user picks a name.
void OnSavePositions(CKZMDoc& doc, int)
{
    Layout& layout = doc.GetLayout();
    const std::string text = ComposeSituationText(layout);
    IFolderBrowser* browser = GetFolderBrowser();
    if (!browser)
        return;
    const CString suggested = MakeSituationFileName(layout.GetName(), doc.GetDocumentPath());
    const CString path = browser->AskFileName(kSituationFilter, "xml", suggested, false);
    if (path.IsEmpty())
        return;
    // The error code is filled by the write and supplies the reason in the message; nothing in the
    // layout changes when the write fails.
    std::error_code error;
    if (!WriteFileSafely(path, text, &error)) {
        CString message;
        message.Format("Failed to save %s: %s.", path.c_str(), error.message().c_str());
        ShowProblem(message);
    }
}

void OnRestorePositions(CKZMDoc& doc, int)
{
    IFolderBrowser* browser = GetFolderBrowser();
    if (!browser)
        return;
    // Cuts the document path after its last slash to get the starting folder: "/a/b/c.kzm" has it
    // at index 4, and Left(5) gives "/a/b/". Without a slash the folder is empty and the dialog
    // gets the bare pattern "*.xml".
    CString folder = doc.GetDocumentPath();
    const int slash = folder.ReverseFind('/');
    folder = slash >= 0 ? folder.Left(slash + 1) : CString();
    const CString path = browser->AskFileName(kSituationFilter, "xml", folder + "*.xml", true);
    if (path.IsEmpty())
        return;
    const CString text = ReadTextFile(path, true, true);
    CString message;
    // An empty text stands for an unreadable file and for a file with nothing in it; both end
    // here, before the layout is touched.
    if (text.IsEmpty()) {
        message.Format("Cannot read the situation file %s.", path.c_str());
        ShowProblem(message);
        return;
    }
    // The result is not looked at, because a restore that succeeded may still carry a message
    // about some cars. The message alone decides whether the user is told something.
    RestoreSituationText(doc.GetLayout(), text, message);
    if (!message.IsEmpty())
        ShowProblem(message);
    // The refresh goes through the view's own event handling, as if chosen from the menu, and runs
    // before this handler returns. It also follows a failed restore.
    if (CKZMView* view = doc.GetFirstView()) {
        wxCommandEvent event(wxEVT_MENU, ID_REFRESH);
        view->ProcessEvent(event);
    }
}

// --- the rewind point

void OnClearRewind(CKZMDoc& doc, int)
{
    doc.GetLayout().GetScripts().GetRewindPoint().Clear();
}

// Serves both rewind commands; the id decides whether the save is a quiet one.
void OnSetRewind(CKZMDoc& doc, int id)
{
    GetLayoutCommandServices().SaveRewindPoint(doc, id == ID_SET_REWIND_QUIETLY);
}

void UpdateSetRewind(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    const RewindPoint& rewind = doc.GetLayout().GetScripts().GetRewindPoint();
    event.Enable(rewind.CanSet());
}

// --- the selected train's script

int ScriptKindOf(int id)
{
    // The kinds do not follow the order of the ids: play, 32994, is kind 2, while stop, 32995, is
    // kind 1. RunScriptCommand and GetScriptCommandState get the same number, so a command and its
    // enabled state cannot drift apart.
    switch (id) {
    case ID_SCRIPT_RECORD: return 0;
    case ID_SCRIPT_STOP: return 1;
    case ID_SCRIPT_PLAY: return 2;
    case ID_SCRIPT_REWIND: return 3;
    default: return -1;
    }
}

void OnScriptCommand(CKZMDoc& doc, int id)
{
    doc.RunScriptCommand(ScriptKindOf(id));
}

void UpdateScriptCommand(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    event.Enable(doc.GetScriptCommandState(ScriptKindOf(event.GetId())));
}

bool SelectedTrainHasEngine(const CKZMDoc& doc)
{
    const Train* train = GetSelectedTrain(doc);
    return train && train->HasEngine();
}

void UpdateRecord(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    // The same button ends a recording, with or without a selected train.
    event.Enable(GetTrainOpsServices().IsRecording() || SelectedTrainHasEngine(doc));
}

void UpdateHasEngine(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    event.Enable(SelectedTrainHasEngine(doc));
}

// Null without a selected train, so callers need just one test for "no train" and "no script".
TScript* SelectedTrainScript(CKZMDoc& doc)
{
    const Train* train = GetSelectedTrain(doc);
    return train ? doc.GetLayout().GetScripts().FindScriptOfTrain(train) : nullptr;
}

// Opens the editor on the selected train's script, first beginning a script for a train that has
// none. Choosing the command again brings the existing window forward instead of making a second
// one.
void OnEditScript(CKZMDoc& doc, int)
{
    Train* train = GetSelectedTrain(doc);
    if (!train)
        return;
    TScript* script = SelectedTrainScript(doc);
    if (!script) {
        // The rewind point is dealt with before the new script exists, so a user who declines
        // there leaves no empty script behind.
        TrainOpsServices& ops = GetTrainOpsServices();
        if (!ops.SaveRewindForNewScript(doc))
            return;
        script = ops.BeginNewScript(doc, *train);
        if (!script)
            return;
    }
    // The script holds on to its editor window, and that pointer decides whether one must be made.
    // If none can be made it stays null, and the step that shows the window is skipped.
    if (!script->editor) {
        wxWindow* editor = GetLayoutCommandServices().CreateScriptEditor(doc, *train, *script);
        if (editor) {
            script->SetEditorWindow(editor);
            // An empty rectangle means no placement is known, and the window then keeps the size
            // it was created with.
            const CRect& r = script->editorRect;
            if (!r.IsRectEmpty())
                editor->SetSize(r.left, r.top, r.Width(), r.Height());
        }
    }
    // New and existing editors both pass here: CreateScriptEditor hands over a window not shown
    // yet, and an open one may lie behind others.
    if (script->editor) {
        script->editor->Show();
        script->editor->Raise();
    }
    RefreshDocument(doc);
}

// Removes the script only if it has a positive number that the script manager's list knows. A
// script without text goes without a question; one with text needs a Yes.
void OnRemoveScript(CKZMDoc& doc, int)
{
    TScript* script = SelectedTrainScript(doc);
    TScriptMgr& scripts = doc.GetLayout().GetScripts();
    if (!script || script->number <= 0 || scripts.FindIndexById(script->number) < 0)
        return;
    // The number is copied while the script still exists; the pointer must not be used once
    // RemoveScript has run.
    const int id = script->number;
    if (!script->text.IsEmpty()) {
        CString question;
        question.Format("Are you sure you want to delete script %d?", id);
        if (AppMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }
    scripts.RemoveScript(id);
    RefreshDocument(doc);
}

void UpdateRemoveScript(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    event.Enable(SelectedTrainScript(doc) != nullptr);
}

void OnScriptCentralRefresh(CKZMDoc& doc, int)
{
    // Each link from view to sheet may be missing; then there is nothing on screen to refresh and
    // the command ends quietly.
    CKZMView* view = doc.GetFirstView();
    ModelessMgr* modeless = view ? view->GetModelessMgr() : nullptr;
    if (wxDialog* sheet = modeless ? modeless->FindSheet("Script Central") : nullptr)
        GetLayoutCommandServices().RefreshScriptCentral(*sheet);
}

void OnCommandBox(CKZMDoc& doc, int)
{
    RunCommandBox(doc);
}

// --- operations

int SwitchlistNumber(Layout& layout)
{
    // A layout without an operations manager counts as number 0, which lets callers take a number
    // before generating without testing for the manager.
    AdvOpsMgr* ops = layout.GetAdvOpsMgr();
    return ops ? ops->GetEngine().nSwitchlistNo : 0;
}

// A switchlist made without a car to move would leave the user looking at
// an empty grid: the engine says why, and how to go on.
void TellWhenSwitchlistIsEmpty(Layout& layout, int numberBefore)
{
    // The number tells whether a list was made at all. Going from 4 to 5 asks the engine for its
    // reason, and an empty reason means the list has cars to move; staying at 4 means no new list,
    // so nothing is said.
    AdvOpsMgr* ops = layout.GetAdvOpsMgr();
    if (!ops || ops->GetEngine().nSwitchlistNo == numberBefore)
        return;
    const CString why = ops->GetEngine().DescribeEmptySwitchlist();
    if (!why.IsEmpty())
        AppMessageBox(why.c_str(), unsigned(MB_OK) | MB_ICONINFORMATION);
}

// Prepares the layout, generates the first switchlist and sets up the screen for running it. The
// order matters: cars are excluded before the agent runs, the number to compare with is read
// between the agent and the generation, and the placement is saved before an active engine is
// chosen.
void OnFirstSwitchlist(CKZMDoc& doc, int)
{
    LayoutCommandServices& services = GetLayoutCommandServices();
    Layout& layout = doc.GetLayout();
    Trains& trains = layout.GetTrains();
    services.LogOps("---- PREP LAYOUT FOR FIRST SWITCHLIST");
    services.SetUpExcludedCars(layout);
    services.RunAgent(layout);
    // The preparation run starts the numbering afresh.
    const int numberBefore = SwitchlistNumber(layout);
    services.GenerateSwitchlist(layout);
    services.LogOps("Saving train and switch positions");
    services.SaveOpsPlacement(layout);
    // Without an engine for the switchlist, the active engine stays as it was at this step.
    CString label, trainName;
    if (services.GetSwitchlistEngine(layout, label, trainName))
        MakeActiveEngine(trains, label, trainName);
    SendMainCommand(ID_TOOL_RUN);
    if (CKZMView* view = doc.GetFirstView())
        view->displayFlags |= VF_CAR_IDS;
    // Asked after the switchlist's engine was made active, so a label found here replaces that
    // choice; an empty label leaves it standing.
    const CString sequenceEngine = GetRunCommandServices().GetActiveEngineLabel(layout);
    if (!sequenceEngine.IsEmpty())
        MakeActiveEngine(trains, sequenceEngine, CString());
    GetDocServices().ShowCarMonitor(true);
    RefreshDocument(doc);
    // Comes last because the message box waits for the user: by then the car ids, the monitor and
    // the refreshed document are already in place behind it.
    TellWhenSwitchlistIsEmpty(layout, numberBefore);
}

void OnNextSwitchlist(CKZMDoc& doc, int)
{
    // Read before the generation, which may raise it; read afterwards, the comparison would find
    // no difference and an empty list would go unexplained.
    const int numberBefore = SwitchlistNumber(doc.GetLayout());
    GetLayoutCommandServices().GenerateSwitchlist(doc.GetLayout());
    GetDocServices().PostMainCommand(ID_ACTIVE_ENGINE);
    GetRunCommandServices().UpdateCarMonitor();
    TellWhenSwitchlistIsEmpty(doc.GetLayout(), numberBefore);
}

void OnTrainGenerator(CKZMDoc& doc, int)
{
    // A cancelled dialog must not mark the document as modified.
    if (!GetLayoutCommandServices().RunTrainGenerator(doc.GetLayout()))
        return;
    MarkModified(doc);
    RefreshDocument(doc);
}

} // namespace

// Unlike the other defaults this one acts: it opens a module file with an empty path.
// RunModuleManager guards against the way this can lead back to itself.
void LayoutCommandServices::RunApplicationModuleManager()
{
    GetShellServices().OpenModuleFile(CString());
}

LayoutCommandServices& GetLayoutCommandServices()
{
    return LayoutCommandSlot().Get();
}

LayoutCommandServices* SetLayoutCommandServices(LayoutCommandServices* services)
{
    return LayoutCommandSlot().Set(services);
}

// --- the steps

bool NeedsSaveAs(const CString& path, bool readOnly)
{
    // A layout not saved yet has no ".kzm" path and so needs Save As; "a/b.kzm" needs it only when
    // the layout is read-only.
    return readOnly || !IsLayoutPath(path);
}

void SaveLayoutCommand(CKZMDoc& doc)
{
    Layout& layout = doc.GetLayout();
    const CString path = doc.GetDocumentPath();
    // Done before the choice between Save and Save As, so that the layout carries its id whichever
    // of the two writes it. An existing id is kept.
    if (layout.GetIdentifier().IsEmpty() && !layout.GetTracks().GetLinkedTracks().empty())
        layout.SetIdentifier(CKZMDoc::MakeLayoutId(layout.GetName()));
    if (NeedsSaveAs(path, layout.IsReadOnly())) {
        // Save As reports its own save, once there is one.
        GetDocServices().PostMainCommand(ID_SAVE_AS);
        return;
    }
    // A failed save leaves the title and the status line alone, so they do not report a file that
    // was not written.
    if (!doc.DoSave(path, true))
        return;
    doc.UpdateTitle();
    doc.ShowSavedStatus(path);
}

void RunModuleManager(CKZMDoc& doc)
{
    LayoutCommandServices& services = GetLayoutCommandServices();
    if (doc.GetModules().GetCount() == 0 && !doc.GetLayout().IsEmpty()) {
        // The application's command comes back here with an empty layout;
        // should it find only this one again, it stops.
        static bool inApplicationCommand = false;
        if (inApplicationCommand)
            return;
        // The flag is static so that a nested call sees it while the application's command is
        // still running; it is cleared afterwards so that a later command can take this way again.
        inApplicationCommand = true;
        services.RunApplicationModuleManager();
        inApplicationCommand = false;
        return;
    }
    // The result is held back because the modules are arranged after Cancel too. The arrangement
    // computes their positions, so it has to come before the test for overlaps.
    const bool ok = services.RunModuleManagerDialog(doc);
    services.ArrangeModules(doc);
    if (!ok)
        return;
    if (services.HasOverlappingModules(doc) &&
        !ConfirmYesNo("Warning: there are overlapping modules.  These will be omitted from the "
                      "assembled layout.  \n\nDo you wish to continue?",
                      "OverlappingModules", nullptr)) {
        // Declining the warning posts the command again, which brings the dialog back once this
        // call has ended instead of nesting a second one inside it.
        GetDocServices().PostMainCommand(ID_MODULE_MANAGER);
        return;
    }
    {
        // The busy cursor lasts as long as this block, so it is gone before the frame is raised.
        wxBusyCursor wait;
        services.BuildLayoutFromModules(doc);
    }
    if (CKZMView* view = doc.GetFirstView()) {
        if (wxWindow* frame = view->GetFrame()) {
            frame->Show();
            frame->Raise();
        }
        view->Activate(true);
    }
}

std::string ComposeSituationText(Layout& layout)
{
    TrainPlacement placement;
    placement.Capture(layout.GetTrains());
    QXElement element(kSituationElement, CString());
    // The flag gives the direction of the exchange: false writes the captured placement into the
    // element, true, as in RestoreSituationText, reads it out.
    placement.ExchangeXml(element, false);
    return (XmlDeclaration() + "\r\n" + element.ToXmlString()).str();
}

bool RestoreSituationText(Layout& layout, const CString& text, CString& message)
{
    // Emptied first because callers take a message left empty as a restore without trouble.
    message.Empty();
    QXElement element;
    // All checks on the file's form come before the placement touches the trains: it must parse
    // without its declaration line, have the right root and hold a "trains" child.
    if (!element.ParseString(StripXmlDeclaration(text)) ||
        element.GetName().CompareNoCase(kSituationElement) != 0 || !element.FindChild("trains")) {
        message = "This file is not a situation file: no trains were restored.";
        return false;
    }
    TrainPlacement placement;
    placement.ExchangeXml(element, true);
    CStringMatrix errors(3);
    const bool restored = placement.Restore(layout.GetTrains(), errors);
    // Error rows take precedence over the result. With two rows and a successful restore the
    // caller gets true and a message listing both; with no rows and a failed one it gets false and
    // the general message.
    if (errors.GetRowCount() > 0)
        message = "Train restore error: " + errors.FormatRows("\r\n");
    else if (!restored)
        message = "The trains of this situation file cannot be read: no trains were restored.";
    return restored;
}

void RunCommandBox(CKZMDoc& doc)
{
    // A reference into the settings, so storing the new history below changes the entry itself.
    // Cancel leaves it untouched.
    SettingEntry& history = GetSettings()[SettingNo::ScriptCmdBoxMRU];
    CInputWithCombo dialog("Script Command Prompt", nullptr,
                           "Enter a script command:", history.value);
    if (dialog.DoModal() != IDOK)
        return;
    // Taken first, so that the stored history keeps to its limit.
    const CString command = dialog.TakeValueIntoHistory();
    history.value = dialog.GetHistoryText();
    // The trimmed copy serves only to recognise a blank entry; the command runs exactly as typed.
    // The history is stored back even when the entry was blank.
    CString trimmed = command;
    trimmed.Trim();
    if (!trimmed.IsEmpty())
        GetLayoutCommandServices().RunImmediate(doc, command);
}

// Pairs each id with its handler and the function that sets its enabled state, or null where none
// is given. Recording has its own state function because its button must stay enabled to end a
// recording. The list is built once, and the reference stays valid until the program ends.
const DocCommandList& LayoutCommands()
{
    static const DocCommandList list = {
        {ID_SAVE, ID_SAVE, OnSave, UpdateAlways},
        {ID_LAYOUT_PROPERTIES, ID_LAYOUT_PROPERTIES, OnLayoutProperties, UpdateAlways},
        {ID_EXPORT_IMAGE, ID_EXPORT_IMAGE, OnExportImage, UpdateHasContent},
        {ID_PUBLISH, ID_PUBLISH, OnPublish, UpdateHasContent},
        {ID_MODULE_MANAGER, ID_MODULE_MANAGER, OnModuleManager, UpdateAlways},
        {ID_SAVE_POSITIONS, ID_SAVE_POSITIONS, OnSavePositions, nullptr},
        {ID_RESTORE_POSITIONS, ID_RESTORE_POSITIONS, OnRestorePositions, nullptr},
        {ID_CLEAR_REWIND, ID_CLEAR_REWIND, OnClearRewind, nullptr},
        {ID_SET_REWIND_QUIETLY, ID_SET_REWIND_QUIETLY, OnSetRewind, nullptr},
        {ID_SET_REWIND, ID_SET_REWIND, OnSetRewind, UpdateSetRewind},
        {ID_SCRIPT_RECORD, ID_SCRIPT_RECORD, OnScriptCommand, UpdateRecord},
        {ID_SCRIPT_PLAY, ID_SCRIPT_PLAY, OnScriptCommand, UpdateScriptCommand},
        {ID_SCRIPT_STOP, ID_SCRIPT_STOP, OnScriptCommand, UpdateScriptCommand},
        {ID_SCRIPT_REWIND, ID_SCRIPT_REWIND, OnScriptCommand, UpdateScriptCommand},
        {ID_SCRIPT_EDIT, ID_SCRIPT_EDIT, OnEditScript, UpdateHasEngine},
        {ID_SCRIPT_REMOVE, ID_SCRIPT_REMOVE, OnRemoveScript, UpdateRemoveScript},
        {ID_SCRIPT_CENTRAL_REFRESH, ID_SCRIPT_CENTRAL_REFRESH, OnScriptCentralRefresh, nullptr},
        {ID_COMMAND_BOX, ID_COMMAND_BOX, OnCommandBox, UpdateAlways},
        {ID_FIRST_SWITCHLIST, ID_FIRST_SWITCHLIST, OnFirstSwitchlist, UpdateAlways},
        {ID_NEXT_SWITCHLIST, ID_NEXT_SWITCHLIST, OnNextSwitchlist, nullptr},
        {ID_TRAIN_GENERATOR, ID_TRAIN_GENERATOR, OnTrainGenerator, nullptr},
    };
    return list;
}
