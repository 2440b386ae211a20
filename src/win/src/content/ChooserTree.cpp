// The chooser's folder tree commands: its context menu, Open, Refresh,
// Find and Find Next, New Folder, Add File, Remove, Rename, Export
// Filenames and Properties.
#include "content/ChooserPage.h"

#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/treectrl.h>

#include "content/CarClassifDlg.h"
#include "content/CarCollSheet.h"
#include "content/ChooserPreview.h"
#include "content/ChooserSheet.h"
#include "content/FavItemsList.h"
#include "doc/DocServices.h"
#include "doc/KZMDoc.h"
#include "doc/ShellServices.h"
#include "foundation/FileRefs.h"
#include "foundation/FileUtil.h"
#include "foundation/QXElement.h"
#include "foundation/Filename.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "kit/CommandIds.h"
#include "kit/InputDlg.h"
#include "kit/PopupTracking.h"
#include "kit/WinUtils.h"
#include "foundation/ShellOps.h"
#include "trains/CarCollectionEx.h"
#include "trains/CartypeEx.h"
#include "trains/CarMgrEx.h"
#include "MessageBox.h"

// Builds the menu from groups of entries and keeps those that suit the category and the page.
// Entries are only present or absent here; ShowTreeMenu greys those that do not apply to the item.
std::unique_ptr<wxMenu> MakeChooserTreeMenu(int category, bool webPage, bool topFolder)
{
    struct Entry {
        int id;
        const char* text;
        bool kept;
    };
    // The categories are the numbers of CChooserSheet::GetRootKind: 4 layouts, 6 car types, 9
    // scenery.
    const bool editable = category == 4 && !webPage;
    const std::vector<std::vector<Entry>> groups = {
        {{ID_CHOOSER_TREE_OPEN, "Open", true}, {ID_CHOOSER_TREE_REFRESH, "Refresh", true}},
        {{ID_CHOOSER_TREE_FIND, "Find...\tCtrl-F", true}, {ID_CHOOSER_TREE_FIND_NEXT, "Find Next\tF3", true}},
        {{ID_CHOOSER_TREE_NEW_FOLDER, "New Folder", editable},
         {ID_CHOOSER_TREE_ADD_FILE, "Add File...", editable},
         {ID_CHOOSER_TREE_REMOVE, "Remove", editable},
         {ID_CHOOSER_TREE_RENAME, "Rename", editable}},
        {{ID_CHOOSER_TREE_EXPORT, "Export Filenames...", !webPage},
         {ID_CHOOSER_TREE_IMPORT, "Import from Folder...", !webPage && category == 6}},
        {{ID_CHOOSER_TREE_DOWNLOAD_ALL, "Download All...", webPage},
         {ID_CHOOSER_TREE_DOWNLOAD_MISSING, "Download Missing Items...", webPage},
         {ID_CHOOSER_TREE_CLEAR_CACHE, "Clear Download Cache...",
          webPage && topFolder && (category == 6 || category == 9)}},
        {{ID_CHOOSER_TREE_PROPERTIES, "Properties...", !webPage}},
    };
    auto menu = std::make_unique<wxMenu>();
    for (const std::vector<Entry>& group : groups) {
        // A separator before every group leaves one at the top and several in a row where a group
        // lost all its entries, which is why TidyMenuSeparators runs at the end.
        menu->AppendSeparator();
        for (const Entry& e : group)
            if (e.kept)
                menu->Append(UiIdForCommand(e.id), e.text);
    }
    TidyMenuSeparators(menu.get());
    return menu;
}

