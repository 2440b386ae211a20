#include "app/AppSysPropServices.h"

#include <wx/app.h>

#include "app/AppPaneServices.h"
#include "app/AppScriptServices.h"
#include "app/KZMApp.h"
#include "doc/KZMDoc.h"
#include "doc/LayoutCommands.h"
#include "panels/SchedCtrlBar.h"
#include "script/ScrHelpTable.h"
#include "script/ScrVariableMgr.h"
#include "script/ScriptExecutor.h"
#include "track/Layout.h"

namespace {

bool g_variablesRefreshPending = false;

// Script Central shows the variables: a loop that changes one on every
// statement asks for one refresh, after the tick.
void OnScriptVariableChanged(const CString& /*name*/, const CString& /*value*/)
{
    if (g_variablesRefreshPending || !wxTheApp)
        return;
    g_variablesRefreshPending = true;
    wxTheApp->CallAfter([] {
        g_variablesRefreshPending = false;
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

bool CAppSysPropServices::AllowFileOutsideLayout(const CString& path, const CString& what)
{
    CKZMDoc* doc = AppScriptServices().GetTargetDoc();
    const CString layout = doc ? doc->GetLayout().GetFilePath() : CString();
    const CString action = what.CompareNoCase("Delete") == 0 ? "delete the file" : "save its variables to";
    return AppScriptServices().AllowedForLayout(
        what + " " + path, "A script of the layout\n" + (layout.IsEmpty() ? CString("(no file)") : layout) +
                               "\nwants to " + action + " a file outside its folder:\n\n" + path +
                               "\n\nAllow this for this layout?");
}

CAppSysPropServices& AppSysPropServices()
{
    static CAppSysPropServices services;
    return services;
}

void SetUpScriptProperties()
{
    SetSysPropServices(&AppSysPropServices());
    ScrVariableMgr& vars = GetScriptVariables();
    vars.SetSysPropHook(SysPropAccess);
    vars.SetChangeHook(OnScriptVariableChanged);
    SysPropManager& table = GetSysPropManager();
    table.BuildTable();
    ScrHelpTable& reference = GetScrHelpTable();
    reference.SetSysPropEntries(table.GetHelpEntries());
    reference.Rebuild();
}
