/*
 * Answers four service interfaces (windows, cars, scenery, notes) with one object that opens the
 * choosers, sheets and bars of the other modules. Registration hands the object to each interface
 * and keeps the service it displaced; unregistration puts those back before the object is freed.
 * The open chooser, the car bar and the modeless sheets are looked up afresh when a call needs
 * them, and a missing one makes the call do nothing or return an empty answer. The object's own
 * state is a weak reference to the current video window. Modal pickers give back the choice at
 * once, while modeless ones stay open for later calls to find.
 */
#include "app/AppContentServices.h"
#include "app/AppLocoView.h"
#include "app/AppNewDialogs.h"
#include "app/AppOpsWindows.h"

#include <memory>

#include <wx/weakref.h>

#include "app/AppScriptCentral.h"
#include "app/CustomizeDlg.h"
#include "app/AppZorSheet.h"
#include "app/AppWindowServices.h"
#include "app/KZMApp.h"
#include "app/MainFrame.h"
#include "content/CarCollSheet.h"
#include "content/ChooserPage.h"
#include "content/ChooserSheet.h"
#include "content/ContentPickers.h"
#include "content/FavItemsList.h"
#include "content/WebChooserPage.h"
#include "content/WebDownloader.h"
#include "doc/CarCommands.h"
#include "doc/KZMDoc.h"
#include "doc/SceneryCommandServices.h"
#include "kit/ModalRun.h"
#include "kit/CommandIds.h"
#include "kit/VidCtrl.h"
#include "kit/ModelessMgr.h"
#include "panels/CarBar.h"
#include "panels/TrainBarCtrl.h"
#include "props/RoadStyleSheet.h"
#include "props/PrefsSheet.h"
#include "props/ScnPropsSheet.h"
#include "props/ScnStylesSheet.h"
#include "trains/Car.h"
#include "modules/CarCollPublishDlg.h"
#include "track/Layout.h"
#include "trains/CarCollectionEx.h"
#include "trains/LoadManager.h"
#include "trains/Train.h"
#include "view/KZMView.h"
#include "view/NoteWnd.h"

