/*
 * Runs one page of a chooser dialog, with a folder tree, a list of the folder's contents and a
 * preview, plus the variant that works on local files. Tree items and list rows point to FavItem
 * entries owned by the favourites list, so both must let go of entries before these are deleted. A
 * tree click goes through OnFolderClicked to ShowItem, which selects the branch, fills the list
 * and shows the preview; a list click reaches the preview through a deferred call. m_filling
 * silences the selection handlers while the code changes a selection itself, and m_shownFolder
 * lets a fill be skipped until ForgetFolder clears it.
 */
#include "content/ChooserPage.h"

#include <algorithm>
#include <utility>

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dnd.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/treectrl.h>
#include <wx/utils.h>

#include "content/CarCollSheet.h"
#include "content/ChooserPreview.h"
#include "content/ChooserSheet.h"
#include "content/FavItemsList.h"
#include "content/FaveItemPropsDlg.h"
#include "MessageBox.h"
#include "foundation/ShellOps.h"
#include "kit/CommandIds.h"
#include "kit/ListCtrlUtils.h"
#include "kit/PopupTracking.h"
#include "view/ViewServices.h"
#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "content/ContentPickers.h"
#include "doc/CarCommands.h"
#include "doc/KZMDoc.h"
#include "doc/ShellServices.h"
#include "doc/DocCommands.h"
#include "trains/AarCodes.h"
#include "trains/Car.h"
#include "trains/CarCollectionEx.h"
#include "trains/CartypeEx.h"
#include "trains/CarMgrEx.h"
#include "trains/LoadManager.h"
#include "trains/Trains.h"
#include "track/Layout.h"

namespace {

// Empty until SetChooserDataReloader installs one; OnInitDialog tests it before asking for a
// reload.
ChooserDataReloader g_chooserReloader;

// A car of the type goes to the selected train, as the car bar's last type.
void ChooseCarType(const CarCollectionEx& coll, int index)
{
    // The type is stored first because the command carries no arguments of its own.
    SetLastCarType(coll.name, index);
    SendMainCommand(32979);
}

void ShowCollectionInCarBar(const CarCollectionEx& coll)
{
    // Index -1 names the collection without choosing one of its types.
    SetLastCarType(coll.name, -1);
    GetCarCommandServices().ShowCarBarCollection(coll.name);
}

// Files from the shell dropped on the tree of a layout chooser.
class ChooserTreeFileDrop : public wxFileDropTarget {
public:
    ChooserTreeFileDrop(CChooserPage& page, wxTreeCtrl& tree) : m_page(page), m_tree(tree) {}
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& names) override
    {
        int where = 0;
        wxTreeItemId target = m_tree.HitTest(wxPoint(x, y), where);
        // Empty space below the folders takes the files into the chooser's
        // top folder.
        if (!target.IsOk()) {
            wxTreeItemIdValue cookie;
            target = m_tree.GetFirstChild(m_tree.GetRootItem(), cookie);
        }
        if (!target.IsOk())
            return false;
        std::vector<CString> paths;
        for (const wxString& name : names)
            paths.emplace_back(name.utf8_string());
        // The drop counts as accepted when at least one of the files became an item.
        return m_page.AddDroppedFiles(paths, target) != nullptr;
    }

private:
    CChooserPage& m_page;
    wxTreeCtrl& m_tree;
};

// Ties a tree item to its FavItem. The tree deletes this wrapper with the item, but the FavItem
// behind it stays in the favourites list.
class FavTreeData : public wxTreeItemData {
public:
    explicit FavTreeData(FavItem* item) : m_item(item) {}
    FavItem* m_item;
};

// Tree images by index: 0 folder, 1 open folder, 6 and 8 a layout folder,
// 7 a collection, 9 and 11 web collections (newer, current).
wxImageList* MakeChooserTreeImages()
{
    auto* images = new wxImageList(16, 16, true, 12);
    const wxBitmap folder = wxArtProvider::GetBitmap(wxART_FOLDER, wxART_OTHER, wxSize(16, 16));
    const wxBitmap open = wxArtProvider::GetBitmap(wxART_FOLDER_OPEN, wxART_OTHER, wxSize(16, 16));
    const wxBitmap file = wxArtProvider::GetBitmap(wxART_NORMAL_FILE, wxART_OTHER, wxSize(16, 16));
    const wxBitmap disk = wxArtProvider::GetBitmap(wxART_HARDDISK, wxART_OTHER, wxSize(16, 16));
    const wxBitmap coll = wxArtProvider::GetBitmap(wxART_REPORT_VIEW, wxART_OTHER, wxSize(16, 16));
    // The position in this array is the image index used throughout the page, so entries may be
    // replaced but not moved.
    const wxBitmap* order[12] = {&folder, &open, &file, &file, &file, &file,
                                 &disk,   &coll, &disk, &coll, &file, &coll};
    // A bitmap the art provider lacks is replaced by a blank one, so the indexes after it do not
    // shift.
    for (const wxBitmap* b : order)
        images->Add(b->IsOk() ? *b : wxBitmap(16, 16));
    return images;
}

// A size text "w x h" as its area; 0 when it holds none.
long SizeArea(const CString& text)
{
    int w = 0, h = 0;
    // Both numbers must be read: "12 x 8" gives 96, while "12" or an empty text gives 0 and sorts
    // as the smallest size.
    if (std::sscanf(text.c_str(), "%d x %d", &w, &h) != 2)
        return 0;
    return static_cast<long>(w) * h;
}

} // namespace

ChooserDataReloader SetChooserDataReloader(ChooserDataReloader reloader)
{
    // The old reloader is handed back so that a caller can put it back later.
    return std::exchange(g_chooserReloader, std::move(reloader));
}