namespace {

// Not a place for items added by hand: "Downloads" and the recent layouts.
bool IsFixedChooserFolder(const FavItem& item)
{
    return (item.IsFolder() && item.name.CompareNoCase("Downloads") == 0) || item.IsSpecialFolder();
}

// The kinds are asked for in turn and layouts are the fallback: a page that is none of the others
// counts as 4.
int ChooserCategory(const CChooserPage& page)
{
    if (page.IsCarChooser())
        return 6;
    if (page.IsSceneryChooser(false))
        return 9;
    if (page.IsSoundChooser())
        return 5;
    return page.IsDecalChooser() ? 12 : 4;
}

// The export's format by the chosen name's extension: 1 comma separated,
// 2 XML, 0 tab separated.
int ExportFormatOf(const CString& path)
{
    // The text is searched for within the lowered extension, so "cars.CSV" gives 1, and a name
    // without an extension gives 0.
    CString ext = GetPathExtension(path);
    ext.MakeLower();
    if (ext.Find("csv") >= 0)
        return 1;
    return ext.Find("xml") >= 0 ? 2 : 0;
}

// The program's file dialog; empty when cancelled or when none is registered.
CString AskChooserFile(const CString& filter, const CString& extension, const CString& name, bool open)
{
    IFolderBrowser* browser = GetFolderBrowser();
    return browser ? browser->AskFileName(filter.c_str(), extension.c_str(), name.c_str(), open) : CString();
}

} // namespace

wxTreeItemId CChooserPage::GetContextItem() const
{
    return wxTreeItemId(m_contextItem);
}

// The context item is the one the tree commands are judged by in IsTreeCommandEnabled. It is kept
// as a bare id, so it has to be reset when that tree item is deleted.
void CChooserPage::SetContextItem(const wxTreeItemId& id)
{
    m_contextItem = id.GetID();
}

// The toolkit sends a selection event for SelectItem too; m_filling marks it as the program's own.
// The flag is down afterwards whatever it was before, so a caller in a longer filling stretch must
// finish that first.
void CChooserPage::SelectTreeItemQuietly(const wxTreeItemId& id)
{
    m_filling = true;
    m_tree->SelectItem(id);
    m_filling = false;
}

// Empties the list, the remembered folder and the preview. It must run before favourites are
// deleted: the preview, for one, keeps a bare FavItem pointer that would be left dangling.
void CChooserPage::ReleaseShownItems()
{
    m_list->DeleteAllItems();
    ForgetFolder();
    m_shownFolderPath.Empty();
    m_preview->ShowItem(nullptr);
}

// Finds what to select once id is deleted: its next sibling, else that of the nearest ancestor
// which has one, else the visible item above. In an open folder A with A1 and A2, followed by B,
// removing A2 gives B, and removing B gives A2. The result is invalid when only the root would be
// left. Call it while id is still in the tree.
wxTreeItemId CChooserPage::FollowingTreeItem(const wxTreeItemId& id) const
{
    for (wxTreeItemId at = id; at.IsOk() && at != m_tree->GetRootItem(); at = m_tree->GetItemParent(at))
        if (const wxTreeItemId next = m_tree->GetNextSibling(at); next.IsOk())
            return next;
    const wxTreeItemId previous = m_tree->GetPrevVisible(id);
    return previous.IsOk() && previous != m_tree->GetRootItem() ? previous : wxTreeItemId();
}

void CChooserPage::OnTreeRightClick(wxTreeEvent& event)
{
    const wxTreeItemId id = event.GetItem();
    if (!id.IsOk())
        return;
    // The event's point is in the tree's coordinates and the menu is placed in the page's, hence
    // the way through the screen's.
    ShowTreeMenu(id, ScreenToClient(m_tree->ClientToScreen(event.GetPoint())));
}

void CChooserPage::OnTreeLeftDown(wxMouseEvent& event)
{
    // Skipped at once, so that the tree handles the click itself whichever way this method
    // returns.
    event.Skip();
    CloseActivePopupMenu();
    int where = 0;
    const wxTreeItemId hit = m_tree->HitTest(event.GetPosition(), where);
    // Only a hit on the icon, the label or the state icon counts; a click on the expand button
    // must not open the folder again.
    if (!hit.IsOk() || hit != m_tree->GetSelection() ||
        !(where & (wxTREE_HITTEST_ONITEMICON | wxTREE_HITTEST_ONITEMLABEL | wxTREE_HITTEST_ONITEMSTATEICON)))
        return;
    // A click on the folder already selected opens it again (a layout
    // folder reads its disk folder anew); another one opens by selection.
    FavItem* item = TreeItemData(*m_tree, hit);
    if (item && (item->IsFolder() || item->kind == FAV_CARCOLL)) {
        wxWeakRef<CChooserPage> self(this);
        // Runs after the click has been handled. By then the page may be gone, hence the weak
        // reference, or the selection may have moved. The item's pointer is only compared at
        // first, and used when it is still the selected one.
        CallAfter([self, item] {
            if (self && self->GetTree() && TreeItemData(*self->GetTree(), self->GetTree()->GetSelection()) == item)
                self->OnFolderClicked(item);
        });
    }
}

