// The chooser page: the folder tree of a favourites list, the list of the
// selected folder's items (or of a car collection's car types) and the
// preview of the selected item, with a status box below. The page decides
// what depends on the kind of content: columns, selection mode, status text
// and OK caption. CLocalChooserPage shows the program's favourites.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "CString.h"
#include "kit/ResizableSheet.h"

class CChooserPreviewCtrl;
class CChooserSheet;
class CarCollectionEx;
struct ChooserListDrag;
class FavItem;
class FavItemsList;
class wxBitmap;
class wxImageList;
class wxListCtrl;
class wxListEvent;
class wxMenu;
class wxMouseEvent;
class wxTreeCtrl;
class wxTreeEvent;
class wxTreeItemId;

// One list column: title, width, the text of the row being filled, kind
// (0 name, 1 file, 2 number, 3 size, 4 date, 5 class, 6 side image, 7 top
// image, 9 file below the category folder, 10 AAR code).
struct ChooserColumn {
    CString title;
    int width = 0;
    CString text;
    int kind = 0;
};

// Rows by a column kind: dates by time, sizes ("W X H") by area, numbers
// by value, the rest by text ignoring case. Negative when a goes first.
int CompareChooserItems(const FavItem& a, const FavItem& b, int columnKind);

// The scenery chooser's top folders: names beginning "hq" (any case)
// first, then by their upper-cased names.
bool SceneryFolderOrder(const FavItem& a, const FavItem& b);

// The commands of the list's context menu.
enum : int {
    ID_CHOOSER_LIST_SIDE_VIEWS = 33198,
    ID_CHOOSER_LIST_TOP_VIEWS = 33199,
    ID_CHOOSER_LIST_ICON_VIEW = 33200,
    ID_CHOOSER_LIST_LIST_VIEW = 33201,
    ID_CHOOSER_LIST_PROPERTIES = 33202,
    ID_CHOOSER_LIST_REFRESH_THUMBNAIL = 33204,
};

// The list's "Chooser List Popup": Open, Side Views, Top Views, Icon View,
// List View, Properties... and Refresh Thumbnail with separators, less the
// entries the chooser type (6 cars, 9 scenery, 5 sounds, 12 decals, 4
// layouts) does not use.
std::unique_ptr<wxMenu> MakeChooserListMenu(int chooserType, bool webPage, bool loadChooser);

// The tree's "Chooser Tree Popup" for an item of the category (6 cars, 9
// scenery, 5 sounds, 12 decals, 4 layouts and the rest): entries the page
// or the category does not use are left out; topFolder: the item is a
// child of the tree's top item.
std::unique_ptr<wxMenu> MakeChooserTreeMenu(int category, bool webPage, bool topFolder);

// The mark of a web state (1 have local, 2 web newer, 4 no local) as the
// legend and the web page's rows show it: a framed square of the state's
// colour (a car chooser's collections have colours of their own), centred
// in a transparent square of the size.
wxBitmap MakeWebStateMark(int state, bool cars, int size);
// The web page's row state images, 16 pixels, indexed by the state (0 and
// 3 empty).
wxImageList* MakeWebStateImages();

// Loads the chooser data (favourites and collections) again after the
// content drive changed; the application registers how.
using ChooserDataReloader = std::function<void()>;
ChooserDataReloader SetChooserDataReloader(ChooserDataReloader reloader);

class CChooserPage : public CResizablePropertyPage {
public:
    CChooserPage();
    ~CChooserPage() override;

    CChooserSheet* GetChooserSheet() const;
    virtual bool IsWebPage() const { return false; }

    // --- chooser tests, all from the sheet's root name
    // The sheet's root kind (CChooserSheet::GetRootKind); 0 without a sheet.
    int GetRootKind() const;
    bool IsCarChooser() const;
    bool IsSceneryChooser(bool withDecals) const;
    bool IsDecalChooser() const;
    bool IsSoundChooser() const;
    bool IsLoadChooser() const;
    bool IsLayoutChooser() const;