// The order of two rows by a column kind: dates by time, sizes by area,
// numbers by value, the rest by text ignoring case.
int CompareChooserItems(const FavItem& a, const FavItem& b, int columnKind)
{
    switch (columnKind) {
    // Compared rather than subtracted, since the difference of two times need not fit the int that
    // is returned.
    case 4: return a.time < b.time ? -1 : a.time > b.time ? 1 : 0;
    case 3: {
        const long x = SizeArea(a.lsize), y = SizeArea(b.lsize);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    // By value, "10" comes after "9", which a text comparison would reverse.
    case 2: return StrToInt(a.lnum) - StrToInt(b.lnum);
    case 1:
    case 9:
        // Just the file name counts, even for kind 9, whose cell also shows the folder.
        return FileNameOf(ToInternalSeparators(a.path)).CompareNoCase(FileNameOf(ToInternalSeparators(b.path)));
    default: return a.name.CompareNoCase(b.name);
    }
}

namespace {

// What CompareListRows needs to know. It lives on the caller's stack and is passed by address,
// which works because SortItems finishes before it returns.
struct SortContext {
    int kind;
    bool ascending;
};

int wxCALLBACK CompareListRows(wxIntPtr first, wxIntPtr second, wxIntPtr data)
{
    const auto* context = reinterpret_cast<const SortContext*>(data);
    const auto* a = reinterpret_cast<const FavItem*>(first);
    const auto* b = reinterpret_cast<const FavItem*>(second);
    // A row without an item compares equal to any other, so it is never read through.
    if (!a || !b)
        return 0;
    const int order = CompareChooserItems(*a, *b, context->kind);
    return context->ascending ? order : -order;
}

} // namespace

// --- the page

CChooserPage::CChooserPage() : CResizablePropertyPage(IDD_CHOOSER) {}

CChooserPage::~CChooserPage() = default;

CChooserSheet* CChooserPage::GetChooserSheet() const
{
    // Null when the page sits in some other kind of sheet or in none, so callers test the result.
    return dynamic_cast<CChooserSheet*>(GetSheet());
}

int CChooserPage::GetRootKind() const
{
    const CChooserSheet* sheet = GetChooserSheet();
    return sheet ? sheet->GetRootKind() : 0;
}

// Also true for load choosers. Code that treats the two differently has to ask IsLoadChooser
// first.
bool CChooserPage::IsCarChooser() const
{
    return GetRootKind() == FAV_CARCOLL || IsLoadChooser();
}

bool CChooserPage::IsSceneryChooser(bool withDecals) const
{
    const int kind = GetRootKind();
    return kind == FAV_SCENERY || (withDecals && kind == FAV_DECAL);
}

bool CChooserPage::IsDecalChooser() const
{
    return GetRootKind() == FAV_DECAL;
}

bool CChooserPage::IsSoundChooser() const
{
    return GetRootKind() == FAV_SOUND;
}

bool CChooserPage::IsLoadChooser() const
{
    const CChooserSheet* sheet = GetChooserSheet();
    return sheet && sheet->IsLoadChooser();
}

// Defined by exclusion, so a new kind of chooser counts as a layout chooser until it is ruled out
// here.
bool CChooserPage::IsLayoutChooser() const
{
    return !IsCarChooser() && !IsSceneryChooser(true) && !IsSoundChooser();
}

FavItemsList* CChooserPage::GetFavItemsList() const
{
    return GetChooserFavourites();
}

FavItem* CChooserPage::GetRootItem() const
{
    const CChooserSheet* sheet = GetChooserSheet();
    FavItemsList* list = GetFavItemsList();
    // "Sounds\" with no sub-folder names the "Sounds" folder itself.
    return sheet && list ? list->FindFolder(RemoveTrailingBackslash(ToInternalSeparators(sheet->rootName)))
                         : nullptr;
}

std::vector<FavItem*> CChooserPage::GetSelectedListItems() const
{
    std::vector<FavItem*> items;
    if (!m_list)
        return items;
    // Starting after row -1, each call finds the next selected row, so the items come in the order
    // they are displayed.
    for (long row = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row >= 0;
         row = m_list->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        if (auto* item = reinterpret_cast<FavItem*>(m_list->GetItemData(row)))
            items.push_back(item);
    return items;
}

// A selected row goes before the tree's selection, and of several rows the topmost is taken. When
// listCount comes back as 0, the item is the tree's folder or collection, or null.
FavItem* CChooserPage::GetSelectedItem(int* listCount) const
{
    const std::vector<FavItem*> selected = GetSelectedListItems();
    if (listCount)
        *listCount = static_cast<int>(selected.size());
    if (!selected.empty())
        return selected.front();
    if (!m_tree)
        return nullptr;
    const wxTreeItemId id = m_tree->GetSelection();
    return id.IsOk() ? TreeItemData(*m_tree, id) : nullptr;
}

CarCollectionEx* CChooserPage::GetSelectedCollection() const
{
    const FavItem* item = GetSelectedItem();
    return item ? item->GetCarCollection() : nullptr;
}

// Gives -1 for anything but a car type, which callers read as no type chosen.
int CChooserPage::GetSelectedCartypeIndex() const
{
    const FavItem* item = GetSelectedItem();
    return item && item->kind == FAV_CARTYPE ? item->cartypeIndex : -1;
}

// The tree's root is added without data, so this answers null for it and callers have to allow for
// that.
FavItem* CChooserPage::TreeItemData(const wxTreeCtrl& tree, const wxTreeItemId& id)
{
    const auto* data = dynamic_cast<const FavTreeData*>(tree.GetItemData(id));
    return data ? data->m_item : nullptr;
}

// Sets the page up in an order that matters: controls first, then columns, view mode, tree
// contents and, last, the event handlers.
bool CChooserPage::OnInitDialog()
{
    wxBusyCursor wait;
    CResizablePropertyPage::OnInitDialog();
    m_tree = wxDynamicCast(FindWindow(IDC_CHOOSER_TREE), wxTreeCtrl);
    m_list = wxDynamicCast(FindWindow(IDC_CHOOSER_LIST), wxListCtrl);
    m_preview = wxDynamicCast(FindWindow(IDC_CHOOSER_PREVIEW), CChooserPreviewCtrl);
    if (!m_tree || !m_list || !m_preview)
        return false;
    m_preview->SetPage(this);
    // Several layouts may be opened at once; one car or sound is chosen.
    if (IsLayoutChooser())
        m_list->SetSingleStyle(wxLC_SINGLE_SEL, false);
    m_treeImages = MakeChooserTreeImages();
    // The tree owns the images from here on; m_treeImages only refers to them.
    m_tree->AssignImageList(m_treeImages);
    m_tree->AddRoot(wxString());
    // Built before SetViewMode, which creates the report view's columns from m_columns.
    m_columns = BuildColumns();
    if (IsCarChooser() || IsSceneryChooser(true)) {
        const CChooserSheet* sheet = GetChooserSheet();
        SetViewMode(sheet && sheet->IsCarTypeChooser() ? 1 : 0, false);
    } else {
        SetViewMode(2, false);
    }
    CString empty = IsWebPage() ? "No thumbnail available" : "No preview available";
    // The tests go from one case to the next in this order because a load chooser also passes
    // IsCarChooser.
    if (IsSceneryChooser(true))
        empty = "No folder selected";
    else if (IsLoadChooser())
        empty = GetChooserSheet()->GetNoPreviewText();
    else if (IsCarChooser())
        empty = "Click a car to see preview";
    m_preview->SetNoPreviewText(empty);
    // A layout or car chooser on a content drive that changed shows the
    // new drive's contents.
    if (!IsWebPage() && (IsCarChooser() || IsLayoutChooser()))
        if (FavItemsList* favourites = GetFavItemsList();
            favourites && favourites->HasDriveChanged(FindPortableDriveRoot()) && g_chooserReloader) {
            AppMessageBox("Reloading chooser after change of VL Drive", MB_OK | MB_ICONINFORMATION);
            // Runs before InitTree, so the tree is built from the reloaded favourites and holds no
            // items of the old list.
            g_chooserReloader();
        }
    if (!InitTree())
        m_preview->SetNoPreviewText(IsWebPage() ? "Web downloads not available" : "No items available");
    m_resizer.AddItem(this, IDC_CHOOSER_LIST, 108);
    m_resizer.AddItem(this, IDC_CHOOSER_PREVIEW, 46);
    m_resizer.AddItem(this, IDC_CHOOSER_TREE, 77);
    m_resizer.AddItem(this, IDC_CHOOSER_STATUS, 11);
    for (int id : {1329, 1330, 1323, 1326, 1324, 1327, IDC_CHOOSER_SHOW_LOADS})
        m_resizer.AddItem(this, id, 10);
    m_resizer.ResizeOnSize(this);
    UpdateLegend();
    if (wxWindow* loads = FindWindow(IDC_CHOOSER_SHOW_LOADS))
        loads->Show(!IsWebPage() && IsCarChooser() && !IsLoadChooser());

    // The handlers are bound after InitTree, so selection events raised while it runs do not reach
    // OnTreeSelChanged.
    m_tree->Bind(wxEVT_TREE_SEL_CHANGED, &CChooserPage::OnTreeSelChanged, this);
    // Only the layouts of the program's own favourites take files from the shell.
    if (!IsWebPage() && IsLayoutChooser())
        m_tree->SetDropTarget(new ChooserTreeFileDrop(*this, *m_tree));
    m_tree->Bind(wxEVT_TREE_ITEM_GETTOOLTIP, &CChooserPage::OnTreeTip, this);
    m_tree->Bind(wxEVT_TREE_BEGIN_LABEL_EDIT, &CChooserPage::OnTreeBeginEdit, this);
    m_tree->Bind(wxEVT_TREE_END_LABEL_EDIT, &CChooserPage::OnTreeEndEdit, this);
    m_tree->Bind(wxEVT_TREE_KEY_DOWN, &CChooserPage::OnTreeKeyDown, this);
    m_tree->Bind(wxEVT_LEFT_DCLICK, &CChooserPage::OnTreeDoubleClick, this);
    // Taking the event without Skip keeps the tree from folding the branch; the double click is
    // dealt with in OnTreeDoubleClick.
    m_tree->Bind(wxEVT_TREE_ITEM_ACTIVATED, [](wxTreeEvent&) {});
    m_tree->Bind(wxEVT_TREE_ITEM_RIGHT_CLICK, &CChooserPage::OnTreeRightClick, this);
    m_tree->Bind(wxEVT_LEFT_DOWN, &CChooserPage::OnTreeLeftDown, this);
    m_tree->Bind(wxEVT_MENU, &CChooserPage::OnTreeCommand, this);
    m_list->Bind(wxEVT_LIST_KEY_DOWN, &CChooserPage::OnListKeyDown, this);
    // The motion handler goes on the list's inner windows as well as on the list, because mouse
    // events go to the window under the pointer and do not travel up to its parent.
    for (wxWindow* inner : m_list->GetChildren())
        inner->Bind(wxEVT_MOTION, &CChooserPage::OnListMouseMove, this);
    m_list->Bind(wxEVT_MOTION, &CChooserPage::OnListMouseMove, this);
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, &CChooserPage::OnListSelected, this);
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, &CChooserPage::OnListActivated, this);
    m_list->Bind(wxEVT_LIST_COL_CLICK, &CChooserPage::OnListColumnClick, this);
    m_list->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &CChooserPage::OnListRightClick, this);
    Bind(wxEVT_LEFT_DOWN, &CChooserPage::OnPageMouse, this);
    Bind(wxEVT_LEFT_UP, &CChooserPage::OnPageMouse, this);
    Bind(wxEVT_MOTION, &CChooserPage::OnPageMouse, this);
    // If the system takes the mouse away no button-up follows, so the splitter drag is ended here.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { m_splitterDrag = 0; });
    Bind(wxEVT_CHECKBOX, &CChooserPage::OnShowLoads, this, IDC_CHOOSER_SHOW_LOADS);
    BindListDrag();
    UpdateStatus();
    return true;
}