void CChooserPage::ShowTreeMenu(const wxTreeItemId& id, const wxPoint& point)
{
    if (!m_tree || !id.IsOk())
        return;
    // The context item and the selection are brought together here, because IsTreeCommandEnabled
    // reads the first while RunTreeCommand takes its item from the second.
    SetContextItem(id);
    if (m_tree->GetSelection() != id)
        m_tree->SelectItem(id);
    const FavItem* item = TreeItemData(*m_tree, id);
    if (!item)
        return;
    std::unique_ptr<wxMenu> menu =
        MakeChooserTreeMenu(ChooserCategory(*this), IsWebPage(), item->GetTopFolder() == item);
    // The entries carry toolkit ids, so each is turned back into the command id that
    // MakeChooserTreeMenu started from.
    for (wxMenuItem* entry : menu->GetMenuItems())
        if (!entry->IsSeparator())
            entry->Enable(IsTreeCommandEnabled(CommandForUiId(entry->GetId())));
    // The popup returns the choice instead of sending a command event, so the command is run from
    // here. wxID_NONE means that the menu was closed without a choice.
    const int chosen = GetPopupMenuSelectionFromUser(*menu, point);
    if (chosen != wxID_NONE)
        RunTreeCommand(CommandForUiId(chosen));
}

// Items of a folder the user arranges are taken out again, or renamed,
// below the top folders.
bool CChooserPage::IsArrangedBelowTop(const FavItem* item) const
{
    // The parent's disk flag is tested as well as the item's own, which keeps the contents of a
    // disk folder out. No item, or an item without a parent, gives false.
    return item && !IsReadOnlyTree() && !IsFixedChooserFolder(*item) && !item->HasDiskFlag() && item->parent &&
           !item->parent->HasDiskFlag() && item->GetTopFolder() != item;
}

// Decides which menu entries are greyed and is asked again by handlers before they act, since keys
// reach them without the menu. It judges the context item and not the selection, so the context
// item must be up to date when this is called.
bool CChooserPage::IsTreeCommandEnabled(int id) const
{
    const wxTreeItemId contextId = GetContextItem();
    const FavItem* item = m_tree && contextId.IsOk() ? TreeItemData(*m_tree, contextId) : nullptr;
    const FavItemsList* list = GetFavItemsList();
    // Items may be added to a folder the user arranges.
    const bool addable = item && !IsReadOnlyTree() && !IsFixedChooserFolder(*item) && !item->HasDiskFlag();
    const bool removable = IsArrangedBelowTop(item);
    switch (id) {
    case ID_CHOOSER_TREE_OPEN: return item != nullptr;
    case ID_CHOOSER_TREE_FIND:
    case ID_CHOOSER_TREE_FIND_NEXT: return true;
    case ID_CHOOSER_TREE_NEW_FOLDER:
    case ID_CHOOSER_TREE_ADD_FILE: return addable;
    case ID_CHOOSER_TREE_REMOVE:
    case ID_CHOOSER_TREE_RENAME: return removable;
    case ID_CHOOSER_TREE_EXPORT: return item && !IsWebPage() && (item->IsFolder() || item->kind == FAV_CARCOLL);
    case ID_CHOOSER_TREE_PROPERTIES:
        return item && (item->IsFolder() || (item->kind == FAV_CARCOLL && IsCarChooser() && !IsWebPage()));
    case ID_CHOOSER_TREE_REFRESH:
        if (!item || IsWebPage())
            return false;
        if (IsCarChooser() || IsSceneryChooser(true))
            return true;
        if (IsSoundChooser())
            return item->name.CompareNoCase("Sounds") != 0 && list && item != list->GetRoot();
        // A folder that is not read from disk can be refreshed only when it has folders below it,
        // as RefreshItem then looks for disk folders among them.
        return item->IsDiskFolder() || (list && list->HasChildFolders(item));
    case ID_CHOOSER_TREE_IMPORT:
        return item && item->IsFolder() && !(IsLoadChooser() && item->name.CompareNoCase("Cartypes") == 0);
    default: return false; // the web page's commands come with web content
    }
}

