/*
 * Answers what the "$" script properties ask of the application: layouts, the last key, output
 * text, permissions, message boxes and image export. Some calls work on the target document named
 * by the script services, others on the application's active document, and the two need not be the
 * same. A missing application, document or view gives null, an empty text or no action.
 * SetUpScriptProperties ties all this to the script variables, whose changes are gathered into one
 * delayed refresh of Script Central.
 */
#include "app/AppSysPropServices.h"

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/mdi.h>

#include "app/AppPaneServices.h"
#include "app/AppScriptCentral.h"
#include "app/AppScriptServices.h"
#include "app/AppViewCommands.h"
#include "app/KZMApp.h"
#include "doc/KZMDoc.h"
#include "doc/KZMDocManager.h"
#include "doc/LayoutCommands.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "foundation/TextForms.h"
#include "kit/WinUtils.h"
#include "modules/ExportImage.h"
#include "panels/SchedCtrlBar.h"
#include "script/ScrHelpTable.h"
#include "script/ScrVariableMgr.h"
#include "script/ScriptExecutor.h"
#include "track/Layout.h"
#include "view/KZMView.h"

namespace {

// True from the queuing of a refresh until that refresh starts; while it is set, no second one is
// queued.
bool g_variablesRefreshPending = false;

// Script Central shows the variables: a row the Variables page shows takes
// the new value at once; anything else (a new variable, another page) asks
// for one refresh after the tick, however often a loop changes values.
void OnScriptVariableChanged(const CString& name, const CString& /*value*/)
{
    // ShowScriptCentralVariable must be tried before the pending flag is tested, or a visible row
    // would miss its new value while a refresh waits. If a loop sets a variable without a visible
    // row 500 times in one tick, the first change queues the refresh and the other 499 return
    // here.
    if (!wxTheApp || ShowScriptCentralVariable(name) || g_variablesRefreshPending)
        return;
    g_variablesRefreshPending = true;
    wxTheApp->CallAfter([] {
        // Cleared before the refresh, so that a change made during it can queue another one
        // instead of being lost.
        g_variablesRefreshPending = false;
        // Looked up anew because this runs after the change hook has returned, when the
        // application object may be gone.
        if (CKZMApp* app = GetKZMApp())
            if (wxDialog* sheet = app->ShowScriptCentral())
                GetLayoutCommandServices().RefreshScriptCentral(*sheet);
    });
}

} // namespace

Layout* CAppSysPropServices::GetTargetLayout()
{
    CKZMDoc* doc = AppScriptServices().GetTargetDoc();
    return doc ? &doc->GetLayout() : nullptr;
}

TScriptMgr* CAppSysPropServices::GetActiveScriptMgr()
{
    CKZMApp* app = GetKZMApp();
    CKZMDoc* doc = app ? app->GetActiveDoc(true) : nullptr;
    return doc ? &doc->GetLayout().GetScripts() : nullptr;
}

int CAppSysPropServices::GetLastKey()
{
    return GetLastScriptKey();
}

void CAppSysPropServices::SetLastKey(int code)
{
    SetLastScriptKey(code);
}

CString CAppSysPropServices::GetOutputText()
{
    SchedCtrlBar* schedule = GetFrameScheduleBar();
    return schedule ? schedule->GetOutput() : CString();
}

void CAppSysPropServices::OnTrainsChanged(Layout& /*layout*/)
{
    CKZMApp* app = GetKZMApp();
    if (CKZMDoc* doc = app ? app->GetActiveDoc(true) : nullptr)
        doc->TrainsChanged(true);
}

Layout* CAppSysPropServices::GetCurrentLayout()
{
    CKZMApp* app = GetKZMApp();
    CKZMDoc* doc = app ? app->GetActiveDoc(true) : nullptr;
    return doc ? &doc->GetLayout() : nullptr;
}

Layout* CAppSysPropServices::FindOpenLayout(const CString& name)
{
    CKZMApp* app = GetKZMApp();
    if (!app)
        return nullptr;
    // By layout name first, then by the file's name with its extension.
    for (int pass = 0; pass < 2; ++pass) {
        // A fresh walk for each pass, so that every open document is tried by layout name before
        // one is tried by file name. A layout named "Yard" in the third document thus wins over a
        // file called "Yard" in the first.
        DocWalk docs = app->WalkDocs();
        while (CKZMDoc* doc = docs.Next()) {
            Layout& layout = doc->GetLayout();
            const CString candidate = pass == 0 ? layout.GetName() : CString(wxFileNameFromPath(
                                                                          wxString::FromUTF8(layout.GetFilePath().c_str()))
                                                                          .utf8_string());
            // The empty test keeps a layout without a name or file from matching an empty request.
            // Case is ignored.
            if (!candidate.IsEmpty() && candidate.CompareNoCase(name) == 0)
                return &layout;
        }
    }
    return nullptr;
}

void CAppSysPropServices::ActivateLayout(Layout& layout)
{
    CKZMApp* app = GetKZMApp();
    if (!app)
        return;
    DocWalk docs = app->WalkDocs();
    while (CKZMDoc* doc = docs.Next()) {
        // Layouts are told apart by address, so two with the same name are not confused.
        if (&doc->GetLayout() != &layout)
            continue;
        CKZMView* view = doc->GetFirstView();
        wxWindow* frame = view ? view->GetFrame() : nullptr;
        // The cast also accepts a null frame and then gives null, so a document without a view
        // passes here and is stopped by the test below.
        if (auto* child = dynamic_cast<wxMDIChildFrame*>(frame))
            child->Activate();
        if (frame)
            frame->Raise();
        return;
    }
}