// Chooses what to show when the page comes to the front: the current selection, else the initial
// item, else the "Loads" folder for a load chooser.
bool CChooserPage::OnSetActive()
{
    wxBusyCursor wait;
    FavItem* item = GetSelectedItem();
    if (!item)
        item = FindInitialItem();
    if (!item && IsLoadChooser() && GetFavItemsList())
        item = GetFavItemsList()->FindChild("Loads", GetRootItem());
    // The sheet's Apply button serves as the browse button here and works just for layouts on the
    // local page.
    if (CChooserSheet* sheet = GetChooserSheet())
        if (wxWindow* browse = sheet->FindWindow(ID_APPLY_NOW))
            browse->Enable(!IsWebPage() && IsLayoutChooser());
    if (item)
        OnFolderClicked(item);
    UpdateLegend();
    CloseActivePopupMenu();
    return CResizablePropertyPage::OnSetActive();
}

// Finds what to select first: the sheet's initial path, else the first file below the root, else
// the root itself. The result is null when there is no list, no sheet or no root.
FavItem* CChooserPage::FindInitialItem() const
{
    FavItemsList* list = GetFavItemsList();
    const CChooserSheet* sheet = GetChooserSheet();
    if (!list || !sheet)
        return nullptr;
    const CString start = sheet->initialPath;
    FavItem* found = nullptr;
    if (IsLoadChooser()) {
        // For loads the initial path is looked up as a name below the Loads folder, not as a file
        // path.
        const FavItem* loads =
            list->FindItem(RemoveTrailingBackslash(GetAppDataFolder()) + "/Cartypes/Loads", false, true);
        found = loads ? list->FindNamedItemUnder(start, loads, false) : nullptr;
    } else if (!start.IsEmpty()) {
        found = list->FindItem(start);
    }
    if (!found) {
        FavItem* root = IsLoadChooser() ? list->FindChild("Loads", GetRootItem()) : GetRootItem();
        found = list->FindFirstFile(root);
        if (!found)
            found = root;
    }
    return found;
}

// --- the tree

wxTreeItemId CChooserPage::InsertTreeItem(const wxTreeItemId& parent, FavItem* item)
{
    // A negative image means the icon has not been worked out yet.
    if (item->image < 0)
        item->UpdateIcon();
    const int image = item->kind == FAV_CARCOLL ? item->GetCollectionImage() : item->image;
    // A layout folder (6) opens as 8, a collection looks the same selected or not, and other
    // folders show the open folder, 1.
    const int selected = image == 6 ? 8 : item->kind == FAV_CARCOLL ? image : 1;
    return m_tree->AppendItem(parent, wxString::FromUTF8(item->name.c_str()), image, selected,
                              new FavTreeData(item));
}

// Makes sure a folder has a tree item by climbing to the nearest ancestor that has one and adding
// the rest downwards. With A in the tree and C wanted from A/B/C, missing holds C, B and is read
// backwards: B is added under A, then C under B.
wxTreeItemId CChooserPage::EnsureTreeItem(FavItem* folder)
{
    std::vector<FavItem*> missing;
    wxTreeItemId id;
    for (FavItem* at = folder; at && !(id = FindTreeItem(at)).IsOk(); at = at->parent)
        missing.push_back(at);
    // No ancestor is in the tree, so there is nothing to hang the folder on.
    if (!id.IsOk())
        return id;
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        // Folders the tree leaves out stay out.
        if (!(*it)->IsFolder() || ((*it)->flags & FAVF_ALL_LOCAL))
            return wxTreeItemId();
        id = InsertTreeItem(id, *it);
    }
    return id;
}

// Shows an item just added to the favourites. Its folder gets a tree item first, and the shown
// folder is forgotten, since the fill would otherwise skip a folder it already lists.
void CChooserPage::ShowNewItem(FavItem* item)
{
    if (!item)
        return;
    if (item->parent)
        EnsureTreeItem(item->parent);
    ForgetFolder();
    ShowItem(item);
}

bool SceneryFolderOrder(const FavItem& a, const FavItem& b)
{
    // Names beginning with "hq" go before the others, and within each group the order is by name
    // in upper case: "hq trees" comes before "Autumn", which comes before "bushes".
    const bool hqA = StrStartsWith(a.name, "hq", true), hqB = StrStartsWith(b.name, "hq", true);
    if (hqA != hqB)
        return hqA;
    CString upperA = a.name, upperB = b.name;
    upperA.MakeUpper();
    upperB.MakeUpper();
    return upperA.Compare(upperB) < 0;
}

// Adds the folders and car collections below parent, going down through the sub-folders; other
// files appear in the list alone. It appends without looking for existing items, so the branch
// must be empty when it is called.
void CChooserPage::FillTreeBranch(const wxTreeItemId& parentId, FavItem* parent)
{
    FavItemsList* list = GetFavItemsList();
    if (!list)
        return;
    std::vector<FavItem*> children = list->GetChildren(parent);
    // The scenery chooser lists its "HQ" folders first.
    if (IsSceneryChooser(false) && parent == GetRootItem())
        std::stable_sort(children.begin(), children.end(),
                         [](const FavItem* a, const FavItem* b) { return SceneryFolderOrder(*a, *b); });
    for (FavItem* child : children) {
        // Skipping a flagged folder also leaves out everything below it, as the walk does not
        // enter it.
        if (child->flags & FAVF_ALL_LOCAL)
            continue;
        if (!child->IsFolder() && child->kind != FAV_CARCOLL)
            continue;
        const wxTreeItemId id = InsertTreeItem(parentId, child);
        if (child->IsFolder())
            FillTreeBranch(id, child);
    }
}

// Searches the whole tree by item pointer, with a stack of its own instead of recursion. The cost
// grows with the size of the tree, and folders left out of the tree give an invalid id.
wxTreeItemId CChooserPage::FindTreeItem(const FavItem* item) const
{
    if (!m_tree || !item)
        return wxTreeItemId();
    std::vector<wxTreeItemId> stack{m_tree->GetRootItem()};
    while (!stack.empty()) {
        const wxTreeItemId id = stack.back();
        stack.pop_back();
        if (!id.IsOk())
            continue;
        if (TreeItemData(*m_tree, id) == item)
            return id;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = m_tree->GetFirstChild(id, cookie); c.IsOk(); c = m_tree->GetNextChild(id, cookie))
            stack.push_back(c);
    }
    return wxTreeItemId();
}

void CChooserPage::OnTreeSelChanged(wxTreeEvent& event)
{
    // ShowItem selects tree items itself; without this test it would be called again from inside
    // its own work.
    if (m_filling)
        return;
    FavItem* item = TreeItemData(*m_tree, event.GetItem());
    if (!item)
        return;
    // The tree's own selection shows its folder; the list's rows go.
    m_list->SetItemState(-1, 0, wxLIST_STATE_SELECTED);
    OnFolderClicked(item);
}

void CChooserPage::OnTreeExpanding(wxTreeEvent& event)
{
    event.Skip();
}

CString CChooserPage::GetTreeItemTip(const wxTreeItemId& id) const
{
    const FavItem* item = m_tree && id.IsOk() ? TreeItemData(*m_tree, id) : nullptr;
    return item ? item->GetTipText(false) : CString();
}

void CChooserPage::OnTreeTip(wxTreeEvent& event)
{
    event.SetToolTip(wxString::FromUTF8(GetTreeItemTip(event.GetItem()).c_str()));
}

// The flag is up just while EditLabel sends its begin event, which lets OnTreeBeginEdit tell an
// asked-for rename from a click on the label.
void CChooserPage::EditTreeLabel(const wxTreeItemId& id)
{
    m_labelEditAsked = true;
    m_tree->EditLabel(id);
    m_labelEditAsked = false;
}

void CChooserPage::OnTreeBeginEdit(wxTreeEvent& event)
{
    // Only folders and collections of the model are renamed in place. A
    // click on a selected label renames only what Rename would: never a top
    // folder (the root names the chooser) nor what a disk folder shows.
    const FavItem* item = TreeItemData(*m_tree, event.GetItem());
    if (!item || (!m_labelEditAsked && !IsArrangedBelowTop(item)))
        event.Veto();
}

void CChooserPage::OnTreeEndEdit(wxTreeEvent& event)
{
    FavItem* item = TreeItemData(*m_tree, event.GetItem());
    const CString text(event.GetLabel().utf8_string());
    // A cancelled edit leaves the name alone. An empty one is vetoed as well, so that the tree
    // keeps showing the old label.
    if (event.IsEditCancelled() || !item || text.IsEmpty()) {
        if (!event.IsEditCancelled())
            event.Veto(); // an empty name is not taken
        return;
    }
    // The name alone changes; the item's path stays as it was.
    item->name = text;
    if (FavItemsList* list = GetFavItemsList())
        list->MarkChanged();
}

