/*
 * Lists the layout's scripts, apart from one-shot and one-off ones, on a page of CScrCentralPage,
 * where the user can view, save, edit and delete them. The base class drives it: Refill calls
 * FillList, which collects the scripts into m_items and hands over their row texts, and a changed
 * text comes back to SaveItem in detailsText. Saving and deleting both go through
 * CScriptDlg::ApplyScriptText, after which the list is filled again. The items are plain pointers
 * to scripts held by the layout's manager, so each filling with a layout collects them anew.
 */
#include <wx/listctrl.h>
#include <wx/menu.h>

#include "doc/KZMDoc.h"
#include "foundation/ResourceStrings.h"
#include "script/ScrCentralPages.h"
#include "script/ScriptDlg.h"
#include "script/TScriptMgr.h"
#include "track/Layout.h"
#include "trains/Train.h"

CSCScriptsPage::CSCScriptsPage() : CScrCentralPage(LoadResString(876, "Scripts"), "SCP_Scripts")
{
    infoLine = "Click to view a script, double-click to edit";
}

void CSCScriptsPage::SetupColumns()
{
    wxListCtrl* list = GetList();
    list->InsertColumn(0, "ID", wxLIST_FORMAT_LEFT, 40);
    list->InsertColumn(1, "Script", wxLIST_FORMAT_LEFT, 120);
    list->InsertColumn(2, "First Line", wxLIST_FORMAT_LEFT, 300);
}

void CSCScriptsPage::CollectItems()
{
    m_items.clear();
    ::Layout* layout = GetLayout();
    if (!layout)
        return;
    TScriptMgr& mgr = layout->GetScripts();
    for (int i = 0; i < mgr.GetCount(); ++i)
        if (TScript* script = mgr.GetAt(i); script && !script->IsOneShot() && !(script->flags & TSCRF_ONE_OFF))
            m_items.emplace_back(script);
}

void CSCScriptsPage::FillList()
{
    // The rows go before the layout is checked, so a page without a layout shows an empty list.
    DeleteAllRows();
    if (!GetLayout())
        return;
    CollectItems();
    for (const ScrCentralItem& item : m_items)
        InsertRow(GetRowTexts(item), item, item.GetKind());
}

std::vector<CString> CSCScriptsPage::GetRowTexts(ScrCentralItem item)
{
    if (!item.script)
        return CScrCentralPage::GetRowTexts(item);
    ::Layout* layout = GetLayout();
    // The page sets up three columns, so the fourth text stays empty.
    return {item.script->GetTitle(1, layout), item.script->GetTitle(3, layout),
            item.script->GetTitle(5, layout), CString()};
}

bool CSCScriptsPage::SaveItem(ScrCentralItem item)
{
    auto* script = dynamic_cast<TScript*>(item.script);
    ::Layout* layout = GetLayout();
    if (!script || !layout)
        return false;
    // The new text replaces the statements the running script steps through.
    if (script->IsRunning())
        script->Suspend();
    if (!CScriptDlg::ApplyScriptText(layout->GetScripts(), *script, detailsText, GetDoc()))
        return false;
    NotifyScriptChanged(item, this);
    Refresh(false);
    return true;
}

void CSCScriptsPage::EditItem(ScrCentralItem item)
{
    auto* script = dynamic_cast<TScript*>(item.script);
    // Notes get no script editor window; their text is edited on the page itself.
    if (!script || (script->flags & SCRF_NOTES))
        return;
    wxWindow* editor = script->editor;
    if (!editor) {
        wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
        Train* train = script->GetTrain();
        auto* dialog = train ? new CScriptDlg(*train, parent) : new CScriptDlg(script->number, parent);
        // Nobody else knows the dialog until SetEditorWindow hands it to the script, so a failed
        // Create has to delete it here.
        if (!dialog->Create(parent)) {
            delete dialog;
            return;
        }
        script->SetEditorWindow(dialog);
        const CRect& r = script->editorRect;
        // An empty stored rectangle leaves the dialog at its own size.
        if (r.Width() > 0 && r.Height() > 0)
            dialog->SetSize(r.left, r.top, r.Width(), r.Height());
        editor = dialog;
    }
    editor->Show();
    editor->Raise();
}

void CSCScriptsPage::DeleteItem(ScrCentralItem item)
{
    auto* script = dynamic_cast<TScript*>(item.script);
    ::Layout* layout = GetLayout();
    // ConfirmDelete comes last: it asks the user, and it notes whether the item was selected,
    // which AfterDelete needs.
    if (!script || !layout || !ConfirmDelete(item))
        return;
    // Neither script nor item is used after this call with an empty text.
    CScriptDlg::ApplyScriptText(layout->GetScripts(), *script, CString(), GetDoc());
    AfterDelete();
}

void CSCScriptsPage::CustomizeMenu(wxMenu& menu)
{
    SetCommandText(menu, ID_SCP_EDIT, "Edit in Script Editor...");
    menu.AppendSeparator();
    AppendCommand(menu, ID_SCP_ADD_NOTE, "Add Note");
    AppendCommand(menu, ID_SCP_ADD_MASTER, "Add Master Script");
    AppendCommand(menu, ID_SCP_ADD_COMMAND_BOX, "Add Command Box");
    if (::Layout* layout = GetLayout(); layout && layout->GetScripts().HasMasterScript())
        AppendCommand(menu, ID_SCP_RESTART_MASTER, "Restart Master Script");
}

void CSCScriptsPage::OnScriptChanged(ScrCentralItem item)
{
    // Scripts are matched by number, and a change to one that is not on show leaves the editors
    // alone.
    if (!dynamic_cast<TScript*>(item.script) || item.script->number != shownNumber || !GetShownItem())
        return;
    detailsText = item.script->text;
    WriteControls();
}