void CChooserPage::RunTreeCommand(int id)
{
    FavItem* selected = m_tree ? TreeItemData(*m_tree, m_tree->GetSelection()) : nullptr;
    switch (id) {
    case ID_CHOOSER_TREE_OPEN:
        if (selected)
            ShowItem(selected);
        break;
    case ID_CHOOSER_TREE_FIND: FindInTree(false); break;
    case ID_CHOOSER_TREE_FIND_NEXT: FindNextInTree(); break;
    case ID_CHOOSER_TREE_REMOVE: RemoveSelectedFromTree(); break;
    case ID_CHOOSER_TREE_RENAME:
        if (selected && IsTreeCommandEnabled(id))
            EditTreeLabel(m_tree->GetSelection());
        break;
    case ID_CHOOSER_TREE_NEW_FOLDER: AddNewFolder(); break;
    case ID_CHOOSER_TREE_ADD_FILE: {
        // Taken before the file dialog opens, so that the file goes to the folder the command was
        // given for.
        const wxTreeItemId target = GetContextItem();
        const CChooserSheet* sheet = GetChooserSheet();
        if (!sheet || !IsTreeCommandEnabled(id))
            break;
        const CString mask = "*" + sheet->GetDefaultExtension();
        CString filter = LoadResString(40254, "Files (%s)|%s|All Files (*.*)|*.*||");
        // The mask takes both places: for layouts the default text becomes "Files
        // (*.kzm)|*.kzm|All Files (*.*)|*.*||".
        filter.Replace("%s", mask);
        const CString path = AskChooserFile(filter, sheet->GetDefaultExtension(), mask, true);
        if (!path.IsEmpty())
            AddDroppedFiles({path}, target);
        break;
    }
    case ID_CHOOSER_TREE_EXPORT: {
        if (!selected || !IsTreeCommandEnabled(id))
            break;
        // Two strings make up one filter: the first ends with a single bar so that the second
        // carries on the list, and the closing double bar comes with the second.
        const CString path =
            AskChooserFile(LoadResString(40250, "Tab-delimited (*.txt)|*.txt|Comma-delimited (*.csv)|*.csv|") +
                               LoadResString(40251, "Xml (*.xml)|*.xml|All Files (*.*)|*.*||"),
                           ".txt", "*.txt", false);
        if (!path.IsEmpty() && ExportSelectedFolder(path)) {
            CString done;
            done.Format("Folder '%s' exported to %s\n", selected->name.c_str(), path.c_str());
            AppMessageBox(done, MB_OK | MB_DONT_SHOW_AGAIN, 0, "ExportFileDone");
        }
        break;
    }
    case ID_CHOOSER_TREE_IMPORT:
        if (IsTreeCommandEnabled(id)) {
            const CString folder = BrowseForFolder(
                LoadResString(40252, "Choose a directory of car image files:").c_str(), "");
            if (!folder.IsEmpty())
                ImportCollectionFromFolder(folder);
        }
        break;
    case ID_CHOOSER_TREE_PROPERTIES:
        // A car collection has its own property sheet, so it is dealt with before the folders.
        if (selected && selected->kind == FAV_CARCOLL && IsTreeCommandEnabled(id)) {
            EditCollectionProperties(selected);
            break;
        }
        if (selected && selected->IsFolder() && EditFolderProperties(selected)) {
            // The remembered folder and its path are dropped before ShowItem, so that nothing kept
            // from before the change counts as still shown.
            ForgetFolder();
            m_shownFolderPath.Empty();
            ShowItem(selected);
        }
        break;
    case ID_CHOOSER_TREE_REFRESH:
        if (selected && IsTreeCommandEnabled(id)) {
            wxBusyCursor wait;
            RefreshItem(selected);
        }
        break;
    default: break;
    }
}

