// The Subroutines page: the subroutine files of the library, then the
// procedures the compiled scripts registered (shown read-only).
#include <cerrno>
#include <filesystem>
#include <system_error>

#include <wx/listctrl.h>
#include <wx/menu.h>

#include "doc/KZMDoc.h"
#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/ResourceStrings.h"
#include "foundation/StringHelpers.h"
#include "kit/CommandIds.h"
#include "kit/WinUtils.h"
#include "script/ScrCentralPages.h"
#include "script/ScriptErrors.h"
#include "script/ScriptTextEdit.h"
#include "script/SubroutineManager.h"

namespace {

constexpr const char* kSubroutinesInfo = "Click to view a subroutine, double-click to edit in a text editor";
constexpr const char* kProcInfo = "PROC cannot be modified here.  To edit, go to parent script.";

// Gives the item as a library subroutine, or null for an empty item, a proc or another kind. The
// kind is checked before the static cast, and this null is what keeps SaveItem, EditItem and
// DeleteItem away from procs.
CScrSubroutine* SubroutineOf(ScrCentralItem item)
{
    if (!item.script || item.script->GetKind() != SCR_KIND_SUBROUTINE)
        return nullptr;
    return static_cast<CScrSubroutine*>(item.script);
}

// The subroutine's file as it is on disk: layouts written on a case-blind
// file system name their files in any case. Empty when there is none.
CString ExistingSubroutineFile(const CString& path)
{
    if (path.IsEmpty())
        return CString();
    const CString found = FindExistingPath(path);
    return IsExistingFile(found) ? found : CString();
}

} // namespace

// Hands out the opener by reference, so a caller can put another function in place of ShellOpen;
// EditItem calls whatever is there at that moment.
std::function<bool(const CString&)>& SubroutineFileOpener()
{
    static std::function<bool(const CString&)> opener = [](const CString& path) { return ShellOpen(path); };
    return opener;
}

// A proc is placed by its number, such as "in script 12"; a path that contains the library folder
// gives title 7; any other file gets its folder relative to the layout. There "subs/yard/a.txt"
// has its last slash at 9 and becomes "(layout) subs/yard", while "a.txt" has no slash and leaves
// just the prefix.
CString ScrCentralSubfolderText(const CScrSubroutine& item, const CString& layoutPath)
{
    if (item.IsProc()) {
        CString text;
        text.Format("in script %d", item.number);
        return text;
    }
    const CString path = item.GetTitle(8);
    const CString library = SubroutineManager::DefaultFolder();
    if (StrContains(path, library, true))
        return item.GetTitle(7);
    const CString relative = MakeRelativePath(layoutPath, path);
    const int slash = relative.ReverseFind('/');
    return "(layout) " + (slash >= 0 ? relative.Left(slash) : CString());
}

CSCSubroutinesPage::CSCSubroutinesPage()
    : CScrCentralPage(LoadResString(878, "Subroutines"), "SCP_Subroutines")
{
    infoLine = kSubroutinesInfo;
}

void CSCSubroutinesPage::SetupColumns()
{
    wxListCtrl* list = GetList();
    list->InsertColumn(0, "ID", wxLIST_FORMAT_LEFT, 40);
    list->InsertColumn(1, "Name", wxLIST_FORMAT_LEFT, 80);
    list->InsertColumn(2, "Subfolder", wxLIST_FORMAT_LEFT, 100);
    list->InsertColumn(3, "First Line", wxLIST_FORMAT_LEFT, 300);
}

void CSCSubroutinesPage::CollectItems()
{
    m_items.clear();
    // Read again from disk: files may have come or gone meanwhile.
    theSubroutineManager.LoadFolder(SubroutineManager::DefaultFolder());
    // The managers give const references while an item needs a plain pointer, hence the casts.
    // Library files come first and procs after them, which is the order seen when no sort column
    // is set.
    for (int i = 0; i < theSubroutineManager.GetCount(); ++i)
        m_items.emplace_back(const_cast<CScrSubroutine*>(&theSubroutineManager.GetAt(i)));
    for (int i = 0; i < theProcManager.GetCount(); ++i)
        m_items.emplace_back(const_cast<CScrProc*>(&theProcManager.GetAt(i)));
}