void CChooserPage::OnTreeKeyDown(wxTreeEvent& event)
{
    // Delete removes the folder (the tree's Remove command); an edited
    // label's own Delete never comes here.
    if (event.GetKeyCode() == WXK_DELETE || event.GetKeyCode() == WXK_NUMPAD_DELETE) {
        // Posted rather than run at once, so the tree has finished with the key event before its
        // item may be removed.
        wxCommandEvent remove(wxEVT_MENU, ID_CHOOSER_TREE_REMOVE);
        remove.SetEventObject(m_tree);
        wxPostEvent(m_tree, remove);
        return;
    }
    if (event.GetKeyCode() == WXK_F3) {
        FindNextInTree();
        return;
    }
    // Ctrl+F searches the whole chooser, whatever folder is selected.
    if (event.GetKeyEvent().ControlDown() && (event.GetKeyCode() == 'F' || event.GetKeyCode() == 6)) {
        // The key may arrive as the letter or as 6, the control code of Ctrl+F.
        FindInTree(true);
        return;
    }
    event.Skip();
}

void CChooserPage::OnTreeDoubleClick(wxMouseEvent& event)
{
    // Open only when the click was on the selected item's icon or label.
    int where = 0;
    const wxTreeItemId hit = m_tree->HitTest(event.GetPosition(), where);
    if (hit.IsOk() && (where & (wxTREE_HITTEST_ONITEMICON | wxTREE_HITTEST_ONITEMLABEL | wxTREE_HITTEST_ONITEMSTATEICON))) {
        m_tree->SelectItem(hit);
        wxCommandEvent open(wxEVT_MENU, ID_CHOOSER_TREE_OPEN);
        open.SetEventObject(m_tree);
        // Posted so that the tree finishes its own handling of the double click before the command
        // runs.
        wxPostEvent(m_tree, open);
    }
    // The tree itself still sees the double click, which stops the label
    // edit its first click on a selected item has timed; the activation it
    // then sends is taken here, so the branch does not fold as well.
    event.Skip();
}

// Edits a folder's properties in a dialog and updates its tree item in place, which keeps the
// branch and its expanded state. False means that nothing was changed: no folder was given or the
// dialog was cancelled.
bool CChooserPage::EditFolderProperties(FavItem* folder)
{
    if (!folder || !folder->IsFolder())
        return false;
    const bool fixed = IsCarChooser() || IsSceneryChooser(true) || IsSoundChooser();
    CFaveItemPropsDlg dialog(*folder, m_tree, fixed);
    if (dialog.DoModal() != IDOK)
        return false;
    if (FavItemsList* list = GetFavItemsList())
        list->MarkChanged();
    if (const wxTreeItemId id = FindTreeItem(folder); id.IsOk()) {
        m_tree->SetItemText(id, wxString::FromUTF8(folder->name.c_str()));
        m_tree->SetItemImage(id, folder->image);
        // The same pairing of closed and open images as in InsertTreeItem.
        m_tree->SetItemImage(id, folder->image == 6 ? 8 : 1, wxTreeItemIcon_Selected);
    }
    return true;
}

// --- the list

namespace {

// A load picked in a load chooser opened from the collection editor goes to
// the editor's load page at once, while the chooser stays open.
void HandLoadToCollectionEditor(CChooserSheet* sheet, const FavItem& item)
{
    const auto* loads = dynamic_cast<const CLoadChooser*>(sheet);
    // Nothing is handed over when the load is meant for the selected car, or when the item has no
    // car type or no name.
    if (!loads || loads->AppliesToSelectedCar() || !item.GetCartype() || item.name.IsEmpty())
        return;
    // Climbs the parent windows until a collection editor turns up; with none among them nothing
    // happens.
    for (wxWindow* w = loads->GetParent(); w; w = w->GetParent())
        if (auto* editor = dynamic_cast<CCarCollSheet*>(w)) {
            CLoadPage& page = editor->GetLoadPage();
            // The load is dropped when the editor's load page has not been set up yet.
            if (page.IsInitialised())
                page.OnLoadChosen(item.name);
            return;
        }
}

} // namespace

void CChooserPage::OnListSelected(wxListEvent&)
{
    if (m_filling)
        return;
    int count = 0;
    FavItem* item = GetSelectedItem(&count);
    // Rows selected by ShowItem do not get this far because m_filling is set then, so a load goes
    // to the editor on the user's own choice.
    if (count == 1 && item && !IsWebPage())
        HandLoadToCollectionEditor(GetChooserSheet(), *item);
    if (count == 1 && item) {
        // The preview loads once the selection has settled.
        wxWeakRef<CChooserPage> self(this);
        // By the time this runs the page may be gone or another row selected. The weak reference
        // covers the first; for the second, the pointer is compared with the current selection
        // before it is used.
        CallAfter([self, item] {
            if (self && self->GetSelectedItem() == item)
                self->m_preview->ShowItem(item);
        });
    }
    UpdateStatus();
}

void CChooserPage::OnListActivated(wxListEvent&)
{
    if (CChooserSheet* sheet = GetChooserSheet())
        sheet->ChooseSelection();
}

void CChooserPage::OnListColumnClick(wxListEvent& event)
{
    const int column = event.GetColumn();
    if (column < 0 || column >= static_cast<int>(m_columns.size()))
        return;
    // A click on the current sort column turns the order round, and another column starts
    // ascending.
    m_sortAscending = column == m_sortColumn ? !m_sortAscending : true;
    m_sortColumn = column;
    SortContext context{m_columns[static_cast<size_t>(column)].kind, m_sortAscending};
    m_list->SortItems(CompareListRows, reinterpret_cast<wxIntPtr>(&context));
}

// Sorts a freshly filled list by the stored settings, replacing the column and direction last set
// by a header click.
void CChooserPage::SortList()
{
    if (!m_list || m_columns.empty())
        return;
    Settings& settings = GetSettings();
    int column = StrToInt(settings[SettingNo::LayoutSortCol].value);
    // The setting is shared by all kinds of chooser, which have from two to five columns, so a
    // number too large for this one falls back to the first column.
    if (column < 0 || column >= static_cast<int>(m_columns.size()))
        column = 0;
    // Everything except "0" means ascending, an unset value included.
    const bool ascending = settings[SettingNo::LayoutSortAsc].value != "0";
    m_sortColumn = column;
    m_sortAscending = ascending;
    SortContext context{m_columns[static_cast<size_t>(column)].kind, ascending};
    m_list->SortItems(CompareListRows, reinterpret_cast<wxIntPtr>(&context));
}

void CChooserPage::OnShowLoads(wxCommandEvent& event)
{
    m_showLoads = event.IsChecked() ? 1 : 0;
    // Both notes of the shown folder are dropped, so ShowItem fills the list again although the
    // folder is the same.
    m_shownFolderPath.Empty();
    ForgetFolder();
    ShowItem(GetSelectedItem());
}

// Leaves the rows where they are and just makes the next fill run. It also drops the pointer to a
// folder that may be about to be deleted.
void CChooserPage::ForgetFolder()
{
    m_shownFolder = nullptr;
}

// Modes are 0 for side views or icons, 1 for top views and 2 for the report; other numbers are
// brought into that range. With storeOnly the control is not touched. Otherwise the list is
// restyled but not refilled, which is left to a following ShowItem.
void CChooserPage::SetViewMode(int mode, bool storeOnly)
{
    m_viewMode = std::clamp(mode, 0, 2);
    if (storeOnly || !m_list)
        return;
    const long style = m_viewMode == 2 ? wxLC_REPORT : wxLC_ICON | wxLC_AUTOARRANGE;
    // A list has one view style at a time, so both are cleared before the new one is set.
    m_list->SetSingleStyle(wxLC_REPORT, false);
    m_list->SetSingleStyle(wxLC_ICON, false);
    m_list->SetSingleStyle(style, true);
    // Columns are added when there are none yet, so switching back and forth does not double them.
    if (m_viewMode == 2 && m_list->GetColumnCount() == 0)
        for (size_t i = 0; i < m_columns.size(); ++i)
            m_list->InsertColumn(static_cast<long>(i), wxString::FromUTF8(m_columns[i].title.c_str()),
                                 wxLIST_FORMAT_LEFT, m_columns[i].width);
    // Report columns and rows of cars run past the pane: its bars must show.
    KeepScrollBarsShown(m_list);
    ForgetFolder();
}

void CChooserPage::SetStatusText(const CString& text)
{
    m_statusText = text;
    if (auto* box = wxDynamicCast(FindWindow(IDC_CHOOSER_STATUS), wxStaticText))
        box->SetLabel(wxString::FromUTF8(text.c_str()));
}