void CChooserPage::OnTreeCommand(wxCommandEvent& event)
{
    const int command = CommandForUiId(event.GetId());
    // Only ids between these two are handled here; any other event is passed on to the next
    // handler.
    if (command < ID_CHOOSER_TREE_OPEN || command > ID_CHOOSER_TREE_DOWNLOAD_MISSING) {
        event.Skip();
        return;
    }
    // Delete and double-click come without a menu: they act on the selection.
    if (event.GetEventObject() == m_tree && m_tree->GetSelection().IsOk())
        if (command == ID_CHOOSER_TREE_REMOVE || command == ID_CHOOSER_TREE_OPEN)
            SetContextItem(m_tree->GetSelection());
    RunTreeCommand(command);
}

void CChooserPage::OnListKeyDown(wxListEvent& event)
{
    if (event.GetKeyCode() == WXK_F3) {
        FindNextInTree();
        return;
    }
    // Ctrl-F can arrive as the letter or as control code 6, so both are tested. From the list the
    // whole subject is searched, not just the selected branch.
    if (wxGetKeyState(WXK_CONTROL) && (event.GetKeyCode() == 'F' || event.GetKeyCode() == 6)) {
        FindInTree(true);
        return;
    }
    event.Skip();
}

// --- find

void CChooserPage::FindInTree(bool wholeSubject)
{
    FavItemsList* list = GetFavItemsList();
    if (!list || !m_tree)
        return;
    Settings& settings = GetSettings();
    CString query = settings[SettingNo::RecentFindQuery].value;
    const bool cars = IsCarChooser();
    if (query.IsEmpty() && cars)
        query = IsWebPage() ? LoadResString(40237, "<name of collection .. not individual car name>")
                            : LoadResString(40238, "<car or collection name>");
    CString prompt = "Enter query:";
    if (cars)
        prompt += " [add /A for AAR search; enter just /A to choose from list]";
    if (!InputText(query, LoadResString(40239, "Tree Search"), prompt))
        return;
    // A bare "/A", in either case, goes through PickAarQuery. When that returns false the search
    // ends here, before the stored query is replaced.
    if (query.CompareNoCase("/A") == 0 && !PickAarQuery(query))
        return;
    settings[SettingNo::RecentFindQuery].value = query;
    // Names read from the layouts' headers are found too.
    list->ReadAllLayoutInfo(nullptr);
    // The selected branch is searched by default. With nothing selected, at the list's root, in a
    // scenery chooser or when the whole subject is wanted, the search starts at the page's root
    // item.
    FavItem* start = TreeItemData(*m_tree, m_tree->GetSelection());
    if (!start || start == list->GetRoot() || IsSceneryChooser(true) || wholeSubject)
        start = GetRootItem();
    // The old hits go first, so that after a search without a match Find Next has none to step
    // through. The index starts at -1 because FindNextInTree counts up before it reads, which
    // makes 0 the first hit.
    m_searchHits.clear();
    m_searchIndex = -1;
    {
        wxBusyCursor wait;
        list->FindMatching(query, m_searchHits, start, IsWebPage());
    }
    if (!m_searchHits.empty())
        FindNextInTree();
    else
        GetDocServices().ShowStatusInformation(LoadResString(40241, "Not found: ") + query);
}

void CChooserPage::FindNextInTree()
{
    if (m_searchHits.empty()) {
        GetDocServices().ShowStatusInformation(LoadResString(40242, "No hits"));
        return;
    }
    // Goes round in a circle: with three hits the index runs 0, 1, 2, and 3 is past the end and
    // becomes 0 again, with a message. A step that stays inside clears the status, so the message
    // does not linger.
    ++m_searchIndex;
    if (m_searchIndex < static_cast<int>(m_searchHits.size())) {
        GetDocServices().ShowStatusInformation(CString());
    } else {
        GetDocServices().ShowStatusInformation(LoadResString(40243, "Passed the end of the tree"));
        m_searchIndex = 0;
    }
    FavItemsList* list = GetFavItemsList();
    const int position = m_searchHits[static_cast<size_t>(m_searchIndex)];
    // The favourites may have shrunk since the search.
    if (list && position >= 0 && position < list->GetCount())
        ShowItem(list->GetAt(position));
}

// --- arranging the favourites