namespace {

// The layout list is a layout picker that the opening code can run.
class CLayoutListWindow : public CLayoutPicker, public ILayoutPicker {
public:
    using CLayoutPicker::CLayoutPicker;
    wxDialog& GetDialog() override { return *this; }
    // Returned by value, so the paths stay usable after the picker is destroyed.
    std::vector<CString> GetPickedPaths() const override { return chosenPaths; }
};

// The four interfaces hold plain pointers to the single instance in g_contentServices, so it has
// to outlive all four registrations.
class CAppContentServices : public AppWindowServices, public CarCommandServices, public SceneryCommandServices,
                            public NoteServices {
public:
    void AttachLocoView(CKZMDoc* doc) override { AttachLocoViewPane(doc); }
    void AdvanceRoutedCars(CKZMDoc& doc) override { AdvanceRoutedCarsOf(doc); }
    // The car monitor counts routed cars where they go next.
    bool UpdateCarMonitor(CKZMDoc* doc, int& spotted, int& toSpot) override
    {
        // The advance has to precede the base call, whose counts would otherwise be taken before
        // the cars moved on. A null document skips the advance and is passed on as it is.
        if (doc)
            AdvanceRoutedCars(*doc);
        return AppWindowServices::UpdateCarMonitor(doc, spotted, toSpot);
    }
    // --- the operations sheet
    CModelessPropertySheet* NewOpsCentralSheet(CKZMView& view, int firstPage) override
    {
        return NewZorSheetFor(view, firstPage);
    }
    void ResetOpsCentral(CPropertySheet& sheet) override { ResetZorSheet(sheet); }
    void SetOpsCentralPageState(CPropertySheet& sheet, int state) override
    {
        SelectZorSheetRow(sheet, state);
    }
    int OpsCentralPageForCode(CPropertySheet& sheet, const CString& code) override
    {
        return ZorSheetPageForCode(sheet, code);
    }
    // --- Script Central
    CModelessPropertySheet* NewScriptCentralSheet(CKZMView& view, int firstPage) override
    {
        return NewScriptCentralFor(view, firstPage);
    }
    void ScriptCentralPageCommand(CPropertySheet& sheet, int offset) override
    {
        RunScriptCentralCommand(sheet, offset);
    }
    bool CanScriptCentralPageCommand(CPropertySheet& sheet, int offset, bool& checked) override
    {
        return CanRunScriptCentralCommand(sheet, offset, checked);
    }
    void ConfirmSaveScriptChanges(CPropertySheet& sheet) override { ConfirmScriptCentralSave(sheet); }
    // --- windows the application opens
    ILayoutPicker* NewLayoutPicker(wxWindow* owner, int page, const CString& initialSelection) override
    {
        // Page 1 is passed through and any other number becomes 0, so a page of 2 or -1 opens the
        // list on page 0.
        auto* picker = new CLayoutListWindow(owner, page == 1 ? 1 : 0, initialSelection);
        // After a failed creation the caller gets null, so the picker is deleted here. After a
        // success nothing here keeps the pointer, and the caller has to dispose of the picker.
        if (!picker->CreateModal(owner)) {
            delete picker;
            return nullptr;
        }
        return picker;
    }
    // Only constructs the picker. Opening it in a modeless manager and showing it, as
    // OpenCarChooserAtPath does, is left to the caller.
    CModelessPropertySheet* NewCarChooser(CKZMView& view, const CString& start) override
    {
        return new CCarCollPicker(view.GetFrame(), 0, true, start);
    }
    bool RunCustomize(CMainFrame& frame, const std::vector<CustomizeCategory>& categories) override
    {
        OpenCustomizeDialog(frame, categories);
        // True once the dialog call has returned, whatever was done in it; the outcome is not
        // passed on.
        return true;
    }
    void ShowKeyboardMap() override { RunKeyboardMap(); }
    wxDialog* NewNewLayoutDialog(wxWindow* owner) override { return MakeNewLayoutDialog(owner); }
    wxDialog* NewRoadStyles(wxWindow* owner) override { return MakeRoadStylesSheet(owner); }
    wxWindow* NewWaybillWindow(wxWindow* parent) override { return MakeWaybillWindow(parent); }
    CPropertySheet* NewPreferencesSheet(wxWindow* owner, const CString& caption, int firstPage) override
    {
        return new CGPrefsSheet(caption, owner, firstPage);
    }
    wxDialog* NewSoundChooser() override
    {
        // Follows the ownership rule of NewLayoutPicker: null after a failed creation, otherwise a
        // picker the caller must dispose of. It has no owner window and gets neither a sub-folder
        // nor a start path, where RunSoundChooser passes both.
        auto* picker = new CSoundPickerEx(nullptr, 0, CString(), CString());
        if (!picker->CreateModal(nullptr)) {
            delete picker;
            return nullptr;
        }
        return picker;
    }
    void RefillOpenChooser() override
    {
        // A chooser that exists but is hidden is not refilled.
        if (CChooserSheet* open = GetOpenChooser(); open && open->IsShown()) {
            open->GetLocalPage().FillTree(true);
            // The local page is refilled whichever page is active, the web page only when it is
            // the active one: the cast gives null for a page of another type.
            if (auto* web = dynamic_cast<CWebChooserPage*>(open->GetActiveChooserPage()))
                web->FillTree(true);
        }
    }
    void ClearWebFavourites() override { GetKZMApp()->GetWebChooserList().Clear(); }
    void RefreshWebChooserList() override { GetKZMApp()->RefreshWebChooserList(); }

    // --- the car inventory bar
    bool IsCarBarVisible() override
    {
        CMainFrame* frame = GetKZMApp()->MainFrame();
        CCarBar* bar = GetCarBarWindow();
        // Frame and bar are both tested first, so the answer is false, not a crash, while either
        // does not exist.
        return frame && bar && frame->IsPaneShown(bar);
    }
    void ShowCarBar() override
    {
        if (CMainFrame* frame = GetKZMApp()->MainFrame(); frame && GetCarBarWindow())
            frame->ShowPane(GetCarBarWindow(), true);
    }
    void OpenCarBarNamesWindow() override
    {
        if (CCarBar* bar = GetCarBarWindow())
            bar->OpenNamesDlg();
    }
    CString GetCarBarCollectionName() override
    {
        CCarBar* bar = GetCarBarWindow();
        // An empty name stands for the missing bar, so callers need no separate test for it.
        return bar ? bar->GetCollectionName() : CString();
    }
    void ShowCarBarCollection(const CString& collectionName) override
    {
        if (CCarBar* bar = GetCarBarWindow()) {
            // The bar switches first, so the names dialog is refreshed against the collection now
            // shown.
            bar->ShowCollection(collectionName, true);
            bar->RefreshNamesDlg();
        }
    }
    void SelectCarBarCarByName(const CString& typeName) override
    {
        if (CCarBar* bar = GetCarBarWindow())
            bar->SelectCarByName(typeName);
    }
    void RedrawCarBar() override
    {
        // The false leaves the background unerased before the repaint, which avoids flicker.
        // Refresh only marks the strip; the drawing follows with a later paint event.
        if (CCarBar* bar = GetCarBarWindow())
            bar->GetStrip()->Refresh(false);
    }
    Car* GetCarBarSelectedCar() override
    {
        CCarBar* bar = GetCarBarWindow();
        Train* train = bar ? bar->GetTrain() : nullptr;
        // Null when there is no bar or the bar has no train; otherwise the car at the train's
        // selected index.
        return train ? train->GetCar(train->GetSelectedCarIndex()) : nullptr;
    }
    void CarBarCommand(int id) override
    {
        if (CCarBar* bar = GetCarBarWindow())
            bar->OnMenuCommand(id);
    }

    // --- the document's car commands
    void OpenCarChooser(CKZMView& view, CarCollectionEx& collection, const CString& startItem) override
    {
        ModelessMgr* mgr = view.GetModelessMgr();
        if (!mgr)
            return;
        // A chooser already open is only brought to the front. Neither the collection nor the
        // start item reaches it, so it stays where the user left it.
        if (wxDialog* open = mgr->FindSheet(kCarChooserKey)) {
            open->Show();
            open->Raise();
            return;
        }
        // The collection's car types are items, so the chooser can start on one.
        CString start = collection.GetFilePath();
        FavItemsList& favourites = GetKZMApp()->GetFavItemsList();
        // The start is narrowed in two steps, from the collection's file to one car type under it.
        // If the collection is C and the child found for startItem has the path P, the chooser
        // starts at P. It starts at C when the collection is not among the favourites, no child is
        // found or the child's path is empty.
        if (FavItem* item = favourites.FindItem(collection.GetFilePath())) {
            // The car types must be added under the collection's item before FindChild can look
            // among them.
            favourites.AddCartypeItems(item, &collection);
            if (const FavItem* type = favourites.FindChild(startItem, item))
                if (!type->path.IsEmpty())
                    start = type->path;
        }
        auto* picker = new CCarCollPicker(view.GetFrame(), 0, true, start);
        if (wxDialog* sheet = mgr->OpenSheet(picker)) {
            sheet->Show();
            // The capture goes through picker because a plain wxDialog has no toolState. Using
            // picker after OpenSheet relies on the FindSheet test above: with a chooser of that
            // key already open, the new picker would be dropped and could not be touched here.
            picker->toolState.Capture();
        }
    }
    void OpenCarChooserAtPath(CKZMView& view, const CString& path) override
    {
        // Takes the path as given, without the favourites lookup that OpenCarChooser makes.
        ModelessMgr* mgr = view.GetModelessMgr();
        if (!mgr)
            return;
        // An open picker of that key stays; the new one is dropped.
        if (wxDialog* sheet = mgr->OpenSheet(new CCarCollPicker(view.GetFrame(), 0, true, path)))
            sheet->Show();
    }
    void RunCarCollSheet(CarCollectionEx& collection, int typeIndex, Layout* layout) override
    {
        ::RunCarCollSheet(collection, typeIndex, layout, GetKZMApp()->MainFrame(), 0);
    }
    void OpenLoadChooser(CKZMView& view, const CString& loadName) override
    {
        ModelessMgr* mgr = view.GetModelessMgr();
        if (!mgr)
            return;
        if (wxDialog* sheet = mgr->OpenSheet(new CLoadChooser(view.GetFrame(), loadName, true, 0)))
            sheet->Show();
    }

    // --- scenery
    CString PickSceneryFile(const CString& startPath) override
    {
        // The modal counterpart of OpenSceneryChooser, living only for this call. An empty result
        // means the dialog was not confirmed, and of several picked files only the first is
        // returned.
        CSceneryPicker picker(GetKZMApp()->MainFrame(), 0, false, startPath, true, true);
        return picker.DoModal() == wxID_OK ? picker.GetFirstPickedPath() : CString();
    }
    bool IsSceneryChooserShown() override
    {
        CChooserSheet* open = GetOpenChooser();
        // The open chooser may be of another kind, hence the test of its item kind before it
        // counts as the scenery one.
        return open && open->GetItemKind() == "Scenery" && open->IsShown();
    }
    void CloseSceneryChooser() override
    {
        // Visibility is not asked, so a hidden scenery chooser is closed too, while one of another
        // kind stays open. Destroy is used instead of delete because wxWidgets defers freeing a
        // top-level window until its pending events are handled.
        if (CChooserSheet* open = GetOpenChooser(); open && open->GetItemKind() == "Scenery")
            open->Destroy();
    }
    void OpenSceneryChooser(const CString& startPath) override
    {
        // No modeless manager holds this picker. Once created it belongs to the main frame as its
        // parent; if Create fails there is no window to own it, so it is deleted here.
        auto* picker = new CSceneryPicker(GetKZMApp()->MainFrame(), 0, true, startPath, false, false);
        if (picker->Create(GetKZMApp()->MainFrame()))
            picker->Show();
        else
            delete picker;
    }
    void AddSceneryFavourite(const CString& path) override
    {
        GetKZMApp()->GetFavItemsList().AddFileUnderFolder("Scenery", path);
    }
    void ShowNewSceneryItem(const CString& path) override
    {
        CChooserSheet* open = GetOpenChooser();
        // Returning here also skips the favourites: without a shown scenery chooser the file is
        // not added, whereas AddSceneryFavourite adds it regardless.
        if (!open || open->GetItemKind() != "Scenery" || !open->IsShown())
            return;
        // Found or added as the favourites know it, so the list refilled
        // from its folder has the new file's row to select.
        open->GetLocalPage().ShowNewItem(
            GetKZMApp()->GetFavItemsList().AddFileUnderFolder("Scenery", path));
    }
    void ShowSceneryProperties(CKZMView& /*view*/, CKZMDoc& doc) override
    {
        OpenSceneryPropertiesSheet(doc);
    }
    void SetSceneryPropertiesObjects(wxDialog& sheet, CKZMDoc& doc) override
    {
        // The sheet arrives as a plain dialog, and one of another type is ignored. It is given the
        // layout's whole scenery list, not a selection.
        if (auto* scenery = dynamic_cast<CScnPropsSheet*>(&sheet))
            scenery->SetObjects(doc.GetLayout().GetTracks().GetScenery());
    }
    void EditSceneryStyle(ScnObjStyle& style, const CString& name) override
    {
        // The third argument is true only for a non-empty name. The style goes by address, so the
        // sheet works on the caller's own object.
        RunScnStylesSheet(GetKZMApp()->MainFrame(), name, !name.IsEmpty(), &style);
    }

    // --- the one video window over a view
    void PlayVideo(CKZMView& view, const CRect& pixels, const CString& path) override
    {
        // The canvas is tested before the old window is destroyed, so a view without one leaves a
        // running video alone.
        ZoomCanvas* canvas = view.GetCanvas();
        if (!canvas)
            return;
        // A second video replaces the first window, wherever that one was.
        if (m_video)
            m_video->Destroy();
        // Held by a raw pointer until Create succeeds, because a window that was never created has
        // no parent to free it. The earlier video is already gone by then, so a failed creation
        // leaves no video at all.
        auto* video = new CVidCtrl;
        // CRect holds edges while wxRect wants a size: left 10, top 20, right 110 and bottom 80
        // become a window at 10, 20 that is 100 wide and 60 high.
        if (!video->Create(canvas, wxRect(pixels.left, pixels.top, pixels.Width(), pixels.Height()))) {
            delete video;
            return;
        }
        m_video = video;
        video->PlayFile(path);
    }
    bool IsVideoPlaying() override { return m_video && m_video->IsPlaying(); }
    void StopVideo() override
    {
        if (m_video)
            m_video->Stop();
    }

    // --- the note windows' use of the sheet
    void OpenSceneryProperties(CKZMView& view, ScnObjList& objects) override
    {
        // The caller's own object list goes to the sheet, where ShowSceneryProperties leaves that
        // argument out.
        if (CKZMDoc* doc = view.GetKZMDoc())
            OpenSceneryPropertiesSheet(*doc, &objects);
    }
    const ScnObj* GetSceneryPropertiesObject(CKZMView& view) override
    {
        CScnPropsSheet* sheet = FindSceneryPropertiesSheet(view.GetKZMDoc());
        return sheet ? sheet->GetSingleObject() : nullptr;
    }

private:
    // The view's window owns it: the reference clears when the view goes.
    wxWeakRef<CVidCtrl> m_video;
};

// Owns the registered object and doubles as the sign that registration has taken place.
std::unique_ptr<CAppContentServices> g_contentServices;
// The services displaced at registration, one for each interface. They are not owned here, so
// whoever set them must keep them alive until they are put back.
AppWindowServices* g_previousWindows = nullptr;
CarCommandServices* g_previousCars = nullptr;
SceneryCommandServices* g_previousScenery = nullptr;
NoteServices* g_previousNotes = nullptr;

} // namespace