// Sets the status text, and the OK button's caption and state, from the current selection. It has
// to run after each change of selection.
void CChooserPage::UpdateStatus()
{
    const FavItem* item = GetSelectedItem();
    CString text = item ? item->GetDescription() : CString();
    CString caption = "OK";
    if (IsCarChooser()) {
        const CChooserSheet* sheet = GetChooserSheet();
        const bool modal = sheet && sheet->IsModal();
        // A modal car chooser, or one without a car type selected, offers "Choose"; otherwise the
        // button names what happens to the train.
        if (!item || item->kind != FAV_CARTYPE || modal)
            caption = "Choose";
        else
            caption = IsLoadChooser() ? "Load Car" : "Add Car";
    }
    CChooserSheet* sheet = GetChooserSheet();
    auto* ok = sheet ? wxDynamicCast(sheet->FindWindow(IDOK), wxButton) : nullptr;
    if (ok)
        ok->SetLabel(wxString::FromUTF8(caption.c_str()));
    if (const auto* loads = dynamic_cast<const CLoadChooser*>(sheet)) {
        // A load is offered for the selected car only when it fits the car.
        const CartypeEx* load = item ? item->GetCartype() : nullptr;
        const CKZMDoc* doc = GetShellServices().GetActiveDoc();
        const Car* car = doc ? doc->GetSelectedCar() : nullptr;
        // Without a load, an open document or a selected car there is no fit, so no code is
        // compared.
        const bool fits = load && car && LoadAarPatternMatches(load->aar, car->GetAarCode());
        // The button goes grey in one case: the load would go to the selected car, the mode is not
        // 1 and the load does not fit.
        if (ok)
            ok->Enable(!loads->AppliesToSelectedCar() || loads->GetMode() == 1 || fits);
        if (load) {
            CString title, instructions;
            loads->GetPromptTexts(title, instructions, loads->AppliesToSelectedCar() && fits);
            text += "\r\n" + instructions;
        }
    }
    SetStatusText(text);
}

// --- showing an item

void CChooserPage::ShowItem(FavItem* item)
{
    // The central path for showing any item. It selects the item's folder in the tree, fills the
    // list if needed, selects the item's row and loads the preview. A null item empties the list
    // instead.
    FavItemsList* list = GetFavItemsList();
    if (!item || !list || !m_tree) {
        if (m_list)
            m_list->DeleteAllItems();
        ForgetFolder();
        UpdateStatus();
        return;
    }
    // Folders and collections show their own contents; a file or a car type shows the folder or
    // collection it lies in.
    FavItem* folder = item->IsFolder() || item->kind == FAV_CARCOLL ? item : item->parent;
    if (!folder)
        return;
    // Both the path and the pointer must match. This spares a car chooser from loading and filling
    // a collection again when another of its types is shown.
    const bool alreadyShown = !m_shownFolderPath.IsEmpty() && m_shownFolderPath.CompareNoCase(folder->path) == 0 &&
                              m_shownFolder == folder;
    wxBusyCursor wait;
    // Selecting the tree item raises a selection event, which would call back into this method.
    m_filling = true;
    if (const wxTreeItemId id = FindTreeItem(folder); id.IsOk()) {
        const wxTreeItemId up = m_tree->GetItemParent(id);
        // The parent is expanded first so that the folder can be seen; the bare root is left
        // alone.
        if (up.IsOk() && up != m_tree->GetRootItem())
            m_tree->Expand(up);
        m_tree->Expand(id);
        m_tree->SelectItem(id);
        m_tree->EnsureVisible(id);
    }
    m_filling = false;
    if (folder == list->GetRoot())
        return;
    if (!IsCarChooser()) {
        // No test for alreadyShown is needed here, as FillWithFolder checks for itself.
        FillWithFolder(folder, IsSceneryChooser(true));
    } else if (!alreadyShown) {
        // Cleared before the collection is looked up, so a plain folder, or a collection that
        // fails to load, shows an empty list and not the rows of the one before.
        m_list->DeleteAllItems();
        ForgetFolder();
        FavItem* collItem = item->kind == FAV_CARTYPE ? item->parent : item;
        if (collItem && collItem->kind == FAV_CARCOLL) {
            CarMgrEx* mgr = IsWebPage() ? GetWebCarMgr() : GetCarMgr();
            CarCollectionEx* coll = mgr ? mgr->FindCollectionByFile(collItem->path) : nullptr;
            CStringMatrix messages(3);
            const bool loaded = coll && coll->EnsureLoaded(&messages);
            if (loaded && coll->GetCount() > 0) {
                // Must come before the fill, which looks up an item for each type by name.
                list->AddCartypeItems(collItem, coll);
                FillFromCollection(collItem, coll);
                // The loaded collection may carry another name than its entry; the tree then shows
                // the collection's own name, while the entry keeps its name.
                if (const wxTreeItemId id = FindTreeItem(collItem); id.IsOk())
                    if (m_tree->GetItemText(id) != wxString::FromUTF8(coll->name.c_str()) &&
                        coll->name != collItem->name)
                        m_tree->SetItemText(id, wxString::FromUTF8(coll->name.c_str()));
            }
            CString errors;
            // All the messages are joined, one per line, so the user sees a single box.
            for (int r = 0; r < messages.GetRowCount(); ++r)
                errors += (errors.IsEmpty() ? "" : "\r\n") + messages.GetAt(r, 0) + " " + messages.GetAt(r, 1);
            if (!errors.IsEmpty())
                AppMessageBox(errors);
        }
    }
    // Selecting the row from here must not count as the user's choice, or OnListSelected would
    // pass a load on to the collection editor.
    m_filling = true;
    m_list->SetItemState(-1, 0, wxLIST_STATE_SELECTED);
    if (!item->IsFolder() && item->kind != FAV_CARCOLL)
        for (long row = 0; row < m_list->GetItemCount(); ++row)
            if (reinterpret_cast<FavItem*>(m_list->GetItemData(row)) == item) {
                m_list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                     wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
                m_list->EnsureVisible(row);
                break;
            }
    m_filling = false;
    m_preview->ShowItem(item);
    // Noted together with the pointer for the next call's alreadyShown test.
    m_shownFolderPath = folder->path;
    UpdateStatus();
}

// --- pane widths

void CChooserPage::GetPaneWidths(int& tree, int& list, int& preview) const
{
    tree = m_tree ? m_tree->GetSize().x : 0;
    list = m_list ? m_list->GetSize().x : 0;
    preview = m_preview ? m_preview->GetSize().x : 0;
}

// Sets the three widths from left to right and keeps the gaps between the panes as they were.
void CChooserPage::SetPaneWidths(int tree, int list, int preview)
{
    if (!m_tree || !m_list || !m_preview)
        return;
    const wxRect t = m_tree->GetRect(), l = m_list->GetRect(), p = m_preview->GetRect();
    // GetRight is the last pixel inside the pane, hence the extra 1: a tree 100 wide at x 0 ends
    // at 99, and with the list at 106 the gap is 6.
    const int gap1 = l.x - t.GetRight() - 1;
    const int gap2 = p.x - l.GetRight() - 1;
    m_tree->SetSize(t.x, t.y, tree, t.height);
    const int listLeft = t.x + tree + gap1;
    m_list->SetSize(listLeft, l.y, list, l.height);
    const int previewLeft = listLeft + list + gap2;
    // The preview is cut off at the page's right edge, and its width is never negative when the
    // other two panes leave no room.
    const int right = std::min(previewLeft + preview, GetClientSize().x);
    m_preview->SetSize(previewLeft, p.y, std::max(0, right - previewLeft), p.height);
    m_preview->Refresh();
    m_resizer.SaveLayout(this);
}

// --- files dropped on the tree