void CChooserPage::RemoveSelectedFromTree()
{
    FavItemsList* list = GetFavItemsList();
    const wxTreeItemId id = m_tree ? m_tree->GetSelection() : wxTreeItemId();
    FavItem* item = id.IsOk() ? TreeItemData(*m_tree, id) : nullptr;
    // Delete comes here too: top folders, "Downloads", the recent layouts
    // and what a disk folder shows are never taken out.
    if (!list || !item || !IsTreeCommandEnabled(ID_CHOOSER_TREE_REMOVE))
        return;
    if (item->kind == FAV_CARCOLL && !IsWebPage())
        if (CarMgrEx* mgr = GetCarMgr())
            if (const CarCollectionEx* coll = mgr->FindCollectionByFile(item->path))
                mgr->RemoveCollection(*coll);
    // Nothing shown may keep an item about to be deleted.
    ReleaseShownItems();
    // Looked up before the deletion, since FollowingTreeItem walks from the item's own place in
    // the tree.
    const wxTreeItemId next = FollowingTreeItem(id);
    // Deleting the selected item can make the toolkit move the selection and send events; the flag
    // marks them as not the user's. It is lowered again before SelectTreeItemQuietly, which raises
    // it for itself.
    m_filling = true;
    m_tree->Delete(id);
    m_filling = false;
    // The context item may be the one just deleted. With an empty id, IsTreeCommandEnabled refuses
    // the commands that need an item until another one is set.
    SetContextItem(wxTreeItemId());
    if (next.IsOk())
        SelectTreeItemQuietly(next);
    // The descendants go first, because the call still needs the item they hang from.
    list->RemoveDescendants(item);
    list->RemoveItem(item);
    list->MarkChanged();
    if (FavItem* shown = next.IsOk() ? TreeItemData(*m_tree, next) : nullptr)
        ShowItem(shown);
    else
        UpdateStatus();
}

// Makes a folder in the selected folder, selects it and opens its label for editing. Null when the
// command is not enabled there or the list makes no folder.
FavItem* CChooserPage::AddNewFolder()
{
    FavItemsList* list = GetFavItemsList();
    wxTreeItemId parentId = m_tree ? m_tree->GetSelection() : wxTreeItemId();
    if (!list || !parentId.IsOk() || !IsTreeCommandEnabled(ID_CHOOSER_TREE_NEW_FOLDER))
        return nullptr;
    FavItem* parent = TreeItemData(*m_tree, parentId);
    // With a file selected, the new folder goes beside it. The tree id and the favourite move up
    // together, as both must name the same parent below.
    if (parent && !parent->IsFolder()) {
        parentId = m_tree->GetItemParent(parentId);
        parent = parent->parent;
    }
    FavItem* folder = list->AddFolder(LoadResString(40259, "New Folder"), CString(), parent);
    if (!folder)
        return nullptr;
    list->MarkChanged();
    const wxTreeItemId id = InsertTreeItem(parentId, folder);
    // The parent is marked as having children and opened before the label is edited, so that the
    // new entry is visible; a folder that was empty would otherwise have nothing to expand.
    m_tree->SetItemHasChildren(parentId, true);
    m_tree->Expand(parentId);
    m_tree->SelectItem(id);
    EditTreeLabel(id);
    return folder;
}

void CChooserPage::EditCollectionProperties(FavItem* item)
{
    CarMgrEx* mgr = GetCarMgr();
    // The collection is looked up by the item's file, so an item whose file the car manager does
    // not know ends with a message and no sheet.
    CarCollectionEx* collection = mgr ? mgr->FindCollectionByFile(item->path) : nullptr;
    if (!collection) {
        AppMessageBox(LoadResString(40255, "Car collection not found"), MB_OK | MB_ICONWARNING);
        return;
    }
    CKZMDoc* doc = GetShellServices().GetActiveDoc();
    RunCarCollSheet(*collection, 0, doc ? &doc->GetLayout() : nullptr, this, m_showLoads);
    // The item shows the collection's name, whatever the sheet ended with.
    item->name = collection->name;
    // The text is set on the tree's selection, so callers must pass the selected item, as
    // RunTreeCommand does.
    const wxTreeItemId id = m_tree->GetSelection();
    if (id.IsOk())
        m_tree->SetItemText(id, wxString::FromUTF8(item->name.c_str()));
    if (FavItemsList* list = GetFavItemsList())
        list->MarkChanged();
    ForgetFolder();
    ShowItem(item);
}

