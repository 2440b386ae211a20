/*
 * Shows the layout's junction actions as a page of scripts, one row per action, and lets the user
 * edit, delete or move them. CollectItems gathers the actions, FillList turns them into rows, and
 * the other methods get an item back and cast its script to JxnAction, giving up when it is
 * something else. The action on display is remembered by its number, not by a pointer, and looked
 * up again when needed. Selecting an action also highlights its junction in the document. The
 * dialog that picks a junction sits behind a replaceable function.
 */
#include <wx/listctrl.h>
#include <wx/menu.h>

#include "doc/KZMDoc.h"
#include "doc/TrackDialogs.h"
#include "foundation/ResourceStrings.h"
#include "kit/WxText.h"
#include "script/JxnActionList.h"
#include "script/ScrCentralPages.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Tracks.h"
#include "view/KZMView.h"

namespace {

// The junction picker on the layout's junctions, starting at the action's.
bool PickJxnInDialog(wxWindow* parent, ::Layout& layout, int& junction)
{
    // The number passed in is the starting choice and also receives the result, which is written
    // after OK. Whether the picked object is a track is asked for by the call but not used.
    CJxnPickerDlg dialog(layout.GetTracks(), junction, parent);
    if (dialog.DoModal() != IDOK)
        return false;
    bool track = false;
    dialog.GetPickedObject(track, junction);
    return true;
}

} // namespace

JxnPicker& GetJxnPicker()
{
    // Returned by reference, so that SetJxnPicker can assign to the one static picker that
    // AttachToJunction calls.
    static JxnPicker picker = PickJxnInDialog;
    return picker;
}

void SetJxnPicker(JxnPicker picker)
{
    // An empty picker brings the dialog back, so the stored function can be called without a test.
    GetJxnPicker() = picker ? std::move(picker) : JxnPicker(PickJxnInDialog);
}

CSCJxnActionsPage::CSCJxnActionsPage()
    : CScrCentralPage(LoadResString(877, "Junction Actions"), "SCP_Junctions")
{
    infoLine = "Click to view a script, double-click to edit";
}

void CSCJxnActionsPage::SetupColumns()
{
    wxListCtrl* list = GetList();
    list->InsertColumn(0, "ID", wxLIST_FORMAT_LEFT, 40);
    list->InsertColumn(1, "Junction", wxLIST_FORMAT_LEFT, 60);
    list->InsertColumn(2, "Trigger", wxLIST_FORMAT_LEFT, 100);
    list->InsertColumn(3, "First Line", wxLIST_FORMAT_LEFT, 300);
}

void CSCJxnActionsPage::CollectItems()
{
    // Cleared before the layout is looked up, so without a layout the page becomes empty and does
    // not keep old items. The type is written ::Layout because wxWindow has a Layout() method that
    // hides the name inside the page.
    m_items.clear();
    ::Layout* layout = GetLayout();
    if (!layout)
        return;
    JxnActionList& actions = layout->GetJxnActions();
    for (int i = 0; i < actions.GetCount(); ++i)
        m_items.emplace_back(actions.GetAt(i));
}

void CSCJxnActionsPage::FillList()
{
    DeleteAllRows();
    CollectItems();
    for (const ScrCentralItem& item : m_items)
        InsertRow(GetRowTexts(item), item, SCR_KIND_JXN_ACTION);
}

std::vector<CString> CSCJxnActionsPage::GetRowTexts(ScrCentralItem item)
{
    auto* action = dynamic_cast<JxnAction*>(item.script);
    ::Layout* layout = GetLayout();
    if (!action)
        return CScrCentralPage::GetRowTexts(item);
    // A number that no junction of the layout has is shown as "(none)"; the action itself keeps
    // it.
    CString junction = "(none)";
    if (layout && layout->GetTracks().FindJxn(action->jxn))
        junction.Format("%d", action->jxn);
    // The order must follow SetupColumns: ID, Junction, Trigger, First Line.
    return {action->GetTitle(1, layout), junction, action->GetTitle(3, layout), action->GetTitle(5, layout)};
}

ScrCentralItem CSCJxnActionsPage::GetShownItem()
{
    ::Layout* layout = GetLayout();
    if (!layout || shownNumber <= 0)
        return {};
    JxnActionList& actions = layout->GetJxnActions();
    // Looking the number up each time gives an empty item once the action has been removed, where
    // a kept pointer would be stale.
    const int index = actions.FindIndexById(shownNumber);
    return index < 0 ? ScrCentralItem() : ScrCentralItem(actions.GetAt(index));
}