// Each call must be paired with UnregisterContentServices before the next one. A repeat would
// replace, and so free, the instance the interfaces still point at, and the saved pointers would
// then name that freed object.
void RegisterContentServices(CKZMApp& app)
{
    SetChooserFavourites(&app.GetFavItemsList());
    SetChooserWebList(&app.GetWebChooserList());
    // This lambda and the reloader below hold app by reference, so app must live until
    // UnregisterContentServices has cleared them.
    SetWebConnector([&app](bool refresh) { app.ConnectToWeb(refresh); });
    g_contentServices = std::make_unique<CAppContentServices>();
    // Each Set call returns the service that was in place, which is what unregistration needs.
    g_previousWindows = SetAppWindowServices(g_contentServices.get());
    g_previousCars = SetCarCommandServices(g_contentServices.get());
    g_previousScenery = SetSceneryCommandServices(g_contentServices.get());
    g_previousNotes = SetNoteServices(g_contentServices.get());
    SetCollectionPublisher([](CarCollectionEx& collection, wxWindow* parent) {
        CCarCollPublishDlg publisher(collection, parent);
        publisher.DoModal();
    });
    SetChooserDataReloader([&app] {
        app.LoadChooserData(true);
        // The load index points into the collections just read again: it is
        // rebuilt before the bar draws its cars' loads from it.
        if (LoadManager* loads = GetLoadManager())
            loads->Rebuild();
        // The bar's cached images date from before the reload, so they are dropped once
        // collections and load index are both current.
        if (CCarBar* bar = GetCarBarWindow())
            bar->ResetImageCache();
    });
}

void UnregisterContentServices()
{
    // A second call, or one without a registration, ends here; otherwise it would install saved
    // pointers that no registration had filled.
    if (!g_contentServices)
        return;
    // The pointers are put back and the callbacks cleared first, and the object is freed last, so
    // no interface is left holding it.
    SetAppWindowServices(g_previousWindows);
    SetCarCommandServices(g_previousCars);
    SetSceneryCommandServices(g_previousScenery);
    SetNoteServices(g_previousNotes);
    SetChooserDataReloader(nullptr);
    SetCollectionPublisher(nullptr);
    SetChooserFavourites(nullptr);
    SetChooserWebList(nullptr);
    SetWebConnector(nullptr);
    g_contentServices.reset();
}

bool RunSoundChooser(const CString& subFolder, const CString& start, CString& chosen)
{
    CSoundPickerEx picker(nullptr, 0, subFolder, start);
    // The chosen path is written only on true: after a cancel, or an OK without a file, the
    // caller's string keeps its value.
    if (picker.DoModal() != wxID_OK || picker.chosenPaths.empty())
        return false;
    chosen = picker.chosenPaths.front();
    return true;
}