    // The favourites the page shows (the web list on the web page).
    virtual FavItemsList* GetFavItemsList() const;
    // The web page's state of an item (1 have local, 2 web newer, 4 no
    // local) and the path of its local copy; 0 on other pages.
    virtual int GetWebItemState(FavItem* /*item*/, CString* localPath = nullptr) const
    {
        if (localPath)
            localPath->Empty();
        return 0;
    }
    // The picture file of a layout's thumbnail when the page has its own
    // (the web page fetches it into the cache; the caller deletes it after
    // loading); empty for none.
    virtual CString GetPreviewFile(const CString& /*layoutPath*/) { return CString(); }
    // The list rows of the folder carry their web states (the web page of
    // any but a car chooser; scenery and decals in the report view only).
    bool ListShowsWebStates() const;
    // The item's row shows its web state afresh and its local file name.
    void UpdateWebRowState(FavItem* item);
    // The folder named like the root name's last part.
    FavItem* GetRootItem() const;
    // The first selected list item, else the tree's selection.
    FavItem* GetSelectedItem(int* listCount = nullptr) const;
    // The list's selected items in list order.
    std::vector<FavItem*> GetSelectedListItems() const;
    CarCollectionEx* GetSelectedCollection() const;
    int GetSelectedCartypeIndex() const;

    bool OnInitDialog() override;
    bool OnSetActive() override;

    // Shows the item's folder in the tree, its contents in the list and the
    // item in the preview.
    virtual void ShowItem(FavItem* item);
    // A file just added to the favourites (a new folder of it joins the
    // tree): its folder is listed afresh and the item shown in it.
    void ShowNewItem(FavItem* item);
    virtual void OnFolderClicked(FavItem* item) { ShowItem(item); }
    virtual bool InitTree() { return false; }
    virtual void UpdateStatus();
    // The car chooser's choice (local page); nothing here.
    virtual void OnOK() override {}
    FavItem* FindInitialItem() const;

    // Pane widths (tree, list, preview) in pixels; SetPaneWidths lays the
    // panes out with them.
    void GetPaneWidths(int& tree, int& list, int& preview) const;
    void SetPaneWidths(int tree, int list, int preview);
    // The gap under a page point: 1 between tree and list, 2 between list
    // and preview, 0 none.
    int HitTestSplitter(const wxPoint& point) const;
    // The gap, keeping its width, centred on x (kept 20 pixels inside the
    // page's panes).
    void DragSplitter(int gap, int x);

    // The web-state legend below the list: shown on the web page (for
    // scenery and decals only in the report view), hidden on the local one.
    void UpdateLegend();

    // 6 cars, 9 scenery, 5 sounds, 12 decals, else 4.
    int GetChooserType() const;
    // The help topic of the chooser and page.
    int GetHelpTopic() const;
    void ShowHelp();
    // The list's context menu at a page point; the chosen command runs.
    void ShowListMenu(const wxPoint& point);
    // A command of the list's context menu.
    void RunListCommand(int id);
    bool IsListCommandEnabled(int id) const;
    // The selected car type in the car-collection editor; true when the
    // editor changed its collection (the list then shows it again).
    bool EditCartypeProperties();

    // The list's columns for the kind of chooser.
    std::vector<ChooserColumn> BuildColumns() const;
    // The rows of an ordinary folder (none for the folder already shown).
    void FillWithFolder(FavItem* folder, bool pictures);
    // One row per car type of the collection, with car pictures in the
    // icon view.
    void FillFromCollection(FavItem* collectionItem, CarCollectionEx* collection);
    // The list forgets the folder it shows, so the next fill lists it again.
    void ForgetFolder();
    // Sorts the report list by setting LayoutSortCol and LayoutSortAsc.
    void SortList();
    // 0 icons (side views), 1 top views, 2 report.
    void SetViewMode(int mode, bool storeOnly);
    int GetViewMode() const { return m_viewMode; }

    const CString& GetStatusText() const { return m_statusText; }
    void SetStatusText(const CString& text);

