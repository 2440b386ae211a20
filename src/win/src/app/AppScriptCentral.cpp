/*
 * Connects the application to the Script Central sheet. Callers hold it as a general sheet or
 * dialog, so each function casts it down first and does nothing, or answers false, when it is of
 * another type.
 */
#include "app/AppScriptCentral.h"

#include "app/AppViewServices.h"
#include "app/KZMApp.h"
#include "script/ScrCentralSheet.h"
#include "view/KZMView.h"

CModelessPropertySheet* NewScriptCentralFor(CKZMView& view, int firstPage)
{
    CKZMApp* app = GetKZMApp();
    // A tab outside 0 to TabCount - 1 opens the first one; TabCount itself already counts as
    // outside.
    if (firstPage < 0 || firstPage >= CScrCentralSheet::TabCount)
        firstPage = 0;
    // The sheet gets pointers into the application object, which must therefore outlive it;
    // without an application both are null.
    return new CScrCentralSheet(view.GetFrame(), firstPage, app ? &app->ScriptCentralLastPage : nullptr,
                                app ? &app->ScriptCentralLastItem : nullptr);
}

void RunScriptCentralCommand(CPropertySheet& sheet, int offset)
{
    if (auto* central = dynamic_cast<CScrCentralSheet*>(&sheet))
        central->OnPageCommand(offset);
}

bool CanRunScriptCentralCommand(CPropertySheet& sheet, int offset, bool& checked)
{
    // Cleared first, so a sheet of another type cannot leave the caller's old value standing.
    checked = false;
    auto* central = dynamic_cast<CScrCentralSheet*>(&sheet);
    return central && central->OnUpdatePageCommand(offset, checked);
}

void ConfirmScriptCentralSave(CPropertySheet& sheet)
{
    // A reference page is passed over, as is a sheet with no active list page.
    if (auto* central = dynamic_cast<CScrCentralSheet*>(&sheet))
        if (CScrCentralPage* page = central->GetActiveListPage(); page && !page->IsReferencePage())
            page->ConfirmSaveChanges(true);
}

void RefreshScriptCentralSheet(wxDialog& sheet)
{
    if (auto* central = dynamic_cast<CScrCentralSheet*>(&sheet))
        central->RefreshActivePage();
}

bool ShowScriptCentralVariable(const CString& name)
{
    CKZMApp* app = GetKZMApp();
    auto* central = app ? dynamic_cast<CScrCentralSheet*>(app->ShowScriptCentral()) : nullptr;
    // The page test comes first, so no row is touched while another tab is in front.
    return central && central->GetActivePage() == &central->m_varsPage &&
           central->m_varsPage.RefreshVariableRow(name);
}

bool CAppViewServices::IsScriptCentralPageUsable()
{
    CKZMApp* app = GetKZMApp();
    auto* central = app ? dynamic_cast<CScrCentralSheet*>(app->ShowScriptCentral()) : nullptr;
    return central && central->IsShown() && central->IsActivePageUsable();
}