void CSCJxnActionsPage::ShowDetails(ScrCentralItem item)
{
    CScrCentralPage::ShowDetails(item);
    if (auto* action = dynamic_cast<JxnAction*>(item.script))
        if (CKZMDoc* doc = GetDoc())
            doc->HighlightObject(false, action->jxn, false, false);
}

bool CSCJxnActionsPage::OnKillActive()
{
    const bool result = CScrCentralPage::OnKillActive();
    // Replaces the junction highlighted by ShowDetails or EditItem with -1 as the page is left,
    // whatever the base class answered.
    if (CKZMDoc* doc = GetDoc())
        doc->HighlightObject(false, -1, false, false);
    return result;
}

bool CSCJxnActionsPage::SaveItem(ScrCentralItem item)
{
    auto* action = dynamic_cast<JxnAction*>(item.script);
    ::Layout* layout = GetLayout();
    if (!action || !layout)
        return false;
    // Saving an empty text removes the action. The list is refreshed then, because its items still
    // refer to the removed action, and the action must not be used after this call.
    if (detailsText.IsEmpty()) {
        layout->GetJxnActions().RemoveById(action->number);
        Refresh(false);
    } else {
        action->text = detailsText;
        // The next crossing compiles the new text.
        action->firingScriptId = 0;
        NotifyScriptChanged(item, this);
    }
    if (CKZMDoc* doc = GetDoc())
        doc->Modify(true);
    return true;
}

void CSCJxnActionsPage::EditItem(ScrCentralItem item)
{
    auto* action = dynamic_cast<JxnAction*>(item.script);
    CKZMDoc* doc = GetDoc();
    if (!action || !doc)
        return;
    // The junction is highlighted even when the document has no view to open the editor in.
    doc->HighlightObject(false, action->jxn, false, false);
    if (CKZMView* view = doc->GetFirstView())
        view->OpenJxnActionDlg(action->jxn, action->number);
}

void CSCJxnActionsPage::DeleteItem(ScrCentralItem item)
{
    auto* action = dynamic_cast<JxnAction*>(item.script);
    ::Layout* layout = GetLayout();
    // The confirmation comes last in the test, so the user is not asked about an item that cannot
    // be deleted.
    if (!action || !layout || !ConfirmDelete(item))
        return;
    layout->GetJxnActions().RemoveById(action->number);
    AfterDelete();
}

void CSCJxnActionsPage::AttachToJunction(ScrCentralItem item)
{
    auto* action = dynamic_cast<JxnAction*>(item.script);
    ::Layout* layout = GetLayout();
    if (!action || !action->IsJxnAction() || !layout)
        return;
    // The picker works on a copy, so cancelling leaves the action at its junction.
    int picked = action->jxn;
    if (!GetJxnPicker()(this, *layout, picked))
        return;
    const int old = action->jxn;
    action->jxn = picked;
    // The same direction number can read differently at another junction. If 1 read "East" at the
    // old junction and reads "West" at the new one, it becomes 2 to keep the meaning. Equal texts
    // leave the number alone, and 0 is not touched at all.
    if (action->vehDir != 0) {
        Tracks* tracks = &layout->GetTracks();
        const CString before = JxnDirectionText(action->vehDir, old, tracks);
        const CString after = JxnDirectionText(action->vehDir, picked, tracks);
        if (before.CompareNoCase(after) != 0)
            action->vehDir = action->vehDir == 1 ? 2 : 1;
    }
    Refresh(false);
}

void CSCJxnActionsPage::CustomizeMenu(wxMenu& menu)
{
    menu.AppendSeparator();
    AppendCommand(menu, ID_SCP_ATTACH, "Attach To Junction...");
    SetCommandText(menu, ID_SCP_EDIT, "Edit in Junction Action Editor...");
}

void CSCJxnActionsPage::OnScriptChanged(ScrCentralItem item)
{
    // The cast comes before the number is read, which covers a null script and also a script of
    // another kind that happens to have the same number. Only a change to the action on display
    // goes further.
    if (!GetList() || !dynamic_cast<JxnAction*>(item.script) || item.script->number != shownNumber ||
        !GetShownItem())
        return;
    detailsText = item.script->text;
    WriteControls();
}