    wxTreeCtrl* GetTree() const { return m_tree; }
    // The tree's tip of one of its items: the item's path form, empty for
    // an item without a favourite.
    CString GetTreeItemTip(const wxTreeItemId& id) const;
    // The folder's "Folder Properties", run modally; true after OK, with
    // the tree item showing the new name and image.
    bool EditFolderProperties(FavItem* folder);
    // The collection of a car-collection item in the car-collection editor;
    // "Car collection not found" when none is loaded from its file.
    void EditCollectionProperties(FavItem* item);
    // --- the tree's commands (its context menu, Delete, double-click, F3)
    // The tree's folders cannot be rearranged: car, scenery, decal and
    // sound choosers, and any page but the local and web ones.
    virtual bool IsReadOnlyTree() const { return true; }
    // The tree item last right-clicked; the menu's entries depend on it.
    wxTreeItemId GetContextItem() const;
    void SetContextItem(const wxTreeItemId& id);
    // The context menu of the tree item at a page point (selected first);
    // nothing without an item there.
    void ShowTreeMenu(const wxTreeItemId& id, const wxPoint& point);
    bool IsTreeCommandEnabled(int id) const;
    void RunTreeCommand(int id);
    // Find: asks for a query and shows the first hit below the selected
    // folder (the whole chooser with wholeSubject, as Ctrl+F does).
    void FindInTree(bool wholeSubject);
    // Shows the next hit of the last Find, wrapping after the last.
    void FindNextInTree();
    const std::vector<int>& GetSearchHits() const { return m_searchHits; }
    // Takes the selected folder or collection and all below it out of the
    // tree and the favourites and opens the item that followed it.
    void RemoveSelectedFromTree();
    // A "New Folder" below the selected folder, its name being edited.
    FavItem* AddNewFolder();
    // Writes the file items below the selected folder to a text, comma
    // separated or XML file; false when nothing was written.
    bool ExportSelectedFolder(const CString& path);
    // A new car collection of the folder's pictures, written beside the
    // selected folder (or the data folder's Cartypes) with a copy of the
    // pictures, and shown in the tree; null when none was made.
    FavItem* ImportCollectionFromFolder(const CString& folder);
    // Refresh: walks the item's disk folders again and shows it.
    virtual void RefreshItem(FavItem* /*item*/) {}
    // Files and folders dropped on a tree item: a folder becomes a folder
    // bound to its disk folder (with the chooser's file mask), a file an
    // item; a target bound to a disk folder is unbound first. The last one
    // added is shown; null when none was.
    FavItem* AddDroppedFiles(const std::vector<CString>& paths, const wxTreeItemId& target);
    wxListCtrl* GetList() const { return m_list; }
    // A list row's tip: the item's path form (its name on the web page),
    // none in a car chooser.
    CString GetListRowTip(long row) const;
    CChooserPreviewCtrl* GetPreview() const { return m_preview; }
    // Set while a drag out of the list delivered its items.
    bool m_dragDelivered = false;

    // --- drags out of the list (ChooserDrag.cpp)
    // A car chooser's drag text: a load's name, or the selected car type's
    // "CB$collection|type" ("CBR$..." for a replacing drag); empty when none.
    CString GetCarDragText(bool replace) const;
    // A drag of the selected rows starts: a car type as text, sounds as a
    // file list, a scenery picture or decal that follows the mouse, rows
    // of a layout chooser toward a tree folder. rightButton: a replacing
    // car drag, only while setting CarReplaceAllowed is on.
    void BeginListDrag(bool rightButton);
    // The dragged picture or rows follow the mouse (a screen point).
    void MoveListDrag(const wxPoint& screen);
    // The button-up at the screen point ends the drag: scenery lands on
    // the layout, rows in the highlighted tree folder.
    void EndListDrag(const wxPoint& screen);
    // The drag under way or made last; null before the first.
    const ChooserListDrag* GetListDrag() const { return m_listDrag.get(); }
    // A tree item takes items dragged onto it: a folder not bound to a disk
    // folder, or a car collection; never in car, scenery, decal and sound
    // choosers, nor on the web page.
    bool CanAcceptItems(const FavItem* item) const;

protected:
    // The tree's item of a favourites item; invalid when not inserted.
    wxTreeItemId FindTreeItem(const FavItem* item) const;
    wxTreeItemId InsertTreeItem(const wxTreeItemId& parent, FavItem* item);
    // The folder's tree item, inserted with the folders above it that the
    // tree lacks; invalid when no folder above it is in the tree.
    wxTreeItemId EnsureTreeItem(FavItem* folder);
    // The folders and collections below the item, except those left out.
    void FillTreeBranch(const wxTreeItemId& parentId, FavItem* parent);
    static FavItem* TreeItemData(const wxTreeCtrl& tree, const wxTreeItemId& id);

    // The next tree item after the item and all below it; else the
    // previous visible one.
    wxTreeItemId FollowingTreeItem(const wxTreeItemId& id) const;
    // Selects the tree item without the selection counting as the user's.
    void SelectTreeItemQuietly(const wxTreeItemId& id);
    // The list and preview let go of every favourite they show.
    void ReleaseShownItems();