FavItem* CChooserPage::AddDroppedFiles(const std::vector<CString>& paths, const wxTreeItemId& target)
{
    // Adds files and folders from the desktop below the target, then shows the last one added,
    // which is also the result. Null means nothing was added.
    FavItemsList* list = GetFavItemsList();
    FavItem* folder = m_tree && target.IsOk() ? TreeItemData(*m_tree, target) : nullptr;
    const CChooserSheet* sheet = GetChooserSheet();
    if (!list || !folder || !sheet || paths.empty())
        return nullptr;
    wxBusyCursor wait;
    const CString mask = "*" + sheet->GetDefaultExtension();
    // Items added by hand do not belong in a folder that mirrors a disk folder.
    if (folder->IsFolder() && (folder->flags & FAVF_DISK))
        folder->flags &= ~FAVF_DISK;
    FavItem* last = nullptr;
    bool addedFolder = false;
    for (const CString& dropped : paths) {
        // The trailing separator goes first because a folder's entry is named after the last part
        // of this path.
        const CString path = RemoveTrailingBackslash(ToInternalSeparators(dropped));
        if (IsFolder(path)) {
            FavItem* sub = list->AddMaskedFolder(FileNameOf(path), path, folder, mask);
            list->AddFolderTree(path, mask, sub, true, true, false);
            // The sub-folder's entries are read before this, so its whole branch can be built in
            // one go.
            FillTreeBranch(InsertTreeItem(target, sub), sub);
            last = sub;
            addedFolder = true;
        } else if (FavItem* item = list->AddFileItem(path, folder)) {
            // Folders and collections get a tree item; other files are seen in the list alone. A
            // path AddFileItem gives no item for is passed over and the rest go on.
            if (item->IsFolder() || item->kind == FAV_CARCOLL) {
                const wxTreeItemId id = InsertTreeItem(target, item);
                if (item->kind == FAV_CARCOLL)
                    m_tree->SetItemHasChildren(id, true);
            }
            last = item;
        }
    }
    list->MarkChanged();
    m_tree->SetItemHasChildren(target, addedFolder || (IsCarChooser() && last) ||
                                           m_tree->GetChildrenCount(target, false) > 0);
    // The target may be the folder on show, and its list would not be filled again without this.
    ForgetFolder();
    if (last)
        ShowItem(last);
    return last;
}

// --- the gaps between the panes

int CChooserPage::HitTestSplitter(const wxPoint& point) const
{
    // Answers 1 between tree and list, 2 between list and preview, and 0 elsewhere. The tree's
    // height decides for both gaps.
    if (!m_tree || !m_list || !m_preview)
        return 0;
    const wxRect t = m_tree->GetRect(), l = m_list->GetRect(), p = m_preview->GetRect();
    if (point.y < t.y || point.y > t.GetBottom())
        return 0;
    if (point.x > t.GetRight() && point.x < l.x)
        return 1;
    if (point.x > l.GetRight() && point.x < p.x)
        return 2;
    return 0;
}

void CChooserPage::DragSplitter(int gap, int x)
{
    if (!m_tree || !m_list || !m_preview || (gap != 1 && gap != 2))
        return;
    wxRect t = m_tree->GetRect(), l = m_list->GetRect(), p = m_preview->GetRect();
    // Keeps the gap on the page, at least 20 pixels from the left edge and from the preview's
    // right edge. With that edge at 599, a pointer at 590 counts as 579 and one at 5 counts as 20.
    x = std::max(20, std::min(x, p.GetRight() - 20));
    if (gap == 1) {
        const int width = l.x - t.GetRight() - 1;
        // The gap is centred on the pointer. With a gap of 6 and x at 200, the tree ends before
        // 197 and the list starts at 203.
        const int left = x - width / 2;
        const int listRight = l.GetRight();
        m_tree->SetSize(t.x, t.y, std::max(0, left - t.x), t.height);
        // The list's right edge stays put, so what the tree gains the list loses. The 1 is added
        // because GetRight is the last pixel inside.
        m_list->SetSize(left + width, l.y, std::max(0, listRight + 1 - (left + width)), l.height);
    } else {
        const int width = p.x - l.GetRight() - 1;
        const int left = x - width / 2;
        const int previewRight = p.GetRight();
        // The second gap moves in the same way: the list keeps its left edge and the preview its
        // right one.
        m_list->SetSize(l.x, l.y, std::max(0, left - l.x), l.height);
        m_preview->SetSize(left + width, p.y, std::max(0, previewRight + 1 - (left + width)), p.height);
    }
    m_list->Arrange();
    m_preview->Refresh();
    m_resizer.SaveLayout(this);
}

// Handles the splitter drag. The panes cover the rest of the page, so the pointer reaches this
// handler over the gaps, and during a drag through the mouse capture.
void CChooserPage::OnPageMouse(wxMouseEvent& event)
{
    const int gap = HitTestSplitter(event.GetPosition());
    if (event.LeftDown()) {
        CloseActivePopupMenu();
        if (gap) {
            m_splitterDrag = gap;
            // With the capture, motion and button-up still arrive here while the pointer is over a
            // pane or outside the window.
            CaptureMouse();
        }
    } else if (event.LeftUp()) {
        // The capture may already have been lost, and releasing a mouse that is not held is an
        // error in wxWidgets.
        if (m_splitterDrag && HasCapture())
            ReleaseMouse();
        m_splitterDrag = 0;
    } else if (event.Dragging() && m_splitterDrag) {
        DragSplitter(m_splitterDrag, event.GetPosition().x);
    }
    SetCursor(gap || m_splitterDrag ? wxCursor(wxCURSOR_SIZEWE) : wxNullCursor);
    event.Skip();
}

// --- the legend and the rows' web states

wxBitmap MakeWebStateMark(int state, bool cars, int size)
{
    // No local copy, a current local copy, a newer one on the web; a car
    // chooser's collections have their own marks.
    wxColour colour = cars ? wxColour(200, 200, 200) : wxColour(255, 255, 255);
    // State 4 keeps the base colour set above. States 0 and 3 are not drawn at all and give a
    // transparent bitmap.
    if (state == 1)
        colour = cars ? wxColour(60, 160, 60) : wxColour(90, 130, 220);
    else if (state == 2)
        colour = cars ? wxColour(230, 150, 30) : wxColour(220, 60, 60);
    // The mark is at most 12 pixels wide and sits in the middle: in a 16-pixel image it starts at
    // 2, in a 12-pixel one at 0.
    const int side = std::min(size, 12);
    const int at = (size - side) / 2;
    wxImage image(size, size);
    image.InitAlpha();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.SetAlpha(x, y, 0);
    const bool mark = state == 1 || state == 2 || state == 4;
    // The one-pixel border takes two pixels off each direction, so a side of 2 or less would leave
    // nothing inside.
    if (mark && side > 2) {
        image.SetRGB(wxRect(at, at, side, side), 96, 96, 96);
        image.SetRGB(wxRect(at + 1, at + 1, side - 2, side - 2), colour.Red(), colour.Green(), colour.Blue());
        for (int y = at; y < at + side; ++y)
            for (int x = at; x < at + side; ++x)
                image.SetAlpha(x, y, 255);
    }
    return wxBitmap(image);
}

wxImageList* MakeWebStateImages()
{
    auto* images = new wxImageList(16, 16, false, 5);
    // The state serves directly as the image index, so the blank marks of 0 and 3 are added too,
    // to keep the others in their places.
    for (int state = 0; state <= 4; ++state)
        images->Add(MakeWebStateMark(state, false, 16));
    return images;
}

void CChooserPage::UpdateLegend()
{
    bool show = IsWebPage();
    // In step with ListShowsWebStates, scenery explains the marks only in the report view. A car
    // chooser's web page shows the legend too, although its rows carry no marks.
    if (show && IsSceneryChooser(true))
        show = m_viewMode == 2;
    const bool cars = IsCarChooser();
    const struct {
        int icon;
        int state;
    } icons[] = {{1329, 4}, {1323, 1}, {1324, 2}};
    for (const auto& entry : icons)
        if (auto* icon = wxDynamicCast(FindWindow(entry.icon), wxStaticBitmap)) {
            if (show)
                icon->SetBitmap(MakeWebStateMark(entry.state, cars, 12));
            icon->Show(show);
        }
    for (int text : {1330, 1326, 1327})
        if (wxWindow* label = FindWindow(text))
            label->Show(show);
}

// --- the list's context menu and help

int CChooserPage::GetChooserType() const
{
    // These numbers are read by GetHelpTopic and MakeChooserListMenu, so they must agree there.
    // Loads count as cars and give 6.
    if (IsCarChooser())
        return 6;
    if (IsDecalChooser())
        return 12;
    if (IsSceneryChooser(false))
        return 9;
    return IsSoundChooser() ? 5 : 4;
}

int CChooserPage::GetHelpTopic() const
{
    const bool web = IsWebPage();
    // Asked before the switch, where a load chooser would pass for a car chooser.
    if (IsLoadChooser())
        return 40;
    switch (GetChooserType()) {
    case 6: return web ? 16 : 13;
    case 5: return web ? 17 : 14;
    case 9: return web ? 38 : 37;
    case 12: return web ? 86 : 85;
    default: return web ? 15 : 12;
    }
}

void CChooserPage::ShowHelp()
{
    GetViewServices().ShowHelpTopic(GetHelpTopic());
}

