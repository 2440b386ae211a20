/*
 * Runs chooser sheets for cars, loads, scenery, decals, sounds and layouts, and turns an accepted
 * selection into a stored value or a change to the layout. The constructors hand a root caption,
 * first page and initial path to CChooserSheet; OnInitDialog then adjusts captions and buttons and
 * may reveal the initial item. On OK, a ChooseSelection override reads the selected item from a
 * page, keeps or applies it, and usually hands over to the base sheet. Layout changes go through
 * the active document or its first view, so they are skipped when there is none.
 */
#include "content/ContentPickers.h"

#include <wx/button.h>

#include "content/ChooserPage.h"
#include "content/FavItemsList.h"
#include "doc/KZMDoc.h"
#include "doc/ShellServices.h"
#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "kit/ModalRun.h"
#include "trains/AarCodes.h"
#include "trains/Car.h"
#include "trains/CarCollectionEx.h"
#include "trains/CartypeEx.h"
#include "trains/LoadManager.h"
#include "undo/SceneryTasks.h"
#include "view/KZMView.h"
#include "view/ViewServices.h"
#include "view/tools/Tool.h"

namespace {

// Does nothing when the sheet has no IDOK button yet, so callers run it after the base
// OnInitDialog.
void SetOkCaption(wxWindow& sheet, const char* caption)
{
    if (auto* ok = wxDynamicCast(sheet.FindWindow(IDOK), wxButton))
        ok->SetLabel(caption);
}

} // namespace

// Returns false for an empty path or when no document or view is open; otherwise the result is
// whatever the view's AddSceneryFiles reports for a drop of this one file.
bool PlaceSceneryInView(const CString& path)
{
    CKZMDoc* doc = GetShellServices().GetActiveDoc();
    CKZMView* view = doc ? doc->GetFirstView() : nullptr;
    if (!view || path.IsEmpty())
        return false;
    ScnDropRecord drop;
    drop.point = view->GetVisibleRect().CenterPoint();
    drop.paths.push_back(path);
    return view->AddSceneryFiles(drop);
}

// Copies the values rather than remembering the tool, so a later change of tool or hover leaves
// this state as it was.
void ToolState::Capture()
{
    const Tool& tool = GetCurrentTool();
    value = tool.hoverNumber;
    flags = tool.hoverKind;
}

// Writes to whichever tool is current now, which need not be the one Capture read. A state never
// captured, or Reset since, writes -1 and 0.
void ToolState::Apply() const
{
    Tool& tool = GetCurrentTool();
    tool.hoverNumber = value;
    tool.hoverKind = flags;
}

// --- cars

CCarCollPicker::CCarCollPicker(wxWindow* parent, int firstPage, bool addWebPage, const CString& initialPath,
                               const CString& caption)
    : CChooserSheet(caption, parent, firstPage, addWebPage, initialPath)
{
}

// Leaves the work to the active page's OnOK and does nothing without a page. OnApplyNow calls this
// virtually, so in a derived picker that button runs the derived version.
void CCarCollPicker::ChooseSelection()
{
    if (CChooserPage* page = GetActiveChooserPage())
        page->OnOK();
}

CTopChooser::CTopChooser(wxWindow* parent, int firstPage, const CString& initialPath)
    : CCarCollPicker(parent, firstPage, false, initialPath)
{
}

bool CTopChooser::OnInitDialog()
{
    GetLocalPage().SetViewMode(1, true);
    CCarCollPicker::OnInitDialog();
    SetOkCaption(*this, "Choose Top");
    return true;
}

// Reads the local page, not the active one. The image path is stored only when a collection is
// selected, the index yields a type and lies below the collection's count; otherwise the earlier
// value stays. The base sheet is called directly, so the page's OnOK in CCarCollPicker is
// bypassed.
void CTopChooser::ChooseSelection()
{
    CChooserPage& page = GetLocalPage();
    if (CarCollectionEx* coll = page.GetSelectedCollection())
        if (const CartypeEx* type = coll->GetCartype(page.GetSelectedCartypeIndex()))
            if (page.GetSelectedCartypeIndex() < coll->GetCount())
                m_chosenTopImage = type->GetTopImage().path;
    CChooserSheet::ChooseSelection();
}