    CString m_shownFolderPath;
    const FavItem* m_shownFolder = nullptr;
    bool m_filling = false; // selection events of our own filling are not the user's
    int m_showLoads = 0;
    int m_rememberedViewMode = -1;
    bool m_labelEditAsked = false; // a label edit of Rename or New Folder

private:
    void OnTreeSelChanged(wxTreeEvent& event);
    void OnTreeExpanding(wxTreeEvent& event);
    void OnTreeTip(wxTreeEvent& event);
    void OnTreeBeginEdit(wxTreeEvent& event);
    // Starts a label edit asked for by Rename or New Folder.
    void EditTreeLabel(const wxTreeItemId& id);
    bool IsArrangedBelowTop(const FavItem* item) const;
    void OnTreeEndEdit(wxTreeEvent& event);
    void OnTreeKeyDown(wxTreeEvent& event);
    void OnTreeDoubleClick(wxMouseEvent& event);
    void OnTreeRightClick(wxTreeEvent& event);
    void OnTreeLeftDown(wxMouseEvent& event);
    void OnTreeCommand(wxCommandEvent& event);
    void OnListKeyDown(wxListEvent& event);
    void OnListMouseMove(wxMouseEvent& event);
    long m_tipRow = -1;
    void OnListRightClick(wxListEvent& event);
    // One right click may be reported twice; its menu opens once, after both.
    bool m_listMenuPending = false;
    wxPoint m_listMenuPoint;
    void OnPageMouse(wxMouseEvent& event);
    int m_splitterDrag = 0;
    void OnListSelected(wxListEvent& event);
    void OnListActivated(wxListEvent& event);
    void OnShowLoads(wxCommandEvent& event);
    void OnListColumnClick(wxListEvent& event);
    void InsertRow(FavItem* item, int image, int state);
    // The texts of the item's cells, into the column table.
    void FillCellTexts(const FavItem& item, bool nScale, const CString& localPath);
    void BindListDrag();
    // A press on a row arms a drag; moving past the drag distance with the
    // button held (or the list's own drag notice) starts it, once a press.
    struct ListDragPress {
        bool armed = false;
        bool started = false;
        bool right = false;
        int x = 0, y = 0;
    } m_dragPress;
    void ArmListDrag(wxMouseEvent& event, bool right);
    // Starts the armed drag when the mouse moved far enough; true then.
    bool StartArmedListDrag(wxMouseEvent& event);
    void StartListDragOnce(bool right);
    void CancelListDrag();
    void DropRowsOnTree(const wxPoint& screen);
    std::shared_ptr<ChooserListDrag> m_listDrag;

    wxTreeCtrl* m_tree = nullptr;
    wxListCtrl* m_list = nullptr;
    CChooserPreviewCtrl* m_preview = nullptr;
    wxImageList* m_treeImages = nullptr; // owned by the tree
    std::vector<ChooserColumn> m_columns;
    CString m_statusText;
    int m_viewMode = 2;
    int m_sortColumn = -1;
    bool m_sortAscending = true;
    void* m_contextItem = nullptr; // the wxTreeItemId's value
    std::vector<int> m_searchHits; // positions in the favourites
    int m_searchIndex = -1;
};

class CLocalChooserPage : public CChooserPage {
public:
    CLocalChooserPage();

    bool InitTree() override { return FillTree(false); }
    bool OnSetActive() override;
    void OnFolderClicked(FavItem* item) override;
    void OnOK() override;
    bool IsReadOnlyTree() const override;
    void RefreshItem(FavItem* item) override;

    // The root folder's branch in the tree, emptied first with clear; false
    // without a root folder.
    bool FillTree(bool clear);
    // Reads the disk folder again and shows it.
    void RescanFolder(FavItem* item);
    // A layout chooser: the disk folder of the sheet's initial path read
    // again and shown, so that the layout to select is listed; false when
    // the path lies in no disk folder of the list.
    bool RescanInitialFolder();
    // Car and load choosers: the loads folder placed and the folders the
    // kind does not use left out.
    void ArrangeCarTree();
    // The car collections, the load index and the open layout's car types
    // read again from the tree.
    void ReloadCarCollections();
};