// Depends on its arguments alone, so the menu can be built without a page. The kept flag decides
// what each kind of chooser offers; enabling and checking are left to ShowListMenu.
std::unique_ptr<wxMenu> MakeChooserListMenu(int chooserType, bool webPage, bool loadChooser)
{
    const bool cars = chooserType == 6;
    const bool pictures = chooserType == 9 || chooserType == 12;
    struct Entry {
        int id;
        const char* text;
        bool checkable;
        bool kept;
    };
    // Three groups; a separator goes only between groups that keep entries.
    const std::vector<std::vector<Entry>> groups = {
        {{ID_CHOOSER_TREE_OPEN, "Open", false, !loadChooser && chooserType != 12}},
        {{ID_CHOOSER_LIST_SIDE_VIEWS, "Side Views", true, cars},
         {ID_CHOOSER_LIST_TOP_VIEWS, "Top Views", true, cars},
         {ID_CHOOSER_LIST_ICON_VIEW, "Icon View", true, pictures},
         {ID_CHOOSER_LIST_LIST_VIEW, "List View", true, cars || pictures}},
        {{ID_CHOOSER_LIST_PROPERTIES, "Properties...", false, cars && !webPage},
         {ID_CHOOSER_LIST_REFRESH_THUMBNAIL, "Refresh Thumbnail", false, !webPage && chooserType == 4}},
    };
    auto menu = std::make_unique<wxMenu>();
    for (const std::vector<Entry>& group : groups) {
        // True at the start of an empty menu, so no separator comes first. A decal chooser drops
        // "Open" and its menu begins straight with "Icon View".
        bool separated = menu->GetMenuItemCount() == 0;
        for (const Entry& e : group) {
            if (!e.kept)
                continue;
            if (!separated)
                menu->AppendSeparator();
            separated = true;
            // Menu ids stay below the toolkit's limit.
            if (e.checkable)
                menu->AppendCheckItem(UiIdForCommand(e.id), e.text);
            else
                menu->Append(UiIdForCommand(e.id), e.text);
        }
    }
    return menu;
}

bool CChooserPage::IsListCommandEnabled(int id) const
{
    const bool listSelected = !GetSelectedListItems().empty();
    const bool cartype = GetSelectedCollection() && GetSelectedCartypeIndex() >= 0;
    switch (id) {
    // A car chooser needs one definite type to open, while the others need just a selected row.
    case ID_CHOOSER_TREE_OPEN: return IsCarChooser() ? cartype : listSelected;
    case ID_CHOOSER_LIST_PROPERTIES: return cartype && IsCarChooser() && !IsWebPage();
    case ID_CHOOSER_LIST_REFRESH_THUMBNAIL: return listSelected;
    default: return true;
    }
}

void CChooserPage::RunListCommand(int id)
{
    CChooserSheet* sheet = GetChooserSheet();
    // A new view mode needs other pictures or cell texts, so the list is filled again around the
    // current selection.
    auto refill = [this](int mode) {
        SetViewMode(mode, false);
        ForgetFolder();
        if (FavItem* item = GetSelectedItem())
            ShowItem(item);
    };
    switch (id) {
    case ID_CHOOSER_TREE_OPEN:
        // Car choosers go through the page's own OnOK, which sends the car to the train; other
        // choosers let the sheet act on the selection.
        if (IsCarChooser())
            OnOK();
        else if (sheet)
            sheet->ChooseSelection();
        break;
    case ID_CHOOSER_LIST_SIDE_VIEWS:
    case ID_CHOOSER_LIST_ICON_VIEW: refill(0); break;
    case ID_CHOOSER_LIST_TOP_VIEWS: refill(1); break;
    case ID_CHOOSER_LIST_LIST_VIEW: refill(2); break;
    case ID_CHOOSER_LIST_PROPERTIES:
        // Asked again here, so a call that does not come from the greyed menu keeps to the same
        // rule.
        if (IsListCommandEnabled(id))
            EditCartypeProperties();
        break;
    case ID_CHOOSER_LIST_REFRESH_THUMBNAIL:
        if (FavItem* item = GetSelectedItem(); item && item->kind == FAV_LAYOUT) {
            m_preview->SetLayoutPreview(item->path, true);
            m_preview->Refresh();
        }
        break;
    default: break;
    }
}

// Opens the collection editor on the selected type and rebuilds the rows afterwards. False means
// no type was selected or the editor was not confirmed.
bool CChooserPage::EditCartypeProperties()
{
    CarCollectionEx* collection = GetSelectedCollection();
    const int index = GetSelectedCartypeIndex();
    if (!collection || index < 0)
        return false;
    const FavItem* selected = GetSelectedItem();
    // Copied now, because the selected item is among those deleted below and the name is needed to
    // find the type again.
    const CString selectedName = selected ? selected->name : CString();
    CKZMDoc* doc = GetShellServices().GetActiveDoc();
    if (!RunCarCollSheet(*collection, index, doc ? &doc->GetLayout() : nullptr, this, m_showLoads))
        return false;
    // The list shows the edited types again, on the same type when it is still there.
    ForgetFolder();
    // Taken from the tree, whose selection is the collection; the list's selection is one of its
    // types.
    if (FavItem* folder = m_tree ? TreeItemData(*m_tree, m_tree->GetSelection()) : nullptr) {
        if (FavItemsList* list = GetFavItemsList(); list && folder->kind == FAV_CARCOLL) {
            // Types were renamed, added or deleted: the items are made anew.
            ReleaseShownItems();
            // The old items go after the page has released them, and the new ones are in place
            // before ShowItem lists them.
            list->RemoveDescendants(folder);
            list->AddCartypeItems(folder, collection);
        }
        ShowItem(folder);
        // A renamed or deleted type matches no row, and the list then stays without a selection.
        for (long row = 0; m_list && row < m_list->GetItemCount(); ++row) {
            const auto* item = reinterpret_cast<const FavItem*>(m_list->GetItemData(row));
            if (item && item->name == selectedName) {
                m_list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                     wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
                break;
            }
        }
    }
    return true;
}

void CChooserPage::ShowListMenu(const wxPoint& point)
{
    std::unique_ptr<wxMenu> menu = MakeChooserListMenu(GetChooserType(), IsWebPage(), IsLoadChooser());
    const int checked = m_viewMode == 2 ? ID_CHOOSER_LIST_LIST_VIEW
                        : m_viewMode == 1 ? ID_CHOOSER_LIST_TOP_VIEWS
                                          : (IsCarChooser() ? ID_CHOOSER_LIST_SIDE_VIEWS : ID_CHOOSER_LIST_ICON_VIEW);
    // Entries hold toolkit ids, which are turned back into command numbers before they are
    // compared.
    for (wxMenuItem* entry : menu->GetMenuItems()) {
        if (entry->IsSeparator())
            continue;
        const int command = CommandForUiId(entry->GetId());
        entry->Enable(IsListCommandEnabled(command));
        if (entry->IsCheckable())
            entry->Check(command == checked);
    }
    // A menu closed without a choice gives wxID_NONE and runs nothing.
    const int chosen = ChoosePopupItem(*menu, *this, point);
    if (chosen != wxID_NONE)
        RunListCommand(CommandForUiId(chosen));
}