void CAppSysPropServices::OnLayoutRenamed(Layout& layout)
{
    CKZMApp* app = GetKZMApp();
    if (CKZMDoc* doc = app ? app->GetActiveDoc(true) : nullptr)
        doc->UpdateTitle(layout.GetName());
}

void CAppSysPropServices::RefreshView()
{
    CKZMApp* app = GetKZMApp();
    CKZMDoc* doc = app ? app->GetActiveDoc(true) : nullptr;
    // The refresh is queued, not run, so the caller goes on before the view handles it.
    // wxQueueEvent takes ownership of the event, which must not be deleted here.
    if (CKZMView* view = doc ? doc->GetFirstView() : nullptr)
        wxQueueEvent(view, new wxCommandEvent(wxEVT_MENU, ID_REFRESH));
}

bool CAppSysPropServices::AllowFileOutsideLayout(const CString& path, const CString& what)
{
    CKZMDoc* doc = AppScriptServices().GetTargetDoc();
    const CString layout = doc ? doc->GetLayout().GetFilePath() : CString();
    // A word other than these three gets the wording for saving variables, so a new kind of access
    // needs its own case here.
    const CString action = what.CompareNoCase("Delete") == 0  ? "delete the file"
                           : what.CompareNoCase("Write") == 0 ? "write to"
                           : what.CompareNoCase("Export") == 0 ? "export a picture to"
                                                              : "save its variables to";
    // The first text joins the action and the path, so "Delete a.txt" and "Write a.txt" are
    // separate requests.
    return AppScriptServices().AllowedForLayout(
        what + " " + path, "A script of the layout\n" + (layout.IsEmpty() ? CString("(no file)") : layout) +
                               "\nwants to " + action + " a file outside its folder:\n\n" + path +
                               "\n\nAllow this for this layout?");
}

int CAppSysPropServices::ShowScriptMessageBox(const CString& text, unsigned style)
{
    PumpMessages(static_cast<int>(PumpKind::All), true);
    const CString placed = GetSettings()[SettingNo::MsgBoxPosn].value;
    CPoint position;
    if (!placed.IsEmpty())
        ParsePoint(placed, position.x, position.y);
    // A null position is passed when the setting is empty; the point is used only after ParsePoint
    // has been given some text.
    return AppMessageBox(text, style, 0, nullptr, nullptr, nullptr, nullptr, 0,
                         placed.IsEmpty() ? nullptr : &position);
}

bool CAppSysPropServices::AllowSystemCommand(const CString& command)
{
    CKZMDoc* doc = AppScriptServices().GetTargetDoc();
    const CString layout = doc ? doc->GetLayout().GetFilePath() : CString("(no layout)");
    // Kept apart from LAUNCH's leave: this line goes to the shell.
    const CString question = "A script of the layout\n" + layout + "\nwants to run this command line:\n\n" +
                             command + "\n\nAllow this command for this layout?";
    // The whole command line is part of the request, so the same program with another argument
    // counts as a different one.
    return AppScriptServices().AllowedForLayout("$SYSTEM " + command, question);
}

bool CAppSysPropServices::ExportLayoutImage(Layout& layout, const CString& path, int sizeStep,
                                            int options, bool& exported, CString& error)
{
    // The return value tells only whether an open document holds the layout. On false, exported
    // and error are left untouched; on true, they carry the result of the attempt.
    CKZMDoc* doc = FindDocOfLayout(&layout);
    if (!doc)
        return false;
    ExportImageSettings settings;
    settings.mode = 0;
    settings.fileName = path;
    CKZMView* view = doc->GetFirstView();
    // Options other than zero replace the display flags outright. Zero takes those of the first
    // view, and without a view the default of the settings object stays.
    if (options != 0)
        settings.displayFlags = options;
    else if (view)
        settings.displayFlags = static_cast<int>(view->displayFlags);
    settings.resolution = 2;
    const CSize size = ScaleExportSize(GetDefaultExportSize(*doc), sizeStep);
    settings.width = size.cx;
    settings.height = size.cy;
    exported = ::ExportLayoutImage(settings, *doc, &error);
    return true;
}

CAppSysPropServices& AppSysPropServices()
{
    static CAppSysPropServices services;
    return services;
}

void SetUpScriptProperties()
{
    // Registered ahead of the hooks, so that an access through a hook cannot come before the
    // object is in place.
    SetSysPropServices(&AppSysPropServices());
    ScrVariableMgr& vars = GetScriptVariables();
    vars.SetSysPropHook(SysPropAccess);
    vars.SetChangeHook(OnScriptVariableChanged);
    vars.SetStoreHook(CKZMDoc::NoteScriptVariableStored);
    SysPropManager& table = GetSysPropManager();
    // The table has to be built before its help entries are read, and the reference needs those
    // entries before it is rebuilt.
    table.BuildTable();
    ScrHelpTable& reference = GetScrHelpTable();
    reference.SetSysPropEntries(table.GetHelpEntries());
    reference.Rebuild();
}

CString CAppSysPropServices::ViewFunction(const CString& op, const CString& name)
{
    // Made for this one call. The host accepts a null application, so no test is needed here.
    CAppViewCommandHost host(GetKZMApp());
    return RunViewFunction(host, op, name);
}