void CSCSubroutinesPage::FillList()
{
    DeleteAllRows();
    // No layout is needed here, unlike on the Scripts page: the library can be listed without one.
    CollectItems();
    for (const ScrCentralItem& item : m_items)
        InsertRow(GetRowTexts(item), item, item.GetKind());
}

std::vector<CString> CSCSubroutinesPage::GetRowTexts(ScrCentralItem item)
{
    const auto* sub = dynamic_cast<const CScrSubroutine*>(item.script);
    if (!sub)
        return CScrCentralPage::GetRowTexts(item);
    CKZMDoc* doc = GetDoc();
    ::Layout* layout = GetLayout();
    return {sub->GetTitle(1, layout), sub->GetTitle(3, layout),
            ScrCentralSubfolderText(*sub, doc ? doc->GetDocumentPath() : CString()), sub->GetTitle(5, layout)};
}

ScrCentralItem CSCSubroutinesPage::GetShownItem()
{
    // The number alone does not say which manager to ask; shownKind does.
    if (shownNumber <= 0)
        return {};
    if (shownKind == SCR_KIND_SUBROUTINE)
        return ScrCentralItem(theSubroutineManager.FindById(shownNumber));
    if (shownKind == SCR_KIND_PROC)
        return ScrCentralItem(theProcManager.FindById(shownNumber));
    return {};
}

void CSCSubroutinesPage::ShowDetails(ScrCentralItem item)
{
    // The base call puts the text, number and kind in place and writes the controls; they are
    // written again below because the info line changes after it.
    CScrCentralPage::ShowDetails(item);
    const bool proc = item.GetKind() == SCR_KIND_PROC;
    for (CScriptTextEdit* edit : {GetTextEditor(), GetScriptEditor()})
        if (edit)
            edit->SetEditable(!proc);
    infoLine = proc ? kProcInfo : kSubroutinesInfo;
    WriteControls();
}

bool CSCSubroutinesPage::SaveItem(ScrCentralItem item)
{
    CScrSubroutine* sub = SubroutineOf(item);
    if (!sub)
        return false;
    const CString path = ExistingSubroutineFile(sub->name);
    // A subroutine whose file is gone is not written anew.
    if (path.IsEmpty())
        return false;
    if (!WriteTextFile(path.c_str(), detailsText, true)) {
        // The edit stays, marked modified, for another try.
        const std::error_code error(errno, std::generic_category());
        // errno was copied into error before this formatting, since later library calls may change
        // it.
        infoLine.Format("Unable to save file %s: %s", path.c_str(), error.message().c_str());
        WriteControls();
        saveFailed = true;
        return false;
    }
    // The manager's copy must follow the file, because ConfirmSaveChanges compares the editor with
    // the item's text the next time.
    theSubroutineManager.SetText(CFilename(path).GetBaseName(), detailsText);
    infoLine = kSubroutinesInfo;
    WriteControls();
    return true;
}

void CSCSubroutinesPage::EditItem(ScrCentralItem item)
{
    CScrSubroutine* sub = SubroutineOf(item);
    if (!sub)
        return;
    const CString path = ExistingSubroutineFile(sub->name);
    if (!path.IsEmpty())
        SubroutineFileOpener()(path);
}

void CSCSubroutinesPage::DeleteItem(ScrCentralItem item)
{
    CScrSubroutine* sub = SubroutineOf(item);
    if (!sub || !ConfirmDelete(item))
        return;
    const CString path = ExistingSubroutineFile(sub->name);
    std::error_code error;
    // This overload of remove reports through error instead of throwing. After a failure the code
    // still goes on, so the list is read from disk again in either case.
    if (!path.IsEmpty() && !std::filesystem::remove(path.str(), error))
        ReportScriptError("Unable to delete file " + path);
    theSubroutineManager.Reload();
    AfterDelete();
}

void CSCSubroutinesPage::CustomizeMenu(wxMenu& menu)
{
    // BuildContextMenu sets the state of the entries after this call, so the new label and the
    // removal of Enabled are in place by then.
    SetCommandText(menu, ID_SCP_EDIT, "Edit in Text Editor...");
    if (menu.FindItem(UiIdForCommand(ID_SCP_ENABLED)))
        menu.Destroy(UiIdForCommand(ID_SCP_ENABLED));
}