void CChooserPage::OnListRightClick(wxListEvent& event)
{
    if (!m_list)
        return;
    // While it has no current row the list reports a right click first with
    // no row, and only then selects the row under the pointer and reports it
    // again: the row is found from the point here.
    long row = event.GetIndex();
    if (row < 0) {
        int flags = 0;
        const long hit = m_list->HitTest(event.GetPoint(), flags);
        // A click below the rows leaves row negative, and the menu then opens for the selection as
        // it stands.
        if (hit >= 0 && (flags & wxLIST_HITTEST_ONITEM))
            row = hit;
    }
    // The row right-clicked becomes the selection first, as a left click
    // would make it: the menu's commands act on it.
    if (row >= 0 && row < m_list->GetItemCount() &&
        !(m_list->GetItemState(row, wxLIST_STATE_SELECTED) & wxLIST_STATE_SELECTED)) {
        // A row that was already selected skips this block, so a right click inside a selection of
        // several layouts keeps them all.
        for (long other = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); other != -1;
             other = m_list->GetNextItem(other, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
            m_list->SetItemState(other, 0, wxLIST_STATE_SELECTED);
        m_list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                             wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    }
    // The event's point is relative to the list, but the menu is opened on the page.
    m_listMenuPoint = ScreenToClient(m_list->ClientToScreen(event.GetPoint()));
    // A right click can be reported twice. The second report just updates the point, so one menu
    // opens, after the row has been selected.
    if (m_listMenuPending)
        return;
    m_listMenuPending = true;
    CallAfter([this] {
        m_listMenuPending = false;
        ShowListMenu(m_listMenuPoint);
    });
}

// --- the local page

CLocalChooserPage::CLocalChooserPage()
{
    SetCaption("Local");
}

// Works before the base class does, so that a rescanned folder and its initial layout are already
// on show when the base class looks for the selected item.
bool CLocalChooserPage::OnSetActive()
{
    if (CChooserSheet* sheet = GetChooserSheet())
        if (auto* ok = wxDynamicCast(sheet->FindWindow(IDOK), wxButton))
            ok->SetLabel(!IsCarChooser() || IsLoadChooser() ? "Open" : "Choose");
    // The rescan shows the folder: the layout to choose is then shown in it.
    if (IsLayoutChooser() && !IsWebPage() && !GetSelectedItem() && RescanInitialFolder())
        ShowItem(FindInitialItem());
    return CChooserPage::OnSetActive();
}

// Reads the folder of the sheet's initial path from the disk again. True means the rescan was
// started, and the caller then has to look up the initial item anew.
bool CLocalChooserPage::RescanInitialFolder()
{
    FavItemsList* list = GetFavItemsList();
    const CChooserSheet* sheet = GetChooserSheet();
    if (!list || !sheet || sheet->initialPath.IsEmpty())
        return false;
    // The list was read when the program started: a layout saved since
    // then into that folder must be there to be chosen.
    const CString folder = RemoveTrailingBackslash(GetPathFolder(ToInternalSeparators(sheet->initialPath)));
    FavItem* item = list->FindItem(folder, false, true);
    // A folder the user arranged by hand has no disk folder to read, and rescanning it would lose
    // its entries.
    if (!item || !item->IsDiskFolder())
        return false;
    RescanFolder(item);
    return true;
}

// Builds the tree from the top level down to the chooser's root folder and then everything below.
// Call it with clear set when the tree already has items, since the branches are appended.
bool CLocalChooserPage::FillTree(bool clear)
{
    FavItem* root = GetRootItem();
    FavItemsList* list = GetFavItemsList();
    if (!root || !list || !GetTree())
        return false;
    wxTreeCtrl* tree = GetTree();
    if (clear) {
        // The list and the preview let go of their items before the tree's branches are deleted.
        ForgetFolder();
        GetList()->DeleteAllItems();
        GetPreview()->ShowItem(nullptr);
        tree->DeleteChildren(tree->GetRootItem());
    }
    // Has to come first, because it sets the flags and parents that FillTreeBranch goes by.
    if (IsCarChooser())
        ArrangeCarTree();
    // The chain from below the top item down to the root folder.
    std::vector<FavItem*> chain;
    // Climbs from the root folder and puts each parent in front, stopping before the item that has
    // no parent. For "Cars" below "Content" the chain is Content, Cars.
    for (FavItem* at = root; at && at->parent; at = at->parent)
        chain.insert(chain.begin(), at);
    wxTreeItemId id = tree->GetRootItem();
    for (FavItem* item : chain)
        id = InsertTreeItem(id, item);
    FillTreeBranch(id, root);
    tree->Expand(id);
    return true;
}

// Decides whether a click reads the folder from the disk again or just shows it. Layout choosers
// rescan disk folders on every click; the others do so when the folder is flagged, special or
// named "What's New".
void CLocalChooserPage::OnFolderClicked(FavItem* item)
{
    if (item && item->IsFolder()) {
        const bool candidate = IsLayoutChooser() || (item->flags & FAVF_RESCAN) || item->IsSpecialFolder() ||
                               item->name.CompareNoCase("What's New") == 0;
        if (candidate && (item->IsDiskFolder() || item->name.CompareNoCase("What's New") == 0)) {
            // Cleared first, so the flag asks for a single rescan.
            item->flags &= ~FAVF_RESCAN;
            RescanFolder(item);
            return;
        }
        item->flags &= ~FAVF_RESCAN;
    }
    ShowItem(item);
}

void CLocalChooserPage::RescanFolder(FavItem* item)
{
    FavItemsList* list = GetFavItemsList();
    // With neither a path nor a rule there is nothing to read, so the item is shown as it is.
    if (!item || !list || (item->path.IsEmpty() && item->rule.IsEmpty())) {
        ShowItem(item);
        return;
    }
    // Nothing may keep an item that the walk deletes.
    GetList()->DeleteAllItems();
    ForgetFolder();
    GetPreview()->ShowItem(nullptr);
    wxTreeCtrl* tree = GetTree();
    // The folder's own item and tree node outlive the rescan; just what lies below them is
    // replaced, so this id can be used again further down.
    const wxTreeItemId id = FindTreeItem(item);
    // Deleting branches can move the tree's selection, and the handler must not act on that
    // halfway through.
    m_filling = true;
    if (id.IsOk())
        tree->DeleteChildren(id);
    m_filling = false;
    // Comes after the rows, the preview and the tree branches have been cleared, as all of them
    // point to these items.
    list->RemoveDescendants(item);
    list->AddFolderTree(item->path, item->rule, item, true, true, false);
    // New car files on the disk also need the collections read again, and the tree flags set anew,
    // before the branch is filled.
    if (IsCarChooser()) {
        ReloadCarCollections();
        ArrangeCarTree();
    }
    if (id.IsOk())
        FillTreeBranch(id, item);
    ForgetFolder();
    ShowItem(item);
}

// Reads the collections again and then mends what depends on them, in this order: first the loads,
// then the cars of the open layout.
void CLocalChooserPage::ReloadCarCollections()
{
    FavItemsList* list = GetFavItemsList();
    CarMgrEx* mgr = GetCarMgr();
    if (!list || !mgr)
        return;
    list->LoadCarCollections(*mgr);
    if (LoadManager* loads = GetLoadManager())
        loads->Rebuild();
    // The open layout's cars point into the collections just reloaded.
    if (CKZMDoc* doc = GetShellServices().GetActiveDoc())
        doc->GetLayout().GetTrains().ResolveCarTypes(nullptr);
}

// Changes the shared car folders to suit this chooser: a car chooser shows everything but "Loads",
// a load chooser shows "Loads" alone. Hiding is done with FAVF_ALL_LOCAL, which FillTreeBranch
// leaves out.
void CLocalChooserPage::ArrangeCarTree()
{
    FavItemsList* list = GetFavItemsList();
    FavItem* root = GetRootItem();
    if (!list || !root)
        return;
    const bool loadChooser = IsLoadChooser();
    // The content drive's car types are no loads.
    if (!FindPortableDriveRoot().IsEmpty())
        if (FavItem* driveCars = list->FindChild("Cartypes_VD", root)) {
            if (loadChooser)
                driveCars->flags |= FAVF_ALL_LOCAL;
            else
                driveCars->flags &= ~FAVF_ALL_LOCAL;
        }
    FavItem* carFolder = list->GetFirstChildFolder(root);
    // Nothing is moved or hidden unless the first folder really is "Cartypes".
    if (carFolder && carFolder->name.CompareNoCase("Cartypes") != 0)
        carFolder = nullptr;
    FavItem* loads = list->FindChild("Loads", root);
    if (loads && carFolder && !loadChooser) {
        // Undoes the move a load chooser makes at the end of this method, so "Loads" is back under
        // "Cartypes" for a car chooser.
        loads->parent = carFolder;
        carFolder->flags &= ~FAVF_ALL_LOCAL;
    }
    if (!loads && carFolder)
        loads = list->FindChild("Loads", carFolder);
    if (!loads)
        return;
    for (FavItem* sibling : list->GetChildren(loads->parent)) {
        if (!sibling->IsFolder())
            continue;
        const bool isLoads = sibling->name.CompareNoCase("Loads") == 0;
        // The two agree for "Loads" in a load chooser and for every other folder in a car chooser;
        // those are shown and the rest hidden.
        if (isLoads == loadChooser)
            sibling->flags &= ~FAVF_ALL_LOCAL;
        else
            sibling->flags |= FAVF_ALL_LOCAL;
    }
    if (loadChooser) {
        // Moved after the loop, which goes through the siblings at the old place. Directly under
        // the root, "Loads" stays visible although "Cartypes" is hidden next.
        loads->parent = root;
        if (carFolder)
            carFolder->flags |= FAVF_ALL_LOCAL;
    }
}

// Confirms the choice in a car chooser; for other kinds it does nothing. With a car type selected
// the car is added and the dialog stays open for more. With just a collection selected that
// collection goes to the car bar, and the dialog closes in any case.
void CLocalChooserPage::OnOK()
{
    if (!IsCarChooser())
        return;
    CChooserSheet* sheet = GetChooserSheet();
    CarCollectionEx* coll = GetSelectedCollection();
    const int index = GetSelectedCartypeIndex();
    if (coll && index >= 0) {
        // The car goes where the tool pointed when the picker opened.
        auto* picker = dynamic_cast<CCarCollPicker*>(sheet);
        if (picker)
            picker->toolState.Apply();
        ChooseCarType(*coll, index);
        // Drops the restored tool state once it has been used, so the next car chosen does not go
        // by it again.
        if (picker)
            picker->toolState.Reset();
        return;
    }
    if (coll)
        ShowCollectionInCarBar(*coll);
    // Reached when no car type was chosen, so the dialog ends as cancelled even if a collection
    // went to the car bar.
    if (sheet)
        sheet->EndDialog(wxID_CANCEL);
}