// The load name takes the initial path's place in the base call and also seeds m_chosenLoad, so
// accepting without a new selection keeps it.
CLoadChooser::CLoadChooser(wxWindow* parent, const CString& initialLoad, bool applyToSelectedCar, int mode)
    : CCarCollPicker(parent, 0, false, initialLoad, "Loads"), m_chosenLoad(initialLoad),
      m_applyToSelectedCar(applyToSelectedCar), m_mode(mode)
{
    // The window is captioned "Loads"; the tree is the car types'.
    rootName = "Cartypes";
}

bool CLoadChooser::OnInitDialog()
{
    GetLocalPage().SetViewMode(0, true);
    CCarCollPicker::OnInitDialog();
    SetOkCaption(*this, "OK");
    // A load name that is not found among the favourites simply leaves the page's selection alone.
    if (!m_chosenLoad.IsEmpty())
        if (FavItemsList* list = GetChooserFavourites())
            if (FavItem* item = list->FindLoadItem(m_chosenLoad))
                GetLocalPage().ShowItem(item);
    return true;
}

void CLoadChooser::GetPromptTexts(CString& title, CString& instructions, bool offerOk) const
{
    title = "Select a load";
    // Mode 2 ignores offerOk, as its OK always means taking the load.
    if (m_mode == 2) {
        instructions = "Click OK to apply the load";
        return;
    }
    instructions = "Drag load onto a highlighted car on the layout.  Ctrl-drag to load cut";
    if (offerOk)
        instructions += " Or click OK to load the selected car";
}

// A web page, no selection, or an item without a car type, such as a folder, gives no load and
// leaves m_chosenLoad unchanged.
void CLoadChooser::ChooseSelection()
{
    CChooserPage* page = GetActiveChooserPage();
    const FavItem* item = page && !page->IsWebPage() ? page->GetSelectedItem() : nullptr;
    const CartypeEx* load = item ? item->GetCartype() : nullptr;
    if (load)
        m_chosenLoad = item->name;
    // The selected car changes only if its AAR code fits the load's pattern. On a mismatch the
    // name is still kept and the sheet still finishes normally.
    if (m_applyToSelectedCar && load)
        if (CKZMDoc* doc = GetShellServices().GetActiveDoc())
            if (Car* car = doc->GetSelectedCar(); car && LoadAarPatternMatches(load->aar, car->GetAarCode()))
                doc->ChangeCarLoad(*car, m_chosenLoad, true);
    CChooserSheet::ChooseSelection();
}

CString PickLoadName(const CString& initialLoad, wxWindow* parent)
{
    if (!initialLoad.IsEmpty())
        if (FavItemsList* list = GetChooserFavourites())
            list->FindLoadItem(initialLoad);
    // With applyToSelectedCar false, OK only records the name and no car on the layout is touched.
    CLoadChooser chooser(parent, initialLoad, false, 2);
    return chooser.DoModal() == wxID_OK ? chooser.GetChosenLoad() : CString();
}

// --- scenery and decals

CSceneryPicker::CSceneryPicker(wxWindow* parent, int firstPage, bool addWebPage, const CString& initialPath,
                               bool returnChoice, bool picturesOnly, const CString& caption)
    : CChooserSheet(caption, parent, firstPage, addWebPage, initialPath), m_returnChoice(returnChoice),
      m_picturesOnly(picturesOnly)
{
}

bool CSceneryPicker::OnInitDialog()
{
    CChooserSheet::OnInitDialog();
    SetOkCaption(*this, "OK");
    // The ID_APPLY_NOW button serves as the browse button here and is enabled when the choice is
    // handed back to the caller.
    if (m_returnChoice)
        if (wxWindow* browse = FindWindow(ID_APPLY_NOW))
            browse->Enable();
    return true;
}