// Writes what lies below the selected item to the path. False when nothing is selected or the file
// cannot be written, and only the second case shows a message.
bool CChooserPage::ExportSelectedFolder(const CString& path)
{
    FavItemsList* list = GetFavItemsList();
    FavItem* item = m_tree ? TreeItemData(*m_tree, m_tree->GetSelection()) : nullptr;
    if (!list || !item)
        return false;
    // A collection never opened lists its car types all the same.
    if (item->kind == FAV_CARCOLL && !IsWebPage())
        if (CarMgrEx* mgr = GetCarMgr())
            if (CarCollectionEx* coll = mgr->FindCollectionByFile(item->path); coll && coll->EnsureLoaded(nullptr))
                list->AddCartypeItems(item, coll);
    wxBusyCursor wait;
    // The extension of the name decides, whichever filter was picked in the dialog: "list.csv" is
    // written with commas, "list.txt" with tabs.
    const int format = ExportFormatOf(path);
    CString text;
    if (format == 2) {
        QXElement element;
        list->ItemToXml(element, item, true);
        text = XmlDeclaration() + "\r\n" + element.ToXmlString();
    } else {
        // Header and rows are given the same flag, so that their columns are separated alike.
        text = GetExportHeader(format == 1) + "\r\n" + list->ExportChildren(format == 1, item, item->path);
    }
    if (!WriteTextFile(path.c_str(), text, true)) {
        AppMessageBox("Could not write " + path, MB_OK | MB_ICONWARNING);
        return false;
    }
    return true;
}

// Makes a car collection from a folder of pictures: an ".xml" file with a folder of the same name
// beside it for the copies. The collection is then registered with the car manager, added to the
// favourites and shown. Null when the pictures do not load, the collection has no name or its file
// cannot be written.
FavItem* CChooserPage::ImportCollectionFromFolder(const CString& folder)
{
    FavItemsList* list = GetFavItemsList();
    CarMgrEx* mgr = GetCarMgr();
    if (!list || !mgr || !m_tree)
        return nullptr;
    CarCollectionEx imported;
    if (!imported.ImportFromFolder(folder)) {
        AppMessageBox(LoadResString(40253, "Unable to load images from directory ") + folder,
                      MB_OK | MB_DONT_SHOW_AGAIN, 0, "UnableToLoadImages");
        return nullptr;
    }
    if (imported.name.IsEmpty())
        return nullptr;
    const FavItem* selected = TreeItemData(*m_tree, m_tree->GetSelection());
    CString destination;
    // A selected folder takes the new collection, and a selected collection passes it to the
    // folder it lies in. An item without a parent sets no destination and leaves it to the default
    // below.
    if (selected && selected->IsFolder() && selected->parent)
        destination = selected->path;
    else if (selected && selected->kind == FAV_CARCOLL && selected->parent)
        destination = selected->parent->path;
    // A folder arranged by hand has no path of its own.
    if (destination.IsEmpty())
        destination = RemoveTrailingBackslash(GetAppDataFolder()) + "/Cartypes";
    destination = RemoveTrailingBackslash(ToInternalSeparators(destination));
    // With the destination "data/Cartypes" and the name "Boxcars", the file is
    // "data/Cartypes/Boxcars.xml" and the pictures go to "data/Cartypes/Boxcars".
    const CString collectionFolder = destination + "/" + imported.name;
    const CString file = collectionFolder + ".xml";
    imported.SetFilePath(file);
    imported.SetImagesFolder(collectionFolder);
    // The pictures are read from their copies beside the collection file.
    for (CartypeEx& type : imported.GetTypes())
        for (CarImage* image : {&type.GetSideImage(), &type.GetTopImage()})
            if (!image->path.IsEmpty())
                image->path = collectionFolder + "/" + FileNameOf(ToInternalSeparators(image->path));
    // Written after the picture paths have been changed but before the pictures are copied, so a
    // failed write ends the import with no copies made.
    if (!imported.WriteFile(file)) {
        AppMessageBox("Could not write " + file, MB_OK | MB_ICONWARNING);
        return nullptr;
    }
    const CString source = RemoveTrailingBackslash(ToInternalSeparators(folder));
    // When the chosen folder is already the collection's picture folder, the files are in place
    // and must not be copied onto themselves. Case is ignored in the comparison.
    if (source.CompareNoCase(collectionFolder) != 0) {
        CreateFolders(collectionFolder.c_str());
        ImportFilesFromFolder(source.c_str(), collectionFolder.c_str(), true, "*.*");
    }
    CStringMatrix messages(3);
    // The manager is given the file and not the local object, which ends with this method.
    mgr->AddCollectionFromFile(file, &messages);
    FavItem* folderItem = list->FindPathItemUnder(destination, GetRootItem(), true);
    FavItem* item = list->AddCollectionItem(folderItem, file, imported.name);
    list->MarkChanged();
    // Without a tree entry for the folder nothing is inserted here; the item is in the favourites
    // all the same and is still shown.
    const wxTreeItemId parentId = folderItem ? FindTreeItem(folderItem) : wxTreeItemId();
    if (parentId.IsOk()) {
        // The new collection is marked as having children, so that it can be expanded before its
        // car types are in the tree.
        m_tree->SetItemHasChildren(InsertTreeItem(parentId, item), true);
        m_tree->SetItemHasChildren(parentId, true);
    }
    ForgetFolder();
    ShowItem(item);
    return item;
}

