/*
 * Answers small questions about the running application and carries out a few commands for other
 * parts. The sheet lookups go from the active document through its first view to that view's
 * modeless manager, and give null as soon as one link is absent. The drive functions all start
 * from FindPortableDriveRoot, where an empty path means no drive. Nothing here keeps state of its
 * own.
 */
#include "app/KZMAppServices.h"

#include <utility>

#include <wx/menu.h>
#include <wx/stdpaths.h>
#include <wx/window.h>

#include "MessageBox.h"
#include "app/AppCommandRules.h"
#include "app/AppWindowServices.h"
#include "app/KZMApp.h"
#include "doc/KZMDoc.h"
#include "foundation/Filename.h"
#include "foundation/Settings.h"
#include "foundation/ShellOps.h"
#include "foundation/StringHelpers.h"
#include "kit/CommandIds.h"
#include "kit/FontablePropSheet.h"
#include "kit/ModelessMgr.h"
#include "view/KZMView.h"
#include "view/tools/SceneryTool.h"
#include "view/tools/Tool.h"

namespace {

wxDialog* FindActiveViewSheet(const CKZMApp& app, const char* key)
{
    CKZMDoc* doc = app.GetActiveDoc();
    CKZMView* view = doc ? doc->GetFirstView() : nullptr;
    ModelessMgr* mgr = view ? view->GetModelessMgr() : nullptr;
    return mgr ? mgr->FindSheet(key) : nullptr;
}

} // namespace

// --- members of the application object

wxDialog* CKZMApp::ShowOpsCentral() const
{
    return FindActiveViewSheet(*this, kOpsCentralKey);
}

wxDialog* CKZMApp::ShowScriptCentral() const
{
    return FindActiveViewSheet(*this, kScriptCentralKey);
}

// Documents are compared by address; passing null therefore returns the first open document.
CKZMDoc* CKZMApp::FindOtherOpenDoc(const CKZMDoc* doc) const
{
    DocWalk walk = WalkDocs();
    while (CKZMDoc* other = walk.Next())
        if (other != doc)
            return other;
    return nullptr;
}

void CKZMApp::OnClearCache()
{
    AppWindowServices& services = GetAppWindowServices();
    // The order matters: the old web entries go first, the list is fetched again, and only then is
    // the open chooser refilled from it.
    services.ClearWebFavourites();
    services.RefreshWebChooserList();
    services.RefillOpenChooser();
}

// --- the free operations

int GetActiveToolCommandId()
{
    const Tool& tool = GetCurrentTool();
    switch (tool.GetKind()) {
    case ToolKind::Edit: return ID_TOOL_EDIT_TRACK;
    case ToolKind::Track: return ID_TOOL_STRAIGHT;
    case ToolKind::Circle: return ID_TOOL_CIRCLE;
    case ToolKind::Turntable: return ID_TOOL_TURNTABLE;
    case ToolKind::Run: return ID_TOOL_RUN;
    case ToolKind::Scenery:
        // The cast relies on the kind just tested: a tool reporting Scenery must be a SceneryTool.
        return SceneryCommandForShape(static_cast<const SceneryTool&>(tool).GetShapeKind());
    default: return 0;
    }
}

bool HasPortableDrive()
{
    return !FindPortableDriveRoot().IsEmpty();
}

bool PromptInstallDriveContent()
{
    return AfxMessageBox("This chooser has additional content on the VL Drive.\n"
                         "Would you like to install it now? [recommended]",
                         MB_YESNO) == IDYES;
}

bool EnsureContentFolder(const CString& folderName)
{
    const CString root = FindPortableDriveRoot();
    if (root.IsEmpty())
        return false;
    const CString target = AddTrailingBackslash(GetAppDataFolder()) + folderName;
    // The question comes last, so the user is asked only when a drive is present and the data
    // folder needs the content. False covers no drive, no need, a refusal and a failed copy alike.
    if (!ContentFolderNeedsDrive(folderName, target) || !PromptInstallDriveContent())
        return false;
    return CopyFolder(AddTrailingBackslash(root) + folderName, target);
}

CString GetProgramFileName()
{
    return CString(wxStandardPaths::Get().GetExecutablePath().utf8_string());
}