// Call this after OnInitDialog, which would set the caption back to "OK".
void CSceneryPicker::SetPlacedByDrag()
{
    m_placedByDrag = true;
    SetOkCaption(*this, "Done");
}

// The base sheet handles OK when the choice is to be returned, on a web page, or with nothing
// selected. Otherwise the item is placed here and the dialog ends.
void CSceneryPicker::ChooseSelection()
{
    CChooserPage* page = GetActiveChooserPage();
    const FavItem* item = page ? page->GetSelectedItem() : nullptr;
    if (m_returnChoice || !page || page->IsWebPage() || !item) {
        CChooserSheet::ChooseSelection();
        return;
    }
    // A dragged item is already on the layout, so placing it again would leave a second copy at
    // the view's centre.
    if (!m_placedByDrag)
        PlaceSceneryInView(item->path);
    EndDialog(wxID_OK);
}

// The decal picker's own ChooseSelection goes straight to CChooserSheet, so the placing branch of
// CSceneryPicker is not reached even when returnChoice is false.
CDecalPicker::CDecalPicker(wxWindow* parent, int firstPage, bool addWebPage, const CString& initialPath,
                           bool returnChoice)
    : CSceneryPicker(parent, firstPage, addWebPage, initialPath, returnChoice, false, "Decals")
{
    SetCaption("Decals");
    // A decals folder found empty at start-up is read again, so that
    // pictures put there since show; one already read keeps its items,
    // which an open chooser may be showing.
    if (FavItemsList* list = GetChooserFavourites())
        if (FavItem* folder = list->FindFolder("Decals"); folder && !folder->path.IsEmpty() && list->HasNoChildren(folder))
            list->AddFolderTree(folder->path, folder->rule, folder, true, true, false);
}

bool CDecalPicker::OnInitDialog()
{
    // The base call must come first: with returnChoice set it enables the browse button, which is
    // then disabled again for decals.
    CSceneryPicker::OnInitDialog();
    if (wxWindow* browse = FindWindow(ID_APPLY_NOW))
        browse->Disable();
    return true;
}

// --- sounds and layouts

CSoundPickerEx::CSoundPickerEx(wxWindow* parent, int firstPage, const CString& subFolder,
                               const CString& initialPath)
    : CChooserSheet("Sounds\\" + subFolder, parent, firstPage, false, initialPath)
{
}

// Reveals the initial sound. The search covers the whole "Sounds" folder, not just the sub-folder
// named in the constructor.
bool CSoundPickerEx::OnInitDialog()
{
    CChooserSheet::OnInitDialog();
    if (initialPath.IsEmpty())
        return true;
    FavItemsList* list = GetChooserFavourites();
    FavItem* sounds = list ? list->FindFolder("Sounds") : nullptr;
    if (!sounds)
        return true;
    // Rescanning before the search lets it see the refreshed items, so a file is added by hand
    // only if still unlisted.
    list->RescanFolders(sounds);
    FavItem* item = list->FindPathItemUnder(initialPath, sounds, false);
    // An existing file that the search misses is added under "Sounds" so it can be shown; a path
    // to a missing file adds nothing and the sheet opens without revealing an item.
    if (!item && IsExistingFile(initialPath))
        item = list->AddOrUpdateItem(initialPath, sounds);
    if (item)
        GetLocalPage().ShowItem(item);
    return true;
}

// Cancel and OK both stop playback before the base sheet acts, so a previewed sound does not play
// on after the picker is done.
void CSoundPickerEx::CancelChooser()
{
    GetViewServices().StopAllSounds();
    CChooserSheet::CancelChooser();
}

void CSoundPickerEx::ChooseSelection()
{
    GetViewServices().StopAllSounds();
    CChooserSheet::ChooseSelection();
}

// The web page is always requested here, and OK keeps the base sheet's behaviour because
// ChooseSelection is not overridden.
CLayoutPicker::CLayoutPicker(wxWindow* parent, int firstPage, const CString& initialPath)
    : CChooserSheet("Layouts", parent, firstPage, true, initialPath)
{
}