// --- the local page's tree

bool CLocalChooserPage::IsReadOnlyTree() const
{
    // In these choosers IsTreeCommandEnabled therefore refuses to add, rename or remove, also when
    // the command comes from a key.
    return IsCarChooser() || IsSceneryChooser(true) || IsSoundChooser();
}

// Reads the item's contents again in one of three ways: a collection drops its car types and is
// shown anew, a disk folder is rescanned, and for a grouping folder all disk folders below it are
// emptied and walked again.
void CLocalChooserPage::RefreshItem(FavItem* item)
{
    FavItemsList* list = GetFavItemsList();
    if (!item || !list)
        return;
    if (!item->IsFolder()) {
        // A collection reads its car types again.
        ReleaseShownItems();
        list->RemoveDescendants(item);
        ShowItem(item);
        return;
    }
    if (item->IsDiskFolder()) {
        RescanFolder(item);
        return;
    }
    // A grouping folder: every disk folder below it is walked again.
    ReleaseShownItems();
    // The tree's entries point to favourites that RemoveMarked deletes further down, so the branch
    // is emptied first. The item's own entry stays and is filled again at the end.
    const wxTreeItemId id = FindTreeItem(item);
    m_filling = true;
    if (id.IsOk())
        GetTree()->DeleteChildren(id);
    m_filling = false;
    // A mark left from earlier use would have its item removed as well, so the marks are cleared
    // before the walk, and again after the removal.
    list->ClearFlags(FAVF_MARK);
    // The walk uses its own stack and stops at disk folders. If the item holds a disk folder A and
    // a grouping folder B with a disk folder C, then A and C are flagged for a rescan and their
    // children marked, while B is only passed through and stays.
    std::vector<FavItem*> folders{item};
    while (!folders.empty()) {
        FavItem* folder = folders.back();
        folders.pop_back();
        if (folder->IsDiskFolder()) {
            folder->flags |= FAVF_RESCAN;
            list->MarkChildren(folder, true, false);
        } else {
            for (FavItem* child : list->GetChildren(folder))
                if (child->IsFolder())
                    folders.push_back(child);
        }
    }
    // Removal waits until the walk is over, so that the walk never meets a deleted item.
    list->RemoveMarked(item);
    list->ClearFlags(FAVF_MARK);
    item->flags |= FAVF_RESCAN;
    list->RescanFolders(item);
    // The id still holds, since only the entries below it were deleted. An item that had no tree
    // entry is rescanned without a branch to fill.
    if (id.IsOk())
        FillTreeBranch(id, item);
    OnFolderClicked(item);
}
